/*
 * Edits the symbology of several features at once through a list of property rows, each with an
 * action and, for Set Value, a value. The table kProperties drives it: BuildAttributeItems picks
 * the rows that suit the features, EditRow and AskValue record the user's choices in the items,
 * and ApplyToFeatures runs them through ApplyRow on each feature. Nothing touches a feature until
 * OnOK, so cancelling needs no undo. List rows and items share the same index, so the list must
 * keep the order in which OnInitDialog fills it.
 */
#include "autocad/fte/acadfteattributes.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "autocad/conform/drawingnamelists.h"
#include "autocad/fte/acadfteattributesset.h"
#include "autocad/fte/fteoptionentry.h"
#include "autocad/standards/standardsdocs.h"
#include "platform/cad/acedads.h"
#include "platform/cad/adscodes.h"
#include "platform/ui/acui.h"
#include "platform/ui/ddx.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/templateregistry.h"
#include "qvslib/src/base/numbers.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/feature.h"

namespace {

using Dialog = CAcadFTEAttributes;

constexpr nw::ui::ControlTemplate kControls[] = {
    {Dialog::kList, WC_LISTVIEWW, L"",
     LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_EDITLABELS | WS_BORDER | WS_TABSTOP, 2, 2, 296, 180},
    {IDOK, L"Button", L"&Accept", BS_DEFPUSHBUTTON | WS_TABSTOP, 95, 195, 50, 14},
    {IDCANCEL, L"Button", L"&Cancel", BS_PUSHBUTTON | WS_TABSTOP, 155, 195, 50, 14},
};
// The size and the control positions here only set the starting point; OnSize places the list and
// both buttons anew.
constexpr nw::ui::DialogTemplate kTemplate{Dialog::kTemplateId,
                                           L"Multi Edit Symbology",
                                           WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_SYSMENU | WS_THICKFRAME,
                                           0,
                                           0,
                                           300,
                                           250,
                                           kControls};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, nw::ui::windowAsOpened<CAcadFTEAttributes>);

// Indexed by the action constants of AttributeItem, so the order must match them. EditRow also
// compares the cell's text with these strings to get the action back.
constexpr const wchar_t* kActionTexts[] = {L"Do Nothing", L"Reset Toggle", L"Set Value"};
// The last entry of the drafting command lists: the user types the command.
constexpr const wchar_t* kUserDefinedCommand = L"[User Defined]";
// Layout: the list's margin and the strip below it for the buttons, the gap between them.
constexpr int kMargin = 3, kButtonStrip = 100, kButtonGap = 10;

// Value kinds (what Set Value offers).
enum Kind : int {
  // kNoValue and kDouble rows ask for no value. The other kinds decide which dialog mode and which
  // list of choices AskValue uses.
  kNoValue = -1, kColour = 0, kLineweight = 1, kLinetypeName = 2, kLayerName = 3, kNumber = 4, kText = 5,
  kLinearCommand = 6, kTextCommand = 7, kDimensionCommand = 8, kTextPlacement = 9, kDrawingScaleUse = 10,
  kTextStyleName = 11, kDimStyleName = 12, kLeaderCommand = 13, kHatchCommand = 14, kSolidCommand = 15,
  kLeaderType = 16, kArrowType = 17, kHatchType = 18, kHatchPattern = 19, kDouble = 20, kDraftHatchBy = 21,
  kMlineStyleName = 22, kMlineJustification = 23,
};

// The outcome of ParseDouble is not passed on, so callers that must refuse bad text check it
// beforehand, as AskValue does for kNumber rows.
double Number(const CString& value) {
  double number = 0;
  ParseDouble(value, &number);
  return number;
}
// Goes through double and cuts the fraction off, so "7.9" gives 7.
int Int(const CString& value) { return static_cast<int>(Number(value)); }
// Used for block scales, where "0" or "-2" becomes 1.0 instead of collapsing or mirroring the
// block.
double PositiveOrOne(const CString& value) {
  const double number = Number(value);
  return number <= 0 ? 1.0 : number;
}

// Returns a reference into the feature, so the setters below write straight to its record.
SymbologyRecord::Element& Elm(Feature& f) { return f.Symbology.rec.elm; }

using Setter = void (*)(Feature&, const CString&);

// One property row. `check` is the slot Reset Toggle clears and Set Value sets (-1: none);
// `needsValue` false: Set Value applies without a value; `resetCounts`: Reset Toggle counts as
// a change even without a slot; `takes`: the numbers a number row takes.
struct Property {
  // Ids link a table entry to its AttributeItem. Those of one class must run without gaps, because
  // ClassRowRange gives only the first and last, and BuildAttributeItems dereferences the lookup
  // of each id between them.
  int id;
  const wchar_t* name;
  int kind;
  int check;
  Setter set;
  // The longest text the field holds, without its terminator; 0 means no limit is checked.
  int capacity = 0;
  bool needsValue = true;
  bool resetCounts = false;
  // Tested only when the user types a number in AskValue; ApplyRow does not test it again.
  NumberTakes takes = NumberTakes::kNotNegative;
};

