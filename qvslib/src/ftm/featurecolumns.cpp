#include <algorithm>
#include <cwctype>
#include <vector>

#include "qvslib/src/base/numbers.h"
#include "qvslib/src/ftm/feature.h"
#include "qvslib/src/ftm/featurecommands.h"
#include "qvslib/src/ftm/keyinwalk.h"

namespace {

// The twelve range keywords with their range flag, range text, vocabulary translation and name.
enum class Vocabulary { None, Level, Colour, Weight, Style };
struct RangeKeyword {
  const wchar_t* keyword;
  int flag;
  wchar_t (FeatureSymbology::*text)[kRangeTextSize];
  Vocabulary vocabulary;
  const wchar_t* what;  // the range as messages name it
};
const RangeKeyword kRangeKeywords[] = {
    {L"active level", bRangeLevel, &FeatureSymbology::cLevelRangeA, Vocabulary::Level, L"Layer range"},
    {L"active color", bRangeColour, &FeatureSymbology::cColourRangeA, Vocabulary::Colour, L"Color range"},
    {L"active weight", bRangeWeight, &FeatureSymbology::cWeightRangeA, Vocabulary::Weight, L"Line Weight range"},
    {L"active style", bRangeStyle, &FeatureSymbology::cStyleRangeA, Vocabulary::Style, L"Line Style range"},
    {L"active txwidth", bRangeTextWidth, &FeatureSymbology::cTextWidthRangeA, Vocabulary::None, L"Text Width range"},
    {L"active txheight", bRangeTextHeight, &FeatureSymbology::cTextHeightRangeA, Vocabulary::None, L"Text Height range"},
    {L"textstyle active", bRangeTextStyle, &FeatureSymbology::cTextStyleRangeA, Vocabulary::None, L"Text Style range"},
    {L"textfont active", bRangeFont, &FeatureSymbology::cFontRangeA, Vocabulary::None, L"Text Font range"},
    {L"dimstyle active", bRangeDimStyle, &FeatureSymbology::cDimStyleRangeA, Vocabulary::None, L"Dimension Style range"},
    {L"dimension font active", bRangeDimFont, &FeatureSymbology::cDimFontRangeA, Vocabulary::None, L"Dimension Font range"},
    {L"leader dimstyle active", bRangeLeaderDimStyle, &FeatureSymbology::cLeaderDimStyleRangeA, Vocabulary::None, L"Leader Dimension Style range"},
    {L"mleader style active", bRangeMleaderStyle, &FeatureSymbology::cMleaderStyleRangeA, Vocabulary::None, L"Mleader Style range"},
};

constexpr int kLastListedType = 128;  // stands for the slot after the match flags

// Translates a range list between the drawing's and the standard's vocabulary.
CString Translate(IFeatureCommands* commands, Vocabulary vocabulary, const CString& list, bool toStandard) {
  if (!commands) return list;
  switch (vocabulary) {
    case Vocabulary::Level:
      return toStandard ? commands->LayerListToLevelList(list) : commands->LevelListToLayerList(list);
    case Vocabulary::Colour:
      return toStandard ? commands->ColorIndexListToColorList(list) : commands->ColorListToColorIndexList(list);
    case Vocabulary::Weight:
      return toStandard ? commands->LineWeightListToWeightList(list) : commands->WeightListToLineWeightList(list);
    case Vocabulary::Style:
      return toStandard ? commands->LinetypeListToLineStyleList(list) : commands->LineStyleListToLinetypeList(list);
    case Vocabulary::None: break;
  }
  return list;
}

// The pieces of text between separators; empty pieces are left out.
std::vector<CString> Split(const CString& text, wchar_t separator) {
  std::vector<CString> pieces;
  CString piece;
  for (int i = 0; i < text.GetLength(); ++i) {
    if (text[i] != separator) {
      piece += text[i];
      continue;
    }
    if (!piece.IsEmpty()) pieces.push_back(piece);
    piece.Empty();
  }
  if (!piece.IsEmpty()) pieces.push_back(piece);
  return pieces;
}

// Where the section keyword (any case) ends in text, or -1.
int SectionStart(const CString& text, const wchar_t* keyword) {
  CString lower = text;
  lower.MakeLower();
  const int at = lower.Find(keyword);
  return at < 0 ? -1 : at + static_cast<int>(std::wcslen(keyword));
}

bool StartsWithNoCase(const CString& text, const CString& prefix) {
  return text.GetLength() >= prefix.GetLength() && text.Left(prefix.GetLength()).CompareNoCase(prefix) == 0;
}

}  // namespace

