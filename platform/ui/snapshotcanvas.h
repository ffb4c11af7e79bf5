// The drawing surface of window snapshots (snapshot.h), shared by the control painters.
//
// Text is drawn in DejaVu Sans Condensed at 10 pixels, found through fontconfig, with fixed font
// options (grey antialiasing, unhinted advances), so a picture is the same on every run and
// machine that has the font. Its base unit as Windows computes it from the 52 letters' width
// ((width / 26 + 1) / 2) is 6 pixels, lines are 13 apart: the dialog base units of "MS Shell
// Dlg" 8 that templates are converted with (dlgtemplate.h), so a text takes about the room it
// takes on Windows.
// A control's own font (controllook.h) is drawn in the same face at its size (the dialog font, 11
// pixels high, at 10; lines and baselines scaled with it), bold from weight 600, underlined when
// it is; a fixed-pitch face (Courier New, Courier, Consolas, Lucida Console) in DejaVu Sans Mono,
// so texts padded into columns line up; its text colour, as its parent sets it, inks its texts while it is enabled, and a text
// background its parent sets fills each line's box behind the text.
// Tab characters move to the next stop of 8 average characters (48 pixels), as DrawText and
// list boxes place them.
//
// Every control is drawn inside a scope (beginControl / endControl) that clips to the control's
// rectangle and records what the control showed: its texts with their boxes, the items it lays
// out itself (a tool bar's buttons) with theirs, anything it tried to draw outside its
// rectangle, and the first line of a text that did not fit the box it was drawn in. The snapshot's checks (snapshot.cpp) read that record.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

class CFont;
class CWnd;
// cairo's context, as cairo.h declares it (cairo stays inside the snapshot module).
typedef struct _cairo cairo_t;

namespace nw::ui::snapshot {

struct Box {
  double x = 0, y = 0, w = 0, h = 0;
  double right() const { return x + w; }
  double bottom() const { return y + h; }
  Box inset(double by) const { return Box{x + by, y + by, std::max(w - 2 * by, 0.0), std::max(h - 2 * by, 0.0)}; }
  // Whether `inner` lies inside this box (half a pixel of rounding allowed).
  bool holds(const Box& inner) const {
    return inner.x >= x - 0.5 && inner.y >= y - 0.5 && inner.right() <= right() + 0.5 && inner.bottom() <= bottom() + 0.5;
  }
};

struct Ink {
  double r = 0, g = 0, b = 0;
};

inline constexpr Ink kBlack{0, 0, 0};
inline constexpr Ink kWhite{1, 1, 1};
inline constexpr Ink kFace{0.94, 0.94, 0.94};
inline constexpr Ink kGreyText{0.43, 0.43, 0.43};
inline constexpr Ink kShadow{0.63, 0.63, 0.63};
inline constexpr Ink kDarkShadow{0.41, 0.41, 0.41};
inline constexpr Ink kHighlight{0.0, 0.47, 0.84};
inline constexpr Ink kFocusBlue{0.0, 0.33, 0.6};

inline constexpr double kLineHeight = 13;
inline constexpr double kTabStop = 48;

enum class Align { left, centre, right };

struct TextStyle {
  Align align = Align::left;
  bool wrap = false;     // break at word ends to stay within the box's width
  bool middle = false;   // one line centred in the box's height
  double margin = 2;     // left and right of the text inside the box
  bool ellipsis = false; // a line too wide for the box ends in "..." where it is cut
};

// What one control showed.
struct ControlRecord {
  const CWnd* control = nullptr;
  Box box;
  Box window;  // the client area of the window that holds it
  std::vector<std::pair<std::wstring, Box>> texts;  // each line drawn with its box
  bool spilled = false;                             // something lay outside the rectangle
  std::vector<std::pair<std::wstring, Box>> items;  // the items it laid out, named, with their boxes
  struct Part {
    std::wstring name;
    Box box;
    Box home;  // the box of the item it belongs to
  };
  std::vector<Part> parts;  // pieces drawn for an item (a row's picture), each with its item's box
  // The first line of a text that did not fit the box it was drawn in: it ran past the box's
  // sides or its bottom (by more than the two pixels a line's height leaves below its letters),
  // or it lay below the box and was left out; empty while every text fitted.
  std::wstring cutLine;
};

class Canvas {
 public:
  Canvas(cairo_t* cr, Box picture);

  cairo_t* cr() const { return cr_; }
  const Box& picture() const { return picture_; }

  void ink(const Ink& ink);
  void fill(const Box& box);
  void frame(const Box& box);
  void line(double x1, double y1, double x2, double y2);
  // A white field with the sunken border of edits and lists (grey when disabled).
  void field(const Box& box, bool enabled);
  // A raised button face with its 3D border.
  void raised(const Box& box, bool pressed = false);

  // Draws the text in the box in the current ink (mnemonic marks removed, line breaks kept, tabs
  // as columns), cut at the box's edges; the lines drawn.
  int text(const Box& box, const std::wstring& text, const TextStyle& style = {});
  // The lines the text takes in the box's width, also those below the box's bottom.
  int lineCount(const Box& box, const std::wstring& text, const TextStyle& style = {});
  double textWidth(const std::wstring& line);
  // Notes an item the open control laid out (wherever it lies, also where it is not seen).
  void item(const std::wstring& name, const Box& box);
  // Notes a piece the open control drew for one of its items, with that item's box.
  void part(const std::wstring& name, const Box& box, const Box& home);

  // The font and text colour of the open control's texts (see above); the next control starts
  // in the dialog font and black again.
  void look(const CFont* font, const Ink& text, std::optional<Ink> textBackground = std::nullopt);
  // The ink of the open control's texts: its own colour, grey while disabled.
  Ink textInk(bool enabled) const { return enabled ? textInk_ : kGreyText; }
  // The height of a line in the current font.
  double lineHeight() const { return lineHeight_; }

  // Drawing is clipped to the control's box within its window's client area.
  void beginControl(const CWnd& control, const Box& box, const Box& window);
  void endControl();
  // Narrows the clip to `box` (a list's rows to the inside of its border) until endClip.
  void beginClip(const Box& box);
  void endClip();
  const std::vector<ControlRecord>& records() const { return records_; }

 private:
  // Notes a drawing of `box` in the open control.
  void touch(const Box& box);
  // Notes a line of the open control's text that did not fit its box.
  void noteCut(const std::wstring& line);
  std::vector<std::wstring> layout(const std::wstring& text, double width, bool wrap);
  void showLine(double x, double baseline, const std::wstring& line);

  void selectFont(double size, bool bold, bool fixedPitch = false);

  cairo_t* cr_;
  Box picture_;
  double lineHeight_ = kLineHeight;
  double ascent_ = 10;
  bool underline_ = false;
  Ink textInk_ = kBlack;
  std::optional<Ink> textBackground_;
  std::vector<ControlRecord> records_;
  int open_ = -1;  // index of the control being drawn; -1 outside
};

}  // namespace nw::ui::snapshot
