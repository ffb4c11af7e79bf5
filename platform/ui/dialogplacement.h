// Where the host keeps the positions of named dialogs, as the CAD host does for the dialogs that
// register a name and ask for a persistent position.
//
// A position is the window rectangle in screen coordinates, stored under HKEY_CURRENT_USER
// "Software\Normwright\Host\Dialogs\<name>" as the REG_BINARY value "Placement": left, top,
// right and bottom as 32-bit little-endian integers. A stored value of another size, or an empty
// rectangle, counts as none.
#pragma once

#include <string>

#include "platform/ui/windef.h"

namespace nw::ui {

bool LoadDialogPlacement(const std::wstring& dialogName, RECT& rect);
// False when the name is empty or the key cannot be written.
bool StoreDialogPlacement(const std::wstring& dialogName, const RECT& rect);

}  // namespace nw::ui
