// A text rendering of a window's state, for the terminal driver and for failure messages.
//
// The first line names the window (template id, title, modal or child); a window with a menu
// bar lists it next under "menu:" (item texts in quotes, each command's id after it); then one line per
// control in creation order: id (IDOK, ... for the standard ones), class, value (text in quotes,
// [x]/[ ] for check states, password edits as stars) and the flags (disabled), (hidden),
// (focus); list rows, columns and tree items follow indented, a selected row marked with "*".
// List views run their custom-draw notifications, so colours and bold rows that the owner
// paints are shown. Child dialogs are rendered inside their parent.
#pragma once

#include <string>

class CWnd;

namespace nw::ui {

std::wstring renderWindow(CWnd& window);

// Paint state of one custom-drawn list item or cell.
struct PaintRecord {
  bool bold = false;
};

// Paint state of one custom-drawn list item: the HDC that NM_CUSTOMDRAW hands out points at it.
// Selecting a bold font into that HDC (the GDI layer calls setPaintBold) makes the row bold.
void setPaintBold(void* hdc, bool bold);

}  // namespace nw::ui
