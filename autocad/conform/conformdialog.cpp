// The Conform dialog's model: resource, members, reset, layout, data exchange and the end of a
// conform run.
#include "autocad/conform/conformdialog.h"

#include <exception>

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxlayouts.h"
#include "autocad/common/drawingchangewatch.h"
#include "autocad/common/editorsavewatch.h"
#include "autocad/common/switchbitmaps.h"
#include "autocad/conform/conformdataset.h"
#include "autocad/conform/conformservices.h"
#include "autocad/main/reactors.h"
#include "autocad/scan/analysisengine.h"
#include "autocad/tools/conformwindowcorner.h"
#include "autocad/tools/toolsdisplay.h"
#include "platform/cad/dbapserv.h"
#include "platform/ui/ddx.h"
#include "platform/ui/templateregistry.h"
#include "qvslib/src/ftm/featuretable.h"

namespace {

using Dialog = AcadConformDialog;

constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
// There is no WS_TABSTOP here, so the Tab key passes over the read-only text boxes.
constexpr DWORD kReadOnlyText = ES_MULTILINE | ES_READONLY | WS_BORDER | WS_VSCROLL;

// The four numbers are x, y, width and height in dialog units. The button column steps by 17, a
// height of 14 and a gap of 3, so its last button, at 194, ends at 208. A button added to the
// column needs another 17 units.
constexpr nw::ui::ControlTemplate kControls[] = {
    {Dialog::kMessageEdit, L"Edit", L"", kReadOnlyText, 7, 7, 190, 86},
    {Dialog::kStartButton, L"Button", L"&Start", kButton, 203, 7, 57, 14},
    {Dialog::kNextButton, L"Button", L"&Next", kButton, 203, 24, 57, 14},
    {Dialog::kUndoButton, L"Button", L"Undo", kButton, 203, 41, 57, 14},
    {Dialog::kUndoAllButton, L"Button", L"Undo All", kButton, 203, 58, 57, 14},
    {Dialog::kIgnoreButton, L"Button", L"&Ignore", kButton, 203, 75, 57, 14},
    {Dialog::kIgnoreAllButton, L"Button", L"Ignore All", kButton, 203, 92, 57, 14},
    {Dialog::kChangeButton, L"Button", L"&Change", kButton, 203, 109, 57, 14},
    {Dialog::kChangeAllButton, L"Button", L"Change &All", kButton, 203, 126, 57, 14},
    {Dialog::kHideButton, L"Button", L"Hide ->", kButton, 203, 143, 57, 14},
    {Dialog::kZoomButton, L"Button", L"Zoom Out ->", kButton, 203, 160, 57, 14},
    {Dialog::kWatermarkButton, L"Button", L"Watermark", kButton, 203, 177, 57, 14},
    {Dialog::kSuggestButton, L"Button", L"Su&ggest", kButton, 203, 194, 57, 14},
    {-1, L"Static", L"Change to:", SS_LEFT, 7, 99, 40, 8},
    {Dialog::kChangeToEdit, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 48, 97, 128, 12},
    {Dialog::kClearButton, L"Button", L"4189|Clear", kButton, 179, 97, 18, 12},
    {Dialog::kSuggestionList, L"SysListView32", L"List1",
     LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 7, 113, 190, 98},
    // The preview panel, hidden until shown, under the list and left of the buttons: the list
    // then ends above it and the chosen feature's text keeps its lower half, below it.
    {Dialog::kExistingLabel, L"Static", L"Existing feature", SS_LEFT, 7, 190, 92, 8},
    {Dialog::kReplacementLabel, L"Static", L"Replacement feature", SS_LEFT, 102, 190, 95, 8},
    {Dialog::kExistingBitmap, L"Static", L"", SS_BITMAP, 7, 200, 50, 50},
    {Dialog::kReplacementBitmap, L"Static", L"", SS_BITMAP, 102, 200, 50, 50},
    {Dialog::kExistingInfo, L"Edit", L"", kReadOnlyText, 59, 200, 40, 50},
    {Dialog::kReplacementInfo, L"Edit", L"", kReadOnlyText, 154, 200, 43, 50},
    {Dialog::kChosenLabel, L"Static", L"Chosen Feature:", SS_LEFT, 7, 215, 120, 8},
    {Dialog::kChosenInfo, L"Edit", L"", kReadOnlyText, 7, 225, 253, 76},
    {Dialog::kIgnoreOffLayersCheck, L"Button", L"Ignore entities on OFF layers", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 306,
     140, 10},
    {Dialog::kInfoLink, L"Static", L"Conform Info", SS_NOTIFY, 203, 318, 57, 8},
};

// The size leaves the same margin of 7 at the right and the bottom: the buttons end at 203 + 57 =
// 260 of 267, the info link at 318 + 8 = 326 of 333.
constexpr nw::ui::DialogTemplate kTemplate{Dialog::kTemplateId,
                                           L"Conform",
                                           WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT,
                                           0,
                                           0,
                                           267,
                                           333,
                                           kControls,
                                           L"MS Sans Serif",
                                           8,
                                           Dialog::kMenuId};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, nw::ui::windowAsOpened<Dialog>);

