// Texts in snapshots: labels (wrapped at word ends, as static texts wrap), picture statics,
// edits with their text (a password edit's as bullets, whatever it holds) and rich edits.
#include <string>

#include "platform/ui/bitmapresource.h"
#include "platform/ui/snapshotpainters.h"
#include "platform/ui/wnd.h"

namespace nw::ui::snapshot {
namespace {

constexpr DWORD kStaticKind = 0x001F;  // SS_TYPEMASK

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
  if ((style & ES_PASSWORD) != 0) shown = std::wstring(shown.size(), L'\u25CF');
  canvas.ink(canvas.textInk(enabled));
  const bool multiLine = (style & ES_MULTILINE) != 0;
  const Box inner{box.x + 2, box.y + (multiLine ? 2 : 0), box.w - 4, box.h - (multiLine ? 2 : 0)};
  const Align align = (style & ES_CENTER) != 0 ? Align::centre : Align::left;
  if (multiLine) canvas.text(inner, shown, TextStyle{align, (style & ES_AUTOHSCROLL) == 0, false});
  else canvas.text(inner, shown, TextStyle{align, false, true});
}

void drawPlain(Canvas& canvas, CWnd& window, const Box& box, bool enabled) {
  canvas.field(box, enabled);
  canvas.ink(canvas.textInk(enabled));
  canvas.text(Box{box.x + 2, box.y + 2, box.w - 4, box.h - 2}, window.windowText(), TextStyle{Align::left, true, false});
}

}  // namespace nw::ui::snapshot
