/*
 * Carries out the host's built-in commands, from drawing and dimensioning to blocks, undo and
 * saving. A table pairs command names with functions that take no arguments; findHostCommand gives
 * the entry, and the function then asks for its input in a fixed order through the shared prompts.
 * Drawing commands build an entity from the answers and hand it to appendEntity. Errors leave a
 * command through fail and cancelled selections through CommandCancelled, so code after such a
 * call can count on its condition. Some defaults pass from one run to the next in system
 * variables, which are written after the work has succeeded.
 */
#include "platform/cad/edhostcmds.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <filesystem>
#include <memory>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/cad/acdocman.h"
#include "platform/cad/aced.h"
#include "platform/cad/acutads.h"
#include "platform/cad/dbclone.h"
#include "platform/cad/dbdict.h"
#include "platform/cad/dbdimblock.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbimpl.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/edattributedlg.h"
#include "platform/cad/edcmdinput.h"
#include "platform/cad/edfindfile.h"
#include "platform/cad/edhostannot.h"
#include "platform/cad/edhostapps.h"
#include "platform/cad/edhostedit.h"
#include "platform/cad/edhostsettings.h"
#include "platform/cad/edinput.h"
#include "platform/cad/edselect.h"
#include "platform/cad/edsysvar.h"
#include "platform/cad/edtrans.h"
#include "platform/win/codepage.h"
#include "platform/win/hugepages.h"
#include "platform/win/numtext.h"
#include "platform/win/pathresolve.h"

namespace nw::ed {
namespace {

// Each segment is a line entity of its own, added as soon as its end point is given. There is one
// point more than there are segments, so Undo takes one from both lists and the start point stays.
void lineCommand() {
  std::vector<AcGePoint3d> points{requiredPoint(L"Specify first point:")};
  std::vector<AcDbObjectId> segments;
  for (;;) {
    const PointAnswer next = pointPrompt(L"Specify next point or [Close/Undo]:", L"Close Undo", &points.back());
    if (next.keyword == L"Close") {
      // Closing needs three points; with two, the closing line would run back over the one just
      // drawn. Close then simply ends the command.
      if (points.size() >= 3) segments.push_back(appendEntity(std::make_unique<AcDbLine>(points.back(), points.front())));
      break;
    }
    if (next.keyword == L"Undo") {
      // With no segment left, Undo changes nothing and the prompt comes again.
      if (!segments.empty()) {
        eraseEntity(segments.back());
        segments.pop_back();
        points.pop_back();
      }
      continue;
    }
    if (!next.point) break;
    segments.push_back(appendEntity(std::make_unique<AcDbLine>(points.back(), *next.point)));
    points.push_back(*next.point);
  }
  // The points are held in world coordinates, LASTPOINT in those of the user coordinate system.
  // After Close it is the last point given, not the start the line went back to.
  setSysVarInternal(L"LASTPOINT", wcsToUcs(points.back()));
}

void circleCommand() {
  const AcGePoint3d center = requiredPoint(L"Specify center point for circle:");
  acedInitGet(RSG_NONULL | RSG_NOZERO | RSG_NONEG, L"Diameter");
  // acedGetDist takes its base point in user coordinates, so the world point from the prompt is
  // converted back first.
  const AcGePoint3d b = wcsToUcs(center);
  ads_point base = {b.x, b.y, b.z};
  double radius = 0;
  // The keyword leaves the radius unset, and the diameter asked next is halved: 10 gives a radius
  // of 5.
  if (checked(acedGetDist(base, L"Specify radius of circle or [Diameter]:", &radius)) == RTKWORD)
    radius = distancePrompt(L"Specify diameter of circle:", &center, std::nullopt, RSG_NOZERO | RSG_NONEG) / 2;
  appendEntity(std::make_unique<AcDbCircle>(center, AcGeVector3d(0, 0, 1), radius));
}

// Direction of p seen from the centre in the XY plane, in radians from -pi to pi; Z plays no part.
double angleOf(const AcGePoint3d& center, const AcGePoint3d& p) { return std::atan2(p.y - center.y, p.x - center.x); }

// Draws an arc from its centre, start and end, or through three points. AcDbArc runs
// counter-clockwise from its start angle to its end angle, and both ways have to hand over the
// angles in that sense.
void arcCommand() {
  PointAnswer first = pointPrompt(L"Specify start point of arc or [Center]:", L"Center", nullptr, RSG_NONULL);
  AcGePoint3d center, start, end;
  if (first.keyword == L"Center") {
    center = requiredPoint(L"Specify center point of arc:");
    start = requiredPoint(L"Specify start point of arc:", &center);
    end = requiredPoint(L"Specify end point of arc:", &center);
    const double radius = center.distanceTo(start);
    // The end point gives a direction and no distance. With the centre at (0,0), start (2,0) and
    // end (0,5), the radius is 2 and the arc stops at (0,2).
    appendEntity(std::make_unique<AcDbArc>(center, radius, angleOf(center, start), angleOf(center, end)));
    return;
  }
  // The prompt refuses Enter and its one keyword is handled above, so a point is present here.
  start = *first.point;
  const AcGePoint3d second = requiredPoint(L"Specify second point of arc:", &start);
  end = requiredPoint(L"Specify end point of arc:", &second);
  // The circle through the three points.
  const double ax = start.x, ay = start.y, bx = second.x, by = second.y, cx = end.x, cy = end.y;
  // This is four times the signed area of the triangle: positive when the points turn
  // counter-clockwise, zero when they lie on a line. For (1,0), (0,1), (-1,0) it is 4, and the
  // centre below comes out as (0,0).
  const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
  // Must come before the divisions by d.
  if (std::fabs(d) < 1e-12) fail(L"the three points of the arc lie on a line");
  const double ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) + (cx * cx + cy * cy) * (ay - by)) / d;
  const double uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) + (cx * cx + cy * cy) * (bx - ax)) / d;
  center = AcGePoint3d(ux, uy, start.z);
  // Points given clockwise have their end angles swapped, or the arc would cover the other part of
  // the circle and miss the second point.
  const bool counterClockwise = d > 0;
  const double a0 = angleOf(center, start), a1 = angleOf(center, end);
  appendEntity(std::make_unique<AcDbArc>(center, center.distanceTo(start), counterClockwise ? a0 : a1,
                                         counterClockwise ? a1 : a0));
}

// The fixed height of the current text style; 0 when the style leaves the height to the text.
double currentStyleHeight() {
  AcDbTextStyleTableRecord* style = nullptr;
  // A style that cannot be opened counts as one without a fixed height, so the callers fall back
  // to TEXTSIZE.
  if (acdbOpenObject(style, currentDrawing().textstyle(), AcDb::kForRead) != Acad::eOk) return 0;
  const double height = style->textSize();
  style->close();
  return height;
}

// A style with a fixed height gives every text that height, so the host asks for none then.
void textCommand() {
  const AcGePoint3d position = requiredPoint(L"Specify start point of text:");
  const double fixedHeight = currentStyleHeight();
  double height = fixedHeight;
  if (fixedHeight <= 0) {
    // TEXTSIZE serves as the default height and is part of the prompt, so Enter keeps the height
    // of the text before.
    const double size = sysVarReal(L"TEXTSIZE", 0.2);
    height = distancePrompt((L"Specify height <" + nw::formatDoubleW(size, 'f', 4) + L">:").c_str(), &position, size,
                            RSG_NOZERO | RSG_NONEG);
  }
  const double rotation = anglePrompt(L"Specify rotation angle of text <0>:", position, 0.0);
  const std::wstring text = textPrompt(L"Enter text:");
  // Nothing is drawn without text, and TEXTSIZE stays as it was, since it is written after the
  // entity has been added.
  if (text.empty()) return;
  AcDbDatabase& db = currentDrawing();
  appendEntity(std::make_unique<AcDbText>(position, text.c_str(), db.textstyle(), height, rotation));
  // A height that came from the style is not stored; it would replace the height last typed for
  // styles without one.
  if (fixedHeight <= 0) setSysVar(L"TEXTSIZE", height);
}

// Asks for the frame and then for lines until an empty one. The text hangs from the first corner
// by its top left; the opposite corner gives nothing but the width.
void mtextCommand() {
  const AcGePoint3d corner = requiredPoint(L"Specify first corner:");
  const double fixedHeight = currentStyleHeight();
  double height = fixedHeight > 0 ? fixedHeight : sysVarReal(L"TEXTSIZE", 0.2);
  double width = 0;
  for (;;) {
    // Height returns to this prompt, while Width or a point ends it. A width typed here therefore
    // takes the place of the opposite corner.
    const PointAnswer answer = pointPrompt(L"Specify opposite corner or [Height/Width]:", L"Height Width", &corner, RSG_NONULL);
    if (answer.keyword == L"Height") {
      height = distancePrompt((L"Specify height <" + nw::formatDoubleW(height, 'f', 4) + L">:").c_str(), &corner, height,
                              RSG_NOZERO | RSG_NONEG);
      continue;
    }
    if (answer.keyword == L"Width") {
      width = distancePrompt(L"Specify width:", &corner, std::nullopt, RSG_NONEG);
      break;
    }
    // The corner may lie to either side: from x = 5, both x = 2 and x = 8 give a width of 3.
    width = std::fabs(answer.point->x - corner.x);
    break;
  }
  std::wstring contents;
  for (;;) {
    const std::wstring line = textPrompt(L"MText:");
    if (line.empty()) break;
    // "\P" is MText's code for a new paragraph, so the lines "A" and "B" are stored as "A\PB". An
    // empty line ends the input and cannot stand inside the text.
    contents += (contents.empty() ? L"" : L"\\P") + line;
  }
  if (contents.empty()) return;
  auto mtext = std::make_unique<AcDbMText>();
  mtext->setLocation(corner);
  mtext->setTextHeight(height);
  mtext->setWidth(width);
  mtext->setAttachment(AcDbMText::kTopLeft);
  mtext->setTextStyle(currentDrawing().textstyle());
  mtext->setContents(contents.c_str());
  appendEntity(std::move(mtext));
}

