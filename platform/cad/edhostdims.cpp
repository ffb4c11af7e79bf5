// DIMANGULAR, DIMARC, DIMRADIUS, DIMDIAMETER, DIMORDINATE and QDIM.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "platform/cad/acutads.h"
#include "platform/cad/dbdimblock.h"
#include "platform/cad/aced.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/edcmdinput.h"
#include "platform/cad/edhostannot.h"
#include "platform/cad/edinput.h"
#include "platform/cad/edselect.h"

namespace nw::ed {
namespace {

// Builds angular, arc length, radius, diameter, ordinate and quick dimensions from picked geometry
// and a location. Each command reads its geometry into plain values, asks for the location,
// formats the measurement in the current dimension style, has a picture block made, and hands a
// new dimension entity to addDimension, which attaches the block and appends it. The block has to
// exist before the entity is added, and the location has to be known before an angle or a polyline
// segment can be settled. Angles are radians throughout, computed from x and y, and are turned to
// degrees just for text. Bad selections stop a command through fail, cancelled ones through
// CommandCancelled.
constexpr double kPi = std::numbers::pi;

// One picked entity (by the selection rules of the prompt) or nothing on Enter.
std::optional<AcDbObjectId> pickOne(const wchar_t* prompt) {
  // No value from pickEntities means the selection was cancelled, which ends the command. An empty
  // selection is an ordinary answer: DIMANGULAR takes it as "specify a vertex", while the other
  // callers turn it into a failure.
  const auto picked = pickEntities(prompt, true);
  if (!picked) throw CommandCancelled{};
  if (picked->empty()) return std::nullopt;
  return picked->front();
}

// The location prompt of a dimension: a point, after any Text/Mtext and Angle answers.
AcGePoint3d locationPrompt(const wchar_t* prompt, const AcGePoint3d& base, std::wstring& text) {
  // Keywords loop back to the prompt, so the answers may come in any order and the last text given
  // wins. Empty text makes shown() fall back to the measurement.
  for (;;) {
    const PointAnswer answer = pointPrompt(prompt, L"Mtext Text Angle", &base, RSG_NONULL);
    if (answer.point) return *answer.point;
    if (answer.keyword == L"Text" || answer.keyword == L"Mtext") text = textPrompt(L"Enter dimension text:");
    else if (answer.keyword == L"Angle") textPrompt(L"Specify angle of dimension text:", false);
  }
}

struct CircleGeometry {
  AcGePoint3d center;
  double radius = 0;
  std::optional<std::pair<double, double>> arcAngles;  // start, end for an arc
};
// Copies the values out while the entity is open and closes it before returning, so callers hold
// no open object. An entity that cannot be opened or is neither arc nor circle gives nullopt,
// which callers use as their type test.
std::optional<CircleGeometry> circleOf(AcDbObjectId id) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) return std::nullopt;
  std::optional<CircleGeometry> result;
  if (const AcDbArc* arc = AcDbArc::cast(entity)) result = CircleGeometry{arc->center(), arc->radius(), std::pair{arc->startAngle(), arc->endAngle()}};
  else if (const AcDbCircle* circle = AcDbCircle::cast(entity)) result = CircleGeometry{circle->center(), circle->radius(), std::nullopt};
  entity->close();
  return result;
}

std::optional<std::pair<AcGePoint3d, AcGePoint3d>> lineOf(AcDbObjectId id) {
  // Opening through an AcDbLine pointer fails for an object of another class, so this open is also
  // the check that the entity is a line.
  AcDbLine* line = nullptr;
  if (acdbOpenObject(line, id, AcDb::kForRead) != Acad::eOk) return std::nullopt;
  const std::pair ends{line->startPoint(), line->endPoint()};
  line->close();
  return ends;
}

// The angle is in radians from the X axis, in the XY plane; the result keeps the centre's Z.
AcGePoint3d onCircle(const AcGePoint3d& center, double radius, double angle) {
  return center + AcGeVector3d(std::cos(angle), std::sin(angle), 0) * radius;
}

// The text a dimension shows: the user's text, else the measurement.
const std::wstring& shown(const std::wstring& text, const std::wstring& measured) { return text.empty() ? measured : text; }

