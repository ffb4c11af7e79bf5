// Host services of the user interface: where floating windows were left, running a program and
// waiting for it, and the warning for a converter program's result code.
//
// A placement is stored under HKEY_CURRENT_USER\Software\Kelnor Software\Normwright\Settings as
// a 16-byte REG_BINARY value: the window rectangle (screen coordinates) as four 32-bit
// little-endian integers left, top, right, bottom. Saving names the value by the given name (the
// window's title when empty); restoring looks it up by the window's current title.
#pragma once

#include "platform/mfc/afx.h"
#include "platform/ui/wnd.h"

// 1 when stored; 0 for a null window or a key that cannot be opened or created.
int SaveWindowPlacement(CString name, CWnd* window);
// 1 when a value of at most 16 bytes was read (the bytes read are copied into `rect` when given,
// the rest of it left alone); 0 otherwise. The window is not moved.
int RestoreWindowPlacement(CWnd* window, RECT* rect = nullptr);

// Starts `file` through the shell (show command `show`) and waits until it ends: its exit code
// (259 included), 2 when it could not be started, 0 when the shell reported another failure, 1
// when no process came back. Blocks the calling thread.
int RunProgramAndWait(const CString& file, const wchar_t* parameters, int show);

// "<prefix> <reason>   " in a warning box captioned "Normwright"; the box's result.
int ShowProgramResultMessage(int resultCode, const CString& prefix);
// The reason text of a converter's result code.
CString ProgramResultReason(int resultCode);
