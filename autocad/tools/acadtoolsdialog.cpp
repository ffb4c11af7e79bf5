/*
 * Shows a drafting menu's tree beside a locate mode and runs that mode's work: matching a picked
 * element to a feature, adding picked elements as features, or stepping through the drawing's
 * elements that fit a feature. A pick takes two showings of the dialog. OnSelectObject records the
 * request and ends the dialog; when it is shown again, OnShowWindow and ApplyMode post a message
 * whose handler takes up the pick stored meanwhile. The request, the mode and the row to reselect
 * therefore live in members, not in controls. Each row carries its menu row's handle, which ties
 * the two trees together.
 */
#include "autocad/tools/acadtoolsdialog.h"

#include <algorithm>
#include <memory>
#include <string>

#include "autocad/common/acadgfxgeometry.h"
#include "autocad/common/commands.h"
#include "autocad/common/windowlookup.h"
#include "autocad/conform/conformoptsdialog.h"
#include "autocad/main/userstatefiles.h"
#include "autocad/tools/databasereactorpause.h"
#include "autocad/tools/featuretools.h"
#include "autocad/tools/toolsmenu.h"
#include "autocad/tools/toolsreferences.h"
#include "autocad/tools/toolsservices.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/ui/acui.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/templateregistry.h"
#include "qvslib/src/ftm/feature.h"
#include "qvslib/src/ftm/featuretable.h"

