// The batch-certification results dialog: its rows and its summary button.
#include <gtest/gtest.h>

#include "autocad/scan/batchcertifydialog.h"
#include "platform/ui/scripteddriver.h"

namespace {

// The entries are keyed by layout name, so giving the same name twice would leave one entry with
// the later level.
BatchCertifyFileResults File(const wchar_t* name, std::vector<std::pair<const wchar_t*, double>> layouts) {
  BatchCertifyFileResults file;
  file.fileName = name;
  for (const auto& [layout, level] : layouts) {
    BatchCertifyInfo& info = file.batchCertifyInfos[layout];
    info.layoutName = layout;
    info.status = L"CERTIFIED";
    info.userName = L"jane";
    info.dataSource = L"S";
    info.dataTables = {L"A", L"B"};
    info.conformanceLevel = level;
    info.certifyLevel = 1.0;
  }
  return file;
}

// Each file gives a bold heading row and then its layouts: Model first, the others by character
// code, which puts "Layout2" before "layout1". Levels are fractions shown as percentages, padded
// so that 0.05 reads " 5.00%" and lines up with "50.00%".
TEST(BatchCertifyRows, OrderLevelsAndColours) {
  const std::vector<BatchCertifyRow> rows = BatchCertifyRows({
      File(L"one.dxf", {{L"B", 0.5}, {L"Model", 1.0}, {L"A", 0.05}}),
      File(L"two.dxf", {{L"layout1", 1.0}, {L"Layout2", 1.0}}),
  });
  struct Expected {
    const wchar_t* fileName;
    const wchar_t* layout;
    const wchar_t* conformance;
    bool bold;
  } expected[] = {
      {L"one.dxf", L"", L"", true},        {L"", L"Model", L"100.00%", false}, {L"", L"A", L" 5.00%", false},
      {L"", L"B", L"50.00%", false},       {L"two.dxf", L"", L"", true},       {L"", L"Layout2", L"100.00%", false},
      {L"", L"layout1", L"100.00%", false},
  };
  ASSERT_EQ(rows.size(), std::size(expected));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].cells[0], CString(expected[i].fileName)) << i;
    EXPECT_EQ(rows[i].cells[4], CString(expected[i].layout)) << i;
    EXPECT_EQ(rows[i].cells[6], CString(expected[i].conformance)) << i;
    EXPECT_EQ(rows[i].bold, expected[i].bold) << i;
    // The first file takes rows 0 to 3, a heading and three layouts. The background therefore
    // changes with the file and not with each row.
    EXPECT_EQ(rows[i].color, i < 4 ? RGB(229, 232, 239) : RGB(240, 247, 249)) << i;
  }
  // User and data source stand on the heading row, the tables joined in brackets after the source;
  // the status stands on the layout rows.
  EXPECT_EQ(rows[0].cells[2], CString(L"jane"));
  EXPECT_EQ(rows[0].cells[3], CString(L"S(A, B)"));
  EXPECT_EQ(rows[1].cells[5], CString(L"CERTIFIED"));
}

TEST(BatchCertifyRows, DialogShowsTheSummary) {
  CReportBatchCertifyResultDlg dialog;
  dialog.SetResults({File(L"one.dxf", {{L"Model", 1.0}})});
  dialog.SetSummary(L"Total checked : 3\r\n");
  nw::ui::ScriptedDriver driver{"window 5249", "click 5251", "msgbox ok \"Total checked : 3\"", "click IDCANCEL"};
  // The driver has to be in place before DoModal, which runs the dialog until the script's last
  // step closes it.
  nw::ui::ScopedUiDriver installed(driver);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  driver.finish();
}

}  // namespace
