#include "autocad/main/pluginstate.h"

#include "autocad/common/commands.h"

namespace nw::plugin {

PluginState& Plugin() {
  static PluginState state;
  return state;
}

bool IsLoggedIn() { return Plugin().connection.loggedIn != 0; }

void SetLoggedIn(bool loggedIn) {
  auto& state = Plugin();
  state.connection.loggedIn = loggedIn ? 1 : 0;
  state.dataSourceChoice = loggedIn;
  GlobalCommands.state.loggedIn = loggedIn ? 1 : 0;
  GlobalCommands.state.userProfile.userName = CString(state.profile.login.c_str());
  GlobalCommands.state.userProfile.login = CString(state.profile.login.c_str());
  // The program state lists the users file's users (login, name, rights) for the subsystems
  // that look a user up by login.
  GlobalCommands.state.users.clear();
  state.userProfiles.clear();
  for (const UserRecord& user : state.users)
    state.userProfiles.push_back({CString(user.login.c_str()), CString(user.fullName.c_str()), user.privileges});
  for (UserProfile& profile : state.userProfiles) GlobalCommands.state.users.push_back(&profile);
}

void SetPrivileges(std::uint32_t privileges) {
  Plugin().privileges = privileges;
  GlobalCommands.state.userProfile.privileges = privileges;
}

}  // namespace nw::plugin
