// Library checksums in memory and in cache files, and comparing a drawing's block with its
// library.
#include "autocad/scan/blocklibrarycache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "autocad/scan/libraryblockindex.h"
#include "platform/cad/edprint.h"
#include "tests/autocad/blockpreview/blocklibrarytestfiles.h"
#include "tests/autocad/symbology/symbologytestdrawing.h"
#include "tests/support/testenv.h"

namespace {

using blocktest::Wide;
namespace fs = std::filesystem;

// Checks library checksums at three levels: one entry saved to and loaded from a cache file, the
// shared cache that decides when a library must be read again, and the comparison of a drawing's
// block with such an entry. The staleness tests set file times by hand instead of waiting. All
// tests of the fixture work on one global cache, so it is emptied before and after each of them.
fs::path CacheFileOf(const fs::path& library) { return fs::path(std::wstring(BlockLibraryCacheFilePath(Wide(library)))); }

class BlockLibraryCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  // Drops the entries in memory and the library held open along with its path, then the other
  // block caches. Without this an entry from an earlier test could answer a request and hide
  // whether the file was read.
  static void Reset() {
    GetBlockLibraryCache().libraries.clear();
    GetBlockLibraryCache().openLibrary.reset();
    GetBlockLibraryCache().openLibraryPath.Empty();
    ClearBlockLibraryCache();
    SymbologyBlocks::ClearCaches();
  }
  nwtest::TempDir dir;
};

// The colon, the separators and the space each become an underscore, so "C:\" turns into "C__".
// The endings .dwg and .dxf are replaced by .ini, but an upper-case .DWG stays in the name.
TEST(BlockLibraryCacheFile, NamedAfterTheLibraryPath) {
  const struct {
    const wchar_t* library;
    const wchar_t* file;
  } cases[] = {
      {L"C:\\Blocks\\Site Lib.dwg", L"C__Blocks_Site_Lib.ini"},
      {L"C:\\Blocks\\SITE.DWG", L"C__Blocks_SITE.DWG"},
      {L"/libs/site.dxf", L"_libs_site.ini"},
  };
  for (const auto& c : cases) EXPECT_EQ(GetPathFileName(BlockLibraryCacheFilePath(c.library)), CString(c.file));
}

TEST_F(BlockLibraryCacheTest, AReadLibraryIsWrittenToItsCacheFileAndReadBack) {
  const auto library = blocktest::WriteLibrary(dir / "Pipes.dxf", {L"VALVE", L"PUMP", L"*U2"});
  BlockLibraryEntry* built = GetBlockLibraryCache().GetLibrary(Wide(library));
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->digests.size(), 2u) << "spaces and *U blocks are left out";
  EXPECT_EQ(built->fileName, CString(L"Pipes.dxf"));

  const std::string onDisk = nwtest::readText(CacheFileOf(library));
  EXPECT_NE(onDisk.find("<FullDwgLibFileName>" + library.string() + "</FullDwgLibFileName>"), std::string::npos);
  // The text itself holds CR LF, and the text-mode stream puts another CR before each LF, which
  // gives CR CR LF on disk. A reader of cache files has to accept this form.
  EXPECT_NE(onDisk.find("<BlockName>PUMP</BlockName>\r\r\n<BlockHash>"), std::string::npos);
  EXPECT_NE(onDisk.find("\r\r\n"), std::string::npos) << "written through a text-mode stream";

  // A fresh entry is loaded, so its values can come only from the file and not from the shared
  // cache.
  BlockLibraryEntry loaded;
  ASSERT_TRUE(loaded.LoadFile(BlockLibraryCacheFilePath(Wide(library)), Wide(library)));
  EXPECT_EQ(loaded.stamp, built->stamp);
  EXPECT_EQ(loaded.fullFileName, built->fullFileName);
  ASSERT_EQ(loaded.digests.size(), 2u);
  // The digests are held through pointers, so the values behind them are compared.
  for (const auto& [name, digest] : built->digests) EXPECT_EQ(*loaded.digests.at(name), *digest) << CStringA(name).GetString();
}

TEST_F(BlockLibraryCacheTest, ACacheFileOlderThanItsLibraryIsStaleWhateverItsStampSays) {
  const auto library = blocktest::WriteLibrary(dir / "Pipes.dxf", {L"VALVE"});
  const CString cacheFile = BlockLibraryCacheFilePath(Wide(library));
  // Made late in a month (a large month clock), the library written again early in the next one.
  BlockLibraryEntry late;
  late.fullFileName = Wide(library);
  // A large stamp alone must not make the entry look current; the times of the two files decide.
  late.stamp = 2'700'000'000u;
  ASSERT_TRUE(late.SaveFile(cacheFile));
  // Puts the cache file one hour before its library, which makes LoadFile refuse it.
  fs::last_write_time(CacheFileOf(library), fs::last_write_time(library) - std::chrono::hours(1));
  BlockLibraryEntry entry;
  EXPECT_FALSE(entry.LoadFile(cacheFile, Wide(library)));
  // The library is read again and its cache file rewritten.
  BlockLibraryEntry* read = GetBlockLibraryCache().GetLibrary(Wide(library));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->digests.size(), 1u);
  // The same load that failed above now succeeds, because GetLibrary has rewritten the cache file
  // after the library.
  EXPECT_TRUE(entry.LoadFile(cacheFile, Wide(library)));
  EXPECT_EQ(entry.digests.size(), 1u);
}

