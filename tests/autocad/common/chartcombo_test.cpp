// The history chart's sampling, scale and tooltip, and the multi-column check combo.
#include <gtest/gtest.h>

#include "autocad/common/historychart.h"
#include "autocad/common/multicombo.h"
#include "platform/ui/scripteddriver.h"

namespace {

// Picks out the lines of one colour in drawing order, so a series can be told from the axes and
// the other series. A legend line in the same colour is included, which callers have to allow for.
std::vector<PaintOp> linesOf(const CDC& dc, COLORREF color) {
  std::vector<PaintOp> lines;
  for (const PaintOp& op : dc.ops())
    if (op.kind == PaintOp::Kind::Line && op.color == color) lines.push_back(op);
  return lines;
}

CertificationHistoryPoint entry(int checked, int errors, double conformance, double certification) {
  CertificationHistoryPoint point;
  point.verifiedAt = 1700000000;
  point.userName = L"ann";
  point.computerName = L"cad1";
  point.checkedCount = checked;
  point.errorCount = errors;
  point.conformanceLevel = conformance;
  point.certificationLevel = certification;
  return point;
}

TEST(HistoryChart, SamplesColumnsAndScalesValues) {
  CKelnorChartControl chart;
  // The width of 420 less a margin of 10 on both sides leaves 400 plot columns, numbered 0 to 399.
  ASSERT_TRUE(chart.Create(L"Window", L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 420, 220}, nullptr, 1050));
  chart.points = {entry(10, 1, 0.5, 0.2), entry(20, 2, 1.0, 0.4), entry(30, 3, 0.0, 0.6)};
  chart.mode = 2;
  chart.yMin = 0;
  chart.yMax = 100;
  // Three points span 399 column steps, so the index is offset * 2 / 399 rounded down. Offset 199
  // gives 0.997 and entry 0, 200 gives 1.003 and entry 1, 398 gives 1.995 and still entry 1. The
  // last entry is reached only in the last column.
  EXPECT_EQ(chart.EntryIndexAt(10 + 199), 0);
  EXPECT_EQ(chart.EntryIndexAt(10 + 200), 1);
  EXPECT_EQ(chart.EntryIndexAt(10 + 398), 1);
  EXPECT_EQ(chart.EntryIndexAt(10 + 399), 2);
  // The height of 220 leaves 200 pixels between y 10 and y 210, with larger values further up: 210
  // - 50 * 200 / 100 = 110.
  EXPECT_EQ(chart.ValueToY(50, 0, 220), 110);
  EXPECT_EQ(chart.ValueToY(100, 0, 220), 10);
  EXPECT_EQ(chart.ValueToY(150, 0, 220), 10) << "above the range: the top";
  EXPECT_EQ(chart.ValueToY(-5, 0, 220), 210) << "below the range: the bottom";
  CDC dc;
  chart.PaintTo(dc);
  const auto series = linesOf(dc, chart.firstSeriesColor);
  ASSERT_EQ(series.size(), 399u + 1u) << "399 segments over 400 columns and the legend line";
  // The first point has a conformance of 0.5, drawn as 50 percent at y 110. Its certification of
  // 0.2 would lie at 170, so this also shows which level the first series draws.
  EXPECT_EQ(series.front().from.y, 110);
  bool topLabel = false;
  for (const PaintOp& op : dc.ops()) topLabel = topLabel || (op.kind == PaintOp::Kind::Text && op.text == L"100%");
  EXPECT_TRUE(topLabel);
  chart.DestroyWindow();
}

TEST(HistoryChart, AnEmptyRangeDoesNotDivideByZero) {
  CKelnorChartControl chart;
  ASSERT_TRUE(chart.Create(L"Window", L"", WS_CHILD, RECT{0, 0, 220, 120}, nullptr, 1050));
  chart.points = {entry(5, 0, 0, 0), entry(5, 0, 0, 0)};
  chart.yMin = 5;
  chart.yMax = 5;
  // With yMin equal to yMax there is no span to divide by, and the value goes to the bottom edge,
  // 120 - 10 = 110.
  EXPECT_EQ(chart.ValueToY(5, 0, 120), 110);
  CDC dc;
  chart.PaintTo(dc);
  for (const PaintOp& op : linesOf(dc, chart.firstSeriesColor)) {
    EXPECT_GE(op.to.y, 10);
    EXPECT_LE(op.to.y, 110);
  }
  chart.DestroyWindow();
}

