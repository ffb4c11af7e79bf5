// The report list's fixed layout: item, sub-item and header rectangles, hit tests, scrolling.
#include <gtest/gtest.h>

#include "platform/ui/afxcmn.h"
#include "platform/ui/afxwin.h"

// Found by argument lookup, so they live beside RECT.
static bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

static std::ostream& operator<<(std::ostream& out, const RECT& r) {
  return out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

// 200 x 76 pixels: a 20-pixel header, then three whole rows of 17 and part of a fourth; five
// rows and columns of 50, 80 and 100 pixels (230 in all, wider than the list).
struct Sample {
  CWnd parent;
  CListCtrl list;
  explicit Sample(DWORD extendedStyle = 0) {
    parent.Create(L"Dialog", L"Host", WS_POPUP, RECT{100, 50, 400, 300}, nullptr, 0);
    list.Create(LVS_REPORT | WS_CHILD | WS_VISIBLE, RECT{10, 20, 210, 96}, &parent, 1300);
    list.SetExtendedStyle(extendedStyle);
    list.InsertColumn(0, L"Name", LVCFMT_LEFT, 50);
    list.InsertColumn(1, L"Value", LVCFMT_LEFT, 80);
    list.InsertColumn(2, L"Note", LVCFMT_LEFT, 100);
    for (int i = 0; i < 5; ++i) list.InsertItem(i, L"row");
  }
};

TEST(ListGeometry, ItemSubItemAndHeaderRectangles) {
  struct Case {
    const char* what;
    DWORD extendedStyle;
    int row, subItem, area;  // subItem -1: GetItemRect, -2: the header item `row`
    BOOL ok;
    RECT rect;
  };
  const Case cases[] = {
      {"row bounds span every column", 0, 1, -1, LVIR_BOUNDS, TRUE, {0, 37, 230, 54}},
      {"label fills column 0", 0, 1, -1, LVIR_LABEL, TRUE, {0, 37, 50, 54}},
      {"no item images: empty icon part", 0, 1, -1, LVIR_ICON, TRUE, {0, 37, 0, 54}},
      {"check boxes take 16 pixels", LVS_EX_CHECKBOXES, 1, -1, LVIR_LABEL, TRUE, {16, 37, 50, 54}},
      {"selection bounds: the label", 0, 0, -1, LVIR_SELECTBOUNDS, TRUE, {0, 20, 50, 37}},
      {"full-row selection bounds", LVS_EX_FULLROWSELECT, 0, -1, LVIR_SELECTBOUNDS, TRUE, {0, 20, 230, 37}},
      {"a sub-item's cell", 0, 2, 2, LVIR_BOUNDS, TRUE, {130, 54, 230, 71}},
      {"a sub-item's label is its cell", 0, 2, 1, LVIR_LABEL, TRUE, {50, 54, 130, 71}},
      {"sub-item 0's bounds: the whole row", 0, 2, 0, LVIR_BOUNDS, TRUE, {0, 54, 230, 71}},
      {"row past the end", 0, 5, -1, LVIR_BOUNDS, FALSE, {}},
      {"column past the end", 0, 0, 3, LVIR_BOUNDS, FALSE, {}},
      {"header item", 0, 2, -2, 0, TRUE, {130, 0, 230, 20}},
      {"header item past the end", 0, 3, -2, 0, FALSE, {}},
  };
  for (const Case& c : cases) {
    Sample sample(c.extendedStyle);
    RECT rect{};
    const BOOL ok = c.subItem == -1   ? sample.list.GetItemRect(c.row, &rect, static_cast<UINT>(c.area))
                    : c.subItem == -2 ? sample.list.GetHeaderCtrl()->GetItemRect(c.row, &rect)
                                      : sample.list.GetSubItemRect(c.row, c.subItem, c.area, rect);
    EXPECT_EQ(ok, c.ok) << c.what;
    if (c.ok) {
      EXPECT_EQ(rect, c.rect) << c.what;
    }
  }
}

// Rows are tall enough for the small image list's pictures (a 16-pixel list leaves 17), and hit
// tests and the page follow them.
TEST(ListGeometry, RowsHoldTheSmallImages) {
  Sample sample;
  CImageList small, large;
  small.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
  large.Create(32, 32, ILC_COLOR32 | ILC_MASK, 1, 1);
  RECT rect{};
  sample.list.SetImageList(&small, LVSIL_SMALL);
  ASSERT_TRUE(sample.list.GetItemRect(1, &rect, LVIR_BOUNDS));
  EXPECT_EQ(rect, (RECT{0, 37, 230, 54}));
  sample.list.SetImageList(&large, LVSIL_SMALL);
  ASSERT_TRUE(sample.list.GetItemRect(1, &rect, LVIR_BOUNDS));
  EXPECT_EQ(rect, (RECT{0, 53, 230, 86}));
  EXPECT_EQ(sample.list.GetCountPerPage(), 1);
  LVHITTESTINFO hit{};
  hit.pt = POINT{5, 60};
  EXPECT_EQ(sample.list.HitTest(&hit), 1);
  sample.list.SetImageList(nullptr, LVSIL_SMALL);
  ASSERT_TRUE(sample.list.GetItemRect(1, &rect, LVIR_BOUNDS));
  EXPECT_EQ(rect, (RECT{0, 37, 230, 54}));
}

TEST(ListGeometry, HitTests) {
  struct Case {
    const char* what;
    DWORD extendedStyle;
    POINT pt;
    bool subItems;
    UINT flags;
    int row, column;
  };
  const Case cases[] = {
      {"a label", 0, {5, 40}, false, LVHT_ONITEMLABEL, 1, 0},
      {"a cell", 0, {60, 40}, true, LVHT_ONITEMLABEL, 1, 1},
      {"a sub-item without full-row selection", 0, {60, 40}, false, LVHT_NOWHERE, -1, 0},
      {"a sub-item with full-row selection", LVS_EX_FULLROWSELECT, {60, 40}, false, LVHT_ONITEMLABEL, 1, 0},
      {"a check box", LVS_EX_CHECKBOXES, {5, 40}, true, LVHT_ONITEMSTATEICON, 1, 0},
      {"the header", 0, {5, 5}, true, LVHT_NOWHERE, -1, -1},
      {"a part-visible row", 0, {5, 74}, true, LVHT_ONITEMLABEL, 3, 0},
      {"below the client area", 0, {5, 80}, true, LVHT_BELOW, -1, -1},
      {"left of it", 0, {-1, 30}, true, LVHT_TOLEFT, -1, -1},
      {"above and right of it", 0, {205, -3}, true, LVHT_ABOVE | LVHT_TORIGHT, -1, -1},
  };
  for (const Case& c : cases) {
    Sample sample(c.extendedStyle);
    LVHITTESTINFO info;
    info.pt = c.pt;
    const int row = c.subItems ? sample.list.SubItemHitTest(&info) : sample.list.HitTest(&info);
    EXPECT_EQ(row, c.row) << c.what;
    EXPECT_EQ(info.iItem, c.row) << c.what;
    EXPECT_EQ(info.flags, c.flags) << c.what;
    EXPECT_EQ(info.iSubItem, c.column) << c.what;
    LVHITTESTINFO byMessage;
    byMessage.pt = c.pt;
    EXPECT_EQ(sample.list.SendMessage(c.subItems ? LVM_SUBITEMHITTEST : LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&byMessage)),
              c.row)
        << c.what;
  }
  Sample narrow;
  narrow.list.SetColumnWidth(2, 20);
  LVHITTESTINFO pastColumns;
  pastColumns.pt = POINT{160, 40};
  EXPECT_EQ(narrow.list.SubItemHitTest(&pastColumns), -1);
  EXPECT_EQ(pastColumns.flags, LVHT_NOWHERE);
}

