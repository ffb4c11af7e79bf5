#include "autocad/paletteset/draftingmenu.h"

#include <algorithm>

#include "autocad/common/commands.h"
#include "autocad/common/windowplacement.h"
#include "platform/cad/acedads.h"
#include "platform/ui/msgbox.h"
#include "qvslib/src/ftm/featuretable.h"

BEGIN_MESSAGE_MAP(DraftingMenu, CFrameWnd)
  ON_MESSAGE(WM_CREATE, &DraftingMenu::OnCreateWindow)
  ON_WM_SIZE()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr const wchar_t* kEscape = L"\x1b";
constexpr UINT kTearOffBits = 0xF0000000;
constexpr UINT kWindowCommandBits = 0x70000000;

}  // namespace

DraftingMenu::DraftingMenu(CString title, ICommands* commands) : commands_(commands), title_(std::move(title)) {
  if (commands_ != nullptr) {
    commands_->draftingWindowFlag = 1;
    notCreated_ = 1;
  }
}

DraftingMenu::~DraftingMenu() {
  if (GetSafeHwnd() != nullptr)
    DestroyWindow();
  else if (commands_ != nullptr && notCreated_ != 0)
    commands_->draftingWindowFlag = 0;
}

bool DraftingMenu::OpenRootWindow(const RECT& rect, CWnd* owner) {
  if (!CreateFrame(title_, rect, owner)) return false;
  SetLastTearOffRect(rect);
  BuildMenus(false);
  CreateTree(false);
  ShowWindow(SW_SHOWNORMAL);
  return true;
}

BOOL DraftingMenu::DestroyWindow() {
  tables_.clear();
  tableNames.RemoveAll();
  popupRecords_.clear();
  notCreated_ = 1;
  if (commands_ != nullptr) commands_->draftingWindowFlag = 0;
  return CFrameWnd::DestroyWindow();
}

// Tables -------------------------------------------------------------------------------------------

void DraftingMenu::SetTableNames(const std::vector<CString>& names) {
  tableNames.RemoveAll();
  for (const CString& name : names) tableNames.AddTail(name);
}

std::vector<CString> DraftingMenu::TableNameVector() const {
  std::vector<CString> names;
  for (POSITION at = tableNames.GetHeadPosition(); at != nullptr;) names.push_back(tableNames.GetNext(at));
  return names;
}

bool DraftingMenu::LoadTables() {
  const std::vector<CString> names = TableNameVector();
  std::erase_if(tables_, [&](const auto& entry) {
    return std::find(names.begin(), names.end(), entry.first) == names.end();
  });
  bool allLoaded = true;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const int index = TableIndexAt(static_cast<int>(i));
    auto found = tables_.find(names[i]);
    if (found != tables_.end() && found->second->GetTableIndex() == index && !savedSinceLoad_.contains(names[i]))
      continue;
    savedSinceLoad_.erase(names[i]);
    auto table = std::make_unique<FeatureTable>(index);
    if (!table->Load(names[i])) {
      if (found != tables_.end()) tables_.erase(found);
      allLoaded = false;
      continue;
    }
    tables_[names[i]] = std::move(table);
  }
  return allLoaded;
}

FeatureTable* DraftingMenu::FindTable(const CString& name) const {
  const DraftingMenu* root = this;
  while (root->parent_ != nullptr) root = root->parent_;
  auto found = root->tables_.find(name);
  return found == root->tables_.end() ? nullptr : found->second.get();
}

FeatureTableMap DraftingMenu::Tables() const {
  const DraftingMenu* root = this;
  while (root->parent_ != nullptr) root = root->parent_;
  FeatureTableMap map;
  for (const auto& [name, table] : root->tables_) map[name] = table.get();
  return map;
}

DraftingMenu* DraftingMenu::Root() {
  DraftingMenu* root = this;
  while (root->parent_ != nullptr) root = root->parent_;
  return root;
}

MenuFlex* DraftingMenu::FindRecord(const CMenu* popup) {
  for (auto& [name, record] : Root()->popupRecords_)
    if (MenuFlex* found = record->FindByPopup(popup)) return found;
  return nullptr;
}

std::vector<DraftingMenu*> DraftingMenu::Family() {
  std::vector<DraftingMenu*> windows{this};
  for (DraftingMenu* tearOff : tearOffs_) {
    std::vector<DraftingMenu*> below = tearOff->Family();
    windows.insert(windows.end(), below.begin(), below.end());
  }
  return windows;
}

// Window messages ----------------------------------------------------------------------------------

