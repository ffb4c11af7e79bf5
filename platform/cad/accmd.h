// The host's command stack: commands registered by applications, in named groups.
//
// Applications add commands under a group name with a global and a local name; the host's
// command processor looks them up by either name without regard to case (global names may be
// given with a leading '_'). Removing a group removes all of its commands. The stack is used
// from the host's main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/cad/acadstrc.h"
#include "platform/cad/adesk.h"

using AcRxFunctionPtr = void (*)();

namespace Acad {
// Additional statuses of the command stack.
constexpr ErrorStatus eDuplicateCommandName = static_cast<ErrorStatus>(3006);
}  // namespace Acad

namespace ACRX_CMD {
// Command flags (a subset of the host's).
constexpr Adesk::Int32 kMODAL = 0x00000000;
constexpr Adesk::Int32 kTRANSPARENT = 0x00000001;
constexpr Adesk::Int32 kUSEPICKSET = 0x00000002;
constexpr Adesk::Int32 kREDRAW = 0x00000004;
constexpr Adesk::Int32 kNOPERSPECTIVE = 0x00000008;
constexpr Adesk::Int32 kNOMULTIPLE = 0x00000010;
constexpr Adesk::Int32 kNOTILEMODE = 0x00000020;
constexpr Adesk::Int32 kNOPAPERSPACE = 0x00000040;
constexpr Adesk::Int32 kSESSION = 0x00200000;
constexpr Adesk::Int32 kINTERRUPTIBLE = 0x00400000;
constexpr Adesk::Int32 kNOHISTORY = 0x00800000;
constexpr Adesk::Int32 kNO_UNDO_MARKER = 0x01000000;
}  // namespace ACRX_CMD

class AcEdCommand {
 public:
  AcEdCommand(std::wstring group, std::wstring globalName, std::wstring localName, Adesk::Int32 flags,
              AcRxFunctionPtr function)
      : group_(std::move(group)),
        globalName_(std::move(globalName)),
        localName_(std::move(localName)),
        flags_(flags),
        function_(function) {}

  const ACHAR* groupName() const { return group_.c_str(); }
  const ACHAR* globalName() const { return globalName_.c_str(); }
  const ACHAR* localName() const { return localName_.c_str(); }
  Adesk::Int32 commandFlags() const { return flags_; }
  AcRxFunctionPtr functionAddr() const { return function_; }

 private:
  std::wstring group_;
  std::wstring globalName_;
  std::wstring localName_;
  Adesk::Int32 flags_;
  AcRxFunctionPtr function_;
};

class AcEdCommandStack {
 public:
  // Adds a command. Fails with eDuplicateCommandName when the group already holds a command of
  // that global name, and with eInvalidInput for an empty name or a null function.
  Acad::ErrorStatus addCommand(const ACHAR* groupName, const ACHAR* globalName, const ACHAR* localName,
                               Adesk::Int32 commandFlags, AcRxFunctionPtr function);
  Acad::ErrorStatus removeCmd(const ACHAR* groupName, const ACHAR* globalName);
  Acad::ErrorStatus removeGroup(const ACHAR* groupName);

  // Finds a command by global name (an optional leading '_' or '.' is ignored) across groups;
  // the most recently added group wins, as in the host.
  AcEdCommand* lookupGlobalCmd(const ACHAR* name) const;
  AcEdCommand* lookupLocalCmd(const ACHAR* name) const;
  // Global then local look-up, as the command line does.
  AcEdCommand* lookupCmd(const ACHAR* name) const;

  std::vector<const AcEdCommand*> commandsOfGroup(const ACHAR* groupName) const;
  bool hasGroup(const ACHAR* groupName) const;

 private:
  std::vector<std::unique_ptr<AcEdCommand>> commands_;  // in order of addition
};

// The process's command stack.
extern AcEdCommandStack* const acedRegCmds;
