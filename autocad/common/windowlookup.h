// Finding the plug-in's top-level windows by their title, as the host's window list would.
// Main thread only.
#pragma once

#include "platform/ui/wnd.h"

// The first live top-level window (one without WS_CHILD) of this thread whose title equals the
// text exactly; null when there is none.
CWnd* FindTopLevelWindowByTitle(const wchar_t* title);
