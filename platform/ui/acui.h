// The CAD host's dialog messages: the host asks a dialog whether it keeps the keyboard focus
// (a dialog that answers TRUE keeps it while the host's command line is active).
#pragma once

#include "platform/ui/winuser.h"

constexpr UINT WM_ACAD_KEEPFOCUS = 0x7101;
