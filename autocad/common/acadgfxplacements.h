// The host layer: watermark and marker placements. Finds the certification markers of a
// space (also those seen through xrefs, with the xref reference's transform applied), the
// watermarks placed in it, which candidates a pick can reach, and erases markers. Conventions
// as in acadgfxdocs.h. Placement lists are appended to, never cleared.
#pragma once

#include <map>
#include <vector>

#include "platform/cad/adsdef.h"
#include "platform/cad/dbents.h"
#include "platform/mfc/afx.h"

// One marker or watermark as it sits in a space.
struct MarkerCell {
  AcDbObjectId entityId;     // the entity (inside the xref for one seen through an xref)
  AcDbObjectId referenceId;  // the xref reference it is seen through; null in the space itself
  int xrefFlag = 0;          // 1 when seen through an xref
  CString className;         // "KnDbMarker" or "KnDbWatermark"
  CString statusText;        // left empty here
  AcGeScale3d scale;         // times the reference's scale for an xref
  AcGePoint3d position;      // in the space's coordinates
  double rotation = 0;       // radians, plus the reference's rotation for an xref

  // The status becomes "Error : " followed by the reason.
  void SetError(const CString& reason) { statusText = CString(L"Error : ") + reason; }
};

// Marker entity id to (handle text, layout name, block name).
using MarkerTable = std::map<AcDbObjectId, std::vector<CString>>;

// The space's own markers in the order found, then for each xref block referenced from the
// space (each block once, however often it is referenced) the markers seen through every
// reference of it. False when the space cannot be walked.
bool AcadGfxGetMarkerPlacements(AcDbDatabase* database, AcDbObjectId spaceId, std::vector<MarkerCell>& placements);
// The markers of the xref block, once per reference of the xref in the drawing. False when the
// block cannot be opened.
bool AcadGfxGetXrefMarkerPlacements(AcDbObjectId xrefBlockId, std::vector<MarkerCell>& placements);
bool AcadGfxGetWatermarkPlacements(AcDbDatabase* database, AcDbObjectId spaceId, std::vector<MarkerCell>& placements);
bool AcadGfxGetWatermarkAndMarkerPlacements(AcDbDatabase* database, AcDbObjectId spaceId,
                                            std::vector<MarkerCell>& watermarks, std::vector<MarkerCell>& markers);
// The placements whose position equals that of no excluded placement (within 1e-10).
std::vector<MarkerCell> FilterPlacementsByPosition(std::vector<MarkerCell> placements, const std::vector<MarkerCell>& exclude);
// The candidates of the space itself, and those seen through an xref that a pick at their
// position reaches (once per match in the picked chain).
std::vector<MarkerCell> AcadGfxPickPlacement(std::vector<MarkerCell> candidates);
// The first marker of the entity-name list; null when there is none.
AcDbObjectId AcadGfxFindMarkerInSelection(const resbuf* names);
// Erases a marker also on an off, frozen or locked layer, and sets back exactly the layer
// flags it changed (also when the erase fails). False for an id that is no marker.
bool AcadGfxEraseMarker(AcDbObjectId markerId);
// Every marker of every layout. Empty on an exception.
MarkerTable AcadGfxGetAllWatermarksPlus(AcDbDatabase* database);
// The entries whose layout name (second text) equals `layoutName` without case.
MarkerTable AcadGfxSelectPlacementsOfLayout(MarkerTable table, CString layoutName);
