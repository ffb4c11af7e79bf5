// The database layer against real ODBC drivers: the same cases on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kelnorlib/qzdbutils.h"
#include "kelnorlib/qzdbwin.h"
#include "kelnorlib/sqldialect.h"
#include "platform/win/codepage.h"
#include "platform/win/connectstring.h"
#include "tests/support/pgserver.h"
#include "tests/support/testenv.h"

namespace {

// Runs the qzDBWin and qzDBUtils calls against a live database and checks results, error texts and
// cleanup. SetUp creates a database for the test parameter and attaches to it, the test usually
// builds its rows with createTestTable, and TearDown detaches. The calls take no connection
// handle: they work on one current connection, so a test that attaches elsewhere changes what
// later calls see. Cursors, descriptors and string arrays are released by the test that obtained
// them. The DatabaseConnection tests do without the fixture because they check attaching itself,
// and they manage the connection on their own.
class Database : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "sqlite") {
      dir_ = std::make_unique<nwtest::TempDir>();
      connect_ = L"DRIVER=SQLite3;Database=" + (dir_->path() / "std.db").wstring();
    } else {
      // GTEST_SKIP returns from SetUp at once, so nothing is attached and the test body does not
      // run.
      if (auto reason = nwtest::pgUnavailableReason()) GTEST_SKIP() << *reason;
      connect_ = nw::fromAnsi(postgres_.emplace().odbcConnectString());
    }
    // A failed attach may have recorded its text under either code, so both are printed; a code
    // without a text adds nothing.
    ASSERT_EQ(qzDBWin_attachDatabaseW(connect_.c_str()), 0) << lastError(0x8000) << lastError(-1);
  }
  void TearDown() override {
    // GoogleTest calls TearDown even after a skipped or failed SetUp, and a test may have
    // disconnected by itself, hence the check.
    if (qzDBWin_isConnected()) qzDBWin_disconnectDatabase();
  }
  // The buffer starts empty because an unknown code leaves it as it was; the result is then an
  // empty string.
  static std::wstring lastError(int code) {
    wchar_t text[512] = L"";
    qzDBWin_getErrorTextW(text, code);
    return text;
  }
  // Must return void, since ASSERT_EQ leaves the function without a value.
  void createTestTable() {
    ASSERT_EQ(qzDBWin_processSQLW(L"CREATE TABLE \"Table_Test\" (\"Name\" VARCHAR(50), \"Note\" TEXT, \"Size\" INTEGER)"), 0)
        << lastError(-1);
    // One row each for apostrophes, non-ASCII text and a null. "Size" numbers them 1 to 3, and the
    // tests select and sort by it.
    const wchar_t* rows[][2] = {{L"O'Brien", L"it's"}, {L"Straße", L"Ωmega"}, {L"plain", nullptr}};
    int size = 1;
    for (auto& row : rows) {
      std::wstring sql = L"INSERT INTO \"Table_Test\" (\"Name\", \"Note\", \"Size\") VALUES (";
      // One buffer serves both columns, so the first result is appended to the statement before
      // the second call overwrites it. Even with each character doubled, the longest text here, 7
      // characters, needs only 15 places with its terminator.
      std::vector<wchar_t> escaped(64);
      qzDBWin_escapeStringW(escaped.data(), row[0]);
      sql += L"'" + std::wstring(escaped.data()) + L"', ";
      if (row[1]) {
        qzDBWin_escapeStringW(escaped.data(), row[1]);
        sql += L"'" + std::wstring(escaped.data()) + L"', ";
      } else {
        // NULL goes in without quotes; quoted, it would be stored as a four-letter text.
        sql += L"NULL, ";
      }
      sql += std::to_wstring(size++) + L")";
      ASSERT_EQ(qzDBWin_processSQLW(sql.c_str()), 0) << lastError(-1);
    }
  }

  // These own the database behind connect_: dir_ is set for SQLite only, postgres_ for PostgreSQL
  // only. As members they are destroyed after TearDown, so the database outlives the connection.
  std::unique_ptr<nwtest::TempDir> dir_;
  std::optional<nwtest::PostgresDatabase> postgres_;
  std::wstring connect_;
};

