// Choosing where a certification watermark goes: a free marker cell of the space (one that no
// watermark covers), else the logged-in user's own watermark to be replaced.
//
// The resulting cell's status is empty for a chosen free marker, "Existing KnDbWatermark" for
// the user's watermark, "NOMARKERANDWATERMARK" (interactive only) when there is neither, or
// "Error : " and the reason. Choosing changes nothing: the certification takes the chosen marker
// (TakeMarkerCell) only once its watermark can be made, so a certification that fails keeps it.
// Main thread only.
#pragma once

#include "autocad/common/acadgfxplacements.h"

inline constexpr wchar_t kExistingWatermarkStatus[] = L"Existing KnDbWatermark";
inline constexpr wchar_t kNoMarkerAndWatermarkStatus[] = L"NOMARKERANDWATERMARK";

// The current space of the working drawing; several free markers are picked from with
// "Select marker:", where a pick of anything else says why and fails the command.
MarkerCell ChooseMarkerCell();
// The given space of the working drawing, without prompts: the first free marker, else the
// user's first watermark, else the error "Marker not selected.".
MarkerCell FindMarkerCellSilent(AcDbObjectId spaceId);
// Erases the cell's marker when the cell is a chosen free marker of the drawing itself; a marker
// seen through an xref, an existing watermark or an error cell is left alone.
void TakeMarkerCell(const MarkerCell& cell);
