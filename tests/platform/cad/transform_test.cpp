// transformBy of every entity kind: a drawing made by ezdxf with one entity of each kind is
// moved, turned, scaled and mirrored here, saved, and checked by ezdxf (each entity's points
// where the matrix puts them, sizes scaled, a strict audit) and converted by LibreCAD.
#include <gtest/gtest.h>

#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/win/codepage.h"
#include "tests/support/checkscripts.h"
#include "tests/support/corpus.h"
#include "tests/support/testenv.h"

namespace {

constexpr double kPi = std::numbers::pi;

std::wstring wpath(const std::filesystem::path& p) { return p.wstring(); }

// Finds the space by name, then returns a list of its entity ids after closing everything, so
// callers can open the entities in any mode. If the space cannot be opened, the failure is
// recorded and the list is empty.
std::vector<AcDbObjectId> spaceIds(AcDbDatabase& db, const ACHAR* name) {
  AcDbBlockTable* blocks = nullptr;
  EXPECT_EQ(db.getBlockTable(blocks), Acad::eOk);
  AcDbObjectId spaceId;
  EXPECT_EQ(blocks->getAt(name, spaceId), Acad::eOk);
  blocks->close();
  AcDbBlockTableRecord* space = nullptr;
  EXPECT_EQ(acdbOpenObject(space, spaceId, AcDb::kForRead), Acad::eOk);
  if (space == nullptr) return {};
  const auto ids = space->nwEntityIds();
  space->close();
  return ids;
}

// Gives the handle in upper-case hex without leading zeros, as DXF files write it: 31 becomes
// "1F".
std::string handleOf(AcDbObjectId id) {
  std::ostringstream out;
  out << std::uppercase << std::hex << id.handle().value();
  return out.str();
}

struct TransformCase {
  const char* name;
  AcGeMatrix3d matrix;
  bool nonUniform;
  bool viewportMoves;  // translations and uniform scales: a viewport's frame can take them
};

// The names also form the file names, and the PDF conversion at the end of the test relies on the
// one called "rotate". The mirror maps x to 80 - x, so 10 goes to 70; it keeps sizes and so does
// not count as non-uniform. The tilt turns entities out of the XY plane.
std::vector<TransformCase> cases() {
  return {
      {"translate", AcGeMatrix3d::translation(AcGeVector3d(12.5, -7, 1.5)), false, true},
      {"rotate", AcGeMatrix3d::rotation(kPi / 6, AcGeVector3d::kZAxis, AcGePoint3d(10, 20, 0)), false, false},
      {"scale", AcGeMatrix3d::scaling(2.5, AcGePoint3d(5, 5, 0)), false, true},
      {"mirror", AcGeMatrix3d::scaling(AcGeScale3d(-1, 1, 1), AcGePoint3d(40, 0, 0)), false, false},
      {"tilt", AcGeMatrix3d::rotation(0.7, AcGeVector3d(1, 1, 0)), false, false},
      {"stretch", AcGeMatrix3d::scaling(AcGeScale3d(2, 0.5, 1)), true, false},
  };
}

// Kinds whose shape a non-uniform scale would change in a way they cannot store.
bool refusesNonUniformScale(const AcDbEntity* entity) {
  // The second cast takes out a 3D polyline that also passes the first; it is expected to accept
  // the stretch.
  if (AcDb2dPolyline::cast(entity)) return !AcDb3dPolyline::cast(entity);
  return AcDbText::cast(entity) || AcDbMText::cast(entity) || AcDbDimension::cast(entity) ||
         AcDbHatch::cast(entity) || AcDbMLeader::cast(entity) || AcDbMline::cast(entity) || AcDbArc::cast(entity) ||
         AcDbCircle::cast(entity) || AcDbPolyline::cast(entity);
}

Acad::ErrorStatus expectedStatus(const AcDbEntity* entity, const TransformCase& c) {
  // Viewports are decided before the scale is looked at, so under "stretch" one must answer
  // eNotApplicable and not eCannotScaleNonUniformly.
  if (AcDbViewport::cast(entity)) return c.viewportMoves ? Acad::eOk : Acad::eNotApplicable;
  if (c.nonUniform && refusesNonUniformScale(entity)) return Acad::eCannotScaleNonUniformly;
  return Acad::eOk;
}

std::string matrixText(const AcGeMatrix3d& m) {
  std::ostringstream out;
  // Seventeen significant digits are enough for a double to be read back exactly, so the script
  // works with the same matrix. The 16 numbers go out row by row, with a comma before each but the
  // first.
  out.precision(17);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out << (r || c ? "," : "") << m(r, c);
  return out.str();
}

TEST(Transform, EveryKindMovesWhereTheMatrixPutsIt) {
  nwtest::TempDir dir;
  const auto sample = dir / "sample.dxf";
  const nwtest::RunResult made = nwtest::runPython(nwtest::checkScript("transform_sample.py"), {sample.string()});
  ASSERT_EQ(made.exitCode, 0) << made.err;

  for (const TransformCase& c : cases()) {
    SCOPED_TRACE(c.name);
    AcDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(wpath(sample).c_str()), Acad::eOk) << nw::toUtf8(db.nwLastError());
    // The reference is this program's own save of the untouched drawing, not the ezdxf sample, so
    // both compared files come from the same writer and rounding or layout from saving does not
    // pass for a move.
    const auto before = dir / (std::string(c.name) + "_before.dxf");
    ASSERT_EQ(db.saveAs(wpath(before).c_str()), Acad::eOk);

    std::vector<AcDbObjectId> ids = spaceIds(db, ACDB_MODEL_SPACE);
    for (AcDbObjectId id : spaceIds(db, ACDB_PAPER_SPACE)) ids.push_back(id);
    std::string moved;
    for (AcDbObjectId id : ids) {
      AcDbEntity* entity = nullptr;
      ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForRead), Acad::eOk);
      // First tried while open for read, where it must be refused. The upgrade then allows the
      // real call on the same pointer.
      EXPECT_EQ(entity->transformBy(c.matrix), Acad::eNotOpenForWrite) << entity->isA()->name();
      ASSERT_EQ(entity->upgradeOpen(), Acad::eOk);
      const Acad::ErrorStatus status = entity->transformBy(c.matrix);
      EXPECT_EQ(status, expectedStatus(entity, c)) << nw::toUtf8(entity->isA()->name()) << " " << handleOf(id);
      // Only entities that accepted the matrix are listed, one handle per line, so the script is
      // told which ones moved and which were refused.
      if (status == Acad::eOk) moved += handleOf(id) + "\n";
      entity->close();
    }
    const auto after = dir / (std::string(c.name) + "_after.dxf");
    ASSERT_EQ(db.saveAs(wpath(after).c_str()), Acad::eOk);
    const auto movedFile = dir / (std::string(c.name) + "_moved.txt");
    nwtest::writeText(movedFile, moved);
    const nwtest::RunResult compared = nwtest::runPython(
        nwtest::checkScript("transform_compare.py"), {before.string(), after.string(), matrixText(c.matrix), movedFile.string()});
    EXPECT_EQ(compared.exitCode, 0) << compared.out << compared.err;
  }
  // LibreCAD writes the PDF next to the drawing, under its name.
  const auto pdf = dir / "rotate_after.pdf";
  // LibreCAD needs a display even for a conversion; xvfb-run provides a virtual one, and -a picks
  // a free server number so that parallel runs do not collide.
  const nwtest::RunResult converted = nwtest::runProgram(
      "/usr/bin/xvfb-run", {"-a", "librecad", "dxf2pdf", "-o", pdf.string(), (dir / "rotate_after.dxf").string()});
  EXPECT_EQ(converted.exitCode, 0) << converted.err;
  // Checked apart from the exit code, which alone does not prove that a PDF was written.
  EXPECT_TRUE(std::filesystem::exists(pdf));
}