// Works from the array's size without evaluating the expression: a field of 128 wide characters
// gives 127, leaving one for the terminator. The field must be a true array, since a pointer would
// yield the pointer's size.
#define NW_TEXT_CAPACITY(field) static_cast<int>(sizeof(std::declval<Feature&>().field) / sizeof(wchar_t) - 1)

// Shared by the Drafting Command rows of the classes. They have no toggle slot, so Reset Toggle
// leaves the draft command as it is.
void SetDraftCommand(Feature& f, const CString& value) { f.AddDraftCommand(value, false); }

// Several names occur more than once, such as "Drafting Command" and "Text Height", so rows are
// told apart by id. Entries that leave out the trailing fields need a value, have no length limit
// and take numbers that are not negative.
const Property kProperties[] = {
    {0, L"Layer", kLayerName, bCheckLevel,
     [](Feature& f, const CString& v) { SetText(f.Symbology.rec.cLevelNameA, v); },
     NW_TEXT_CAPACITY(Symbology.rec.cLevelNameA)},
    {1, L"Color", kColour, bCheckColour, [](Feature& f, const CString& v) { f.Symbology.rec.iColour = Int(v); }},
    {2, L"Linetype", kLinetypeName, bCheckStyle,
     [](Feature& f, const CString& v) { SetText(f.Symbology.rec.cLineStyleNameA, v); },
     NW_TEXT_CAPACITY(Symbology.rec.cLineStyleNameA)},
    {3, L"Weight", kLineweight, bCheckWeight, [](Feature& f, const CString& v) { f.Symbology.rec.iWeight = Int(v); }},
    // Block
    {4, L"Block Name", kText, bCheckCellName, [](Feature& f, const CString& v) { SetText(Elm(f).cell.cCellNameA, v); },
     NW_TEXT_CAPACITY(Symbology.rec.elm.cell.cCellNameA)},
    {5, L"Block Library filename", kText, bAttachLibrary,
     [](Feature& f, const CString& v) { SetText(Elm(f).cell.cCellLibNameA, v); },
     NW_TEXT_CAPACITY(Symbology.rec.elm.cell.cCellLibNameA)},
    {6, L"Check Block Library Definition", kNoValue, iCheckCellDefinition, nullptr, 0, false},
    {7, L"Display Block Attribute Dialog", kNoValue, bAttributeDialog, nullptr, 0, false},
    {8, L"Block Angle", kNumber, bCheckCellAngle,
     [](Feature& f, const CString& v) { Elm(f).cell.dCellAngle = Number(v); }},
    {9, L"Block Scale", kNoValue, bCheckCellScale, nullptr, 0, false},
    {10, L"Block Scale X", kNumber, -1,
     [](Feature& f, const CString& v) { Elm(f).cell.dCellScaleX = PositiveOrOne(v); }},
    {11, L"Block Scale Y", kNumber, -1,
     [](Feature& f, const CString& v) { Elm(f).cell.dCellScaleY = PositiveOrOne(v); }},
    {12, L"Block Scale Z", kNumber, -1,
     [](Feature& f, const CString& v) { Elm(f).cell.dCellScaleZ = PositiveOrOne(v); }},
    {13, L"Uniform Scale", kNoValue, -1,
     [](Feature& f, const CString&) {
       // Rows are applied in id order, so X already holds the value set by row 10. If X is set to
       // 2 in the same pass, Y and Z become 2 as well, replacing what rows 11 and 12 set. The
       // scale toggle is turned on here because this row has no slot of its own.
       f.Symbology.Check(bCheckCellScale) = 1;
       Elm(f).cell.dCellScaleY = Elm(f).cell.dCellScaleX;
       Elm(f).cell.dCellScaleZ = Elm(f).cell.dCellScaleX;
     },
     0, false},
    {14, L"Apply Drawing Scale", kDrawingScaleUse, -1,
     [](Feature& f, const CString& v) {
       // Compared by exact text, so the strings must stay equal to those AttributeChoices offers
       // for this kind. "Never" falls through to 1, the setting for which GetKeyinValueText gives
       // no scale of the feature's own.
       Elm(f).cell.iApplyDrawingScale = v == L"Always" ? 0 : v == L"User Defined" ? 2 : 1;
     }},
    // Linear and Shape
    {15, L"Drafting Command", kLinearCommand, -1, SetDraftCommand, NW_TEXT_CAPACITY(Symbology.cDraftCommandA)},
    {16, L"Linetype scale", kNumber, bCheckLineStyleScale,
     [](Feature& f, const CString& v) { Elm(f).props.dUDLScale = Number(v); }, 0, true, false, NumberTakes::kPositive},
    {17, L"Mline style", kMlineStyleName, bCheckMlineStyle,
     [](Feature& f, const CString& v) { SetText(Elm(f).linear.cMlineStyleNameA, v); },
     NW_TEXT_CAPACITY(Symbology.rec.elm.linear.cMlineStyleNameA)},
    {18, L"Mline justification", kMlineJustification, bCheckMlineJustification,
     [](Feature& f, const CString& v) { Elm(f).linear.iMlineJustification = Int(v); }},
    {19, L"Mline scale", kNumber, bCheckMlineScale,
     [](Feature& f, const CString& v) { Elm(f).linear.dMlineScale = Number(v); }},
    // Text
    {20, L"Drafting Command", kTextCommand, -1, SetDraftCommand, NW_TEXT_CAPACITY(Symbology.cDraftCommandA)},
    {21, L"Text Style", kTextStyleName, bCheckTextStyle,
     [](Feature& f, const CString& v) { SetText(Elm(f).text.cTextStyleNameA, v); },
     NW_TEXT_CAPACITY(Symbology.rec.elm.text.cTextStyleNameA)},
    {22, L"Text Height", kNumber, bCheckTextHeight,
     [](Feature& f, const CString& v) { Elm(f).text.dFontSizeY = Number(v); }},
    {23, L"Text Width", kNumber, bCheckTextWidth,
     [](Feature& f, const CString& v) { Elm(f).text.dFontSizeX = Number(v); }},
    // Dimension
    {24, L"Drafting Command", kDimensionCommand, -1, SetDraftCommand, NW_TEXT_CAPACITY(Symbology.cDraftCommandA)},
    {25, L"Dimension Style", kDimStyleName, bCheckDimStyle,
     [](Feature& f, const CString& v) { SetText(Elm(f).dim.cDimStyleNameA, v); },
     NW_TEXT_CAPACITY(Symbology.rec.elm.dim.cDimStyleNameA)},
    {26, L"Extension Color", kColour, bCheckExtColour,
     [](Feature& f, const CString& v) { Elm(f).dim.data.extension.uiColour = static_cast<std::uint32_t>(Int(v)); }},
    {27, L"Extension Weight", kLineweight, bCheckExtWeight,
     [](Feature& f, const CString& v) { Elm(f).dim.data.extension.uiWeight = static_cast<std::uint32_t>(Int(v)); }},
    {28, L"Extension Offset", kNumber, bCheckExtOffset,
     [](Feature& f, const CString& v) { Elm(f).dim.data.extension.dOffset = Number(v); }},
    {29, L"Extension Extent", kNumber, bCheckExtExtension,
     [](Feature& f, const CString& v) { Elm(f).dim.data.extension.dExtension = Number(v); }},
    {30, L"Text Color", kColour, bCheckDimTextColour,
     [](Feature& f, const CString& v) { Elm(f).dim.data.text.uiColour = static_cast<std::uint32_t>(Int(v)); }},
    {31, L"Text Height", kNumber, bCheckDimTextHeight,
     [](Feature& f, const CString& v) { Elm(f).dim.data.text.dHeight = Number(v); }},
    {32, L"Text Offset", kNumber, bCheckDimTextMargin,
     [](Feature& f, const CString& v) { Elm(f).dim.data.text.dMargin = Number(v); }},
    {33, L"Text Placement\nVertical", kTextPlacement, bCheckDimTextOrientation,
     [](Feature& f, const CString& v) { Elm(f).dim.data.text.iOrientation = Int(v); }},
    // Leader
    {34, L"Drafting Command", kLeaderCommand, -1, SetDraftCommand, NW_TEXT_CAPACITY(Symbology.cDraftCommandA)},
    {35, L"Dimension Style", kDimStyleName, bCheckLeaderDimStyle,
     [](Feature& f, const CString& v) { SetText(Elm(f).leader.cDimStyleNameA, v); },
     NW_TEXT_CAPACITY(Symbology.rec.elm.leader.cDimStyleNameA)},
    {36, L"Leader type", kLeaderType, bCheckLeaderType,
     [](Feature& f, const CString& v) { Elm(f).leader.iType = Int(v); }},
    {37, L"Arrow", kArrowType, bCheckLeaderArrowType,
     [](Feature& f, const CString& v) { Elm(f).leader.iArrowType = Int(v); }},
    {38, L"Arrow size", kNumber, bCheckLeaderArrowSize,
     [](Feature& f, const CString& v) { Elm(f).leader.dArrowSize = Number(v); }},
    {39, L"Dim line lineweight", kLineweight, bCheckLeaderLineweight,
     [](Feature& f, const CString& v) { Elm(f).leader.ulDimLineweight = static_cast<std::uint32_t>(Int(v)); }},
    {40, L"Dim line color", kColour, bCheckLeaderLineColour,
     [](Feature& f, const CString& v) { Elm(f).leader.ulDimLineColor = static_cast<std::uint32_t>(Int(v)); }},
    {41, L"Text offset", kNumber, bCheckLeaderTextOffset,
     [](Feature& f, const CString& v) { Elm(f).leader.dTxtOffset = Number(v); }},
    {42, L"Text pos vert", kTextPlacement, bCheckLeaderTextPosition,
     [](Feature& f, const CString& v) { Elm(f).leader.iTxtPosition = Int(v); }},
    // Hatch
    {43, L"Drafting Command", kHatchCommand, -1, SetDraftCommand, NW_TEXT_CAPACITY(Symbology.cDraftCommandA)},
    {44, L"Hatch type", kHatchType, bCheckHatchType, [](Feature& f, const CString& v) { Elm(f).hatch.iType = Int(v); }},
    {45, L"Hatch pattern", kHatchPattern, bCheckHatchPattern,
     [](Feature& f, const CString& v) { SetText(Elm(f).hatch.cPatternNameA, v); },
     NW_TEXT_CAPACITY(Symbology.rec.elm.hatch.cPatternNameA)},
    {46, L"Hatch angle", kNumber, bCheckHatchAngle,
     [](Feature& f, const CString& v) { Elm(f).hatch.dAngle = Number(v); }},
    {47, L"Hatch scale", kNumber, bCheckHatchScale,
     [](Feature& f, const CString& v) { Elm(f).hatch.dScale = Number(v); }, 0, true, false, NumberTakes::kPositive},
    {48, L"Hatch spacing", kNumber, bCheckHatchSpacing,
     [](Feature& f, const CString& v) { Elm(f).hatch.dSpacing = Number(v); }},
    // Double has no value dialog: Set Value turns the double hatch on, as Reset Toggle turns it off.
    {49, L"Double", kDouble, bCheckHatchDouble, [](Feature& f, const CString&) { Elm(f).hatch.iDouble = 1; }, 0, false},
    {50, L"Draft Hatch by", kDraftHatchBy, -1, [](Feature& f, const CString& v) { Elm(f).hatch.iDraftBy = Int(v); }, 0,
     true, true},
    // Solid
    {51, L"Drafting Command", kSolidCommand, -1, SetDraftCommand, NW_TEXT_CAPACITY(Symbology.cDraftCommandA)},
};

