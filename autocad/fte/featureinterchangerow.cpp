#include "autocad/fte/featureinterchangerow.h"

#include <cmath>
#include <iterator>

#include "autocad/common/commands.h"
#include "autocad/common/namepatterns.h"
#include "autocad/fte/interchangetable.h"
#include "platform/win/numtext.h"
#include "qvslib/src/base/numbers.h"
#include "qvslib/src/base/textlists.h"
#include "qvslib/src/ftm/dictformat.h"
#include "qvslib/src/ftm/feature.h"
#include "qvslib/src/ftm/featuretabledb.h"
#include "qvslib/src/ftm/interchangetext.h"
#include "qvslib/src/ftm/keyinwalk.h"

namespace {

// A cell's decimal number: "nan" and "inf" read as doubles but are no value a feature holds.
bool ParseCellNumber(const CString& text, double& value) { return ParseDouble(text, &value) && std::isfinite(value); }

constexpr int kFolderEndColumnCount = 50;
constexpr int kHatchDraftByType = 71;

struct ColumnSpec {
  const wchar_t* name;
  const wchar_t* type;
};

// The 50 columns in the order they are written; the names are kept exactly as peers spell them.
constexpr ColumnSpec kColumns[] = {
    {L"Name", L"string"},
    {L"Type", L"int"},
    {L"Draft Commnad", L"string"},
    {L"Layer", L"string"},
    {L"Color", L"string"},
    {L"Line Style", L"string"},
    {L"Line Weight", L"string"},
    {L"Line type scale", L"float"},
    {L"Text Style", L"string"},
    {L"Text Font", L"string"},
    {L"Text Height", L"float"},
    {L"Line Spacing", L"float"},
    {L"Dimension Style", L"string"},
    {L"Dimension Ext Color", L"string"},
    {L"Dimension Ext Weight", L"string"},
    {L"Dimension Ext Offset", L"float"},
    {L"Dimension Extent", L"float"},
    {L"Dimension Text Color", L"string"},
    {L"Dimenstion Text Weight", L"string"},
    {L"Dimension Text Height", L"float"},
    {L"Dimension Text Margin", L"float"},
    {L"Dimension Text Orientation", L"int"},
    {L"Cell Name", L"string"},
    {L"Cell Library Name", L"string"},
    {L"Check Cell Definition", L"string"},
    {L"Cell Display Att. Dialog", L"string"},
    {L"Cell Angle", L"float"},
    {L"Cell Scale X", L"float"},
    {L"Cell Scale Y", L"float"},
    {L"Cell Scale Z", L"float"},
    {L"Mline Style", L"string"},
    {L"Mline Justification", L"int"},
    {L"Mline Scale", L"float"},
    {L"Hatch Type", L"int"},
    {L"Hatch Pattern", L"string"},
    {L"Hatch Angle", L"float"},
    {L"Hatch Scale", L"float"},
    {L"Hatch Spacing", L"float"},
    {L"Hatch Double", L"int"},
    {L"Hatch DraftBy", L"int"},
    {L"Leader Dim Style", L"string"},
    {L"Leader Type", L"int"},
    {L"Leader Arrow Type", L"int"},
    {L"Leader Arrow Size", L"float"},
    {L"Leader Line Color", L"int"},
    {L"Leader Lineweight", L"int"},
    {L"Leader Txt Offset", L"float"},
    {L"Leader Txt Ver. Pos.", L"int"},
    {L"Leader Text Height", L"float"},
    {L"Description", L"string"},
};
static_assert(std::size(kColumns) == kFolderEndColumnCount);

CString formatted(const wchar_t* format, double value) {
  CString text;
  text.Format(format, value);
  return text;
}

// A number cell: `decimals` decimals padded to `width` as the columns are written, or every digit
// when those decimals would give another value, so an import of the export reads the same value.
CString numberCell(double value, int width, int decimals) {
  return CString(nw::formatDoubleExact(value, decimals, width).c_str());
}

CString decimal(int value) { return IntToString(value); }

// ---- writing -------------------------------------------------------------------------------

class RowWriter {
 public:
  RowWriter(const FeatureSymbology& symbology, bool microStation, std::vector<CString>& row)
      : s_(symbology), ms_(microStation), row_(row) {}

