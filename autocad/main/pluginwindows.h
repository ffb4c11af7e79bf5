// The plug-in's long-lived windows: one process-wide reference each, opened by the commands and
// torn down together by CloseModelessWindows at logout, unload and when a drawing goes away.
//
// CloseModelessWindows does nothing while the preview suppression flag is set, and only counts
// down while the suppression countdown is above zero. A window destroyed from inside one of its
// own handlers stays allocated until the next open or unload (ReleaseClosedWindows), so the
// handler can return safely. Main thread only.
#pragma once

namespace nw::plugin {

class AcadUserManagerDialog;

AcadUserManagerDialog* UserManagerWindow();
// QVSDBUSERS: makes the User Manager once and shows it (the command table checks the login
// and the View User Manager privilege first).
void CmdDbUsers();
// The first-user path of the login: the User Manager for setting up the first user of an empty
// users file, with administrator rights for that set-up only.
void OpenUserManagerForFirstUser();

bool& CloseSuppressed();
int& CloseSuppressionCountdown();
void CloseModelessWindows(bool closePalettes, bool closeConformDialog);
// Frees the windows that were destroyed; at unload after CloseModelessWindows.
void ReleaseClosedWindows();

}  // namespace nw::plugin
