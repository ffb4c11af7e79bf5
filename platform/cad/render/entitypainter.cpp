/*
 * Draws AutoCAD entities, and the block records they refer to, on a canvas as strokes, filled
 * areas and text runs. Control enters at drawObject or drawEntity and reaches draw, which settles
 * visibility, layer, colour, width and linetype and hands them to the entity's worldDraw; drawOwn
 * takes the same values and picks the geometry by class. References and dimensions go back through
 * drawRecord with a Context that carries the transform, the ByBlock values, the layer and the
 * nesting depth. Layers, linetypes and typefaces are cached by id. The current dash pattern is
 * painter state: useLinetype must set it before stroke reads it.
 */
#include "platform/cad/render/entitypainter.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <numbers>

#include "platform/cad/dbdict.h"
#include "platform/cad/render/dashing.h"
#include "platform/cad/render/fonts.h"
#include "platform/cad/render/textlayout.h"
#include "platform/cad/render/hatchdata.h"
#include "platform/cad/render/mtextformat.h"
#include "platform/cad/render/painterworlddraw.h"
#include "platform/cad/render/paintmath.h"
#include "platform/cad/render/tessellate.h"
#include "platform/win/numtext.h"

namespace nw::render {
namespace {

constexpr int kMaxNesting = 16;             // deeper (or cyclic) references are not drawn
// Checked against a list of end points that takes two entries per segment, so a hatch stops near
// 100000 segments, counted over its pattern lines together. The test comes before a pass through
// the dashes, so that pass can overshoot it slightly.
constexpr std::size_t kMaxPatternSegments = 200000;
constexpr double kLineSpacing = 5.0 / 3.0;  // multiline text: line pitch per text height

// Group codes repeat with other meanings in other subclasses, so values count only after a group
// 100 naming the wanted subclass and until the next group 100. A value that does not parse becomes
// 0 instead of being dropped, which keeps the later values at their positions.
std::vector<double> realsOf(const AcDbObject& object, std::string_view subclass, int code) {
  std::vector<double> values;
  bool inSection = false;
  for (const auto& g : object.nwGroups()) {
    if (g.code == 100) inSection = g.value == subclass;
    else if (inSection && g.code == code) values.push_back(nw::parseDouble(g.value).value_or(0));
  }
  return values;
}

// The text direction of a multiline text from its own groups: later drawings append an
// embedded-object section (group 101) whose points must not be taken for it.
AcGeVector3d mtextDirection(const AcDbMText& text) {
  bool inSection = false;
  const nw::cad::GroupList& groups = text.nwGroups();
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const auto& g = groups[i];
    if (g.code == 100) inSection = g.value == "AcDbMText";
    if (!inSection) continue;
    if (g.code == 101) break;
    // Group 11 is half a point: it counts only when its 21 follows directly, and a missing 31
    // leaves z at 0. Of direction vector and angle, whichever usable one comes first in the groups
    // wins; a zero-length vector is passed over, as it cannot be normalised.
    if (g.code == 11 && i + 1 < groups.size() && groups[i + 1].code == 21) {
      AcGeVector3d direction(nw::parseDouble(g.value).value_or(0), nw::parseDouble(groups[i + 1].value).value_or(0), 0);
      if (i + 2 < groups.size() && groups[i + 2].code == 31) direction.z = nw::parseDouble(groups[i + 2].value).value_or(0);
      if (direction.length() > 0) return direction.normal();
    }
    if (g.code == 50) {
      // Degrees, as AutoCAD writes it (the DXF reference says radians).
      const double angle = nw::parseDouble(g.value).value_or(0) * std::numbers::pi / 180.0;
      return AcGeVector3d(std::cos(angle), std::sin(angle), 0);
    }
  }
  return AcGeVector3d::kXAxis;
}


}  // namespace

EntityPainter::EntityPainter(Canvas& canvas, std::uint32_t backgroundRgb) : canvas_(canvas), backgroundRgb_(backgroundRgb) {
  // Weighted brightness decides the contrast colour. A pure green background gives 0.587 * 255,
  // about 150, and so black; pure red gives about 76 and so white.
  double luminance = 0.299 * ((backgroundRgb >> 16) & 0xFF) + 0.587 * ((backgroundRgb >> 8) & 0xFF) + 0.114 * (backgroundRgb & 0xFF);
  foregroundRgb_ = luminance > 127 ? 0x000000 : 0xFFFFFF;
}

// Index 7 and the values outside 1 to 255 take the contrast colour, so index 7 stays visible on
// light and dark backgrounds alike. The mask drops the top byte and leaves plain RGB.
std::uint32_t EntityPainter::indexRgb(int index) const {
  if (index <= 0 || index == 7 || index >= 256) return foregroundRgb_;
  return AcCmColor::rgbOfIndex(index) & 0xFFFFFF;
}

// Returns false when the object, or a record or entity met below it, could not be opened; what
// could be opened is still drawn. Content skipped for being hidden or nested too deep does not
// count as a failure here.
bool EntityPainter::drawObject(AcDbObjectId id) {
  complete_ = true;
  Context top;
  top.byBlockRgb = foregroundRgb_;
  AcDbObject* object = nullptr;
  if (acdbOpenAcDbObject(object, id, AcDb::kForRead) != Acad::eOk) return false;
  bool isRecord = AcDbBlockTableRecord::cast(object) != nullptr;
  if (AcDbEntity* entity = AcDbEntity::cast(object)) draw(*entity, top);
  // The object is closed before drawRecord, which opens the record again by its id.
  object->close();
  if (isRecord) drawRecord(id, top);
  return complete_;
}

