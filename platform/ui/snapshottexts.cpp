// Texts in snapshots: labels (wrapped at word ends, as static texts wrap), picture statics,
// edits with their text (a password edit's as its password character, whatever it holds) and rich edits with
// their character formats.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/paintdc.h"
#include "platform/ui/richedit.h"
#include "platform/ui/wingdi.h"

#include "platform/ui/bitmapresource.h"
#include "platform/ui/edit.h"
#include "platform/ui/snapshotpainters.h"
#include "platform/ui/wnd.h"

namespace nw::ui::snapshot {
namespace {

constexpr DWORD kStaticKind = 0x001F;  // SS_TYPEMASK

// The room for a multi-line edit's text, `inner`, beside the vertical scroll bar the edit shows
// at all times when it has one (WS_VSCROLL), its thumb as long as the share of `lines(room)` the
// edit shows.
template <class Lines>
Box besideScrollBar(Canvas& canvas, CWnd& edit, const Box& box, const Box& inner, Lines lines, bool enabled) {
  if ((edit.GetStyle() & WS_VSCROLL) == 0) return inner;
  const Box room{inner.x, inner.y, std::max(inner.w - kScrollBarWidth, 0.0), inner.h};
  const int count = lines(room);
  const double fit = std::floor(inner.h / canvas.lineHeight());
  drawVerticalScrollBar(canvas, box.inset(1), count > fit ? fit / count : 1.0, enabled);
  return room;
}

}  // namespace

void drawStatic(Canvas& canvas, CWnd& label, const Box& box, bool enabled) {
  const DWORD kind = label.GetStyle() & kStaticKind;
  if (kind == SS_BITMAP) {
    // The picture handed to it, else the installed picture its caption names; never the name.
    if (drawBitmap(canvas, box, reinterpret_cast<HBITMAP>(label.SendMessage(STM_GETIMAGE, IMAGE_BITMAP)), false)) return;
    const CaptionPicture caption = captionPicture(label.windowText(), true);
    if (!caption.name.empty()) drawBitmap(canvas, box, namedBitmap(caption.name), true);
    return;
  }
  canvas.ink(canvas.textInk(enabled));
  const Align align = kind == SS_CENTER ? Align::centre : kind == SS_RIGHT ? Align::right : Align::left;
  canvas.text(box, label.windowText(), TextStyle{align, true, false, 0});
}

void drawEdit(Canvas& canvas, CWnd& edit, const Box& box, bool enabled) {
  const DWORD style = edit.GetStyle();
  const bool readOnly = (style & ES_READONLY) != 0;
  canvas.field(box, enabled && !readOnly);
  std::wstring shown = edit.windowText();
  // A password edit shows its password character for each of its own, whatever it holds.
  if (const auto* password = dynamic_cast<const CEdit*>(&edit); password != nullptr && (style & ES_PASSWORD) != 0)
    shown = std::wstring(shown.size(), password->GetPasswordChar());
  const bool multiLine = (style & ES_MULTILINE) != 0;
  const Align align = (style & ES_CENTER) != 0 ? Align::centre : Align::left;
  const TextStyle lines{align, (style & ES_AUTOHSCROLL) == 0, false};
  Box inner{box.x + 2, box.y + (multiLine ? 2 : 0), box.w - 4, box.h - (multiLine ? 2 : 0)};
  if (multiLine) inner = besideScrollBar(canvas, edit, box, inner, [&](const Box& room) {
    return canvas.lineCount(room, shown, lines);
  }, enabled);
  canvas.ink(canvas.textInk(enabled));
  if (multiLine) canvas.text(inner, shown, lines);
  else canvas.text(inner, shown, TextStyle{align, false, true});
}

namespace {

// The face a character format names (its field need not end in a null).
std::wstring_view faceOf(const CHARFORMAT& format) {
  const std::wstring_view field(format.szFaceName, std::size(format.szFaceName));
  return field.substr(0, field.find(L'\0'));
}

// The font a character format gives the control's font: its face, size (twips), weight and
// underline.
CFont formattedFont(const CFont* base, const CHARFORMAT& format) {
  CFont font = base != nullptr ? *base : CFont{};
  if (base == nullptr) font.height = 0;
  if ((format.dwMask & CFM_FACE) != 0 && !faceOf(format).empty()) font.faceName = faceOf(format);
  if ((format.dwMask & CFM_SIZE) != 0 && format.yHeight > 0)
    font.height = -static_cast<int>(std::lround(format.yHeight / 20.0 * 96.0 / 72.0));
  if ((format.dwMask & CFM_BOLD) != 0) font.weight = (format.dwEffects & CFE_BOLD) != 0 ? FW_BOLD : FW_NORMAL;
  if ((format.dwMask & CFM_UNDERLINE) != 0) font.underline = (format.dwEffects & CFE_UNDERLINE) != 0;
  return font;
}

bool sameLook(const CHARFORMAT& a, const CHARFORMAT& b) {
  constexpr DWORD kLook = CFM_BOLD | CFM_UNDERLINE | CFM_COLOR | CFM_SIZE | CFM_FACE;
  constexpr DWORD kEffects = CFE_BOLD | CFE_UNDERLINE;
  return (a.dwMask & kLook) == (b.dwMask & kLook) && (a.dwEffects & kEffects) == (b.dwEffects & kEffects) &&
         a.crTextColor == b.crTextColor && a.yHeight == b.yHeight && faceOf(a) == faceOf(b);
}

}  // namespace

void drawRichEdit(Canvas& canvas, CWnd& window, const Box& box, bool enabled) {
  auto& edit = dynamic_cast<CRichEditCtrl&>(window);
  // Unlike an edit, a rich edit keeps its white background when read-only; only disabled is it grey.
  canvas.field(box, enabled);
  const CFont* base = edit.GetFont();
  const Ink plain = canvas.textInk(enabled);
  const std::wstring text = edit.textRange(0, edit.GetTextLength());
  canvas.look(base, plain);
  // Its paragraphs stand for its lines in the thumb's length.
  const Box inner = besideScrollBar(canvas, edit, box, Box{box.x + 2, box.y + 2, std::max(box.w - 4, 0.0), std::max(box.h - 2, 0.0)},
                                    [&](const Box&) { return static_cast<int>(std::ranges::count(text, L'\r')) + 1; }, enabled);
  const bool wraps = (edit.GetStyle() & ES_AUTOHSCROLL) == 0;
  struct Piece {
    std::wstring text;
    CHARFORMAT format;
  };
  double top = inner.y;
  long lineStart = 0;
  while (lineStart <= static_cast<long>(text.size()) && top < inner.bottom()) {
    const std::size_t breakAt = text.find(L'\r', static_cast<std::size_t>(lineStart));
    const long lineEnd = breakAt == std::wstring::npos ? static_cast<long>(text.size()) : static_cast<long>(breakAt);
    // The line's pieces of one format each, and the line's height: its tallest piece's.
    std::vector<Piece> pieces;
    for (long at = lineStart; at < lineEnd; ++at) {
      const CHARFORMAT format = edit.formatAt(at);
      if (pieces.empty() || !sameLook(pieces.back().format, format)) pieces.push_back(Piece{L"", format});
      pieces.back().text.push_back(text[static_cast<std::size_t>(at)]);
    }
    canvas.look(base, plain);
    double height = canvas.lineHeight();
    for (const Piece& piece : pieces) {
      const CFont font = formattedFont(base, piece.format);
      canvas.look(&font, plain);
      height = std::max(height, canvas.lineHeight());
    }
    double x = inner.x;
    for (const Piece& piece : pieces) {
      const CFont font = formattedFont(base, piece.format);
      canvas.look(&font, plain);
      canvas.ink(enabled && (piece.format.dwMask & CFM_COLOR) != 0 ? inkOf(piece.format.crTextColor) : plain);
      // Word by word, a tab moving to the next stop from the line's start; without a horizontal
      // scroll a word past the right edge goes to the next line, as the control wraps it.
      std::size_t from = 0;
      while (from < piece.text.size() && top < inner.bottom()) {
        if (piece.text[from] == L'\t') {
          x = inner.x + (std::floor((x - inner.x) / kTabStop) + 1) * kTabStop;
          ++from;
          continue;
        }
        std::size_t end = piece.text.find_first_of(L" \t", from);
        end = end == std::wstring::npos ? piece.text.size() : piece.text[end] == L' ' ? end + 1 : end;
        const std::wstring word = piece.text.substr(from, end - from);
        const double width = canvas.textWidth(word);
        if (wraps && x > inner.x && x + width > inner.right()) {
          top += height;
          x = inner.x;
          if (top >= inner.bottom()) break;
        }
        const double below = top + height - canvas.lineHeight();
        if (x < inner.right())
          canvas.text(Box{x, below, inner.right() - x, std::min(canvas.lineHeight(), inner.bottom() - below)}, word,
                      TextStyle{Align::left, false, false, 0});
        x += width;
        from = end;
      }
    }
    top += height;
    lineStart = lineEnd + 1;
  }
  canvas.look(base, plain);
}

void drawPlain(Canvas& canvas, CWnd& window, const Box& box, bool enabled) {
  canvas.field(box, enabled);
  canvas.ink(canvas.textInk(enabled));
  canvas.text(Box{box.x + 2, box.y + 2, box.w - 4, box.h - 2}, window.windowText(), TextStyle{Align::left, true, false});
}

}  // namespace nw::ui::snapshot
