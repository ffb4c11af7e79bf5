#include "platform/cad/edhostcmds.h"

#include <cmath>
#include <cwctype>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/cad/acdocman.h"
#include "platform/cad/aced.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbimpl.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/edinput.h"
#include "platform/cad/edselect.h"
#include "platform/cad/edsysvar.h"
#include "platform/cad/edtrans.h"
#include "platform/win/codepage.h"

namespace nw::ed {
namespace {

[[noreturn]] void fail(const std::wstring& message) { throw std::runtime_error(nw::toUtf8(message)); }

AcApDocument& currentDocument() {
  AcApDocument* document = acDocManager->curDocument();
  if (!document) fail(L"no drawing is open");
  return *document;
}

AcDbDatabase& currentDrawing() { return *currentDocument().database(); }

// A status of a prompt: cancel ends the command as cancelled, an error fails it.
int checked(int status) {
  if (status == RTCAN) throw CommandCancelled{};
  if (status == RTERROR) fail(L"invalid input");
  return status;
}

// One answer of a point prompt: a WCS point, a keyword, or nothing (Enter).
struct PointAnswer {
  std::optional<AcGePoint3d> point;
  std::wstring keyword;
};

std::wstring keywordOf() {
  ACHAR text[256] = {};
  acedGetInput(text, 256);
  return text;
}

PointAnswer pointPrompt(const wchar_t* prompt, const wchar_t* keywords = nullptr, const AcGePoint3d* base = nullptr,
                        int flags = 0) {
  acedInitGet(flags, keywords);
  ads_point ucsBase = {0, 0, 0}, result = {0, 0, 0};
  if (base) {
    const AcGePoint3d b = wcsToUcs(*base);
    ucsBase[0] = b.x, ucsBase[1] = b.y, ucsBase[2] = b.z;
  }
  const int status = checked(acedGetPoint(base ? ucsBase : nullptr, prompt, result));
  if (status == RTKWORD) return {std::nullopt, keywordOf()};
  if (status == RTNONE) return {};
  return {ucsToWcs({result[0], result[1], result[2]}), {}};
}

AcGePoint3d requiredPoint(const wchar_t* prompt, const AcGePoint3d* base = nullptr) {
  return *pointPrompt(prompt, nullptr, base, RSG_NONULL).point;
}

// A distance (or a point's distance from base); fallback on Enter when one is given.
double distancePrompt(const wchar_t* prompt, const AcGePoint3d* base, std::optional<double> fallback, int flags = 0) {
  acedInitGet(flags | (fallback ? 0 : RSG_NONULL), nullptr);
  ads_point ucsBase = {0, 0, 0};
  if (base) {
    const AcGePoint3d b = wcsToUcs(*base);
    ucsBase[0] = b.x, ucsBase[1] = b.y, ucsBase[2] = b.z;
  }
  double value = 0;
  if (checked(acedGetDist(base ? ucsBase : nullptr, prompt, &value)) == RTNONE) return *fallback;
  return value;
}

double anglePrompt(const wchar_t* prompt, const AcGePoint3d& base, double fallback) {
  const AcGePoint3d b = wcsToUcs(base);
  ads_point ucsBase = {b.x, b.y, b.z};
  double value = 0;
  acedInitGet(0, nullptr);
  if (checked(acedGetAngle(ucsBase, prompt, &value)) == RTNONE) return fallback;
  return value;
}

std::wstring textPrompt(const wchar_t* prompt, bool spaces = true) {
  ACHAR text[4096] = {};
  checked(acedGetString(spaces ? 1 : 0, prompt, text, 4096));
  return text;
}

std::wstring keywordPrompt(const wchar_t* prompt, const wchar_t* keywords, const wchar_t* fallback) {
  acedInitGet(0, keywords);
  ACHAR text[256] = {};
  if (checked(acedGetKword(prompt, text, 256)) == RTNONE) return fallback;
  return text;
}

// Appends a new entity to the current space with the current layer, colour, linetype,
// linetype scale and lineweight. Returns its id.
AcDbObjectId appendEntity(std::unique_ptr<AcDbEntity> entity) {
  AcDbDatabase& db = currentDrawing();
  entity->setLayer(db.clayer());
  entity->setColor(db.cecolor());
  if (!db.celtype().isNull()) entity->setLinetype(db.celtype());
  entity->setLineWeight(db.celweight());
  entity->setLinetypeScale(sysVarReal(L"CELTSCALE", 1.0));
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db.currentSpaceId(), AcDb::kForWrite) != Acad::eOk) fail(L"the current space cannot be opened");
  AcDbObjectId id;
  const Acad::ErrorStatus status = space->appendAcDbEntity(id, entity.get());
  space->close();
  if (status != Acad::eOk) fail(L"the entity cannot be added (status " + std::to_wstring(status) + L")");
  entity.release()->close();  // the database owns it now
  return id;
}