TEST(HistoryChart, ToolTipFollowsTheEntryUnderTheMouse) {
  CKelnorChartControl chart;
  ASSERT_TRUE(chart.Create(L"Window", L"", WS_CHILD, RECT{0, 0, 220, 120}, nullptr, 1050));
  // The error count equals the index, so the tooltip text reveals which entry was picked.
  for (int i = 0; i < 10; ++i) chart.points.push_back(entry(37, i, 0, 0));
  chart.yMax = 37;
  chart.showToolTips = 1;
  // x 5 lies in the left margin, before the first plot column. The user and computer are still
  // shown, but the checked count reads 0 and not the 37 of the entries.
  chart.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 50));
  EXPECT_NE(chart.toolTipText.Find(L"User:ann\r\nComputer:cad1\r\nChecked: 0\r\nError: 0\r\n"), -1);
  // x 60 is plot offset 50 of 0 to 199: 50 * 9 / 199 is 2.26, so entry 2 is shown.
  chart.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(60, 50));
  EXPECT_NE(chart.toolTipText.Find(L"Checked: 37\r\nError: 2\r\n"), -1);
  // The levels are cut to two decimals: one error in 20,006 items never shows 100.00 %.
  chart.mode = 2;
  // x 80 below gives 70 * 9 / 199, about 3.17, so entry 3 is the one to change. Its level is
  // 99.995001 percent, which rounding to two decimals would turn into 100.00.
  chart.points[3].conformanceLevel = 1.0 - 1.0 / 20006;
  chart.points[3].certificationLevel = 0.995;
  chart.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(80, 50));
  EXPECT_NE(chart.toolTipText.Find(L"Conformance Level: 99.99%\r\nCertification Level: 99.50%\r\n"), -1)
      << chart.toolTipText.str();
  chart.DestroyWindow();
}

class ComboHost : public CDialog {
 public:
  int changes = 0;
  // Counts the selection messages of control 1400 and then passes every message on, so the
  // dialog's normal handling stays in place.
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE && LOWORD(wParam) == 1400) ++changes;
    return CDialog::OnWndMsg(message, wParam, lParam, result);
  }
};
constexpr nw::ui::ControlTemplate kComboControls[] = {
    {1400, L"ComboBox", L"", CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS, 5, 5, 150, 80}};
constexpr nw::ui::DialogTemplate kComboTemplate{3003, L"Disciplines", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 160,
                                                100, kComboControls};

TEST(MultiCombo, ChecksSummaryAndDriverTicks) {
  ComboHost host;
  ASSERT_TRUE(host.Create(kComboTemplate));
  CMultiComboBox combo;
  ASSERT_TRUE(combo.SubclassDlgItem(1400, &host));
  EXPECT_EQ(combo.Summary(), CString());
  combo.checkBoxes = 1;
  // The summary is kept between calls, and writing checkBoxes directly does not go through a
  // method that could renew it. Clearing the flag makes the next call build it again.
  combo.summaryValid = 0;
  EXPECT_EQ(combo.Summary(), CString()) << "an empty list shows nothing, not All";
  combo.columnCount = 2;
  combo.displayColumn = 1;
  for (const wchar_t* name : {L"Civil", L"Electrical", L"Mechanical"}) {
    const int row = combo.AddItem(name);
    // Column 1 gets the first letter of the name. As it is the display column, the summaries below
    // are made of C, E and M.
    combo.SetItemText(row, 1, CString(name).Left(1));
  }
  // A column or row out of range is answered with an empty text or -1 and changes nothing.
  EXPECT_EQ(combo.GetItemText(0, 5), CString());
  EXPECT_EQ(combo.SetCheck(7, 1), -1);
  // The script ticks rows 0 and 2. It has to be installed before the idle loop runs, because the
  // ticks happen there.
  nw::ui::ScriptedDriver driver{"window 3003", "check 1400 0 2"};
  nw::ui::ScopedUiDriver installed(driver);
  nw::ui::runIdleUntilQuiet();
  driver.finish();
  // One notification arrives for each ticked row, not one for the whole script.
  EXPECT_EQ(host.changes, 2);
  EXPECT_EQ(combo.Summary(), CString(L"C; M"));
  // Row 1 was the last one without a tick, so the list of names gives way to All.
  combo.ListClick(1);
  EXPECT_EQ(combo.Summary(), CString(L"All"));
  combo.ListRightClick();
  EXPECT_EQ(combo.GetCheck(0), 0) << "a right click with every row ticked unticks all";
  combo.ListRightClick();
  EXPECT_EQ(combo.GetCheck(2), 1);
  EXPECT_FALSE(combo.ListButtonUp()) << "with check boxes the list stays open";

  CDC dc;
  DRAWITEMSTRUCT item;
  item.hDC = dc.recordingHandle();
  item.itemID = 0;
  item.rcItem = RECT{0, 0, 200, 15};
  combo.droppedWidth = 200;
  combo.checkBoxes = 0;
  // Only columns 0 and 1 exist, so 3 is out of range on purpose; drawing has to correct the field
  // before using it.
  combo.displayColumn = 3;
  combo.DrawItem(&item);
  EXPECT_EQ(combo.displayColumn, 1) << "clamped to the last column";
  std::vector<RECT> cells;
  for (const PaintOp& op : dc.ops())
    if (op.kind == PaintOp::Kind::FillRect) cells.push_back(op.rect);
  // One cell is filled for each column, and the dropped width of 200 is shared equally: 0 to 100
  // and 100 to 200.
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0].right - cells[0].left, 100);
  EXPECT_EQ(cells[1].left, 100);
  host.DestroyWindow();
}

}  // namespace
