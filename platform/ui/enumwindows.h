// EnumWindows: the top-level windows (those without a parent) of the calling thread, in creation
// order, each handed to the callback until it answers FALSE. The result is TRUE when the
// enumeration ran to its end, FALSE when the callback stopped it.
#pragma once

#include "platform/ui/winuser.h"

using WNDENUMPROC = BOOL (*)(HWND window, LPARAM data);
BOOL EnumWindows(WNDENUMPROC callback, LPARAM data);
