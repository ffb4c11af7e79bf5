// Tooltips: the tool-tip control, the structures of its notifications, and the class
// library's tooltip that windows with EnableToolTips share (one per UI thread).
//
// There is no mouse; a driver (or a test) hovers at a point of a window. For a window with
// tooltips enabled, OnToolHitTest names the tool under the point. A tool other than the one
// shown asks for its text: when the text is LPSTR_TEXTCALLBACK, TTN_NEEDTEXTW goes to the
// tool's window as WM_NOTIFY (idFrom = the tool id, hwndFrom = the thread's tooltip); the tip
// shows when the text is not empty. The same tool keeps its tip without asking again; -1 hides
// it. Like Windows, the tip breaks its text at CR LF only once a maximum width is set
// (TTM_SETMAXTIPWIDTH); before that it is one line.
//
// REQUIRES: called on the thread that owns the windows.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/wnd.h"

constexpr UINT TTF_IDISHWND = 0x0001;
constexpr UINT TTF_SUBCLASS = 0x0010;
inline LPWSTR const LPSTR_TEXTCALLBACKW = reinterpret_cast<LPWSTR>(static_cast<INT_PTR>(-1));
inline LPWSTR const LPSTR_TEXTCALLBACK = LPSTR_TEXTCALLBACKW;

constexpr UINT TTN_FIRST = 0u - 520u;
constexpr UINT TTN_GETDISPINFOA = TTN_FIRST - 0;
constexpr UINT TTN_GETDISPINFOW = TTN_FIRST - 10;
constexpr UINT TTN_NEEDTEXTA = TTN_GETDISPINFOA;
constexpr UINT TTN_NEEDTEXTW = TTN_GETDISPINFOW;

constexpr UINT TTM_ACTIVATE = WM_USER + 1;
constexpr UINT TTM_SETMAXTIPWIDTH = WM_USER + 24;
constexpr UINT TTM_GETMAXTIPWIDTH = WM_USER + 25;

struct TOOLINFOW {
  UINT cbSize = sizeof(TOOLINFOW);
  UINT uFlags = 0;
  HWND hwnd = nullptr;
  UINT_PTR uId = 0;
  RECT rect;
  void* hinst = nullptr;
  LPWSTR lpszText = nullptr;
  LPARAM lParam = 0;
};
using TOOLINFO = TOOLINFOW;

// The text request. The handler points lpszText at its text (valid until the next request) or
// fills szText.
struct NMTTDISPINFOW {
  NMHDR hdr;
  LPWSTR lpszText = nullptr;
  WCHAR szText[80] = {};
  void* hinst = nullptr;
  UINT uFlags = 0;
  LPARAM lParam = 0;
};
struct NMTTDISPINFOA {
  NMHDR hdr;
  LPSTR lpszText = nullptr;
  char szText[80] = {};
  void* hinst = nullptr;
  UINT uFlags = 0;
  LPARAM lParam = 0;
};
using TOOLTIPTEXTW = NMTTDISPINFOW;
using TOOLTIPTEXTA = NMTTDISPINFOA;

class CToolTipCtrl : public CWnd {
 public:
  BOOL Create(CWnd* parent, DWORD style = 0);
  using CWnd::Create;
  // An inactive tooltip shows nothing.
  void Activate(BOOL activate) { active_ = activate != FALSE; }
  bool isActive() const { return active_; }
  // Returns the previous width; -1 (the default) means no maximum, one line.
  int SetMaxTipWidth(int width);
  int GetMaxTipWidth() const { return maxTipWidth_; }
  // TTM_ACTIVATE, TTM_SETMAXTIPWIDTH and TTM_GETMAXTIPWIDTH as the calls above.
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool active_ = true;
  int maxTipWidth_ = -1;
};

namespace nw::ui {

struct ShownToolTip {
  bool visible = false;
  HWND window = nullptr;  // the tool's window
  UINT_PTR id = 0;
  std::wstring text;
  std::vector<std::wstring> lines;
};

// Moves the mouse to `point` (client coordinates of `window`), sends WM_MOUSEMOVE and runs the
// class library's tooltip as the header comment says. Returns the tip as it now shows.
ShownToolTip hoverAt(CWnd& window, POINT point);
ShownToolTip shownToolTip();
// The thread's shared tooltip control (created on first use).
CToolTipCtrl& threadToolTip();

}  // namespace nw::ui
