// Built-in arrowhead blocks.
#include "platform/cad/dbarrowheads.h"

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/win/casefold.h"

namespace nw::cad {
namespace {

enum class Shape {
  ClosedFilled, ClosedBlank, Closed, Dot, ArchTick, Oblique, Open, Origin, Origin2, Open90, Open30,
  DotSmall, DotBlank, Small, BoxBlank, BoxFilled, DatumBlank, DatumFilled, Integral, None
};

struct Named {
  const wchar_t* name;
  Shape shape;
};

constexpr Named kArrowheads[] = {
    {L"_ClosedFilled", Shape::ClosedFilled}, {L"_ClosedBlank", Shape::ClosedBlank}, {L"_Closed", Shape::Closed},
    {L"_Dot", Shape::Dot},                   {L"_ArchTick", Shape::ArchTick},       {L"_Oblique", Shape::Oblique},
    {L"_Open", Shape::Open},                 {L"_Origin", Shape::Origin},           {L"_Origin2", Shape::Origin2},
    {L"_Open90", Shape::Open90},             {L"_Open30", Shape::Open30},           {L"_DotSmall", Shape::DotSmall},
    {L"_DotBlank", Shape::DotBlank},         {L"_Small", Shape::Small},             {L"_BoxBlank", Shape::BoxBlank},
    {L"_BoxFilled", Shape::BoxFilled},       {L"_DatumBlank", Shape::DatumBlank},   {L"_DatumFilled", Shape::DatumFilled},
    {L"_Integral", Shape::Integral},         {L"_None", Shape::None}};

std::optional<Shape> shapeOf(const std::wstring& name) {
  for (const Named& arrowhead : kArrowheads)
    if (equalsNoCase(name, arrowhead.name)) return arrowhead.shape;
  return std::nullopt;
}

constexpr double kPi = 3.141592653589793;

AcGePoint3d at(double x, double y) { return AcGePoint3d(x, y, 0); }

// The entities of one arrowhead, each on layer 0 and by block.
class Drawing {
 public:
  std::vector<std::unique_ptr<AcDbEntity>> entities;

  void line(AcGePoint3d from, AcGePoint3d to) { add(std::make_unique<AcDbLine>(from, to)); }
  // The dimension line's stub from `from` back to the arrowhead's unit length.
  void tail(double from) { line(at(from, 0), at(-1, 0)); }
  void arc(AcGePoint3d center, double radius, double from, double to) {
    add(std::make_unique<AcDbArc>(center, radius, from, to));
  }
  void circle(double radius) { add(std::make_unique<AcDbCircle>(at(0, 0), AcGeVector3d(0, 0, 1), radius)); }
  void polyline(std::initializer_list<AcGePoint2d> points, bool closed, double width = 0, double bulge = 0) {
    auto polyline = std::make_unique<AcDbPolyline>();
    for (const AcGePoint2d& point : points) polyline->addVertexAt(polyline->numVerts(), point, bulge, width, width);
    polyline->setClosed(closed);
    add(std::move(polyline));
  }
  void solid(AcGePoint3d a, AcGePoint3d b, AcGePoint3d c, AcGePoint3d d) {
    add(std::make_unique<AcDbSolid>(a, b, c, d));
  }
  // A filled disc of outer radius `radius` about the tip.
  void donut(double radius) {
    polyline({AcGePoint2d(-radius / 2, 0), AcGePoint2d(radius / 2, 0)}, true, radius, 1);
  }
  // A "<" whose arms end at x = -1, `half` above and below the dimension line through it.
  void open(double half) {
    polyline({AcGePoint2d(-1, half), AcGePoint2d(0, 0), AcGePoint2d(-1, -half)}, false);
    tail(0);
  }

