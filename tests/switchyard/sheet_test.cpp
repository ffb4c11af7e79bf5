#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/ui/scripteddriver.h"
#include "switchyard/mappingsheet.h"
#include "switchyard/remapimport.h"
#include "tests/support/testenv.h"

namespace nw::switchyard {
namespace {

namespace fs = std::filesystem;

class SheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = nwtest::sandboxDir() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(folder_);
    setenv("TEMP", folder_.string().c_str(), 1);
    file_ = folder_ / "commands.mapping";
  }
  std::unique_ptr<CCMSheet> makeSheet() {
    return std::make_unique<CCMSheet>(1003, CString(file_.wstring().c_str()), nullptr, 0, tips_, CString());
  }
  INT_PTR run(CCMSheet& sheet, std::initializer_list<std::string> steps) {
    nw::ui::ScriptedDriver driver(steps);
    nw::ui::ScopedUiDriver installed(driver);
    const INT_PTR result = sheet.DoModal();
    driver.finish();
    return result;
  }

  CCMToolTipCtrl tips_;
  fs::path folder_;
  fs::path file_;
};

TEST_F(SheetTest, CancelRightAfterOpeningAsksNothingAndWritesNothing) {
  nwtest::writeText(file_, "[Version]\nVersion = 3\n[Aliases]\nfence = fe\n");
  auto sheet = makeSheet();
  EXPECT_EQ(run(*sheet, {"window 107", "click IDCANCEL"}), IDCANCEL);
  EXPECT_EQ(sheet->page(Section::Aliases).GetValue(L"fence"), CString(L"fe"));
  EXPECT_EQ(nwtest::readText(file_), "[Version]\nVersion = 3\n[Aliases]\nfence = fe\n");
}

TEST_F(SheetTest, InsertOnAnEditPageIsSavedInItsSectionKeepingTheOthers) {
  nwtest::writeText(file_, "[Version]\nVersion = 3\n[Levels]\n1 = A\n");
  auto sheet = makeSheet();
  EXPECT_EQ(run(*sheet, {"window 107", "select 12320 3", "set 504 \"  2  \"", "set 505 \" WALLS \"", "click 508",
                         "set 504 \"   \"", "click 508", "click IDOK"}),
            IDOK);
  EXPECT_EQ(nwtest::readText(file_), "[Version]\nVersion = 3\n[Levels]\n1 = A\n2 = WALLS\n");
  EXPECT_FALSE(fs::exists(folder_ / "_bakcommands.mapping"));
}

TEST_F(SheetTest, ComboPageInsertsTheChosenEntries) {
  auto sheet = makeSheet();
  EXPECT_EQ(run(*sheet, {"window 107", "select 12320 1", "select 506 \"BG\"", "select 507 \"ByLayer\"", "click 508",
                         "click IDOK"}),
            IDOK);
  EXPECT_NE(nwtest::readText(file_).find("[Colors]\nBG = ByLayer\n"), std::string::npos);
}

TEST_F(SheetTest, CancelAfterAChangeAsksAndNoKeepsTheSheetOpen) {
  nwtest::writeText(file_, "[Aliases]\nfence = fe\n");
  auto sheet = makeSheet();
  EXPECT_EQ(run(*sheet, {"window 107", "click 510 0", "click 509", "click IDCANCEL",
                         "msgbox no \"Your changes will be lost\"", "click IDCANCEL", "msgbox yes"}),
            IDCANCEL);
  EXPECT_EQ(nwtest::readText(file_), "[Aliases]\nfence = fe\n");
}

TEST_F(SheetTest, DeletingSeveralRowsAsksWithTheirNumber) {
  nwtest::writeText(file_, "[Aliases]\na = 1\nb = 2\nc = 3\nd = 4\n");
  auto sheet = makeSheet();
  EXPECT_EQ(run(*sheet, {"window 107", "select 510 0 1 2", "click 509", "msgbox yes \"delete 3 items\"",
                         "click IDOK"}),
            IDOK);
  EXPECT_EQ(nwtest::readText(file_), "[Aliases]\nd = 4\n");
}

