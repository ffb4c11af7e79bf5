// The host layer: multilines. Giving a multiline another style by drawing it again in that
// style. Conventions as in acadgfxdocs.h.
#pragma once

#include "platform/cad/dbents.h"

// A new multiline in the style, with the old one's vertices, normal, justification, scale,
// closed state, layer, linetype, colour, linetype scale, lineweight and plot style, appended to
// the old one's block where the old one was drawn (draw order); the old one is erased and
// closed. The new one comes back open for write. Null, and the old one left open and unchanged, when the
// style cannot be opened or the block cannot take the new multiline.
// REQUIRES: `mline` is open for write and belongs to a block.
AcDbMline* AcadGfxRecreateMlineWithStyle(AcDbMline* mline, AcDbObjectId styleId);
