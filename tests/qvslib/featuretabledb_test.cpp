// Feature tables in the standards database, on SQLite and on PostgreSQL: round trips with their
// history, failed exports, the version table, the cache decision, dropping and table names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <memory>
#include <optional>

#include "kelnorlib/qzdbwin.h"
#include "platform/ui/scripteddriver.h"
#include "platform/win/codepage.h"
#include "platform/win/filewrite.h"
#include "platform/win/profile.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/base/serverfile.h"
#include "qvslib/src/ftm/dictionarycache.h"
#include "qvslib/src/ftm/featuretabledb.h"
#include "qvslib/src/ftm/featuretabledbversion.h"
#include "tests/qvslib/featuretablefixture.h"
#include "tests/support/pgserver.h"
#include "tests/support/testenv.h"

namespace {

using tabletest::FailingWriter;
namespace fs = std::filesystem;

const CString kTable = L"Wände";

class TableDatabase : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    std::wstring connect;
    if (GetParam() == "sqlite") {
      connect = L"DRIVER=SQLite3;Database=" + (dir.path() / "std.db").wstring();
    } else {
      if (auto reason = nwtest::pgUnavailableReason()) GTEST_SKIP() << *reason;
      connect = nw::fromAnsi(postgres.emplace().odbcConnectString());
    }
    ASSERT_EQ(qzDBWin_attachDatabaseW(connect.c_str()), 0) << nw::toUtf8(ftdb::ErrorText(0x8000).str()) << nw::toUtf8(ftdb::ErrorText(-1).str());
    DictionaryCache().SetFolder(L"", L"");
  }
  void TearDown() override {
    if (!qzDBWin_isConnected()) return;
    qzDBWin_disconnectDatabase();
    DictionaryCache().SetFolder(L"", L"");
  }
  // The table's row count; -1 when it cannot be counted.
  static int Count(const std::wstring& table) {
    CString value;
    if (!ftdb::QueryFirstValue(L"SELECT COUNT(*) FROM " + ftdb::Quoted(table), value)) return -1;
    return static_cast<int>(std::wcstol(value.GetString(), nullptr, 10));
  }
  // The history rows, oldest first: "<Report_Number>|<Action>|<Num_Features>|<Table_Version>".
  static std::vector<std::wstring> History() {
    std::vector<std::wstring> rows;
    ftdb::Query(L"SELECT * FROM " + ftdb::HistoryTable(kTable) + L" ORDER BY " + ftdb::Quoted(L"Report_Number"),
                [&](const FeatureTableRow& row) {
                  rows.push_back(row.values[0].str() + L"|" + row.values[3].str() + L"|" + row.values[4].str() + L"|" +
                                 row.values[5].str());
                  return true;
                });
    return rows;
  }
  // The table as Load gives it, after checking that LoadEach, from the same store, hands over
  // the same rows (placed by Id as they come) and keeps none.
  std::unique_ptr<FeatureTable> Loaded() const {
    const fs::path cacheFile = dir.path() / (nw::toUtf8(kTable.str()) + ".DICT");
    const std::optional<std::string> cached =
        fs::exists(cacheFile) ? std::optional(nwtest::readText(cacheFile)) : std::nullopt;
    FeatureTable reader, placed;
    EXPECT_TRUE(reader.LoadEach(kTable, [&placed](std::unique_ptr<Feature> feature) {
      const int id = feature->Id;
      placed.InsertSorted(id, std::move(feature));
    }));
    EXPECT_TRUE(reader.Features().empty());
    if (cached)
      nwtest::writeText(cacheFile, *cached);
    else
      fs::remove(cacheFile);
    auto table = std::make_unique<FeatureTable>();
    EXPECT_TRUE(table->Load(kTable));
    EXPECT_EQ(tabletest::Snapshot(placed), tabletest::Snapshot(*table));
    EXPECT_EQ(reader.GetDataSourceName(), table->GetDataSourceName());
    for (std::size_t i = 0; i < std::min(placed.Features().size(), table->Features().size()); ++i)
      EXPECT_EQ(std::memcmp(static_cast<const void*>(&placed.Features()[i]->Symbology),
                            static_cast<const void*>(&table->Features()[i]->Symbology), sizeof(FeatureSymbology)),
                0)
          << "row " << i;
    return table;
  }
  static void FillSample(FeatureTable& table) {
    table.SetName(kTable);
    tabletest::FillSample(table);
  }

  nwtest::TempDir dir;
  std::optional<nwtest::PostgresDatabase> postgres;
};

