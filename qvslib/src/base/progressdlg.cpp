#include "qvslib/src/base/progressdlg.h"

#include "platform/ui/afxcmn.h"
#include "platform/ui/messageloop.h"
#include "platform/ui/templateregistry.h"
#include "qvslib/src/base/timedate.h"

namespace {

// Template 240; the counter is as wide as the status line.
constexpr nw::ui::ControlTemplate kProgressControls[] = {
    {CProgressDlg::kStatusId, L"Static", L"Operation in progress ...", SS_LEFT, 5, 5, 310, 20},
    {CProgressDlg::kCounterId, L"Static", L"Operation in progress ...", SS_LEFT, 5, 45, 310, 10},
    {CProgressDlg::kBarId, L"msctls_progress32", L"Progress1", WS_BORDER, 5, 55, 260, 14},
    {CProgressDlg::kCancelId, L"Button", L"&Cancel", BS_PUSHBUTTON | WS_TABSTOP, 270, 55, 50, 14},
    {CProgressDlg::kLogId, L"SysListView32", L"List1", LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER, 5,
     73, 315, 70},
};
constexpr nw::ui::DialogTemplate kProgressTemplate{
    CProgressDlg::kTemplateId, L"Please wait ...", WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 330, 145,
    kProgressControls, L"MS Sans Serif", 8};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kProgressTemplate, CProgressDlg::TypicalWindow);

// The log's fixed-pitch face, made for the first window and kept while the library is loaded.
CFont& logFont() {
  static CFont font = [] {
    CFont made;
    made.CreateFontW(-11, L"Courier New");
    return made;
  }();
  return font;
}

std::ostream*& terminalOutput() {
  static std::ostream* out = nullptr;
  return out;
}

std::unique_ptr<nw::ui::TerminalProgress> makeTerminalProgress() {
  if (terminalOutput() != nullptr) return std::make_unique<nw::ui::TerminalProgress>(terminalOutput());
  return std::make_unique<nw::ui::TerminalProgress>();
}

DWORD& lastUpdateMs() {
  static DWORD last = 0;
  return last;
}

}  // namespace

BEGIN_MESSAGE_MAP(CProgressDlg, CDialog)
  ON_BN_CLICKED(CProgressDlg::kCancelId, &CProgressDlg::OnCancelClicked)
END_MESSAGE_MAP()

std::unique_ptr<CProgressDlg>& CProgressDlg::instance() {
  static std::unique_ptr<CProgressDlg> dialog;
  return dialog;
}

CProgressDlg::CProgressDlg(bool noCancelButton)
    : CDialog(kProgressTemplate, nullptr), noCancel(noCancelButton), terminal_(makeTerminalProgress()) {}

void CProgressDlg::SetTerminalOutput(std::ostream* out) { terminalOutput() = out; }

CProgressDlg::~CProgressDlg() {
  terminal_->done();
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

CProgressDlg* CProgressDlg::Open(bool noCancel) {
  auto& dialog = instance();
  if (dialog) return dialog.get();
  dialog.reset(new CProgressDlg(noCancel));
  if (!dialog->Create(kProgressTemplate, nullptr)) {
    dialog.reset();
    return nullptr;
  }
  dialog->ShowWindow(SW_SHOWNORMAL);
  dialog->UpdateWindow();
  return dialog.get();
}

std::unique_ptr<CDialog> CProgressDlg::TypicalWindow() {
  std::unique_ptr<CProgressDlg> dialog(new CProgressDlg(false));
  if (!dialog->Create(kProgressTemplate, nullptr)) return nullptr;
  dialog->AddLine(L"Working ...", false);
  return dialog;
}

void CProgressDlg::Close() { instance().reset(); }

CProgressDlg* CProgressDlg::Instance() { return instance().get(); }

BOOL CProgressDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (auto* log = dynamic_cast<CListCtrl*>(GetDlgItem(kLogId))) {
    log->InsertColumn(0, L"", LVCFMT_LEFT, 440);
    log->SetFont(&logFont());
  }
  CWnd* bar = GetDlgItem(kBarId);
  CWnd* cancel = GetDlgItem(kCancelId);
  if (noCancel && cancel != nullptr) {
    if (bar != nullptr) {
      RECT barRect, cancelRect;
      bar->GetWindowRect(&barRect);
      cancel->GetWindowRect(&cancelRect);
      barRect.right = cancelRect.right;
      bar->MoveWindow(&barRect);
    }
    cancel->ShowWindow(SW_HIDE);
  }
  return TRUE;
}

void CProgressDlg::SetRange(int newTotal) {
  total = newTotal;
  doneCount_ = 0;
  percent = 0;
  cancelled = false;
  if (auto* bar = dynamic_cast<CProgressCtrl*>(GetDlgItem(kBarId))) {
    bar->SetRange32(0, 100);
    bar->SetStep(1);
    bar->SetPos(0);
  }
  std::wstring status;
  GetDlgItemText(kStatusId, status);
  terminal_->start(total, status);
}

void CProgressDlg::SetPosition(int n) {
  if (total == 0) return;
  doneCount_ = n;
  const DWORD now = GetMonthClockMs();
  // The last position of a run always shows, so a run never ends on a stale figure.
  if (now - lastUpdateMs() < kUpdateIntervalMs && n < total) return;
  lastUpdateMs() = now;
  const int newPercent = total < 0 ? 0 : static_cast<int>(n * 100.0 / total);
  if (newPercent != percent) {
    if (auto* bar = dynamic_cast<CProgressCtrl*>(GetDlgItem(kBarId))) bar->SetPos(newPercent);
    percent = newPercent;
  }
  CString counter;
  counter.Format(L"%d of %d entities.", n, total);
  SetDlgItemText(kCounterId, counter);
  terminal_->show(n, std::wstring(currentItem_.GetString()));
}

void CProgressDlg::AddLine(CString text, bool keepStatus) {
  if (!keepStatus) SetDlgItemText(kStatusId, text);
  if (auto* log = dynamic_cast<CListCtrl*>(GetDlgItem(kLogId))) {
    const int row = log->InsertItem(log->GetItemCount(), CString(L"1>") + text);
    log->EnsureVisible(row, FALSE);
  }
  currentItem_ = text;
}

BOOL CProgressDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == kProgressMessage) {
    SetPosition(static_cast<int>(wParam));
    pump();
    *result = 1;
    return TRUE;
  }
  if (message == WM_COMMAND && wParam == static_cast<WPARAM>(kCancelId))
    return CDialog::OnWndMsg(message, wParam, lParam, result);
  if (message == WM_COMMAND) return FALSE;
  return CDialog::OnWndMsg(message, wParam, lParam, result);
}

void CProgressDlg::pump() {
  if (doneCount_ != terminal_->stepsDone()) terminal_->show(doneCount_, std::wstring(currentItem_.GetString()));
  {
    // The plug-in's long work runs inside a command: the driver takes no step but `cancel` now.
    nw::ui::ProgressRunning running;
    terminal_->pump();
  }
  if (terminal_->cancelled()) cancelled = true;
}

void CProgressDlg::OnCancelClicked() {
  if (MessageBoxW(nullptr, L"Cancel current operation?\r\n", L"Normwright", MB_YESNO | MB_ICONQUESTION) == IDYES)
    cancelled = true;
}
