#include "platform/ui/snapshot.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/bitmap.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/treectrl.h"
#include "platform/ui/popupmenu.h"
#include "platform/ui/wnd.h"
#include "platform/win/codepage.h"

namespace nw::ui {
namespace {

constexpr double kTitleHeight = 22;
constexpr double kFontSize = 11;
constexpr double kLineHeight = 14;

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

struct Box {
  double x = 0, y = 0, w = 0, h = 0;
};

void colour(cairo_t* cr, double r, double g, double b) { cairo_set_source_rgb(cr, r, g, b); }

void fillBox(cairo_t* cr, const Box& box) {
  cairo_rectangle(cr, box.x, box.y, box.w, box.h);
  cairo_fill(cr);
}

void frameBox(cairo_t* cr, const Box& box) {
  cairo_rectangle(cr, box.x + 0.5, box.y + 0.5, std::max(box.w - 1, 0.0), std::max(box.h - 1, 0.0));
  cairo_stroke(cr);
}

// Lines of text from the box's top left (or centred on one line), cut at the box's edges.
void text(cairo_t* cr, const Box& box, const std::vector<std::wstring>& lines, bool centred) {
  cairo_save(cr);
  cairo_rectangle(cr, box.x, box.y, box.w, box.h);
  cairo_clip(cr);
  double y = centred ? box.y + (box.h + kFontSize) / 2 - 2 : box.y + kFontSize + 1;
  for (const std::wstring& line : lines) {
    const std::string utf8 = toUtf8(withoutMnemonics(line));
    double x = box.x + 3;
    if (centred) {
      cairo_text_extents_t extents;
      cairo_text_extents(cr, utf8.c_str(), &extents);
      x = box.x + (box.w - extents.x_advance) / 2;
    }
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, utf8.c_str());
    y += kLineHeight;
    if (y > box.y + box.h + kLineHeight) break;
  }
  cairo_restore(cr);
}

std::vector<std::wstring> splitLines(const std::wstring& value) {
  std::vector<std::wstring> lines;
  std::wstring line;
  for (wchar_t c : value) {
    if (c == L'\r') continue;
    if (c == L'\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  lines.push_back(line);
  return lines;
}

// An image surface of width x height pixels; `pixel(index)` gives each (top row first), nullopt
// where it is transparent.
template <class Pixel>
Surface imageSurface(int width, int height, Pixel pixel) {
  Surface image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), &cairo_surface_destroy);
  cairo_surface_flush(image.get());
  unsigned char* data = cairo_image_surface_get_data(image.get());
  const int stride = cairo_image_surface_get_stride(image.get());
  for (int row = 0; row < height; ++row) {
    auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(row) * stride);
    for (int column = 0; column < width; ++column) {
      const std::optional<COLORREF> c =
          pixel(static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column));
      out[column] = !c ? 0u
                       : 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(*c)) << 16) |
                             (static_cast<std::uint32_t>(GetGValue(*c)) << 8) | static_cast<std::uint32_t>(GetBValue(*c));
    }
  }
  cairo_surface_mark_dirty(image.get());
  return image;
}

