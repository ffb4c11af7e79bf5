/*
 * Hands the command processor the text of why a command failed; refusals are shown to the user
 * first.
 */
#include "autocad/common/commandfailure.h"

#include <string>

#include "platform/cad/acedads.h"
#include "platform/cad/edinput.h"

void NoteCommandException(const wchar_t* what) {
  nw::ed::commandProcessor().noteFailed(std::wstring(what) + L" stopped: an unexpected error.");
}

// MessageBoxW returns only once the box is closed, so the failure is noted after that.
void NoteCommandRefusalInBox(HWND owner, const CString& why, UINT type) {
  MessageBoxW(owner, why.GetString(), L"Normwright", type);
  nw::ed::commandProcessor().noteFailed(why.GetString());
}

void NoteCommandRefusal(const wchar_t* why) {
  acutPrintf(L"\n%ls\n", why);
  nw::ed::commandProcessor().noteFailed(why);
}

void TellCannotActivateDocument(const CString& path) {
  NoteCommandRefusalInBox(nullptr, L"Can not activate document :" + path + L".");
}
