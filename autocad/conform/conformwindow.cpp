// The Conform dialog's window side: its initialisation and placement, the table of commands and
// window messages, and the commands that are neither Start nor stepping: Hide, Zoom,
// Watermark, Change Feature Tables, Drawing Scale, the option windows, Conform Info, and the
// window's close, size, move and focus handling.
#include <algorithm>
#include <exception>
#include <initializer_list>
#include <memory>
#include <vector>

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxgeometry.h"
#include "autocad/common/acadgfxhost.h"
#include "autocad/common/acadgfxlayouts.h"
#include "autocad/common/commandfailure.h"
#include "autocad/common/commands.h"
#include "autocad/common/drawingchangewatch.h"
#include "autocad/common/editorsavewatch.h"
#include "autocad/common/messagedialogs.h"
#include "autocad/common/scantypes.h"
#include "autocad/common/windowlookup.h"
#include "autocad/conform/conformdataset.h"
#include "autocad/conform/conformdialog.h"
#include "autocad/conform/conformoptsdialog.h"
#include "autocad/conform/conformscandialog.h"
#include "autocad/conform/conformservices.h"
#include "autocad/conform/tablegate.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/reactors.h"
#include "autocad/scan/certifyquickcheck.h"
#include "autocad/scan/drawingscalestate.h"
#include "autocad/tools/conformwindowcorner.h"
#include "autocad/tools/displayoptions.h"
#include "autocad/tools/toolsdisplay.h"
#include "autocad/tools/zoomacadobjdialog.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/edinput.h"
#include "platform/ui/acui.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/popupmenu.h"

namespace {

using Dialog = AcadConformDialog;

constexpr const wchar_t* kTitle = L"Normwright";
// These two titles are lookup keys as well as text: OnInitDialog creates an option window only
// when no top-level window bears the title, and OnScanCriteria finds its window the same way. They
// must stay equal to the captions of those windows.
constexpr const wchar_t* kDisplayOptionsTitle = L"Display Options";
constexpr const wchar_t* kScanCriteriaTitle = L"Scan Criteria";
// A second command id for the drawing scale; the message map sends it to the same handler as
// kMenuDrawingScale.
constexpr int kDrawingScaleCommand = 40009;
constexpr UINT kInfoLinkMessage = WM_USER + 101;  // 1125
// The two gate results that mean the user backed out. OnChangeFeatureTables passes over them
// without printing anything.
constexpr int kManagerCancelled = 2;
constexpr int kManagerClosed = 4;
// These controls are hidden at start and then shown or hidden as one by OnShowPreview, so a
// control added to the panel has to be listed here too.
constexpr int kPreviewPanel[] = {Dialog::kExistingBitmap, Dialog::kReplacementBitmap, Dialog::kExistingLabel,
                                 Dialog::kReplacementLabel, Dialog::kExistingInfo,    Dialog::kReplacementInfo};

// A control's rectangle in the dialog's client area, as MoveWindow takes it. The platform gives a
// child's window rectangle in its parent's client area already.
RECT PlacementInDialog(const CWnd& dialog, int id) {
  // A missing control leaves the rectangle all zero, so callers compute with an empty rectangle at
  // the origin and not with uninitialised values.
  RECT rect{};
  if (const CWnd* control = dialog.GetDlgItem(id)) control->GetWindowRect(&rect);
  return rect;
}

struct MenuCommand {
  int id;  // 0: a separator
  const wchar_t* text;
};

// Builds a popup, hangs it on the parent and returns it, so that the caller can append more items
// or nest another popup inside it.
CMenu& AppendPopup(CMenu& parent, const wchar_t* text, std::initializer_list<MenuCommand> commands) {
  CMenu popup;
  popup.CreatePopupMenu();
  for (const MenuCommand& command : commands)
    popup.AppendMenu(command.id != 0 ? MF_STRING : MF_SEPARATOR, static_cast<UINT_PTR>(command.id), command.text);
  // Detaching keeps the local CMenu's destructor from destroying the menu. From here on the handle
  // belongs to the parent, which destroys its submenus along with itself.
  const HMENU handle = popup.Detach();
  parent.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(handle), text);
  // In MFC, FromHandle may return a temporary wrapper that is deleted at idle time. The reference
  // is good for building the menu at once, not for storing.
  return *CMenu::FromHandle(handle);
}

