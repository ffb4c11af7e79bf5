// Document, entity and file operations of the standards module: the client data folder, entity
// checksums and the hatch pattern names.
#include <gtest/gtest.h>

#include "autocad/standards/standardsdocs.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbents.h"
#include "tests/autocad/common/drawingfixture.h"
#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;

TEST(ClientDataFolder, IsMadeOnRequestAndNeverReplacesAUsersFile) {
  // Without create the call only works out the path, so the names can be checked before anything
  // exists.
  const fs::path folder(GetClientDataFolder(L"BlockSize", false).str());
  EXPECT_EQ(folder.filename(), "BlockSize");
  EXPECT_EQ(folder.parent_path().filename(), "AutoCAD");
  EXPECT_FALSE(fs::exists(folder)) << "without create the disk is not touched";
  EXPECT_EQ(fs::path(GetClientDataFolder(L"BlockSize", true).str()), folder);
  EXPECT_TRUE(fs::is_directory(folder));

  // The earlier call with create has made the parent folder, and here a plain file takes the very
  // name that the Previews folder would need.
  const fs::path standing(GetClientDataFolder(L"Previews", false).str());
  nwtest::writeText(standing, "a user's notes");
  // The empty text is the sign of failure; a caller must test for it before adding a file name to
  // the result.
  EXPECT_EQ(GetClientDataFolder(L"Previews", true), L"");
  EXPECT_EQ(nwtest::readText(standing), "a user's notes");
}

TEST(EntityChecksum, IsStableAndFollowsEveryChangeAndTheBlockDefinition) {
  AcDbDatabase drawing(true, true);
  acdbHostApplicationServices()->setWorkingDatabase(&drawing);
  const AcDbObjectId lineId = drawingfixture::Append(drawing, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
  const auto checksumOf = [](AcDbObjectId id) {
    AcDbEntity* entity = nullptr;
    EXPECT_EQ(acdbOpenObject(entity, id, AcDb::kForRead), Acad::eOk);
    std::vector<std::uint32_t> words;
    EXPECT_TRUE(ComputeEntityChecksum(entity, words));
    // Closed after each reading, because an entity still open for read could not be opened for
    // write by the change below.
    entity->close();
    return words;
  };
  const std::vector<std::uint32_t> first = checksumOf(lineId);
  // One entity gives five words. A block reference gives ten: its own five, then five for the
  // definition it shows.
  ASSERT_EQ(first.size(), 5u);
  EXPECT_EQ(checksumOf(lineId), first);
  AcDbLine* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, lineId, AcDb::kForWrite), Acad::eOk);
  line->setEndPoint(AcGePoint3d(2, 1, 0));
  line->close();
  EXPECT_NE(checksumOf(lineId), first);

  const AcDbObjectId blockId = drawingfixture::AddBlock(drawing, L"Door");
  drawingfixture::Append(blockId, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 2, 0)));
  const AcDbObjectId referenceId = drawingfixture::Append(drawing, new AcDbBlockReference(AcGePoint3d(5, 5, 0), blockId));
  const std::vector<std::uint32_t> reference = checksumOf(referenceId);
  ASSERT_EQ(reference.size(), 10u);
  drawingfixture::Append(blockId, new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 1.0));
  const std::vector<std::uint32_t> edited = checksumOf(referenceId);
  // Only the first five words are compared here; the circle went into the definition, so the
  // change has to lie in the words after them.
  EXPECT_TRUE(std::equal(edited.begin(), edited.begin() + 5, reference.begin())) << "the reference itself is unchanged";
  EXPECT_NE(edited, reference) << "the definition's words follow its entities";
  // drawing is a local object, so the host must let go of it before it is destroyed.
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  // The vector starts with a word in it to show that a failed call empties its output and leaves
  // no stale checksum.
  std::vector<std::uint32_t> words{1};
  EXPECT_FALSE(ComputeEntityChecksum(nullptr, words));
  EXPECT_TRUE(words.empty());
}

TEST(HatchPatternNames, ComeFromThePatternFileOfTheDrawingsUnits) {
  nwtest::TempDir dir;
  nwtest::writeText(dir / "acad.pat",
                    ";; a comment line *with, a star\n"
                    "*ANSI31, ANSI Iron, Brick, Stone masonry\n"
                    "45, 0,0, 0,.125\n"
                    "*NOCOMMA\n"
                    "*Brick_a,Brick\n");
  nwtest::writeText(dir / "acadiso.pat", "*ISO02W100,dashed\n");
  // The variable belongs to the whole process, so its value is kept and put back at the end for
  // the tests that follow.
  ACHAR previous[4096] = {};
  acedGetEnv(L"ACAD", previous, 4096);
  ASSERT_EQ(acedSetEnv(L"ACAD", dir.path().wstring().c_str()), RTNORM);
  AcDbDatabase drawing(true, true);
  // Both the name list and the MEASUREMENT variable work on the working database, so it has to be
  // set before either is used.
  acdbHostApplicationServices()->setWorkingDatabase(&drawing);
  ASSERT_TRUE(drawing.measurement()) << "a new drawing is metric";
  EXPECT_EQ(ReadHatchPatternNames(), std::vector<CString>{L"ISO02W100"});
  resbuf imperial{};
  imperial.restype = RTSHORT;
  imperial.resval.rint = 0;
  ASSERT_EQ(acedSetVar(L"MEASUREMENT", &imperial), RTNORM);
  // A name runs from a star to the next comma on the same line, wherever the star stands. That
  // yields "with" from the first line, while NOCOMMA, having no comma, is left out. The order is
  // that of the file.
  EXPECT_EQ(ReadHatchPatternNames(), (std::vector<CString>{L"with", L"ANSI31", L"Brick_a"}));
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  acedSetEnv(L"ACAD", previous);
}

}  // namespace