namespace {

using Dialog = AcadToolsDialog;

constexpr const wchar_t* kTitle = L"Normwright";
// Doubles as a lookup key: OnInitDialog and OnDisplay find the options window by this caption, so
// it must equal that window's title.
constexpr const wchar_t* kDisplayOptionsTitle = L"Display Options";
constexpr const wchar_t* kNoSelection = L"No feature / feature group selected.";
// The order is the mode numbering: the texts are added to the list as they stand here, and
// ApplyMode takes the selected index as mode_. The list has no sort style, which would break this.
constexpr const wchar_t* kModeTexts[] = {L"Identify a Feature in DWG", L"Add Features from DWG",
                                         L"Find a Feature in DWG"};
// The precision of the key-ins of a feature added from the drawing.
constexpr int kAddedKeyinPrecision = 10;
// The data of a menu tree's folder rows.
constexpr LPARAM kFolderRowData = -1;
// Tree rows copy at most this many characters of their source's text.
constexpr std::size_t kMaxItemText = 1024;

constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
// The bottom rows overlap on purpose: Allow Ranges and First both start at 7, 188. ArrangeForMode
// shows the controls of one mode at a time, so a control added here needs its line there too.
constexpr nw::ui::ControlTemplate kControls[] = {
    {Dialog::kTree, L"SysTreeView32", L"",
     TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 7, 7, 183, 160},
    {-1, L"Static", L"Locate Mode:", SS_LEFT, 7, 173, 45, 8},
    {Dialog::kModeList, L"ComboBox", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 55, 171, 135, 60},
    {Dialog::kAllowRanges, L"Button", L"Allow Ranges", kCheck, 7, 188, 80, 10},
    {Dialog::kStartDrafting, L"Button", L"Start Drafting on Identify", kCheck, 7, 200, 110, 10},
    {Dialog::kSelectObject, L"Button", L"Select Object", kPush, 130, 190, 60, 14},
    {Dialog::kFirst, L"Button", L"&First", kPush, 7, 188, 55, 14},
    {Dialog::kNext, L"Button", L"&Next", kPush, 69, 188, 55, 14},
    {Dialog::kDisplay, L"Button", L"&Display...", kPush, 131, 188, 59, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{Dialog::kTemplateId, L"Normwright Tools",
                                           WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0, 0, 197,
                                           251, kControls, L"MS Sans Serif", 8};
// The window arranges its controls for the locate mode when shown.
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, nw::ui::windowAsShown<Dialog>);

void Tell(const wchar_t* text) { MessageBoxW(adsw_acadMainWnd(), text, kTitle, MB_OK); }

// In screen coordinates; all zero when the dialog has no such control.
RECT ControlRect(const CWnd& dialog, int id) {
  RECT rect{};
  if (const CWnd* control = dialog.GetDlgItem(id)) control->GetWindowRect(&rect);
  return rect;
}

// Hiding alone is not enough: a hidden but enabled button still answers its mnemonic, so Alt+N
// would run a search in the other modes.
void ShowControl(CWnd& dialog, int id, bool shown) {
  CWnd* control = dialog.GetDlgItem(id);
  if (control == nullptr) return;
  control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
  control->EnableWindow(shown ? TRUE : FALSE);
}

// The group a new feature goes into: a selected folder row is that group itself (the menu's
// lookup would take the folder's parent, since folder rows carry data too); for a feature row,
// the menu's caret group.
const Feature* SelectedGroup(ToolsMenu& menu, const FeatureTable& table, HTREEITEM menuItem) {
  if (static_cast<LPARAM>(menu.Tree().GetItemData(menuItem)) != kFolderRowData) return menu.GetCaretGroupFeature();
  // The row's data tells nothing but that it is a folder, so the group is looked up by the row's
  // text, first among folders, then among all features. Null when neither has the name; the caller
  // then uses parent id 0.
  const CString text(menu.Tree().GetItemText(menuItem).c_str());
  if (const Feature* folder = table.FindFolderByName(text)) return folder;
  return table.FindFeatureByName(text);
}

// The feature table editor while its window is open.
FeatureTableEditorView OpenEditor() {
  // A view whose window is already gone is replaced by an empty one, so callers need to test just
  // the member they use.
  const FeatureTableEditorView editor = CurrentFeatureTableEditorView();
  return editor.window != nullptr && editor.window->GetSafeHwnd() != nullptr ? editor : FeatureTableEditorView{};
}

}  // namespace

BEGIN_MESSAGE_MAP(AcadToolsDialog, CDialog)
  ON_WM_SHOWWINDOW()
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_CBN_SELCHANGE(AcadToolsDialog::kModeList, &AcadToolsDialog::OnModeChanged)
  ON_MESSAGE(AcadToolsDialog::kModeMessage, &AcadToolsDialog::OnModeMessage)
  ON_BN_CLICKED(AcadToolsDialog::kSelectObject, &AcadToolsDialog::OnSelectObject)
  ON_BN_CLICKED(AcadToolsDialog::kAllowRanges, &AcadToolsDialog::OnAllowRanges)
  ON_BN_CLICKED(AcadToolsDialog::kStartDrafting, &AcadToolsDialog::OnStartDrafting)
  ON_BN_CLICKED(AcadToolsDialog::kDisplay, &AcadToolsDialog::OnDisplay)
  ON_BN_CLICKED(AcadToolsDialog::kFirst, &AcadToolsDialog::OnFirst)
  ON_BN_CLICKED(AcadToolsDialog::kNext, &AcadToolsDialog::OnNext)
  ON_MESSAGE(WM_LBUTTONDOWN, &AcadToolsDialog::OnLeftButtonDown)
  ON_MESSAGE(WM_ACAD_KEEPFOCUS, &AcadToolsDialog::OnKeepFocus)
END_MESSAGE_MAP()

AcadToolsDialog::AcadToolsDialog(CWnd* parent)
    : CDialog(kTemplate, parent), ownMenu_(MakeToolsMenu()), menu_(ownMenu_.get()) {}

// The event source may have been destroyed before the dialog, hence the question whether it is
// live. The menu is not asked about: one that the dialog does not own must outlive it or be taken
// away first with DetachDraftingMenu. The dialog's own menu is still there, since members are
// destroyed after this body.
AcadToolsDialog::~AcadToolsDialog() {
  StopBlinking();
  FreePickedSelection();
  if (IsLiveToolsEventSource(eventSource_)) DetachEventSource();
  if (menu_ != nullptr) ToolsEventHandler::RemoveHandler(menu_->handlers, this);
}

// Posted, so the dialog is still open on return; 1 means that the message was queued.
int AcadToolsDialog::Close() { return PostMessage(WM_CLOSE) ? 1 : 0; }

// Carries a selection in the dialog's tree over to the menu's. The row's data is a menu row handle
// from the last copy, and the menu may have dropped that row since, so HasItem is asked before the
// handle is used.
bool AcadToolsDialog::OnItemSelected(const TVITEMW* item) {
  if (item == nullptr || menu_ == nullptr) return true;
  const auto menuItem = reinterpret_cast<HTREEITEM>(tree_.GetItemData(item->hItem));
  if (menuItem != nullptr && menu_->Tree().HasItem(menuItem)) menu_->Tree().SelectItem(menuItem);
  return true;
}

// Menu and event source ------------------------------------------------------------------------

void AcadToolsDialog::SetDraftingMenu(ToolsMenu* menu) {
  menu_ = menu;
  if (menu_ != nullptr) ToolsEventHandler::AddHandler(menu_->handlers, this);
}

void AcadToolsDialog::DetachDraftingMenu() {
  if (menu_ != nullptr) ToolsEventHandler::RemoveHandler(menu_->handlers, this);
  menu_ = nullptr;
}

// Null when the own menu was already taken or another menu is in use. After the move menu_ still
// points to the menu, so the dialog goes on working with it while the caller decides how long it
// lives.
std::unique_ptr<ToolsMenu> AcadToolsDialog::TakeOwnDraftingMenu() {
  if (!ownMenu_ || ownMenu_.get() != menu_) return nullptr;
  return std::move(ownMenu_);
}

void AcadToolsDialog::SetEventSource(ToolsEventSource* source) {
  // A source given in place of another no longer lists the dialog.
  if (eventSource_ != source && IsLiveToolsEventSource(eventSource_)) DetachEventSource();
  eventSource_ = source;
  if (eventSource_ != nullptr) ToolsEventHandler::AddHandler(eventSource_->handlers, this);
}

// Reaches into the source's handler list, so the source must still exist; the destructor and
// SetEventSource check that before they call.
void AcadToolsDialog::DetachEventSource() {
  if (eventSource_ != nullptr) ToolsEventHandler::RemoveHandler(eventSource_->handlers, this);
  eventSource_ = nullptr;
}

// Takes over the selection set: it is freed here later, so the caller must not free it. Null just
// drops the one held.
void AcadToolsDialog::SetPickedSelection(const ads_name selection) {
  FreePickedSelection();
  if (selection == nullptr) return;
  pickedSelection_[0] = selection[0];
  pickedSelection_[1] = selection[1];
}

// A name of two zeros stands for no set. Zeroing it after the release keeps a second call, such as
// the destructor's, from freeing the same set again.
void AcadToolsDialog::FreePickedSelection() {
  if (pickedSelection_[0] == 0 && pickedSelection_[1] == 0) return;
  acedSSFree(pickedSelection_);
  pickedSelection_[0] = pickedSelection_[1] = 0;
}

// Initialisation and modes ---------------------------------------------------------------------

BOOL AcadToolsDialog::OnInitDialog() {
  SetDialogName(kSection);
  SetPersistency(TRUE);
  CDialog::OnInitDialog();
  // The controls exist once the base class has initialised the dialog, so they are attached after
  // that call, and the tree before it is filled.
  allowRanges_.SubclassDlgItem(kAllowRanges, this);
  next_.SubclassDlgItem(kNext, this);
  first_.SubclassDlgItem(kFirst, this);
  display_.SubclassDlgItem(kDisplay, this);
  startDrafting_.SubclassDlgItem(kStartDrafting, this);
  modeList_.SubclassDlgItem(kModeList, this);
  selectObject_.SubclassDlgItem(kSelectObject, this);
  tree_.SubclassDlgItem(kTree, this);
  tree_.SetHandler(this);
  for (const wchar_t* text : kModeTexts) modeList_.AddString(text);

  CopyMenuTree();
  // Expansion is restored after the copy because it needs the rows. It is filed under the root's
  // text and the data source, so without either there is nothing to look up.
  const HTREEITEM root = tree_.GetRootItem();
  const std::wstring dataSource = nw::plugin::ConnectedDataSource();
  if (root != nullptr && !tree_.GetItemText(root).empty() && !dataSource.empty())
    nw::plugin::RestoreTreeExpansion(tree_.GetItemText(root), dataSource, tree_);
  // Created at most once: when a window with this title already exists, OnDisplay will find that
  // one. The commands are handed over before the window is created.
  if (FindTopLevelWindowByTitle(kDisplayOptionsTitle) == nullptr) {
    displayOptions_ = std::make_unique<AcadConformOptsDialog>(this);
    displayOptions_->m_commands = commands;
    if (!displayOptions_->CreateModeless(this)) displayOptions_.reset();
  }
  return TRUE;
}

// Deletes every row, so row handles and the selection are lost. To keep a selection across a copy,
// save the row's data and pass it to ReselectToolItem.
void AcadToolsDialog::CopyMenuTree() {
  tree_.DeleteAllItems();
  if (menu_ != nullptr) CopyChildren(nullptr, TVI_ROOT);
}

// Copies the rows below `from`, or the top level when it is null, in their order. For a root R
// with children A and B, the first call inserts R and calls itself with R and its copy, which
// inserts A and B below that copy. A row that cannot be inserted is left out with all below it.
void AcadToolsDialog::CopyChildren(HTREEITEM from, HTREEITEM to) {
  DraftingTree& source = menu_->Tree();
  for (HTREEITEM item = from == nullptr ? source.GetRootItem() : source.GetChildItem(from); item != nullptr;
       item = source.GetNextSiblingItem(item)) {
    std::wstring text = source.GetItemText(item);
    if (text.size() > kMaxItemText) text.resize(kMaxItemText);
    const HTREEITEM copy = tree_.InsertItem(TVIF_TEXT | TVIF_PARAM, text.c_str(), 0, 0, 0, 0,
                                            reinterpret_cast<LPARAM>(item), to, TVI_LAST);
    if (copy != nullptr && source.ItemHasChildren(item)) CopyChildren(item, copy);
  }
}

void AcadToolsDialog::OnShowWindow(BOOL show, UINT status) {
  CDialog::OnShowWindow(show, status);
  if (!show) return;
  keepFocus = 1;
  // The list is set from mode_ first because ApplyMode reads the mode back from the list. This
  // brings the dialog back in the mode it was left in for a pick.
  modeList_.SetCurSel(mode_);
  ApplyMode();
}

void AcadToolsDialog::OnModeChanged() { ApplyMode(); }

void AcadToolsDialog::ApplyMode() {
  mode_ = modeList_.GetCurSel();
  // Used once, after a pick. The rows were copied anew since, so the row is found by its menu
  // handle and not by its own.
  if (reselectData_ != 0) {
    ReselectToolItem(reselectData_);
    reselectData_ = 0;
  }
  StopBlinking();
  ArrangeForMode();
  // The commands' state is the authority for ranges: it overwrites the value in FeatureTools as
  // well as the check box.
  if (commands != nullptr) {
    FeatureTools::Instance()->allowRanges = commands->state.allowRanges;
    allowRanges_.SetCheck(commands->state.allowRanges != 0 ? BST_CHECKED : BST_UNCHECKED);
    startDrafting_.SetCheck(startDraftingOn_ != 0 ? BST_CHECKED : BST_UNCHECKED);
  }
  // Posted, not called: handling a pick can open message boxes or end the dialog, which must wait
  // until the show message has been dealt with.
  PostMessage(kModeMessage, static_cast<WPARAM>(mode_), 0);
}

void AcadToolsDialog::ArrangeForMode() {
  const bool identify = mode_ == kIdentify;
  const bool find = mode_ == kFind;
  ShowControl(*this, kAllowRanges, identify);
  ShowControl(*this, kStartDrafting, identify);
  ShowControl(*this, kSelectObject, !find);
  ShowControl(*this, kNext, find);
  ShowControl(*this, kFirst, find);
  ShowControl(*this, kDisplay, find);
  // The lowest control that stays visible in the mode.
  const RECT anchor = ControlRect(*this, identify ? kStartDrafting : find ? kNext : kSelectObject);
  const int bottom = identify ? 2 * anchor.bottom - anchor.top : anchor.bottom + (anchor.bottom - anchor.top) / 2;
  RECT window{};
  GetWindowRect(&window);
  MoveWindow(window.left, window.top, window.right - window.left, bottom, TRUE);
}

// Also arrives after a plain mode change. The handlers then return at once, because no pick was
// requested.
LRESULT AcadToolsDialog::OnModeMessage(WPARAM mode, LPARAM) {
  keepFocus = 0;
  if (mode == kIdentify)
    HandleIdentifyPick();
  else if (mode == kAdd)
    HandleAddPick();
  return 0;
}

void AcadToolsDialog::ReselectToolItem(LPARAM data) {
  if (HTREEITEM item = tree_.FindItemByData(tree_.GetRootItem(), data)) tree_.SelectItem(item);
}

// Depth first, with later finds replacing earlier ones: if X stands below A and again after A, the
// second X is returned, and a match below a row wins over the row itself. A null start gives null,
// which ends the recursion. Row texts are cut to kMaxItemText, so a longer name is not found.
HTREEITEM AcadToolsDialog::FindLastToolItemNamed(HTREEITEM item, const CString& name) const {
  HTREEITEM found = nullptr;
  for (; item != nullptr; item = tree_.GetNextSiblingItem(item)) {
    if (name == tree_.GetItemText(item).c_str()) found = item;
    if (HTREEITEM below = FindLastToolItemNamed(tree_.GetChildItem(item), name)) found = below;
  }
  return found;
}

// Picks ----------------------------------------------------------------------------------------

void AcadToolsDialog::HandleIdentifyPick() {
  if (pickRequested_ == 0) return;
  // Cleared before anything can fail, so one request is handled at most once.
  pickRequested_ = 0;
  if (pickedId_.isNull() || menu_ == nullptr || commands == nullptr) return;
  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, pickedId_, AcDb::kForRead) != Acad::eOk) return;
  bool drafting = false;
  if (!IsXrefBlockReference(entity)) {
    Feature* feature = FeatureTools::Instance()->FindMatchingFeature(entity, menu_->Tables(), commands);
    if (feature != nullptr) {
      drafting = startDrafting_.GetCheck() == BST_CHECKED;
      if (drafting) acDocManager->activateDocument(acDocManager->curDocument());
      // A holder without a window cannot take a posted command: it drafts at once.
      const bool post = drafting && menu_->HasWindow();
      menu_->SelectFeatureItem(*feature, post);
      // A feature's command number is its table's index plus its own id: index 2000 and id 15 give
      // 2015.
      if (drafting && !post) menu_->RunFeatureCommand(static_cast<UINT>(feature->TableIndex + feature->Id));
      if (HTREEITEM item = FindLastToolItemNamed(tree_.GetRootItem(), feature->Name)) tree_.SelectItem(item);
    } else {
      Tell(L"This element does not match any of the features in the current Feature Table.");
    }
  }
  entity->close();
  // Last, after the entity is closed; `drafting` is true just when a feature matched and the box
  // was checked.
  if (drafting) EndDialog(IDOK);
}