void BuildConformMenu(CMenu& bar) {
  AppendPopup(bar, L"&Options",
              {{Dialog::kMenuDisplay, L"&Display"}, {Dialog::kMenuScanCriteria, L"&Scan criteria"}, {0, nullptr},
               {Dialog::kMenuShowPreview, L"Show Preview"}});
  // The reference is kept because Tools continues after this list: the list ends with a separator,
  // then come the Action Preview submenu, another separator and Undo Sync. Items appear in the
  // order of these calls.
  CMenu& tools = AppendPopup(bar, L"&Tools",
                             {{Dialog::kMenuSuggest, L"Su&ggest"},
                              {0, nullptr},
                              {Dialog::kMenuDelete, L"&Delete"},
                              {Dialog::kMenuDeleteAll, L"Delete &All"},
                              {0, nullptr},
                              {Dialog::kMenuDrawingScale, L"D&rawing Scale"},
                              {Dialog::kMenuChangeFeatureTables, L"Change Feature Tables"},
                              {0, nullptr}});
  AppendPopup(tools, L"Action Preview",
              {{Dialog::kMenuChangePreview, L"Change Preview"},
               {Dialog::kMenuChangeAllPreview, L"Change All Preview"},
               {Dialog::kMenuDeletePreview, L"Delete Preview"},
               {Dialog::kMenuDeleteAllPreview, L"Delete All Preview"}});
  tools.AppendMenu(MF_SEPARATOR);
  tools.AppendMenu(MF_STRING, Dialog::kMenuUndoSync, L"Undo Sync");
}

}  // namespace

void AcadConformDialog::RegisterMenu() { nw::ui::registerMenuResource(kMenuId, &BuildConformMenu); }

// Copies the enabled state of three buttons to their menu items, so the rules for enabling them
// live only with the buttons. It has to be called again after those buttons change.
void AcadConformDialog::UpdateMenuFromButtons() {
  CMenu* menu = windowMenu();
  if (menu == nullptr) return;
  // Delete and Delete All follow the Change and Change All buttons: a row that can be changed can
  // also be deleted. Menu items outside this table keep their state.
  const std::pair<int, int> mirrors[] = {
      {kMenuSuggest, kSuggestButton}, {kMenuDelete, kChangeButton}, {kMenuDeleteAll, kChangeAllButton}};
  for (const auto& [item, button] : mirrors) {
    const CWnd* control = GetDlgItem(button);
    // A button that does not exist counts as disabled, which greys its item.
    menu->EnableMenuItem(static_cast<UINT>(item),
                         MF_BYCOMMAND | (control != nullptr && control->IsWindowEnabled() ? MF_ENABLED : MF_GRAYED));
  }
}

