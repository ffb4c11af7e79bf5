// DIMANGULAR, DIMRADIUS, DIMDIAMETER, DIMORDINATE and QDIM.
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

constexpr double kPi = std::numbers::pi;

// One picked entity (by the selection rules of the prompt) or nothing on Enter.
std::optional<AcDbObjectId> pickOne(const wchar_t* prompt) {
  const auto picked = pickEntities(prompt, true);
  if (!picked) throw CommandCancelled{};
  if (picked->empty()) return std::nullopt;
  return picked->front();
}

// The location prompt of a dimension: a point, after any Text/Mtext and Angle answers.
AcGePoint3d locationPrompt(const wchar_t* prompt, const AcGePoint3d& base, std::wstring& text) {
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
  AcDbLine* line = nullptr;
  if (acdbOpenObject(line, id, AcDb::kForRead) != Acad::eOk) return std::nullopt;
  const std::pair ends{line->startPoint(), line->endPoint()};
  line->close();
  return ends;
}

AcGePoint3d onCircle(const AcGePoint3d& center, double radius, double angle) {
  return center + AcGeVector3d(std::cos(angle), std::sin(angle), 0) * radius;
}

// The text a dimension shows: the user's text, else the measurement.
const std::wstring& shown(const std::wstring& text, const std::wstring& measured) { return text.empty() ? measured : text; }

std::wstring angleText(AcDbObjectId style, double radians) {
  int decimals = 0;
  if (AcDbDimStyleTableRecord* record = nullptr; acdbOpenObject(record, style, AcDb::kForRead) == Acad::eOk) {
    decimals = record->dimInt(L"DIMADEC");
    record->close();
  }
  ACHAR text[64] = {};
  acdbRToS(radians * 180 / kPi, 2, decimals, text, 64);
  return std::wstring(text) + L"%%d";
}

// Gives the dimension its block and style and adds it; prints its text as AutoCAD does.
void addDimension(std::unique_ptr<AcDbDimension> dimension, AcDbObjectId block, const std::wstring& text,
                  const std::wstring& measured) {
  if (block.isNull()) fail(L"the dimension's block cannot be made");
  dimension->setDimensionStyle(currentDrawing().dimstyle());
  dimension->setDimensionText(text.c_str());
  dimension->nwSetDimensionBlock(block);
  appendEntity(std::move(dimension));
  acutPrintf(L"\nDimension text = %s", measured.c_str());
}

// Where two lines meet; fails for parallel lines.
AcGePoint3d crossingOf(const std::pair<AcGePoint3d, AcGePoint3d>& a, const std::pair<AcGePoint3d, AcGePoint3d>& b) {
  const AcGeVector3d d1 = a.second - a.first, d2 = b.second - b.first;
  const double det = d1.x * d2.y - d1.y * d2.x;
  if (std::fabs(det) < 1e-12) fail(L"Lines are parallel.");
  const double t = ((b.first.x - a.first.x) * d2.y - (b.first.y - a.first.y) * d2.x) / det;
  return a.first + d1 * t;
}

// The end of a line farther from the vertex: the ray the angle is measured along.
AcGePoint3d farEnd(const std::pair<AcGePoint3d, AcGePoint3d>& line, const AcGePoint3d& vertex) {
  return line.first.distanceTo(vertex) > line.second.distanceTo(vertex) ? line.first : line.second;
}

double sweep(const AcGePoint3d& vertex, const AcGePoint3d& ray1, const AcGePoint3d& ray2, const AcGePoint3d& arcPoint) {
  const auto angleOf = [&](const AcGePoint3d& p) { return std::atan2(p.y - vertex.y, p.x - vertex.x); };
  const auto ccw = [](double from, double to) { return std::fmod(std::fmod(to - from, 2 * kPi) + 2 * kPi, 2 * kPi); };
  const double s = ccw(angleOf(ray1), angleOf(ray2));
  return ccw(angleOf(ray1), angleOf(arcPoint)) <= s ? s : 2 * kPi - s;
}

}  // namespace