TEST_P(Database, RowsWithApostrophesAndNonAsciiTextRoundTrip) {
  createTestTable();
  int16_t id = 0;
  // Without ORDER BY the database may return the rows in any order, and the comparison below
  // depends on it.
  ASSERT_EQ(qzDBWin_openCursorWithIDT(&id, L"SELECT \"Name\", \"Note\", \"Size\" FROM \"Table_Test\" ORDER BY \"Size\""), 0)
      << lastError(-1);
  SQLDA row{};
  std::vector<std::vector<std::wstring>> got;
  while (qzDBWin_fetchRowByIDW(&row, id)) {
    ASSERT_EQ(row.count, 3);
    EXPECT_EQ(std::wstring(row.namesW[0]), L"Name");
    // The texts are copied into wstrings because the same descriptor is used for each fetch and
    // freed after the loop. The integer arrives as text, and the null as an empty string, not a
    // null pointer.
    got.push_back({row.valuesW[0], row.valuesW[1], row.valuesW[2]});
  }
  qzDBWin_freeSQLDADescriptorW(&row);
  EXPECT_EQ(qzDBWin_closeCursorWithID(id), 1);
  std::vector<std::vector<std::wstring>> want = {
      {L"O'Brien", L"it's", L"1"}, {L"Straße", L"Ωmega", L"2"}, {L"plain", L"", L"3"}};
  EXPECT_EQ(got, want);
  EXPECT_EQ(qzDBUtils_getNumTableRowsW(L"Table_Test"), 3);
  // A missing table gives -1, which cannot be mistaken for the count of an empty one.
  EXPECT_EQ(qzDBUtils_getNumTableRowsW(L"Table_Missing"), -1);
}

TEST_P(Database, NarrowFetchGivesUtf8) {
  createTestTable();
  int16_t id = 0;
  ASSERT_EQ(qzDBWin_openCursorWithIDA(&id, "SELECT \"Name\" FROM \"Table_Test\" WHERE \"Size\" = 2"), 0);
  SQLDA row{};
  ASSERT_EQ(qzDBWin_fetchRowByIDA(&row, id), 1);
  // The literal is split because a hex escape takes in every hex digit that follows: unsplit, the
  // final e would be read as part of \x9F.
  EXPECT_STREQ(row.values[0], "Stra\xC3\x9F" "e");
  EXPECT_EQ(qzDBWin_fetchRowByIDA(&row, id), 0);
  qzDBWin_freeSQLDADescriptorA(&row);
  qzDBWin_closeCursorWithID(id);
}