  // Flags marked "= 1" count only when exactly 1; the others when not zero.
  bool isOne(int slot) const { return s_.Check(slot) == 1; }
  bool isSet(int slot) const { return s_.Check(slot) != 0; }

  void add(const CString& cell) { row_.push_back(cell); }
  void addIf(bool on, const CString& cell) { add(on ? cell : CString()); }
  void addValueRange(bool valueOn, const CString& value, int rangeSlot, const CString& range) {
    CString cell = valueOn ? EncodeTextCell(value) : CString();
    if (isOne(rangeSlot)) cell += L"[" + range + L"]";
    add(cell);
  }

  CString color(int index) const {
    if (ms_) return GlobalCommands.ColorIndexToColor(decimal(index));
    if (index == 256) return L"ByLayer";
    if (index == 0) return L"ByBlock";
    return decimal(index);
  }
  // Weights in hundredths of a millimetre; `millimetres` writes them as millimetres.
  CString weight(int value, bool millimetres) const {
    if (ms_) return GlobalCommands.LineWeightToWeight(decimal(value));
    if (value == -1) return L"ByLayer";
    if (value == -2) return L"ByBlock";
    if (value == -3) return L"Default";
    return millimetres ? formatted(L"%04.2f", value / 100.0) : decimal(value);
  }
  CString colorRange(const CString& range) const { return ms_ ? GlobalCommands.ColorIndexListToColorList(range) : range; }
  CString weightRange(const CString& range) const { return ms_ ? GlobalCommands.LineWeightListToWeightList(range) : range; }
  CString lineStyle(const CString& name) const { return ms_ ? GlobalCommands.LinetypeToLineStyle(name) : name; }
  CString lineStyleRange(const CString& range) const {
    return ms_ ? GlobalCommands.LinetypeListToLineStyleList(range) : range;
  }
  CString draftCommands(const CString& commands) const {
    if (!ms_ || !GlobalCommands.mapping) return commands;
    CString key, captured;
    return GlobalCommands.mapping->FindKeyinForCommand(commands, key, captured) ? key : commands;
  }

