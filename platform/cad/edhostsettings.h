// The host's command-line forms of the drawing's current settings, with AutoCAD's prompts and
// defaults (Enter keeps the value shown in <>):
//   -LAYER     ?, Make, Set, New, ON, OFF, Color, Ltype, LWeight, Freeze, Thaw, LOck, Unlock,
//              asked again after each option until Enter; name lists are comma-separated
//              wildcard patterns. Set refuses a layer that is not there and the current layer's
//              freezing; Make creates the layer when needed and makes it current.
//   -COLOR     CECOLOR: a number 1-255, a colour name, BYLAYER or BYBLOCK (the drawing keeps its
//              current colour as a number, so Truecolor is refused here; -LAYER's Color takes it).
//   -LINETYPE  ? and Set (CELTYPE: ByLayer, ByBlock or a linetype of the drawing), asked again
//              until Enter.
//   -LWEIGHT   CELWEIGHT in millimetres, ByLayer, ByBlock or Default; a value between the
//              standard lineweights takes the nearest.
//   -STYLE     creates or changes a text style (font, height, width factor, obliquing angle,
//              backwards, upside-down, and vertical for shape fonts) and makes it current.
//   SETVAR     a variable's name, then its value as for the variable typed as a command.
// A system variable typed as a command asks "Enter new value for NAME <current>:" (angles in
// degrees, kept in radians) and shows a read-only one. Main thread only, inside a command.
#pragma once

#include <string_view>

namespace nw::ed {

void layerCommand();
void colorCommand();
void linetypeCommand();
void lineweightCommand();
void styleCommand();
void setvarCommand();
// The system variable of that name typed as a command.
void variableCommand(std::wstring_view name);

}  // namespace nw::ed