// The bitmap scaled into the box (keeping its proportions, centred); false without pixels.
bool picture(cairo_t* cr, const Box& box, HBITMAP bitmap) {
  BITMAP info;
  std::vector<COLORREF> pixels;
  if (bitmap == nullptr || GetObjectW(bitmap, sizeof(info), &info) == 0 || !bitmapPixels(bitmap, pixels)) return false;
  const int width = static_cast<int>(info.bmWidth), height = static_cast<int>(info.bmHeight);
  if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return false;
  const Surface image = imageSurface(width, height, [&](std::size_t i) { return std::optional<COLORREF>(pixels[i]); });
  const double scale = std::min(box.w / width, box.h / height);
  cairo_save(cr);
  cairo_rectangle(cr, box.x, box.y, box.w, box.h);
  cairo_clip(cr);
  cairo_translate(cr, box.x + (box.w - width * scale) / 2, box.y + (box.h - height * scale) / 2);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, image.get(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_restore(cr);
  return true;
}

// A row's or item's picture at its size with its top left at (x, y), centred in a row of
// `rowHeight`; the width it takes (0 without a picture).
double itemPicture(cairo_t* cr, const ItemPicture& shown, double x, double y, double rowHeight) {
  if (shown.empty() || shown.pixels.size() < static_cast<std::size_t>(shown.width) * static_cast<std::size_t>(shown.height))
    return 0;
  const Surface image = imageSurface(shown.width, shown.height, [&](std::size_t i) { return shown.pixels[i]; });
  cairo_set_source_surface(cr, image.get(), x, y + std::max(0.0, (rowHeight - shown.height) / 2));
  cairo_paint(cr);
  return shown.width;
}

void checkMark(cairo_t* cr, double x, double y, bool checked) {
  const Box square{x, y, 12, 12};
  colour(cr, 1, 1, 1);
  fillBox(cr, square);
  colour(cr, 0.3, 0.3, 0.3);
  frameBox(cr, square);
  if (!checked) return;
  cairo_move_to(cr, square.x + 2, square.y + 6);
  cairo_line_to(cr, square.x + 5, square.y + 10);
  cairo_line_to(cr, square.x + 10, square.y + 2);
  cairo_stroke(cr);
}

Box offset(const Box& box, const RECT& rect) {
  return Box{box.x + rect.left, box.y + rect.top, static_cast<double>(rect.right - rect.left),
             static_cast<double>(rect.bottom - rect.top)};
}

// A list view as it shows: the column headings, then each row with its check box, its picture
// and its cells; selected rows highlighted.
void drawList(cairo_t* cr, CListCtrl& list, const Box& box, bool enabled) {
  const double ink = enabled ? 0.0 : 0.55;
  if ((list.GetStyle() & LVS_NOCOLUMNHEADER) == 0) {
    for (int column = 0; column < list.columnCount(); ++column) {
      RECT rect{};
      if (!list.GetHeaderCtrl()->GetItemRect(column, &rect)) continue;
      const Box cell = offset(box, rect);
      colour(cr, 0.9, 0.9, 0.9);
      fillBox(cr, cell);
      colour(cr, 0.6, 0.6, 0.6);
      frameBox(cr, cell);
      colour(cr, ink, ink, ink);
      text(cr, cell, {list.columnHeading(column)}, false);
    }
  }
  const bool checkBoxes = (list.GetExtendedStyle() & LVS_EX_CHECKBOXES) != 0;
  for (int row = 0; row < list.GetItemCount(); ++row) {
    RECT bounds{}, label{};
    if (!list.GetItemRect(row, &bounds, LVIR_BOUNDS) || bounds.bottom <= list.headerHeight() ||
        bounds.top >= static_cast<LONG>(box.h) || !list.GetItemRect(row, &label, LVIR_LABEL))
      continue;
    const Box line = offset(box, bounds);
    if (list.GetItemState(row, LVIS_SELECTED) != 0) {
      colour(cr, 0.75, 0.85, 1.0);
      fillBox(cr, line);
    }
    if (checkBoxes) {
      colour(cr, ink, ink, ink);
      checkMark(cr, line.x + 2, line.y + (line.h - 12) / 2, list.GetCheck(row) != FALSE);
    }
    Box first = offset(box, label);
    const double shown = itemPicture(cr, list.rowPicture(row), first.x + 1, first.y, first.h);
    if (shown > 0) first = Box{first.x + shown + 2, first.y, std::max(first.w - shown - 2, 0.0), first.h};
    colour(cr, ink, ink, ink);
    text(cr, first, {list.GetItemText(row, 0)}, false);
    for (int column = 1; column < list.columnCount(); ++column) {
      RECT cell{};
      if (list.GetSubItemRect(row, column, LVIR_LABEL, cell)) text(cr, offset(box, cell), {list.GetItemText(row, column)}, false);
    }
  }
}

// A tree as it shows: each shown item indented by its depth, with its expand mark, check box,
// picture and text; the selected item highlighted.
void drawTree(cairo_t* cr, CTreeCtrl& tree, const Box& box, bool enabled) {
  const double ink = enabled ? 0.0 : 0.55;
  const bool checkBoxes = (tree.GetStyle() & TVS_CHECKBOXES) != 0;
  for (const auto& [item, depth] : tree.shownItems()) {
    RECT bounds{};
    if (!tree.GetItemRect(item, &bounds, FALSE) || bounds.top >= static_cast<LONG>(box.h)) break;
    const Box line = offset(box, bounds);
    if (item == tree.GetSelectedItem()) {
      colour(cr, 0.75, 0.85, 1.0);
      fillBox(cr, line);
    }
    double x = line.x + 2 + depth * 16.0;
    colour(cr, ink, ink, ink);
    if (tree.ItemHasChildren(item))
      text(cr, Box{x - 3, line.y, 12, line.h}, {(tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0 ? L"-" : L"+"}, false);
    x += 12;
    if (checkBoxes) {
      checkMark(cr, x, line.y + (line.h - 12) / 2, tree.GetCheck(item) != FALSE);
      x += 14;
    }
    const double shown = itemPicture(cr, tree.itemPicture(item), x, line.y, line.h);
    if (shown > 0) x += shown + 2;
    colour(cr, ink, ink, ink);
    text(cr, Box{x - 3, line.y, std::max(line.x + line.w - x + 3, 0.0), line.h}, {tree.GetItemText(item)}, false);
  }
}

void drawChildren(cairo_t* cr, CWnd& window, double originX, double originY);

void drawButton(cairo_t* cr, CWnd& button, const Box& box, bool enabled) {
  const DWORD kind = button.GetStyle() & BS_TYPEMASK;
  const std::wstring caption = button.windowText();
  const bool checked = button.SendMessage(BM_GETCHECK) == BST_CHECKED;
  if (kind == BS_GROUPBOX) {
    colour(cr, 0.6, 0.6, 0.6);
    frameBox(cr, Box{box.x, box.y + 6, box.w, box.h - 6});
    colour(cr, 0.94, 0.94, 0.94);
    fillBox(cr, Box{box.x + 6, box.y, std::min(box.w - 12, 7.0 * caption.size() + 6), kLineHeight});
    enabled ? colour(cr, 0, 0, 0) : colour(cr, 0.55, 0.55, 0.55);
    text(cr, Box{box.x + 6, box.y - 2, box.w - 12, kLineHeight + 2}, {caption}, false);
    return;
  }
  const bool mark = kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_RADIOBUTTON ||
                    kind == BS_AUTORADIOBUTTON;
  if (mark) {
    const Box square{box.x, box.y + (box.h - 12) / 2, 12, 12};
    colour(cr, 1, 1, 1);
    fillBox(cr, square);
    colour(cr, 0.3, 0.3, 0.3);
    frameBox(cr, square);
    if (checked) {
      cairo_move_to(cr, square.x + 2, square.y + 6);
      cairo_line_to(cr, square.x + 5, square.y + 10);
      cairo_line_to(cr, square.x + 10, square.y + 2);
      cairo_stroke(cr);
    }
    enabled ? colour(cr, 0, 0, 0) : colour(cr, 0.55, 0.55, 0.55);
    text(cr, Box{box.x + 14, box.y, box.w - 14, box.h}, {caption}, false);
    return;
  }
  colour(cr, 0.88, 0.88, 0.88);
  fillBox(cr, box);
  colour(cr, kind == BS_DEFPUSHBUTTON ? 0.0 : 0.5, kind == BS_DEFPUSHBUTTON ? 0.3 : 0.5, kind == BS_DEFPUSHBUTTON ? 0.8 : 0.5);
  frameBox(cr, box);
  enabled ? colour(cr, 0, 0, 0) : colour(cr, 0.6, 0.6, 0.6);
  text(cr, box, {caption}, true);
}

void drawControl(cairo_t* cr, CWnd& control, const Box& box) {
  const bool enabled = control.IsWindowEnabled() != FALSE;
  const std::wstring& className = control.windowClass();
  if (className == L"Button") {
    drawButton(cr, control, box, enabled);
    return;
  }
  if (className == L"Static") {
    if (picture(cr, box, reinterpret_cast<HBITMAP>(control.SendMessage(STM_GETIMAGE, IMAGE_BITMAP)))) return;
    enabled ? colour(cr, 0, 0, 0) : colour(cr, 0.55, 0.55, 0.55);
    text(cr, box, splitLines(control.windowText()), false);
    return;
  }
  // Boxes with text lines: edits show their text, list boxes and the rest the rows of the
  // rendering; list views and trees are drawn row by row with their pictures.
  colour(cr, enabled ? 1.0 : 0.94, enabled ? 1.0 : 0.94, enabled ? 1.0 : 0.94);
  fillBox(cr, box);
  colour(cr, 0.5, 0.5, 0.5);
  frameBox(cr, box);
  auto* list = dynamic_cast<CListCtrl*>(&control);
  auto* tree = dynamic_cast<CTreeCtrl*>(&control);
  if (list != nullptr || tree != nullptr) {
    cairo_save(cr);
    cairo_rectangle(cr, box.x, box.y, box.w, box.h);
    cairo_clip(cr);
    if (list != nullptr) drawList(cr, *list, box, enabled);
    else drawTree(cr, *tree, box, enabled);
    cairo_restore(cr);
    return;
  }
  std::vector<std::wstring> lines;
  control.renderDetails(lines);
  if (lines.empty() || className == L"Edit" || className == L"ComboBox") {
    std::vector<std::wstring> value = splitLines(control.windowText());
    lines.insert(lines.begin(), value.begin(), value.end());
  }
  enabled ? colour(cr, 0, 0, 0) : colour(cr, 0.55, 0.55, 0.55);
  text(cr, box, lines, false);
}

void drawChildren(cairo_t* cr, CWnd& window, double originX, double originY) {
  for (CWnd* child : window.children()) {
    if (!::IsWindow(child->GetSafeHwnd()) || (child->GetStyle() & WS_VISIBLE) == 0) continue;
    RECT rect{};
    child->GetWindowRect(&rect);
    const Box box{originX + rect.left, originY + rect.top, static_cast<double>(rect.right - rect.left),
                  static_cast<double>(rect.bottom - rect.top)};
    if (child->templateId() != 0 || !child->children().empty()) {
      drawChildren(cr, *child, box.x, box.y);
      continue;
    }
    drawControl(cr, *child, box);
  }
}

}  // namespace

void writeWindowSnapshot(CWnd& window, const std::filesystem::path& png) {
  RECT rect{};
  window.GetWindowRect(&rect);
  const int width = std::max(static_cast<int>(rect.right - rect.left), 120);
  const int height = std::max(static_cast<int>(rect.bottom - rect.top), 40) + static_cast<int>(kTitleHeight);
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), &cairo_surface_destroy);
  Context cr(cairo_create(surface.get()), &cairo_destroy);
  cairo_select_font_face(cr.get(), "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr.get(), kFontSize);
  cairo_set_line_width(cr.get(), 1);
  colour(cr.get(), 0.94, 0.94, 0.94);
  cairo_paint(cr.get());
  colour(cr.get(), 0.2, 0.4, 0.7);
  fillBox(cr.get(), Box{0, 0, static_cast<double>(width), kTitleHeight});
  colour(cr.get(), 1, 1, 1);
  text(cr.get(), Box{4, 0, width - 8.0, kTitleHeight}, {window.windowText()}, false);
  drawChildren(cr.get(), window, 0, kTitleHeight);
  cairo_surface_flush(surface.get());
  if (cairo_surface_write_to_png(surface.get(), png.string().c_str()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write the snapshot " + png.string());
}

}  // namespace nw::ui
