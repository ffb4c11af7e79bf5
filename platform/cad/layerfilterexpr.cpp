// Layer filter expressions.
#include "platform/cad/layerfilterexpr.h"

#include <algorithm>
#include <array>
#include <cwctype>

#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/wcmatch.h"
#include "platform/win/numtext.h"

namespace nw::cad {
namespace {

// The parser refuses any variable outside this list, and layerFilterValue reads the same names. A
// name added here without a branch there would compare as FALSE for every layer.
constexpr std::array<std::wstring_view, 12> kVariables = {
    L"NAME", L"COLOR", L"LINETYPE", L"LINEWEIGHT", L"PLOTSTYLENAME", L"OFF",
    L"FROZEN", L"LOCKED", L"PLOTTABLE", L"NEWVPFROZEN", L"USED", L"VPOVERRIDES"};

std::wstring upper(std::wstring_view text) {
  std::wstring result(text);
  for (wchar_t& c : result) c = static_cast<wchar_t>(std::towupper(c));
  return result;
}

// A recursive descent parser with one method for each level of the grammar. expression calls term,
// term calls factor, and a parenthesis leads factor back to expression, so AND binds tighter than
// OR: A OR B AND C becomes an Or node holding A and an And of B and C. A nullopt from any level
// ends the whole parse.
class Parser {
 public:
  explicit Parser(std::wstring_view text) : text_(text) {}

  std::optional<LayerFilterExpression::Node> parseAll() {
    skipSpace();
    if (pos_ == text_.size()) return LayerFilterExpression::Node{};
    auto node = expression();
    skipSpace();
    // Text left over after a complete expression is an error, such as the second parenthesis in
    // (OFF==TRUE)).
    if (!node || pos_ != text_.size()) return std::nullopt;
    return node;
  }

 private:
  using Node = LayerFilterExpression::Node;

  std::optional<Node> expression() { return chain(L"OR", Node::Kind::Or, &Parser::term); }
  std::optional<Node> term() { return chain(L"AND", Node::Kind::And, &Parser::factor); }

  // Parses one part, then another after each keyword, gathering them as siblings: A AND B AND C
  // gives a single And node with three children, not nested pairs.
  std::optional<Node> chain(std::wstring_view keyword, Node::Kind kind, std::optional<Node> (Parser::*part)()) {
    auto first = (this->*part)();
    if (!first) return std::nullopt;
    Node node;
    node.kind = kind;
    node.children.push_back(std::move(*first));
    while (takeKeyword(keyword)) {
      auto next = (this->*part)();
      if (!next) return std::nullopt;
      node.children.push_back(std::move(*next));
    }
    // A lone part is returned as it is, so no And or Or node has fewer than two children.
    if (node.children.size() == 1) return std::move(node.children.front());
    return node;
  }

  std::optional<Node> factor() {
    if (takeKeyword(L"NOT")) {
      // Recursing into factor rather than expression makes NOT cover just the next factor: NOT A
      // AND B means (NOT A) AND B.
      auto inner = factor();
      if (!inner) return std::nullopt;
      Node node;
      node.kind = Node::Kind::Not;
      node.children.push_back(std::move(*inner));
      return node;
    }
    skipSpace();
    if (take(L"(")) {
      auto inner = expression();
      skipSpace();
      if (!inner || !take(L")")) return std::nullopt;
      return inner;
    }
    Node node;
    node.kind = Node::Kind::Compare;
    node.variable = upper(word());
    if (std::find(kVariables.begin(), kVariables.end(), node.variable) == kVariables.end()) return std::nullopt;
    skipSpace();
    if (take(L"==")) node.equal = true;
    else if (take(L"!=")) node.equal = false;
    else return std::nullopt;
    skipSpace();
    auto value = valueText();
    if (!value) return std::nullopt;
    node.pattern = *value;
    return node;
  }

  // Quotes let a value hold spaces, parentheses and operators, or be empty; a bare value must have
  // at least one character. There is no escape, so a quoted value ends at the next quote.
  std::optional<std::wstring> valueText() {
    if (!take(L"\"")) {
      std::wstring bare = word();
      if (bare.empty()) return std::nullopt;
      return bare;
    }
    const std::size_t close = text_.find(L'"', pos_);
    if (close == std::wstring_view::npos) return std::nullopt;
    std::wstring value(text_.substr(pos_, close - pos_));
    pos_ = close + 1;
    return value;
  }

  // Stopping at = and ! lets OFF==TRUE parse without spaces. The result is empty when the next
  // character is already a delimiter, which both callers refuse.
  std::wstring word() {
    skipSpace();
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !std::iswspace(text_[pos_]) && text_[pos_] != L'(' && text_[pos_] != L')' &&
           text_[pos_] != L'=' && text_[pos_] != L'!' && text_[pos_] != L'"')
      ++pos_;
    return std::wstring(text_.substr(start, pos_ - start));
  }