// The action buttons lead to the handlers ending in Clicked, which check the state first and then
// call the method that does the work; the menu's Delete and Delete All take the same route.
// Suggest is reached from both a button and the menu, and Drawing Scale from two command ids.
BEGIN_MESSAGE_MAP(AcadConformDialog, CDialog)
  ON_WM_TIMER()
  ON_WM_SHOWWINDOW()
  ON_WM_SIZE()
  ON_WM_CLOSE()
  ON_MESSAGE(WM_MOVE, &AcadConformDialog::OnMoveMessage)
  ON_MESSAGE(WM_ACAD_KEEPFOCUS, &AcadConformDialog::OnKeepFocus)
  ON_MESSAGE(kInfoLinkMessage, &AcadConformDialog::OnInfoLink)
  ON_BN_CLICKED(AcadConformDialog::kStartButton, &AcadConformDialog::OnStartClicked)
  ON_BN_CLICKED(AcadConformDialog::kNextButton, &AcadConformDialog::OnNextClicked)
  ON_BN_CLICKED(AcadConformDialog::kIgnoreButton, &AcadConformDialog::OnIgnoreClicked)
  ON_BN_CLICKED(AcadConformDialog::kIgnoreAllButton, &AcadConformDialog::OnIgnoreAllClicked)
  ON_BN_CLICKED(AcadConformDialog::kChangeButton, &AcadConformDialog::OnChangeClicked)
  ON_BN_CLICKED(AcadConformDialog::kChangeAllButton, &AcadConformDialog::OnChangeAllClicked)
  ON_BN_CLICKED(AcadConformDialog::kHideButton, &AcadConformDialog::OnHideClicked)
  ON_BN_CLICKED(AcadConformDialog::kZoomButton, &AcadConformDialog::OnZoomClicked)
  ON_BN_CLICKED(AcadConformDialog::kSuggestButton, &AcadConformDialog::OnSuggest)
  ON_BN_CLICKED(AcadConformDialog::kWatermarkButton, &AcadConformDialog::OnWatermark)
  ON_BN_CLICKED(AcadConformDialog::kIgnoreOffLayersCheck, &AcadConformDialog::OnIgnoreOffLayers)
  ON_BN_CLICKED(AcadConformDialog::kUndoButton, &AcadConformDialog::OnUndoClicked)
  ON_BN_CLICKED(AcadConformDialog::kUndoAllButton, &AcadConformDialog::OnUndoAllClicked)
  ON_EN_CHANGE(AcadConformDialog::kChangeToEdit, &AcadConformDialog::OnChangeToEdited)
  ON_BN_CLICKED(AcadConformDialog::kClearButton, &AcadConformDialog::OnClearChangeTo)
  ON_NOTIFY(LVN_ITEMCHANGED, AcadConformDialog::kSuggestionList, &AcadConformDialog::OnSuggestionItemChanged)
  ON_NOTIFY(LVN_COLUMNCLICK, AcadConformDialog::kSuggestionList, &AcadConformDialog::OnSuggestionColumnClick)
  ON_NOTIFY(NM_DBLCLK, AcadConformDialog::kSuggestionList, &AcadConformDialog::OnSuggestionDoubleClick)
  ON_COMMAND(AcadConformDialog::kMenuDisplay, &AcadConformDialog::OnDisplayOptions)
  ON_COMMAND(AcadConformDialog::kMenuScanCriteria, &AcadConformDialog::OnScanCriteria)
  ON_COMMAND(AcadConformDialog::kMenuShowPreview, &AcadConformDialog::OnShowPreview)
  ON_COMMAND(AcadConformDialog::kMenuSuggest, &AcadConformDialog::OnSuggest)
  ON_COMMAND(AcadConformDialog::kMenuDelete, &AcadConformDialog::OnDeleteClicked)
  ON_COMMAND(AcadConformDialog::kMenuDeleteAll, &AcadConformDialog::OnDeleteAllClicked)
  ON_COMMAND(AcadConformDialog::kMenuDrawingScale, &AcadConformDialog::OnDrawingScale)
  ON_COMMAND(kDrawingScaleCommand, &AcadConformDialog::OnDrawingScale)
  ON_COMMAND(AcadConformDialog::kMenuChangeFeatureTables, &AcadConformDialog::OnChangeFeatureTables)
  ON_COMMAND(AcadConformDialog::kMenuChangePreview, &AcadConformDialog::OnChangePreview)
  ON_COMMAND(AcadConformDialog::kMenuChangeAllPreview, &AcadConformDialog::OnChangeAllPreview)
  ON_COMMAND(AcadConformDialog::kMenuDeletePreview, &AcadConformDialog::OnDeletePreview)
  ON_COMMAND(AcadConformDialog::kMenuDeleteAllPreview, &AcadConformDialog::OnDeleteAllPreview)
  ON_COMMAND(AcadConformDialog::kMenuUndoSync, &AcadConformDialog::OnUndoSyncCommand)
END_MESSAGE_MAP()