CString Feature::GetMatchTypesText() const {
  CString text;
  auto listed = [this](int n) { return n >= 1 && n <= kLastListedType && Symbology.Check(bMatchType + n) != 0; };
  for (int n = 1; n <= kLastListedType; ++n) {
    if (!listed(n)) continue;
    int last = n;
    while (listed(last + 1)) ++last;
    if (!text.IsEmpty()) text += L",";
    text += IntToString(n);
    if (last > n) text += L"-" + IntToString(last);
    n = last;
  }
  return text;
}

void Feature::SetMatchTypes(const CString& text) {
  SetText(Symbology.cFeatureNameA, Name);
  for (int n = 1; n <= kLastListedType; ++n) Symbology.Check(bMatchType + n) = 0;
  CString compact;
  for (int i = 0; i < text.GetLength(); ++i)
    if (!std::iswspace(static_cast<wint_t>(text[i]))) compact += text[i];
  auto set = [this](int n) {
    if (n >= 1 && n <= kLastListedType) Symbology.Check(bMatchType + n) = 1;
  };
  for (const CString& piece : Split(compact, L',')) {
    const int dash = piece.Find(L'-', 1);
    int first = 0;
    int last = 0;
    if (dash < 0) {
      if (ParseInt(piece, &first)) set(first);
    } else if (ParseInt(piece.Left(dash), &first) && ParseInt(piece.Mid(dash + 1), &last) && first < last) {
      for (int n = std::max(first, 1); n <= std::min(last, kLastListedType); ++n) set(n);
    }
  }
}

int Feature::GetSpecialFlags() const {
  const auto& elm = Symbology.rec.elm;
  const auto odd = [](int value) { return (value & 1) != 0; };
  int flags = 0;
  if (elm.bIsOpen != 0) flags |= 0x1;
  if (elm.cell.iCellType == 0) flags |= 0x2;
  if (odd(elm.text.iLSOption)) flags |= 0x4;
  if (Symbology.Check(bCheckTextStyle) != 0 && TextOf(elm.text.cTextStyleNameA).CompareNoCase(L"Standard") == 0)
    flags |= 0x8;
  if (odd(Symbology.Check(bCheckCellType))) flags |= 0x80;
  if (elm.cell.iApplyDrawingScale == 0) flags |= 0x100;
  if (odd(elm.props.iApplyDrawingScaleToUDL)) flags |= 0x200;
  if (odd(Symbology.Check(iCheckCellDefinition))) flags |= 0x400;
  if (odd(Symbology.Check(iSpecialBit11))) flags |= 0x800;
  if (elm.cell.iApplyDrawingScale == 2) flags |= 0x1000;
  if (odd(Symbology.Check(bAttributeDialog))) flags |= 0x4000;
  if (elm.dim.iNoDrawingScale == 1) flags |= 0x8000;
  if (elm.text.iNoDrawingScale == 1) flags |= 0x10000;
  return flags;
}