LRESULT DraftingMenu::OnCreateWindow(WPARAM, LPARAM) {
  notCreated_ = 0;
  ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
  SyncIndicators();
  if (toolBar_.CreateAndLoad(this, DraftingToolBar::kToolBarResource) == 0) {
    MessageBoxW(adsw_acadMainWnd(), L"Failed to create toolbar", L"Normwright", MB_OK);
    return -1;
  }
  toolBar_.ShowWindow(SW_SHOW);
  return 0;
}

RECT DraftingMenu::TreeRect() {
  RECT client{};
  GetClientRect(&client);
  const int barHeight = toolBar_.GetSafeHwnd() != nullptr ? toolBar_.CalcFixedLayout(FALSE, TRUE).cy : 0;
  return RECT{0, barHeight, client.right - client.left, std::max<LONG>(barHeight, client.bottom - client.top)};
}

void DraftingMenu::OnSize(UINT type, int, int) {
  if (type == SIZE_MINIMIZED || type == SIZE_MAXIMIZED || toolBar_.GetSafeHwnd() == nullptr) return;
  const CSize bar = toolBar_.CalcFixedLayout(FALSE, TRUE);
  toolBar_.MoveWindow(0, 0, bar.cx, bar.cy);
  const RECT treeRect = TreeRect();
  if (tree_.GetSafeHwnd() != nullptr) tree_.MoveWindow(&treeRect);
}

void DraftingMenu::OnClose() {
  if (drafting_ != 0) return;
  CFrameWnd::OnClose();
}

void DraftingMenu::OnDestroy() {
  DetachFromParent();
  SaveWindowPlacement(title_, this);
  ToolsEventHandler::CloseAllHandlers(handlers, 0);
  CFrameWnd::OnDestroy();
}

BOOL DraftingMenu::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
  if (toolBar_.GetSafeHwnd() != nullptr && toolBar_.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Commands -------------------------------------------------------------------------------------------

BOOL DraftingMenu::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Notifications of child controls are not menu commands.
  if (lParam != 0) return CFrameWnd::OnCommand(wParam, lParam);
  const UINT id = static_cast<UINT>(wParam);
  DraftingMenu* root = Root();
  for (POSITION at = root->tableNames.GetHeadPosition(); at != nullptr;) {
    const CString name = root->tableNames.GetNext(at);
    FeatureTable* table = root->FindTable(name);
    if (table == nullptr || (id & kTableBits) != static_cast<UINT>(table->GetTableIndex())) continue;
    if ((id & kTearOffBits) == kTearOffBits) {
      CMenu* menu = GetMenu();
      const UINT state = menu != nullptr ? menu->GetMenuState(id, MF_BYCOMMAND) : static_cast<UINT>(-1);
      if (state != static_cast<UINT>(-1) && (state & MF_CHECKED) != 0)
        PostMessage(WM_CLOSE);
      else
        TearOffSubMenu(static_cast<int>(id & kFeatureBits), *table);
      return TRUE;
    }
    if ((id & kWindowCommandBits) == kWindowCommandBits) break;
    DraftFeature(id, name, *table);
    return TRUE;
  }
  RunWindowCommand(id);
  return CFrameWnd::OnCommand(wParam, lParam);
}

void DraftingMenu::DraftFeature(UINT id, const CString& tableName, FeatureTable& table) {
  Feature* feature = table.FindById(static_cast<int>(id & kFeatureBits));
  if (feature == nullptr) return;
  std::wstring text;
  if (CMenu* menu = GetMenu()) menu->GetMenuString(id, text, MF_BYCOMMAND);
  if (!text.empty()) SetWindowText((L"Place:'" + text + L"'").c_str());
  // A holder has no host-operations object: the feature keeps the one its table bound it to.
  if (ICommands* commands = Root()->commands_) {
    commands->currentTableName = tableName;
    feature->Commands = commands;
    feature->IsBound = 1;
  }
  drafting_ = 1;
  feature->DraftOrApplyToSelection(true);
  drafting_ = 0;
}

void DraftingMenu::RunWindowCommand(UINT id) {
  using namespace DraftingWindowCommand;
  switch (id) {
    case kFilterOn:
    case kFilterOff:
      SetFilterIndicatorAll(id);
      break;
    case kMenusAcross:
      ToolsEventHandler::ToggleMenuCheck(kMenusAcross, this);
      ApplyMenusAcross();
      return;
    case kPalettesOn:
    case kPalettesOff:
      SetPresentationAll(id);
      return;
    default:
      break;
  }
  ICommands* commands = Root()->commands_;
  if (commands == nullptr) return;
  commands->SendCommandString(kEscape);
  commands->RunMenuCommand(id);
}