// Anchor codes of the resizable layout.
constexpr int kFollowRight = 4;
// The codes combine as bits: 5 is kFollowRight (4) plus 1, 9 is kFollowBottom (8) plus the same 1,
// 12 is 4 plus 8, and 15 sets all four.
constexpr int kStretchHorizontally = 5;
constexpr int kFollowBottom = 8;
constexpr int kFollowBottomLeft = 9;
constexpr int kFollowBottomRight = 12;
constexpr int kStretchBoth = 15;

// Start is left out on purpose of the list's use: DisableActionButtons must leave it enabled so
// that another run can begin. The Clear button is not here either; ForgetAnalysis disables it
// itself.
constexpr int kActionButtons[] = {Dialog::kNextButton,     Dialog::kUndoButton,      Dialog::kUndoAllButton,
                                  Dialog::kIgnoreButton,   Dialog::kIgnoreAllButton, Dialog::kChangeButton,
                                  Dialog::kChangeAllButton, Dialog::kHideButton,     Dialog::kZoomButton,
                                  Dialog::kWatermarkButton, Dialog::kSuggestButton};

}  // namespace

// One flag for the whole process, returned by reference so that callers can set it. While it is
// set, EndConform and its helpers leave the drawing's display and layout alone.
bool& DrawingGoneFlag() {
  static bool gone = false;
  return gone;
}

// Each command string ends in a newline, which enters the expression at the command line. The undo
// strings "M" and "B" belong together: "B" goes back to the mark that "M" set.
AcadConformDialog::AcadConformDialog(CWnd* parent)
    : CDialog(kTemplate, parent),
      m_undoMarkCmd(L"(command \"_undo\" \"M\")\n"),
      m_zoomExtentsCmd(L"(command \"_zoom\" \"extents\")\n"),
      m_undoOneCmd(L"(command \"_undo\" \"1\")\n"),
      m_reloadXrefsCmd(L"(command \"-xref\" \"r\" \"*\")\n"),
      m_undoBackCmd(L"(command \"_undo\" \"B\")\n") {
  RegisterMenu();
  ResetConformState();
}

AcadConformDialog::~AcadConformDialog() {
  // The flag has to be set before the join, or FinishIdleWait would wait until the document takes
  // input. The join itself cannot be left out, because destroying a std::thread that is still
  // joinable ends the process.
  m_idleWaitCancelled = true;
  FinishIdleWait();
  ReleaseGroupMaps();
  m_tables.clear();
}

void AcadConformDialog::SetEngine(AnalysisEngine* engine, Commands* commands) {
  m_engine = engine;
  m_commands = commands;
}

// This only forgets state and changes nothing in the drawing. m_entitiesHidden goes false without
// showing an entity, and the layer ids are dropped without switching a layer back, so after a run
// PutBackDrawingDisplay has to come first.
void AcadConformDialog::ResetConformState() {
  m_ignoreOffLayers = false;
  m_checkDrawingSettings = true;
  m_changeTo.Empty();
  m_startLayout.Empty();
  m_drawingPath.Empty();
  m_lastAction = kConformNone;
  m_entitiesHidden = false;
  m_zoomedIn = false;
  m_noneIgnored = true;
  m_analyseXrefs = false;
  m_offLayerIds.reset();
  m_frozenLayerIds.reset();
  m_previewWindow = nullptr;
  m_fileNameFixPending = false;
  m_fileNameIgnored = false;
  DrawingGoneFlag() = false;
}

