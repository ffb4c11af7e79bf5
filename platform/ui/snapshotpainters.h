// The control painters of window snapshots (snapshot.h), one family per source file:
//   snapshotpictures.cpp  bitmaps, item pictures, check and radio marks, recorded paintings
//   snapshotbuttons.cpp   push buttons (with their pictures), check boxes, radio buttons, group boxes
//   snapshottexts.cpp     labels, picture statics, edits (password edits as their password character), rich edits
//   snapshotlists.cpp     list boxes, combo boxes (closed: one line and the drop arrow), list views, trees
//   snapshotbars.cpp      tab controls (the tabs; the pages are the dialog's children), palette
//                         sets' tab strips, scroll bars, sliders, spin buttons,
//                         progress bars, tool bars, status bars
// Each draws the control into its box on the canvas, inside the control's scope.
#pragma once

#include <vector>

#include "platform/ui/bitmap.h"
#include "platform/ui/snapshotcanvas.h"

class CWnd;
struct PaintOp;

namespace nw::ui {
struct ItemPicture;
}

namespace nw::ui::snapshot {

// The ink of a Windows colour (0x00BBGGRR).
inline Ink inkOf(COLORREF colour) {
  return Ink{(colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, ((colour >> 16) & 0xFF) / 255.0};
}

// The bitmap in the box: scaled down to fit (keeping its proportions) or at its own size, centred;
// `whiteClear` leaves white pixels out, as bitmap buttons show their pictures; `greyed` draws the
// others grey, as a disabled tool bar button shows its picture. False without pixels.
bool drawBitmap(Canvas& canvas, const Box& box, HBITMAP bitmap, bool whiteClear, bool greyed = false);
// A row's picture at its own size from x, centred in the row's height, noted on the canvas as the
// row's part `name` (the checks find a picture that does not fit its row); the width it takes.
double drawItemPicture(Canvas& canvas, const ItemPicture& picture, double x, const Box& row, const std::wstring& name);
// A recorded painting (fills, lines, texts in their fonts and colours; focus marks left out)
// with its origin at (x, y).
void drawPaintOps(Canvas& canvas, const std::vector<PaintOp>& ops, double x, double y);
void drawCheckMark(Canvas& canvas, double x, double y, bool checked, bool enabled);
void drawRadioMark(Canvas& canvas, double x, double y, bool checked, bool enabled);

void drawButton(Canvas& canvas, CWnd& button, const Box& box, bool enabled);
void drawStatic(Canvas& canvas, CWnd& label, const Box& box, bool enabled);
void drawEdit(Canvas& canvas, CWnd& edit, const Box& box, bool enabled);
// A rich edit: its lines, each piece in the face (a fixed-pitch one or the dialog's), bold,
// underline, colour and size its character formats give it, on white even when read-only.
void drawRichEdit(Canvas& canvas, CWnd& edit, const Box& box, bool enabled);
void drawListBox(Canvas& canvas, CWnd& list, const Box& box, bool enabled);
void drawComboBox(Canvas& canvas, CWnd& combo, const Box& box, bool enabled);
void drawListView(Canvas& canvas, CWnd& list, const Box& box, bool enabled);
void drawTree(Canvas& canvas, CWnd& tree, const Box& box, bool enabled);
void drawTabs(Canvas& canvas, CWnd& tabs, const Box& box, bool enabled);
// The tab strip of a palette set (ADUI_IDC_PALETTE_TABS): a tab per palette with its name.
void drawPaletteTabs(Canvas& canvas, CWnd& strip, const Box& box);
// The vertical scroll bar of a control along the right edge of `inner` (the control inside its
// border): its arrows and, when the control shows `shown` (a share below 1) of what it holds, a
// thumb at the top as long as that share; greyed without a thumb when everything is in view. The
// box left for the control's content.
Box drawVerticalScrollBar(Canvas& canvas, const Box& inner, double shown, bool enabled);
// The same along the bottom edge, its thumb at the left.
Box drawHorizontalScrollBar(Canvas& canvas, const Box& inner, double shown, bool enabled);
void drawSlider(Canvas& canvas, CWnd& slider, const Box& box, bool enabled);
// A spin button: its two arrow buttons, one over the other (side by side with UDS_HORZ).
void drawSpin(Canvas& canvas, CWnd& spin, const Box& box, bool enabled);
void drawProgress(Canvas& canvas, CWnd& progress, const Box& box);
void drawToolBar(Canvas& canvas, CWnd& bar, const Box& box);
void drawStatusBar(Canvas& canvas, CWnd& bar, const Box& box);
// Any other window: a field with its text.
void drawPlain(Canvas& canvas, CWnd& window, const Box& box, bool enabled);

// The height of a closed combo box, whatever its template gives for the dropped list.
inline constexpr double kComboHeight = 21;
// The width of a vertical and the height of a horizontal scroll bar (SM_CXVSCROLL, SM_CYHSCROLL).
inline constexpr double kScrollBarWidth = 17;

}  // namespace nw::ui::snapshot