// The points of a polyline: a start point, then next points until Enter or Close (which closes
// a polyline of three points or more); Undo takes the last point back. Close is offered once
// `closeOffered` points are given, with the closable prompt.
struct PolylinePoints {
  std::vector<AcGePoint3d> points;
  bool closed = false;
};
PolylinePoints polylinePoints(const wchar_t* startPrompt, const wchar_t* closablePrompt, const wchar_t* openPrompt,
                              std::size_t closeOffered, int flags) {
  PolylinePoints result{{requiredPoint(startPrompt)}};
  std::vector<AcGePoint3d>& points = result.points;
  for (;;) {
    // PLINE passes 1, so Close is offered from the start and its open prompt, a null pointer, is
    // not used. 3DPOLY passes 3 and needs both prompts.
    const bool canClose = points.size() >= closeOffered;
    const PointAnswer next = pointPrompt(canClose ? closablePrompt : openPrompt, canClose ? L"Close Undo" : L"Undo",
                                         &points.back(), flags);
    if (next.keyword == L"Close") {
      // Close ends the input in either case, but with fewer than three points the result stays
      // open.
      result.closed = points.size() >= 3;
      return result;
    }
    if (next.keyword == L"Undo") {
      // The start point cannot be undone, so the list keeps at least one point and back() above
      // stays valid.
      if (points.size() > 1) points.pop_back();
      continue;
    }
    if (!next.point) return result;
    points.push_back(*next.point);
  }
}

void plineCommand() {
  const PolylinePoints drawn =
      polylinePoints(L"Specify start point:", L"Specify next point or [Close/Undo]:", nullptr, 1, 0);
  // A start point alone draws nothing and is no error.
  if (drawn.points.size() < 2) return;
  auto polyline = std::make_unique<AcDbPolyline>();
  // A lightweight polyline has two-dimensional vertices, so the Z of the points is dropped here.
  for (unsigned i = 0; i < drawn.points.size(); ++i)
    polyline->addVertexAt(i, AcGePoint2d(drawn.points[i].x, drawn.points[i].y));
  polyline->setClosed(drawn.closed);
  appendEntity(std::move(polyline));
}

// A 3D polyline through the points, Z kept.
void polyline3dCommand() {
  const PolylinePoints drawn = polylinePoints(L"Specify start point of polyline:", L"Specify endpoint of line or [Close/Undo]:",
                                              L"Specify endpoint of line or [Undo]:", 3, RSG_GETZ);
  if (drawn.points.size() < 2) return;
  auto polyline = std::make_unique<AcDb3dPolyline>(drawn.closed);
  for (const AcGePoint3d& point : drawn.points) polyline->appendVertex(new AcDb3dPolylineVertex(point));
  appendEntity(std::move(polyline));
}

// 3D faces: four corners (Enter at the fourth: a three-sided face), then each further face
// shares the last two corners of the one before, until Enter at its third corner.
void face3dCommand() {
  AcGePoint3d first = requiredPoint(L"Specify first point:");
  AcGePoint3d second = requiredPoint(L"Specify second point:", &first);
  for (;;) {
    const PointAnswer third = pointPrompt(L"Specify third point or <exit>:", nullptr, &second, RSG_GETZ);
    if (!third.point) return;
    const PointAnswer fourth =
        pointPrompt(L"Specify fourth point or <create three-sided face>:", nullptr, &*third.point, RSG_GETZ);
    // Enter repeats the third corner as the fourth, which is how a face entity stores a triangle.
    const AcGePoint3d last = fourth.point.value_or(*third.point);
    appendEntity(std::make_unique<AcDbFace>(first, second, *third.point, last));
    // The next face starts on the edge opposite the first one. After corners A, B, C, D it begins
    // with D and C, which keeps the strip from twisting.
    first = last;
    second = *third.point;
  }
}

void pointCommand() { appendEntity(std::make_unique<AcDbPoint>(requiredPoint(L"Specify a point:"))); }

// A closed lightweight polyline through the corners.
void appendClosedPolyline(const std::vector<AcGePoint3d>& corners) {
  auto polyline = std::make_unique<AcDbPolyline>();
  for (unsigned i = 0; i < corners.size(); ++i) polyline->addVertexAt(i, AcGePoint2d(corners[i].x, corners[i].y));
  polyline->setClosed(true);
  appendEntity(std::move(polyline));
}

void rectangCommand() {
  const AcGePoint3d a = requiredPoint(L"Specify first corner point:");
  const AcGePoint3d b = requiredPoint(L"Specify other corner point:", &a);
  // The corners go round the rectangle: (0,0) and (4,3) give (0,0), (4,0), (4,3), (0,3). Listing
  // them in another order would cross the sides.
  appendClosedPolyline({a, {b.x, a.y, a.z}, b, {a.x, b.y, a.z}});
}

void polygonCommand() {
  int sides = 4;
  acedInitGet(RSG_NOZERO | RSG_NONEG, nullptr);
  // Enter is answered with RTNONE, and the default is set again so as not to depend on what the
  // call left in the variable.
  if (checked(acedGetInt(L"Enter number of sides <4>:", &sides)) == RTNONE) sides = 4;
  if (sides < 3 || sides > 1024) fail(L"a polygon needs 3 to 1024 sides");
  const AcGePoint3d center = requiredPoint(L"Specify center of polygon:");
  const std::wstring mode = keywordPrompt(L"Enter an option [Inscribed in circle/Circumscribed about circle] <I>:",
                                          L"Inscribed Circumscribed", L"Inscribed");
  const double radius = distancePrompt(L"Specify radius of circle:", &center, std::nullopt, RSG_NOZERO | RSG_NONEG);
  // Circumscribed: the radius reaches the middle of a side.
  const double reach = mode == L"Circumscribed" ? radius / std::cos(std::numbers::pi / sides) : radius;
  // Inscribed, the first corner lies straight below the centre; circumscribed, the middle of a
  // side does. A circumscribed square of radius 1 starts at -45 degrees with a reach of 1.414,
  // which puts its corners at (1,-1), (1,1), (-1,1) and (-1,-1) from the centre.
  const double start = mode == L"Circumscribed" ? std::numbers::pi / sides - std::numbers::pi / 2 : -std::numbers::pi / 2;
  std::vector<AcGePoint3d> corners;
  for (int i = 0; i < sides; ++i) {
    const double a = start + 2 * std::numbers::pi * i / sides;
    corners.emplace_back(center.x + reach * std::cos(a), center.y + reach * std::sin(a), center.z);
  }
  appendClosedPolyline(corners);
}

// The first axis comes either from its two ends, with the centre halfway between them, or from the
// centre and one end. The second axis is then given by its half length alone.
void ellipseCommand() {
  const PointAnswer first = pointPrompt(L"Specify axis endpoint of ellipse or [Center]:", L"Center", nullptr, RSG_NONULL);
  AcGePoint3d center, axisEnd;
  if (first.keyword == L"Center") {
    center = requiredPoint(L"Specify center of ellipse:");
    axisEnd = requiredPoint(L"Specify endpoint of axis:", &center);
  } else {
    const AcGePoint3d other = requiredPoint(L"Specify other endpoint of axis:", &*first.point);
    center = AcGePoint3d((first.point->x + other.x) / 2, (first.point->y + other.y) / 2, (first.point->z + other.z) / 2);
    axisEnd = other;
  }
  const AcGeVector3d major = axisEnd - center;
  const double minor = distancePrompt(L"Specify distance to other axis:", &center, std::nullopt, RSG_NOZERO | RSG_NONEG);
  // The length is a divisor two lines on, so an axis whose two points coincide has to stop here.
  if (major.length() == 0) fail(L"the ellipse's axis has no length");
  AcGeVector3d majorAxis = major;
  double ratio = minor / major.length();
  // An ellipse entity stores its longer half-axis and a ratio of at most 1, so the two axes trade
  // places: a first half-axis (4,0) with distance 6 gives the ratio 1.5 and is stored as the axis
  // (0,6) with ratio 2/3.
  if (ratio > 1) {  // the given distance is the longer half-axis
    majorAxis = AcGeVector3d(-major.y, major.x, 0).normal() * minor;
    ratio = 1 / ratio;
  }
  appendEntity(std::make_unique<AcDbEllipse>(center, AcGeVector3d(0, 0, 1), majorAxis, ratio));
}

void splineCommand() {
  std::vector<AcGePoint3d> points{requiredPoint(L"Specify first point:")};
  for (;;) {
    const PointAnswer next = pointPrompt(L"Enter next point:", nullptr, &points.back());
    if (!next.point) break;
    points.push_back(*next.point);
  }
  if (points.size() < 2) fail(L"a spline needs two points");
  appendEntity(std::make_unique<AcDbSpline>(points));
}