void EntityPainter::drawEntity(const AcDbEntity& entity) {
  Context top;
  top.byBlockRgb = foregroundRgb_;
  draw(entity, top);
}

void EntityPainter::drawRecord(AcDbObjectId recordId, const Context& context) {
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, recordId, AcDb::kForRead) != Acad::eOk) {
    complete_ = false;
    return;
  }
  // The block's draw order, when it keeps one, decides what covers what.
  std::vector<AcDbObjectId> ids = record->nwEntityIds();
  AcDbObjectId sortTable;
  if (record->getSortentsTable(sortTable, false) == Acad::eOk) {
    AcDbSortentsTable* table = nullptr;
    if (acdbOpenObject(table, sortTable, AcDb::kForRead) == Acad::eOk) {
      std::vector<AcDbObjectId> ordered;
      // The sorted order replaces the stored one only when it has the same number of ids. With 10
      // entities and a table that yields 9, the stored order stays, so no entity drops out.
      if (table->getFullDrawOrder(ordered) == Acad::eOk && ordered.size() == ids.size()) ids = std::move(ordered);
      table->close();
    }
  }
  record->close();
  for (AcDbObjectId id : ids) drawById(id, context);
}

void EntityPainter::drawById(AcDbObjectId id, const Context& context) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) {
    complete_ = false;
    return;
  }
  draw(*entity, context);
  entity->close();
}

// An entry is filled on first use, and a layer that fails to open is cached too, with colour 7.
// The result refers into the cache, so draw reads what it needs from it before worldDraw can cause
// further lookups.
const EntityPainter::LayerLook& EntityPainter::layerLook(AcDbObjectId layer) {
  auto found = layers_.find(layer);
  if (found != layers_.end()) return found->second;
  LayerLook look;
  AcDbLayerTableRecord* record = nullptr;
  if (acdbOpenObject(record, layer, AcDb::kForRead) == Acad::eOk) {
    look.hidden = record->isOff() || record->isFrozen();
    look.isLayerZero = record->name() == L"0";
    look.color = record->color();
    look.weight = record->lineWeight();
    look.linetype = record->linetypeObjectId();
    record->close();
  } else {
    look.color.setColorIndex(7);
  }
  return layers_.emplace(layer, look).first->second;
}

// Inside a block, an entity on layer 0 takes the layer of the reference that draws it. With no
// block layer in the context, layer 0 counts as an ordinary layer.
AcDbObjectId EntityPainter::effectiveLayer(const AcDbEntity& entity, const Context& context) {
  AcDbObjectId layer = entity.layerId();
  if (!context.blockLayer.isNull() && layerLook(layer).isLayerZero) return context.blockLayer;
  return layer;
}

// ByBlock is tested first and takes the colour already resolved for the enclosing reference.
// ByLayer swaps in the layer's colour, which then goes through the same true colour and index
// tests; whatever passes neither gets the contrast colour.
std::uint32_t EntityPainter::resolveRgb(const AcCmColor& color, const LayerLook& layer, const Context& context) const {
  if (color.isByBlock()) return context.byBlockRgb;
  const AcCmColor& actual = color.isByLayer() ? layer.color : color;
  if (actual.isByColor()) return actual.rgb() & 0xFFFFFF;
  if (actual.isByACI()) return indexRgb(actual.colorIndex());
  return foregroundRgb_;
}

double EntityPainter::resolvePixels(AcDb::LineWeight weight, const LayerLook& layer, const Context& context,
                                    const AcDbEntity& entity) const {
  if (weight == AcDb::kLnWtByBlock) return context.byBlockPixels;
  if (weight == AcDb::kLnWtByLayer) weight = layer.weight;
  // A weight still negative here, from the entity or its layer, is a symbolic value and not a
  // width, so the database default replaces it, or 0.25 mm for an entity without a database.
  if (weight < 0) {
    AcDbDatabase* database = entity.database();
    weight = database ? database->lwdefault() : AcDb::kLnWt025;
  }
  // Line weights are hundredths of a millimetre and 0.25 mm maps to one pixel: 50 gives 2 pixels,
  // while 13 gives 0.52 and is raised to 1 so that the line stays visible.
  return std::max(1.0, static_cast<double>(weight) / 25.0);
}

std::wstring EntityPainter::typefaceOf(AcDbObjectId style) {
  auto found = typefaces_.find(style);
  if (found != typefaces_.end()) return found->second;
  return typefaces_.emplace(style, typefaceOfStyle(style)).first->second;
}

// ByLayer and ByBlock are recognised by name, upper-cased first so that the spelling's case does
// not matter. Other names resolve to the entity's own linetype id.
AcDbObjectId EntityPainter::resolveLinetype(const AcDbEntity& entity, const LayerLook& layer, const Context& context) const {
  std::wstring name = entity.linetype();
  for (auto& c : name) c = static_cast<wchar_t>(std::towupper(c));
  if (name == L"BYLAYER") return layer.linetype;
  if (name == L"BYBLOCK") return context.byBlockLinetype;
  return entity.linetypeId();
}