void AcadToolsDialog::HandleAddPick() {
  if (pickRequested_ == 0) return;
  pickRequested_ = 0;
  if (menu_ == nullptr || commands == nullptr) {
    // The picked set belongs to the dialog, so this early way out has to free it too.
    FreePickedSelection();
    return;
  }
  Adesk::Int32 count = 0;
  if ((pickedSelection_[0] != 0 || pickedSelection_[1] != 0) && acedSSLength(pickedSelection_, &count) != RTNORM)
    count = 0;
  const FeatureTableMap tables = menu_->Tables();
  for (Adesk::Int32 i = 0; i < count; ++i) {
    ads_name name{0, 0};
    AcDbObjectId id;
    AcDbEntity* entity = nullptr;
    // The three calls feed one another: index to name, name to id, id to open entity. An element
    // that fails at one of them is skipped and the rest go on.
    if (acedSSName(pickedSelection_, i, name) != RTNORM || acdbGetObjectId(id, name) != Acad::eOk ||
        acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
      continue;
    bool goOn = true;
    if (!IsXrefBlockReference(entity)) {
      if (Feature* match = FeatureTools::Instance()->FindMatchingFeature(entity, tables, commands)) {
        // Told for a single element only; a large selection would otherwise bring up a box for
        // each match.
        if (count == 1) {
          CString text;
          text.Format(L"This element already matches feature:\r\n'%s'",
                      FeatureTools::Instance()->GetFeaturePath(match, tables).GetString());
          Tell(text);
        }
      } else {
        bool added = false;
        goOn = AddElementAsFeature(*entity, added);
        if (added) {
          // The copy deletes the selected row, yet the next element's AddElementAsFeature reads
          // the selection to find its table and group. So the selection is carried across by the
          // row's data.
          const HTREEITEM selected = tree_.GetSelectedItem();
          const LPARAM data = selected != nullptr ? static_cast<LPARAM>(tree_.GetItemData(selected)) : 0;
          CopyMenuTree();
          ReselectToolItem(data);
          menu_->Redraw();
        }
      }
    }
    entity->close();
    // Leaves after the entity is closed. The loop stops when no table belongs to the selected row,
    // as the next element would meet the same message.
    if (!goOn) break;
  }
  FreePickedSelection();
}

// False ends the whole batch and comes just from a missing table. An element that yields no usable
// feature, or that the table refuses, returns true with `added` untouched, so the loop moves on.
bool AcadToolsDialog::AddElementAsFeature(const AcDbEntity& entity, bool& added) {
  const HTREEITEM toolItem = tree_.GetSelectedItem();
  const auto menuItem = toolItem != nullptr ? reinterpret_cast<HTREEITEM>(tree_.GetItemData(toolItem)) : nullptr;
  FeatureTable* table = menuItem != nullptr ? menu_->GetTableOfItem(menuItem) : nullptr;
  if (table == nullptr) {
    Tell(kNoSelection);
    return false;
  }
  // Must come before SelectedGroup, which for a feature row asks the menu for its caret group.
  menu_->Tree().SelectItem(menuItem);
  const Feature* group = SelectedGroup(*menu_, *table, menuItem);
  const int parentId = group != nullptr ? group->Id : 0;
  // A copy, so that the editor can be told the name after AddFeature has changed the table,
  // whatever became of `group`.
  const CString groupName = group != nullptr ? group->Name : CString();
  std::unique_ptr<Feature> feature = NewFeatureFromEntity(table->GetNextId(), parentId, &entity);
  if (feature->Symbology.rec.elm.iType == 0) return true;
  PrepareForDrawing(*feature, false);
  // Ownership passes to the table in the next step, so the address is kept here; it is used only
  // once the table has accepted the feature.
  Feature* placed = feature.get();
  if (!table->AddFeature(std::move(feature))) return true;
  menu_->InsertFeatureItem(*placed, menuItem);
  placed->UpdateKeyins(kAddedKeyinPrecision, false);
  if (ToolsEventSource* editor = OpenEditor().events) {
    editor->OnFeatureAdded(*placed, table->GetName());
    editor->OnFeatureIdentified(groupName, placed->Name, true);
  }
  added = true;
  return true;
}

// Buttons --------------------------------------------------------------------------------------

void AcadToolsDialog::OnSelectObject() {
  mode_ = modeList_.GetCurSel();
  const HTREEITEM selected = tree_.GetSelectedItem();
  // A refused request is no request: closing the dialog afterwards must not start a pick.
  if (mode_ == kAdd && selected == nullptr) {
    Tell(kNoSelection);
    return;
  }
  pickRequested_ = 1;
  // Saved because the tree goes away with the dialog's window; ApplyMode selects the row again at
  // the next showing.
  reselectData_ = selected != nullptr ? static_cast<LPARAM>(tree_.GetItemData(selected)) : 0;
  // Tells OnDestroy that the dialog will come back, so the table editor is not brought up during
  // the pick.
  picking_ = true;
  EndDialog(IDOK);
}

// Written to both places, since ApplyMode copies the commands' value over that of FeatureTools.
void AcadToolsDialog::OnAllowRanges() {
  const int on = allowRanges_.GetCheck() == BST_CHECKED ? 1 : 0;
  FeatureTools::Instance()->allowRanges = on;
  if (commands != nullptr) commands->state.allowRanges = on;
}

// Kept in a member because the check box does not outlast the window. ApplyMode sets the box again
// before the posted message lets HandleIdentifyPick read it.
void AcadToolsDialog::OnStartDrafting() { startDraftingOn_ = startDrafting_.GetCheck() == BST_CHECKED ? 1 : 0; }

void AcadToolsDialog::OnDisplay() {
  if (CWnd* options = FindTopLevelWindowByTitle(kDisplayOptionsTitle)) options->ShowWindow(SW_SHOWNORMAL);
}

// Sets the feature to look for and the start position, then searches through OnNext. Next alone
// keeps using that feature, even when another row has been selected since.
void AcadToolsDialog::OnFirst() {
  const HTREEITEM selected = tree_.GetSelectedItem();
  if (selected == nullptr) {
    Tell(kNoSelection);
    return;
  }
  FeatureTools* tools = FeatureTools::Instance();
  const auto menuItem = reinterpret_cast<HTREEITEM>(tree_.GetItemData(selected));
  tools->featureToFind = menu_ != nullptr && menuItem != nullptr ? menu_->GetFeatureByItem(menuItem) : nullptr;
  tools->lastFoundPosition = 0;
  if (tools->featureToFind != nullptr) tools->featureToFind->UpdateElementClass(true);
  OnNext();
}

void AcadToolsDialog::OnNext() {
  DatabaseReactorPause pause;
  AcDbEntity* found = FeatureTools::Instance()->FindNext();
  // Before the result is tested, so the previous element stops blinking at the end of the drawing
  // too.
  StopBlinking();
  if (found == nullptr) {
    Tell(L"End of Drawing File.");
    acutPrintf(L"\n");
    return;
  }
  AcadGfxZoomToEntity(found, 1.0, nullptr);
  // The id is taken while the entity is open. It is closed before blinking starts, as each tick
  // opens it anew by id.
  const AcDbObjectId id = found->objectId();
  found->close();
  StartBlinking(id);
}

// Blinking -------------------------------------------------------------------------------------

void AcadToolsDialog::StartBlinking(AcDbObjectId id) {
  // Must run while blinkingId_ still names the old element, or that one would stay highlighted.
  StopBlinking();
  blinkingId_ = id;
  blinking_ = true;
  SetTimer(kBlinkTimer, kBlinkPeriodMs);
}

// May be called at any time and repeatedly: from the destructor the window can be gone, so the
// timer is killed only if there is one. The entity is opened just when it was left highlighted; if
// that fails, for instance because it was erased, the state is reset all the same.
void AcadToolsDialog::StopBlinking() {
  if (GetSafeHwnd() != nullptr) KillTimer(kBlinkTimer);
  if (highlighted_) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, blinkingId_, AcDb::kForRead) == Acad::eOk) {
      entity->unhighlight();
      entity->close();
    }
  }
  highlighted_ = false;
  blinking_ = false;
  blinkingId_ = AcDbObjectId::kNull;
}

