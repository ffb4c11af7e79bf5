#include "autocad/main/helpcommand.h"

#include <string>

#include "autocad/common/commandfailure.h"
#include "autocad/main/pluginstate.h"
#include "platform/cad/acedads.h"
#include "platform/cad/edinput.h"
#include "platform/ui/msgbox.h"
#include "platform/win/fileops.h"
#include "platform/win/htmlhelp.h"

namespace nw::plugin {

namespace {

bool IsExistingFile(const std::wstring& path) {
  if (path.empty()) return false;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

void CmdHelp() {
  const std::wstring& helpFile = Plugin().settings.helpFileLocation;
  // Help that cannot be shown fails the command, so a script does not take it for shown.
  if (!IsExistingFile(helpFile)) {
    NoteCommandRefusalInBox(adsw_acadMainWnd(), L"ERROR: Normwright for Autocad Help file not found.");
    return;
  }
  if (HtmlHelpW(nullptr, helpFile.c_str(), HH_DISPLAY_TOC, 0) == nullptr) {
    const std::wstring why = L"Could not open the help file '" + helpFile + L"'.";
    acutPrintf(L"\n%s\n", why.c_str());
    nw::ed::commandProcessor().noteFailed(why);
  }
}

}  // namespace nw::plugin
