// Message maps: the class library's table from messages and control notifications to handlers.
//
// A class declares DECLARE_MESSAGE_MAP() and lists its entries between
// BEGIN_MESSAGE_MAP(theClass, baseClass) and END_MESSAGE_MAP() in its source file. Handlers are
// named as pointers to members (`ON_BN_CLICKED(IDC_RUN, &CMyDlg::OnRun)`); the ON_WM_* entries
// call the member of the conventional name (OnTimer, OnSize, ...). The table is a constant array
// of plain entries; a lookup walks the class's map, then its base class's map, and takes the
// first entry that matches. The handler's signature is checked at compile time.
//
// Supported entries: ON_COMMAND, ON_COMMAND_RANGE, ON_UPDATE_COMMAND_UI, ON_CONTROL and the
// ON_BN_/ON_EN_/ON_LBN_/ON_CBN_/ON_STN_ forms of it, ON_CONTROL_RANGE, ON_NOTIFY,
// ON_NOTIFY_RANGE, ON_NOTIFY_EX, ON_NOTIFY_EX_RANGE, ON_NOTIFY_REFLECT, ON_CONTROL_REFLECT,
// ON_MESSAGE, and ON_WM_TIMER, ON_WM_SIZE, ON_WM_DESTROY, ON_WM_CLOSE, ON_WM_SHOWWINDOW,
// ON_WM_PAINT, ON_WM_ERASEBKGND, ON_WM_KEYDOWN, ON_WM_CHAR, ON_WM_CTLCOLOR (every WM_CTLCOLOR*
// message to OnCtlColor with its CTLCOLOR_ kind) and ON_WM_CTLCOLOR_REFLECT (the request handed
// back to the control, to its CtlColor). Files using the colour entries include paintdc.h. An ON_NOTIFY_EX handler's BOOL
// answer is not used for further routing: the first matching entry takes the notification.
#pragma once

#include <string>

#include "platform/ui/commctrl.h"

class CCmdTarget;
class CCmdUI;

namespace nw::ui {

// One message on its way to a handler; the handler's result goes into `result`.
struct MessageCall {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  LRESULT result = 0;
};

using MessageThunk = void (*)(CCmdTarget& target, MessageCall& call);

}  // namespace nw::ui

// Reflected notifications arrive at the control itself with this offset added to the message.
constexpr UINT WM_REFLECT_BASE = 0xBC00;
// Code of ON_UPDATE_COMMAND_UI entries: the command's user-interface state is asked for.
constexpr UINT CN_UPDATE_COMMAND_UI = 0xFFFFFFFFu;
constexpr UINT CN_COMMAND = 0;

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;  // WM_COMMAND, WM_NOTIFY, a reflected message or a plain message; 0 ends
  UINT nCode;     // the notification code (0 for plain messages)
  UINT nID;       // first control or command id (0 for plain messages)
  UINT nLastID;   // last id of a range
  nw::ui::MessageThunk pfn;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// The user-interface state of a command (menu item, tool bar button) being asked for.
class CCmdUI {
 public:
  UINT m_nID = 0;
  virtual ~CCmdUI() = default;
  virtual void Enable(BOOL on = TRUE) { enabled = on != FALSE; }
  virtual void SetCheck(int check = 1) { checked = check; }
  virtual void SetRadio(BOOL on = TRUE) { checked = on ? 1 : 0; }
  virtual void SetText(LPCTSTR text) { this->text = text; }
  bool enabled = true;
  int checked = 0;
  std::wstring text;
};

// Root of every class that receives messages and commands.
class CCmdTarget {
 public:
  CCmdTarget() = default;
  virtual ~CCmdTarget() = default;
  CCmdTarget(const CCmdTarget&) = delete;
  CCmdTarget& operator=(const CCmdTarget&) = delete;

  // Routes a command (nCode CN_COMMAND or a control notification; CN_UPDATE_COMMAND_UI with
  // pExtra a CCmdUI*) through this object's map. TRUE when a handler took it.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;

 public:
  // The first entry of this object's map chain that matches, or nullptr.
  const AFX_MSGMAP_ENTRY* findMessageEntry(UINT message, UINT code, UINT id) const;
  // Runs the first matching handler; false when none matches.
  bool dispatchToMap(UINT message, UINT code, UINT id, nw::ui::MessageCall& call);
};

#define afx_msg

