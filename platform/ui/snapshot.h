// Snapshots: a window drawn as a PNG picture with cairo, for people who drive the windows
// headless (`nwhost --snapshots DIR`).
//
// The picture is the window's rectangle under a title bar with its caption: every visible
// control at its place, a button with its text (a check box or radio button with its mark, a
// default button framed), a group box as a frame, edits, combo boxes, lists and trees as white
// boxes with their text lines (the rows the text rendering lists; list views with their column
// headings, and list views and trees row by row at their places, each row with its check box and
// its picture), a disabled control greyed, and a picture static with its bitmap scaled into its
// rectangle. Child dialogs are drawn at
// their place inside the parent.
#pragma once

#include <filesystem>

class CWnd;

namespace nw::ui {

// Writes the window's picture; throws std::runtime_error naming the file when it cannot.
void writeWindowSnapshot(CWnd& window, const std::filesystem::path& png);

}  // namespace nw::ui
