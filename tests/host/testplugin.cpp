// A small application for the host's end-to-end tests: commands that ask the user, fail or
// fault, or leave a question for the shutdown, so the tests can see how nwhost reports each case.
#include <cstdio>
#include <stdexcept>

#include "platform/cad/accmd.h"
#include "platform/cad/rxdefs.h"
#include "platform/ui/msgbox.h"

namespace {

constexpr const ACHAR* kGroup = L"NWHOSTTEST";

// Asks a yes/no question and prints the answer.
void CmdAsk() {
  const int answer = AfxMessageBox(L"Replace the drawing?", MB_YESNO);
  std::printf("answer: %s\n", answer == IDYES ? "yes" : "no");
}

void CmdThrow() { throw std::runtime_error("the standard is not loaded"); }

// Leaves unsaved changes: unloading asks whether to keep them, from code that cannot take an
// exception (as a database's destructor asks it).
bool unsavedChanges = false;
void CmdChange() { unsavedChanges = true; }
void AskAtShutdown() noexcept {
  const int answer = AfxMessageBox(L"Save the changes to the feature tables?", MB_YESNO);
  std::printf("saved: %s\n", answer == IDYES ? "yes" : "no");
}

// The fault is the point, so the sanitizers must not stop it first.
__attribute__((no_sanitize("undefined", "address"))) void CmdFault() {
  volatile int* nowhere = nullptr;
  *nowhere = 1;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void*) {
  if (message == AcRx::kInitAppMsg) {
    acedRegCmds->addCommand(kGroup, L"NWTASK", L"NWTASK", ACRX_CMD::kMODAL, CmdAsk);
    acedRegCmds->addCommand(kGroup, L"NWTTHROW", L"NWTTHROW", ACRX_CMD::kMODAL, CmdThrow);
    acedRegCmds->addCommand(kGroup, L"NWTFAULT", L"NWTFAULT", ACRX_CMD::kMODAL, CmdFault);
    acedRegCmds->addCommand(kGroup, L"NWTCHANGE", L"NWTCHANGE", ACRX_CMD::kMODAL, CmdChange);
  } else if (message == AcRx::kUnloadAppMsg) {
    if (unsavedChanges) AskAtShutdown();
    acedRegCmds->removeGroup(kGroup);
  }
  return AcRx::kRetOK;
}
