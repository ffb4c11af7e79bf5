// DcElementNavigator: the differing elements of one layout that both compared drawings have,
// in the order the result dialog steps through them (elements of drawing one only, then pairs
// with different data, then elements of drawing two only; identical pairs are left out), and
// the current one. Moving never wraps around. DcCommonLayoutNames gives the layouts the
// navigator can load, model space first as "Model". Main thread only.
#pragma once

#include <optional>
#include <vector>

#include "autocad/compare/dcengine.h"

struct DcLayoutElement {
  CString layout;     // the engine's name of the layout
  CString handleOne;  // empty when only drawing two has the element
  CString handleTwo;  // empty when only drawing one has it
};

class DcElementNavigator {
 public:
  // The layout's elements from the engine's comparison of it, the first one current; an
  // unknown layout leaves the list empty. "Model" finds model space under any case of its
  // name, as the list of common layouts always spells it so.
  void LoadLayout(const CString& layoutName, const DcEngine& engine);
  std::optional<DcLayoutElement> Current() const;
  int GetIndex() const { return index_; }
  int GetCount() const { return static_cast<int>(elements_.size()); }
  std::optional<DcLayoutElement> First();
  std::optional<DcLayoutElement> Last();
  std::optional<DcLayoutElement> Next();
  std::optional<DcLayoutElement> Previous();

 private:
  std::vector<DcLayoutElement> elements_;
  int index_ = -1;
};

// "Model", then every other layout of the engine's common list in its order.
std::vector<CString> DcCommonLayoutNames(const DcEngine& engine);