TEST_F(BlockLibraryCacheTest, ALibraryChangedOnDiskIsReadAgain) {
  const auto library = blocktest::WriteLibrary(dir / "Pipes.dxf", {L"VALVE"});
  ASSERT_EQ(GetBlockLibraryCache().GetLibrary(Wide(library))->digests.size(), 1u);
  blocktest::WriteLibrary(library, {L"VALVE", L"PUMP"});
  // Both files are written within moments and could share a time stamp. Setting the library five
  // seconds after its cache file makes the change certain to be seen.
  fs::last_write_time(library, fs::last_write_time(CacheFileOf(library)) + std::chrono::seconds(5));
  EXPECT_EQ(GetBlockLibraryCache().GetLibrary(Wide(library))->digests.size(), 2u);
  // The new entry takes the place of the old one under the same path; a second entry would mean
  // that the outdated digests are kept.
  EXPECT_EQ(GetBlockLibraryCache().libraries.size(), 1u);
}

TEST_F(BlockLibraryCacheTest, TheDrawingsBlockComparedWithTheLibrary) {
  const auto library = blocktest::WriteLibrary(dir / "Pipes.dxf", {L"VALVE", L"*U5"});
  const CString path = Wide(library);
  symbologytest::TestDrawing drawing;
  // The default length of 1 matches the first block that WriteLibrary makes, so the two
  // definitions are equal and the comparison gives 1.
  const AcDbObjectId valve = blocktest::AddLineBlock(drawing.database, L"VALVE");
  blocktest::AddLineBlock(drawing.database, L"*U5");
  blocktest::AddLineBlock(drawing.database, L"OTHER");
  EXPECT_EQ(CompareBlockWithLibrary(L"VALVE", path, 0), 1);
  EXPECT_EQ(CompareBlockWithLibrary(L"*U5", path, 0), 0) << "no *U block is in a library entry";
  EXPECT_EQ(CompareBlockWithLibrary(L"OTHER", path, 0), 0);
  EXPECT_EQ(CompareBlockWithLibrary(L"VALVE", Wide(dir / "missing.dxf"), 0), 0);

  // An edited block compares by its first digest until it is forgotten, by its name in any case.
  drawingfixture::Append(valve, new AcDbCircle(AcGePoint3d(), AcGeVector3d(0, 0, 1), 1));
  EXPECT_EQ(CompareBlockWithLibrary(L"valve", path, 0), 1);
  GetBlockLibraryCache().ForgetDrawingBlockDigest(L"VALVE");
  EXPECT_EQ(CompareBlockWithLibrary(L"valve", path, 0), 0);
}

// With mode 1 the block is compared with the model space of the file, not with a block of that
// name inside it. Both hold the same circle of radius 2, so they match.
TEST_F(BlockLibraryCacheTest, AWholeDrawingBlockIsComparedWithTheLibrarysModelSpace) {
  AcDbDatabase library(true, true);
  drawingfixture::Append(library, new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 2));
  const auto file = dir / "Valve.dxf";
  ASSERT_EQ(library.saveAs(file.wstring().c_str()), Acad::eOk);
  symbologytest::TestDrawing drawing;
  const AcDbObjectId valve = drawingfixture::AddBlock(drawing.database, L"Valve");
  drawingfixture::Append(valve, new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 2));
  EXPECT_EQ(CompareBlockWithLibrary(L"Valve", Wide(file), 1), 1);

  const auto log = dir / "commandline.txt";
  ASSERT_TRUE(nw::ed::setCommandLineLog(log));
  EXPECT_EQ(CompareBlockWithLibrary(L"Valve", L"nowhere.dwg", 1), 0);
  EXPECT_EQ(CompareBlockWithLibrary(L"Valve", L"nowhere.dwg", 0), 0);
  // The empty path ends the logging before the file is read.
  nw::ed::setCommandLineLog({});
  const std::string printed = nwtest::readText(log);
  EXPECT_NE(printed.find("Can not find library file : nowhere.dwg"), std::string::npos) << printed;
  // The second search starts after the file name in the first message, so it would find only a
  // further message, from the call with mode 0.
  EXPECT_EQ(printed.find("Can not find library file", printed.find("nowhere.dwg") + 1), std::string::npos)
      << "mode 0 prints nothing";
}

}  // namespace