BOOL AcadConformDialog::OnInitDialog() {
  // Name and persistency have to be set before the base initialisation, which acts on them. With
  // persistency off the base does not restore a placement of its own; the position comes from
  // MoveToStoredCorner below and is recorded by OnMoveMessage.
  SetDialogName(kConformDialogSection);
  SetPersistency(FALSE);
  CDialog::OnInitDialog();
  SetupSuggestionList();
  // The option windows are created along with the dialog. The member takes ownership only once
  // CreateModeless succeeds; after a failure the object is deleted at the end of the block and the
  // member is left as it was.
  if (FindTopLevelWindowByTitle(kDisplayOptionsTitle) == nullptr) {
    auto options = std::make_unique<AcadConformOptsDialog>(this);
    options->m_commands = m_commands;
    if (options->CreateModeless(this)) m_displayOptionsWindow = std::move(options);
  }
  if (FindTopLevelWindowByTitle(kScanCriteriaTitle) == nullptr) {
    auto criteria = std::make_unique<AcadConformScanDialog>(this);
    criteria->m_commands = m_commands;
    if (criteria->CreateModeless(this)) m_scanCriteriaWindow = std::move(criteria);
  }
  ForgetAnalysis();
  // Takes the single-selection style away, so several suggestions can be selected at once.
  m_list.ModifyStyle(LVS_SINGLESEL, 0);
  SetDlgItemText(kZoomButton, L"Out >>");
  SetDlgItemText(kHideButton, L"Hide >>");
  // These placements are the design-time reference for OnSize and OnShowPreview. They must be
  // measured before anything moves or resizes the controls, or the preview could not be closed
  // back to the original height and spacing.
  m_infoEditPlacement = PlacementInDialog(*this, kChosenInfo);
  m_infoLabelPlacement = PlacementInDialog(*this, kChosenLabel);
  // Setting the margins also switches on the manual placing in OnSize, which returns early while
  // they are unset because size messages can arrive during creation.
  m_infoEditMargins = MakeDialogLayoutAnchor(*this, kChosenInfo, 0);
  // With the list ending at 200 and the check box starting at 206 the gap is 6. OnShowPreview uses
  // it to put the list's lower edge back when the panel is closed.
  m_listBottomGap = PlacementInDialog(*this, kIgnoreOffLayersCheck).top - PlacementInDialog(*this, kSuggestionList).bottom;
  for (int id : kPreviewPanel)
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
  SetupLayout();
  MoveToStoredCorner(*this);
  // Asks for a scale only when the setting wants it and none has been saved. The request goes
  // through the command, not through OnDrawingScale.
  if (nw::plugin::Plugin().settings.promptDrawingScales && !GetDrawingScaleState().HasSavedScale())
    GlobalCommands.RunCommand(L"QVSDRAWINGSCALE");
  if (nw::plugin::KnDbDatabaseReactor* reactor = nw::plugin::DatabaseReactor()) reactor->Suspend(false);
  // The callbacks of both watches hold a bare pointer to the dialog. The dialog owns the watches
  // through its members, so they must not be handed to an owner that outlives it.
  m_saveWatch = std::make_unique<EditorSaveWatch>([this](AcDbDatabase* database) { OnBeginSave(database); },
                                                  [this](AcDbDatabase* database, bool saved) { OnEndSave(database, saved); });
  m_changeWatch = std::make_unique<DrawingChangeWatch>(
      [this]() -> AcDbDatabase* {
        // The database is looked up by path on every call instead of being stored, so a drawing
        // closed in the meantime yields null and not a dangling pointer.
        AcApDocument* document = m_drawingPath.IsEmpty() ? nullptr : AcadGfxGetDocument(m_drawingPath);
        return document != nullptr ? document->database() : nullptr;
      },
      [this](const std::vector<std::wstring>& commands) { NoteOutsideChange(commands); });
  return TRUE;
}

// Tables and opening text are loaded each time the window is shown, not once at initialisation.
// Hiding it changes nothing.
void AcadConformDialog::OnShowWindow(BOOL show, UINT status) {
  CDialog::OnShowWindow(show, status);
  if (!show) return;
  LoadDialogTables();
  ShowOpeningText();
}

void AcadConformDialog::OnSize(UINT type, int cx, int cy) {
  // An exception must not escape from a window message handler, so a failed resize is dropped and
  // the controls stay where they were by then.
  try {
    CDialog::OnSize(type, cx, cy);
    // The general layout goes first; the chosen-feature text is then placed by hand, because its
    // height depends on whether the preview panel is open.
    m_layout.Apply(*this, false);
    if (!m_infoEditMargins) return;
    CWnd* info = GetDlgItem(kChosenInfo);
    if (info == nullptr) return;
    RECT window{};
    GetWindowRect(&window);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    // The text keeps its original height and sticks to the bottom margin while its width follows
    // the window. Designed from 300 to 380, h is 81; in a window 500 high with a bottom margin of
    // 20, bottom is 480 and top 398. With the preview open h becomes 40 and top 439.
    int h = m_infoEditPlacement.bottom - m_infoEditPlacement.top + 1;
    if (m_showPreview) h /= 2;
    const int bottom = height - m_infoEditMargins->bottomMargin;
    const int left = m_infoEditMargins->left;
    const int top = bottom - h - 1;
    info->MoveWindow(left, top, width - m_infoEditMargins->rightMargin - left, bottom - top);
    Invalidate();
  } catch (const std::exception&) {
  }
}

