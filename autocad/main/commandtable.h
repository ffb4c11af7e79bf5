// The command group NORMWRIGHT: every command of the plug-in, in registration order, with its
// flags (modal, or interruptible for the four tool commands and QVSQUICKCHECK), the session
// checks made before its handler runs (a logged-in user; a privilege bit, any bit of the mask,
// named by a word in the refusal message) and its handler. Rows whose handler this build does
// not have are not registered. A refused check shows its message and the handler does not run.
// Main thread only.
#pragma once

#include <cstdint>
#include <span>

#include "platform/cad/accmd.h"

namespace nw::plugin {

inline constexpr const ACHAR* kCommandGroup = L"NORMWRIGHT";

struct CommandRow {
  const ACHAR* name;
  Adesk::Int32 flags;
  bool needsLogin;
  std::uint32_t privilegeMask;  // 0: none
  const wchar_t* privilegeWord;
  AcRxFunctionPtr handler;      // null: not in this build
};

std::span<const CommandRow> CommandTable();

// Adds every row that has a handler to the host's command stack; a refused name does not stop
// the rest. Always 1.
int RegisterCommands();

// Only QVSTEST, the load check: a plug-in without its registry roots stays loaded with it.
void RegisterLoadCheckCommand();

// The checks of the row, then its handler.
void RunCommandRow(const CommandRow& row);

}  // namespace nw::plugin
