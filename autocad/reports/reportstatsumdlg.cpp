/*
 * Shows the totals of one report as a summary text and a tabbed counter list, and writes the same
 * totals to an Excel workbook. FillReportStatistics computes the figures into statistics_, and
 * everything after that only reads them, so ComputeStatistics has to run before the window opens
 * or an export starts. The list is rebuilt from statistics_ at every tab change. An export first
 * lays the figures out in memory as a sparse sheet of labels, values and titles, then copies that
 * layout cell by cell into the workbook.
 */
#include "autocad/reports/reportstatsumdlg.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "autocad/common/commandfailure.h"
#include "autocad/scan/textreport.h"
#include "autocad/tools/conformwindowcorner.h"
#include "platform/cad/acedads.h"
#include "platform/com/excelapp.h"
#include "platform/ui/acui.h"
#include "platform/ui/ddx.h"
#include "platform/ui/dialogdata.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/templateregistry.h"
#include "platform/win/codepage.h"
#include "platform/win/pathresolve.h"
#include "platform/win/process.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/base/numbers.h"

namespace {

using Dialog = CReportStatSumDlg;

constexpr nw::ui::ControlTemplate kControls[] = {
    {Dialog::kSummaryText, L"Edit", L"", ES_MULTILINE | ES_READONLY | WS_BORDER | WS_VSCROLL, 7, 7, 256, 90},
    {Dialog::kTabs, L"SysTabControl32", L"", WS_TABSTOP, 7, 102, 256, 14},
    {Dialog::kList, L"SysListView32", L"", LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 7, 117, 256, 130},
    {Dialog::kExportButton, L"Button", L"Export to Excel", BS_PUSHBUTTON | WS_TABSTOP, 7, 252, 70, 14},
    {IDCANCEL, L"Button", L"Close", BS_PUSHBUTTON | WS_TABSTOP, 213, 252, 50, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{Dialog::kTemplateId, L"Overall Statistics",
                                           WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 270, 273,
                                           kControls,  L"MS Sans Serif", 8};
// The statistics of a report that scanned nothing yet, their tabs and list, for the template
// gallery.
std::unique_ptr<CDialog> TypicalWindow() {
  auto dialog = std::make_unique<Dialog>(nullptr);
  if (!dialog->CreateModeless()) return nullptr;
  return dialog;
}
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, TypicalWindow);

// The order is a contract with FillList, which picks the counters by tab index: 0 global settings,
// 1 element classes, 2 AutoCAD classes.
constexpr const wchar_t* kTabTexts[] = {L"Global Settings Statistics", L"Normwright Statistics",
                                        L"AutoCAD Statistics"};
constexpr const wchar_t* kTitle = L"Normwright";
constexpr const wchar_t* kWorkPathName = L"ReportViewerDlg.WorkPath";
constexpr int kSaveDialogFlags = 257;
constexpr int kLastBoldRow = 300;  // the label column is bold down to this sheet row

// Formatting with %.2f alone would turn 99.996 into 100.00 and show a report with errors as fully
// conforming, so the value goes through RoundDownToDecimals first.
CString PercentText(const ReportStatistics& statistics) {
  CString text;
  text.Format(L"%.2f", RoundDownToDecimals(statistics.ConformedPercent(), 2));
  return text;
}

// The cells of the sheet, by 1-based sheet row, in columns B (label) and C (value).
struct SheetCell {
  std::wstring text;
  // Decides which member counts: `number` when true, `text` when false. A cell built from a text
  // alone keeps the default false.
  bool isNumber = false;
  int number = 0;
};
struct SheetTitle {
  // The first of two rows the title takes up; ExportToWorkbook merges columns B and C over this
  // row and the next.
  int row = 0;
  long colour = 0;  // an Excel colour
};
struct StatisticsSheet {
  std::map<int, SheetCell> labels;
  std::map<int, SheetCell> values;
  std::vector<SheetTitle> titles;
};

// Rows without an entry stay empty in the sheet. Row 8 is such a gap, between the totals and the
// error counters.
StatisticsSheet BuildSheet(const ReportStatistics& statistics) {
  StatisticsSheet sheet;
  const auto label = [&sheet](int row, const CString& text) { sheet.labels[row] = SheetCell{WorkbookCellText(text).str()}; };
  const auto count = [&sheet](int row, long long value) {
    // The parameter is long long so that unsigned and int counters both fit. The cast back is
    // needed because braces do not allow an implicit narrowing to int.
    sheet.values[row] = SheetCell{{}, true, static_cast<int>(value)};
  };
  label(1, L"Overall Statistics");
  label(2, L"");
  sheet.titles.push_back({1, 0x000000});
  label(3, L"Total files");
  count(3, statistics.files);
  label(4, L"Total global settings errors");
  count(4, statistics.globalSettingsErrors);
  label(5, L"Total elements");
  count(5, statistics.elements);
  label(6, L"Total conformed");
  count(6, statistics.conformed);
  label(7, L"Total conformed %");
  // Stored as text, not as a number, so the cell keeps both decimals, as in "87.50".
  sheet.values[7] = SheetCell{PercentText(statistics).str()};
  label(9, L"Standard missing errors");
  count(9, statistics.standardMissingErrors);
  label(10, L"File is no branded errors");
  count(10, statistics.noBrandingErrors);
  label(11, L"File unknown errors");
  count(11, statistics.otherErrors);
  // Each section title two rows below the previous section's last row, its entries two rows
  // below the title.
  int lastRow = 11;
  // Works on the shared lastRow, so the order of the calls is the order on the sheet. Starting
  // from 11, the first title goes to row 13 and its entries start at 15; with four entries lastRow
  // becomes 18 and the next title goes to 20. A section without entries still takes its two title
  // rows.
  const auto section = [&](const wchar_t* title, long colour, const std::vector<StatCount>& rows) {
    const int titleRow = lastRow + 2;
    label(titleRow, title);
    label(titleRow + 1, L"");
    sheet.titles.push_back({titleRow, colour});
    lastRow = titleRow + 1;
    for (const StatCount& row : rows) {
      ++lastRow;
      label(lastRow, row.name);
      count(lastRow, row.count);
    }
  };
  // Excel colour values are BGR: 0xFF0000 blue, 0x00FF00 green.
  section(L"Global Settings Statistics", 0xFF0000, statistics.globalSettings);
  section(L"Norm Wright Statistics", 0x00FF00, statistics.elementClasses);
  section(L"AutoCAD Statistics", 0xFF0000, statistics.acadClasses);
  return sheet;
}

// Column width in characters that fits the widest text of the column, at most Excel's widest.
double FitWidth(const std::map<int, SheetCell>& cells) {
  // The starting value is a minimum: short columns get a width of 8 + 2 = 10. A longest text of 28
  // characters gives 30.
  std::size_t widest = 8;
  for (const auto& [row, cell] : cells)
    widest = std::max(widest, cell.isNumber ? std::to_wstring(cell.number).size() : cell.text.size());
  return std::min(static_cast<double>(widest) + 2, nw::com::kMaxColumnWidth);
}

}  // namespace

BEGIN_MESSAGE_MAP(CReportStatSumDlg, CDialog)
  ON_NOTIFY(TCN_SELCHANGE, CReportStatSumDlg::kTabs, &CReportStatSumDlg::OnTabChanged)
  ON_BN_CLICKED(CReportStatSumDlg::kExportButton, &CReportStatSumDlg::OnExportToExcel)
  ON_MESSAGE(WM_ACAD_KEEPFOCUS, &CReportStatSumDlg::OnAcadKeepFocus)
END_MESSAGE_MAP()

CReportStatSumDlg::CReportStatSumDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

// Call this before the window opens: OnInitDialog builds the summary text once and does not
// refresh it later.
void CReportStatSumDlg::ComputeStatistics(const std::vector<FileReportResult>& results) {
  FillReportStatistics(statistics_, results);
}

void CReportStatSumDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kTabs, tabs_);
  DDX_Control(dx, kList, list_);
}

