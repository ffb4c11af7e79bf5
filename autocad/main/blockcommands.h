// The block commands the drafting menus and palettes send: naming the block (QVSINSNAME), loading
// it from its library (QVSLOADBLOCKFROMLIBRARY) or picking it in the Select Block dialog
// (QVSSELECTBLOCK), the scale and angle of the next insertion (QVSSETSCALE, QVSSETSCALEX/Y/Z,
// QVSSETANGLE), the insertion itself (QVSINSERT, QVSINSERT2: a LISP "-insert" call queued on the
// command line, the insertion point left to the user) and the lineweight of new objects
// (QVSSETDEFAULTWEIGHT); and three diagnostics of block checksums (QVSBLOCKHASH,
// QVSLIBBLOCKHASH, QVSFTBLOCKHASH), which fail their command when the library, the block or a
// name they are given is not there or cannot be read. A pending block that cannot be loaded from
// its library fails QVSLOADBLOCKFROMLIBRARY; the user's No to replacing the drawing's own
// definition does not. A reply to QVSSETDEFAULTWEIGHT that is no lineweight fails it.
//
// The inserted block is always the host's INSNAME. A Select Block closed without a block (Cancel,
// or a library that lists none) leaves no block chosen: the next QVSINSERT or QVSINSERT2 inserts
// nothing (saying so) rather than the block INSNAME held from before. The pending name, the last library, the
// scale and the angle are process-wide (not tied to a document); QVSINSERT uses a stored scale
// or angle once, else the default-scale and default-angle settings. Numbers are written "%f"
// without regard to the locale. Main thread only.
#pragma once

#include <array>

#include "platform/mfc/afx.h"

namespace nw::plugin {

struct BlockCommandState {
  CString pendingBlockName;  // from QVSINSNAME until the next QVSLOADBLOCKFROMLIBRARY
  CString lastLibrary;       // the last QVSLOADBLOCKFROMLIBRARY reply
  bool scaleSet = false;
  std::array<double, 3> scale{};  // X, Y, Z
  bool angleSet = false;
  double angle = 0;
  bool noBlockChosen = false;  // Select Block closed without a block; until the next insertion
};
BlockCommandState& GetBlockCommandState();

void CmdInsName();
void CmdLoadBlockFromLibrary();
void CmdSelectBlock();
void CmdSetScale();
void CmdSetScaleX();
void CmdSetScaleY();
void CmdSetScaleZ();
void CmdSetAngle();
void CmdInsert();
void CmdInsert2();
void CmdSetDefaultWeight();
void CmdBlockHash();
void CmdLibBlockHash();
void CmdFtBlockHash();

}  // namespace nw::plugin
