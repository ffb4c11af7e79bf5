// Dialog layout anchors, the owner-drawn button and link, and the coloured list's custom draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "autocad/common/coloredlist.h"
#include "autocad/common/dialoglayout.h"
#include "autocad/common/ownerdrawn.h"
#include "platform/ui/paintdc.h"
#include "platform/ui/render.h"
#include "platform/ui/scripteddriver.h"

namespace {

// GetWindowRect gives screen coordinates. The tests keep the dialog's corner at 0, 0, so these
// read the same as coordinates inside the dialog.
RECT rectOf(CWnd& window) {
  RECT rect;
  window.GetWindowRect(&rect);
  return rect;
}

// A dialog of the given width and a fixed height of 300 with three children. `dialog` is declared
// first, so it is destroyed last, after the children that name it as their parent.
struct Sample {
  CWnd dialog;
  CWnd list, ok, centred;
  explicit Sample(int width) {
    dialog.Create(L"Dialog", L"Layout", WS_POPUP, RECT{0, 0, width, 300}, nullptr, 0);
    list.Create(L"Window", L"", WS_CHILD | WS_VISIBLE, RECT{10, 10, 390, 200}, &dialog, 100);
    ok.Create(L"Button", L"OK", WS_CHILD | WS_VISIBLE, RECT{330, 260, 380, 280}, &dialog, 1);
    // Created without WS_VISIBLE; the anchor test needs a hidden control to see whether Apply
    // shows it.
    centred.Create(L"Button", L"C", WS_CHILD, RECT{150, 10, 200, 30}, &dialog, 102);
  }
};

TEST(DialogLayoutTest, AnchorsFollowTheSidesAndTheCentre) {
  Sample sample(400);
  DialogLayout layout;
  // With 15 the list keeps its distance to all four sides and so stretches, while with 12 the
  // button moves as a whole and keeps its 50 by 20 size.
  ASSERT_NE(layout.AddControl(sample.dialog, 100, 15), nullptr);
  ASSERT_NE(layout.AddControl(sample.dialog, 1, 12), nullptr);
  EXPECT_EQ(layout.AddControl(sample.dialog, 999, 12), nullptr);
  EXPECT_EQ(layout.anchors().size(), 2u);
  // Both sides grow by 100: the list's right edge goes from 390 to 490 and its bottom from 200 to
  // 300, and the button's left edge goes from 330 to 430 and its top from 260 to 360.
  sample.dialog.MoveWindow(0, 0, 500, 400);
  layout.Apply(sample.dialog, false);
  EXPECT_EQ(rectOf(sample.list).left, 10);
  EXPECT_EQ(rectOf(sample.list).right, 490);
  EXPECT_EQ(rectOf(sample.list).bottom, 300);
  EXPECT_EQ(rectOf(sample.ok).right, 480);
  EXPECT_EQ(rectOf(sample.ok).left, 430);
  EXPECT_EQ(rectOf(sample.ok).top, 360);

  // An odd width shows the rounding. The expected values fit a centre rounded up: 301 gives 151,
  // which is 1 more than the left edge 150, and 401 gives 201, so the left edge becomes 201 - 1 =
  // 200 and the width stays 50.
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
  // The size has not changed since the last call, so this one checks only the second argument:
  // true makes a hidden control visible.
  centre.Apply(narrow.dialog, true);
  EXPECT_NE(narrow.centred.GetStyle() & WS_VISIBLE, 0u);
}

TEST(OwnerDrawn, ButtonFramesAndTexts) {
  CClrButton button;
  button.Create(L"Import", BS_OWNERDRAW, RECT{0, 0, 80, 24}, nullptr, 7);
  button.SetAllColors(0x800000, 0xEEEEEE, 0x123456);
  // Called after SetAllColors on purpose: it must replace the 0x123456 set there, which is why the
  // test has to assign the disabled face again before drawing.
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
  // The face is filled before anything else, so the first recorded operation carries the disabled
  // face colour.
  EXPECT_EQ(dc.ops().front().color, 0x123456u);
  std::vector<PaintOp> texts;
  for (const PaintOp& op : dc.ops())
    if (op.kind == PaintOp::Kind::Text) texts.push_back(op);
  ASSERT_EQ(texts.size(), 2u) << "disabled text is drawn twice, embossed";
  EXPECT_EQ(texts[0].color, 0xFFFFFFu);
  EXPECT_EQ(texts[1].color, 0x808080u);
  // The grey copy comes second and lies over the white one, shifted one pixel to the left; the
  // offset between the two gives the embossed look.
  EXPECT_EQ(texts[1].rect.left, -1);

  // The recorder keeps adding to its list, so it is emptied here; otherwise the index 2 below
  // would point into the disabled drawing.
  dc.clearOps();
  item.itemState = ODS_FOCUS;
  button.DrawItem(&item);
  const auto& ops = dc.ops();
  EXPECT_EQ(ops[2].color, 0u) << "a focused button has a black outer frame";
  ASSERT_EQ(ops.back().kind, PaintOp::Kind::FocusRect);
  // The focus rectangle comes last and is inset by 4 pixels on either side: 0 + 4 = 4 and 80 - 4 =
  // 76.
  EXPECT_EQ(ops.back().rect.left, 4);
  EXPECT_EQ(ops.back().rect.right, 76);
  button.DestroyWindow();
}

// Records the id that a clicked link sends in wParam. TRUE marks the message as handled;
// everything else must go on to CDialog, or the dialog's own message handling would stop.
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
// The script line "window 3001" refers to this id, and "click 1201" to the control above, so the
// numbers must change together.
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
  // The position decides: x = 5 lies on the link and takes the capture, x = 500 lies beyond its
  // right edge and gives it up.
  link.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(500, 5));
  EXPECT_FALSE(link.mouseCaptured);
  nw::ui::ScriptedDriver driver{"window 3001", "click 1201"};
  // The driver has to be installed before the idle loop runs, since the scripted click is carried
  // out from there.
  nw::ui::ScopedUiDriver installed(driver);
  nw::ui::runIdleUntilQuiet();
  driver.finish();
  EXPECT_EQ(parent.clickedId, 1201);
  // The click has also switched the link from the link colour checked earlier to the visited
  // colour.
  EXPECT_EQ(link.CurrentTextColor(), 0x0000AAu);
  // The order matters: the text is set while the tooltip is disabled, so it is dropped and not
  // kept for later.
  link.EnableToolTip(false);
  link.SetToolTipText(L"ignored");
  EXPECT_TRUE(link.toolTipText.IsEmpty());
  parent.DestroyWindow();
}

