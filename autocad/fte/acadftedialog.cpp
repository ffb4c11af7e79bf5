#include "autocad/fte/acadftedialog.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "autocad/batch/featurepreviewwindow.h"
#include "autocad/common/commands.h"
#include "autocad/common/programstate.h"
#include "autocad/fte/ftefindfeature.h"
#include "autocad/fte/fteoptionsdialog.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/userstatefiles.h"
#include "autocad/scan/drawingscalestate.h"
#include "autocad/tools/toolsreferences.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/cad/edinput.h"
#include "platform/ui/acui.h"
#include "platform/ui/dialogpalette.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/templateregistry.h"
#include "qvslib/src/ftm/featuretable.h"

namespace {

constexpr const wchar_t* kTitle = L"Normwright";

// Turning the display filter off goes to a drawing's command line; with no drawing open there is
// no filter to turn off, and the command would only be refused.
bool FilterCanBeOff(const Commands* commands) {
  return commands != nullptr && (commands->targetDocument != nullptr || acDocManager->curDocument() != nullptr);
}

constexpr const wchar_t* kSaveQuestion = L"Save changes to Feature Table:\n'%s'";

using Dialog = AcadFTEDialog;

constexpr DWORD kCheckStyle = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kListStyle = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
constexpr nw::ui::ControlTemplate kControls[] = {
    {Dialog::kTree, WC_TREEVIEWW, L"",
     TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 1, 20, 180, 180},
    {Dialog::kTreePlaceholder, WC_STATICW, L"", 0, 1, 20, 180, 180, true},
    {Dialog::kPanelFrame, WC_BUTTONW, L"Feature Symbology", BS_GROUPBOX, 1, 204, 180, 124},
    {Dialog::kNameLabel, WC_STATICW, L"Name:", 0, 6, 216, 30, 8},
    {Dialog::kNameEdit, WC_EDITW, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 40, 214, 135, 12},
    {Dialog::kTypeLabel, WC_STATICW, L"Type:", 0, 6, 232, 30, 8},
    {Dialog::kElementTypeList, WC_COMBOBOXW, L"", kListStyle, 40, 230, 118, 120},
    {Dialog::kOptionsButton, WC_BUTTONW, L"...", BS_PUSHBUTTON | WS_DISABLED, 160, 230, 15, 12, true},
    {Dialog::kLayerCheck, WC_BUTTONW, L"Layer", kCheckStyle, 6, 248, 50, 10},
    {Dialog::kLayerList, WC_COMBOBOXW, L"", kListStyle | CBS_SORT, 60, 246, 115, 120},
    {Dialog::kColourCheck, WC_BUTTONW, L"Color", kCheckStyle, 6, 264, 50, 10},
    {Dialog::kColourList, WC_COMBOBOXW, L"", kListStyle, 60, 262, 115, 120},
    {Dialog::kLinetypeCheck, WC_BUTTONW, L"Linetype", kCheckStyle, 6, 280, 50, 10},
    {Dialog::kLinetypeList, WC_COMBOBOXW, L"", kListStyle, 60, 278, 115, 120},
    {Dialog::kWeightCheck, WC_BUTTONW, L"Weight", kCheckStyle, 6, 296, 50, 10},
    {Dialog::kWeightList, WC_COMBOBOXW, L"", kListStyle, 60, 294, 115, 120},
    {Dialog::kHiddenCheck, WC_BUTTONW, L"Hidden", kCheckStyle, 6, 312, 50, 10},
    {Dialog::kStatusList, WC_COMBOBOXW, L"", kListStyle, 60, 310, 115, 80},
    {Dialog::kPaneFrame, WC_STATICW, L"", 0, 188, 17, 110, 311, true},
};
constexpr nw::ui::DialogTemplate kTemplate{Dialog::kTemplateId, L"Feature Table Editor", WS_CHILD | WS_VISIBLE, 0, 0,
                                           300, 330, kControls};
NW_REGISTER_DIALOG_TEMPLATE(kTemplate);

CFTEDlgFrame*& EditorFrame() {
  static CFTEDlgFrame* frame = nullptr;
  return frame;
}

// The palette pages made for the editor, owned here: a page lives until it is removed from the
// frame with deletion, or the frame goes.
std::vector<std::unique_ptr<CAdUiPalette>>& EditorPages() {
  static std::vector<std::unique_ptr<CAdUiPalette>> pages;
  return pages;
}

// Ids whose features changed since the editor was last marked unchanged, each once; and the
// (old, new) pairs of the last renumbering.
std::vector<int>& ChangedIds() {
  static std::vector<int> ids;
  return ids;
}

CWnd* MainWindow() { return CWnd::FromHandle(adsw_acadMainWnd()); }

// The first feature (and its table) of the tree's tables that holds a stored text cut to fit.
std::pair<const FeatureTable*, const Feature*> FirstWithTooLongText(const CFeatureTree& tree) {
  for (int index = 0; const FeatureTable* table = tree.GetTableAt(index); ++index)
    for (const auto& feature : table->Features())
      if (!feature->TooLongText.IsEmpty()) return {table, feature.get()};
  return {nullptr, nullptr};
}

}  // namespace

