// Running a feature's keyins on the host's command line, and showing them as command lines.
#include "autocad/common/commands.h"
#include "autocad/drafting/keyinresolution.h"
#include "autocad/drafting/sentmappinglines.h"
#include "autocad/standards/standardsmessages.h"
#include "qvslib/src/ftm/feature.h"
#include "qvslib/src/ftm/keyinwalk.h"

namespace {

// Ends whatever command the host runs before the next line starts one of its own.
const wchar_t kEscape[] = {L'\x1b', L'\0'};

// The template with the value at its "%s", as ICommands::RunCommandFormat fills it.
CString FillTemplate(const CString& command, const CString& value) {
  // Formatting runs only on templates longer than two characters; shorter ones come back
  // unchanged.
  if (command.GetLength() <= 2) return command;
  CString line;
  line.Format(command, value);
  return line;
}

}  // namespace

// A result of 0 makes RunKeyins skip the keyin. Keywords that name no layer or style give 1, so
// their commands go out without any preparation.
int Feature::EnsureStyleForKeyin(const CString& keyword, const CString& value) {
  ICommands* const commands = HostCommandsOf(*this);
  if (!commands) return 0;
  if (IsKeyword(keyword, L"active level")) return commands->EnsureLayer(value);
  if (IsKeyword(keyword, L"active style")) return commands->EnsureLinetype(value);
  if (IsKeyword(keyword, L"textstyle active")) return commands->EnsureTextStyle(value);
  if (IsKeyword(keyword, L"dimstyle active")) return commands->EnsureDimStyle(value);
  if (IsKeyword(keyword, L"mlead_leadstyle")) return commands->EnsureMLeaderStyle(value);
  return 1;
}

bool Feature::RunKeyins() {
  ICommands* const commands = HostCommandsOf(*this);
  if (!commands) return false;
  // Must be cleared before the loop tests it, or a cancel left from an earlier run would end this
  // one before its first keyin.
  LayerCreationCancelled = false;
  ForgetSentMappingLines();
  KeyinWalk walk(*commands, Keyins);
  CString keyin;
  while (!LayerCreationCancelled && walk.Next(keyin)) {
    const std::optional<ResolvedKeyin> resolved = ResolveKeyin(*this, keyin);
    if (!resolved) {
      if (!IsRunnableUserKeyin(keyin)) continue;
      commands->SendCommandString(kEscape);
      commands->RunCommand(keyin);
      continue;
    }
    if (!resolved->SendsCommand()) continue;
    // The layer or style is ensured first, since the command refers to it by name. With an empty
    // template that still happens, but nothing is sent.
    if (EnsureStyleForKeyin(resolved->keyword, resolved->value) == 0 || resolved->command.IsEmpty()) continue;
    const CString command = AdjustHatchCommand(resolved->command);
    // Noted before sending, because the host's start or unknown-command report looks the line up.
    // The note keeps the mapping's own template, while the command name is taken from the adjusted
    // text: "-hatch" for a "_HATCH" template.
    NoteSentMappingLine(resolved->keyword, resolved->command, FillTemplate(command, resolved->value));
    commands->SendCommandString(kEscape);
    commands->RunCommandFormat(command, resolved->value);
  }
  return !LayerCreationCancelled;
}

CString Feature::GetKeyinsDisplayText() {
  if (!Commands) return CString();
  CString display;
  KeyinWalk walk(*Commands, Keyins);
  CString keyin;
  while (walk.Next(keyin)) {
    const std::optional<ResolvedKeyin> resolved = ResolveKeyin(*this, keyin);
    if (!resolved) {
      const bool asTyped = keyin[0] == L'(' || keyin[0] == L'_' || keyin[0] == L'-' || keyin[0] == L';';
      // A user keyin with none of these first characters is shown behind a semicolon, so "abc"
      // appears as ";abc".
      display += (asTyped ? keyin : L";" + keyin) + L"\r\n";
    } else if (resolved->SendsCommand()) {
      display += FillTemplate(AdjustHatchCommand(resolved->command), resolved->value) + L"\r\n";
    }
  }
  return display;
}