  bool takeKeyword(std::wstring_view keyword) {
    skipSpace();
    const std::size_t end = pos_ + keyword.size();
    if (end > text_.size() || upper(text_.substr(pos_, keyword.size())) != keyword) return false;
    // The keyword must end here, or a word such as ORANGE would be read as OR followed by ANGE.
    if (end < text_.size() && (std::iswalnum(text_[end]) || text_[end] == L'_')) return false;
    pos_ = end;
    return true;
  }

  bool take(std::wstring_view token) {
    if (text_.substr(pos_, token.size()) != token) return false;
    pos_ += token.size();
    return true;
  }

  void skipSpace() {
    while (pos_ < text_.size() && std::iswspace(text_[pos_])) ++pos_;
  }

  std::wstring_view text_;
  std::size_t pos_ = 0;
};

std::wstring truth(bool value) { return value ? L"TRUE" : L"FALSE"; }

std::wstring recordName(AcDbObjectId id) {
  AcDbSymbolTableRecord* record = nullptr;
  if (acdbOpenObject(record, id, AcDb::kForRead) != Acad::eOk) return {};
  std::wstring name = record->name();
  record->close();
  return name;
}

// True when an entity of any block of the drawing is on the layer, or the layer is current.
bool layerInUse(const AcDbLayerTableRecord& layer) {
  AcDbDatabase* database = layer.database();
  if (!database) return false;
  if (database->clayer() == layer.objectId()) return true;
  AcDbBlockTable* blocks = nullptr;
  if (database->getBlockTable(blocks, AcDb::kForRead) != Acad::eOk) return false;
  // The ids are copied out and the table closed before a block is opened; the same holds for each
  // block and its entities, so this function has at most one object open at a time. Records and
  // entities that fail to open are passed over.
  const std::vector<AcDbObjectId> records = blocks->nwRecordIds();
  blocks->close();
  for (AcDbObjectId recordId : records) {
    AcDbBlockTableRecord* record = nullptr;
    if (acdbOpenObject(record, recordId, AcDb::kForRead) != Acad::eOk) continue;
    const std::vector<AcDbObjectId> entities = record->nwEntityIds();
    record->close();
    for (AcDbObjectId id : entities) {
      AcDbEntity* entity = nullptr;
      if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
      const bool on = entity->layerId() == layer.objectId();
      entity->close();
      if (on) return true;
    }
  }
  return false;
}

bool evaluate(const LayerFilterExpression::Node& node, const AcDbLayerTableRecord& layer) {
  using Kind = LayerFilterExpression::Node::Kind;
  switch (node.kind) {
    case Kind::All: return true;
    case Kind::Compare:
      // With != the node's equal is false, so the layer passes when the pattern does not match.
      return wildcardMatch(node.pattern, layerFilterValue(layer, node.variable)) == node.equal;
    case Kind::And:
      // Children are tested from left to right up to the first false one, so a USED test, which
      // may walk the whole drawing, costs less after a cheap one.
      return std::all_of(node.children.begin(), node.children.end(), [&](const auto& c) { return evaluate(c, layer); });
    case Kind::Or:
      return std::any_of(node.children.begin(), node.children.end(), [&](const auto& c) { return evaluate(c, layer); });
    case Kind::Not: return !evaluate(node.children.front(), layer);
  }
  return false;
}

}  // namespace

std::optional<LayerFilterExpression> LayerFilterExpression::parse(std::wstring_view text) {
  auto root = Parser(text).parseAll();
  if (!root) return std::nullopt;
  return LayerFilterExpression(std::move(*root));
}

bool LayerFilterExpression::accepts(const AcDbLayerTableRecord& layer) const { return evaluate(root_, layer); }

std::wstring layerFilterValue(const AcDbLayerTableRecord& layer, std::wstring_view variable) {
  if (variable == L"NAME") return layer.name();
  if (variable == L"COLOR") return std::to_wstring(layer.color().colorIndex());
  if (variable == L"LINETYPE") return recordName(layer.linetypeObjectId());
  if (variable == L"LINEWEIGHT") {
    const int weight = layer.lineWeight();
    // A weight of 25 becomes 0.25, and every negative weight reads as Default.
    return weight < 0 ? L"Default" : nw::formatDoubleW(weight / 100.0, 'f', 2);
  }
  if (variable == L"PLOTSTYLENAME") return layer.plotStyleName();
  if (variable == L"OFF") return truth(layer.isOff());
  if (variable == L"FROZEN") return truth(layer.isFrozen());
  if (variable == L"LOCKED") return truth(layer.isLocked());
  if (variable == L"PLOTTABLE") return truth(layer.isPlottable());
  if (variable == L"NEWVPFROZEN") return truth(layer.VPDFLT());
  if (variable == L"USED") return truth(layerInUse(layer));
  return truth(false);  // VPOVERRIDES: this host has no viewport overrides
}

}  // namespace nw::cad
