// Sheetpull's progress window (template 129, "Normwright Sheetpull": bar 1000, Cancel 2, an
// empty status line 1003) and the thread that runs it.
//
// The window is a model owned by the thread that made it. Other threads reach it only through
// SetProgress and RequestClose, which post to it. Cancel, and closing the window while the run goes on, set
// CancelRequested and leave the window open; a close request ends it once the main thread has
// set RunEnded. Each bar position is drawn as a terminal bar (on stderr when that is a terminal,
// or on the stream given), and a Ctrl-C (the interrupt flag) presses Cancel.
#pragma once

#include <atomic>
#include <memory>
#include <ostream>

#include "platform/ui/afxwin.h"
#include "platform/ui/button.h"
#include "platform/ui/progress.h"
#include "platform/ui/progressctrl.h"
#include "platform/ui/static.h"
#include "tools/sheetpull/runstate.h"

namespace nw::sheetpull {

class CProgressDialog : public CDialog {
 public:
  static constexpr UINT kTemplateId = 129;
  static constexpr int kBar = 1000;
  static constexpr int kCancel = IDCANCEL;
  static constexpr int kStatus = 1003;

  // `bar` receives the terminal bar; null: stderr when it is a terminal, else nothing.
  CProgressDialog(RunState& state, std::ostream* bar);

  // Any thread: moves the bar to `percent` unless Cancel was pressed or percent is 101 or more.
  void SetProgress(int percent);
  // Any thread: asks the window to close.
  void RequestClose();
  // The window thread: one turn of its pump (posted messages, the driver's steps for the window,
  // a `cancel N` step of the driver, the interrupt).
  void Pump(const std::atomic<bool>* interrupt);

  CProgressCtrl bar;
  CButton cancelButton;
  CStatic status;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  // Escape and the default close would end the dialog; here they press Cancel.
  void OnCancel() override { OnCancelClicked(); }
  afx_msg void OnCancelClicked();
  afx_msg void OnShowWindow(BOOL show, UINT status);
  afx_msg void OnClose();
  afx_msg LRESULT OnSetProgress(WPARAM percent, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  RunState& state_;
  std::unique_ptr<nw::ui::TerminalProgress> terminal_;
  std::atomic<HWND> window_{nullptr};
  std::atomic<int> lastPosted_{-1};
  bool cancelPressed_ = false;
};

// The window thread: makes and shows the dialog's window, publishes the dialog in
// ProgressWindow, sets WindowSettled, pumps it until it was closed or the run has ended (`interrupt`, when set by a
// signal handler, presses Cancel) and destroys the window. The dialog object belongs to the
// caller and must outlive the thread and every user of ProgressWindow. Without a
// window (it could not be made) ProgressWindow stays null.
void ProgressWindowThread(RunState& state, CProgressDialog& dialog, const std::atomic<bool>* interrupt);

}  // namespace nw::sheetpull
