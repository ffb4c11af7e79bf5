#include "platform/com/acmenucommands.h"

#include <string>

#include "platform/cad/accmd.h"
#include "platform/cad/edcmdinput.h"
#include "platform/com/accuidialog.h"
#include "platform/com/acpartialmenu.h"

namespace nw::com {
namespace {

constexpr const ACHAR* kGroup = L"ACAD_MENU";

void loadCommand() {
  const std::wstring file = nw::ed::textPrompt(L"Enter name of customization file to load:");
  if (file.empty()) return;
  if (!acedLoadPartialMenu(file.c_str())) nw::ed::fail(L"Unable to load customization file \"" + file + L"\".");
}

void unloadCommand() {
  const std::wstring name = nw::ed::textPrompt(L"Enter name of customization group to unload:");
  if (name.empty()) return;
  if (!acedUnloadPartialMenu(name.c_str())) nw::ed::fail(L"Customization group \"" + name + L"\" is not loaded.");
}

void cuiCommand() {
  CCustomizeUserInterfaceDlg dialog;
  dialog.DoModal();
}

}  // namespace

void registerMenuCommands() {
  if (acedRegCmds->lookupGlobalCmd(L"CUILOAD") != nullptr) return;
  for (const ACHAR* name : {L"CUILOAD", L"MENULOAD"}) acedRegCmds->addCommand(kGroup, name, name, ACRX_CMD::kMODAL, loadCommand);
  for (const ACHAR* name : {L"CUIUNLOAD", L"MENUUNLOAD"})
    acedRegCmds->addCommand(kGroup, name, name, ACRX_CMD::kMODAL, unloadCommand);
  acedRegCmds->addCommand(kGroup, L"CUI", L"CUI", ACRX_CMD::kMODAL, cuiCommand);
}

}  // namespace nw::com
