/*
 * Exports the report viewer's two lists to an Excel workbook. The button handler makes its folder,
 * template and copy checks first and starts Excel only once they pass. Each list then goes through
 * ExportListToSheet, and every table, the headings and single cells included, ends in
 * WriteTableToSheet, which hands Excel one block. A refusal shows a box and marks the running
 * command failed; exceptions are caught at the end of the handler.
 */
#include "autocad/reports/blockattexcel.h"

#include <exception>
#include <memory>
#include <string>

#include "autocad/common/commandfailure.h"
#include "autocad/reports/blockattviewer.h"
#include "autocad/scan/reportchecksettings.h"
#include "autocad/scan/textreport.h"
#include "platform/cad/edinput.h"
#include "platform/com/excelapp.h"
#include "platform/ui/afxcmn.h"
#include "platform/ui/msgbox.h"
#include "platform/win/codepage.h"
#include "platform/win/fileops.h"
#include "platform/win/pathresolve.h"
#include "platform/win/shellfolders.h"

namespace {

using nw::com::ExcelValue;
using nw::com::ExcelValueBlock;

// Appended to the folder text as it is, so that text has to end in its own separator.
constexpr const wchar_t* kWorkingCopyName = L"temp.xlsx";

ExcelValue Cell(const CString& text) { return text.IsEmpty() ? ExcelValue{} : ExcelValue{WorkbookCellText(text).str()}; }

// The list's rows as it shows them, one text per column.
TextTable ListRows(const CListCtrl& list) {
  // A list without rows gives an empty table, which WriteTableToSheet turns down;
  // ExportListToSheet tests for that case itself.
  TextTable rows;
  for (int row = 0; row < list.GetItemCount(); ++row) {
    std::vector<CString>& cells = rows.emplace_back();
    for (int column = 0; column < list.columnCount(); ++column) cells.emplace_back(list.GetItemText(row, column));
  }
  return rows;
}

// Both overviews' sheets get the report's names and date and the filter.
void WriteReportCells(nw::com::ExcelWorksheet& sheet, const BlockAttReportViewerDlg& viewer) {
  const BlockAttReportSetting& settings = viewer.data.settings;
  // Three rows of one text each run downwards from B2 and fill B2, B3 and B4. The filter is a
  // table of its own at B6, so B5 is left alone.
  WriteTableToSheet({{settings.settingsFileName}, {settings.outputFileName}, {viewer.data.dateTime}}, sheet, L"B2");
  WriteTableToSheet({{viewer.FileFilterText()}}, sheet, L"B6");
}

// An export that cannot be made: the box says why, and the command fails with it.
void Refuse(const wchar_t* text) {
  AfxMessageBox(text, MB_OK);
  nw::ed::commandProcessor().noteFailed(text);
}

}  // namespace

bool ExportListToSheet(const CListCtrl& list, nw::com::ExcelWorksheet& sheet, const wchar_t* headingCell,
                       const wchar_t* dataCell) {
  std::vector<CString> headings;
  for (int column = 0; column < list.columnCount(); ++column) headings.emplace_back(list.columnHeading(column));
  // A list with no columns has no headings to write, so the result is false and the rows are not
  // tried. With three columns and no rows the headings are written and the result is true.
  const bool headed = WriteTableToSheet({headings}, sheet, headingCell);
  const TextTable rows = ListRows(list);
  return headed && (rows.empty() || WriteTableToSheet(rows, sheet, dataCell));
}

bool WriteTableToSheet(const TextTable& table, nw::com::ExcelWorksheet& sheet, const wchar_t* firstCell) {
  if (table.empty() || table.front().empty()) return false;
  // The first row sets the width. Rows of 3, 2 and 4 texts make a block of 3 by 3: the second
  // row's last cell stays empty and the third row's fourth text is dropped.
  const std::size_t columns = table.front().size();
  ExcelValueBlock block;
  for (const std::vector<CString>& row : table) {
    std::vector<ExcelValue>& cells = block.emplace_back(columns);
    for (std::size_t column = 0; column < columns && column < row.size(); ++column) cells[column] = Cell(row[column]);
  }
  // Only Excel's own error becomes a false result; other exceptions pass through to the caller.
  try {
    sheet.Range(firstCell).Resize(static_cast<int>(table.size()), static_cast<int>(columns)).SetValue(block);
  } catch (const nw::com::ExcelError&) {
    return false;
  }
  return true;
}

CString BlockAttExcelTemplatePath(const CString& clientFolder) {
  return clientFolder + L"/samples/attributereporttemplate.xlsx";
}

void BlockAttReportViewerDlg::OnExportToExcel() {
  try {
    const std::wstring roamable = nw::roamableRootFolder();
    if (roamable.empty()) {
      Refuse(L"Could not find roamable folder.");
      return;
    }
    const CString templatePath = BlockAttExcelTemplatePath(GetReportCheckSettings().clientFolder);
    if (!nw::resolveExisting(std::wstring_view(templatePath.str()))) {
      Refuse(L"Missing template file.");
      return;
    }
    // The folder usually exists already, so the result is not looked at. If it could not be made,
    // the copy below fails and the export is refused there.
    SHCreateDirectoryExW(nullptr, roamable.c_str(), nullptr);
    const std::wstring workingCopy = roamable + kWorkingCopyName;
    // A copy that fails over an older working copy (open in Excel) goes on with that one.
    if (!CopyFileW(templatePath.GetString(), workingCopy.c_str(), FALSE) &&
        !nw::resolveExisting(std::wstring_view(workingCopy))) {
      Refuse(L"Could not copy to roamable folder.");
      return;
    }
    const std::unique_ptr<nw::com::ExcelApplication> excel = nw::com::CreateExcelApplication();
    if (!excel) {
      Refuse(L"Couldn't start Excel interface");
      return;
    }
    // The workbook and the sheets are references obtained through the application object, so they
    // are used only while `excel` lives.
    nw::com::ExcelWorkbook& workbook = excel->OpenWorkbook(workingCopy);
    nw::com::ExcelWorksheet& attributes = workbook.Worksheet(1);
    ExportListToSheet(attributeList(), attributes, L"A8", L"A9");
    WriteReportCells(attributes, *this);
    nw::com::ExcelWorksheet& counts = workbook.Worksheet(2);
    ExportListToSheet(blockCountList(), counts, L"A8", L"A9");
    WriteReportCells(counts, *this);
    TextTable files;
    // One row per drawing puts the paths down column A. Without drawings the table is empty and
    // the third sheet is not touched.
    for (const CString& path : data.settings.filesToProcess) files.push_back({path});
    WriteTableToSheet(files, workbook.Worksheet(3), L"A1");
    // Saving comes before showing: when it fails the handler returns here, and Excel is never made
    // visible.
    if (!attributes.SaveAs(workingCopy)) {
      nw::ed::commandProcessor().noteFailed(L"Can not save file: " + nw::fromAnsi(workbook.saveError()));
      return;
    }
    excel->SetVisible(true);
    // In Excel's object model, user control keeps the application open once the program's last
    // reference goes, which happens when `excel` leaves this block.
    excel->SetUserControl(true);
  } catch (const std::exception&) {
    MessageBoxW(nullptr, L"Error exporing data !!!", L"Normwright", MB_OK);
    NoteCommandException(L"The export to Excel");
  }
}