std::vector<int>& ChangedFeatureIds() { return ChangedIds(); }

std::vector<std::pair<int, int>>& RenumberedIds() {
  static std::vector<std::pair<int, int>> pairs;
  return pairs;
}

AcadFTEDialog*& CurrentFeatureTableEditor() {
  static AcadFTEDialog* editor = nullptr;
  return editor;
}

bool& SkipNextEditorClose() {
  static bool skip = false;
  return skip;
}

Feature* FeatureOfOpenEditor(LPARAM data) {
  AcadFTEDialog* editor = CurrentFeatureTableEditor();
  if (editor == nullptr || editor->GetSafeHwnd() == nullptr) return nullptr;
  return editor->FeatureForRowData(data);
}

BEGIN_MESSAGE_MAP(AcadFTEDialog, CDialog)
  ON_MESSAGE(WM_ACAD_KEEPFOCUS, &AcadFTEDialog::OnKeepFocus)
  ON_MESSAGE(kPreviewOpenedMessage, &AcadFTEDialog::OnPreviewOpened)
  ON_MESSAGE(kPreviewReadyMessage, &AcadFTEDialog::OnPreviewReady)
  ON_WM_DESTROY()
  ON_WM_SHOWWINDOW()
  ON_WM_SIZE()
  ON_EN_CHANGE(AcadFTEDialog::kNameEdit, &AcadFTEDialog::OnNameChanged)
  ON_EN_KILLFOCUS(AcadFTEDialog::kNameEdit, &AcadFTEDialog::OnNameChanged)
  ON_CBN_SELCHANGE(AcadFTEDialog::kElementTypeList, &AcadFTEDialog::OnElementTypeChanged)
  ON_BN_CLICKED(AcadFTEDialog::kLayerCheck, &AcadFTEDialog::OnLayerCheck)
  ON_BN_CLICKED(AcadFTEDialog::kColourCheck, &AcadFTEDialog::OnColorCheck)
  ON_BN_CLICKED(AcadFTEDialog::kLinetypeCheck, &AcadFTEDialog::OnLinetypeCheck)
  ON_BN_CLICKED(AcadFTEDialog::kWeightCheck, &AcadFTEDialog::OnWeightCheck)
  ON_CBN_SELCHANGE(AcadFTEDialog::kLayerList, &AcadFTEDialog::OnLayerChanged)
  ON_CBN_SELCHANGE(AcadFTEDialog::kColourList, &AcadFTEDialog::OnColorChanged)
  ON_CBN_SELCHANGE(AcadFTEDialog::kLinetypeList, &AcadFTEDialog::OnLinetypeChanged)
  ON_CBN_SELCHANGE(AcadFTEDialog::kWeightList, &AcadFTEDialog::OnWeightChanged)
  ON_CBN_DROPDOWN(AcadFTEDialog::kWeightList, &AcadFTEDialog::OnWeightDropDown)
  ON_BN_CLICKED(AcadFTEDialog::kHiddenCheck, &AcadFTEDialog::OnHiddenCheck)
  ON_CBN_SELCHANGE(AcadFTEDialog::kStatusList, &AcadFTEDialog::OnStatusChanged)