void AcadConformDialog::SetupLayout() {
  m_layout.Clear();
  m_layout.AddControl(*this, kMessageEdit, kStretchHorizontally);
  for (int id : {kStartButton, kNextButton, kUndoButton, kUndoAllButton, kIgnoreButton, kIgnoreAllButton,
                 kChangeButton, kChangeAllButton, kHideButton, kZoomButton, kWatermarkButton, kSuggestButton,
                 kClearButton})
    m_layout.AddControl(*this, id, kFollowRight);
  m_layout.AddControl(*this, kChangeToEdit, kStretchHorizontally);
  // The list takes up added height, so the controls registered below it follow the bottom edge,
  // while the buttons beside it move sideways only.
  m_layout.AddControl(*this, kSuggestionList, kStretchBoth);
  for (int id : {kExistingLabel, kExistingBitmap, kExistingInfo, kChosenLabel})
    m_layout.AddControl(*this, id, kFollowBottomLeft);
  for (int id : {kReplacementLabel, kReplacementBitmap, kReplacementInfo, kInfoLink})
    m_layout.AddControl(*this, id, kFollowBottomRight);
  m_layout.AddControl(*this, kIgnoreOffLayersCheck, kFollowBottom);
}

void AcadConformDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kChosenLabel, m_chosenLabel);
  DDX_Control(dx, kChosenInfo, m_chosenInfo);
  DDX_Control(dx, kZoomButton, m_zoomButton);
  DDX_Control(dx, kNextButton, m_nextButton);
  DDX_Control(dx, kUndoButton, m_undoButton);
  DDX_Control(dx, kUndoAllButton, m_undoAllButton);
  DDX_Control(dx, kIgnoreAllButton, m_ignoreAllButton);
  DDX_Control(dx, kIgnoreButton, m_ignoreButton);
  DDX_Control(dx, kHideButton, m_hideButton);
  DDX_Control(dx, kChangeAllButton, m_changeAllButton);
  DDX_Control(dx, kChangeButton, m_changeButton);
  DDX_Control(dx, kWatermarkButton, m_watermarkButton);
  DDX_Control(dx, kSuggestButton, m_suggestButton);
  DDX_Control(dx, kSuggestionList, m_list);
  // DDX_Text works on a std::wstring, so the text goes through a local copy and back. When the
  // exchange fills the controls, the copy back leaves the member with the value it had.
  std::wstring message(m_message.GetString());
  DDX_Text(dx, kMessageEdit, message);
  m_message = CString(message);
  DDX_Control(dx, kInfoLink, m_infoLink);
  DDX_Control(dx, kClearButton, m_clearButton);
  DDX_Control(dx, kChangeToEdit, m_changeToEdit);
  std::wstring changeTo(m_changeTo.GetString());
  DDX_Text(dx, kChangeToEdit, changeTo);
  // The length check comes directly after the DDX_Text of its own control, as MFC requires, and
  // before the text reaches m_changeTo.
  DDV_MaxChars(dx, changeTo, kChangeToMaxChars);
  m_changeTo = CString(changeTo);
}

BOOL AcadConformDialog::DestroyWindow() {
  try {
    // The corner can be read only while the window exists, and a failure to store it must not keep
    // the window from closing.
    if (GetSafeHwnd() != nullptr) StoreCorner(*this);
  } catch (const std::exception&) {
  }
  // This tells the worker to stop without waiting for it; the destructor does the join.
  m_idleWaitCancelled = true;
  // Both watches go before EndConform, so that the layer, visibility and layout changes it makes
  // are not reported back to a dialog that is closing.
  m_saveWatch.reset();
  m_changeWatch.reset();
  EndConform();
  // The panel's pictures belong to the dialog, not to its statics.
  ClearPreviewPanel();
  // From here on NoteDatabaseGone ignores the dialog and ReleaseConformDialog may free it. The
  // comparison keeps the reference of a different dialog intact.
  if (ConformDialogReference() == this) ConformDialogReference() = nullptr;
  return CDialog::DestroyWindow();
}

// The order matters. The display is put back while the layer arrays still exist, and the
// suggestions are exported before ReleaseDialogTables frees their table. An exception ends the
// sequence quietly at the step that threw.
void AcadConformDialog::EndConform() {
  try {
    if (!DrawingGoneFlag()) ToolsDisplay::Instance()->Reset();
    PutBackDrawingDisplay();
    // A run closed before its end would leave the user in the layout of the element it showed.
    PutBackStartLayout();
    // The remembered layers belong to the conformed drawing: once it is gone they are no more.
    m_hiddenLayersShown = false;
    m_offLayerIds.reset();
    m_frozenLayerIds.reset();
    ExportSuggestedFeatures();
    ReleaseDialogTables();
    m_ignoreOffLayers = false;
    if (m_engine != nullptr) m_engine->UnloadSessionFeatureTables();
    if (nw::plugin::KnDbDatabaseReactor* reactor = nw::plugin::DatabaseReactor()) reactor->Suspend(true);
    // The service is an optional callback, so it is tested before the call.
    if (const auto& verify = GetConformServices().verifyWatermarks) verify();
  } catch (const std::exception&) {
  }
}

