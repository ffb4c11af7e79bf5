#include "autocad/reports/customreportcommand.h"

#include <filesystem>
#include <memory>
#include <string_view>

#include "autocad/common/commandfailure.h"
#include "autocad/reports/customreportinspectdlg.h"
#include "autocad/reports/customreportresultsdlg.h"
#include "autocad/reports/customreportsettingsdlg.h"
#include "autocad/scan/customreportrun.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/ui/msgbox.h"
#include "platform/win/pathresolve.h"

namespace {

std::vector<std::unique_ptr<CCustomReportResultsDlg>>& ResultsWindows() {
  static std::vector<std::unique_ptr<CCustomReportResultsDlg>> windows;
  return windows;
}

void RunChecksInApplicationContext(void* data) { RunCustomReportChecks(static_cast<CustomReportResults*>(data)); }

}  // namespace

void CmdCustomReport() {
  std::vector<std::unique_ptr<CCustomReportResultsDlg>>& windows = ResultsWindows();
  std::erase_if(windows, [](const auto& window) { return window->GetSafeHwnd() == nullptr; });
  CCustomReportSettingsDlg settings(CWnd::FromHandle(adsw_acadMainWnd()));
  if (settings.DoModal() != IDOK) return;
  CustomReportResults report;
  if (!settings.resultsText.IsEmpty()) {
    // A file without results has told so; what it holds is still shown.
    report.LoadFromXml(settings.resultsText.str());
  } else {
    // Without its check definitions the run would check nothing: refused, and no results shown.
    const nw::ResolvedPath definitions = nw::resolveExisting(std::wstring_view(settings.checkDefinitionPath.GetString()));
    std::error_code unknown;
    if (!definitions || !std::filesystem::is_regular_file(definitions.path, unknown)) {
      NoteCommandRefusalInBox(nullptr, L"Can not find file : " + settings.checkDefinitionPath, MB_OK | MB_ICONERROR);
      return;
    }
    report.inputsettings = settings.settingsPath;
    LoadCustomCheckDefinitions(settings.checkDefinitionPath, report);
    report.dwgfiles = settings.drawings;
    acDocManager->executeInApplicationContext(RunChecksInApplicationContext, &report);
  }
  auto window = std::make_unique<CCustomReportResultsDlg>();
  window->results = report;
  if (!window->CreateModeless(nullptr)) return;
  window->ShowWindow(SW_SHOW);
  windows.push_back(std::move(window));
}

std::vector<CCustomReportResultsDlg*> OpenCustomReportResultsWindows() {
  std::vector<CCustomReportResultsDlg*> open;
  for (const auto& window : ResultsWindows())
    if (window->GetSafeHwnd() != nullptr) open.push_back(window.get());
  return open;
}

void ReleaseCustomReportWindows() {
  ReleaseCustomReportInspectDialog();
  for (const auto& window : ResultsWindows())
    if (window->GetSafeHwnd() != nullptr) window->DestroyWindow();
  ResultsWindows().clear();
}