// Lookups -------------------------------------------------------------------------------------------

Feature* DraftingMenu::GetFeatureByItem(HTREEITEM item) {
  if (item == nullptr) item = tree_.GetSelectedItem();
  if (item == nullptr) return nullptr;
  const UINT data = static_cast<UINT>(tree_.GetItemData(item));
  if (data == 0) return nullptr;
  DraftingMenu* root = Root();
  for (POSITION at = root->tableNames.GetHeadPosition(); at != nullptr;) {
    FeatureTable* table = root->FindTable(root->tableNames.GetNext(at));
    if (table != nullptr && static_cast<UINT>(table->GetTableIndex()) == (data & kTableBits))
      return table->FindById(static_cast<int>(data & kFeatureBits));
  }
  return nullptr;
}

Feature* DraftingMenu::GetCaretGroupFeature() {
  HTREEITEM item = tree_.GetSelectedItem();
  if (item == nullptr) return nullptr;
  // A group row (data -1) is its own group, as InsertFeatureItem puts new rows under it.
  const LPARAM data = static_cast<LPARAM>(tree_.GetItemData(item));
  if (data != 0 && data != static_cast<LPARAM>(-1)) item = tree_.GetParentItem(item);
  if (item == nullptr) return nullptr;
  const CString text(tree_.GetItemText(item).c_str());
  if (text.IsEmpty()) return nullptr;
  const CString tableName = GetTreeItemRootText(tree_, item);
  if (Root()->tableNames.Find(tableName) == nullptr) return nullptr;
  FeatureTable* table = FindTable(tableName);
  if (table == nullptr) return nullptr;
  if (Feature* folder = table->FindFolderByName(text)) return folder;
  return table->FindFeatureByName(text);
}

FeatureTable* DraftingMenu::GetTableOfItem(HTREEITEM item) {
  const CString name = GetTreeItemRootText(tree_, item);
  if (name.IsEmpty() || Root()->tableNames.Find(name) == nullptr) return nullptr;
  return FindTable(name);
}

bool DraftingMenu::InsertFeatureItem(Feature& feature, HTREEITEM at) {
  if (at == nullptr) at = tree_.GetSelectedItem();
  if (at == nullptr) return false;
  const bool intoFolder = static_cast<LPARAM>(tree_.GetItemData(at)) == static_cast<LPARAM>(-1);
  HTREEITEM parent = intoFolder ? at : tree_.GetParentItem(at);
  HTREEITEM after = intoFolder ? TVI_FIRST : at;
  const LPARAM data = (feature.Flags & FEATUREFLAG_TYPE_FOLDER) != 0 ? static_cast<LPARAM>(-1)
                                                         : static_cast<LPARAM>(feature.TableIndex + feature.Id);
  HTREEITEM item = tree_.InsertItem(TVIF_TEXT | TVIF_PARAM, feature.Name.GetString(), 0, 0, 0, 0, data,
                                    parent != nullptr ? parent : TVI_ROOT, after);
  if (item == nullptr) return false;
  tree_.SetItemStateEx(item, 0xFFFFFFFFu, TVIS_CUT | TVIS_BOLD);
  tree_.EnsureVisible(item);
  tree_.Invalidate();
  tree_.UpdateItemImages(parent != nullptr ? tree_.GetChildItem(parent) : tree_.GetRootItem());
  return true;
}

int DraftingMenu::SelectFeatureItem(Feature& feature, bool post) {
  const UINT id = static_cast<UINT>(feature.TableIndex + feature.Id);
  tree_.SelectItemByData(static_cast<LPARAM>(id));
  if (post) PostMessage(WM_COMMAND, id, 0);
  return 1;
}

// The tree's handler ---------------------------------------------------------------------------

bool DraftingMenu::OnItemSelected(const TVITEMW* item) {
  if (item != nullptr) SelectInAllWindows(*item);
  return true;
}

int DraftingMenu::GetItemImage(HTREEITEM item) {
  constexpr int kLastMenuClass = 6;
  const Feature* feature = GetFeatureByItem(item);
  if (feature == nullptr) return 0;
  const int elementClass = feature->Symbology.iElementClass;
  return elementClass >= 0 && elementClass <= kLastMenuClass ? elementClass + 1 : 0;
}

void DraftingMenu::SelectInAllWindows(const TVITEMW& item) {
  for (DraftingMenu* window : Root()->Family()) {
    if (window->tree_.GetSafeHwnd() != nullptr) window->tree_.ShowItem(tree_, item);
    window->Invalidate();
    window->UpdateWindow();
  }
}