std::wstring angleText(AcDbObjectId style, double radians) {
  int decimals = 0;
  // The style is opened just long enough to read its precision; if it cannot be opened, the angle
  // is written with no decimals.
  if (AcDbDimStyleTableRecord* record = nullptr; acdbOpenObject(record, style, AcDb::kForRead) == Acad::eOk) {
    decimals = record->dimInt(L"DIMADEC");
    record->close();
  }
  ACHAR text[64] = {};
  // Mode 2 is decimal notation, and "%%d" is the text control code for the degree sign. With
  // DIMADEC 0, an angle of pi / 2 gives "90%%d".
  acdbRToS(radians * 180 / kPi, 2, decimals, text, 64);
  return std::wstring(text) + L"%%d";
}

// Gives the dimension its block and style and adds it; prints its text as AutoCAD does.
void addDimension(std::unique_ptr<AcDbDimension> dimension, AcDbObjectId block, const std::wstring& text,
                  const std::wstring& measured) {
  // Checked before anything is appended, so a failed block leaves no dimension without a picture
  // in the drawing.
  if (block.isNull()) fail(L"the dimension's block cannot be made");
  dimension->setDimensionStyle(currentDrawing().dimstyle());
  // The entity stores the user's own text, which is empty when the measurement is to be shown;
  // callers have already drawn shown(text, measured) into the block. The line printed below gives
  // the measurement even when the user's text replaces it.
  dimension->setDimensionText(text.c_str());
  dimension->nwSetDimensionBlock(block);
  appendEntity(std::move(dimension));
  acutPrintf(L"\nDimension text = %s", measured.c_str());
}

// Where two lines meet; fails for parallel lines.
AcGePoint3d crossingOf(const std::pair<AcGePoint3d, AcGePoint3d>& a, const std::pair<AcGePoint3d, AcGePoint3d>& b) {
  // Solves a.first + d1 * t for the point on the other line. For (0,0)-(4,0) and (2,-1)-(2,1), det
  // is 8 and t is (2 * 2 - (-1) * 0) / 8 = 0.5, which gives (2,0). The value of t is not limited
  // to 0..1, so the lines may meet beyond their drawn ends.
  const AcGeVector3d d1 = a.second - a.first, d2 = b.second - b.first;
  const double det = d1.x * d2.y - d1.y * d2.x;
  if (std::fabs(det) < 1e-12) fail(L"Lines are parallel.");
  const double t = ((b.first.x - a.first.x) * d2.y - (b.first.y - a.first.y) * d2.x) / det;
  return a.first + d1 * t;
}

// The end of a line farther from the vertex: the ray the angle is measured along.
AcGePoint3d farEnd(const std::pair<AcGePoint3d, AcGePoint3d>& line, const AcGePoint3d& vertex) {
  // With the vertex at (0,0), a line from (1,0) to (5,0) gives (5,0). This also avoids an end that
  // lies on the vertex, which has no direction. At equal distances the second end is taken.
  return line.first.distanceTo(vertex) > line.second.distanceTo(vertex) ? line.first : line.second;
}

// Picks which of the two angles between the rays is measured: the one containing the arc point.
// With rays at 0 and 90 degrees, an arc point at 45 gives 90, and one at 180 gives 270.
double sweep(const AcGePoint3d& vertex, const AcGePoint3d& ray1, const AcGePoint3d& ray2, const AcGePoint3d& arcPoint) {
  const auto angleOf = [&](const AcGePoint3d& p) { return std::atan2(p.y - vertex.y, p.x - vertex.x); };
  // fmod keeps the sign of its first argument, so the first call may return a negative value;
  // adding a full turn and reducing again brings it into 0 up to, but not including, 2 pi.
  const auto ccw = [](double from, double to) { return std::fmod(std::fmod(to - from, 2 * kPi) + 2 * kPi, 2 * kPi); };
  const double s = ccw(angleOf(ray1), angleOf(ray2));
  return ccw(angleOf(ray1), angleOf(arcPoint)) <= s ? s : 2 * kPi - s;
}

}  // namespace

