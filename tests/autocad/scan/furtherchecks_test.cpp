// The further check families: open polylines on named layers, system-variable checks against
// the check list, block statistics by name.
#include <gtest/gtest.h>

#include <vector>

#include "autocad/common/acadgfxdocs.h"
#include "autocad/scan/furtherchecks.h"
#include "autocad/scan/reportchecksettings.h"
#include "autocad/scan/sysvarchecklist.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/dbapserv.h"
#include "tests/autocad/common/drawingfixture.h"
#include "tests/support/testenv.h"

namespace {

using drawingfixture::AddBlock;
using drawingfixture::AddLayer;
using drawingfixture::Append;

// Returns a polyline that belongs to no database yet: the caller either appends it to one or has
// to delete it. Inserting at the current vertex count keeps the points in the order given.
AcDbPolyline* Lightweight(std::vector<AcGePoint2d> points, bool closed, AcDbObjectId layer) {
  auto* polyline = new AcDbPolyline();
  for (const AcGePoint2d& p : points) polyline->addVertexAt(polyline->numVerts(), p);
  polyline->setClosed(closed);
  // A null layer id is passed for polylines that never enter a database and so have no layer to be
  // put on.
  if (!layer.isNull()) polyline->setLayer(layer);
  return polyline;
}

// The settings are shared by the whole process, so they are put back to their defaults after each
// test; otherwise the layer list set here would reach the next one.
class OpenPolylines : public ::testing::Test {
 protected:
  void TearDown() override { GetReportCheckSettings() = ReportCheckSettings{}; }
};

// Two open polylines on listed layers are to be found among others that each miss one condition:
// closed by flag, closed by its points, on an unlisted layer, or not a polyline.
TEST_F(OpenPolylines, RecordsOpenPolylinesOnListedLayersOnly) {
  AcDbDatabase database(true);
  const AcDbObjectId walls = AddLayer(database, L"Walls");
  const AcDbObjectId doors = AddLayer(database, L"DOORS");
  const AcDbObjectId other = AddLayer(database, L"Other");
  const std::vector<AcGePoint2d> open = {{0, 0}, {10, 0}, {10, 10}};
  // The results are keyed by handle text, so the handles of the two expected polylines are kept
  // for the lookups below.
  const CString openOnWalls = AcadGfxGetHandleTextOfId(Append(database, Lightweight(open, false, walls)));
  const CString openOnDoors = AcadGfxGetHandleTextOfId(Append(database, Lightweight(open, false, doors)));
  Append(database, Lightweight(open, true, walls));
  Append(database, Lightweight({{0, 0}, {10, 0}, {10, 10}, {0, 0}}, false, walls));  // ends where it starts
  Append(database, Lightweight(open, false, other));
  // A line on a listed layer is open too, but it is no polyline and must not be recorded.
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  line->setLayer(walls);
  Append(database, line);

  FileReportResult result;
  // An entry left from before must go: if the check added to the map instead of replacing it, the
  // size below would be 3.
  result.openPolylines[L"STALE"] = {L"X", L"Y"};
  // The names are separated by commas and written in another case than the layers Walls and DOORS,
  // so the match has to ignore case.
  GetReportCheckSettings().openPolylineLayers = L"walls,Doors";
  CheckOpenPolylines(result, &database);
  ASSERT_EQ(result.openPolylines.size(), 2u);
  // The layer was made as Walls; the result gives its name in capitals.
  EXPECT_EQ(result.openPolylines[openOnWalls].layer, CString(L"WALLS"));
  EXPECT_EQ(result.openPolylines[openOnWalls].layout, CString(L"Model"));
  EXPECT_EQ(result.openPolylines[openOnDoors].layer, CString(L"DOORS"));

  // With no layer listed the check still clears the map, so the two entries of the first run do
  // not linger.
  GetReportCheckSettings().openPolylineLayers.Empty();
  CheckOpenPolylines(result, &database);
  EXPECT_TRUE(result.openPolylines.empty());
}

// Covers both answers of IsPolylineClosed: the returned closed state and the flag that tells
// whether the entity is a polyline at all.
TEST(PolylineClosed, ByKindAndGap) {
  // The two gap rows put the first vertex 0.005 and 0.02 from the last one. A single vertex
  // trivially ends where it starts, yet counts as open.
  struct Case {
    const char* what;
    std::vector<AcGePoint2d> points;
    bool closedFlag;
    bool closed;
  } cases[] = {
      {"open", {{0, 0}, {10, 0}, {10, 10}}, false, false},
      {"closed flag", {{0, 0}, {10, 0}, {10, 10}}, true, true},
      {"last repeats first", {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, false, true},
      // The last segment is 10 long: a gap under 0.01 closes, one of 0.02 does not.
      {"gap below", {{0.005, 0}, {10, 10}, {10, 0}, {0, 0}}, false, true},
      {"gap above", {{0.02, 0}, {10, 10}, {10, 0}, {0, 0}}, false, false},
      {"single vertex", {{0, 0}}, false, false},
  };
  for (const Case& c : cases) {
    // This polyline never enters a database, so the test owns it and must free it.
    std::unique_ptr<AcDbPolyline> polyline(Lightweight(c.points, c.closedFlag, AcDbObjectId()));
    bool isPolyline = false;
    EXPECT_EQ(IsPolylineClosed(polyline.get(), isPolyline), c.closed) << c.what;
    EXPECT_TRUE(isPolyline) << c.what;
  }
  // Has no vertices, so the closed flag alone decides.
  AcDb3dPolyline closed3d(true);
  bool isPolyline = false;
  EXPECT_TRUE(IsPolylineClosed(&closed3d, isPolyline));
  EXPECT_TRUE(isPolyline);
  AcDb2dPolyline open2d;
  EXPECT_FALSE(IsPolylineClosed(&open2d, isPolyline));
  EXPECT_TRUE(isPolyline);
  // Starts and ends at one point, yet is not reported as closed, because the kind of entity is
  // judged before any gap.
  AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 0));
  EXPECT_FALSE(IsPolylineClosed(&line, isPolyline));
  EXPECT_FALSE(isPolyline);
  // Set to true first, since the call before left it false and a null entity must be seen to reset
  // it.
  isPolyline = true;
  EXPECT_FALSE(IsPolylineClosed(nullptr, isPolyline));
  EXPECT_FALSE(isPolyline);
}

