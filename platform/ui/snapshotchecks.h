// The checks of a snapshot (snapshot.h) over what each control showed in it (snapshotcanvas.h):
// one line per fault, "<template id>: control <id> (<class>) <what>", sorted, each once:
//   "lies outside the window"       its rectangle is not inside the client area that holds it
//   "has <item> outside the window" an item it laid out (a tool bar's button) is not inside the
//                                   client area, so the window cuts it off
//   "has <item> outside its rectangle"  such an item is not inside the control's own rectangle
//   "lies over control <id> (<class>)"  two controls the user acts on (buttons but group boxes,
//                                   edits, combo boxes, lists) of one window overlap by more than
//                                   a shared border, so the one drawn later covers the other
//   "runs past the frame of control <id> (Button)"  it starts inside a group box's frame and
//                                   ends outside it, so the frame's line crosses it
//   "has a negative size"           its rectangle's right edge lies left of its left edge, or its
//                                   bottom above its top (a layout that ran out of room)
//   "draws outside its rectangle"   it drew something starting above or left of its rectangle
//   "shows the picture name \"N\""  a caption's picture name (bitmapresource.h) shown as text
//   "shows a blank face"            a push button that is no picture button (BS_BITMAP, BS_ICON)
//                                   showing neither a text nor a picture
//   "shows its caption cut"         a push button's caption wider than the button, so that its
//                                   face shows only a piece of it (a picture button whose
//                                   picture is missing, or a button too small for its text)
//   "shows its text cut at \"L\""    a label, a check box's or radio button's text or a group
//                                   box's caption that does not fit its rectangle, so that a piece
//                                   of its line L, or L and the lines after it, are not seen
//   "shows its items while closed"  a closed combo box with lines below its edit field
//   "shows its items as lines"      a tab control with lines below its row of tabs
//   "shows a password in clear"     a password edit with anything but its password character
#pragma once

#include <string>
#include <vector>

#include "platform/ui/snapshotcanvas.h"
#include "platform/ui/winuser.h"

namespace nw::ui::snapshot {

std::vector<std::string> pictureFaults(const std::vector<ControlRecord>& records, UINT templateId);

}  // namespace nw::ui::snapshot
