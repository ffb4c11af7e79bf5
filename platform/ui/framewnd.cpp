#include "platform/ui/framewnd.h"

#include "platform/ui/steps.h"
#include "platform/win/codepage.h"

namespace {

std::vector<std::wstring> itemTexts(const CMenu& menu) {
  std::vector<std::wstring> texts;
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    std::wstring text;
    menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
    texts.push_back(text);
  }
  return texts;
}

// The position the reference names: by index, else the first item whose text matches with or
// without its "&" marks; -1 when none.
int findItem(const CMenu& menu, const nw::ui::ItemRef& ref) {
  const std::vector<std::wstring> texts = itemTexts(menu);
  if (ref.index) return *ref.index >= 0 && *ref.index < static_cast<int>(texts.size()) ? *ref.index : -1;
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (texts[i] == ref.text || nw::ui::withoutMnemonics(texts[i]) == nw::ui::withoutMnemonics(ref.text)) return static_cast<int>(i);
  return -1;
}

}  // namespace

BOOL CFrameWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                       LPCTSTR menuName, DWORD exStyle) {
  if (GetSafeHwnd() != nullptr) return FALSE;
  if (!CWnd::Create(className != nullptr ? className : L"AfxFrameOrView", windowName, style, rect, parent, 0))
    return FALSE;
  ModifyStyleEx(0, exStyle | WS_EX_CLIENTEDGE);
  if (menuName != nullptr) menu_.LoadMenu(static_cast<UINT>(reinterpret_cast<UINT_PTR>(menuName)));
  if (SendMessage(WM_CREATE) == -1) {
    DestroyWindow();
    return FALSE;
  }
  RECT client{};
  GetClientRect(&client);
  SendMessage(WM_SIZE, SIZE_RESTORED,
              MAKELPARAM(static_cast<WORD>(client.right - client.left), static_cast<WORD>(client.bottom - client.top)));
  return TRUE;
}

BOOL CFrameWnd::DestroyWindow() {
  if (!CWnd::DestroyWindow()) return FALSE;
  menu_.DestroyMenu();
  return TRUE;
}

void CFrameWnd::userClick(const nw::ui::ItemPath& items, nw::ui::Modifiers, bool) {
  const CMenu* menu = GetMenu();
  if (menu == nullptr || items.empty()) refuse("the window has no menu item to choose");
  for (std::size_t i = 0; i < items.size(); ++i) {
    const int position = findItem(*menu, items[i]);
    if (position < 0) refuse("the menu has no item " + nw::toUtf8(nw::ui::describeItem(items[i])));
    if (CMenu* sub = menu->GetSubMenu(position)) {
      menu = sub;
      continue;
    }
    const UINT state = menu->GetMenuState(static_cast<UINT>(position), MF_BYPOSITION);
    if (i + 1 != items.size() || (state & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) != 0)
      refuse("the menu item cannot be chosen");
    SendMessage(WM_COMMAND, menu->GetMenuItemID(position), 0);
    return;
  }
  refuse("a sub-menu is not a command");
}