 private:
  const FeatureSymbology& s_;
  bool ms_;
  std::vector<CString>& row_;
};

// The name as peers expect it: "---" for a separator, double quotes as two single quotes,
// enclosed in double quotes when it holds a comma or blanks at its ends (which the import would
// trim off).
CString nameCell(const Feature& feature) {
  if (feature.IsSeparator()) return L"---";
  CString name = feature.Name;
  name.Replace(L"\"", L"''");
  return name.Find(L',') >= 0 || HasBlankAtAnEnd(name) ? L"\"" + name + L"\"" : name;
}

// A name as its (trimmed) cell gives it back: without enclosing double quotes, each two single
// quotes a double quote.
CString nameFromCell(const CString& cell) {
  CString name = Unquote(cell);
  name.Replace(L"''", L"\"");
  return name;
}

void writeCells(const Feature& feature, const FeatureSymbology& s, bool ms, std::vector<CString>& row) {
  RowWriter w(s, ms, row);
  const SymbologyRecord& r = s.rec;
  const auto& e = r.elm;
  w.add(nameCell(feature));
  w.add(decimal(e.iType));
  w.add(EncodeTextCell(w.draftCommands(TextOf(s.cDraftCommandA))));
  w.addValueRange(w.isOne(bCheckLevel), TextOf(r.cLevelNameA), bRangeLevel, TextOf(s.cLevelRangeA));
  w.addValueRange(w.isOne(bCheckColour), w.color(r.iColour), bRangeColour, w.colorRange(TextOf(s.cColourRangeA)));
  w.addValueRange(w.isOne(bCheckStyle), w.lineStyle(TextOf(r.cLineStyleNameA)), bRangeStyle,
                  w.lineStyleRange(TextOf(s.cStyleRangeA)));
  w.addValueRange(w.isOne(bCheckWeight), w.weight(r.iWeight, true), bRangeWeight,
                  w.weightRange(TextOf(s.cWeightRangeA)));
  w.addIf(w.isOne(bCheckLineStyleScale), numberCell(e.props.dUDLScale, 0, 3));
  w.addValueRange(w.isOne(bCheckTextStyle), TextOf(e.text.cTextStyleNameA), bRangeTextStyle,
                  TextOf(s.cTextStyleRangeA));
  w.addValueRange(w.isOne(bCheckFont), TextOf(e.text.cFontNameA), bRangeFont, TextOf(s.cFontRangeA));
  w.addIf(w.isOne(bCheckTextHeight), numberCell(e.text.dFontSizeY, 0, 3));
  // Files give the spacing as a distance: a spacing held as a factor of the height is multiplied.
  const bool spacingIsFactor = e.text.iLSOption == 0 && w.isSet(bCheckTextHeight);
  w.addIf(w.isOne(bCheckLineSpacing) && e.text.dLineSpacing > 0,
          numberCell(spacingIsFactor ? e.text.dLineSpacing * e.text.dFontSizeY : e.text.dLineSpacing, 0, 3));
  const CString dimStyle = TextOf(e.dim.cDimStyleNameA);
  w.addValueRange(w.isOne(bCheckDimStyle), dimStyle.IsEmpty() ? CString(L"Standard") : dimStyle, bRangeDimStyle,
                  TextOf(s.cDimStyleRangeA));
  const auto& ext = e.dim.data.extension;
  const auto& dimText = e.dim.data.text;
  w.addIf(w.isSet(bCheckExtColour), w.color(static_cast<int>(ext.uiColour)));
  w.addIf(w.isSet(bCheckExtWeight), w.weight(static_cast<int>(ext.uiWeight), false));
  w.addIf(w.isSet(bCheckExtOffset), numberCell(ext.dOffset, 5, 2));
  w.addIf(w.isSet(bCheckExtExtension), numberCell(ext.dExtension, 5, 2));
  w.addIf(w.isSet(bCheckDimTextColour), w.color(static_cast<int>(dimText.uiColour)));
  w.addIf(w.isSet(bCheckDimTextWeight), w.weight(static_cast<int>(dimText.uiWeight), false));
  w.addIf(w.isSet(bCheckDimTextHeight), numberCell(dimText.dHeight, 5, 2));
  w.addIf(w.isSet(bCheckDimTextMargin), numberCell(dimText.dMargin, 5, 2));
  w.addIf(w.isSet(bCheckDimTextOrientation), decimal(dimText.iOrientation));
  const auto& cell = e.cell;
  w.addIf(w.isOne(bCheckCellName), EncodeTextCell(TextOf(cell.cCellNameA)));
  w.addIf(w.isOne(bCheckCellName), EncodeTextCell(TextOf(cell.cCellLibNameA)));
  w.addIf(w.isSet(iCheckCellDefinition), L"Yes");
  w.addIf(w.isSet(bAttributeDialog), L"Yes");
  w.addIf(w.isOne(bCheckCellAngle), numberCell(cell.dCellAngle, 5, 2));
  w.addIf(w.isOne(bCheckCellScale), numberCell(cell.dCellScaleX, 5, 2));
  w.addIf(w.isOne(bCheckCellScale), numberCell(cell.dCellScaleY, 5, 2));
  w.addIf(w.isOne(bCheckCellScale), numberCell(cell.dCellScaleZ, 5, 2));
  w.addIf(w.isSet(bCheckMlineStyle), EncodeTextCell(TextOf(e.linear.cMlineStyleNameA)));
  w.addIf(w.isSet(bCheckMlineJustification), decimal(e.linear.iMlineJustification));
  w.addIf(w.isSet(bCheckMlineScale), numberCell(e.linear.dMlineScale, 5, 2));
  const auto& hatch = e.hatch;
  w.addIf(w.isSet(bCheckHatchType), decimal(hatch.iType));
  w.addIf(w.isSet(bCheckHatchPattern), EncodeTextCell(TextOf(hatch.cPatternNameA)));
  w.addIf(w.isSet(bCheckHatchAngle), numberCell(hatch.dAngle, 5, 2));
  w.addIf(w.isSet(bCheckHatchScale), numberCell(hatch.dScale, 5, 2));
  w.addIf(w.isSet(bCheckHatchSpacing), numberCell(hatch.dSpacing, 5, 2));
  w.addIf(w.isSet(bCheckHatchDouble), decimal(hatch.iDouble));
  w.addIf(e.iType == kHatchDraftByType, decimal(hatch.iDraftBy));
  const auto& leader = e.leader;
  w.addIf(w.isSet(bCheckLeaderDimStyle), EncodeTextCell(TextOf(leader.cDimStyleNameA)));
  w.addIf(w.isSet(bCheckLeaderType), decimal(leader.iType));
  w.addIf(w.isSet(bCheckLeaderArrowType), decimal(leader.iArrowType));
  w.addIf(w.isSet(bCheckLeaderArrowSize), numberCell(leader.dArrowSize, 5, 2));
  w.addIf(w.isSet(bCheckLeaderLineColour), w.color(static_cast<int>(leader.ulDimLineColor)));
  w.addIf(w.isSet(bCheckLeaderLineweight), w.weight(static_cast<int>(leader.ulDimLineweight), false));
  w.addIf(w.isSet(bCheckLeaderTextOffset), numberCell(leader.dTxtOffset, 5, 2));
  w.addIf(w.isSet(bCheckLeaderTextPosition), decimal(leader.iTxtPosition));
  w.addIf(w.isSet(bCheckLeaderTextSize), numberCell(leader.dTxtSize, 5, 2));
  // The feature's own description: the symbology block carries none once a table is loaded.
  w.add(EncodeTextCell(feature.Description));
}

// ---- reading -------------------------------------------------------------------------------

class RowReader {
 public:
  RowReader(const InterchangeTable& table, int row, bool microStation, FeatureSymbology& symbology, CString& messages)
      : table_(table), row_(row), ms_(microStation), s_(symbology), messages_(messages) {}

