// The two conventions of the drawing-settings standards module: one process-wide last-error
// text, and the routing of the messages of the operations that create missing entries.
//
// NcadGfxGetLastError gives a copy of the text the last failing entry point set (messages end
// with "\r\n"); entry points clear it when they start. While ShowMessagesInBoxes is true (the
// start value) messages go to a message box titled "Normwright" with OK; callers that run
// without a user at the screen set it to false for their run, and the messages are then
// written to the command line, each followed by "\r\n". No message of this module stops an
// unattended run. Main thread only.
#pragma once

#include "platform/mfc/afx.h"

CString NcadGfxGetLastError();
void NcadGfxSetLastError(const CString& text);

extern bool ShowMessagesInBoxes;
// Set by the layer ensure when the user cancels; the feature's keyin runner clears and tests it.
extern bool LayerCreationCancelled;

// The message in a box or on the command line, as ShowMessagesInBoxes says.
void ReportStandardsMessage(const CString& message);
// While ShowMessagesInBoxes is true: asks with OK and Cancel, true for OK. Otherwise true
// without asking.
bool ConfirmStandardsMessage(const CString& message);
