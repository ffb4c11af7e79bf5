/*
 * Shows the dialog in which the user picks the working drawing's scale and the list of scales
 * allowed beside it, and saves or deletes them in the drawing. Handlers write their change to the
 * shared DrawingScaleState and then call UpdateControls, which sets the controls from that state,
 * so a change that has not reached the state is overwritten. The combo's rows come from the
 * settings, the annotation scales or the border xrefs, depending on the radio buttons.
 * CmdDrawingScale keeps one modeless window in a static pointer, and a window that closes itself
 * moves to a second pointer so that it outlives its own handler.
 */
#include "autocad/branding/drawingscaledlg.h"

#include <memory>
#include <string>

#include "autocad/common/acadgfxblocks.h"
#include "autocad/common/acadgfxunits.h"
#include "autocad/common/acadgfxxrefs.h"
#include "autocad/main/pluginstate.h"
#include "autocad/scan/comcommand.h"
#include "autocad/scan/drawingscalestate.h"
#include "autocad/scan/kndrawingscale.h"
#include "autocad/standards/standardsshared.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbsymtb.h"
#include "platform/ui/acui.h"
#include "platform/ui/templateregistry.h"
#include "platform/win/numtext.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/base/numbers.h"
#include "qvslib/src/ftm/annotationscalename.h"

namespace {

constexpr const wchar_t* kTitle = L"Normwright";
// Stands in the configured command where SendScaleCommand puts the saved number.
constexpr const wchar_t* kScalePlaceholder = L"$(NORMWRIGHT_DRAWING_SCALE)";
// Values of the drawingScaleUseDefault setting. At 0 the combo lists the configured numbers, at
// other values the drawing's annotation scales. Only 2 lets typed text stand and lets a scale
// without a matching annotation scale be saved.
constexpr int kPredefinedScales = 0, kTypedScalesAllowed = 2;
constexpr int kValueColumn = 1;
constexpr int kDropDownWidth = 200;

using Dlg = AcadDrawingScale;

// Buttons tell the dialog when they get the focus, for the focus descriptions.
constexpr DWORD kPush = BS_PUSHBUTTON | BS_NOTIFY | WS_TABSTOP;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | BS_NOTIFY | WS_TABSTOP;
constexpr DWORD kRadio = BS_AUTORADIOBUTTON | BS_NOTIFY | WS_TABSTOP;
constexpr nw::ui::ControlTemplate kControls[] = {
    {Dlg::kApplyScale, L"Button", L"Apply Scale", kCheck, 7, 7, 80, 10},
    {-1, L"Static", L"Scale:", SS_LEFT, 7, 24, 40, 8},
    {Dlg::kScaleCombo, L"ComboBox", L"", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 50, 22, 90, 80},
    {Dlg::kHiddenScale, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER, 50, 22, 90, 12, true},
    {-1, L"Static", L"Scale Label :", SS_LEFT, 7, 40, 45, 8},
    {Dlg::kScaleName, L"Static", L"Scale:", SS_LEFT, 55, 40, 85, 8},
    {Dlg::kUserDefined, L"Button", L"User Defined", kRadio | WS_GROUP, 150, 7, 80, 10},
    {Dlg::kFromBorderRef, L"Button", L"From Border Ref", kRadio, 150, 20, 80, 10},
    {Dlg::kAnnotationScale, L"Button", L"Annotation Scale", kRadio, 150, 33, 80, 10},
    {Dlg::kSaveScale, L"Button", L"Save", kPush | WS_GROUP, 240, 7, 45, 14},
    {Dlg::kDeleteScale, L"Button", L"Delete", kPush, 240, 24, 45, 14},
    {Dlg::kMultipleScales, L"Button", L"Multiple Scales", kCheck, 7, 60, 80, 10},
    {Dlg::kAllowedScales, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 74, 225, 12},
    {Dlg::kSaveAllowed, L"Button", L"Save", kPush, 240, 60, 45, 14},
    {Dlg::kDeleteAllowed, L"Button", L"Delete", kPush, 240, 77, 45, 14},
    {Dlg::kDescription, L"Edit", L"", ES_MULTILINE | ES_READONLY | WS_BORDER, 7, 96, 278, 36},
};
constexpr nw::ui::DialogTemplate kTemplate{Dlg::kTemplateId, L"Drawing Scale", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                           0,
                                           0,
                                           292,
                                           139,
                                           kControls};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, nw::ui::windowAsOpened<AcadDrawingScale>);

