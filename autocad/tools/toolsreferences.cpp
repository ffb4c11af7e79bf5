#include "autocad/tools/toolsreferences.h"

#include "autocad/tools/acadtoolsdialog.h"
#include "autocad/tools/selectdisplayfilterdlg.h"
#include "autocad/tools/toolsmenu.h"
#include "autocad/tools/toolsservices.h"

namespace {

ToolsEventSource*& RememberedSource() {
  static ToolsEventSource* source = nullptr;
  return source;
}

}  // namespace

std::unique_ptr<ToolsMenu>& ToolsDraftingMenu() {
  static std::unique_ptr<ToolsMenu> menu;
  return menu;
}

AcadToolsDialog*& RunningToolsDialog() {
  static AcadToolsDialog* dialog = nullptr;
  return dialog;
}

std::unique_ptr<AcadSelectDisplayFilterDialog>& DisplayFilterDialog() {
  static std::unique_ptr<AcadSelectDisplayFilterDialog> dialog;
  return dialog;
}

void SetToolsEventSource(ToolsEventSource* source) { RememberedSource() = source; }

bool IsLiveToolsEventSource(const ToolsEventSource* source) {
  if (source == nullptr) return false;
  const ToolsEventSource* menu = ToolsDraftingMenu().get();
  const ToolsEventSource* editor = CurrentFeatureTableEditorView().events;
  return source == menu || source == editor;
}

ToolsEventSource* CurrentToolsEventSource() {
  ToolsEventSource* source = RememberedSource();
  if (IsLiveToolsEventSource(source)) return source;
  return ToolsDraftingMenu().get();
}

void DetachToolWindows() {
  if (AcadToolsDialog* tools = RunningToolsDialog()) {
    tools->DetachEventSource();
    tools->DetachDraftingMenu();
  }
  if (AcadSelectDisplayFilterDialog* filter = DisplayFilterDialog().get()) {
    filter->DetachEventSource();
    filter->ReleaseDraftingMenu();
  }
}

void ReleaseToolsWindows() {
  if (auto& filter = DisplayFilterDialog()) {
    if (filter->GetSafeHwnd() != nullptr) filter->DestroyWindow();
    filter.reset();
  }
  RememberedSource() = nullptr;
  ToolsDraftingMenu().reset();
}
