#include "autocad/paletteset/menuflex.h"

#include <string>
#include <vector>

#include "autocad/paletteset/draftingmenu.h"
#include "platform/ui/popupmenu.h"

namespace {

CString TextAt(CMenu& menu, int position) {
  std::wstring text;
  menu.GetMenuString(static_cast<UINT>(position), text, MF_BYPOSITION);
  return CString(text.c_str());
}

bool InsertPopup(CMenu& menu, int position, CMenu& popup, const CString& text) {
  return menu.InsertMenu(static_cast<UINT>(position), MF_BYPOSITION | MF_POPUP,
                         reinterpret_cast<UINT_PTR>(popup.GetSafeHmenu()), text.GetString()) != FALSE;
}

}  // namespace

int PositionOfPopup(CMenu& menu, const CMenu* popup) {
  for (int i = 0; i < menu.GetMenuItemCount(); ++i)
    if (popup != nullptr && menu.GetSubMenu(i) == popup) return i;
  return -1;
}

int LastSeparatorPosition(CMenu& menu) {
  for (int i = menu.GetMenuItemCount() - 1; i >= 0; --i)
    if ((menu.GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) != 0) return i;
  return menu.GetMenuItemCount();
}

MenuFlex::MenuFlex(const CString& name, CMenu* popup, DraftingMenu* window, CMenu* containing, bool topLevel)
    : name(name), popup(popup), window(window), containing(containing), topLevel(topLevel ? 1 : 0) {}

MenuFlex* MenuFlex::FindByPopup(const CMenu* wanted) {
  if (wanted == nullptr) return nullptr;
  if (popup == wanted) return this;
  for (const std::unique_ptr<MenuFlex>& child : children)
    if (child->popup == wanted) return child.get();
  return nullptr;
}

bool MenuFlex::RemoveFromMenu(DraftingMenu& from) {
  if (popup == nullptr) return false;
  if (topLevel != 0 && folded != 0 && !UnfoldAcross()) return false;
  CMenu* holder = topLevel != 0 || folded != 0 ? from.GetMenu() : containing;
  if (holder == nullptr) return false;
  const int position = PositionOfPopup(*holder, popup);
  if (position < 0 || !holder->RemoveMenu(static_cast<UINT>(position), MF_BYPOSITION)) return false;
  removed = 1;
  return true;
}

bool MenuFlex::InsertBack(DraftingMenu& to) {
  CMenu* target = topLevel != 0 ? to.GetMenu() : containing;
  if (target == nullptr || popup == nullptr) return false;
  const int last = LastSeparatorPosition(*target);
  int position = last;
  for (int i = 0; i < last; ++i) {
    const CString text = TextAt(*target, i);
    if ((!text.IsEmpty() && text[0] == L'&') || text.CompareNoCase(name.GetString()) > 0) {
      position = i;
      break;
    }
  }
  if (!InsertPopup(*target, position, *popup, name)) return false;
  const int tearOffItem = LastSeparatorPosition(*popup) + 1;
  if (tearOffItem < popup->GetMenuItemCount())
    popup->CheckMenuItem(static_cast<UINT>(tearOffItem), MF_BYPOSITION | MF_UNCHECKED);
  if (topLevel != 0) window = &to;
  removed = 0;
  folded = 0;
  return true;
}

bool MenuFlex::InsertAsFirst(DraftingMenu& to) {
  CMenu* bar = to.GetMenu();
  if (bar == nullptr || popup == nullptr || !InsertPopup(*bar, 0, *popup, name)) return false;
  if (topLevel != 0) window = &to;
  folded = 0;
  return true;
}

bool MenuFlex::FoldAcross() {
  if (topLevel == 0 || folded != 0 || window == nullptr || popup == nullptr) return false;
  CMenu* bar = window->GetMenu();
  if (bar == nullptr) return false;
  const int at = PositionOfPopup(*bar, popup);
  if (at < 0) return false;
  for (int i = LastSeparatorPosition(*popup) - 1; i >= 0; --i) {
    CMenu* group = popup->GetSubMenu(i);
    if (group == nullptr) continue;
    const CString text = TextAt(*popup, i);
    popup->RemoveMenu(static_cast<UINT>(i), MF_BYPOSITION);
    InsertPopup(*bar, at + 1, *group, text);
    if (MenuFlex* child = FindByPopup(group); child != nullptr && child != this) child->folded = 1;
  }
  folded = 1;
  return true;
}

bool MenuFlex::UnfoldAcross() {
  if (topLevel == 0 || folded == 0 || window == nullptr || popup == nullptr) return false;
  CMenu* bar = window->GetMenu();
  if (bar == nullptr) return false;
  const int at = PositionOfPopup(*bar, popup);
  if (at < 0) return false;
  while (at + 1 < bar->GetMenuItemCount()) {
    CMenu* group = bar->GetSubMenu(at + 1);
    MenuFlex* child = FindByPopup(group);
    if (child == nullptr || child == this || child->containing != popup || child->folded == 0) break;
    const CString text = TextAt(*bar, at + 1);
    bar->RemoveMenu(static_cast<UINT>(at + 1), MF_BYPOSITION);
    InsertPopup(*popup, LastSeparatorPosition(*popup), *group, text);
    child->folded = 0;
  }
  folded = 0;
  return true;
}
