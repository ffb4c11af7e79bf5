/*
 * Measures open entities and fits views to the measured windows. Extents come from extentsOf,
 * which prefers what the entity draws; the centre and the zoom to an entity build on
 * AcadGfxGetEntityExtents, while GetEntityExtentCorners gives the same corners without rejecting
 * points. The two window fits share growWindow and aspectOf and differ in where the least size is
 * applied. The measuring functions write their outputs only once the result is known, so a
 * caller's points survive a failed call.
 */
#include "autocad/common/acadgfxgeometry.h"

#include <algorithm>
#include <cmath>

#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/commandline.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/render/offscreenview.h"
#include "platform/win/numtext.h"

namespace {

// What the entity draws (glyphs, hatch areas, block contents) as the graphics system measures
// it; the database's own extents for what draws nothing (viewports, images, solids …).
bool extentsOf(const AcDbEntity* entity, AcDbExtents& extents) {
  if (!entity) return false;
  extents = nw::render::drawnExtents(*entity);
  // The database is asked only when nothing is drawn. The last check is still needed, as a
  // successful call may leave the extents empty.
  if (extents.isEmpty() && (entity->getGeomExtents(extents) != Acad::eOk)) return false;
  return !extents.isEmpty();
}

// Step 1 and 2 shared by the two window fits: the grown window and its sizes.
struct GrownWindow {
  double width = 0, height = 0;
  AcGePoint2d centre;
};

// Expects m as the lower and n as the upper corner, since c is taken from m and added to n.
// Example: (0,0,0) to (30,40,0) with factor 1 has the diagonal 50, so c is 25, the sizes are 80
// and 90 and the centre is (15,20). The distance is taken in space, so a difference in z widens
// the window too.
GrownWindow growWindow(AcGePoint3d m, AcGePoint3d n, double factor) {
  if (factor < 0) factor = 1;
  GrownWindow window;
  window.centre = AcGePoint2d((m.x + n.x) / 2, (m.y + n.y) / 2);
  double c = std::fabs(m.distanceTo(n)) * 0.5 * factor;
  m = m - AcGeVector3d(c, c, c);
  n = n + AcGeVector3d(c, c, c);
  window.width = std::fabs(n.x - m.x);
  window.height = std::fabs(n.y - m.y);
  return window;
}

// A zero height has no aspect; it counts as square.
double aspectOf(double width, double height) { return height > 0 && width > 0 ? width / height : 1; }

}  // namespace

AcDbBlockTableRecord* AcadGfxOpenBlockRecord(AcDbDatabase* database, CString blockName) {
  try {
    if (!database) return nullptr;
    acadgfx::Opened<AcDbBlockTable> table;
    if (table.open(database->blockTableId(), AcDb::kForRead) != Acad::eOk) return nullptr;
    AcDbBlockTableRecord* record = nullptr;
    // The record is opened by this call and returned as a plain pointer, so it stays open after
    // the table's guard has gone.
    if (table->getAt(blockName.GetString(), record, AcDb::kForRead) != Acad::eOk) return nullptr;
    return record;
  } catch (...) {
    return nullptr;
  }
}

int AcadGfxGetEntityExtents(const AcDbEntity* entity, AcGePoint3d& minPoint, AcGePoint3d& maxPoint) {
  try {
    AcDbExtents extents;
    if (!extentsOf(entity, extents)) return 0;
    AcGePoint3d lo = extents.minPoint(), hi = extents.maxPoint();
    // Only x and y count: a line along z is a point in plan and gives 0, while a horizontal line,
    // equal in y alone, passes.
    if (lo.x == hi.x && lo.y == hi.y) return 0;
    minPoint = lo;
    maxPoint = hi;
    return 1;
  } catch (...) {
    return 0;
  }
}