TEST(OwnerDrawn, LinksOpenOnlyWebAndMailAddresses) {
  // Without a display the shell's "open" fails quietly: an allowed address reaches it and
  // gives false with no message; any other address is refused with a message box.
  unsetenv("DISPLAY");
  // Either variable could lead to a running desktop, so both go. They are removed for the whole
  // process, not only for this test.
  unsetenv("WAYLAND_DISPLAY");
  CHyperLink link;
  // The upper-case address shows that the scheme is compared without regard to case.
  for (const wchar_t* allowed : {L"https://example.org/help", L"HTTP://example.org", L"mailto:support@example.org"}) {
    nw::ui::ScriptedDriver driver{};
    nw::ui::ScopedUiDriver installed(driver);
    // OpenUrl gives false for allowed and refused addresses alike, so the return value cannot tell
    // them apart. The script does: it is empty here and holds one message box in the loop below.
    EXPECT_FALSE(link.OpenUrl(allowed)) << allowed;
    driver.finish();
  }
  // The entry with a leading blank is refused too, although its scheme is an allowed one: the
  // address is not trimmed before the comparison.
  for (const wchar_t* refused : {L"file:///etc/passwd", L"/usr/bin/xterm", L"C:\\tools\\run.exe", L"javascript:alert(1)",
                                 L" https://example.org", L"\\\\server\\share"}) {
    nw::ui::ScriptedDriver driver{"msgbox ok \"was not opened\""};
    nw::ui::ScopedUiDriver installed(driver);
    EXPECT_FALSE(link.OpenUrl(refused)) << refused;
    driver.finish();
  }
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
  // The first 39 letters and the blank make 40 characters, which is where the tooltip text is
  // expected to break further down.
  list.SetItemText(0, 1, CString(L'a', 39) + L" tail text");

  // Plays the two custom draw stages for one cell, first the row and then the column, and returns
  // the final colours with the bold flag. The returned struct still points to the local record
  // through its hdc, so callers may read only the colours.
  auto paint = [&](int row, int column, UINT state = 0) {
    nw::ui::PaintRecord record;
    NMLVCUSTOMDRAW draw;
    draw.nmcd.hdc = reinterpret_cast<HDC>(&record);
    draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
    draw.nmcd.uItemState = state;
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    LRESULT result = 0;
    list.OnCustomDraw(&draw.nmcd.hdr, &result);
    // The same struct goes into the second stage, so the column step starts from what the row step
    // has set.
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
    draw.iSubItem = column;
    list.OnCustomDraw(&draw.nmcd.hdr, &result);
    return std::make_pair(draw, record.bold);
  };
  EXPECT_EQ(paint(0, 0).first.clrTextBk, 0xF9F7F0u);
  EXPECT_EQ(paint(1, 0).first.clrTextBk, 0xEFE8E5u);
  // One entry for row 1 is enough to end the alternation for the whole list; row 0 has no entry
  // and falls back to the default.
  list.rowBackColors[1] = 0x0000FF;
  EXPECT_EQ(paint(0, 0).first.clrTextBk, list.defaultBackColor) << "rows no longer alternate";
  list.columnBackColors[1] = 0x00FF00;
  // Row 1 is red and column 1 is green, so this cell has both colours to choose from.
  EXPECT_EQ(paint(1, 1).first.clrTextBk, 0x00FF00u) << "the column colour wins";
  list.columnTextColors[1] = 0x112233;
  EXPECT_EQ(paint(0, 0).first.clrText, 0u);
  // Column 1 still has its green entry, so this also shows that the selection colour goes before
  // the column colour.
  EXPECT_EQ(paint(2, 1, CDIS_SELECTED).first.clrTextBk, 0xFFC8C8u);
  list.boldRows[2] = 1;
  EXPECT_TRUE(paint(2, 0).second);
  EXPECT_NE(nw::ui::renderWindow(host).find(L"bold"), std::wstring::npos) << nw::ui::renderWindow(host);

  // The id is row * 1000 + column: 2 * 1000 + 1 = 2001.
  EXPECT_EQ(CListCtrl_ToolTip::ToolIdForCell(2, 1), 2001);
  EXPECT_EQ(list.ToolTipTextForCell(0, 1), CString(L'a', 39) + L" \r\ntail text");
  // Row 9 does not exist, and the answer is an empty text.
  EXPECT_EQ(list.ToolTipTextForCell(9, 0), CString());
  // Without a blank there is no place to break, so even 100 characters stay on one line.
  EXPECT_EQ(CListCtrl_ToolTip::WrapToolTipText(CString(L'b', 100)), CString(L'b', 100));
  host.DestroyWindow();
}

