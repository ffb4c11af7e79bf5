// The release of the display tools' process-wide objects when the plug-in unloads.
#pragma once

// Frees the object-display and display-options windows, resets and deletes the display tools
// (ToolsDisplay), deletes the feature tools (FeatureTools), and frees the display filter and
// the tools drafting menu (ReleaseToolsWindows); the next use makes new ones.
void ReleaseToolSingletons();
