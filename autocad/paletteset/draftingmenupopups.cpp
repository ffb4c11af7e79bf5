// The drafting window's menus: the table popups, their records, the tree built from them, and
// tearing popups off and giving them back.
#include "autocad/paletteset/draftingmenu.h"

#include <algorithm>
#include <string>

#include "autocad/common/windowplacement.h"
#include "platform/cad/acedads.h"
#include "platform/ui/msgbox.h"
#include "qvslib/src/ftm/featuretable.h"

namespace {

// Average character width of the window's font; there is no font to measure here.
constexpr int kMenuCharWidth = 10;

// An Id above the feature bits would spill into the table bits of the command id and name a
// feature of another table.
bool FitsCommandId(int id) { return id >= 0 && static_cast<UINT>(id) <= DraftingMenu::kFeatureBits; }

// Detach hands the popup's handle over to `menu`, which then destroys the popup along with itself.
// Without it the caller's CMenu would destroy a menu still in use.
bool AppendPopup(CMenu& menu, CMenu& popup, const wchar_t* text) {
  return menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), text) != FALSE;
}

// Menu resource 4005 of the drafting windows.
void BuildDraftingMenuResource(CMenu& menuBar) {
  using namespace DraftingWindowCommand;
  CMenu filter, locate, palettes, settings, interface, tools;
  for (CMenu* popup : {&filter, &locate, &palettes, &settings, &interface, &tools}) popup->CreatePopupMenu();
  filter.AppendMenu(MF_STRING, kFilterOn, L"On");
  filter.AppendMenu(MF_STRING, kFilterOff, L"Off");
  locate.AppendMenu(MF_STRING, kIdentifyFeature, L"&Identify Feature");
  locate.AppendMenu(MF_STRING, kAddFeature, L"&Add Feature");
  locate.AppendMenu(MF_STRING, kFindFeature, L"&Find Feature");
  palettes.AppendMenu(MF_STRING, kPalettesOn, L"On");
  palettes.AppendMenu(MF_STRING, kPalettesOff, L"Off");
  settings.AppendMenu(MF_STRING, kDrawingScale, L"&Drawing Scale");
  interface.AppendMenu(MF_STRING, kMenusAcross, L"Menus &Across");
  // Detach leaves a CMenu without a handle, so a popup must have its own items before it is
  // appended itself: `interface` goes into `settings`, `settings` into `tools`, and `tools` onto
  // the bar last.
  AppendPopup(settings, interface, L"&Interface");
  AppendPopup(tools, filter, L"&Filter");
  AppendPopup(tools, locate, L"&Locate");
  AppendPopup(tools, palettes, L"&Palettes");
  AppendPopup(tools, settings, L"&Settings");
  AppendPopup(menuBar, tools, L"&Tools");
}

void EnsureMenuResource() {
  static const bool registered = [] {
    nw::ui::registerMenuResource(DraftingWindowCommand::kMenuResource, BuildDraftingMenuResource);
    return true;
  }();
  (void)registered;
}

CString TextAt(CMenu& menu, int position) {
  std::wstring text;
  menu.GetMenuString(static_cast<UINT>(position), text, MF_BYPOSITION);
  return CString(text.c_str());
}

// Depth first: the menu holding the popup that contains the item `id`, and the popup's position.
bool FindPopupWithItem(CMenu& menu, UINT id, CMenu*& holder, int& position) {
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    CMenu* sub = menu.GetSubMenu(i);
    if (sub == nullptr) continue;
    for (int j = 0; j < sub->GetMenuItemCount(); ++j) {
      // GetMenuItemID gives no usable command id for an item that opens a popup, so such items are
      // left to the recursion below, which then reports `sub` as the holder. If nothing is found,
      // `holder` and `position` stay as the caller set them.
      if (sub->GetSubMenu(j) == nullptr && sub->GetMenuItemID(j) == id) {
        holder = &menu;
        position = i;
        return true;
      }
    }
    if (FindPopupWithItem(*sub, id, holder, position)) return true;
  }
  return false;
}

// Flattens the tree: a popup at any depth becomes a direct child of `top`, while its record still
// names the menu that holds it. With B inside A and C inside B, the record of A gets B (held by A)
// and C (held by B).
void AddChildRecords(MenuFlex& top, CMenu& menu, DraftingMenu& window) {
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    CMenu* sub = menu.GetSubMenu(i);
    if (sub == nullptr) continue;
    top.children.push_back(std::make_unique<MenuFlex>(TextAt(menu, i), sub, &window, &menu, false));
    AddChildRecords(top, *sub, window);
  }
}

}  // namespace