TEST(ListGeometry, ScrollingMovesRowsAndColumns) {
  Sample sample;
  CListCtrl& list = sample.list;
  EXPECT_EQ(list.GetCountPerPage(), 3);
  SCROLLINFO info;
  ASSERT_TRUE(list.GetScrollInfo(SB_VERT, &info));
  EXPECT_EQ(info.nMax, 4);
  EXPECT_EQ(info.nPage, 3u);

  list.Scroll(SIZE{0, 34});
  EXPECT_EQ(list.GetTopIndex(), 2);
  list.Scroll(SIZE{0, 1000});
  EXPECT_EQ(list.GetTopIndex(), 2) << "no further than the last page";
  RECT rect;
  list.GetItemRect(2, &rect, LVIR_BOUNDS);
  EXPECT_EQ(rect.top, 20);
  list.EnsureVisible(0, FALSE);
  EXPECT_EQ(list.GetTopIndex(), 0);
  list.EnsureVisible(4, FALSE);
  EXPECT_EQ(list.GetTopIndex(), 2);

  list.Scroll(SIZE{50, 0});
  ASSERT_TRUE(list.GetScrollInfo(SB_HORZ, &info));
  EXPECT_EQ(info.nMin, 0);
  EXPECT_EQ(info.nMax, 230);
  EXPECT_EQ(info.nPage, 200u);
  EXPECT_EQ(info.nPos, 30) << "no further than the columns' right edge";
  EXPECT_EQ(list.GetScrollPos(SB_HORZ), 30);
  list.GetSubItemRect(2, 1, LVIR_BOUNDS, rect);
  EXPECT_EQ(rect, (RECT{20, 20, 100, 37}));
  list.GetHeaderCtrl()->GetItemRect(1, &rect);
  EXPECT_EQ(rect, (RECT{50, 0, 130, 20})) << "header items do not scroll";
  LVHITTESTINFO hit;
  hit.pt = POINT{25, 25};
  EXPECT_EQ(list.SubItemHitTest(&hit), 2);
  EXPECT_EQ(hit.iSubItem, 1);

  list.DeleteAllItems();
  EXPECT_EQ(list.GetTopIndex(), 0);
  CWnd plain;
  EXPECT_FALSE(plain.GetScrollInfo(SB_VERT, &info));
}

TEST(ListGeometry, AutomaticColumnWidths) {
  Sample sample;
  sample.list.SetItemText(3, 1, L"abcdefghij");  // 10 characters of 7.8 pixels
  sample.list.SetColumnWidth(1, LVSCW_AUTOSIZE);
  EXPECT_EQ(sample.list.GetColumnWidth(1), 78 + 12);
  sample.list.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
  EXPECT_EQ(sample.list.GetColumnWidth(0), 31 + 12) << "the heading \"Name\" is wider than \"row\"";
  sample.list.SetColumnWidth(2, 10);
  sample.list.SetColumnWidth(2, LVSCW_AUTOSIZE_USEHEADER);
  EXPECT_EQ(sample.list.GetColumnWidth(2), 200 - 43 - 90) << "the last column fills the rest";
}

TEST(ListGeometry, ScreenAndClientCoordinates) {
  Sample sample;
  POINT point{5, 7};
  sample.list.ClientToScreen(&point);
  EXPECT_EQ(point.x, 115);
  EXPECT_EQ(point.y, 77);
  sample.list.ScreenToClient(&point);
  EXPECT_EQ(point.x, 5);
  EXPECT_EQ(point.y, 7);
  SetCursorPos(-3, 260);
  const CPoint packed(GetMessagePos());
  EXPECT_EQ(packed.x, -3);
  EXPECT_EQ(packed.y, 260);
}

}  // namespace