// Pairs a control id with the help text that OnControlFocused shows when that control gets the
// focus.
struct FocusText {
  int id;
  const wchar_t* text;
};
constexpr FocusText kFocusTexts[] = {
    {Dlg::kSaveScale, L"Saves the current scale to the drawing file."},
    {Dlg::kDeleteScale, L"Deletes the saved scale from the drawing file."},
    {Dlg::kApplyScale,
     L"Applies the current drawing scale to all scaleable elements (i.e. text, blocks and custom linestyles)."},
    {Dlg::kScaleCombo, L"Defines the current drawing scale to use."},
    {Dlg::kHiddenScale, L"Defines the current drawing scale to use."},
    {Dlg::kUserDefined, L"Use the drawing scale saved in the current drawing file."},
    {Dlg::kFromBorderRef, L"Calculate the drawing scale from the standard border sheets."},
    {Dlg::kAnnotationScale,
     L"Calculate the drawing scale from the standard border block. These are currently undefined."},
    {Dlg::kMultipleScales,
     L"Applies the current allowable scale to all scaleable elements when checking for a feature match. This "
     L"should only be used when there are elements at multiple scales in the drawing."},
    {Dlg::kAllowedScales, L"Defines the allowable multiple drawing scales for this drawing file."},
    {Dlg::kSaveAllowed, L"Saves the currently allowed multiple scales to the drawing file."},
    {Dlg::kDeleteAllowed, L"Deletes the saved multiple scales from the drawing file."},
};

// The order is that of AllowedControls::enabled: remembering and restoring both index this array
// with 0 to 3, so a new control needs a wider array there and new loop limits.
constexpr int kAllowedControlIds[] = {Dlg::kMultipleScales, Dlg::kAllowedScales, Dlg::kSaveAllowed,
                                      Dlg::kDeleteAllowed};

const nw::plugin::PluginSettings& Settings() { return nw::plugin::Plugin().settings; }

// Five decimals serve for matching as well as display: UpdateControls finds the current scale's
// row by comparing these texts, so row values and the current scale must both pass through here.
// 48.000001 and 48 both give "48.00000" and count as the same row.
CString Format5(double value) {
  CString text;
  text.Format(L"%.5f", value);
  return text;
}

CString WindowText(const CWnd& window) { return CString(window.windowText().c_str()); }

// Owns the modeless window; null means none is open. The reference lets callers move the window
// out or reset it.
std::unique_ptr<AcadDrawingScale>& WindowReference() {
  static std::unique_ptr<AcadDrawingScale> window;
  return window;
}

// A window closed from inside its own handler is freed at the next open or close.
std::unique_ptr<AcadDrawingScale>& ClosedWindow() {
  static std::unique_ptr<AcadDrawingScale> window;
  return window;
}

// Carries the request into the application context and the result back through a void pointer.
// Since created starts false, a callback that never ran reads as a failure.
struct ScaleCreation {
  CString name;
  double ratio = 0;
  bool created = false;
};

// The data must point to a ScaleCreation that lives until the call is done; the caller keeps it on
// its stack.
void CreateScaleInApplicationContext(void* data) {
  auto* creation = static_cast<ScaleCreation*>(data);
  creation->created = AcadGfxAddAnnotationScaleToWorkingDatabase(creation->name, creation->ratio, true);
}

}  // namespace

// Takes the annotation ratio, the reciprocal of the drawing scale: a drawing scale of 50 is passed
// as 0.02.
CString AnnotationScaleNameFor(double r) { return AcadGfxMakeAnnotationScaleName(r); }