const EntityPainter::LinetypeLook& EntityPainter::linetypeOf(AcDbObjectId linetype) {
  auto found = linetypes_.find(linetype);
  if (found != linetypes_.end()) return found->second;
  LinetypeLook look;
  AcDbLinetypeTableRecord* record = nullptr;
  if (acdbOpenObject(record, linetype, AcDb::kForRead) == Acad::eOk) {
    for (int i = 0; i < record->numDashes(); ++i) {
      // The length is stored before the text test below, so positions in dashes match the record's
      // own and a text's dash index i stays valid.
      look.dashes.push_back(record->dashLengthAt(i));
      // Bit 2 marks an embedded text and bit 1, read below, a rotation that ignores the line's
      // direction. Elements without bit 2 or with an empty string contribute just their dash
      // length.
      if ((record->shapeFlagsAt(i) & 2) == 0 || record->textAt(i).empty()) continue;
      const AcGeVector2d offset = record->shapeOffsetAt(i);
      look.texts.push_back({static_cast<std::size_t>(i), record->textAt(i), typefaceOf(record->shapeStyleAt(i)),
                            record->shapeScaleAt(i), record->shapeRotationAt(i), offset.x, offset.y,
                            (record->shapeFlagsAt(i) & 1) != 0});
    }
    record->close();
  }
  return linetypes_.emplace(linetype, std::move(look)).first->second;
}

// Expects points already in world space and the texts already scaled by useLinetype; stroke calls
// it after the dashes are drawn.
void EntityPainter::drawLinetypeTexts(const std::vector<AcGePoint3d>& points, const Pen& pen) {
  for (const LinetypeText& t : linetypeTexts_) {
    if (!(t.height > 0)) continue;
    // Converts font units to drawing units, so that a capital letter comes out t.height tall.
    const double k = t.height / capHeight(t.typeface);
    const TextMeasure measure = measureText(t.typeface, t.text);
    for (const DashAnchor& anchor : dashAnchors(points, dashes_, t.dash)) {
      // A relative text turns with the line: on a segment running straight up, rotation 0 gives
      // text reading upwards. An absolute one keeps its own angle.
      const double along = t.absoluteRotation ? t.rotation : std::atan2(anchor.direction.y, anchor.direction.x) + t.rotation;
      const AcGeVector3d x(std::cos(along), std::sin(along), 0), y(-std::sin(along), std::cos(along), 0);
      TextRun run;
      run.text = t.text;
      run.typeface = t.typeface;
      // The offsets follow the line and its left-hand normal, even when the text's rotation is
      // absolute.
      run.origin = anchor.point + anchor.direction * t.offsetX + AcGeVector3d(-anchor.direction.y, anchor.direction.x, 0) * t.offsetY;
      run.xAxis = x * k;
      run.yAxis = y * k;
      run.advance = measure.advance;
      run.ascent = measure.ascent;
      run.descent = measure.descent;
      run.rgb = pen.rgb;
      canvas_.drawText(run);
    }
  }
}

// Takes points in the space that toWorld maps from and transforms its own copy, so dashing happens
// in world units, the units dashes_ is held in.
void EntityPainter::stroke(std::vector<AcGePoint3d> points, bool closed, const Pen& pen, const AcGeMatrix3d& toWorld) {
  for (auto& p : points) p.transformBy(toWorld);
  double period = 0;
  for (double d : dashes_) period += std::fabs(d);
  const double upp = canvas_.unitsPerPixel();
  // The line is drawn solid when the canvas reports no scale, when one repeat of the pattern is
  // shorter than three pixels, or when there is no segment to dash. At 0.1 units per pixel a
  // period below 0.3 goes solid. An empty pattern has period 0 and lands here as well.
  if (upp == 0 || period < 3 * upp || points.size() < 2) {
    canvas_.strokePolyline(points, closed, pen);
    return;
  }
  // dashPolyline is not told about closure, so the first point is repeated to dash the closing
  // segment. The pieces are then stroked as open lines.
  if (closed) points.push_back(points.front());
  for (const auto& piece : dashPolyline(points, dashes_)) canvas_.strokePolyline(piece, false, pen);
  drawLinetypeTexts(points, pen);
}

void EntityPainter::draw(const AcDbEntity& entity, const Context& context) {
  // The depth limit also ends blocks that contain themselves, since nestedContext raises the depth
  // at each level.
  if (entity.visibility() == AcDb::kInvisible || context.depth > kMaxNesting) return;
  AcDbObjectId layerId = effectiveLayer(entity, context);
  const LayerLook& layer = layerLook(layerId);
  // The binary search needs frozenLayers sorted. It tests the effective layer, so layer 0 content
  // inside a block disappears together with its reference's layer.
  if (layer.hidden || std::binary_search(context.frozenLayers.begin(), context.frozenLayers.end(), layerId)) return;
  Pen pen{resolveRgb(entity.color(), layer, context), resolvePixels(entity.lineWeight(), layer, context, entity)};
  const AcDbObjectId linetype = resolveLinetype(entity, layer, context);
  WorldDraw worldDraw(*this, entity, pen, linetype, layerId, context);
  entity.worldDraw(&worldDraw);
}

// Replaces the painter's current dashes and linetype texts with scaled copies; the cached look
// stays unscaled for the next user. Drawing nested entities replaces them again, so code that
// strokes after nested content must set its own linetype anew.
void EntityPainter::useLinetype(AcDbObjectId linetype, const AcDbEntity& entity, const Context& context) {
  AcDbDatabase* database = entity.database();
  // The block transform counts too, because stroke dashes in world space. A dash of 0.5 with a
  // drawing scale of 2, an entity scale of 1.5 and a block enlarged 10 times becomes 15 units.
  double scale = (database ? database->ltscale() : 1.0) * entity.linetypeScale() * linearScale(context.transform);
  const LinetypeLook& look = linetypeOf(linetype);
  dashes_ = look.dashes;
  for (double& d : dashes_) d *= scale;
  linetypeTexts_ = look.texts;
  for (LinetypeText& t : linetypeTexts_) t.height *= scale, t.offsetX *= scale, t.offsetY *= scale;
}