void dimAngularCommand() {
  AcDbDatabase& db = currentDrawing();
  const AcDbObjectId style = db.dimstyle();
  AcGePoint3d vertex, ray1, ray2;
  // Filled when two lines were picked. It carries their original ends to the bottom of the
  // function, where it decides between the two-line and the three-point dimension class.
  std::optional<std::pair<std::pair<AcGePoint3d, AcGePoint3d>, std::pair<AcGePoint3d, AcGePoint3d>>> lines;
  if (const auto picked = pickOne(L"Select arc, circle, line, or <specify vertex>:")) {
    if (const auto circle = circleOf(*picked)) {
      vertex = circle->center;
      if (circle->arcAngles) {
        ray1 = onCircle(vertex, circle->radius, circle->arcAngles->first);
        ray2 = onCircle(vertex, circle->radius, circle->arcAngles->second);
      } else {
        // A circle supplies just the vertex. The endpoints need not lie on it, since sweep() uses
        // their directions and not their distances.
        ray1 = requiredPoint(L"Specify first angle endpoint:", &vertex);
        ray2 = requiredPoint(L"Specify second angle endpoint:", &vertex);
      }
    } else if (const auto first = lineOf(*picked)) {
      const auto secondId = pickOne(L"Select second line:");
      const auto second = secondId ? lineOf(*secondId) : std::nullopt;
      if (!second) fail(L"Object selected is not a line.");
      // The vertex must come first, because farEnd() chooses each ray by its distance from it.
      vertex = crossingOf(*first, *second);
      ray1 = farEnd(*first, vertex);
      ray2 = farEnd(*second, vertex);
      lines.emplace(*first, *second);
    } else {
      fail(L"Object selected is not an arc, circle or line.");
    }
  } else {
    vertex = requiredPoint(L"Specify angle vertex:");
    ray1 = requiredPoint(L"Specify first angle endpoint:", &vertex);
    ray2 = requiredPoint(L"Specify second angle endpoint:", &vertex);
  }
  std::wstring text;
  const AcGePoint3d arcPoint = locationPrompt(L"Specify dimension arc line location or [Mtext/Text/Angle]:", vertex, text);
  // The measurement waits for the location, since the place of the arc point decides between the
  // angle and its complement to a full turn.
  const std::wstring measured = angleText(style, sweep(vertex, ray1, ray2, arcPoint));
  const AcDbObjectId block = nw::cad::makeAngularDimensionBlock(db, style, vertex, ray1, ray2, arcPoint, shown(text, measured));
  if (lines)
    addDimension(std::make_unique<AcDb2LineAngularDimension>(lines->first.first, lines->first.second, lines->second.first,
                                                              lines->second.second, arcPoint),
                 block, text, measured);
  else
    addDimension(std::make_unique<AcDb3PointAngularDimension>(vertex, ray1, ray2, arcPoint), block, text, measured);
}

namespace {
// An arc measured by DIMARC: counter-clockwise from `start` to `start + sweep` about the centre.
struct ArcSpan {
  AcGePoint3d center;
  double radius = 0, start = 0, sweep = 0;
  AcGePoint3d pointAt(double angle) const { return onCircle(center, radius, angle); }
  // How far past the span's start the direction of p lies, counter-clockwise.
  double offsetOf(const AcGePoint3d& p) const {
    const double a = std::atan2(p.y - center.y, p.x - center.x) - start;
    return std::fmod(std::fmod(a, 2 * kPi) + 2 * kPi, 2 * kPi);
  }
  // Distance from p to the arc itself: radial when p's direction falls inside the span, otherwise
  // to the nearer end. DIMARC compares these values to find the segment meant.
  double distanceTo(const AcGePoint3d& p) const {
    if (offsetOf(p) <= sweep) return std::fabs(p.distanceTo(center) - radius);
    return std::min(p.distanceTo(pointAt(start)), p.distanceTo(pointAt(start + sweep)));
  }
};

// The arc segments of a polyline (a bulge b spans 4 atan b, counter-clockwise when positive).
std::vector<ArcSpan> polylineArcs(const AcDbPolyline& polyline) {
  std::vector<ArcSpan> arcs;
  const unsigned count = polyline.numVerts();
  // A closed polyline has one more segment, from the last vertex back to the first, which the
  // modulo below handles. The test for zero keeps the unsigned count - 1 from wrapping round.
  const unsigned segments = polyline.isClosed() ? count : (count > 0 ? count - 1 : 0);
  for (unsigned i = 0; i < segments; ++i) {
    double bulge = 0;
    AcGePoint3d from, to;
    if (polyline.getBulgeAt(i, bulge) != Acad::eOk || std::fabs(bulge) < 1e-12) continue;
    if (polyline.getPointAt(i, from) != Acad::eOk || polyline.getPointAt((i + 1) % count, to) != Acad::eOk) continue;
    // Walking a clockwise arc from its other end gives the same curve counter-clockwise, so
    // ArcSpan can rely on a positive sweep.
    if (bulge < 0) std::swap(from, to), bulge = -bulge;
    // From (0,0) to (2,0) with bulge 1, the included angle is 4 * atan(1) = pi, the radius 2 / (2
    // * 1) = 1, and the cosine below is 0, so the centre is the chord's midpoint (1,0). The span
    // starts at angle pi and runs below the chord to (2,0).
    const double included = 4 * std::atan(bulge);
    const double chord = from.distanceTo(to);
    // Coinciding vertices give no chord direction, and the division by the chord below would fail.
    if (chord < 1e-12) continue;
    const double radius = chord / (2 * std::sin(included / 2));
    const AcGeVector3d along = (to - from) * (1.0 / chord), left(-along.y, along.x, 0);
    // The centre lies left of the chord for arcs under half a turn, right of it beyond.
    const AcGePoint3d center = from + (to - from) * 0.5 + left * (radius * std::cos(included / 2));
    arcs.push_back({center, radius, std::atan2(from.y - center.y, from.x - center.x), included});
  }
  return arcs;
}

std::vector<ArcSpan> arcsOf(AcDbObjectId id) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) return {};
  std::vector<ArcSpan> arcs;
  if (const AcDbArc* arc = AcDbArc::cast(entity)) {
    // The end angle may be smaller than the start: an arc from 350 to 10 degrees gives -340, which
    // normalises to 20.
    const double sweep = std::fmod(std::fmod(arc->endAngle() - arc->startAngle(), 2 * kPi) + 2 * kPi, 2 * kPi);
    // Equal start and end angles normalise to 0 and are taken as a full turn.
    arcs.push_back({arc->center(), arc->radius(), arc->startAngle(), sweep > 0 ? sweep : 2 * kPi});
  } else if (const AcDbPolyline* polyline = AcDbPolyline::cast(entity)) {
    arcs = polylineArcs(*polyline);
  }
  entity->close();
  return arcs;
}