LRESULT AcadConformDialog::OnMoveMessage(WPARAM, LPARAM) {
  // Moves made while the window is still hidden, such as the one during initialisation, do not
  // overwrite the stored corner.
  if (IsWindowVisible()) StoreCorner(*this);
  return 0;
}

void AcadConformDialog::OnClose() {
  // The base handling and the destruction have separate try blocks, so an exception in the first
  // still lets the window be destroyed.
  try {
    CDialog::OnClose();
  } catch (const std::exception&) {
    acutPrintf(L"Exception in AcadConformDialog::CAcUiDialog::OnClose(). !!!\r\n");
  }
  // The window owns itself and goes away with its own close.
  m_previewWindow = nullptr;
  try {
    // The conform module owns the object: destroying the window is all that is left to do here
    // (the default handling may have destroyed it already).
    if (GetSafeHwnd() != nullptr) DestroyWindow();
  } catch (const std::exception&) {
    acutPrintf(L"Exception in AcadConformDialog::OnClose(). !!!\r\n");
  }
}

// AutoCAD sends this message to ask a modeless dialog whether it wants to keep the keyboard focus;
// a nonzero answer keeps it.
LRESULT AcadConformDialog::OnKeepFocus(WPARAM, LPARAM) { return KeepFocusWhileCursorInside(*this); }

LRESULT AcadConformDialog::OnInfoLink(WPARAM wParam, LPARAM) {
  // The message carries the id of the clicked link in wParam; other ids are ignored.
  if (wParam == static_cast<WPARAM>(kInfoLink)) OnConformInfo();
  return 0;
}

BOOL AcadConformDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // Runs before the base dispatches the command, so the display is reset even though OnCancel
  // itself does nothing.
  if (id == IDOK || id == IDCANCEL) ToolsDisplay::Instance()->Reset();
  return CDialog::OnCommand(wParam, lParam);
}

// Escape arrives as a cancel command. The base version would call EndDialog, which does not
// destroy a modeless window, so cancelling is ignored and the window goes away through OnClose.
void AcadConformDialog::OnCancel() {}

void AcadConformDialog::OnNextClicked() {
  // This and the handlers below do nothing when EnsureDocumentOpen fails, so the working methods
  // can count on that check having passed.
  if (EnsureDocumentOpen()) OnNext();
}

void AcadConformDialog::OnIgnoreClicked() {
  if (EnsureDocumentOpen()) OnIgnore();
}

void AcadConformDialog::OnIgnoreAllClicked() {
  if (EnsureDocumentOpen()) OnIgnoreAll();
}

void AcadConformDialog::OnChangeClicked() {
  // A pending file name fix turns Change into renaming the drawing. It is tested first because it
  // concerns the file and not an element in it.
  if (m_fileNameFixPending) {
    RenameDrawing();
    return;
  }
  // Change, Change All, Delete and Delete All share ApplyChange and differ in its two flags: the
  // first is set by the All variants, the second by the Delete ones.
  if (EnsureDocumentOpen()) ApplyChange(false, false);
}

void AcadConformDialog::OnChangeAllClicked() {
  if (EnsureDocumentOpen()) ApplyChange(true, false);
}

void AcadConformDialog::OnDeleteClicked() {
  if (EnsureDocumentOpen()) ApplyChange(false, true);
}

void AcadConformDialog::OnDeleteAllClicked() {
  if (EnsureDocumentOpen()) ApplyChange(true, true);
}

void AcadConformDialog::OnHideClicked() {
  // Hide and the two undo commands are unavailable while the cursor is in the xrefs. That is
  // tested first, so EnsureDocumentOpen is not called for a click that would be refused anyway.
  if (!m_cursor.inXrefs && EnsureDocumentOpen()) OnHide();
}

