// The login synchronisation with template drawings on SQLite and PostgreSQL: nothing to do,
// unchanged templates, changed ones re-memorised (all tables at once or only the changed one),
// a missing template blocking the run, and the rights and the lock that guard the rewrite.
#include <gtest/gtest.h>

#include <chrono>

#include "autocad/standards/loginsync.h"
#include "autocad/standards/memorise.h"
#include "autocad/standards/standardswritelock.h"
#include "qvslib/src/ftm/featuretabledb.h"
#include "qvslib/src/ftm/layertabledb.h"
#include "tests/autocad/common/drawingfixture.h"
#include "tests/autocad/standards/templatesfixture.h"

namespace {

using templatesfixture::StandardsDatabase;
namespace fs = std::filesystem;

class LoginSync : public StandardsDatabase {
 protected:
  void SetUp() override {
    StandardsDatabase::SetUp();
    if (IsSkipped()) return;
    for (const wchar_t* table : kTables) ASSERT_EQ(CreateFeatureTable(table), 0);
  }
  fs::path Template(const std::string& name, const wchar_t* layer) {
    AcDbDatabase drawing(true, true);
    drawingfixture::AddLayer(drawing, layer, 4);
    const fs::path path = dir_ / name;
    EXPECT_EQ(drawing.saveAs(path.wstring().c_str()), Acad::eOk);
    return path;
  }
  void Memorise(std::vector<CString> tables, const std::vector<fs::path>& paths) {
    std::vector<CString> files;
    for (const fs::path& path : paths) files.push_back(Path(path));
    ASSERT_TRUE(FTE::MemorizeLayersStyles(std::move(tables), &files));
  }
  static void Touch(const fs::path& path) {
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::milliseconds(1500));
  }
  static std::string Sync() {
    testing::internal::CaptureStdout();
    NcadGfxVerifyCurrentDatasourceSyncData();
    return testing::internal::GetCapturedStdout();
  }
  static CString VersionOf(const wchar_t* table) {
    FeatureTableDB history;
    history.SetTableName(table);
    return history.GetTableVersion();
  }
  static bool HasLayer(const wchar_t* table, const wchar_t* name) {
    LayerTableDb store;
    LayerRecord record;
    return store.Open(table) == 0 && store.Find(name, record);
  }
  static bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }
};

TEST_P(LoginSync, TablesNeverMemorisedFromFilesPrintNothing) { EXPECT_EQ(Sync(), ""); }

TEST_P(LoginSync, UnchangedTemplatesAreReportedInStep) {
  Memorise({L"TmplRoads"}, {Template("a.dxf", L"Kerb")});
  EXPECT_EQ(Sync(), "\r\nSynchronization OK. Linetypes/layers/styles are synchronized with their template files.\r\n");
  EXPECT_EQ(VersionOf(L"TmplRoads"), L"0.1");
}

TEST_P(LoginSync, ASharedChangedTemplateIsMemorisedOnceIntoEveryTable) {
  const fs::path shared = Template("shared.dxf", L"Kerb");
  Memorise({L"TmplRoads", L"TmplRivers", L"TmplRails"}, {shared});
  Template("shared.dxf", L"Bank");
  Touch(shared);
  const std::string printed = Sync();
  EXPECT_TRUE(Contains(printed, "Synhronizing linetypes/layers/styles ...")) << printed;
  EXPECT_TRUE(Contains(printed, "Synchronization completed. \r\n")) << printed;
  for (const wchar_t* table : kTables) {
    EXPECT_EQ(VersionOf(table), L"0.2");
    EXPECT_TRUE(HasLayer(table, L"Bank"));
    EXPECT_FALSE(HasLayer(table, L"Kerb")) << "the tables are emptied first";
  }
  EXPECT_TRUE(Contains(Sync(), "Synchronization OK.")) << "the new rows carry the new stamps";
}

TEST_P(LoginSync, OnlyTheTableWhoseTemplateChangedIsMemorised) {
  const fs::path roads = Template("roads.dxf", L"Kerb");
  Memorise({L"TmplRoads"}, {roads});
  Memorise({L"TmplRivers"}, {Template("rivers.dxf", L"Bank")});
  Touch(roads);
  EXPECT_TRUE(Contains(Sync(), "Synchronization completed."));
  EXPECT_EQ(VersionOf(L"TmplRoads"), L"0.2");
  EXPECT_EQ(VersionOf(L"TmplRivers"), L"0.1");
}