// A 2D solid: its third and fourth points are given crosswise, as the command takes them.
void solidCommand() {
  const AcGePoint3d p0 = requiredPoint(L"Specify first point:");
  const AcGePoint3d p1 = requiredPoint(L"Specify second point:", &p0);
  const AcGePoint3d p2 = requiredPoint(L"Specify third point:", &p1);
  const PointAnswer fourth = pointPrompt(L"Specify fourth point or <exit>:", nullptr, &p2);
  // Enter at the last prompt repeats the third point, so the solid becomes a triangle.
  appendEntity(std::make_unique<AcDbSolid>(p0, p1, p2, fourth.point.value_or(p2)));
}

// A straight leader through the points; text lines after it become an MText at its end.
void leaderCommand() {
  std::vector<AcGePoint3d> points{requiredPoint(L"Specify leader start point:")};
  points.push_back(requiredPoint(L"Specify next point:", &points.back()));
  for (;;) {
    const PointAnswer next = pointPrompt(L"Specify next point or <Annotation>:", nullptr, &points.back());
    if (!next.point) break;
    points.push_back(*next.point);
  }
  AcDbDatabase& db = currentDrawing();
  const AcDbObjectId style = db.dimstyle();
  auto leader = std::make_unique<AcDbLeader>();
  for (const auto& p : points) leader->appendVertex(p);
  // The style is set before the leader is added, so a failure here leaves the drawing without a
  // leader.
  if (leader->setDimensionStyle(style) != Acad::eOk) fail(L"the dimension style cannot be opened");
  // The leader enters the drawing before the text is asked; an empty first line ends the command
  // with the leader alone.
  appendEntity(std::move(leader));
  std::wstring contents;
  for (;;) {
    const std::wstring line = textPrompt(contents.empty() ? L"Enter first line of annotation text:" : L"Enter next line of annotation text:");
    if (line.empty()) break;
    contents += (contents.empty() ? L"" : L"\\P") + line;
  }
  if (contents.empty()) return;
  // The annotation is written as the dimension style writes its text.
  AcDbDimStyleTableRecord* record = nullptr;
  if (acdbOpenObject(record, style, AcDb::kForRead) != Acad::eOk) fail(L"the dimension style cannot be opened");
  // A DIMSCALE of 0 or less has no size to multiply by and counts as 1. With DIMTXT 0.18 and
  // DIMSCALE 2 the text is 0.36 high.
  const double scale = record->dimscale() > 0 ? record->dimscale() : 1.0;
  const double height = record->dimtxt() * scale;
  const AcDbObjectId textStyle = record->dimId(L"DIMTXSTY");
  record->close();
  auto mtext = std::make_unique<AcDbMText>();
  mtext->setLocation(points.back());
  mtext->setTextHeight(height);
  // The text is held by the middle of its left side, at the leader's last point.
  mtext->setAttachment(AcDbMText::kMiddleLeft);
  // A dimension style may name no text style; the drawing's current one is used then.
  mtext->setTextStyle(textStyle.isNull() ? db.textstyle() : textStyle);
  mtext->setContents(contents.c_str());
  appendEntity(std::move(mtext));
}

// A reference to block at the prompted insertion point, scale and rotation. Before the point
// the options Scale, X, Y, Z and Rotate set the scale or rotation in advance, which then is
// not asked after it.
AcDbObjectId insertReference(AcDbObjectId block) {
  // An empty value means "not asked yet". Presetting either one skips its question after the
  // insertion point.
  std::optional<AcGeScale3d> scale;
  std::optional<double> rotation;
  // The first single axis preset fills the other two with 1, because the scale questions are
  // skipped as a whole afterwards: X with 2 alone gives (2,1,1).
  auto presetFactor = [&](double AcGeScale3d::*axis, const wchar_t* prompt) {
    if (!scale) scale = AcGeScale3d(1, 1, 1);
    (*scale).*axis = distancePrompt(prompt, nullptr, 1.0, RSG_NOZERO);
  };
  AcGePoint3d position;
  for (;;) {
    const PointAnswer answer =
        pointPrompt(L"Specify insertion point or [Scale/X/Y/Z/Rotate]:", L"Scale X Y Z Rotate", nullptr, RSG_NONULL);
    if (answer.point) {
      position = *answer.point;
      break;
    }
    if (answer.keyword == L"Scale") {
      const double factor = distancePrompt(L"Specify scale factor for XYZ axes <1>:", nullptr, 1.0, RSG_NOZERO);
      // Scale replaces factors preset before it, while X, Y or Z after it change their own axis:
      // Scale 2, then Z 5 gives (2,2,5).
      scale = AcGeScale3d(factor, factor, factor);
    } else if (answer.keyword == L"X") {
      presetFactor(&AcGeScale3d::sx, L"Specify X scale factor <1>:");
    } else if (answer.keyword == L"Y") {
      presetFactor(&AcGeScale3d::sy, L"Specify Y scale factor <1>:");
    } else if (answer.keyword == L"Z") {
      presetFactor(&AcGeScale3d::sz, L"Specify Z scale factor <1>:");
    } else if (answer.keyword == L"Rotate") {
      // The insertion point is not known yet, so the angle is measured from the origin.
      rotation = anglePrompt(L"Specify rotation angle <0>:", AcGePoint3d(), 0.0);
    }
  }
  if (!scale) {
    const double x = distancePrompt(L"Enter X scale factor, specify opposite corner, or [Corner/XYZ] <1>:", nullptr, 1.0, RSG_NOZERO);
    // Y offers the X factor as its default and Z follows X without being asked: 2 and Enter give
    // (2,2,2), 2 and 3 give (2,3,2). Zero is refused, negative factors are let through.
    const double y = distancePrompt(L"Enter Y scale factor <use X scale factor>:", nullptr, x, RSG_NOZERO);
    scale = AcGeScale3d(x, y, x);
  }
  if (!rotation) rotation = anglePrompt(L"Specify rotation angle <0>:", position, 0.0);
  auto reference = std::make_unique<AcDbBlockReference>(position, block);
  reference->setScaleFactors(*scale);
  reference->setRotation(*rotation);
  return appendEntity(std::move(reference));
}

// A linear dimension between the origins with its dimension line through `location`: rotated
// at `rotation`, or aligned with the origins when there is none; the measurement as text unless
// `text` is given.
AcDbObjectId appendLinearDimension(const AcGePoint3d& first, const AcGePoint3d& second, const AcGePoint3d& location,
                                   std::optional<double> rotation, const std::wstring& text) {
  const bool aligned = !rotation;
  const AcGeVector3d offset = second - first;
  // The lower limit on the length keeps origins that coincide from dividing by zero; the direction
  // is then zero and the measurement comes out as 0.
  const AcGeVector3d along = aligned ? offset * (1.0 / std::max(offset.length(), 1e-12))
                                     : AcGeVector3d(std::cos(*rotation), std::sin(*rotation), 0);
  // Both origins are dropped onto the line through the location. With origins (0,0) and (4,3),
  // location (2,5) and rotation 0 they land on (0,5) and (4,5) and the dimension measures 4;
  // aligned, the same origins measure 5.
  const AcGePoint3d a = location + along * (first - location).dotProduct(along);
  const AcGePoint3d b = location + along * (second - location).dotProduct(along);
  const double measurement = (b - a).length();

  AcDbDatabase& db = currentDrawing();
  const AcDbObjectId style = db.dimstyle();
  const std::wstring measured = measurementText(style, measurement);
  // The picture block is made first because the dimension stores its id. It has to show a text, so
  // the measurement is drawn when none was given.
  const AcDbObjectId block = nw::cad::makeLinearDimensionBlock(db, style, first, second, a, b, text.empty() ? measured : text);
  if (block.isNull()) fail(L"the dimension's block cannot be made");
  // The lambda is compiled for both dimension types, so each call in it, setRotation included, has
  // to exist on both, although the rotation is set for rotated dimensions alone.
  auto fill = [&](auto dimension) {
    dimension->setXLine1Point(first);
    dimension->setXLine2Point(second);
    dimension->setDimLinePoint(b);
    dimension->setTextPosition(a + (b - a) * 0.5);
    dimension->setDimensionStyle(style);
    // The text is stored as given, empty included; an empty text stands for the measurement
    // itself.
    dimension->setDimensionText(text.c_str());
    dimension->nwSetMeasurement(measurement);
    dimension->nwSetDimensionBlock(block);
    if (!aligned) dimension->setRotation(*rotation);
    return appendEntity(std::move(dimension));
  };
  const AcDbObjectId made =
      aligned ? fill(std::make_unique<AcDbAlignedDimension>()) : fill(std::make_unique<AcDbRotatedDimension>());
  // The measured value is reported even when the dimension shows a text of its own.
  acutPrintf(L"\nDimension text = %s", measured.c_str());
  return made;
}

