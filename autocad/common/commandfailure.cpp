#include "autocad/common/commandfailure.h"

#include <string>

#include "platform/cad/edinput.h"

void NoteCommandException(const wchar_t* what) {
  nw::ed::commandProcessor().noteFailed(std::wstring(what) + L" stopped: an unexpected error.");
}