TEST_P(Database, CursorIdsAreReusedAndLimitedToThree) {
  createTestTable();
  const wchar_t* sql = L"SELECT * FROM \"Table_Test\"";
  int16_t a = 0, b = 0, c = 0, d = 0;
  // In a fresh process the ids are 1 and 2, then 2 and 3; other tests may have counted on.
  ASSERT_EQ(qzDBWin_openCursorWithIDT(&a, sql), 0);
  ASSERT_EQ(qzDBWin_openCursorWithIDT(&b, sql), 0);
  EXPECT_NE(a, b);
  // Reopening overwrites a and b, so the first pair of ids is kept for the comparison. With first
  // = 1 and second = 2, the next two opens must give 2 and 3.
  int16_t first = a, second = b;
  qzDBWin_closeCursorWithID(first);
  qzDBWin_closeCursorWithID(second);
  ASSERT_EQ(qzDBWin_openCursorWithIDT(&a, sql), 0);
  ASSERT_EQ(qzDBWin_openCursorWithIDT(&b, sql), 0);
  EXPECT_EQ(a, second);
  EXPECT_EQ(b, second + 1);
  ASSERT_EQ(qzDBWin_openCursorWithIDT(&c, sql), 0);
  // a, b and c are open, so the fourth open is refused with 0x8000. Closing b makes room, and d
  // then receives the id b had.
  EXPECT_EQ(qzDBWin_openCursorWithIDT(&d, sql), 0x8000);
  EXPECT_EQ(qzDBWin_closeCursorWithID(b), 1);
  EXPECT_EQ(qzDBWin_openCursorWithIDT(&d, sql), 0);
  EXPECT_EQ(d, b);
  EXPECT_EQ(qzDBWin_closeCursorWithID(99), 0);
  // Disconnecting closes every cursor: none of them counts towards the limit afterwards.
  qzDBWin_disconnectDatabase();
  ASSERT_EQ(qzDBWin_attachDatabaseW(connect_.c_str()), 0);
  // a, c and d were still open at the disconnect. If they still counted, the first of these three
  // opens would already be refused.
  int16_t ids[3] = {};
  for (auto& id : ids) EXPECT_EQ(qzDBWin_openCursorWithIDT(&id, sql), 0);
  for (auto id : ids) EXPECT_EQ(qzDBWin_closeCursorWithID(id), 1);
}

TEST_P(Database, EmptyQueryFetchesNothingAndLeavesDescriptor) {
  createTestTable();
  int16_t id = 0;
  ASSERT_EQ(qzDBWin_openCursorWithIDT(&id, L"SELECT * FROM \"Table_Test\" WHERE \"Size\" > 100"), 0);
  SQLDA row{};
  EXPECT_EQ(qzDBWin_fetchRowByIDW(&row, id), 0);
  // With no row fetched, the zeroed descriptor stays as it was, and freeing it in that state must
  // work too.
  EXPECT_EQ(row.count, 0);
  EXPECT_EQ(row.names, nullptr);
  qzDBWin_freeSQLDADescriptorW(&row);
  qzDBWin_closeCursorWithID(id);
}

TEST_P(Database, FailingStatementKeepsDriverTextWithStatement) {
  const wchar_t* bad = L"SELECT FROM nowhere at all";
  int rc = qzDBWin_processSQLW(bad);
  ASSERT_EQ(rc, -1);
  std::wstring text = lastError(-1);
  EXPECT_NE(text.find(L"\nSource SQL statement: 'SELECT FROM nowhere at all'\n"), std::wstring::npos) << text;
  EXPECT_NE(text.find(L"State:"), std::wstring::npos);
  wchar_t message[512];
  wcscpy(message, L"Heading");
  // The same buffer is both heading and destination, so the call must cope with the overlap. No
  // text is recorded for 12345, which leaves just the heading and a line break.
  qzDBWin_getSQLErrorTextW(message, message, nullptr, 12345);
  EXPECT_EQ(std::wstring(message), L"Heading\n");
}