void eraseEntity(AcDbObjectId id) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, id, AcDb::kForWrite) != Acad::eOk) return;
  entity->erase();
  entity->close();
}

void lineCommand() {
  std::vector<AcGePoint3d> points{requiredPoint(L"Specify first point:")};
  std::vector<AcDbObjectId> segments;
  for (;;) {
    const PointAnswer next = pointPrompt(L"Specify next point or [Close/Undo]:", L"Close Undo", &points.back());
    if (next.keyword == L"Close") {
      if (points.size() >= 3) segments.push_back(appendEntity(std::make_unique<AcDbLine>(points.back(), points.front())));
      break;
    }
    if (next.keyword == L"Undo") {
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
  setSysVarInternal(L"LASTPOINT", wcsToUcs(points.back()));
}

void circleCommand() {
  const AcGePoint3d center = requiredPoint(L"Specify center point for circle:");
  acedInitGet(RSG_NONULL | RSG_NOZERO | RSG_NONEG, L"Diameter");
  const AcGePoint3d b = wcsToUcs(center);
  ads_point base = {b.x, b.y, b.z};
  double radius = 0;
  if (checked(acedGetDist(base, L"Specify radius of circle or [Diameter]:", &radius)) == RTKWORD)
    radius = distancePrompt(L"Specify diameter of circle:", &center, std::nullopt, RSG_NOZERO | RSG_NONEG) / 2;
  appendEntity(std::make_unique<AcDbCircle>(center, AcGeVector3d(0, 0, 1), radius));
}

double angleOf(const AcGePoint3d& center, const AcGePoint3d& p) { return std::atan2(p.y - center.y, p.x - center.x); }

void arcCommand() {
  PointAnswer first = pointPrompt(L"Specify start point of arc or [Center]:", L"Center", nullptr, RSG_NONULL);
  AcGePoint3d center, start, end;
  if (first.keyword == L"Center") {
    center = requiredPoint(L"Specify center point of arc:");
    start = requiredPoint(L"Specify start point of arc:", &center);
    end = requiredPoint(L"Specify end point of arc:", &center);
    const double radius = center.distanceTo(start);
    appendEntity(std::make_unique<AcDbArc>(center, radius, angleOf(center, start), angleOf(center, end)));
    return;
  }
  start = *first.point;
  const AcGePoint3d second = requiredPoint(L"Specify second point of arc:", &start);
  end = requiredPoint(L"Specify end point of arc:", &second);
  // The circle through the three points.
  const double ax = start.x, ay = start.y, bx = second.x, by = second.y, cx = end.x, cy = end.y;
  const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
  if (std::fabs(d) < 1e-12) fail(L"the three points of the arc lie on a line");
  const double ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) + (cx * cx + cy * cy) * (ay - by)) / d;
  const double uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) + (cx * cx + cy * cy) * (bx - ax)) / d;
  center = AcGePoint3d(ux, uy, start.z);
  const bool counterClockwise = d > 0;
  const double a0 = angleOf(center, start), a1 = angleOf(center, end);
  appendEntity(std::make_unique<AcDbArc>(center, center.distanceTo(start), counterClockwise ? a0 : a1,
                                         counterClockwise ? a1 : a0));
}