END_MESSAGE_MAP()

AcadFTEDialog::AcadFTEDialog(CWnd* parent) : CDialog(kTemplate, parent) {
  weightList_.SetUseDefault(FALSE);
  ChangedIds().clear();
  RenumberedIds().clear();
}

AcadFTEDialog::~AcadFTEDialog() {
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

BOOL AcadFTEDialog::OnInitDialog() {
  SetDialogName(L"QVS:AcadFTEDialog");
  SetPersistency(TRUE);
  CDialog::OnInitDialog();
  const std::pair<CWnd*, int> members[] = {
      {&optionsButton_, kOptionsButton}, {&typeLabel_, kTypeLabel},         {&weightList_, kWeightList},
      {&elementTypeList_, kElementTypeList}, {&linetypeList_, kLinetypeList}, {&layerList_, kLayerList},
      {&colourList_, kColourList},       {&weightCheck_, kWeightCheck},     {&linetypeCheck_, kLinetypeCheck},
      {&layerCheck_, kLayerCheck},       {&colourCheck_, kColourCheck},     {&nameLabel_, kNameLabel},
      {&nameEdit_, kNameEdit},           {&panelFrame_, kPanelFrame},       {&tree_, kTree},
      {&hiddenCheck_, kHiddenCheck},     {&statusList_, kStatusList},       {&paneFrame_, kPaneFrame},
      {&treePlaceholder_, kTreePlaceholder}};
  for (const auto& [member, id] : members) member->SubclassDlgItem(static_cast<UINT>(id), this);
  if (toolBar_.CreateAndLoad(this, CFTEToolBar::kResourceId) != 0) {
    for (UINT id : {kEditorMenuButton, kNewFeatureCommand, kNewGroupCommand, kDeleteCommand, kFindFeatureCommand})
      toolBar_.EnableButton(id, TRUE);
    toolBar_.UpdateButtons();
    MakeRoomForToolBar();
  } else {
    MessageBoxW(adsw_acadMainWnd(), L"Failed to create toolbar", kTitle, MB_OK);
  }
  FillElementTypeList();
  FillStatusList();
  FillLayerList();
  FillLinetypeList();
  FillWeightList();
  colourList_.FillColours();
  SetModified(false);
  tree_.multiSelect = 1;
  if (!model_.TableNames().empty()) {
    CString title(windowText().c_str());
    SetWindowText((title + L" " + model_.TableNames().front()).GetString());
  }
  tree_.MarkItems({}, false);
  optionsButton_.EnableWindow(FALSE);
  RECT pane;
  paneFrame_.GetWindowRect(&pane);
  const RECT bar{pane.left - 3, pane.top, pane.left - 2, pane.bottom};
  splitter_.Create(WS_CHILD | WS_VISIBLE, bar, this, kSplitter);
  splitter_.SetRangeAroundCentre(50, 50, -1);
  optionsDialog_ = std::make_unique<AcadFTEOptionsDialog>(this);
  if (optionsDialog_->CreateModeless(this)) {
    optionsDialog_->SetEditor(this);
    // The pane's room is known once its pages exist.
    OnSize(SIZE_RESTORED, 0, 0);
    optionsDialog_->ShowWindow(optionsPaneShown_ ? SW_SHOW : SW_HIDE);
  }
  if (nw::plugin::Plugin().settings.promptDrawingScales && !GetDrawingScaleState().HasSavedScale())
    GlobalCommands.RunCommand(L"QVSDRAWINGSCALE");
  ShowFeature(nullptr);
  return TRUE;
}

void AcadFTEDialog::MakeRoomForToolBar() {
  const int height = toolBar_.CalcFixedLayout(FALSE, TRUE).cy;
  for (CWnd* child : children()) {
    if (child == &toolBar_) continue;
    RECT rect;
    child->GetWindowRect(&rect);
    child->MoveWindow(rect.left, rect.top + height, rect.right - rect.left, rect.bottom - rect.top, FALSE);
  }
  RECT window;
  GetWindowRect(&window);
  MoveWindow(window.left, window.top, window.right - window.left, window.bottom - window.top + height, FALSE);
  toolBar_.MoveWindow(0, 0, window.right - window.left, height, FALSE);
}

LRESULT AcadFTEDialog::OnKeepFocus(WPARAM, LPARAM) { return keepFocus_; }

void AcadFTEDialog::RefreshPreview() {
  if (GlobalFeaturePreviewDlg() == nullptr) return;
  const HTREEITEM item = tree_.GetSelectedItem();
  if (item == nullptr) return;
  if (const Feature* feature = GetTreeItemFeature(item)) FillFeaturePreview(feature, GetCurrentTable(), GetSafeHwnd());
}

LRESULT AcadFTEDialog::OnPreviewOpened(WPARAM, LPARAM) {
  RefreshPreview();
  return 0;
}

LRESULT AcadFTEDialog::OnPreviewReady(WPARAM, LPARAM) {
  if (GlobalFeaturePreviewDlg() != nullptr) OnFeaturePreviewReady();
  return 0;
}

void AcadFTEDialog::NoteExportFailed(const CString& path) {
  nw::ed::commandProcessor().noteFailed((L"The feature table could not be exported to " + path + L".").GetString());
}

bool AcadFTEDialog::RefusesExportOfCutText(const CString& tableName, const std::vector<const Feature*>& features,
                                           const CString& path) {
  const auto cut = std::find_if(features.begin(), features.end(),
                                [](const Feature* feature) { return !feature->TooLongText.IsEmpty(); });
  if (cut == features.end()) return false;
  CString message;
  message.Format(L"Feature table '%s' cannot be exported, as it holds a text longer than its field:\r\n(%s) : %s",
                 tableName.GetString(), (*cut)->Name.GetString(), (*cut)->TooLongText.GetString());
  MessageBoxW(GetSafeHwnd(), message.GetString(), kTitle, MB_OK | MB_ICONERROR);
  NoteExportFailed(path);
  return true;
}

bool AcadFTEDialog::IsReadOnly() const { return IsFeatureTableReadOnly(GlobalCommands.state); }

void AcadFTEDialog::OnOK() {
  if (GetFocus() == &nameEdit_) CommitName();
}

BOOL AcadFTEDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const BOOL handled = RouteCommand(wParam, lParam);
  // As the idle update after a command would: list view or read-only mode may have changed.
  if (toolBar_.GetSafeHwnd() != nullptr) toolBar_.UpdateButtons();
  return handled;
}

