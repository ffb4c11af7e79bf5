// The commands the host itself implements, each taking its input from the command line's tokens
// or the UI driver, as registered commands do: LINE, CIRCLE, ARC, PLINE, RECTANG, POLYGON,
// ELLIPSE, SPLINE, POINT, SOLID, TEXT, MTEXT, LEADER, -INSERT, UNDO, QSAVE, QUIT, ZOOM, REGEN,
// REGENALL, REDRAW, VIEW, PLAN, MSPACE, PSPACE, -XREF (options taken; reload and unload change
// nothing here; attach fails).
//
// Drawing commands create their entities in the current space of the current document with
// CLAYER, CECOLOR, CELTYPE and CELWEIGHT applied; points are given in the UCS. View commands
// (ZOOM, REGEN, REGENALL, VIEW, PLAN) take their answers and change nothing on this headless
// host. TEXT takes one line of text (the older command-line form); MTEXT takes lines until an
// empty one. -INSERT inserts a block of the drawing (no attribute prompts). QSAVE saves the
// current drawing atomically under its name (asking for one when it has none), keeping a
// ".bak" while ISAVEBAK is 1. QUIT closes every document without saving and drops the pending
// input. MSPACE/PSPACE set CVPORT and fail on the model tab (TILEMODE 1). UNDO works on the
// drawing's undo journal: n groups, Mark, Back, BEgin/End (each command is one group).
#pragma once

#include <string_view>

namespace nw::ed {

struct HostCommand {
  const wchar_t* name;  // the global name, upper case
  void (*run)();
};

// The host command of that name (no prefixes, any case), or null.
const HostCommand* findHostCommand(std::wstring_view name);

}  // namespace nw::ed
