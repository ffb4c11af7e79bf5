// The checks every command handler makes before it acts: a logged-in user, a bit of the
// logged-in user's privilege word, and, for a command that works on the drawing, a drawing. A
// failed check shows its message (title "Normwright", OK) and answers false; the handler then
// does nothing else, and the running command fails with the message's first line.
#pragma once

#include <cstdint>
#include <string>

namespace nw::plugin {

bool RequireLogin(bool loggedIn);
// `word` names the privilege in the message ("Conform", "Create Reports", "Draft" …).
bool RequirePrivilege(bool loggedIn, std::uint32_t privileges, std::uint32_t bit, const std::wstring& word);
// The working drawing: "There is no active drawing." when there is none.
bool RequireDrawing();

}  // namespace nw::plugin