void AcadToolsDialog::OnTimer(UINT_PTR id) {
  // A tick already queued when the timer was killed can still arrive; blinking_ turns it away.
  if (id != kBlinkTimer || !blinking_) return;
  AcDbEntity* entity = nullptr;
  // highlighted_ stays as it was when the entity cannot be opened, so it keeps telling what was
  // last done to the entity, and the next tick tries again.
  if (acdbOpenAcDbEntity(entity, blinkingId_, AcDb::kForRead) != Acad::eOk) return;
  if (highlighted_)
    entity->unhighlight();
  else
    entity->highlight();
  highlighted_ = !highlighted_;
  entity->close();
  acedUpdateDisplay();
}

// Ending ---------------------------------------------------------------------------------------

void AcadToolsDialog::OnOK() {
  // Repeated in OnDestroy, because OnSelectObject and HandleIdentifyPick call EndDialog directly
  // and do not pass through here.
  if (menu_ != nullptr) ToolsEventHandler::RemoveHandler(menu_->handlers, this);
  StopBlinking();
  CDialog::OnOK();
}

void AcadToolsDialog::OnCancel() {
  if (menu_ != nullptr) ToolsEventHandler::RemoveHandler(menu_->handlers, this);
  StopBlinking();
  CDialog::OnCancel();
}

