// Feature pictures: a feature's sample element (featurepreviewsamples.h) drawn in a scratch
// drawing with the feature's drafting symbology, and rendered into a 32 x 32 bitmap — all
// drawable features of a table at once into the table's picture folder
// (featurepreviewfolders.h), or one feature into a given file.
//
// Block features and separators get no picture, nor does a feature without a sample or without
// a drafting symbology; the others are drawn in plan view (3D solids along (1, 1, 1)), zoomed
// to 1.1 times their extents (1.2 for linear, solid and leader features, 1.5 for hatches).
// While pictures are made, missing styles are reported on the command line, never in a message
// box, and the styles come from the table's own standards; both settings are put back on every
// way out. Main thread only; blocks it for the whole table.
#pragma once

#include <vector>

#include "platform/mfc/afx.h"

class Feature;
class FeatureTable;

// The pictures of every drawable feature, or only of the features whose Id is listed (the
// other pictures stay; without a list the folder is emptied first). 1 when done, 0 when the
// scratch drawing or the folder could not be made or an exception interrupted.
int GenerateFeaturePreviews(const FeatureTable& table, const std::vector<int>* featureIds = nullptr);
// One feature's picture into `outputPath`, whatever its class; true when it was written.
bool RenderFeaturePreview(const CString& tableName, const Feature& feature, const CString& outputPath);