BOOL DraftingMenu::CreateFrame(const CString& title, const RECT& rect, CWnd* owner) {
  // Create looks the menu up by its resource id, so the registration has to come first.
  EnsureMenuResource();
  return Create(nullptr, title.GetString(), kWindowStyle, rect, owner,
                MAKEINTRESOURCE(DraftingWindowCommand::kMenuResource));
}

// With `firstOnly` the tables are not loaded here and just the first name is tried, even if it has
// no table. A popup is built before its record, because CreatePopupRecord finds it by its text on
// the bar.
void DraftingMenu::BuildMenus(bool firstOnly) {
  CMenu* bar = GetMenu();
  if (bar == nullptr) return;
  if (!firstOnly) LoadTables();
  const std::vector<CString> names = TableNameVector();
  for (std::size_t i = 0; i < names.size() && !(firstOnly && i > 0); ++i) {
    FeatureTable* table = FindTable(names[i]);
    if (table == nullptr) continue;
    BuildTablePopup(*bar, names[i], 0, *table);
    CreatePopupRecord(*bar, names[i]);
  }
  FitWidthToMenuBar();
}

// Adds the feature `id` and what lies below it to `menu`. A feature with children becomes a popup
// filled by recursion; one without becomes a command numbered table index plus Id, or a separator
// if its name is empty. Id 0 stands for the table's top, whose popup goes onto the bar.
void DraftingMenu::BuildTablePopup(CMenu& menu, const CString& name, int id, FeatureTable& table) {
  const std::vector<Feature*> children = table.GetChildren(id);
  if (!children.empty()) {
    CMenu popup;
    popup.CreatePopupMenu();
    for (Feature* child : children) {
      // A child with Id 0 would lead back to the table's top and recurse without end.
      if (child->Id == 0 || (child->IsGreyed() && showAll == 0)) continue;
      BuildTablePopup(popup, child->Name, child->Id, table);
    }
    if (FitsCommandId(id)) {
      popup.AppendMenu(MF_SEPARATOR);
      const CString tearOffText = CString(kTearOffText) + L" " + name;
      // TearOffSubMenu computes the same sum to find the popup again by this item.
      const UINT tearOffId = kTearOffBase + static_cast<UINT>(table.GetTableIndex() + id);
      popup.AppendMenu(MF_STRING, tearOffId, tearOffText.GetString());
    }
    const UINT_PTR handle = reinterpret_cast<UINT_PTR>(popup.Detach());
    // A table popup goes in before the last bar item, which keeps Tools at the end: with 3 items
    // it is inserted at position 2. On an empty bar the -1 is raised to 0.
    if (id == 0)
      menu.InsertMenu(static_cast<UINT>(std::max(0, menu.GetMenuItemCount() - 1)), MF_BYPOSITION | MF_POPUP, handle,
                      name.GetString());
    else
      menu.AppendMenu(MF_POPUP, handle, name.GetString());
    return;
  }
  const Feature* feature = table.FindById(id);
  if (feature == nullptr || (feature->IsGreyed() && showAll == 0) || !FitsCommandId(id)) return;
  if (feature->Name.IsEmpty())
    menu.AppendMenu(MF_SEPARATOR);
  else
    menu.AppendMenu(MF_STRING, static_cast<UINT>(table.GetTableIndex() + id), feature->Name.GetString());
}

void DraftingMenu::CreatePopupRecord(CMenu& menuBar, const CString& name) {
  for (int i = 0; i < menuBar.GetMenuItemCount(); ++i) {
    CMenu* popup = menuBar.GetSubMenu(i);
    if (popup == nullptr || TextAt(menuBar, i) != name) continue;
    auto record = std::make_unique<MenuFlex>(name, popup, this, nullptr, true);
    AddChildRecords(*record, *popup, *this);
    Root()->popupRecords_[name] = std::move(record);
    return;
  }
}

void DraftingMenu::FitWidthToMenuBar() {
  CMenu* bar = GetMenu();
  if (bar == nullptr) return;
  int width = 0;
  // The ampersand counts as a character too: a bar of `Walls` and `&Tools` gives 10 * (5 + 3) + 10
  // * (6 + 3) = 170.
  for (int i = 0; i < bar->GetMenuItemCount(); ++i) width += kMenuCharWidth * (TextAt(*bar, i).GetLength() + 3);
  RECT rect{};
  GetWindowRect(&rect);
  MoveWindow(rect.left, rect.top, width, rect.bottom - rect.top, FALSE);
}

// The tree ---------------------------------------------------------------------------------------

