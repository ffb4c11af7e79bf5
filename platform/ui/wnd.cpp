/*
 * Keeps windows as plain state and delivers messages to them by direct calls. A sent message goes
 * through WindowProc, which offers it to OnWndMsg and the message map and falls back to
 * DefWindowProc, where text and font changes are stored. Commands and notifications reach the
 * parent, which first offers them back to the control that sent them. Handles lead to objects
 * through the window table, and the free functions at the end look a handle up there before
 * calling the matching method. Parents list their children by plain pointer and own just the
 * adopted ones, so creation, rebinding and destruction must keep table, child list and ownership
 * in step. Focus, cursor position and the stack of messages in progress are kept per thread.
 */
#include "platform/ui/wnd.h"

#include <algorithm>
#include <cwctype>

#include "platform/ui/messageloop.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/paintdc.h"
#include "platform/ui/steps.h"
#include "platform/ui/windowtable.h"
#include "platform/win/codepage.h"

namespace {

constexpr DWORD kInvalidWindowHandle = 1400;  // ERROR_INVALID_WINDOW_HANDLE
// Held as a handle rather than a pointer, so it is looked up again on each use and a window that
// is gone yields nullptr instead of a dangling object.
thread_local HWND focusWindow = nullptr;
thread_local POINT cursorPosition;

struct CurrentMessage {
  CWnd* window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
// A stack, because a handler may send further messages before it returns. The last entry is the
// message being handled now, which Default() reads.
thread_local std::vector<CurrentMessage> currentMessages;

// Ties one stack entry to the lifetime of a WindowProc call, so the entry is popped even when a
// handler throws, as refuse() does.
class CurrentMessageScope {
 public:
  CurrentMessageScope(CWnd* window, UINT message, WPARAM wParam, LPARAM lParam) {
    currentMessages.push_back({window, message, wParam, lParam});
  }
  ~CurrentMessageScope() { currentMessages.pop_back(); }
  // A copy would pop a second time and remove the entry of an outer message.
  CurrentMessageScope(const CurrentMessageScope&) = delete;
  CurrentMessageScope& operator=(const CurrentMessageScope&) = delete;
};

}  // namespace

// The one entry here makes a window without a colour handler of its own still pass colour requests
// back to the asking control through OnCtlColor.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CWnd::CWnd() = default;

// Tears down without sending WM_DESTROY: the derived part of the object is already gone here, so
// its handlers can no longer run. Virtual calls made from here, such as resetState(), reach the
// CWnd versions.
CWnd::~CWnd() { destroyTree(false); }

CWnd* CWnd::FromHandle(HWND hWnd) { return hWnd == nullptr ? nullptr : nw::ui::detail::findWindow(hWnd); }

// Fills in the state before the window is registered, then joins the parent's child list.
// PreSubclassWindow comes last, so an override sees a live handle, the style and the parent. The
// parent keeps a plain pointer; ownership is a separate matter, handled by adoptChild.
BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                  UINT id) {
  if (m_hWnd != nullptr) return FALSE;
  className_ = className != nullptr ? className : L"";
  text_ = windowName != nullptr ? windowName : L"";
  style_ = style;
  rect_ = rect;
  controlId_ = static_cast<int>(id);
  parent_ = parent;
  m_hWnd = nw::ui::detail::registerWindow(*this);
  if (parent_ != nullptr) parent_->children_.push_back(this);
  PreSubclassWindow();
  return TRUE;
}

// Takes ownership only. The child enters children_ through its own Create, not here. The returned
// reference stays valid when the vector grows, since the objects themselves do not move.
CWnd& CWnd::adoptChild(std::unique_ptr<CWnd> child) {
  ownedChildren_.push_back(std::move(child));
  return *ownedChildren_.back();
}

