// Lists in snapshots: list boxes row by row, combo boxes closed (one line with the current text
// and the drop arrow; a simple combo with its list below), list views with their headings, rows,
// check boxes and pictures (grouped rows under their group headers), trees with their expand
// marks, dotted lines, check boxes and pictures; list views and trees whose rows run past their
// bottom with their vertical scroll bar.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "platform/ui/combobox.h"
#include "platform/ui/imagelist.h"
#include "platform/ui/listbox.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/paintdc.h"
#include "platform/ui/snapshotpainters.h"
#include "platform/ui/treectrl.h"
#include "platform/ui/wingdi.h"

namespace nw::ui::snapshot {

using nw::ui::ListCellLook;
namespace {

constexpr double kRowHeight = 13;
constexpr double kArrowWidth = 17;
constexpr DWORD kDisableNoScroll = 0x1000;  // LBS_DISABLENOSCROLL

Box offset(const Box& box, const RECT& rect) {
  return Box{box.x + rect.left, box.y + rect.top, static_cast<double>(rect.right - rect.left),
             static_cast<double>(rect.bottom - rect.top)};
}

void drawRow(Canvas& canvas, const Box& row, const std::wstring& text, bool selected, bool enabled) {
  if (selected) {
    canvas.ink(enabled ? kHighlight : kShadow);
    canvas.fill(row);
  }
  canvas.ink(selected ? kWhite : canvas.textInk(enabled));
  canvas.text(row, text);
}

// The rows of a list box from `top` down, as far as the box shows them.
template <class Rows>
void drawRows(Canvas& canvas, const Box& box, int count, Rows rowAt, bool enabled) {
  double y = box.y;
  for (int row = 0; row < count && y < box.bottom(); ++row, y += kRowHeight) {
    const auto [text, selected] = rowAt(row);
    drawRow(canvas, Box{box.x, y, box.w, kRowHeight}, text, selected, enabled);
  }
}

void dropArrow(Canvas& canvas, const Box& field, bool enabled) {
  const Box button{field.right() - kArrowWidth - 1, field.y + 1, kArrowWidth, field.h - 2};
  canvas.raised(button);
  canvas.ink(canvas.textInk(enabled));
  const double cx = std::floor(button.x + button.w / 2), cy = std::floor(button.y + button.h / 2) - 1;
  for (int i = 0; i < 4; ++i) canvas.line(cx - 3 + i, cy + i, cx + 3 - i, cy + i);
}

// With group view on, each shown group header line: its text in blue at the left and a rule from
// the text to the list's right edge, as Windows draws the headers of grouped rows.
void drawGroupHeaders(Canvas& canvas, CListCtrl& list, const Box& box, bool enabled) {
  if (!list.IsGroupViewEnabled()) return;
  for (int index = 0; index < list.GetGroupCount(); ++index) {
    wchar_t header[256] = {};
    LVGROUP group;
    group.mask = LVGF_HEADER | LVGF_GROUPID;
    group.pszHeader = header;
    group.cchHeader = static_cast<int>(std::size(header));
    RECT rect{};
    if (!list.GetGroupInfoByIndex(index, &group) || !list.GetGroupRect(group.iGroupId, &rect, LVGGR_HEADER) ||
        rect.bottom <= list.headerHeight() || rect.top >= static_cast<LONG>(box.h))
      continue;
    const Box line = offset(box, rect);
    const std::wstring text = header;
    // The header line stands clear of the rows' grid.
    canvas.ink(!enabled ? kFace : inkOf(list.GetBkColor()));
    canvas.fill(line);
    canvas.ink(enabled ? kFocusBlue : kGreyText);
    canvas.text(line, text, TextStyle{Align::left, false, true, 4, true});
    const double ruleFrom = std::floor(line.x + std::min(canvas.textWidth(text) + 12, line.w));
    const double ruleY = std::floor(line.y + line.h / 2);
    canvas.ink(enabled ? kShadow : kFace);
    canvas.line(ruleFrom, ruleY, box.inset(1).right(), ruleY);
  }
}

}  // namespace

namespace {

constexpr DWORD kNoScroll = 0x2000;      // LVS_NOSCROLL
constexpr DWORD kTreeNoScroll = 0x2000;  // TVS_NOSCROLL

// A list view's or tree's vertical scroll bar, drawn over the right of its rows and header
// while its rows (from `top` to `bottom`, in its client coordinates) run past its bottom.
void scrollBarOverRows(Canvas& canvas, const Box& box, double top, double bottom, bool enabled) {
  const Box inner = box.inset(1);
  const double seen = inner.h - top;
  if (bottom <= inner.h + 1 || seen <= 0) return;
  drawVerticalScrollBar(canvas, inner, seen / std::max(bottom - top, 1.0), enabled);
}

constexpr Ink kGridLine = kFace;  // the button face colour, in which the list view draws its grid

// A report list's grid (LVS_EX_GRIDLINES), as the list view draws it over its rows: a line
// under every row's place, also where no row stands, down to the bottom, and one at the right
// edge of each column from the header down.
void drawGridLines(Canvas& canvas, CListCtrl& list, const Box& box) {
  const double top = (list.GetStyle() & LVS_NOCOLUMNHEADER) == 0 ? list.headerHeight() : 0;
  canvas.ink(kGridLine);
  int first = 0;
  RECT row{};
  if (list.GetItemCount() > 0 && list.GetItemRect(list.GetTopIndex(), &row, LVIR_BOUNDS)) first = row.top;
  else first = static_cast<int>(top);
  for (double y = first + list.rowHeight() - 1; y < box.h; y += list.rowHeight())
    if (y >= top) canvas.fill(Box{box.x, box.y + y, box.w, 1});
  RECT heading{};
  for (int column = 0; column < list.columnCount(); ++column)
    if (list.GetHeaderCtrl()->GetItemRect(column, &heading))
      canvas.fill(Box{box.x + heading.right - 1, box.y + top, 1, std::max(box.h - top, 0.0)});
}

}  // namespace

void drawListBox(Canvas& canvas, CWnd& window, const Box& box, bool enabled) {
  canvas.field(box, enabled);
  auto& list = dynamic_cast<CListBox&>(window);
  Box rows = box.inset(1);
  // A list box with a scroll bar (WS_VSCROLL) shows it while it holds more rows than it shows,
  // or greyed at all times with LBS_DISABLENOSCROLL.
  const double fit = std::floor(rows.h / kRowHeight);
  if ((list.GetStyle() & WS_VSCROLL) != 0 && (list.GetCount() > fit || (list.GetStyle() & kDisableNoScroll) != 0))
    rows = drawVerticalScrollBar(canvas, rows, list.GetCount() > fit ? fit / list.GetCount() : 1.0, enabled);
  canvas.beginClip(rows);
  if ((list.GetStyle() & LBS_OWNERDRAWFIXED) != 0) {
    // An owner-drawn list paints each row itself, at the rows' height.
    for (int row = 0; row < list.GetCount() && row * kRowHeight < rows.h; ++row) {
      CDC dc;
      DRAWITEMSTRUCT item;
      item.CtlType = ODT_LISTBOX;
      item.CtlID = static_cast<UINT>(list.GetDlgCtrlID());
      item.itemID = static_cast<UINT>(row);
      item.itemState = (list.GetSel(row) > 0 ? ODS_SELECTED : 0) | (enabled ? 0 : ODS_DISABLED);
      item.hDC = dc.recordingHandle();
      item.rcItem = RECT{0, static_cast<LONG>(row * kRowHeight), static_cast<LONG>(rows.w),
                         static_cast<LONG>((row + 1) * kRowHeight)};
      item.itemData = list.GetItemData(row);
      list.DrawItem(&item);
      drawPaintOps(canvas, dc.ops(), rows.x, rows.y);
    }
  } else {
    drawRows(canvas, rows, list.GetCount(), [&](int row) {
      std::wstring text;
      list.GetText(row, text);
      return std::pair{text, list.GetSel(row) > 0};
    }, enabled);
  }
  canvas.endClip();
}

void drawComboBox(Canvas& canvas, CWnd& window, const Box& box, bool enabled) {
  auto& combo = dynamic_cast<CComboBox&>(window);
  const bool simple = (combo.GetStyle() & 0x3) == CBS_SIMPLE;
  const Box field{box.x, box.y, box.w, std::min(box.h, kComboHeight)};
  const bool listOnly = !combo.isEditable();
  canvas.field(field, enabled);
  if (!simple) dropArrow(canvas, field, enabled);
  std::wstring text = combo.windowText();
  if (listOnly && combo.GetCurSel() >= 0) combo.GetLBText(combo.GetCurSel(), text);
  const Box textBox{field.x + 1, field.y, std::max(field.w - (simple ? 2 : kArrowWidth + 3), 0.0), field.h};
  if (listOnly && (combo.GetStyle() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0) {
    // An owner-drawn list paints its selection field itself: the chosen row, or none (-1).
    const Box inner = textBox.inset(2);
    CDC dc;
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_COMBOBOX;
    item.CtlID = static_cast<UINT>(combo.GetDlgCtrlID());
    item.itemID = static_cast<UINT>(combo.GetCurSel());
    item.itemState = ODS_COMBOBOXEDIT | (enabled ? 0 : ODS_DISABLED);
    item.hDC = dc.recordingHandle();
    item.rcItem = RECT{0, 0, static_cast<LONG>(inner.w), static_cast<LONG>(inner.h)};
    item.itemData = combo.GetCurSel() >= 0 ? combo.GetItemData(combo.GetCurSel()) : 0;
    combo.DrawItem(&item);
    drawPaintOps(canvas, dc.ops(), inner.x, inner.y);
  } else {
    canvas.ink(canvas.textInk(enabled));
    canvas.text(textBox, text, TextStyle{Align::left, false, true});
  }
  if (!simple || box.h <= field.h) return;
  // A simple combo box shows its list at all times, under the edit field.
  const Box list{box.x, field.bottom() + 1, box.w, box.bottom() - field.bottom() - 1};
  canvas.field(list, enabled);
  drawRows(canvas, list.inset(1), combo.GetCount(), [&](int row) {
    std::wstring item;
    combo.GetLBText(row, item);
    return std::pair{item, row == combo.GetCurSel()};
  }, enabled);
}

namespace {

// A column's texts are aligned as its format says; the first column's always left, as list
// views keep it.
Align columnAlign(const CListCtrl& list, int column) {
  if (column == 0) return Align::left;
  const int format = list.columnFormat(column) & 0x3;
  return format == LVCFMT_CENTER ? Align::centre : format == LVCFMT_RIGHT ? Align::right : Align::left;
}

}  // namespace

void drawListView(Canvas& canvas, CWnd& window, const Box& box, bool enabled) {
  auto& list = dynamic_cast<CListCtrl&>(window);
  canvas.field(box, enabled);
  if (enabled && list.GetBkColor() != RGB(255, 255, 255)) {
    // The background colour the list was given fills it inside its border.
    canvas.ink(inkOf(list.GetBkColor()));
    canvas.fill(box.inset(1));
  }
  if ((list.GetStyle() & LVS_NOCOLUMNHEADER) == 0) {
    for (int column = 0; column < list.columnCount(); ++column) {
      RECT rect{};
      if (!list.GetHeaderCtrl()->GetItemRect(column, &rect)) continue;
      if (CHeaderCtrl* drawer = list.headerDrawer()) {
        // An owner-drawn header paints each item itself.
        CDC dc;
        DRAWITEMSTRUCT item;
        item.itemID = static_cast<UINT>(column);
        item.hDC = dc.recordingHandle();
        item.rcItem = rect;
        drawer->DrawItem(&item);
        drawPaintOps(canvas, dc.ops(), box.x, box.y);
        continue;
      }
      const Box cell = offset(box, rect);
      canvas.raised(cell);
      canvas.ink(canvas.textInk(enabled));
      canvas.text(cell, list.columnHeading(column), TextStyle{columnAlign(list, column), false, true, 2, true});
    }
  }
  // Rows that run past the bottom are cut inside the border.
  canvas.beginClip(box.inset(1));
  const bool checkBoxes = (list.GetExtendedStyle() & LVS_EX_CHECKBOXES) != 0;
  // Each cell in the colours and weight the list's custom drawing chose for it.
  const std::vector<std::vector<ListCellLook>> looks = list.customDrawnLooks();
  const CFont* font = list.GetFont();
  CFont bold = font != nullptr ? *font : CFont{};
  bold.weight = FW_BOLD;
  const Ink plain = canvas.textInk(enabled);
  // A selection shows in the highlight while the list has the focus (greyed while it is
  // disabled); without it, in the button face with the rows' own text colours, and only with
  // LVS_SHOWSELALWAYS.
  const bool focused = CWnd::GetFocus() == &list;
  const bool selectionShown = focused || (list.GetStyle() & LVS_SHOWSELALWAYS) != 0;
  const bool highlighted = focused || !enabled;
  const auto lookOf = [&](int row, int column) {
    const auto r = static_cast<std::size_t>(row), c = static_cast<std::size_t>(column);
    return r < looks.size() && c < looks[r].size() ? looks[r][c] : ListCellLook{};
  };
  auto drawCell = [&](int row, int column, const Box& cell, bool selected, Align align) {
    const ListCellLook look = lookOf(row, column);
    selected = selected && !look.ownSelection;
    if (!selected && look.back != CLR_DEFAULT) {
      canvas.ink(inkOf(look.back));
      canvas.fill(cell);
    }
    canvas.look(look.bold ? &bold : font, plain);
    canvas.ink(selected && highlighted ? kWhite : enabled && look.text != CLR_DEFAULT ? inkOf(look.text) : plain);
    canvas.text(cell, list.GetItemText(row, column), TextStyle{align, false, true, 2, true});
  };
  const CImageList* small = list.GetImageList(LVSIL_SMALL);
  for (int row = 0; row < list.GetItemCount(); ++row) {
    RECT bounds{}, label{};
    if (!list.GetItemRect(row, &bounds, LVIR_BOUNDS) || bounds.bottom <= list.headerHeight() ||
        bounds.top >= static_cast<LONG>(box.h) || !list.GetItemRect(row, &label, LVIR_LABEL))
      continue;
    const Box line = offset(box, bounds);
    const bool selected = selectionShown && list.GetItemState(row, LVIS_SELECTED) != 0;
    if (selected && !lookOf(row, 0).ownSelection) {
      canvas.ink(!enabled ? kShadow : focused ? kHighlight : kFace);
      canvas.fill(line);
    }
    if (checkBoxes) drawCheckMark(canvas, line.x + 2, std::floor(line.y + (line.h - 13) / 2), list.GetCheck(row) != FALSE, enabled);
    Box first = offset(box, label);
    const double shown = drawItemPicture(canvas, list.rowPicture(row), first.x + 1, line, L"the picture of row " + std::to_wstring(row));
    // The texts of a list with small pictures stand in one column after the pictures' width,
    // whatever picture a row shows.
    const double room = std::max(shown, small != nullptr ? static_cast<double>(small->imageWidth()) : 0.0);
    if (room > 0) first = Box{first.x + room + 2, first.y, std::max(first.w - room - 2, 0.0), first.h};
    drawCell(row, 0, first, selected, Align::left);
    for (int column = 1; column < list.columnCount(); ++column) {
      RECT cell{};
      if (list.GetSubItemRect(row, column, LVIR_LABEL, cell)) drawCell(row, column, offset(box, cell), selected, columnAlign(list, column));
    }
  }
  if ((list.GetExtendedStyle() & LVS_EX_GRIDLINES) != 0) drawGridLines(canvas, list, box);
  drawGroupHeaders(canvas, list, box, enabled);
  canvas.endClip();
  canvas.look(font, plain);
  if ((list.GetStyle() & kNoScroll) != 0) return;
  RECT last{};
  const bool rows = list.GetItemCount() > 0 && list.GetItemRect(list.GetItemCount() - 1, &last, LVIR_BOUNDS);
  // Columns wider together than the list's client area (which here takes in its border, as the
  // owners that fit a column to it count it) show a horizontal bar along its bottom, which leaves
  // the rows less height and, with a vertical bar, shares the corner with it.
  double columns = 0;
  for (int column = 0; column < list.columnCount(); ++column) columns += list.GetColumnWidth(column);
  RECT client{};
  list.GetClientRect(&client);
  const Box inner = box.inset(1);
  const auto tall = [&](double height) { return rows && last.bottom > height + 1; };
  const bool across = columns > client.right - client.left - (tall(inner.h) ? kScrollBarWidth : 0);
  const double height = across ? std::max(inner.h - kScrollBarWidth, 0.0) : inner.h;
  const bool down = tall(height);
  if (across) {
    const double seen = inner.w - (down ? kScrollBarWidth : 0);
    drawHorizontalScrollBar(canvas, Box{inner.x, inner.y, seen, inner.h}, seen / columns, enabled);
    if (down) {
      canvas.ink(kFace);
      canvas.fill(Box{inner.right() - kScrollBarWidth, inner.bottom() - kScrollBarWidth, kScrollBarWidth, kScrollBarWidth});
    }
  }
  if (rows) {
    const double top = (list.GetStyle() & LVS_NOCOLUMNHEADER) == 0 ? list.headerHeight() : 0;
    scrollBarOverRows(canvas, Box{box.x, box.y, box.w, height + 2}, top, last.bottom, enabled);
  }
}

namespace {

constexpr double kTreeIndent = 16;

// A dotted line of every other pixel from (x, y), `length` pixels across or down.
void dotted(Canvas& canvas, double x, double y, double length, bool across) {
  for (double step = 0; step < length; step += 2) canvas.fill(across ? Box{x + step, y, 1, 1} : Box{x, y + step, 1, 1});
}

// The dotted lines of a tree with lines (TVS_HASLINES) in the item's row: from its expand box's
// column across to its text, up to the item before it, down to its next sibling, and down the
// whole row at the column of each ancestor that has a sibling below; the root items' lines only
// with lines at the root (TVS_LINESATROOT).
void drawTreeLines(Canvas& canvas, CTreeCtrl& tree, HTREEITEM item, int depth, const Box& line, bool enabled) {
  const bool atRoot = (tree.GetStyle() & TVS_LINESATROOT) != 0;
  if (depth == 0 && !atRoot) return;
  const auto column = [&](int level) { return std::floor(line.x + 2 + level * kTreeIndent + 4); };
  const double middle = std::floor(line.y + line.h / 2);
  canvas.ink(enabled ? kShadow : kFace);
  const double x = column(depth);
  dotted(canvas, x, middle, 10, true);
  // A root item has nothing above it but the root before it.
  const bool above = depth > 0 || tree.GetPrevSiblingItem(item) != nullptr;
  if (above) dotted(canvas, x, line.y, middle - line.y, false);
  if (tree.GetNextSiblingItem(item) != nullptr) dotted(canvas, x, middle, line.bottom() - middle, false);
  HTREEITEM ancestor = tree.GetParentItem(item);
  for (int level = depth - 1; level >= 0 && ancestor != nullptr; --level, ancestor = tree.GetParentItem(ancestor))
    if ((level > 0 || atRoot) && tree.GetNextSiblingItem(ancestor) != nullptr) dotted(canvas, column(level), line.y, line.h, false);
}

}  // namespace

void drawTree(Canvas& canvas, CWnd& window, const Box& box, bool enabled) {
  auto& tree = dynamic_cast<CTreeCtrl&>(window);
  canvas.field(box, enabled);
  const bool checkBoxes = (tree.GetStyle() & TVS_CHECKBOXES) != 0;
  const bool lines = (tree.GetStyle() & TVS_HASLINES) != 0;
  // The selection as a list view shows it (TVS_SHOWSELALWAYS keeps it without the focus).
  const bool focused = CWnd::GetFocus() == &tree;
  const bool selectionShown = focused || (tree.GetStyle() & TVS_SHOWSELALWAYS) != 0;
  const bool highlighted = focused || !enabled;
  canvas.beginClip(box.inset(1));
  for (const auto& [item, depth] : tree.shownItems()) {
    RECT bounds{};
    if (!tree.GetItemRect(item, &bounds, FALSE) || bounds.top >= static_cast<LONG>(box.h)) break;
    const Box line = offset(box, bounds);
    double x = line.x + 2 + depth * kTreeIndent;
    if (lines) drawTreeLines(canvas, tree, item, depth, line, enabled);
    canvas.ink(enabled ? kDarkShadow : kShadow);
    if (tree.ItemHasChildren(item)) {
      // The expand box, over the lines: a minus while open, a plus while closed.
      const Box mark{x, std::floor(line.y + (line.h - 9) / 2), 9, 9};
      canvas.ink(enabled ? kWhite : kFace);
      canvas.fill(mark);
      canvas.ink(enabled ? kDarkShadow : kShadow);
      canvas.frame(mark);
      canvas.line(mark.x + 2, mark.y + 4, mark.x + 6, mark.y + 4);
      if ((tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) == 0) canvas.line(mark.x + 4, mark.y + 2, mark.x + 4, mark.y + 6);
    }
    x += 12;
    if (checkBoxes) {
      drawCheckMark(canvas, x, std::floor(line.y + (line.h - 13) / 2), tree.GetCheck(item) != FALSE, enabled);
      x += 15;
    }
    const double shown = drawItemPicture(canvas, tree.itemPicture(item), x, line, L"the picture of item \"" + tree.GetItemText(item) + L"\"");
    if (shown > 0) x += shown + 2;
    const std::wstring text = tree.GetItemText(item);
    const Box label{x, line.y, std::min(canvas.textWidth(text) + 5, std::max(line.right() - x, 0.0)), line.h};
    const bool selected = selectionShown && item == tree.GetSelectedItem();
    if (selected) {
      canvas.ink(!enabled ? kShadow : focused ? kHighlight : kFace);
      canvas.fill(label);
    }
    canvas.ink(selected && highlighted ? kWhite : canvas.textInk(enabled));
    canvas.text(label, text, TextStyle{Align::left, false, true});
  }
  canvas.endClip();
  const auto items = tree.shownItems();
  RECT last{};
  if ((tree.GetStyle() & kTreeNoScroll) == 0 && !items.empty() && tree.GetItemRect(items.back().first, &last, FALSE))
    scrollBarOverRows(canvas, box, 0, last.bottom, enabled);
}

}  // namespace nw::ui::snapshot