CString CReportStatSumDlg::SummaryText() const {
  CString text;
  CString line;
  line.Format(L"Total files\t\t\t\t%d\r\n", statistics_.files);
  text += line;
  line.Format(L"Total global settings errors\t\t%d\r\n", statistics_.globalSettingsErrors);
  text += line;
  line.Format(L"Total elements\t\t\t%d\r\n", statistics_.elements);
  text += line;
  line.Format(L"Total conformed\t\t\t%d\r\n", statistics_.conformed);
  text += line;
  // The width of 5 pads small values, so 7.5 shows as " 7.50". The extra line end leaves a blank
  // line between the totals and the error counters.
  line.Format(L"Total conformed\t\t\t%5.2f%%\r\n\r\n", RoundDownToDecimals(statistics_.ConformedPercent(), 2));
  text += line;
  line.Format(L"Standard missing errors\t\t%d\r\n", statistics_.standardMissingErrors);
  text += line;
  line.Format(L"File is no branded errors\t\t%d\r\n", statistics_.noBrandingErrors);
  text += line;
  line.Format(L"File unknown errors\t\t\t%d\r\n", statistics_.otherErrors);
  text += line;
  return text;
}

BOOL CReportStatSumDlg::OnInitDialog() {
  // The name is the section under which the export folder and the window position are stored.
  SetDialogName(kDialogDataSection);
  SetPersistency(FALSE);
  // The base call runs DoDataExchange, which attaches tabs_ and list_; neither can be used before
  // it.
  CDialog::OnInitDialog();
  for (int i = 0; i < static_cast<int>(std::size(kTabTexts)); ++i) tabs_.InsertItem(i, kTabTexts[i]);
  // FillList reads the selected tab, so the selection has to be made first.
  tabs_.SetCurSel(0);
  FillList();
  SetDlgItemText(kSummaryText, SummaryText());
  return TRUE;
}

