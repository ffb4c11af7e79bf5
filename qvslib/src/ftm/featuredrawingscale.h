// The drawing scale as the feature model reads it when it writes a feature's keyin text: whether
// drafting applies the drawing scale, and the current scale. The plug-in provides both from its
// drawing-scale state (autocad/scan/drawingscalestate.h). Main thread only.
#pragma once

// True while the drawing-scale state applies the scale to drafting.
bool DraftingAppliesDrawingScale();
// The drawing-scale state's current scale.
double CurrentDrawingScale();