TEST_P(TableDatabase, ExportRoundTripWithHistory) {
  FeatureTable table;
  FillSample(table);
  ASSERT_TRUE(table.ExportToDatabase(L"O'Neil", L"1.0", false));
  EXPECT_EQ(tabletest::Snapshot(*Loaded()), tabletest::SavedSnapshot(table));
  EXPECT_EQ(Count(L"Table_" + kTable.str()), 5);

  table.FindById(2)->Name = L"Zweite Straße";
  ASSERT_TRUE(table.ExportToDatabase(L"O'Neil", L"1.1", true));
  EXPECT_EQ(tabletest::Snapshot(*Loaded()), tabletest::SavedSnapshot(table));
  EXPECT_EQ(History(), (std::vector<std::wstring>{L"1|Export|6|1.0", L"2|Export|6|1.1"}));

  FeatureTableDB reader;
  reader.SetTableName(kTable);
  EXPECT_EQ(reader.GetTableVersion(), CString(L"1.1"));
  EXPECT_FALSE(reader.GetDateText().IsEmpty());
  EXPECT_EQ(reader.CountRows(), 5);
}

TEST_P(TableDatabase, FailedExportKeepsTheOldTableAndHistory) {
  FeatureTable table;
  FillSample(table);
  ASSERT_TRUE(table.ExportToDatabase(L"admin", L"1.0", false));
  ASSERT_TRUE(WriteQvsVersion(L"admin", L"8.30.07", L"AutoCAD"));
  const std::vector<std::wstring> before = tabletest::SavedSnapshot(table);

  table.FindById(4)->Name = L"Lost";
  FeatureTableDB database;
  database.SetHistoryInfo(L"Export", L"admin", L"2.0", 6);
  FailingWriter failing(2);
  {
    nw::ui::ScriptedDriver driver{"msgbox ok \"ERROR: Couldn't export table 'Wände'\""};
    nw::ui::ScopedUiDriver installed(driver);
    EXPECT_FALSE(table.SaveToAll({&database, &failing}));
    driver.finish();
  }
  EXPECT_EQ(tabletest::Snapshot(*Loaded()), before);
  EXPECT_EQ(History(), (std::vector<std::wstring>{L"1|Export|6|1.0"}));

  DictionaryCache().SetFolder(CString((dir.path() / "cache").wstring()), L"Standards");
  FeatureTable cached;
  FillSample(cached);
  cached.FindById(4)->Name = L"Lost";
  fs::remove(dir.path() / "cache");
  {
    nw::ui::ScriptedDriver driver{"msgbox ok \"can not be opened for writing\""};
    nw::ui::ScopedUiDriver installed(driver);
    EXPECT_FALSE(cached.ExportToDatabase(L"admin", L"2.0", false));
    driver.finish();
  }
  DictionaryCache().SetFolder(L"", L"");
  EXPECT_EQ(tabletest::Snapshot(*Loaded()), before);
  EXPECT_EQ(History().size(), 1u);
  EXPECT_EQ(Count(L"QVS_Version"), 1);

  // A name wider than its column: PostgreSQL would refuse it, SQLite keep it; neither is sent it.
  FeatureTable refused;
  FillSample(refused);
  refused.FindById(2)->Name = CString(L'n', 256);
  nw::ui::ScriptedDriver driver{"msgbox ok \"ERROR: Couldn't export table 'Wände'\""};
  nw::ui::ScopedUiDriver installed(driver);
  EXPECT_FALSE(refused.ExportToDatabase(L"admin", L"3.0", false));
  driver.finish();
  EXPECT_EQ(tabletest::Snapshot(*Loaded()), before);
  EXPECT_EQ(History().size(), 1u);
}

