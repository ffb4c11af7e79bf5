// What a command does with an error it cannot name (an exception it catches), or with a refusal it
// tells on the command line: it ends as failed, so the host reports it on its one line and a
// batch run sees it, instead of passing for a command that did its work. Main thread only.
#pragma once

#include "platform/mfc/afx.h"
#include "platform/ui/msgbox.h"

// Ends the running command as failed with "<what> stopped: an unexpected error.".
void NoteCommandException(const wchar_t* what);

// Prints `why` on a line of its own on the command line and ends the running command as failed
// with it.
void NoteCommandRefusal(const wchar_t* why);

// Shows `why` in a "Normwright" box of that type over `owner` and ends the running command as
// failed with it.
void NoteCommandRefusalInBox(HWND owner, const CString& why, UINT type = MB_OK);

// A drawing that results name, gone or renamed since they were made, cannot be opened to show
// what was asked for: "Can not activate document :<path>." in a box, and the command fails.
void TellCannotActivateDocument(const CString& path);
