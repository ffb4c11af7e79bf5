// Block hash dumps: library titles, emptying a drawing, the one-library dump and the feature
// table dump (results lines, command-line reports and totals, the user's drawing left alone).
#include "autocad/blockpreview/blockhashdumps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "autocad/common/blocklibrarypath.h"
#include "autocad/common/commands.h"
#include "kelnorlib/qzdbwin.h"
#include "platform/win/shellfolders.h"
#include "qvslib/src/ftm/dictionarycache.h"
#include "qvslib/src/ftm/featuretable.h"
#include "qvslib/src/ftm/xmlobjectcache.h"
#include "tests/autocad/blockpreview/blocklibrarytestfiles.h"
#include "tests/autocad/symbology/symbologytestdrawing.h"
#include "tests/qvslib/keyinmapping.h"
#include "tests/support/testenv.h"

namespace {

using blocktest::Wide;
namespace fs = std::filesystem;

// Runs the dumps on small DXF libraries written into a temporary folder, then checks the results
// file, the text printed to standard output and the user's drawing. Expected checksums are not
// literals: DigestOf reads the same library and formats ComputeBlockChecksum itself, so the tests
// follow a change of the hash but not of the line layout. BlockHashDumps holds the drawing that
// must survive a dump. FeatureTableBlockHashes adds a SQLite database, a cache folder and a key-in
// mapping, and its tests store a table before they dump it.
AcDbObjectId BlockId(AcDbDatabase& database, const wchar_t* name) {
  AcDbBlockTable* table = nullptr;
  EXPECT_EQ(database.getBlockTable(table, AcDb::kForRead), Acad::eOk);
  AcDbObjectId id;
  table->getAt(name, id);
  table->close();
  return id;
}

// A block that cannot be opened also counts as 0, so a zero alone does not show that the block
// exists. The emptying test therefore checks the id of the model space separately.
std::size_t EntityCount(AcDbObjectId block) {
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, block, AcDb::kForRead) != Acad::eOk) return 0;
  const std::size_t count = record->nwEntityIds().size();
  record->close();
  return count;
}

// The checksum line of a block as the dump writes it for the library's own definition.
std::string DigestOf(const fs::path& library, const wchar_t* block) {
  // The database is made without a default drawing because readDwgFile fills it, and without a
  // document because it is only read here.
  AcDbDatabase database(false, true);
  EXPECT_EQ(database.readDwgFile(library.wstring().c_str()), Acad::eOk);
  AcDbBlockTableRecord* record = nullptr;
  EXPECT_EQ(acdbOpenObject(record, BlockId(database, block), AcDb::kForRead), Acad::eOk);
  // The checksum is taken while the record is open for read; the record is closed only afterwards.
  const BlockChecksum digest = ComputeBlockChecksum(record, &database);
  record->close();
  CString text;
  // Each number is padded with spaces to eight characters, so five numbers and four ", "
  // separators always give 5 * 8 + 4 * 2 = 48 characters. The library dump test checks this
  // length.
  text.Format(L"%8lX, %8lX, %8lX, %8lX, %8lX", digest[0], digest[1], digest[2], digest[3], digest[4]);
  return std::string(CStringA(text).GetString());
}

// The library path cache outlives a single test, so it is reset on both sides; otherwise a path
// resolved in one temporary folder could be used in a later test, when that folder is gone.
class BlockHashDumps : public ::testing::Test {
 protected:
  void SetUp() override { ResetBlockLibraryPathCache(); }
  void TearDown() override { ResetBlockLibraryPathCache(); }

  // A library whose block "Pipes" is named like the library: its copy is the library's model
  // space (a circle), so it hashes differently from its own one-line definition.
  fs::path WritePipes() { return blocktest::WriteLibrary(dir / "Pipes.dxf", {L"VALVE", L"Pipes"}); }

  nwtest::TempDir dir;
  // Stands for the user's drawing. It is the working database during a test and has to be so again
  // after a dump.
  symbologytest::TestDrawing drawing;
};

