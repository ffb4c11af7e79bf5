#include "autocad/tools/toolsservices.h"

#include "autocad/tools/toolsmenu.h"

ToolsServices& GetToolsServices() {
  static ToolsServices services;
  return services;
}

FeatureTableEditorView CurrentFeatureTableEditorView() {
  const auto& editor = GetToolsServices().featureTableEditor;
  return editor ? editor() : FeatureTableEditorView{};
}

std::unique_ptr<ToolsMenu> MakeToolsMenu() {
  const auto& make = GetToolsServices().makeDraftingMenu;
  return make ? make() : nullptr;
}
