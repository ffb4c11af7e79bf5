#include "autocad/reports/reportexports.h"

#include <string>

#include "autocad/reports/csvexport.h"
#include "autocad/reports/excelexport.h"
#include "autocad/reports/htmlsections.h"
#include "autocad/reports/jwmexport.h"
#include "autocad/reports/reportviewer.h"
#include "platform/cad/acedads.h"
#include "platform/cad/adscodes.h"
#include "platform/ui/dialogdata.h"
#include "qvslib/src/base/filepaths.h"

namespace {

constexpr int kSaveDialogFlags = 257;

}  // namespace

CString ChooseExportFile(const wchar_t* section, const wchar_t* key, const wchar_t* title, const wchar_t* extension,
                         const wchar_t* dialogName) {
  std::wstring folder;
  nw::ui::LoadDialogData(section, key, folder);
  resbuf* chosen = nullptr;
  CString path;
  if (acedGetFileNavDialog(title, folder.c_str(), extension, dialogName, kSaveDialogFlags, &chosen) == RTNORM &&
      chosen != nullptr && chosen->restype == RTSTR && chosen->resval.rstring != nullptr)
    path = chosen->resval.rstring;
  acutRelRb(chosen);
  if (!path.IsEmpty()) nw::ui::StoreDialogData(section, key, (GetPathFolder(path) + L"/").GetString());
  return path;
}

void InstallReportExportCommands() {
  ReportViewerCommandHandlers& hooks = ReportViewerCommandHooks();
  hooks.exportToHtml = ExportViewerToHtml;
  hooks.exportToCsv = ExportViewerToCsv;
  hooks.exportToExcel = ExportViewerToExcel;
  hooks.exportClientStandard = ExportViewerFilesWithErrors;
}
