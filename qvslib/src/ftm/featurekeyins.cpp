// Reading a feature's keyin text: the keyword table, the drafting-command list and the settings
// list.
#include <algorithm>
#include <cstring>
#include <cwctype>
#include <memory>
#include <vector>

#include "qvslib/src/base/leadingnumber.h"
#include "qvslib/src/base/numbers.h"
#include "qvslib/src/base/textlists.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/feature.h"
#include "qvslib/src/ftm/featurecommands.h"
#include "qvslib/src/ftm/keyinwalk.h"

namespace {

constexpr int kDraftCommandChars = 1024;  // the list's field, its terminator included
constexpr int kNoSlot = -1;

// The C library's reading of a decimal integer at the start of a text (white space skipped, a
// sign, digits), held within 32 bits; 0 when none starts it.
int LeadingInteger(const CString& text) {
  const wchar_t* p = text.GetString();
  while (std::iswspace(static_cast<wint_t>(*p))) ++p;
  const bool negative = *p == L'-';
  if (*p == L'+' || *p == L'-') ++p;
  long long value = 0;
  for (; *p >= L'0' && *p <= L'9'; ++p) value = std::min(value * 10 + (*p - L'0'), 2147483648LL);
  return static_cast<int>(std::clamp(negative ? -value : value, -2147483648LL, 2147483647LL));
}

// A keyin's value in the form its keyword's field needs. A text its field cannot hold whole is
// stored cut and noted in `tooLong` (the first such text of the feature), naming the keyword.
class KeyinValue {
 public:
  KeyinValue(const CString& value, IFeatureCommands* commands, bool viaMapping, const wchar_t* keyword, CString& tooLong)
      : value_(value), commands_(viaMapping ? commands : nullptr), anyCommands_(commands), keyword_(keyword),
        tooLong_(tooLong) {}

  const CString& text() const { return value_; }
  template <std::size_t N>
  void store(wchar_t (&field)[N], const CString& text) const {
    if (tooLong_.IsEmpty()) tooLong_ = TextTooLong(field, text, CString(keyword_) + L" key-in");
    SetText(field, text);
  }
  double real() const { return LeadingNumber(value_); }
  int integer() const { return LeadingInteger(value_); }
  CString level() const { return commands_ ? commands_->LevelToLayer(value_) : value_; }
  int colour() const {
    if (commands_) return commands_->ColorToColorIndex(value_);
    if (IsKeyword(value_, L"ByLevel")) return 256;
    if (IsKeyword(value_, L"ByCell")) return 0;
    return integer();
  }
  int weight() const {
    if (commands_) return commands_->WeightToLineWeight(value_);
    if (IsKeyword(value_, L"ByLevel")) return -1;
    if (IsKeyword(value_, L"ByCell")) return -2;
    return integer();
  }
  CString lineStyle() const { return lineStyleThrough(commands_); }
  // The multileader's linetype is translated whenever there is a commands object.
  CString linetypeAlways() const { return lineStyleThrough(anyCommands_); }

 private:
  CString lineStyleThrough(IFeatureCommands* commands) const {
    if (commands) return commands->LineStyleToLinetype(value_);
    if (IsKeyword(value_, L"ByLevel")) return L"ByLayer";
    if (IsKeyword(value_, L"ByCell")) return L"ByBlock";
    return value_;
  }

