#include "autocad/common/programstate.h"

#include <memory>

#include "autocad/common/scantypes.h"

ProgramState* ProgramStatePointer = nullptr;

namespace {

std::unique_ptr<CString>& lazyGlobalString() {
  static std::unique_ptr<CString> text;
  return text;
}

}  // namespace

bool IsFeatureTableReadOnly(const ProgramState& state) {
  const bool mayEdit = state.loggedIn != 0 && (state.userProfile.privileges & kPrivilegeEditFeatureTables) != 0;
  return !mayEdit || state.editorReadOnlyLock != 0 || state.sessionReadOnly != 0;
}

int InitStateDefaults(const CString*, ProgramState& state) {
  state.editorReadOnlyLock = 0;
  state.forceZoom = 1;
  state.zoomPercent = 50.0;
  state.zoomToElement = 0;
  state.allowRanges = 1;
  state.elementMatchMode = 0;
  state.symbologyTolerance = 0.001;
  ResetCheckedScanTypes();
  state.userProfile.privileges &= ~kPrivilegeResetOnDefaults;
  return 1;
}

double ConformZoomFactor(double zoomPercent) {
  double p = zoomPercent;
  if (p < 0.001) p = 0.001;
  if (p >= 99.999) p = 99.999;
  return 100.0 / p - 1.0;
}

EditorReadOnlyScope::EditorReadOnlyScope(ProgramState& state, bool hold) : state_(state), holds_(hold) {
  if (holds_) ++state_.editorReadOnlyLock;
}

EditorReadOnlyScope::~EditorReadOnlyScope() {
  if (holds_ && state_.editorReadOnlyLock > 0) --state_.editorReadOnlyLock;
}

CString* GetLazyGlobalString() {
  auto& text = lazyGlobalString();
  if (!text) text = std::make_unique<CString>();
  return text.get();
}

void ReleaseLazyGlobalString() { lazyGlobalString().reset(); }
