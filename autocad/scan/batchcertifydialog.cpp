/*
 * Turns the results of a batch certification into a flat list of rows and shows them in a
 * resizable dialog. BatchCertifyRows orders and formats the rows without touching a window;
 * FillResultList copies them into the list control and keeps their colour and bold marks by row
 * index. Results and summary have to be set before the dialog opens, because OnInitDialog fills
 * the list from what is stored then.
 */
#include "autocad/scan/batchcertifydialog.h"

#include "autocad/common/certhistory.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/templateregistry.h"
#include "qvslib/src/base/numbers.h"

namespace {

using Dialog = CReportBatchCertifyResultDlg;

// Close carries IDCANCEL, so CDialog's own cancel handling ends the dialog and the message map has
// no entry for it.
constexpr nw::ui::ControlTemplate kControls[] = {
    {Dialog::kResultList, L"SysListView32", L"", LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 10, 10, 680,
     233},
    {Dialog::kSummaryButton, L"Button", L"Batch Certify Summary", BS_PUSHBUTTON | WS_TABSTOP, 10, 250, 77, 14},
    {IDCANCEL, L"Button", L"Close", BS_PUSHBUTTON | WS_TABSTOP, 613, 250, 77, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{Dialog::kTemplateId, L"Batch Certify",
                                           WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 0, 0, 700, 273,
                                           kControls};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, nw::ui::windowAsOpened<CReportBatchCertifyResultDlg>);

// Titles stand in the order of the Column enum below, which indexes both the list columns and a
// row's cells; a new column needs its place in both and a higher kColumnCount.
constexpr const wchar_t* kColumns[] = {L"File Name", L"Action Date", L"Username", L"Feature Tables",
                                       L"Layout", L"Watermark Status", L"Conformance Level", L"Certification Level"};
enum Column { kFileName, kActionDate, kUserName, kFeatureTables, kLayout, kStatus, kConformance, kCertification };
constexpr int kColumnCount = 8;

// Cut, not rounded, to its two decimals: a layout short of 100 % never shows 100.00 %.
CString Level(double fraction) {
  CString text;
  // 0.99996 is 99.996 %, which the format alone would round to 100.00; cut first, it shows as
  // 99.99%.
  text.Format(L"%5.2f%%", RoundDownToDecimals(fraction * 100, 2));
  return text;
}

CString JoinTables(const std::vector<CString>& tables) {
  CString joined;
  for (std::size_t i = 0; i < tables.size(); ++i) joined += (i > 0 ? L", " : L"") + tables[i];
  return joined;
}

}  // namespace

std::vector<BatchCertifyRow> BatchCertifyRows(const std::vector<BatchCertifyFileResults>& results) {
  std::vector<BatchCertifyRow> rows;
  for (std::size_t number = 0; number < results.size(); ++number) {
    const BatchCertifyFileResults& file = results[number];
    const COLORREF color = number % 2 == 1 ? RGB(240, 247, 249) : RGB(229, 232, 239);
    // The cells are made at full count, unused ones empty, so FillResultList can index each column
    // unchecked.
    BatchCertifyRow drawing{std::vector<CString>(kColumnCount), color, true};
    drawing.cells[kFileName] = file.fileName;
    // A drawing without layout records still gets its bold row, with the file name alone.
    if (!file.batchCertifyInfos.empty()) {
      const BatchCertifyInfo& first = file.batchCertifyInfos.begin()->second;
      const auto time = static_cast<std::int64_t>(first.actionTime);
      FormatAscTime(drawing.cells[kActionDate], &time);
      drawing.cells[kUserName] = first.userName;
      // Source Std with tables A and B reads Std(A, B).
      drawing.cells[kFeatureTables] = first.dataSource + L"(" + JoinTables(first.dataTables) + L")";
    }
    rows.push_back(drawing);
    std::vector<const BatchCertifyInfo*> layouts;
    // The map yields the layouts in name order; Model goes in front and the others keep their
    // order, so A, Model, Z becomes Model, A, Z.
    for (const auto& [name, info] : file.batchCertifyInfos)
      if (name.CompareNoCase(L"Model") == 0) layouts.insert(layouts.begin(), &info);
      else layouts.push_back(&info);
    for (const BatchCertifyInfo* info : layouts) {
      BatchCertifyRow row{std::vector<CString>(kColumnCount), color, false};
      row.cells[kLayout] = info->layoutName;
      row.cells[kStatus] = info->status;
      row.cells[kConformance] = Level(info->conformanceLevel);
      row.cells[kCertification] = Level(info->certifyLevel);
      rows.push_back(row);
    }
  }
  return rows;
}

BEGIN_MESSAGE_MAP(CReportBatchCertifyResultDlg, CDialog)
  ON_BN_CLICKED(CReportBatchCertifyResultDlg::kSummaryButton, &CReportBatchCertifyResultDlg::OnSummary)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CReportBatchCertifyResultDlg::CReportBatchCertifyResultDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

BOOL CReportBatchCertifyResultDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  list_.SubclassDlgItem(kResultList, this);
  FillResultList();
  layout_.Clear();
  layout_.AddControl(*this, kResultList, 0x01 | 0x02 | 0x04 | 0x08);
  layout_.AddControl(*this, kSummaryButton, 0x08);
  layout_.AddControl(*this, IDCANCEL, 0x04 | 0x08);
  return TRUE;
}

void CReportBatchCertifyResultDlg::FillResultList() {
  list_.DeleteAllItems();
  // Column 0 is deleted until that fails, as the remaining columns move down each time.
  while (list_.DeleteColumn(0)) {
  }
  for (int column = 0; column < kColumnCount; ++column)
    list_.InsertColumn(column, kColumns[column], LVCFMT_LEFT, column == kFileName ? 250 : 100);
  list_.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  // Both maps go by row index, so entries left from an earlier fill would mark the wrong rows.
  list_.rowBackColors.clear();
  list_.boldRows.clear();
  for (const BatchCertifyRow& row : BatchCertifyRows(results_)) {
    const int index = list_.InsertItem(list_.GetItemCount(), row.cells[kFileName].GetString());
    for (int column = 1; column < kColumnCount; ++column) list_.SetItemText(index, column, row.cells[column].GetString());
    list_.rowBackColors[index] = row.color;
    if (row.bold) list_.boldRows[index] = 1;
  }
}

void CReportBatchCertifyResultDlg::OnSummary() {
  MessageBox(summary_.GetString(), L"Normwright", MB_OK | MB_ICONINFORMATION);
}

void CReportBatchCertifyResultDlg::OnSize(UINT type, int width, int height) {
  CDialog::OnSize(type, width, height);
  layout_.Apply(*this, true);
}