// Replaces the existing control object by this one under the same handle, so handles held
// elsewhere now lead here. This object must not have a window of its own yet.
BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  if (parent == nullptr) return FALSE;
  CWnd* old = parent->GetDlgItem(static_cast<int>(id));
  if (old == nullptr) return FALSE;
  // Binding the same object again succeeds. This has to come before the handle test below, which
  // would refuse it because the object already has a window.
  if (old == this) return TRUE;
  if (m_hWnd != nullptr) return FALSE;
  // Done while the old object is still whole; it may be deleted further down.
  takeStateFrom(*old);
  className_ = old->className_;
  text_ = old->text_;
  style_ = old->style_;
  exStyle_ = old->exStyle_;
  toolTips_ = old->toolTips_;
  font_ = old->font_;
  rect_ = old->rect_;
  controlId_ = old->controlId_;
  parent_ = parent;
  m_hWnd = old->m_hWnd;
  nw::ui::detail::rebindWindow(m_hWnd, *this);
  // Replaced in place, so the control keeps its position in the creation order that the lookups
  // and radio button loops follow.
  std::replace(parent->children_.begin(), parent->children_.end(), old, this);
  // The handle now belongs to this object. It must be cleared before the old object is erased
  // below, or the old destructor would unregister the handle just taken over.
  old->m_hWnd = nullptr;
  old->parent_ = nullptr;
  // Deletes the old control if the parent owned it. A control owned elsewhere matches nothing here
  // and lives on without a window.
  std::erase_if(parent->ownedChildren_, [old](const std::unique_ptr<CWnd>& c) { return c.get() == old; });
  PreSubclassWindow();
  return TRUE;
}

void CWnd::detachFromParent() {
  if (parent_ == nullptr) return;
  std::erase(parent_->children_, this);
  parent_ = nullptr;
}

// Destroys this window and everything below it. With `notify`, a parent gets WM_DESTROY while its
// children still exist, so its handler can still read them. Without a handle there is nothing to
// do, which makes a second call harmless.
void CWnd::destroyTree(bool notify) {
  if (m_hWnd == nullptr) return;
  if (notify) SendMessage(WM_DESTROY);
  // Iterates over a copy because each child's own destroyTree ends in detachFromParent, which
  // erases it from children_ during the loop.
  const std::vector<CWnd*> children = children_;
  for (CWnd* child : children) child->destroyTree(notify);
  if (focusWindow == m_hWnd) focusWindow = nullptr;
  nw::ui::detail::unregisterWindow(m_hWnd);
  m_hWnd = nullptr;
  resetState();
  detachFromParent();
  children_.clear();
  // The owned children have lost their handles in the loop above, so their destructors return at
  // once from destroyTree.
  ownedChildren_.clear();
}

BOOL CWnd::DestroyWindow() {
  if (m_hWnd == nullptr) return FALSE;
  destroyTree(true);
  return TRUE;
}

int CWnd::SetDlgCtrlID(int id) {
  const int old = controlId_;
  controlId_ = id;
  return old;
}

// Climbs only while the current window has WS_CHILD. A popup dialog that has a parent therefore
// answers itself.
CWnd* CWnd::GetTopLevelParent() const {
  const CWnd* w = this;
  while (w->parent_ != nullptr && (w->style_ & WS_CHILD) != 0) w = w->parent_;
  return const_cast<CWnd*>(w);
}

// With duplicate ids the child that comes first in children_ wins.
CWnd* CWnd::GetDlgItem(int id) const {
  for (CWnd* child : children_)
    if (child->controlId_ == id) return child;
  return nullptr;
}

// Looks through the direct children before going into any of them, so a direct child wins over a
// deeper control with the same id, even one inside an earlier sibling.
CWnd* CWnd::findDescendant(int id) const {
  if (CWnd* direct = GetDlgItem(id)) return direct;
  for (CWnd* child : children_)
    if (CWnd* found = child->findDescendant(id)) return found;
  return nullptr;
}

void CWnd::SetWindowText(LPCTSTR text) {
  // Without a handle SendMessage would drop WM_SETTEXT, so the text is stored directly. With one,
  // the message lets a control react to the change.
  if (m_hWnd == nullptr) {
    text_ = text != nullptr ? text : L"";
    return;
  }
  SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : L""));
}

// `maxCount` includes the terminator. For the text "Hello" and a count of 4 the buffer gets "Hel"
// and a null, and the result is 3.
int CWnd::GetWindowText(LPTSTR buffer, int maxCount) const {
  if (buffer == nullptr || maxCount <= 0) return 0;
  const std::wstring text = windowText();
  const int n = std::min(static_cast<int>(text.size()), maxCount - 1);
  std::copy_n(text.begin(), n, buffer);
  buffer[n] = L'\0';
  return n;
}

