// The feature table editor's keys: every key-down of the editor or one of its controls comes
// here before the control's own handling.
#include "autocad/fte/acadftedialog.h"
#include "platform/ui/messageloop.h"
#include "platform/ui/winuser.h"

BOOL AcadFTEDialog::PreTranslateMessage(MSG* msg) {
  if (msg != nullptr && msg->message == WM_KEYDOWN && OnKeyDown(*msg)) return TRUE;
  return CDialog::PreTranslateMessage(msg);
}

bool AcadFTEDialog::OnKeyDown(const MSG& message) {
  const UINT key = static_cast<UINT>(message.wParam);
  const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  if (control && key == 'A') {
    if (message.hwnd == nameEdit_.GetSafeHwnd()) {
      nameEdit_.SetSel(0, -1);
    } else {
      SendMessage(WM_COMMAND, kSelectAllCommand, 0);
    }
    return true;
  }
  if (message.hwnd != tree_.GetSafeHwnd()) return false;
  UINT command = 0;
  if (key == VK_DELETE && !control) command = kDeleteCommand;
  if (control && key == 'X') command = kCutCommand;
  if (control && key == 'C') command = kCopyCommand;
  if (control && key == 'V') command = kPasteCommand;
  if (command == 0) return false;
  // The tool bar greys these commands for a read-only user; their keys must not reach them.
  const bool changesTable = command != kCopyCommand;
  if (!(changesTable && IsReadOnly())) SendMessage(WM_COMMAND, command, 0);
  return true;
}