void EntityPainter::drawOwn(const AcDbEntity& entity, const Pen& pen, AcDbObjectId linetype, AcDbObjectId layerId,
                            const Context& context) {
  // Must come before the branches below, whose strokes read the pattern it sets.
  useLinetype(linetype, entity, context);
  const AcGeMatrix3d& m = context.transform;
  if (auto* line = AcDbLine::cast(&entity)) {
    stroke({line->startPoint(), line->endPoint()}, false, pen, m);
  } else if (auto* circle = AcDbCircle::cast(&entity)) {
    double r = circle->radius();
    // Centre and axes are given in the plane of the circle's normal, and ocsToWorld takes the
    // sampled points from there to the world. The ellipse below works with its axis vectors
    // directly and needs just the context's transform.
    stroke(ellipsePoints(circle->center(), AcGeVector3d(r, 0, 0), AcGeVector3d(0, r, 0), 0, 2 * M_PI), true, pen,
           ocsToWorld(m, circle->normal()));
  } else if (auto* arc = AcDbArc::cast(&entity)) {
    double r = arc->radius(), start = arc->startAngle(), end = start + sweepOf(start, arc->endAngle());
    stroke(ellipsePoints(arc->center(), AcGeVector3d(r, 0, 0), AcGeVector3d(0, r, 0), start, end), false, pen,
           ocsToWorld(m, arc->normal()));
  } else if (auto* ellipse = AcDbEllipse::cast(&entity)) {
    AcGeVector3d major = ellipse->majorAxis();
    // The minor axis is perpendicular to the normal and the major axis, shortened by the ratio:
    // normal (0,0,1), major (4,0,0) and ratio 0.5 give (0,2,0).
    AcGeVector3d minor = ellipse->normal().normal().crossProduct(major) * ellipse->radiusRatio();
    double start = ellipse->startAngle(), end = start + sweepOf(start, ellipse->endAngle());
    stroke(ellipsePoints(ellipse->center(), major, minor, start, end), ellipse->isClosed(), pen, m);
  } else if (auto* spline = AcDbSpline::cast(&entity)) {
    std::vector<AcGePoint3d> controls(static_cast<std::size_t>(std::max(0, spline->numControlPoints())));
    for (int i = 0; i < spline->numControlPoints(); ++i) spline->getControlPointAt(i, controls[i]);
    if (!controls.empty()) {
      std::vector<double> weights = spline->isRational() ? realsOf(*spline, "AcDbSpline", 41) : std::vector<double>{};
      stroke(splinePoints(spline->degree(), controls, spline->knots(), weights), false, pen, m);
    } else {
      // A spline without control points is approximated by straight segments through its fit
      // points.
      std::vector<AcGePoint3d> fit(static_cast<std::size_t>(std::max(0, spline->numFitPoints())));
      for (int i = 0; i < spline->numFitPoints(); ++i) spline->getFitPointAt(i, fit[i]);
      stroke(fit, false, pen, m);
    }
  } else if (auto* point = AcDbPoint::cast(&entity)) {
    stroke({point->position()}, false, pen, m);
  } else if (auto* polyline = AcDbPolyline::cast(&entity)) {
    drawPolyline(*polyline, pen, context);
  } else if (auto* old = nw::cad::VertexPolyline::cast(&entity)) {
    bool is3d = AcDb3dPolyline::cast(&entity) != nullptr;
    std::vector<AcGePoint3d> points;
    std::vector<AcGePoint3d> vertices;
    std::vector<double> bulges;
    for (AcDbObjectId id : old->nwVertexIds()) {
      AcDbEntity* vertex = nullptr;
      if (acdbOpenAcDbEntity(vertex, id, AcDb::kForRead) != Acad::eOk) continue;
      if (auto* v2 = AcDb2dVertex::cast(vertex)) {
        AcGePoint3d p = v2->position();
        // z is dropped because the polyline's elevation is passed to ocsToWorld below; keeping
        // both would raise the vertex twice. The bulges list grows in step with vertices, since
        // segment i reads both.
        vertices.emplace_back(p.x, p.y, 0);
        bulges.push_back(v2->bulge());
      } else if (auto* v3 = AcDb3dPolylineVertex::cast(vertex)) {
        vertices.push_back(v3->position());
        bulges.push_back(0);
      }
      vertex->close();
    }
    // A closed polyline has one more segment, from the last vertex back to the first: 4 vertices
    // give 4 segments, or 3 when open. The test on count keeps the unsigned subtraction from
    // wrapping for an empty polyline.
    std::size_t count = vertices.size(), segments = old->isClosed() ? count : (count ? count - 1 : 0);
    for (std::size_t i = 0; i < segments; ++i) {
      std::vector<AcGePoint3d> part = bulgeSegment(vertices[i], vertices[(i + 1) % count], bulges[i]);
      // A segment starts where the previous one ended, so its first point is skipped except at the
      // very beginning.
      points.insert(points.end(), part.begin() + (points.empty() ? 0 : 1), part.end());
    }
    if (count == 1) points = vertices;
    // Stroked as open even for a closed polyline, because the closing segment is already among the
    // points.
    stroke(points, false, pen, is3d ? m : ocsToWorld(m, old->normal(), old->elevation()));
  } else if (auto* face = AcDbFace::cast(&entity)) {
    std::vector<AcGePoint3d> corners(4);
    for (int i = 0; i < 4; ++i) face->getVertexAt(i, corners[i]);
    // A triangular face repeats its third corner as the fourth; dropping it avoids an edge of zero
    // length.
    if (corners[3] == corners[2]) corners.pop_back();
    stroke(corners, true, pen, m);
  } else if (auto* solid = AcDbSolid::cast(&entity)) {
    // SOLID corners run 0, 1, 3, 2 around the outline.
    AcGePoint3d c[4];
    for (int i = 0; i < 4; ++i) solid->getPointAt(i, c[i]);
    Loop loop{c[0], c[1], c[3], c[2]};
    AcGeMatrix3d toWorld = ocsToWorld(m, solid->normal());
    for (auto& p : loop) p.transformBy(toWorld);
    canvas_.fillArea({loop}, pen.rgb);
  } else if (auto* hatch = AcDbHatch::cast(&entity)) {
    // Attributes and attribute definitions are kinds of AcDbText, so their branches have to stay
    // ahead of the general text branch, which would match them too and skip their visibility
    // rules.
    drawHatch(*hatch, pen, context);
  } else if (auto* attribute = AcDbAttribute::cast(&entity)) {
    if (!attribute->isInvisible()) drawText(*attribute, attribute->textString(), pen, context);
  } else if (auto* definition = AcDbAttributeDefinition::cast(&entity)) {
    // Inside a reference only constant definitions show (as their value); a block drawn on
    // its own shows the tags.
    if (context.depth == 0) drawText(*definition, definition->tag(), pen, context);
    else if (definition->isConstant() && !definition->isInvisible()) drawText(*definition, definition->textString(), pen, context);
  } else if (auto* text = AcDbText::cast(&entity)) {
    drawText(*text, text->textString(), pen, context);
  } else if (auto* mtext = AcDbMText::cast(&entity)) {
    drawMText(*mtext, pen, context);
  } else if (auto* reference = AcDbBlockReference::cast(&entity)) {
    drawBlockReference(*reference, pen, linetype, context);
  } else if (auto* dimension = AcDbDimension::cast(&entity)) {
    // The block's contents are drawn with the context's transform unchanged, as they already lie
    // in the dimension's own space.
    if (!dimension->dimensionBlockId().isNull())
      drawRecord(dimension->dimensionBlockId(), nestedContext(context, pen, linetype, layerId));
  } else if (auto* mleader = AcDbMLeader::cast(&entity)) {
    drawMLeader(*mleader, pen, context, nestedContext(context, pen, linetype, layerId));
  } else if (auto* image = AcDbRasterImage::cast(&entity)) {
    drawImage(*image, pen, context);
  } else if (auto* viewport = AcDbViewport::cast(&entity)) {
    drawViewport(*viewport, pen, context);
  } else if (auto* solid3d = AcDb3dSolid::cast(&entity)) {
    drawSolidWire(*solid3d, pen, context);
  } else if (auto* ray = AcDbRay::cast(&entity)) {
    drawInfiniteLine(ray->basePoint(), ray->unitDir(), false, pen, context);
  } else if (auto* xline = AcDbXline::cast(&entity)) {
    drawInfiniteLine(xline->basePoint(), xline->unitDir(), true, pen, context);
  } else if (auto* leader = AcDbLeader::cast(&entity)) {
    std::vector<AcGePoint3d> points;
    for (int i = 0; i < leader->numVertices(); ++i) points.push_back(leader->vertexAt(i));
    stroke(points, false, pen, m);
  } else if (auto* mline = AcDbMline::cast(&entity)) {
    std::vector<AcGePoint3d> points;
    for (int i = 0; i < mline->numVertices(); ++i) points.push_back(mline->vertexAt(i));
    stroke(points, mline->isClosed(), pen, m);
  }
}