#undef NW_TEXT_CAPACITY

// Gives null for an id outside the table. Callers that pass ids from the fixed ranges rely on a
// hit and dereference the result directly.
const Property* FindProperty(int id) {
  for (const Property& property : kProperties)
    if (property.id == id) return &property;
  return nullptr;
}

// The ids of a class's own rows, in id order; empty for classes without rows.
std::pair<int, int> ClassRowRange(int elementClass) {
  // Both ends are inclusive. The default pair 0 and -1 makes a loop from first to last run zero
  // times, so classes without rows need no special case.
  switch (elementClass) {
    case FEATURETYPE_CELL: return {4, 14};
    case FEATURETYPE_LINEAR:
    case FEATURETYPE_SHAPE: return {15, 19};
    case FEATURETYPE_TEXT: return {20, 23};
    case FEATURETYPE_DIMENSION: return {24, 33};
    case FEATURETYPE_LEADER: return {34, 42};
    case FEATURETYPE_HATCH: return {43, 50};
    case FEATURETYPE_SOLID: return {51, 51};
    default: return {0, -1};
  }
}

// These ids lie inside the range shared by linear and shape features, so they are filtered out
// separately unless the features are drafted as multilines.
constexpr int kMlineRows[] = {17, 18, 19};
bool IsMlineRow(int id) { return std::find(std::begin(kMlineRows), std::end(kMlineRows), id) != std::end(kMlineRows); }

