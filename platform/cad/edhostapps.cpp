/*
 * Runs the ARX command: one option prompt, then a list, a refusal or an unload, worked on the
 * application list kept elsewhere.
 */
#include "platform/cad/edhostapps.h"

#include <string>

#include "platform/cad/acedads.h"
#include "platform/cad/edcmdinput.h"
#include "platform/cad/rxapps.h"

namespace nw::ed {

void arxCommand() {
  // Enter has no default here; an answer that is none of the three options matches no branch and
  // the command ends quietly.
  const std::wstring option = keywordPrompt(L"Enter an option [?/Load/Unload]:", L"? Load Unload", L"");
  if (option == L"?") {
    for (const std::wstring& app : nw::cad::loadedApps()) acutPrintf(L"\n%s", app.c_str());
  } else if (option == L"Load") {
    const std::wstring name = textPrompt(L"Enter ARX/DBX file name to load:");
    if (!name.empty())
      fail(L"Unable to load " + name + L": applications are loaded when nwhost starts (--plugin PATH).");
  } else if (option == L"Unload") {
    const std::wstring name = textPrompt(L"Enter ARX/DBX file name to unload:");
    if (name.empty()) return;
    // The success line below relies on fail leaving the command.
    if (!nw::cad::unloadLoadedApp(name)) fail(L"Unable to unload " + name + L".");
    acutPrintf(L"\n%s successfully unloaded.", name.c_str());
  }
}

}  // namespace nw::ed
