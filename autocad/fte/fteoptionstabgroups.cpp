// The dimension, leader, multileader and hatch groups of the feature-type-specific tab: their
// options, how they are shown, and the changes with rules of their own (the hatch type, the
// multileader attachment type, the hatch angle).
#include <boost/lexical_cast.hpp>
#include <cmath>
#include <limits>

#include "autocad/common/acadgfxblocks.h"
#include "autocad/common/acadgfxstyles.h"
#include "autocad/conform/drawingnamelists.h"
#include "autocad/fte/fteoptionstabspec.h"
#include "autocad/fte/fteoptionstabspecoptions.h"
#include "autocad/standards/standardsdocs.h"
#include "platform/cad/dbapserv.h"
#include "qvslib/src/ftm/feature.h"

namespace {

using Tab = FTEOptionsTabSpec;
using Option = FTEOptionsTabSpec::Option;
using V = OptionValue;

// These wrap a record member in a function that finds it in whichever SymbologyRecord is passed.
// The constant tables below therefore hold no address in a feature and serve all features alike.
// The functions return references, so the macro must match the member's exact type.
#define NW_DOUBLE(member) DoubleField{[](SymbologyRecord& r) -> double& { return r.member; }}
#define NW_INT(member) IntField{[](SymbologyRecord& r) -> int& { return r.member; }}
#define NW_UNSIGNED(member) UnsignedField{[](SymbologyRecord& r) -> std::uint32_t& { return r.member; }}
// The span carries the length of the array along with its address, so code that writes the text
// can know how much fits.
#define NW_TEXT(member) TextField{[](SymbologyRecord& r) { return std::span<wchar_t>(r.member); }}

// A row ties together the check box, the flag slot in the feature, the control with the value, the
// way that value is shown and read, and the record member behind it. LoadDimensionGroup shows the
// rows in this order, and FindOption searches them by either control id.
const Option kDimensionOptions[] = {
    {Tab::kDimStyleCheck, bCheckDimStyle, Tab::kDimStyleCombo, V::kStyleCombo, NW_TEXT(elm.dim.cDimStyleNameA), false,
     0},
    {4471, bCheckExtColour, 4481, V::kColour, NW_UNSIGNED(elm.dim.data.extension.uiColour), true, 1},
    {4472, bCheckExtWeight, 4482, V::kLineweight, NW_UNSIGNED(elm.dim.data.extension.uiWeight), true, 1},
    {4473, bCheckExtOffset, 4483, V::kNumber, NW_DOUBLE(elm.dim.data.extension.dOffset), true, 1},
    {4474, bCheckExtExtension, 4484, V::kNumber, NW_DOUBLE(elm.dim.data.extension.dExtension), true, 1},
    {4475, bCheckDimTextColour, 4485, V::kColour, NW_UNSIGNED(elm.dim.data.text.uiColour), true, 1},
    {4477, bCheckDimTextHeight, 4487, V::kSize, NW_DOUBLE(elm.dim.data.text.dHeight), true, 1},
    {4478, bCheckDimTextMargin, 4488, V::kNumber, NW_DOUBLE(elm.dim.data.text.dMargin), true, 1},
    {4479, bCheckDimTextOrientation, Tab::kDimTextPlacementList, V::kIndexList,
     NW_INT(elm.dim.data.text.iOrientation), true, 1},
    {Tab::kDimFontCheck, bCheckDimFont, Tab::kDimFontCombo, V::kFontCombo, NW_TEXT(elm.dim.data.text.cFontNameA), true,
     0},
};

// The id of the value control has to be written out, as it does not follow from the check box:
// 4833 goes with 4843, but 4838 goes with 4839.
const Option kLeaderOptions[] = {
    {Tab::kLeaderDimStyleCheck, bCheckLeaderDimStyle, Tab::kLeaderDimStyleCombo, V::kExactCombo,
     NW_TEXT(elm.leader.cDimStyleNameA), false, 0},
    {4831, bCheckLeaderType, Tab::kLeaderTypeList, V::kIndexList, NW_INT(elm.leader.iType), false, 0},
    {4832, bCheckLeaderArrowType, Tab::kLeaderArrowList, V::kIndexList, NW_INT(elm.leader.iArrowType), false, 0},
    {4833, bCheckLeaderArrowSize, 4843, V::kSize, NW_DOUBLE(elm.leader.dArrowSize), false, 0},
    {4834, bCheckLeaderLineweight, 4844, V::kLineweight, NW_UNSIGNED(elm.leader.ulDimLineweight), false, 0},
    {4835, bCheckLeaderLineColour, 4845, V::kColour, NW_UNSIGNED(elm.leader.ulDimLineColor), false, 0},
    {4838, bCheckLeaderTextSize, 4839, V::kSize, NW_DOUBLE(elm.leader.dTxtSize), false, 0},
    {4836, bCheckLeaderTextOffset, 4846, V::kNumber, NW_DOUBLE(elm.leader.dTxtOffset), false, 0},
    {4837, bCheckLeaderTextPosition, Tab::kLeaderTextPositionList, V::kIndexList, NW_INT(elm.leader.iTxtPosition),
     false, 0},
};

// Colour and lineweight are int members here, unlike the unsigned ones of dimensions and leaders,
// hence NW_INT. The kDataList rows belong to the lists filled from DataEntry tables, where the
// number to store travels with the entry and is not its position.
const Option kMLeaderOptions[] = {
    {5000, bCheckMleaderStyle, 5001, V::kExactCombo, NW_TEXT(elm.mleader.cStyleNameA), false, 0},
    {5002, bCheckMleaderLeaderType, 5003, V::kDataList, NW_INT(elm.mleader.iLeaderType), false, 0},
    {5004, bCheckMleaderLeaderColour, 5005, V::kColour, NW_INT(elm.mleader.iLeaderColour), false, 0},
    {5006, bCheckMleaderLineType, Tab::kMLeaderLinetypeList, V::kNameList, NW_TEXT(elm.mleader.cLeaderLineTypeA), false, 0},
    {5008, bCheckMleaderLineweight, 5009, V::kLineweight, NW_INT(elm.mleader.iLeaderLineweight), false, 0},
    {5010, bCheckMleaderArrow, Tab::kMLeaderArrowList, V::kNameList, NW_TEXT(elm.mleader.cArrowNameA), false, 0},
    {5012, bCheckMleaderArrowSize, 5013, V::kSize, NW_DOUBLE(elm.mleader.dArrowSize), false, 0},
    {5014, bCheckMleaderHorizLanding, 5015, V::kIndexList, NW_INT(elm.mleader.iHorizLanding), false, 0},
    {5016, bCheckMleaderLandingDistance, 5017, V::kNumber, NW_DOUBLE(elm.mleader.dLandingDistance), false, 0},
    {5018, bCheckMleaderTextStyle, Tab::kMLeaderTextStyleCombo, V::kExactCombo, NW_TEXT(elm.mleader.cTextStyleNameA), false, 0},
    {5020, bCheckMleaderTextJustify, 5021, V::kIndexList, NW_INT(elm.mleader.iTextJustify), false, 0},
    {5022, bCheckMleaderTextDirection, 5023, V::kIndexList, NW_INT(elm.mleader.iTextDirection), false, 0},
    {5024, bCheckMleaderTextWidth, 5025, V::kSize, NW_DOUBLE(elm.mleader.dTextWidth), false, 0},
    {5026, bCheckMleaderTextHeight, 5027, V::kSize, NW_DOUBLE(elm.mleader.dTextHeight), false, 0},
    {5028, bCheckMleaderTextRotation, 5029, V::kNumber, NW_DOUBLE(elm.mleader.dTextRotation), false, 0},
    {5030, bCheckMleaderLineSpacingFactor, 5031, V::kNumber, NW_DOUBLE(elm.mleader.dLineSpacingFactor), false, 0},
    {5032, bCheckMleaderLineSpacingDist, 5033, V::kNumber, NW_DOUBLE(elm.mleader.dLineSpacingDist), false, 0},
    {5034, bCheckMleaderLineSpacingStyle, 5035, V::kIndexPlusOne, NW_INT(elm.mleader.iLineSpacingStyle), false, 0},
    {5036, bCheckMleaderBackgroundMask, 5037, V::kIndexList, NW_INT(elm.mleader.iBackgroundMask), false, 0},
    {5038, bCheckMleaderAttachType, 5039, V::kIndexList, NW_INT(elm.mleader.iAttachType), false, 0},
    {5040, bCheckMleaderLeftAttach, 5041, V::kDataList, NW_INT(elm.mleader.iLeftAttach), false, 0},
    {5042, bCheckMleaderRightAttach, 5043, V::kDataList, NW_INT(elm.mleader.iRightAttach), false, 0},
    {5044, bCheckMleaderLandingGap, 5045, V::kNumber, NW_DOUBLE(elm.mleader.dLandingGap), false, 0},
    {5046, bCheckMleaderTextFrame, 5047, V::kIndexList, NW_INT(elm.mleader.iTextFrame), false, 0},
};

// The last row is a check box alone: its value id is 0 and it has no field. FindOption refuses id
// 0, so this row can be found by its check box but not by a value control.
const Option kHatchOptions[] = {
    {Tab::kHatchTypeCheck, bCheckHatchType, Tab::kHatchTypeList, V::kIndexList, NW_INT(elm.hatch.iType), false, 0},
    {Tab::kHatchPatternCheck, bCheckHatchPattern, Tab::kHatchPatternList, V::kNameList,
     NW_TEXT(elm.hatch.cPatternNameA), false, 0},
    {Tab::kHatchAngleCheck, bCheckHatchAngle, Tab::kHatchAngle, V::kPlainNumber, NW_DOUBLE(elm.hatch.dAngle), false, 0},
    {Tab::kHatchScaleCheck, bCheckHatchScale, Tab::kHatchScale, V::kScale, NW_DOUBLE(elm.hatch.dScale), false, 0},
    {Tab::kHatchSpacingCheck, bCheckHatchSpacing, Tab::kHatchSpacing, V::kSize, NW_DOUBLE(elm.hatch.dSpacing), false,
     0},
    {Tab::kHatchDoubleCheck, bCheckHatchDouble, 0, V::kNone, {}, false, 0},
};

#undef NW_DOUBLE
#undef NW_INT
#undef NW_UNSIGNED
#undef NW_TEXT

constexpr const wchar_t* kDimensionCommands[] = {L"_DIMALIGNED",  L"_DIMANGULAR", L"_DIMARC",    L"_DIMBASELINE",
                                                 L"_DIMCENTER",   L"_DIMCONTINUE", L"_DIMDIAMETER", L"_DIMLINEAR",
                                                 L"_DIMORDINATE", L"_DIMRADIUS",  L"_QDIM"};
// The command chosen from these two also decides which group LoadLeaderClass shows, and it
// compares with the text "_MLEADER"; a changed spelling here must be changed there too.
constexpr const wchar_t* kLeaderCommands[] = {L"_LEADER", L"_MLEADER"};
constexpr const wchar_t* kHatchCommands[] = {L"_HATCH"};
constexpr const wchar_t* kTextPlacements[] = {L"Centered", L"Above", L"Outside", L"JIS"};
// The position is what iNoDrawingScale stores: 0 for "Always", 1 for "Never". Reordering the
// entries would change the meaning of features already saved.
constexpr const wchar_t* kAlwaysNever[] = {L"Always", L"Never"};
constexpr const wchar_t* kLeaderTypes[] = {L"Line with no arrow", L"Spline with no arrow", L"Line with arrow",
                                           L"Spline with arrow"};
constexpr const wchar_t* kArrows[] = {L"closed filled",       L"dot",           L"dot small",       L"dot blank",
                                      L"origin indicator",    L"origin indicator 2", L"open",      L"right angle",
                                      L"open 30",             L"closed",        L"dot small blank", L"none",
                                      L"oblique",             L"box filled",    L"box",             L"closed blank",
                                      L"datum triangle filled", L"datum triangle", L"integral",     L"architectural tick"};
// The position is stored in iType: 0 for "User Defined", 1 for "Predefined". LoadHatchGroup and
// OnGroupSelection decide by these numbers which other hatch options apply.
constexpr const wchar_t* kHatchTypes[] = {L"User Defined", L"Predefined"};
// The position is stored in iDraftBy; LoadHatchGroup accepts 0 and 1, so a third entry would need
// its range test widened.
constexpr const wchar_t* kDraftBy[] = {L"Select Objects", L"Pick Points"};
constexpr const wchar_t* kYesNo[] = {L"Yes", L"No"};
constexpr const wchar_t* kJustify[] = {L"Left", L"Center", L"Right"};
constexpr const wchar_t* kDirections[] = {L"Horizontal", L"Vertical", L"ByStyle"};
constexpr const wchar_t* kLineSpaceStyles[] = {L"At least", L"Exactly"};
// The position is stored in iAttachType, and kVerticalAttachType must stay the position of
// "Vertical".
constexpr const wchar_t* kAttachTypes[] = {L"Horizontal", L"Vertical"};

// For lists whose order on screen differs from the numbers the feature stores; the number is kept
// as the item's data.
struct DataEntry {
  const wchar_t* text;
  int data;
};
// "Straight" stands first but stores 1, and "None" stands last but stores 0.
constexpr DataEntry kMLeaderTypes[] = {{L"Straight", 1}, {L"Spline", 2}, {L"None", 0}};
// The numbers 9 and 10 do not occur among the horizontal attachments, which use 0 to 8. A stored
// attachment therefore belongs to one of the two lists and cannot be selected in the other.
constexpr DataEntry kVerticalAttachments[] = {{L"Center", 9}, {L"Underline and center", 10}};
// Sorted for reading from the top line to the bottom one, not by number: the third entry, "Bottom
// of top line", stores 7.
constexpr DataEntry kHorizontalAttachments[] = {
    {L"Top of top line", 0},       {L"Middle of top line", 1},    {L"Bottom of top line", 7},
    {L"Underline top line", 6},    {L"Middle of text", 2},        {L"Middle of bottom line", 3},
    {L"Bottom of bottom line", 4}, {L"Underline bottom line", 5}, {L"Underline all text", 8}};
constexpr int kVerticalAttachType = 1;

void Refill(CComboBox& list, std::span<const wchar_t* const> entries) {
  // Clearing the list also drops its selection, so whoever refills a list has to select the
  // feature's value afterwards. The other two overloads behave the same.
  list.ResetContent();
  for (const wchar_t* entry : entries) list.AddString(entry);
}

void Refill(CComboBox& list, std::span<const DataEntry> entries) {
  list.ResetContent();
  // The data is attached at the index AddString returns, so text and number stay together wherever
  // the list places the entry.
  for (const DataEntry& entry : entries) list.SetItemData(list.AddString(entry.text), static_cast<DWORD_PTR>(entry.data));
}

void Refill(CComboBox& list, const std::vector<CString>& entries) {
  list.ResetContent();
  for (const CString& entry : entries) list.AddString(entry.GetString());
}

// Finds the option by its check box or by its value control, going through the groups in turn; the
// first match wins, so an id should occur once. The result points into the table itself, and it is
// null for a control that belongs to no option.
const Option* FindOption(int id, bool byCheck) {
  for (std::span<const Option> group : {FrameOptions(), DimensionOptions(), LeaderOptions(), MLeaderOptions(),
                                        HatchOptions()})
    for (const Option& option : group)
      if ((byCheck ? option.check : option.value) == id && id != 0) return &option;
  return nullptr;
}

}  // namespace

