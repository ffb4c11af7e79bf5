#include "tools/sheetpull/featurerows.h"

namespace nw::sheetpull {

namespace {

// The symbology of a row, trimmed.
struct Symbology {
  std::string level, colour, weight, lineStyle;
};

class RowConverter {
 public:
  RowConverter(const SheetTable& table, std::size_t row, std::string& log)
      : table_(table), row_(row), log_(log), joined_(JoinRow(table.rows[row])),
        type_(table.value(row, "Type of Feature")), name_(table.value(row, "Feature")) {
    symbology_ = {TrimBlanks(table.value(row, "Level Name")), TrimBlanks(table.value(row, "Color")),
                  TrimBlanks(table.value(row, "Weight")), TrimBlanks(table.value(row, "Style (LC)"))};
  }

  const std::string& type() const { return type_; }
  bool hasFeatureColumn() const { return table_.field(row_, "Feature") != nullptr; }
  void message(const char* text) { log_ += "!!! Line " + joined_ + " -> " + text + "\n"; }

  // The strange-or-missing check of one value.
  void check(const std::string& value, const std::string& kind, const char* what) {
    if (value.find(',') != std::string::npos)
      message((kind + " feature with strange " + what).c_str());
    else if (value.empty())
      message((kind + " feature with no " + what).c_str());
  }
  void checkSymbology(const std::string& kind) {
    check(symbology_.level, kind, "level");
    check(symbology_.colour, kind, "color");
    check(symbology_.weight, kind, "weight");
    check(symbology_.lineStyle, kind, "line style (lc)");
  }
  bool mixed(const char* ownName) {
    if (type_ == ownName) return false;
    message("mixed feature");
    return true;
  }
  std::string settings(bool full) const {
    std::string keyIn;
    auto add = [&](const char* key, const std::string& value) {
      if (!value.empty()) keyIn += key + value + ";";
    };
    add("lv=", symbology_.level);
    if (!full) return keyIn;
    add("co=", symbology_.colour);
    add("wt=", symbology_.weight);
    add("lc=", symbology_.lineStyle);
    return keyIn;
  }
  const Symbology& symbology() const { return symbology_; }
  const std::string& name() const { return name_; }
  std::string value(const char* column) const { return table_.value(row_, column); }

 private:
  const SheetTable& table_;
  std::size_t row_;
  std::string& log_;
  std::string joined_;
  std::string type_;
  std::string name_;
  Symbology symbology_;
};

// The items of a name list (Text and Cell); one item, the whole value, when it is no list.
std::vector<std::string> NameItems(RowConverter& r, const std::string& value, const char* listMessage,
                                   const char* blankMessage) {
  if (value.find(',') == std::string::npos) return {value};
  r.message(listMessage);
  auto items = ListItems(value);
  for (const auto& item : items)
    if (item.empty()) r.message(blankMessage);
  return items;
}

std::string Suffixed(const std::string& name, bool mixed, const char* kindLabel, const std::string& item,
                     bool several) {
  if (mixed) return name + " (" + kindLabel + ")" + (several ? "(" + item + ")" : "");
  return several ? name + " (" + item + ")" : name;
}

void ConvertTextRow(RowConverter& r, std::vector<DictionaryLine>& out) {
  r.checkSymbology("text");
  const std::string style = TrimBlanks(r.value("Textstyle Name"));
  if (style.empty()) r.message("text feature with no textstyle");
  std::vector<std::string> items;
  if (style.find(',') != std::string::npos) {
    items = NameItems(r, style, "text feature with multiple textstyle names",
                      "text feature with multiple textstyle names (some are blank)");
  } else {
    items = {style};
  }
  const bool mixed = r.mixed("Text");
  for (const auto& item : items) {
    const std::string placement = item.empty() ? "wordprocessor place text icon;"
                                               : "textstyle active " + item + ";place dialogtext icon;";
    out.push_back({Suffixed(r.name(), mixed, "Text", item, items.size() > 1), "17", r.settings(true) + placement});
  }
}

void ConvertCellRow(RowConverter& r, std::vector<DictionaryLine>& out) {
  const Symbology& s = r.symbology();
  r.check(s.level, "cell", "level");
  r.check(s.colour, "cell", "color");
  if (s.colour != "0") r.message("cell feature with strange color");
  r.check(s.weight, "cell", "weight");
  if (s.weight != "0") r.message("cell feature with strange weight");
  r.check(s.lineStyle, "cell", "line style (lc)");
  if (s.lineStyle != "0") r.message("cell feature with strange style (lc)");
  const std::string cell = TrimBlanks(r.value("Cell Name"));
  std::vector<std::string> items;
  if (cell.find(',') != std::string::npos) {
    items = NameItems(r, cell, "cell feature with multiple cell names",
                      "cell feature with multiple cell names (some are blank)");
  } else {
    if (cell.empty()) r.message("cell feature with no cell name");
    items = {cell};
  }
  const bool mixed = r.mixed("Cell");
  for (const auto& item : items) {
    const std::string placement = item.empty() ? "plotwarden draftcmd selectcell;place cell icon;"
                                               : "ac=" + item + ";place cell icon;";
    out.push_back({Suffixed(r.name(), mixed, "Cell", item, items.size() > 1), "2", r.settings(false) + placement});
  }
}

void ConvertAreaPatternRow(RowConverter& r, std::vector<DictionaryLine>& out) {
  r.checkSymbology("area pattern");
  const std::string cell = r.value("Cell Name");
  r.check(cell, "area pattern", "cell name");
  const bool mixed = r.mixed("Area Pattern");
  std::string keyIn = r.settings(false);
  if (!cell.empty()) keyIn += "ap=" + cell + ";";
  out.push_back({Suffixed(r.name(), mixed, "Area pattern", {}, false), "2", keyIn + "pattern area;"});
}

void ConvertLineWork(RowConverter& r, std::vector<DictionaryLine>& out, const char* kind, const char* code,
                     const char* placement) {
  r.checkSymbology("linear");
  const bool mixed = r.mixed(kind);
  out.push_back({Suffixed(r.name(), mixed, kind, {}, false), code, r.settings(true) + placement});
}

}  // namespace

std::vector<DictionaryLine> ConvertFeatureRow(const SheetTable& table, std::size_t row, std::string& log) {
  RowConverter r(table, row, log);
  std::vector<DictionaryLine> out;
  const std::string& type = r.type();
  const bool namesAKind = type.find("Linear") != std::string::npos || type.find("Polygon") != std::string::npos ||
                          type.find("Cell") != std::string::npos || type.find("Text") != std::string::npos ||
                          type.find("Area Pattern") != std::string::npos;
  if (namesAKind && !r.hasFeatureColumn()) {
    r.message("feature without a Feature column, skipped");
    return out;
  }
  if (type.find("Linear") != std::string::npos) ConvertLineWork(r, out, "Linear", "3", "place smartline;");
  if (type.find("Polygon") != std::string::npos) ConvertLineWork(r, out, "Polygon", "6", "place shape icon;");
  if (type.find("Cell") != std::string::npos) ConvertCellRow(r, out);
  if (type.find("Text") != std::string::npos) ConvertTextRow(r, out);
  if (type.find("Area Pattern") != std::string::npos) ConvertAreaPatternRow(r, out);
  return out;
}

std::string DictionaryLineText(const DictionaryLine& line) {
  return QuoteForOutput(line.name) + "," + line.typeCode + "," + QuoteForOutput(line.keyIn) + ",";
}

}  // namespace nw::sheetpull