TEST_P(TableDatabase, VersionRowsAreNeverDropped) {
  EXPECT_FALSE(ReadQvsVersion(*std::make_unique<QvsVersionInfo>()));
  EXPECT_EQ(GetInstalledVersionText(), CString());
  ASSERT_TRUE(WriteQvsVersion(L"O'Neil", L"8.30.06", L"AutoCAD"));
  ASSERT_TRUE(WriteQvsVersion(L"admin", L"8.30.07", L"AutoCAD"));
  EXPECT_TRUE(QvsVersionTableExists());
  EXPECT_TRUE(CreateQvsVersionTable());
  EXPECT_EQ(Count(L"QVS_Version"), 2);
  QvsVersionInfo info;
  ASSERT_TRUE(ReadQvsVersion(info));
  EXPECT_EQ(info.reportNumber, 2);
  EXPECT_EQ(info.userName, CString(L"admin"));
  EXPECT_EQ(info.platformVersion, CString(L"AutoCAD"));
  EXPECT_GT(info.actionDate, 0);
  EXPECT_EQ(GetInstalledVersionText(), CString(L"8.30.07"));
}

TEST_P(TableDatabase, DropRemovesTheTableItsHistoryStylesAndCache) {
  ASSERT_TRUE(DictionaryCache().SetFolder(CString(dir.path().wstring()), L"Standards"));
  FeatureTable table;
  FillSample(table);
  ASSERT_TRUE(table.ExportToDatabase(L"admin", L"1.0", false));
  for (const wchar_t* prefix : {L"Txtstyles_", L"Mleaderstyles_"})
    ASSERT_EQ(ftdb::Execute(L"CREATE TABLE " + ftdb::Quoted(prefix + kTable.str()) + L" (" + ftdb::Quoted(L"a") + L" INT)"), 0);
  EXPECT_TRUE(fs::exists(dir.path() / (nw::toUtf8(kTable.str()) + ".DICT")));
  EXPECT_TRUE(table.DropFromDatabase());
  for (const wchar_t* prefix : {L"Table_", L"iTable_", L"Txtstyles_", L"Mleaderstyles_"})
    EXPECT_FALSE(ftdb::TableExists(prefix + kTable.str())) << nw::toUtf8(prefix);
  EXPECT_FALSE(fs::exists(dir.path() / (nw::toUtf8(kTable.str()) + ".DICT")));

  nw::ui::ScriptedDriver driver{"msgbox ok \"ERROR: Couldn't drop table 'Wände'\""};
  nw::ui::ScopedUiDriver installed(driver);
  EXPECT_FALSE(table.DropFromDatabase());
  driver.finish();
}

TEST_P(TableDatabase, NamesOutsideTheRuleNeverReachAStatement) {
  for (const wchar_t* name : {L"two words", L"it's", L"abcdefghijklmnopqrstuvwxyz0123456", L"", L"tab\tname"}) {
    FeatureTable table;
    EXPECT_FALSE(table.Load(name)) << nw::toUtf8(name);
    FeatureTableDB writer;
    EXPECT_EQ(writer.Begin(name, 0), kFeatureTableNoName) << nw::toUtf8(name);
    EXPECT_EQ(CreateFeatureTable(name), kFeatureTableNoName);
    EXPECT_EQ(InsertHistoryRow(name, L"Export", L"u", L"d", L"1", 0), kFeatureTableNoName);
  }
}

