// Library block lookup, the pickers, and re-pointing block references; the feature model's
// apply asks the picker for a block feature without a block.
#include "autocad/blockpreview/libraryblocklookup.h"
#include "autocad/scan/libraryblockindex.h"
#include "autocad/symbology/blockreferenceblock.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>

#include "autocad/main/subsystemwiring.h"
#include "autocad/scan/blocklibrarycache.h"
#include "autocad/symbology/symbology.h"
#include "platform/ui/scripteddriver.h"
#include "platform/win/registry.h"
#include "tests/autocad/blockpreview/blocklibrarytestfiles.h"
#include "tests/autocad/symbology/symbologytestdrawing.h"
#include "tests/support/testenv.h"

namespace {

using blocktest::Wide;
namespace fs = std::filesystem;

class LibraryBlockLookupTest : public ::testing::Test {
 protected:
  // Block lists and libraries are cached beyond a single test, so they are dropped before each one
  // and again after it, when the temporary files they came from go away.
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    SymbologyBlocks::ClearCaches();
    ClearBlockLibraryCache();
    GetBlockLibraryCache().libraries.clear();
    // The picker's key is removed too, so that nothing kept there carries over between tests. The
    // result is ignored because the key need not exist.
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Normwright\\Host\\Dialogs\\Normwright::AcadSelectBlockDlg");
  }
  nwtest::TempDir dir;
};

TEST_F(LibraryBlockLookupTest, FindsBlocksAndComparesTheirDefinitions) {
  const CString library = Wide(blocktest::WriteLibrary(dir / "Pipes.dxf", {L"VALVE", L"PUMP"}));
  symbologytest::TestDrawing drawing;
  blocktest::AddLineBlock(drawing.database, L"VALVE", 1.0);  // as the library's
  blocktest::AddLineBlock(drawing.database, L"PUMP", 7.0);   // the library's is 2 long
  // The result is 0 for not found, 1 for found and 2 for found with a different definition. Check
  // 0 leaves the comparison out: "PUMP" is 7 long here and 2 in the library, which gives 1
  // unchecked and 2 checked.
  const struct {
    const wchar_t* block;
    CString library;
    int check;
    int result;
  } cases[] = {
      {L"valve", library, 0, 1},
      {L"VALVE", library, 1, 1},
      {L"PUMP", library, 0, 1},
      {L"PUMP", library, 1, 2},
      {L"ELBOW", library, 1, 0},
      {L"VALVE", Wide(dir / "missing.dxf"), 0, 0},
      {L"VALVE", Wide(dir / "Pipes"), 1, 1},  // resolved with its extension
  };
  for (const auto& c : cases)
    EXPECT_EQ(SymbologyBlocks::FindLibraryBlock(c.block, c.library, c.check), c.result)
        << CStringA(c.block).GetString() << " check " << c.check;
}

TEST_F(LibraryBlockLookupTest, ABlockNamedLikeItsLibraryIsTheWholeDrawing) {
  AcDbDatabase library(true, true);
  // The circle goes into the library drawing itself and no block called "VALVE" is defined there;
  // the file name matches it without regard to case.
  drawingfixture::Append(library, new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 2));
  const auto file = dir / "Valve.dxf";
  ASSERT_EQ(library.saveAs(file.wstring().c_str()), Acad::eOk);
  symbologytest::TestDrawing drawing;
  const AcDbObjectId valve = drawingfixture::AddBlock(drawing.database, L"VALVE");
  drawingfixture::Append(valve, new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 2));
  EXPECT_EQ(SymbologyBlocks::FindLibraryBlock(L"VALVE", Wide(file), 0), 1) << "found without listing";
  EXPECT_EQ(SymbologyBlocks::FindLibraryBlock(L"VALVE", Wide(file), 1), 1);
  // One more line makes the block differ from the file's single circle, so the same call that gave
  // 1 now gives 2.
  drawingfixture::Append(valve, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  EXPECT_EQ(SymbologyBlocks::FindLibraryBlock(L"VALVE", Wide(file), 1), 2);
}

TEST_F(LibraryBlockLookupTest, ABlockListIsReadOnceUntilTheCachesAreCleared) {
  const auto file = blocktest::WriteLibrary(dir / "Pipes.dxf", {L"VALVE"});
  symbologytest::TestDrawing drawing;
  EXPECT_EQ(SymbologyBlocks::FindLibraryBlock(L"ELBOW", Wide(file), 0), 0);
  // Rewriting the file adds "ELBOW", but the list read by the first lookup is still used, so the
  // answer stays 0. Code that changes a library has to clear the caches before looking again.
  blocktest::WriteLibrary(file, {L"VALVE", L"ELBOW"});
  EXPECT_EQ(SymbologyBlocks::FindLibraryBlock(L"ELBOW", Wide(file), 0), 0);
  SymbologyBlocks::ClearCaches();
  EXPECT_EQ(SymbologyBlocks::FindLibraryBlock(L"ELBOW", Wide(file), 0), 1);
}