void CWnd::SetDlgItemText(int id, LPCTSTR text) {
  if (CWnd* item = GetDlgItem(id)) item->SetWindowText(text);
}

// A missing control and an empty one look the same to the caller: empty text and 0.
UINT CWnd::GetDlgItemText(int id, std::wstring& text) const {
  CWnd* item = GetDlgItem(id);
  text = item != nullptr ? item->windowText() : std::wstring();
  return static_cast<UINT>(text.size());
}

// The sign flag only decides how the bits are read: 4294967295 is written as "-1" when signed and
// as "4294967295" when not.
void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) {
  const std::wstring text = isSigned ? std::to_wstring(static_cast<int>(value)) : std::to_wstring(value);
  SetDlgItemText(id, text.c_str());
}

// Accepts spaces, an optional minus when signed, digits, and trailing spaces; anything else fails
// with 0. " -12 " gives -12 as a UINT. A real 0 and a failure can only be told apart through
// `translated`.
UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
  std::wstring text;
  GetDlgItemText(id, text);
  std::size_t i = 0;
  while (i < text.size() && text[i] == L' ') ++i;
  bool negative = false;
  // For an unsigned read the minus is not consumed, so "-5" finds no digits and fails.
  if (isSigned && i < text.size() && text[i] == L'-') {
    negative = true;
    ++i;
  }
  long long value = 0;
  const std::size_t digitsStart = i;
  // Stops once the value exceeds 32 bits, long before `value` could overflow. "99999999999" stops
  // after ten digits at 9999999999, and the digit left over fails the end-of-text test below.
  while (i < text.size() && text[i] >= L'0' && text[i] <= L'9' && value <= 0xFFFFFFFFLL) {
    value = value * 10 + (text[i] - L'0');
    ++i;
  }
  while (i < text.size() && text[i] == L' ') ++i;
  // The negative limit is one larger than the positive one: "-2147483648" is accepted and
  // "2147483648" is refused when signed.
  const bool ok = i == text.size() && i > digitsStart &&
                  (isSigned ? value <= (negative ? 0x80000000LL : 0x7FFFFFFFLL) : value <= 0xFFFFFFFFLL);
  if (translated != nullptr) *translated = ok ? TRUE : FALSE;
  if (!ok) return 0;
  return static_cast<UINT>(negative ? -value : value);
}

void CWnd::CheckDlgButton(int id, UINT check) {
  if (CWnd* item = GetDlgItem(id)) item->SendMessage(BM_SETCHECK, check);
}

UINT CWnd::IsDlgButtonChecked(int id) const {
  CWnd* item = GetDlgItem(id);
  return item != nullptr ? static_cast<UINT>(item->SendMessage(BM_GETCHECK)) : 0;
}

// Both ends of the id range are included. A `checkId` outside the range unchecks every direct
// child within it.
void CWnd::CheckRadioButton(int firstId, int lastId, int checkId) {
  for (CWnd* child : children_) {
    if (child->controlId_ >= firstId && child->controlId_ <= lastId)
      child->SendMessage(BM_SETCHECK, child->controlId_ == checkId ? BST_CHECKED : BST_UNCHECKED);
  }
}

// Returns the first checked control in child order, or 0 when none in the range is checked.
int CWnd::GetCheckedRadioButton(int firstId, int lastId) const {
  for (CWnd* child : children_) {
    if (child->controlId_ >= firstId && child->controlId_ <= lastId &&
        child->SendMessage(BM_GETCHECK) == BST_CHECKED)
      return child->controlId_;
  }
  return 0;
}

// Returns whether the window was disabled before, not whether the call succeeded. The style
// changes before WM_ENABLE is sent, so a handler already sees the new state.
BOOL CWnd::EnableWindow(BOOL enable) {
  const bool wasDisabled = (style_ & WS_DISABLED) != 0;
  if (enable) style_ &= ~WS_DISABLED;
  else style_ |= WS_DISABLED;
  // Both sides are equal when the requested state is the present one; no message is sent then.
  if (wasDisabled == (enable == FALSE)) return wasDisabled ? TRUE : FALSE;
  if (m_hWnd != nullptr) SendMessage(WM_ENABLE, enable ? TRUE : FALSE);
  return wasDisabled ? TRUE : FALSE;
}