// Both cuts are found on the whole path. In "c:\lib.d\blocks" the last dot (index 6) lies before
// the last separator (index 8), so cutting the extension leaves an empty title, while the name
// with its extension is still "blocks". In "Pipes.v2.dxf" only the last dot counts.
TEST(ExtractFileName, CutsAtTheLastSeparatorAndTheLastDotOfThePath) {
  const struct {
    const wchar_t* path;
    bool withoutExtension;
    const wchar_t* expected;
  } cases[] = {
      {L"c:\\lib\\Pipes.dwg", true, L"Pipes"},
      {L"c:\\lib\\Pipes.dwg", false, L"Pipes.dwg"},
      {L"/srv/lib/Pipes.v2.dxf", true, L"Pipes.v2"},
      {L"Pipes", true, L"Pipes"},
      {L"c:\\lib.d\\blocks", true, L""},  // the only dot is in the folder
      {L"c:\\lib.d\\blocks", false, L"blocks"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ExtractFileName(c.path, c.withoutExtension), CString(c.expected)) << CStringA(c.path).GetString();
}

// The drawing holds a loose line, a block and a reference to that block, so a definition that is
// still in use has to go as well.
TEST_F(BlockHashDumps, EmptyingErasesEveryEntityAndEveryBlockButKeepsTheSpaces) {
  const AcDbObjectId line = drawing.Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  const AcDbObjectId valve = blocktest::AddLineBlock(drawing.database, L"VALVE");
  drawing.Add(new AcDbBlockReference(AcGePoint3d(0, 0, 0), valve));
  // Remembered so that the check after the call shows the undo setting is left as it was found,
  // whichever value it had.
  const bool recording = drawing.database.undoRecording();

  EXPECT_TRUE(EmptyDrawingBlocks(&drawing.database));
  EXPECT_EQ(EntityCount(BlockId(drawing.database, ACDB_MODEL_SPACE)), 0u);
  // Needed beside the zero count above, which a lost model space would give too.
  EXPECT_FALSE(BlockId(drawing.database, ACDB_MODEL_SPACE).isNull());
  EXPECT_FALSE(BlockId(drawing.database, ACDB_PAPER_SPACE).isNull());
  EXPECT_TRUE(BlockId(drawing.database, L"VALVE").isNull());
  AcDbEntity* erased = nullptr;
  // An erased object cannot be opened in the normal way, so any status but eOk shows that the line
  // is gone.
  EXPECT_NE(acdbOpenObject(erased, line, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(drawing.database.undoRecording(), recording);
  EXPECT_FALSE(EmptyDrawingBlocks(nullptr));
}

// The library has two blocks and one of them carries the library's title, which gives one matching
// and one differing copy in a single run.
TEST_F(BlockHashDumps, LibraryDumpWritesALinePerBlockAndReportsChangedCopies) {
  const fs::path library = WritePipes();
  const AcDbObjectId old = drawing.Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  const fs::path results = nw::mapFixedWindowsPath(kLibraryHashResultsPath);
  // The old text is there to show that a dump replaces the results file and does not append to it.
  nwtest::writeText(results, "old content\n");

  testing::internal::CaptureStdout();
  WriteLibraryBlockHashes(Wide(library));
  const std::string printed = testing::internal::GetCapturedStdout();

  const std::string valve = DigestOf(library, L"VALVE");
  const std::string text = nwtest::readText(results);
  // A line holds the block name, the library title, the checksum in the library and the checksum
  // of the copy, split by tabs and ended by CR LF. VALVE is copied unchanged, so the same digest
  // stands twice.
  EXPECT_NE(text.find("VALVE\tPipes\t" + valve + "\t" + valve + "\r\n"), std::string::npos) << text;
  // The first checksum of "Pipes" comes from its one-line definition in the library. Its copy is
  // made from the model space with the circle, so the same digest must not follow again.
  const std::string pipes = "Pipes\tPipes\t" + DigestOf(library, L"Pipes") + "\t";
  ASSERT_NE(text.find(pipes), std::string::npos) << text;
  EXPECT_EQ(text.find(pipes + DigestOf(library, L"Pipes")), std::string::npos) << "the copy hashes differently";
  EXPECT_EQ(text.find("old content"), std::string::npos);
  EXPECT_NE(valve.find(", "), std::string::npos);
  EXPECT_EQ(valve.size(), 5 * 8 + 4 * 2u);

  EXPECT_NE(printed.find("\n Error in block: Pipes \n"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("Error in block: VALVE"), std::string::npos) << printed;
  // Both blocks are counted, and only "Pipes" is an error, hence 2 and 1.
  EXPECT_NE(printed.find("\n Total count = 2 \n Total errors = 1  \n "), std::string::npos) << printed;
  AcDbEntity* kept = nullptr;
  ASSERT_EQ(acdbOpenObject(kept, old, AcDb::kForRead), Acad::eOk) << "the user's drawing is not emptied";
  kept->close();
  EXPECT_TRUE(BlockId(drawing.database, L"Pipes").isNull()) << "the copies go into a drawing of the dump's own";
  EXPECT_TRUE(BlockId(drawing.database, L"VALVE").isNull());
  // The user's drawing must be the working database when the dump returns, or code that asks the
  // host for the current drawing would get another one.
  EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), &drawing.database);
}

// The old results survive only if the library is read before the results file is opened for
// writing, since opening it would empty the file. This order has to be kept.
TEST_F(BlockHashDumps, LibraryThatCannotBeReadIsNamedAndLeavesTheResultsAndTheDrawing) {
  const fs::path results = nw::mapFixedWindowsPath(kLibraryHashResultsPath);
  nwtest::writeText(results, "old content\n");
  const AcDbObjectId line = drawing.Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  testing::internal::CaptureStdout();
  WriteLibraryBlockHashes(Wide(dir / "missing.dxf"));
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(nwtest::readText(results), "old content\n");
  EXPECT_NE(printed.find("\n Can not read the block library " + (dir / "missing.dxf").string() + " \n"),
            std::string::npos)
      << printed;
  EXPECT_EQ(printed.find("Total count"), std::string::npos) << printed;
  AcDbEntity* kept = nullptr;
  ASSERT_EQ(acdbOpenObject(kept, line, AcDb::kForRead), Acad::eOk) << "the drawing is not emptied";
  kept->close();
}

// A SQLite standard that holds one feature table of block features.
class FeatureTableBlockHashes : public BlockHashDumps {
 protected:
  void SetUp() override {
    BlockHashDumps::SetUp();
    const std::wstring connect = L"DRIVER=SQLite3;Database=" + (dir.path() / "standards.db").wstring();
    // Zero means that the database was attached. A failed ASSERT here ends the set-up, and the
    // test body is then not run.
    ASSERT_EQ(qzDBWin_attachDatabaseW(connect.c_str()), 0);
    SetObjectCacheFolder(CString(dir.path().wstring().c_str()));
    DictionaryCache().SetFolder(L"", L"");
    // The mapping is created from this file, so the file has to be written first. The features
    // name their library in an "attach library" key-in.
    nwtest::writeText(dir / "commands.mapping", keyintest::MappingCommandsSection());
    ASSERT_TRUE(GlobalCommands.CreateMapping(L"File", Wide(dir / "commands.mapping")));
  }
  // The mapping, the connection and the cache folder are global and would leak into other tests.
  // The database is disconnected while its folder still exists, because the temporary folder is a
  // member and is removed only after TearDown.
  void TearDown() override {
    GlobalCommands.mapping.reset();
    qzDBWin_disconnectDatabase();
    SetObjectCacheFolder(CString());
    BlockHashDumps::TearDown();
  }

  struct BlockFeature {
    const wchar_t* name;
    CString library;
    bool attachLibrary;  // without it the feature names no library
  };
  // Stores a table with a root feature and one feature for each entry, numbered from 1 in the
  // order given. Duplicate libraries are kept as separate features.
  static void StoreTable(const CString& name, const std::vector<BlockFeature>& features) {
    FeatureTable table(name);
    auto root = std::make_unique<Feature>();
    root->Flags = 0x18;
    // The root carries the table's name and is added before the block features; its id is left at
    // the default.
    root->Name = name;
    table.AddFeature(std::move(root));
    int id = 1;
    for (const BlockFeature& block : features) {
      auto feature = std::make_unique<Feature>();
      feature->Id = id++;
      feature->Flags = 2;
      feature->Name = block.name;
      // The symbology is stored as key-ins.
      if (block.attachLibrary) feature->Keyins = L"attach library " + block.library;
      table.AddFeature(std::move(feature));
    }
    // A failed ASSERT leaves only this helper. The calling test is marked as failed but goes on.
    ASSERT_TRUE(table.ExportToDatabase(L"tester", L"1.0", false));
  }
};

// Two of the four features attach Pipes, with two blocks each, so four lines are written. The
// feature without a library and the one with a missing file add none. "Pipes" differs in each
// pass, which makes two errors in total.
TEST_F(FeatureTableBlockHashes, DumpsEachAttachedLibraryOncePerFeatureAndTotalsThem) {
  const CString pipes = Wide(WritePipes());
  StoreTable(L"Site", {{L"valves", pipes, true},
                       {L"no library", pipes, false},
                       {L"unresolved", Wide(dir / "nowhere.dxf"), true},
                       {L"valves again", pipes, true}});
  const fs::path results = dir / "hashes.txt";
  drawing.Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));

  testing::internal::CaptureStdout();
  WriteFeatureTableBlockHashes(L"Site", Wide(results));
  const std::string printed = testing::internal::GetCapturedStdout();

  const std::string text = nwtest::readText(results);
  std::size_t lines = 0;
  // Counts the line ends; the search goes on two characters after each hit, past the CR LF just
  // found.
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
  EXPECT_EQ(lines, 4u) << text;
  const std::string library = CStringA(pipes).GetString();
  EXPECT_NE(printed.find("\n Error in library Pipes, block: Pipes \n"), std::string::npos) << printed;
  // The totals name the library by its full path, whereas the error line for a block uses only its
  // title.
  EXPECT_NE(printed.find("\n Library " + library + ": Total count = 2 Total errors = 1  \n "), std::string::npos)
      << printed;
  EXPECT_NE(printed.find("\n******************************\n Feature table Site: \n Total elements = 4 \n Total errors = 2  \n "),
            std::string::npos)
      << printed;
  // The one entity is the line added before the dump.
  EXPECT_EQ(EntityCount(BlockId(drawing.database, ACDB_MODEL_SPACE)), 1u) << "the user's drawing is not emptied";
  EXPECT_TRUE(BlockId(drawing.database, L"Pipes").isNull()) << "the copies go into a drawing of the dump's own";
  EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), &drawing.database);
}