void AcadConformDialog::OnZoomClicked() {
  if (EnsureDocumentOpen()) OnZoom();
}

void AcadConformDialog::OnUndoClicked() {
  if (!m_cursor.inXrefs && EnsureDocumentOpen()) OnUndo();
}

void AcadConformDialog::OnUndoAllClicked() {
  if (!m_cursor.inXrefs && !m_history.empty() && EnsureDocumentOpen()) OnUndoAll();
}

void AcadConformDialog::OnIgnoreOffLayers() { m_ignoreOffLayers = IsDlgButtonChecked(kIgnoreOffLayersCheck) != 0; }

void AcadConformDialog::OnSuggestionDoubleClick(NMHDR*, LRESULT* result) {
  // A double click counts as pressing Change, including the case where a rename is pending.
  OnChangeClicked();
  *result = 0;
}

// Toggles between showing only the entities of the current group and showing the hidden ones
// again; m_entitiesHidden tells which comes next. Without a group nothing happens.
void AcadConformDialog::OnHide() {
  std::unique_ptr<SymbologyGroup> rest = m_cursor.ExtractGroup(m_layoutGroups, m_xrefGroups, true);
  if (!rest) return;
  AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
  if (m_entitiesHidden) {
    ShowHiddenEntities();
  } else {
    // Entities the user made invisible stay so: Hide leaves them out of the group it keeps in
    // view, and showing again leaves them invisible.
    m_userInvisibleIds = AcadGfxInvisibleSpaceEntities(database);
    std::vector<AcDbObjectId> kept;
    // Collects what stays in view. From a group of A, B and C in which the user had made B
    // invisible, only A and C are kept. Handles that do not open are skipped.
    for (const auto& element : rest->elements) {
      AcDbEntity* entity = AcadGfxOpenEntityByHandle(database, element.handle, AcDb::kForRead);
      if (entity == nullptr) continue;
      if (std::find(m_userInvisibleIds.begin(), m_userInvisibleIds.end(), entity->objectId()) == m_userInvisibleIds.end())
        kept.push_back(entity->objectId());
      // Each opened entity must be closed here, since one still open for read could not be opened
      // for write when its visibility is changed.
      entity->close();
    }
    AcadGfxSetSpaceVisibility(database, false, kept);
    SetDlgItemText(kHideButton, L"Show >>");
    m_entitiesHidden = true;
  }
  acedUpdateDisplay();
}

// Alternates between zooming to the current element and running the zoom-extents command. The
// button text names what the next click will do, not the present state.
void AcadConformDialog::OnZoom() {
  const GroupElement* element = CurrentElement();
  if (element == nullptr) return;
  if (m_zoomedIn) {
    if (AcApDocument* document = acDocManager->curDocument())
      acDocManager->sendStringToExecute(document, m_zoomExtentsCmd, false, false, false);
    SetDlgItemText(kZoomButton, L"In >>");
  } else {
    AcDbEntity* entity =
        AcadGfxOpenEntityByHandle(acdbHostApplicationServices()->workingDatabase(), element->handle, AcDb::kForRead);
    if (entity == nullptr) {
      MessageBoxW(GetSafeHwnd(), L"Can not open entity for zooming !!!", kTitle, MB_OK);
      // Leaves before the toggle at the end, so the button text and m_zoomedIn still match the
      // view.
      return;
    }
    AcadGfxZoomToEntity(entity, DisplayZoomFactor(GetDisplayOptions().zoomFactor), nullptr);
    entity->close();
    SetDlgItemText(kZoomButton, L"Out >>");
  }
  m_zoomedIn = !m_zoomedIn;
}

void AcadConformDialog::OnWatermark() {
  ResetCheckedScanTypes();
  // The certification's quick check takes the dialog's tables and choices instead of asking.
  nw::plugin::PresetCheckSelection& preset = nw::plugin::GetPresetCheckSelection();
  // The preset is shared state, so names left in it are cleared before the dialog's own are added.
  preset.tableNames.clear();
  for (POSITION at = m_tableNames.GetHeadPosition(); at != nullptr;) preset.tableNames.push_back(m_tableNames.GetNext(at));
  preset.excludeOffLayers = m_ignoreOffLayers;
  preset.checkXrefs = m_analyseXrefs;
  preset.active = true;
  if (const auto& certify = GetConformServices().certifyDrawing) certify();
  // Back to the defaults once the check returns, so that a later certification started elsewhere
  // does not silently take over this dialog's choices.
  preset = nw::plugin::PresetCheckSelection{};
}

