// The custom report results window, scripted: the grid and the details of the opened drawings,
// the tabs keeping the selected drawing, double clicks, saving, and the band of section titles.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "autocad/reports/customreportinspectdlg.h"
#include "autocad/reports/customreportresultsdlg.h"
#include "autocad/scan/customreportfiles.h"
#include "tests/autocad/reports/customreportfixture.h"
#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;
using customreportfixture::Drive;
using customreportfixture::TextOf;
using Dlg = CCustomReportResultsDlg;

// Drives the results window over the shared sample report and compares its lists, labels and
// section band with the report's data. The fixture opens a new window for each test, Drive plays
// user steps in it, and the tests then read the controls back. Both tabs share one selected
// drawing, and a double click leads on to the separate inspect dialog, which TearDown releases
// before the window. The section band is tested through the paint operations it records, not
// through pixels.
std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

class CustomReportResultsWindow : public ::testing::Test {
 protected:
  void SetUp() override { Open(customreportfixture::Report()); }
  void TearDown() override {
    ReleaseCustomReportInspectDialog();
    Close();
  }
  void Close() {
    // The object can exist without a window, for example after a failed creation, so the handle is
    // tested before destroying.
    if (dialog_ && dialog_->GetSafeHwnd() != nullptr) dialog_->DestroyWindow();
    dialog_.reset();
  }
  void Open(const CustomReportResults& report) {
    // Closing first lets a test swap the report halfway, as the save test does.
    Close();
    dialog_ = std::make_unique<Dlg>();
    // The report has to be in place before CreateModeless, since nothing hands it over afterwards.
    dialog_->results = report;
    ASSERT_TRUE(dialog_->CreateModeless(nullptr));
    dialog_->ShowWindow(SW_SHOW);
  }
  // The id must name a list control; for another kind of control the cast gives null.
  CListCtrl& List(int id) { return *dynamic_cast<CListCtrl*>(dialog_->GetDlgItem(id)); }
  // Starting at -1 includes row 0 in the search, and -1 comes back when no row is selected.
  int Selected(int id) { return List(id).GetNextItem(-1, LVNI_SELECTED); }

  std::unique_ptr<Dlg> dialog_;
};

}  // namespace

TEST_F(CustomReportResultsWindow, GridListsOpenedDrawingsWithTheirPositions) {
  CListCtrl& grid = List(Dlg::kGrid);
  // One file name column and one for each of the six checks, section headers included.
  ASSERT_EQ(grid.columnCount(), 7);
  EXPECT_EQ(grid.columnHeading(1), L"Units");
  EXPECT_EQ(grid.columnHeading(2), L"");
  // A section's column is a bare divider 2 pixels wide; its title is drawn in the band instead.
  EXPECT_EQ(grid.GetColumnWidth(2), 2);
  EXPECT_EQ(grid.GetColumnWidth(3), 150);

  // The drawing that was not opened is left out; the others keep their place in the report.
  ASSERT_EQ(grid.GetItemCount(), 3);
  // The item data is the drawing's index in dwgfiles. The drawing left out holds index 1, so row 1
  // carries 2 and row 2 carries 3; a row number must not be used as a report index.
  const std::pair<const wchar_t*, DWORD_PTR> rows[] = {{L"b.dwg", 0}, {L"a.dwg", 2}, {L"c.dwg", 3}};
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(grid.GetItemText(row, 0), rows[row].first);
    EXPECT_EQ(grid.GetItemData(row), rows[row].second);
  }
  EXPECT_EQ(grid.GetItemText(0, 3), L"=1+1");
  EXPECT_EQ(grid.GetItemText(0, 2), L"");  // a section column shows no rule
  // This check failed and has no result text, so the grid shows a short word; the check list
  // further down words it as "Error processing".
  EXPECT_EQ(grid.GetItemText(1, 3), L"Error");
  EXPECT_EQ(grid.GetItemText(2, 1), L"");
  EXPECT_EQ(List(Dlg::kFileList).GetItemCount(), 3);

  EXPECT_EQ(Selected(Dlg::kGrid), 0);
  EXPECT_EQ(TextOf(*dialog_, Dlg::kSelectedFile), L"/d/b.dwg");
  EXPECT_EQ(TextOf(*dialog_, Dlg::kReportName), L"Weekly");
  EXPECT_EQ(TextOf(*dialog_, Dlg::kInputSettings), L"weekly.crs (in /s)");
  // An empty outputresults gives this text and leaves Save enabled.
  EXPECT_EQ(TextOf(*dialog_, Dlg::kResultsFile), L"results not saved in file");
  EXPECT_TRUE(dialog_->GetDlgItem(Dlg::kSave)->IsWindowEnabled());
}