TEST_P(Database, CatalogListsFindsDescribesAndDrops) {
  createTestTable();
  wchar_t** names = nullptr;
  int count = -1;
  // Success is 1 here, while describeTable, readEntireTable and dropTable report it as 0.
  ASSERT_EQ(qzDBWin_describeDatabaseW(&names, &count), 1);
  bool listed = false;
  for (int i = 0; i < count; ++i) listed = listed || std::wstring(names[i]) == L"Table_Test";
  qzDBWin_freeStringsArrayW(names, count);
  EXPECT_TRUE(listed);
  // The lookup ignores case: table_test finds Table_Test.
  EXPECT_EQ(qzDBWin_findTableW(L"table_test"), 1);
  EXPECT_EQ(qzDBWin_findTableW(L"Table_None"), 0);
  EXPECT_EQ(qzDBWin_findTableW(L""), 0);

  SQLDA description{};
  ASSERT_EQ(qzDBWin_describeTableW(&description, L"Table_Test"), 0);
  ASSERT_EQ(description.count, 3);
  EXPECT_EQ(std::wstring(description.namesW[2]), L"Size");
  qzDBWin_freeSQLDADescriptorW(&description);

  SQLDA* rows = nullptr;
  int rowCount = 0;
  wchar_t error[1024] = L"";
  ASSERT_EQ(qzDBWin_readEntireTable(L"Table_Test", &rows, &rowCount, error), 0) << error;
  ASSERT_EQ(rowCount, 3);
  // The rows are written from the descriptors just read, so they may be freed only afterwards.
  ASSERT_EQ(qzDBWin_writeEntireTable(L"Table_Copy", rows, rowCount, nullptr, error), 0) << error;
  EXPECT_EQ(qzDBWin_freeEntireTable(rows, rowCount), 0);
  EXPECT_EQ(qzDBUtils_getNumTableRowsW(L"Table_Copy"), 3);

  int16_t id = 0;
  // Reading the apostrophe back shows that writing the copy escaped its values.
  ASSERT_EQ(qzDBWin_openCursorWithIDT(&id, L"SELECT \"Name\" FROM \"Table_Copy\" WHERE \"Size\" = 1"), 0);
  SQLDA row{};
  ASSERT_EQ(qzDBWin_fetchRowByIDW(&row, id), 1);
  EXPECT_EQ(std::wstring(row.valuesW[0]), L"O'Brien");
  qzDBWin_freeSQLDADescriptorW(&row);
  qzDBWin_closeCursorWithID(id);

  EXPECT_EQ(qzDBWin_dropTableW(L"Table_Copy", error), 0) << error;
  EXPECT_EQ(qzDBWin_findTableW(L"Table_Copy"), 0);
  EXPECT_NE(qzDBWin_dropTableW(L"Table_Copy", error), 0);
  EXPECT_NE(std::wstring(error).find(L"Couldn't drop table 'Table_Copy'"), std::wstring::npos) << error;
}

TEST_P(Database, HostileTableNamesAreQuotedNotExecuted) {
  createTestTable();
  // A name that would end the statement and drop the table if it were pasted in.
  EXPECT_EQ(qzDBUtils_getNumTableRowsW(L"Table_Test; DROP TABLE \"Table_Test\"; --"), -1);
  // The return value alone would not show whether the embedded DROP ran; finding the table still
  // there does.
  EXPECT_EQ(qzDBWin_findTableW(L"Table_Test"), 1);
  wchar_t error[1024] = L"";
  EXPECT_NE(qzDBWin_dropTableW(L"Table_Test\x01", error), 0);
  EXPECT_EQ(qzDBWin_findTableW(L"Table_Test"), 1);
}

TEST_P(Database, CopyWithinDatabase) {
  createTestTable();
  char error[1024] = "";
  // The destination comes first here, whereas qzDBWin_copyTableExtW takes the source first.
  ASSERT_EQ(qzDBWin_copyTable("Table_Dest", "Table_Test", nullptr, error), 0) << error;
  EXPECT_EQ(qzDBUtils_getNumTableRowsW(L"Table_Dest"), 3);
  wchar_t werror[1024];
  qzDBWin_dropTableW(L"Table_Dest", werror);
}

// The parameter also becomes the test name's suffix, so it may hold only letters, digits and
// underscores. SetUp treats any value other than "sqlite" as PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Drivers, Database, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

TEST(DatabaseConnection, FailedAttachRecordsTextWithoutPassword) {
  nwtest::TempDir dir;
  std::wstring connect = L"DRIVER=NoSuchDriver;UID=me;PWD=secret";
  int rc = qzDBWin_attachDatabaseW(connect.c_str());
  EXPECT_EQ(rc, -1);
  EXPECT_EQ(qzDBWin_isConnected(), 0);
  // The filler text shows whether a call wrote to the buffer: a known code replaces it, while 4242
  // must leave it alone.
  wchar_t text[512] = L"untouched";
  EXPECT_EQ(qzDBWin_getErrorTextW(text, rc), 1);
  EXPECT_EQ(std::wstring(text).find(L"secret"), std::wstring::npos);
  wchar_t other[512] = L"untouched";
  EXPECT_EQ(qzDBWin_getErrorTextW(other, 4242), 0);
  EXPECT_EQ(std::wstring(other), L"untouched");
  char driver[256];
  EXPECT_EQ(qzDBWin_getDriverName(driver), 0x8000);
}

