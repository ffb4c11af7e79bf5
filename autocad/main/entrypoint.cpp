// Entry point of the plug-in: the host calls acrxEntryPoint with one application message at a
// time (load, unload, drawing loaded, drawing about to unload) and always gets kRetOK back.
// Start-up reads the registry roots; without them the plug-in stays loaded with no settings,
// users or commands. Every drawing load gives the drawing the registered application
// "Normwright" (once) unless the command line says "nonormwright".
#include <string>
#include <vector>

#include "autocad/batch/batchconformcommand.h"
#include "autocad/batch/batchresultsdialog.h"
#include "autocad/batch/featurepreviewwindow.h"
#include "autocad/branding/brandcommands.h"
#include "autocad/branding/kndbmarker.h"
#include "autocad/branding/kndbwatermark.h"
#include "autocad/branding/watermarkverify.h"
#include "autocad/common/acadgfxhost.h"
#include "autocad/common/acadgfxplacements.h"
#include "autocad/common/commands.h"
#include "autocad/common/programstate.h"
#include "autocad/main/autologin.h"
#include "autocad/main/commandswitches.h"
#include "autocad/main/commandtable.h"
#include "autocad/main/logindialog.h"
#include "autocad/main/menufiles.h"
#include "autocad/main/menusandtoolbars.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/pluginwindows.h"
#include "autocad/main/reactors.h"
#include "autocad/main/registryroots.h"
#include "autocad/main/seexception.h"
#include "autocad/main/session.h"
#include "autocad/main/subsystemwiring.h"
#include "autocad/reports/blockattopenreports.h"
#include "autocad/reports/blockattsettingsdlg.h"
#include "autocad/reports/customreportcommand.h"
#include "autocad/reports/reportsettingscommands.h"
#include "autocad/reports/reportviewerframe.h"
#include "autocad/reports/solidbrushcache.h"
#include "autocad/scan/knbrand.h"
#include "autocad/scan/kndrawingscale.h"
#include "autocad/tools/toolsingletons.h"
#include "platform/cad/accmd.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbmain.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/rxdefs.h"
#include "platform/ui/msgbox.h"
#include "platform/win/codepage.h"
#include "platform/win/faulthandler.h"
#include "platform/win/process.h"
#include "qvslib/src/base/serverfile.h"