  CString value_;
  IFeatureCommands* commands_;
  IFeatureCommands* anyCommands_;
  const wchar_t* keyword_;
  CString& tooLong_;
};

using Apply = void (*)(FeatureSymbology&, const KeyinValue&);

struct KeyinSetting {
  const wchar_t* keyword;
  int slot;  // set to 1 first; kNoSlot for none
  Apply apply;
};

// Three block scales from "x", "x y" or "x y z".
void ApplyCellScales(FeatureSymbology& s, const KeyinValue& v) {
  std::vector<CString> words;
  SplitString(v.text(), L" ", words);
  auto& cell = s.rec.elm.cell;
  const double x = LeadingNumber(words[0]);
  const double y = words.size() > 1 ? LeadingNumber(words[1]) : x;
  const double z = words.size() > 2 ? LeadingNumber(words[2]) : y;
  cell.dCellScaleX = x;
  cell.dCellScaleY = y;
  cell.dCellScaleZ = z;
}

// "n" elements or "n KB"; any other value turns the check off again.
void ApplyCellMaxSize(FeatureSymbology& s, const KeyinValue& v) {
  std::vector<CString> words;
  SplitString(v.text(), L" ", words);
  int size = 0;
  if (words.size() > 2 || !ParseInt(words[0], &size)) {
    s.Check(bCheckCellMaxSize) = 0;
    return;
  }
  s.rec.elm.cell.iMaxSize = size;
  s.rec.elm.cell.iMaxSizeInElements = words.size() == 1 ? 1 : 0;
}

#define NW_TEXT(field) [](FeatureSymbology& s, const KeyinValue& v) { v.store(s.rec.field, v.text()); }
#define NW_REAL(field) [](FeatureSymbology& s, const KeyinValue& v) { s.rec.field = v.real(); }
#define NW_INT(field) [](FeatureSymbology& s, const KeyinValue& v) { s.rec.field = v.integer(); }
#define NW_COLOUR(field) \
  [](FeatureSymbology& s, const KeyinValue& v) { s.rec.field = static_cast<decltype(s.rec.field)>(v.colour()); }
#define NW_WEIGHT(field) \
  [](FeatureSymbology& s, const KeyinValue& v) { s.rec.field = static_cast<decltype(s.rec.field)>(v.weight()); }
#define NW_NOTHING [](FeatureSymbology&, const KeyinValue&) {}

const KeyinSetting kKeyinSettings[] = {
    {L"active level", bCheckLevel, [](FeatureSymbology& s, const KeyinValue& v) { v.store(s.rec.cLevelNameA, v.level()); }},
    {L"active color", bCheckColour, NW_COLOUR(iColour)},
    {L"active weight", bCheckWeight, NW_WEIGHT(iWeight)},
    {L"active style", bCheckStyle,
     [](FeatureSymbology& s, const KeyinValue& v) { v.store(s.rec.cLineStyleNameA, v.lineStyle()); }},
    {L"active fill", bCheckFillType,
     [](FeatureSymbology& s, const KeyinValue& v) { s.rec.elm.shape.iFillType = IsKeyword(v.text(), L"ON") ? 1 : 0; }},
    {L"linestyle scale", bCheckLineStyleScale, NW_REAL(elm.props.dUDLScale)},
    {L"active font", bCheckFont, NW_TEXT(elm.text.cFontNameA)},
    {L"active txwidth", bCheckTextWidth, NW_REAL(elm.text.dFontSizeX)},
    {L"active txheight", bCheckTextHeight, NW_REAL(elm.text.dFontSizeY)},
    {L"active txsize", bCheckTextWidth,
     [](FeatureSymbology& s, const KeyinValue& v) {
       s.Check(bCheckTextHeight) = 1;
       s.rec.elm.text.dFontSizeX = v.real();
       s.rec.elm.text.dFontSizeY = v.real();
     }},
    {L"textstyle active", bCheckTextStyle, NW_TEXT(elm.text.cTextStyleNameA)},
    {L"active line space", kNoSlot,
     [](FeatureSymbology& s, const KeyinValue&) {
       s.Check(bCheckLineSpacing) = 0;
       s.rec.elm.text.dLineSpacing = 0;
     }},
    {L"active cell", bCheckCellName,
     [](FeatureSymbology& s, const KeyinValue& v) {
       v.store(s.rec.elm.cell.cCellNameA, v.text());
       s.iCellPlaceMode = 0;
     }},
    {L"active pattern scale", bCheckCellScale, ApplyCellScales},
    {L"cell_maxsize", bCheckCellMaxSize, ApplyCellMaxSize},
    {L"active pattern scalex", bCheckCellScale, NW_REAL(elm.cell.dCellScaleX)},
    {L"active pattern scaley", bCheckCellScale, NW_REAL(elm.cell.dCellScaleY)},
    {L"active pattern scalez", bCheckCellScale, NW_REAL(elm.cell.dCellScaleZ)},
    {L"active angle", bCheckCellAngle, NW_REAL(elm.cell.dCellAngle)},
    {L"attach library", bAttachLibrary, NW_TEXT(elm.cell.cCellLibNameA)},
    {L"dimension color", bCheckColour, NW_COLOUR(iColour)},
    {L"dimension weight", bCheckWeight, NW_WEIGHT(iWeight)},
    {L"dimstyle active", bCheckDimStyle, NW_TEXT(elm.dim.cDimStyleNameA)},
    {L"dimension level", bCheckLevel, NW_TEXT(cLevelNameA)},
    {L"dimension font", bCheckDimFont, NW_TEXT(elm.dim.data.text.cFontNameA)},
    {L"dimension text color", bCheckDimTextColour, NW_COLOUR(elm.dim.data.text.uiColour)},
    {L"dimension text weight", bCheckDimTextWeight, NW_WEIGHT(elm.dim.data.text.uiWeight)},
    {L"dimension extension color", bCheckExtColour, NW_COLOUR(elm.dim.data.extension.uiColour)},
    {L"dimension extension weight", bCheckExtWeight, NW_WEIGHT(elm.dim.data.extension.uiWeight)},
    {L"dimension extension offset", bCheckExtOffset, NW_REAL(elm.dim.data.extension.dOffset)},
    {L"dimension extension extent", bCheckExtExtension, NW_REAL(elm.dim.data.extension.dExtension)},
    {L"dimension text height", bCheckDimTextHeight, NW_REAL(elm.dim.data.text.dHeight)},
    {L"dimension text margin", bCheckDimTextMargin, NW_REAL(elm.dim.data.text.dMargin)},
    {L"dimension text location", bCheckDimTextOrientation, NW_INT(elm.dim.data.text.iOrientation)},
    {L"mlinestyle edit style", bCheckMlineStyle, NW_TEXT(elm.linear.cMlineStyleNameA)},
    {L"mlinestyle justify", bCheckMlineJustification, NW_INT(elm.linear.iMlineJustification)},
    {L"mlinestyle set lsscale", bCheckMlineScale, NW_REAL(elm.linear.dMlineScale)},
    {L"hatch_type", bCheckHatchType, NW_INT(elm.hatch.iType)},
    {L"hatch_pattern", bCheckHatchPattern, NW_TEXT(elm.hatch.cPatternNameA)},
    {L"hatch_angle", bCheckHatchAngle, NW_REAL(elm.hatch.dAngle)},
    {L"hatch_scale", bCheckHatchScale, NW_REAL(elm.hatch.dScale)},
    {L"hatch_spacing", bCheckHatchSpacing, NW_REAL(elm.hatch.dSpacing)},
    {L"hatch_double", bCheckHatchDouble, NW_NOTHING},
    {L"hatch_draftby", kNoSlot, NW_INT(elm.hatch.iDraftBy)},
    {L"leader_dimstyle", bCheckLeaderDimStyle, NW_TEXT(elm.leader.cDimStyleNameA)},
    {L"leader_type", bCheckLeaderType, NW_INT(elm.leader.iType)},
    {L"leader_arrowtype", bCheckLeaderArrowType, NW_INT(elm.leader.iArrowType)},
    {L"leader_arrowsize", bCheckLeaderArrowSize, NW_REAL(elm.leader.dArrowSize)},
    {L"leader_lineweight", bCheckLeaderLineweight, NW_WEIGHT(elm.leader.ulDimLineweight)},
    {L"leader_linecolor", bCheckLeaderLineColour, NW_COLOUR(elm.leader.ulDimLineColor)},
    {L"leader_txtoffset", bCheckLeaderTextOffset, NW_REAL(elm.leader.dTxtOffset)},
    {L"leader_txtsize", bCheckLeaderTextSize, NW_REAL(elm.leader.dTxtSize)},
    {L"leader_txtpos", bCheckLeaderTextPosition, NW_INT(elm.leader.iTxtPosition)},
    {L"mlead_leadstyle", bCheckMleaderStyle, NW_TEXT(elm.mleader.cStyleNameA)},
    {L"mlead_lead_type", bCheckMleaderLeaderType, NW_INT(elm.mleader.iLeaderType)},
    {L"mlead_lead_color", bCheckMleaderLeaderColour, NW_COLOUR(elm.mleader.iLeaderColour)},
    {L"mlead_lead_linetype", bCheckMleaderLineType,
     [](FeatureSymbology& s, const KeyinValue& v) { v.store(s.rec.elm.mleader.cLeaderLineTypeA, v.linetypeAlways()); }},
    {L"mlead_lead_lineweight", bCheckMleaderLineweight, NW_WEIGHT(elm.mleader.iLeaderLineweight)},
    {L"mlead_lead_arrow", bCheckMleaderArrow, NW_TEXT(elm.mleader.cArrowNameA)},
    {L"mlead_lead_arrowsize", bCheckMleaderArrowSize, NW_REAL(elm.mleader.dArrowSize)},
    {L"mlead_lead_horlending", bCheckMleaderHorizLanding, NW_INT(elm.mleader.iHorizLanding)},
    {L"mlead_lead_lenddist", bCheckMleaderLandingDistance, NW_REAL(elm.mleader.dLandingDistance)},
    {L"mlead_txt_style", bCheckMleaderTextStyle, NW_TEXT(elm.mleader.cTextStyleNameA)},
    {L"mlead_txt_justify", bCheckMleaderTextJustify, NW_INT(elm.mleader.iTextJustify)},
    {L"mlead_txt_direction", bCheckMleaderTextDirection, NW_INT(elm.mleader.iTextDirection)},
    {L"mlead_txt_width", bCheckMleaderTextWidth, NW_REAL(elm.mleader.dTextWidth)},
    {L"mlead_txt_height", bCheckMleaderTextHeight, NW_REAL(elm.mleader.dTextHeight)},
    {L"mlead_txt_rotation", bCheckMleaderTextRotation, NW_REAL(elm.mleader.dTextRotation)},
    {L"mlead_txt_lnspcfactor", bCheckMleaderLineSpacingFactor, NW_REAL(elm.mleader.dLineSpacingFactor)},
    {L"mlead_txt_lnspcdist", bCheckMleaderLineSpacingDist, NW_REAL(elm.mleader.dLineSpacingDist)},
    {L"mlead_txt_lnspcstyle", bCheckMleaderLineSpacingStyle, NW_INT(elm.mleader.iLineSpacingStyle)},
    {L"mlead_txt_backmask", bCheckMleaderBackgroundMask, NW_INT(elm.mleader.iBackgroundMask)},
    {L"mlead_txt_attachtype", bCheckMleaderAttachType, NW_INT(elm.mleader.iAttachType)},
    {L"mlead_txt_leftattachtype", bCheckMleaderLeftAttach, NW_INT(elm.mleader.iLeftAttach)},
    {L"mlead_txt_rightattachtype", bCheckMleaderRightAttach, NW_INT(elm.mleader.iRightAttach)},
    {L"mlead_txt_landgap", bCheckMleaderLandingGap, NW_REAL(elm.mleader.dLandingGap)},
    {L"mlead_txt_textframe", bCheckMleaderTextFrame, NW_INT(elm.mleader.iTextFrame)},
};

#undef NW_TEXT
#undef NW_REAL
#undef NW_INT
#undef NW_COLOUR
#undef NW_WEIGHT
#undef NW_NOTHING

const KeyinSetting* FindSetting(const CString& keyword) {
  for (const KeyinSetting& setting : kKeyinSettings)
    if (keyword.CompareNoCase(setting.keyword) == 0) return &setting;
  return nullptr;
}

bool ListsCommand(const CString& list, const CString& command) {
  std::vector<CString> entries;
  SplitString(list, L";", entries);
  for (const CString& entry : entries)
    if (entry.CompareNoCase(command) == 0) return true;
  return false;
}

}  // namespace

