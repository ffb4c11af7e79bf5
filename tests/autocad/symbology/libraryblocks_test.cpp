#include "autocad/symbology/libraryblocks.h"

#include "autocad/symbology/symbologyenvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "tests/autocad/symbology/symbologytestdrawing.h"
#include "tests/support/testenv.h"

namespace {

using symbologytest::TestDrawing;

// A library drawing with the block DOOR (one line) and, in its model space, a line and a circle.
std::filesystem::path WriteLibrary(const std::filesystem::path& file) {
  AcDbDatabase library(true, true);
  const AcDbObjectId door = drawingfixture::AddBlock(library, L"DOOR");
  drawingfixture::Append(door, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 2, 0)));
  drawingfixture::Append(library, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0)));
  drawingfixture::Append(library, new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 1));
  EXPECT_EQ(library.saveAs(file.wstring().c_str()), Acad::eOk);
  return file;
}

int EntityCount(AcDbDatabase& database, const wchar_t* blockName) {
  AcDbBlockTable* table = nullptr;
  EXPECT_EQ(database.getBlockTable(table, AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecord* block = nullptr;
  const bool found = table->getAt(blockName, block, AcDb::kForRead) == Acad::eOk;
  table->close();
  if (!found) return -1;
  const int count = static_cast<int>(block->nwEntityIds().size());
  block->close();
  return count;
}

TEST(LibraryBlocks, CopyKeepReplaceAndStamp) {
  nwtest::TempDir dir;
  const auto library = WriteLibrary(dir / "Library.dxf");
  const CString libraryPath = library.wstring().c_str();
  TestDrawing drawing;
  drawingfixture::AddLayer(drawing.database, L"0-like");

  ASSERT_TRUE(InsertFeatureBlock(libraryPath, L"DOOR"));
  EXPECT_EQ(EntityCount(drawing.database, L"DOOR"), 1);
  // Equal to the library's: kept, without a question (no UI driver is installed, so a box
  // would fail the call).
  EXPECT_TRUE(InsertFeatureBlock(libraryPath, L"DOOR"));

  // A different definition is replaced silently while the ask-before-replace flag is clear.
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(drawing.database.getBlockTable(table, AcDb::kForRead), Acad::eOk);
  AcDbObjectId door;
  ASSERT_EQ(table->getAt(L"DOOR", door), Acad::eOk);
  table->close();
  drawingfixture::Append(door, new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 3));
  EXPECT_EQ(EntityCount(drawing.database, L"DOOR"), 2);
  AskBeforeReplacingLibraryBlocks() = false;
  EXPECT_TRUE(InsertFeatureBlock(libraryPath, L"DOOR"));
  AskBeforeReplacingLibraryBlocks() = true;
  EXPECT_EQ(EntityCount(drawing.database, L"DOOR"), 1);

  // A block named like the library file is its whole model space.
  ASSERT_TRUE(InsertFeatureBlock(libraryPath, L"library"));
  EXPECT_EQ(EntityCount(drawing.database, L"library"), 2);

  EXPECT_FALSE(InsertFeatureBlock((dir / "missing.dxf").wstring().c_str(), L"DOOR"));

  // The stamp, read back by ezdxf from the saved drawing.
  const auto saved = dir / "drawing.dxf";
  ASSERT_EQ(drawing.database.saveAs(saved.wstring().c_str()), Acad::eOk);
  nwtest::writeText(dir / "stamp.py",
                    "import sys, ezdxf\n"
                    "doc = ezdxf.readfile(sys.argv[1])\n"
                    "for name in ('DOOR', 'library'):\n"
                    "    tags = doc.blocks.get(name).block_record.get_xdata('Normwright')\n"
                    "    print(name, '|'.join(str(t.value) for t in tags))\n");
  const auto stamp = nwtest::runPython(dir / "stamp.py", {saved.string()});
  EXPECT_EQ(stamp.exitCode, 0) << stamp.err;
  EXPECT_NE(stamp.out.find("DOOR " + library.string() + "|DOOR"), std::string::npos) << stamp.out;
  EXPECT_NE(stamp.out.find("library " + library.string() + "|library"), std::string::npos) << stamp.out;
}

TEST(LibraryBlocks, DraftingInsideTheLibraryOnlyWarns) {
  nwtest::TempDir dir;
  TestDrawing drawing;
  const auto file = dir / "current.dxf";
  ASSERT_EQ(drawing.database.saveAs(file.wstring().c_str()), Acad::eOk);
  GetSymbologyEnvironment().unattendedDrafting = true;
  EXPECT_TRUE(InsertFeatureBlock(file.wstring().c_str(), L"DOOR"));
  GetSymbologyEnvironment().unattendedDrafting = false;
  EXPECT_EQ(EntityCount(drawing.database, L"DOOR"), -1);
}

// Finding and comparing library blocks: absent, present, equal, different; a library written
// anew is read again, and a forgotten block is looked up again.
TEST(LibraryBlocks, FindAndCompareWithTheLibrary) {
  nwtest::TempDir dir;
  const auto library = WriteLibrary(dir / "Library.dxf");
  const CString libraryPath = library.wstring().c_str();
  // Named as a ".dwg" drawing, found as the DXF file.
  const CString asDwg = (dir / "Library.dwg").wstring().c_str();
  TestDrawing drawing;
  EXPECT_EQ(FindLibraryBlock(L"DOOR", asDwg, 1), 2) << "the drawing lacks the block";
  EXPECT_EQ(FindLibraryBlock(L"door", asDwg, 0), 1);
  EXPECT_EQ(FindLibraryBlock(L"WINDOW", libraryPath, 0), 0);
  EXPECT_EQ(FindLibraryBlock(L"DOOR", (dir / "missing.dwg").wstring().c_str(), 0), 0);
  EXPECT_FALSE(CompareBlockWithLibrary(L"DOOR", (dir / "missing.dwg").wstring().c_str()));

  ASSERT_TRUE(InsertFeatureBlock(libraryPath, L"DOOR"));
  EXPECT_EQ(FindLibraryBlock(L"DOOR", libraryPath, 1), 1);
  EXPECT_TRUE(CompareBlockWithLibrary(L"DOOR", libraryPath));
  EXPECT_EQ(FindLibraryBlock(L"Library", libraryPath, 0), 1) << "the whole drawing as a block";

  // The library's door gets a second line, its file keeping its write time: the cache still
  // answers until the block is forgotten.
  const auto original = dir / "original.dxf";
  std::filesystem::copy_file(library, original);
  const auto written = std::filesystem::last_write_time(library);
  {
    AcDbDatabase changed(false, true);
    ASSERT_EQ(changed.readDwgFile(libraryPath), Acad::eOk);
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(changed.getBlockTable(table, AcDb::kForRead), Acad::eOk);
    AcDbObjectId door;
    ASSERT_EQ(table->getAt(L"DOOR", door), Acad::eOk);
    table->close();
    drawingfixture::Append(door, new AcDbLine(AcGePoint3d(1, 0, 0), AcGePoint3d(1, 2, 0)));
    const auto rewritten = dir / "rewritten.dxf";
    ASSERT_EQ(changed.saveAs(rewritten.wstring().c_str()), Acad::eOk);
    changed.closeInput(true);
    std::filesystem::rename(rewritten, library);
    std::filesystem::last_write_time(library, written);
  }
  EXPECT_EQ(FindLibraryBlock(L"DOOR", libraryPath, 1), 1);
  ForgetLibraryBlock(L"DOOR");
  EXPECT_EQ(FindLibraryBlock(L"DOOR", libraryPath, 1), 2);
  EXPECT_FALSE(CompareBlockWithLibrary(L"DOOR", libraryPath));

  // A library written anew is read again.
  AskBeforeReplacingLibraryBlocks() = false;
  ASSERT_TRUE(InsertFeatureBlock(libraryPath, L"DOOR"));
  AskBeforeReplacingLibraryBlocks() = true;
  EXPECT_EQ(FindLibraryBlock(L"DOOR", libraryPath, 1), 1);
  std::filesystem::copy_file(original, library, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::last_write_time(library, written + std::chrono::seconds(5));
  EXPECT_EQ(FindLibraryBlock(L"DOOR", libraryPath, 1), 2);
}

}  // namespace
