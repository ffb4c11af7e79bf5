// The host layer's entity geometry: extents, centre, end points and text corners of entities,
// zooming to an entity, fitting viewport and view records to a window, and opening a block
// table record by name.
//
// Entities are passed open and stay open (none of these opens or closes them), except
// AcadGfxOpenBlockRecord, whose caller closes the record it returns. Extents are those of what
// the entity draws, as the graphics system measures it (text glyphs as placed, hatch areas,
// block contents with attributes); entities that draw nothing there (viewports, images,
// solids) give the database's extents. No exception leaves a function; failures give 0 or
// null. Main thread only.
#pragma once

#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/mfc/afx.h"

// The block table record of that name open for read (the caller closes it); null when the
// block table cannot be opened or has no such name.
AcDbBlockTableRecord* AcadGfxOpenBlockRecord(AcDbDatabase* database, CString blockName);

// 1 with the corners of the extents; 0 when there are none or both corners have the same x and
// the same y (a point).
int AcadGfxGetEntityExtents(const AcDbEntity* entity, AcGePoint3d& minPoint, AcGePoint3d& maxPoint);
// 1 with the midpoint of the extents' corners; 0 when AcadGfxGetEntityExtents gives 0.
int AcadGfxGetEntityCenter(const AcDbEntity* entity, AcGePoint3d& center);
// Zooms the current view to the object's extents enlarged by (factor - 1) / 2 of their size on
// each side (a negative factor counts as 1) with the host's ZOOM command, and gives the window
// (two points) when `window` is not null. 0 when the object has no extents or the document
// cannot be locked.
int AcadGfxZoomToEntity(const AcDbObject* object, double factor, AcGePoint3d* window);

// 1 with the extents' corners; 0 when there are none.
int GetEntityExtentCorners(const AcDbEntity* entity, AcGePoint3d& minPoint, AcGePoint3d& maxPoint);
// The same for a block reference: the extents of what it draws, block contents included.
int GetBlockReferenceExtentCorners(const AcDbBlockReference* reference, AcGePoint3d& minPoint, AcGePoint3d& maxPoint);
// 1; x and y of the midpoint (z left as it was).
int GetLineMidpoint(const AcDbLine* line, AcGePoint3d& point);
int GetLineEnds(const AcDbLine* line, AcGePoint3d& start, AcGePoint3d& end);
// 1 with x and y of the location / position (z left as it was).
int GetMTextLocation(const AcDbMText* text, AcGePoint3d& point);
int GetTextPosition(const AcDbText* text, AcGePoint3d& point);
// 1 with the top-left and bottom-right of the text's four bounding points.
int GetMTextCorners(const AcDbMText* text, AcGePoint3d& first, AcGePoint3d& second);
// 1 with the smallest and largest x, y and z over the vertices; 0 when a vertex cannot be read
// or there is none.
int GetPolylineBounds(const AcDbPolyline* polyline, AcGePoint3d& minPoint, AcGePoint3d& maxPoint);
// 1 with the position and the corner (x + height * width factor * characters, y + height).
int GetTextCorners(const AcDbText* text, AcGePoint3d& position, AcGePoint3d& upperCorner);

// Fits a viewport (open for write) to the window M..N grown by half its diagonal times the
// factor on each side: view height and centre. minHeight is the least height of the window.
// 1 on success, 0 when the viewport cannot be changed.
int ZoomViewportToWindow(const AcGePoint3d& minPoint, const AcGePoint3d& maxPoint, double factor, AcDbViewport* viewport,
                         double minHeight);
// The same for a view or viewport table record (open for write): height, width and centre,
// each side at least minSize.
int ZoomViewRecordToWindow(const AcGePoint3d& minPoint, const AcGePoint3d& maxPoint, double factor,
                           AcDbAbstractViewTableRecord* record, double minSize);
