// The process-wide state of the plug-in core: the settings, the connection record, the users
// list and the session's flags. One object, made on first use and kept while the plug-in is
// loaded; the lifecycle, the login and the command handlers share it. The logged-in flag and
// the privileges in force are mirrored into the program-state record (GlobalCommands.state)
// that the other subsystems read; SetLoggedIn keeps the two in step. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "autocad/common/userprofile.h"
#include "autocad/main/dbconnectioninfo.h"
#include "autocad/main/pluginsettings.h"
#include "autocad/main/usersfile.h"

namespace nw::plugin {

// Credentials a silent report start-up hands to the silent login in memory (never as text
// queued on the command line).
struct PendingSilentLogin {
  std::wstring userName;
  std::wstring password;
  std::wstring dataSource;
};

struct PluginState {
  bool started = false;     // the registry roots were read
  bool silentMode = false;  // set by a silent drawing load, kept for the session
  bool unloading = false;
  bool usersFileLocked = false;
  PluginSettings settings;
  DbConnectionInfo connection;
  std::vector<UserRecord> users;
  std::vector<UserProfile> userProfiles;  // the users as the program state lists them
  UserRecord profile;              // the logged-in user's profile copy
  std::uint32_t privileges = 0;    // the privileges in force
  bool dataSourceChoice = false;   // set with the logged-in flag by a login, cleared at logout
  int previousConformPrivilege = -1;
  int lastConnectionError = 0;
  bool reloginRequested = false;
  bool quitRequested = false;
  bool userInterfaceBuilt = false;  // the menu and toolbars of this run
  std::optional<PendingSilentLogin> pendingSilentLogin;
};

PluginState& Plugin();

bool IsLoggedIn();
// Sets the connection record's and the program state's logged-in flags and, with them, the
// data-source-choice flag; the program state's profile copy gets the user and privileges.
void SetLoggedIn(bool loggedIn);
// The privileges in force, also written into the program state's profile copy.
void SetPrivileges(std::uint32_t privileges);

}  // namespace nw::plugin
