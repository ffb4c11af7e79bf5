#include "autocad/drafting/featuresamples.h"

#include <functional>
#include <utility>

#include "autocad/common/blocklibrarypath.h"
#include "autocad/conform/sampledimensions.h"
#include "autocad/symbology/stylelookups.h"
#include "platform/cad/dbclone.h"
#include "platform/cad/dbsymtb.h"
#include "qvslib/src/ftm/feature.h"

namespace {

using Entities = std::vector<std::unique_ptr<AcDbEntity>>;

constexpr int kRawTypeCell = 2;

std::unique_ptr<AcDbEntity> Text(const wchar_t* text) {
  return std::make_unique<AcDbText>(AcGePoint3d(0, 0, 0), text, AcDbObjectId::kNull, 0.0, 0.0);
}

Entities One(std::unique_ptr<AcDbEntity> entity) {
  Entities entities;
  entities.push_back(std::move(entity));
  return entities;
}

// A light-weight polyline through the points (x, y, bulge), widths left to the default.
std::unique_ptr<AcDbEntity> Polyline(std::initializer_list<std::tuple<double, double, double>> vertices,
                                     bool closed) {
  auto polyline = std::make_unique<AcDbPolyline>();
  unsigned int index = 0;
  for (const auto& [x, y, bulge] : vertices) polyline->addVertexAt(index++, AcGePoint2d(x, y), bulge, -1.0, -1.0);
  polyline->setClosed(closed);
  return polyline;
}

std::unique_ptr<AcDbEntity> Line(const AcGePoint3d& from, const AcGePoint3d& to) {
  return std::make_unique<AcDbLine>(from, to);
}

// The block in `database` by name: there already, or copied in from the feature's library.
AcDbObjectId BlockInDrawing(const CString& blockName, const CString& libraryName, AcDbDatabase& database,
                            bool& fromLibrary) {
  fromLibrary = false;
  AcDbBlockTable* table = nullptr;
  AcDbObjectId id;
  if (database.getBlockTable(table, AcDb::kForRead) == Acad::eOk) {
    const bool found = table->getAt(blockName, id) == Acad::eOk;
    table->close();
    if (found) return id;
  }
  CString path;
  if (!ResolveBlockLibraryPath(libraryName, path)) return AcDbObjectId::kNull;
  AcDbDatabase library(false, true);
  if (library.readDwgFile(path, AcDbDatabase::kForReadAndReadShare) != Acad::eOk) return AcDbObjectId::kNull;
  AcDbBlockTable* libraryTable = nullptr;
  AcDbObjectId libraryBlock;
  if (library.getBlockTable(libraryTable, AcDb::kForRead) != Acad::eOk) return AcDbObjectId::kNull;
  const bool held = libraryTable->getAt(blockName, libraryBlock) == Acad::eOk;
  libraryTable->close();
  if (!held) return AcDbObjectId::kNull;
  AcDbIdMapping map;
  if (library.wblockCloneObjects(AcDbObjectIdArray{libraryBlock}, database.blockTableId(), map, AcDb::kDrcIgnore) !=
      Acad::eOk)
    return AcDbObjectId::kNull;
  AcDbIdPair pair(libraryBlock, AcDbObjectId::kNull, false);
  if (!map.compute(pair)) return AcDbObjectId::kNull;
  fromLibrary = true;
  return pair.value();
}

Entities Cell(const Feature& feature, AcDbDatabase& database) {
  const auto& cell = feature.Symbology.rec.elm.cell;
  bool fromLibrary = false;
  const AcDbObjectId block = BlockInDrawing(TextOf(cell.cCellNameA), TextOf(cell.cCellLibNameA), database, fromLibrary);
  if (block.isNull()) return One(Text(L"Can't display Block"));
  auto reference = std::make_unique<AcDbBlockReference>(AcGePoint3d(0, 0, 0), block);
  if (fromLibrary) {
    reference->setRotation(cell.dCellAngle * 3.14 / 180);
    reference->setScaleFactors(AcGeScale3d(cell.dCellScaleX, cell.dCellScaleY, cell.dCellScaleZ));
  }
  return One(std::move(reference));
}

// What a sample's sizes depend on: the drawing's dimension text height t and centre-mark size c.
struct SampleContext {
  double t;
  double c;
  AcDbDatabase& database;
};

using SampleMaker = std::function<Entities(const SampleContext&)>;

// The entities that were made; one that could not be made (null) is left out.
template <class... Made>
Entities All(Made... made) {
  Entities entities;
  (..., (made ? entities.push_back(std::move(made)) : void()));
  return entities;
}

std::unique_ptr<AcDbEntity> Mline(AcDbDatabase& database) {
  auto mline = std::make_unique<AcDbMline>();
  // Without a style the multiline keeps the default one.
  if (const AcDbObjectId style = LastMlineStyleId(database); !style.isNull()) mline->setStyle(style);
  mline->appendSeg(AcGePoint3d(0, 0, 0));
  mline->appendSeg(AcGePoint3d(40, 40, 0));
  mline->setClosedMline(true);
  return mline;
}

std::unique_ptr<AcDbEntity> Solid(Acad::ErrorStatus (*create)(AcDb3dSolid&)) {
  auto solid = std::make_unique<AcDb3dSolid>();
  if (create(*solid) != Acad::eOk) return nullptr;
  return solid;
}

std::unique_ptr<AcDbEntity> LinearSample(const SampleContext& s) {
  return MakeSampleRotatedDimension(s.database, {-5 * s.t, 0, 0}, {5 * s.t, 0, 0}, {0, 3 * s.t, 0}, 0, kMeasuredText);
}

struct Sample {
  const wchar_t* command;
  SampleMaker make;
};

const Sample kSamples[] = {
    {L"_pline", [](const SampleContext&) { return One(Polyline({{60, 40, -1}, {60, 0, 0}, {0, 0, 0}}, false)); }},
    {L"_circle",
     [](const SampleContext&) { return One(std::make_unique<AcDbCircle>(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 50.0)); }},
    {L"_3dpoly",
     [](const SampleContext&) {
       auto polyline = std::make_unique<AcDb3dPolyline>(false);
       for (const AcGePoint3d& at : {AcGePoint3d(0, 0, 0), AcGePoint3d(50, 0, 0), AcGePoint3d(50, 0, 30),
                                     AcGePoint3d(50, 70, 30)})
         polyline->appendVertex(new AcDb3dPolylineVertex(at));
       return One(std::move(polyline));
     }},
    {L"_text", [](const SampleContext&) { return One(Text(L"TEXT")); }},
    {L"_mtext", [](const SampleContext&) { return One(Text(L"MTEXT")); }},
    {L"_spline",
     [](const SampleContext&) {
       return One(std::make_unique<AcDbSpline>(
           std::vector<AcGePoint3d>{{0, 0, 0}, {30, 60, 0}, {60, 40, 0}, {90, 100, 0}}, 4, 0.0));
     }},
    {L"_rectang",
     [](const SampleContext&) { return One(Polyline({{0, 50, 0}, {100, 50, 0}, {100, 0, 0}, {0, 0, 0}}, true)); }},
    {L"_polygon",
     [](const SampleContext&) {
       return One(Polyline({{-29.4, -40.5, 0}, {-47.6, 15.5, 0}, {0, 50, 0}, {47.6, 15.5, 0}, {29.4, -40.5, 0}}, true));
     }},
    {L"_point", [](const SampleContext&) { return One(std::make_unique<AcDbPoint>(AcGePoint3d(0, 0, 0))); }},
    {L"_line", [](const SampleContext&) { return One(Line({0, 0, 0}, {100, 100, 0})); }},
    {L"_ellipse",
     [](const SampleContext&) {
       return One(std::make_unique<AcDbEllipse>(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(50, 0, 0),
                                                0.5, 0.0, 6.283185307179586));
     }},
    {L"_arc", [](const SampleContext&) { return One(std::make_unique<AcDbArc>(AcGePoint3d(0, 0, 0), 50.0, 1.57, 3.14)); }},
    {L"_3dface",
     [](const SampleContext&) {
       return One(std::make_unique<AcDbFace>(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 0, 40), AcGePoint3d(50, 60, 20),
                                             AcGePoint3d(50, 60, 20)));
     }},
    {L"_dimcenter",
     [](const SampleContext& s) { return All(Line({0, s.c, 0}, {0, -s.c, 0}), Line({s.c, 0, 0}, {-s.c, 0, 0})); }},
    {L"_leader",
     [](const SampleContext& s) {
       const double t = s.t;
       auto leader = std::make_unique<AcDbLeader>();
       for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(0, 10 * t, 0), AcGePoint3d(5 * t, 10 * t, 0)})
         leader->appendVertex(p);
       return One(std::move(leader));
     }},
    {L"_mline", [](const SampleContext& s) { return One(Mline(s.database)); }},
    {L"_wedge", [](const SampleContext&) { return All(Solid([](AcDb3dSolid& b) { return b.createWedge(100, 100, 100); })); }},
    {L"_torus", [](const SampleContext&) { return All(Solid([](AcDb3dSolid& b) { return b.createTorus(50, 25); })); }},
    {L"_sphere", [](const SampleContext&) { return All(Solid([](AcDb3dSolid& b) { return b.createSphere(50); })); }},
    {L"_cylinder",
     [](const SampleContext&) { return All(Solid([](AcDb3dSolid& b) { return b.createFrustum(100, 50, 50, 50); })); }},
    {L"_cone",
     [](const SampleContext&) { return All(Solid([](AcDb3dSolid& b) { return b.createFrustum(100, 50, 50, 0); })); }},
    {L"_box", [](const SampleContext&) { return All(Solid([](AcDb3dSolid& b) { return b.createBox(100, 100, 80); })); }},
    {L"_dimradius",
     [](const SampleContext& s) {
       return All(MakeSampleRadialDimension(s.database, {0, 0, 0}, {10 * s.t, 0, 0}, -10 * s.t, kMeasuredText));
     }},
    {L"_dimdiameter",
     [](const SampleContext& s) {
       return All(MakeSampleDiametricDimension(s.database, {-5 * s.t, 0, 0}, {5 * s.t, 0, 0}, -10 * s.t, kMeasuredText));
     }},
    {L"_dimaligned",
     [](const SampleContext& s) {
       return All(MakeSampleAlignedDimension(s.database, {0, 0, 0}, {7.0711 * s.t, -7.0711 * s.t, 0}, {5, 0, 0},
                                             kMeasuredText));
     }},
    {L"_dimlinear", [](const SampleContext& s) { return All(LinearSample(s)); }},
    {L"_dimangular",
     [](const SampleContext& s) {
       return All(MakeSampleAngularDimension(s.database, {0, 0, 0}, {10 * s.t, 0, 0}, {7.0711 * s.t, 7.0711 * s.t, 0},
                                             {10 * s.t, 10 * s.t, 0}, kMeasuredText));
     }},
    {L"_dimarc",
     [](const SampleContext& s) {
       return All(MakeSampleArcLengthDimension(s.database, {0, 0, 0}, {10 * s.t, 0, 0}, {0, 10 * s.t, 0},
                                               {12 * s.t, 12 * s.t, 0}, kMeasuredText));
     }},
    {L"_dimcontinue",
     [](const SampleContext& s) {
       const double t = s.t;
       return All(MakeSampleRotatedDimension(s.database, {0, 0, 0}, {5 * t, 0, 0}, {2.5 * t, 3 * t, 0}, 0, L" "),
                  MakeSampleRotatedDimension(s.database, {5 * t, 0, 0}, {15 * t, 0, 0}, {10 * t, 3 * t, 0}, 0,
                                             kMeasuredText));
     }},
    {L"_dimbaseline",
     [](const SampleContext& s) {
       const double t = s.t;
       return All(MakeSampleRotatedDimension(s.database, {0, 0, 0}, {5 * t, 0, 0}, {2.5 * t, 3 * t, 0}, 0, L" "),
                  MakeSampleRotatedDimension(s.database, {0, 0, 0}, {15 * t, 0, 0}, {7.5, 5 * t, 0}, 0, kMeasuredText));
     }},
    {L"_dimordinate",
     [](const SampleContext& s) {
       const double t = s.t;
       return All(MakeSampleOrdinateDimension(s.database, true, {5 * t, 5 * t, 0}, {5 * t, 15 * t, 0}, nullptr),
                  MakeSampleOrdinateDimension(s.database, false, {5 * t, 5 * t, 0}, {15 * t, 5 * t, 0}, nullptr));
     }},
    {L"_qdim", [](const SampleContext& s) { return All(LinearSample(s)); }},
};

}  // namespace

Entities BuildFeatureSampleEntities(const Feature& feature, AcDbDatabase& database) {
  if (feature.Symbology.rec.elm.iType == kRawTypeCell) return Cell(feature, database);
  CString command = TextOf(feature.Symbology.cDraftCommandA);
  if (const int separator = command.Find(L';'); separator >= 0) command = command.Mid(separator + 1);
  const SampleContext context{database.dimtxt(), database.nwHeaderReal(L"$DIMCEN", 0.09), database};
  for (const Sample& sample : kSamples)
    if (command.CompareNoCase(sample.command) == 0) return sample.make(context);
  if (command.CompareNoCase(L"_qvsinsert") == 0) return Cell(feature, database);
  return One(Text(L"Drafting command is not defined"));
}
