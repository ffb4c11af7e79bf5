// The administrators' partial menu, the notice to the site's LISP code when the connected
// standard changes, and the switch to an AutoCAD profile named after the standard.
//
// Menu file path: MenuLocation, a separator, "Normwright.cui"; the administrators' file has
// every ".cui" replaced by "admin.cui". The partial menu loaded at start-up is MenuLocation
// followed by "\Normwright2017.cuix" (the installation's file, giving the menu group
// "NORMWRIGHT"); a failed load is retried once after unloading a menu of that path, and the
// retry's result is not checked. CmdLoadAdminCui copies that file to the user's
// "menus" folder and loads the copy. NotifyStandardChange passes the data-source name to
// (onstandardchange "<name>") as a quoted LISP string, so a name cannot run other LISP.
// Failures are silent except the one message of CmdLoadAdminCui. Main thread only.
#pragma once

#include <string>

#include "autocad/main/pluginsettings.h"

class AcApDocument;

namespace nw::plugin {

std::wstring GetMenuFilePath(const PluginSettings& settings);
std::wstring AdminMenuFilePath(const PluginSettings& settings);
std::wstring StartupMenuFilePath(const PluginSettings& settings);
void LoadStartupMenu(const PluginSettings& settings);
std::wstring GetProductName();
// The LISP text of the standard-change notice.
std::wstring StandardChangeExpression(const std::wstring& dataSourceName);

void CmdLoadAdminCui();
void NotifyStandardChange(AcApDocument* document, const std::wstring& dataSourceName);
// True when the active profile was switched to the profile that bears the name (without case).
bool SwitchProfileForStandard(AcApDocument* document, const std::wstring& name);

}  // namespace nw::plugin
