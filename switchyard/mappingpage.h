// CBasePage: one section of the mapping file as a page of the sheet, and the seven pages'
// fixed properties (section, caption, inputs, headings, help texts, choice lists).
//
// A page keeps its entries in an ordered map for the sheet's whole life, one entry per key
// compared without case (a new spelling replaces the old); the list shows them. Every change (an
// edit, an import, also into a page not shown yet) sets bit 0 of the sheet's change flags;
// loading the file fills the maps without changes.
#pragma once

#include <array>
#include <vector>

#include "switchyard/mappingfile.h"

namespace nw::switchyard {

struct PageSpec {
  Section section;
  UINT templateId;
  const wchar_t* caption;
  const wchar_t* label;
  bool comboInputs;  // drop-down lists instead of edit boxes
  UINT keyHeading;
  UINT valueHeading;
  UINT listHelp, insertHelp, deleteHelp, keyHelp, valueHelp;
};

// The pages in tab order: Aliases, Colors, Blocks / Cells, Layers / Levels, Line Weights,
// Mapping Commands, Line Styles.
const std::array<PageSpec, 7>& PageSpecs();

// The fixed choices of the combo pages' inputs (key side and value side).
std::vector<CString> MicroStationColors();
std::vector<CString> AutoCADColors();
std::vector<CString> MicroStationWeights();
std::vector<CString> AutoCADWeights();

// The decimal integer at the start of the text (blanks and a sign allowed); `isNumber` is
// false without digits and for 0.
int ParseNumber(const CString& text, bool& isNumber);
// Row order of the list: numerically when both texts are numbers (equal numbers give -1),
// else ordinal; negated when descending.
int CompareMappingTexts(const CString& a, const CString& b, bool ascending);
// The same order as a strict ordering for sorting (equal numbers keep their order).
bool MappingTextLess(const CString& a, const CString& b);

class CBasePage {
 public:
  CBasePage(const PageSpec& spec, int* changeFlags) : spec_(spec), changeFlags_(changeFlags) {}

  const PageSpec& spec() const { return spec_; }
  const MappingMap& map() const { return m_map; }
  MappingMap& map() { return m_map; }

  void SetValue(const CString& key, const CString& value);
  CString GetValue(const CString& key) const;
  void RemoveValue(const CString& key);

  // The rows the list shows, sorted by the key column ascending.
  std::vector<std::pair<CString, CString>> ListRows() const;

 private:
  void markChanged();

  const PageSpec& spec_;
  int* changeFlags_;
  MappingMap m_map;
};

}  // namespace nw::switchyard
