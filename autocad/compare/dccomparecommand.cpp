#include "autocad/compare/dccomparecommand.h"

#include "autocad/branding/dclasterror.h"
#include "autocad/branding/dcscansettings.h"
#include "autocad/common/commandfailure.h"
#include "autocad/compare/dcresultdlg.h"
#include "autocad/compare/dcselectfilesdlg.h"
#include "platform/cad/acedads.h"
#include "platform/ui/msgbox.h"
#include "qvslib/src/base/progressdlg.h"

namespace nw::compare {

namespace {

// The result dialog of the last compare.
std::unique_ptr<CDcResultDlg>& ResultDialog() {
  static std::unique_ptr<CDcResultDlg> dialog;
  return dialog;
}

}  // namespace

void CmdDwgCmp() {
  CDcSelectFilesDlg dialog(nullptr);
  if (dialog.DoModal() != IDOK) return;
  const CString pathOne = dialog.pathOne;
  const CString pathTwo = dialog.pathTwo;
  auto engine = std::make_unique<DcEngine>();
  CProgressDlg* progress = CProgressDlg::Open(true);
  if (progress) progress->AddLine(L"Working ...", false);
  engine->progressWindow = progress;
  const bool compared = engine->Run(pathOne, pathTwo);
  engine->progressWindow = nullptr;
  GetDcCompareOptions().progressWindow = nullptr;
  CProgressDlg::Close();
  if (!compared) {
    // A drawing that was not read has no differences to show: its result would pass for a match.
    CString reason = DcGetLastErrorText();
    if (reason.IsEmpty()) reason = L"The drawings could not be compared.";
    NoteCommandRefusalInBox(adsw_acadMainWnd(), reason, MB_OK | MB_ICONERROR);
    return;
  }
  DcPresentResult(std::move(engine), pathOne, pathTwo);
}

bool DcPresentResult(std::unique_ptr<DcEngine> engine, const CString&, const CString&) {
  std::unique_ptr<CDcResultDlg>& dialog = ResultDialog();
  if (dialog && dialog->GetSafeHwnd() != nullptr) dialog->SendMessage(WM_CLOSE);
  dialog = std::make_unique<CDcResultDlg>(CWnd::FromHandle(adsw_acadMainWnd()));
  dialog->ReplaceEngine(std::move(engine));
  if (!dialog->CreateModeless(CWnd::FromHandle(adsw_acadMainWnd()))) {
    dialog.reset();
    return false;
  }
  dialog->ShowWindow(SW_SHOW);
  dialog->PostMessage(CDcResultDlg::kFillMessage);
  return true;
}

}  // namespace nw::compare