// The span between two points' directions on the arc, in the arc's own order.
ArcSpan partOf(const ArcSpan& arc, const AcGePoint3d& first, const AcGePoint3d& second) {
  // Offsets are capped at the sweep, so a point past the arc's end counts as that end. On an arc
  // from 0 with a sweep of 90 degrees, points at 30 and 120 give the part from 30 to 90. Sorting
  // the two offsets makes the picking order irrelevant.
  double a = std::min(arc.offsetOf(first), arc.sweep), b = std::min(arc.offsetOf(second), arc.sweep);
  if (a > b) std::swap(a, b);
  if (b - a < 1e-12) fail(L"The two points of a partial arc length dimension must differ.");
  return {arc.center, arc.radius, arc.start + a, b - a};
}
}  // namespace

void dimArcCommand() {
  const auto picked = pickOne(L"Select arc or polyline arc segment:");
  // Enter at the prompt and an entity without arcs both become an empty list, so one test covers
  // them. It also guarantees that arcs.front() below exists.
  const std::vector<ArcSpan> arcs = picked ? arcsOf(*picked) : std::vector<ArcSpan>{};
  if (arcs.empty()) fail(L"Object selected is not an arc or polyline arc segment.");
  std::wstring text;
  std::optional<std::pair<AcGePoint3d, AcGePoint3d>> partial;
  AcGePoint3d location;
  for (;;) {
    const PointAnswer answer = pointPrompt(L"Specify arc length dimension location, or [Mtext/Text/Angle/Partial]:",
                                           L"Mtext Text Angle Partial", &arcs.front().center, RSG_NONULL);
    if (answer.point) {
      location = *answer.point;
      break;
    }
    if (answer.keyword == L"Text" || answer.keyword == L"Mtext") {
      text = textPrompt(L"Enter dimension text:");
    } else if (answer.keyword == L"Angle") {
      textPrompt(L"Specify angle of dimension text:", false);
    } else if (answer.keyword == L"Partial") {
      const AcGePoint3d first = requiredPoint(L"Specify first point for arc length dimension:");
      // The points are just stored here: for a polyline, the segment they cut is not known until
      // the location has been given.
      partial.emplace(first, requiredPoint(L"Specify second point for arc length dimension:"));
    }
  }
  // A polyline's segment is the one the location lies nearest.
  ArcSpan arc = *std::min_element(arcs.begin(), arcs.end(), [&](const ArcSpan& a, const ArcSpan& b) {
    return a.distanceTo(location) < b.distanceTo(location);
  });
  // Must follow the choice of segment, as the two points are turned into offsets along that arc.
  if (partial) arc = partOf(arc, partial->first, partial->second);
  // The dimension arc lies at the location's distance, on the measured span.
  const double offset = arc.offsetOf(location);
  // A location outside the span takes the direction of the span's middle. For an arc from 0 to 90
  // degrees and a location at 200, the dimension arc passes through 45, at the location's distance
  // from the centre.
  const double toward = arc.start + (offset <= arc.sweep ? offset : arc.sweep / 2);
  // The minimum distance keeps the arc point off the centre when the location is picked exactly
  // there, so that it still has a direction.
  const AcGePoint3d arcPoint = onCircle(arc.center, std::max(location.distanceTo(arc.center), 1e-9), toward);
  const AcGePoint3d first = arc.pointAt(arc.start), second = arc.pointAt(arc.start + arc.sweep);

  AcDbDatabase& db = currentDrawing();
  const AcDbObjectId style = db.dimstyle();
  int symbol = 0;
  if (AcDbDimStyleTableRecord* record = nullptr; acdbOpenObject(record, style, AcDb::kForRead) == Acad::eOk) {
    symbol = record->dimInt(L"DIMARCSYM");
    record->close();
  }
  // Arc length is radius times sweep in radians: radius 2 over a quarter turn is about 3.14. After
  // partOf() this is the length of the part.
  const std::wstring measured = measurementText(style, arc.radius * arc.sweep);
  const AcDbObjectId block = nw::cad::makeArcLengthDimensionBlock(db, style, arc.center, first, second, arcPoint,
                                                                  symbol, shown(text, measured));
  auto dimension = std::make_unique<AcDbArcDimension>(arc.center, first, second, arcPoint);
  dimension->setIsPartial(partial.has_value());
  addDimension(std::move(dimension), block, text, measured);
}