TEST_F(CustomReportResultsWindow, TabsKeepTheSelectedDrawing) {
  Drive({"window 5700", "select 5701 1", "select 5702 1"});
  // The selection made in the grid has carried over to the other tab, where row 1 is the same
  // drawing.
  EXPECT_EQ(TextOf(*dialog_, Dlg::kSelectedFile), L"/d/a.dwg");
  EXPECT_EQ(Selected(Dlg::kFileList), 1);
  EXPECT_TRUE(List(Dlg::kFileList).IsWindowVisible());
  EXPECT_FALSE(List(Dlg::kGrid).IsWindowVisible());
  CListCtrl& checks = List(Dlg::kCheckList);
  // One row for each check, headers included: row 1 is the "Walls" header, row 2 "Layers" and row
  // 5 "Fonts".
  ASSERT_EQ(checks.GetItemCount(), 6);
  EXPECT_EQ(checks.GetItemText(1, 0), L"Walls");
  EXPECT_EQ(checks.GetItemText(1, 1), L"");
  EXPECT_EQ(checks.GetItemText(2, 1), L"Error processing");
  EXPECT_EQ(checks.GetItemText(5, 1), L"bad");
  EXPECT_EQ(dynamic_cast<CColoredListCtrl&>(checks).boldRows.count(1), 1u);

  Drive({"window 5700", "select 5703 2"});
  // For a drawing without results a single message row replaces the six rows.
  ASSERT_EQ(checks.GetItemCount(), 1);
  EXPECT_EQ(checks.GetItemText(0, 1), L"File results not available");

  Drive({"window 5700", "select 5702 0"});
  EXPECT_EQ(Selected(Dlg::kGrid), 2);
  // One selected row shows that the grid dropped its earlier selection when it took over row 2.
  EXPECT_EQ(List(Dlg::kGrid).GetSelectedCount(), 1u);
  EXPECT_EQ(TextOf(*dialog_, Dlg::kSelectedFile), L"/d/c.dwg");
}

// A grid step names the list, the row and the column, and column n belongs to check n - 1: column
// 2 is the "Walls" header, column 1 is "Units" without details and column 3 is "Layers".
TEST_F(CustomReportResultsWindow, DoubleClickOpensOnlyResultsWithDetails) {
  // File name column and a drawing without results: nothing; a section: its message; a result
  // without details: its message.
  Drive({"window 5700", "dblclick 5701 0 0", "dblclick 5701 2 3",
         "dblclick 5701 0 2", "msgbox ok \"No additional information for section header.\"",
         "dblclick 5701 0 1", "msgbox ok \"There is no additional information for this check.\""});
  EXPECT_EQ(CurrentCustomReportInspectDialog(), nullptr);

  Drive({"window 5700", "dblclick 5701 0 3"});
  CCustomReportInspectResDlg* inspect = CurrentCustomReportInspectDialog();
  ASSERT_NE(inspect, nullptr);
  EXPECT_EQ(TextOf(*inspect, CCustomReportInspectResDlg::kCheckName), L"Layers");
  EXPECT_EQ(TextOf(*inspect, CCustomReportInspectResDlg::kFileName), L"b.dwg");

  // From the details the result is found by its row; the failed check's details still open.
  Drive({"window 5700", "select 5702 1", "select 5703 1", "dblclick 5704 2"});
  CCustomReportInspectResDlg* second = CurrentCustomReportInspectDialog();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(TextOf(*second, CCustomReportInspectResDlg::kFileName), L"a.dwg");
  // The details "<x>1</x>" are not empty, so the dialog opens, but they hold no known tag and give
  // no pages.
  EXPECT_TRUE(second->pageNames().empty());
}

TEST_F(CustomReportResultsWindow, SaveWritesTheResultsOnceAndReportsFailures) {
  nwtest::TempDir dir;
  // The folder "missing" does not exist, so writing fails and two messages follow, the second from
  // saving the report.
  Drive({"window 5700", "click 5757", "file " + Quoted(dir / "missing" / "r.crr"), "msgbox ok",
         "msgbox ok \"Cannot save file.\""});
  // A failed save must not record the file name, or the window would show the report as saved and
  // block another try.
  EXPECT_TRUE(dialog_->results.outputresults.IsEmpty());
  EXPECT_TRUE(dialog_->GetDlgItem(Dlg::kSave)->IsWindowEnabled());

  Drive({"window 5700", "click 5757", "file " + Quoted(dir / "r.crr")});
  EXPECT_EQ(TextOf(*dialog_, Dlg::kResultsFile), L"r.crr (in " + dir.path().wstring() + L")");
  EXPECT_FALSE(dialog_->GetDlgItem(Dlg::kSave)->IsWindowEnabled());
  std::wstring text;
  ASSERT_TRUE(ReadCustomReportFile(CString((dir / "r.crr").wstring()), text));
  CustomReportResults stored;
  ASSERT_TRUE(stored.LoadFromXml(text));
  // The file holds its own path, so outputresults has to be set before the text is built.
  EXPECT_EQ(stored.outputresults, CString((dir / "r.crr").wstring()));
  // Two of the four drawings have results; the others gain no entry by being stored.
  EXPECT_EQ(stored.mapresult.size(), 2u);

  // The report read back names its file and cannot be saved again.
  Open(stored);
  EXPECT_EQ(TextOf(*dialog_, Dlg::kResultsFile), L"r.crr (in " + dir.path().wstring() + L")");
  EXPECT_FALSE(dialog_->GetDlgItem(Dlg::kSave)->IsWindowEnabled());
}

