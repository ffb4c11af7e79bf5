// Dialog layout anchors, the owner-drawn button and link, and the coloured list's custom draw.
#include <gtest/gtest.h>

#include "autocad/common/coloredlist.h"
#include "autocad/common/dialoglayout.h"
#include "autocad/common/ownerdrawn.h"
#include "platform/ui/render.h"
#include "platform/ui/scripteddriver.h"

namespace {

RECT rectOf(CWnd& window) {
  RECT rect;
  window.GetWindowRect(&rect);
  return rect;
}

struct Sample {
  CWnd dialog;
  CWnd list, ok, centred;
  explicit Sample(int width) {
    dialog.Create(L"Dialog", L"Layout", WS_POPUP, RECT{0, 0, width, 300}, nullptr, 0);
    list.Create(L"Window", L"", WS_CHILD | WS_VISIBLE, RECT{10, 10, 390, 200}, &dialog, 100);
    ok.Create(L"Button", L"OK", WS_CHILD | WS_VISIBLE, RECT{330, 260, 380, 280}, &dialog, 1);
    centred.Create(L"Button", L"C", WS_CHILD, RECT{150, 10, 200, 30}, &dialog, 102);
  }
};

TEST(DialogLayoutTest, AnchorsFollowTheSidesAndTheCentre) {
  Sample sample(400);
  DialogLayout layout;
  ASSERT_NE(layout.AddControl(sample.dialog, 100, 15), nullptr);
  ASSERT_NE(layout.AddControl(sample.dialog, 1, 12), nullptr);
  EXPECT_EQ(layout.AddControl(sample.dialog, 999, 12), nullptr);
  EXPECT_EQ(layout.anchors().size(), 2u);
  sample.dialog.MoveWindow(0, 0, 500, 400);
  layout.Apply(sample.dialog, false);
  EXPECT_EQ(rectOf(sample.list).left, 10);
  EXPECT_EQ(rectOf(sample.list).right, 490);
  EXPECT_EQ(rectOf(sample.list).bottom, 300);
  EXPECT_EQ(rectOf(sample.ok).right, 480);
  EXPECT_EQ(rectOf(sample.ok).left, 430);
  EXPECT_EQ(rectOf(sample.ok).top, 360);

  Sample narrow(301);
  DialogLayout centre;
  const DialogLayoutAnchor* anchor = centre.AddControl(narrow.dialog, 102, 18);
  ASSERT_NE(anchor, nullptr);
  EXPECT_EQ(anchor->leftFromCentre, 1);
  narrow.dialog.MoveWindow(0, 0, 401, 300);
  centre.Apply(narrow.dialog, false);
  EXPECT_EQ(rectOf(narrow.centred).left, 200);
  EXPECT_EQ(rectOf(narrow.centred).right, 250);
  EXPECT_EQ(narrow.centred.GetStyle() & WS_VISIBLE, 0u) << "hidden controls stay hidden";
  centre.Apply(narrow.dialog, true);
  EXPECT_NE(narrow.centred.GetStyle() & WS_VISIBLE, 0u);
}

TEST(OwnerDrawn, ButtonFramesAndTexts) {
  CClrButton button;
  button.Create(L"Import", BS_OWNERDRAW, RECT{0, 0, 80, 24}, nullptr, 7);
  button.SetAllColors(0x800000, 0xEEEEEE, 0x123456);
  button.SetColors(0x800000, 0xEEEEEE);
  EXPECT_EQ(button.disabledFaceColor, GetSysColor(COLOR_BTNFACE)) << "SetColors resets the disabled face";
  button.disabledFaceColor = 0x123456;
  CDC dc;
  DRAWITEMSTRUCT item;
  item.hDC = dc.recordingHandle();
  item.rcItem = RECT{0, 0, 80, 24};
  item.itemState = ODS_DISABLED;
  button.DrawItem(&item);
  ASSERT_FALSE(dc.ops().empty());
  EXPECT_EQ(dc.ops().front().color, 0x123456u);
  std::vector<PaintOp> texts;
  for (const PaintOp& op : dc.ops())
    if (op.kind == PaintOp::Kind::Text) texts.push_back(op);
  ASSERT_EQ(texts.size(), 2u) << "disabled text is drawn twice, embossed";
  EXPECT_EQ(texts[0].color, 0xFFFFFFu);
  EXPECT_EQ(texts[1].color, 0x808080u);
  EXPECT_EQ(texts[1].rect.left, -1);

  dc.clearOps();
  item.itemState = ODS_FOCUS;
  button.DrawItem(&item);
  const auto& ops = dc.ops();
  EXPECT_EQ(ops[2].color, 0u) << "a focused button has a black outer frame";
  ASSERT_EQ(ops.back().kind, PaintOp::Kind::FocusRect);
  EXPECT_EQ(ops.back().rect.left, 4);
  EXPECT_EQ(ops.back().rect.right, 76);
  button.DestroyWindow();
}

class LinkParent : public CDialog {
 public:
  int clickedId = 0;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message == kLinkClickedMessage) {
      clickedId = static_cast<int>(wParam);
      return TRUE;
    }
    return CDialog::OnWndMsg(message, wParam, lParam, result);
  }
};