TEST_P(TableDatabase, SynchronisationHistory) {
  struct Row {
    const wchar_t* action;
    const wchar_t* version;
  };
  const std::vector<Row> rows = {{L"Synchronize with A.dwg, layers,(1)", L"1.0"},
                                 {L"Export", L"2.0"},
                                 {L"Synchronize with  B.dwg , styles,( 2 )", L"2.0"},
                                 {L"Synchronize with C.dwg, layers,(3)", L"V2.0"},
                                 {L"Synchronize with D.dwg, layers", L"2.0"},
                                 {L"Synchronize with E.dwg, layers,(5)", L"v2.0"}};
  for (const Row& row : rows) ASSERT_EQ(InsertHistoryRow(kTable, row.action, L"u", L"Mon Jan 15 10:20:30 2024", row.version, 0), 0);
  FeatureTableDB reader;
  std::vector<std::wstring> found;
  for (const SyncHistoryEntry& entry : reader.GetSyncHistory(kTable))
    found.push_back(entry.name.str() + L"|" + std::to_wstring(entry.number));
  EXPECT_EQ(found, (std::vector<std::wstring>{L"C.dwg|3", L"E.dwg|5"}));
  EXPECT_EQ(History().front().substr(0, 2), L"1|") << "the first row of a new history is number 1";

  const std::vector<std::pair<std::wstring, std::wstring>> parses = {
      {L"Synchronize with  B.dwg , styles,( 2 )", L"B.dwg|2"},
      {L"Synchronize with /jobs/a,(2)/B.dwg, 12/31/2026 19:4:4,(9)", L"/jobs/a,(2)/B.dwg|9"},
      {L"Synchronize with X, y", L"|0"},
      {L"Synchronize with X, y,(7", L"|0"},
      {L"Synchronize, with X,(7)", L"|0"}};
  for (const auto& [action, expected] : parses) {
    const SyncHistoryEntry entry = ParseSyncAction(action);
    EXPECT_EQ(entry.name.str() + L"|" + std::to_wstring(entry.number), expected) << nw::toUtf8(action);
  }
}

TEST_P(TableDatabase, LoadTakesTheCacheOnlyWhenCurrentAndWhole) {
  ASSERT_TRUE(DictionaryCache().SetFolder(CString(dir.path().wstring()), L"Standards"));
  FeatureTable table;
  FillSample(table);
  ASSERT_TRUE(table.ExportToDatabase(L"admin", L"1.0", false));
  FileDictionary probe;
  probe.SetFolder(CString(dir.path().wstring()), L"Standards");
  ASSERT_TRUE(probe.Open(kTable, false));
  const CString cacheDate = probe.GetDateText();
  probe.Close();
  const fs::path cacheFile = dir.path() / (nw::toUtf8(kTable.str()) + ".DICT");

  ASSERT_EQ(ftdb::Execute(L"UPDATE " + ftdb::FeatureTable(kTable) + L" SET " + ftdb::Quoted(L"Description") +
                          L" = 'changed in the database' WHERE " + ftdb::Quoted(L"Id") + L" = 4"),
            0);
  ASSERT_EQ(InsertHistoryRow(kTable, L"Edit", L"admin", cacheDate, L"1.0", 5), 0);
  EXPECT_EQ(Loaded()->FindById(4)->Description, CString(L"changed in the database"))
      << "a cache as new as the history, of a table changed since, is passed over";

  const std::string whole = nwtest::readText(cacheFile);
  nwtest::writeText(cacheFile, whole.substr(0, whole.find("Label")));
  EXPECT_EQ(Loaded()->FindById(4)->Description, CString(L"changed in the database")) << "a short cache is passed over";

  ASSERT_EQ(ftdb::Execute(L"UPDATE " + ftdb::FeatureTable(kTable) + L" SET " + ftdb::Quoted(L"Description") +
                          L" = 'changed again' WHERE " + ftdb::Quoted(L"Id") + L" = 4"),
            0);
  ASSERT_EQ(InsertHistoryRow(kTable, L"Edit", L"admin", L"Fri Dec 31 23:59:59 2100", L"1.0", 5), 0);
  EXPECT_EQ(Loaded()->FindById(4)->Description, CString(L"changed again")) << "a newer history reads the database";
  FeatureTable fromCache;
  ASSERT_TRUE(fromCache.LoadFromDictionaryFile(kTable, false));
  EXPECT_EQ(fromCache.FindById(4)->Description, CString(L"changed again")) << "the load rewrote the cache";

  std::string damaged = nwtest::readText(cacheFile);
  damaged[damaged.find("No description")] = 'n';
  nwtest::writeText(cacheFile, damaged);
  EXPECT_EQ(Loaded()->Features().size(), 5u) << "a damaged cache is passed over without a message";
  nwtest::writeText(cacheFile, tabletest::WithUncheckedHeader(nwtest::readText(cacheFile), "Plotwarden V3 Normwright"));
  EXPECT_EQ(Loaded()->Features().size(), 5u);
  EXPECT_EQ(nwtest::readText(cacheFile).substr(0, 13), "Plotwarden V4") << "an old cache file is replaced";
}