// The focus ranges cover the ids from kDeleteScale to kSaveScale, so a control numbered outside
// them gets no description. Buttons, edits and the combo each need their own entry because their
// focus notifications have different codes.
BEGIN_MESSAGE_MAP(AcadDrawingScale, CDialog)
ON_WM_SHOWWINDOW()
ON_WM_CLOSE()
ON_BN_CLICKED(AcadDrawingScale::kUserDefined, &AcadDrawingScale::OnSourceChosen)
ON_BN_CLICKED(AcadDrawingScale::kFromBorderRef, &AcadDrawingScale::OnSourceChosen)
ON_BN_CLICKED(AcadDrawingScale::kAnnotationScale, &AcadDrawingScale::OnFollowChosen)
ON_BN_CLICKED(AcadDrawingScale::kApplyScale, &AcadDrawingScale::OnApplyScale)
ON_BN_CLICKED(AcadDrawingScale::kMultipleScales, &AcadDrawingScale::OnMultipleScales)
ON_CBN_SELCHANGE(AcadDrawingScale::kScaleCombo, &AcadDrawingScale::OnComboRowChosen)
ON_CBN_EDITCHANGE(AcadDrawingScale::kScaleCombo, &AcadDrawingScale::OnComboTyped)
ON_EN_KILLFOCUS(AcadDrawingScale::kAllowedScales, &AcadDrawingScale::OnAllowedScalesLeft)
ON_BN_CLICKED(AcadDrawingScale::kSaveScale, &AcadDrawingScale::OnSaveScale)
ON_BN_CLICKED(AcadDrawingScale::kDeleteScale, &AcadDrawingScale::OnDeleteScale)
ON_BN_CLICKED(AcadDrawingScale::kSaveAllowed, &AcadDrawingScale::OnSaveAllowed)
ON_BN_CLICKED(AcadDrawingScale::kDeleteAllowed, &AcadDrawingScale::OnDeleteAllowed)
ON_CONTROL_RANGE(BN_SETFOCUS, AcadDrawingScale::kDeleteScale, AcadDrawingScale::kSaveScale,
                 &AcadDrawingScale::OnControlFocused)
ON_CONTROL_RANGE(EN_SETFOCUS, AcadDrawingScale::kDeleteScale, AcadDrawingScale::kSaveScale,
                 &AcadDrawingScale::OnControlFocused)
ON_CONTROL_RANGE(CBN_SETFOCUS, AcadDrawingScale::kScaleCombo, AcadDrawingScale::kScaleCombo,
                 &AcadDrawingScale::OnControlFocused)
ON_MESSAGE(WM_ACAD_KEEPFOCUS, &AcadDrawingScale::OnKeepFocus)
END_MESSAGE_MAP()

AcadDrawingScale::AcadDrawingScale(CWnd* parent) : CDialog(kTemplate, parent) {}

void AcadDrawingScale::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, kSaveAllowed, saveAllowed_);
  DDX_Control(dx, kDeleteAllowed, deleteAllowed_);
  DDX_Control(dx, kMultipleScales, multipleScales_);
  DDX_Control(dx, kAllowedScales, allowedScales_);
  DDX_Control(dx, kHiddenScale, hiddenScale_);
  DDX_Control(dx, kApplyScale, applyScale_);
  DDX_Control(dx, kDeleteScale, deleteScale_);
  DDX_Control(dx, kSaveScale, saveScale_);
  DDX_Control(dx, kScaleCombo, scaleCombo_);
  DDX_Control(dx, kDescription, description_);
}