BOOL CWnd::ShowWindow(int command) {
  const bool wasVisible = (style_ & WS_VISIBLE) != 0;
  const bool show = command != SW_HIDE;
  if (show) style_ |= WS_VISIBLE;
  else style_ &= ~WS_VISIBLE;
  if (show != wasVisible && m_hWnd != nullptr) {
    SendMessage(WM_SHOWWINDOW, show ? TRUE : FALSE);
    // The handle is tested again because a WM_SHOWWINDOW handler may have destroyed the window.
    if (m_hWnd != nullptr) onShowChange(show);
  }
  return wasVisible ? TRUE : FALSE;
}

BOOL CWnd::IsWindowVisible() const {
  for (const CWnd* w = this; w != nullptr; w = w->parent_) {
    if ((w->style_ & WS_VISIBLE) == 0) return FALSE;
    // A window without WS_CHILD ends the climb, so a popup stays visible when the window it
    // belongs to is hidden.
    if ((w->style_ & WS_CHILD) == 0) break;
  }
  return TRUE;
}

// The old window hears of its loss before the focus moves, so GetFocus still answers it during
// WM_KILLFOCUS and already answers the new one during WM_SETFOCUS. Calling this on an object
// without a window just takes the focus away. Returns the previous holder, or nullptr.
CWnd* CWnd::SetFocus() {
  const HWND old = focusWindow;
  if (old == m_hWnd) return FromHandle(old);
  CWnd* oldWindow = FromHandle(old);
  if (oldWindow != nullptr) {
    oldWindow->SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(m_hWnd));
    oldWindow->onFocusChange(false);
  }
  focusWindow = m_hWnd;
  if (m_hWnd != nullptr) {
    SendMessage(WM_SETFOCUS, reinterpret_cast<WPARAM>(old));
    onFocusChange(true);
  }
  return oldWindow;
}

CWnd* CWnd::GetFocus() { return FromHandle(focusWindow); }

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
  const DWORD old = style_;
  // Removal comes first, so a bit named in both masks ends up set. No message is sent, even when
  // WS_VISIBLE or WS_DISABLED changes this way; ShowWindow and EnableWindow do send one.
  style_ = (style_ & ~remove) | add;
  return old != style_ ? TRUE : FALSE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT) {
  const DWORD old = exStyle_;
  exStyle_ = (exStyle_ & ~remove) | add;
  return old != exStyle_ ? TRUE : FALSE;
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL) {
  // Both comparisons need the old rectangle, so they are made before it is overwritten.
  const bool resized = rect_.right - rect_.left != width || rect_.bottom - rect_.top != height;
  const bool moved = rect_.left != x || rect_.top != y;
  rect_ = RECT{x, y, x + width, y + height};
  if (moved && m_hWnd != nullptr)
    SendMessage(WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
  // The handle is tested again because a WM_MOVE handler may have destroyed the window. Each half
  // of the lParam holds the low 16 bits of a value.
  if (resized && m_hWnd != nullptr)
    SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
  MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

void CWnd::GetClientRect(LPRECT rect) const {
  *rect = RECT{0, 0, rect_.right - rect_.left, rect_.bottom - rect_.top};
}

// Adds the corner of each window on the way up. The point (1, 2) in a child at (10, 20) of a
// top-level window at (100, 50) becomes (111, 72).
void CWnd::ClientToScreen(LPPOINT point) const {
  for (const CWnd* window = this; window != nullptr; window = window->parent_) {
    point->x += window->rect_.left;
    point->y += window->rect_.top;
  }
}

void CWnd::ScreenToClient(LPPOINT point) const {
  POINT origin;
  ClientToScreen(&origin);
  point->x -= origin.x;
  point->y -= origin.y;
}

// Writes only the fields that `mask` asks for, and leaves `info` untouched when the window has no
// such scroll bar.
BOOL CWnd::GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask) const {
  SCROLLINFO state;
  if (!scrollState(bar, state)) return FALSE;
  if ((mask & SIF_RANGE) != 0) {
    info->nMin = state.nMin;
    info->nMax = state.nMax;
  }
  if ((mask & SIF_PAGE) != 0) info->nPage = state.nPage;
  if ((mask & SIF_POS) != 0) info->nPos = state.nPos;
  // The state has no separate drag position, so the current position stands in for it.
  if ((mask & SIF_TRACKPOS) != 0) info->nTrackPos = state.nPos;
  info->fMask = mask;
  return TRUE;
}

int CWnd::GetScrollPos(int bar) const {
  SCROLLINFO state;
  return scrollState(bar, state) ? state.nPos : 0;
}

void CWnd::GetScrollRange(int bar, int* minPos, int* maxPos) const {
  SCROLLINFO state;
  const bool scrolls = scrollState(bar, state);
  *minPos = scrolls ? state.nMin : 0;
  *maxPos = scrolls ? state.nMax : 0;
}

BOOL CWnd::EnableToolTips(BOOL enable) {
  const BOOL old = toolTips_ ? TRUE : FALSE;
  toolTips_ = enable != FALSE;
  return old;
}

// A direct call, finished before it returns. Without a window the answer is 0, which a handler may
// also give.
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_hWnd == nullptr) return 0;
  return WindowProc(message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return nw::ui::detail::post(m_hWnd, message, wParam, lParam) ? TRUE : FALSE;
}

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* item = GetDlgItem(id);
  return item != nullptr ? item->SendMessage(message, wParam, lParam) : 0;
}

