// The plug-in's long-lived windows: one process-wide reference each, opened by the commands and
// torn down together by CloseModelessWindows at logout, unload and when a drawing goes away.
//
// CloseModelessWindows does nothing while the preview suppression flag is set, and only counts
// down while the suppression countdown is above zero. A window destroyed from inside one of its
// own handlers stays allocated until the next open or unload (ReleaseClosedWindows), so the
// handler can return safely. Main thread only.
#pragma once

#include <map>
#include <vector>

#include "platform/mfc/afxstr.h"

namespace nw::plugin {

class AcadUserManagerDialog;

AcadUserManagerDialog* UserManagerWindow();
// QVSDBUSERS: makes the User Manager once and shows it (the command table checks the login
// and the View User Manager privilege first).
void CmdDbUsers();
// The first-user path of the login: the User Manager for setting up the first user of an empty
// users file, with administrator rights for that set-up only.
void OpenUserManagerForFirstUser();

// QVSCONFORM: makes the one Conform dialog with the tables (in order) and shows it; while one
// exists nothing changes. 1.
int OpenConformDialog(const std::vector<CString>& tableNames);

// Opens the feature table editor on the tables, held read-only while the Conform dialog is
// visible; the editor becomes the tools event source. 1.
int OpenFeatureTableEditor(const std::vector<CString>& tableNames);
// QVSFTETABLEEDIT (the command table checks the login and the view or edit right first): the
// Feature Table Manager in editor mode chooses the tables (no brand check), then the editor opens.
void CmdFteTableEdit();

// QVSDRAFT's window: the Draft palette set rebuilt for the tables, then the History, Favorites
// and Find Feature sets reopened or closed as their open-state files say (recorded as open:
// made anew, its button greyed; recorded as closed: closed, its button enabled), the states
// written back, and the drawing scale asked for when the settings want it and the drawing has
// none. 1.
int OpenDraftingPalettes(const std::vector<CString>& tableNames);
// After the feature table editor saved table `tableName` (each stored Id -> its saved Id): the
// palettes' remembered features follow the saved Ids, and an open Draft set showing that table
// is built again from the saved table (its History, Favorites, Find and tear-off sets too), so
// drafting from it takes the saved features; no drawing scale is asked. The feature tools read
// the saved table at their next start.
void FollowSavedFeatureTable(const CString& tableName, const std::map<int, int>& savedIds);
// The next QVSDRAFT skips its drawing-brand check (it clears the flag).
void SkipNextDraftBrandCheck();
bool& SkipDraftBrandCheckFlag();

bool& CloseSuppressed();
int& CloseSuppressionCountdown();
void CloseModelessWindows(bool closePalettes, bool closeConformDialog);
// Set by the database reactor while the drawing's database goes away: CloseModelessWindows then
// closes the Layer Filter set instead of reloading it.
bool& DatabaseGoingAwayFlag();
// Frees the windows that were destroyed; at unload after CloseModelessWindows.
void ReleaseClosedWindows();

}  // namespace nw::plugin