BOOL AcadFTEDialog::RouteCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (id == IDOK) {
    OnOK();
    return TRUE;
  }
  if (id == IDCANCEL) {
    if (lParam != 0) ClosePath();
    return TRUE;
  }
  if (id == kExportToDatabase || id == kSaveDatabaseButton) {
    OnExportToDatabase();
    return TRUE;
  }
  if (id == kExportToDictionaryCommand) {
    OnExportToDictionary();
    return TRUE;
  }
  if (id == kExportSelectionCommand) {
    OnExportSelectionToDictionary();
    return TRUE;
  }
  if (lParam == 0 && id == kEditorMenuButton) {
    OnEditorMenu();
    return TRUE;
  }
  if (lParam == 0 && id == kLocateMenuButton) {
    OnLocateToolsMenu();
    return TRUE;
  }
  // Menu and posted commands only: 4053 is also the symbology panel's frame.
  if (lParam == 0 && (RunTreeCommand(id) || RunImportExportCommand(id) || RunDrawingCommand(id))) return TRUE;
  if (commands != nullptr) commands->RunMenuCommand(id);
  return CDialog::OnCommand(wParam, lParam);
}

BOOL AcadFTEDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header->idFrom == kSplitter && header->code == CSplitterControl::kNotifyMoved) {
    try {
      OnSplitterMoved(reinterpret_cast<const SPC_NMHDR*>(lParam)->delta);
    } catch (...) {
      acutPrintf(L"Exception in FTE's DefWindowProc");
    }
    *result = 0;
    return TRUE;
  }
  if (header->idFrom == kTree && header->code == NM_RCLICK) {
    ShowEditContextMenu();
    *result = 0;
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

void AcadFTEDialog::MoveControlBy(int id, int dx, int dy, int dw, int dh) {
  CWnd* control = GetDlgItem(id);
  if (control == nullptr) return;
  RECT rect;
  control->GetWindowRect(&rect);
  control->MoveWindow(rect.left + dx, rect.top + dy, rect.right - rect.left + dw, rect.bottom - rect.top + dh, TRUE);
}

void AcadFTEDialog::PlaceOptionsPane() {
  if (!optionsDialog_ || optionsDialog_->GetSafeHwnd() == nullptr) return;
  RECT pane;
  paneFrame_.GetWindowRect(&pane);
  optionsDialog_->MoveWindow(&pane, TRUE);
}

void AcadFTEDialog::OnSplitterMoved(int distance) {
  for (int id : {kWeightList, kElementTypeList, kLinetypeList, kLayerList, kColourList, kStatusList, kNameEdit,
                 kTypeLabel, kTree, kTreePlaceholder, kPanelFrame})
    MoveControlBy(id, 0, 0, distance, 0);
  MoveControlBy(kPaneFrame, distance, 0, -distance, 0);
  PlaceOptionsPane();
  Invalidate();
}

void AcadFTEDialog::OnSize(UINT type, int, int) {
  if (type != SIZE_RESTORED || nameEdit_.GetSafeHwnd() == nullptr) return;
  RECT name, hidden, window, panel;
  nameEdit_.GetWindowRect(&name);
  hiddenCheck_.GetWindowRect(&hidden);
  const int span = hidden.bottom - name.top;
  const int panelHeight = span == 0 ? kDefaultPanelHeight : span + kPanelMargin;
  const int paneWidth = span == 0 ? kDefaultPaneWidth : span * kDefaultPaneWidth / 180;
  // The pane never gets less room than its tab control and pages need: a smaller pane would
  // cut them off.
  const CSize paneRoom = optionsDialog_ ? optionsDialog_->PaneSize() : CSize(0, 0);
  const int pane = optionsPaneShown_ ? std::max<int>(paneWidth, paneRoom.cx) : 0;
  const int toolBar = toolBar_.GetSafeHwnd() != nullptr ? toolBar_.CalcFixedLayout(FALSE, TRUE).cy : 0;
  const int paneLayoutHeight = optionsPaneShown_ ? (toolBar - 3) + paneRoom.cy + 7 : 0;
  GetWindowRect(&window);
  const int width = std::max<int>(window.right - window.left, pane + kMinimumTreeWidth);
  const int height = std::max<int>({window.bottom - window.top, kMinimumLayoutHeight, paneLayoutHeight});
  if (toolBar != 0) toolBar_.MoveWindow(0, 0, width, toolBar, TRUE);
  const int leftWidth = width - pane - 8;
  tree_.MoveWindow(1, toolBar + 1, leftWidth, height - 25 - (toolBar + 1) - panelHeight, TRUE);
  if (optionsPaneShown_) {
    paneFrame_.MoveWindow(width - pane - 3, toolBar - 3, pane, height - (toolBar - 3) - 7, TRUE);
    PlaceOptionsPane();
  }
  panelFrame_.GetWindowRect(&panel);
  const int panelTop = height - 25 - panelHeight;
  const int dy = panelTop - panel.top;
  const int dw = leftWidth - (panel.right - panel.left);
  panelFrame_.MoveWindow(1, panelTop, leftWidth, panelHeight, TRUE);
  for (int id : {kNameEdit, kElementTypeList, kWeightList, kLinetypeList, kLayerList, kColourList, kStatusList,
                 kOptionsButton})
    MoveControlBy(id, 0, dy, dw, 0);
  for (int id : {kNameLabel, kTypeLabel, kLayerCheck, kColourCheck, kLinetypeCheck, kWeightCheck, kHiddenCheck})
    MoveControlBy(id, 0, dy, 0, 0);
  MoveControlBy(kSplitter, dw, 0, 0, dy);
}

void AcadFTEDialog::OnShowWindow(BOOL show, UINT) {
  if (!show) return;
  keepFocus_ = 1;
  currentFeature_ = nullptr;
  ShowFeature(nullptr);
}

// Tables and tree -------------------------------------------------------------------------------

int AcadFTEDialog::OpenTables(const std::vector<CString>& names, int) {
  model_.LoadTables(names);
  // A stored text longer than its feature's field is held cut: an edit would save it so, and the
  // stored whole text would be lost. The tables are then shown read-only, saying which text.
  if (const auto [table, feature] = FirstWithTooLongText(model_); feature != nullptr && !IsReadOnly()) {
    HoldReadOnly(true);
    CString message;
    message.Format(L"Feature table '%s' opens read-only, as it holds a text longer than its field:\r\n(%s) : %s",
                   table->GetName().GetString(), feature->Name.GetString(), feature->TooLongText.GetString());
    MessageBoxW(GetSafeHwnd(), message.GetString(), kTitle, MB_OK | MB_ICONWARNING);
  }
  // The name lists offer the tables' layers and linetypes, which are known only now.
  FillLayerList();
  FillLinetypeList();
  tree_.SetHandler(this);
  tree_.LoadFeatureTree(model_, kTreeExclusion);
  commandPoster_.SetTarget(this);
  tree_.SetCommandTarget(&commandPoster_);
  const HTREEITEM root = tree_.GetRootItem();
  const std::wstring dataSource = nw::plugin::ConnectedDataSource();
  if (root != nullptr && !tree_.GetItemText(root).empty() && !dataSource.empty())
    nw::plugin::RestoreTreeExpansion(tree_.GetItemText(root), dataSource, tree_);
  if (tree_.GetSelectedItem() == nullptr && root != nullptr) {
    tree_.SelectItem(root);
    tree_.Expand(root, TVE_EXPAND);
  }
  return 1;
}

int AcadFTEDialog::UpdateMenus() {
  if (FilterCanBeOff(commands)) PostMessage(WM_COMMAND, kToolsDisplayOff, 0);
  return 1;
}

AcadFTEDialog::MarkedFeatures AcadFTEDialog::GetMarkedFeatures() const {
  MarkedFeatures marks;
  for (HTREEITEM item : tree_.MarkedItems())
    if (const Feature* feature = GetTreeItemFeature(item)) marks.features.push_back(feature);
  marks.copy = tree_.MarksAreCopy();
  return marks;
}

void AcadFTEDialog::ReloadTree(int) { ReloadTree(GetMarkedFeatures()); }

void AcadFTEDialog::ReloadTree(const MarkedFeatures& marks) {
  UpdateMenus();
  tree_.DeleteAllTreeItems();
  // The same groups stay hidden as at open, so a reload neither shows them nor hides a feature.
  tree_.LoadFeatureTree(model_, kTreeExclusion);
  std::vector<int> markedIds;
  for (const Feature* feature : marks.features) markedIds.push_back(feature->Id);
  tree_.MarkItems(markedIds, marks.copy);
}

void AcadFTEDialog::SetModified(bool modified) {
  modified_ = modified;
  std::vector<int>& ids = ChangedIds();
  if (!modified) {
    ids.clear();
  } else if (currentFeature_ != nullptr && std::find(ids.begin(), ids.end(), currentFeature_->Id) == ids.end()) {
    ids.push_back(currentFeature_->Id);
  }
}

FeatureTable* AcadFTEDialog::GetCurrentTable() const {
  return model_.FindTableByName(GetTreeItemRootText(tree_, nullptr));
}

Feature* AcadFTEDialog::FeatureForRowData(LPARAM data) const {
  CFeatureTreeNode* node = model_.FindNode(static_cast<int>(static_cast<std::uint32_t>(data)), 0);
  return node != nullptr ? node->GetFeature() : nullptr;
}

Feature* AcadFTEDialog::GetTreeItemFeature(HTREEITEM item) const {
  if (!tree_.HasItem(item)) return nullptr;
  return FeatureForRowData(static_cast<LPARAM>(tree_.GetItemData(item)));
}

void AcadFTEDialog::OnFeatureIdentified(CString parentText, CString featureName, bool refresh) {
  if (!parentText.IsEmpty() && !featureName.IsEmpty()) tree_.FindAndSelect(featureName, parentText);
  if (refresh) CurrentFeatureChanged();
  tree_.UpdateItemImages(tree_.GetRootItem());
  RefreshFindList();
}

void AcadFTEDialog::CurrentFeatureChanged() {
  SetModified(true);
  ShowFeature(currentFeature_);
}

// Exits -----------------------------------------------------------------------------------------

CString AcadFTEDialog::TableNameOfCurrentFeature() const {
  if (currentFeature_ == nullptr) return CString();
  const FeatureTable* table = model_.GetTableAt(currentFeature_->TableIndex);
  return table != nullptr ? table->GetName() : CString();
}

bool AcadFTEDialog::AskToSave(const CString& tableName, bool withCancel, CWnd* owner) {
  CString question;
  question.Format(kSaveQuestion, tableName.GetString());
  const UINT buttons = (withCancel ? MB_YESNOCANCEL : MB_YESNO) | MB_ICONQUESTION;
  const int answer = MessageBoxW(owner != nullptr ? owner->GetSafeHwnd() : nullptr, question.GetString(), kTitle, buttons);
  if (answer == IDCANCEL) return false;
  if (answer != IDYES) {
    SetModified(false);
    return true;
  }
  OnExportToDatabase();
  return !modified_;
}

bool AcadFTEDialog::CanClose() {
  // Unsaved changes are asked about even when no feature is current (the table the tree shows).
  CString tableName = TableNameOfCurrentFeature();
  if (tableName.IsEmpty() && model_.GetTableAt(0) != nullptr) tableName = model_.GetTableAt(0)->GetName();
  if (modified_ && !tableName.IsEmpty() && !IsReadOnly()) return AskToSave(tableName, true, MainWindow());
  return true;
}

void AcadFTEDialog::PromptSaveChanges() {
  if (CFeaturePreviewDlg* preview = GlobalFeaturePreviewDlg()) preview->SendMessage(WM_CLOSE);
  const CString tableName(GlobalCommands.state.currentFeatureTableName);
  if (tableName.IsEmpty()) return;
  const std::wstring dataSource = nw::plugin::ConnectedDataSource();
  if (!dataSource.empty() && tree_.GetSafeHwnd() != nullptr)
    nw::plugin::SaveTreeExpansion(tableName.GetString(), dataSource, tree_);
  if (modified_ && GlobalCommands.state.sessionReadOnly == 0 && !IsReadOnly()) AskToSave(tableName, false, nullptr);
}

void AcadFTEDialog::ClosePath() {
  if (closed_) return;
  DetachToolWindows();
  if (FilterCanBeOff(commands)) commands->RunCommand(L"QVSTOOLSDISPLAYOFF");
  CString tableName = TableNameOfCurrentFeature();
  if (tableName.IsEmpty() && model_.GetTableAt(0) != nullptr) tableName = model_.GetTableAt(0)->GetName();
  if (!tableName.IsEmpty()) {
    const std::wstring dataSource = nw::plugin::ConnectedDataSource();
    if (!dataSource.empty()) nw::plugin::SaveTreeExpansion(tableName.GetString(), dataSource, tree_);
    if (modified_ && !IsReadOnly() && !AskToSave(tableName, true, MainWindow())) return;
  }
  closed_ = true;
  tree_.DeleteAllTreeItems();
  model_.Clear();
  currentFeature_ = nullptr;
}

void AcadFTEDialog::OnDestroy() {
  ClosePath();
  readOnlyScope_.reset();
}

void AcadFTEDialog::HoldReadOnly(bool hold) {
  readOnlyScope_ = std::make_unique<EditorReadOnlyScope>(GlobalCommands.state, hold);
}

void PromptFeatureTableEditorSaveChanges() {
  AcadFTEDialog* editor = CurrentFeatureTableEditor();
  if (editor != nullptr && editor->GetSafeHwnd() != nullptr) editor->PromptSaveChanges();
}

// The frame -------------------------------------------------------------------------------------

void CFTEDlgFrame::RemoveAllPalettes(bool deletePalettes) {
  for (int i = GetPaletteCount() - 1; i >= 0; --i) {
    CAdUiPalette* palette = GetPalette(i);
    RemovePalette(i);
    if (!deletePalettes) continue;
    auto& pages = EditorPages();
    auto owned = std::find_if(pages.begin(), pages.end(), [palette](const auto& p) { return p.get() == palette; });
    if (owned != pages.end()) {
      if ((*owned)->GetSafeHwnd() != nullptr) (*owned)->DestroyWindow();
      pages.erase(owned);
    }
  }
}

bool CFTEDlgFrame::OnClosing() {
  AcadFTEDialog* editor = CurrentFeatureTableEditor();
  if (editor == nullptr) return CAdUiPaletteSet::OnClosing();
  if (!editor->CanClose()) {
    editor->SetFocus();
    return false;
  }
  // The report viewer's closing would delete its own pages and retire the frame; this frame
  // stays for the next open.
  CAdUiPaletteSet::OnClosing();
  SaveLayout();
  RemoveAllPalettes(true);
  return true;
}

CFTEDlgFrame* GetFeatureTableEditorFrame() {
  CFTEDlgFrame*& frame = EditorFrame();
  if (frame == nullptr) {
    auto created = std::make_unique<CFTEDlgFrame>();
    const RECT rect{0, 0, 550, 200};
    if (!created->Create(L"Features", 0x400000, rect, MainWindow(), 78)) return nullptr;
    created->EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP | CBRS_ALIGN_RIGHT);
    created->RestoreControlBar(AFX_IDW_DOCKBAR_LEFT);
    created->LoadLayout();
    frame = created.release();
  }
  frame->ShowWindow(SW_SHOW);
  return frame;
}

