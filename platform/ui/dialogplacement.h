// Where the host keeps the positions of named dialogs, as the CAD host does for the dialogs that
// register a name and ask for a persistent position.
//
// A position is the window rectangle in screen coordinates, kept as the dialog data
// (dialogdata.h) "Left", "Top", "Right" and "Bottom" of the dialog's name. A position with a
// side missing, or an empty rectangle, counts as none.
#pragma once

#include <string>

#include "platform/ui/windef.h"

namespace nw::ui {

bool LoadDialogPlacement(const std::wstring& dialogName, RECT& rect);
// False when the name is empty or the values cannot be written.
bool StoreDialogPlacement(const std::wstring& dialogName, const RECT& rect);

}  // namespace nw::ui