// The tables are local to this file; other code of the tab reaches them through these functions.
std::span<const Option> DimensionOptions() { return kDimensionOptions; }
std::span<const Option> LeaderOptions() { return kLeaderOptions; }
std::span<const Option> MLeaderOptions() { return kMLeaderOptions; }
std::span<const Option> HatchOptions() { return kHatchOptions; }
const Option* OptionOfCheck(int id) { return FindOption(id, true); }
const Option* OptionOfValue(int id) { return FindOption(id, false); }

void FTEOptionsTabSpec::LoadDimensionGroup() {
  // Lists are filled before the ShowOption loop, since a value can be selected only in a list that
  // already has its entries. The dimension style list is not refilled here; its names come in
  // through FillStyleLists.
  Refill(*Combo(kDimTextPlacementList), kTextPlacements);
  ShowDraftingCommand(kDimensionCommands, std::size(kDimensionCommands));
  Refill(*Combo(kDimFontCombo), AcadGfxGetFontNames());
  for (const Option& option : kDimensionOptions) ShowOption(option);
  Show(kDimScaleModeLabel, true);
  Show(kDimScaleModeList, true);
  CComboBox& modes = *Combo(kDimScaleModeList);
  Refill(modes, kAlwaysNever);
  const int mode = feature_->Symbology.rec.elm.dim.iNoDrawingScale;
  // A stored mode other than 0 or 1 leaves the list without a selection. The feature keeps its
  // number until the user picks an entry.
  modes.SetCurSel(mode == 0 || mode == 1 ? mode : -1);
}