void Feature::ParseKeyins(bool viaMapping) {
  if (!Commands) return;
  AddDraftCommand(CString(), false);
  KeyinWalk walk(*Commands, Keyins);
  CString keyin;
  while (walk.Next(keyin)) {
    CString command, keyword, arguments;
    const bool mapped = Commands->mapping && Commands->mapping->ParseKeyin(keyin, command, keyword, arguments);
    if (!mapped) {
      AddDraftCommand(keyin, true);
      continue;
    }
    // A setting written with an empty value ("active font " of a text without a font) is still
    // a setting: as a drafting command it would come back as another keyin at the next save.
    if (arguments.IsEmpty() && FindSetting(keyword) == nullptr) AddDraftCommand(command, true);
    ApplyKeyinSetting(keyword, arguments, viaMapping);
  }
}

void Feature::ApplyKeyinSetting(const CString& keyword, const CString& value, bool viaMapping) {
  const KeyinSetting* setting = FindSetting(keyword);
  if (setting == nullptr) return;
  if (setting->slot != kNoSlot) Symbology.Check(setting->slot) = 1;
  setting->apply(Symbology, KeyinValue(value, Commands, viaMapping, setting->keyword, TooLongText));
}

bool Feature::ReadsAlike(const CString& keyword, const CString& one, const CString& other) const {
  const KeyinSetting* setting = FindSetting(keyword);
  if (setting == nullptr) return false;
  if (one == other) return true;
  // Two records of about 50 KB each: off the stack.
  const auto first = std::make_unique<FeatureSymbology>(), second = std::make_unique<FeatureSymbology>();
  CString tooLong;
  setting->apply(*first, KeyinValue(one, Commands, true, setting->keyword, tooLong));
  setting->apply(*second, KeyinValue(other, Commands, true, setting->keyword, tooLong));
  return std::memcmp(static_cast<const void*>(first.get()), static_cast<const void*>(second.get()),
                     sizeof(FeatureSymbology)) == 0;
}