bool CloseFeatureTableEditor() {
  if (SkipNextEditorClose()) {
    SkipNextEditorClose() = false;
    return true;
  }
  CFTEDlgFrame*& frame = EditorFrame();
  if (frame == nullptr) return false;
  frame->SaveLayout();
  AcadFTEDialog*& editor = CurrentFeatureTableEditor();
  if (editor != nullptr) editor->PromptSaveChanges();
  frame->RemoveAllPalettes(true);
  EditorPages().clear();
  delete editor;
  editor = nullptr;
  if (frame->DestroyWindow()) {
    delete frame;
    frame = nullptr;
  }
  return true;
}

int OpenFeatureTableEditor(const std::vector<CString>& names, bool conformDialogVisible) {
  if (names.empty()) throw std::invalid_argument("the feature table editor needs a table");
  // The trees of every subsystem take their rows' pictures from the open editor.
  OpenEditorRowFeature() = FeatureOfOpenEditor;
  AcadFTEDialog*& editor = CurrentFeatureTableEditor();
  if (editor != nullptr) {
    if (!editor->CanClose()) return 1;
    if (CFTEDlgFrame* frame = EditorFrame()) frame->RemoveAllPalettes(true);
    delete editor;
    editor = nullptr;
  }
  auto created = std::make_unique<AcadFTEDialog>(MainWindow());
  created->commands = &GlobalCommands;
  std::vector<CString> opened = names;
  if (!IsFeatureTableReadOnly(GlobalCommands.state) && names.size() > 1) {
    CString message;
    message.Format(
        L"Multiple tables are supported only in read only mode.\r\nOnly first table '%s' will be opened for editing.",
        names.front().GetString());
    MessageBoxW(nullptr, message.GetString(), kTitle, MB_OK | MB_ICONINFORMATION);
    opened.resize(1);
  }
  created->HoldReadOnly(conformDialogVisible);
  CFTEDlgFrame* frame = GetFeatureTableEditorFrame();
  if (frame != nullptr) {
    frame->RemoveAllPalettes(true);
    auto page = std::make_unique<CDialogPalette>(created.get(), AcadFTEDialog::kTemplateId, names.front().GetString(),
                                                 FALSE);
    if (page->Create(WS_CHILD | WS_VISIBLE, nullptr, frame)) {
      frame->AddPalette(page.get());
      frame->SetActivePalette(page.get());
      EditorPages().push_back(std::move(page));
    }
    CString title;
    title.Format(L"%s %s", L"Feature Table:", names.front().GetString());
    frame->SetName(title.GetString());
  }
  editor = created.release();
  editor->UpdateMenus();
  editor->OpenTables(opened, 0);
  return 1;
}