TEST_F(LibraryBlockLookupTest, PickersGiveTheChosenBlockAndTheScales) {
  const CString library = Wide(blocktest::WriteLibrary(dir / "Pipes.dxf", {L"VALVE", L"PUMP"}));
  {
    nw::ui::ScriptedDriver driver({"window 4082", "select 4161 \"VALVE\"", "click IDOK"});
    nw::ui::ScopedUiDriver installed(driver);
    CString block;
    EXPECT_TRUE(PickLibraryBlock(library, block));
    driver.finish();
    EXPECT_EQ(block, CString(L"VALVE"));
  }
  {
    nw::ui::ScriptedDriver driver({"window 4082", "select 4161 \"PUMP\"", "uncheck 4992", "set 4986 \"3\"", "click IDOK"});
    nw::ui::ScopedUiDriver installed(driver);
    CString block;
    // apply goes in as 1 and comes back as 0 through the unchecked box; y takes the typed 3, while
    // z returns with the 2 it went in with.
    int apply = 1;
    double x = 1, y = 1, z = 2;
    EXPECT_TRUE(PickLibraryBlockWithScale(library, block, apply, x, y, z));
    driver.finish();
    EXPECT_EQ(block, CString(L"PUMP"));
    EXPECT_EQ(apply, 0);
    EXPECT_DOUBLE_EQ(y, 3);
    EXPECT_DOUBLE_EQ(z, 2);
  }
  // Nothing to choose, Cancel, or a library that cannot be found: false, the name untouched.
  nwtest::writeText(dir / "broken.dxf", "no drawing\n");
  // Two windows serve three calls: the unreadable file opens a picker without blocks, the second
  // call is cancelled, and the missing file opens no window at all.
  nw::ui::ScriptedDriver driver({"window 4082", "click IDOK", "window 4082", "click IDCANCEL"});
  nw::ui::ScopedUiDriver installed(driver);
  CString block = L"untouched";
  EXPECT_FALSE(PickLibraryBlock(Wide(dir / "broken.dxf"), block));
  EXPECT_FALSE(PickLibraryBlock(library, block));
  EXPECT_FALSE(PickLibraryBlock(Wide(dir / "missing.dxf"), block));
  driver.finish();
  EXPECT_EQ(block, CString(L"untouched"));
}

TEST_F(LibraryBlockLookupTest, AReferenceIsPointedAtABlockOfItsOwnDatabase) {
  symbologytest::TestDrawing working;
  // Both databases hold a "TARGET". A lookup in the working one would succeed as well, but with a
  // record that the reference's own database can't use.
  blocktest::AddLineBlock(working.database, L"TARGET");
  AcDbDatabase other(true, true);
  const AcDbObjectId source = blocktest::AddLineBlock(other, L"SOURCE");
  const AcDbObjectId target = blocktest::AddLineBlock(other, L"TARGET");
  const AcDbObjectId id = drawingfixture::AddReference(other, source, AcGePoint3d(0, 0, 0));
  AcDbBlockReference* reference = nullptr;
  ASSERT_EQ(acdbOpenObject(reference, id, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(SetBlockReferenceBlock(reference, L""), 0);
  EXPECT_EQ(SetBlockReferenceBlock(reference, L"MISSING"), 0);
  EXPECT_EQ(SetBlockReferenceBlock(reference, L"TARGET"), 1);
  EXPECT_EQ(reference->blockTableRecord(), target);
  reference->close();
}

TEST_F(LibraryBlockLookupTest, ApplyingABlockFeatureWithoutABlockAsksThePicker) {
  const CString library = Wide(blocktest::WriteLibrary(dir / "Pipes.dxf", {L"VALVE"}));
  nw::plugin::ConnectSubsystems(nw::plugin::PluginSettings{});
  symbologytest::TestDrawing drawing;
  const AcDbObjectId placeholder = blocktest::AddLineBlock(drawing.database, L"PLACEHOLDER");
  const AcDbObjectId id = drawingfixture::AddReference(drawing.database, placeholder, AcGePoint3d(0, 0, 0));
  FeatureSymbology feature = symbologytest::FeatureOf(drawing.Read(id));
  feature.Check(bAttachLibrary) = 1;
  feature.Check(bCheckCellName) = 0;
  feature.Check(bCheckCellScale) = 0;
  feature.Check(bCheckCellAngle) = 0;
  std::wcsncpy(feature.rec.elm.cell.cCellLibNameA, library.GetString(), 4095);
  // The feature was read from a reference to "PLACEHOLDER". Its cell name is emptied on purpose,
  // since a feature that has a library but no name is what sends the apply to the picker.
  feature.rec.elm.cell.cCellNameA[0] = L'\0';

  // The driver must be installed before ApplyToEntity, because the picker opens and is answered
  // within that call.
  nw::ui::ScriptedDriver driver({"window 4082", "select 4161 \"VALVE\"", "click IDOK"});
  nw::ui::ScopedUiDriver installed(driver);
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForWrite), Acad::eOk);
  Symbology element;
  const int mask = element.ApplyToEntity(&feature, &entity, 1.0, nullptr, nullptr, &drawing.database);
  // Closed before the checks below, which open the same reference for read; that fails while it is
  // open for write.
  entity->close();
  driver.finish();
  nw::plugin::DisconnectSubsystems();
  EXPECT_EQ(mask & 0x100000, 0) << "a block was chosen";
  AcDbBlockReference* reference = nullptr;
  ASSERT_EQ(acdbOpenObject(reference, id, AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecord* block = nullptr;
  ASSERT_EQ(acdbOpenObject(block, reference->blockTableRecord(), AcDb::kForRead), Acad::eOk);
  std::wstring name;
  block->getName(name);
  block->close();
  reference->close();
  // "VALVE" was not in the drawing before, so its definition must have been brought in from the
  // library along with the new reference target.
  EXPECT_EQ(name, L"VALVE");
}

}  // namespace