// The document is looked up by path because the user may have made another drawing current since
// Start. An empty layout or path means that no run has recorded one.
void AcadConformDialog::PutBackStartLayout() {
  if (DrawingGoneFlag() || m_startLayout.IsEmpty() || m_drawingPath.IsEmpty()) return;
  SetDocumentLayoutLocked(AcadGfxGetDocument(m_drawingPath), m_startLayout);
}

// m_listItems points to features it does not own, so a caller that keeps using the list must also
// call ClearSuggestions.
void AcadConformDialog::ReleaseDialogTables() {
  m_tables.clear();
  m_tableNames.RemoveAll();
  m_suggestedTable.reset();
}

// Works on the working database, which therefore has to be the conformed drawing. Passing
// m_userInvisibleIds keeps entities invisible that were so before Hide. The flag is cleared last,
// so it stays true if the call throws.
void AcadConformDialog::ShowHiddenEntities() {
  AcadGfxSetSpaceVisibility(acdbHostApplicationServices()->workingDatabase(), true, m_userInvisibleIds);
  if (GetSafeHwnd() != nullptr) SetDlgItemText(kHideButton, L"Hide >>");
  m_entitiesHidden = false;
}

void AcadConformDialog::PutBackDrawingDisplay() {
  if (DrawingGoneFlag()) return;
  if (m_entitiesHidden) ShowHiddenEntities();
  if (m_hiddenLayersShown) SetHiddenLayersVisible(false);
}

// Also usable before the window is created: the map is emptied in any case, the rows only when the
// list control exists.
void AcadConformDialog::ClearSuggestions() {
  m_listItems.clear();
  if (m_list.GetSafeHwnd() != nullptr) m_list.DeleteAllItems();
}

void AcadConformDialog::DisableActionButtons() {
  if (GetSafeHwnd() == nullptr) return;
  for (int id : kActionButtons)
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(FALSE);
}

// History, cursor and suggestion steps refer to groups in the result maps, the steps by plain
// pointer, so they must be dropped together with the maps. m_tables and m_suggestedTable stay,
// which leaves suggestions already made available for export at close.
void AcadConformDialog::ForgetAnalysis() {
  ReleaseGroupMaps();
  m_history.clear();
  m_cursor.Reset();
  m_suggestedGroups.clear();
  m_suggestedCount = 0;
  ClearSuggestions();
  ClearPreviewPanel();
  DisableActionButtons();
  if (GetSafeHwnd() == nullptr) return;
  for (int id : {kChangeToEdit, kClearButton})
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(FALSE);
}

void AcadConformDialog::OnTimer(UINT_PTR id) {
  // Each tick flips the highlight, so one full blink takes two ticks.
  if (id == kHighlightTimer) ToolsDisplay::Instance()->ToggleHighlight(false);
}

// The map is a snapshot of borrowed pointers. They are valid until m_tables is cleared or a table
// in it is replaced, so callers must not keep or delete them.
std::map<CString, FeatureTable*> AcadConformDialog::TablePointers() const {
  std::map<CString, FeatureTable*> tables;
  for (const auto& [name, table] : m_tables) tables[name] = table.get();
  return tables;
}

AcadConformDialog*& ConformDialogReference() {
  static AcadConformDialog* dialog = nullptr;
  return dialog;
}

// Kept apart from ConformDialogReference because the object outlives its window. Assigning a new
// dialog destroys the one held before.
std::unique_ptr<AcadConformDialog>& ConformDialogObject() {
  static std::unique_ptr<AcadConformDialog> dialog;
  return dialog;
}

void ReleaseConformDialog() {
  // A null reference means that no window is live. The reset runs the destructor, which waits for
  // the idle worker; with no object held it does nothing.
  if (ConformDialogReference() == nullptr) ConformDialogObject().reset();
}

void NoteDatabaseGone(const AcDbDatabase* database) {
  const AcadConformDialog* dialog = ConformDialogReference();
  if (dialog == nullptr || database == nullptr || dialog->m_drawingPath.IsEmpty()) return;
  // The drawing is recognised by its file name, not by pointer, and without regard to case, as
  // Windows paths are: "PLAN.DWG" matches "plan.dwg". Another drawing's closing leaves the flag as
  // it is.
  if (AcadGfxGetDatabaseFileName(const_cast<AcDbDatabase*>(database)).CompareNoCase(dialog->m_drawingPath) == 0)
    DrawingGoneFlag() = true;
}
