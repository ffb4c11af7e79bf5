// Entry point of the plug-in: the host calls acrxEntryPoint with one application message at a
// time. On load the commands of the NORMWRIGHT group are registered; on unload they are
// removed again.
#include "platform/cad/accmd.h"
#include "platform/cad/rxdefs.h"

namespace {

constexpr const ACHAR* kCommandGroup = L"NORMWRIGHT";

// QVSTEST: a command that does nothing, used to check that the plug-in is loaded.
void CmdTest() {}

void RegisterCommands() {
  acedRegCmds->addCommand(kCommandGroup, L"QVSTEST", L"QVSTEST", ACRX_CMD::kMODAL, CmdTest);
}

void UnregisterCommands() { acedRegCmds->removeGroup(kCommandGroup); }

}  // namespace

extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message,
                                                                                  void* appId) {
  switch (message) {
    case AcRx::kInitAppMsg:
      RegisterCommands();
      break;
    case AcRx::kUnloadAppMsg:
      UnregisterCommands();
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}

extern "C" __attribute__((visibility("default"))) int acrxGetApiVersion() { return kAcRxApiVersion; }