int DraftingMenu::CreateTree(bool tearOff) {
  constexpr DWORD kTreeStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_FULLROWSELECT | TVS_SHOWSELALWAYS |
                               TVS_DISABLEDRAGDROP | TVS_EDITLABELS | TVS_LINESATROOT | TVS_HASBUTTONS;
  if (!tree_.Create(kTreeStyle, TreeRect(), this, DraftingWindowCommand::kTreeControl)) {
    MessageBoxW(adsw_acadMainWnd(), L"Tree control failed to create!", L"Normwright", MB_OK);
    return 0;
  }
  commandPoster_.SetTarget(this);
  // A tear-off's tree stays empty here; TearOffSubMenu copies the items of the parent's tree into
  // it afterwards and then sets the images again.
  if (tearOff)
    tree_.SetCommandTarget(&commandPoster_);
  else
    tree_.FillFromMenu(GetMenu(), kTearOffText, &commandPoster_);
  tree_.SetHandler(this);
  tree_.CreateImageList();
  UpdateTreeImages(tree_.GetRootItem());
  return 1;
}

void DraftingMenu::UpdateTreeImages(HTREEITEM item) {
  for (; item != nullptr; item = tree_.GetNextSiblingItem(item)) {
    tree_.SetTreeItemImage(item, GetItemImage(item));
    UpdateTreeImages(tree_.GetChildItem(item));
  }
}

void DraftingMenu::FillTreeFromTables() {
  CMenu menuBar;
  menuBar.CreateMenu();
  // BuildTablePopup inserts before the last item, so this placeholder keeps the names in order: A,
  // B, C, Tools. Without it they would end up as B, C, A.
  menuBar.AppendMenu(MF_STRING, 0, L"&Tools");
  const std::vector<CString> names = TableNameVector();
  for (const CString& name : names)
    if (FeatureTable* table = FindTable(name)) BuildTablePopup(menuBar, name, 0, *table);
  tree_.DeleteAllTreeItems();
  tree_.FillFromMenu(&menuBar, kTearOffText, tree_.GetSafeHwnd() != nullptr ? &commandPoster_ : nullptr);
  tree_.SetHandler(this);
}

// Tearing off ------------------------------------------------------------------------------------

bool DraftingMenu::TearOffSubMenu(int groupId, FeatureTable& table) {
  // Retired windows are freed here and not at their release, because a window is released from
  // within its own DetachFromParent and must outlive that call.
  DeleteRetiredTearOffs();
  CMenu* bar = GetMenu();
  CMenu* holder = nullptr;
  int position = -1;
  const UINT tearOffId = kTearOffBase + static_cast<UINT>(table.GetTableIndex() + groupId);
  // The tear-off item lies inside the popup it belongs to, so the popup found around it is the one
  // to move. Once that popup has left this menu, a second request finds nothing and returns false.
  if (bar == nullptr || !FindPopupWithItem(*bar, tearOffId, holder, position)) return false;
  CMenu* popup = holder->GetSubMenu(position);
  MenuFlex* record = FindRecord(popup);
  if (popup == nullptr || record == nullptr) return false;
  const CString popupText = TextAt(*holder, position);
  CString title = table.GetName().IsEmpty() ? Root()->PopupNameOf(table) : table.GetName();
  if (groupId > 0) title += L"." + popupText;

  RECT last = LastTearOffRect();
  RECT outer{}, client{};
  GetWindowRect(&outer);
  GetClientRect(&client);
  // The new window cascades from the last one: right by a fifth of its width, down by the height
  // of caption, menu and borders. With a last rectangle of (100, 100, 400, 600) and 60 for the
  // non-client height, the new one is (160, 160, 460, 660).
  const int nonClient = (outer.bottom - outer.top) - (client.bottom - client.top);
  const int shift = (last.right - last.left) / 5;
  RECT rect{last.left + shift, last.top + nonClient, last.right + shift, last.bottom + nonClient};

  auto tearOff = std::make_unique<DraftingMenu>(title, nullptr);
  // The new window belongs to the family from its creation on, so its indicators follow the root.
  tearOff->parent_ = this;
  // The frame is created before the popup leaves this menu, so a failed creation leaves the menu
  // as it was.
  if (!tearOff->CreateFrame(title, rect, this)) return false;
  Root()->lastTearOffRect_ = rect;

  const bool fromBar = holder == bar;
  if (!record->RemoveFromMenu(*this)) {
    tearOff->DestroyWindow();
    return false;
  }
  record->InsertAsFirst(*tearOff);
  DrawMenuBar();
  tearOff->DrawMenuBar();
  if (CMenu* first = tearOff->GetMenu()->GetSubMenu(0)) {
    for (int i = 0; i < first->GetMenuItemCount(); ++i) {
      const CString text = TextAt(*first, i);
      if (text.Find(popupText.GetString()) >= 0 && text.Find(kTearOffText) >= 0)
        first->CheckMenuItem(static_cast<UINT>(i), MF_BYPOSITION | MF_CHECKED);
    }
  }
  tearOff->parentPopup_ = fromBar ? nullptr : holder;
  tearOff->parentPosition_ = position;
  // MFC would otherwise grey menu items that have no handler in a message map, and these command
  // numbers are computed from the feature data.
  tearOff->m_bAutoMenuEnable = FALSE;
  tearOff->CreateTree(true);
  tearOff->tree_.CopyItemsFrom(tree_);
  tearOff->UpdateTreeImages(tearOff->tree_.GetRootItem());
  DraftingMenu* window = tearOff.get();
  tearOffs_.push_back(window);
  ownedTearOffs_.push_back(std::move(tearOff));
  SyncIndicators();

  RECT saved = rect;
  if (RestoreWindowPlacement(window, &saved) != 0) window->MoveWindow(&saved);
  window->ShowWindow(SW_SHOWNORMAL);
  return true;
}

