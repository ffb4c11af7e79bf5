// The feature-type-specific tab: its template, the drafting command, the shared show and commit
// rules, and the block, text and linear groups.
#include "autocad/fte/fteoptionstabspec.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cwchar>
#include <memory>
#include <vector>

#include "autocad/common/acadgfxhost.h"
#include "autocad/common/acadgfxstyles.h"
#include "autocad/common/blocklibrarypath.h"
#include "autocad/common/commands.h"
#include "autocad/common/programstate.h"
#include "autocad/common/rangetexts.h"
#include "autocad/conform/drawingnamelists.h"
#include "autocad/conform/rangechoices.h"
#include "autocad/fte/fteoptionsdialog.h"
#include "autocad/fte/fteoptionspagepreview.h"
#include "autocad/fte/fteoptionstabspecoptions.h"
#include "autocad/fte/matchelmtypedialog.h"
#include "autocad/fte/scrollhelper.h"
#include "autocad/fte/storednameselect.h"
#include "autocad/scan/blocklists.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbsymtb.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/templateregistry.h"
#include "platform/ui/windowscroll.h"
#include "platform/win/numtext.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/feature.h"

namespace {

using Tab = FTEOptionsTabSpec;
using Option = FTEOptionsTabSpec::Option;

// Handed to UpdateKeyins by Regenerate; both places that store a drafting command also regenerate
// with it.
constexpr int kKeyinPrecision = 10;
// Longest command text stored. Both CommitDraftingCommand and the command list's handler cut with
// Left to this length before calling AddDraftCommand.
constexpr int kDraftCommandLength = 1023;

// The drafting commands each element class offers.
constexpr const wchar_t* kLinearCommands[] = {L"_ARC",     L"_LINE",   L"_PLINE",  L"_SPLINE",   L"_RECTANG",
                                              L"_CIRCLE",  L"_ELLIPSE", L"_MLINE", L"_POINT",    L"_POLYGON",
                                              L"_3DFACE",  L"_TORUS",  L"_WEDGE",  L"_3DPOLY",   L"_CONE",
                                              L"_CYLINDER", L"_SPHERE", L"_BOX"};
// The order here is not the shown order: the command list has CBS_SORT, so entries are looked up
// by text and not by position.
constexpr const wchar_t* kTextCommands[] = {L"_TEXT", L"_MTEXT"};
constexpr const wchar_t* kSolidCommands[] = {L"_SOLID"};
// The position is not the stored value here. Never is stored as 1, Always as 0 and User Defined as
// 2; LoadBlockGroup and OnSelectionChanged hold the two directions of this mapping and must change
// together with the order.
constexpr const wchar_t* kBlockScaleModes[] = {L"Never", L"Always", L"User Defined"};
// Here the position is the stored value: iNoDrawingScale 0 is Always and 1 is Never. Reordering
// the entries would change the meaning of stored features.
constexpr const wchar_t* kAlwaysNever[] = {L"Always", L"Never"};
// The position is stored as iMlineJustification, so Top is 0, Zero is 1 and Bottom is 2. New
// entries can go only at the end.
constexpr const wchar_t* kJustifications[] = {L"Top", L"Zero", L"Bottom"};

// Template helpers: one row of the tab is 16 units; every group starts below the drafting
// command and lies on the same area as the others.
constexpr DWORD kCheckStyle = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kListStyle = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
// Unlike kListStyle, this one has an edit part, so a name that is not in the list can be shown and
// typed.
constexpr DWORD kComboStyle = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kEditStyle = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// Row 0 starts at 40 and row 23, the last one used, at 40 + 16 * 23 = 408, which still fits the
// template's height of 440.
constexpr short Row(int row) { return static_cast<short>(40 + 16 * row); }
constexpr nw::ui::ControlTemplate Check(int id, const wchar_t* caption, int row) {
  return {id, L"Button", caption, kCheckStyle, 5, Row(row), 95, 10};
}
// The height of 120 counts the dropped-down list; the closed box takes one row. Check boxes end at
// 100 and the values begin at 105, so the columns do not touch.
constexpr nw::ui::ControlTemplate List(int id, int row, DWORD extra = 0) {
  return {id, L"ComboBox", L"", kListStyle | extra, 105, Row(row), 105, 120};
}
constexpr nw::ui::ControlTemplate Combo(int id, int row, DWORD extra = 0) {
  return {id, L"ComboBox", L"", kComboStyle | extra, 105, Row(row), 105, 120};
}
constexpr nw::ui::ControlTemplate Number(int id, int row) {
  return {id, L"Edit", L"", kEditStyle, 105, Row(row), 105, 12};
}
constexpr nw::ui::ControlTemplate Label(int id, const wchar_t* caption, int row) {
  return {id, L"Static", caption, 0, 5, Row(row), 95, 8};
}

// Groups share the same rows and so overlap; what keeps them apart is that LoadFeature walks this
// table and hides each entry before it shows one group. A control created outside the table would
// stay visible over the other groups. Ids must also lie between 4100 and 5400, the range of the
// message map.
constexpr nw::ui::ControlTemplate kControls[] = {
    {Tab::kCommandLabel, L"Static", L"Drafting Command", 0, 5, 7, 70, 8},
    {Tab::kCommandList, L"ComboBox", L"", kListStyle | CBS_SORT, 80, 5, 105, 160},
    {Tab::kUserCommandLabel, L"Static", L"Command:", 0, 5, 23, 70, 8},
    {Tab::kUserCommandEdit, L"Edit", L"", kEditStyle, 80, 21, 105, 12},
    {Tab::kTypesButton, L"Button", L"Types", BS_PUSHBUTTON | WS_TABSTOP, 188, 5, 27, 14},
    // Block.
    Check(Tab::kBlockNameCheck, L"Block Name", 0),
    List(Tab::kBlockList, 0, CBS_SORT),
    Check(Tab::kLibraryCheck, L"Block Library filename", 1),
    {Tab::kLibraryEdit, L"Edit", L"", kEditStyle, 105, Row(1), 88, 12},
    {Tab::kLibraryButton, L"Button", L"...", BS_PUSHBUTTON | WS_TABSTOP, 196, Row(1), 15, 12},
    Check(Tab::kCheckDefinitionCheck, L"Check Block Library Definition", 2),
    Check(Tab::kAttributeDialogCheck, L"Display Block Attribute Dialog", 3),
    Label(Tab::kBlockScaleModeLabel, L"Apply Drawing Scale:", 4),
    List(Tab::kBlockScaleModeList, 4),
    Check(Tab::kBlockScaleCheck, L"Block Scale", 5),
    {Tab::kScaleXLabel, L"Static", L"X", 0, 105, Row(6), 8, 8},
    {Tab::kScaleX, L"Edit", L"", kEditStyle, 115, Row(6), 60, 12},
    {Tab::kScaleYLabel, L"Static", L"Y", 0, 105, Row(7), 8, 8},
    {Tab::kScaleY, L"Edit", L"", kEditStyle, 115, Row(7), 60, 12},
    {Tab::kScaleZLabel, L"Static", L"Z", 0, 105, Row(8), 8, 8},
    {Tab::kScaleZ, L"Edit", L"", kEditStyle, 115, Row(8), 60, 12},
    Check(Tab::kUniformScaleCheck, L"Uniform Scale", 9),
    Check(Tab::kBlockAngleCheck, L"Block Angle", 10),
    Number(Tab::kBlockAngle, 10),
    // Text.
    Check(Tab::kTextStyleCheck, L"Text Style", 0),
    Combo(Tab::kTextStyleCombo, 0, CBS_SORT),
    Check(Tab::kTextHeightCheck, L"Text Height", 1),
    Number(Tab::kTextHeight, 1),
    Check(Tab::kTextWidthCheck, L"Text Width", 2),
    Number(Tab::kTextWidth, 2),
    Check(Tab::kFontCheck, L"Font", 3),
    Combo(Tab::kFontCombo, 3),
    Label(Tab::kTextScaleModeLabel, L"Apply Drawing Scale:", 4),
    List(Tab::kTextScaleModeList, 4),
    // Linear.
    Check(Tab::kLinetypeScaleCheck, L"Linetype scale:", 0),
    Number(Tab::kLinetypeScale, 0),
    Check(Tab::kMlineStyleCheck, L"Mline style", 1),
    Combo(Tab::kMlineStyleCombo, 1, CBS_SORT),
    Check(Tab::kMlineJustificationCheck, L"Mline justification", 2),
    List(Tab::kMlineJustificationList, 2),
    Check(Tab::kMlineScaleCheck, L"Mline scale", 3),
    Number(Tab::kMlineScale, 3),
    // Dimension.
    Check(Tab::kDimStyleCheck, L"Dimension Style", 0),
    Combo(Tab::kDimStyleCombo, 0, CBS_SORT),
    Check(4471, L"Extension Color", 1),
    List(4481, 1),
    Check(4472, L"Extension Weight", 2),
    List(4482, 2),
    Check(4473, L"Extension Offset", 3),
    Number(4483, 3),
    Check(4474, L"Extension Extent", 4),
    Number(4484, 4),
    Check(4475, L"Text Color", 5),
    List(4485, 5),
    Check(4477, L"Text Height", 6),
    Number(4487, 6),
    Check(4478, L"Text Offset", 7),
    Number(4488, 7),
    Check(4479, L"Text Placement\nVertical", 8),
    Combo(Tab::kDimTextPlacementList, 8),
    Check(Tab::kDimFontCheck, L"Font", 9),
    Combo(Tab::kDimFontCombo, 9),
    Label(Tab::kDimScaleModeLabel, L"Apply Drawing Scale:", 10),
    List(Tab::kDimScaleModeList, 10),
    // Leader.
    Check(Tab::kLeaderDimStyleCheck, L"Dimension Style", 0),
    Combo(Tab::kLeaderDimStyleCombo, 0, CBS_SORT),
    Check(4831, L"Leader type", 1),
    List(Tab::kLeaderTypeList, 1),
    Check(4832, L"Arrow", 2),
    List(Tab::kLeaderArrowList, 2),
    Check(4833, L"Arrow size", 3),
    Number(4843, 3),
    Check(4834, L"Dim line lineweight", 4),
    List(4844, 4),
    Check(4835, L"Dim line color", 5),
    List(4845, 5),
    Check(4838, L"Text size", 6),
    Number(4839, 6),
    Check(4836, L"Text offset", 7),
    Number(4846, 7),
    Check(4837, L"Text pos vert", 8),
    List(Tab::kLeaderTextPositionList, 8),
    // Multileader.
    Check(5000, L"Mleader style", 0),
    Combo(5001, 0),
    Check(5002, L"Leader type", 1),
    List(5003, 1),
    Check(5004, L"Leader color", 2),
    List(5005, 2),
    Check(5006, L"Leader linetype", 3),
    List(Tab::kMLeaderLinetypeList, 3),
    Check(5008, L"Leader lineweight", 4),
    List(5009, 4),
    Check(5010, L"Leader arrowhead", 5),
    List(Tab::kMLeaderArrowList, 5),
    Check(5012, L"Leader arrowhead size", 6),
    Number(5013, 6),
    Check(5014, L"Leader horizontal landing", 7),
    List(5015, 7),
    Check(5016, L"Leader landing dist", 8),
    Number(5017, 8),
    Check(5018, L"Text style", 9),
    Combo(Tab::kMLeaderTextStyleCombo, 9),
    Check(5020, L"Text justify", 10),
    List(5021, 10),
    Check(5022, L"Text direction", 11),
    List(5023, 11),
    Check(5024, L"Text width", 12),
    Number(5025, 12),
    Check(5026, L"Text height", 13),
    Number(5027, 13),
    Check(5028, L"Text rotation", 14),
    Number(5029, 14),
    Check(5030, L"Line space factor", 15),
    Number(5031, 15),
    Check(5032, L"Line space distance", 16),
    Number(5033, 16),
    Check(5034, L"Line space style", 17),
    List(5035, 17),
    Check(5036, L"Background mask", 18),
    List(5037, 18),
    Check(5038, L"Attachment type", 19),
    List(5039, 19),
    Check(5040, L"Left/Top attach.", 20),
    List(5041, 20),
    Check(5042, L"Right/Bottom attach.", 21),
    List(5043, 21),
    Check(5044, L"Landing gap", 22),
    Number(5045, 22),
    Check(5046, L"Text frame", 23),
    List(5047, 23),
    // Hatch.
    Check(Tab::kHatchTypeCheck, L"Hatch type", 0),
    List(Tab::kHatchTypeList, 0),
    Check(Tab::kHatchPatternCheck, L"Hatch pattern", 1),
    List(Tab::kHatchPatternList, 1),
    Check(Tab::kHatchAngleCheck, L"Hatch angle", 2),
    Number(Tab::kHatchAngle, 2),
    Check(Tab::kHatchScaleCheck, L"Hatch scale", 3),
    Number(Tab::kHatchScale, 3),
    Check(Tab::kHatchSpacingCheck, L"Hatch spacing", 4),
    Number(Tab::kHatchSpacing, 4),
    Check(Tab::kHatchDoubleCheck, L"Double", 5),
    Label(Tab::kHatchDraftByLabel, L"Draft Hatch by", 6),
    List(Tab::kHatchDraftByList, 6),
};
// A child window without caption or frame. The height covers the longest group, the multileader
// one with its 24 rows.
constexpr nw::ui::DialogTemplate kTemplate{Tab::kTemplateId, L"", WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL,
                                           0, 0, 220, 440, kControls};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, LinearFeaturePage<Tab>);