// The broken library comes first in the table, so the dump must go on after a failure to reach
// Pipes. The total of 2 elements and 1 error comes from the blocks of Pipes alone; the unreadable
// file is not counted as an error.
TEST_F(FeatureTableBlockHashes, ALibraryThatCannotBeReadIsNamedAndTheOthersAreStillDumped) {
  const fs::path broken = dir / "Broken.dxf";
  nwtest::writeText(broken, "not a drawing");
  StoreTable(L"Site", {{L"broken", Wide(broken), true}, {L"valves", Wide(WritePipes()), true}});
  testing::internal::CaptureStdout();
  WriteFeatureTableBlockHashes(L"Site", Wide(dir / "hashes.txt"));
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("\n Can not read the block library " + broken.string() + " \n"), std::string::npos)
      << printed;
  EXPECT_NE(printed.find(" Feature table Site: \n Total elements = 2 \n Total errors = 1  \n "), std::string::npos)
      << printed;
  EXPECT_NE(nwtest::readText(dir / "hashes.txt").find("VALVE\tPipes\t"), std::string::npos);
}

TEST_F(FeatureTableBlockHashes, ReportsATableOrResultsFileThatCannotBeHad) {
  // The table is stored without block features, so that the second call finds it and fails only at
  // the results file.
  StoreTable(L"Site", {});
  testing::internal::CaptureStdout();
  WriteFeatureTableBlockHashes(L"Missing", Wide(dir / "hashes.txt"));
  // The folder does not exist, so the file cannot be created in it.
  WriteFeatureTableBlockHashes(L"Site", Wide(dir / "no folder" / "hashes.txt"));
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("\n Feature table Missing was not imported \n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("\n Can not open: " + (dir / "no folder" / "hashes.txt").string() + " \n"), std::string::npos)
      << printed;
}

}  // namespace
