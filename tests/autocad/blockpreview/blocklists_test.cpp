// Listing the blocks of a library drawing or of an open database.
#include "autocad/scan/blocklists.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/autocad/blockpreview/blocklibrarytestfiles.h"
#include "tests/autocad/symbology/symbologytestdrawing.h"
#include "tests/support/testenv.h"

namespace {

using blocktest::Wide;

// Lists blocks from saved libraries, from the current drawing and from sources that cannot be
// read, and compares the names in order. The result of a call and the content of the list are
// checked separately, because an empty list can also be a success. The lists are passed in by the
// caller and are appended to, not cleared.
std::vector<CString> Names(const AcadBlockInfoList& blocks) {
  std::vector<CString> names;
  // GetNext returns the element and moves the position on, to null after the last one, so the loop
  // needs no step of its own.
  for (POSITION at = blocks.GetHeadPosition(); at != nullptr;) names.push_back(blocks.GetNext(at).name);
  return names;
}

TEST(BlockLists, LibraryBlocksWithDescriptionsAppendedWithoutSpacesOrAnonymousBlocks) {
  nwtest::TempDir dir;
  AcDbDatabase library(true, true);
  blocktest::Describe(blocktest::AddLineBlock(library, L"VALVE"), L"Gate valve");
  blocktest::AddLineBlock(library, L"PUMP");
  blocktest::AddLineBlock(library, L"*U7");
  const auto file = dir / "Pipes.dxf";
  ASSERT_EQ(library.saveAs(file.wstring().c_str()), Acad::eOk);

  AcadBlockInfoList blocks;
  // An entry already in the list shows that the library's blocks are added behind it; VALVE is
  // then at index 1 and PUMP at index 2.
  AcadBlockInfo earlier;
  earlier.name = L"EARLIER";
  blocks.AddTail(earlier);
  ASSERT_TRUE(ListLibraryBlocks(Wide(file), blocks));
  EXPECT_EQ(Names(blocks), (std::vector<CString>{L"EARLIER", L"VALVE", L"PUMP"})) << "appended, table order";
  EXPECT_EQ(blocks.GetAt(blocks.FindIndex(1)).description, CString(L"Gate valve"));
  EXPECT_TRUE(blocks.GetAt(blocks.FindIndex(2)).description.IsEmpty());

  // A copy takes the texts only.
  const AcadBlockInfo copy(blocks.GetAt(blocks.FindIndex(1)));
  EXPECT_EQ(copy.name, CString(L"VALVE"));
  // The copy has no bitmap handle, so code that needs the picture has to use the original element.
  EXPECT_EQ(copy.thumbnail.GetSafeHandle(), nullptr);
}

// A library that was read but has nothing to list returns true, unlike one that cannot be read.
TEST(BlockLists, OnlyAnonymousBlocksGiveAnEmptyList) {
  nwtest::TempDir dir;
  AcDbDatabase library(true, true);
  blocktest::AddLineBlock(library, L"*U1");
  const auto file = dir / "anonymous.dxf";
  ASSERT_EQ(library.saveAs(file.wstring().c_str()), Acad::eOk);
  AcadBlockInfoList blocks;
  EXPECT_TRUE(ListLibraryBlocks(Wide(file), blocks));
  EXPECT_TRUE(blocks.IsEmpty());
}

TEST(BlockLists, AnEmptyNameListsTheCurrentDrawingAndAnUnresolvableOneNothing) {
  symbologytest::TestDrawing drawing;
  blocktest::AddLineBlock(drawing.database, L"LOCAL");
  AcadBlockInfoList blocks;
  EXPECT_TRUE(ListLibraryBlocks(L"", blocks));
  EXPECT_EQ(Names(blocks), (std::vector<CString>{L"LOCAL"}));
  AcadBlockInfoList none;
  // A name that cannot be resolved fails and does not fall back to the current drawing, as the
  // empty name does.
  EXPECT_FALSE(ListLibraryBlocks(L"no-such-library", none));
  EXPECT_TRUE(none.IsEmpty());
}

TEST(BlockLists, AnUnreadableLibraryLeavesTheListAsItWas) {
  nwtest::TempDir dir;
  nwtest::writeText(dir / "broken.dxf", "this is no drawing\n");
  AcadBlockInfoList blocks;
  EXPECT_FALSE(ListLibraryBlocks(Wide(dir / "broken.dxf"), blocks));
  EXPECT_TRUE(blocks.IsEmpty());
  EXPECT_FALSE(ListDatabaseBlocks(nullptr, blocks));
}

// A dot in a folder name is not taken for an extension: "C:\Lib.v2\Pipes" gives "Pipes".
// ExtractFileName behaves differently there and returns an empty title.
TEST(BlockLists, FileBaseNames) {
  const struct {
    const wchar_t* path;
    const wchar_t* base;
  } cases[] = {
      {L"C:\\Lib\\Pipes.old.dwg", L"Pipes.old"},
      {L"/libs/Pipes.dxf", L"Pipes"},
      {L"Pipes", L"Pipes"},
      {L"C:\\Lib.v2\\Pipes", L"Pipes"},
      {L"", L""},
  };
  for (const auto& c : cases) {
    // The starting text shows that the result is overwritten even for an empty path.
    CString base = L"untouched";
    EXPECT_TRUE(GetFileBaseName(c.path, base));
    EXPECT_EQ(base, CString(c.base)) << CStringA(c.path).GetString();
  }
}

}  // namespace
