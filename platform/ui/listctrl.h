// CListCtrl: a list view in report view: columns, rows with sub-item texts, item data, check
// boxes (LVS_EX_CHECKBOXES, kept as state image 1 = unchecked, 2 = checked), selection and
// focus states, sorting with a callback.
//
// Every state change (selection, focus, check), by the user or the program, sends
// LVN_ITEMCHANGED to the parent, as Windows does; LVS_SINGLESEL keeps one row selected. User
// clicks select as Windows does (ctrl toggles, shift selects a range) and then send NM_CLICK or
// NM_DBLCLK with the row, column and held keys; a header click sends LVN_COLUMNCLICK; label
// edits (LVS_EDITLABELS) send LVN_BEGINLABELEDIT and LVN_ENDLABELEDIT, and the label changes only
// when the parent answers TRUE. The text rendering runs NM_CUSTOMDRAW (to the parent, reflected
// to the control first) through its stages and shows the text and background colours and bold
// rows that the handler chose. Indexes out of range give -1 or FALSE.
//
// Geometry (report view, client coordinates, deterministic): the header on top, headerHeight
// tall (0 with LVS_NOCOLUMNHEADER); below it rows of rowHeight (tall enough for the small image
// list's pictures), the top index's row first;
// columns side by side in index order from x = -(horizontal scroll position). Column 0 begins
// with a 16-pixel state icon when LVS_EX_CHECKBOXES is set; the icon part is empty and the label
// fills the rest of the column (a snapshot draws a row's picture, rowPicture, at the start of its
// label). Scrolling: vertical by rows (range
// 0 .. rows - 1, page = rows per page, position = top index), horizontal by pixels (range 0 ..
// total column width, page = client width). Scroll bars take no room from the client area.
// The list's own tooltip (GetToolTips) keeps only whether it is active: no label tips show.
#pragma once

#include <vector>

#include "platform/ui/imagelist.h"
#include "platform/ui/paintdc.h"
#include "platform/ui/tooltip.h"
#include "platform/ui/wnd.h"

class CListCtrl;

namespace nw::ui {
// What a list's custom drawing chose for one cell: its text and background colours (CLR_DEFAULT:
// the list's own) and whether it is bold.
struct ListCellLook {
  COLORREF text = CLR_DEFAULT;
  COLORREF back = CLR_DEFAULT;
  bool bold = false;
  // The custom drawing took the selected state off the row's cells (CDIS_SELECTED cleared), so
  // the list paints them in these colours instead of its highlight.
  bool ownSelection = false;
  bool operator==(const ListCellLook&) const = default;
};
}  // namespace nw::ui

// Header items (HDM_GETITEM): the column's text and display position. Columns are not
// reordered here, so an item's display position is its index.
constexpr UINT HDI_WIDTH = 0x0001;
constexpr UINT HDI_TEXT = 0x0002;
constexpr UINT HDI_FORMAT = 0x0004;
constexpr UINT HDI_ORDER = 0x0080;
constexpr int HDF_OWNERDRAW = 0x8000;
struct HDITEMW {
  UINT mask = 0;
  int cxy = 0;
  LPWSTR pszText = nullptr;
  int cchTextMax = 0;
  int fmt = 0;
  int iOrder = 0;
};
using HDITEM = HDITEMW;

// The header of a report list: its items are the list's columns. It is a view of the list and
// has no window of its own here.
class CHeaderCtrl : public CWnd {
 public:
  explicit CHeaderCtrl(const CListCtrl& list) : list_(list) {}
  int GetItemCount() const;
  // The column's rectangle in the header's own coordinates, which horizontal scrolling does not
  // move: x from the sum of the widths before it, y from 0 to the header height. FALSE for a
  // column that is not there.
  BOOL GetItemRect(int index, LPRECT rect) const;
  // The masked fields of a column (HDI_TEXT copies at most cchTextMax - 1 characters and a
  // zero); FALSE for a column that is not there.
  BOOL GetItem(int index, HDITEM* item) const;
  // Owner drawing of one item; the base draws nothing.
  virtual void DrawItem(LPDRAWITEMSTRUCT drawItem) {}

