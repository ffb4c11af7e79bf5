#include "autocad/main/pluginwindows.h"

#include <memory>
#include <vector>

#include "autocad/branding/drawingscaledlg.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/usermanagerdialog.h"
#include "autocad/tools/dispacadobjdialog.h"
#include "autocad/tools/dwgentviewer.h"
#include "autocad/tools/zoomacadobjdialog.h"

namespace nw::plugin {

namespace {

std::unique_ptr<AcadUserManagerDialog>& UserManagerReference() {
  static std::unique_ptr<AcadUserManagerDialog> window;
  return window;
}

std::vector<std::unique_ptr<CWnd>>& ClosedWindows() {
  static std::vector<std::unique_ptr<CWnd>> windows;
  return windows;
}

AcadUserManagerDialog& UserManager() {
  auto& window = UserManagerReference();
  if (!window) {
    ReleaseClosedWindows();
    window = std::make_unique<AcadUserManagerDialog>(Plugin());
  }
  return *window;
}

}  // namespace

AcadUserManagerDialog* UserManagerWindow() { return UserManagerReference().get(); }

void CmdDbUsers() { UserManager().Open(); }

void OpenUserManagerForFirstUser() {
  AcadUserManagerDialog& window = UserManager();
  window.GrantFirstUserSetup();
  window.Open();
}

bool& CloseSuppressed() {
  static bool suppressed = false;
  return suppressed;
}

int& CloseSuppressionCountdown() {
  static int countdown = 0;
  return countdown;
}

void CloseModelessWindows(bool closePalettes, bool closeConformDialog) {
  if (CloseSuppressed()) return;
  if (CloseSuppressionCountdown() > 0) {
    --CloseSuppressionCountdown();
    return;
  }
  if (auto& window = UserManagerReference()) {
    if (window->GetSafeHwnd() != nullptr) window->DestroyWindow();
    ClosedWindows().push_back(std::move(window));
  }
  AcadDispAcadObjDialog::CloseInstance();
  AcadZoomAcadObjDialog::CloseInstance();
  CloseDrawingScaleWindow();
  if (CDwgEntViewer* viewer = FeatureTableEditorViewer()) viewer->DestroyWindow();
}

void ReleaseClosedWindows() { ClosedWindows().clear(); }

}  // namespace nw::plugin