// Only the linear class qualifies: a shape never gets the multiline rows, whatever its draft
// command. Case does not matter in the command.
bool DraftedAsMline(const Feature& feature) {
  return feature.Symbology.iElementClass == FEATURETYPE_LINEAR &&
         TextOf(feature.Symbology.cDraftCommandA).CompareNoCase(L"_MLINE") == 0;
}

AttributeItem ItemOf(const Property& property) {
  AttributeItem item;
  item.name = property.name;
  item.id = property.id;
  item.kind = property.kind;
  return item;
}

// One row's effect on one feature; true when it changed a field or a flag.
bool ApplyRow(Feature& feature, const AttributeItem& item) {
  // Every refusal comes before the first write, so a row that returns false leaves the feature
  // untouched.
  const Property* property = FindProperty(item.id);
  if (property == nullptr) return false;
  if (item.action == AttributeItem::kResetToggle) {
    // Double keeps its state in two places, the toggle and iDouble; clearing only the toggle would
    // leave the field on.
    if (property->id == 49) Elm(feature).hatch.iDouble = 0;
    if (property->check >= 0) {
      feature.Symbology.Check(property->check) = 0;
      return true;
    }
    // For rows without a slot nothing is written. "Draft Hatch by" still reports a change here,
    // while a block scale row does not.
    return property->resetCounts;
  }
  if (item.action != AttributeItem::kSetValue) return false;
  // An empty value is what remains when the user chose Set Value but cancelled the value dialog.
  // Refusing it here keeps the toggle from going on without a value.
  if (property->needsValue && item.value.IsEmpty()) return false;
  // Refuses over-long text instead of cutting it, without a message; AskValue has already told the
  // user about the limit.
  if (property->capacity > 0 && item.value.GetLength() > property->capacity) return false;
  // The toggle goes on together with the value. The result is true even when the new value equals
  // the old one, as nothing is compared.
  if (property->check >= 0) feature.Symbology.Check(property->check) = 1;
  if (property->set != nullptr) property->set(feature, item.value);
  return true;
}

