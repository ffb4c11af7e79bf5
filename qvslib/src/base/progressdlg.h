// CProgressDlg: the plug-in's one progress window: a status line, a percentage bar, the counter
// "%d of %d entities.", a log of lines (each "1>" and the text) and a Cancel button that asks
// "Cancel current operation?" before it marks the run cancelled.
//
// The window is one object owned by the class: Open makes it (or returns the one open), Close
// destroys it, and Instance() is how every user reaches it; users never delete it and must not
// keep the pointer past Close. The running operation pushes updates and reads `cancelled` at its
// own checkpoints. The bar and counter change at most every 500 ms (month clock), except that the
// last position of a run always shows. While the host runs in a terminal the run is also drawn
// there as a progress bar with the count and the current line (nothing is drawn in tests); the
// progress message (kProgressMessage) pumps the idle loop, so a driver's click on Cancel (5337)
// or its `cancel N` step (a confirmed cancel) reaches the window. Enter and Esc do nothing.
// Main thread only.
#pragma once

#include <memory>
#include <ostream>

#include "platform/mfc/afx.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/progress.h"

class CProgressDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 240;
  static constexpr int kStatusId = 4214;
  static constexpr int kCounterId = 5338;
  static constexpr int kBarId = 4136;
  static constexpr int kCancelId = 5337;
  static constexpr int kLogId = 5339;
  // wParam: the count done so far. Updates the position and pumps; answers 1.
  static constexpr UINT kProgressMessage = 20000;
  static constexpr DWORD kUpdateIntervalMs = 500;

  // The open window, made (centred, shown) when there is none; `noCancel` counts only then.
  static CProgressDlg* Open(bool noCancel);
  // Destroys the window when there is one.
  static void Close();
  static CProgressDlg* Instance();
  // A window of its own (not the one Open makes) with a line in its log, as a run shows it: the
  // template gallery's picture.
  static std::unique_ptr<CDialog> TypicalWindow();
  // Where windows opened from now on draw their terminal bar: nullptr (the default) means
  // stderr when it is a terminal, else nothing.
  static void SetTerminalOutput(std::ostream* out);

  ~CProgressDlg() override;

  // A new run of `total` items: percentage 0, not cancelled.
  void SetRange(int total);
  // `n` items are done; nothing without a total.
  void SetPosition(int n);
  // The status line becomes `text` unless `keepStatus`; the log gets "1>" + text.
  void AddLine(CString text, bool keepStatus);

  bool cancelled = false;
  int total = 0;
  int percent = 0;
  bool noCancel = false;

  BOOL OnInitDialog() override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 protected:
  void OnOK() override {}
  void OnCancel() override {}
  afx_msg void OnCancelClicked();
  DECLARE_MESSAGE_MAP()

 private:
  explicit CProgressDlg(bool noCancelButton);
  void pump();

  std::unique_ptr<nw::ui::TerminalProgress> terminal_;
  CString currentItem_;
  int doneCount_ = 0;  // the count last given, shown or not
  static std::unique_ptr<CProgressDlg>& instance();
};
