// CMenu: menus built in code — popup menus tracked through the UI driver, and the menu bars of
// frame windows with their sub-menus.
//
// A menu lives behind its handle (HMENU) until DestroyMenu, which destroys its sub-menus with
// it; a CMenu object is a wrapper attached to one handle, and its destructor destroys the menu
// it holds. FromHandle gives the permanent wrapper of a live handle (the attached object when
// there is one), so the pointers GetSubMenu returns stay valid while the menu lives. A popup
// inserted with MF_POPUP (the handle as the id) becomes part of the menu; RemoveMenu takes it out
// again without destroying it, so it can be inserted elsewhere. Items are named by command (the
// default; sub-menus are searched depth first, as Windows does) or by position (MF_BYPOSITION).
//
// TrackPopupMenu with TPM_RETURNCMD returns the chosen command (0 when dismissed); without it
// the command goes to the owner window as WM_COMMAND and the answer is TRUE when one was chosen.
// Greyed items cannot be chosen; checks are shown to the driver; the commands of sub-menus are
// offered in their places (those of a greyed sub-menu greyed). Menu resources are builders declared in code under their id (LoadMenu).
// Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/wnd.h"

struct HMENU__;
using HMENU = HMENU__*;

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MFT_RADIOCHECK = 0x0200;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;

constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_RETURNCMD = 0x0100;

class CMenu {
 public:
  CMenu() = default;
  ~CMenu();
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  HMENU m_hMenu = nullptr;
  HMENU GetSafeHmenu() const { return m_hMenu; }
  // The permanent wrapper of a live menu; nullptr for unknown or destroyed handles.
  static CMenu* FromHandle(HMENU menu);
  // FALSE when this object holds a menu already or the handle is not a live menu.
  BOOL Attach(HMENU menu);
  // Lets go of the menu without destroying it.
  HMENU Detach();

  // A menu bar / a popup menu. FALSE when this object holds a menu already.
  BOOL CreateMenu();
  BOOL CreatePopupMenu();
  // A menu bar built by the resource's builder; FALSE for an unknown id or a held menu.
  BOOL LoadMenu(UINT resourceId);
  BOOL DestroyMenu();

  // With MF_POPUP, `id` is the handle of the popup that becomes part of this menu.
  BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCTSTR text = nullptr);
  // Before the item at `position` (by position: at the end when past it; by command: before
  // that item, in the menu that holds it).
  BOOL InsertMenu(UINT position, UINT flags, UINT_PTR id = 0, LPCTSTR text = nullptr);
  // Takes the item out; a popup is kept alive. DeleteMenu destroys a popup too.
  BOOL RemoveMenu(UINT position, UINT flags);
  BOOL DeleteMenu(UINT position, UINT flags);
  int GetMenuItemCount() const;
  // The command id at the position; (UINT)-1 for a popup or a position past the end, 0 for a
  // separator.
  UINT GetMenuItemID(int position) const;
  CMenu* GetSubMenu(int position) const;
  // The item's text (empty and 0 when there is no such item); the length.
  int GetMenuString(UINT item, std::wstring& text, UINT flags) const;
  // MF_CHECKED, MF_GRAYED, MF_DISABLED, MF_SEPARATOR, MF_POPUP and MFT_RADIOCHECK of the item;
  // (UINT)-1 when there is none.
  UINT GetMenuState(UINT item, UINT flags) const;
  // The previous check state (MF_CHECKED or MF_UNCHECKED); -1 for an item the menu lacks.
  UINT CheckMenuItem(UINT item, UINT check);
  // Checks `item` with a radio mark and clears the marks of the other items from `first` to
  // `last` of the same menu; FALSE when `item` is not found.
  BOOL CheckMenuRadioItem(UINT first, UINT last, UINT item, UINT flags);
  UINT EnableMenuItem(UINT item, UINT enable);
  BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* rect = nullptr);

 private:
  bool permanent_ = false;
};

namespace nw::ui {

// Fills a newly created menu bar with a menu resource's popups and items.
using MenuResourceBuilder = void (*)(CMenu& menuBar);
// Declares the menu resource `id` (a second declaration replaces the first).
void registerMenuResource(UINT id, MenuResourceBuilder build);
// The number of live menus, for leak checks in tests.
std::size_t liveMenuCount();

struct MenuItemView;
// The menu's commands, sub-menus' in their places (greyed with a greyed sub-menu); no separators.
std::vector<MenuItemView> menuCommands(const CMenu& menu);
// The menu as a window's rendering shows it: one line per item, sub-menus' items indented under
// their text, a command's text followed by its id, "----" for a separator.
void renderMenu(const CMenu& menu, const std::wstring& indent, std::vector<std::wstring>& lines);
// A menu or control text without its "&" mnemonic marks; "&&" gives one "&".
std::wstring withoutMnemonics(std::wstring_view text);

}  // namespace nw::ui