// The order matters: the state is refreshed before controls show it, the border xrefs are
// collected before their button is enabled, and a radio button is checked before FillScaleCombo
// reads it.
BOOL AcadDrawingScale::OnInitDialog() {
  SetDialogName(L"QVS:AcadDrawingScale");
  SetPersistency(TRUE);
  RefreshDrawingScaleState();
  // The base call runs DoDataExchange, so the control members can be used only after it.
  CDialog::OnInitDialog();
  if (AcDbDatabase* drawing = acdbHostApplicationServices()->workingDatabase()) {
    const ACHAR* path = nullptr;
    // A drawing without a file name leaves the template's caption in place.
    if (drawing->getFilename(path) == Acad::eOk && path != nullptr && *path != L'\0')
      SetWindowText(GetPathFileName(path).GetString());
  }
  CollectBorderReferences();
  GetDlgItem(kFromBorderRef)->EnableWindow(borderReferences.empty() ? FALSE : TRUE);
  GetDlgItem(kAnnotationScale)->EnableWindow(TRUE);
  CheckRadioButton(kUserDefined, kAnnotationScale, kUserDefined);
  FillScaleCombo();
  // Checked after the fill, because FillScaleCombo adds no rows for this button; the combo thus
  // keeps the user-defined rows while the annotation scale is followed.
  if (GetDrawingScaleState().followAnnotationScale != 0)
    CheckRadioButton(kUserDefined, kAnnotationScale, kAnnotationScale);
  UpdateControls();
  return TRUE;
}

void AcadDrawingScale::OnShowWindow(BOOL show, UINT) {
  if (show) UpdateControls();
}

// Keeps, for each resolved xref named in the borderSheets setting, its path and the X scale of its
// first direct reference. A border inserted at 48 gives a drawing scale of 48. Without a working
// drawing the list stays empty.
void AcadDrawingScale::CollectBorderReferences() {
  borderReferences.clear();
  AcDbDatabase* drawing = acdbHostApplicationServices()->workingDatabase();
  std::vector<AcDbObjectId> resolved, unresolved;
  if (drawing == nullptr || !AcadGfxGetXrefBlockIds(drawing, resolved, unresolved)) return;
  const CString sheets(Settings().borderSheets.c_str());
  for (const AcDbObjectId& blockId : resolved) {
    AcDbBlockTableRecord* block = nullptr;
    if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk) continue;
    // The path is copied into a CString here because the block is closed before the path is used.
    const CString path(block->pathName().c_str());
    std::vector<AcDbObjectId> references;
    block->getBlockReferenceIds(references, true);
    block->close();
    if (path.IsEmpty() || references.empty() || !BorderSheetListNames(sheets, path)) continue;
    const double factor = AcadGfxGetBlockReferenceScale(references.front()).sx;
    // A zero or negative factor, such as that of a mirrored insertion, cannot serve as a drawing
    // scale.
    if (factor > 0) borderReferences.emplace_back(path, factor);
  }
}

// Rebuilds the rows for the checked radio button: column 0 holds the name, column 1 the scale as
// five-decimal text. The second column is the one displayed, so the edit part shows a number.
void AcadDrawingScale::FillScaleCombo() {
  scaleCombo_.ResetContent();
  scaleCombo_.Reset();
  scaleCombo_.columnCount = 2;
  scaleCombo_.displayColumn = kValueColumn;
  scaleCombo_.droppedWidth = kDropDownWidth;
  const auto addRow = [&](const CString& name, double value) {
    const int row = scaleCombo_.AddItem(name);
    scaleCombo_.SetItemText(row, kValueColumn, Format5(value));
  };
  if (IsDlgButtonChecked(kUserDefined) == BST_CHECKED) {
    if (Settings().drawingScaleUseDefault != kPredefinedScales) {
      // An annotation factor is paper over drawing units, so its reciprocal is listed: 0.02
      // becomes "50.00000". The test for a positive factor also keeps the division from meeting
      // zero.
      for (const AnnotationScaleEntry& scale :
           AcadGfxListAnnotationScales(acdbHostApplicationServices()->workingDatabase()))
        if (!scale.name.IsEmpty() && scale.factor > 0) addRow(scale.name, 1 / scale.factor);
      return;
    }
    // The setting may be written in brackets, which are cut off before parsing. A value of 50
    // gives the row "1:50.00000".
    CString values(Settings().drawingScaleValues.c_str());
    values.Trim(L"[]");
    for (double value : ParseNumberList(values)) addRow(L"1:" + Format5(value), value);
    return;
  }
  if (IsDlgButtonChecked(kFromBorderRef) == BST_CHECKED) {
    for (const auto& [path, factor] : borderReferences) {
      CString name = GetPathFileName(path);
      name.Replace(L".", L" xref");
      addRow(name, factor);
    }
    // Choosing the border source takes the first border's scale as the current one at once,
    // without waiting for a row to be picked.
    if (!borderReferences.empty()) {
      GetDrawingScaleState().currentScale = borderReferences.front().second;
      scaleCombo_.SetCurSel(0);
    }
  }
}

