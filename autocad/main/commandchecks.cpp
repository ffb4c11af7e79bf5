#include "autocad/main/commandchecks.h"

#include "autocad/common/commandfailure.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/edinput.h"
#include "platform/ui/msgbox.h"

namespace nw::plugin {

bool RequireLogin(bool loggedIn) {
  if (loggedIn) return true;
  NoteCommandRefusalInBox(nullptr, L"You must be logged in to use Normwright.");
  return false;
}

bool RequirePrivilege(bool loggedIn, std::uint32_t privileges, std::uint32_t bit, const std::wstring& word) {
  if (!RequireLogin(loggedIn)) return false;
  if (privileges & bit) return true;
  const std::wstring refusal = L"You do not currently have the required '" + word + L"' privilege.";
  const std::wstring text = refusal + L"\n\nContact your Normwright Administrator to be granted this privilege.";
  MessageBoxW(nullptr, text.c_str(), L"Normwright", MB_OK);
  nw::ed::commandProcessor().noteFailed(refusal);
  return false;
}

bool RequireDrawing() {
  if (acdbHostApplicationServices()->workingDatabase() != nullptr) return true;
  NoteCommandRefusalInBox(nullptr, L"There is no active drawing.", MB_OK | MB_ICONERROR);
  return false;
}

}  // namespace nw::plugin