void dimAngularCommand() {
  AcDbDatabase& db = currentDrawing();
  const AcDbObjectId style = db.dimstyle();
  AcGePoint3d vertex, ray1, ray2;
  std::optional<std::pair<std::pair<AcGePoint3d, AcGePoint3d>, std::pair<AcGePoint3d, AcGePoint3d>>> lines;
  if (const auto picked = pickOne(L"Select arc, circle, line, or <specify vertex>:")) {
    if (const auto circle = circleOf(*picked)) {
      vertex = circle->center;
      if (circle->arcAngles) {
        ray1 = onCircle(vertex, circle->radius, circle->arcAngles->first);
        ray2 = onCircle(vertex, circle->radius, circle->arcAngles->second);
      } else {
        ray1 = requiredPoint(L"Specify first angle endpoint:", &vertex);
        ray2 = requiredPoint(L"Specify second angle endpoint:", &vertex);
      }
    } else if (const auto first = lineOf(*picked)) {
      const auto secondId = pickOne(L"Select second line:");
      const auto second = secondId ? lineOf(*secondId) : std::nullopt;
      if (!second) fail(L"Object selected is not a line.");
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
void radialDimension(bool diametric) {
  const auto picked = pickOne(L"Select arc or circle:");
  const auto circle = picked ? circleOf(*picked) : std::nullopt;
  if (!circle) fail(L"Object selected is not a circle or arc.");
  std::wstring text;
  const AcGePoint3d location = locationPrompt(L"Specify dimension line location or [Mtext/Text/Angle]:", circle->center, text);
  const AcGeVector3d toward = location - circle->center;
  const double angle = toward.length() < 1e-12 ? 0 : std::atan2(toward.y, toward.x);
  const AcGePoint3d chord = onCircle(circle->center, circle->radius, angle);
  const double leader = location.distanceTo(circle->center) - circle->radius;
  AcDbDatabase& db = currentDrawing();
  const AcDbObjectId style = db.dimstyle();
  const std::wstring measured =
      (diametric ? L"%%c" : L"R") + measurementText(style, diametric ? 2 * circle->radius : circle->radius);
  if (diametric) {
    const AcGePoint3d far = onCircle(circle->center, circle->radius, angle + kPi);
    const AcDbObjectId block = nw::cad::makeRadialDimensionBlock(db, style, far, chord, true, shown(text, measured));
    addDimension(std::make_unique<AcDbDiametricDimension>(chord, far, leader), block, text, measured);
  } else {
    const AcDbObjectId block = nw::cad::makeRadialDimensionBlock(db, style, circle->center, chord, false, shown(text, measured));
    addDimension(std::make_unique<AcDbRadialDimension>(circle->center, chord, leader), block, text, measured);
  }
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
  if (!xDatum) xDatum = std::fabs(end.y - feature.y) >= std::fabs(end.x - feature.x);
  AcDbDatabase& db = currentDrawing();
  const AcDbObjectId style = db.dimstyle();
  const std::wstring measured = measurementText(style, std::fabs(*xDatum ? feature.x : feature.y));
  const AcDbObjectId block = nw::cad::makeOrdinateDimensionBlock(db, style, feature, end, shown(text, measured));
  addDimension(std::make_unique<AcDbOrdinateDimension>(*xDatum, feature, end), block, text, measured);
}

namespace {
// The points QDIM dimensions of one entity.
void addGeometryPoints(AcDbObjectId id, std::vector<AcGePoint3d>& points) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) return;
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
}  // namespace

void qdimCommand() {
  const auto picked = pickEntities(L"Select geometry to dimension:", false);
  if (!picked) throw CommandCancelled{};
  std::vector<AcGePoint3d> points;
  for (AcDbObjectId id : *picked) addGeometryPoints(id, points);
  if (points.size() < 2) fail(L"QDIM needs geometry with at least two points.");
  bool baseline = false;
  AcGePoint3d position;
  for (;;) {
    const PointAnswer answer = pointPrompt(
        L"Specify dimension line position, or [Continuous/Staggered/Baseline/Ordinate/Radius/Diameter/datumPoint/Edit/seTtings] <Continuous>:",
        L"Continuous Staggered Baseline Ordinate Radius Diameter datumPoint Edit seTtings", nullptr, RSG_NONULL);
    if (answer.point) {
      position = *answer.point;
      break;
    }
    if (answer.keyword == L"Continuous" || answer.keyword == L"Baseline") baseline = answer.keyword == L"Baseline";
    else fail(L"QDIM option " + answer.keyword + L" is not available on this host.");
  }
  AcGePoint3d low = points.front(), high = points.front();
  for (const AcGePoint3d& p : points) {
    low = AcGePoint3d(std::min(low.x, p.x), std::min(low.y, p.y), 0);
    high = AcGePoint3d(std::max(high.x, p.x), std::max(high.y, p.y), 0);
  }
  const AcGePoint3d middle(0.5 * (low.x + high.x), 0.5 * (low.y + high.y), 0);
  const bool horizontal = std::fabs(position.y - middle.y) >= std::fabs(position.x - middle.x);
  const auto along = [&](const AcGePoint3d& p) { return horizontal ? p.x : p.y; };
  std::sort(points.begin(), points.end(), [&](const AcGePoint3d& a, const AcGePoint3d& b) { return along(a) < along(b); });
  points.erase(std::unique(points.begin(), points.end(), [&](const AcGePoint3d& a, const AcGePoint3d& b) {
                 return std::fabs(along(a) - along(b)) < 1e-9;
               }),
               points.end());
  if (points.size() < 2) fail(L"QDIM needs geometry with at least two points.");

  AcDbDatabase& db = currentDrawing();
  const AcDbObjectId style = db.dimstyle();
  const double rotation = horizontal ? 0 : kPi / 2;
  // Baseline dimensions step away from the geometry by DIMDLI each.
  double spacing = 0.38;
  if (AcDbDimStyleTableRecord* record = nullptr; acdbOpenObject(record, style, AcDb::kForRead) == Acad::eOk) {
    spacing = record->dimReal(L"DIMDLI") * std::max(record->dimReal(L"DIMSCALE"), 1e-12);
    record->close();
  }
  const double outward = (horizontal ? position.y - middle.y : position.x - middle.x) >= 0 ? 1 : -1;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const AcGePoint3d first = baseline ? points.front() : points[i - 1], second = points[i];
    const double shift = baseline ? outward * spacing * static_cast<double>(i - 1) : 0;
    const AcGePoint3d a = horizontal ? AcGePoint3d(first.x, position.y + shift, 0) : AcGePoint3d(position.x + shift, first.y, 0);
    const AcGePoint3d b = horizontal ? AcGePoint3d(second.x, position.y + shift, 0) : AcGePoint3d(position.x + shift, second.y, 0);
    const double measurement = a.distanceTo(b);
    const std::wstring measured = measurementText(style, measurement);
    auto dimension = std::make_unique<AcDbRotatedDimension>();
    dimension->setXLine1Point(first);
    dimension->setXLine2Point(second);
    dimension->setDimLinePoint(b);
    dimension->setTextPosition(a + (b - a) * 0.5);
    dimension->setRotation(rotation);
    dimension->nwSetMeasurement(measurement);
    addDimension(std::move(dimension), nw::cad::makeLinearDimensionBlock(db, style, first, second, a, b, measured), L"", measured);
  }
}

}  // namespace nw::ed