// A 200 x 76 list: a 20-pixel header, rows of 17 (three per page), two rows, columns of 60,
// 300 and 40 pixels.
struct BandSample {
  ListHost host;
  CListCtrl_ToolTip list;
  BandSample() {
    host.Create(kListTemplate);
    list.SubclassDlgItem(1300, &host);
    // Sets the size in pixels, so the expected rectangles do not depend on how the template's
    // dialog units are converted.
    list.MoveWindow(0, 0, 200, 76);
    list.InsertColumn(0, L"A", LVCFMT_LEFT, 60);
    list.InsertColumn(1, L"B", LVCFMT_LEFT, 300);
    list.InsertColumn(2, L"C", LVCFMT_LEFT, 40);
    list.InsertItem(0, L"x");
    list.InsertItem(1, L"y");
  }
  // The body runs before the members are destroyed, so the window goes while `list`, which is
  // attached to it, still exists.
  ~BandSample() { host.DestroyWindow(); }
  // Returns every recorded operation in drawing order, whatever its kind, so an unexpected extra
  // one makes the comparison fail. The message is expected to answer 0 even though the list has
  // painted.
  std::vector<std::pair<RECT, COLORREF>> erase() {
    CDC dc;
    EXPECT_EQ(list.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.recordingHandle())), 0);
    std::vector<std::pair<RECT, COLORREF>> fills;
    for (const PaintOp& op : dc.ops()) fills.emplace_back(op.rect, op.color);
    return fills;
  }
};

// RECT has no comparison of its own, so the four sides are compared one by one. Lists of different
// length are unequal, and the order counts because later fills cover earlier ones.
bool sameFills(const std::vector<std::pair<RECT, COLORREF>>& got, const std::vector<std::pair<RECT, COLORREF>>& want) {
  return std::equal(got.begin(), got.end(), want.begin(), want.end(), [](const auto& a, const auto& b) {
    return a.first.left == b.first.left && a.first.top == b.first.top && a.first.right == b.first.right &&
           a.first.bottom == b.first.bottom && a.second == b.second;
  });
}