void AcadConformDialog::OnChangeFeatureTables() {
  try {
    nw::conform::AcadFTMSelectTables manager(&GlobalCommands.state, 0, CWnd::FromHandle(adsw_acadMainWnd()));
    manager.selectTables.dataSourceName = CString(nw::plugin::Plugin().connection.dataSourceName.c_str());
    // The gate without its brand step: the locked list, else the manager shown modally.
    const int result = nw::plugin::RunTableSelectionGate(manager, false);
    if (result == nw::plugin::kGateGo) {
      // The order matters: the old run is ended and its results dropped while its table names are
      // still in place. Only then are the names replaced, and the state and tables are rebuilt
      // after that, with the new selection present.
      EndConform();
      // The run's elements, suggestions and steps went with it: nothing is left to act on.
      ForgetAnalysis();
      m_tableNames.RemoveAll();
      const CStringList& selection = manager.selectTables.selection;
      for (POSITION at = selection.GetHeadPosition(); at != nullptr;) m_tableNames.AddTail(selection.GetNext(at));
      ResetConformState();
      LoadDialogTables();
      ShowOpeningText();
    } else if (result != kManagerCancelled && result != kManagerClosed) {
      acutPrintf(L"\nThe answer is: %d\n", result);
    }
  } catch (const std::exception&) {
  }
}

// Runs the drawing scale dialog on the drawing that holds the current element, which may be
// another file than the active one. Without a current element it works on the working database.
void AcadConformDialog::OnDrawingScale() {
  try {
    const ConformServices& services = GetConformServices();
    if (services.closeDrawingScaleWindow) services.closeDrawingScaleWindow();
    AcDbDatabase* previous = acdbHostApplicationServices()->workingDatabase();
    // Owns a drawing read from disk and stays empty when the drawing is already open, in which
    // case nothing is saved here.
    std::unique_ptr<AcDbDatabase> fromDisk;
    CString diskPath;
    AcDbDatabase* drawing = previous;
    if (const GroupElement* element = CurrentElement()) {
      if (AcApDocument* document = AcadGfxGetDocument(element->file)) {
        drawing = document->database();
      } else {
        // A database that is to be filled by readDwgFile must be created without the default
        // drawing contents, hence the false; the true keeps it from being tied to a document.
        fromDisk = std::make_unique<AcDbDatabase>(false, true);
        if (fromDisk->readDwgFile(element->file, AcDbDatabase::kForReadAndReadShare, false, nullptr) != Acad::eOk) {
          MessageBoxW(GetSafeHwnd(), L"Can not read file :" + element->file, kTitle, MB_OK);
          // The working database has not been switched yet at this point, so there is nothing to
          // restore.
          return;
        }
        drawing = fromDisk.get();
        diskPath = element->file;
      }
    }
    acdbHostApplicationServices()->setWorkingDatabase(drawing);
    if (services.runDrawingScale) services.runDrawingScale(this);
    // Must come before the function ends: fromDisk is destroyed then, and the host would be left
    // with a working database that no longer exists.
    acdbHostApplicationServices()->setWorkingDatabase(previous);
    // The dialog's Save and Delete write to the drawing at once, also when it is then cancelled:
    // a drawing read from disk is saved back only when they did, and a save that fails says so.
    if (fromDisk && fromDisk->nwModificationCount() > 0) {
      // Reads in whatever is still pending and releases the file, which saveAs then has to
      // overwrite under the same path.
      fromDisk->closeInput(true);
      if (fromDisk->saveAs(diskPath, true, AcDb::kDHL_3200) != Acad::eOk) {
        const std::wstring why = L"The drawing scale could not be saved in " + std::wstring(diskPath.GetString()) +
                                 L": " + fromDisk->nwLastError();
        NoteCommandRefusalInBox(GetSafeHwnd(), why.c_str(), MB_OK | MB_ICONERROR);
      }
    }
    // The scale may have changed, so the stored state is refreshed before the preview is drawn
    // again.
    RefreshDrawingScaleState();
    ShowInteractivePreview();
  } catch (const std::exception&) {
  }
}

