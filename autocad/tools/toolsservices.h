// What the feature tools ask of the feature table editor, a higher subsystem whose window they
// tell about identified and added features and show again when a tools dialog closes. The
// plug-in core installs the service at start-up (autocad/main/subsystemwiring.cpp); unset, no
// editor is open. Main thread only.
#pragma once

#include <functional>

class CWnd;
class ToolsEventSource;

// The feature table editor as the tools see it.
struct FeatureTableEditorView {
  ToolsEventSource* events = nullptr;  // null while no editor exists
  CWnd* window = nullptr;              // the same editor as a window, created or not
};

struct ToolsServices {
  std::function<FeatureTableEditorView()> featureTableEditor;
};
ToolsServices& GetToolsServices();

// The editor through the service; empty when it is unset.
FeatureTableEditorView CurrentFeatureTableEditorView();