 private:
  const CListCtrl& list_;
};

struct POSITION__;
using POSITION = POSITION__*;
using PFNLVCOMPARE = int (*)(LPARAM, LPARAM, LPARAM);

class CListCtrl : public CWnd {
 public:
  CListCtrl() : header_(*this) {}
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  using CWnd::Create;

  int InsertColumn(int column, LPCTSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
  BOOL DeleteColumn(int column);
  int columnCount() const { return static_cast<int>(state_.columns.size()); }
  std::wstring columnHeading(int column) const;
  // The column's LVCFMT_ alignment (LVCFMT_LEFT for an unknown column).
  int columnFormat(int column) const;
  // LVSCW_AUTOSIZE fits the widest cell text, LVSCW_AUTOSIZE_USEHEADER the heading too (the
  // last column then fills the rest of the client width). A negative width otherwise is 0.
  BOOL SetColumnWidth(int column, int width);
  int GetColumnWidth(int column) const;

  int InsertItem(int index, LPCTSTR text);
  int InsertItem(int index, LPCTSTR text, int image);
  int InsertItem(const LVITEM* item);
  BOOL SetItem(const LVITEM* item);
  BOOL GetItem(LVITEM* item) const;
  BOOL DeleteItem(int index);
  BOOL DeleteAllItems();
  int GetItemCount() const { return static_cast<int>(state_.rows.size()); }
  BOOL SetItemText(int index, int subItem, LPCTSTR text);
  std::wstring GetItemText(int index, int subItem) const;
  int GetItemText(int index, int subItem, LPTSTR buffer, int length) const;
  BOOL SetItemData(int index, DWORD_PTR data);
  DWORD_PTR GetItemData(int index) const;
  BOOL SetItemState(int index, UINT state, UINT mask);
  UINT GetItemState(int index, UINT mask) const;
  BOOL SetCheck(int index, BOOL check = TRUE);
  BOOL GetCheck(int index) const;
  int GetNextItem(int start, int flags) const;
  POSITION GetFirstSelectedItemPosition() const;
  int GetNextSelectedItem(POSITION& position) const;
  UINT GetSelectedCount() const;
  int GetSelectionMark() const { return state_.selectionMark; }
  int SetSelectionMark(int index);
  // Orders the rows by `compare(dataA, dataB, sortData)` (< 0: A first); equal rows keep their
  // order. Selection and data move with their rows.
  BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR sortData);
  DWORD SetExtendedStyle(DWORD style);
  DWORD GetExtendedStyle() const { return state_.extendedStyle; }
  // Scrolls so that the row is fully visible; FALSE for a row that is not there.
  BOOL EnsureVisible(int index, BOOL partialOk);
  BOOL RedrawItems(int first, int last) { return TRUE; }
  int GetTopIndex() const { return state_.topIndex; }
  // Rows that fit fully below the header (also when fewer rows exist).
  int GetCountPerPage() const;
  // Scrolls by size.cx pixels and size.cy pixels' worth of whole rows, kept within the ranges.
  BOOL Scroll(SIZE size);
  // Row heights and header height in pixels (defaults 17 and 20); for the tests' fixed layouts.
  void setRowLayout(int rowHeight, int headerHeight);
  // The row height, or one pixel more than the small image list's pictures when they are taller.
  int rowHeight() const;
  int headerHeight() const;
  // LVIR_BOUNDS: the whole row; LVIR_ICON: column 0's (empty) icon part; LVIR_LABEL: column
  // 0 after the icons; LVIR_SELECTBOUNDS: the label, or the whole row with full-row selection.
  // FALSE for a row that is not there or another code.
  BOOL GetItemRect(int index, LPRECT rect, UINT code) const;
  // The cell of a sub-item; sub-item 0 with LVIR_BOUNDS is the whole row, as Windows has it.
  BOOL GetSubItemRect(int index, int subItem, int area, RECT& rect) const;
  // The upper left corner of the row.
  BOOL GetItemPosition(int index, LPPOINT point) const;
  CHeaderCtrl* GetHeaderCtrl() { return &header_; }
  const CHeaderCtrl* GetHeaderCtrl() const { return &header_; }
  // An owner-drawn header subclassed over the list's header window: `drawer`'s DrawItem paints
  // each column's item (HDF_OWNERDRAW), where the list's own header would draw its raised face
  // and text. Null gives the list its own header back. The drawer must outlive its use.
  void SetHeaderDrawer(CHeaderCtrl* drawer) { headerDrawer_ = drawer; }
  CHeaderCtrl* headerDrawer() const { return headerDrawer_; }
  // The row at info->pt: LVHT_ONITEMSTATEICON or LVHT_ONITEMLABEL in column 0, LVHT_ONITEMLABEL
  // in other columns only with LVS_EX_FULLROWSELECT; LVHT_NOWHERE (-1) inside the client area
  // off the rows and columns or on the header; LVHT_ABOVE/BELOW/TOLEFT/TORIGHT (-1) outside.
  int HitTest(LVHITTESTINFO* info) const;
  int HitTest(CPoint point, UINT* flags = nullptr) const;
  // As HitTest, with the column in iSubItem and any cell counting as LVHT_ONITEMLABEL; row and
  // column -1 when no cell is hit.
  int SubItemHitTest(LPLVHITTESTINFO info) const;
  CToolTipCtrl* GetToolTips() { return &ownToolTip_; }
  // LVM_HITTEST and LVM_SUBITEMHITTEST (lParam: the LVHITTESTINFO).
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL SetTextColor(COLORREF color);
  BOOL SetBkColor(COLORREF color);
  BOOL SetTextBkColor(COLORREF color);
  COLORREF GetTextColor() const { return state_.textColor; }
  COLORREF GetBkColor() const { return state_.backColor; }
  COLORREF GetTextBkColor() const { return state_.textBackColor; }
  // The image list of a kind (LVSIL_NORMAL, LVSIL_SMALL, LVSIL_STATE), not owned; gives the one
  // it replaces, null for an unknown kind.
  CImageList* SetImageList(CImageList* list, int kind);
  CImageList* GetImageList(int kind) const;
  // The picture a row shows: its image of the small image list (none without one). Lists that
  // draw their own row pictures give those.
  virtual nw::ui::ItemPicture rowPicture(int row) const;