  bool failed() const { return failed_; }
  bool microStation() const { return ms_; }
  FeatureSymbology& symbology() { return s_; }

  // The trimmed cell; empty for a column the section lacks.
  CString cell(const wchar_t* column) const {
    CString text;
    table_.GetCell(row_, column, text);
    return text.Trim();
  }
  void fail(const wchar_t* message) {
    messages_ += message;
    failed_ = true;
  }
  void failSilently() { failed_ = true; }
  // Whether `text` fits the field whole; else the row fails, naming `what` and the field's limit:
  // a cut text would stand in the feature as if it were the file's.
  template <std::size_t N>
  bool fits(const wchar_t (&field)[N], const CString& text, const CString& what) {
    const CString tooLong = TextTooLong(field, text, what);
    if (!tooLong.IsEmpty()) fail(tooLong.GetString());
    return tooLong.IsEmpty();
  }

  // Whether the feature's key-ins can hold `text`; else the row fails, naming `what`.
  bool keyinHolds(const CString& text, const wchar_t* what) {
    const CString why = KeyinCannotHold(text, what);
    if (!why.IsEmpty()) fail(why.GetString());
    return why.IsEmpty();
  }

  // The value part (nothing when empty) of a value[range] cell; the range goes to its text and
  // flag while the row has not failed. Returns false when there is no value to take.
  template <std::size_t N>
  bool valueAndRange(const wchar_t* column, int rangeSlot, wchar_t (&rangeField)[N], CString& value,
                     CString (*translateRange)(bool, const CString&) = nullptr) {
    clearRange(rangeSlot, rangeField);
    CString range;
    if (!SplitValueAndRange(cell(column), value, range)) {
      failSilently();
      return false;
    }
    value = DecodeTextCell(value.Trim());
    range.Trim();
    if (!range.IsEmpty() && !failed_) {
      const CString stored = translateRange ? translateRange(ms_, range) : range;
      if (!fits(rangeField, stored, CString(column) + L" range")) return false;
      SetText(rangeField, stored);
      s_.Check(rangeSlot) = 1;
    }
    return !value.IsEmpty();
  }
  template <std::size_t N>
  void clearRange(int rangeSlot, wchar_t (&rangeField)[N]) {
    SetText(rangeField, L"");
    s_.Check(rangeSlot) = 0;
  }

