// The owner-drawn list header: colours by display position with the silver and white defaults,
// vertical columns from the chosen position on, wrapped text centred, the notice after each
// item; and the solid-brush cache handing out one brush per colour.
#include <gtest/gtest.h>

#include "autocad/reports/headerctrlex.h"
#include "autocad/reports/solidbrushcache.h"
#include "platform/ui/messageloop.h"
#include "platform/ui/paintdc.h"

namespace {

// Counts the notices and still passes each message on, so the window otherwise behaves as usual.
class Notified : public CWnd {
 public:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message == CHeaderCtrlEx::kItemDrawnMessage) ++notices;
    return CWnd::OnWndMsg(message, wParam, lParam, result);
  }
  int notices = 0;
};

struct Drawn {
  COLORREF fill = 0;
  COLORREF textColour = 0;
  RECT textRect{};
  UINT format = 0;
  int texts = 0;
};

// Draws one header item into a recording device context and sums up the recorded operations. If
// several fills or texts were recorded, the last one wins, while texts counts them.
Drawn DrawColumn(CHeaderCtrlEx& header, int column, RECT item) {
  CDC dc;
  DRAWITEMSTRUCT draw;
  draw.itemID = static_cast<UINT>(column);
  draw.hDC = dc.recordingHandle();
  draw.rcItem = item;
  header.DrawItem(&draw);
  Drawn drawn;
  for (const PaintOp& op : dc.ops()) {
    if (op.kind == PaintOp::Kind::FillRect) drawn.fill = op.color;
    if (op.kind == PaintOp::Kind::Text) {
      drawn.textColour = op.color;
      drawn.textRect = op.rect;
      drawn.format = op.format;
      ++drawn.texts;
    }
  }
  EXPECT_EQ(dc.selectedFont(), nullptr) << "the system font is selected back";
  return drawn;
}

TEST(HeaderCtrlEx, ColoursVerticalColumnsAndNotices) {
  CListCtrl list;
  ASSERT_TRUE(list.Create(LVS_REPORT, RECT{0, 0, 400, 200}, nullptr, 1));
  list.InsertColumn(0, L"Drawing name with many words", LVCFMT_LEFT, 60);
  list.InsertColumn(1, L"Layers", LVCFMT_LEFT, 20);
  list.InsertColumn(2, L"Styles", LVCFMT_LEFT, 20);
  CHeaderCtrlEx header(list);
  // The lists are shorter than the three columns on purpose: column 2 lies beyond both and must
  // fall back to the defaults. COLORREF keeps red in the lowest byte, so these are red and green.
  header.backColours = {0x0000FF, 0x00FF00};
  header.textColours = {0x000000};
  Notified notified;
  ASSERT_TRUE(notified.Create(nullptr, L"notified", 0, RECT{0, 0, 10, 10}, nullptr, 0));
  header.notifyWindow = notified.GetSafeHwnd();

  const RECT item{0, 0, 60, 80};
  Drawn first = DrawColumn(header, 0, item);
  EXPECT_EQ(first.fill, 0x0000FFu);
  EXPECT_EQ(first.textColour, 0x000000u);
  EXPECT_EQ(first.format, DT_CENTER | DT_BOTTOM | DT_WORDBREAK) << "default: every column horizontal";
  EXPECT_GT(first.textRect.top, 0) << "wrapped text is centred vertically";
  EXPECT_EQ(first.textRect.right, 59) << "one pixel inside the item";

  Drawn third = DrawColumn(header, 2, RECT{80, 0, 100, 80});
  EXPECT_EQ(third.fill, CHeaderCtrlEx::kDefaultBackColour) << "beyond the colour list: silver";
  EXPECT_EQ(third.textColour, CHeaderCtrlEx::kDefaultTextColour) << "and white";
  EXPECT_EQ(third.format, DT_CENTER | DT_BOTTOM | DT_WORDBREAK);

  // Columns from position 1 on now turn vertical, while position 0 keeps the format it had.
  header.firstVerticalColumn = 1;
  EXPECT_EQ(DrawColumn(header, 0, item).format, DT_CENTER | DT_BOTTOM | DT_WORDBREAK) << "position 0 stays";
  // The text rectangle is upside down, its top below its bottom, because the text runs upwards.
  // For this item it starts at the bottom edge, 80, ends 10 pixels above the top edge, at -10, and
  // its left is 10 pixels past the right edge, at 90.
  Drawn vertical = DrawColumn(header, 1, RECT{60, 0, 80, 80});
  EXPECT_EQ(vertical.format, DT_WORDBREAK);
  EXPECT_EQ(vertical.textRect.top, 80) << "runs upwards from the bottom edge";
  EXPECT_EQ(vertical.textRect.bottom, -10);
  EXPECT_EQ(vertical.textRect.left, 90);

  // The notices are counted after the message loop has run, so that waiting ones are delivered.
  // Four items were drawn above, which gives four.
  nw::ui::runIdleUntilQuiet();
  EXPECT_EQ(notified.notices, 4);
  notified.DestroyWindow();
}

TEST(SolidBrushCache, SameColourSameBrushOneGdiObject) {
  // Other tests may have created brushes already, so the count is compared with its value here. It
  // is read again before the second colour is requested, since that may add a brush.
  const int before = nw::ui::createdBrushCount();
  HBRUSH brush = GetCachedSolidBrush(0x123456);
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(GetCachedSolidBrush(0x123456), brush);
  EXPECT_EQ(nw::ui::createdBrushCount(), before + 1);
  EXPECT_NE(GetCachedSolidBrush(0x654321), brush);
  COLORREF colour = 0;
  ASSERT_TRUE(nw::ui::brushColor(brush, colour));
  EXPECT_EQ(colour, 0x123456u);
}

}  // namespace