namespace {
// A radius or diameter dimension of the circle whose chord point lies toward location.
void addRadialDimension(const CircleGeometry& circle, const AcGePoint3d& location, bool diametric, const std::wstring& text) {
  const AcGeVector3d toward = location - circle.center;
  // A location on the centre gives no direction, so angle 0 is used.
  const double angle = toward.length() < 1e-12 ? 0 : std::atan2(toward.y, toward.x);
  const AcGePoint3d chord = onCircle(circle.center, circle.radius, angle);
  // The signed distance from the circle to the location: with radius 5, a location 8 from the
  // centre gives 3, and one 2 from the centre gives -3.
  const double leader = location.distanceTo(circle.center) - circle.radius;
  AcDbDatabase& db = currentDrawing();
  const AcDbObjectId style = db.dimstyle();
  const std::wstring measured =
      (diametric ? L"%%c" : L"R") + measurementText(style, diametric ? 2 * circle.radius : circle.radius);
  if (diametric) {
    // The diameter's other end, half a turn from the chord point. "%%c" in the measured text is
    // the control code for the diameter sign.
    const AcGePoint3d far = onCircle(circle.center, circle.radius, angle + kPi);
    const AcDbObjectId block = nw::cad::makeRadialDimensionBlock(db, style, far, chord, true, shown(text, measured));
    addDimension(std::make_unique<AcDbDiametricDimension>(chord, far, leader), block, text, measured);
  } else {
    const AcDbObjectId block = nw::cad::makeRadialDimensionBlock(db, style, circle.center, chord, false, shown(text, measured));
    addDimension(std::make_unique<AcDbRadialDimension>(circle.center, chord, leader), block, text, measured);
  }
}

void radialDimension(bool diametric) {
  const auto picked = pickOne(L"Select arc or circle:");
  // Enter and an unsuitable entity both end up as no circle and fail alike.
  const auto circle = picked ? circleOf(*picked) : std::nullopt;
  if (!circle) fail(L"Object selected is not a circle or arc.");
  std::wstring text;
  const AcGePoint3d location = locationPrompt(L"Specify dimension line location or [Mtext/Text/Angle]:", circle->center, text);
  addRadialDimension(*circle, location, diametric, text);
}
}  // namespace

void dimRadiusCommand() { radialDimension(false); }
void dimDiameterCommand() { radialDimension(true); }