// DIMLINEAR and DIMALIGNED: two extension line origins, then the dimension line location
// (with the Text option, and for a linear dimension Horizontal, Vertical and Rotated). A linear
// dimension without an option measures horizontally when the location lies more above or below
// the origins than beside them, else vertically.
void linearDimension(bool aligned) {
  const AcGePoint3d first = requiredPoint(L"Specify first extension line origin or <select object>:");
  const AcGePoint3d second = requiredPoint(L"Specify second extension line origin:", &first);
  std::optional<double> angle;
  std::wstring text;
  AcGePoint3d location;
  // Options come back to the prompt and the location ends it, so of several directions chosen the
  // last one counts.
  for (;;) {
    const PointAnswer answer =
        aligned ? pointPrompt(L"Specify dimension line location or [Mtext/Text/Angle]:", L"Mtext Text Angle", &second, RSG_NONULL)
                : pointPrompt(L"Specify dimension line location or [Mtext/Text/Angle/Horizontal/Vertical/Rotated]:",
                              L"Mtext Text Angle Horizontal Vertical Rotated", &second, RSG_NONULL);
    if (answer.point) {
      location = *answer.point;
      break;
    }
    // Text and Mtext are taken alike, as one line. The answer to Angle is read and has no effect
    // on the dimension.
    if (answer.keyword == L"Text" || answer.keyword == L"Mtext") text = textPrompt(L"Enter dimension text:");
    else if (answer.keyword == L"Angle") textPrompt(L"Specify angle of dimension text:", false);
    else if (answer.keyword == L"Horizontal") angle = 0.0;
    else if (answer.keyword == L"Vertical") angle = std::numbers::pi / 2;
    else if (answer.keyword == L"Rotated") angle = anglePrompt(L"Specify angle of dimension line <0>:", first, 0.0);
  }
  // The location is compared with the point midway between the origins. For origins (0,0) and
  // (4,0), a location of (2,3) lies 3 above and 0 beside, so the dimension is horizontal; equal
  // distances are horizontal too.
  const AcGePoint3d middle = first + (second - first) * 0.5;
  if (!aligned && !angle)
    angle = std::abs(location.y - middle.y) >= std::abs(location.x - middle.x) ? 0.0 : std::numbers::pi / 2;
  appendLinearDimension(first, second, location, aligned ? std::nullopt : angle, text);
}

// The newest linear dimension of the current space: its origins, its dimension line point and
// its rotation (none: aligned).
struct LinearDimensionData {
  AcGePoint3d first, second, dimLine;
  std::optional<double> rotation;
};
// Reads the space's contents from the end, where the entities added last stand. The values are
// copied out, so nothing is left open for the caller.
std::optional<LinearDimensionData> lastLinearDimension() {
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, currentDrawing().currentSpaceId(), AcDb::kForRead) != Acad::eOk) return std::nullopt;
  const std::vector<AcDbObjectId> contents = space->nwEntityIds();
  space->close();
  for (auto id = contents.rbegin(); id != contents.rend(); ++id) {
    AcDbEntity* entity = nullptr;
    // An entry that cannot be opened is passed over, and the search goes on with the one before
    // it.
    if (acdbOpenAcDbEntity(entity, *id, AcDb::kForRead) != Acad::eOk) continue;
    std::optional<LinearDimensionData> found;
    if (const auto* rotated = AcDbRotatedDimension::cast(entity))
      found = LinearDimensionData{rotated->xLine1Point(), rotated->xLine2Point(), rotated->dimLinePoint(), rotated->rotation()};
    else if (const auto* aligned = AcDbAlignedDimension::cast(entity))
      found = LinearDimensionData{aligned->xLine1Point(), aligned->xLine2Point(), aligned->dimLinePoint(), std::nullopt};
    entity->close();
    if (found) return found;
  }
  return std::nullopt;
}

// DIMCONTINUE and DIMBASELINE: dimensions from the newest linear dimension's second origin
// (continued, on its dimension line) or first origin (baseline, each DIMDLI further out) to
// each point given, until Enter; Undo takes the newest of them back.
void chainedDimensions(bool baseline) {
  std::optional<LinearDimensionData> base = lastLinearDimension();
  if (!base) fail(L"there is no linear dimension to go on from");
  std::vector<std::pair<AcDbObjectId, LinearDimensionData>> made;  // each with the base before it
  for (;;) {
    const PointAnswer next = pointPrompt(L"Specify a second extension line origin or [Undo] <Select>:", L"Undo", &base->second);
    if (next.keyword == L"Undo") {
      // Undo reaches back to the dimensions made in this run; the one the command started from is
      // not erased.
      if (made.empty()) continue;
      eraseEntity(made.back().first);
      base = made.back().second;
      made.pop_back();
      continue;
    }
    if (!next.point) return;
    const AcGePoint3d from = baseline ? base->first : base->second;
    // The dimension line of the new dimension: through the base's, moved out by DIMDLI for a baseline.
    AcGeVector3d out = base->dimLine - base->first;
    const AcGeVector3d along = base->rotation ? AcGeVector3d(std::cos(*base->rotation), std::sin(*base->rotation), 0)
                                              : (base->second - base->first).normal();
    out = out - along * out.dotProduct(along);
    // A continued dimension has spacing 0 and so stays on the same line.
    const double spacing = baseline ? sysVarReal(L"DIMDLI", 0.38) * sysVarReal(L"DIMSCALE", 1.0) : 0.0;
    // When the dimension line runs through the origins there is no outward direction to normalise,
    // and the step goes along Y instead.
    const AcGePoint3d location =
        base->dimLine + (out.length() > 1e-12 ? out.normal() * spacing : AcGeVector3d(0, spacing, 0));
    made.emplace_back(appendLinearDimension(from, *next.point, location, base->rotation, L""), *base);
    // For a baseline the first origin stays the same through the whole chain; for a continued
    // dimension it moves on to the last second origin.
    base = LinearDimensionData{from, *next.point, location, base->rotation};
  }
}
// DIMCENTER: the centre mark of a picked circle or arc as lines, DIMCEN (times DIMSCALE) long
// each side of the centre; a negative DIMCEN adds centre lines, from twice the mark's size out
// to the same size past the curve.
void dimCenterCommand() {
  const auto picked = pickEntities(L"Select arc or circle:", true);
  // No result means the selection was cancelled, which has to end the command as cancelled; an
  // empty selection simply ends it.
  if (!picked) throw CommandCancelled{};
  if (picked->empty()) return;
  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, picked->front(), AcDb::kForRead) != Acad::eOk) fail(L"the object cannot be read");
  // Centre and radius are copied so that the curve can be closed before lines are added.
  std::optional<std::pair<AcGePoint3d, double>> curve;
  if (const auto* circle = AcDbCircle::cast(entity)) curve = {circle->center(), circle->radius()};
  else if (const auto* arc = AcDbArc::cast(entity)) curve = {arc->center(), arc->radius()};
  entity->close();
  if (!curve) fail(L"the object is not an arc or a circle");
  const auto [center, radius] = *curve;
  const double size = sysVarReal(L"DIMCEN", 0.09) * sysVarReal(L"DIMSCALE", 1.0);
  const double mark = std::abs(size);
  if (mark == 0) return;
  for (const AcGeVector3d& axis : {AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0)}) {
    appendEntity(std::make_unique<AcDbLine>(center - axis * mark, center + axis * mark));
    // With radius 5 and DIMCEN -0.09 at scale 1, the mark reaches 0.09 to each side, and the
    // centre lines run from 0.18 to 5.09. The gap between them keeps the cross in the middle
    // apart.
    if (size > 0) continue;
    for (const double side : {-1.0, 1.0})
      appendEntity(std::make_unique<AcDbLine>(center + axis * (side * 2 * mark), center + axis * (side * (radius + mark))));
  }
}

void dimContinueCommand() { chainedDimensions(false); }
void dimBaselineCommand() { chainedDimensions(true); }

void dimLinearCommand() { linearDimension(false); }
void dimAlignedCommand() { linearDimension(true); }

// A closed boundary of an entity for a hatch: a circle (two half circles) or a closed
// lightweight polyline; nothing for other entities.
struct Boundary {
  std::vector<AcGePoint2d> vertices;
  std::vector<double> bulges;
  double area = 0;
};
std::optional<Boundary> boundaryOf(AcDbObjectId id) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) return std::nullopt;
  std::optional<Boundary> boundary;
  if (const AcDbCircle* circle = AcDbCircle::cast(entity)) {
    const AcGePoint3d c = circle->center();
    const double r = circle->radius();
    // A bulge is the tangent of a quarter of the arc's angle, so 1 stands for a half circle. Two
    // opposite points with bulge 1 each make the full circle.
    boundary = Boundary{{{c.x + r, c.y}, {c.x - r, c.y}}, {1.0, 1.0}, std::numbers::pi * r * r};
  } else if (const AcDbPolyline* polyline = AcDbPolyline::cast(entity); polyline && polyline->isClosed()) {
    Boundary b;
    for (unsigned i = 0; i < polyline->numVerts(); ++i) {
      AcGePoint2d p;
      double bulge = 0;
      polyline->getPointAt(i, p);
      polyline->getBulgeAt(i, bulge);
      b.vertices.push_back(p);
      b.bulges.push_back(bulge);
    }
    // The area is that of the surrounding box, not of the outline itself. It serves to rank
    // boundaries that lie within each other: a polyline 4 wide and 3 high counts as 12.
    AcDbExtents extents;
    if (polyline->getGeomExtents(extents) == Acad::eOk)
      b.area = (extents.maxPoint().x - extents.minPoint().x) * (extents.maxPoint().y - extents.minPoint().y);
    if (b.vertices.size() >= 2) boundary = b;
  }
  entity->close();
  return boundary;
}

// The pattern of new hatches: HPNAME (with HPSCALE and HPANG), or a user-defined pattern of
// lines (HPANG, HPSPACE, HPDOUBLE) when HPNAME is "_USER".
struct HatchPattern {
  // The fields start from the system variables when the object is made. hatchCommand writes them
  // back once the hatch is in the drawing, so a cancelled or failed command leaves the defaults as
  // they were.
  std::wstring name = sysVarText(L"HPNAME", L"ANSI31");
  double scale = sysVarReal(L"HPSCALE", 1.0), angle = sysVarReal(L"HPANG", 0.0);  // radians
  double spacing = sysVarReal(L"HPSPACE", 1.0);
  bool isDouble = sysVarInt(L"HPDOUBLE", 0) != 0;
  bool userDefined() const { return name == L"_USER"; }
  bool solid() const { return nw::cad::sameName(name, L"SOLID"); }
};

