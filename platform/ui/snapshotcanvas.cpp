/*
 * Draws shapes and text for a window snapshot through a cairo context and keeps a record of what
 * was shown by the control being drawn. beginControl opens a record and clips to the control, the
 * drawing methods add to that record through touch and noteCut, and endControl closes it. Drawing
 * outside such a scope still reaches the picture but leaves no record. Text is first split into
 * lines by layout, then measured, noted and drawn line by line, so measuring and drawing must
 * agree on font and tab stops.
 */
#include "platform/ui/snapshotcanvas.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <string_view>

#include "platform/ui/paintdc.h"
#include "platform/ui/popupmenu.h"
#include "platform/win/casefold.h"
#include "platform/win/codepage.h"

namespace nw::ui::snapshot {
namespace {

constexpr double kFontSize = 10;
constexpr double kDialogFontHeight = 11;  // the pixel height of "MS Shell Dlg" 8, drawn at kFontSize
constexpr std::wstring_view kFixedPitchFaces[] = {L"Courier New", L"Courier", L"Consolas", L"Lucida Console"};

}  // namespace

// Shapes are drawn without antialiasing so one-pixel lines stay sharp, while letters get grey
// antialiasing from the font options.
Canvas::Canvas(cairo_t* cr, Box picture) : cr_(cr), picture_(picture) {
  selectFont(kFontSize, false);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
  cairo_set_font_options(cr_, options);
  cairo_font_options_destroy(options);
  cairo_set_line_width(cr_, 1);
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
}

// Line height and ascent are rounded to whole pixels, so lines start on pixel rows. A font 22
// pixels high arrives here as size 20 and gets lines of 26 and an ascent of 20.
void Canvas::selectFont(double size, bool bold, bool fixedPitch) {
  cairo_select_font_face(cr_, fixedPitch ? "DejaVu Sans Mono" : "DejaVu Sans Condensed", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr_, size);
  lineHeight_ = std::round(kLineHeight * size / kFontSize);
  ascent_ = std::round(size);
}

void Canvas::look(const CFont* font, const Ink& text, std::optional<Ink> textBackground) {
  textInk_ = text;
  textBackground_ = textBackground;
  underline_ = font != nullptr && font->underline;
  // A font height may be negative, as in LOGFONT, so its magnitude counts; no font or a height of
  // 0 gives the dialog font.
  const double height = font != nullptr && font->height != 0 ? std::abs(font->height) : kDialogFontHeight;
  const bool fixedPitch = font != nullptr && std::ranges::any_of(kFixedPitchFaces, [&](std::wstring_view face) {
                            return equalsNoCase(font->faceName, face);
                          });
  selectFont(kFontSize * height / kDialogFontHeight, font != nullptr && font->weight >= 600, fixedPitch);
}

void Canvas::ink(const Ink& ink) { cairo_set_source_rgb(cr_, ink.r, ink.g, ink.b); }

void Canvas::touch(const Box& box) {
  if (open_ < 0 || box.w <= 0 || box.h <= 0) return;
  // Rows and columns scrolled past the right or the bottom are cut there, as a list cuts them;
  // a piece above or left of the rectangle is drawn outside it.
  ControlRecord& record = records_[static_cast<std::size_t>(open_)];
  if (box.x < record.box.x - 0.5 || box.y < record.box.y - 0.5) record.spilled = true;
}

// The line must not be empty, because front() is read before any test; text() checks this before
// both calls.
void Canvas::noteCut(const std::wstring& line) {
  // A rule made of one sign repeated ("+++", "---") runs to the edge of its column and loses no
  // word where it is cut.
  const bool rule = line.find_first_not_of(line.front()) == std::wstring::npos && !std::iswalnum(line.front());
  if (open_ < 0 || rule) return;
  std::wstring& cut = records_[static_cast<std::size_t>(open_)].cutLine;
  if (cut.empty()) cut = line;
}

void Canvas::item(const std::wstring& name, const Box& box) {
  if (open_ >= 0) records_[static_cast<std::size_t>(open_)].items.emplace_back(name, box);
}

void Canvas::part(const std::wstring& name, const Box& box, const Box& home) {
  if (open_ >= 0) records_[static_cast<std::size_t>(open_)].parts.push_back(ControlRecord::Part{name, box, home});
}

void Canvas::fill(const Box& box) {
  touch(box);
  cairo_rectangle(cr_, box.x, box.y, box.w, box.h);
  cairo_fill(cr_);
}

void Canvas::frame(const Box& box) {
  touch(box);
  // The half pixel puts the stroke on pixel centres: a box 10 wide at 0 is stroked from 0.5 to 9.5
  // and fills columns 0 to 9, staying inside the box.
  cairo_rectangle(cr_, box.x + 0.5, box.y + 0.5, std::max(box.w - 1, 0.0), std::max(box.h - 1, 0.0));
  cairo_stroke(cr_);
}

void Canvas::line(double x1, double y1, double x2, double y2) {
  // Both end pixels belong to the line, hence the added 1; without it a vertical line would have
  // width 0 and touch would ignore it.
  touch(Box{std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1});
  cairo_move_to(cr_, x1 + 0.5, y1 + 0.5);
  cairo_line_to(cr_, x2 + 0.5, y2 + 0.5);
  cairo_stroke(cr_);
}

void Canvas::field(const Box& box, bool enabled) {
  ink(enabled ? kWhite : kFace);
  fill(box);
  // The border follows the fill, which would cover it. The shadow ink stays set, so a caller sets
  // its own before drawing text.
  ink(kShadow);
  frame(box);
}

void Canvas::raised(const Box& box, bool pressed) {
  ink(pressed ? Ink{0.8, 0.87, 0.95} : Ink{0.88, 0.88, 0.88});
  fill(box);
  ink(pressed ? kFocusBlue : kDarkShadow);
  frame(box);
}

double Canvas::textWidth(const std::wstring& line) {
  double x = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find(L'\t', start);
    const std::string piece = toUtf8(std::wstring_view(line).substr(start, tab == std::wstring::npos ? tab : tab - start));
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, piece.c_str(), &extents);
    x += extents.x_advance;
    if (tab == std::wstring::npos) return x;
    // A tab always advances: from 30 to 48, and from exactly 48 to 96.
    x = (std::floor(x / kTabStop) + 1) * kTabStop;
    start = tab + 1;
  }
}

