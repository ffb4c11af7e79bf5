// The host's menu commands, in their command-line forms, over the partial menus of
// acpartialmenu.h:
//   CUILOAD, MENULOAD      "Enter name of customization file to load:"  loads that file
//   CUIUNLOAD, MENUUNLOAD  "Enter name of customization group to unload:" unloads the group
//                          of that name, or the one loaded from that file
//   CUI                    shows the loaded customization files (accuidialog.h)
// A file or group that cannot be loaded or unloaded fails the command with a message naming it.
// Main thread only.
#pragma once

namespace nw::com {

// Adds the commands under the group "ACAD_MENU" of the command stack (once; later calls do
// nothing).
void registerMenuCommands();

}  // namespace nw::com