  // Groups (report view). With group view on, the rows show group by group in group order,
  // each group under a header one row tall; a collapsed group shows its header only, and rows
  // of no group (-1) follow the last group without a header. Group view off shows the rows in
  // index order whatever their groups. EnableGroupView answers 1 when the mode changed, else 0.
  LRESULT EnableGroupView(BOOL enable);
  BOOL IsGroupViewEnabled() const { return state_.groupView ? TRUE : FALSE; }
  // Inserts the group before the one at `index` (at the end when past it or negative); the
  // masked header, state and alignment are set. -1 when the id is taken or LVGF_GROUPID is not
  // in the mask; the position otherwise.
  LRESULT InsertGroup(int index, PLVGROUP group);
  // The masked fields of the group (LVGF_STATE reads the stateMask bits); -1 for an unknown
  // id, the id otherwise. SetGroupInfo changes the stateMask bits of the state to `state`.
  int GetGroupInfo(int groupId, PLVGROUP group) const;
  int SetGroupInfo(int groupId, PLVGROUP group);
  BOOL GetGroupInfoByIndex(int index, PLVGROUP group) const;
  UINT GetGroupState(int groupId, DWORD mask) const;
  int GetGroupCount() const { return static_cast<int>(state_.groups.size()); }
  BOOL HasGroup(int groupId) const;
  // The rows of a removed group belong to no group. RemoveGroup answers the group's former
  // position, -1 for an unknown id.
  LRESULT RemoveGroup(int groupId);
  void RemoveAllGroups();
  // LVGGR_HEADER: the group's header line; LVGGR_GROUP: the header and its shown rows. FALSE
  // without group view or for an unknown id.
  BOOL GetGroupRect(int groupId, LPRECT rect, int type = LVGGR_GROUP) const;