  // A free text (decoded) into a text field and its flag.
  template <std::size_t N>
  void text(const wchar_t* column, int slot, wchar_t (&field)[N]) {
    SetText(field, L"");
    s_.Check(slot) = 0;
    const CString value = DecodeTextCell(cell(column));
    if (value.IsEmpty() || !fits(field, value, column)) return;
    SetText(field, value);
    s_.Check(slot) = 1;
  }
  template <typename Number>
  void number(const wchar_t* column, int slot, Number& field, const wchar_t* message) {
    parsed(column, slot, field, message, [](const CString& value, Number& read) { return parse(value, read); });
  }
  template <typename Field>
  void color(const wchar_t* column, int slot, Field& field, const wchar_t* message) {
    parsed(column, slot, field, message, [this](const CString& value, Field& read) {
      int color = 0;
      if (!ParseColorCell(value, ms_, color)) return false;
      read = static_cast<Field>(color);
      return true;
    });
  }
  template <typename Field>
  void weight(const wchar_t* column, int slot, Field& field, const wchar_t* message) {
    parsed(column, slot, field, message, [this](const CString& value, Field& read) {
      int weight = 0;
      if (!ParseWeightCell(value, ms_, weight, 1)) return false;
      read = static_cast<Field>(weight);
      return true;
    });
  }
  // "1", "ON", "YES", "TRUE" (any case) set the flag; anything else clears it.
  void yesNo(const wchar_t* column, int slot) {
    const CString value = cell(column);
    s_.Check(slot) = 0;
    for (const wchar_t* yes : {L"1", L"ON", L"YES", L"TRUE"})
      if (value.CompareNoCase(yes) == 0) s_.Check(slot) = 1;
  }

  static bool parse(const CString& text, int& value) { return ParseInt(text, &value); }
  static bool parse(const CString& text, double& value) { return ParseCellNumber(text, value); }

 private:
  // The frame of the parsed cells: the field and its flag cleared; an empty cell leaves them so;
  // a cell `read` refuses fails the row with `message`; else the flag is set.
  template <typename Field, typename Read>
  void parsed(const wchar_t* column, int slot, Field& field, const wchar_t* message, Read read) {
    field = 0;
    s_.Check(slot) = 0;
    const CString value = cell(column);
    if (value.IsEmpty()) return;
    if (!read(value, field)) return fail(message);
    s_.Check(slot) = 1;
  }

