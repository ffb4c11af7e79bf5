#include "autocad/reports/customreportexcel.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "autocad/common/commandfailure.h"
#include "autocad/reports/blockattexcel.h"
#include "autocad/reports/customreportresultsdlg.h"
#include "autocad/reports/customreportsettingsdlg.h"
#include "autocad/reports/excelsupport.h"
#include "autocad/reports/reportfilepicker.h"
#include "autocad/scan/reportchecksettings.h"
#include "autocad/scan/textreport.h"
#include "platform/cad/edinput.h"
#include "platform/com/excelapp.h"
#include "platform/ui/dialogdata.h"
#include "platform/ui/msgbox.h"
#include "platform/win/pathresolve.h"
#include "qvslib/src/base/filepaths.h"

namespace {

constexpr int kExportFlags = 257;
constexpr int kMaxColumns = 16384;
constexpr const wchar_t* kExportWorkPath = L"CustomReportDlg.WorkPath";
constexpr const wchar_t* kBandTop = L"6";
constexpr const wchar_t* kBorderBottom = L"1024";
constexpr int kFirstDrawingRow = 8;

struct WorkbookTables {
  TextTable headings;
  TextTable results;
  TextTable details;
  std::vector<CString> paths;
};

WorkbookTables BuildTables(const CustomReportResults& results) {
  WorkbookTables tables;
  std::vector<CString>& headings = tables.headings.emplace_back();
  headings.emplace_back(L"File name");
  for (const CheckDefinition& check : results.checks)
    if (!check.sectionheader) headings.push_back(check.title);
  for (const auto& [path, checks] : results.mapresult) {
    std::vector<CString>& row = tables.results.emplace_back();
    std::vector<CString>& details = tables.details.emplace_back();
    row.push_back(GetPathFileName(path));
    details.push_back(path);
    for (const CheckResult& result : checks) {
      if (result.sectionheader) continue;
      row.push_back(result.checksuccess ? result.result : CString(L"Error"));
      details.push_back(result.xmlresult);
    }
    tables.paths.push_back(path);
  }
  return tables;
}

std::wstring Cell(const CString& column, const wchar_t* row) { return (column + row).str(); }

// An export that cannot be made: the box says why, and the command fails with it.
void Refuse(const wchar_t* text) {
  AfxMessageBox(text, MB_OK);
  nw::ed::commandProcessor().noteFailed(text);
}

}  // namespace

CString ExcelColumnName(int column) {
  if (column < 0 || column >= kMaxColumns) return CString();
  const std::wstring cell = nw::com::ExcelCellName(0, column);
  return CString(cell.substr(0, cell.size() - 1));
}

CString CustomReportExcelTemplatePath(const CString& clientFolder) {
  return clientFolder + L"/samples/customreporttemplate.xlsm";
}

bool WriteCustomReportWorkbook(const CustomReportResults& results, nw::com::ExcelWorkbook& workbook) {
  const WorkbookTables tables = BuildTables(results);
  try {
    nw::com::ExcelWorksheet& sheet = workbook.Worksheet(1);
    const std::vector<CheckSection> sections = FindCheckSections(results.checks);
    for (auto section = sections.rbegin(); section != sections.rend(); ++section) {
      if (section->lastColumn < section->firstColumn) continue;
      const CString first = ExcelColumnName(section->firstColumn);
      const CString last = ExcelColumnName(section->lastColumn);
      sheet.Range(Cell(last, kBandTop), Cell(last, kBorderBottom))
          .SetBorder(nw::com::xlEdgeRight, nw::com::xlContinuous, nw::com::xlThin);
      nw::com::ExcelRange title = sheet.Range(Cell(first, kBandTop), Cell(last, kBandTop));
      title.Merge();
      title.SetValue({{WorkbookCellText(section->title).str()}});
    }
    WriteTableToSheet(tables.headings, sheet, L"A7");
    WriteTableToSheet(tables.results, sheet, L"A8");
    for (std::size_t n = 0; n < tables.paths.size(); ++n)
      sheet.Range(L"A" + std::to_wstring(n + kFirstDrawingRow)).AddComment(tables.paths[n].str());
    WriteTableToSheet({{results.reportname}, {results.reportdate}, {results.outputresults}, {results.inputsettings}},
                      sheet, L"D1");
    sheet.AutoFitColumns();
    nw::com::ExcelRange firstColumn = sheet.Range(L"A1", L"A1");
    // Twice the fitted width, but no wider than a column can be: a long drawing name would
    // otherwise end the export.
    firstColumn.SetColumnWidth(std::min(firstColumn.ColumnWidth() * 2, nw::com::kMaxColumnWidth));
    WriteTableToSheet(tables.details, workbook.Worksheet(2), L"A8");
  } catch (const nw::com::ExcelError&) {
    return false;
  }
  return true;
}

void CCustomReportResultsDlg::OnExportToXls() {
  try {
    std::wstring start;
    nw::ui::LoadDialogData(CCustomReportSettingsDlg::kDialogName, kExportWorkPath, start);
    const std::vector<CString> chosen =
        AskReportFiles(L"Export", CString(start), L"xlsm", L"CustomReportDlg::OnExportToXls", kExportFlags);
    if (chosen.empty()) return;
    const CString& path = chosen.front();
    nw::ui::StoreDialogData(CCustomReportSettingsDlg::kDialogName, kExportWorkPath, FolderOfFile(path).str());
    const CString templatePath = CustomReportExcelTemplatePath(GetReportCheckSettings().clientFolder);
    if (!nw::resolveExisting(std::wstring_view(templatePath.str()))) {
      Refuse(L"Missing template file.");
      return;
    }
    std::error_code unknown;
    if (std::filesystem::equivalent(nw::pathFromWide(path.str()), nw::pathFromWide(templatePath.str()), unknown)) {
      Refuse((L"The export cannot be saved over its template " + templatePath + L".").GetString());
      return;
    }
    CloseOpenWorkbookWindow(path);
    const std::unique_ptr<nw::com::ExcelApplication> excel = nw::com::CreateExcelApplication();
    if (!excel) {
      Refuse(L"Couldn't start Excel interface");
      return;
    }
    // The template itself is filled and saved as the chosen file, which is replaced whole: an
    // earlier export there stays until the new one is written.
    nw::com::ExcelWorkbook& workbook = excel->OpenWorkbook(templatePath.str());
    if (!WriteCustomReportWorkbook(results, workbook)) {
      nw::ed::commandProcessor().noteFailed((L"The workbook " + path + L" could not be filled.").GetString());
      return;
    }
    if (!SaveWorkbookOrSay(workbook, workbook.Worksheet(1), path)) return;
    excel->SetVisible(true);
    excel->SetUserControl(true);
  } catch (const std::exception&) {
    NoteCommandException(L"The export to Excel");
  }
}