// The callback argument is ignored; the timer is registered by handle and id alone.
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, void*) {
  if (m_hWnd == nullptr) return 0;
  nw::ui::detail::setTimer(m_hWnd, id, elapse);
  return id;
}

BOOL CWnd::KillTimer(UINT_PTR id) {
  return m_hWnd != nullptr && nw::ui::detail::killTimer(m_hWnd, id) ? TRUE : FALSE;
}

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type) {
  return MessageBoxW(m_hWnd, text, caption, type);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Must be in place before dispatch, so that a handler calling Default() finds its own message.
  CurrentMessageScope scope(this, message, wParam, lParam);
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

// Returns FALSE when nobody took the message, and `result` is then left as it was. Commands and
// notifications take their own routes because they are matched by control id and code as well as
// by message.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    *result = 0;
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    LRESULT notifyResult = 0;
    if (!OnNotify(wParam, lParam, &notifyResult)) return FALSE;
    *result = notifyResult;
    return TRUE;
  }
  nw::ui::MessageCall call{message, wParam, lParam};
  if (!dispatchToMap(message, 0, 0, call)) return FALSE;
  *result = call.result;
  return TRUE;
}

// The control id is in the low word of wParam and the notification code in the high word. The
// sending control gets the command first; if it handles it, the parent's map never sees it. A
// command with lParam 0, such as the IDOK that userKey sends, has no control and goes straight to
// OnCmdMsg.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (CWnd* control = FromHandle(reinterpret_cast<HWND>(lParam))) {
    if (control != this && control->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr)) return TRUE;
  }
  return OnCmdMsg(LOWORD(wParam), HIWORD(wParam), nullptr, nullptr);
}

// Matches on the id and code in the header, so lParam must point to a valid NMHDR for the length
// of the call.
BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
  NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
  if (CWnd* control = FromHandle(header->hwndFrom)) {
    if (control != this && control->OnChildNotify(WM_NOTIFY, header->idFrom, lParam, result)) return TRUE;
  }
  nw::ui::MessageCall call{WM_NOTIFY, header->idFrom, lParam};
  if (!dispatchToMap(WM_NOTIFY, header->code, static_cast<UINT>(header->idFrom), call)) return FALSE;
  *result = call.result;
  return TRUE;
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const UINT code = message == WM_NOTIFY ? reinterpret_cast<NMHDR*>(lParam)->code : HIWORD(wParam);
  // The offset gives reflected messages numbers of their own, so a control's handler for its own
  // notification is not confused with one for notifications from its children.
  nw::ui::MessageCall call{WM_REFLECT_BASE + message, wParam, lParam};
  if (!dispatchToMap(WM_REFLECT_BASE + message, code, 0, call)) return FALSE;
  // OnCommand passes no result pointer, since a command has no answer to return.
  if (result != nullptr) *result = call.result;
  return TRUE;
}

