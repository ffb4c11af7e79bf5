// Where the display tools' option windows open: the top-left corner kept as the dialog data
// "TopLeftX" and "TopLeftY" of section "QVS:AcadConformDialog", shared with the Conform dialog.
// Also the keep-focus answer of those windows: true while the mouse cursor is over them.
#pragma once

#include "platform/ui/wnd.h"

inline constexpr const wchar_t* kConformDialogSection = L"QVS:AcadConformDialog";

// Moves the window there, keeping its size, when both values can be read.
void MoveToStoredCorner(CWnd& window);
void StoreCorner(const CWnd& window);
// TRUE while the cursor lies inside the window's rectangle.
LRESULT KeepFocusWhileCursorInside(const CWnd& window);
