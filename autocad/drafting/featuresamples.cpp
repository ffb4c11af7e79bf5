#include "autocad/drafting/featuresamples.h"

#include <functional>
#include <utility>

#include "autocad/drafting/blocklibrarypath.h"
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

using SampleMaker = std::function<Entities(double t, double c)>;

struct Sample {
  const wchar_t* command;
  SampleMaker make;
};

const Sample kSamples[] = {
    {L"_pline", [](double, double) { return One(Polyline({{60, 40, -1}, {60, 0, 0}, {0, 0, 0}}, false)); }},
    {L"_circle",
     [](double, double) { return One(std::make_unique<AcDbCircle>(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 50.0)); }},
    {L"_text", [](double, double) { return One(Text(L"TEXT")); }},
    {L"_mtext", [](double, double) { return One(Text(L"MTEXT")); }},
    {L"_spline",
     [](double, double) {
       return One(std::make_unique<AcDbSpline>(
           std::vector<AcGePoint3d>{{0, 0, 0}, {30, 60, 0}, {60, 40, 0}, {90, 100, 0}}, 4, 0.0));
     }},
    {L"_rectang",
     [](double, double) { return One(Polyline({{0, 50, 0}, {100, 50, 0}, {100, 0, 0}, {0, 0, 0}}, true)); }},
    {L"_polygon",
     [](double, double) {
       return One(Polyline({{-29.4, -40.5, 0}, {-47.6, 15.5, 0}, {0, 50, 0}, {47.6, 15.5, 0}, {29.4, -40.5, 0}}, true));
     }},
    {L"_point", [](double, double) { return One(std::make_unique<AcDbPoint>(AcGePoint3d(0, 0, 0))); }},
    {L"_line", [](double, double) { return One(Line({0, 0, 0}, {100, 100, 0})); }},
    {L"_ellipse",
     [](double, double) {
       return One(std::make_unique<AcDbEllipse>(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(50, 0, 0),
                                                0.5, 0.0, 6.283185307179586));
     }},
    {L"_arc", [](double, double) { return One(std::make_unique<AcDbArc>(AcGePoint3d(0, 0, 0), 50.0, 1.57, 3.14)); }},
    {L"_3dface",
     [](double, double) {
       return One(std::make_unique<AcDbFace>(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 0, 40), AcGePoint3d(50, 60, 20),
                                             AcGePoint3d(50, 60, 20)));
     }},
    {L"_dimcenter",
     [](double, double c) {
       Entities entities;
       entities.push_back(Line({0, c, 0}, {0, -c, 0}));
       entities.push_back(Line({c, 0, 0}, {-c, 0, 0}));
       return entities;
     }},
    {L"_leader",
     [](double t, double) {
       auto leader = std::make_unique<AcDbLeader>();
       for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(0, 10 * t, 0), AcGePoint3d(5 * t, 10 * t, 0)})
         leader->appendVertex(p);
       return One(std::move(leader));
     }},
};

// Commands with a sample the drawing layer cannot build yet: no entity.
const wchar_t* const kUnbuiltSamples[] = {L"_mline",       L"_wedge",       L"_torus",       L"_sphere",
                                          L"_cylinder",    L"_cone",        L"_box",         L"_3dpoly",
                                          L"_dimradius",   L"_dimdiameter", L"_dimaligned",  L"_dimlinear",
                                          L"_dimangular",  L"_dimarc",      L"_dimcontinue", L"_dimbaseline",
                                          L"_dimordinate", L"_qdim"};

}  // namespace

Entities BuildFeatureSampleEntities(const Feature& feature, AcDbDatabase& database) {
  if (feature.Symbology.rec.elm.iType == kRawTypeCell) return Cell(feature, database);
  CString command = TextOf(feature.Symbology.cDraftCommandA);
  if (const int separator = command.Find(L';'); separator >= 0) command = command.Mid(separator + 1);
  const double t = database.dimtxt();
  const double c = database.nwHeaderReal(L"$DIMCEN", 0.09);
  for (const Sample& sample : kSamples)
    if (command.CompareNoCase(sample.command) == 0) return sample.make(t, c);
  for (const wchar_t* unbuilt : kUnbuiltSamples)
    if (command.CompareNoCase(unbuilt) == 0) return {};
  if (command.CompareNoCase(L"_qvsinsert") == 0) return Cell(feature, database);
  return One(Text(L"Drafting command is not defined"));
}