void FTEOptionsTabSpec::LoadLeaderClass() {
  // Must come first: the command it selects in the list decides below between the multileader and
  // the leader group.
  ShowDraftingCommand(kLeaderCommands, std::size(kLeaderCommands));
  const CComboBox& commands = *Combo(kCommandList);
  // Stays empty when no command is selected, and the feature is then shown as a plain leader.
  std::wstring selected;
  if (commands.GetCurSel() >= 0) commands.GetLBText(commands.GetCurSel(), selected);
  if (CString(selected.c_str()).CompareNoCase(L"_MLEADER") == 0) {
    // The whole range is shown first and LoadMLeaderGroup then hides the values whose option is
    // off. The loop after this one hides the leader controls, 4830 to 4847.
    for (int id = kMLeaderFirst; id <= kMLeaderLast; ++id) Show(id, true);
    for (int id = 4830; id <= 4847; ++id) Show(id, false);
    LoadMLeaderGroup(feature_);
    return;
  }
  LoadLeaderGroup();
}

void FTEOptionsTabSpec::LoadLeaderGroup() {
  // These fixed lists are filled before the options are shown, so that the stored values can be
  // selected. The text positions share their entries with the dimension text placement.
  Refill(*Combo(kLeaderTypeList), kLeaderTypes);
  Refill(*Combo(kLeaderArrowList), kArrows);
  Refill(*Combo(kLeaderTextPositionList), kTextPlacements);
  for (const Option& option : kLeaderOptions) ShowOption(option);
}

