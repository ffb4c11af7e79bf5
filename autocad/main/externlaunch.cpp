#include "autocad/main/externlaunch.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>

#include "autocad/main/configvalues.h"
#include "autocad/main/pluginstate.h"
#include "platform/cad/acedads.h"
#include "platform/cad/edinput.h"
#include "platform/ui/winuser.h"
#include "platform/win/process.h"

namespace nw::plugin {

namespace {

constexpr std::size_t kReplyLength = 133;

// The reply to a prompt that accepts blanks; none when the prompt did not complete.
std::optional<std::wstring> Ask(const wchar_t* prompt) {
  wchar_t reply[kReplyLength] = L"";
  if (acedGetString(1, prompt, reply, kReplyLength) != RTNORM) return std::nullopt;
  return std::wstring(reply);
}

bool ShellFailed(HINSTANCE result) { return reinterpret_cast<INT_PTR>(result) <= 32; }

// A launch that did not start fails the command, so a script does not take it for started.
void LaunchFailed(const std::wstring& why) {
  acutPrintf(L"\n%s\n", why.c_str());
  nw::ed::commandProcessor().noteFailed(why);
}

}  // namespace

std::wstring AsOneCommandLineArgument(const std::wstring& text) {
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : text) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    quoted += c;
    backslashes = 0;
  }
  quoted.append(backslashes * 2, L'\\');
  quoted += L'"';
  return quoted;
}

void CmdExternLaunch() {
  const std::optional<std::wstring> fileReply = Ask(L"\nEnter file name:");
  if (!fileReply) return;
  const std::optional<std::wstring> applicationReply = Ask(L"\nEnter external application name or <RETURN>:");

  const std::wstring configFile = Plugin().settings.MainFile();
  std::wstring file = ExpandConfigMacros(*fileReply, configFile);
  std::replace(file.begin(), file.end(), L'/', L'\\');

  if (!applicationReply || applicationReply->empty()) {
    if (ShellFailed(ShellExecuteW(adsw_acadMainWnd(), L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL)))
      LaunchFailed(L"Could not open '" + file + L"'.");
    return;
  }
  const std::wstring application = ExpandConfigMacros(*applicationReply, configFile);
  const std::wstring parameters = file.empty() ? std::wstring() : AsOneCommandLineArgument(file);
  if (ShellFailed(ShellExecuteW(adsw_acadMainWnd(), L"open", application.c_str(),
                                parameters.empty() ? nullptr : parameters.c_str(), nullptr, SW_SHOWNORMAL)))
    LaunchFailed(L"Could not start '" + application + L"'.");
}

}  // namespace nw::plugin
