#include "tools/sheetpull/progressdialog.h"

#include <cstdint>
#include <memory>
#include <ostream>

#include "platform/ui/ddx.h"
#include "platform/ui/dlgtemplate.h"
#include "platform/ui/templateregistry.h"
#include "platform/win/clock.h"

namespace nw::sheetpull {

namespace {

constexpr UINT kSetProgressMessage = WM_APP + 1;
constexpr std::uint32_t kPumpMs = 50;

constexpr nw::ui::ControlTemplate kControls[] = {
    {CProgressDialog::kBar, L"msctls_progress32", L"", WS_BORDER, 15, 15, 218, 16},
    {CProgressDialog::kCancel, L"Button", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, 97, 42, 52, 14},
    {CProgressDialog::kStatus, L"Static", L"", SS_LEFT, 19, 33, 209, 8},
};
constexpr nw::ui::DialogTemplate kTemplate{CProgressDialog::kTemplateId,
                                           L"Normwright Sheetpull",
                                           WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
                                           0,
                                           0,
                                           247,
                                           70,
                                           kControls,
                                           L"MS Shell Dlg",
                                           8};

// The window as a workbook's conversion shows it while it reads the sheet: its text copy made
// and the table, the dictionary and the log opened, for the template gallery (the run's state
// lives as long as the program, the terminal bar goes nowhere).
std::unique_ptr<CDialog> TypicalWindow() {
  static RunState state;
  static std::ostream nowhere(nullptr);
  state.FilesTouched = 3;
  state.ProgressPercent = state.ProgressStep.load();
  for (int file = 0; file < 3; ++file) AdvanceProgress(state);
  auto dialog = std::make_unique<CProgressDialog>(state, &nowhere);
  if (!dialog->CreateModeless()) return nullptr;
  dialog->ShowWindow(SW_SHOW);
  dialog->bar.SetPos(state.ProgressPercent);
  return dialog;
}
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, TypicalWindow);

}  // namespace

BEGIN_MESSAGE_MAP(CProgressDialog, CDialog)
  ON_BN_CLICKED(CProgressDialog::kCancel, &CProgressDialog::OnCancelClicked)
  ON_WM_SHOWWINDOW()
  ON_WM_CLOSE()
  ON_MESSAGE(kSetProgressMessage, &CProgressDialog::OnSetProgress)
END_MESSAGE_MAP()

CProgressDialog::CProgressDialog(RunState& state, std::ostream* barStream)
    : CDialog(kTemplate, nullptr),
      state_(state),
      terminal_(barStream != nullptr ? std::make_unique<nw::ui::TerminalProgress>(barStream)
                                     : std::make_unique<nw::ui::TerminalProgress>()) {}

void CProgressDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kBar, bar);
  DDX_Control(dx, kCancel, cancelButton);
  DDX_Control(dx, kStatus, status);
}

BOOL CProgressDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  window_ = GetSafeHwnd();
  terminal_->start(100, L"");
  return TRUE;
}

void CProgressDialog::OnShowWindow(BOOL show, UINT status) {
  CDialog::OnShowWindow(show, status);
  bar.SetRange(0, 100);
  cancelButton.SetWindowText(L"Cancel");
}

void CProgressDialog::OnCancelClicked() {
  cancelPressed_ = true;
  state_.CancelRequested = true;
}

void CProgressDialog::OnClose() {
  // Closing the window while the run goes on is the user's Cancel, as the dialog's default
  // handling makes it; once the run has ended it is the main thread's close request.
  if (state_.RunEnded) DestroyWindow();
  else OnCancelClicked();
}

LRESULT CProgressDialog::OnSetProgress(WPARAM percent, LPARAM) {
  bar.SetPos(static_cast<int>(percent));
  terminal_->show(bar.GetPos(), L"");
  return 0;
}

void CProgressDialog::SetProgress(int percent) {
  if (state_.CancelRequested || percent >= kConversionFinished) return;
  // The main thread polls faster than the bar changes: only a new position is posted.
  if (lastPosted_.exchange(percent) == percent) return;
  if (const HWND window = window_.load()) PostMessageW(window, kSetProgressMessage, static_cast<WPARAM>(percent), 0);
}

void CProgressDialog::RequestClose() {
  if (const HWND window = window_.load()) PostMessageW(window, WM_CLOSE, 0, 0);
}

void CProgressDialog::Pump(const std::atomic<bool>* interrupt) {
  terminal_->pump();
  if (cancelPressed_ || GetSafeHwnd() == nullptr) return;
  if (terminal_->cancelled() || (interrupt != nullptr && interrupt->load()))
    SendMessage(WM_COMMAND, MAKEWPARAM(kCancel, BN_CLICKED), 0);
}

void ProgressWindowThread(RunState& state, CProgressDialog& dialog, const std::atomic<bool>* interrupt) {
  const bool created = dialog.CreateModeless() != FALSE;
  if (created) {
    state.ProgressWindow = &dialog;
    dialog.ShowWindow(SW_SHOW);
  }
  state.WindowSettled = true;
  state.WindowSettled.notify_all();
  if (created) {
    while (dialog.GetSafeHwnd() != nullptr) {
      // Read before the turn: what the main thread posted before it ended the run is delivered.
      const bool ended = state.RunEnded;
      dialog.Pump(interrupt);
      if (ended) break;
      nw::Clock::sleep(kPumpMs);
    }
    if (dialog.GetSafeHwnd() != nullptr) dialog.DestroyWindow();
  }
}

}  // namespace nw::sheetpull