// Consecutive segments too narrow to show a width are gathered and stroked as one line, which lets
// the dashes run on across vertices. Wide segments become filled bands without dashes.
void EntityPainter::drawPolyline(const AcDbPolyline& polyline, const Pen& pen, const Context& context) {
  AcGeMatrix3d toWorld = ocsToWorld(context.transform, polyline.normal(), polyline.elevation());
  const unsigned count = polyline.numVerts();
  // Has to precede the next line, where count - 1 would wrap around for an empty polyline.
  if (count == 0) return;
  const unsigned segments = polyline.isClosed() ? count : count - 1;
  const double upp = canvas_.unitsPerPixel(), scale = linearScale(toWorld);
  std::vector<AcGePoint3d> thin;  // a run of segments without width, stroked as one line
  auto flushThin = [&] {
    if (!thin.empty()) stroke(thin, false, pen, toWorld);
    thin.clear();
  };
  if (count == 1) {
    AcGePoint3d p;
    polyline.getPointAt(0, p);
    stroke({AcGePoint3d(p.x, p.y, 0)}, false, pen, toWorld);
    return;
  }
  for (unsigned i = 0; i < segments; ++i) {
    AcGePoint2d a, b;
    double bulge = 0, startWidth = 0, endWidth = 0;
    polyline.getPointAt(i, a);
    polyline.getPointAt((i + 1) % count, b);
    polyline.getBulgeAt(i, bulge);
    polyline.getWidthsAt(i, startWidth, endWidth);
    std::vector<AcGePoint3d> part = bulgeSegment(AcGePoint3d(a.x, a.y, 0), AcGePoint3d(b.x, b.y, 0), bulge);
    double widest = std::max(startWidth, endWidth) * scale;
    // Width is compared in world units: 0.5 under a scale of 2 is 1 unit, which at 0.25 units per
    // pixel is 4 pixels and so a band. With no canvas scale, just segments of zero width count as
    // thin.
    if (widest <= 0 || (upp > 0 && widest < upp)) {
      thin.insert(thin.end(), part.begin() + (thin.empty() ? 0 : 1), part.end());
      continue;
    }
    // Draws the pending thin run first, so that pieces cover one another in the order of the
    // polyline.
    flushThin();
    // A wide segment is a band: offsets to both sides, the width running from start to end.
    std::vector<double> along(part.size(), 0);
    for (std::size_t j = 1; j < part.size(); ++j) along[j] = along[j - 1] + part[j].distanceTo(part[j - 1]);
    // A segment of zero length would divide by 0 in the width interpolation below; 1 avoids that
    // and leaves the start width in force.
    double length = along.back() > 0 ? along.back() : 1;
    Loop left, right;
    for (std::size_t j = 0; j < part.size(); ++j) {
      // The direction at a point is that of the piece leading to it; the first point has none and
      // borrows the piece after it.
      const AcGePoint3d& from = part[j == 0 ? 0 : j - 1];
      const AcGePoint3d& to = part[j == 0 ? 1 : j];
      AcGeVector3d tangent = (to - from).normal();
      AcGeVector3d normal(-tangent.y, tangent.x, 0);
      // Half the width at this distance along the segment. Running from 2 to 4, the middle gets (2
      // + 2 * 0.5) / 2 = 1.5 to either side.
      double half = (startWidth + (endWidth - startWidth) * along[j] / length) / 2;
      left.push_back(part[j] + normal * half);
      right.push_back(part[j] - normal * half);
    }
    // The right side is appended backwards, so the outline runs up one side and down the other
    // without crossing itself at the ends.
    left.insert(left.end(), right.rbegin(), right.rend());
    for (auto& p : left) p.transformBy(toWorld);
    canvas_.fillArea({left}, pen.rgb);
  }
  flushThin();
}

