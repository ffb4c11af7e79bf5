// The class library's window classes, as system code includes them: windows, dialogs, message
// maps, the basic controls, message boxes, the message loop, device contexts, fonts and bitmaps.
#pragma once

#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/ddx.h"
#include "platform/ui/dialog.h"
#include "platform/ui/edit.h"
#include "platform/ui/gdibitmap.h"
#include "platform/ui/listbox.h"
#include "platform/ui/messageloop.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/paintdc.h"
#include "platform/ui/static.h"
#include "platform/ui/wingdi.h"
#include "platform/ui/wnd.h"