TEST_F(SheetTest, ImportReachesPagesNeverShownAndIsSaved) {
  const fs::path remap = folder_ / "remap.csv";
  nwtest::writeText(remap, "%section,Levels\nLevel,DWGOutputLayer\n10,WALLS\n%section,CellNames\n"
                           "CellName,V7OutputCellName\nDOOR,arc\n");
  auto sheet = makeSheet();
  ASSERT_TRUE(sheet->ImportRemapTable(CString(remap.wstring().c_str()), kRemapSectioned));
  EXPECT_EQ(sheet->GetLevelsPage().GetValue(L"10"), CString(L"WALLS"));
  EXPECT_EQ(sheet->GetCellsPage().GetValue(L"DOOR"), CString(L"arc"));
  EXPECT_EQ(run(*sheet, {"window 107", "click IDOK"}), IDOK);
  EXPECT_NE(nwtest::readText(file_).find("[Levels]\n10 = WALLS\n"), std::string::npos);
}

TEST_F(SheetTest, TheWindowsFileMenuImportsARemapFile) {
  const fs::path remap = folder_ / "remap.csv";
  nwtest::writeText(remap, "%section,Levels\nLevel,DWGOutputLayer\n12,DOORS\n");
  auto sheet = makeSheet();
  EXPECT_EQ(run(*sheet, {"window 107", "command \"MicroStation v8 Mapping Table\"", "file \"" + remap.string() + "\"",
                         "click IDOK"}),
            IDOK);
  EXPECT_NE(nwtest::readText(file_).find("[Levels]\n12 = DOORS\n"), std::string::npos);
}

TEST_F(SheetTest, V7ImportFromTheMenuRefusesUnknownNames) {
  const fs::path table = folder_ / "levels.tbl";
  nwtest::writeText(table, "WALLS 10\n");
  auto sheet = makeSheet();
  nw::ui::ScriptedDriver driver({"file \"" + table.string() + "\"",
                                 "msgbox ok \"not a recognized MicroStation generated file\""});
  nw::ui::ScopedUiDriver installed(driver);
  EXPECT_FALSE(sheet->ImportRemapFile(TRUE));
  driver.finish();
  EXPECT_TRUE(sheet->GetLevelsPage().map().empty());
}

TEST_F(SheetTest, HelpTextFollowsTheFocusedControl) {
  auto sheet = makeSheet();
  run(*sheet, {"window 107", "select 12320 4", "click 508", "click IDCANCEL", "msgbox yes"});
  EXPECT_EQ(sheet->helpText(), CString(L"Closes the dialog without applying changes."));
  run(*sheet, {"window 107", "select 12320 4", "click 510 0", "click 509", "close", "msgbox yes"});
  EXPECT_EQ(sheet->helpText(), CString(L"Deletes the selected row(s) from the Line Weights mapping list."));
}

// The sheet stands as a property sheet around its page: the page inside the taller tabs' display
// area, the help area between the tab control and the bottom row, nothing over another.
TEST_F(SheetTest, ThePageLiesInsideTheTabControlAboveTheHelpAreaAndTheButtons) {
  auto sheet = makeSheet();
  ASSERT_TRUE(sheet->CreateModeless());
  auto rectOf = [&](int id) {
    RECT rect{};
    sheet->GetDlgItem(id)->GetWindowRect(&rect);
    return rect;
  };
  auto* tabs = dynamic_cast<CTabCtrl*>(sheet->GetDlgItem(CCMSheet::kTabs));
  EXPECT_EQ(tabs->itemHeight(), 26);
  EXPECT_EQ(tabs->minTabWidth(), 60);
  const RECT tab = rectOf(CCMSheet::kTabs);
  RECT display = tab;
  tabs->AdjustRect(FALSE, &display);
  for (const int id : {CCMSheet::kLabel, CCMSheet::kList, CCMSheet::kEditKey, CCMSheet::kEditValue, CCMSheet::kInsert,
                       CCMSheet::kDelete, CCMSheet::kLoadColorTable}) {
    const RECT control = rectOf(id);
    EXPECT_TRUE(control.left >= display.left && control.top >= display.top && control.right <= display.right &&
                control.bottom <= display.bottom)
        << id;
  }
  RECT client{};
  sheet->GetClientRect(&client);
  EXPECT_EQ(client.right, tab.right + tab.left);  // the same margin on either side
  const RECT label = rectOf(CCMSheet::kHelpLabel), help = rectOf(CCMSheet::kHelpEdit), save = rectOf(IDOK);
  EXPECT_GT(label.top, tab.bottom);
  EXPECT_LE(label.bottom, help.top);
  EXPECT_LT(help.bottom, save.top);
  EXPECT_EQ(save.bottom, client.bottom - 4);
  sheet->DestroyWindow();
}

