#include "platform/ui/popupmenu.h"

#include <cstdint>
#include <map>
#include <memory>

#include "platform/ui/steps.h"
#include "platform/ui/uidriver.h"

namespace {

struct MenuItem {
  UINT flags = 0;
  UINT id = 0;
  std::wstring text;
  HMENU popup = nullptr;
};

struct MenuData {
  std::vector<MenuItem> items;
  CMenu* attached = nullptr;            // the wrapper holding the handle, not owned
  std::unique_ptr<CMenu> permanent;     // the wrapper FromHandle made when none was attached
};

std::map<HMENU, MenuData>& liveMenus() {
  static std::map<HMENU, MenuData> menus;
  return menus;
}

std::map<UINT, nw::ui::MenuResourceBuilder>& menuResources() {
  static std::map<UINT, nw::ui::MenuResourceBuilder> resources;
  return resources;
}

MenuData* dataOf(HMENU menu) {
  auto found = liveMenus().find(menu);
  return found == liveMenus().end() ? nullptr : &found->second;
}

HMENU newMenu(CMenu& wrapper) {
  static std::uintptr_t nextHandle = 0x10000;
  HMENU handle = reinterpret_cast<HMENU>(nextHandle += 0x10);
  liveMenus()[handle].attached = &wrapper;
  return handle;
}

bool isPopup(const MenuItem& item) { return (item.flags & MF_POPUP) != 0; }

// The menu and the index of an item named by command (depth first) or by position.
struct ItemPlace {
  MenuData* menu = nullptr;
  std::size_t index = 0;
};

ItemPlace findByCommand(MenuData& menu, UINT id) {
  for (std::size_t i = 0; i < menu.items.size(); ++i) {
    MenuItem& item = menu.items[i];
    if (isPopup(item)) {
      if (MenuData* sub = dataOf(item.popup)) {
        if (ItemPlace place = findByCommand(*sub, id); place.menu != nullptr) return place;
      }
    } else if ((item.flags & MF_SEPARATOR) == 0 && item.id == id) {
      return {&menu, i};
    }
  }
  return {};
}

ItemPlace findItem(HMENU handle, UINT item, UINT flags) {
  MenuData* menu = dataOf(handle);
  if (menu == nullptr) return {};
  if ((flags & MF_BYPOSITION) != 0) {
    if (item >= menu->items.size()) return {};
    return {menu, item};
  }
  return findByCommand(*menu, item);
}

// The commands a user reaches in the menu, those of its sub-menus (which open on hover) in
// their places, depth first; the commands of a greyed sub-menu are greyed.
void collectCommands(const MenuData& menu, bool enabled, std::vector<nw::ui::MenuItemView>& commands) {
  for (const MenuItem& item : menu.items) {
    if ((item.flags & MF_SEPARATOR) != 0) continue;
    const bool itemEnabled = enabled && (item.flags & (MF_GRAYED | MF_DISABLED)) == 0;
    if (isPopup(item)) {
      if (const MenuData* sub = dataOf(item.popup)) collectCommands(*sub, itemEnabled, commands);
      continue;
    }
    commands.push_back(nw::ui::MenuItemView{item.id, item.text, itemEnabled, (item.flags & MF_CHECKED) != 0});
  }
}

void destroyMenuData(HMENU handle) {
  auto found = liveMenus().find(handle);
  if (found == liveMenus().end()) return;
  std::vector<HMENU> popups;
  for (const MenuItem& item : found->second.items)
    if (isPopup(item)) popups.push_back(item.popup);
  if (found->second.attached != nullptr) found->second.attached->m_hMenu = nullptr;
  std::unique_ptr<CMenu> permanent = std::move(found->second.permanent);
  if (permanent) permanent->m_hMenu = nullptr;
  liveMenus().erase(found);
  for (HMENU popup : popups) destroyMenuData(popup);
}

bool insertItem(HMENU handle, std::size_t index, UINT flags, UINT_PTR id, LPCTSTR text) {
  MenuData* menu = dataOf(handle);
  if (menu == nullptr) return false;
  MenuItem item{flags & ~MF_BYPOSITION, static_cast<UINT>(id), text != nullptr ? text : L"", nullptr};
  if (isPopup(item)) {
    item.popup = reinterpret_cast<HMENU>(id);
    item.id = 0;
    if (item.popup == handle || dataOf(item.popup) == nullptr) return false;
  }
  if (index > menu->items.size()) index = menu->items.size();
  menu->items.insert(menu->items.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
  return true;
}

}  // namespace

CMenu::~CMenu() {
  if (!permanent_ && m_hMenu != nullptr) DestroyMenu();
}

CMenu* CMenu::FromHandle(HMENU menu) {
  MenuData* data = dataOf(menu);
  if (data == nullptr) return nullptr;
  if (data->attached != nullptr) return data->attached;
  if (!data->permanent) {
    data->permanent = std::make_unique<CMenu>();
    data->permanent->permanent_ = true;
    data->permanent->m_hMenu = menu;
  }
  return data->permanent.get();
}

BOOL CMenu::Attach(HMENU menu) {
  MenuData* data = dataOf(menu);
  if (m_hMenu != nullptr || data == nullptr || data->attached != nullptr) return FALSE;
  data->attached = this;
  m_hMenu = menu;
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU menu = m_hMenu;
  if (MenuData* data = dataOf(menu); data != nullptr && data->attached == this) data->attached = nullptr;
  m_hMenu = nullptr;
  return menu;
}

BOOL CMenu::CreateMenu() {
  if (m_hMenu != nullptr) return FALSE;
  m_hMenu = newMenu(*this);
  return TRUE;
}

BOOL CMenu::CreatePopupMenu() { return CreateMenu(); }

BOOL CMenu::LoadMenu(UINT resourceId) {
  auto found = menuResources().find(resourceId);
  if (m_hMenu != nullptr || found == menuResources().end()) return FALSE;
  CreateMenu();
  found->second(*this);
  return TRUE;
}

BOOL CMenu::DestroyMenu() {
  if (dataOf(m_hMenu) == nullptr) return FALSE;
  destroyMenuData(m_hMenu);
  m_hMenu = nullptr;
  return TRUE;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, LPCTSTR text) {
  MenuData* menu = dataOf(m_hMenu);
  if (menu == nullptr) return FALSE;
  return insertItem(m_hMenu, menu->items.size(), flags, id, text) ? TRUE : FALSE;
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR id, LPCTSTR text) {
  if ((flags & MF_BYPOSITION) != 0) return insertItem(m_hMenu, position, flags, id, text) ? TRUE : FALSE;
  ItemPlace place = findItem(m_hMenu, position, flags);
  if (place.menu == nullptr) return FALSE;
  for (auto& [handle, data] : liveMenus())
    if (&data == place.menu) return insertItem(handle, place.index, flags, id, text) ? TRUE : FALSE;
  return FALSE;
}

BOOL CMenu::RemoveMenu(UINT position, UINT flags) {
  ItemPlace place = findItem(m_hMenu, position, flags);
  if (place.menu == nullptr) return FALSE;
  place.menu->items.erase(place.menu->items.begin() + static_cast<std::ptrdiff_t>(place.index));
  return TRUE;
}

BOOL CMenu::DeleteMenu(UINT position, UINT flags) {
  ItemPlace place = findItem(m_hMenu, position, flags);
  if (place.menu == nullptr) return FALSE;
  const HMENU popup = isPopup(place.menu->items[place.index]) ? place.menu->items[place.index].popup : nullptr;
  place.menu->items.erase(place.menu->items.begin() + static_cast<std::ptrdiff_t>(place.index));
  if (popup != nullptr) destroyMenuData(popup);
  return TRUE;
}

int CMenu::GetMenuItemCount() const {
  MenuData* menu = dataOf(m_hMenu);
  return menu == nullptr ? -1 : static_cast<int>(menu->items.size());
}

UINT CMenu::GetMenuItemID(int position) const {
  ItemPlace place = findItem(m_hMenu, static_cast<UINT>(position), MF_BYPOSITION);
  if (position < 0 || place.menu == nullptr) return static_cast<UINT>(-1);
  const MenuItem& item = place.menu->items[place.index];
  if (isPopup(item)) return static_cast<UINT>(-1);
  return (item.flags & MF_SEPARATOR) != 0 ? 0 : item.id;
}

CMenu* CMenu::GetSubMenu(int position) const {
  if (position < 0) return nullptr;
  ItemPlace place = findItem(m_hMenu, static_cast<UINT>(position), MF_BYPOSITION);
  if (place.menu == nullptr || !isPopup(place.menu->items[place.index])) return nullptr;
  return FromHandle(place.menu->items[place.index].popup);
}

int CMenu::GetMenuString(UINT item, std::wstring& text, UINT flags) const {
  ItemPlace place = findItem(m_hMenu, item, flags);
  text = place.menu == nullptr ? std::wstring() : place.menu->items[place.index].text;
  return static_cast<int>(text.size());
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const {
  ItemPlace place = findItem(m_hMenu, item, flags);
  if (place.menu == nullptr) return static_cast<UINT>(-1);
  return place.menu->items[place.index].flags &
         (MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_POPUP | MFT_RADIOCHECK);
}

UINT CMenu::CheckMenuItem(UINT item, UINT check) {
  ItemPlace place = findItem(m_hMenu, item, check);
  if (place.menu == nullptr) return static_cast<UINT>(-1);
  MenuItem& entry = place.menu->items[place.index];
  const UINT before = entry.flags & MF_CHECKED;
  entry.flags = (entry.flags & ~(MF_CHECKED | MFT_RADIOCHECK)) | (check & MF_CHECKED);
  return before;
}

BOOL CMenu::CheckMenuRadioItem(UINT first, UINT last, UINT item, UINT flags) {
  ItemPlace place = findItem(m_hMenu, item, flags);
  if (place.menu == nullptr) return FALSE;
  const bool byPosition = (flags & MF_BYPOSITION) != 0;
  for (std::size_t i = 0; i < place.menu->items.size(); ++i) {
    MenuItem& entry = place.menu->items[i];
    if (isPopup(entry) || (entry.flags & MF_SEPARATOR) != 0) continue;
    const UINT key = byPosition ? static_cast<UINT>(i) : entry.id;
    if (key < first || key > last) continue;
    entry.flags &= ~(MF_CHECKED | MFT_RADIOCHECK);
    if (i == place.index) entry.flags |= MF_CHECKED | MFT_RADIOCHECK;
  }
  return TRUE;
}

UINT CMenu::EnableMenuItem(UINT item, UINT enable) {
  ItemPlace place = findItem(m_hMenu, item, enable);
  if (place.menu == nullptr) return static_cast<UINT>(-1);
  MenuItem& entry = place.menu->items[place.index];
  const UINT before = entry.flags & (MF_GRAYED | MF_DISABLED);
  entry.flags = (entry.flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return before;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int, int, CWnd* owner, const RECT*) {
  MenuData* menu = dataOf(m_hMenu);
  if (menu == nullptr) return FALSE;
  nw::ui::PopupMenuRequest request;
  collectCommands(*menu, true, request.items);
  const UINT chosen = nw::ui::askPopupMenu(request);
  if ((flags & TPM_RETURNCMD) != 0) return static_cast<BOOL>(chosen);
  if (chosen == 0) return FALSE;
  if (owner != nullptr) owner->PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
  return TRUE;
}

namespace nw::ui {

void registerMenuResource(UINT id, MenuResourceBuilder build) { menuResources()[id] = build; }

std::size_t liveMenuCount() { return liveMenus().size(); }

std::vector<MenuItemView> menuCommands(const CMenu& menu) {
  std::vector<MenuItemView> commands;
  if (const MenuData* data = dataOf(menu.GetSafeHmenu())) collectCommands(*data, true, commands);
  return commands;
}

void renderMenu(const CMenu& menu, const std::wstring& indent, std::vector<std::wstring>& lines) {
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    const UINT state = menu.GetMenuState(static_cast<UINT>(i), MF_BYPOSITION);
    if ((state & MF_SEPARATOR) != 0) {
      lines.push_back(indent + L"----");
      continue;
    }
    std::wstring text;
    menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
    std::wstring line = indent + quoteText(text);
    if (CMenu* sub = menu.GetSubMenu(i)) {
      lines.push_back(line);
      renderMenu(*sub, indent + L"  ", lines);
      continue;
    }
    line += L" " + std::to_wstring(menu.GetMenuItemID(i));
    if ((state & MF_CHECKED) != 0) line += L" (checked)";
    if ((state & (MF_GRAYED | MF_DISABLED)) != 0) line += L" (disabled)";
    lines.push_back(line);
  }
}

std::wstring withoutMnemonics(std::wstring_view text) {
  std::wstring plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != L'&') {
      plain.push_back(text[i]);
    } else if (i + 1 < text.size() && text[i + 1] == L'&') {
      // "&&" stands for one "&"; a single "&" only marks the next character.
      plain.push_back(L'&');
      ++i;
    }
  }
  return plain;
}

}  // namespace nw::ui