void textCommand() {
  const AcGePoint3d position = requiredPoint(L"Specify start point of text:");
  const double height = distancePrompt(L"Specify height:", &position, sysVarReal(L"TEXTSIZE", 0.2), RSG_NOZERO | RSG_NONEG);
  const double rotation = anglePrompt(L"Specify rotation angle of text:", position, 0.0);
  const std::wstring text = textPrompt(L"Enter text:");
  if (text.empty()) return;
  AcDbDatabase& db = currentDrawing();
  appendEntity(std::make_unique<AcDbText>(position, text.c_str(), db.textstyle(), height, rotation));
  setSysVar(L"TEXTSIZE", height);
}

void mtextCommand() {
  const AcGePoint3d corner = requiredPoint(L"Specify first corner:");
  double height = sysVarReal(L"TEXTSIZE", 0.2);
  double width = 0;
  for (;;) {
    const PointAnswer answer = pointPrompt(L"Specify opposite corner or [Height/Width]:", L"Height Width", &corner, RSG_NONULL);
    if (answer.keyword == L"Height") {
      height = distancePrompt(L"Specify height:", &corner, height, RSG_NOZERO | RSG_NONEG);
      continue;
    }
    if (answer.keyword == L"Width") {
      width = distancePrompt(L"Specify width:", &corner, std::nullopt, RSG_NONEG);
      break;
    }
    width = std::fabs(answer.point->x - corner.x);
    break;
  }
  std::wstring contents;
  for (;;) {
    const std::wstring line = textPrompt(L"MText:");
    if (line.empty()) break;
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

void plineCommand() {
  std::vector<AcGePoint3d> points{requiredPoint(L"Specify start point:")};
  bool closed = false;
  for (;;) {
    const PointAnswer next = pointPrompt(L"Specify next point or [Close/Undo]:", L"Close Undo", &points.back());
    if (next.keyword == L"Close") {
      closed = points.size() >= 3;
      break;
    }
    if (next.keyword == L"Undo") {
      if (points.size() > 1) points.pop_back();
      continue;
    }
    if (!next.point) break;
    points.push_back(*next.point);
  }
  if (points.size() < 2) return;
  auto polyline = std::make_unique<AcDbPolyline>();
  for (unsigned i = 0; i < points.size(); ++i) polyline->addVertexAt(i, AcGePoint2d(points[i].x, points[i].y));
  polyline->setClosed(closed);
  appendEntity(std::move(polyline));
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
  appendClosedPolyline({a, {b.x, a.y, a.z}, b, {a.x, b.y, a.z}});
}

void polygonCommand() {
  int sides = 4;
  acedInitGet(RSG_NOZERO | RSG_NONEG, nullptr);
  if (checked(acedGetInt(L"Enter number of sides <4>:", &sides)) == RTNONE) sides = 4;
  if (sides < 3 || sides > 1024) fail(L"a polygon needs 3 to 1024 sides");
  const AcGePoint3d center = requiredPoint(L"Specify center of polygon:");
  const std::wstring mode = keywordPrompt(L"Enter an option [Inscribed in circle/Circumscribed about circle] <I>:",
                                          L"Inscribed Circumscribed", L"Inscribed");
  const double radius = distancePrompt(L"Specify radius of circle:", &center, std::nullopt, RSG_NOZERO | RSG_NONEG);
  // Circumscribed: the radius reaches the middle of a side.
  const double reach = mode == L"Circumscribed" ? radius / std::cos(std::numbers::pi / sides) : radius;
  const double start = mode == L"Circumscribed" ? std::numbers::pi / sides - std::numbers::pi / 2 : -std::numbers::pi / 2;
  std::vector<AcGePoint3d> corners;
  for (int i = 0; i < sides; ++i) {
    const double a = start + 2 * std::numbers::pi * i / sides;
    corners.emplace_back(center.x + reach * std::cos(a), center.y + reach * std::sin(a), center.z);
  }
  appendClosedPolyline(corners);
}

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
  if (major.length() == 0) fail(L"the ellipse's axis has no length");
  AcGeVector3d majorAxis = major;
  double ratio = minor / major.length();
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
  auto leader = std::make_unique<AcDbLeader>();
  for (const auto& p : points) leader->appendVertex(p);
  appendEntity(std::move(leader));
  std::wstring contents;
  for (;;) {
    const std::wstring line = textPrompt(contents.empty() ? L"Enter first line of annotation text:" : L"Enter next line of annotation text:");
    if (line.empty()) break;
    contents += (contents.empty() ? L"" : L"\\P") + line;
  }
  if (contents.empty()) return;
  auto mtext = std::make_unique<AcDbMText>();
  mtext->setLocation(points.back());
  mtext->setTextHeight(sysVarReal(L"TEXTSIZE", 0.2));
  mtext->setAttachment(AcDbMText::kMiddleLeft);
  mtext->setTextStyle(currentDrawing().textstyle());
  mtext->setContents(contents.c_str());
  appendEntity(std::move(mtext));
}

void insertCommand() {
  std::wstring name = textPrompt(L"Enter block name:", false);
  if (name.empty()) fail(L"no block name given");
  const auto equals = name.find(L'=');
  if (equals != std::wstring::npos) name = name.substr(0, equals);
  AcDbDatabase& db = currentDrawing();
  AcDbBlockTable* table = nullptr;
  AcDbObjectId block;
  if (db.getBlockTable(table, AcDb::kForRead) == Acad::eOk) {
    table->getAt(name.c_str(), block);
    table->close();
  }
  if (block.isNull()) fail(L"Block \"" + name + L"\" not found.");
  const AcGePoint3d position = requiredPoint(L"Specify insertion point:");
  const double xScale = distancePrompt(L"Enter X scale factor <1>:", nullptr, 1.0, RSG_NOZERO);
  const double yScale = distancePrompt(L"Enter Y scale factor <use X scale factor>:", nullptr, xScale, RSG_NOZERO);
  const double rotation = anglePrompt(L"Specify rotation angle <0>:", position, 0.0);
  auto reference = std::make_unique<AcDbBlockReference>(position, block);
  reference->setScaleFactors(AcGeScale3d(xScale, yScale, xScale));
  reference->setRotation(rotation);
  appendEntity(std::move(reference));
  setSysVar(L"INSNAME", name);
}

// UNDO on the drawing's journal: a number of groups, Mark, Back, BEgin/End; Auto and Control
// take their option and change nothing.
void undoCommand() {
  AcDbDatabase& db = currentDrawing();
  nw::cad::UndoJournal& journal = db.nwUndo();
  acedInitGet(RSG_NOZERO | RSG_NONEG, L"Auto Control BEgin End Mark Back");
  int count = 1;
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
    keywordPrompt(L"Enter UNDO Auto mode [ON/OFF] <ON>:", L"ON OFF", L"ON");
  } else if (option == L"Control") {
    keywordPrompt(L"Enter an UNDO control option [All/None/One/Combine/Layer] <All>:", L"All None One Combine Layer", L"All");
  } else if (journal.undoGroups(status == RTNONE ? 1 : count) == 0) {
    acutPrintf(L"\nNothing to undo");
  }
}

