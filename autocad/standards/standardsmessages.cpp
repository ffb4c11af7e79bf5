/*
 * Keeps the module's last-error text and sends messages to a box or the command line, with one
 * flag steering both reporting and confirming.
 */
#include "autocad/standards/standardsmessages.h"

#include "autocad/common/commands.h"
#include "platform/cad/acedads.h"
#include "platform/ui/msgbox.h"

namespace {

// A function-local static is built at first use, so the text is ready even for calls made during
// start-up of other globals.
CString& lastError() {
  static CString text;
  return text;
}

}  // namespace

bool ShowMessagesInBoxes = true;
bool LayerCreationCancelled = false;

CString NcadGfxGetLastError() { return lastError(); }
void NcadGfxSetLastError(const CString& text) { lastError() = text; }

void ReportStandardsMessage(const CString& message) {
  if (ShowMessagesInBoxes) MessageBoxW(GlobalCommands.GetMainWindow(), message, L"Normwright", MB_OK);
  else acutPrintf(L"%s\r\n", message.GetString());
}

// Closing the box without choosing counts as Cancel.
bool ConfirmStandardsMessage(const CString& message) {
  if (!ShowMessagesInBoxes) return true;
  return MessageBoxW(GlobalCommands.GetMainWindow(), message, L"Normwright", MB_OKCANCEL) == IDOK;
}
