#include "autocad/reports/jwmexport.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "autocad/reports/excelsupport.h"
#include "autocad/reports/reportexports.h"
#include "autocad/reports/reportviewer.h"
#include "autocad/scan/textreport.h"
#include "platform/com/excelapp.h"
#include "platform/ui/acui.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/templateregistry.h"
#include "qvslib/src/base/filepaths.h"

namespace {

using Dialog = AcadJwmExportSelDlg;
using nw::com::ExcelRange;
using nw::com::ExcelValue;
using nw::com::ExcelWorksheet;

constexpr nw::ui::ControlTemplate kControls[] = {
    {Dialog::kFirstErrorsRadio, L"Button", L"Export first five errors found in layout(old)",
     BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 7, 7, 316, 10},
    {Dialog::kCommonSymbologiesRadio, L"Button", L"Export sample from most common error symbologies(new)",
     BS_AUTORADIOBUTTON, 7, 22, 316, 10},
    {IDOK, L"Button", L"Ok", BS_DEFPUSHBUTTON | WS_TABSTOP, 217, 79, 50, 14},
    {IDCANCEL, L"Button", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, 273, 79, 50, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{Dialog::kTemplateId, L"Export to Excel(JWD)",
                                           WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_SYSMENU, 0, 0, 330, 100,
                                           kControls};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, nw::ui::windowAsOpened<Dialog>);

constexpr long kRed = 255;
constexpr int kExamples = 5;

std::wstring Text(const CString& text) { return std::wstring(WorkbookCellText(text).GetString()); }

// Row r, columns A to `last` (0 for A).
ExcelRange Cells(ExcelWorksheet& sheet, int row, int first, int last) {
  return sheet.Range(nw::com::ExcelCellName(row - 1, first), nw::com::ExcelCellName(row - 1, last));
}

void WriteFileTitle(ExcelWorksheet& sheet, int row, const CString& path) {
  CString title;
  title.Format(L"File name : %s in folder %s", GetPathFileName(path).GetString(),
               GetPathFolderOrEmpty(path).GetString());
  ExcelRange cells = Cells(sheet, row, 0, 2);
  cells.SetValue({{Text(title)}});
  cells.Merge();
  cells.SetFontBold(true);
  cells.SetFontSize(12);
  cells.SetFontColor(kRed);
}

CString FailureReason(const FileReportResult& result) {
  switch (result.status) {
    case 5: return L"No branding error.";
    case 6: return L"No drawing scale error.";
    case 3: return CString(L"Can not find standard ") + (result.branded ? result.brandInfo.dataSourceName : CString());
    default: return L"Unknown error";
  }
}

CString BrandText(const FileReportResult& result) {
  if (!result.branded) return L"not branded";
  CString tables;
  for (const CString& table : result.brandInfo.featureTables) tables += table + L",";
  tables.TrimRight(L',');
  return result.brandInfo.dataSourceName + L"(" + tables + L")";
}

bool HasElementErrors(const FileReportResult& result) {
  return std::any_of(result.layouts.begin(), result.layouts.end(),
                     [](const LayoutResult& layout) { return !layout.elementErrors.empty(); });
}

// Writes the checked file's block from row r on; answers the row of its last line.
int WriteCheckedFile(ExcelWorksheet& sheet, int r, const std::vector<FileReportResult>& results, std::size_t index,
                     int mode) {
  const FileReportResult& result = results[index];
  r += 3;
  WriteFileTitle(sheet, r, result.filePath);
  r += 1;
  Cells(sheet, r, 0, 2).SetValue({{ExcelValue{}, Text(L"Branded with"), Text(BrandText(result))}});
  const std::pair<const wchar_t*, int> counts[] = {{L"Number of faulty layers", result.faultyLayers},
                                                   {L"Number of faulty linetypes", result.faultyLinetypes},
                                                   {L"Number of faulty text styles", result.faultyTextStyles},
                                                   {L"Number of faulty dimension styles", result.faultyDimStyles}};
  for (const auto& [label, count] : counts) {
    if (count <= 0) continue;
    r += 1;
    Cells(sheet, r, 1, 2).SetValue({{Text(label), static_cast<double>(count)}});
    Cells(sheet, r, 1, 2).SetHorizontalAlignment(nw::com::xlLeft);
  }
  const int layouts = std::min(result.layoutCount, static_cast<int>(result.layouts.size()));
  for (int i = 0; i < layouts; ++i) {
    const LayoutResult& layout = result.layouts[static_cast<std::size_t>(i)];
    if (layout.elementErrors.empty()) continue;
    r += 2;
    CString title;
    title.Format(L"%s, total errors %d", layout.name.GetString(), static_cast<int>(layout.elementErrors.size()));
    ExcelRange titleCells = Cells(sheet, r, 0, 2);
    titleCells.SetValue({{Text(title)}});
    titleCells.Merge();
    titleCells.SetFontBold(true);
    r += 1;
    ExcelRange header = Cells(sheet, r, 0, 2);
    header.SetValue({{Text(L"Handle"), Text(L"Location"), Text(L"Description")}});
    header.SetFontBold(true);
    const std::vector<ElementError> picked =
        mode == 0 ? layout.elementErrors
                  : GetRepresentativeErrors(results, static_cast<int>(index), i, kExamples);
    const int k = std::min(kExamples, static_cast<int>(picked.size()));
    // An empty sample leaves the block with its header only.
    if (k == 0) continue;
    r += 1;
    nw::com::ExcelValueBlock rows;
    for (int e = 0; e < k; ++e) {
      const ElementError& error = picked[static_cast<std::size_t>(e)];
      rows.push_back({Text(error.Handle()), Text(error.Location()), Text(error.description)});
    }
    ExcelRange examples = sheet.Range(nw::com::ExcelCellName(r - 1, 0)).Resize(k, 3);
    examples.SetHorizontalAlignment(nw::com::xlLeft);
    examples.SetValue(rows);
    r += k - 1;
  }
  return r;
}

}  // namespace

BEGIN_MESSAGE_MAP(AcadJwmExportSelDlg, CDialog)
  ON_MESSAGE(WM_ACAD_KEEPFOCUS, &AcadJwmExportSelDlg::OnKeepFocus)
END_MESSAGE_MAP()

AcadJwmExportSelDlg::AcadJwmExportSelDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

BOOL AcadJwmExportSelDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CheckDlgButton(kFirstErrorsRadio, BST_CHECKED);
  CheckDlgButton(kCommonSymbologiesRadio, BST_UNCHECKED);
  mode = 0;
  return TRUE;
}

