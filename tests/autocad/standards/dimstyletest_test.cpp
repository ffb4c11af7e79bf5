// The dimension-style self-test command: the drawing's styles make the round trip through the
// store of "TestFT" without a complaint, and the store is left alone while another session
// holds the standards write lock.
#include <gtest/gtest.h>

#include "autocad/standards/dimstyletest.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbmain.h"
#include "platform/cad/dbsymtb.h"
#include "platform/ui/scripteddriver.h"
#include "qvslib/src/ftm/dimstyletabledb.h"
#include "tests/autocad/standards/templatesfixture.h"

namespace {

using templatesfixture::StandardsDatabase;

// Runs the self-test command on a loaded drawing against a standards database and then inspects
// what it left in the "TestFT" store and in the drawing. The fixture makes that drawing the
// working one, since the command takes no arguments. Picks and message boxes are answered by a
// script where the command gets that far. The last test plants a lock row first and expects the
// command to stop before it stores anything.
class DimStyleTest : public StandardsDatabase {
 protected:
  void SetUp() override {
    StandardsDatabase::SetUp();
    // A skip in the base SetUp ends only that function, so it has to be tested here before the
    // drawing is loaded.
    if (IsSkipped()) return;
    ASSERT_EQ(drawing_.readDwgFile(CorpusCopy("text.dxf").wstring().c_str()), Acad::eOk);
    acdbHostApplicationServices()->setWorkingDatabase(&drawing_);
  }
  // A store that cannot be opened also counts as 0 styles, so a zero alone does not tell an empty
  // store from an absent one.
  static std::size_t StoredStyles() {
    CDimStyleTableDbImpl store;
    std::map<CString, DimStyleRecord> styles;
    if (store.Open(L"TestFT")) store.LoadAll(styles);
    return styles.size();
  }
  // Built without default contents, because readDwgFile is to fill it.
  AcDbDatabase drawing_{false, true};
};

TEST_P(DimStyleTest, EveryStyleOfTheDrawingComesBackEqual) {
  nw::ui::ScriptedDriver driver{"pick cancel"};  // no "Hi ya!" box may appear
  nw::ui::ScopedUiDriver installed(driver);
  CmdDimStyleTest();
  driver.finish();
  EXPECT_EQ(StoredStyles(), 13u);
}

// A picked dimension gets the "Standard" style and its values: the overrides it had go.
TEST_P(DimStyleTest, PickedDimensionTakesTheStandardStyleAndItsData) {
  AcDbObjectId other, dimensionId;
  {
    AcDbDimStyleTable* table = nullptr;
    ASSERT_EQ(drawing_.getDimStyleTable(table, AcDb::kForWrite), Acad::eOk);
    auto* record = new AcDbDimStyleTableRecord;
    record->setName(L"PICKED");
    // Three text heights are in play: 9 in this style, 7 as the dimension's own override, and the
    // value of "Standard". The command must end with the last, so a leftover of either of the
    // others would show.
    record->setDimtxt(9);
    ASSERT_EQ(table->add(other, record), Acad::eOk);
    record->close();
    table->close();
    auto* dimension = new AcDbRotatedDimension;
    dimension->setXLine1Point(AcGePoint3d(0, 0, 0));
    dimension->setXLine2Point(AcGePoint3d(10, 0, 0));
    dimension->setDimLinePoint(AcGePoint3d(10, 5, 0));
    ASSERT_EQ(dimension->setDimensionStyle(other), Acad::eOk);
    ASSERT_EQ(dimension->setDimtxt(7), Acad::eOk);
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, drawing_.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    // From here the drawing owns the dimension; it is closed, not deleted.
    ASSERT_EQ(space->appendAcDbEntity(dimensionId, dimension), Acad::eOk);
    dimension->close();
    space->close();
  }
  // A handle is written in hexadecimal digits, so narrowing it character by character loses
  // nothing.
  const std::wstring handle = dimensionId.handle().text();
  nw::ui::ScriptedDriver driver{"pick " + std::string(handle.begin(), handle.end()), "msgbox ok \"Hi ya2!\"",
                                "pick cancel"};
  nw::ui::ScopedUiDriver installed(driver);
  CmdDimStyleTest();
  driver.finish();
  AcDbDimension* dimension = nullptr;
  ASSERT_EQ(acdbOpenObject(dimension, dimensionId, AcDb::kForRead), Acad::eOk);
  AcDbDimStyleTableRecord* standard = nullptr;
  ASSERT_EQ(acdbOpenObject(standard, dimension->dimensionStyle(), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(standard->name(), L"Standard");
  EXPECT_DOUBLE_EQ(dimension->dimtxt(), standard->dimtxt());
  standard->close();
  // Dimension overrides are kept as extended data under "ACAD". None left means the override of 7
  // was removed, not merely hidden by an equal value.
  EXPECT_EQ(dimension->xData(L"ACAD"), nullptr);
  dimension->close();
}

TEST_P(DimStyleTest, TheStoreIsLeftAloneWhileAnotherSessionRewritesTheStandards) {
  // The lock table is made by hand, so that a row of another holder can be in place before the
  // command runs.
  ASSERT_EQ(qzDBWin_processSQLW(L"CREATE TABLE \"QVS_SyncLock\" (\"Lock_Name\" VARCHAR(50), \"Holder\" VARCHAR(255), "
                                L"\"Token\" VARCHAR(255), \"Taken_At\" VARCHAR(30))"),
            0);
  ASSERT_EQ(qzDBWin_processSQLW(L"CREATE UNIQUE INDEX \"QVS_SyncLock_idIndex\" ON \"QVS_SyncLock\" (\"Lock_Name\")"), 0);
  // The time is the current one in seconds, written as text, so the lock appears to have just been
  // taken.
  const std::wstring row = L"INSERT INTO \"QVS_SyncLock\" VALUES ('standards', 'bob', 'bob/1/1', '" +
                           std::to_wstring(std::time(nullptr)) + L"')";
  ASSERT_EQ(qzDBWin_processSQLW(row.c_str()), 0);
  testing::internal::CaptureStdout();
  CmdDimStyleTest();
  EXPECT_NE(testing::internal::GetCapturedStdout().find("rewritten by bob"), std::string::npos);
  // The message alone would not prove that the store was spared; this count does.
  EXPECT_EQ(StoredStyles(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Backends, DimStyleTest, ::testing::Values("sqlite", "postgresql"), templatesfixture::BackendName);

}  // namespace
