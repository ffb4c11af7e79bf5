// HTML Help: showing a compiled help file.
//
// There is no help viewer of ours: HH_DISPLAY_TOC and HH_DISPLAY_TOPIC open the help file for
// the user with the desktop's viewer (as ShellExecute opens a document, see process.h), which
// fails without a display. The result stands for the help window: non-null when the viewer
// took the file, null otherwise with GetLastError set (ERROR_FILE_NOT_FOUND for a missing file,
// ERROR_NO_ASSOCIATION when no viewer could show it, ERROR_INVALID_PARAMETER for another
// command). The returned handle is no window of this process: it is only compared with null.
#pragma once

#include "platform/win/wintypes.h"

constexpr UINT HH_DISPLAY_TOPIC = 0x0000;
constexpr UINT HH_DISPLAY_TOC = 0x0001;

HWND HtmlHelpW(HWND caller, LPCWSTR file, UINT command, DWORD_PTR data);