std::wstring degreesText(double radians) { return nw::formatDoubleW(radians * 180 / std::numbers::pi, 'g', 6); }

// The Properties option: a pattern name (Solid, User defined, or one of the pattern file), then
// its scale and angle, or the user-defined pattern's angle, spacing and double hatching.
void askHatchPattern(HatchPattern& pattern) {
  const std::wstring shown = pattern.userDefined() ? L"U" : pattern.name;
  // acedInitGet applies to the next input call alone and so has to come directly before it.
  acedInitGet(0, L"? Solid User Gradient");
  ACHAR text[256] = {};
  // Text that is no keyword is taken as a pattern name. Enter leaves the buffer empty, and the
  // name shown in the prompt is kept.
  const int status = checked(acedGetString(0, (L"Enter a pattern name or [?/Solid/User defined/Gradient] <" + shown + L">:").c_str(), text, 256));
  const std::wstring option = status == RTKWORD ? keywordOf() : std::wstring();
  if (option == L"Solid") pattern.name = L"SOLID";
  else if (option == L"User") pattern.name = L"_USER";
  else if (option == L"?" || option == L"Gradient") fail(L"Pattern option \"" + option + L"\" is not available on this host.");
  else if (text[0] != 0) pattern.name = text;
  // A solid fill has no lines, so neither scale nor angle is asked.
  if (pattern.solid()) return;
  if (pattern.userDefined()) {
    // The angle is shown and typed in degrees but held in radians: pi/4 is offered as 45, and
    // Enter turns 45 back into pi/4. Zero and negative angles are allowed.
    pattern.angle = distancePrompt((L"Specify angle for crosshatch lines <" + degreesText(pattern.angle) + L">:").c_str(), nullptr,
                                   pattern.angle * 180 / std::numbers::pi) * std::numbers::pi / 180;
    pattern.spacing = distancePrompt((L"Specify spacing between the lines <" + nw::formatDoubleW(pattern.spacing, 'f', 4) + L">:").c_str(),
                                     nullptr, pattern.spacing, RSG_NOZERO | RSG_NONEG);
    pattern.isDouble = keywordPrompt((L"Double hatch area? [Yes/No] <" + std::wstring(pattern.isDouble ? L"Y" : L"N") + L">:").c_str(),
                                     L"Yes No", pattern.isDouble ? L"Yes" : L"No") == L"Yes";
    return;
  }
  pattern.scale = distancePrompt((L"Specify a scale for the pattern <" + nw::formatDoubleW(pattern.scale, 'f', 4) + L">:").c_str(), nullptr,
                                 pattern.scale, RSG_NOZERO | RSG_NONEG);
  pattern.angle = distancePrompt((L"Specify an angle for the pattern <" + degreesText(pattern.angle) + L">:").c_str(), nullptr,
                                 pattern.angle * 180 / std::numbers::pi) * std::numbers::pi / 180;
}

// -HATCH (and HATCH on this host): boundaries by internal point (the smallest circle or closed
// polyline around it) or by selected objects; Properties sets the pattern (HPNAME, HPSCALE,
// HPANG by default, which the hatch made keeps for the next one); Enter makes the hatch. The
// other options are not carried out here and fail the command.
void hatchCommand() {
  HatchPattern pattern;
  std::vector<Boundary> boundaries;
  for (;;) {
    const PointAnswer answer = pointPrompt(
        L"Specify internal point or [Properties/Select objects/draW boundary/remove Boundaries/Advanced/DRaw order/"
        L"Origin/ANnotative/hatch COlor/LAyer/Transparency]:",
        L"Properties Select draW remove Advanced DRaw Origin ANnotative COlor LAyer Transparency");
    if (answer.point) {
      std::optional<Boundary> best;
      AcDbBlockTableRecord* space = nullptr;
      if (acdbOpenObject(space, currentDrawing().currentSpaceId(), AcDb::kForRead) != Acad::eOk) fail(L"the current space cannot be opened");
      // The ids are copied and the space is closed before its entities are opened one by one.
      const std::vector<AcDbObjectId> contents = space->nwEntityIds();
      space->close();
      for (AcDbObjectId id : contents) {
        auto candidate = boundaryOf(id);
        AcDbEntity* entity = nullptr;
        // boundaryOf opens and closes the entity itself, so it is opened a second time here for
        // its extents. Entities that are no closed boundary drop out first.
        if (!candidate || acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) continue;
        AcDbExtents extents;
        // The point is tested against the entity's extents. Of several that hold it the smallest
        // wins, so a pick within a small circle inside a big frame takes the circle; at equal size
        // the one met first stays.
        const bool around = entity->getGeomExtents(extents) == Acad::eOk && answer.point->x >= extents.minPoint().x &&
                            answer.point->x <= extents.maxPoint().x && answer.point->y >= extents.minPoint().y &&
                            answer.point->y <= extents.maxPoint().y;
        entity->close();
        if (around && (!best || candidate->area < best->area)) best = candidate;
      }
      if (best) boundaries.push_back(*best);
      else acutPrintf(L"\nNo closed boundary around that point.");
    } else if (answer.keyword == L"Select") {
      const auto picked = pickEntities(L"Select objects:", false);
      if (!picked) throw CommandCancelled{};
      // Selected objects that form no closed boundary are left out without a message; the check
      // after the loop catches a selection that gave none.
      for (AcDbObjectId id : *picked)
        if (auto boundary = boundaryOf(id)) boundaries.push_back(*boundary);
    } else if (answer.keyword == L"Properties") {
      askHatchPattern(pattern);
    } else if (answer.keyword.empty()) {
      break;
    } else {
      // Taking the option's answer and hatching without it would make another hatch than asked.
      fail(L"Hatch option \"" + answer.keyword + L"\" is not available on this host.");
    }
  }
  if (boundaries.empty()) fail(L"No hatch boundaries were selected.");
  auto hatch = std::make_unique<AcDbHatch>();
  hatch->setPattern(pattern.userDefined() ? AcDbHatch::kUserDefined : AcDbHatch::kPreDefined, pattern.name.c_str());
  hatch->setPatternAngle(pattern.angle);
  if (pattern.userDefined()) {
    hatch->setPatternSpace(pattern.spacing);
    hatch->setPatternDouble(pattern.isDouble);
  } else {
    hatch->setPatternScale(pattern.scale);
  }
  for (const Boundary& boundary : boundaries) hatch->appendLoop(AcDbHatch::kExternal, boundary.vertices, boundary.bulges);
  // The hatch lines are worked out from the pattern and the loops, so both have to be set before
  // this call.
  hatch->evaluateHatch();
  appendEntity(std::move(hatch));
  setSysVar(L"HPNAME", pattern.name);
  setSysVar(L"HPANG", pattern.angle);
  // The values of the kind not used are left alone, so a user-defined hatch keeps the scale stored
  // for named patterns.
  if (pattern.userDefined()) {
    setSysVar(L"HPSPACE", pattern.spacing);
    setSysVar(L"HPDOUBLE", pattern.isDouble ? 1 : 0);
  } else {
    setSysVar(L"HPSCALE", pattern.scale);
  }
}

// MLINE: Justification, Scale and STyle (CMLJUST, CMLSCALE, CMLSTYLE), then points until Enter;
// Close closes the multiline and ends, Undo drops the last point.
void mlineCommand() {
  AcDbDatabase& db = currentDrawing();
  int justification = sysVarInt(L"CMLJUST", 0);
  double scale = sysVarReal(L"CMLSCALE", 1.0);
  std::wstring styleName = sysVarText(L"CMLSTYLE", L"Standard");
  std::vector<AcGePoint3d> points;
  bool closed = false;
  for (;;) {
    // The number of points selects the prompt: the options come before the first point, Undo from
    // one point on and Close from two.
    const PointAnswer answer =
        points.empty() ? pointPrompt(L"Specify start point or [Justification/Scale/STyle]:", L"Justification Scale STyle")
        : points.size() == 1 ? pointPrompt(L"Specify next point or [Undo]:", L"Undo", &points.back())
                             : pointPrompt(L"Specify next point or [Close/Undo]:", L"Close Undo", &points.back());
    if (answer.point) {
      points.push_back(*answer.point);
    } else if (answer.keyword == L"Justification") {
      const std::wstring kind = keywordPrompt(L"Enter justification type [Top/Zero/Bottom] <top>:", L"Top Zero Bottom", L"Top");
      // The entity takes justification as a number: 0 for top, 1 for zero, 2 for bottom.
      justification = kind == L"Top" ? 0 : kind == L"Zero" ? 1 : 2;
    } else if (answer.keyword == L"Scale") {
      scale = distancePrompt(L"Enter mline scale:", nullptr, scale);
    } else if (answer.keyword == L"STyle") {
      styleName = textPrompt(L"Enter mline style name or [?]:", false);
    } else if (answer.keyword == L"Undo") {
      // Undo is offered when there is at least one point, so the list cannot be empty here. Taking
      // back the sole point returns to the start prompt with its options.
      points.pop_back();
    } else if (answer.keyword == L"Close") {
      closed = true;
      break;
    } else {
      break;
    }
  }
  if (points.size() < 2) fail(L"a multiline needs two points");
  AcDbObjectId style;
  AcDbDictionary* styles = nullptr;
  if (acdbOpenObject(styles, db.mLStyleDictionaryId(), AcDb::kForRead) == Acad::eOk) {
    // An unknown name and a dictionary that could not be opened both leave the id null, and the
    // check below reports either.
    styles->getAt(styleName.c_str(), style);
    styles->close();
  }
  if (style.isNull()) fail(L"Mline style \"" + styleName + L"\" not found.");
  auto mline = std::make_unique<AcDbMline>();
  mline->setStyle(style);
  mline->setScale(scale);
  mline->setJustification(justification);
  for (const AcGePoint3d& p : points) mline->appendSeg(p);
  mline->setClosedMline(closed);
  appendEntity(std::move(mline));
}