  const InterchangeTable& table_;
  int row_;
  bool ms_;
  FeatureSymbology& s_;
  CString& messages_;
  bool failed_ = false;
};

CString colorListToIndexes(bool ms, const CString& range) {
  return ms ? GlobalCommands.ColorListToColorIndexList(range) : range;
}
CString weightListToLineWeights(bool ms, const CString& range) {
  return ms ? GlobalCommands.WeightListToLineWeightList(range) : range;
}
CString lineStyleListToLinetypes(bool ms, const CString& range) {
  return ms ? GlobalCommands.LineStyleListToLinetypeList(range) : range;
}

void readName(RowReader& r, Feature& feature) {
  const CString name = nameFromCell(r.cell(L"Name"));
  if (name.IsEmpty()) return r.fail(L"Feature Name is empty.");
  feature.Name = feature.IsSeparator() ? CString() : name;
  // A name the standard's column cannot hold would fail the table's save.
  if (const CString tooLong = FeatureColumnTooLong(kDictFeatureColumn, feature.Name); !tooLong.IsEmpty())
    r.fail(tooLong.GetString());
}

void readSymbologyCells(RowReader& r) {
  FeatureSymbology& s = r.symbology();
  SymbologyRecord& rec = s.rec;
  auto& e = rec.elm;
  CString value;

  SetText(rec.cLevelNameA, L"");
  s.Check(bCheckLevel) = 0;
  if (r.valueAndRange(L"Layer", bRangeLevel, s.cLevelRangeA, value) && !r.failed() &&
      r.fits(rec.cLevelNameA, value, L"Layer") && r.keyinHolds(value, L"Layer")) {
    SetText(rec.cLevelNameA, value);
    s.Check(bCheckLevel) = 1;
  }

  rec.iColour = 0;
  s.Check(bCheckColour) = 0;
  if (r.valueAndRange(L"Color", bRangeColour, s.cColourRangeA, value, &colorListToIndexes) && !r.failed()) {
    if (ParseColorCell(value, r.microStation(), rec.iColour)) s.Check(bCheckColour) = 1;
    else r.fail(L"Invalid Color.");
  }

  SetText(rec.cLineStyleNameA, L"");
  s.Check(bCheckStyle) = 0;
  if (r.valueAndRange(L"Line Style", bRangeStyle, s.cStyleRangeA, value, &lineStyleListToLinetypes) && !r.failed()) {
    const CString linetype = r.microStation() ? GlobalCommands.LineStyleToLinetype(value) : value;
    if (r.fits(rec.cLineStyleNameA, linetype, L"Line Style")) {
      SetText(rec.cLineStyleNameA, linetype);
      s.Check(bCheckStyle) = 1;
    }
  }

  rec.iWeight = 0;
  s.Check(bCheckWeight) = 0;
  if (r.valueAndRange(L"Line Weight", bRangeWeight, s.cWeightRangeA, value, &weightListToLineWeights)) {
    if (ParseWeightCell(value, r.microStation(), rec.iWeight, 100)) s.Check(bCheckWeight) = 1;
    else r.fail(L"Invalid Line Weight.");
  }

  r.number(L"Line type scale", bCheckLineStyleScale, e.props.dUDLScale, L"Invalid Line type scale.");

  SetText(e.text.cTextStyleNameA, L"");
  s.Check(bCheckTextStyle) = 0;
  if (r.valueAndRange(L"Text Style", bRangeTextStyle, s.cTextStyleRangeA, value) && !r.failed() &&
      r.fits(e.text.cTextStyleNameA, value, L"Text Style")) {
    SetText(e.text.cTextStyleNameA, value);
    s.Check(bCheckTextStyle) = 1;
  }
  SetText(e.text.cFontNameA, L"");
  s.Check(bCheckFont) = 0;
  if (r.valueAndRange(L"Text Font", bRangeFont, s.cFontRangeA, value) && !r.failed() &&
      r.fits(e.text.cFontNameA, value, L"Text Font")) {
    SetText(e.text.cFontNameA, value);
    s.Check(bCheckFont) = 1;
  }
  r.number(L"Text Height", bCheckTextHeight, e.text.dFontSizeY, L"Invalid Text Height.");
  r.number(L"Line Spacing", bCheckLineSpacing, e.text.dLineSpacing, L"Invalid Line Spacing.");
  // The file gives a distance; a new feature holds its spacing as a factor of the text height.
  if (s.Check(bCheckLineSpacing) && s.Check(bCheckTextHeight) && e.text.iLSOption == 0 && e.text.dFontSizeY > 0)
    e.text.dLineSpacing /= e.text.dFontSizeY;

  SetText(e.dim.cDimStyleNameA, L"");
  s.Check(bCheckDimStyle) = 0;
  if (r.valueAndRange(L"Dimension Style", bRangeDimStyle, s.cDimStyleRangeA, value) &&
      r.fits(e.dim.cDimStyleNameA, value, L"Dimension Style")) {
    SetText(e.dim.cDimStyleNameA, value);
    s.Check(bCheckDimStyle) = 1;
  }
  auto& ext = e.dim.data.extension;
  auto& dimText = e.dim.data.text;
  r.color(L"Dimension Ext Color", bCheckExtColour, ext.uiColour, L"Invalid Dim Ext Color.");
  r.weight(L"Dimension Ext Weight", bCheckExtWeight, ext.uiWeight, L"Invalid Dim Ext Weight.");
  r.number(L"Dimension Ext Offset", bCheckExtOffset, ext.dOffset, L"Invalid Dim Ext Offset.");
  r.number(L"Dimension Extent", bCheckExtExtension, ext.dExtension, L"Invalid Dim Ext Extension.");
  r.color(L"Dimension Text Color", bCheckDimTextColour, dimText.uiColour, L"Invalid Dim Txt Color.");
  r.weight(L"Dimenstion Text Weight", bCheckDimTextWeight, dimText.uiWeight, L"Invalid Dim Txt Weight.");
  r.number(L"Dimension Text Height", bCheckDimTextHeight, dimText.dHeight, L"Invalid Dim Txt Height.");
  r.number(L"Dimension Text Margin", bCheckDimTextMargin, dimText.dMargin, L"Invalid Dim Txt Margin.");
  r.number(L"Dimension Text Orientation", bCheckDimTextOrientation, dimText.iOrientation,
           L"Invalid Dim Txt Orientation.");

  auto& cell = e.cell;
  r.text(L"Cell Name", bCheckCellName, cell.cCellNameA);
  r.text(L"Cell Library Name", bAttachLibrary, cell.cCellLibNameA);
  r.yesNo(L"Check Cell Definition", iCheckCellDefinition);
  r.yesNo(L"Cell Display Att. Dialog", bAttributeDialog);
  r.number(L"Cell Angle", bCheckCellAngle, cell.dCellAngle, L"Not valid cell/block angle.");
  r.number(L"Cell Scale X", bCheckCellScale, cell.dCellScaleX, L"Not valid cell/block X scale.");
  cell.dCellScaleY = cell.dCellScaleZ = 0;
  if (!r.cell(L"Cell Scale X").IsEmpty()) {
    if (!RowReader::parse(r.cell(L"Cell Scale Y"), cell.dCellScaleY)) r.fail(L"Not valid cell/block Y scale.");
    if (!RowReader::parse(r.cell(L"Cell Scale Z"), cell.dCellScaleZ)) r.fail(L"Not valid cell/block Z scale.");
  }

  r.text(L"Mline Style", bCheckMlineStyle, e.linear.cMlineStyleNameA);
  r.number(L"Mline Justification", bCheckMlineJustification, e.linear.iMlineJustification,
           L"Not valid Mline Justification.");
  r.number(L"Mline Scale", bCheckMlineScale, e.linear.dMlineScale, L"Not valid Mline Scale.");

  auto& hatch = e.hatch;
  r.number(L"Hatch Type", bCheckHatchType, hatch.iType, L"Not valid Hatch Type.");
  r.text(L"Hatch Pattern", bCheckHatchPattern, hatch.cPatternNameA);
  r.number(L"Hatch Angle", bCheckHatchAngle, hatch.dAngle, L"Not valid Hatch Angle.");
  r.number(L"Hatch Scale", bCheckHatchScale, hatch.dScale, L"Not valid Hatch Scale.");
  r.number(L"Hatch Spacing", bCheckHatchSpacing, hatch.dSpacing, L"Not valid Hatch Spacing.");
  r.number(L"Hatch Double", bCheckHatchDouble, hatch.iDouble, L"Not valid Hatch Double.");
  hatch.iDraftBy = 0;
  const CString draftBy = r.cell(L"Hatch DraftBy");
  if (!draftBy.IsEmpty() && !RowReader::parse(draftBy, hatch.iDraftBy)) r.fail(L"Not valid Hatch DraftBy.");

  auto& leader = e.leader;
  r.text(L"Leader Dim Style", bCheckLeaderDimStyle, leader.cDimStyleNameA);
  r.number(L"Leader Type", bCheckLeaderType, leader.iType, L"Not valid Leader Type.");
  r.number(L"Leader Arrow Type", bCheckLeaderArrowType, leader.iArrowType, L"Not valid Leader Arrow Type.");
  r.number(L"Leader Arrow Size", bCheckLeaderArrowSize, leader.dArrowSize, L"Not valid Leader Arrow Size.");
  r.color(L"Leader Line Color", bCheckLeaderLineColour, leader.ulDimLineColor, L"Not valid Leader Line Color.");
  r.weight(L"Leader Lineweight", bCheckLeaderLineweight, leader.ulDimLineweight, L"Not valid Leader Lineweight.");
  r.number(L"Leader Txt Offset", bCheckLeaderTextOffset, leader.dTxtOffset, L"Not valid Leader Txt Offset.");
  r.number(L"Leader Txt Ver. Pos.", bCheckLeaderTextPosition, leader.iTxtPosition, L"Not valid Leader Txt Position.");
  r.number(L"Leader Text Height", bCheckLeaderTextSize, leader.dTxtSize, L"Not valid Leader Txt Size.");
}

}  // namespace