  // Runs NM_CUSTOMDRAW (to the parent, reflected to the control first) through its stages as a
  // paint does: the look of each row's cells, one per column, row by row (rows a handler removed
  // on the way are left out).
  std::vector<std::vector<nw::ui::ListCellLook>> customDrawnLooks();

  std::wstring renderValue() override;
  void renderDetails(std::vector<std::wstring>& lines) override;
  void userSelect(const nw::ui::ItemPath& items) override;
  void userCheck(bool checked, const nw::ui::ItemPath& items) override;
  void userClick(const nw::ui::ItemPath& items, nw::ui::Modifiers modifiers, bool doubleClick) override;
  void userClickHeader(int column) override;
  // Focuses and selects the row (when given), then NM_RCLICK.
  void userRightClick(const nw::ui::ItemPath& items, nw::ui::Modifiers modifiers) override;
  void userEditLabel(const nw::ui::ItemPath& items, const std::wstring& text) override;
  void userKey(UINT virtualKey, nw::ui::Modifiers modifiers) override;

 protected:
  void takeStateFrom(CWnd& from) override { state_ = dynamic_cast<CListCtrl&>(from).state_; }
  void resetState() override { state_ = {}; }
  bool scrollState(int bar, SCROLLINFO& info) const override;

 private:
  struct Column {
    std::wstring heading;
    int format = LVCFMT_LEFT;
    int width = 0;
  };
  struct Row {
    std::vector<std::wstring> texts;  // [0] the label, then the sub-items
    DWORD_PTR data = 0;
    UINT state = 0;
    int image = 0;
    int groupId = -1;
  };
  struct Group {
    int id = 0;
    std::wstring header;
    UINT state = LVGS_NORMAL;
    UINT align = LVGA_HEADER_LEFT;
  };
  // One line of the shown list: a row (group view off, or a shown row) or a group header.
  struct Line {
    int row = -1;
    int groupId = -1;
  };
  struct State {
    std::vector<Column> columns;
    std::vector<Row> rows;
    DWORD extendedStyle = 0;
    int selectionMark = -1;
    COLORREF textColor = 0x000000;
    COLORREF backColor = 0xFFFFFF;
    COLORREF textBackColor = 0xFFFFFF;
    int rowHeight = 17;
    int headerHeight = 20;
    int topIndex = 0;
    int scrollX = 0;
    CImageList* imageLists[3] = {};
    bool groupView = false;
    std::vector<Group> groups;
  };
  bool valid(int index) const { return index >= 0 && index < GetItemCount(); }
  // Changes the masked state bits of one row and tells the parent (LVN_ITEMCHANGED).
  void changeState(int index, UINT state, UINT mask);
  int resolveRow(const nw::ui::ItemRef& item) const;
  void selectOnly(const std::vector<int>& rows);
  LRESULT notifyItem(UINT code, int index, int subItem, nw::ui::Modifiers modifiers);
  int totalColumnWidth() const;
  // Client x of a column's left edge; the row's top in client y.
  int columnLeft(int column) const;
  int rowTop(int index) const;
  // The shown lines in order, and the line of a row (its group's header line when the group
  // is collapsed).
  std::vector<Line> lines() const;
  int lineOfRow(int index) const;
  int lineTop(int line) const;
  const Group* findGroup(int groupId) const;
  int stateIconWidth() const;
  RECT clientRect() const;
  void clampScroll();
  // The hit for one point; `cells` makes every cell count (SubItemHitTest).
  int hitTest(LVHITTESTINFO& info, bool cells) const;

  State state_;
  CHeaderCtrl header_;
  CHeaderCtrl* headerDrawer_ = nullptr;
  CToolTipCtrl ownToolTip_;
};