TEST_F(CustomReportResultsWindow, SectionBandFollowsTheGridsColumnsAndScrolling) {
  CListCtrl& list = List(Dlg::kGrid);
  RECT grid{};
  list.GetWindowRect(&grid);
  const CHeaderCtrl* header = list.GetHeaderCtrl();
  // Both vectors are cleared first, so the helper can be called again after scrolling.
  const auto drawn = [this](std::vector<int>& lines, std::vector<std::wstring>& titles) {
    lines.clear();
    titles.clear();
    dialog_->DrawSectionBand();
    for (const PaintOp& op : dialog_->sectionBand().ops()) {
      if (op.kind == PaintOp::Kind::Line) lines.push_back(op.from.x);
      if (op.kind == PaintOp::Kind::Text) titles.push_back(op.text);
    }
  };
  // Each line stands at the middle of its section's 2-pixel column, shifted by the scrolling;
  // what falls beyond the grid is not drawn.
  const auto middle = [&](int column, int offset) {
    RECT item{};
    EXPECT_TRUE(header->GetItemRect(column, &item));
    // An item from 300 to 302 has its middle at 301; the grid's left edge is added and the
    // scrolled distance taken off.
    return grid.left + (item.left + item.right) / 2 - offset;
  };
  std::vector<int> lines;
  std::vector<std::wstring> titles;
  drawn(lines, titles);
  // Unscrolled, the line of "Text" in column 5 lies beyond the grid's right edge, so "Walls"
  // stands alone.
  EXPECT_EQ(lines, std::vector<int>{middle(2, 0)});
  EXPECT_EQ(titles, std::vector<std::wstring>{L"Walls"});
  // The titles in the grid header's font: 8 points (80 tenths), bold Arial.
  for (const PaintOp& op : dialog_->sectionBand().ops()) {
    if (op.kind != PaintOp::Kind::Text) continue;
    ASSERT_TRUE(op.font.has_value());
    // At 96 pixels to the inch, 8 points are 10.67 pixels, and the expected value drops the
    // fraction. A negative height in a Windows font means character height, not cell height.
    EXPECT_EQ(op.font->height, -10);
    EXPECT_EQ(op.font->weight, 700);
    EXPECT_EQ(op.font->faceName, L"Arial");
  }

  list.Scroll(SIZE{400, 0});
  SCROLLINFO scroll{};
  // The structure's size must be filled in before the call, as Windows requires for SCROLLINFO.
  scroll.cbSize = sizeof(scroll);
  ASSERT_TRUE(list.GetScrollInfo(SB_HORZ, &scroll, SIF_RANGE | SIF_POS));
  // Without real scrolling the second half would repeat the first, so the test stops here.
  ASSERT_GT(scroll.nPos, 0);
  RECT last{};
  ASSERT_TRUE(header->GetItemRect(header->GetItemCount() - 1, &last));
  // Turns the scroll position into pixels: with columns 700 wide and position 30 in a range of
  // 100, the offset is 210. Multiplying first keeps the integer division from giving 0.
  const int offset = last.right * scroll.nPos / (scroll.nMax - scroll.nMin);
  drawn(lines, titles);
  EXPECT_EQ(lines, (std::vector<int>{middle(2, offset), middle(5, offset)}));
  EXPECT_EQ(titles, (std::vector<std::wstring>{L"Walls", L"Text"}));

  Drive({"window 5700", "select 5702 1"});
  // The other tab hides the grid, so the band must have nothing left to draw.
  EXPECT_TRUE(dialog_->sectionBand().ops().empty());
}

TEST_F(CustomReportResultsWindow, LinksListWhatDidNotLoad) {
  // The script itself is the test: each link has to bring up the window with the named title. The
  // sample report lists no failed module, and the second window is still expected.
  Drive({"window 5700", "click 5705", "window \"Not loaded files\"", "click IDOK", "window 5700", "click 5706",
         "window \"Not loaded modules\"", "click IDOK"});
}