// Goes through the message so that a control can react to it. Before the window exists the message
// is dropped and the font is not stored.
void CWnd::SetFont(CFont* font, BOOL redraw) { SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw); }

HBRUSH CWnd::OnCtlColor(CDC* dc, CWnd* control, UINT kind) {
  if (control != nullptr && control != this) {
    nw::ui::MessageCall call{WM_REFLECT_BASE + WM_CTLCOLOR, reinterpret_cast<WPARAM>(dc), kind};
    if (control->dispatchToMap(WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, call)) return reinterpret_cast<HBRUSH>(call.result);
  }
  // Relies on this window's colour message being the current one; called outside of it, Default()
  // answers 0, a null brush.
  return reinterpret_cast<HBRUSH>(Default());
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFONT:
      font_ = reinterpret_cast<CFont*>(wParam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_SETTEXT:
      text_ = lParam != 0 ? reinterpret_cast<LPCWSTR>(lParam) : L"";
      return TRUE;
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(windowText().size());
    case WM_GETTEXT:
      return GetWindowText(reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
    case WM_CLOSE:
      defaultClose();
      return 0;
    default:
      return 0;
  }
}

// The window test keeps a handler from running the default action on a message that was sent to
// another window.
LRESULT CWnd::Default() {
  if (currentMessages.empty() || currentMessages.back().window != this) return 0;
  const CurrentMessage m = currentMessages.back();
  return DefWindowProc(m.message, m.wParam, m.lParam);
}

std::wstring CWnd::renderValue() { return nw::ui::quoteText(windowText()); }

void CWnd::notifyParent(WORD code) {
  if (parent_ == nullptr) return;
  // Control 1002 sending code 5 gives the wParam 0x000503EA. Only the low 16 bits of the id are
  // carried.
  parent_->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(controlId_), code),
                       reinterpret_cast<LPARAM>(m_hWnd));
}

// Fills in the common header for the caller. The send finishes before this returns, so a header on
// the caller's stack is fine, and changes that handlers make to it can be read afterwards.
LRESULT CWnd::notifyParent(NMHDR& header, UINT code) {
  header.hwndFrom = m_hWnd;
  header.idFrom = static_cast<UINT_PTR>(controlId_);
  header.code = code;
  LRESULT result = 0;
  if (parent_ != nullptr) return parent_->SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
  // Without a parent to reflect the notification, the control offers it to its own reflected
  // handlers directly.
  OnChildNotify(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header), &result);
  return result;
}

std::wstring CWnd::describeForGesture() const {
  return className_ + L" " + nw::ui::controlName(controlId_);
}

void CWnd::refuse(const std::string& what) const {
  throw nw::ui::GestureRefused(nw::toUtf8(describeForGesture()) + " " + what);
}

// A plain window refuses these gestures; a control type overrides the ones it can take.
void CWnd::userSetText(const std::wstring&) { refuse("takes no text"); }
void CWnd::userCheck(bool, const nw::ui::ItemPath&) { refuse("cannot be checked"); }
void CWnd::userSelect(const nw::ui::ItemPath&) { refuse("has nothing to select"); }
void CWnd::userClick(const nw::ui::ItemPath&, nw::ui::Modifiers, bool) { refuse("cannot be clicked"); }
void CWnd::userClickHeader(int) { refuse("has no column headers"); }
void CWnd::userRightClick(const nw::ui::ItemPath&, nw::ui::Modifiers) { refuse("takes no right click"); }
void CWnd::userEditLabel(const nw::ui::ItemPath&, const std::wstring&) { refuse("has no labels to edit"); }

void CWnd::userKey(UINT virtualKey, nw::ui::Modifiers) {
  // Remembered because a handler may destroy the window. The handle is never reused, so looking it
  // up later tells whether the window is still there.
  const HWND self = m_hWnd;
  // As a message loop's pre-translation does, the window and then its ancestors see the
  // key-down first; the first that takes it ends the key.
  MSG message;
  message.hwnd = self;
  message.message = WM_KEYDOWN;
  message.wParam = virtualKey;
  message.lParam = 1;
  for (CWnd* window = this; window != nullptr; window = window->parent_)
    if (window->PreTranslateMessage(&message)) return;
  SendMessage(WM_KEYDOWN, virtualKey, 1);
  // RETURN (0x0D) and ESCAPE (0x1B) lie below this range and produce no WM_CHAR.
  if (virtualKey >= 0x20 && virtualKey < 0x7F && ::IsWindow(self)) SendMessage(WM_CHAR, virtualKey, 1);
  // The handle is tested first, so parent_ is not read from an object that a handler has deleted.
  if (!::IsWindow(self) || parent_ == nullptr) return;
  if (virtualKey == VK_RETURN && !wantsReturnKey()) {
    parent_->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  } else if (virtualKey == VK_ESCAPE) {
    parent_->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  }
}

