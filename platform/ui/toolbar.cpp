/*
 * Keeps a tool bar's buttons and separators in one vector, in display order, and turns a click
 * into a WM_COMMAND. Some methods address an entry by position, the others by command id through
 * CommandToIndex. A click passes from userClick to the bar's own window, then through OnCommand to
 * OnCmdMsg, and to the owner if that does not handle it. Enabled and checked are plain flags here,
 * and of the two only enabled affects a click.
 */
#include "platform/ui/toolbar.h"

#include "platform/ui/gesture.h"
#include "platform/ui/steps.h"
#include "platform/win/codepage.h"

BOOL CToolBar::CreateEx(CWnd* parent, DWORD toolBarStyle, DWORD style, const RECT&, UINT id) {
  if (parent == nullptr) return FALSE;
  RECT client{};
  parent->GetClientRect(&client);
  // The bar starts at the parent's client origin and spans its width; the RECT argument is
  // ignored.
  const RECT rect{0, 0, client.right - client.left, kBarHeight};
  // The style is split: the high 16 bits go to the window, the low 16 join toolBarStyle in the bar
  // style below.
  if (!CWnd::Create(L"ToolbarWindow32", L"", (style | WS_CHILD) & 0xFFFF0000u, rect, parent, id)) return FALSE;
  SetBarStyle((style & 0xFFFF) | toolBarStyle);
  return TRUE;
}

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id) { return CreateEx(parent, 0, style, RECT{}, id); }

BOOL CToolBar::SetButtons(const UINT* ids, int count) {
  // Null ids are accepted only with a count of 0, which empties the bar. A refused call leaves the
  // old buttons in place.
  if (count < 0 || (ids == nullptr && count > 0)) return FALSE;
  buttons_.clear();
  for (int i = 0; i < count; ++i) buttons_.push_back(Button{ids[i], {}, {}, true});
  return TRUE;
}

UINT CToolBar::GetItemID(int index) const {
  // An index out of range reads the same as a separator.
  return index >= 0 && index < GetCount() ? buttons_[static_cast<size_t>(index)].id : ID_SEPARATOR;
}

int CToolBar::CommandToIndex(UINT id) const {
  // Separators share one id and so are never found by it. If two buttons have the same id, the
  // first wins.
  for (int i = 0; i < GetCount(); ++i)
    if (buttons_[static_cast<size_t>(i)].id == id && id != ID_SEPARATOR) return i;
  return -1;
}

BOOL CToolBar::SetButtonText(int index, const std::wstring& text) {
  if (index < 0 || index >= GetCount()) return FALSE;
  buttons_[static_cast<size_t>(index)].text = text;
  return TRUE;
}

std::wstring CToolBar::GetButtonText(int index) const {
  return index >= 0 && index < GetCount() ? buttons_[static_cast<size_t>(index)].text : std::wstring();
}

BOOL CToolBar::SetButtonPicture(int index, const std::wstring& name) {
  if (index < 0 || index >= GetCount()) return FALSE;
  buttons_[static_cast<size_t>(index)].picture = name;
  return TRUE;
}

std::wstring CToolBar::GetButtonPicture(int index) const {
  return index >= 0 && index < GetCount() ? buttons_[static_cast<size_t>(index)].picture : std::wstring();
}

BOOL CToolBar::EnableButton(UINT id, BOOL enable) {
  const int index = CommandToIndex(id);
  if (index < 0) return FALSE;
  buttons_[static_cast<size_t>(index)].enabled = enable != FALSE;
  return TRUE;
}

bool CToolBar::IsButtonEnabled(UINT id) const {
  const int index = CommandToIndex(id);
  return index >= 0 && buttons_[static_cast<size_t>(index)].enabled;
}

BOOL CToolBar::CheckButton(UINT id, BOOL check) {
  const int index = CommandToIndex(id);
  if (index < 0) return FALSE;
  buttons_[static_cast<size_t>(index)].checked = check != FALSE;
  return TRUE;
}

bool CToolBar::IsButtonChecked(UINT id) const {
  const int index = CommandToIndex(id);
  return index >= 0 && buttons_[static_cast<size_t>(index)].checked;
}

void CToolBar::SetImageLists(CImageList* normal, CImageList* disabled, CImageList* hot) {
  images_[0] = normal;
  images_[1] = disabled;
  images_[2] = hot;
}

CSize CToolBar::CalcFixedLayout(BOOL, BOOL) const {
  int width = 0;
  // Three buttons and one separator give 3 * 23 + 8 = 77.
  for (const Button& button : buttons_) width += button.id == ID_SEPARATOR ? kSeparatorWidth : kButtonWidth;
  return CSize(width, kBarHeight);
}

BOOL CToolBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  // A zero lParam means that no child control sent the command. Ids the bar does not hold go to
  // the base class.
  if (lParam == 0 && CommandToIndex(LOWORD(wParam)) >= 0) {
    if (OnCmdMsg(LOWORD(wParam), CN_COMMAND, nullptr, nullptr)) return TRUE;
    CWnd* owner = GetOwner();
    if (owner == nullptr) return FALSE;
    owner->SendMessage(WM_COMMAND, wParam, 0);
    return TRUE;
  }
  return CControlBar::OnCommand(wParam, lParam);
}

void CToolBar::userClick(const nw::ui::ItemPath& items, nw::ui::Modifiers, bool) {
  if (items.size() != 1) refuse("takes one button");
  std::vector<std::wstring> texts;
  // Separators are listed too, so that the resolved index is also the index into buttons_.
  for (const Button& button : buttons_) texts.push_back(button.text);
  const int index = nw::ui::resolveItem(items.front(), texts, "button");
  const Button& button = buttons_[static_cast<size_t>(index)];
  if (button.id == ID_SEPARATOR) refuse("has a separator there");
  if (!button.enabled) refuse("has the button " + nw::toUtf8(button.text) + " disabled");
  // A handler may refill buttons_ through SetButtons, so the button reference must not be read
  // after this call.
  SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(button.id), 0), 0);
}

std::wstring CToolBar::renderValue() { return L"tool bar"; }

void CToolBar::renderDetails(std::vector<std::wstring>& lines) {
  for (const Button& button : buttons_) {
    if (button.id == ID_SEPARATOR) continue;
    lines.push_back(std::to_wstring(button.id) + L" " + nw::ui::quoteText(button.text) +
                    (button.enabled ? L"" : L" (disabled)") + (button.checked ? L" (pressed)" : L""));
  }
}