TEST_P(LoginSync, AMissingTemplateBlocksTheWholeRun) {
  const fs::path roads = Template("roads.dxf", L"Kerb");
  const fs::path rivers = Template("rivers.dxf", L"Bank");
  Memorise({L"TmplRoads"}, {roads});
  Memorise({L"TmplRivers"}, {rivers});
  Touch(roads);
  fs::remove(rivers);
  const std::string printed = Sync();
  EXPECT_TRUE(Contains(printed, ("Following file are not accessible : \r\n" + rivers.string() + " \r\n").c_str()))
      << printed;
  EXPECT_TRUE(Contains(printed, "Can not complete synchronization process. \r\n"));
  EXPECT_EQ(VersionOf(L"TmplRoads"), L"0.1") << "the changed table is not memorised either";
}

TEST_P(LoginSync, ATemplatePathWithACommaDoesNotBlockLaterLogins) {
  Memorise({L"TmplRoads"}, {Template("roads, north.dxf", L"Kerb")});
  EXPECT_TRUE(Contains(Sync(), "Synchronization OK."));
}

TEST_P(LoginSync, RewritingNeedsTheFeatureTableRight) {
  const fs::path roads = Template("roads.dxf", L"Kerb");
  Memorise({L"TmplRoads"}, {roads});
  Touch(roads);
  GlobalCommands.state.userProfile.privileges = 0;
  EXPECT_TRUE(Contains(Sync(), "only a user with the right to edit feature tables"));
  EXPECT_EQ(VersionOf(L"TmplRoads"), L"0.1");
  GlobalCommands.state.loggedIn = 0;
  GlobalCommands.state.userProfile.privileges = kPrivilegeEditFeatureTables;
  EXPECT_TRUE(Contains(Sync(), "only a user with the right to edit feature tables"));
}

TEST_P(LoginSync, ASecondSessionFindsTheLockTakenAndAStaleLockIsReplaced) {
  const fs::path roads = Template("roads.dxf", L"Kerb");
  Memorise({L"TmplRoads"}, {roads});
  Touch(roads);
  const std::wstring row = L"INSERT INTO \"QVS_SyncLock\" (\"Lock_Name\", \"Holder\", \"Token\", \"Taken_At\") VALUES "
                           L"('standards', 'bob', 'bob/1/1', '";
  ASSERT_EQ(qzDBWin_processSQLW((row + std::to_wstring(std::time(nullptr)) + L"')").c_str()), 0);
  const std::string printed = Sync();
  EXPECT_TRUE(Contains(printed, "The standards are being rewritten by bob.")) << printed;
  EXPECT_EQ(VersionOf(L"TmplRoads"), L"0.1");
  {
    StandardsWriteLock other(L"carl");
    EXPECT_FALSE(other.held());
    EXPECT_EQ(other.otherHolder(), L"bob");
  }

  ASSERT_EQ(qzDBWin_processSQLW(L"DELETE FROM \"QVS_SyncLock\""), 0);
  const long long stale = std::time(nullptr) - kStaleLockSeconds - 60;
  ASSERT_EQ(qzDBWin_processSQLW((row + std::to_wstring(stale) + L"')").c_str()), 0);
  EXPECT_TRUE(Contains(Sync(), "Synchronization completed."));
  EXPECT_EQ(VersionOf(L"TmplRoads"), L"0.2");
  StandardsWriteLock next(L"carl");
  EXPECT_TRUE(next.held()) << "the run released its lock";
}

TEST_P(LoginSync, FeatureTablesAreListedByTheirPrefixWithoutCase) {
  qzDBWin_processSQLW(L"DROP TABLE \"table_tmplcase\"");
  qzDBWin_processSQLW(L"DROP TABLE \"Tables_tmplx\"");
  ASSERT_EQ(qzDBWin_processSQLW(L"CREATE TABLE \"table_tmplcase\" (\"Id\" INT)"), 0);
  ASSERT_EQ(qzDBWin_processSQLW(L"CREATE TABLE \"Tables_tmplx\" (\"Id\" INT)"), 0);
  const std::vector<CString> names = NcadGfxGetCurrentDatasourceTableNames();
  const auto listed = [&](const wchar_t* name) { return std::find(names.begin(), names.end(), CString(name)) != names.end(); };
  EXPECT_TRUE(listed(L"tmplcase"));
  EXPECT_TRUE(listed(L"TmplRoads"));
  EXPECT_FALSE(listed(L"s_tmplx"));
  EXPECT_FALSE(listed(L"Tables_tmplx"));
  qzDBWin_processSQLW(L"DROP TABLE \"table_tmplcase\"");
  qzDBWin_processSQLW(L"DROP TABLE \"Tables_tmplx\"");
}

INSTANTIATE_TEST_SUITE_P(Backends, LoginSync, ::testing::Values("sqlite", "postgresql"), templatesfixture::BackendName);

}  // namespace