void AcadConformDialog::OnDisplayOptions() {
  try {
    AcadZoomAcadObjDialog* options = AcadZoomAcadObjDialog::CreateInstance();
    if (options != nullptr) options->Open(GetSafeHwnd());
  } catch (const std::exception&) {
  }
}

void AcadConformDialog::OnScanCriteria() {
  // Only brings up the window created by OnInitDialog; when there is none, the command has no
  // effect.
  if (CWnd* criteria = FindTopLevelWindowByTitle(kScanCriteriaTitle)) criteria->ShowWindow(SW_SHOWNORMAL);
}

void AcadConformDialog::OnShowPreview() {
  CWnd* list = GetDlgItem(kSuggestionList);
  CWnd* info = GetDlgItem(kChosenInfo);
  CWnd* label = GetDlgItem(kChosenLabel);
  if (list == nullptr || info == nullptr || label == nullptr) return;
  // All three placements are read before any control is moved, so the new rectangles are computed
  // from one consistent state.
  const RECT listAt = PlacementInDialog(*this, kSuggestionList);
  const RECT infoAt = PlacementInDialog(*this, kChosenInfo);
  const RECT labelAt = PlacementInDialog(*this, kChosenLabel);
  auto place = [](CWnd& control, const RECT& at) {
    control.MoveWindow(at.left, at.top, at.right - at.left, at.bottom - at.top);
  };
  RECT newList = listAt;
  RECT newInfo = infoAt;
  RECT newLabel = labelAt;
  const bool showing = !m_showPreview;
  if (showing) {
    // The list gives up its lower part and ends 3 units above the first label of the panel.
    newList.bottom = PlacementInDialog(*this, kExistingLabel).top - 3;
    // The chosen-feature text keeps its bottom and gives its upper half to the panel.
    const int shift = (infoAt.bottom - infoAt.top + 1) / 2;
    newInfo.top += shift;
    newLabel.top += shift;
    newLabel.bottom += shift;
  } else {
    // Derived from the check box's present position, so it also holds after a resize: with the gap
    // of 6 and the check box now at 306, the list ends at 300.
    newList.bottom = PlacementInDialog(*this, kIgnoreOffLayersCheck).top - m_listBottomGap;
    // The original height is measured up from the present bottom: designed 80 high and now ending
    // at 380, the text starts at 300 again. The label returns to its original distance above it.
    newInfo.top = infoAt.bottom - (m_infoEditPlacement.bottom - m_infoEditPlacement.top);
    const int labelHeight = labelAt.bottom - labelAt.top;
    newLabel.top = newInfo.top - (m_infoEditPlacement.top - m_infoLabelPlacement.top);
    newLabel.bottom = newLabel.top + labelHeight;
  }
  place(*list, newList);
  place(*info, newInfo);
  place(*label, newLabel);
  SetDlgItemText(kChosenLabel, showing ? L"Difference:" : L"Chosen Feature:");
  for (int id : kPreviewPanel)
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(showing ? SW_SHOW : SW_HIDE);
  // OnSize reads this flag to halve the text's height, so it has to agree with the placement just
  // made.
  m_showPreview = showing;
  if (showing) {
    ShowInteractivePreview();
    // Stays at -1 when nothing is selected or the list has no window. With several rows selected,
    // the first one supplies the text.
    int row = -1;
    if (POSITION at = m_list.GetSafeHwnd() != nullptr ? m_list.GetFirstSelectedItemPosition() : nullptr)
      row = m_list.GetNextSelectedItem(at);
    SetDlgItemText(kChosenInfo, FormatSuggestionInfo(row));
  }
  // Comes after all the moves, so that the layout is set up from the controls' new places.
  SetupLayout();
}

void AcadConformDialog::OnConformInfo() {
  // The box is owned by AutoCAD's main window and is modal, so this returns only once it has been
  // closed.
  AcadMultiLinesDlg dialog(CWnd::FromHandle(adsw_acadMainWnd()));
  dialog.title = kTitle;
  dialog.text = FormatConformInfo();
  dialog.DoModal();
}