// -DIMSTYLE: Save the current dimension variables as a style (here: a new style of that name),
// Restore a style as the current one (DIMSTYLE), STatus and Variables list, ? lists the styles.
void dimStyleCommand() {
  const std::wstring option = keywordPrompt(L"Enter a dimension style option [ANnotative/Save/Restore/STatus/Variables/Apply/?] <Restore>:",
                                            L"ANnotative Save Restore STatus Variables Apply ?", L"Restore");
  AcDbDatabase& db = currentDrawing();
  if (option == L"Restore" || option == L"Save") {
    const std::wstring name = textPrompt(option == L"Restore" ? L"Enter a dimension style name, [?] or <select dimension>:"
                                                              : L"Enter name for new dimension style or [?]:",
                                         false);
    if (name.empty()) return;
    AcDbDimStyleTable* table = nullptr;
    // Save may add a record and needs the table open for writing; for Restore, reading is enough.
    if (db.getDimStyleTable(table, option == L"Save" ? AcDb::kForWrite : AcDb::kForRead) != Acad::eOk)
      fail(L"the dimension style table cannot be opened");
    AcDbObjectId id;
    if (table->getAt(name.c_str(), id) != Acad::eOk) {
      if (option == L"Restore") {
        // The table has to be closed by hand because fail does not come back.
        table->close();
        fail(L"Dimension style " + name + L" not found.");
      }
      auto record = std::make_unique<AcDbDimStyleTableRecord>();
      record->setName(name.c_str());
      // Once added, the record belongs to the table: it is released from the unique_ptr and
      // closed. If adding fails it stays with the unique_ptr and is deleted.
      if (table->add(id, record.get()) == Acad::eOk) record.release()->close();
    }
    table->close();
    db.nwSetHeaderText(L"$DIMSTYLE", 2, name);
  } else if (option == L"STatus" || option == L"Variables" || option == L"?") {
    // These three options give the same answer: the name of the current style.
    acutPrintf(L"\nCurrent dimension style: %s", db.nwHeaderText(L"$DIMSTYLE", L"Standard").c_str());
  } else if (option == L"Apply") {
    // The objects are selected and nothing is done with them; the selection is asked for so that a
    // cancel still cancels the command.
    if (!pickEntities(L"Select objects:", false)) throw CommandCancelled{};
  }
}

// The block's entities give way to the model space of the drawing source.
void redefineBlock(AcDbObjectId block, AcDbDatabase& source) {
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, block, AcDb::kForRead) != Acad::eOk) fail(L"the block cannot be opened");
  // The list is taken before the loop erases, and the block is closed because the cloning at the
  // end adds to it.
  const std::vector<AcDbObjectId> old = record->nwEntityIds();
  record->close();
  for (AcDbObjectId id : old) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForWrite) != Acad::eOk) continue;
    entity->erase();
    entity->close();
  }
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, source.modelSpaceId(), AcDb::kForRead) != Acad::eOk) fail(L"the drawing cannot be read");
  const std::vector<AcDbObjectId> entities = space->nwEntityIds();
  space->close();
  AcDbIdMapping map;
  // With kDrcIgnore, layers, styles and the like that the drawing already has under the same name
  // are kept, and the copies refer to those.
  if (source.wblockCloneObjects(AcDbObjectIdArray(entities.begin(), entities.end()), block, map, AcDb::kDrcIgnore) !=
      Acad::eOk)
    fail(L"the block cannot be redefined");
}

// The block `name` of the current drawing; when it has none, the drawing file of that name
// (or the path after '=' in "name=path") found on the support path is inserted as that block.
AcDbObjectId blockForInsert(std::wstring name) {
  std::wstring file;
  // "DOOR=parts/door2.dxf" splits into the block name "DOOR" and the file "parts/door2.dxf".
  if (const auto equals = name.find(L'='); equals != std::wstring::npos) {
    file = name.substr(equals + 1);
    name = name.substr(0, equals);
  }
  AcDbDatabase& db = currentDrawing();
  AcDbObjectId block;
  AcDbBlockTable* table = nullptr;
  // With a file named explicitly this lookup is skipped. Otherwise an existing block would be
  // returned and the file not read.
  if (file.empty() && db.getBlockTable(table, AcDb::kForRead) == Acad::eOk) {
    table->getAt(name.c_str(), block);
    table->close();
  }
  if (!block.isNull()) return block;
  if (file.empty()) file = name;
  if (nw::pathFromWide(file).extension().empty()) file += L".dxf";
  const auto found = findSupportFile(file);
  if (!found) fail(L"Block \"" + name + L"\" not found.");
  // The drawing is read to be copied whole and thrown away: the memory mapped for its many
  // objects and for their copies faults in huge pages.
  const nw::AllocatorHugePages hugePages;
  // The database starts without default contents and without a document, as readDwgFile needs it
  // before it fills it.
  AcDbDatabase source(false, true);
  if (source.readDwgFile(nw::wideFromPath(*found).c_str(), AcDbDatabase::kForReadAndAllShare) != Acad::eOk)
    fail(source.nwLastError());
  // The name itself may be a path: "parts/door.dxf" gives the block "door".
  const std::wstring blockName = nw::wideFromPath(nw::pathFromWide(name).stem());
  // The table is searched again, because the name may have been shortened from a path or the first
  // lookup left out.
  if (db.getBlockTable(table, AcDb::kForRead) == Acad::eOk) {
    table->getAt(blockName.c_str(), block);
    table->close();
  }
  if (!block.isNull()) {
    // No, the default, keeps the present definition, and that is the one inserted.
    if (keywordPrompt((L"Block \"" + blockName + L"\" already exists. Redefine it? [Yes/No] <No>:").c_str(), L"Yes No", L"No") ==
        L"Yes")
      redefineBlock(block, source);
    return block;
  }
  // The source need not be preserved, since it is discarded at the end of this function.
  if (db.insert(block, blockName.c_str(), &source, false) != Acad::eOk) fail(L"\"" + file + L"\" cannot be inserted as block " + blockName);
  return block;
}

// The values of the attributes the definitions define, in definition order: asked on the
// command line (prompt, the tag when there is none, and default; empty input takes the
// default), in the Edit Attributes dialog with ATTDIA 1, or the defaults with ATTREQ 0.
std::vector<std::wstring> attributeValues(const std::wstring& blockName, const std::vector<AcDbObjectId>& definitions) {
  std::vector<AttributeField> fields;
  for (AcDbObjectId id : definitions) {
    AcDbAttributeDefinition* definition = nullptr;
    if (acdbOpenObject(definition, id, AcDb::kForRead) != Acad::eOk) fail(L"an attribute definition cannot be opened");
    fields.push_back({definition->prompt().empty() ? definition->tag() : definition->prompt(), definition->textString()});
    definition->close();
  }
  if (sysVarInt(L"ATTREQ") != 0 && !fields.empty()) {
    if (sysVarInt(L"ATTDIA") != 0) {
      CEditAttributesDlg dialog(blockName, fields);
      // Leaving the dialog in another way than OK keeps the default values and does not cancel the
      // insertion.
      if (dialog.DoModal() == IDOK) fields = dialog.fields();
    } else {
      for (AttributeField& field : fields) {
        const std::wstring& fallback = field.value;
        // The default stands in angle brackets when there is one. Empty input keeps it, so a
        // default cannot be cleared at this prompt.
        const std::wstring value =
            textPrompt((field.prompt + (fallback.empty() ? L":" : L" <" + fallback + L">:")).c_str());
        if (!value.empty()) field.value = value;
      }
    }
  }
  std::vector<std::wstring> values;
  for (const AttributeField& field : fields) values.push_back(field.value);
  return values;
}