// Changes controls only, never the state, so it can be called after any state change. Handlers
// that want a control enabled differently must set it after this call.
void AcadDrawingScale::UpdateControls() {
  DrawingScaleState& state = GetDrawingScaleState();
  applyScale_.SetCheck(state.apply != 0 ? BST_CHECKED : BST_UNCHECKED);
  multipleScales_.SetCheck(state.multipleScales != 0 ? BST_CHECKED : BST_UNCHECKED);
  const CString current = Format5(state.CurrentScale());
  scaleCombo_.SetWindowText(current.GetString());
  hiddenScale_.SetWindowText(current.GetString());

  // This is the value Save would write. While the annotation scale is followed it is the marker,
  // so a change of the followed number alone does not count as unsaved.
  const double stored = state.followAnnotationScale != 0 ? kFollowAnnotationScale : state.CurrentScale();
  // A saved scale is locked until deleted. With 48 saved and 96 current, Save and the combo are
  // enabled and Delete is not; once both are 48 it is the other way round. The doubles are
  // compared exactly, not by their five-decimal text.
  const bool scaleChanged = state.apply != 0 && state.savedScale != stored;
  // The lists are compared as text, so the same numbers written differently count as a change.
  const bool listChanged =
      state.multipleScales != 0 && state.allowedScalesText.CompareNoCase(state.savedAllowedScalesText.GetString()) != 0;
  saveScale_.EnableWindow(scaleChanged);
  scaleCombo_.EnableWindow(scaleChanged);
  deleteScale_.EnableWindow(state.apply != 0 && !scaleChanged);
  saveAllowed_.EnableWindow(listChanged);
  deleteAllowed_.EnableWindow(state.multipleScales != 0 && !listChanged);
  allowedScales_.SetWindowText(state.allowedScalesText.GetString());
  allowedScales_.EnableWindow(listChanged);
  GetDlgItem(kUserDefined)->EnableWindow(state.apply != 0);
  GetDlgItem(kAnnotationScale)->EnableWindow(state.apply != 0);
  GetDlgItem(kFromBorderRef)->EnableWindow(state.apply != 0 && !borderReferences.empty());

  // The first row with the same five-decimal value names the scale; a scale that is in no row
  // keeps "<Custom>".
  CString name = L"<Custom>";
  for (int row = 0; row < scaleCombo_.GetCount(); ++row) {
    if (scaleCombo_.GetItemText(row, kValueColumn).CompareNoCase(current.GetString()) == 0) {
      name = scaleCombo_.GetItemText(row, 0);
      break;
    }
  }
  GetDlgItem(kScaleName)->SetWindowText(name.GetString());
}

void AcadDrawingScale::OnSourceChosen() {
  GetDrawingScaleState().followAnnotationScale = 0;
  // The fill comes before UpdateControls because it can set the current scale and supplies the
  // rows in which the label is looked up.
  FillScaleCombo();
  UpdateControls();
}

// Leaves the combo's rows as they are, since the annotation source has none of its own.
void AcadDrawingScale::OnFollowChosen() {
  GetDrawingScaleState().followAnnotationScale = 1;
  UpdateControls();
}

void AcadDrawingScale::OnApplyScale() {
  DrawingScaleState& state = GetDrawingScaleState();
  state.apply = applyScale_.GetCheck() == BST_CHECKED ? 1 : 0;
  // With scaling switched off the drawing counts as full size.
  if (state.apply == 0) state.currentScale = 1.0;
  UpdateControls();
}

