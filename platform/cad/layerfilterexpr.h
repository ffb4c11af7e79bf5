// Layer filter expressions: parsing the text of a property filter and testing a layer with it.
//
// The grammar (keywords and variable names without case):
//   expression := term { OR term }      term := factor { AND factor }
//   factor     := NOT factor | "(" expression ")" | VARIABLE ("==" | "!=") value
//   value      := a quoted text ("A*") or a bare word
// The value is a wildcard pattern (wcmatch.h). Variables: NAME, COLOR, LINETYPE, LINEWEIGHT,
// PLOTSTYLENAME, OFF, FROZEN, LOCKED, PLOTTABLE, NEWVPFROZEN, USED, VPOVERRIDES. An empty
// expression accepts every layer.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class AcDbLayerTableRecord;

namespace nw::cad {

class LayerFilterExpression {
 public:
  // nullopt when the text does not parse (an unknown variable, a missing value or parenthesis).
  static std::optional<LayerFilterExpression> parse(std::wstring_view text);
  bool accepts(const AcDbLayerTableRecord& layer) const;

  struct Node {
    enum class Kind { All, Compare, And, Or, Not } kind = Kind::All;
    std::wstring variable;  // upper case
    bool equal = true;
    std::wstring pattern;
    std::vector<Node> children;
  };

 private:
  explicit LayerFilterExpression(Node root) : root_(std::move(root)) {}
  Node root_;
};

// The value a variable has for a layer, as an expression compares it ("TRUE", "1", "0.25").
std::wstring layerFilterValue(const AcDbLayerTableRecord& layer, std::wstring_view variable);

}  // namespace nw::cad
