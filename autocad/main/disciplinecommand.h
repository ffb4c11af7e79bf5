// QVSSWITCHDISCIPLINE, sent by the discipline menu: asks for a discipline index and posts the
// switch to the palettes of the Layer Filter set, which carry it out once the command has
// returned. The same index sent again within three seconds of the previous run is ignored. A
// reply that is no index, no Layer Filter set to carry the switch out, or an index of no
// discipline the set read, fails the command.
#pragma once

#include <optional>

#include "platform/mfc/afx.h"

namespace nw::plugin {

void CmdSwitchDiscipline();
// The reply as a whole decimal integer (blanks around it allowed); nothing for any other text.
std::optional<int> ParseDisciplineIndex(const CString& reply);

}  // namespace nw::plugin
