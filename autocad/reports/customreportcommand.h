// The custom report command: the settings dialog, then either the stored results it opened or a
// run of the checks over its drawings (in application context, as the run opens and closes
// documents), shown in a new results window on a copy of the report; a check definition file
// that is not there is refused ("Can not find file : <path>") and fails the command. Results
// windows stay until the user closes them; closed ones are freed at the next command and all at
// unload. Main thread only.
#pragma once

#include <vector>

class CCustomReportResultsDlg;

void CmdCustomReport();
// The results windows still open, oldest first.
std::vector<CCustomReportResultsDlg*> OpenCustomReportResultsWindows();
// Destroys the results windows and the inspect dialog (the plug-in's unload).
void ReleaseCustomReportWindows();