void dimOrdinateCommand() {
  const AcGePoint3d feature = requiredPoint(L"Specify feature location:");
  std::optional<bool> xDatum;
  std::wstring text;
  AcGePoint3d end;
  for (;;) {
    const PointAnswer answer =
        pointPrompt(L"Specify leader endpoint or [Xdatum/Ydatum/Mtext/Text/Angle]:", L"Xdatum Ydatum Mtext Text Angle", &feature, RSG_NONULL);
    if (answer.point) {
      end = *answer.point;
      break;
    }
    if (answer.keyword == L"Xdatum") xDatum = true;
    else if (answer.keyword == L"Ydatum") xDatum = false;
    else if (answer.keyword == L"Text" || answer.keyword == L"Mtext") text = textPrompt(L"Enter dimension text:");
    else if (answer.keyword == L"Angle") textPrompt(L"Specify angle of dimension text:", false);
  }
  // Without an explicit datum the leader's main direction decides. From feature (2,3) to end
  // (2.5,8) the leader runs 5 up and 0.5 across, so the X coordinate, 2, is measured. Equal
  // distances also choose X.
  if (!xDatum) xDatum = std::fabs(end.y - feature.y) >= std::fabs(end.x - feature.x);
  AcDbDatabase& db = currentDrawing();
  const AcDbObjectId style = db.dimstyle();
  const std::wstring measured = measurementText(style, std::fabs(*xDatum ? feature.x : feature.y));
  const AcDbObjectId block = nw::cad::makeOrdinateDimensionBlock(db, style, feature, end, shown(text, measured));
  addDimension(std::make_unique<AcDbOrdinateDimension>(*xDatum, feature, end), block, text, measured);
}

namespace {
// What QDIM dimensions: the points of the geometry (line and arc ends, polyline vertices,
// circle centres) and its arcs and circles.
struct QdimGeometry {
  std::vector<AcGePoint3d> points;
  std::vector<CircleGeometry> circles;
};

void addGeometry(AcDbObjectId id, QdimGeometry& geometry) {
  // circleOf() opens and closes the entity itself, before it is opened again below. Arcs and
  // circles are recorded twice on purpose of use: here for Radius and Diameter, and below as
  // points for the other kinds. Arc segments of polylines contribute vertices but no circles.
  if (const auto circle = circleOf(id)) geometry.circles.push_back(*circle);
  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) return;
  std::vector<AcGePoint3d>& points = geometry.points;
  if (const AcDbLine* line = AcDbLine::cast(entity)) {
    points.push_back(line->startPoint());
    points.push_back(line->endPoint());
  } else if (const AcDbArc* arc = AcDbArc::cast(entity)) {
    points.push_back(onCircle(arc->center(), arc->radius(), arc->startAngle()));
    points.push_back(onCircle(arc->center(), arc->radius(), arc->endAngle()));
  } else if (const AcDbCircle* circle = AcDbCircle::cast(entity)) {
    points.push_back(circle->center());
  } else if (const AcDbPolyline* polyline = AcDbPolyline::cast(entity)) {
    for (unsigned i = 0; i < polyline->numVerts(); ++i) {
      AcGePoint3d p;
      if (polyline->getPointAt(i, p) == Acad::eOk) points.push_back(p);
    }
  }
  entity->close();
}

// Edit: points picked are removed from the dimension points (the nearest one) or, after Add,
// added; eXit or Enter goes back.
void editQdimPoints(std::vector<AcGePoint3d>& points) {
  // Edits the caller's list in place. Removing is the starting mode, and the list may become
  // empty, which is why qdimCommand counts the points again afterwards.
  bool adding = false;
  for (;;) {
    const PointAnswer answer =
        adding ? pointPrompt(L"Indicate dimension point to add, or [Remove/eXit] <eXit>:", L"Remove eXit")
               : pointPrompt(L"Indicate dimension point to remove, or [Add/eXit] <eXit>:", L"Add eXit");
    if (answer.point && adding) {
      points.push_back(*answer.point);
    } else if (answer.point && !points.empty()) {
      // min_element needs a non-empty range; with no points left, a pick in remove mode matches
      // none of the branches and the prompt simply repeats.
      points.erase(std::min_element(points.begin(), points.end(), [&](const AcGePoint3d& a, const AcGePoint3d& b) {
        return a.distanceTo(*answer.point) < b.distanceTo(*answer.point);
      }));
    } else if (answer.keyword == L"Add" || answer.keyword == L"Remove") {
      adding = answer.keyword == L"Add";
    } else if (!answer.point) {
      return;
    }
  }
}

