#include "autocad/main/commandchecks.h"

#include "platform/ui/msgbox.h"

namespace nw::plugin {

bool RequireLogin(bool loggedIn) {
  if (loggedIn) return true;
  MessageBoxW(nullptr, L"You must be logged in to use Normwright.", L"Normwright", MB_OK);
  return false;
}

bool RequirePrivilege(bool loggedIn, std::uint32_t privileges, std::uint32_t bit, const std::wstring& word) {
  if (!RequireLogin(loggedIn)) return false;
  if (privileges & bit) return true;
  const std::wstring text = L"You do not currently have the required '" + word +
                            L"' privilege.\n\nContact your Normwright Administrator to be granted this privilege.";
  MessageBoxW(nullptr, text.c_str(), L"Normwright", MB_OK);
  return false;
}

}  // namespace nw::plugin
