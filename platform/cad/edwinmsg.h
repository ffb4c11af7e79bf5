// The drawing view window and the filters of the host's main message loop.
//
// Every posted message the host's loop delivers (platform/ui/messageloop.h) first goes through
// the registered filters in registration order; a filter that returns true takes the message
// and the others and the window never see it. The drawing view is one window, a child of the
// main window made on first use that lives as long as the process. Main thread only.
#pragma once

#include "platform/ui/messageloop.h"

class CWnd;

using AcedFilterWinMsgFn = bool (*)(MSG* msg);

// Adds the filter; false for null or a filter already registered.
bool acedRegisterFilterWinMsg(const AcedFilterWinMsgFn filter);
// Removes the filter; false when it was not registered.
bool acedRemoveFilterWinMsg(const AcedFilterWinMsgFn filter);
// The window of the drawing view, over which the drafter moves the mouse.
CWnd* acedGetAcadDwgView();