CString DraftingMenu::PopupNameOf(const FeatureTable& table) {
  for (POSITION at = tableNames.GetHeadPosition(); at != nullptr;) {
    const CString name = tableNames.GetNext(at);
    if (FindTable(name) == &table) return name;
  }
  return CString();
}

void DraftingMenu::DetachFromParent() {
  if (parent_ == nullptr) return;
  CMenu* bar = GetMenu();
  if (bar != nullptr && bar->GetMenuItemCount() > 0 && !TextAt(*bar, 0).IsEmpty()) {
    if (MenuFlex* record = FindRecord(bar->GetSubMenu(0))) {
      if (record->topLevel != 0 && record->folded != 0) record->UnfoldAcross();
      const int position = PositionOfPopup(*bar, record->popup);
      // RemoveMenu takes the popup off without destroying it, so the parent can take the same menu
      // back. Left on this bar, it would be destroyed with the window.
      if (position >= 0 && bar->RemoveMenu(static_cast<UINT>(position), MF_BYPOSITION)) {
        parent_->GiveBackPopup(*record);
        parent_->DrawMenuBar();
      }
    }
  }
  // Reached even when no popup could be given back. The parent keeps the object in its retired
  // list, so this method can still return normally.
  parent_->ReleaseTearOff(this);
}

void DraftingMenu::GiveBackPopup(MenuFlex& record) {
  // Folded popups are unfolded before the insertion; ApplyMenusAcross folds them again below if
  // Menus Across is ticked.
  for (auto& [name, top] : Root()->popupRecords_)
    if (top->window == this && top->folded != 0) top->UnfoldAcross();
  if (!record.InsertBack(*this)) return;
  CMenu* bar = GetMenu();
  const UINT across = bar != nullptr ? bar->GetMenuState(DraftingWindowCommand::kMenusAcross, MF_BYCOMMAND) : 0;
  // GetMenuState gives -1 for a command it does not find; with all its bits set, that would pass
  // for a tick.
  if (across != static_cast<UINT>(-1) && (across & MF_CHECKED) != 0) ApplyMenusAcross();
}

void DraftingMenu::ReleaseTearOff(DraftingMenu* window) {
  std::erase(tearOffs_, window);
  for (auto it = ownedTearOffs_.begin(); it != ownedTearOffs_.end(); ++it) {
    if (it->get() != window) continue;
    retiredTearOffs_.push_back(std::move(*it));
    ownedTearOffs_.erase(it);
    return;
  }
}

void DraftingMenu::DeleteRetiredTearOffs() { retiredTearOffs_.clear(); }

void DraftingMenu::ApplyMenusAcross() {
  CMenu* bar = GetMenu();
  if (bar == nullptr) return;
  const UINT state = bar->GetMenuState(DraftingWindowCommand::kMenusAcross, MF_BYCOMMAND);
  const bool across = state != static_cast<UINT>(-1) && (state & MF_CHECKED) != 0;
  // The popups are collected first, so folding may change the bar without disturbing the walk. The
  // last item, Tools, is left out: with 4 items, positions 0 to 2 are looked at.
  std::vector<CMenu*> popups;
  for (int i = 0; i + 1 < bar->GetMenuItemCount(); ++i)
    if (CMenu* popup = bar->GetSubMenu(i)) popups.push_back(popup);
  for (CMenu* popup : popups) {
    MenuFlex* record = FindRecord(popup);
    if (record == nullptr || record->topLevel == 0 || record->window != this) continue;
    if (across)
      record->FoldAcross();
    else
      record->UnfoldAcross();
  }
  DrawMenuBar();
}
