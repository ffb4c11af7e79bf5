// The commands the host itself implements, each taking its input from the command line's tokens
// or the UI driver, as registered commands do: LINE, CIRCLE, ARC, PLINE, RECTANG, POLYGON,
// ELLIPSE, SPLINE, POINT, SOLID, 3DPOLY and 3DFACE (their points keep Z), TEXT, MTEXT, LEADER,
// -INSERT, UNDO, REDO, MREDO, QSAVE, SAVEAS, SAVE, QUIT, ZOOM,
// REGEN, REGENALL, REDRAW, VIEW, PLAN, MSPACE, PSPACE, -XREF (Attach and Overlay add the xref
// block, named after the file, and one reference; the other options are taken and change
// nothing here), DIMLINEAR, DIMALIGNED (each with its picture block "*D<n>", as CAD programs
// store dimensions), DIMCONTINUE and DIMBASELINE (from the newest linear dimension of the space:
// continued on its dimension line, or from its first origin DIMDLI further out each time, until
// Enter), DIMCENTER (the centre mark of a picked circle or arc as lines, with centre lines for a
// negative DIMCEN), DIMSTYLE and -DIMSTYLE (the command-line form: Save makes a style of
// that name, Restore makes one current), HATCH and -HATCH (boundaries: the smallest circle or
// closed polyline around an internal point, or selected ones; islands are not found; the
// pattern is HPNAME's, "_USER" for lines of HPSPACE and HPDOUBLE, at HPANG), MLINE
// (CMLJUST, CMLSCALE and CMLSTYLE as the defaults of its options), and the annotation commands
// of edhostannot.h (DIMANGULAR, DIMARC, DIMRADIUS, DIMDIAMETER, DIMORDINATE, QDIM, MLEADER), the
// editing commands of edhostedit.h (LIST, MOVE, EXPLODE), and the settings commands of
// edhostsettings.h (-LAYER, -COLOR, -LINETYPE, -LWEIGHT, -STYLE, SETVAR), and ARX of
// edhostapps.h.
//
// Drawing commands create their entities in the current space of the current document with
// CLAYER, CECOLOR, CELTYPE and CELWEIGHT applied; points are given in the UCS. View commands
// (ZOOM, REGEN, REGENALL, VIEW, PLAN) take their answers and change nothing on this headless
// host, nor does EXTERNALREFERENCESCLOSE (there is no External References palette to close), nor
// COMMANDLINE (the command line is always there; CAD programs run it as they start, and
// plug-ins watch for its end). TEXT takes one line of text (the older command-line form); MTEXT takes lines until an
// empty one. -INSERT takes the block name (Enter: INSNAME, the last one inserted), then the
// insertion point, before which Scale, X, Y, Z and Rotate may preset what is then not asked;
// it inserts a block of the drawing, or else the drawing file of that name
// ("name=file" names the file; a path names the file and, by its stem, the block) found on the
// support path as a new block (a block of that name already there is redefined from the file
// when the drafter says Yes), then asks for each attribute value in definition order (prompt
// and default of the attribute definition; empty input takes the default; ATTREQ 0 takes every
// default without asking; ATTDIA 1 asks them in the Edit Attributes dialog of
// edattributedlg.h). QSAVE saves the
// current drawing atomically under its name (asking for one when it has none), keeping a
// ".bak" while ISAVEBAK is 1. SAVEAS asks for a name and the drawing is that file from then on;
// SAVE asks the same but writes a drawing saved before as a copy (no ".bak"), which keeps its
// name. The name is asked at the command line with FILEDIA 0 ("Save drawing as <current>:",
// then "Do you want to replace it? <N>" for a file that exists), else in the "Save Drawing As"
// dialog. Every save is told to the editor reactors (beginSave, then saveComplete or
// abortSave); one that cannot be written fails the command and leaves the file as it was. QUIT
// closes every document without saving and drops the pending input. MSPACE/PSPACE set CVPORT
// and fail on the model tab (TILEMODE 1). UNDO works on the drawing's undo journal: n groups,
// Mark, Back, BEgin/End (each command is one group); REDO
// takes back the newest undo step (all the groups it undid), MREDO n of the groups undone
// (All, or the Last one).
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