// Runs EvaluateSysVarCheck on value texts directly, without a drawing, so each type and operation
// can be tried with texts that do not convert.
TEST(SysVarChecks, TypedComparisons) {
  // Type names match without case, and an unknown type such as BOOL fails without a message. Text
  // that is no whole number, such as 2.5, fails an INT check, and when both sides are bad the two
  // messages are joined. STRING compares against wildcard patterns split by commas: abc fits a*,
  // while cab fits neither a* nor b*. The value "Not supported type" is a marker: it fails even
  // against * and is stored as empty text.
  struct Case {
    const wchar_t* type;
    const wchar_t* operation;
    const wchar_t* compareTo;
    const wchar_t* value;
    bool passes;
    const wchar_t* message;
    const wchar_t* storedValue;
  } cases[] = {
      {L"INT", L"<=", L"2", L"2", true, L"", L"2"},
      {L"int", L">", L"2", L"2", false, L"", L"2"},
      {L"INT", L"!=", L"2", L"3", true, L"", L"3"},
      {L"INT", L"=<", L"2", L"2", false, L"", L"2"},  // not an operation
      {L"INT", L"=", L"2", L"2.5", false, L"Invalid variable type(int)", L"2.5"},
      {L"INT", L"=", L"x", L"y", false, L"Invalid variable type(int)Invalid \"compareto\" type(int)", L"y"},
      {L"REAL", L">=", L"0.5", L"0.500000", true, L"", L"0.500000"},
      {L"real", L"<", L"1e-3", L"abc", false, L"Invalid variable type(double)", L"abc"},
      {L"STRING", L"=", L"a*,b*", L"abc", true, L"", L"abc"},
      {L"STRING", L"=", L"a*,b*", L"cab", false, L"", L"cab"},
      {L"BOOL", L"=", L"1", L"1", false, L"", L"1"},
      {L"INT", L"=", L"1", L"", false, L"Invalid system variable name", L""},
      {L"STRING", L"=", L"*", L"Not supported type", false, L"Not supported type of system variable", L""},
  };
  for (const Case& c : cases) {
    SysVarCheckResult check;
    check.variableType = c.type;
    check.compareCriteria = c.operation;
    check.compareToValue = c.compareTo;
    // An old message must be cleared, which the rows that expect an empty one show.
    check.errorMessage = L"stale";
    EvaluateSysVarCheck(c.value, check);
    EXPECT_EQ(check.checkResult, c.passes) << c.type << " " << c.value;
    EXPECT_EQ(check.errorMessage, CString(c.message)) << c.type << " " << c.value;
    EXPECT_EQ(check.sysVarValue, CString(c.storedValue)) << c.type << " " << c.value;
  }
}