// Any type other than 1 gets the horizontal entries, so an unexpected stored number still yields
// filled lists. Both lists always receive the same entries, which OnGroupSelection depends on, and
// both lose their selection.
void FTEOptionsTabSpec::FillAttachmentLists(int attachType) {
  const std::span<const DataEntry> entries =
      attachType == kVerticalAttachType ? std::span<const DataEntry>(kVerticalAttachments) : kHorizontalAttachments;
  Refill(*Combo(kMLeaderLeftAttachList), entries);
  Refill(*Combo(kMLeaderRightAttachList), entries);
}

int FTEOptionsTabSpec::LoadMLeaderGroup(Feature* feature) {
  // The feature is kept even when it is null, so a null call detaches the group from the feature
  // shown before. The result is 1 in either case.
  feature_ = feature;
  if (feature == nullptr) return 1;
  const bool writable = Writable();
  Refill(*Combo(kMLeaderStyleCombo), ListMLeaderStyleNames(acdbHostApplicationServices()->workingDatabase()));
  Refill(*Combo(5003), kMLeaderTypes);
  // The arrays differ in length and so in type; turning each into a span gives the pairs one
  // common type, which the braced list needs.
  for (const auto& [id, entries] : {std::pair{5015, std::span<const wchar_t* const>(kYesNo)},
                                    std::pair{5021, std::span<const wchar_t* const>(kJustify)},
                                    std::pair{5023, std::span<const wchar_t* const>(kDirections)},
                                    std::pair{5035, std::span<const wchar_t* const>(kLineSpaceStyles)},
                                    std::pair{5037, std::span<const wchar_t* const>(kYesNo)},
                                    std::pair{5039, std::span<const wchar_t* const>(kAttachTypes)},
                                    std::pair{5047, std::span<const wchar_t* const>(kYesNo)}})
    Refill(*Combo(id), entries);
  CStringList linetypes, textStyles;
  ListLinetypeNames(linetypes);
  ListTextStyleNames(textStyles);
  CComboBox& linetypeList = *Combo(kMLeaderLinetypeList);
  linetypeList.ResetContent();
  for (POSITION at = linetypes.GetHeadPosition(); at != nullptr;) linetypeList.AddString(linetypes.GetNext(at).GetString());
  CComboBox& textStyleList = *Combo(kMLeaderTextStyleCombo);
  textStyleList.ResetContent();
  for (POSITION at = textStyles.GetHeadPosition(); at != nullptr;)
    textStyleList.AddString(textStyles.GetNext(at).GetString());
  // The multileader arrows are chosen by block name, so this list comes from
  // GetArrowheadBlockNames and not from the fixed arrow texts of the leader group.
  Refill(*Combo(kMLeaderArrowList), GetArrowheadBlockNames());
  const FeatureSymbology& symbology = feature->Symbology;
  // Has to precede the loop below. With a vertical type the stored attachment is 9 or 10, which
  // would not be found in lists filled with the horizontal entries.
  FillAttachmentLists(symbology.rec.elm.mleader.iAttachType);
  const bool attachTypeUsed = symbology.Check(bCheckMleaderAttachType) != 0;
  for (const Option& option : kMLeaderOptions) {
    bool on = symbology.Check(option.slot) != 0;
    // An attachment counts as on only together with the attachment type, which determines what its
    // number means. If the left attachment is flagged but the type is not, the box is shown
    // unchecked and the list hidden, while the flag in the feature stays set.
    if (option.check == kMLeaderLeftAttachCheck || option.check == kMLeaderRightAttachCheck)
      on = on && attachTypeUsed;
    Show(option.check, true);
    SetChecked(option.check, on);
    // A feature that may not be written still shows its options, with both controls disabled.
    for (int id : {option.check, option.value}) GetDlgItem(id)->EnableWindow(writable ? TRUE : FALSE);
    Show(option.value, on);
    if (on) ShowOptionValue(option);
  }
  return 1;
}