void qsaveCommand() {
  AcApDocument& document = currentDocument();
  AcDbDatabase& db = *document.database();
  const ACHAR* current = nullptr;
  db.getFilename(current);
  std::wstring fileName = current && *current ? current : L"";
  if (fileName.empty() || document.isReadOnly()) {
    resbuf* chosen = nullptr;
    if (checked(acedGetFileNavDialog(L"Save Drawing As", document.docTitle(), L"dxf", L"", NW_FILED_SAVE, &chosen)) != RTNORM)
      return;
    fileName = chosen->resval.rstring;
    acutRelRb(chosen);
  }
  acedEditor->nwNotify([&](AcEditorReactor& r) { r.beginSave(&db, fileName.c_str()); });
  if (db.saveAs(fileName.c_str(), sysVarInt(L"ISAVEBAK", 1) != 0) != Acad::eOk) fail(db.nwLastError());
  acedEditor->nwNotify([&](AcEditorReactor& r) { r.saveComplete(&db, fileName.c_str()); });
}

void quitCommand() {
  acedEditor->nwNotify([](AcEditorReactor& r) { r.beginQuit(); });
  commandProcessor().input().clear();
  acDocManager->closeAll();
}

void zoomCommand() {
  acedInitGet(RSG_OTHER, L"All Center Dynamic Extents Previous Scale Window Object");
  ads_point first = {0, 0, 0};
  const int status = checked(acedGetPoint(nullptr,
                                          L"Specify corner of window, enter a scale factor (nX or nXP), or "
                                          L"[All/Center/Dynamic/Extents/Previous/Scale/Window/Object] <real time>:",
                                          first));
  const std::wstring keyword = status == RTKWORD ? keywordOf() : L"";
  if (status == RTNORM || keyword == L"Window") {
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

void noInputCommand() {}

void viewCommand() {
  const std::wstring option = textPrompt(L"Enter an option [?/Delete/Orthographic/Restore/Save/sEttings/Window]:", false);
  std::wstring upperOption = option;
  for (auto& c : upperOption) c = static_cast<wchar_t>(std::towupper(c));
  if (upperOption == L"D" || upperOption == L"R" || upperOption == L"S" || upperOption == L"DELETE" ||
      upperOption == L"RESTORE" || upperOption == L"SAVE")
    textPrompt(L"Enter view name:", false);
}

void planCommand() {
  const std::wstring option = keywordPrompt(L"Enter an option [Current ucs/Ucs/World] <Current>:", L"Current Ucs World", L"Current");
  if (option == L"Ucs") textPrompt(L"Enter name of UCS:", false);
}

void spaceCommand(bool model) {
  if (sysVarInt(L"TILEMODE", 1) == 1) fail(L"** Command not allowed in Model Tab **");
  setSysVar(L"CVPORT", model ? 2 : 1);
}
void mspaceCommand() { spaceCommand(true); }
void pspaceCommand() { spaceCommand(false); }

void xrefCommand() {
  const std::wstring option = keywordPrompt(L"Enter an option [?/Bind/Detach/Path/Unload/Reload/Overlay/Attach] <Attach>:",
                                            L"? Bind Detach Path Unload Reload Overlay Attach", L"Attach");
  if (option == L"Attach" || option == L"Overlay") fail(L"-XREF " + option + L" is not available on this host");
  if (option != L"?") textPrompt(L"Enter xref name(s):", false);
  if (option == L"Path") textPrompt(L"Enter new path:", true);
}

constexpr HostCommand kCommands[] = {
    {L"LINE", lineCommand},       {L"CIRCLE", circleCommand}, {L"ARC", arcCommand},
    {L"TEXT", textCommand},       {L"MTEXT", mtextCommand},   {L"-MTEXT", mtextCommand},
    {L"PLINE", plineCommand},     {L"-INSERT", insertCommand}, {L"LEADER", leaderCommand},
    {L"POINT", pointCommand},     {L"RECTANG", rectangCommand}, {L"POLYGON", polygonCommand},
    {L"ELLIPSE", ellipseCommand}, {L"SPLINE", splineCommand}, {L"SOLID", solidCommand}, {L"QSAVE", qsaveCommand},
    {L"QUIT", quitCommand},       {L"UNDO", undoCommand},       {L"ZOOM", zoomCommand},     {L"REGEN", noInputCommand},
    {L"REGENALL", noInputCommand}, {L"REDRAW", noInputCommand}, {L"REDRAWALL", noInputCommand},
    {L"VIEW", viewCommand},       {L"-VIEW", viewCommand},    {L"PLAN", planCommand},
    {L"MSPACE", mspaceCommand},   {L"PSPACE", pspaceCommand}, {L"-XREF", xrefCommand},
};

}  // namespace

const HostCommand* findHostCommand(std::wstring_view name) {
  std::wstring wanted(name);
  for (auto& c : wanted) c = static_cast<wchar_t>(std::towupper(c));
  for (const HostCommand& command : kCommands)
    if (wanted == command.name) return &command;
  return nullptr;
}

}  // namespace nw::ed