TEST_P(TableDatabase, RowsOfACacheOutOfOrderArePlacedById) {
  ASSERT_TRUE(DictionaryCache().SetFolder(CString(dir.path().wstring()), L"Standards"));
  FeatureTable table;
  FillSample(table);
  ASSERT_TRUE(table.ExportToDatabase(L"admin", L"1.0", false));
  FileDictionary& cache = DictionaryCache();
  ASSERT_EQ(cache.Begin(kTable, 3), 0);
  for (const auto& [id, name] : {std::pair{4, L"Four"}, std::pair{2, L"Two"}, std::pair{4, L"Four again"}})
    ASSERT_EQ(cache.AddFeature(name, L"", 2, id, 0, 3, L"", 0, L"", L"", L"", L"", L"", L"", L""), 0);
  ASSERT_EQ(cache.End(), 0);
  ASSERT_TRUE(cache.WriteStamp(kTable, FeatureTable::StoredFingerprint(kTable))) << "stamped as the stored table's";
  const std::unique_ptr<FeatureTable> loaded = Loaded();
  ASSERT_EQ(loaded->Features().size(), 2u) << "the current cache is read";
  EXPECT_EQ(loaded->Features()[0]->Name, CString(L"Two"));
  EXPECT_EQ(loaded->Features()[1]->Name, CString(L"Four again")) << "a later row displaces one of the same Id";
}

TEST_P(TableDatabase, CacheThatMissedAnExportIsDeleted) {
  ASSERT_TRUE(DictionaryCache().SetFolder(CString(dir.path().wstring()), L"Standards"));
  FeatureTable table;
  FillSample(table);
  ASSERT_TRUE(table.ExportToDatabase(L"admin", L"1.0", false));
  table.FindById(4)->Name = L"Newer";
  nw::WriteFaults::failWriteAt(1, ENOSPC);
  {
    nw::ui::ScriptedDriver driver{"msgbox ok \"can not be written\""};
    nw::ui::ScopedUiDriver installed(driver);
    EXPECT_FALSE(table.ExportToDatabase(L"admin", L"1.1", false));
    driver.finish();
  }
  nw::WriteFaults::reset();
  EXPECT_FALSE(fs::exists(dir.path() / (nw::toUtf8(kTable.str()) + ".DICT")));
  EXPECT_EQ(Loaded()->FindById(4)->Name, CString(L"Newer")) << "the database took the rows before the cache failed";
}

TEST_P(TableDatabase, IconNamesLiveInTheServersIconsFile) {
  fs::create_directories(dir.path() / "server" / "config");
  SetServerFolder(CString((dir.path() / "server").wstring()));
  FeatureTable table;
  FillSample(table);
  ASSERT_TRUE(table.ExportToDatabase(L"admin", L"1.0", false));
  const CString iconsFile((dir.path() / "server" / "config" / "FeatureIcons.ini").wstring());
  const CString section = GetPathTitle(Loaded()->GetDataSourceName()) + L"_" + kTable;
  wchar_t icon[64] = L"";
  GetPrivateProfileStringW(section, L"2", L"", icon, 64, iconsFile);
  EXPECT_EQ(std::wstring(icon), L"wall.bmp");
  WritePrivateProfileStringW(section, L"2", L"door.bmp", iconsFile);
  WritePrivateProfileStringW(section, L"77", L"nobody.bmp", iconsFile);
  EXPECT_EQ(Loaded()->FindById(2)->IconName, CString(L"door.bmp"));
  SetServerFolder(L"");
}

INSTANTIATE_TEST_SUITE_P(Drivers, TableDatabase, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

}  // namespace