void CReportStatSumDlg::FillList() {
  const int tab = tabs_.GetCurSel();
  if (tab < 0) return;
  list_.DeleteAllItems();
  // Columns go from last to first, because deleting one moves the indexes of those behind it.
  // DeleteAllItems removes only rows, so without this loop each tab change would add two more
  // columns.
  for (int column = list_.columnCount() - 1; column >= 0; --column) list_.DeleteColumn(column);
  list_.InsertColumn(0, L"", LVCFMT_LEFT, 250);
  list_.InsertColumn(1, L"", LVCFMT_LEFT, 100);
  const std::vector<StatCount>& rows = tab == 0   ? statistics_.globalSettings
                                       : tab == 1 ? statistics_.elementClasses
                                                  : statistics_.acadClasses;
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    list_.InsertItem(i, rows[static_cast<std::size_t>(i)].name);
    CString count;
    count.Format(L"%d", rows[static_cast<std::size_t>(i)].count);
    list_.SetItemText(i, 1, count);
  }
}

void CReportStatSumDlg::OnTabChanged(NMHDR*, LRESULT* result) {
  if (result != nullptr) *result = 0;
  FillList();
}

LRESULT CReportStatSumDlg::OnAcadKeepFocus(WPARAM, LPARAM) { return KeepFocusWhileCursorInside(*this); }

BOOL CReportStatSumDlg::DestroyWindow() {
  // The position has to be read while the window still exists, so the base call comes last.
  RECT rect{};
  GetWindowRect(&rect);
  // A position that cannot be stored is not worth stopping the close for.
  nw::ui::StoreDialogNumber(kDialogDataSection, L"TopLeftX", rect.left);
  nw::ui::StoreDialogNumber(kDialogDataSection, L"TopLeftY", rect.top);
  return CDialog::DestroyWindow();
}