void AcadDrawingScale::OnMultipleScales() {
  const bool checked = multipleScales_.GetCheck() == BST_CHECKED;
  GetDrawingScaleState().multipleScales = checked ? 1 : 0;
  UpdateControls();
  // UpdateControls enables the list only if it differs from the saved one. A user who has just
  // ticked the box must be able to edit an unchanged list too, so both controls are enabled
  // afterwards.
  if (checked) {
    allowedScales_.EnableWindow(TRUE);
    saveAllowed_.EnableWindow(TRUE);
  }
}

// Takes the chosen row's value as the current scale. An empty, unreadable or zero value leaves the
// scale as it was, but the list and controls are still brought up to date.
void AcadDrawingScale::OnComboRowChosen() {
  DrawingScaleState& state = GetDrawingScaleState();
  const int row = scaleCombo_.GetCurSel();
  const CString value = scaleCombo_.GetItemText(row, kValueColumn);
  double number = 0;
  if (!value.IsEmpty() && ParseDouble(value, &number) && number != 0) {
    // While following, the number comes from the drawing's annotation scale, so the row's name is
    // used to switch that as well.
    if (state.followAnnotationScale != 0) AcadGfxSetAnnotationScaleByName(scaleCombo_.GetItemText(row, 0));
    state.currentScale = number;
  }
  CString allowed = WindowText(allowedScales_);
  if (multipleScales_.GetCheck() == BST_CHECKED)
    MergeScaleIntoList(allowed, state.currentScale, state.allowedScaleValues);
  allowedScales_.SetWindowText(allowed.GetString());
  // Stored before UpdateControls, which writes the edit again from this text.
  state.allowedScalesText = allowed;
  UpdateControls();
}

// The notification arrives after the edit has changed, so typing is undone by writing the current
// scale back, unless the setting permits typed scales.
void AcadDrawingScale::OnComboTyped() {
  if (Settings().drawingScaleUseDefault != kTypedScalesAllowed)
    scaleCombo_.SetWindowText(Format5(GetDrawingScaleState().CurrentScale()).GetString());
}

// Merges the current scale into the typed list. Clicking Save moves the focus before the click is
// reported, so OnSaveAllowed already reads the merged text.
void AcadDrawingScale::OnAllowedScalesLeft() {
  DrawingScaleState& state = GetDrawingScaleState();
  CString allowed = WindowText(allowedScales_);
  MergeScaleIntoList(allowed, state.CurrentScale(), state.allowedScaleValues);
  allowedScales_.SetWindowText(allowed.GetString());
  state.allowedScalesText = allowed;
}

// Must run before the state is refreshed. The text is taken from the edit itself, so that typing
// not yet saved survives saving or deleting the scale.
AcadDrawingScale::AllowedControls AcadDrawingScale::RememberAllowedControls() {
  AllowedControls remembered{GetDrawingScaleState().multipleScales, WindowText(allowedScales_), {}};
  for (int i = 0; i < 4; ++i) remembered.enabled[i] = GetDlgItem(kAllowedControlIds[i])->IsWindowEnabled() != FALSE;
  return remembered;
}

// Puts back only the enabled flags, and must follow UpdateControls, which sets them too. The
// callers return the text and the multiple-scales flag to the state themselves.
void AcadDrawingScale::RestoreAllowedControls(const AllowedControls& remembered) {
  for (int i = 0; i < 4; ++i) GetDlgItem(kAllowedControlIds[i])->EnableWindow(remembered.enabled[i]);
}

