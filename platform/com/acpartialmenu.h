// Partial menus: loading a menu file into the application's menu groups (acadapp.h), and
// unloading it again.
//
// A partial menu file here is the host's own text format (whatever its extension, ".cuix"
// included): UTF-8 (bytes that are not UTF-8 read as Windows-1252), CR LF or LF, one
// KEY=value line each; empty lines and lines starting with ';' or '#' are skipped; keys are
// upper case, values are kept as written (fields separated by '|').
//   MENUGROUP=<name>                     first line that counts; the group's name
//   POPUP=<name>                         a popup menu of the group, put on the menu bar
//   ITEM=<label>|<macro>                 an item of the newest popup
//   SEPARATOR                            a separator in the newest popup
//   TOOLBAR=<name>                       a toolbar of the group
//   BUTTON=<name>|<help>|<macro>[|<bitmap>]  a button of the newest toolbar (small and large
//                                        bitmap alike)
// Example:
//   MENUGROUP=NORMWRIGHT
//   POPUP=Normwright
//   ITEM=Login|^C^C_KLNRLOGIN
// The group remembers its file (IAcadMenuGroup::get_MenuFileName).
// Main thread only.
#pragma once

#include "platform/cad/adesk.h"

// Loads the menu file as a new partial menu group. false when the file cannot be read, is not
// in the format above (then a line on the command line names the file and the line), or
// names a group that is loaded already; nothing is loaded then. Callers report the failure.
bool acedLoadPartialMenu(const ACHAR* menuFile);

// Unloads the group loaded from that file (paths compared without case, '\' or '/'), or else
// the group of that name. false when none is loaded.
bool acedUnloadPartialMenu(const ACHAR* menuFile);
