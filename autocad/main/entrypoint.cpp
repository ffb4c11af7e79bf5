// Entry point of the plug-in: the host calls acrxEntryPoint with one application message at a
// time (load, unload, drawing loaded, drawing about to unload) and always gets kRetOK back.
// Start-up reads the registry roots; without them the plug-in stays loaded with only its load
// check command QVSTEST. Every drawing load gives the drawing the registered application
// "Normwright" (once) unless the command line says "nonormwright".
#include <string>
#include <vector>

#include "autocad/main/commandswitches.h"
#include "autocad/main/pluginsettings.h"
#include "autocad/main/registryroots.h"
#include "autocad/main/seexception.h"
#include "autocad/main/usersfile.h"
#include "platform/cad/accmd.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbmain.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/rxdefs.h"
#include "platform/ui/msgbox.h"
#include "platform/win/codepage.h"
#include "platform/win/faulthandler.h"
#include "platform/win/process.h"

namespace {

constexpr const ACHAR* kCommandGroup = L"NORMWRIGHT";
constexpr const ACHAR* kRegAppName = L"Normwright";

// Process-wide state of the lifecycle.
struct Lifecycle {
  bool started = false;      // the registry roots were read
  bool silentMode = false;   // set by a silent drawing load, kept for the session
  bool unloading = false;
  nw::plugin::PluginSettings settings;
  std::vector<nw::plugin::UserRecord> users;
  bool usersFileLocked = false;
  std::wstring prefillLogin;  // the first user's login and data source prefill the login dialog
  std::wstring prefillDataSource;
};

Lifecycle& State() {
  static Lifecycle state;
  return state;
}

// QVSTEST: a command that does nothing, used to check that the plug-in is loaded.
void CmdTest() {}

void EnsureRegisteredApplication(AcDbDatabase* database) {
  if (!database) return;
  AcDbRegAppTable* table = nullptr;
  if (database->getRegAppTable(table, AcDb::kForRead) != Acad::eOk) return;
  if (!table->has(kRegAppName) && table->upgradeOpen() == Acad::eOk) {
    auto* record = new AcDbRegAppTableRecord;
    record->setName(kRegAppName);
    if (table->add(record) == Acad::eOk)
      record->close();
    else
      delete record;
  }
  table->close();
}

void SetLoginVariable() {
  resbuf value{};
  value.restype = RTSTR;
  std::wstring text;  // nobody is logged in until the login completes
  value.resval.rstring = text.data();
  if (acedSetVar(L"USERS2", &value) != RTNORM) acutPrintf(L"\n Error settings USERS2 system variable \n");
}

// Without registry roots nothing else is set up: no settings, users, commands or menu.
void InitializeApplication() {
  auto& state = State();
  nw::plugin::RegistryRoots roots;
  if (!nw::plugin::ReadRegistryRoots(roots)) return;
  state.settings.serverDir = roots.serverDir;
  state.settings.clientDir = roots.clientDir;
  state.settings.LoadSettings(L"", true);
  int rejected = 0;
  state.usersFileLocked =
      nw::plugin::ReadUsersFile(state.settings.usersFileLocation, state.users, &rejected) == nw::plugin::kUsersFileLocked;
  if (state.usersFileLocked)
    AfxMessageBox(L"Password file is locked.  Please try again.  If message continues please contact system adminstrator.");
  if (rejected > 0)
    MessageBoxW(nullptr, L"The users file has lines that were changed outside the User Manager; those users were left out.",
                L"Normwright", MB_OK | MB_ICONWARNING);
  if (!state.usersFileLocked && !state.users.empty()) {
    state.prefillLogin = state.users.front().login;
    state.prefillDataSource = state.users.front().featureDataSource;
  }
  state.started = true;
}

void OnLoadApplication() {
  auto& state = State();
  state.settings.fileDsnOverride = nw::plugin::FileDsnOverride(std::wstring(GetCommandLineW()));
  acedRegCmds->addCommand(kCommandGroup, L"QVSTEST", L"QVSTEST", ACRX_CMD::kMODAL, CmdTest);
  InitializeApplication();
  nw::plugin::InstallFaultTexts();
}

void OnUnloadApplication() {
  auto& state = State();
  state.unloading = true;
  acedRegCmds->removeGroup(kCommandGroup);
  state.users.clear();
  nw::setFaultDescriber(nullptr);  // the describer goes away with the plug-in
}

void OnDrawingLoaded() {
  auto& state = State();
  const std::wstring commandLine = std::wstring(GetCommandLineW());
  if (nw::plugin::HasSwitch(commandLine, L"nonormwright")) {
    ads_queueexpr(L"(command \"_menuunload\" \"NORMWRIGHT\")");
    ads_queueexpr(L"(command \"_arx\" \"U\" \"NORMWRIGHT\")");
    return;
  }
  EnsureRegisteredApplication(acdbHostApplicationServices()->workingDatabase());
  if (nw::plugin::HasSwitch(commandLine, L"silentreport")) {
    state.silentMode = true;
    if (auto expressions = nw::plugin::SilentReportExpressions(commandLine))
      for (const auto& expression : *expressions) ads_queueexpr(expression.c_str());
    return;
  }
  if (nw::plugin::HasSwitch(commandLine, L"silent")) {
    state.silentMode = true;
    if (!state.settings.silentModeLispFile.empty())
      for (const auto& expression :
           nw::plugin::LoadAndRunExpressions(state.settings.silentModeLispFile, L"normwrightexecsilentmode"))
        ads_queueexpr(expression.c_str());
    return;
  }
  state.settings.fileDsnOverride = nw::plugin::FileDsnOverride(commandLine);
  SetLoginVariable();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message,
                                                                                  void* /*appId*/) {
  switch (message) {
    case AcRx::kInitAppMsg:
      OnLoadApplication();
      break;
    case AcRx::kUnloadAppMsg:
      OnUnloadApplication();
      break;
    case AcRx::kLoadDwgMsg:
      OnDrawingLoaded();
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}

extern "C" __attribute__((visibility("default"))) int acrxGetApiVersion() { return kAcRxApiVersion; }