void AcadJwmExportSelDlg::OnOK() {
  mode = IsDlgButtonChecked(kFirstErrorsRadio) == BST_CHECKED ? 0 : 1;
  CDialog::OnOK();
}

LRESULT AcadJwmExportSelDlg::OnKeepFocus(WPARAM, LPARAM) { return TRUE; }

bool ExportFilesWithErrors(const CReportSpec& spec, std::vector<FileReportResult>& results, const CString& outputFile,
                           int mode) {
  std::unique_ptr<nw::com::ExcelApplication> excel = nw::com::CreateExcelApplication();
  if (!excel) {
    MessageBoxW(nullptr, L"Couldn't start Excel interface", nullptr, MB_OK);
    return false;
  }
  try {
    nw::com::ExcelWorkbook& book = excel->AddWorkbook();
    ExcelWorksheet& sheet = book.Worksheet(1);
    sheet.SetName(L"Files with error(s)");
    ExcelRange title = sheet.Range(L"A1", L"C2");
    title.Merge();
    title.SetFontBold(true);
    title.SetFontSize(16);
    title.SetFontColor(kRed);
    title.SetVerticalAlignment(nw::com::xlCenter);
    title.SetHorizontalAlignment(nw::com::xlCenter);
    sheet.Range(L"A1").Resize(2, 2).SetValue({{Text(L"Files with error(s)")}, {Text(L"")}});
    sheet.AutoFitColumns();
    CString tables;
    for (std::size_t i = 0; i < spec.featureTables.size(); ++i)
      tables += (i == 0 ? CString() : CString(L", ")) + spec.featureTables[i];
    ExcelRange checked = sheet.Range(L"A4", L"C4");
    checked.SetValue({{Text(L"Files"), Text(L"checked with"), Text(spec.database + L"(" + tables + L")")}});
    checked.SetHorizontalAlignment(nw::com::xlLeft);
    checked.SetFontBold(true);

    int r = 4;
    for (std::size_t i = 0; i < results.size(); ++i) {
      FileReportResult& result = results[i];
      result.ComputeTotals();
      if (result.status != 0) {
        r += 3;
        WriteFileTitle(sheet, r, result.filePath);
        r += 1;
        Cells(sheet, r, 0, 2).SetValue({{ExcelValue{}, Text(L"Error info"), Text(FailureReason(result))}});
        continue;
      }
      if (result.globalSettingsErrors <= 0 && !HasElementErrors(result)) continue;
      r = WriteCheckedFile(sheet, r, results, i, mode);
    }
    sheet.AutoFitColumns();
    excel->SetDisplayAlerts(false);
    const bool saved = SaveWorkbookOrSay(book, sheet, outputFile);
    excel->SetDisplayAlerts(true);
    if (!saved) return false;
    book.SetSaved(true);
    excel->SetVisible(true);
    excel->SetUserControl(true);
    return true;
  } catch (const std::exception&) {
    MessageBoxW(nullptr, L"Unknown error exporting data!!!", L"Normwright", MB_OK);
    return false;
  }
}

void ExportViewerFilesWithErrors(CReportViewer& viewer) {
  const CString path = ChooseExportFile(kReportViewerDialogData, L"ReportViewerDlg.WorkPath", L"Export", L"xls",
                                        L"CReportViewer::OnJWMExport");
  if (path.IsEmpty()) return;
  CloseOpenWorkbookWindow(path);
  int mode = 0;
  if (!viewer.results().empty() && !viewer.results().front().featureSummaries.empty()) {
    AcadJwmExportSelDlg dialog(nullptr);
    if (dialog.DoModal() != IDOK) return;
    mode = dialog.mode;
  }
  ExportFilesWithErrors(viewer.reportSpec(), viewer.results(), path, mode);
}