TEST(DatabaseConnection, AttachParsesDriverAndReattachCloses) {
  nwtest::TempDir dir;
  std::wstring connect = L"DRIVER=SQLite3;Database=" + (dir.path() / "a.db").wstring();
  ASSERT_EQ(qzDBWin_attachDatabaseW(connect.c_str()), 0);
  char driver[256] = "";
  EXPECT_EQ(qzDBWin_getDriverName(driver), 0);
  EXPECT_STREQ(driver, "SQLite3");
  EXPECT_EQ(qzDBWin_driverIsOracle(), 0);
  EXPECT_EQ(kn::activeSqlDialect().product(), kn::SqlProduct::SQLite);
  wchar_t given[256] = L"";
  EXPECT_EQ(qzDBWin_getActiveDatabaseW(given, nullptr), 1);
  EXPECT_EQ(std::wstring(given), connect);
  // A failed attach does not fall back to the earlier connection: that one is closed first, so
  // nothing is attached afterwards and no disconnect is needed.
  EXPECT_EQ(qzDBWin_attachDatabaseW(L"DRIVER=NoSuchDriver"), -1);
  EXPECT_EQ(qzDBWin_isConnected(), 0);
  EXPECT_EQ(qzDBWin_getActiveDatabaseW(given, nullptr), 0);
}

TEST(DatabaseConnection, CopyBetweenDatabasesKeepsCallersConnection) {
  nwtest::TempDir dir;
  std::wstring source = L"DRIVER=SQLite3;Database=" + (dir.path() / "s.db").wstring();
  std::wstring target = L"DRIVER=SQLite3;Database=" + (dir.path() / "t.db").wstring();
  ASSERT_EQ(qzDBWin_attachDatabaseW(target.c_str()), 0);
  // The target already has a Table_A with another column, so finding "Name" there later proves
  // that the copy replaced the table instead of adding to it.
  ASSERT_EQ(qzDBWin_processSQLW(L"CREATE TABLE \"Table_A\" (\"Old\" INTEGER)"), 0);
  ASSERT_EQ(qzDBWin_attachDatabaseW(source.c_str()), 0);
  ASSERT_EQ(qzDBWin_processSQLW(L"CREATE TABLE \"Table_A\" (\"Name\" VARCHAR(20))"), 0);
  ASSERT_EQ(qzDBWin_processSQLW(L"INSERT INTO \"Table_A\" VALUES ('it''s')"), 0);
  wchar_t error[1024] = L"";
  ASSERT_EQ(qzDBWin_copyTableExtW(source.c_str(), L"Table_A", target.c_str(), L"Table_A", nullptr, error), 0) << error;
  wchar_t given[256];
  qzDBWin_getActiveDatabaseW(given, nullptr);
  EXPECT_EQ(std::wstring(given), source);  // the caller's connection is back
  ASSERT_EQ(qzDBWin_attachDatabaseW(target.c_str()), 0);
  SQLDA description{};
  ASSERT_EQ(qzDBWin_describeTableW(&description, L"Table_A"), 0);
  EXPECT_EQ(std::wstring(description.namesW[0]), L"Name");
  // Describing a table also fills in the values of its first row.
  EXPECT_EQ(std::wstring(description.valuesW[0]), L"it's");
  qzDBWin_freeSQLDADescriptorW(&description);

  // A destination that cannot be attached: its password never shows in the message.
  std::wstring secret = L"DRIVER=NoSuchDriver;UID=me;PWD={se;cret}";
  EXPECT_NE(qzDBWin_copyTableExtW(source.c_str(), L"Table_A", secret.c_str(), L"Table_A", nullptr, error), 0);
  EXPECT_EQ(std::wstring(error).find(L"se;cret"), std::wstring::npos) << error;
  EXPECT_NE(std::wstring(error).find(L"PWD=***"), std::wstring::npos) << error;
  qzDBWin_disconnectDatabase();
}