#define DECLARE_MESSAGE_MAP()                      \
 protected:                                        \
  static const AFX_MSGMAP* GetThisMessageMap();    \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                          \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }     \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                     \
    using ThisClass [[maybe_unused]] = theClass;                                        \
    using TheBaseClass = baseClass;                                                     \
    static constexpr AFX_MSGMAP_ENTRY messageEntries[] = {

#define END_MESSAGE_MAP()                                                               \
    {0, 0, 0, 0, nullptr}};                                                             \
    static constexpr AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, messageEntries}; \
    return &messageMap;                                                                 \
  }

// A handler thunk: `body` sees `self` (ThisClass&) and `call` (nw::ui::MessageCall&).
#define NW_MSG_THUNK(body)                                                            \
  +[](CCmdTarget& target, nw::ui::MessageCall& call) {                                \
    [[maybe_unused]] ThisClass& self = static_cast<ThisClass&>(target);               \
    (void)call;                                                                       \
    body;                                                                             \
  }

#define ON_COMMAND(id, memberFxn)                                                            \
  {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id),                     \
   NW_MSG_THUNK((self.*static_cast<void (ThisClass::*)()>(memberFxn))())},

#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                              \
  {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(idLast),                 \
   NW_MSG_THUNK((self.*static_cast<void (ThisClass::*)(UINT)>(memberFxn))(LOWORD(call.wParam)))},

#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                  \
  {WM_COMMAND, CN_UPDATE_COMMAND_UI, static_cast<UINT>(id), static_cast<UINT>(id),           \
   NW_MSG_THUNK((self.*static_cast<void (ThisClass::*)(CCmdUI*)>(memberFxn))(                \
       reinterpret_cast<CCmdUI*>(call.lParam)))},

#define ON_CONTROL(wNotifyCode, id, memberFxn)                                               \
  {WM_COMMAND, static_cast<UINT>(wNotifyCode), static_cast<UINT>(id), static_cast<UINT>(id), \
   NW_MSG_THUNK((self.*static_cast<void (ThisClass::*)()>(memberFxn))())},

#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn)                                 \
  {WM_COMMAND, static_cast<UINT>(wNotifyCode), static_cast<UINT>(id),                        \
   static_cast<UINT>(idLast),                                                                \
   NW_MSG_THUNK((self.*static_cast<void (ThisClass::*)(UINT)>(memberFxn))(LOWORD(call.wParam)))},

#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)

#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                                \
  {WM_NOTIFY, static_cast<UINT>(wNotifyCode), static_cast<UINT>(id), static_cast<UINT>(id),  \
   NW_MSG_THUNK((self.*static_cast<void (ThisClass::*)(NMHDR*, LRESULT*)>(memberFxn))(       \
       reinterpret_cast<NMHDR*>(call.lParam), &call.result))},

#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn)                                  \
  {WM_NOTIFY, static_cast<UINT>(wNotifyCode), static_cast<UINT>(id),                         \
   static_cast<UINT>(idLast),                                                                \
   NW_MSG_THUNK((self.*static_cast<void (ThisClass::*)(UINT, NMHDR*, LRESULT*)>(memberFxn))( \
       static_cast<UINT>(reinterpret_cast<NMHDR*>(call.lParam)->idFrom),                     \
       reinterpret_cast<NMHDR*>(call.lParam), &call.result))},

#define ON_NOTIFY_EX_RANGE(wNotifyCode, id, idLast, memberFxn)                               \
  {WM_NOTIFY, static_cast<UINT>(wNotifyCode), static_cast<UINT>(id),                         \
   static_cast<UINT>(idLast),                                                                \
   NW_MSG_THUNK((self.*static_cast<BOOL (ThisClass::*)(UINT, NMHDR*, LRESULT*)>(memberFxn))( \
       static_cast<UINT>(reinterpret_cast<NMHDR*>(call.lParam)->idFrom),                     \
       reinterpret_cast<NMHDR*>(call.lParam), &call.result))},
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn) ON_NOTIFY_EX_RANGE(wNotifyCode, id, id, memberFxn)

#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn)                                            \
  {WM_REFLECT_BASE + WM_NOTIFY, static_cast<UINT>(wNotifyCode), 0, 0,                        \
   NW_MSG_THUNK((self.*static_cast<void (ThisClass::*)(NMHDR*, LRESULT*)>(memberFxn))(       \
       reinterpret_cast<NMHDR*>(call.lParam), &call.result))},