 private:
  void add(std::unique_ptr<AcDbEntity> entity) {
    entity->setLayer(L"0");
    entity->setColorIndex(0);
    entities.push_back(std::move(entity));
  }
};

// The closed arrow's half width: as wide as the filled arrowheads the dimension blocks draw.
constexpr double kHalfWidth = 1.0 / 6;

void draw(Shape shape, Drawing& d) {
  const double tan30 = std::tan(kPi / 6);
  switch (shape) {
    case Shape::ClosedFilled: d.solid(at(0, 0), at(-1, kHalfWidth), at(-1, -kHalfWidth), at(-1, -kHalfWidth)); break;
    case Shape::ClosedBlank:
    case Shape::Closed:
      d.polyline({AcGePoint2d(-1, kHalfWidth), AcGePoint2d(0, 0), AcGePoint2d(-1, -kHalfWidth)}, true);
      if (shape == Shape::Closed) d.tail(0);
      break;
    case Shape::Dot: d.tail(-0.5); d.donut(0.5); break;
    case Shape::DotSmall: d.donut(0.125); break;
    case Shape::DotBlank: d.circle(0.5); d.tail(-0.5); break;
    case Shape::Small: d.circle(0.5); break;
    case Shape::Origin: d.circle(0.5); d.tail(0); break;
    case Shape::Origin2: d.circle(0.5); d.circle(0.25); d.tail(-0.5); break;
    case Shape::ArchTick: d.polyline({AcGePoint2d(-0.5, -0.5), AcGePoint2d(0.5, 0.5)}, false, 0.15); break;
    case Shape::Oblique: d.line(at(-0.5, -0.5), at(0.5, 0.5)); break;
    case Shape::Open: d.open(kHalfWidth); break;
    case Shape::Open90: d.open(1); break;  // arms at 45 degrees to the line
    case Shape::Open30: d.open(std::tan(kPi / 12)); break;
    case Shape::BoxBlank:
      d.polyline({AcGePoint2d(-0.5, -0.5), AcGePoint2d(0.5, -0.5), AcGePoint2d(0.5, 0.5), AcGePoint2d(-0.5, 0.5)},
                 true);
      d.tail(-0.5);
      break;
    case Shape::BoxFilled: d.solid(at(-0.5, -0.5), at(0.5, -0.5), at(-0.5, 0.5), at(0.5, 0.5)); d.tail(-0.5); break;
    case Shape::DatumBlank: d.polyline({AcGePoint2d(0, tan30), AcGePoint2d(0, -tan30), AcGePoint2d(-1, 0)}, true); break;
    case Shape::DatumFilled: d.solid(at(0, tan30), at(0, -tan30), at(-1, 0), at(-1, 0)); break;
    case Shape::Integral: {
      const double r = std::sqrt(0.125);
      d.arc(at(-r, 0), r, -kPi / 2, 0);
      d.arc(at(r, 0), r, kPi / 2, kPi);
      break;
    }
    case Shape::None: break;
  }
}

}  // namespace

bool isBuiltInArrowhead(const std::wstring& name) { return shapeOf(name).has_value(); }

AcDbObjectId arrowheadBlock(AcDbDatabase& db, const std::wstring& name) {
  AcDbBlockTable* table = nullptr;
  if (db.getBlockTable(table, AcDb::kForRead) != Acad::eOk) return AcDbObjectId();
  AcDbObjectId id;
  const bool held = table->getAt(name.c_str(), id) == Acad::eOk;
  table->close();
  const std::optional<Shape> shape = shapeOf(name);
  if (held || !shape || db.getBlockTable(table, AcDb::kForWrite) != Acad::eOk) return held ? id : AcDbObjectId();
  auto block = std::make_unique<AcDbBlockTableRecord>();
  block->setName(name.c_str());
  const Acad::ErrorStatus added = table->add(id, block.get());
  table->close();
  if (added != Acad::eOk) return AcDbObjectId();
  Drawing drawing;
  draw(*shape, drawing);
  for (auto& entity : drawing.entities)
    if (block->appendAcDbEntity(entity.get()) == Acad::eOk) entity.release()->close();
  block.release()->close();
  return id;
}

}  // namespace nw::cad