std::vector<CString> FeatureInterchangeColumnNames(bool withIds) {
  std::vector<CString> names;
  if (withIds) names = {L"Id", L"Parent Id"};
  for (const ColumnSpec& column : kColumns) names.emplace_back(column.name);
  return names;
}

std::vector<CString> FeatureInterchangeColumnTypes(bool withIds) {
  std::vector<CString> types;
  if (withIds) types = {L"int", L"int"};
  for (const ColumnSpec& column : kColumns) types.emplace_back(column.type);
  return types;
}

std::vector<CString> FeatureInterchangeFolderEndRow(bool withIds) {
  std::vector<CString> row(withIds ? 2 : 0);
  row.emplace_back(L"ENDOFFOLDER");
  row.emplace_back(L"ENDOFFOLDER");
  row.resize(row.size() + kFolderEndColumnCount - 2);
  return row;
}

bool ToVectorStrings(const Feature& feature, std::vector<CString>& row, bool microStation, bool withIds) {
  row.clear();
  if (withIds) {
    row.push_back(decimal(feature.Id));
    row.push_back(decimal(feature.ParentId));
  }
  const FeatureSymbology symbology = feature.Symbology;
  writeCells(feature, symbology, microStation, row);
  return true;
}

CString InterchangeChangedTextColumn(const Feature& feature) {
  if (!feature.IsSeparator() && nameFromCell(nameCell(feature)) != feature.Name) return L"Name";
  if (DecodeTextCell(EncodeTextCell(feature.Description)) != feature.Description) return L"Description";
  return CString();
}