// Steps through the tabs just as textWidth does; if the two differed, the recorded boxes would not
// match the drawn text.
void Canvas::showLine(double x, double baseline, const std::wstring& line) {
  double column = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find(L'\t', start);
    const std::wstring piece(std::wstring_view(line).substr(start, tab == std::wstring::npos ? tab : tab - start));
    const std::string utf8 = toUtf8(piece);
    cairo_move_to(cr_, x + column, baseline);
    cairo_show_text(cr_, utf8.c_str());
    column += textWidth(piece);
    if (tab == std::wstring::npos) return;
    column = (std::floor(column / kTabStop) + 1) * kTabStop;
    start = tab + 1;
  }
}

std::vector<std::wstring> Canvas::layout(const std::wstring& text, double width, bool wrap) {
  std::vector<std::wstring> lines;
  std::wstring paragraph;
  auto flush = [&] {
    if (!wrap) {
      lines.push_back(paragraph);
      return;
    }
    // Words go on the line while they fit; a word wider than the box stands on its own line.
    std::wstring current;
    std::size_t position = 0;
    // The test includes the end position, so an empty paragraph still runs once and yields one
    // empty line. Spaces at the start of a wrapped line are dropped, since an empty line takes the
    // next word without a space.
    while (position <= paragraph.size()) {
      std::size_t end = paragraph.find(L' ', position);
      if (end == std::wstring::npos) end = paragraph.size();
      const std::wstring word = paragraph.substr(position, end - position);
      const std::wstring candidate = current.empty() ? word : current + L" " + word;
      if (!current.empty() && textWidth(candidate) > width) {
        lines.push_back(current);
        current = word;
      } else {
        current = candidate;
      }
      position = end + 1;
    }
    lines.push_back(current);
  };
  for (wchar_t c : text) {
    if (c == L'\r') continue;
    if (c == L'\n') {
      flush();
      paragraph.clear();
    } else {
      paragraph += c;
    }
  }
  // The last paragraph has no line break to flush it. Empty text therefore gives one line, and
  // text ending in a break gives a final empty one.
  flush();
  return lines;
}

