// Arc-length dimensions (ARC_DIMENSION) and dimension-style data written into a dimension:
// measured, saved, read back here and by ezdxf, converted by LibreCAD, cloned.
#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "platform/cad/dbclone.h"
#include "platform/cad/dbdimblock.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "tests/support/checkscripts.h"
#include "tests/platform/cad/recordfixture.h"
#include "tests/support/testenv.h"

namespace {

// Builds arc-length dimensions in memory and follows them through measuring, saving, reloading,
// cloning and style overrides. The save, clone and style tests start from
// appendQuarterArcDimension, which makes the dimension with its picture block and passes it to
// append for model space. Objects are reached by id, opened for reading or writing, and closed
// before the drawing is saved or cloned. Saved files are judged by an audit and by ezdxf scripts
// as well as by reading them into a fresh database.
std::vector<AcDbObjectId> modelSpaceIds(AcDbDatabase& db) {
  AcDbBlockTableRecord* space = nullptr;
  EXPECT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  if (space == nullptr) return {};
  const auto ids = space->nwEntityIds();
  space->close();
  return ids;
}

constexpr double kPi = std::numbers::pi;

// Takes a new, heap-allocated entity. Once appended it belongs to the database, so it is closed
// here rather than deleted, and callers reopen it through the returned id.
AcDbObjectId append(AcDbDatabase& db, AcDbEntity* entity) {
  AcDbBlockTableRecord* space = nullptr;
  EXPECT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(space->appendAcDbEntity(id, entity), Acad::eOk);
  entity->close();
  space->close();
  return id;
}

// A quarter arc of radius 10 about the origin, dimensioned at radius 12 with its picture block.
AcDbObjectId appendQuarterArcDimension(AcDbDatabase& db) {
  const AcGePoint3d center(0, 0, 0), first(10, 0, 0), second(0, 10, 0);
  // Lies on the 45 degree line: 12 * sqrt(0.5) is about 8.485 on both axes, which puts the point
  // 12 from the center.
  const AcGePoint3d arcPoint(12 * std::sqrt(0.5), 12 * std::sqrt(0.5), 0);
  // In dimension text "<>" stands for the measured value.
  auto* dimension = new AcDbArcDimension(center, first, second, arcPoint, L"<>");
  const AcDbObjectId block =
      nw::cad::makeArcLengthDimensionBlock(db, db.dimstyle(), center, first, second, arcPoint, 0, L"\u222915.7080");
  EXPECT_EQ(dimension->nwSetDimensionBlock(block), Acad::eOk);
  return append(db, dimension);
}

// Reduces groups to pairs of code and value text, which compare with == in order and which gtest
// can print when they differ.
std::vector<std::pair<int, std::string>> flat(const nw::cad::GroupList& groups) {
  std::vector<std::pair<int, std::string>> out;
  for (const nw::cad::Group& g : groups) out.emplace_back(g.code, g.value);
  return out;
}

// Runs the given Python lines with doc as the drawing and e as the first entity of model space,
// and returns what they print. The script file is rewritten on each call, and its error output
// appears in the failure message.
std::string runEzdxf(const nwtest::TempDir& dir, const std::filesystem::path& file, const std::string& body) {
  const std::filesystem::path script = dir / "values.py";
  nwtest::writeText(script, "import sys, ezdxf\n"
                            "doc = ezdxf.readfile(sys.argv[1])\n"
                            "e = doc.modelspace()[0]\n" + body);
  // The drawing's path goes in as an argument, so it needs no quoting inside the Python text.
  const nwtest::RunResult run = nwtest::runPython(script, {file.string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return run.out;
}

// The measurement is the length of the arc on the arc point's side, kept in step by the
// geometry setters.
TEST(ArcDimension, MeasuresTheArcOnTheArcPointsSide) {
  // The radius comes from the two measured points, not from the arc point: a quarter is 10 * pi /
  // 2 = 5 pi, the rest of the circle 15 pi. The arc point just picks the side, so (0, -3, 0)
  // inside the circle still selects the lower half, and swapping the two points changes nothing.
  struct {
    const char* name;
    AcGePoint3d first, second, arcPoint;
    double length;
  } cases[] = {
      {"quarter", {10, 0, 0}, {0, 10, 0}, {12, 12, 0}, 5 * kPi},
      {"three quarters", {10, 0, 0}, {0, 10, 0}, {-12, -12, 0}, 15 * kPi},
      {"points given clockwise", {0, 10, 0}, {10, 0, 0}, {12, 12, 0}, 5 * kPi},
      {"half, arc point below", {-10, 0, 0}, {10, 0, 0}, {0, -3, 0}, 10 * kPi},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AcDbArcDimension dimension(AcGePoint3d(0, 0, 0), c.first, c.second, c.arcPoint);
    // The measurement and the length worked out from the points must agree.
    EXPECT_NEAR(dimension.measurement(), c.length, 1e-9);
    EXPECT_NEAR(dimension.nwArcLength(), c.length, 1e-9);
    EXPECT_EQ(dimension.dimensionType(), 5);
  }
  AcDbArcDimension dimension(AcGePoint3d(0, 0, 0), {10, 0, 0}, {0, 10, 0}, {12, 12, 0});
  // The parameters are angles in radians, here from the x axis to the y axis.
  EXPECT_NEAR(dimension.arcStartParam(), 0, 1e-12);
  EXPECT_NEAR(dimension.arcEndParam(), kPi / 2, 1e-12);
  // Moving the arc point to the far side turns the quarter into the other three quarters, 10 * 3
  // pi / 2.
  ASSERT_EQ(dimension.setArcPoint(AcGePoint3d(-5, -5, 0)), Acad::eOk);
  EXPECT_NEAR(dimension.measurement(), 15 * kPi, 1e-9);
  // With the second point at (-10, 0, 0) and the arc point still below, the lower half remains: 10
  // * pi.
  ASSERT_EQ(dimension.setXLine2Point(AcGePoint3d(-10, 0, 0)), Acad::eOk);
  EXPECT_NEAR(dimension.measurement(), 10 * kPi, 1e-9);
  // A refused symbol type leaves the earlier value in place.
  EXPECT_EQ(dimension.setArcSymbolType(3), Acad::eInvalidInput);
  EXPECT_EQ(dimension.arcSymbolType(), 0);
}

// Every member is saved under the ARC_DIMENSION group codes: this layer and ezdxf read them
// back, the audit is clean and LibreCAD converts the drawing.
TEST(ArcDimension, SavedMembersReadBackHereInEzdxfAndLibreCad) {
  nwtest::TempDir dir;
  // The first argument asks for a default drawing, which supplies the model space and dimension
  // style used below; the second says that no document belongs to it.
  AcDbDatabase db(true, true);
  const AcDbObjectId id = appendQuarterArcDimension(db);
  {
    AcDbArcDimension* dimension = nullptr;
    ASSERT_EQ(acdbOpenObject(dimension, id, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(dimension->setIsPartial(true), Acad::eOk);
    EXPECT_EQ(dimension->setHasLeader(true), Acad::eOk);
    EXPECT_EQ(dimension->setLeader1Point(AcGePoint3d(7, 7, 0)), Acad::eOk);
    EXPECT_EQ(dimension->setLeader2Point(AcGePoint3d(9, 9, 0)), Acad::eOk);
    // These angles differ on purpose from the geometry's 0 and pi / 2, so reading them back proves
    // that they were stored and not worked out again.
    EXPECT_EQ(dimension->setArcStartParam(0.25), Acad::eOk);
    EXPECT_EQ(dimension->setArcEndParam(1.25), Acad::eOk);
    // The symbol type is kept as a style override, which ezdxf reports below as dimarcsym 1.
    EXPECT_EQ(dimension->setArcSymbolType(1), Acad::eOk);
    dimension->close();
  }
  const auto file = dir / "arcdim.dxf";
  ASSERT_EQ(db.saveAs(file.wstring().c_str()), Acad::eOk);
  const nwtest::RunResult audit = nwtest::dxfAudit(file);
  EXPECT_EQ(audit.exitCode, 0) << audit.out << audit.err;
  // The mask 7 strips the flag bits from dimtype and leaves the type 5. The measurement is 5 pi,
  // which rounds to 15.708, and the True shows that the picture block was saved with content.
  EXPECT_EQ(runEzdxf(dir, file,
                     "d = e.dxf\n"
                     "print(e.dxftype(), d.dimtype & 7, d.defpoint2, d.defpoint3, d.defpoint4, d.start_angle, d.end_angle,\n"
                     "      d.is_partial, d.has_leader, d.leader_point1, d.leader_point2, round(d.actual_measurement, 4),\n"
                     "      len(doc.blocks.get(d.geometry)) > 0, e.get_acad_dstyle(e.get_dim_style()).get('dimarcsym'))\n"),
            "ARC_DIMENSION 5 (10.0, 0.0, 0.0) (0.0, 10.0, 0.0) (0.0, 0.0, 0.0) 0.25 1.25 1 1 (7.0, 7.0, 0.0) "
            "(9.0, 9.0, 0.0) 15.708 True 1\n");

  // A database that is to read a file must start without the default drawing, hence false.
  AcDbDatabase reloaded(false, true);
  ASSERT_EQ(reloaded.readDwgFile(file.wstring().c_str()), Acad::eOk);
  const auto ids = modelSpaceIds(reloaded);
  ASSERT_EQ(ids.size(), 1u);
  AcDbArcDimension* read = nullptr;
  ASSERT_EQ(acdbOpenObject(read, ids[0], AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(read->centerPoint(), AcGePoint3d(0, 0, 0));
  EXPECT_EQ(read->xLine1Point(), AcGePoint3d(10, 0, 0));
  EXPECT_EQ(read->xLine2Point(), AcGePoint3d(0, 10, 0));
  EXPECT_TRUE(read->isPartial());
  EXPECT_TRUE(read->hasLeader());
  EXPECT_EQ(read->leader1Point(), AcGePoint3d(7, 7, 0));
  EXPECT_EQ(read->leader2Point(), AcGePoint3d(9, 9, 0));
  EXPECT_DOUBLE_EQ(read->arcStartParam(), 0.25);
  EXPECT_DOUBLE_EQ(read->arcEndParam(), 1.25);
  EXPECT_EQ(read->arcSymbolType(), 1);
  // The length follows the points, not the stored angles, which would give 10 * (1.25 - 0.25) =
  // 10.
  EXPECT_NEAR(read->measurement(), 5 * kPi, 1e-9);
  EXPECT_FALSE(read->dimensionBlockId().isNull());
  read->close();

  const auto pdf = dir / "arcdim.pdf";
  const nwtest::RunResult convert =
      nwtest::runProgram("/usr/bin/xvfb-run", {"-a", "librecad", "dxf2pdf", "-o", pdf.string(), file.string()});
  EXPECT_EQ(convert.exitCode, 0) << convert.out << convert.err;
  // The exit code alone would not show that a PDF was written.
  EXPECT_TRUE(std::filesystem::exists(pdf));
}

// An arc dimension another program wrote is typed here and saved back unchanged.
TEST(ArcDimension, CorpusArcDimensionIsTypedAndKeptOnSave) {
  nwtest::TempDir dir;
  AcDbDatabase db(false, true);
  ASSERT_EQ(db.readDwgFile((nwtest::corpusDir() / "uncommon.dxf").wstring().c_str()), Acad::eOk);
  AcDbObjectId id;
  // The handle identifies the object within the drawing and survives a save, so the same one finds
  // it again after the reload.
  ASSERT_EQ(db.getAcDbObjectId(id, false, AcDbHandle(L"3F6")), Acad::eOk);
  AcDbArcDimension* dimension = nullptr;
  ASSERT_EQ(acdbOpenObject(dimension, id, AcDb::kForRead), Acad::eOk);
  EXPECT_NEAR(dimension->centerPoint().x, 62.48195423091837, 1e-12);
  // The start may exceed the end when the arc crosses the x axis: 1.4547 + 6.2832 - 6.2225 gives a
  // sweep of about 1.5154 radians.
  EXPECT_NEAR(dimension->arcStartParam(), 6.222496893710236, 1e-12);
  EXPECT_NEAR(dimension->arcEndParam(), 1.45471846497695, 1e-12);
  EXPECT_FALSE(dimension->isPartial());
  // The stored measurement agrees with the geometry.
  EXPECT_NEAR(dimension->measurement(), 8.549710556238617, 1e-12);
  EXPECT_NEAR(dimension->nwArcLength(), dimension->measurement(), 1e-6);
  // The groups are copied out before the close, because the pointer must not be used after it.
  const auto groups = dimension->nwGroups();
  dimension->close();

  const auto file = dir / "uncommon.dxf";
  ASSERT_EQ(db.saveAs(file.wstring().c_str()), Acad::eOk);
  AcDbDatabase reloaded(false, true);
  ASSERT_EQ(reloaded.readDwgFile(file.wstring().c_str()), Acad::eOk);
  ASSERT_EQ(reloaded.getAcDbObjectId(id, false, AcDbHandle(L"3F6")), Acad::eOk);
  ASSERT_EQ(acdbOpenObject(dimension, id, AcDb::kForRead), Acad::eOk);
  // Values are compared as text, so even a number written in another form would show up.
  EXPECT_EQ(flat(dimension->nwGroups()), flat(groups));
  dimension->close();
}

// A deep clone into another drawing brings the dimension's style and picture block along.
TEST(ArcDimension, CloneIntoAnotherDrawingBringsStyleAndBlock) {
  AcDbDatabase source(true, true), target(true, true);
  // The style exists in the source alone, so finding it in the target proves that the clone
  // brought it.
  const AcDbObjectId style = addNamedRecord<AcDbDimStyleTable, AcDbDimStyleTableRecord>(source, L"ARCS");
  const AcDbObjectId id = appendQuarterArcDimension(source);
  {
    AcDbArcDimension* dimension = nullptr;
    ASSERT_EQ(acdbOpenObject(dimension, id, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(dimension->setDimensionStyle(style), Acad::eOk);
    dimension->close();
  }
  AcDbIdMapping map;
  // With kDrcIgnore a record name already present in the target keeps the target's record; "ARCS"
  // is new there and is copied.
  ASSERT_EQ(source.wblockCloneObjects({id}, target.modelSpaceId(), map, AcDb::kDrcIgnore), Acad::eOk);
  // The pair goes in with the source id as its key, and compute fills in the id of the copy.
  AcDbIdPair pair(id, AcDbObjectId(), false);
  ASSERT_TRUE(map.compute(pair));
  AcDbArcDimension* copy = nullptr;
  ASSERT_EQ(acdbOpenObject(copy, pair.value(), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(copy->database(), &target);
  EXPECT_NEAR(copy->measurement(), 5 * kPi, 1e-9);
  // Both ids are read while the copy is open, since they are needed after it is closed.
  const AcDbObjectId copiedStyle = copy->dimensionStyle(), copiedBlock = copy->dimensionBlockId();
  copy->close();
  ASSERT_FALSE(copiedStyle.isNull());
  // An id still pointing into the source drawing would be caught here.
  EXPECT_EQ(copiedStyle.database(), &target);
  AcDbDimStyleTableRecord* record = nullptr;
  ASSERT_EQ(acdbOpenObject(record, copiedStyle, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(record->name(), L"ARCS");
  record->close();
  ASSERT_FALSE(copiedBlock.isNull());
  AcDbBlockTableRecord* block = nullptr;
  ASSERT_EQ(acdbOpenObject(block, copiedBlock, AcDb::kForRead), Acad::eOk);
  // The picture's entities must come along, not just an empty block record.
  EXPECT_FALSE(block->nwEntityIds().empty());
  block->close();
}

// setDimstyleData makes the dimension use a style record's values: where the record differs
// from the dimension's own style they become overrides (texts and handles included), the
// others follow the style; a save and reload keeps them, and other "ACAD" xdata stays.
TEST(DimstyleData, DimensionTakesTheRecordsValuesThroughSaveAndReload) {
  nwtest::TempDir dir;
  AcDbDatabase db(true, true);
  const AcDbObjectId narrow = addNamedRecord<AcDbTextStyleTable, AcDbTextStyleTableRecord>(db, L"NARROW");
  const AcDbObjectId big = addNamedRecord<AcDbDimStyleTable, AcDbDimStyleTableRecord>(db, L"BIG");
  {
    AcDbDimStyleTableRecord* record = nullptr;
    ASSERT_EQ(acdbOpenObject(record, big, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(record->setDimtxt(5), Acad::eOk);
    EXPECT_EQ(record->nwSetVar(L"DIMASZ", "1.5"), Acad::eOk);
    EXPECT_EQ(record->nwSetVar(L"DIMPOST", "<> mm"), Acad::eOk);
    // DIMTXSTY is set by the text style's handle. A handle's text is hex digits, so narrowing its
    // characters loses nothing.
    const std::wstring handle = narrow.handle().text();
    EXPECT_EQ(record->nwSetVar(L"DIMTXSTY", std::string(handle.begin(), handle.end())), Acad::eOk);
    EXPECT_EQ(record->nwSetVar(L"DIMARCSYM", "2"), Acad::eOk);
    record->close();
  }
  const AcDbObjectId id = appendQuarterArcDimension(db);
  {
    AcDbDimension* dimension = nullptr;
    ASSERT_EQ(acdbOpenObject(dimension, id, AcDb::kForWrite), Acad::eOk);
    // An override the record does not change goes (the record holds the style's value), and
    // another application's part of the "ACAD" xdata stays.
    EXPECT_EQ(dimension->setDimscale(3), Acad::eOk);
    // The list belongs to the caller. It already holds the override that setDimscale made, so the
    // new items go behind the last node.
    resbuf* acad = dimension->xData(L"ACAD");
    ASSERT_NE(acad, nullptr);
    resbuf* last = acad;
    while (last->rbnext) last = last->rbnext;
    last->rbnext = acutNewRb(1000);
    // Room for four letters and the terminator.
    last->rbnext->resval.rstring = new ACHAR[5];
    std::wcscpy(last->rbnext->resval.rstring, L"KEPT");
    last->rbnext->rbnext = acutNewRb(1070);
    last->rbnext->rbnext->resval.rint = 7;
    // Setting the data replaces what was stored under "ACAD", which is why the whole chain is
    // passed and not just the two new items. The caller still has to release it afterwards.
    EXPECT_EQ(dimension->setXData(acad), Acad::eOk);
    acutRelRb(acad);
    AcDbDimStyleTableRecord* record = nullptr;
    ASSERT_EQ(acdbOpenObject(record, big, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(dimension->setDimstyleData(record), Acad::eOk);
    record->close();
    dimension->close();
  }
  const auto file = dir / "styled.dxf";
  ASSERT_EQ(db.saveAs(file.wstring().c_str()), Acad::eOk);
  const nwtest::RunResult audit = nwtest::dxfAudit(file);
  EXPECT_EQ(audit.exitCode, 0) << audit.out << audit.err;
  // The style stays Standard and the sorted keys hold the five variables set on BIG; dimscale is
  // missing because its override was dropped. The text style prints by name, so its handle leads
  // to NARROW.
  EXPECT_EQ(runEzdxf(dir, file,
                     "a = e.get_acad_dstyle(e.get_dim_style())\n"
                     "print(e.dxf.dimstyle, sorted(a.keys()), a['dimtxt'], a['dimpost'], a['dimtxsty'])\n"),
            "Standard ['dimarcsym', 'dimasz', 'dimpost', 'dimtxsty', 'dimtxt'] 5.0 <> mm NARROW\n");

  AcDbDatabase reloaded(false, true);
  ASSERT_EQ(reloaded.readDwgFile(file.wstring().c_str()), Acad::eOk);
  const auto ids = modelSpaceIds(reloaded);
  ASSERT_EQ(ids.size(), 1u);
  AcDbArcDimension* dimension = nullptr;
  ASSERT_EQ(acdbOpenObject(dimension, ids[0], AcDb::kForWrite), Acad::eOk);
  AcDbDimStyleTable* styles = nullptr;
  ASSERT_EQ(reloaded.getDimStyleTable(styles, AcDb::kForRead), Acad::eOk);
  AcDbObjectId reloadedBig;
  ASSERT_EQ(styles->getAt(L"BIG", reloadedBig), Acad::eOk);
  styles->close();
  AcDbDimStyleTableRecord* record = nullptr;
  ASSERT_EQ(acdbOpenObject(record, reloadedBig, AcDb::kForRead), Acad::eOk);
  // The dimension's effective values, override or style, must equal those of BIG for the listed
  // variables, including those left alone.
  for (const std::wstring& name : AcDbDimStyleTableRecord::nwVarNames()) {
    SCOPED_TRACE(std::string(name.begin(), name.end()));
    nw::cad::Group used, wanted;
    ASSERT_TRUE(dimension->nwVar(name, used));
    ASSERT_TRUE(record->nwGetVar(name, wanted));
    // Equal numbers may be written differently, such as "5" and "5.0", so a text mismatch gets a
    // second look as numbers. Text that does not start with a number makes stod throw, which fails
    // the test.
    if (used.value != wanted.value) {
      EXPECT_DOUBLE_EQ(std::stod(used.value), std::stod(wanted.value));
    }
  }
  record->close();
  // DIMARCSYM from the record shows up as the dimension's symbol type.
  EXPECT_EQ(dimension->arcSymbolType(), 2);
  AcDbObjectId textStyle = dimension->dimtxsty();
  AcDbTextStyleTableRecord* text = nullptr;
  ASSERT_EQ(acdbOpenObject(text, textStyle, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(text->name(), L"NARROW");
  text->close();

  // The dimension's values as a record: the overrides on its style.
  AcDbDimStyleTableRecord* data = nullptr;
  ASSERT_EQ(dimension->getDimstyleData(data), Acad::eOk);
  // The record is handed out as a new object outside the database, so the caller deletes it
  // instead of closing it.
  std::unique_ptr<AcDbDimStyleTableRecord> owned(data);
  // The name is that of the dimension's own style, not BIG, while the values include the
  // overrides.
  EXPECT_EQ(owned->name(), L"Standard");
  EXPECT_DOUBLE_EQ(owned->dimtxt(), 5);
  EXPECT_DOUBLE_EQ(owned->dimasz(), 1.5);

  // The style's own data leaves no overrides, but the other "ACAD" data.
  ASSERT_EQ(dimension->setDimstyleData(dimension->dimensionStyle()), Acad::eOk);
  const nw::cad::GroupList xdata = dimension->nwXdataGroups();
  dimension->close();
  // After the application name just the two items added by hand remain, in their old order.
  EXPECT_EQ(flat(xdata), flat({{1001, "ACAD"}, {1000, "KEPT"}, {1070, "7"}}));
}

}  // namespace
