// EntityPainter: multileaders, raster images, wipeouts, viewports, 3D solid primitives, rays and
// xlines.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "platform/cad/dbdict.h"
#include "platform/cad/render/entitypainter.h"
#include "platform/cad/render/paintmath.h"
#include "platform/cad/render/tessellate.h"

namespace nw::render {
namespace {

constexpr double kPi = std::numbers::pi;
// Converted to drawing units through the canvas's pixel size in drawInfiniteLine, so the reach
// follows the zoom.
constexpr double kRayPixels = 1e6;  // a ray's drawn length in pixels: past any view's edge

AcGePoint3d offsetBy(const AcGePoint3d& p, double x, double y, double z) { return p + AcGeVector3d(x, y, z); }

// A circle of radius r about c in the plane of the unit vectors a and b.
std::vector<AcGePoint3d> circleIn(const AcGePoint3d& c, const AcGeVector3d& a, const AcGeVector3d& b, double r) {
  // One full turn, starting at c + a * r; the two scaled vectors are the half axes.
  return ellipsePoints(c, a * r, b * r, 0, 2 * kPi);
}

// The edges of a solid primitive as polylines (closed ones end where they start).
std::vector<std::vector<AcGePoint3d>> primitiveWire(const AcDb3dSolid::NwPrimitive& p) {
  using Kind = AcDb3dSolid::NwPrimitiveKind;
  const AcGePoint3d& c = p.center;
  // The edges follow the world axes around the centre; the primitive carries no rotation that is
  // applied here.
  const AcGeVector3d x = AcGeVector3d::kXAxis, y = AcGeVector3d::kYAxis, z = AcGeVector3d::kZAxis;
  std::vector<std::vector<AcGePoint3d>> wire;
  // Repeats the first point at the end, because drawSolidWire strokes the edges as open polylines.
  // The loop must not be empty.
  auto closedLoop = [&](std::vector<AcGePoint3d> loop) {
    loop.push_back(loop.front());
    wire.push_back(std::move(loop));
  };
  switch (p.kind) {
    case Kind::kNone: break;
    case Kind::kBox:
    case Kind::kWedge: {
      // Half sizes, so the signs passed to at pick a corner: sizes 4, 2, 6 about the origin put
      // at(1, -1, 1) at (2, -1, 3).
      const double hx = p.sizes[0] / 2, hy = p.sizes[1] / 2, hz = p.sizes[2] / 2;
      const auto at = [&](double sx, double sy, double sz) { return offsetBy(c, sx * hx, sy * hy, sz * hz); };
      closedLoop({at(-1, -1, -1), at(1, -1, -1), at(1, 1, -1), at(-1, 1, -1)});
      if (p.kind == Kind::kBox) {
        closedLoop({at(-1, -1, 1), at(1, -1, 1), at(1, 1, 1), at(-1, 1, 1)});
        for (double sx : {-1.0, 1.0})
          for (double sy : {-1.0, 1.0}) wire.push_back({at(sx, sy, -1), at(sx, sy, 1)});
      } else {
        // The wedge's top edge runs along its -x face; its slope falls to the +x bottom edge.
        wire.push_back({at(-1, -1, 1), at(-1, 1, 1)});
        for (double sy : {-1.0, 1.0}) wire.push_back({at(-1, sy, -1), at(-1, sy, 1), at(1, sy, -1)});
      }
      break;
    }
    case Kind::kFrustum: {
      // The first size is the full height, the others the bottom and top radii. With a top radius
      // of 0 the upper circle is left out and the four side lines meet in the apex.
      const double h = p.sizes[0] / 2, base = p.sizes[1], top = p.sizes[2];
      wire.push_back(circleIn(offsetBy(c, 0, 0, -h), x, y, base));
      if (top > 0) wire.push_back(circleIn(offsetBy(c, 0, 0, h), x, y, top));
      for (double a : {0.0, kPi / 2, kPi, 3 * kPi / 2})
        wire.push_back({offsetBy(c, base * std::cos(a), base * std::sin(a), -h), offsetBy(c, top * std::cos(a), top * std::sin(a), h)});
      break;
    }
    // Three great circles, one in each coordinate plane.
    case Kind::kSphere:
      wire.push_back(circleIn(c, x, y, p.sizes[0]));
      wire.push_back(circleIn(c, x, z, p.sizes[0]));
      wire.push_back(circleIn(c, y, z, p.sizes[0]));
      break;
    case Kind::kTorus: {
      const double major = p.sizes[0], minor = p.sizes[1];
      // The outer and inner equators come first, then the tube's cross-section at four places a
      // quarter turn apart. Radii 10 and 2 give equators of 12 and 8.
      wire.push_back(circleIn(c, x, y, major + minor));
      wire.push_back(circleIn(c, x, y, major - minor));
      for (double s : {-1.0, 1.0}) {
        wire.push_back(circleIn(offsetBy(c, s * major, 0, 0), x, z, minor));
        wire.push_back(circleIn(offsetBy(c, 0, s * major, 0), y, z, minor));
      }
      break;
    }
  }
  return wire;
}

// The view of a viewport: model (world) coordinates to its paper space. Plan views only (a
// view direction along z); others give false.
bool modelToPaper(const AcDbViewport& viewport, AcGeMatrix3d& transform) {
  // The direction need not have unit length: only its x and y must vanish and its z be positive. A
  // view height of zero or less is refused too, as the scale divides by it.
  const AcGeVector3d direction = viewport.viewDirection();
  if (std::fabs(direction.x) > 1e-9 || std::fabs(direction.y) > 1e-9 || direction.z <= 0 || viewport.viewHeight() <= 0)
    return false;
  // Paper units for one model unit: a viewport 100 high that shows 200 units gives 0.5.
  const double scale = viewport.height() / viewport.viewHeight();
  const AcGePoint3d target = viewport.viewTarget(), center = viewport.centerPoint();
  const AcGePoint2d viewCenter = viewport.viewCenter();
  // The factors act from right to left: target to the origin, view centre to the origin, twist,
  // scale, then out to the viewport's centre on the paper. With target 0, view centre (10, 0), no
  // twist, scale 0.5 and centre (50, 50), model point (30, 0) lands on (60, 50).
  transform = AcGeMatrix3d::translation(center - AcGePoint3d()) * AcGeMatrix3d::scaling(scale) *
              AcGeMatrix3d::rotation(viewport.twistAngle(), AcGeVector3d::kZAxis) *
              AcGeMatrix3d::translation(AcGeVector3d(-viewCenter.x, -viewCenter.y, 0)) *
              AcGeMatrix3d::translation(AcGePoint3d() - target);
  return true;
}

// Whether the drawing shows wipeout frames: its "ACAD_WIPEOUT_VARS" object's display flag (70),
// on when the drawing has none, as AutoCAD's WIPEOUTFRAME default is.
bool wipeoutFramesShown(AcDbDatabase* database) {
  // Objects opened here are closed again before returning; one left open for read would block a
  // later open for write.
  AcDbDictionary* named = nullptr;
  if (!database || database->getNamedObjectsDictionary(named, AcDb::kForRead) != Acad::eOk) return true;
  AcDbObjectId id;
  named->getAt(L"ACAD_WIPEOUT_VARS", id);
  named->close();
  AcDbObject* variables = nullptr;
  if (id.isNull() || acdbOpenAcDbObject(variables, id, AcDb::kForRead) != Acad::eOk) return true;
  bool shown = true;
  for (const auto& g : variables->nwGroups())
    if (g.code == 70) shown = g.value.find_first_not_of(" 0") != std::string::npos;
  variables->close();
  return shown;
}

}  // namespace

// Draws the leader lines with their arrowheads and landings, then the content. Lines and text use
// context; only block content is drawn with the settings of inner.
void EntityPainter::drawMLeader(const AcDbMLeader& leader, const Pen& pen, const Context& context, const Context& inner) {
  const AcGeMatrix3d& m = context.transform;
  const double scale = leader.scale();
  // Type 0 draws no lines, arrowheads or landings, but the content below still appears.
  if (leader.leaderLineType() != 0) {
    for (int line : leader.nwLeaderLineIndexes()) {
      int count = 0;
      leader.numVertices(line, count);
      std::vector<AcGePoint3d> vertices(static_cast<std::size_t>(count));
      for (int i = 0; i < count; ++i) leader.getVertex(line, i, vertices[static_cast<std::size_t>(i)]);
      if (vertices.empty()) continue;
      stroke(vertices, false, pen, m);
      // The default arrowhead: a closed filled triangle at the first vertex, a third as wide as long.
      const double size = leader.arrowSize() * scale;
      if (vertices.size() >= 2 && size > 0 && leader.arrowSymbolId().isNull()) {
        const AcGeVector3d along = vertices[1] - vertices[0];
        // Two coincident vertices give the arrow no direction, and normalising a zero vector has
        // no meaningful result.
        if (along.length() > 1e-12) {
          // n is u turned a quarter turn in the xy plane. With the tip at the origin, u along x
          // and size 3, the back corners are (3, 0.5) and (3, -0.5), so the head is 1 wide.
          const AcGeVector3d u = along.normal(), n(-u.y, u.x, 0);
          Loop arrow{vertices[0], vertices[0] + u * size + n * (size / 6), vertices[0] + u * size - n * (size / 6)};
          // fillArea expects world coordinates, while stroke is handed the matrix; hence the
          // explicit transform here.
          for (auto& p : arrow) p.transformBy(m);
          canvas_.fillArea({arrow}, pen.rgb);
        }
      }
      int leaderIndex = 0;
      AcGeVector3d dogleg;
      double length = 0;
      // The landing runs on from the last vertex, the end away from the arrowhead. Its length is
      // multiplied by the leader's scale, as the arrow size is.
      if (leader.enableLanding() && leader.enableDogleg() && leader.getLeaderIndex(line, leaderIndex) == Acad::eOk &&
          leader.getDoglegDirection(leaderIndex, dogleg) == Acad::eOk && leader.doglegLength(leaderIndex, length) == Acad::eOk &&
          length > 0 && dogleg.length() > 1e-12)
        stroke({vertices.back(), vertices.back() + dogleg.normal() * (length * scale)}, false, pen, m);
    }
  }
  if (leader.contentType() == 2) {
    // The unique_ptr takes ownership of the text object that mtext returns and deletes it after
    // drawing.
    if (std::unique_ptr<AcDbMText> text(leader.mtext()); text) drawMText(*text, pen, context);
  } else if (leader.contentType() == 1 && !leader.blockContentId().isNull()) {
    Context block = inner;
    // Replaces the transform copied from inner. Right to left, the block is scaled, rotated, moved
    // to its position, and then placed by the leader's own transform.
    block.transform = m * AcGeMatrix3d::translation(leader.blockPosition() - AcGePoint3d()) *
                      AcGeMatrix3d::rotation(leader.blockRotation(), AcGeVector3d::kZAxis) * AcGeMatrix3d::scaling(leader.blockScale());
    drawRecord(leader.blockContentId(), block);
  }
}

void EntityPainter::drawImage(const AcDbRasterImage& image, const Pen& pen, const Context& context) {
  std::vector<AcGePoint3d> outline = image.nwClipBoundary();
  // Without a clip boundary the outline is the parallelogram spanned from the origin by the full
  // edge vectors u and v.
  if (outline.empty()) {
    AcGePoint3d origin;
    AcGeVector3d u, v;
    image.getOrientation(origin, u, v);
    outline = {origin, origin + u, origin + u + v, origin + v};
  }
  if (AcDbWipeout::cast(&image)) {
    Loop area = outline;
    for (auto& p : area) p.transformBy(context.transform);
    // A wipeout hides by painting the background colour, so it covers only what was drawn before
    // it.
    canvas_.fillArea({area}, backgroundRgb_);
    if (wipeoutFramesShown(image.database())) stroke(outline, true, pen, context.transform);
    return;
  }
  // The picture itself is not loaded: its frame stands for it.
  stroke(outline, true, pen, context.transform);
}

void EntityPainter::drawViewport(const AcDbViewport& viewport, const Pen& pen, const Context& context) {
  // Number 1 is the paper space view itself in AutoCAD, not a window on the model. The depth test
  // skips viewports met inside nested content, which also keeps a viewport from drawing itself
  // again through model space.
  if (viewport.number() == 1 || !viewport.isOn() || context.depth > 0) return;
  const AcGePoint3d c = viewport.centerPoint();
  const double hw = viewport.width() / 2, hh = viewport.height() / 2;
  const Loop frame{offsetBy(c, -hw, -hh, 0), offsetBy(c, hw, -hh, 0), offsetBy(c, hw, hh, 0), offsetBy(c, -hw, hh, 0)};
  AcGeMatrix3d view;
  // A view that is not a plan view, or a viewport without a database, shows only its frame.
  if (AcDbDatabase* database = viewport.database(); database && modelToPaper(viewport, view)) {
    Loop clip = frame;
    for (auto& p : clip) p.transformBy(context.transform);
    // The clip loop is given in world coordinates and must be matched by the endClip below, or
    // later entities would stay clipped.
    canvas_.beginClip(clip);
    Context model = context;
    // Model points go to this viewport's paper position first and then through the enclosing
    // transform.
    model.transform = context.transform * view;
    model.depth = context.depth + 1;
    // The viewport's own list takes the place of the frozen layers copied from the outer context.
    model.frozenLayers = viewport.nwFrozenLayers();
    std::sort(model.frozenLayers.begin(), model.frozenLayers.end());
    drawRecord(database->modelSpaceId(), model);
    canvas_.endClip();
  }
  // Stroked after the clip has ended, so the frame keeps its full line width and lies over the
  // model content.
  stroke(frame, true, pen, context.transform);
}

void EntityPainter::drawSolidWire(const AcDb3dSolid& solid, const Pen& pen, const Context& context) {
  // Closed loops already repeat their first point, hence false for closed. A solid of kind kNone
  // has no edges and draws nothing.
  for (const auto& edge : primitiveWire(solid.nwPrimitive())) stroke(edge, false, pen, context.transform);
}

void EntityPainter::drawInfiniteLine(const AcGePoint3d& base, const AcGeVector3d& direction, bool bothWays, const Pen& pen,
                                     const Context& context) {
  // With 0.5 units a pixel and a transform that scales by 2, reach is 1e6 * 0.5 / 2 = 250000
  // units, which becomes 500000 in the world, or 1e6 pixels.
  const double upp = canvas_.unitsPerPixel();
  // A canvas without pixels gets the base point alone, so an endless line does not blow up
  // measured extents. A direction of almost no length is drawn as a dot as well.
  if (upp == 0 || direction.length() < 1e-12) {
    stroke({base}, false, pen, context.transform);
    return;
  }
  // The canvas clips the line to its view; the length is in world units, so undo the transform's scale.
  const AcGeVector3d reach = direction.normal() * (kRayPixels * upp / linearScale(context.transform));
  // A ray starts at its base; an xline reaches equally far to both sides of it.
  stroke({bothWays ? base - reach : base, base + reach}, false, pen, context.transform);
}

}  // namespace nw::render