LRESULT SendMessageW(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* window = CWnd::FromHandle(hWnd);
  return window != nullptr ? window->SendMessage(message, wParam, lParam) : 0;
}

// Posts by handle without looking up the CWnd, whose state belongs to the thread that created it.
BOOL PostMessageW(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (nw::ui::detail::post(hWnd, message, wParam, lParam)) return TRUE;
  SetLastError(kInvalidWindowHandle);
  return FALSE;
}

BOOL IsWindow(HWND hWnd) { return CWnd::FromHandle(hWnd) != nullptr ? TRUE : FALSE; }

BOOL IsWindowVisible(HWND hWnd) {
  CWnd* window = CWnd::FromHandle(hWnd);
  return window != nullptr ? window->IsWindowVisible() : FALSE;
}

BOOL EnableWindow(HWND hWnd, BOOL enable) {
  CWnd* window = CWnd::FromHandle(hWnd);
  return window != nullptr ? window->EnableWindow(enable) : FALSE;
}

BOOL ShowWindow(HWND hWnd, int command) {
  CWnd* window = CWnd::FromHandle(hWnd);
  return window != nullptr ? window->ShowWindow(command) : FALSE;
}

BOOL DestroyWindow(HWND hWnd) {
  CWnd* window = CWnd::FromHandle(hWnd);
  return window != nullptr ? window->DestroyWindow() : FALSE;
}

HWND GetDlgItem(HWND hDlg, int id) {
  CWnd* window = CWnd::FromHandle(hDlg);
  CWnd* item = window != nullptr ? window->GetDlgItem(id) : nullptr;
  return item != nullptr ? item->GetSafeHwnd() : nullptr;
}

HWND GetParent(HWND hWnd) {
  CWnd* window = CWnd::FromHandle(hWnd);
  CWnd* parent = window != nullptr ? window->GetParent() : nullptr;
  return parent != nullptr ? parent->GetSafeHwnd() : nullptr;
}

int GetDlgCtrlID(HWND hWnd) {
  CWnd* window = CWnd::FromHandle(hWnd);
  return window != nullptr ? window->GetDlgCtrlID() : 0;
}

int GetWindowTextW(HWND hWnd, LPWSTR buffer, int maxCount) {
  CWnd* window = CWnd::FromHandle(hWnd);
  return window != nullptr ? window->GetWindowText(buffer, maxCount) : 0;
}

BOOL SetWindowTextW(HWND hWnd, LPCWSTR text) {
  CWnd* window = CWnd::FromHandle(hWnd);
  if (window == nullptr) return FALSE;
  window->SetWindowText(text);
  return TRUE;
}

UINT_PTR SetTimer(HWND hWnd, UINT_PTR id, UINT elapse, void* timerProc) {
  CWnd* window = CWnd::FromHandle(hWnd);
  return window != nullptr ? window->SetTimer(id, elapse, timerProc) : 0;
}

BOOL KillTimer(HWND hWnd, UINT_PTR id) {
  CWnd* window = CWnd::FromHandle(hWnd);
  return window != nullptr ? window->KillTimer(id) : FALSE;
}

BOOL GetCursorPos(LPPOINT point) {
  if (point == nullptr) return FALSE;
  *point = cursorPosition;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  cursorPosition = POINT{x, y};
  return TRUE;
}

// Packs x into the low word and y into the high word: (10, 20) gives 0x0014000A. It reads the
// cursor position as it is now, not as it was when a message was queued.
DWORD GetMessagePos() {
  return MAKELONG(static_cast<WORD>(cursorPosition.x), static_cast<WORD>(cursorPosition.y));
}