void FTEOptionsTabSpec::LoadHatchGroup() {
  const FeatureSymbology& symbology = feature_->Symbology;
  const auto& hatch = symbology.rec.elm.hatch;
  ShowDraftingCommand(kHatchCommands, std::size(kHatchCommands));
  Refill(*Combo(kHatchTypeList), kHatchTypes);
  Refill(*Combo(kHatchPatternList), ReadHatchPatternNames());
  CComboBox& draftBy = *Combo(kHatchDraftByList);
  Refill(draftBy, kDraftBy);
  // A number outside 0 and 1 shows as no selection and is not corrected in the feature.
  draftBy.SetCurSel(hatch.iDraftBy >= 0 && hatch.iDraftBy < 2 ? hatch.iDraftBy : -1);
  for (const Option& option : kHatchOptions) ShowOption(option);
  Show(kHatchDraftByLabel, true);
  Show(kHatchDraftByList, true);
  // These adjustments follow the ShowOption loop so that they have the last word on the same
  // controls. Without a hatch type in use no option is ruled out, and the group stays as the loop
  // left it.
  if (symbology.Check(bCheckHatchType) == 0) return;
  // A predefined pattern has its own line spacing, so double hatching and spacing are barred. The
  // user defined type, in the other branch, is plain lines at a given spacing, so scale and
  // pattern are barred there.
  if (hatch.iType == 1 || hatch.iType == 2) {
    GetDlgItem(kHatchDoubleCheck)->EnableWindow(FALSE);
    GetDlgItem(kHatchSpacingCheck)->EnableWindow(FALSE);
    Show(kHatchSpacing, false);
  } else {
    GetDlgItem(kHatchScaleCheck)->EnableWindow(FALSE);
    GetDlgItem(kHatchPatternCheck)->EnableWindow(FALSE);
    Show(kHatchScale, false);
    Show(kHatchPatternList, false);
  }
}

