// Snapshots: a window drawn as a PNG picture with cairo, for people who drive the windows
// headless (`nwhost --snapshots DIR`), drawn as the window looks on Windows.
//
// The picture is the window under a title bar with its caption (and its menu bar with the menu's
// top-level items when it has a menu), at least as large as its
// template converted to pixels and as its rectangle, and grown to hold every visible control, so
// nothing is cut off. Each visible control is drawn at its place by its family's painter
// (snapshotpainters.h): buttons with their text or picture, labels wrapped, edits (password edits
// as their password character; multi-line ones with a scroll bar show it, as list boxes do while their rows
// overflow), closed combo boxes as one line with the drop arrow (an owner-drawn one's field as
// its DrawItem paints it), lists, list views and trees row by row (list views' cells in the
// colours and weight their custom drawing chooses, each column aligned as it asks, a horizontal
// scroll bar while the columns are wider than the list; an owner-drawn list box's rows as its
// DrawItem paints them), tab controls as tabs over their page, sliders, spin buttons, progress
// bars, tool bars and status bars; a window's own scroll bars while Windows shows them
// (windowscroll.h); a text's "&&" as one "&"; a read-only edit greyed, a read-only rich edit on white, as Windows draws
// them; a control that paints itself (CWnd::ownPainting) as it painted on WM_PAINT, which every
// shown window gets before it is drawn; disabled controls greyed. Texts take the font their window gives the control
// and the text colour (and background) its parent's WM_CTLCOLOR* handler sets (controllook.h);
// a push button with a picture handed to it shows the picture beside its text. Child dialogs (tab pages, panes) are drawn at their place.
//
// The picture is checked as it is drawn; each fault found is one line of the result:
//   - a control lying outside its window, drawing outside its own rectangle, or with a negative
//     width or height; a tool bar button outside its bar or window; a list row's or tree item's
//     picture outside its row;
//   - a caption's picture name shown as text; a push button's caption cut by its edges;
//   - a closed combo box or a tab control showing its items as lines;
//   - a password edit showing anything but its password character.
// The drawing is done by the snapshot module (snapshotmodule.h), loaded with the first snapshot.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class CWnd;

namespace nw::ui {

// Writes the window's picture; the faults found in it (none for a sound picture). Throws
// std::runtime_error naming the file when it cannot be written, nw::ModuleLoadError (one) naming
// the module when that cannot be loaded.
std::vector<std::string> writeWindowSnapshot(CWnd& window, const std::filesystem::path& png);

}  // namespace nw::ui