void EntityPainter::drawHatch(const AcDbHatch& hatch, const Pen& pen, const Context& context) {
  HatchData data = readHatchData(hatch);
  if (data.loops.empty()) return;
  AcGeMatrix3d toWorld = ocsToWorld(context.transform, hatch.normal(), hatch.elevation());
  // Two sets of loops are kept: the pattern is computed in the hatch's own plane from data.loops,
  // while filling and clipping use the world copy.
  std::vector<Loop> worldLoops = data.loops;
  for (auto& loop : worldLoops)
    for (auto& p : loop) p.transformBy(toWorld);
  const double upp = canvas_.unitsPerPixel();
  // Without a canvas scale the line spacing cannot be judged in pixels, so a patterned hatch is
  // filled as well.
  if (data.solid || data.patternLines.empty() || upp == 0) {
    canvas_.fillArea(worldLoops, pen.rgb);
    return;
  }
  const double pixelsPerUnit = linearScale(toWorld) / upp;
  AcDbExtents box;
  for (const auto& loop : data.loops)
    for (const auto& p : loop) box.addPoint(p);
  const AcGePoint3d lo = box.minPoint(), hi = box.maxPoint();
  const AcGePoint2d corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}};
  std::vector<AcGePoint3d> segments;
  Pen thinPen{pen.rgb, 1};
  for (const HatchPatternLine& line : data.patternLines) {
    const double ux = std::cos(line.angle), uy = std::sin(line.angle), nx = -uy, ny = ux;
    // The offset is projected on the line's normal, and the sign is kept. For angle 0 and offset
    // (1, 2) the lines lie 2 apart, and the remaining 1 shifts the dashes from line to line.
    const double step = line.offset.x * nx + line.offset.y * ny;  // distance between lines
    if (!std::isfinite(step) || !std::isfinite(line.base.x) || !std::isfinite(line.base.y)) continue;
    // This also catches a step of 0, so the divisions by step below are sound. Segments gathered
    // from earlier pattern lines are discarded, as the fill replaces the whole pattern.
    if (std::fabs(step) * pixelsPerUnit < 2) {
      // Lines closer than two pixels blend into a fill.
      canvas_.fillArea(worldLoops, pen.rgb);
      return;
    }
    double minN = 0, maxN = 0;
    for (int i = 0; i < 4; ++i) {
      double d = (corners[i].x - line.base.x) * nx + (corners[i].y - line.base.y) * ny;
      if (i == 0 || d < minN) minN = d;
      if (i == 0 || d > maxN) maxN = d;
    }
    // Numbers the lines that can touch the bounding box. A negative step swaps the two quotients,
    // hence min and max: distances 0 to 10 with step -2 give 0 and -5, so k runs from -5 to 0.
    long long k0 = static_cast<long long>(std::floor(std::min(minN / step, maxN / step)));
    long long k1 = static_cast<long long>(std::ceil(std::max(minN / step, maxN / step)));
    double period = 0;
    for (double d : line.dashes) period += std::fabs(d);
    // Dashes repeating within two pixels are drawn as an unbroken line. This also keeps a period
    // of 0 out of the dash loop, which would divide by it and not advance.
    const bool continuous = line.dashes.empty() || period * pixelsPerUnit < 2;
    for (long long k = k0; k <= k1 && segments.size() < kMaxPatternSegments; ++k) {
      // The whole offset is applied, not just its part across the lines, so the line's dash origin
      // moves along with it.
      const double qx = line.base.x + k * line.offset.x, qy = line.base.y + k * line.offset.y;
      double t0 = 0, t1 = 0;
      for (int i = 0; i < 4; ++i) {
        double t = (corners[i].x - qx) * ux + (corners[i].y - qy) * uy;
        if (i == 0 || t < t0) t0 = t;
        if (i == 0 || t > t1) t1 = t;
      }
      auto add = [&](double a, double b) {
        segments.emplace_back(qx + ux * a, qy + uy * a, 0);
        segments.emplace_back(qx + ux * b, qy + uy * b, 0);
      };
      if (continuous) {
        add(t0, t1);
        continue;
      }
      const double dot = 1 / pixelsPerUnit;
      // Starts at a multiple of the period, not at the box edge, so the dashes stay in phase with
      // the line's base point wherever the boundary lies. With period 3 and t0 = 7 it starts at 6.
      for (double t = std::floor(t0 / period) * period; t < t1 && segments.size() < kMaxPatternSegments;) {
        for (double d : line.dashes) {
          // Positive lengths are drawn, a zero is a dot one pixel long, and a negative length is a
          // gap that just moves t on.
          if (d > 0) add(t, t + d);
          else if (d == 0) add(t, t + dot);
          t += std::fabs(d);
        }
      }
    }
  }
  for (auto& p : segments) p.transformBy(toWorld);
  // The segments span the bounding box and can overrun the boundary, so the loops go along to
  // confine them.
  canvas_.strokeInside(worldLoops, segments, thinPen);
}