// Attaches to the reference an attribute for each non-constant attribute definition of the
// block, with the values attributeValues gives.
void attachAttributes(AcDbObjectId referenceId, AcDbObjectId block) {
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, block, AcDb::kForRead) != Acad::eOk) return;
  const std::vector<AcDbObjectId> entities = record->nwEntityIds();
  const std::wstring blockName = record->name();
  record->close();
  std::vector<AcDbObjectId> definitions;
  for (AcDbObjectId id : entities) {
    AcDbAttributeDefinition* definition = nullptr;
    // Opening as an attribute definition fails for entities of another kind, which is how these
    // are filtered out.
    if (acdbOpenObject(definition, id, AcDb::kForRead) != Acad::eOk) continue;
    // Constant attributes have the same text in every reference and are drawn with the block, so
    // they get no attribute of their own.
    if (!definition->isConstant()) definitions.push_back(id);
    definition->close();
  }
  const std::vector<std::wstring> values = attributeValues(blockName, definitions);
  AcDbBlockReference* reference = nullptr;
  if (acdbOpenObject(reference, referenceId, AcDb::kForWrite) != Acad::eOk) return;
  const AcGeMatrix3d toWorld = reference->blockTransform();
  for (std::size_t i = 0; i < definitions.size(); ++i) {
    AcDbAttributeDefinition* definition = nullptr;
    if (acdbOpenObject(definition, definitions[i], AcDb::kForRead) != Acad::eOk) continue;
    auto attribute = std::make_unique<AcDbAttribute>();
    attribute->setTag(definition->tag().c_str());
    attribute->setTextString(values[i].c_str());
    attribute->setTextStyle(definition->textStyle());
    // The height follows the Y scale of the reference: 0.2 in a block inserted at 3 becomes 0.6.
    // The rotations add up in the same way.
    attribute->setHeight(definition->height() * reference->scaleFactors().sy);
    attribute->setRotation(definition->rotation() + reference->rotation());
    attribute->setWidthFactor(definition->widthFactor());
    attribute->setHorizontalMode(definition->horizontalMode());
    attribute->setVerticalMode(definition->verticalMode());
    // transformBy changes the point it is called on, so a copy of the definition's point is moved
    // from block to world coordinates.
    attribute->setPosition(AcGePoint3d(definition->position()).transformBy(toWorld));
    attribute->setAlignmentPoint(AcGePoint3d(definition->alignmentPoint()).transformBy(toWorld));
    attribute->setInvisible(definition->isInvisible());
    attribute->setLayer(definition->layerId());
    definition->close();
    // An attribute that was taken belongs to the reference, so it is released and closed; one
    // refused is deleted by its unique_ptr.
    if (reference->appendAttribute(attribute.get()) == Acad::eOk) attribute.release()->close();
  }
  reference->close();
}

// -INSERT: the block name (Enter takes INSNAME, the last block inserted), then the reference.
void insertCommand() {
  const std::wstring last = sysVarText(L"INSNAME");
  std::wstring name;
  for (;;) {
    name = textPrompt((L"Enter block name or [?]" + (last.empty() ? std::wstring() : L" <" + last + L">") + L":").c_str(), false);
    // "?" lists the blocks and asks again. Layout blocks and anonymous ones are left out of the
    // list.
    if (name != L"?") break;
    AcDbBlockTable* table = nullptr;
    if (currentDrawing().getBlockTable(table, AcDb::kForRead) != Acad::eOk) fail(L"the block table cannot be opened");
    for (AcDbObjectId id : table->nwRecordIds()) {
      AcDbBlockTableRecord* record = nullptr;
      if (acdbOpenObject(record, id, AcDb::kForRead) != Acad::eOk) continue;
      if (!record->isLayout() && !record->isAnonymous()) acutPrintf(L"\n  %s", record->name().c_str());
      record->close();
    }
    table->close();
  }
  // Enter takes the last name. With none stored either, there is nothing to insert.
  if (name.empty()) name = last;
  if (name.empty()) fail(L"no block name given");
  const AcDbObjectId block = blockForInsert(name);
  // The reference is placed first, as its id is needed for the attributes; the user is therefore
  // asked for point, scale and rotation before the values.
  attachAttributes(insertReference(block), block);
  // For "DOOR=file" the part before '=' is kept, so Enter next time inserts the block without
  // reading the file again. Without a '=' the whole name is stored.
  setSysVar(L"INSNAME", name.substr(0, name.find(L'=')));
}

// UNDO on the drawing's journal: a number of groups, Mark, Back, BEgin/End; Auto and Control
// take their option and change nothing.
void undoCommand() {
  AcDbDatabase& db = currentDrawing();
  nw::cad::UndoJournal& journal = db.nwUndo();
  acedInitGet(RSG_NOZERO | RSG_NONEG, L"Auto Control BEgin End Mark Back");
  int count = 1;
  // The answer is a number, a keyword or Enter. Enter stands for one group whatever count holds,
  // and a number goes to undoGroups, where a result of 0 means there was nothing left to undo.
  const int status = checked(acedGetInt(L"Enter the number of operations to undo or [Auto/Control/BEgin/End/Mark/Back] <1>:", &count));
  const std::wstring option = status == RTKWORD ? keywordOf() : L"";
  if (option == L"Mark") {
    journal.setMark();
  } else if (option == L"Back") {
    if (!journal.undoBack()) acutPrintf(L"\nEverything has been undone");
  } else if (option == L"BEgin") {
    journal.beginGroup();
  } else if (option == L"End") {
    journal.endGroup();
  } else if (option == L"Auto") {
    // The option's own question is still asked, so that an answer already waiting in the input is
    // not taken for the next command.
    keywordPrompt(L"Enter UNDO Auto mode [ON/OFF] <ON>:", L"ON OFF", L"ON");
  } else if (option == L"Control") {
    keywordPrompt(L"Enter an UNDO control option [All/None/One/Combine/Layer] <All>:", L"All None One Combine Layer", L"All");
  } else if (journal.undoGroups(status == RTNONE ? 1 : count) == 0) {
    acutPrintf(L"\nNothing to undo");
  }
}

void redoCommand() {
  if (currentDrawing().nwUndo().redoStep() == 0) acutPrintf(L"\nNothing to redo");
}

// MREDO: a number of actions (groups an undo took back), All of them, or the Last one.
void multipleRedoCommand() {
  nw::cad::UndoJournal& journal = currentDrawing().nwUndo();
  acedInitGet(RSG_NOZERO | RSG_NONEG, L"All Last");
  int count = 1;
  const int status = checked(acedGetInt(L"Enter number of actions or [All/Last]:", &count));
  const std::wstring option = status == RTKWORD ? keywordOf() : L"";
  // All is turned into the number of groups waiting, so one loop serves the three ways to answer.
  if (option == L"All") count = journal.redoCount();
  if (option == L"Last" || status == RTNONE) count = 1;
  // The loop stops at the first group that cannot be redone: with 3 waiting, a count of 5 redoes
  // 3. The message appears when not even one could be.
  int redone = 0;
  while (redone < count && journal.redoGroup()) ++redone;
  if (redone == 0) acutPrintf(L"\nNothing to redo");
}

// The file a save under another name writes, as a full path. With FILEDIA 0 it is typed at the
// command line, as the CAD program asks it (Enter keeps `current`; no extension adds ".dxf"),
// and a file there is replaced only after Yes; otherwise it is chosen in the "Save Drawing As"
// dialog, which asks the same. Empty when the user keeps the file there.
std::wstring askSaveName(const AcApDocument& document, const std::wstring& current) {
  const std::wstring shown = current.empty() ? std::wstring(document.docTitle()) : current;
  std::filesystem::path path;
  if (sysVarInt(L"FILEDIA", 1) != 0) {
    resbuf* chosen = nullptr;
    // A dialog closed without a file gives another status than RTNORM. There is no list to release
    // on that path.
    if (checked(acedGetFileNavDialog(L"Save Drawing As", shown.c_str(), L"dxf", L"", NW_FILED_SAVE, &chosen)) != RTNORM)
      return {};
    path = nw::fromWindowsPath(chosen->resval.rstring);
    // The path has been copied from the list by now, so the list can be released.
    acutRelRb(chosen);
  } else {
    const std::wstring typed = textPrompt((L"Save drawing as <" + shown + L">:").c_str(), false);
    path = nw::fromWindowsPath(typed.empty() ? shown : typed);
    // The extension is added before the check for an existing file, so that the question concerns
    // the file which will be written.
    if (!path.has_extension()) path.replace_extension(".dxf");
    // With the error code, exists does not throw; a path that cannot be examined counts as not
    // there, and the save itself then reports the trouble.
    std::error_code error;
    if (std::filesystem::exists(path, error) &&
        keywordPrompt(L"A drawing with this name already exists.\nDo you want to replace it? <N>", L"Yes No", L"No") !=
            L"Yes")
      return {};
  }
  // The path is made full and tidied, so "/a/b/../c.dxf" becomes "/a/c.dxf". The document keeps
  // this name, and it must not depend on the current folder later.
  return nw::wideFromPath(std::filesystem::absolute(path).lexically_normal());
}

// The drawing's file; empty for a drawing never saved.
std::wstring drawingFileName(const AcDbDatabase& db) {
  const ACHAR* current = nullptr;
  db.getFilename(current);
  return current && *current ? current : L"";
}

// How a save names the document: it stays the file it is (its drawing written over that file),
// it becomes the file written, or the file is a copy of it.
enum class SaveNaming { Keeps, Takes, Copy };

void saveDocument(AcApDocument& document, const std::wstring& fileName, SaveNaming naming) {
  AcDbDatabase& db = *document.database();
  // ISAVEBAK counts as 1 when it has no value.
  if (acedEditor->nwSave(db, fileName.c_str(), sysVarInt(L"ISAVEBAK", 1) != 0, naming == SaveNaming::Copy) != Acad::eOk)
    fail(db.nwLastError());
  // Reached after a successful save alone, as fail leaves the function; a failed save does not
  // change the document's name.
  if (naming == SaveNaming::Takes) document.nwRename(fileName);
}

// QSAVE: over the drawing's file; a drawing never saved, or one another document holds, under a
// name asked for, which it takes.
void qsaveCommand() {
  AcApDocument& document = currentDocument();
  const std::wstring current = drawingFileName(*document.database());
  // Both conditions are needed: without a file there is nothing to write over, and a document held
  // read-only must go to another name.
  if (!current.empty() && !document.isReadOnly()) {
    saveDocument(document, current, SaveNaming::Keeps);
    return;
  }
  const std::wstring fileName = askSaveName(document, current);
  if (!fileName.empty()) saveDocument(document, fileName, SaveNaming::Takes);
}

