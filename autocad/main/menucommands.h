// The commands over the plug-in's menu and toolbars: QVSRELOADMENU rebuilds them (not in silent
// mode); QVSSHOWADMINTOOLBAR shows the "Normwright User" toolbar and QVSSHOWWATERMARKTOOLBAR
// the "Normwright Admin" toolbar, each running the login instead when nobody is logged in.
#pragma once

namespace nw::plugin {

void CmdReloadMenu();
void CmdShowAdminToolbar();
void CmdShowWatermarkToolbar();

}  // namespace nw::plugin