void AcadToolsDialog::OnDestroy() {
  // The child windows still exist during this message, so the tree can be read; its expansion is
  // stored under the same two keys that OnInitDialog restores it by.
  const HTREEITEM root = tree_.GetRootItem();
  const std::wstring dataSource = nw::plugin::ConnectedDataSource();
  if (root != nullptr && !dataSource.empty())
    nw::plugin::SaveTreeExpansion(tree_.GetItemText(root), dataSource, tree_);
  if (!picking_) {
    if (CWnd* editor = OpenEditor().window) editor->ShowWindow(SW_SHOW);
  }
  picking_ = false;
  StopBlinking();
  if (menu_ != nullptr) ToolsEventHandler::RemoveHandler(menu_->handlers, this);
  // Its own DestroyWindow stores the options; the parent's teardown would not call it.
  if (displayOptions_ && displayOptions_->GetSafeHwnd() != nullptr) displayOptions_->DestroyWindow();
  displayOptions_.reset();
  CDialog::OnDestroy();
}

LRESULT AcadToolsDialog::OnLeftButtonDown(WPARAM, LPARAM) {
  keepFocus = 1;
  return 0;
}

// AutoCAD asks this to learn whether the dialog keeps the keyboard focus. The answer is 1 from
// showing or a click on the dialog, and 0 once the mode message has been handled.
LRESULT AcadToolsDialog::OnKeepFocus(WPARAM, LPARAM) { return keepFocus; }