constexpr nw::ui::ControlTemplate kLinkControls[] = {{1201, L"Static", L"Details", SS_LEFT, 5, 5, 60, 10}};
constexpr nw::ui::DialogTemplate kLinkTemplate{3001, L"Links", WS_POPUP | WS_CAPTION, 0, 0, 100, 40, kLinkControls};

TEST(OwnerDrawn, LinkClickTellsTheParentThroughTheDriver) {
  LinkParent parent;
  ASSERT_TRUE(parent.Create(kLinkTemplate));
  parent.ShowWindow(SW_SHOW);
  CHyperLink link;
  ASSERT_TRUE(link.SubclassDlgItem(1201, &parent));
  link.SetLinkColor(0x00AA00);
  link.SetVisitedColor(0x0000AA);
  EXPECT_EQ(link.CurrentTextColor(), 0x00AA00u);
  link.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_TRUE(link.mouseCaptured);
  link.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(500, 5));
  EXPECT_FALSE(link.mouseCaptured);
  nw::ui::ScriptedDriver driver{"window 3001", "click 1201"};
  nw::ui::ScopedUiDriver installed(driver);
  nw::ui::runIdleUntilQuiet();
  driver.finish();
  EXPECT_EQ(parent.clickedId, 1201);
  EXPECT_EQ(link.CurrentTextColor(), 0x0000AAu);
  link.EnableToolTip(false);
  link.SetToolTipText(L"ignored");
  EXPECT_TRUE(link.toolTipText.IsEmpty());
  parent.DestroyWindow();
}

class ListHost : public CDialog {};
constexpr nw::ui::ControlTemplate kListControls[] = {
    {1300, L"SysListView32", L"", LVS_REPORT, 5, 5, 200, 100}};
constexpr nw::ui::DialogTemplate kListTemplate{3002, L"Results", WS_POPUP | WS_CAPTION, 0, 0, 220, 120, kListControls};

TEST(ColoredList, RowsColumnsAndSelectionColours) {
  ListHost host;
  ASSERT_TRUE(host.Create(kListTemplate));
  CListCtrl_ToolTip list;
  ASSERT_TRUE(list.SubclassDlgItem(1300, &host));
  list.InsertColumn(0, L"A");
  list.InsertColumn(1, L"B");
  for (int i = 0; i < 3; ++i) list.InsertItem(i, L"x");
  list.SetItemText(0, 1, CString(L'a', 39) + L" tail text");

  auto paint = [&](int row, int column, UINT state = 0) {
    nw::ui::PaintRecord record;
    NMLVCUSTOMDRAW draw;
    draw.nmcd.hdc = reinterpret_cast<HDC>(&record);
    draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
    draw.nmcd.uItemState = state;
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    LRESULT result = 0;
    list.OnCustomDraw(&draw.nmcd.hdr, &result);
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
    draw.iSubItem = column;
    list.OnCustomDraw(&draw.nmcd.hdr, &result);
    return std::make_pair(draw, record.bold);
  };
  EXPECT_EQ(paint(0, 0).first.clrTextBk, 0xF9F7F0u);
  EXPECT_EQ(paint(1, 0).first.clrTextBk, 0xEFE8E5u);
  list.rowBackColors[1] = 0x0000FF;
  EXPECT_EQ(paint(0, 0).first.clrTextBk, list.defaultBackColor) << "rows no longer alternate";
  list.columnBackColors[1] = 0x00FF00;
  EXPECT_EQ(paint(1, 1).first.clrTextBk, 0x00FF00u) << "the column colour wins";
  list.columnTextColors[1] = 0x112233;
  EXPECT_EQ(paint(0, 0).first.clrText, 0u);
  EXPECT_EQ(paint(2, 1, CDIS_SELECTED).first.clrTextBk, 0xFFC8C8u);
  list.boldRows[2] = 1;
  EXPECT_TRUE(paint(2, 0).second);
  EXPECT_NE(nw::ui::renderWindow(host).find(L"bold"), std::wstring::npos) << nw::ui::renderWindow(host);

  EXPECT_EQ(CListCtrl_ToolTip::ToolIdForCell(2, 1), 2001);
  EXPECT_EQ(list.ToolTipTextForCell(0, 1), CString(L'a', 39) + L" \r\ntail text");
  EXPECT_EQ(list.ToolTipTextForCell(9, 0), CString());
  EXPECT_EQ(CListCtrl_ToolTip::WrapToolTipText(CString(L'b', 100)), CString(L'b', 100));
  host.DestroyWindow();
}

}  // namespace