// Drawings other programs wrote, with their own group layouts: every entity of model space
// that can be moved is turned and moved where the matrix puts it, and the file stays sound.
class CorpusTransform : public testing::TestWithParam<std::string> {};

TEST_P(CorpusTransform, DrawingTurnsAndMoves) {
  nwtest::TempDir dir;
  // The right-hand factor acts first: points are turned by 36 degrees about the origin and then
  // shifted. (1, 0, 0) turns to about (0.809, 0.588, 0) and ends at (30.809, -19.412, 0).
  const AcGeMatrix3d matrix =
      AcGeMatrix3d::translation(AcGeVector3d(30, -20, 0)) * AcGeMatrix3d::rotation(kPi / 5, AcGeVector3d::kZAxis);
  AcDbDatabase db(false, true);
  // Whether every drawing loads is the round trip's to say.
  if (db.readDwgFile(wpath(nwtest::corpusDir() / GetParam()).c_str()) != Acad::eOk) GTEST_SKIP() << "does not load";
  const auto before = dir / ("before_" + GetParam());
  ASSERT_EQ(db.saveAs(wpath(before).c_str()), Acad::eOk);
  std::string moved;
  for (AcDbObjectId id : spaceIds(db, ACDB_MODEL_SPACE)) {
    AcDbEntity* entity = nullptr;
    // Unlike the test above, an entity that cannot be opened is passed over, and a refused
    // transformation is no failure; it is just left out of the moved list.
    if (acdbOpenObject(entity, id, AcDb::kForWrite) != Acad::eOk) continue;
    const Acad::ErrorStatus status = entity->transformBy(matrix);
    if (status == Acad::eOk) moved += handleOf(id) + "\n";
    entity->close();
  }
  const auto after = dir / ("after_" + GetParam());
  ASSERT_EQ(db.saveAs(wpath(after).c_str()), Acad::eOk);
  const auto movedFile = dir / "moved.txt";
  nwtest::writeText(movedFile, moved);
  const nwtest::RunResult compared = nwtest::runPython(
      nwtest::checkScript("transform_compare.py"), {before.string(), after.string(), matrixText(matrix), movedFile.string()});
  EXPECT_EQ(compared.exitCode, 0) << compared.out << compared.err;
}

// Makes one test per corpus drawing, so a failing or skipped drawing is reported by name and does
// not stop the others.
INSTANTIATE_TEST_SUITE_P(Corpus, CorpusTransform, testing::ValuesIn(nwtest::corpusDrawingNames()),
                         nwtest::corpusTestName);

}  // namespace
