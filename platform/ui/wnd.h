// CWnd: a window as a model. There is no display; a window is its state (text, style, enabled,
// visible, position, child controls by id) and the messages it takes.
//
// Every live window has an HWND, unique for the process's lifetime and never reused, so a
// message posted to a destroyed window is recognised and dropped. A window belongs to the thread
// that created it: SendMessage and every state call are for that thread; PostMessage is safe
// from any thread. Messages go through WindowProc: the message map first (with notifications
// reflected to the sending control before the parent sees them), then DefWindowProc.
//
// Child controls are kept by control id in creation order. Controls made from a dialog template
// are owned by their parent; a member control (`CListCtrl m_list;`) that is bound to one with
// DDX_Control or SubclassDlgItem takes over its HWND and state.
//
// The user* members are the gestures a UI driver performs; they behave as a user's click or
// typing would (state change, then the notification to the parent) and throw GestureRefused for
// a gesture the control cannot take.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/gesture.h"
#include "platform/ui/msgmap.h"

struct TOOLINFOW;
struct MSG;
class CDC;
class CFont;
class CMenu;
struct HBRUSH__;
using HBRUSH = HBRUSH__*;

class CWnd : public CCmdTarget {
 public:
  CWnd();
  ~CWnd() override;

  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }
  // The live window object of a handle; nullptr for unknown or destroyed handles.
  static CWnd* FromHandle(HWND hWnd);
  static CWnd* FromHandlePermanent(HWND hWnd) { return FromHandle(hWnd); }

  // Creates the window as a child of `parent` (or a top-level window without one). The class
  // name is kept for the text rendering. FALSE when the window exists already.
  virtual BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                      CWnd* parent, UINT id);
  // Sends WM_DESTROY to this window and then to its children, kills their timers and releases
  // the handles. Control state goes with the window. FALSE when there is no window.
  virtual BOOL DestroyWindow();
  // Binds this object to the parent's existing control `id`: it takes over the control's
  // handle and state. FALSE when the parent has no such control.
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  virtual void PreSubclassWindow() {}

  int GetDlgCtrlID() const { return controlId_; }
  int SetDlgCtrlID(int id);
  CWnd* GetParent() const { return parent_; }
  CWnd* GetOwner() const { return parent_; }
  CWnd* GetTopLevelParent() const;
  // The child control with this id, searched among direct children; nullptr when none.
  CWnd* GetDlgItem(int id) const;
  // The descendant control with this id, searched depth-first (child dialogs included).
  CWnd* findDescendant(int id) const;

  void SetWindowText(LPCTSTR text);
  void SetWindowText(const std::wstring& text) { SetWindowText(text.c_str()); }
  void GetWindowText(std::wstring& text) const { text = windowText(); }
  int GetWindowText(LPTSTR buffer, int maxCount) const;
  int GetWindowTextLength() const { return static_cast<int>(windowText().size()); }
  void SetDlgItemText(int id, LPCTSTR text);
  UINT GetDlgItemText(int id, std::wstring& text) const;
  void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
  UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;
  void CheckRadioButton(int firstId, int lastId, int checkId);
  int GetCheckedRadioButton(int firstId, int lastId) const;

  // The font the window draws its text in (WM_SETFONT): a dialog gives its template's font to
  // every control it makes from the template; null for a window nobody gave one (the system
  // font). The window does not own the font, which must outlive its use, as on Windows.
  void SetFont(CFont* font, BOOL redraw = TRUE);
  CFont* GetFont() const { return font_; }

  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const { return (style_ & WS_DISABLED) == 0 ? TRUE : FALSE; }
  // TRUE when the window was visible before.
  BOOL ShowWindow(int command);
  // Visible and every parent visible.
  BOOL IsWindowVisible() const;
  BOOL IsWindow() const { return m_hWnd != nullptr; }
  CWnd* SetFocus();
  static CWnd* GetFocus();
  DWORD GetStyle() const { return style_; }
  DWORD GetExStyle() const { return exStyle_; }
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
  BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
  void GetWindowRect(LPRECT rect) const { *rect = rect_; }
  void GetClientRect(LPRECT rect) const;
  // Screen coordinates: a top-level window's rectangle is on the screen, a child's in its
  // parent's client area, and a client area starts at its window's corner (no frames here).
  void ClientToScreen(LPPOINT point) const;
  void ScreenToClient(LPPOINT point) const;
  // Scroll bars of windows that scroll (list views); FALSE and zeros for others.
  BOOL GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask = SIF_ALL) const;
  int GetScrollPos(int bar) const;
  void GetScrollRange(int bar, int* minPos, int* maxPos) const;
  // The class library's tooltips (tooltip.h): while enabled, a hover asks OnToolHitTest for the
  // tool under the point. OnToolHitTest answers the tool id and fills `info`, or -1 for none.
  BOOL EnableToolTips(BOOL enable = TRUE);
  bool toolTipsEnabled() const { return toolTips_; }
  virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* info) const { return -1; }
  void Invalidate(BOOL erase = TRUE) {}
  void UpdateWindow() {}
  void SetRedraw(BOOL redraw = TRUE) {}

  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  // Timers fire WM_TIMER from the idle loop once `elapse` ms of the platform clock have passed,
  // and again every `elapse` ms. Setting an id again restarts it. Returns the id; 0 without a
  // window.
  UINT_PTR SetTimer(UINT_PTR id, UINT elapse, void* timerProc = nullptr);
  BOOL KillTimer(UINT_PTR id);

  int MessageBox(LPCTSTR text, LPCTSTR caption = nullptr, UINT type = MB_OK);

  // Message handling. WindowProc runs OnWndMsg and falls back to DefWindowProc.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
  // A notification this control sent to its parent, reflected back; TRUE when handled here.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // DefWindowProc of the message being handled now.
  LRESULT Default();

  afx_msg void OnTimer(UINT_PTR idEvent) {}
  afx_msg void OnSize(UINT type, int cx, int cy) {}
  afx_msg void OnDestroy() {}
  afx_msg void OnClose() { Default(); }
  afx_msg void OnPaint() {}
  // WM_ERASEBKGND's wParam is the recording CDC's handle (paintdc.h); nonzero: erased.
  afx_msg BOOL OnEraseBkgnd(CDC* dc) { return static_cast<BOOL>(Default()); }
  afx_msg void OnShowWindow(BOOL show, UINT status) {}
  afx_msg void OnKeyDown(UINT ch, UINT repeat, UINT flags) { Default(); }
  afx_msg void OnChar(UINT ch, UINT repeat, UINT flags) { Default(); }
  // A child control about to draw asks for its colours (WM_CTLCOLOR*, `kind` a CTLCOLOR_
  // value): a handler sets the text colour on `dc` and answers a brush. Here the request goes
  // back to the control's own handler (ON_WM_CTLCOLOR_REFLECT) when it has one; a window's
  // handler calls this first to keep that, as the class library's do.
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);

  // The model, for drivers and the text rendering.
  const std::wstring& windowClass() const { return className_; }
  const std::wstring& windowText() const { return text_; }
  const std::vector<CWnd*>& children() const { return children_; }
  // True while the window is a running modal dialog.
  virtual bool isModal() const { return false; }
  // Template id of a dialog (0 for other windows).
  virtual UINT templateId() const { return 0; }
  // The window's menu bar (a frame's, or the one a dialog template names); null without one.
  virtual CMenu* windowMenu() const { return nullptr; }
  // Whether a UI driver's window step may name this top-level window (dialogs by template id
  // or title; windows without a template only when they say so, as palette sets do).
  virtual bool reachableByTitle() const { return templateId() != 0; }
  // The plain window translation of a message before it is dispatched; TRUE: handled. Windows
  // here translate nothing.
  virtual BOOL PreTranslateMessage(MSG* msg) { return FALSE; }
  // One line: the control's value as the rendering shows it (empty: the window text).
  virtual std::wstring renderValue();
  // Further lines (list rows, tree items), indented by the renderer.
  virtual void renderDetails(std::vector<std::wstring>& lines) {}
  // What the window last painted itself with a DC of its own (client coordinates), over its
  // children when it holds some, for its pictures; null: nothing.
  virtual const CDC* ownPainting() const { return nullptr; }
  // A child window made for a template control, owned by this window.
  CWnd& adoptChild(std::unique_ptr<CWnd> child);

  // Gestures (see the header comment).
  virtual void userSetText(const std::wstring& text);
  virtual void userCheck(bool checked, const nw::ui::ItemPath& items);
  virtual void userSelect(const nw::ui::ItemPath& items);
  virtual void userClick(const nw::ui::ItemPath& items, nw::ui::Modifiers modifiers, bool doubleClick);
  virtual void userClickHeader(int column);
  // A right click on an item; controls that show a popup menu for it take this.
  virtual void userRightClick(const nw::ui::ItemPath& items, nw::ui::Modifiers modifiers);
  virtual void userEditLabel(const nw::ui::ItemPath& items, const std::wstring& text);
  virtual void userKey(UINT virtualKey, nw::ui::Modifiers modifiers);
  // Whether a click moves the focus here (labels do not take it).
  virtual bool takesFocus() const { return true; }
  // Sends this control's notification to its parent: WM_COMMAND with `code`.
  void notifyParent(WORD code);
  // Sends a WM_NOTIFY to the parent (reflected to this control first); returns the result.
  LRESULT notifyParent(NMHDR& header, UINT code);

 protected:
  // Called when the window gains or loses the focus (edits send EN_SETFOCUS/EN_KILLFOCUS).
  virtual void onFocusChange(bool gained) {}
  // Called when ShowWindow has shown or hidden the window, after its WM_SHOWWINDOW.
  virtual void onShowChange(bool shown) {}
  // Moves the control state of `from` (a control of the same class) into this object.
  virtual void takeStateFrom(CWnd& from) {}
  // The state of a scroll bar; false when the window has none.
  virtual bool scrollState(int bar, SCROLLINFO& info) const { return false; }
  // Clears control state when the window is destroyed.
  virtual void resetState() {}
  // What WM_CLOSE does by default: destroys the window (dialogs: IDCANCEL).
  virtual void defaultClose() { DestroyWindow(); }
  // Keys a control takes for itself before the dialog sees RETURN (multi-line edits).
  virtual bool wantsReturnKey() const { return false; }
  void storeText(std::wstring text) { text_ = std::move(text); }
  // The control as a GestureRefused text names it: "Button 1002".
  std::wstring describeForGesture() const;
  [[noreturn]] void refuse(const std::string& what) const;

  DECLARE_MESSAGE_MAP()

 private:
  void destroyTree(bool notify);
  void detachFromParent();

  std::wstring className_;
  std::wstring text_;
  DWORD style_ = 0;
  DWORD exStyle_ = 0;
  RECT rect_{};
  int controlId_ = 0;
  bool toolTips_ = false;
  CFont* font_ = nullptr;
  CWnd* parent_ = nullptr;
  std::vector<CWnd*> children_;
  std::vector<std::unique_ptr<CWnd>> ownedChildren_;
};

// Win32 calls on handles.
LRESULT SendMessageW(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// Thread-safe. FALSE (and nothing queued) when the handle is not a live window.
BOOL PostMessageW(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
inline LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessageW(hWnd, message, wParam, lParam);
}
inline BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return PostMessageW(hWnd, message, wParam, lParam);
}
BOOL IsWindow(HWND hWnd);
BOOL IsWindowVisible(HWND hWnd);
BOOL EnableWindow(HWND hWnd, BOOL enable);
BOOL ShowWindow(HWND hWnd, int command);
BOOL DestroyWindow(HWND hWnd);
HWND GetDlgItem(HWND hDlg, int id);
HWND GetParent(HWND hWnd);
int GetDlgCtrlID(HWND hWnd);
int GetWindowTextW(HWND hWnd, LPWSTR buffer, int maxCount);
BOOL SetWindowTextW(HWND hWnd, LPCWSTR text);
UINT_PTR SetTimer(HWND hWnd, UINT_PTR id, UINT elapse, void* timerProc);
BOOL KillTimer(HWND hWnd, UINT_PTR id);
