#include "platform/com/acpartialmenu.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cad/acedads.h"
#include "platform/com/acadapp.h"
#include "platform/win/casefold.h"
#include "platform/win/codepage.h"
#include "platform/win/filewrite.h"
#include "platform/win/pathresolve.h"

namespace {

struct MenuItem {
  bool separator = false;
  std::wstring label, macro;
};
struct Popup {
  std::wstring name;
  std::vector<MenuItem> items;
};
struct Button {
  std::wstring name, help, macro, bitmap;
};
struct Toolbar {
  std::wstring name;
  std::vector<Button> buttons;
};
struct MenuFile {
  std::wstring group;
  std::vector<Popup> popups;
  std::vector<Toolbar> toolbars;
};

std::vector<std::wstring> fields(std::wstring_view value) {
  std::vector<std::wstring> out;
  for (std::size_t start = 0;;) {
    const std::size_t bar = value.find(L'|', start);
    out.emplace_back(value.substr(start, bar == std::wstring_view::npos ? std::wstring_view::npos : bar - start));
    if (bar == std::wstring_view::npos) return out;
    start = bar + 1;
  }
}

// The file's menu, or the number of the first line that does not fit the format.
std::optional<MenuFile> parse(std::wstring_view text, int& badLine) {
  MenuFile menu;
  int number = 0;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find(L'\n', start);
    if (end == std::wstring_view::npos) end = text.size();
    std::wstring_view line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == L'\r') line.remove_suffix(1);
    if (line.empty() || line.front() == L';' || line.front() == L'#') continue;
    const std::size_t equals = line.find(L'=');
    const std::wstring_view key = line.substr(0, equals);
    const std::wstring_view value = equals == std::wstring_view::npos ? std::wstring_view() : line.substr(equals + 1);
    const std::vector<std::wstring> parts = fields(value);
    badLine = number;
    if (menu.group.empty()) {
      if (key != L"MENUGROUP" || value.empty()) return std::nullopt;
      menu.group = value;
    } else if (key == L"POPUP" && !value.empty()) {
      menu.popups.push_back({std::wstring(value), {}});
    } else if (key == L"ITEM" && parts.size() == 2 && !menu.popups.empty()) {
      menu.popups.back().items.push_back({false, parts[0], parts[1]});
    } else if (key == L"SEPARATOR" && equals == std::wstring_view::npos && !menu.popups.empty()) {
      menu.popups.back().items.push_back({true, {}, {}});
    } else if (key == L"TOOLBAR" && !value.empty()) {
      menu.toolbars.push_back({std::wstring(value), {}});
    } else if (key == L"BUTTON" && (parts.size() == 3 || parts.size() == 4) && !menu.toolbars.empty()) {
      menu.toolbars.back().buttons.push_back({parts[0], parts[1], parts[2], parts.size() == 4 ? parts[3] : L""});
    } else {
      return std::nullopt;
    }
  }
  if (menu.group.empty()) return std::nullopt;
  return menu;
}

IAcadMenuGroups* menuGroups() {
  IAcadApplication* application = acedGetAcadApplication();
  IAcadMenuGroups* groups = nullptr;
  if (application == nullptr || application->get_MenuGroups(&groups) != S_OK) return nullptr;
  return groups;
}

// Each group of the application, until visit returns true; that group.
template <typename Visit>
IAcadMenuGroup* findGroup(IAcadMenuGroups& groups, Visit visit) {
  long count = 0;
  groups.get_Count(&count);
  for (long i = 0; i < count; ++i) {
    IAcadMenuGroup* group = nullptr;
    if (groups.Item(i, &group) == S_OK && visit(*group)) return group;
  }
  return nullptr;
}

std::wstring groupName(const IAcadMenuGroup& group) {
  std::wstring name;
  group.get_Name(&name);
  return name;
}

// A path as compared: '/' separators, no drive letter, without case.
std::wstring comparablePath(std::wstring_view path) {
  return nw::foldCase(nw::wideFromPath(nw::fromWindowsPath(path)));
}

void build(IAcadMenuGroup& group, const MenuFile& menu) {
  IAcadPopupMenus* popups = nullptr;
  group.get_Menus(&popups);
  IAcadMenuBar* bar = nullptr;
  acedGetAcadApplication()->get_MenuBar(&bar);
  for (const Popup& popup : menu.popups) {
    IAcadPopupMenu* made = nullptr;
    popups->Add(popup.name, &made);
    for (const MenuItem& item : popup.items) {
      long at = 0;
      made->get_Count(&at);
      if (item.separator)
        made->AddSeparator(at, nullptr);
      else
        made->AddMenuItem(at, item.label, item.macro, nullptr);
    }
    long shown = 0;
    bar->get_Count(&shown);
    made->InsertInMenuBar(shown);
  }
  IAcadToolbars* toolbars = nullptr;
  group.get_Toolbars(&toolbars);
  for (const Toolbar& toolbar : menu.toolbars) {
    IAcadToolbar* made = nullptr;
    toolbars->Add(toolbar.name, &made);
    for (const Button& button : toolbar.buttons) {
      long at = 0;
      made->get_Count(&at);
      IAcadToolbarItem* item = nullptr;
      made->AddToolbarButton(at, button.name, button.help, button.macro, false, &item);
      if (!button.bitmap.empty()) item->SetBitmaps(button.bitmap, button.bitmap);
    }
  }
}

}  // namespace

bool acedLoadPartialMenu(const ACHAR* menuFile) {
  IAcadMenuGroups* groups = menuGroups();
  if (groups == nullptr || menuFile == nullptr || *menuFile == 0) return false;
  const nw::ResolvedPath resolved = nw::resolveExisting(std::wstring_view(menuFile));
  std::string bytes;
  if (!resolved || !nw::readFile(resolved.path, bytes)) return false;
  int badLine = 0;
  const std::optional<MenuFile> menu = parse(nw::fromAnsi(bytes), badLine);
  if (!menu) {
    if (badLine == 0)
      acutPrintf(L"\nUnable to load menu file \"%s\": it has no MENUGROUP line.", menuFile);
    else
      acutPrintf(L"\nUnable to load menu file \"%s\": line %d is not a menu line.", menuFile, badLine);
    return false;
  }
  if (findGroup(*groups, [&](const IAcadMenuGroup& g) { return nw::equalsNoCase(groupName(g), menu->group); })) return false;
  IAcadMenuGroup* group = nullptr;
  if (groups->nwAdd(menu->group, acPartialMenuGroup, &group) != S_OK) return false;
  group->nwSetMenuFileName(nw::wideFromPath(resolved.path));
  build(*group, *menu);
  return true;
}

bool acedUnloadPartialMenu(const ACHAR* menuFile) {
  IAcadMenuGroups* groups = menuGroups();
  if (groups == nullptr || menuFile == nullptr || *menuFile == 0) return false;
  const std::wstring wanted = comparablePath(menuFile);
  IAcadMenuGroup* group = findGroup(*groups, [&](const IAcadMenuGroup& g) {
    std::wstring file;
    g.get_MenuFileName(&file);
    return !file.empty() && comparablePath(file) == wanted;
  });
  if (group == nullptr)
    group = findGroup(*groups, [&](const IAcadMenuGroup& g) {
      long type = acBaseMenuGroup;
      g.get_Type(&type);
      return type == acPartialMenuGroup && nw::equalsNoCase(groupName(g), menuFile);
    });
  return group != nullptr && groups->nwRemove(group) == S_OK;
}