TEST(ColoredList, ErasingPaintsTheRowsPerPageAsBands) {
  // `even` and `deflt` have the same value, so the first two cases differ in the colour of the
  // first, full-size fill and in the odd bands.
  constexpr COLORREF even = 0xF9F7F0, odd = 0xEFE8E5, deflt = 0xF9F7F0, red = 0x0000FF, green = 0x00FF00;
  struct Case {
    const char* what;
    std::map<int, COLORREF> rows, columns;
    int scroll;
    std::vector<std::pair<RECT, COLORREF>> fills;
  };
  // Rows past the two items continue by the row height: bands 2 and 3 fill the empty part.
  const std::vector<std::pair<RECT, COLORREF>> alternating = {
      {{0, 20, 200, 37}, even}, {{0, 37, 200, 54}, odd}, {{0, 54, 200, 71}, even}, {{0, 71, 200, 88}, odd}};
  // Puts the full-size fill and the column fill, if there is one, in front of the row bands, which
  // is the order they are painted in.
  auto after = [](std::vector<std::pair<RECT, COLORREF>> first, const std::vector<std::pair<RECT, COLORREF>>& rest) {
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
  };
  // Three rows per page give four bands; the last runs from 20 + 3 * 17 = 71 to 88, past the
  // bottom at 76. Column 1 covers 60 to 360 and is cut at 201, one past the width. Scrolled by 100
  // it covers -40 to 260 and becomes 0 to 201, while column 0 ends at -40 and gets no fill.
  const Case cases[] = {
      {"no colours: alternating bands", {}, {}, 0, after({{{0, 0, 200, 76}, odd}}, alternating)},
      {"a row colour: that band, the rest the default", {{1, red}}, {}, 0,
       {{{0, 0, 200, 76}, deflt}, {{0, 20, 200, 37}, deflt}, {{0, 37, 200, 54}, red}, {{0, 54, 200, 71}, deflt},
        {{0, 71, 200, 88}, deflt}}},
      {"a column colour, clipped to the view", {}, {{1, green}}, 0,
       after({{{0, 0, 200, 76}, odd}, {{60, 0, 201, 76}, green}}, alternating)},
      {"scrolled into the middle of a wide column", {}, {{1, green}}, 100,
       after({{{0, 0, 200, 76}, odd}, {{0, 0, 201, 76}, green}}, alternating)},
      {"a column scrolled out of the view", {}, {{0, green}}, 100, after({{{0, 0, 200, 76}, odd}}, alternating)},
  };
  for (const Case& c : cases) {
    // A new list for each case, so that colours and scroll position do not carry over.
    BandSample sample;
    sample.list.rowBackColors = c.rows;
    sample.list.columnBackColors = c.columns;
    sample.list.Scroll(SIZE{c.scroll, 0});
    EXPECT_TRUE(sameFills(sample.erase(), c.fills)) << c.what;
  }
}

TEST(ColoredList, TooltipFollowsTheCellUnderTheMouse) {
  BandSample sample;
  CListCtrl_ToolTip& list = sample.list;
  EXPECT_FALSE(list.GetToolTips()->isActive()) << "the list's own tooltip is off";
  EXPECT_TRUE((list.GetExtendedStyle() & LVS_EX_FULLROWSELECT) != 0);
  list.SetItemText(0, 1, CString(L'a', 39) + L" tail text");

  // x = 70 lies in column 1 (60 to 360) and y = 25 in row 0 (20 to 37), so the id is 0 * 1000 + 1.
  nw::ui::ShownToolTip tip = nw::ui::hoverAt(list, POINT{70, 25});
  EXPECT_TRUE(tip.visible);
  EXPECT_EQ(tip.id, 1u);
  EXPECT_EQ(tip.lines, (std::vector<std::wstring>{std::wstring(39, L'a') + L" ", L"tail text"}));
  tip = nw::ui::hoverAt(list, POINT{10, 40});
  EXPECT_EQ(tip.id, 1000u) << "another cell of another row";
  EXPECT_EQ(tip.text, L"y");
  EXPECT_FALSE(nw::ui::hoverAt(list, POINT{70, 40}).visible) << "an empty cell";
  // y = 60 falls into the third band, 54 to 71, which is painted but has no item.
  EXPECT_FALSE(nw::ui::hoverAt(list, POINT{10, 60}).visible) << "below the items";
  EXPECT_FALSE(nw::ui::hoverAt(list, POINT{10, 5}).visible) << "on the header";

  // The ANSI request gets the same text as UTF-8.
  list.SetItemText(1, 0, L"\u00e9t\u00e9");
  // Moves the tooltip to row 1, column 0 before the request for the same cell, id 1000, is sent by
  // hand.
  nw::ui::hoverAt(list, POINT{10, 40});
  NMTTDISPINFOA ansi;
  ansi.hdr.hwndFrom = nw::ui::threadToolTip().GetSafeHwnd();
  ansi.hdr.idFrom = 1000;
  ansi.hdr.code = TTN_NEEDTEXTA;
  list.SendMessage(WM_NOTIFY, 1000, reinterpret_cast<LPARAM>(&ansi));
  ASSERT_NE(ansi.lpszText, nullptr);
  EXPECT_STREQ(ansi.lpszText, "\xC3\xA9t\xC3\xA9");
  // The tooltip belongs to the thread and not to this list, so the width limit is taken off again
  // for whatever uses it next.
  nw::ui::threadToolTip().SetMaxTipWidth(-1);
}

}  // namespace