int AcadGfxGetEntityCenter(const AcDbEntity* entity, AcGePoint3d& center) {
  AcGePoint3d lo, hi;
  if (!AcadGfxGetEntityExtents(entity, lo, hi)) return 0;
  center = AcGePoint3d((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2);
  return 1;
}

int AcadGfxZoomToEntity(const AcDbObject* object, double factor, AcGePoint3d* window) {
  try {
    // The cast gives null for an object that is no entity, and the extents call below turns null
    // into 0.
    const AcDbEntity* entity = AcDbEntity::cast(object);
    AcGePoint3d lo, hi;
    if (!AcadGfxGetEntityExtents(entity, lo, hi)) return 0;
    AcApDocument* document = acDocManager->curDocument();
    acadgfx::DocumentLock lock(document ? document->database() : nullptr);
    if (!lock.granted()) return 0;
    if (factor < 0) factor = 1;
    // Half of the added size goes to each side. Example: a width from 0 to 10 with factor 1.5
    // grows by 2.5 on each side, to -2.5 and 12.5, which is 15 in all. Factor 1 changes nothing,
    // and a factor below 1 shrinks the window about its centre.
    AcGeVector3d grow = (hi - lo) * ((factor - 1) / 2);
    lo = lo - grow;
    hi = hi + grow;
    auto text = [](const AcGePoint3d& p) {
      return nw::formatDoubleW(p.x) + L"," + nw::formatDoubleW(p.y) + L"," + nw::formatDoubleW(p.z);
    };
    // A blank acts as Enter on the command line, so coordinates are joined by commas alone and the
    // last blank ends the second point. The underscore selects the command's global name in every
    // language of the host.
    CString command(L"_ZOOM W " + text(lo) + L" " + text(hi) + L" ");
    if (document) commandLineHost().send(document, command);
    if (window) {
      window[0] = lo;
      window[1] = hi;
    }
    return 1;
  } catch (...) {
    return 0;
  }
}

// Unlike AcadGfxGetEntityExtents, this accepts extents that are a single point. The image code
// sums extents through it, so point-like entities still count there.
int GetEntityExtentCorners(const AcDbEntity* entity, AcGePoint3d& minPoint, AcGePoint3d& maxPoint) {
  try {
    AcDbExtents extents;
    if (!extentsOf(entity, extents)) return 0;
    minPoint = extents.minPoint();
    maxPoint = extents.maxPoint();
    return 1;
  } catch (...) {
    return 0;
  }
}

// There is no fall-back to the database's extents here: a reference that draws nothing gives 0.
int GetBlockReferenceExtentCorners(const AcDbBlockReference* reference, AcGePoint3d& minPoint, AcGePoint3d& maxPoint) {
  try {
    if (!reference) return 0;
    AcDbExtents extents = nw::render::drawnExtents(*reference);
    if (extents.isEmpty()) return 0;
    minPoint = extents.minPoint();
    maxPoint = extents.maxPoint();
    return 1;
  } catch (...) {
    return 0;
  }
}

int GetLineMidpoint(const AcDbLine* line, AcGePoint3d& point) {
  if (!line) return 0;
  AcGePoint3d a = line->startPoint(), b = line->endPoint();
  point.x = (a.x + b.x) / 2;
  point.y = (a.y + b.y) / 2;
  return 1;
}

int GetLineEnds(const AcDbLine* line, AcGePoint3d& start, AcGePoint3d& end) {
  if (!line) return 0;
  start = line->startPoint();
  end = line->endPoint();
  return 1;
}

int GetMTextLocation(const AcDbMText* text, AcGePoint3d& point) {
  if (!text) return 0;
  AcGePoint3d p = text->location();
  point.x = p.x;
  point.y = p.y;
  return 1;
}

int GetTextPosition(const AcDbText* text, AcGePoint3d& point) {
  if (!text) return 0;
  AcGePoint3d p = text->position();
  point.x = p.x;
  point.y = p.y;
  return 1;
}

int GetMTextCorners(const AcDbMText* text, AcGePoint3d& first, AcGePoint3d& second) {
  std::vector<AcGePoint3d> points;
  if (!text || text->getBoundingPoints(points) != Acad::eOk || points.size() < 4) return 0;
  first = points[0];
  second = points[3];
  return 1;
}

int GetPolylineBounds(const AcDbPolyline* polyline, AcGePoint3d& minPoint, AcGePoint3d& maxPoint) {
  try {
    if (!polyline || polyline->numVerts() == 0) return 0;
    AcDbExtents extents;
    // Only vertices are added, so an arc segment that bulges beyond its end points does not widen
    // the bounds.
    for (unsigned i = 0; i < polyline->numVerts(); ++i) {
      AcGePoint3d p;
      if (polyline->getPointAt(i, p) != Acad::eOk) return 0;
      extents.addPoint(p);
    }
    minPoint = extents.minPoint();
    maxPoint = extents.maxPoint();
    return 1;
  } catch (...) {
    return 0;
  }
}

int GetTextCorners(const AcDbText* text, AcGePoint3d& position, AcGePoint3d& upperCorner) {
  if (!text) return 0;
  position = text->position();
  // An estimate without font data: each character counts as height times width factor. Example:
  // four characters at (10,5), height 2.5 and width factor 0.8, give the corner (18,7.5). Rotation
  // is not considered, and the z of the corner stays as it was.
  double characters = static_cast<double>(text->textString().size());
  upperCorner.x = position.x + text->height() * text->widthFactor() * characters;
  upperCorner.y = position.y + text->height();
  return 1;
}

int ZoomViewportToWindow(const AcGePoint3d& minPoint, const AcGePoint3d& maxPoint, double factor, AcDbViewport* viewport,
                         double minHeight) {
  try {
    if (!viewport) return 0;
    GrownWindow window = growWindow(minPoint, maxPoint, factor);
    double aspect = aspectOf(viewport->width(), viewport->height());
    // The least height is applied before the width is compared, so a wide window can still raise
    // the result. Example: a grown window of 100 by 30 in a viewport of aspect 2 needs the height
    // 50; with minHeight 60 the height is 60, which already shows a width of 120.
    double height = std::max(window.height, minHeight);
    double viewHeight = height * aspect < window.width ? window.width / aspect : height;
    if (viewport->setViewHeight(viewHeight) != Acad::eOk) return 0;
    if (viewport->setViewCenter(window.centre) != Acad::eOk) return 0;
    return 1;
  } catch (...) {
    return 0;
  }
}

int ZoomViewRecordToWindow(const AcGePoint3d& minPoint, const AcGePoint3d& maxPoint, double factor,
                           AcDbAbstractViewTableRecord* record, double minSize) {
  try {
    if (!record) return 0;
    GrownWindow window = growWindow(minPoint, maxPoint, factor);
    // The aspect has to be read before the setters below change the record's sizes.
    double aspect = aspectOf(record->width(), record->height());
    double height = window.height, length = height * aspect;
    if (length < window.width) {
      height = window.width / aspect;
      length = window.width;
    }
    // Here the least size is applied after the fit and to each side on its own, not to the window
    // beforehand as in the viewport fit.
    if (record->setHeight(std::max(minSize, height)) != Acad::eOk) return 0;
    if (record->setWidth(std::max(minSize, length)) != Acad::eOk) return 0;
    if (record->setCenterPoint(window.centre) != Acad::eOk) return 0;
    return 1;
  } catch (...) {
    return 0;
  }
}