void Feature::SetSpecialFlags(int flags) {
  auto& elm = Symbology.rec.elm;
  const auto bit = [flags](int mask) { return (flags & mask) != 0 ? 1 : 0; };
  elm.bIsOpen = bit(0x1);
  elm.cell.iCellType = bit(0x2) ? 0 : 1;
  elm.text.iLSOption = bit(0x4);
  if (bit(0x8)) {
    Symbology.Check(bCheckTextStyle) = 1;
    SetText(elm.text.cTextStyleNameA, L"Standard");
  }
  Symbology.Check(bCheckCellType) = bit(0x80);
  elm.props.iApplyDrawingScaleToUDL = bit(0x200);
  Symbology.Check(iCheckCellDefinition) = bit(0x400);
  Symbology.Check(iSpecialBit11) = bit(0x800);
  elm.cell.iApplyDrawingScale = bit(0x1000) ? 2 : bit(0x100) ? 0 : 1;
  Symbology.Check(bAttributeDialog) = bit(0x4000);
  elm.dim.iNoDrawingScale = bit(0x8000);
  elm.text.iNoDrawingScale = bit(0x10000);
}

void Feature::BindCommands() {
  if (Commands) return;
  Commands = &DefaultFeatureCommands();
  IsBound = 1;
}

CString Feature::BuildExtraInfo(int) {
  BindCommands();
  std::vector<CString> items;
  for (const RangeKeyword& range : kRangeKeywords) {
    if (Symbology.Check(range.flag) == 0) continue;
    const CString text = TextOf(Symbology.*range.text);
    items.push_back(KeyinPrefix(Commands, range.keyword) + Translate(Commands, range.vocabulary, text, true));
  }
  if (Symbology.Check(iDraftByRanges) != 0) items.push_back(L"DraftByRanges=" + IntToString(Symbology.Check(iDraftByRanges)));
  CString extra;
  if (!items.empty()) {
    extra = L"range:";
    for (std::size_t i = 0; i < items.size(); ++i) extra += (i ? L";" : L"") + items[i];
    extra += L";";
  }
  if (Symbology.Check(bCheckGraphicGroup) != 0) {
    if (!extra.IsEmpty()) extra += L". ";
    extra += L"props:gg=" + IntToString(Symbology.rec.elm.props.iGfxGroup) + L";";
  }
  return extra;
}

bool Feature::ParseExtraInfo(const CString& text) {
  BindCommands();
  if (text.IsEmpty()) return false;
  if (const int start = SectionStart(text, L"range:"); start >= 0) {
    for (const CString& item : Split(text.Mid(start), L';')) {
      bool known = false;
      for (const RangeKeyword& range : kRangeKeywords) {
        // A range written before the mapping gave its keyword an alias (or after it took the
        // alias away) is written with the keyword itself: it reads as well.
        const CString prefix = KeyinPrefix(Commands, range.keyword);
        const CString plain = CString(range.keyword) + L" ";
        const int length = item.Left(prefix.GetLength()) == prefix ? prefix.GetLength()
                           : item.Left(plain.GetLength()) == plain ? plain.GetLength()
                                                                   : 0;
        if (length == 0) continue;
        Symbology.Check(range.flag) = 1;
        const CString stored = Translate(Commands, range.vocabulary, item.Mid(length), false);
        if (TooLongText.IsEmpty()) TooLongText = TextTooLong(Symbology.*range.text, stored, range.what);
        SetText(Symbology.*range.text, stored);
        known = true;
        break;
      }
      if (!known && StartsWithNoCase(item, L"DraftByRanges=")) {
        Symbology.Check(iDraftByRanges) = 1;
        known = true;
      }
      if (!known) break;
    }
  }
  // The graphic group is written here and nowhere else, so it is read back too.
  if (const int start = SectionStart(text, L"props:"); start >= 0) {
    for (const CString& item : Split(text.Mid(start), L';')) {
      int group = 0;
      if (!StartsWithNoCase(item, L"gg=") || !ParseInt(item.Mid(3), &group)) break;
      Symbology.rec.elm.props.iGfxGroup = group;
      Symbology.Check(bCheckGraphicGroup) = 1;
    }
  }
  return true;
}

CString Feature::GetElmTypeInfo() const { return {}; }
