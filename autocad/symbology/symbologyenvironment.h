// What reading, comparing and applying symbologies need of the running plug-in besides the
// drawing: the drawing-scale state, the comparison tolerance, the block library, the block
// statistics of the running scan and the process-wide flags of unattended runs.
//
// One process-wide record, filled by the subsystems that own these services (certification and
// branding, drafting tools, the scan engine, the plug-in core) when they start. A service left
// empty has the default its comment states, so the symbology code runs before they exist.
// Main thread only.
#pragma once

#include <functional>

#include "platform/mfc/afxstr.h"

// The drawing-scale state as the comparison and the apply read it.
struct DrawingScaleFacts {
  bool enabled = false;                // a drawing scale is in force
  bool followAnnotationScale = false;  // the drawing scale follows the annotation scale
  CString scaleText;                   // allowed scale factors, separated by blanks or commas
  double currentScale = 1.0;           // the current drawing scale
};

struct SymbologyEnvironment {
  // The process-wide drawing-scale state. Empty: not enabled, current scale 1.
  std::function<DrawingScaleFacts()> drawingScale;
  // Whether the library holds the block: 0 no (or the library is missing), 1 yes (and, with
  // checkDefinition 1, the definitions are equal), 2 the definitions differ. Empty: 0.
  std::function<int(const CString& block, const CString& library, int checkDefinition)> findLibraryBlock;
  // Whether the drawing's definition of the block equals the library's. Empty: true.
  std::function<bool(const CString& block, const CString& library)> blockEqualsLibrary;
  // Forgets what the block library cache knows of the block. Empty: nothing.
  std::function<void(const CString& block)> forgetLibraryBlock;
  // Lets the user pick a block of the library; empty when none was picked. Empty: none.
  std::function<CString(const CString& library)> pickLibraryBlock;
  // The block's size in bytes and element count from the running scan's statistics; false
  // when the scan has none for it. Empty: false.
  std::function<bool(const CString& block, int& sizeBytes, int& elementCount)> blockStatistics;
  // The drawing-settings standards' interactive-warnings flag (whether Ensure… may ask in
  // message boxes). Empty: the flag is not changed.
  std::function<bool()> interactiveWarnings;
  std::function<void(bool)> setInteractiveWarnings;
  // The setting EntityTolerance; used when above 0.
  double entityTolerance = 0;
  // Set while sample elements are drawn without a user (draft-all, batch-conform preview), and
  // while the conform dialog draws its preview: no message box is shown then.
  bool unattendedDrafting = false;
  bool conformPreview = false;
};

SymbologyEnvironment& GetSymbologyEnvironment();

// The drawing-scale state of the environment (or its default).
DrawingScaleFacts ProcessDrawingScale();
// The block the user picks of the library through the environment; empty when none was picked.
CString PickLibraryBlockOf(const CString& library);
// EntityTolerance when above 0, else the program state's tolerance when above 0, else 0.001.
double SymbologyTolerance();
// True while either unattended flag is set.
bool IsUnattendedSymbologyRun();