// SAVEAS: the drawing is that file from now on.
void saveAsCommand() {
  AcApDocument& document = currentDocument();
  const std::wstring fileName = askSaveName(document, drawingFileName(*document.database()));
  if (!fileName.empty()) saveDocument(document, fileName, SaveNaming::Takes);
}

// SAVE: a drawing saved before is written as a copy and keeps its own name; one never saved is
// named by the save, as with SAVEAS.
void saveCommand() {
  AcApDocument& document = currentDocument();
  const std::wstring current = drawingFileName(*document.database());
  const std::wstring fileName = askSaveName(document, current);
  if (!fileName.empty()) saveDocument(document, fileName, current.empty() ? SaveNaming::Takes : SaveNaming::Copy);
}

void quitCommand() {
  // Reactors hear of the quit while the documents are still open. The queued input is cleared
  // next, so that no waiting command runs once the documents close.
  acedEditor->nwNotify([](AcEditorReactor& r) { r.beginQuit(); });
  commandProcessor().input().clear();
  acDocManager->closeAll();
}

// Asks what the zoom options ask, in the same order, and drops the answers: no view is changed.
// Reading them keeps a script's answers from being taken as commands.
void zoomCommand() {
  // RSG_OTHER lets free text through as a keyword, so a scale such as "2X" is accepted. It matches
  // no branch below, and the command ends.
  acedInitGet(RSG_OTHER, L"All Center Dynamic Extents Previous Scale Window Object");
  ads_point first = {0, 0, 0};
  const int status = checked(acedGetPoint(nullptr,
                                          L"Specify corner of window, enter a scale factor (nX or nXP), or "
                                          L"[All/Center/Dynamic/Extents/Previous/Scale/Window/Object] <real time>:",
                                          first));
  const std::wstring keyword = status == RTKWORD ? keywordOf() : L"";
  if (status == RTNORM || keyword == L"Window") {
    // acedGetPoint answers in user coordinates, while the prompt helper takes its base point in
    // world coordinates.
    const AcGePoint3d from = status == RTNORM ? ucsToWcs({first[0], first[1], first[2]}) : requiredPoint(L"Specify first corner:");
    requiredPoint(L"Specify opposite corner:", &from);
  } else if (keyword == L"Center") {
    requiredPoint(L"Specify center point:");
    textPrompt(L"Enter magnification or height:", false);
  } else if (keyword == L"Scale") {
    textPrompt(L"Enter a scale factor (nX or nXP):", false);
  } else if (keyword == L"Object") {
    if (!pickEntities(L"Select objects:", false)) throw CommandCancelled{};
  }
}

// Stands for commands that ask nothing and change nothing here, such as REGEN and REDRAW, so that
// calling them succeeds.
void noInputCommand() {}

void viewCommand() {
  const std::wstring option = textPrompt(L"Enter an option [?/Delete/Orthographic/Restore/Save/sEttings/Window]:", false);
  std::wstring upperOption = option;
  for (auto& c : upperOption) c = static_cast<wchar_t>(std::towupper(c));
  // The option is read as free text rather than as a keyword, so both the letter and the full word
  // are compared, in upper case. These three are followed by a view name, which is read and
  // dropped.
  if (upperOption == L"D" || upperOption == L"R" || upperOption == L"S" || upperOption == L"DELETE" ||
      upperOption == L"RESTORE" || upperOption == L"SAVE")
    textPrompt(L"Enter view name:", false);
}

void planCommand() {
  // Ucs is the one option with a further question; the view does not change with either answer.
  const std::wstring option = keywordPrompt(L"Enter an option [Current ucs/Ucs/World] <Current>:", L"Current Ucs World", L"Current");
  if (option == L"Ucs") textPrompt(L"Enter name of UCS:", false);
}

void spaceCommand(bool model) {
  // TILEMODE 1 means the model tab, where there is no paper space to switch to or from.
  if (sysVarInt(L"TILEMODE", 1) == 1) fail(L"** Command not allowed in Model Tab **");
  // CVPORT 1 is the paper space itself, while 2 is a viewport through which the model is worked
  // on.
  setSysVar(L"CVPORT", model ? 2 : 1);
}
void mspaceCommand() { spaceCommand(true); }
void pspaceCommand() { spaceCommand(false); }

// Attaches (or overlays) a drawing as an xref named after its file and inserts it once.
void attachXref(bool overlay) {
  const std::wstring path = textPrompt(L"Enter name of file to attach:", true);
  if (path.empty()) fail(L"no file name given");
  AcDbDatabase& db = currentDrawing();
  AcDbObjectId block;
  // The block is named after the file without folder and extension: "refs/site.dxf" becomes
  // "site".
  const std::wstring name = nw::wideFromPath(nw::fromWindowsPath(path).stem());
  if (acdbAttachXref(&db, path.c_str(), name.c_str(), block) != Acad::eOk) fail(L"Xref \"" + name + L"\" cannot be attached");
  if (overlay) {
    AcDbBlockTableRecord* record = nullptr;
    // An attachment is turned into an overlay by this flag on its block. If the block cannot be
    // opened, the xref stays an attachment and is still inserted.
    if (acdbOpenObject(record, block, AcDb::kForWrite) == Acad::eOk) {
      record->setIsFromOverlayReference(true);
      record->close();
    }
  }
  insertReference(block);
}

void xrefCommand() {
  const std::wstring option = keywordPrompt(L"Enter an option [?/Bind/Detach/Path/Unload/Reload/Overlay/Attach] <Attach>:",
                                            L"? Bind Detach Path Unload Reload Overlay Attach", L"Attach");
  if (option == L"Attach" || option == L"Overlay") {
    attachXref(option == L"Overlay");
    return;
  }
  // The options apart from Attach and Overlay take their answers and leave the xrefs as they are.
  if (option != L"?") textPrompt(L"Enter xref name(s):", false);
  if (option == L"Path") textPrompt(L"Enter new path:", true);
}

// Names must be written in upper case, because the lookup converts the name it is given and
// compares it exactly with these. One function may serve several names, as HATCH and -HATCH do. On
// a repeated name the first entry would win.
constexpr HostCommand kCommands[] = {
    {L"LINE", lineCommand},       {L"CIRCLE", circleCommand}, {L"ARC", arcCommand},
    {L"TEXT", textCommand},       {L"MTEXT", mtextCommand},   {L"-MTEXT", mtextCommand},
    {L"PLINE", plineCommand},     {L"-INSERT", insertCommand}, {L"LEADER", leaderCommand},
    {L"POINT", pointCommand},     {L"RECTANG", rectangCommand}, {L"POLYGON", polygonCommand},
    {L"ELLIPSE", ellipseCommand}, {L"SPLINE", splineCommand}, {L"SOLID", solidCommand}, {L"QSAVE", qsaveCommand},
    {L"SAVE", saveCommand},       {L"SAVEAS", saveAsCommand},
    {L"QUIT", quitCommand},       {L"UNDO", undoCommand}, {L"REDO", redoCommand},       {L"MREDO", multipleRedoCommand},       {L"ZOOM", zoomCommand},     {L"REGEN", noInputCommand},
    {L"REGENALL", noInputCommand}, {L"REDRAW", noInputCommand}, {L"REDRAWALL", noInputCommand},
    {L"COMMANDLINE", noInputCommand},
    {L"VIEW", viewCommand},       {L"-VIEW", viewCommand},    {L"PLAN", planCommand},
    {L"MSPACE", mspaceCommand},   {L"PSPACE", pspaceCommand}, {L"-XREF", xrefCommand},
    {L"DIMLINEAR", dimLinearCommand}, {L"DIMALIGNED", dimAlignedCommand}, {L"DIMSTYLE", dimStyleCommand},
    {L"-DIMSTYLE", dimStyleCommand}, {L"HATCH", hatchCommand}, {L"-HATCH", hatchCommand},
    {L"MLINE", mlineCommand},     {L"DIMANGULAR", dimAngularCommand}, {L"DIMARC", dimArcCommand}, {L"DIMRADIUS", dimRadiusCommand},
    {L"DIMDIAMETER", dimDiameterCommand}, {L"DIMORDINATE", dimOrdinateCommand}, {L"QDIM", qdimCommand},
    {L"MLEADER", mleaderCommand},
    {L"LIST", listCommand},       {L"MOVE", moveCommand},     {L"EXPLODE", explodeCommand},
    {L"-LAYER", layerCommand},    {L"-COLOR", colorCommand},  {L"-LINETYPE", linetypeCommand},
    {L"-LWEIGHT", lineweightCommand}, {L"-STYLE", styleCommand}, {L"SETVAR", setvarCommand},
    {L"ARX", arxCommand},         {L"EXTERNALREFERENCESCLOSE", noInputCommand},
    {L"3DPOLY", polyline3dCommand}, {L"3DFACE", face3dCommand},
    {L"DIMCONTINUE", dimContinueCommand}, {L"DIMBASELINE", dimBaselineCommand}, {L"DIMCENTER", dimCenterCommand},
};

}  // namespace

// Takes a name in either case but without prefixes: "line" finds LINE, "_LINE" finds nothing. The
// pointer refers to the constant table and stays valid as long as the program runs.
const HostCommand* findHostCommand(std::wstring_view name) {
  std::wstring wanted(name);
  for (auto& c : wanted) c = static_cast<wchar_t>(std::towupper(c));
  for (const HostCommand& command : kCommands)
    if (wanted == command.name) return &command;
  return nullptr;
}

}  // namespace nw::ed