void AddFixed(CStringList& choices, std::initializer_list<const wchar_t*> texts) {
  for (const wchar_t* text : texts) choices.AddTail(text);
}

// Whether `window` is the dialog or lies inside it.
bool IsInside(const CWnd* window, const CWnd* dialog) {
  // Climbs the parent chain, so a control nested several levels deep counts as inside. A null
  // window, as when nothing has the focus, gives false.
  for (; window != nullptr; window = window->GetParent())
    if (window == dialog) return true;
  return false;
}

}  // namespace

// A result of 0 covers both an unknown id and a row without a limit.
int AttributeValueCapacity(int id) {
  const Property* property = FindProperty(id);
  return property != nullptr ? property->capacity : 0;
}

// Gives -1 for the kinds that pick a name or command from a plain list, as well as for kinds that
// open no value dialog. AskValue hands the mode on to the dialog as it is.
int AttributeDialogMode(int kind) {
  switch (kind) {
    case kColour: return CAcadFTEAttributesSet::kColorMode;
    case kLineweight: return CAcadFTEAttributesSet::kLineweightMode;
    case kNumber: return CAcadFTEAttributesSet::kNumberMode;
    case kText: return CAcadFTEAttributesSet::kTextMode;
    case kTextPlacement:
    case kLeaderType:
    case kArrowType:
    case kHatchType:
    case kDraftHatchBy:
    case kMlineJustification: return CAcadFTEAttributesSet::kPositionMode;
    default: return -1;
  }
}

// Adds to the given list without emptying it first. False means the names could not be listed, and
// AskValue then drops the question without opening its dialog.
bool AttributeChoices(int kind, CStringList& choices) {
  switch (kind) {
    case kColour: ListColorIndexes(choices); return true;
    case kLineweight: ListLineWeights(choices); return true;
    case kLinetypeName: return ListLinetypeNames(choices);
    case kLayerName: return ListLayerNames(choices);
    case kTextStyleName: return ListTextStyleNames(choices);
    case kDimStyleName: {
      // The dimension style lister fills a list of another type, so its names are collected there
      // and copied over, even when listing reports failure.
      CStringListNoCase names;
      const bool listed = ListDimStyleNames(names);
      for (POSITION at = names.GetHeadPosition(); at != nullptr;) choices.AddTail(names.GetNext(at));
      return listed;
    }
    case kMlineStyleName: return ListMlineStyleNames(choices);
    case kHatchPattern:
      for (const CString& name : ReadHatchPatternNames()) choices.AddTail(name);
      return true;
    case kLinearCommand:
      // The last entry is a marker, not a command: AskValue recognises it and asks for typed text
      // instead of storing it.
      AddFixed(choices, {L"_ARC", L"_LINE", L"_PLINE", L"_SPLINE", L"_RECTANG", L"_CIRCLE", L"_ELLIPSE", L"_MLINE",
                         L"_POINT", L"_POLYGON", L"_3DFACE", L"_TORUS", L"_WEDGE", L"_3DPOLY", L"_CONE", L"_CYLINDER",
                         L"_SPHERE", L"_BOX", kUserDefinedCommand});
      return true;
    case kTextCommand: AddFixed(choices, {L"_TEXT", L"_MTEXT", kUserDefinedCommand}); return true;
    case kDimensionCommand:
      AddFixed(choices, {L"_DIMALIGNED", L"_DIMANGULAR", L"_DIMARC", L"_DIMBASELINE", L"_DIMCENTER", L"_DIMCONTINUE",
                         L"_DIMDIAMETER", L"_DIMLINEAR", L"_DIMORDINATE", L"_DIMRADIUS",
                         L"_QDIM", kUserDefinedCommand});
      return true;
    case kTextPlacement: AddFixed(choices, {L"Centered", L"Above", L"Outside", L"JIS"}); return true;
    // The row's setter compares these texts, so a changed spelling here would make it fall through
    // to 1.
    case kDrawingScaleUse: AddFixed(choices, {L"Never", L"Always", L"User Defined"}); return true;
    case kLeaderCommand: AddFixed(choices, {L"_LEADER", kUserDefinedCommand}); return true;
    case kHatchCommand: AddFixed(choices, {L"_HATCH", kUserDefinedCommand}); return true;
    case kSolidCommand: AddFixed(choices, {L"_SOLID", kUserDefinedCommand}); return true;
    case kLeaderType:
      AddFixed(choices, {L"Line with no arrow", L"Spline with no arrow", L"Line with arrow", L"Spline with arrow"});
      return true;
    case kArrowType:
      AddFixed(choices, {L"closed filled", L"dot", L"dot small", L"dot blank", L"origin indicator",
                         L"origin indicator 2", L"open", L"right angle", L"open 30", L"closed", L"dot small blank",
                         L"none", L"oblique", L"box filled", L"box", L"closed blank", L"datum triangle filled",
                         L"datum triangle", L"integral", L"architectural tick"});
      return true;
    // AdjustHatchCommand takes stored type 0 for the user-defined pattern, which is the first
    // entry here.
    case kHatchType: AddFixed(choices, {L"User Defined", L"Predefined", L"Custom"}); return true;
    case kDraftHatchBy: AddFixed(choices, {L"Select Objects", L"Pick Points"}); return true;
    case kMlineJustification: AddFixed(choices, {L"Top", L"Zero", L"Bottom"}); return true;
    // Kinds without choices of their own, such as kNumber and kText, succeed with nothing added.
    default: return true;
  }
}

