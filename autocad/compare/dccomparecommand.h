// QVSDWGCMP: the two drawings are chosen in CDcSelectFilesDlg and compared under the progress
// window ("Working ..."); the engine then goes to DcPresentResult, which shows it in the
// compare result dialog. A run that failed (a drawing that cannot be read) shows no result: a
// box gives the reason the compare's last error holds, and the command fails. Main thread only.
#pragma once

#include <memory>

#include "autocad/compare/dcengine.h"

namespace nw::compare {

void CmdDwgCmp();

// Opens the compare result dialog (modeless, beside the host's main window) on the finished
// engine, which the dialog then owns, and asks it to open both drawings and fill its pages.
// The dialog of an earlier compare is closed first; the dialog lives until the next compare
// or until the plug-in unloads. False when the dialog cannot be made.
bool DcPresentResult(std::unique_ptr<DcEngine> engine, const CString& pathOne, const CString& pathTwo);

}  // namespace nw::compare
