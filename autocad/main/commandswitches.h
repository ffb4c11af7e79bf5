// The switches of the host's command line that steer the plug-in: "nonormwright",
// "silentreport<user,password,report>", "silent" and "/d <folder>". A switch counts only where
// it stands as a word after the program path (it begins after a space, or after a "/" or "-"
// that does, and ends at a space, the line's end or silentreport's "<"), never inside a path or
// file name: the command line holds the program's and the drawings' paths too. Pure text
// functions.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace nw::plugin {

bool HasSwitch(const std::wstring& commandLine, const std::wstring& word);

// The text after "/d " up to the next "/" (or the end), trimmed; empty without the switch.
std::wstring FileDsnOverride(const std::wstring& commandLine);

// `text` as the contents of a LISP string: backslashes doubled, double quotes escaped.
std::wstring LispStringContents(const std::wstring& text);

// A silent report run: the credentials, which go to the silent login in memory, and the
// login, report and quit expressions to queue, each ended by a line feed. The login
// expression carries no user name or password, so neither appears in LISP text or on the
// host's command line.
struct SilentReportStart {
  std::wstring userName;
  std::wstring password;
  std::vector<std::wstring> expressions;
};
// Nothing when the command line has no well-formed "silentreport<user,password,report>" part.
std::optional<SilentReportStart> ParseSilentReport(const std::wstring& commandLine);

// `(load "<file>" )` and `(<function>)`, each ended by a line feed; the file is written as a
// LISP string's contents.
std::vector<std::wstring> LoadAndRunExpressions(const std::wstring& lispFile, const std::wstring& function);

}  // namespace nw::plugin