// Handles the lists whose choice needs more than storing one option. True means the list belongs
// here, even if nothing changed; false leaves the selection to the caller. A feature must be
// loaded.
bool FTEOptionsTabSpec::OnGroupSelection(int id) {
  CComboBox* list = Combo(id);
  const int index = list->GetCurSel();
  auto& record = feature_->Symbology.rec;
  switch (id) {
    case kDimScaleModeList:
      // An index of -1 means nothing is selected; storing it would put a number into the feature
      // that stands for no entry.
      if (index < 0) return true;
      record.elm.dim.iNoDrawingScale = index;
      Regenerate();
      Notify(1);
      return true;
    case kHatchDraftByList:
      if (index < 0) return true;
      record.elm.hatch.iDraftBy = index;
      Regenerate();
      Notify(1);
      return true;
    case kHatchTypeList: {
      if (index < 0) return true;
      record.elm.hatch.iType = index;
      FeatureSymbology& symbology = feature_->Symbology;
      // Clears the flags of the options the new type cannot use, by the same split as
      // LoadHatchGroup; the two must change together. Picking "Predefined", index 1, clears double
      // and spacing. The values themselves stay in the record, so a spacing of 5 is still there
      // when its option is checked again.
      if (index == 1 || index == 2) {
        symbology.Check(bCheckHatchDouble) = 0;
        symbology.Check(bCheckHatchSpacing) = 0;
      } else {
        symbology.Check(bCheckHatchScale) = 0;
        symbology.Check(bCheckHatchPattern) = 0;
      }
      Regenerate();
      Notify(0);
      return true;
    }
    case kMLeaderAttachTypeList: {
      auto& mleader = record.elm.mleader;
      // Choosing the type already stored must end here, as the steps below would reset both
      // attachments to the first entry.
      if (index < 0 || index == mleader.iAttachType) return true;
      mleader.iAttachType = index;
      FillAttachmentLists(index);
      for (int attach : {kMLeaderLeftAttachList, kMLeaderRightAttachList}) Combo(attach)->SetCurSel(0);
      // The old attachments do not exist in the new lists, so both sides take the first entry.
      // Changing to vertical stores 9, "Center"; changing back stores 0, "Top of top line". The
      // left list can speak for both because their entries are the same.
      mleader.iLeftAttach = mleader.iRightAttach = static_cast<int>(Combo(kMLeaderLeftAttachList)->GetItemData(0));
      Regenerate();
      Notify(1);
      return true;
    }
    default:
      return false;
  }
}