TEST_F(SheetTest, ColumnClicksSortNumbersNumericallyAndReverse) {
  nwtest::writeText(file_, "[Levels]\n2 = b\n10 = a\n9 = c\n");
  auto sheet = makeSheet();
  // Clicking the value column first sorts it descending (the list starts sorted by that column):
  // 9 (c), 2 (b), 10 (a); the key column then sorts 2, 10 and, clicked again, 10, 2. Each time
  // the first row is deleted.
  EXPECT_EQ(run(*sheet, {"window 107", "select 12320 3", "click 510 header 1", "click 510 0", "click 509",
                         "click 510 header 0", "click 510 header 0", "click 510 0", "click 509", "click IDOK"}),
            IDOK);
  EXPECT_EQ(nwtest::readText(file_), "[Levels]\n2 = b\n");
}

TEST_F(SheetTest, AKeyTypedInAnotherCaseReplacesTheEntry) {
  nwtest::writeText(file_, "[Cells]\nDoor = D1\n");
  auto sheet = makeSheet();
  EXPECT_EQ(run(*sheet, {"window 107", "select 12320 2", "set 504 \"door\"", "set 505 \"D2\"", "click 508",
                         "click IDOK"}),
            IDOK);
  EXPECT_EQ(nwtest::readText(file_), "[Cells]\ndoor = D2\n");
  const auto rows = sheet->page(Section::Cells).ListRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].first, CString(L"door"));
}

TEST_F(SheetTest, EnterPressesTheFocusedButtonAndNeverSavesFromAnEdit) {
  auto sheet = makeSheet();
  EXPECT_EQ(run(*sheet, {"window 107", "set 504 \"fence\"", "key 504 RETURN", "key 508 RETURN", "key IDCANCEL RETURN",
                         "msgbox yes"}),
            IDCANCEL);
  EXPECT_EQ(sheet->page(Section::Aliases).map().count(L"fence"), 1u);  // Enter on Insert inserted it
  EXPECT_FALSE(fs::exists(file_));
}

TEST_F(SheetTest, AFailedWriteKeepsTheSheetOpenWithItsEdits) {
  auto sheet = std::make_unique<CCMSheet>(1003, CString((folder_ / "missing" / "commands.mapping").wstring().c_str()),
                                          nullptr, 0, tips_, CString());
  EXPECT_EQ(run(*sheet, {"window 107", "set 504 \"fence\"", "click 508", "click IDOK",
                         "msgbox ok \"could not be saved\"", "click IDCANCEL", "msgbox yes"}),
            IDCANCEL);
  EXPECT_FALSE(sheet->lastError().IsEmpty());
}

TEST_F(SheetTest, SelectingARowOnAComboPagePicksMatchingEntriesOrTheFirst) {
  nwtest::writeText(file_, "[Weights]\nbycell = 12\n");
  auto sheet = makeSheet();
  // The row selects "ByCell" (matched without case) and, 12 being no AutoCAD weight, "ByLayer";
  // Insert then stores the entries' texts in place of the entry.
  EXPECT_EQ(run(*sheet, {"window 107", "select 12320 4", "click 510 0", "click 508", "click IDOK"}), IDOK);
  EXPECT_EQ(nwtest::readText(file_), "[Weights]\nByCell = ByLayer\n");
}

}  // namespace
}  // namespace nw::switchyard
