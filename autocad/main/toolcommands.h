// The tool commands: the tools dialog with its pick loop (identify, add, find) and the
// select/display filter, shown and closed.
//
// The tools drafting menu and the tools event source outlive every tools dialog (see
// autocad/tools/toolsreferences.h); the filter window is made once and shown again. The commands
// work on the session's feature tables. Main thread only.
#pragma once

#include <vector>

#include "platform/mfc/afxstr.h"

namespace nw::plugin {

// Runs the tools dialog modally in the mode (0 identify, 1 add, 2 find) over the tables: the
// dialog takes the tools drafting menu when there is one (otherwise its own becomes it) and the
// tools event source; afterwards the menu is the event source. Each time the dialog ends for a
// pick, the pick is made on the command line ("\nSelect object:": one element in identify
// mode, a selection set in add mode) and the dialog runs again; it is deleted when it ends
// without asking for a pick. 1.
int RunToolsDialog(int mode, const std::vector<CString>& tableNames);

// QVSTOOLSFEATUREIDENTIFY and QVSTOOLSLOCATE, QVSTOOLSFEATUREADD, QVSTOOLSFEATUREFIND: the tools
// dialog in mode 0, 1 or 2 over the session's tables.
void CmdToolsFeatureIdentify();
void CmdToolsFeatureAdd();
void CmdToolsFeatureFind();
// QVSTOOLSDISPLAYON: an escape ends a running command; the filter window, made on the host's
// frame the first time, gets the tools drafting menu and event source and is shown.
void CmdToolsDisplayOn();
// QVSTOOLSDISPLAYOFF: an escape, then the filter window (when there is one) is asked to close.
void CmdToolsDisplayOff();

}  // namespace nw::plugin