bool ReadFeatureInterchangeRow(const InterchangeTable& table, int row, bool microStation, Feature& feature,
                               CString& messages) {
  RowReader reader(table, row, microStation, feature.Symbology, messages);
  readName(reader, feature);
  feature.Description = DecodeTextCell(reader.cell(L"Description"));
  const CString commands = DecodeTextCell(reader.cell(L"Draft Commnad"));
  const CString draft = microStation && !commands.IsEmpty() ? GlobalCommands.MapKeyinToCommand(commands) : commands;
  SetText(feature.Symbology.cDraftCommandA, reader.fits(feature.Symbology.cDraftCommandA, draft, L"Draft command")
                                                ? draft
                                                : CString());
  readSymbologyCells(reader);
  return !reader.failed();
}

bool ParseColorCell(const CString& cell, bool microStation, int& color) {
  CString text = cell;
  text.Trim();
  if (text.IsEmpty()) return false;
  CString upper = text;
  upper.MakeUpper();
  if (upper.Find(L"RGB") >= 0) return ParseColorTriple(text, color);
  if (microStation) {
    color = GlobalCommands.ColorToColorIndex(text);
    return true;
  }
  if (upper == L"BYLAYER") color = 256;
  else if (upper == L"BYBLOCK") color = 0;
  else return ParseInt(text, &color);
  return true;
}

bool ParseWeightCell(const CString& cell, bool microStation, int& weight, double factor) {
  CString text = cell;
  text.Trim();
  if (text.IsEmpty()) return false;
  if (microStation) {
    weight = GlobalCommands.WeightToLineWeight(text);
    return true;
  }
  if (text.CompareNoCase(L"ByLayer") == 0) weight = -1;
  else if (text.CompareNoCase(L"ByBlock") == 0) weight = -2;
  else if (text.CompareNoCase(L"Default") == 0) weight = -3;
  else {
    double number = 0;
    if (!ParseCellNumber(text, number)) return false;
    // Millimetres such as 0.29 are not exact in binary: truncating would lose a hundredth.
    weight = static_cast<int>(std::lround(number * factor));
  }
  return true;
}

bool SplitValueAndRange(const CString& cell, CString& value, CString& range) {
  CString text = cell;
  text.Trim();
  value.Empty();
  range.Empty();
  const int open = text.Find(L'[');
  if (open < 0) {
    value = text;
    return true;
  }
  const int close = text.Find(L']');
  if (close < 0) return false;
  value = text.Left(open);
  if (close > open) range = text.Mid(open + 1, close - open - 1);
  return true;
}

bool ParseOptionalInt(int& hasValue, int& number, const CString& cell) {
  CString text = cell;
  if (text.Trim().IsEmpty()) {
    hasValue = 0;
    return true;
  }
  hasValue = 1;
  return ParseInt(text, &number);
}

bool ParseOptionalDouble(int& hasValue, double& number, const CString& cell) {
  CString text = cell;
  if (text.Trim().IsEmpty()) {
    hasValue = 0;
    return true;
  }
  hasValue = 1;
  return ParseCellNumber(text, number);
}

bool IsFolderEndCell(const CString& cell) {
  CString text = cell;
  return text.Trim().CompareNoCase(L"ENDOFFOLDER") == 0;
}