// Text and linear options (the block group is shown by its own rules).
const Option kFrameOptions[] = {
    {Tab::kTextStyleCheck, bCheckTextStyle, Tab::kTextStyleCombo, OptionValue::kStyleCombo,
     TextField{[](SymbologyRecord& r) { return std::span<wchar_t>(r.elm.text.cTextStyleNameA); }}, true, 0},
    {Tab::kTextHeightCheck, bCheckTextHeight, Tab::kTextHeight, OptionValue::kSize,
     DoubleField{[](SymbologyRecord& r) -> double& { return r.elm.text.dFontSizeY; }}, true, 0},
    {Tab::kTextWidthCheck, bCheckTextWidth, Tab::kTextWidth, OptionValue::kSize,
     DoubleField{[](SymbologyRecord& r) -> double& { return r.elm.text.dFontSizeX; }}, true, 0},
    {Tab::kFontCheck, bCheckFont, Tab::kFontCombo, OptionValue::kFontCombo,
     TextField{[](SymbologyRecord& r) { return std::span<wchar_t>(r.elm.text.cFontNameA); }}, true, 0},
    {Tab::kLinetypeScaleCheck, bCheckLineStyleScale, Tab::kLinetypeScale, OptionValue::kScale,
     DoubleField{[](SymbologyRecord& r) -> double& { return r.elm.props.dUDLScale; }}, true, 0},
    {Tab::kMlineStyleCheck, bCheckMlineStyle, Tab::kMlineStyleCombo, OptionValue::kExactCombo,
     TextField{[](SymbologyRecord& r) { return std::span<wchar_t>(r.elm.linear.cMlineStyleNameA); }}, false, 0},
    {Tab::kMlineJustificationCheck, bCheckMlineJustification, Tab::kMlineJustificationList, OptionValue::kIndexList,
     IntField{[](SymbologyRecord& r) -> int& { return r.elm.linear.iMlineJustification; }}, false, 0},
    {Tab::kMlineScaleCheck, bCheckMlineScale, Tab::kMlineScale, OptionValue::kNumber,
     DoubleField{[](SymbologyRecord& r) -> double& { return r.elm.linear.dMlineScale; }}, false, 0},
};