void Feature::ClearKeyinSetting(const CString& keyword) {
  const KeyinSetting* setting = FindSetting(keyword);
  if (setting != nullptr && setting->slot != kNoSlot) Symbology.Check(setting->slot) = 0;
}

bool Feature::AddDraftCommand(const CString& text, bool append) {
  const CString list = TextOf(Symbology.cDraftCommandA);
  if (!append) {
    if (text.GetLength() >= kDraftCommandChars) return false;
    SetText(Symbology.cDraftCommandA, text);
    return true;
  }
  if (text.IsEmpty() || ListsCommand(list, text) ||
      list.GetLength() + text.GetLength() + 2 >= kDraftCommandChars)
    return false;
  SetText(Symbology.cDraftCommandA, list.IsEmpty() ? text : list + L";" + text);
  return true;
}

void Feature::SetDefaultDraftCommand() {
  const wchar_t* command = L"";
  switch (Symbology.iElementClass) {
    case FEATURETYPE_LINEAR: command = L"_PLINE"; break;
    case FEATURETYPE_TEXT: command = L"_MTEXT"; break;
    case FEATURETYPE_DIMENSION: command = L"_QDIM"; break;
    case FEATURETYPE_LEADER: command = L"_LEADER"; break;
    case FEATURETYPE_HATCH: command = L"_HATCH"; break;
    case FEATURETYPE_SOLID: command = L"_SOLID"; break;
    default: break;
  }
  SetText(Symbology.cDraftCommandA, command);
}

void Feature::RebuildSettingsList() {
  if (!Commands) return;
  Settings.RemoveAll();
  KeyinWalk walk(*Commands, Keyins);
  CString keyin;
  while (walk.Next(keyin)) {
    CString command, keyword, arguments;
    if (!Commands->mapping || !Commands->mapping->ParseKeyin(keyin, command, keyword, arguments)) continue;
    Settings.AddTail(keyword);
    if (!arguments.IsEmpty()) Settings.AddTail(arguments);
  }
}
