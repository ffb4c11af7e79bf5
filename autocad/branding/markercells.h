// Choosing where a certification watermark goes: a free marker cell of the space (one that no
// watermark covers), else the logged-in user's own watermark to be replaced.
//
// The resulting cell's status is empty for a chosen free marker, "Existing KnDbWatermark" for
// the user's watermark, "NOMARKERANDWATERMARK" (interactive only) when there is neither, or
// "Error : " and the reason. A chosen marker of the drawing itself is erased at once; one seen
// through an xref stays. Main thread only.
#pragma once

#include "autocad/common/acadgfxplacements.h"

inline constexpr wchar_t kExistingWatermarkStatus[] = L"Existing KnDbWatermark";
inline constexpr wchar_t kNoMarkerAndWatermarkStatus[] = L"NOMARKERANDWATERMARK";

// The current space of the working drawing; several free markers are picked from with
// "Select marker:".
MarkerCell ChooseMarkerCell();
// The given space of the working drawing, without prompts: the first free marker, else the
// user's first watermark, else the error "Marker not selected.".
MarkerCell FindMarkerCellSilent(AcDbObjectId spaceId);