// ResetContent drops the selection together with the entries, so a caller has to select the stored
// value again afterwards. The entries end up in the given order only in a list without CBS_SORT.
void Refill(CComboBox& list, std::span<const wchar_t* const> entries) {
  list.ResetContent();
  for (const wchar_t* entry : entries) list.AddString(entry);
}

void Refill(CComboBox& list, const CStringList& entries) {
  list.ResetContent();
  for (POSITION at = entries.GetHeadPosition(); at != nullptr;) list.AddString(entries.GetNext(at).GetString());
}

// Empty text for CB_ERR, so callers can pass GetCurSel() straight in.
CString EntryText(const CComboBox& list, int index) {
  std::wstring text;
  if (index >= 0) list.GetLBText(index, text);
  return CString(text.c_str());
}

// Compared without case, as the drafting command list does it. The multiline rows are shown only
// when this holds.
bool IsMline(const Feature& feature) {
  return TextOf(feature.Symbology.cDraftCommandA).CompareNoCase(L"_MLINE") == 0;
}

// The classes whose group shows the drafting command.
bool HasDraftingCommand(int elementClass) {
  // Has to match the classes whose loading calls ShowDraftingCommand. A class listed here without
  // showing the list would be given whatever command the list still holds from an earlier feature.
  // Blocks fall under the default.
  switch (elementClass) {
    case FEATURETYPE_LINEAR:
    case FEATURETYPE_TEXT:
    case FEATURETYPE_DIMENSION:
    case FEATURETYPE_LEADER:
    case FEATURETYPE_HATCH:
    case FEATURETYPE_SOLID:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The order of the table counts: LoadTextGroup takes the first four entries, LoadLinearGroup takes
// entry 4 as the linetype scale and the entries from 5 on as the multiline rows. An insertion in
// between shifts these positions.
std::span<const Option> FrameOptions() { return kFrameOptions; }

CString ShownNumber(double value) { return CString(nw::formatDoubleExact(value, 6).c_str()); }

// Reads a fixed character buffer of the record. The length is counted by hand, bounded by the
// buffer, so a field filled to its last character without a terminating zero is not read past its
// end.
CString FieldText(TextField field, SymbologyRecord& record) {
  const std::span<wchar_t> text = field(record);
  std::size_t length = 0;
  while (length < text.size() && text[length] != 0) ++length;
  return CString(text.data(), static_cast<int>(length));
}

// Clears the whole buffer first, so nothing of a longer old text remains behind the new one. The
// last character always stays zero: a buffer of 4 given "ABCDE" takes i = 0, 1 and 2 and holds
// "ABC".
void SetFieldText(TextField field, SymbologyRecord& record, const CString& text) {
  const std::span<wchar_t> target = field(record);
  std::fill(target.begin(), target.end(), L'\0');
  for (int i = 0; i + 1 < static_cast<int>(target.size()) && i < text.GetLength(); ++i) target[i] = text[i];
}

// Gives 0 for a field that is neither of the two integer kinds, so a result of 0 does not prove
// that the option has an integer field.
int FieldInteger(const OptionField& field, SymbologyRecord& record) {
  if (const auto* integer = std::get_if<IntField>(&field)) return (*integer)(record);
  // A stored 4294967295 comes back as -1, which lets negative codes live in unsigned fields.
  // SetFieldInteger makes the opposite cast.
  if (const auto* value = std::get_if<UnsignedField>(&field)) return static_cast<int>((*value)(record));
  return 0;
}

// At most one of the two branches applies, since the variant holds one alternative. Text and
// floating-point fields are left as they are.
void SetFieldInteger(const OptionField& field, SymbologyRecord& record, int value) {
  if (const auto* integer = std::get_if<IntField>(&field)) (*integer)(record) = value;
  if (const auto* unsignedField = std::get_if<UnsignedField>(&field))
    (*unsignedField)(record) = static_cast<std::uint32_t>(value);
}

// One handler per notification serves the whole id range and sorts out the control itself. A
// control with an id outside 4100 to 5400 would reach none of the range handlers.
BEGIN_MESSAGE_MAP(FTEOptionsTabSpec, CDialog)
  ON_CONTROL_RANGE(BN_CLICKED, 4100, 5400, &FTEOptionsTabSpec::OnClicked)
  ON_CONTROL_RANGE(CBN_SELCHANGE, 4100, 5400, &FTEOptionsTabSpec::OnSelectionChanged)
  ON_CONTROL_RANGE(EN_CHANGE, 4100, 5400, &FTEOptionsTabSpec::OnEditChanged)
  ON_CONTROL_RANGE(EN_KILLFOCUS, 4100, 5400, &FTEOptionsTabSpec::OnEditKillFocus)
  ON_CONTROL_RANGE(CBN_KILLFOCUS, 4100, 5400, &FTEOptionsTabSpec::OnComboKillFocus)
  ON_MESSAGE(WM_HSCROLL, &FTEOptionsTabSpec::OnHScrollMessage)
  ON_MESSAGE(WM_VSCROLL, &FTEOptionsTabSpec::OnVScrollMessage)
  ON_MESSAGE(WM_MOUSEWHEEL, &FTEOptionsTabSpec::OnMouseWheelMessage)
  ON_WM_SIZE()
END_MESSAGE_MAP()

FTEOptionsTabSpec::FTEOptionsTabSpec() : scroll_(std::make_unique<ScrollHelper>()) {
  // No window exists yet at this point: the helper gets the object, and Create makes the window
  // later.
  scroll_->AttachWnd(this);
  scroll_->SetDisplaySize(220, 700);
}

FTEOptionsTabSpec::~FTEOptionsTabSpec() {
  // The helper lets go of the window before it is destroyed. Destroying it here, and not in a base
  // destructor, means that messages sent on the way still find this class's handlers, scroll_ and
  // the subclassed combo members alive.
  scroll_->DetachWnd();
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

BOOL FTEOptionsTabSpec::Create(CWnd* parent) { return CDialog::Create(kTemplate, parent); }

BOOL FTEOptionsTabSpec::OnInitDialog() {
  CDialog::OnInitDialog();
  // After the subclassing, a lookup by id yields these member objects. ShowOptionValue and
  // OnSelectionChanged depend on it when they cast the control of a colour option to the colour
  // combo type, so a new colour option needs its control in this list.
  const std::pair<CAcUiColorComboBoxPlus*, int> colours[] = {
      {&extensionColour_, 4481}, {&dimTextColour_, 4485}, {&leaderColour_, 4845}, {&mleaderColour_, 5005}};
  for (const auto& [list, id] : colours) {
    list->SubclassDlgItem(static_cast<UINT>(id), this);
    list->FillColours();
  }
  CStringList weights;
  ListLineWeights(weights);
  // Decides both how the entries of ListLineWeights are read and how the choices are written.
  const bool inches = AcadGfxGetLineweightUnits() == 0;
  const std::pair<CAcUiLineWeightComboBoxCustom*, int> lineweights[] = {
      {&extensionWeight_, 4482}, {&leaderWeight_, 4844}, {&mleaderWeight_, 5009}};
  for (const auto& [list, id] : lineweights) {
    list->SubclassDlgItem(static_cast<UINT>(id), this);
    list->SetUseDefault(TRUE);
    for (POSITION at = weights.GetHeadPosition(); at != nullptr;) {
      const CString entry = weights.GetNext(at);
      // With inches, an entry is a decimal width that is converted to a lineweight code. An entry
      // with a leading minus is a code already and is read as an integer in both unit systems, so
      // "-1" gives -1. Otherwise the entry is the code itself, such as "25" for 25.
      const int code = inches && entry[0] != L'-' ? LineweightInchesToCode(std::wcstod(entry.GetString(), nullptr))
                                                  : static_cast<int>(std::wcstol(entry.GetString(), nullptr, 10));
      const int index = list->AddString(nw::conform::LineweightChoiceText(code, !inches).GetString());
      // The code travels as item data, so finding and storing a lineweight does not depend on the
      // shown text or its units. Widening through a signed 64-bit type keeps the sign: -1 casts
      // back to -1 in ShowOptionValue and OnSelectionChanged.
      list->SetItemData(index, static_cast<DWORD_PTR>(static_cast<std::int64_t>(code)));
    }
  }
  return TRUE;
}

// Refilling drops what the four combos had selected, so the current feature has to be loaded again
// before they show its names. The font combo is not among them; LoadTextGroup fills that one
// itself.
void FTEOptionsTabSpec::FillStyleLists(const CStringList& textStyles, const CStringList& dimStyles,
                                       const CStringList& leaderDimStyles, const CStringList& mlineStyles) {
  Refill(*Combo(kTextStyleCombo), textStyles);
  Refill(*Combo(kDimStyleCombo), dimStyles);
  Refill(*Combo(kLeaderDimStyleCombo), leaderDimStyles);
  Refill(*Combo(kMlineStyleCombo), mlineStyles);
}

// Null when there is no such control or when it is not a combo box. Callers that dereference the
// result at once rely on the id being a combo in kControls. Inside the class this name hides the
// template helper Combo.
CComboBox* FTEOptionsTabSpec::Combo(int id) const { return dynamic_cast<CComboBox*>(GetDlgItem(id)); }
CEdit* FTEOptionsTabSpec::Edit(int id) const { return dynamic_cast<CEdit*>(GetDlgItem(id)); }

void FTEOptionsTabSpec::Show(int id, bool visible) {
  if (CWnd* control = GetDlgItem(id)) control->ShowWindow(visible ? SW_SHOW : SW_HIDE);
}

bool FTEOptionsTabSpec::Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }
void FTEOptionsTabSpec::SetChecked(int id, bool checked) { CheckDlgButton(id, checked ? BST_CHECKED : BST_UNCHECKED); }

// Posted and not sent: the parent acts after the current handler has returned, when the record is
// completely written. Several posts from one handler arrive in their order.
void FTEOptionsTabSpec::Notify(int wParam) {
  if (CWnd* parent = GetParent()) parent->PostMessage(AcadFTEOptionsDialog::kFeatureChanged, wParam, 0);
}

// Comes after the change to the record, so that UpdateKeyins works with the new values. Does
// nothing without a current feature.
void FTEOptionsTabSpec::Regenerate() {
  if (feature_ != nullptr) feature_->UpdateKeyins(kKeyinPrecision, false);
}

// Asked from the global state at each use and not kept, so a load always follows the state of that
// moment.
bool FTEOptionsTabSpec::Writable() const { return !IsFeatureTableReadOnly(GlobalCommands.state); }

// Loading ----------------------------------------------------------------------------------------

int FTEOptionsTabSpec::LoadFeature(Feature* feature) {
  // Remembered before the controls are hidden, because the end of the load has to know which
  // control the user was in.
  CWnd* focus = CWnd::GetFocus();
  const bool writable = Writable();
  // Filling edits raises EN_CHANGE, which OnEditChanged would mark as typing. The guard lives
  // until the function returns and so covers all the group loaders called below.
  const UserEditMarks::Quiet quiet(marks_);
  // Marks left from the previous feature would otherwise let its typing be committed into the new
  // one. Typing that should be kept has to be committed before the load.
  marks_.Clear();
  // Enabling is reset along with the visibility: LoadBlockGroup and the uniform scale check may
  // have disabled the Y and Z edits for the feature shown before.
  for (const nw::ui::ControlTemplate& control : kControls) {
    Show(control.id, false);
    if (CWnd* window = GetDlgItem(control.id)) window->EnableWindow(writable ? TRUE : FALSE);
  }
  // Changed only after the loop, so a notification raised while the old group is being hidden
  // still meets the feature it belongs to.
  feature_ = feature;
  if (feature == nullptr) return 0;
  // A class without a case here shows an empty tab, but still returns 1; only a null feature
  // returns 0.
  switch (feature->Symbology.iElementClass) {
    case FEATURETYPE_CELL: LoadBlockGroup(); break;
    case FEATURETYPE_LINEAR: LoadLinearGroup(); break;
    case FEATURETYPE_TEXT: LoadTextGroup(); break;
    case FEATURETYPE_DIMENSION: LoadDimensionGroup(); break;
    case FEATURETYPE_LEADER: LoadLeaderClass(); break;
    case FEATURETYPE_HATCH: LoadHatchGroup(); break;
    case FEATURETYPE_SOLID: ShowDraftingCommand(kSolidCommands, std::size(kSolidCommands)); break;
    default: break;
  }
  // Moves the keyboard away from a control that this load has hidden or disabled. A group without
  // the drafting command list, such as the block group, leaves the focus as it is.
  if (focus != nullptr && focus->GetSafeHwnd() != nullptr && !(focus->IsWindowVisible() && focus->IsWindowEnabled()))
    if (CWnd* first = GetDlgItem(kCommandList); first != nullptr && first->IsWindowVisible()) first->SetFocus();
  return 1;
}

// Needs feature_ set and the user command controls hidden, as LoadFeature leaves them: when the
// command is found in the list, nothing here hides them.
void FTEOptionsTabSpec::ShowDraftingCommand(const wchar_t* const* commands, std::size_t count) {
  CComboBox& list = *Combo(kCommandList);
  list.ResetContent();
  for (std::size_t i = 0; i < count; ++i) list.AddString(commands[i]);
  list.AddString(kUserDefined);
  Show(kCommandList, true);
  Show(kCommandLabel, true);
  const CString command = TextOf(feature_->Symbology.cDraftCommandA);
  // An empty command skips the search and ends up under the user-defined entry with an empty edit,
  // just as a command does that the list does not offer.
  const int found = command.IsEmpty() ? CB_ERR : list.FindStringExact(-1, command.GetString());
  if (found != CB_ERR) {
    list.SetCurSel(found);
    return;
  }
  list.SetCurSel(list.FindStringExact(-1, kUserDefined));
  Edit(kUserCommandEdit)->SetWindowText(command.GetString());
  Show(kUserCommandEdit, true);
  Show(kUserCommandLabel, true);
}

// Counts on LoadFeature having hidden everything: it shows the check box always and the value only
// for a set flag. An option with value 0 has a check box and no value control. The value of a
// clear flag is not filled in.
void FTEOptionsTabSpec::ShowOption(const Option& option) {
  const bool on = feature_->Symbology.Check(option.slot) != 0;
  Show(option.check, true);
  SetChecked(option.check, on);
  if (option.value != 0) Show(option.value, on);
  if (on) ShowOptionValue(option);
}

// Only reads the record and fills the control. The kind and the field of an option must agree,
// since std::get throws when a numeric kind is paired with a text field. Callers hold a Quiet
// guard, because setting an edit's text looks like typing.
void FTEOptionsTabSpec::ShowOptionValue(const Option& option) {
  SymbologyRecord& record = feature_->Symbology.rec;
  CWnd* control = GetDlgItem(option.value);
  CComboBox* list = Combo(option.value);
  switch (option.kind) {
    case OptionValue::kNone:
      break;
    case OptionValue::kNumber:
    case OptionValue::kSize:
    case OptionValue::kScale:
    case OptionValue::kPlainNumber: {
      control->SetWindowText(ShownNumber(std::get<DoubleField>(option.field)(record)).GetString());
      break;
    }
    case OptionValue::kStyleCombo:
    case OptionValue::kFontCombo: {
      const CString name = FieldText(std::get<TextField>(option.field), record);
      // Every entry begins with an empty name: none is shown for it, so that passing through
      // the combo does not store its first entry.
      const int found = name.IsEmpty() ? CB_ERR : list->FindString(-1, name.GetString());
      if (found != CB_ERR) {
        list->SetCurSel(found);
      } else {
        // The order matters: clearing the selection also empties the edit part, so the stored name
        // is written afterwards. That way a name the list does not have stays visible.
        list->SetCurSel(-1);
        list->SetWindowText(name.GetString());
      }
      break;
    }
    case OptionValue::kExactCombo:
    case OptionValue::kNameList: {
      const TextField field = std::get<TextField>(option.field);
      const CString name = FieldText(field, record);
      const int exact = name.IsEmpty() ? CB_ERR : list->FindStringExact(-1, name.GetString());
      // Only the hatch pattern uses this match by beginning; the other controls start from the
      // exact match.
      const int prefix = list->FindString(-1, name.GetString());
      int found = exact;
      switch (option.value) {
        // An empty style shows the style the command takes then; showing stores nothing.
        case kMlineStyleCombo:
          if (found == CB_ERR && name.IsEmpty()) found = list->FindString(-1, L"STANDARD");
          break;
        case kLeaderDimStyleCombo:
        case kMLeaderTextStyleCombo:
          if (found == CB_ERR && name.IsEmpty()) found = list->FindString(-1, L"Standard");
          break;
        case kMLeaderLinetypeList:
          // Replaces the exact match altogether, so for this list SelectStoredName alone decides
          // what is selected.
          found = SelectStoredName(*list, name);
          break;
        case kMLeaderArrowList:
          // A stored arrow that the list does not have is shown as the first entry. The record
          // keeps its own name until the user picks something.
          if (found == CB_ERR && list->GetCount() > 0) found = 0;
          break;
        case kHatchPatternList:
          found = prefix;
          break;
        default:
          break;
      }
      // May be CB_ERR, which leaves the list without a selection. For a combo with an edit part
      // the stored name is then written into it; a kNameList control gets no such text.
      list->SetCurSel(found);
      if (found == CB_ERR && option.kind == OptionValue::kExactCombo && !name.IsEmpty())
        list->SetWindowText(name.GetString());
      break;
    }
    case OptionValue::kIndexList: {
      const int value = FieldInteger(option.field, record);
      // A stored value outside the list shows no selection and is not corrected in the record. The
      // bounds use the current count, so the list has to be filled before the option is shown.
      list->SetCurSel(value >= 0 && value < list->GetCount() ? value : -1);
      break;
    }
    case OptionValue::kIndexPlusOne: {
      // The stored values start at 1: 1 selects entry 0 and 3 selects entry 2. A stored 0 becomes
      // -1 and shows nothing selected.
      const int value = FieldInteger(option.field, record) - 1;
      list->SetCurSel(value >= 0 && value < list->GetCount() ? value : -1);
      break;
    }
    case OptionValue::kDataList:
    case OptionValue::kLineweight: {
      const int value = FieldInteger(option.field, record);
      // Compares the codes kept as item data and takes the first match; the shown texts play no
      // part. Without a match nothing is selected.
      int found = -1;
      for (int i = 0; i < list->GetCount() && found < 0; ++i)
        if (static_cast<int>(static_cast<std::int64_t>(list->GetItemData(i))) == value) found = i;
      list->SetCurSel(found);
      break;
    }
    case OptionValue::kColour:
      dynamic_cast<CAcUiColorComboBoxPlus*>(list)->SelectColour(FieldInteger(option.field, record));
      break;
  }
}

// The block name, the library, the scale and the angle each have a flag that decides whether their
// values appear. The library comes into play first although its row is the second, because it
// decides where the block names are read from.
void FTEOptionsTabSpec::LoadBlockGroup() {
  FeatureSymbology& symbology = feature_->Symbology;
  auto& cell = symbology.rec.elm.cell;
  const bool named = symbology.Check(bCheckCellName) != 0;
  Show(kBlockNameCheck, true);
  SetChecked(kBlockNameCheck, named);
  Show(kBlockList, named);
  const bool attached = symbology.Check(bAttachLibrary) != 0;
  // An empty library name makes FillBlockList read the current drawing, so a clear library flag
  // needs no branch of its own.
  const bool filled = FillBlockList(attached ? TextOf(cell.cCellLibNameA) : CString());
  const CString blockName = TextOf(cell.cCellNameA);
  CComboBox& blocks = BlockList();
  if (named) {
    if (filled) {
      int found = blockName.IsEmpty() ? CB_ERR : blocks.FindStringExact(-1, blockName.GetString());
      // A stored block that the source does not contain is added as an entry, so that looking at
      // the feature neither hides nor replaces its name. KeepBlockNameInStep, which runs on
      // clicks, does replace it.
      if (found == CB_ERR && !blockName.IsEmpty()) found = blocks.AddString(blockName.GetString());
      blocks.SetCurSel(found);
    } else if (!blockName.IsEmpty()) {
      // No block source could be read, so entries from an earlier fill are removed and the stored
      // name is the only choice.
      blocks.ResetContent();
      blocks.SetCurSel(blocks.AddString(blockName.GetString()));
    }
  }
  Show(kLibraryCheck, true);
  SetChecked(kLibraryCheck, attached);
  // Filled even while the library is not attached: the record keeps the file name, and the hidden
  // edit holds it ready.
  LibraryEdit().SetWindowText(TextOf(cell.cCellLibNameA).GetString());
  Show(kLibraryEdit, attached);
  Show(kLibraryButton, attached);
  Show(kCheckDefinitionCheck, true);
  SetChecked(kCheckDefinitionCheck, symbology.Check(iCheckCellDefinition) != 0);
  Show(kAttributeDialogCheck, true);
  SetChecked(kAttributeDialogCheck, symbology.Check(bAttributeDialog) != 0);
  Show(kBlockScaleModeLabel, true);
  Show(kBlockScaleModeList, true);
  CComboBox& modes = *Combo(kBlockScaleModeList);
  Refill(modes, kBlockScaleModes);
  // Always is stored as 0 and shown second; any value but 0 and 2 shows as Never.
  modes.SetCurSel(cell.iApplyDrawingScale == 0 ? 1 : cell.iApplyDrawingScale == 2 ? 2 : 0);

  const bool scaled = symbology.Check(bCheckCellScale) != 0;
  Show(kBlockScaleCheck, true);
  SetChecked(kBlockScaleCheck, scaled);
  if (scaled) {
    const int edits[] = {kScaleX, kScaleY, kScaleZ};
    double* scales[] = {&cell.dCellScaleX, &cell.dCellScaleY, &cell.dCellScaleZ};
    for (int i = 0; i < 3; ++i) {
      // A scale of 0 draws nothing and reads as 1; a negative one mirrors the block and stays.
      if (*scales[i] == 0) *scales[i] = 1;
      Edit(edits[i])->SetWindowText(ShownNumber(*scales[i]).GetString());
      Show(edits[i], true);
    }
    for (int id : {kScaleXLabel, kScaleYLabel, kScaleZLabel, kUniformScaleCheck}) Show(id, true);
    // The uniform check is not read from the record but keeps its state from feature to feature.
    // This has to run after LoadFeature's loop, which has just enabled both edits for a writable
    // table.
    const bool separate = Writable() && !Checked(kUniformScaleCheck);
    GetDlgItem(kScaleY)->EnableWindow(separate ? TRUE : FALSE);
    GetDlgItem(kScaleZ)->EnableWindow(separate ? TRUE : FALSE);
  }
  const bool angled = symbology.Check(bCheckCellAngle) != 0;
  Show(kBlockAngleCheck, true);
  SetChecked(kBlockAngleCheck, angled);
  if (angled) {
    Edit(kBlockAngle)->SetWindowText(ShownNumber(cell.dCellAngle).GetString());
    Show(kBlockAngle, true);
  }
}

void FTEOptionsTabSpec::LoadTextGroup() {
  ShowDraftingCommand(kTextCommands, std::size(kTextCommands));
  Show(kTypesButton, true);
  // The font list is filled before the options are shown, because ShowOptionValue searches it for
  // the stored font. Filling it afterwards would drop the selection.
  CComboBox& fonts = *Combo(kFontCombo);
  fonts.ResetContent();
  for (const CString& font : AcadGfxGetFontNames()) fonts.AddString(font.GetString());
  for (const Option& option : std::span(kFrameOptions).first(4)) ShowOption(option);
  Show(kTextScaleModeLabel, true);
  Show(kTextScaleModeList, true);
  CComboBox& modes = *Combo(kTextScaleModeList);
  Refill(modes, kAlwaysNever);
  const int mode = feature_->Symbology.rec.elm.text.iNoDrawingScale;
  // Any stored value other than 0 and 1 shows no selection and stays in the record until the user
  // picks an entry.
  modes.SetCurSel(mode == 0 || mode == 1 ? mode : -1);
}

void FTEOptionsTabSpec::LoadLinearGroup() {
  Show(kTypesButton, true);
  const Option& linetypeScale = kFrameOptions[4];
  ShowOption(linetypeScale);
  // ShowOption fills the value only for a set flag. This second call fills the edit in either
  // case, also while it is hidden.
  ShowOptionValue(linetypeScale);
  // Must come before the multiline options are shown, as their stored index is checked against the
  // number of entries.
  Refill(*Combo(kMlineJustificationList), kJustifications);
  ShowDraftingCommand(kLinearCommands, std::size(kLinearCommands));
  // These rows depend on the command, which is why a new choice in the command list loads the
  // whole feature again.
  if (IsMline(*feature_))
    for (const Option& option : std::span(kFrameOptions).subspan(5)) ShowOption(option);
}

// Drafting command ---------------------------------------------------------------------------------

void FTEOptionsTabSpec::CommitDraftingCommand() {
  // A class without a drafting-command list keeps its command: the list still holds the
  // previous feature's choice.
  if (feature_ == nullptr || !HasDraftingCommand(feature_->Symbology.iElementClass)) return;
  const CComboBox& list = *Combo(kCommandList);
  // Without a selection the text is empty, and an empty command is then compared and stored like
  // any other.
  CString command = EntryText(list, list.GetCurSel());
  // The user-defined entry is only a placeholder; the command itself is what the edit beside it
  // holds.
  if (command.CompareNoCase(kUserDefined) == 0) command = TrimmedWindowText(*Edit(kUserCommandEdit));
  // Cut before the comparison below. A typed text of 1500 characters is stored with 1023, and
  // leaving the edit again compares equal and stores nothing.
  command = command.Left(kDraftCommandLength);
  // The list shows a stored command in any case ("_line" as "_LINE"): that is no edit.
  if (command.CompareNoCase(TextOf(feature_->Symbology.cDraftCommandA)) == 0) return;
  feature_->AddDraftCommand(command, false);
  Regenerate();
  Notify(0);
}

// Block list ------------------------------------------------------------------------------------

bool FTEOptionsTabSpec::FillBlockList(const CString& library) {
  CComboBox& blocks = BlockList();
  // Gathers all names first and closes the records and the table before it touches the list, so no
  // database object is open while the control is filled. The caller empties the list beforehand.
  const auto addBlocks = [&blocks](AcDbDatabase* database) {
    AcDbBlockTable* opened = nullptr;
    if (database == nullptr || database->getBlockTable(opened, AcDb::kForRead) != Acad::eOk) return false;
    const std::unique_ptr<AcDbSymbolTableIterator> iterator = opened->newIterator();
    std::vector<CString> names;
    for (; iterator && !iterator->done(); iterator->step()) {
      AcDbSymbolTableRecord* record = nullptr;
      // A record that cannot be opened is left out; the loop still steps on to the next one.
      if (iterator->getRecord(record, AcDb::kForRead) != Acad::eOk) continue;
      names.emplace_back(record->name().c_str());
      record->close();
    }
    opened->close();
    for (const CString& name : names)
      if (name.Find(L'*') < 0) blocks.AddString(name.GetString());
    return true;
  };
  if (library.IsEmpty()) {
    AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTable* probe = nullptr;
    // A trial opening before the list is emptied: when the block table is not available, the
    // function returns false and the old entries remain. The library branch below does the same.
    if (working == nullptr || working->getBlockTable(probe, AcDb::kForRead) != Acad::eOk) return false;
    probe->close();
    blocks.ResetContent();
    return addBlocks(working);
  }
  CString path;
  if (!ResolveBlockLibraryPath(library, path) || path.IsEmpty()) return false;
  CString ownEntry;
  GetFileBaseName(path, ownEntry);
  AcApDocument* document = acDocManager->curDocument();
  // From here on the document is locked, so the branches below set `result` and do not return; the
  // unlock at the end is reached on each of them.
  if (document == nullptr || acDocManager->lockDocument(document) != Acad::eOk) return false;
  bool result = true;
  {
    // Built without a default drawing, as readDwgFile requires, and without ties to a document.
    // The inner block destroys this database before the document is unlocked.
    AcDbDatabase side(false, true);
    if (side.readDwgFile(path.GetString(), AcDbDatabase::kForReadAndWriteNoShare) != Acad::eOk) {
      CString message;
      message.Format(L"ERROR: Can't open the block library file %s, please make sure it's not already opened",
                     path.GetString());
      MessageBoxW(adsw_acadMainWnd(), message.GetString(), L"Normwright", MB_OK);
    } else {
      AcDbBlockTable* probe = nullptr;
      if (side.getBlockTable(probe, AcDb::kForRead) != Acad::eOk) {
        result = false;
      } else {
        probe->close();
        blocks.ResetContent();
        // The library's own base name stands in the list beside its blocks, so the file as a whole
        // can be chosen too.
        if (!ownEntry.IsEmpty()) blocks.AddString(ownEntry.GetString());
        result = addBlocks(&side);
      }
    }
  }
  acDocManager->unlockDocument(document);
  return result;
}

// Makes the stored block name one that the freshly filled list contains. With the entries A, B and
// C and a stored X, the search fails, index 0 is taken and A is stored. An empty list empties the
// stored name. Needs a current feature, and FillBlockList has to run first.
void FTEOptionsTabSpec::KeepBlockNameInStep() {
  auto& cell = feature_->Symbology.rec.elm.cell;
  CComboBox& blocks = BlockList();
  if (blocks.GetCount() == 0) {
    SetText(cell.cCellNameA, L"");
    return;
  }
  const CString name = TextOf(cell.cCellNameA);
  // With no stored name the list's own selection counts. Right after a refill there is none, so
  // the first entry is taken.
  int found = name.IsEmpty() ? blocks.GetCurSel() : blocks.FindStringExact(-1, name.GetString());
  if (found == CB_ERR) found = 0;
  blocks.SetCurSel(found);
  SetText(cell.cCellNameA, EntryText(blocks, found).GetString());
}

// Changes ---------------------------------------------------------------------------------------

bool FTEOptionsTabSpec::CommitNumber(int editId, double& field, bool angle, NumberTakes takes) {
  CEdit& edit = *Edit(editId);
  // Taking the mark also clears it, so the same typing is not judged a second time when the edit
  // loses the focus again.
  const bool modified = marks_.Take(editId);
  const CString text = TrimmedWindowText(edit);
  // An untouched edit is not read back. Otherwise a stored value would be replaced by its shown
  // form as soon as the user passes through.
  if (!modified && !text.IsEmpty()) return false;
  // An emptied edit stores 0 without asking `takes`. For the block scales, LoadBlockGroup turns
  // this 0 into 1 at the next load.
  if (text.IsEmpty()) {
    field = 0;
    return true;
  }
  double value = 0;
  const bool read = angle ? ReadAngleDegrees(text, value) : ReadDistanceText(text, value);
  if (!read || !TakesNumber(value, takes)) {
    WarnInvalidNumber(*this, edit);
    return false;
  }
  field = value;
  return true;
}

void FTEOptionsTabSpec::OnClicked(UINT control) {
  const int id = static_cast<int>(control);
  // Handled ahead of the check for a current feature: the picker belongs to the parent, and this
  // only posts the request.
  if (id == kLibraryButton) {
    if (CWnd* parent = GetParent()) parent->PostMessage(AcadFTEOptionsDialog::kPickBlockLibrary, 0, 0);
    return;
  }
  if (feature_ == nullptr) return;
  FeatureSymbology& symbology = feature_->Symbology;
  auto& cell = symbology.rec.elm.cell;
  const bool checked = Checked(id);
  switch (id) {
    case kTypesButton: {
      // The dialog is given the feature's symbology by pointer and works on it directly; the
      // parent is told only when the dialog ends with OK.
      CMatchElmTypeDialog types(this);
      types.symbology = &symbology;
      if (types.DoModal() == IDOK) Notify(1);
      return;
    }
    case kBlockNameCheck:
    // Both checks change which block names are valid, so they share one path: flag first, then the
    // list, then the stored name.
    case kLibraryCheck:
      if (id == kBlockNameCheck) {
        feature_->Settings.SetActiveCell(checked);
        if (!checked) SetText(cell.cCellNameA, L"");
      }
      // Clearing the block name check needs no list, as the name has just been emptied. Each other
      // case refills, since the library flag decides where the names come from.
      if (id == kLibraryCheck || checked) {
        const bool attached = Checked(kLibraryCheck);
        feature_->Settings.SetAttachLibrary(attached);
        FillBlockList(attached ? TextOf(cell.cCellLibNameA) : CString());
        // Has to follow the refill: a name from the old source is looked up in the new one and
        // replaced if it is missing there.
        KeepBlockNameInStep();
      }
      Regenerate();
      Notify(0);
      return;
    case kCheckDefinitionCheck:
      symbology.Check(iCheckCellDefinition) = checked ? 1 : 0;
      Notify(0);
      return;
    case kAttributeDialogCheck:
      symbology.Check(bAttributeDialog) = checked ? 1 : 0;
      Notify(0);
      return;
    case kBlockScaleCheck:
      symbology.Check(bCheckCellScale) = checked ? 1 : 0;
      Regenerate();
      Notify(0);
      return;
    case kUniformScaleCheck: {
      if (checked) {
        std::wstring x;
        // Copies the text of the X edit and not the stored value, so typing that has not been
        // committed yet counts as well.
        Edit(kScaleX)->GetWindowText(x);
        for (int edit : {kScaleY, kScaleZ}) {
          {
            // Keeps the text set by the program from counting as typing. The scope ends before the
            // mark is set on purpose below.
            const UserEditMarks::Quiet quiet(marks_);
            Edit(edit)->SetWindowText(x);
          }
          // CommitNumber passes over an edit that is filled but not marked, so without this the
          // copied scales would be shown and never stored.
          marks_.MarkAlways(edit);
        }
        // Both commits are made before the results are combined. Written as one condition with ||,
        // a successful Y would skip Z.
        const bool y = CommitNumber(kScaleY, cell.dCellScaleY, false, NumberTakes::kNotZero);
        const bool z = CommitNumber(kScaleZ, cell.dCellScaleZ, false, NumberTakes::kNotZero);
        if (y || z) {
          Regenerate();
          Notify(1);
        }
      }
      // Clearing the check only unlocks the edits again; Y and Z keep the values they were given.
      const bool separate = !checked && Writable();
      GetDlgItem(kScaleY)->EnableWindow(separate ? TRUE : FALSE);
      GetDlgItem(kScaleZ)->EnableWindow(separate ? TRUE : FALSE);
      return;
    }
    case kBlockAngleCheck:
      symbology.Check(bCheckCellAngle) = checked ? 1 : 0;
      Show(kBlockAngle, checked);
      Regenerate();
      Notify(1);
      return;
    default:
      break;
  }
  // The remaining check boxes are described by option tables, so a new plain option needs an entry
  // there and no case here. An id without an entry is ignored.
  const Option* option = OptionOfCheck(id);
  if (option == nullptr) return;
  symbology.Check(option->slot) = checked ? 1 : 0;
  if (option->regenerateOnClick) Regenerate();
  // Only options with a clickWParam of 1 show or hide their value control here at once; for the
  // others just the message is posted.
  if (option->clickWParam == 1 && option->value != 0) {
    Show(option->value, checked);
    if (checked) {
      const UserEditMarks::Quiet quiet(marks_);
      ShowOptionValue(*option);
    }
  }
  Notify(option->clickWParam);
}

// Windows sends this notification for choices of the user and not for SetCurSel, so loading a
// feature does not store anything through here. Cases that end in break share the Regenerate and
// Notify(1) at the bottom.
void FTEOptionsTabSpec::OnSelectionChanged(UINT control) {
  const int id = static_cast<int>(control);
  if (feature_ == nullptr) return;
  CComboBox* list = Combo(id);
  if (list == nullptr) return;
  const int index = list->GetCurSel();
  auto& record = feature_->Symbology.rec;
  switch (id) {
    case kCommandList: {
      CString command = EntryText(*list, index);
      if (command.CompareNoCase(kUserDefined) == 0) command = TrimmedWindowText(*Edit(kUserCommandEdit));
      feature_->AddDraftCommand(command.Left(kDraftCommandLength), false);
      Regenerate();
      // The command decides which rows exist: _MLINE adds the multiline rows, and the user-defined
      // entry shows its edit. Loading again rebuilds the group after the record has been changed.
      LoadFeature(feature_);
      Notify(0);
      return;
    }
    case kBlockList:
      if (index < 0) return;
      SetText(record.elm.cell.cCellNameA, EntryText(*list, index).GetString());
      break;
    case kBlockScaleModeList:
      if (index < 0) return;
      // The reverse of the mapping in LoadBlockGroup: entry 0 (Never) stores 1, entry 1 (Always)
      // stores 0, entry 2 (User Defined) stores 2.
      record.elm.cell.iApplyDrawingScale = index == 0 ? 1 : index == 1 ? 0 : 2;
      break;
    case kTextScaleModeList:
      if (index < 0) return;
      record.elm.text.iNoDrawingScale = index;
      break;
    default: {
      // Gets the first chance at each id not handled above. When it returns true, the common
      // Regenerate and Notify below are not reached.
      if (OnGroupSelection(id)) return;
      const Option* option = OptionOfValue(id);
      if (option == nullptr || index < 0) return;
      switch (option->kind) {
        case OptionValue::kStyleCombo:
        case OptionValue::kFontCombo:
        case OptionValue::kExactCombo:
        case OptionValue::kNameList:
          // Takes the text of the chosen entry from the list, because the edit part of a combo
          // still holds the old text when this notification arrives.
          SetFieldText(std::get<TextField>(option->field), record, EntryText(*list, index));
          break;
        case OptionValue::kIndexList: SetFieldInteger(option->field, record, index); break;
        // Entry 0 is stored as 1, matching the subtraction in ShowOptionValue.
        case OptionValue::kIndexPlusOne: SetFieldInteger(option->field, record, index + 1); break;
        case OptionValue::kDataList:
        case OptionValue::kLineweight:
          // Undoes the widening with which the codes were put in as item data, so -2 is stored as
          // -2.
          SetFieldInteger(option->field, record,
                          static_cast<int>(static_cast<std::int64_t>(list->GetItemData(index))));
          break;
        case OptionValue::kColour:
          SetFieldInteger(option->field, record, dynamic_cast<CAcUiColorComboBoxPlus*>(list)->GetSelectedColour());
          break;
        // Numeric kinds belong to edits and have nothing to store from a list, so they leave
        // without a message.
        default: return;
      }
      break;
    }
  }
  Regenerate();
  Notify(1);
}

// Typing is only marked here; it is judged and stored when the edit loses the focus, so half-typed
// numbers bring no warning.
void FTEOptionsTabSpec::OnEditChanged(UINT control) { marks_.Mark(static_cast<int>(control)); }

void FTEOptionsTabSpec::OnEditKillFocus(UINT control) {
  const int id = static_cast<int>(control);
  if (id == kUserCommandEdit) {
    // The mark is dropped unread: CommitDraftingCommand finds out by comparing texts whether the
    // command has changed.
    marks_.Take(id);
    CommitDraftingCommand();
    return;
  }
  if (feature_ == nullptr) return;
  auto& cell = feature_->Symbology.rec.elm.cell;
  switch (id) {
    case kLibraryEdit: {
      if (!marks_.Take(id)) return;
      const CString text = TrimmedWindowText(LibraryEdit());
      // An emptied edit does not erase the stored library; detaching it is the task of the check
      // box.
      if (!text.IsEmpty()) SetText(cell.cCellLibNameA, text.GetString());
      Regenerate();
      Notify(0);
      return;
    }
    case kScaleX: {
      if (!marks_.Take(id)) return;
      // The line above has used up the mark to find out whether anything was typed. CommitNumber
      // asks for it again, so it is put back; without this each new X scale would be taken for
      // untouched.
      marks_.MarkAlways(id);
      if (!CommitNumber(id, cell.dCellScaleX, false, NumberTakes::kNotZero)) return;
      // With a uniform scale the two other fields follow in the record. Their edits are not
      // rewritten here.
      if (Checked(kUniformScaleCheck)) cell.dCellScaleY = cell.dCellScaleZ = cell.dCellScaleX;
      Regenerate();
      Notify(1);
      // Both messages are wanted here, and they reach the parent in this order.
      Notify(0);
      return;
    }
    case kScaleY:
    case kScaleZ:
      // One call for both edits; the reference to the field is chosen by id. A refused or
      // untouched value ends the handler without a message.
      if (!CommitNumber(id, id == kScaleY ? cell.dCellScaleY : cell.dCellScaleZ, false, NumberTakes::kNotZero)) return;
      break;
    case kBlockAngle:
      // The flag makes CommitNumber read the text as an angle in degrees. Unlike for the scales, 0
      // and negative values are accepted.
      if (!CommitNumber(id, cell.dCellAngle, true, NumberTakes::kAny)) return;
      break;
    default: {
      const Option* option = OptionOfValue(id);
      if (option == nullptr) return;
      // An option whose value control is an edit must have a floating-point field, as std::get
      // throws for another kind.
      double& field = std::get<DoubleField>(option->field)(feature_->Symbology.rec);
      bool stored = false;
      switch (option->kind) {
        case OptionValue::kPlainNumber: stored = CommitHatchAngle(id, field); break;
        case OptionValue::kNumber: stored = CommitNumber(id, field, false, NumberTakes::kAny); break;
        // The sizes accept 0 but no negative number, while the scales on the next line also refuse
        // 0.
        case OptionValue::kSize: stored = CommitNumber(id, field, false, NumberTakes::kNotNegative); break;
        case OptionValue::kScale: stored = CommitNumber(id, field, false, NumberTakes::kPositive); break;
        default: break;
      }
      // Nothing typed or a refused number: the record is unchanged, so neither key-ins nor parent
      // need an update.
      if (!stored) return;
      break;
    }
  }
  Regenerate();
  Notify(1);
}

void FTEOptionsTabSpec::OnComboKillFocus(UINT control) {
  const int id = static_cast<int>(control);
  if (feature_ == nullptr) return;
  // Only these four store a typed name when the focus leaves. In other combos typed text ends
  // here, and a name is stored when it is picked from the list.
  if (id != kTextStyleCombo && id != kDimStyleCombo && id != kLeaderDimStyleCombo && id != kMLeaderStyleCombo) return;
  const Option* option = OptionOfValue(id);
  if (option == nullptr) return;
  const CString text = TrimmedWindowText(*GetDlgItem(id));
  auto& record = feature_->Symbology.rec;
  const TextField field = std::get<TextField>(option->field);
  // An empty combo does not erase the stored name. A difference in case alone is not a change
  // either, so passing through with the keyboard posts nothing.
  if (text.IsEmpty() || text.CompareNoCase(FieldText(field, record)) == 0) return;
  SetFieldText(field, record, text);
  Regenerate();
  Notify(1);
}

// Scrolling ------------------------------------------------------------------------------------

LRESULT FTEOptionsTabSpec::OnHScrollMessage(WPARAM wParam, LPARAM lParam) {
  // The message packs the scroll code into the low word and the thumb position into the high one.
  // lParam names a scroll bar control and is null for the window's own bars.
  scroll_->OnHScroll(LOWORD(wParam), HIWORD(wParam), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)));
  return 0;
}

LRESULT FTEOptionsTabSpec::OnVScrollMessage(WPARAM wParam, LPARAM lParam) {
  scroll_->OnVScroll(LOWORD(wParam), HIWORD(wParam), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)));
  return 0;
}

LRESULT FTEOptionsTabSpec::OnMouseWheelMessage(WPARAM wParam, LPARAM) {
  // The high word is a signed distance. Without the cast to short, a turn towards the user of
  // -120, which is 0xFF88, would arrive as 65416.
  return scroll_->OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
}

void FTEOptionsTabSpec::OnSize(UINT type, int cx, int cy) {
  // The dialog's own handling of the new size comes first, then the helper adapts to it.
  Default();
  scroll_->OnSize(type, cx, cy);
}