// One rotated dimension between two feature points, its line through a and b.
void addRotatedDimension(AcDbObjectId style, const AcGePoint3d& first, const AcGePoint3d& second, const AcGePoint3d& a,
                         const AcGePoint3d& b, double rotation) {
  // Since a and b are the features projected onto the dimension line, this is the distance along
  // that line. Features (0,0) and (3,4) with a horizontal line at y = 10 give a = (0,10) and b =
  // (3,10), so 3 is measured, not 5.
  const double measurement = a.distanceTo(b);
  const std::wstring measured = measurementText(style, measurement);
  auto dimension = std::make_unique<AcDbRotatedDimension>();
  dimension->setXLine1Point(first);
  dimension->setXLine2Point(second);
  dimension->setDimLinePoint(b);
  dimension->setTextPosition(a + (b - a) * 0.5);
  dimension->setRotation(rotation);
  dimension->nwSetMeasurement(measurement);
  addDimension(std::move(dimension), nw::cad::makeLinearDimensionBlock(currentDrawing(), style, first, second, a, b, measured),
               L"", measured);
}
}  // namespace

void qdimCommand() {
  const auto picked = pickEntities(L"Select geometry to dimension:", false);
  if (!picked) throw CommandCancelled{};
  QdimGeometry geometry;
  for (AcDbObjectId id : *picked) addGeometry(id, geometry);
  std::vector<AcGePoint3d>& points = geometry.points;
  // A lone circle gives a single point but can still take Radius, Diameter or Ordinate, so it
  // passes here; the kinds needing two points are checked once the kind is known.
  if (points.size() < 2 && geometry.circles.empty()) fail(L"QDIM needs geometry with at least two points.");
  std::wstring kind = L"Continuous";
  std::optional<AcGePoint3d> datum;
  AcGePoint3d position;
  for (;;) {
    const std::wstring prompt =
        L"Specify dimension line position, or [Continuous/Staggered/Baseline/Ordinate/Radius/Diameter/datumPoint/Edit/seTtings] <" +
        kind + L">:";
    const PointAnswer answer =
        pointPrompt(prompt.c_str(), L"Continuous Staggered Baseline Ordinate Radius Diameter datumPoint Edit seTtings", nullptr,
                    RSG_NONULL);
    if (answer.point) {
      position = *answer.point;
      break;
    }
    // Options other than the datum, editing and settings name a kind, which becomes the default
    // shown when the prompt is rebuilt on the next pass.
    if (answer.keyword == L"datumPoint") datum = requiredPoint(L"Select new datum point:");
    else if (answer.keyword == L"Edit") editQdimPoints(points);
    else if (answer.keyword == L"seTtings")
      keywordPrompt(L"Associative dimension priority [Endpoint/Intersection] <Endpoint>:", L"Endpoint Intersection", L"Endpoint");
    else kind = answer.keyword;
  }

  AcDbDatabase& db = currentDrawing();
  const AcDbObjectId style = db.dimstyle();
  if (kind == L"Radius" || kind == L"Diameter") {
    if (geometry.circles.empty()) fail(L"QDIM found no arcs or circles to dimension.");
    for (const CircleGeometry& circle : geometry.circles) addRadialDimension(circle, position, kind == L"Diameter", L"");
    return;
  }
  // Repeated because Edit may have removed points since the first check, and because front() below
  // needs at least one.
  if (points.size() < 2 && kind != L"Ordinate") fail(L"QDIM needs geometry with at least two points.");
  if (points.empty()) fail(L"QDIM needs geometry with at least one point.");
  AcGePoint3d low = points.front(), high = points.front();
  for (const AcGePoint3d& p : points) {
    low = AcGePoint3d(std::min(low.x, p.x), std::min(low.y, p.y), 0);
    high = AcGePoint3d(std::max(high.x, p.x), std::max(high.y, p.y), 0);
  }
  const AcGePoint3d middle(0.5 * (low.x + high.x), 0.5 * (low.y + high.y), 0);
  // The side on which the position lies decides the axis. Points (0,0) and (4,2) have their middle
  // at (2,1); a position of (3,6) is 5 above and 1 across, so the dimensions run horizontally and
  // measure X.
  const bool horizontal = std::fabs(position.y - middle.y) >= std::fabs(position.x - middle.x);
  const auto along = [&](const AcGePoint3d& p) { return horizontal ? p.x : p.y; };
  std::sort(points.begin(), points.end(), [&](const AcGePoint3d& a, const AcGePoint3d& b) { return along(a) < along(b); });
  // unique() compares neighbours, so the sort has to come first. Points sharing a coordinate along
  // the axis merge, which prevents dimensions of zero length: (0,0), (0,5) and (4,0) leave two
  // points when measuring X.
  points.erase(std::unique(points.begin(), points.end(), [&](const AcGePoint3d& a, const AcGePoint3d& b) {
                 return std::fabs(along(a) - along(b)) < 1e-9;
               }),
               points.end());

  // Ordinate dimensions measure from the datum (the world origin unless one was given); their
  // leaders end on the position's line.
  if (kind == L"Ordinate") {
    const AcGePoint3d origin = datum.value_or(AcGePoint3d());
    for (const AcGePoint3d& feature : points) {
      // The end shares the feature's measured coordinate, so each leader is straight and all of
      // them stop on one line through the position.
      const AcGePoint3d end = horizontal ? AcGePoint3d(feature.x, position.y, 0) : AcGePoint3d(position.x, feature.y, 0);
      const double measurement = std::fabs(along(feature) - along(origin));
      const std::wstring measured = measurementText(style, measurement);
      auto dimension = std::make_unique<AcDbOrdinateDimension>(horizontal, feature, end);
      dimension->setOrigin(origin);
      dimension->nwSetMeasurement(measurement);
      addDimension(std::move(dimension), nw::cad::makeOrdinateDimensionBlock(db, style, feature, end, measured), L"", measured);
    }
    return;
  }

  // Baseline dimensions start at the datum's coordinate when one was given.
  if (kind == L"Baseline" && datum) {
    // A point at the datum's own coordinate would give a zero dimension, so it is dropped before
    // the datum takes the front place.
    std::erase_if(points, [&](const AcGePoint3d& p) { return std::fabs(along(p) - along(*datum)) < 1e-9; });
    points.insert(points.begin(), *datum);
    // Sorting starts after the datum, which must stay first as the common origin. For X values 0,
    // 4 and 10 with datum 6 the order becomes 6, 4, 10, 0, so shorter dimensions are stacked
    // inside longer ones.
    std::sort(points.begin() + 1, points.end(), [&](const AcGePoint3d& a, const AcGePoint3d& b) {
      return std::fabs(along(a) - along(*datum)) < std::fabs(along(b) - along(*datum));
    });
  }
  // Merging equal coordinates, or dropping those at the datum, may have left a single point.
  if (points.size() < 2) fail(L"QDIM needs geometry with at least two points.");
  const double rotation = horizontal ? 0 : kPi / 2;
  // Stacked dimensions step away from the geometry by DIMDLI each.
  double spacing = 0.38;
  // The initial spacing stays in use when the style cannot be opened.
  if (AcDbDimStyleTableRecord* record = nullptr; acdbOpenObject(record, style, AcDb::kForRead) == Acad::eOk) {
    spacing = record->dimReal(L"DIMDLI") * std::max(record->dimReal(L"DIMSCALE"), 1e-12);
    record->close();
  }
  // The sign of the side the position lies on, so that stacked lines move away from the middle of
  // the geometry, whether that is up, down, left or right.
  const double outward = (horizontal ? position.y - middle.y : position.x - middle.x) >= 0 ? 1 : -1;
  const auto onLine = [&](const AcGePoint3d& p, double shift) {
    return horizontal ? AcGePoint3d(p.x, position.y + shift, 0) : AcGePoint3d(position.x + shift, p.y, 0);
  };
  const auto add = [&](const AcGePoint3d& first, const AcGePoint3d& second, double shift) {
    addRotatedDimension(style, first, second, onLine(first, shift), onLine(second, shift), rotation);
  };
  if (kind == L"Staggered") {
    // Symmetric pairs, the innermost on the position and each outer pair one step further out
    // (the middle point of an odd count has no partner).
    const std::size_t pairs = points.size() / 2;
    // With five sorted points there are two pairs: points 0 and 4 go one step out, and points 1
    // and 3 lie on the position itself.
    for (std::size_t i = 0; i < pairs; ++i)
      add(points[i], points[points.size() - 1 - i], outward * spacing * static_cast<double>(pairs - 1 - i));
    return;
  }
  // For X values 0, 3 and 7, Baseline measures 0-3 on the position and 0-7 one step further out,
  // while Continuous measures 0-3 and 3-7 on the same line.
  const bool baseline = kind == L"Baseline";
  for (std::size_t i = 1; i < points.size(); ++i)
    add(baseline ? points.front() : points[i - 1], points[i], baseline ? outward * spacing * static_cast<double>(i - 1) : 0);
}

}  // namespace nw::ed
