#include "autocad/symbology/libraryblocks.h"

#include "autocad/symbology/symbologyenvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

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

// A drawing's block whose library cannot be read, or lacks it, stays in use for drafting, but
// its definition counts as compared with nothing.
TEST(LibraryBlocks, ALibraryThatCannotGiveTheBlockKeepsTheDrawingsUncompared) {
  nwtest::TempDir dir;
  const auto library = WriteLibrary(dir / "Library.dxf");
  const auto broken = dir / "Broken.dxf";
  nwtest::writeText(broken, "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nnot a number\n");
  TestDrawing drawing;
  drawingfixture::AddBlock(drawing.database, L"WINDOW");
  ASSERT_EQ(CopyFeatureBlock(library.wstring().c_str(), L"DOOR"), FeatureBlockDefinition::kLibrarys);
  for (const auto& [path, block] : {std::pair{broken, L"DOOR"}, std::pair{library, L"WINDOW"}}) {
    SCOPED_TRACE(path.string());
    EXPECT_EQ(CopyFeatureBlock(path.wstring().c_str(), block), FeatureBlockDefinition::kUncompared);
    EXPECT_TRUE(InsertFeatureBlock(path.wstring().c_str(), block));
  }
  EXPECT_EQ(CopyFeatureBlock(broken.wstring().c_str(), L"GATE"), FeatureBlockDefinition::kFailed);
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

}  // namespace
