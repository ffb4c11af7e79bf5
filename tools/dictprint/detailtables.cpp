#include "tools/dictprint/detailtables.h"

#include <array>
#include <cstdlib>
#include <vector>

#include "platform/cad/dbcolor.h"
#include "tools/dictprint/cellformat.h"

namespace nw::dictprint {

namespace {

using dict::DictionaryEntry;

constexpr std::array<int, 24> kLineweights{0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                           53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

using ValueTable = std::vector<const char*>;
const ValueTable kLeaderTypes{"Line with no arrow", "Spline with no arrow", "Line with arrow",
                              "Spline with arrow"};
const ValueTable kArrowheads{"closed filled", "dot", "dot small", "dot blank", "origin indicator",
                             "origin indicator 2", "open", "right angle", "open 30", "closed",
                             "dot small blank", "none", "oblique", "box filled", "box", "closed blank",
                             "datum triangle filled", "datum triangle", "integral", "architectural tick"};
const ValueTable kHatchTypes{"User Defined", "Predefined", "Custom"};
const ValueTable kHatchDraftBy{"Select Objects", "Pick Points"};
const ValueTable kMLeaderTypes{"None", "Straight", "Spline"};
const ValueTable kJustifications{"left alignment", "center alignment", "right alignment"};
const ValueTable kDirections{"Horizontal", "Vertical", "ByStyle"};
const ValueTable kAttachDirections{"Horizontal", "Vertical"};
const ValueTable kHorizontalAttachments{"Top of top line", "Middle of top line", "Middle of text",
                                        "Middle of bottom line", "Bottom of bottom line",
                                        "Underline bottom line", "Underline top line",
                                        "Bottom ot top line", "Underline all text"};
const ValueTable kVerticalAttachments{"Center", "Underline and center"};

// The table's entry for a value read as a decimal number; a value outside the table is shown as
// written, an empty value stays empty.
std::string Lookup(const ValueTable& table, const std::string& value) {
  if (value.empty()) return {};
  const int index = std::atoi(value.c_str());
  if (index < 0 || static_cast<std::size_t>(index) >= table.size()) return value;
  return table[static_cast<std::size_t>(index)];
}

// A set flag reads "Yes", a cleared one "No".
std::string YesNo(const std::string& value) {
  if (value.empty()) return {};
  return std::atoi(value.c_str()) != 0 ? "Yes" : "No";
}

class Block {
 public:
  Block(PageWriter& out, const ReportContext& context, const DictionaryEntry& entry, std::size_t row)
      : out_(out), context_(context), entry_(entry), row_(row),
        keyIn_(dict::GetCellValue(entry, row, "Key-in", context.quote())) {}

  std::string cell(const char* column) const {
    return FormatCell(entry_, row_, column, context_.quote(), context_.vocabulary);
  }
  std::string phrase(const char* key) const { return PhraseOrEmpty(keyIn_, key); }
  std::string number(const char* key) const { return TrimNumber(phrase(key)); }
  bool has(const char* key) const { return FindPhrase(keyIn_, key).has_value(); }
  std::string extra() const {
    const std::string text = ClassPhrase(keyIn_);
    return text.empty() ? "&nbsp" : text;
  }
  std::string colour(const char* key) const {
    return ColourCell(entry_, row_, phrase(key), context_.quote(), context_.vocabulary);
  }
  const Vocabulary& vocabulary() const { return context_.vocabulary; }

  void nameRow() {
    out_.writeDataRow({{"<b>" + cell("Name") + "</b>", "colName"}, {"", "colName"}});
  }
  void section(const char* title, bool first = false) {
    const char* cssClass = first ? "colDimStyle" : "";
    out_.writeDataRow({{title, cssClass}, {"<TABLE cellspacing='1' class='featuretable'>", cssClass}});
  }
  void table(const ColumnList& heading, const ColumnList& row) {
    out_.writeHeadingRow(heading);
    out_.writeDataRow(row);
    out_.writeTableEnd();
  }
  void linesSection() {
    section("Lines", true);
    const Vocabulary& v = vocabulary();
    table({{v.pick("Layer", "Level"), "colLevel", 90},
           {"Color", "colColor", 50},
           {v.pick("Linetype", "Style"), "colLineStyle", 50},
           {"Weight", "colWeight", 50},
           {"Extra", "colExtra", 0}},
          {{cell("Level"), "colLevel"},
           {cell("Color"), "colColor"},
           {cell("Line Style"), "colLineStyle"},
           {cell("Weight"), "colWeight"},
           {extra(), "colExtra"}});
  }
  void row(const ColumnList& cells) { out_.writeDataRow(cells); }

 private:
  PageWriter& out_;
  const ReportContext& context_;
  const DictionaryEntry& entry_;
  std::size_t row_;
  std::string keyIn_;
};

ColumnList Headings(std::initializer_list<const char*> titles, const char* extraClass) {
  ColumnList cells;
  for (const char* title : titles) cells.push_back({title, "", 50});
  cells.push_back({"Extra", extraClass, 0});
  return cells;
}

template <typename WriteBlock>
void WriteDetailTable(PageWriter& out, const ReportContext& context, const DictionaryEntry& entry,
                      const char* title, dict::Category category, WriteBlock writeBlock) {
  out.writeCategoryHeading(title);
  out.writeHeadingRow({{"Feature", "colName", 80}, {"Details", "", 0}});
  for (std::size_t row = 0; row < entry.rows.size(); ++row) {
    if (entry.rows[row].category != category) continue;
    Block block(out, context, entry, row);
    writeBlock(block);
  }
  out.writeTableEnd();
}

std::string Orientation(const std::string& value, const ValueTable& names) {
  if (value.empty()) return "&nbsp";
  char* end = nullptr;
  const long index = std::strtol(value.c_str(), &end, 10);
  if (end == value.c_str() || index < 0 || static_cast<std::size_t>(index) >= names.size()) return "&nbsp";
  return names[static_cast<std::size_t>(index)];
}

}  // namespace

std::string WeightText(const std::string& index) {
  const int value = std::atoi(index.c_str());
  switch (value) {
    case -3: return "Default";
    case -2: return "ByBlock";
    case -1: return "ByLayer";
    default:
      if (value < 0 || static_cast<std::size_t>(value) >= kLineweights.size()) return index;
      return Format("%04.2f", kLineweights[static_cast<std::size_t>(value)] / 100.0);
  }
}

std::string PaletteColour(int number, const Vocabulary& vocabulary) {
  if (vocabulary.autocad) {
    if (number < 1 || number > 255) return {};
    const std::uint32_t rgb = AcCmColor::rgbOfIndex(number);
    return Format("%02x%02x%02x", (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  }
  struct Rgb {
    int r, g, b;
  };
  static const std::array<Rgb, 256> palette = [] {
    std::array<Rgb, 256> colours{};
    // Colours past the named ones run from light to dark grey.
    for (int i = 0; i < 256; ++i) colours[static_cast<std::size_t>(i)] = {255 - i, 255 - i, 255 - i};
    const std::pair<int, Rgb> named[] = {{0, {255, 255, 255}}, {1, {0, 0, 255}},   {2, {0, 255, 0}},
                                         {3, {255, 0, 0}},     {4, {255, 255, 0}}, {5, {255, 0, 255}},
                                         {6, {255, 63, 0}},    {7, {0, 255, 255}}, {8, {51, 51, 51}},
                                         {9, {65, 65, 65}},    {14, {128, 128, 128}}, {255, {0, 0, 0}}};
    for (const auto& [index, rgb] : named) colours[static_cast<std::size_t>(index)] = rgb;
    return colours;
  }();
  if (number < 0 || number > 255) return {};
  const Rgb& c = palette[static_cast<std::size_t>(number)];
  return Format("%02x%02x%02x", c.r, c.g, c.b);
}

std::string ColourCell(const DictionaryEntry& entry, std::size_t row, const std::string& colour,
                       char quote, const Vocabulary& vocabulary) {
  auto split = SplitBracket(colour);
  std::string swatch = dict::GetCellValue(entry, row, "RGB", quote);
  if (const auto by = ByValueColour(colour, vocabulary)) {
    split.main = by->word;
    swatch = by->swatch;
  }
  if (!swatch.empty()) swatch = PaletteColour(std::atoi(colour.c_str()), vocabulary);
  return ColourTable(swatch.empty() ? split.main : std::string(), split.bracket, swatch);
}

void WriteDimensionsTable(PageWriter& out, const ReportContext& context, const DictionaryEntry& entry) {
  WriteDetailTable(out, context, entry, "Dimensions", dict::kDimensions, [](Block& b) {
    const Vocabulary& v = b.vocabulary();
    b.nameRow();
    b.row({{"Dimension Style", "colDimStyle"}, {b.cell("Dim Style"), "colDimStyle"}});
    b.linesSection();

    b.section("Extension Lines");
    b.table({{v.pick("Linetype", "Style"), "colLineStyle", 50},
             {"Weight", "colWeight", 50},
             {"Offset", "", 50},
             {"Extent", "", 50},
             {"Extra", "colExtra", 0}},
            {{b.phrase("dimension extension style "), "colDimStyle"},
             {WeightText(b.phrase("dimension extension weight ")), ""},
             {b.number("dimension extension offset "), ""},
             {b.number("dimension extension extent "), ""},
             {b.extra(), "colExtra"}});

    b.section("Terminators");
    const std::string orient = b.has("dimension terminator orientterm ")
                                   ? b.phrase("dimension terminator orientterm ")
                                   : b.phrase("dimension terminator orienthead ");
    b.table(Headings({"Arrow", "Width", "Height", "Min.Leader"}, ""),
            {{Orientation(orient, {"open", "closed", "filled"}), ""},
             {b.number("dimension terminator width "), ""},
             {b.number("dimension terminator height "), ""},
             {b.number("dimension terminator minleader "), ""},
             {b.extra(), ""}});

    b.section("Text");
    const std::string frame =
        b.has("dimension text box ") ? b.phrase("dimension text box ") : b.phrase("dimension text capsule ");
    b.table(Headings({"Weight", "Font", "Width", "Height", "Orient", "Frame", "Margin", "Just"}, ""),
            {{b.phrase("dimension text weight "), ""},
             {b.phrase("dimension font "), ""},
             {b.number("dimension text width "), ""},
             {b.number("dimension text height "), ""},
             {Orientation(b.phrase("dimension text orient "), {"Inline", "Above", "Horiz."}), ""},
             {frame, ""},
             {b.number("dimension text margin "), ""},
             {b.phrase("dimension justification "), ""},
             {b.extra(), "colExtra"}});
  });
}

void WriteHatchesTable(PageWriter& out, const ReportContext& context, const DictionaryEntry& entry) {
  WriteDetailTable(out, context, entry, "Hatches", dict::kHatches, [](Block& b) {
    b.nameRow();
    b.linesSection();
    b.section("Hatch");
    const std::string type = b.phrase("hatch_type ");
    const std::string draftBy = b.phrase("hatch_draftby ");
    b.table(Headings({"Type", "Pattern", "Angle", "Scale", "Spacing", "Double", "Draft by"}, "colExtra"),
            {{Lookup(kHatchTypes, type.empty() ? "0" : type), "colDimStyle"},
             {b.phrase("hatch_pattern "), ""},
             {b.number("hatch_angle "), ""},
             {b.number("hatch_scale "), ""},
             {b.number("hatch_spacing "), ""},
             {b.number("hatch_double "), ""},
             {Lookup(kHatchDraftBy, draftBy.empty() ? "0" : draftBy), ""},
             {b.extra(), "colExtra"}});
  });
}

void WriteLeadersTable(PageWriter& out, const ReportContext& context, const DictionaryEntry& entry) {
  WriteDetailTable(out, context, entry, "Leaders", dict::kLeaders, [](Block& b) {
    b.nameRow();
    b.linesSection();
    b.section("Leader");
    const std::string weight = b.number("leader_lineweight ");
    b.table(Headings({"Dimension Style", "Leader Type", "Arrow Type", "Arrow Size", "Dimension Line Weight",
                      "Dimension Line Color", "Text Offset", "Text Position"},
                     "colExtra"),
            {{b.phrase("leader_dimstyle "), "colDimStyle"},
             {Lookup(kLeaderTypes, b.phrase("leader_type ")), ""},
             {Lookup(kArrowheads, b.number("leader_arrowtype ")), ""},
             {b.number("leader_arrowsize "), ""},
             {weight.empty() ? std::string() : WeightText(weight), ""},
             {b.has("leader_linecolor ") ? b.colour("leader_linecolor ") : std::string(), ""},
             {b.number("leader_txtoffset "), ""},
             {b.number("leader_txtpos "), ""},
             {b.extra(), "colExtra"}});
  });
}

void WriteMLeadersTable(PageWriter& out, const ReportContext& context, const DictionaryEntry& entry) {
  WriteDetailTable(out, context, entry, "MLeaders", dict::kMLeaders, [](Block& b) {
    b.nameRow();
    b.row({{"MLeader Style", "colDimStyle"}, {b.phrase("mlead_leadstyle "), "colDimStyle"}});
    b.linesSection();

    b.section("Leader");
    const std::string weight = b.number("mlead_lead_lineweight ");
    b.table(Headings({"Type", "Line Type", "Line Color", "Line Weight", "Arrow Head Type", "Arrow Head Size",
                      "Horizontal Landing", "Landing Distribution"},
                     "colExtra"),
            {{Lookup(kMLeaderTypes, b.phrase("mlead_lead_type ")), "colDimStyle"},
             {b.phrase("mlead_lead_linetype "), ""},
             {b.has("mlead_lead_color ") ? b.colour("mlead_lead_color ") : std::string(), ""},
             {weight.empty() ? std::string() : WeightText(weight), ""},
             {b.number("mlead_lead_arrow "), ""},
             {b.number("mlead_lead_arrowsize "), ""},
             {YesNo(b.number("mlead_lead_horlending ")), ""},
             {b.number("mlead_lead_lenddist "), ""},
             {b.extra(), "colExtra"}});

    b.section("Text");
    const std::string spaceStyle = b.number("mlead_txt_lnspcstyle ");
    const std::string attachType = b.number("mlead_txt_attachtype ");
    std::string left, right;
    if (b.has("mlead_txt_attachtype ")) {
      const ValueTable& sides =
          std::atoi(attachType.c_str()) == 1 ? kVerticalAttachments : kHorizontalAttachments;
      left = Lookup(sides, b.number("mlead_txt_leftattachtype "));
      right = Lookup(sides, b.number("mlead_txt_rightattachtype "));
    }
    b.table(Headings({"Style", "Justification", "Direction", "Width", "Height", "Rotation", "Line Space Factor",
                      "Line Space Distribution", "Line Space Style", "Background Mask", "Attach Type",
                      "Left Attach Type", "Right Attach Type", "Landing Gap", "Text Frame"},
                     "colExtra"),
            {{b.number("mlead_txt_style "), "colTextStyle"},
             {Lookup(kJustifications, b.number("mlead_txt_justify ")), ""},
             {Lookup(kDirections, b.number("mlead_txt_direction ")), ""},
             {b.number("mlead_txt_width "), ""},
             {b.number("mlead_txt_height "), ""},
             {b.number("mlead_txt_rotation "), ""},
             {b.number("mlead_txt_lnspcfactor "), ""},
             {b.number("mlead_txt_lnspcdist "), ""},
             {spaceStyle.empty() ? std::string() : (std::atoi(spaceStyle.c_str()) < 2 ? "At least" : "Exactly"), ""},
             {YesNo(b.number("mlead_txt_backmask ")), ""},
             {Lookup(kAttachDirections, attachType), ""},
             {left, ""},
             {right, ""},
             {b.number("mlead_txt_landgap "), ""},
             {YesNo(b.number("mlead_txt_textframe ")), ""},
             {b.extra(), "colExtra"}});
  });
}

}  // namespace nw::dictprint