std::vector<AttributeItem> BuildAttributeItems(const std::vector<Feature*>& features) {
  std::vector<AttributeItem> items;
  // The four general rows are offered for every selection, including an empty or mixed one.
  for (int id : {0, 1, 2, 3}) items.push_back(ItemOf(*FindProperty(id)));
  if (features.empty()) return items;
  // Reads the first feature, so the empty case must have returned before this.
  const int elementClass = features.front()->Symbology.iElementClass;
  const bool oneClass = std::all_of(features.begin(), features.end(), [elementClass](const Feature* feature) {
    return feature->Symbology.iElementClass == elementClass;
  });
  if (!oneClass) return items;
  // One feature drafted otherwise hides the multiline rows for all. Linear features that are all
  // "_MLINE" get 4 + 5 = 9 rows; with a single "_LINE" among them only rows 15 and 16 join the
  // general ones, giving 6.
  const bool mline =
      std::all_of(features.begin(), features.end(), [](const Feature* feature) { return DraftedAsMline(*feature); });
  const auto [first, last] = ClassRowRange(elementClass);
  for (int id = first; id <= last; ++id)
    if (!IsMlineRow(id) || mline) items.push_back(ItemOf(*FindProperty(id)));
  return items;
}

// The dialog -------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CAcadFTEAttributes, CDialog)
  ON_MESSAGE(CLM_GETCOMBOITEMS, &CAcadFTEAttributes::OnGetComboItems)
  ON_MESSAGE(CLM_CELLEDITED, &CAcadFTEAttributes::OnCellEdited)
  ON_MESSAGE(WM_ACAD_KEEPFOCUS, &CAcadFTEAttributes::OnKeepFocus)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CAcadFTEAttributes::CAcadFTEAttributes(CWnd* parent) : CDialog(kTemplate, parent) {}

void CAcadFTEAttributes::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kList, list);
}

BOOL CAcadFTEAttributes::OnInitDialog() {
  SetDialogName(L"QVS:CAcadFTEAttributes");
  SetPersistency(TRUE);
  // The base call runs DoDataExchange, which attaches the list control, so the list may be used
  // only after it.
  CDialog::OnInitDialog();
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  RECT bounds;
  list.GetClientRect(&bounds);
  // The integer division comes before the doubling: a client width of 451 gives 441 / 7 = 63,
  // hence 126. The name column is then fixed at 200 and OnSize stretches the value column.
  const int width = ((bounds.right - bounds.left - 10) / 7) * 2;
  list.InsertColumn(kNameColumn, L"Name", LVCFMT_LEFT, width);
  list.InsertColumn(kActionColumn, L"Action", LVCFMT_LEFT, width);
  list.InsertColumn(kValueColumn, L"Value", LVCFMT_LEFT, width);
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Rows go in at the index of their item, which is what lets EditRow use a row number to index
    // items.
    const int row = list.InsertItem(static_cast<int>(i), items[i].name.GetString());
    list.SetItemText(row, kActionColumn, kActionTexts[AttributeItem::kDoNothing]);
    list.SetItemText(row, kValueColumn, L"");
  }
  // Name and value cannot be typed in place. A value enters through AskValue alone, so it passes
  // the number and length checks.
  list.SetReadOnlyColumn(kNameColumn);
  list.SetReadOnlyColumn(kValueColumn);
  list.SetComboColumn(kActionColumn);
  list.SetColumnWidth(kNameColumn, 200);
  RECT client;
  GetClientRect(&client);
  // Called by hand so the opening layout follows the same rules as a later resize. It must come
  // after the columns exist, as it reads their widths.
  OnSize(SIZE_RESTORED, client.right - client.left, client.bottom - client.top);
  return TRUE;
}

