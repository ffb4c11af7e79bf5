#include "autocad/main/commandchecks.h"

#include "platform/cad/dbapserv.h"
#include "platform/cad/edinput.h"
#include "platform/ui/msgbox.h"

namespace nw::plugin {

bool RequireLogin(bool loggedIn) {
  if (loggedIn) return true;
  constexpr wchar_t kText[] = L"You must be logged in to use Normwright.";
  MessageBoxW(nullptr, kText, L"Normwright", MB_OK);
  nw::ed::commandProcessor().noteFailed(kText);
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
  constexpr wchar_t kText[] = L"There is no active drawing.";
  MessageBoxW(nullptr, kText, L"Normwright", MB_OK | MB_ICONERROR);
  nw::ed::commandProcessor().noteFailed(kText);
  return false;
}

}  // namespace nw::plugin
