// The dimension-style self-test command: the drawing's styles make the round trip through the
// store of "TestFT" without a complaint, and the store is left alone while another session
// holds the standards write lock.
#include <gtest/gtest.h>

#include "autocad/standards/dimstyletest.h"
#include "platform/cad/dbmain.h"
#include "platform/ui/scripteddriver.h"
#include "qvslib/src/ftm/dimstyletabledb.h"
#include "tests/autocad/standards/templatesfixture.h"

namespace {

using templatesfixture::StandardsDatabase;

class DimStyleTest : public StandardsDatabase {
 protected:
  void SetUp() override {
    StandardsDatabase::SetUp();
    if (IsSkipped()) return;
    templatesfixture::DropTablesOf(L"TestFT");
    ASSERT_EQ(drawing_.readDwgFile(CorpusCopy("text.dxf").wstring().c_str()), Acad::eOk);
    acdbHostApplicationServices()->setWorkingDatabase(&drawing_);
  }
  static std::size_t StoredStyles() {
    CDimStyleTableDbImpl store;
    std::map<CString, DimStyleRecord> styles;
    if (store.Open(L"TestFT")) store.LoadAll(styles);
    return styles.size();
  }
  AcDbDatabase drawing_{false, true};
};

TEST_P(DimStyleTest, EveryStyleOfTheDrawingComesBackEqual) {
  nw::ui::ScriptedDriver driver{"pick cancel"};  // no "Hi ya!" box may appear
  nw::ui::ScopedUiDriver installed(driver);
  CmdDimStyleTest();
  driver.finish();
  EXPECT_EQ(StoredStyles(), 13u);
}

TEST_P(DimStyleTest, TheStoreIsLeftAloneWhileAnotherSessionRewritesTheStandards) {
  ASSERT_EQ(qzDBWin_processSQLW(L"CREATE TABLE \"QVS_SyncLock\" (\"Lock_Name\" VARCHAR(50), \"Holder\" VARCHAR(255), "
                                L"\"Token\" VARCHAR(255), \"Taken_At\" VARCHAR(30))"),
            0);
  ASSERT_EQ(qzDBWin_processSQLW(L"CREATE UNIQUE INDEX \"QVS_SyncLock_idIndex\" ON \"QVS_SyncLock\" (\"Lock_Name\")"), 0);
  const std::wstring row = L"INSERT INTO \"QVS_SyncLock\" VALUES ('standards', 'bob', 'bob/1/1', '" +
                           std::to_wstring(std::time(nullptr)) + L"')";
  ASSERT_EQ(qzDBWin_processSQLW(row.c_str()), 0);
  testing::internal::CaptureStdout();
  CmdDimStyleTest();
  EXPECT_NE(testing::internal::GetCapturedStdout().find("rewritten by bob"), std::string::npos);
  EXPECT_EQ(StoredStyles(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Backends, DimStyleTest, ::testing::Values("sqlite", "postgresql"), templatesfixture::BackendName);

}  // namespace