// The string is passed separately because an attribute definition may show its tag instead of its
// value.
void EntityPainter::drawText(const AcDbText& text, const std::wstring& string, const Pen& pen, const Context& context) {
  if (string.empty()) return;
  const std::wstring typeface = typefaceOf(text.textStyle());
  const TextLayout layout = layoutText(text, string, typeface);
  AcGeMatrix3d toWorld = ocsToWorld(context.transform, text.normal());
  TextRun run;
  run.text = string;
  run.typeface = typeface;
  run.origin = applied(toWorld, layout.origin);
  run.xAxis = applied(toWorld, layout.xDir * (layout.scale * layout.widthFactor));
  // The oblique angle leans the vertical axis towards the text direction: at 45 degrees it becomes
  // yDir + xDir. The width factor stretches just the horizontal axis.
  run.yAxis = applied(toWorld, (layout.yDir + layout.xDir * std::tan(text.oblique())) * layout.scale);
  run.advance = layout.measure.advance;
  run.ascent = layout.measure.ascent;
  run.descent = layout.measure.descent;
  run.rgb = pen.rgb;
  canvas_.drawText(run);
}

namespace {
// One piece of a multiline text's line: a run's text (or part of it) measured in its style.
struct MTextPiece {
  std::wstring text;
  // Points into the parsed paragraphs, which must outlive the piece.
  const MTextStyle* style = nullptr;
  std::wstring typeface;
  double scale = 1;  // drawing units per font unit
  double width = 0;  // drawing units
  // In font units; multiplying by scale gives drawing units.
  TextMeasure measure;
};
// Width is the sum of the piece widths. Height is that of the tallest piece, but at least the
// text's own height, so an empty line still takes up room.
struct MTextLine {
  std::vector<MTextPiece> pieces;
  double width = 0, height = 0;
};
}  // namespace