void CAcadFTEAttributes::OnSize(UINT, int cx, int cy) {
  // A size message can arrive before the list control is attached; there is nothing to lay out
  // then.
  if (list.GetSafeHwnd() == nullptr) return;
  // The 103 is the top margin plus the button strip: at a client height of 400 the list is 297
  // high and ends at 300, where the strip begins.
  list.MoveWindow(kMargin, kMargin, cx - 12, cy - 103, TRUE);
  CWnd* accept = GetDlgItem(IDOK);
  CWnd* cancel = GetDlgItem(IDCANCEL);
  if (accept != nullptr && cancel != nullptr) {
    RECT a, c;
    accept->GetWindowRect(&a);
    cancel->GetWindowRect(&c);
    const int aw = a.right - a.left, ah = a.bottom - a.top, cw = c.right - c.left, ch = c.bottom - c.top;
    // Centres both buttons and their gap as one block. With a client width of 600 and buttons 80
    // wide, left is (600 - 170) / 2 = 215 and Cancel starts at 305.
    const int left = (cx - (aw + kButtonGap + cw)) / 2;
    const int stripTop = cy - kButtonStrip;
    accept->MoveWindow(left, stripTop + (kButtonStrip - ah) / 2, aw, ah, TRUE);
    cancel->MoveWindow(left + aw + kButtonGap, stripTop + (kButtonStrip - ch) / 2, cw, ch, TRUE);
  }
  // The value column takes what the other two leave, less 20. With 600 in all and columns of 200
  // and 126 it becomes 254; when nothing is left it keeps its width.
  const int rest = cx - list.GetColumnWidth(kNameColumn) - list.GetColumnWidth(kActionColumn) - 20;
  if (rest > 0) list.SetColumnWidth(kValueColumn, rest);
}

// The result is both the index in items and the list row; -1 means the property was not offered
// for this selection.
int CAcadFTEAttributes::FindItem(int id) const {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].id == id) return static_cast<int>(i);
  return -1;
}

bool CAcadFTEAttributes::FocusInsideDialog() const { return IsInside(CWnd::GetFocus(), this); }

// Answers the list's request for combo entries by filling the caller's string list in place. The
// local variable hides the member of the same name, so the list control cannot be reached by that
// name here.
LRESULT CAcadFTEAttributes::OnGetComboItems(WPARAM column, LPARAM choices) {
  auto* list = reinterpret_cast<CStringList*>(choices);
  if (list == nullptr) return 0;
  list->RemoveAll();
  // The list has been emptied by now, so other columns, or a focus outside the dialog, give a
  // combo without entries.
  if (FocusInsideDialog() && static_cast<int>(column) == kActionColumn)
    for (const wchar_t* text : kActionTexts) list->AddTail(text);
  return 0;
}

LRESULT CAcadFTEAttributes::OnCellEdited(WPARAM controlId, LPARAM info) {
  const auto* edited = reinterpret_cast<const NMLVDISPINFO*>(info);
  if (static_cast<int>(controlId) != kList || edited == nullptr) return 0;
  // An edit reported for the value column is handled like one of the action column: the action is
  // read again and, for Set Value, the value is asked for again.
  if (edited->item.iSubItem == kActionColumn || edited->item.iSubItem == kValueColumn) EditRow(edited->item.iItem);
  return 0;
}

// Changes the cell only; the caller must set the item's action as well, or the two drift apart.
void CAcadFTEAttributes::SetActionCell(int row, int action) {
  list.SetItemText(row, kActionColumn, kActionTexts[action]);
}

// Brings the item in line with its action cell. The cell's text is the source, and text that
// matches neither Reset Toggle nor Set Value counts as Do Nothing.
void CAcadFTEAttributes::EditRow(int row) {
  if (row < 0 || row >= static_cast<int>(items.size())) return;
  AttributeItem& item = items[static_cast<std::size_t>(row)];
  const CString action(list.GetItemText(row, kActionColumn).c_str());
  item.action = action.CompareNoCase(kActionTexts[AttributeItem::kResetToggle]) == 0 ? AttributeItem::kResetToggle
                : action.CompareNoCase(kActionTexts[AttributeItem::kSetValue]) == 0 ? AttributeItem::kSetValue
                                                                                    : AttributeItem::kDoNothing;
  if (item.action != AttributeItem::kSetValue) {
    // Forgets the earlier value along with its display, so a later switch back to Set Value starts
    // empty.
    item.value.Empty();
    list.SetItemText(row, kValueColumn, L"");
    return;
  }
  AskValue(item, row);
}

