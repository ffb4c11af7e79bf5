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
}

void SetPrivileges(std::uint32_t privileges) {
  Plugin().privileges = privileges;
  GlobalCommands.state.userProfile.privileges = privileges;
}

}  // namespace nw::plugin