TEST(DatabaseConnection, CreateTableFromDescriptor) {
  nwtest::TempDir dir;
  std::wstring connect = L"DRIVER=SQLite3;Database=" + (dir.path() / "c.db").wstring();
  ASSERT_EQ(qzDBWin_attachDatabaseW(connect.c_str()), 0);
  SQLDA columns{};
  // The count is set before the allocation, which learns the number of columns only from the
  // descriptor.
  columns.count = 4;
  ASSERT_NE(qzDBWin_allocateSQLDW(&columns), nullptr);
  const wchar_t* names[] = {L"X", L"A", L"B", L"C"};
  int16_t types[] = {-11, 12, -1, 4}, sizes[] = {16, 50, -1, 10}, nulls[] = {1, 1, 1, 0};
  for (int i = 0; i < 4; ++i) {
    // Each name gets its own heap block with room for the terminator, so that no literal is in the
    // descriptor when it is freed.
    columns.namesW[i] = static_cast<wchar_t*>(malloc((wcslen(names[i]) + 1) * sizeof(wchar_t)));
    wcscpy(columns.namesW[i], names[i]);
    columns.types[i] = types[i];
    columns.precisions[i] = sizes[i];
    columns.nullabilities[i] = nulls[i];
  }
  wchar_t error[1024] = L"";
  ASSERT_EQ(qzDBWin_createTableFromSqlData(L"T", &columns, nullptr, error), 0) << error;
  qzDBWin_freeSQLDADescriptorW(&columns);
  SQLDA description{};
  ASSERT_EQ(qzDBWin_describeTableW(&description, L"T"), 0);
  ASSERT_EQ(description.count, 3);  // the GUID column has no definition and is left out
  // X is left out, so A moves up from index 1 to 0.
  EXPECT_EQ(std::wstring(description.namesW[0]), L"A");
  qzDBWin_freeSQLDADescriptorW(&description);
  EXPECT_NE(qzDBWin_processSQLW(L"INSERT INTO \"T\" (\"A\") VALUES ('x')"), 0);  // C is NOT NULL
  // A model that cannot be described is a failure, never a created table.
  EXPECT_NE(qzDBWin_createTableW(L"U", L"NoSuchTable", nullptr, error), 0);
  EXPECT_EQ(qzDBWin_findTableW(L"U"), 0);
  qzDBWin_disconnectDatabase();
}

// A file DSN named with ';' and a brace is reached through its braced name, as the driver
// manager reads a connect string.
TEST(DatabaseConnection, FileDsnConnectString) {
  for (const char* name : {"std.dsn", "s;t}d.dsn"}) {
    SCOPED_TRACE(name);
    nwtest::TempDir dir;
    std::string dsn = (dir.path() / name).string();
    nwtest::writeText(dsn, "[ODBC]\nDRIVER=SQLite3\nDatabase=" + (dir.path() / "f.db").string() + "\n");
    // In a connect string a bare ';' would end the path early, so the name goes through
    // connectValueText first.
    std::wstring connect = L"FILEDSN=" + nw::connectValueText(nw::fromAnsi(dsn)) + L";";
    ASSERT_EQ(qzDBWin_attachDatabaseW(connect.c_str()), 0);
    // SQLite may not create the file until something is written, so the table is needed for the
    // check below. The file's existence shows that the Database entry was read from the DSN.
    EXPECT_EQ(qzDBWin_processSQLW(L"CREATE TABLE t (a INTEGER)"), 0);
    qzDBWin_disconnectDatabase();
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "f.db"));
  }
}

}  // namespace
