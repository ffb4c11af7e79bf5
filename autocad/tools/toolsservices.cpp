#include "autocad/tools/toolsservices.h"

ToolsServices& GetToolsServices() {
  static ToolsServices services;
  return services;
}

FeatureTableEditorView CurrentFeatureTableEditorView() {
  const auto& editor = GetToolsServices().featureTableEditor;
  return editor ? editor() : FeatureTableEditorView{};
}
