#include "platform/ui/snapshot.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/bitmap.h"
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

// The bitmap scaled into the box (keeping its proportions, centred); false without pixels.
bool picture(cairo_t* cr, const Box& box, HBITMAP bitmap) {
  BITMAP info;
  std::vector<COLORREF> pixels;
  if (bitmap == nullptr || GetObjectW(bitmap, sizeof(info), &info) == 0 || !bitmapPixels(bitmap, pixels)) return false;
  const int width = static_cast<int>(info.bmWidth), height = static_cast<int>(info.bmHeight);
  if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return false;
  Surface image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), &cairo_surface_destroy);
  cairo_surface_flush(image.get());
  unsigned char* data = cairo_image_surface_get_data(image.get());
  const int stride = cairo_image_surface_get_stride(image.get());
  for (int row = 0; row < height; ++row) {
    auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(row) * stride);
    for (int column = 0; column < width; ++column) {
      const COLORREF c = pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column)];
      out[column] = (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (static_cast<std::uint32_t>(GetGValue(c)) << 8) |
                    static_cast<std::uint32_t>(GetBValue(c));
    }
  }
  cairo_surface_mark_dirty(image.get());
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
  // Boxes with text lines: edits show their text, lists and trees the rows of the rendering.
  colour(cr, enabled ? 1.0 : 0.94, enabled ? 1.0 : 0.94, enabled ? 1.0 : 0.94);
  fillBox(cr, box);
  colour(cr, 0.5, 0.5, 0.5);
  frameBox(cr, box);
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
