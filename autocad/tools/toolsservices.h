// What the feature tools ask of higher subsystems: of the feature table editor, whose window
// they tell about identified and added features and show again when a tools dialog closes; of
// the drafting tools, the drafting menu a tools dialog works on. The plug-in core installs the
// services at start-up (autocad/main/subsystemwiring.cpp); unset, no editor is open and a tools
// dialog has no menu of its own. Main thread only.
#pragma once

#include <functional>
#include <memory>

class CWnd;
class ToolsEventSource;
class ToolsMenu;

// The feature table editor as the tools see it.
struct FeatureTableEditorView {
  ToolsEventSource* events = nullptr;  // null while no editor exists
  CWnd* window = nullptr;              // the same editor as a window, created or not
};

struct ToolsServices {
  std::function<FeatureTableEditorView()> featureTableEditor;
  // A new drafting menu without a window, title or commands object (a holder).
  std::function<std::unique_ptr<ToolsMenu>()> makeDraftingMenu;
};
ToolsServices& GetToolsServices();

// The editor through the service; empty when it is unset.
FeatureTableEditorView CurrentFeatureTableEditorView();
// A drafting menu through the service; null when it is unset.
std::unique_ptr<ToolsMenu> MakeToolsMenu();