// Needs a nonzero g; OnSaveScale has checked it with IsDrawingScale. A scale of 50 looks for the
// ratio 0.02 and returns without change if the drawing already has it.
void AcadDrawingScale::CreateAnnotationScaleFor(double g) {
  const double r = 1 / g;
  if (!AcadGfxFindAnnotationScaleInWorkingDatabase(r, true).IsEmpty()) return;
  // The creation runs in the host's application context; its result says whether it is there,
  // so no wait is needed before the combo gets the new row.
  ScaleCreation creation{AnnotationScaleNameFor(r), r, false};
  acDocManager->executeInApplicationContext(CreateScaleInApplicationContext, &creation);
  if (!creation.created) {
    ::MessageBox(adsw_acadMainWnd(), L"Can not create new annotation scale!!!", nullptr, MB_OK);
    return;
  }
  const int row = scaleCombo_.AddItem(creation.name);
  // The row holds g rather than the ratio, in the same format as the others, so that
  // UpdateControls finds the new name.
  scaleCombo_.SetItemText(row, kValueColumn, Format5(g));
  UpdateControls();
}

// Checks the typed number first, so that a refused scale leaves drawing and state untouched. The
// allowed list is remembered at the start and put back after the refresh.
void AcadDrawingScale::OnSaveScale() {
  DrawingScaleState& state = GetDrawingScaleState();
  const AllowedControls remembered = RememberAllowedControls();
  CString typed = WindowText(scaleCombo_);
  typed.Trim();
  double g = 0;
  if (!ParseDouble(typed, &g) || !IsDrawingScale(g)) {
    ::MessageBox(GetSafeHwnd(), L"Invalid input for active scale", kTitle, MB_OK | MB_ICONERROR);
    return;
  }
  // Unless typed scales are allowed, the drawing must already have an annotation scale with the
  // reciprocal ratio, for example 0.02 for 50.
  if (Settings().drawingScaleUseDefault != kTypedScalesAllowed &&
      AcadGfxFindAnnotationScaleInWorkingDatabase(1 / g, true).IsEmpty()) {
    ::MessageBox(adsw_acadMainWnd(),
                 L"Current configuration(_NORMWRIGHT_DRAWINGSCALE_USE_DEFAULT) \r\ndoes not allow creating/using  "
                 L"custom scales.",
                 kTitle, MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (state.followAnnotationScale != 0) CreateAnnotationScaleFor(g);
  state.currentScale = g;
  // While following, the marker is saved instead of the number, so the drawing records the choice
  // to follow and not the scale of the moment.
  SetSavedDrawingScale(nullptr, state.followAnnotationScale != 0 ? kFollowAnnotationScale : g);
  RefreshDrawingScaleState();
  state.multipleScales = remembered.multipleScales;
  state.allowedScalesText = remembered.text;
  // The result is not needed: the scale is already saved, and a bad list only brings up its
  // message.
  StoreAllowedScales(remembered.text);
  UpdateControls();
  RestoreAllowedControls(remembered);
  // Sent last, when the scale is saved and the dialog is up to date.
  SendScaleCommand(g);
}

// Parses the text, saves the list in the drawing and fills the state's allowedScaleValues. On text
// that cannot be used it tells the user and returns false; the state's list texts are left to the
// caller.
bool AcadDrawingScale::StoreAllowedScales(const CString& text) {
  if (SetSavedAllowedScalesFromText(text, GetDrawingScaleState().allowedScaleValues)) return true;
  ::MessageBox(GetSafeHwnd(), L"Invalid input for allowed scales", kTitle, MB_OK | MB_ICONERROR);
  return false;
}

void AcadDrawingScale::SendScaleCommand(double g) {
  CString command(Settings().drawingScaleCommand.c_str());
  if (command.IsEmpty()) return;
  // The saved number, not the typed text, goes into the command line.
  command.Replace(kScalePlaceholder, CString(nw::formatDoubleShortest(g).c_str()).GetString());
  // The newline acts as Enter and makes the command line run the text.
  SendComCommand(command + L"\n");
}

// Removing the saved scale takes the saved list with it, so the remembered list is stored again
// afterwards, unless it is empty.
void AcadDrawingScale::OnDeleteScale() {
  DrawingScaleState& state = GetDrawingScaleState();
  const AllowedControls remembered = RememberAllowedControls();
  RemoveSavedDrawingScale();
  RefreshDrawingScaleState();
  state.multipleScales = remembered.multipleScales;
  state.allowedScalesText = remembered.text;
  if (!remembered.text.IsEmpty()) StoreAllowedScales(remembered.text);
  UpdateControls();
  RestoreAllowedControls(remembered);
}

void AcadDrawingScale::OnSaveAllowed() {
  DrawingScaleState& state = GetDrawingScaleState();
  const CString text = WindowText(allowedScales_);
  // An invalid list ends here, before the state's texts change, so the dialog still shows it as
  // unsaved.
  if (!StoreAllowedScales(text)) return;
  state.allowedScalesText = text;
  state.savedAllowedScalesText.Empty();
  // The saved text is built from the parsed values and not copied from the edit.
  FormatSavedScaleList(state.savedAllowedScalesText, state.allowedScaleValues);
  // The values are new, so the state chooses its scale again before the controls show it.
  state.ChooseScale();
  UpdateControls();
  allowedScales_.SetWindowText(text.GetString());
}

void AcadDrawingScale::OnDeleteAllowed() {
  DrawingScaleState& state = GetDrawingScaleState();
  RemoveSavedDrawingScale();
  // The scale was removed along with the list and is written back from the state, which still
  // holds it. The second test lets the follow marker through, which need not be positive.
  if (state.savedScale > 0 || state.savedScale == kFollowAnnotationScale)
    SetSavedDrawingScale(nullptr, state.savedScale);
  state.allowedScalesText.Empty();
  state.savedAllowedScalesText.Empty();
  state.multipleScales = 0;
  FormatSavedScaleList(state.savedAllowedScalesText, state.allowedScaleValues);
  state.ChooseScale();
  UpdateControls();
}

// A control without an entry in the table leaves the previous description standing.
void AcadDrawingScale::OnControlFocused(UINT id) {
  for (const FocusText& focus : kFocusTexts)
    if (focus.id == static_cast<int>(id)) description_.SetWindowText(focus.text);
}

// AutoCAD asks a modeless dialog this before taking the focus back; TRUE keeps the keystrokes in
// the dialog.
LRESULT AcadDrawingScale::OnKeepFocus(WPARAM, LPARAM) { return TRUE; }

// Left empty so that Enter does not close the dialog, as the base class would.
void AcadDrawingScale::OnOK() {}

void AcadDrawingScale::OnCancel() { Finish(); }

void AcadDrawingScale::OnClose() { Finish(); }

// The end of Cancel, Escape and the close box. A modal dialog must end through EndDialog, a
// modeless one by destroying its window.
void AcadDrawingScale::Finish() {
  if (modal) {
    EndDialog(IDCANCEL);
    return;
  }
  auto& window = WindowReference();
  // Ownership moves before the window is destroyed: the slot is free for the next CmdDrawingScale,
  // while this object stays alive until its handler returns.
  if (window.get() == this) ClosedWindow() = std::move(window);
  DestroyWindow();
}

// Null while no modeless window is open; the pointer is not the caller's to delete.
AcadDrawingScale* DrawingScaleWindow() { return WindowReference().get(); }

// Frees the objects at once, so it must not be called from one of the window's own handlers.
void CloseDrawingScaleWindow() {
  if (auto& window = WindowReference()) {
    // The window may already be gone while the object remains, so the handle is checked first.
    if (window->GetSafeHwnd() != nullptr) window->DestroyWindow();
    window.reset();
  }
  ClosedWindow().reset();
}

// Opens the window, or shows the one already open, so that there are never two modeless windows on
// the shared state.
void CmdDrawingScale() {
  auto& window = WindowReference();
  if (window) {
    window->ShowWindow(SW_SHOWNORMAL);
    return;
  }
  ClosedWindow().reset();
  window = std::make_unique<AcadDrawingScale>(CWnd::FromHandle(adsw_acadMainWnd()));
  if (!window->CreateModeless(CWnd::FromHandle(adsw_acadMainWnd()))) {
    // Dropped on failure; otherwise the next command would find an object without a window and try
    // to show it.
    window.reset();
    return;
  }
  window->ShowWindow(SW_SHOW);
}