#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn)                                           \
  {WM_REFLECT_BASE + WM_COMMAND, static_cast<UINT>(wNotifyCode), 0, 0,                       \
   NW_MSG_THUNK((self.*static_cast<void (ThisClass::*)()>(memberFxn))())},

#define ON_MESSAGE(message, memberFxn)                                                       \
  {static_cast<UINT>(message), 0, 0, 0,                                                      \
   NW_MSG_THUNK(call.result = (self.*static_cast<LRESULT (ThisClass::*)(WPARAM, LPARAM)>(    \
                    memberFxn))(call.wParam, call.lParam))},

#define ON_WM_TIMER() \
  {WM_TIMER, 0, 0, 0, NW_MSG_THUNK(self.OnTimer(static_cast<UINT_PTR>(call.wParam)))},
#define ON_WM_SIZE()                                                                         \
  {WM_SIZE, 0, 0, 0,                                                                         \
   NW_MSG_THUNK(self.OnSize(static_cast<UINT>(call.wParam), LOWORD(call.lParam),             \
                            HIWORD(call.lParam)))},
#define ON_WM_DESTROY() {WM_DESTROY, 0, 0, 0, NW_MSG_THUNK(self.OnDestroy())},
#define ON_WM_CLOSE() {WM_CLOSE, 0, 0, 0, NW_MSG_THUNK(self.OnClose())},
#define ON_WM_PAINT() {WM_PAINT, 0, 0, 0, NW_MSG_THUNK(self.OnPaint())},
#define ON_WM_ERASEBKGND()                                                                   \
  {WM_ERASEBKGND, 0, 0, 0,                                                                   \
   NW_MSG_THUNK(call.result = self.OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(call.wParam))))},
#define ON_WM_SHOWWINDOW()                                                                   \
  {WM_SHOWWINDOW, 0, 0, 0,                                                                   \
   NW_MSG_THUNK(self.OnShowWindow(static_cast<BOOL>(call.wParam), static_cast<UINT>(call.lParam)))},
#define ON_WM_KEYDOWN()                                                                      \
  {WM_KEYDOWN, 0, 0, 0,                                                                      \
   NW_MSG_THUNK(self.OnKeyDown(static_cast<UINT>(call.wParam), LOWORD(call.lParam),          \
                               HIWORD(call.lParam)))},
#define ON_WM_CHAR()                                                                         \
  {WM_CHAR, 0, 0, 0,                                                                         \
   NW_MSG_THUNK(self.OnChar(static_cast<UINT>(call.wParam), LOWORD(call.lParam),             \
                            HIWORD(call.lParam)))},

// The class library's one message for the colour requests, as they are handed back to a control.
constexpr UINT WM_CTLCOLOR = 0x0019;

#define NW_CTLCOLOR_ENTRY(message, kind)                                                     \
  {message, 0, 0, 0,                                                                         \
   NW_MSG_THUNK(call.result = reinterpret_cast<LRESULT>(self.OnCtlColor(                     \
                    CDC::FromHandle(reinterpret_cast<HDC>(call.wParam)),                     \
                    CWnd::FromHandle(reinterpret_cast<HWND>(call.lParam)), kind)))},
#define ON_WM_CTLCOLOR()                                                                     \
  NW_CTLCOLOR_ENTRY(WM_CTLCOLOREDIT, CTLCOLOR_EDIT)                                          \
  NW_CTLCOLOR_ENTRY(WM_CTLCOLORLISTBOX, CTLCOLOR_LISTBOX)                                    \
  NW_CTLCOLOR_ENTRY(WM_CTLCOLORBTN, CTLCOLOR_BTN)                                            \
  NW_CTLCOLOR_ENTRY(WM_CTLCOLORDLG, CTLCOLOR_DLG)                                            \
  NW_CTLCOLOR_ENTRY(WM_CTLCOLORSTATIC, CTLCOLOR_STATIC)
#define ON_WM_CTLCOLOR_REFLECT()                                                             \
  {WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0,                                                   \
   NW_MSG_THUNK(call.result = reinterpret_cast<LRESULT>(self.CtlColor(                       \
                    CDC::FromHandle(reinterpret_cast<HDC>(call.wParam)), static_cast<UINT>(call.lParam))))},