// Reads the edit into the field and returns true when the field was written. The number is read as
// plain text, not in the drawing's angular units, so "45.5" gives 45.5 whatever units are set.
bool FTEOptionsTabSpec::CommitHatchAngle(int editId, double& field) {
  CEdit& edit = *Edit(editId);
  // Taken before any return, so the mark is gone even when the text is refused; the edit counts as
  // changed again once the user types into it.
  const bool modified = marks_.Take(editId);
  const CString text = TrimmedWindowText(edit);
  // Text the user did not touch is not read back, because the shown form may be rounded and would
  // then replace the exact value. An empty edit goes on in either case and stores 0.
  if (!modified && !text.IsEmpty()) return false;
  double value = 0;
  if (!text.IsEmpty()) {
    try {
      // The whole text must be a number: "45 deg" throws, where a more lenient reading would stop
      // at 45.
      value = boost::lexical_cast<double>(std::wstring(text.GetString()));
    } catch (const boost::bad_lexical_cast&) {
      // Turned into a value that is not finite, so unreadable text and a typed "nan" or "inf" meet
      // the same test and warning.
      value = std::numeric_limits<double>::quiet_NaN();
    }
    // "nan" and "inf" read as numbers but are no angle.
    if (!std::isfinite(value)) {
      // The field keeps its previous value and the refused text stays in the edit for the user to
      // correct.
      WarnInvalidNumber(*this, edit);
      return false;
    }
  }
  field = value;
  // Setting the text of an edit raises EN_CHANGE, which the page would take for typing; while this
  // object lives no mark is made, so the next loss of focus does not commit the rewritten number.
  const UserEditMarks::Quiet quiet(marks_);
  edit.SetWindowText(ShownNumber(value).GetString());
  return true;
}