// Needs no open window, only computed statistics. The title blocks are written first, then the
// labels, the values and the column widths; nothing reaches the disk until the save at the end.
bool CReportStatSumDlg::ExportToWorkbook(const CString& path, CString& error) const {
  const StatisticsSheet sheet = BuildSheet(statistics_);
  nw::com::ExcelWorkbook book;
  nw::com::ExcelWorksheet& worksheet = book.Worksheet(1);
  worksheet.SetName(L"Report Details");
  // Takes the 1-based sheet row, while ExcelCellName counts from 0. Column 1 is therefore B and
  // column 2 is C.
  const auto cell = [&worksheet](int row, int column) { return worksheet.Range(nw::com::ExcelCellName(row - 1, column)); };
  for (const SheetTitle& title : sheet.titles) {
    // For a title in row 13 this merges B13:C14. The text then goes into the top left cell, the
    // one that a merged range shows.
    worksheet.Range(nw::com::ExcelCellName(title.row - 1, 1), nw::com::ExcelCellName(title.row, 2)).Merge();
    nw::com::ExcelRange first = cell(title.row, 1);
    first.SetValue({{sheet.labels.at(title.row).text}});
    first.SetFontBold(true);
    first.SetFontItalic(true);
    first.SetFontSize(15);
    first.SetFontColor(title.colour);
    first.SetHorizontalAlignment(nw::com::xlCenter);
    first.SetVerticalAlignment(nw::com::xlCenter);
  }
  // True for both rows of a merged title, so that the label loop does not write the empty label of
  // the second row or change the title's format.
  const auto isTitleCell = [&sheet](int row) {
    return std::any_of(sheet.titles.begin(), sheet.titles.end(),
                       [row](const SheetTitle& t) { return row == t.row || row == t.row + 1; });
  };
  // The map is ordered, so its last key is the lowest used row. The loop runs to 300 even for a
  // short sheet, which makes the empty label cells bold too; labels below 300 are written in
  // normal weight.
  const int lastRow = std::max(kLastBoldRow, sheet.labels.empty() ? 0 : sheet.labels.rbegin()->first);
  for (int row = 3; row <= lastRow; ++row) {
    if (isTitleCell(row)) continue;
    const auto label = sheet.labels.find(row);
    if (label != sheet.labels.end()) cell(row, 1).SetValue({{label->second.text}});
    if (row <= kLastBoldRow) cell(row, 1).SetFontBold(true);
  }
  // Values never fall on a title row, since BuildSheet puts entries only below the merged rows, so
  // no check is needed here.
  for (const auto& [row, value] : sheet.values) {
    // Counters are passed as doubles so that Excel holds real numbers that can be summed.
    if (value.isNumber) cell(row, 2).SetValue({{static_cast<double>(value.number)}});
    else cell(row, 2).SetValue({{value.text}});
  }
  cell(1, 1).SetColumnWidth(FitWidth(sheet.labels));
  cell(1, 2).SetColumnWidth(FitWidth(sheet.values));
  // The workbook is written whole or not at all: a full disk leaves no empty file behind.
  if (!book.save(path.str())) {
    error = L"Can not save file: " + nw::fromAnsi(book.saveError());
    return false;
  }
  return true;
}

// Any choice other than a confirmed file ends the command silently. A failed save reports its own
// message, while an exception from any step ends in the general message box.
void CReportStatSumDlg::OnExportToExcel() {
  try {
    std::wstring folder;
    nw::ui::LoadDialogData(kDialogDataSection, kWorkPathName, folder);
    resbuf* chosen = nullptr;
    if (acedGetFileNavDialog(L"Export", folder.empty() ? nullptr : folder.c_str(), L"xls",
                             L"CReportStatSumDlg::OnExportToExcel", kSaveDialogFlags, &chosen) != RTNORM)
      return;
    // The name is copied into a CString before acutRelRb frees the list that holds it.
    CString path = chosen && chosen->restype == RTSTR && chosen->resval.rstring ? chosen->resval.rstring : L"";
    acutRelRb(chosen);
    if (path.IsEmpty()) return;
    // Stored before the workbook is written, so the folder is remembered even when the save fails.
    nw::ui::StoreDialogData(kDialogDataSection, kWorkPathName, (GetPathFolder(path) + L"\\").str());
    // The workbook is written in the current format: a name ending ".xls" gets ".xlsx".
    if (path.GetLength() >= 4 && path.Right(4).CompareNoCase(L".xls") == 0) path += L"x";
    CString error;
    if (!ExportToWorkbook(path, error)) {
      NoteCommandRefusalInBox(GetSafeHwnd(), error, MB_OK | MB_ICONWARNING);
      return;
    }
    // Reached only after a successful save; Windows opens the file with the program registered for
    // its type.
    ShellExecuteW(adsw_acadMainWnd(), L"open", path, nullptr, nullptr, SW_SHOWNORMAL);
  } catch (const std::exception&) {
    ::MessageBox(GetSafeHwnd(), L"Error exporing data !!!", kTitle, MB_OK);
  }
}