// Asks for the value of a Set Value row by file picker, choice list or typed text, depending on
// the row. Leaving by any cancel path keeps the item's previous value, and the action stays at Set
// Value.
void CAcadFTEAttributes::AskValue(AttributeItem& item, int row) {
  if (item.kind == kNoValue || item.kind == kDouble) return;
  const int capacity = AttributeValueCapacity(item.id);
  const auto fits = [&](const CString& value) {
    // Measured in characters against the target field; a text exactly as long as the capacity
    // still fits.
    if (capacity == 0 || value.GetLength() <= capacity) return true;
    CString message;
    message.Format(L"The value is too long: at most %d characters are kept for \"%s\".", capacity,
                   item.name.GetString());
    ::MessageBoxW(GetSafeHwnd(), message.GetString(), nullptr, MB_OK);
    return false;
  };
  const auto take = [&](const CString& value, const CString& display) {
    // What is stored and what is shown may differ, as a picked choice can have a display text of
    // its own. ApplyRow works with the stored value.
    item.value = value;
    list.SetItemText(row, kValueColumn, display.GetString());
  };
  // The block library row is of kind kText but names a file, so it branches off to the file picker
  // before the mode is chosen.
  if (item.id == 5) {
    const CString current(list.GetItemText(row, kValueColumn).c_str());
    resbuf* chosen = nullptr;
    if (acedGetFileNavDialog(L"Please select Directory for Blocks", current.GetString(), L"dwg",
                             L"QVS:AcadFTEOptionsDialogSelect", 768, &chosen) != RTNORM)
      return;
    CString path;
    if (chosen != nullptr && chosen->restype == RTSTR && chosen->resval.rstring != nullptr)
      path = chosen->resval.rstring;
    // Released only after the path has been copied into the CString, as the string belongs to the
    // result buffer.
    acutRelRb(chosen);
    if (!path.IsEmpty() && fits(path)) take(path, path);
    return;
  }
  const int mode = AttributeDialogMode(item.kind);
  CAcadFTEAttributesSet setDialog(this);
  setDialog.mode = mode;
  if (mode != CAcadFTEAttributesSet::kNumberMode && mode != CAcadFTEAttributesSet::kTextMode) {
    CStringList choices;
    if (!AttributeChoices(item.kind, choices)) return;
    for (POSITION at = choices.GetHeadPosition(); at != nullptr;) setDialog.choices.AddTail(choices.GetNext(at));
    // Accepting without a pick is treated like cancelling. Only the first chosen value is used.
    if (setDialog.DoModal() != IDOK || setDialog.values.IsEmpty()) return;
    const CString value = setDialog.values.GetHead();
    if (value == kUserDefinedCommand) {
      // A drafting command of the user's own is typed, never stored as the list entry's text.
      CAcadFTEAttributesSet typed(this);
      // A second dialog in text mode takes the command, and its text passes the same length check
      // as a listed one.
      typed.mode = CAcadFTEAttributesSet::kTextMode;
      if (typed.DoModal() != IDOK || typed.typedText.IsEmpty() || !fits(typed.typedText)) return;
      take(typed.typedText, typed.typedText);
      return;
    }
    // Without display texts the value itself is shown in the cell.
    if (fits(value)) take(value, setDialog.displayTexts.IsEmpty() ? value : setDialog.displayTexts.GetHead());
    return;
  }
  if (setDialog.DoModal() != IDOK || setDialog.typedText.IsEmpty()) return;
  const CString text = setDialog.typedText;
  const Property* property = FindProperty(item.id);
  const NumberTakes takes = property != nullptr ? property->takes : NumberTakes::kNotNegative;
  // Both tests must pass: the text has to be a number, and one the row takes. "0" is refused for
  // "Linetype scale", which takes positive numbers only, but accepted for "Hatch angle".
  if (item.kind == kNumber && !(IsNumberText(text, false) && TakesNumber(Number(text), takes))) {
    ::MessageBoxW(GetSafeHwnd(), L"Invalid input!!!", nullptr, MB_OK);
    // A row that already shows a value keeps it and its action after bad input. Only a row without
    // one falls back to Do Nothing, so it does not stand at Set Value with nothing to set.
    if (list.GetItemText(row, kValueColumn).empty()) {
      item.action = AttributeItem::kDoNothing;
      SetActionCell(row, AttributeItem::kDoNothing);
    }
    return;
  }
  if (fits(text)) take(text, text);
}

bool CAcadFTEAttributes::ApplyToFeatures() {
  // Reset first, so the flag speaks for this call alone, even when the function returns early.
  changed_ = false;
  const bool anyAction = std::any_of(items.begin(), items.end(), [](const AttributeItem& item) {
    return item.action == AttributeItem::kResetToggle || item.action == AttributeItem::kSetValue;
  });
  // Without this exit, the keyins of each feature would be updated although no row asks for
  // anything.
  if (!anyAction) return false;
  for (Feature* feature : features) {
    // The general rows run in a fixed order of their own: color, weight, linetype, then layer. The
    // class rows follow in ascending id order, on which the Uniform Scale row depends.
    std::vector<int> ids{1, 3, 2, 0};
    const auto [first, last] = ClassRowRange(feature->Symbology.iElementClass);
    for (int id = first; id <= last; ++id) ids.push_back(id);
    for (int id : ids) {
      // The id list comes from the feature's class, not from the rows shown. In a mixed selection
      // the class rows were never offered, so the lookup gives -1 and they are skipped.
      const int row = FindItem(id);
      if (row >= 0 && ApplyRow(*feature, items[static_cast<std::size_t>(row)])) changed_ = true;
    }
    // Runs once per feature after its rows, so it works on the new field values. It also runs for
    // a feature on which no row took effect.
    feature->UpdateKeyins(10, false);
  }
  return changed_;
}

void CAcadFTEAttributes::OnOK() {
  // The result is not used here: the dialog closes with IDOK whether or not anything changed, and
  // changed_ keeps the answer.
  ApplyToFeatures();
  EndDialog(IDOK);
}