int Canvas::lineCount(const Box& box, const std::wstring& value, const TextStyle& style) {
  return static_cast<int>(layout(withoutMnemonics(value), std::max(box.w - 2 * style.margin, 0.0), style.wrap).size());
}

int Canvas::text(const Box& box, const std::wstring& value, const TextStyle& style) {
  const Box inner{box.x + style.margin, box.y, std::max(box.w - 2 * style.margin, 0.0), box.h};
  const std::vector<std::wstring> lines = layout(withoutMnemonics(value), inner.w, style.wrap);
  // Centring uses the height of one line: in a box 22 high a 13 pixel line starts floor(4.5) = 4
  // below the top.
  double top = style.middle ? box.y + std::floor((box.h - lineHeight_) / 2) : box.y;
  int drawn = 0;
  cairo_save(cr_);
  cairo_rectangle(cr_, box.x, box.y, box.w, box.h);
  cairo_clip(cr_);
  for (std::wstring line : lines) {
    if (top >= box.bottom()) {
      if (!line.empty()) noteCut(line);
      // The loop goes on rather than stopping, so that a line with text is still noted when the
      // first one below the box is empty.
      continue;
    }
    if (style.ellipsis && textWidth(line) > inner.w) {
      while (!line.empty() && textWidth(line + L"...") > inner.w) line.pop_back();
      line += L"...";
    }
    const double width = textWidth(line);
    double x = inner.x;
    if (style.align == Align::centre) x = inner.x + std::floor((inner.w - width) / 2);
    if (style.align == Align::right) x = inner.right() - width;
    const Box shown{x, top, width, lineHeight_};
    constexpr double kLetterRoom = 2;
    // With the default font a line at the top of a box 11 high passes (13 is not over 13), while
    // in a box 10 high it counts as cut.
    if (!line.empty() && (shown.x < box.x - 0.5 || shown.right() > box.right() + kLetterRoom || shown.y < box.y - kLetterRoom ||
                          shown.bottom() > box.bottom() + kLetterRoom))
      noteCut(line);
    if (!line.empty()) {
      // The left edge is held at the margin, so centred or right-aligned text that is too wide
      // counts as cut, not as spilled. The minimum width of 1 keeps touch from ignoring a line
      // without width.
      touch(Box{std::max(x, inner.x), top, std::max(width, 1.0), lineHeight_});
      if (open_ >= 0) records_[static_cast<std::size_t>(open_)].texts.emplace_back(line, shown);
      if (textBackground_) {
        // Saving and restoring brings the caller's ink back for the letters and the underline.
        cairo_save(cr_);
        ink(*textBackground_);
        cairo_rectangle(cr_, shown.x, shown.y, shown.w, shown.h);
        cairo_fill(cr_);
        cairo_restore(cr_);
      }
      showLine(x, top + ascent_, line);
      if (underline_) {
        cairo_rectangle(cr_, x, top + ascent_ + 1, width, 1);
        cairo_fill(cr_);
      }
      ++drawn;
    }
    top += lineHeight_;
  }
  cairo_restore(cr_);
  return drawn;
}

void Canvas::beginControl(const CWnd& control, const Box& box, const Box& window) {
  records_.push_back(ControlRecord{&control, box, window, {}, false, {}, {}, {}});
  // An index stays valid when the vector grows, where a pointer to the record might not.
  open_ = static_cast<int>(records_.size()) - 1;
  cairo_save(cr_);
  cairo_rectangle(cr_, window.x, window.y, window.w, window.h);
  cairo_clip(cr_);
  // Successive clips intersect, so only the part of the control inside the window's area is drawn.
  cairo_rectangle(cr_, box.x, box.y, box.w, box.h);
  cairo_clip(cr_);
}

void Canvas::beginClip(const Box& box) {
  cairo_save(cr_);
  cairo_rectangle(cr_, box.x, box.y, box.w, box.h);
  cairo_clip(cr_);
}

// Must be called before endControl, since both pop the same stack of saved cairo states.
void Canvas::endClip() { cairo_restore(cr_); }

void Canvas::endControl() {
  cairo_restore(cr_);
  open_ = -1;
  // Restoring cairo's state does not reset the line height, ascent, underline and text inks kept
  // in members, so they are set back here.
  look(nullptr, kBlack);
}

}  // namespace nw::ui::snapshot