// Works in two passes, because alignment needs the finished line widths and the total height:
// first the runs are broken into measured pieces and lines, then the lines are placed and drawn.
void EntityPainter::drawMText(const AcDbMText& text, const Pen& pen, const Context& context) {
  const std::wstring styleTypeface = typefaceOf(text.textStyle());
  const double height = text.textHeight() > 0 ? text.textHeight() : kDefaultTextHeight;
  const double boxWidth = text.width();
  const std::vector<MTextParagraph> paragraphs = parseMText(text.contents(), height);
  auto piece = [&](std::wstring part, const MTextStyle& style) {
    MTextPiece p;
    p.style = &style;
    p.typeface = style.typeface.empty() ? styleTypeface : style.typeface;
    p.scale = style.height / capHeight(p.typeface);
    p.measure = measureText(p.typeface, part);
    p.width = p.measure.advance * p.scale;
    // Moved last, since the measuring above still reads part.
    p.text = std::move(part);
    return p;
  };
  // Paragraphs wrap at the box width, word by word; a word keeps the space before it.
  std::vector<MTextLine> lines;
  for (const MTextParagraph& paragraph : paragraphs) {
    lines.emplace_back();
    lines.back().height = height;
    bool first = true;
    for (const MTextRun& run : paragraph) {
      std::size_t at = 0;
      while (at < run.text.size()) {
        // Searching from at + 1 steps over a leading space, so "ab cd" splits into "ab" and " cd",
        // and each pass consumes at least one character.
        std::size_t end = run.text.find(L' ', at + 1);
        if (end == std::wstring::npos) end = run.text.size();
        MTextPiece word = piece(run.text.substr(at, end - at), run.style);
        MTextLine* line = &lines.back();
        // A break needs a piece that starts with a space, so a word too long for the box, or one
        // continued from the previous run in another style, is not split. The small factor keeps
        // rounding from wrapping a line that just fits.
        if (boxWidth > 0 && !first && word.text.front() == L' ' && line->width + word.width > boxWidth * 1.0001) {
          lines.emplace_back();
          line = &lines.back();
          line->height = height;
          // The space at the break is dropped and the word measured again, so that the new line
          // starts flush and its width is right for alignment.
          word = piece(word.text.substr(1), run.style);
        }
        line->width += word.width;
        line->height = std::max(line->height, run.style.height);
        line->pieces.push_back(std::move(word));
        first = false;
        at = end;
      }
    }
  }
  // Each line stands its tallest text below the one before, the spacing factor apart.
  const double spacing = kLineSpacing * text.lineSpacingFactor();
  // The first line counts its bare height, later ones the spaced height. Three lines of height 3
  // with factor 1 give 3 + 5 + 5 = 13; attached at the bottom, the baselines fall at 10, 5 and 0.
  double total = lines.front().height;
  for (std::size_t i = 1; i < lines.size(); ++i) total += lines[i].height * spacing;
  const int attachment = static_cast<int>(text.attachment());
  // Attachments number 1 to 9 by rows from the top left: 5 gives column 1 and row 1, the middle
  // centre, and 7 gives column 0 and row 2, the bottom left.
  const int column = (attachment - 1) % 3, row = (attachment - 1) / 3;
  const double top = row == 0 ? 0 : row == 1 ? total / 2 : total;
  const AcGeVector3d xDir = mtextDirection(text), yDir = text.normal().normal().crossProduct(xDir).normal();
  const AcGeMatrix3d& m = context.transform;
  double baseline = top - lines.front().height;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) baseline -= lines[i].height * spacing;
    const MTextLine& line = lines[i];
    double x = column == 0 ? 0 : column == 1 ? -line.width / 2 : -line.width;
    for (const MTextPiece& p : line.pieces) {
      std::uint32_t rgb = pen.rgb;
      // A true colour in the run wins over an index. Indexes 0 and 256 mean ByBlock and ByLayer,
      // so they keep the entity's resolved colour.
      if (p.style->rgb) rgb = *p.style->rgb;
      else if (p.style->colorIndex && *p.style->colorIndex > 0 && *p.style->colorIndex < 256) rgb = indexRgb(*p.style->colorIndex);
      TextRun run;
      run.text = p.text;
      run.typeface = p.typeface;
      run.origin = applied(m, text.location() + xDir * x + yDir * baseline);
      run.xAxis = applied(m, xDir * p.scale);
      run.yAxis = applied(m, yDir * p.scale);
      run.advance = p.measure.advance;
      run.ascent = p.measure.ascent;
      run.descent = p.measure.descent;
      run.rgb = rgb;
      canvas_.drawText(run);
      const double h = p.style->height;
      // Heights of the rules above the baseline, in proportion to the run's text: for height 10
      // they lie at -2, 12 and 5.
      std::vector<double> rules;
      if (p.style->underline) rules.push_back(-0.2 * h);
      if (p.style->overline) rules.push_back(1.2 * h);
      if (p.style->strikeThrough) rules.push_back(0.5 * h);
      for (double offset : rules) {
        const AcGePoint3d from = text.location() + xDir * x + yDir * (baseline + offset);
        stroke({from, from + xDir * p.width}, false, Pen{rgb, pen.widthPixels}, m);
      }
      // Advances after the rules are drawn, since they start at the piece's left edge.
      x += p.width;
    }
  }
}

// The transform and the frozen layers carry over unchanged; a caller that moves into block space
// sets the transform itself. The pen is already resolved, so ByBlock passes outer values down
// through several levels.
EntityPainter::Context EntityPainter::nestedContext(const Context& context, const Pen& pen, AcDbObjectId linetype,
                                                    AcDbObjectId layer) const {
  Context inner = context;
  inner.byBlockLinetype = linetype;
  inner.byBlockRgb = pen.rgb;
  inner.byBlockPixels = pen.widthPixels;
  inner.blockLayer = layer;
  inner.depth = context.depth + 1;
  return inner;
}

void EntityPainter::drawBlockReference(const AcDbBlockReference& reference, const Pen& pen, AcDbObjectId linetype,
                                       const Context& context) {
  // Passes on the effective layer, so a reference on layer 0 inside another block hands down the
  // outer reference's layer.
  Context inner = nestedContext(context, pen, linetype, effectiveLayer(reference, context));
  const AcGeMatrix3d blockToWorld = reference.blockTransform();
  int columns = std::max(1, reference.columnCount()), rows = std::max(1, reference.rowCount());
  double columnSpacing = 0, rowSpacing = 0;
  // Spacings are read from groups 44 and 45 of the array insert, with 0 for a missing one. Other
  // references are drawn once, whatever their counts say.
  if (AcDbMInsertBlock::cast(&reference)) {
    std::vector<double> c = realsOf(reference, "AcDbMInsertBlock", 44), r = realsOf(reference, "AcDbMInsertBlock", 45);
    columnSpacing = c.empty() ? 0 : c.front();
    rowSpacing = r.empty() ? 0 : r.front();
  } else {
    columns = rows = 1;
  }
  const double angle = reference.rotation();
  const AcGeMatrix3d ocs = AcGeMatrix3d::planeToWorld(reference.normal());
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column) {
      // Array copies step along the reference's rotated axes in its plane.
      double ox = column * columnSpacing, oy = row * rowSpacing;
      // The grid step is turned by the rotation and then taken out of the reference's plane: a
      // column spacing of 5 at 90 degrees moves the second column by (0, 5).
      AcGeVector3d step = applied(ocs, AcGeVector3d(ox * std::cos(angle) - oy * std::sin(angle),
                                                    ox * std::sin(angle) + oy * std::cos(angle), 0));
      // Applied from right to left: the block is placed first, then shifted by the array step,
      // then carried through the outer transform. Shifting before placement would scale and rotate
      // the step a second time.
      inner.transform = context.transform * AcGeMatrix3d::translation(step) * blockToWorld;
      drawRecord(reference.blockTableRecord(), inner);
    }
  // Attributes are placed in the reference's own space, not the block's.
  Context attributes = inner;
  attributes.transform = context.transform;
  for (AcDbObjectId id : reference.nwAttributeIds()) drawById(id, attributes);
}

}  // namespace nw::render