// The checks read from the editor's file run against the current drawing's variables.
TEST(SysVarChecks, FromTheCheckListFile) {
  nwtest::TempDir dir;
  ASSERT_EQ(acDocManager->appContextNewDocument(nullptr), Acad::eOk);
  const CString list((dir / "checks.xml").wstring());
  // Each row gives the variable, its type, the operation, the value to compare with and the
  // importance.
  ASSERT_TRUE(WriteCheckListFile(list, {{L"LUNITS", L"INT", L"<=", L"2", L"1"},
                                        {L"NOSUCHVARIABLE", L"INT", L"=", L"0", L"2"},
                                        {L"CLAYER", L"STRING", L"=", L"0,Walls", L"3"}}));
  FileReportResult result;
  // Five old results must give way to the three of the list.
  result.sysVarChecks.resize(5);
  RunSysVarChecks(result, acDocManager->curDocument()->database(), list);
  ASSERT_EQ(result.sysVarChecks.size(), 3u);
  // A less-than sign has to be escaped in XML, so this shows that the operation survives being
  // written and read back.
  EXPECT_EQ(result.sysVarChecks[0].compareCriteria, CString(L"<="));
  EXPECT_EQ(result.sysVarChecks[0].sysVarValue, CString(L"2"));
  EXPECT_TRUE(result.sysVarChecks[0].checkResult);
  EXPECT_EQ(result.sysVarChecks[0].importance, CString(L"1"));
  // A variable that does not exist keeps its place in the results as a failed check, so the
  // results stay in step with the list.
  EXPECT_FALSE(result.sysVarChecks[1].checkResult);
  EXPECT_EQ(result.sysVarChecks[1].errorMessage, CString(L"Invalid system variable name"));
  // The current layer of a new drawing is 0, which fits the first of the two patterns in
  // "0,Walls".
  EXPECT_TRUE(result.sysVarChecks[2].checkResult);

  // A list that cannot be found leaves no results, not those of the run before.
  RunSysVarChecks(result, acDocManager->curDocument()->database(), CString((dir / "missing.xml").wstring()));
  EXPECT_TRUE(result.sysVarChecks.empty());
  acDocManager->closeAll();
}

// Block B is inserted once and block A never; both must be listed, A with a count of 0. The size
// of 2 also shows that the drawing's model and paper space blocks are left out.
TEST(BlockStatisticsFamily, StoredByBlockName) {
  AcDbDatabase database(true);
  const AcDbObjectId b = AddBlock(database, L"B");
  Append(b, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
  Append(database, new AcDbBlockReference(AcGePoint3d(0, 0, 0), b));
  AddBlock(database, L"A");
  FileReportResult result;
  result.blockInfo[L"Stale"] = {};
  RunBlockStatistics(result, &database);
  ASSERT_EQ(result.blockInfo.size(), 2u);
  EXPECT_EQ(result.blockInfo[L"B"].referenceCount, 1);
  EXPECT_EQ(result.blockInfo[L"A"].referenceCount, 0);
}

}  // namespace
