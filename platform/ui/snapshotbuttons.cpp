// Buttons in snapshots: push buttons (raised or flat) with their text or picture, owner-drawn
// buttons as their DrawItem paints them, check boxes and radio buttons with their marks, group
// boxes as frames with their captions.
#include <algorithm>
#include <cmath>

#include "platform/ui/bitmapresource.h"
#include "platform/ui/button.h"
#include "platform/ui/paintdc.h"
#include "platform/ui/popupmenu.h"
#include "platform/ui/snapshotpainters.h"
#include "platform/ui/wnd.h"

namespace nw::ui::snapshot {
namespace {

constexpr DWORD kMultiLine = 0x2000;  // BS_MULTILINE

void drawGroupBox(Canvas& canvas, const std::wstring& caption, const Box& box, bool enabled) {
  canvas.ink(kShadow);
  canvas.frame(Box{box.x, box.y + 6, box.w, std::max(box.h - 6, 0.0)});
  if (caption.empty()) return;
  const double width = std::min(canvas.textWidth(caption) + 6, std::max(box.w - 12, 0.0));
  canvas.ink(kFace);
  canvas.fill(Box{box.x + 6, box.y, width, canvas.lineHeight()});
  canvas.ink(canvas.textInk(enabled));
  canvas.text(Box{box.x + 7, box.y, width, canvas.lineHeight()}, caption);
}

void drawMarked(Canvas& canvas, CWnd& button, const Box& box, bool radio, bool checked, bool enabled) {
  const double top = std::floor(box.y + (box.h - 13) / 2);
  radio ? drawRadioMark(canvas, box.x, top, checked, enabled) : drawCheckMark(canvas, box.x, top, checked, enabled);
  canvas.ink(canvas.textInk(enabled));
  const Box label{box.x + 15, box.y, std::max(box.w - 15, 0.0), box.h};
  const bool wrap = (button.GetStyle() & kMultiLine) != 0;
  canvas.text(label, button.windowText(), TextStyle{Align::left, wrap, !wrap});
}

// A push button's face: raised, or flat (BS_FLAT) as a plain frame; the default button framed in
// the highlight colour.
void drawFace(Canvas& canvas, CWnd& button, const Box& box, bool pressed) {
  if ((button.GetStyle() & BS_FLAT) != 0) {
    canvas.ink(pressed ? kShadow : kFace);
    canvas.fill(box);
    canvas.ink(kShadow);
    canvas.frame(box);
  } else {
    canvas.raised(box, pressed);
  }
  if ((button.GetStyle() & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
    canvas.ink(kHighlight);
    canvas.frame(box.inset(1));
  }
}

// The picture handed to the button beside its text, the two centred together, as a push button
// that is no picture button shows both; false without pixels.
bool drawPictureAndText(Canvas& canvas, HBITMAP picture, const std::wstring& text, const Box& box, bool enabled) {
  BITMAP header{};
  if (GetObjectW(picture, sizeof header, &header) == 0) return false;
  const Box inner = box.inset(2);
  const double pictureWidth = std::min<double>(header.bmWidth, inner.w);
  const double gap = 3, width = pictureWidth + gap + canvas.textWidth(withoutMnemonics(text));
  const double left = std::max(inner.x, std::floor(inner.x + (inner.w - width) / 2));
  if (!drawBitmap(canvas, Box{left, inner.y, pictureWidth, inner.h}, picture, true, !enabled)) return false;
  canvas.ink(canvas.textInk(enabled));
  const double textLeft = left + pictureWidth + gap;
  canvas.text(Box{textLeft, inner.y, std::max(inner.right() - textLeft, 0.0), inner.h}, text, TextStyle{Align::left, false, true, 0});
  return true;
}

// The face with its picture (grey while disabled), else its text: the picture handed to it
// (BM_SETIMAGE) beside its text, or shown alone on a picture button (BS_BITMAP, BS_ICON); else the
// picture its caption names, standing for its text. A picture button never shows its text, so
// it stays blank without a picture.
void drawPush(Canvas& canvas, CWnd& button, const Box& box, bool enabled, bool pressed) {
  const DWORD style = button.GetStyle();
  drawFace(canvas, button, box, pressed);
  const bool pictureOnly = (style & (BS_BITMAP | BS_ICON)) != 0;
  const auto handed = reinterpret_cast<HBITMAP>(button.SendMessage(BM_GETIMAGE, IMAGE_BITMAP));
  if (handed != nullptr) {
    if (pictureOnly ? drawBitmap(canvas, box.inset(2), handed, true, !enabled)
                    : drawPictureAndText(canvas, handed, button.windowText(), box, enabled))
      return;
  }
  const CaptionPicture caption = captionPicture(button.windowText(), pictureOnly || (style & BS_TYPEMASK) == BS_OWNERDRAW);
  if (!caption.name.empty() && drawBitmap(canvas, box.inset(2), namedBitmap(caption.name), true, !enabled)) return;
  if (pictureOnly) return;
  canvas.ink(canvas.textInk(enabled));
  const bool wrap = (button.GetStyle() & kMultiLine) != 0;
  canvas.text(box.inset(1), caption.text, TextStyle{Align::centre, wrap, !wrap});
}

// An owner-drawn button's face as its DrawItem paints it; false when it painted nothing (the
// class leaves its face to its caption's picture).
bool drawOwnerDrawn(Canvas& canvas, CWnd& button, const Box& box, bool enabled) {
  auto* drawn = dynamic_cast<CButton*>(&button);
  if (drawn == nullptr) return false;
  CDC dc;
  DRAWITEMSTRUCT item;
  item.CtlType = ODT_BUTTON;
  item.CtlID = static_cast<UINT>(button.GetDlgCtrlID());
  item.itemState = enabled ? 0 : ODS_DISABLED;
  item.hwndItem = button.GetSafeHwnd();
  item.hDC = dc.recordingHandle();
  item.rcItem = RECT{0, 0, static_cast<LONG>(box.w), static_cast<LONG>(box.h)};
  drawn->DrawItem(&item);
  if (dc.ops().empty()) return false;
  drawPaintOps(canvas, dc.ops(), box.x, box.y);
  return true;
}

}  // namespace

void drawButton(Canvas& canvas, CWnd& button, const Box& box, bool enabled) {
  const DWORD kind = button.GetStyle() & BS_TYPEMASK;
  if (kind == BS_OWNERDRAW && drawOwnerDrawn(canvas, button, box, enabled)) return;
  const LRESULT check = button.SendMessage(BM_GETCHECK);
  if (kind == BS_GROUPBOX) {
    drawGroupBox(canvas, button.windowText(), box, enabled);
    return;
  }
  const bool radio = kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
  const bool checkBox = kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
  if ((radio || checkBox) && (button.GetStyle() & BS_PUSHLIKE) == 0) {
    drawMarked(canvas, button, box, radio, check != BST_UNCHECKED, enabled);
    return;
  }
  drawPush(canvas, button, box, enabled, (radio || checkBox) && check != BST_UNCHECKED);
}

}  // namespace nw::ui::snapshot
