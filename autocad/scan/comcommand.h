// Sending a command line to the active document as the host's automation interface does: the
// text runs at once (inside the running command's input when one is active), not queued.
#pragma once

#include "platform/mfc/afxstr.h"

// True when the host accepted the text: a document is current to run it. A command in the text
// that fails still counts as accepted; `failure`, when given, then receives why the first one
// failed (and stays empty when none did), for callers whose user must learn of it.
bool SendComCommand(const CString& commandText, CString* failure = nullptr);