namespace {

using nw::plugin::Plugin;

constexpr const ACHAR* kRegAppName = L"Normwright";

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

// Whether the users file still lets `login` have a remembered password (a login it does not
// hold is left to the login to refuse).
bool MayUseRememberedPassword(const std::vector<nw::plugin::UserRecord>& users, const std::wstring& login) {
  for (const auto& user : users)
    if (user.login == login) return nw::plugin::AllowsRemembering(user);
  return true;
}

// Automatic login only when switched on; otherwise the first user only prefills the login
// dialog and nobody is logged in.
void StartSession() {
  auto& state = Plugin();
  auto& connection = state.connection;
  if (nw::plugin::IsAutoLoginOn()) {
    connection.userName = nw::plugin::ReadAutoLoginValue(L"UserName");
    nw::plugin::RefreshDataSourceList(connection);
    const std::wstring dataSource = nw::plugin::ReadAutoLoginValue(L"DataSource");
    nw::plugin::SetDataSource(connection, dataSource);
    // A password remembered while the administrator allowed it is forgotten once the right is
    // gone, and the login dialog asks for it.
    if (!MayUseRememberedPassword(state.users, connection.userName)) {
      nw::plugin::WriteAutoLogin({false, dataSource, connection.userName, {}});
      return;
    }
    connection.password = nw::plugin::ReadAutoLoginValue(L"UserPwd");
    nw::plugin::CompleteLogin();
  } else if (!state.users.empty()) {
    connection.userName = state.users.front().login;
    nw::plugin::SetDataSource(connection, state.users.front().featureDataSource);
  }
}

// Without registry roots nothing else is set up: no settings, users, commands or menu.
void InitializeApplication() {
  auto& state = Plugin();
  nw::plugin::RegistryRoots roots;
  if (!nw::plugin::ReadRegistryRoots(roots)) return;
  state.settings.serverDir = roots.serverDir;
  state.settings.clientDir = roots.clientDir;
  SetServerFolder(CString(roots.serverDir.c_str()));
  state.settings.LoadSettings(L"", true);
  state.settings.ReadCustomSettings();
  nw::plugin::ConnectSubsystems(state.settings);
  InitStateDefaults(GetLazyGlobalString(), GlobalCommands.state);
  ProgramStatePointer = &GlobalCommands.state;
  int rejected = 0;
  state.usersFileLocked = nw::plugin::ReadUsersFile(state.settings.usersFileLocation, state.users, &rejected) ==
                          nw::plugin::kUsersFileLocked;
  if (state.usersFileLocked) AfxMessageBox(nw::plugin::kUsersFileLockedText);
  if (rejected > 0)
    MessageBoxW(nullptr, L"The users file has lines that were changed outside the User Manager; those users were left out.",
                L"Normwright", MB_OK | MB_ICONWARNING);
  state.connection.password.clear();
  state.connection.fileDsnFolder = state.settings.fileDsnDir;
  nw::plugin::RegisterDocManagerReactor();
  if (!state.usersFileLocked) StartSession();
  GlobalCommands.CreateMapping(CString(state.settings.commandsMappingMedia.c_str()),
                               CString(state.settings.commandsMappingLocation.c_str()));
  nw::plugin::RegisterCommands();
  nw::plugin::RegisterEditorReactor();
  nw::plugin::RegisterProfileReactor();
  nw::plugin::LoadStartupMenu(state.settings);
  state.started = true;
}

void OnLoadApplication() {
  KnBrand::rxInit();
  KnDbWatermark::rxInit();
  KnDbMarker::rxInit();
  KnDrawingScale::rxInit();
  Plugin().settings.fileDsnOverride = nw::plugin::FileDsnOverride(std::wstring(GetCommandLineW()));
  InitializeApplication();
  if (!Plugin().started) nw::plugin::RegisterLoadCheckCommand();
  nw::plugin::InstallFaultTexts();
}

// One catch-all: an exception ends the shutdown at the step where it arose.
void OnUnloadApplication() {
  auto& state = Plugin();
  try {
    state.unloading = true;
    if (state.started) state.settings.SaveCustomSettings();
    acedRegCmds->removeGroup(nw::plugin::kCommandGroup);
    nw::plugin::RemoveReactors();
    nw::plugin::CmdDbDisconnect();
    AcadGfxRemovePopupMenuFromMenuBar(kPluginPopup);
    state.userInterfaceBuilt = false;
    state.users.clear();
    nw::plugin::DisconnectSubsystems();
  } catch (...) {
  }
  nw::plugin::CloseModelessWindows(true, true);
  nw::plugin::ReleaseClosedWindows();
  ReleaseFeaturePreviewWindow();
  CloseReportSettingsWindows();
  ReleaseBlockAttReportSettingsDialogs();
  ReleaseBlockAttReports();
  ReleaseCustomReportWindows();
  ReleaseBatchConformCommandDialog();
  ReleaseBatchResults();
  DestroyReportViewerFrame();
  ReleaseCachedSolidBrushes();
  nw::branding::CloseBrandWindow();
  ReleaseToolSingletons();
  KnDrawingScale::rxUninit();
  KnDbMarker::rxUninit();
  KnDbWatermark::rxUninit();
  KnBrand::rxUninit();
  nw::setFaultDescriber(nullptr);  // the describer goes away with the plug-in
}

// With _NORMWRIGHT_MARKERCELL on: a model space with neither a watermark nor a marker cell
// (its own or one seen through an xref) is told so.
void WarnWithoutMarkerCell() {
  if (!Plugin().settings.markerCell) return;
  AcApDocument* document = acDocManager->curDocument();
  AcDbDatabase* database = document != nullptr ? document->database() : nullptr;
  if (database == nullptr) return;
  std::vector<MarkerCell> markers;
  std::vector<MarkerCell> watermarks;
  const AcDbObjectId space = database->modelSpaceId();
  if (AcadGfxGetMarkerPlacements(database, space, markers) && AcadGfxGetWatermarkPlacements(database, space, watermarks) &&
      markers.empty() && watermarks.empty())
    MessageBoxW(nullptr, L"There is no marker cell in drawing.", L"Normwright", MB_OK | MB_ICONINFORMATION);
}

// _NORMWRIGHT_LSPFILEFORSILENMODE, else the installation's Normwright.lsp in the host's folder.
std::wstring SilentModeLispFile() {
  const std::wstring configured = Plugin().settings.silentModeLispFile;
  if (!configured.empty()) return configured;
  return std::wstring(AcadGfxGetProductLocation().GetString()) + L"/Normwright.lsp";
}

// The menu and toolbars are built on the first normally loaded drawing of the run; without a
// login the toolbars stay hidden.
void BuildUserInterfaceOnce() {
  auto& state = Plugin();
  if (state.userInterfaceBuilt || !state.started) return;
  state.userInterfaceBuilt = true;
  if (state.settings.createUiProgrammatically) AcadGfxCreateMenusAndToolbars();
  if (!nw::plugin::IsLoggedIn())
    for (const wchar_t* toolbar : {kAdminToolbar, kUserToolbar}) AcadGfxShowToolbar(toolbar, false);
}

void OnDrawingLoaded() {
  auto& state = Plugin();
  const std::wstring commandLine = std::wstring(GetCommandLineW());
  if (nw::plugin::HasSwitch(commandLine, L"nonormwright")) {
    ads_queueexpr(L"(command \"_menuunload\" \"NORMWRIGHT\")");
    ads_queueexpr(L"(command \"_arx\" \"U\" \"NORMWRIGHT\")");
    return;
  }
  AcDbDatabase* drawing = acdbHostApplicationServices()->workingDatabase();
  EnsureRegisteredApplication(drawing);
  // The registered application is ours, not the user's change: the drawing stays unmodified.
  if (drawing != nullptr) drawing->nwMarkUnmodified();
  if (state.started) nw::plugin::RegisterDatabaseReactor();
  if (nw::plugin::HasSwitch(commandLine, L"silentreport")) {
    state.silentMode = true;
    nw::plugin::SetUnattended(true);
    if (auto start = nw::plugin::ParseSilentReport(commandLine)) {
      state.pendingSilentLogin = nw::plugin::PendingSilentLogin{start->userName, start->password, L""};
      for (const auto& expression : start->expressions) ads_queueexpr(expression.c_str());
    }
    return;
  }
  if (nw::plugin::HasSwitch(commandLine, L"silent")) {
    state.silentMode = true;
    nw::plugin::SetUnattended(true);
    for (const auto& expression : nw::plugin::LoadAndRunExpressions(SilentModeLispFile(), L"normwrightexecsilentmode"))
      ads_queueexpr(expression.c_str());
    return;
  }
  state.settings.fileDsnOverride = nw::plugin::FileDsnOverride(commandLine);
  doVerifyWatermark(true, true);
  BuildUserInterfaceOnce();
  WarnWithoutMarkerCell();
  try {
    nw::plugin::SetLoginVariable();
  } catch (...) {
  }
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
