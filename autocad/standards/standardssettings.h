// The settings of the plug-in that the drawing-settings standards read: a copy the plug-in
// core refreshes whenever it loads its settings (autocad/main/subsystemwiring.cpp). Both start
// empty. Main thread only.
#pragma once

#include "platform/mfc/afx.h"

struct DrawingStandardsSettings {
  CString allowedDefaultLineweights;  // _NORMWRIGHT_LWDEFAULT: comma-separated lineweights
  CString borderSheets;               // _NORMWRIGHT_BORDERSHEETS: free text naming border sheets
};

DrawingStandardsSettings& StandardsSettings();
