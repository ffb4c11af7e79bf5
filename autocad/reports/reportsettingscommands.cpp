#include "autocad/reports/reportsettingscommands.h"

#include <memory>

#include "autocad/main/pluginstate.h"
#include "autocad/reports/reportsettingsdlg.h"
#include "autocad/reports/reportsettingspalette.h"
#include "platform/cad/acedads.h"

namespace {

std::unique_ptr<ReportSettingsPlusDlg>& PlusDialog() {
  static std::unique_ptr<ReportSettingsPlusDlg> dialog;
  return dialog;
}

void ClosePlusDialog() {
  std::unique_ptr<ReportSettingsPlusDlg> closing = std::move(PlusDialog());
  if (closing && closing->GetSafeHwnd() != nullptr) closing->DestroyWindow();
}

void OpenPlusDialog(int mode, const CString& startPath = CString()) {
  ClosePlusDialog();
  auto dialog = std::make_unique<ReportSettingsPlusDlg>();
  dialog->mode = mode;
  dialog->startPath = startPath;
  if (!dialog->CreateModeless(CWnd::FromHandle(adsw_acadMainWnd()))) return;
  dialog->ShowWindow(SW_SHOW);
  PlusDialog() = std::move(dialog);
}

bool UsesStandAloneDialog() { return nw::plugin::Plugin().settings.reportSettingsNewVersion; }

}  // namespace

void CmdSimpleReportEdit() {
  CloseReportSettingsPalette();
  if (UsesStandAloneDialog())
    OpenPlusDialog(ReportSettingsBase::kReportModeValue);
  else
    OpenReportSettingsPalette(ReportSettingsBase::kReportModeValue, CString());
}

void OpenBatchConformReportSettings(const CString& reportPath) {
  CloseReportSettingsPalette();
  if (UsesStandAloneDialog())
    OpenPlusDialog(ReportSettingsBase::kBatchConformModeValue, reportPath);
  else
    OpenReportSettingsPalette(ReportSettingsBase::kBatchConformModeValue, reportPath);
}

ReportSettingsPlusDlg* CurrentReportSettingsPlusDlg() {
  ReportSettingsPlusDlg* dialog = PlusDialog().get();
  return dialog != nullptr && dialog->GetSafeHwnd() != nullptr ? dialog : nullptr;
}

void CloseReportSettingsWindows() {
  ClosePlusDialog();
  CloseReportSettingsPalette();
}
