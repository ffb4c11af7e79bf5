#include "autocad/main/helpcommand.h"

#include <string>

#include "autocad/main/pluginstate.h"
#include "platform/cad/acedads.h"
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
  if (!IsExistingFile(helpFile)) {
    MessageBoxW(adsw_acadMainWnd(), L"ERROR: Normwright for Autocad Help file not found.", L"Normwright", MB_OK);
    return;
  }
  if (HtmlHelpW(nullptr, helpFile.c_str(), HH_DISPLAY_TOC, 0) == nullptr)
    acutPrintf(L"\nCould not open the help file '%s'.\n", helpFile.c_str());
}

}  // namespace nw::plugin
