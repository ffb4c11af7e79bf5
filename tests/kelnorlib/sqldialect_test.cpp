// The SQL dialect: Jet forms turned into each product's, identifiers validated and quoted.
#include <gtest/gtest.h>

#include <stdexcept>

#include "kelnorlib/sqldialect.h"

namespace {

using kn::SqlDialect;

// Checks the SQL text produced for several database products and the names each accepts. A dialect
// is built from the product name, driver file, driver name and reported quote character, and its
// methods then return finished statements or fragments. Values appear as question marks in inserts
// and updates, while names are quoted into the text, so names are validated before quoting. The
// calls are pure text work and need no database.
TEST(SqlDialect, StatementsPerProduct) {
  SqlDialect access = SqlDialect::forDriver(L"ACCESS", L"ODBCJT32.DLL", L"{Microsoft Access Driver (*.mdb)}", L"`");
  SqlDialect postgres = SqlDialect::forDriver(L"PostgreSQL", L"psqlodbcw.so", L"PostgreSQL Unicode", L"\"");
  SqlDialect sqlite = SqlDialect::forDriver(L"SQLite", L"sqlite3odbc.so", L"SQLite3", L"\"");
  struct {
    std::wstring got, want;
  } cases[] = {
      {access.newestRow(L"Table_History", L"Stamp"), L"SELECT TOP 1 * FROM [Table_History] ORDER BY [Stamp] DESC"},
      {postgres.newestRow(L"Table_History", L"Stamp"),
       L"SELECT * FROM \"Table_History\" ORDER BY \"Stamp\" DESC LIMIT 1"},
      {access.probe(L"T"), L"SELECT * FROM [T] WHERE 0"},
      {sqlite.probe(L"T"), L"SELECT * FROM \"T\" WHERE 1=0"},
      {access.longTextType(), L"LONGTEXT"},
      {postgres.longTextType(), L"TEXT"},
      {access.doubleType(), L"DOUBLE"},
      {postgres.doubleType(), L"DOUBLE PRECISION"},
      {postgres.quoteIdentifier(L"Odd\"Name"), L"\"Odd\"\"Name\""},
      {postgres.literal(L"it's"), L"'it''s'"},
      {postgres.insert(L"T", {L"a", L"b"}), L"INSERT INTO \"T\" (\"a\", \"b\") VALUES (?, ?)"},
      {sqlite.update(L"T", {L"v"}, {L"k"}), L"UPDATE \"T\" SET \"v\" = ? WHERE \"k\" = ?"},
      {sqlite.count(L"T"), L"SELECT COUNT(*) FROM \"T\""},
  };
  for (auto& c : cases) EXPECT_EQ(c.got, c.want);
  EXPECT_EQ(access.product(), kn::SqlProduct::Access);
  EXPECT_EQ(postgres.product(), kn::SqlProduct::PostgreSQL);
}

TEST(SqlDialect, RejectsNamesItCannotQuote) {
  SqlDialect access = SqlDialect::forDriver(L"ACCESS", L"", L"Microsoft Access Driver", L"`");
  SqlDialect sqlite = SqlDialect::forDriver(L"SQLite", L"", L"SQLite3", L"\"");
  // Access names go in square brackets although its driver reports a backtick. A closing bracket
  // inside the name is refused, whereas PostgreSQL doubles an inner quote.
  EXPECT_THROW(access.quoteIdentifier(L"a]b"), std::invalid_argument);
  EXPECT_THROW(sqlite.quoteIdentifier(L""), std::invalid_argument);
  EXPECT_THROW(sqlite.quoteIdentifier(L"a\nb"), std::invalid_argument);
  EXPECT_THROW(sqlite.quoteIdentifier(std::wstring(129, L'x')), std::invalid_argument);
  // Blanks and semicolons are allowed, because inside the quotes they are part of the name.
  EXPECT_EQ(sqlite.quoteIdentifier(L"x; DROP TABLE y"), L"\"x; DROP TABLE y\"");
}

// PostgreSQL keeps 63 bytes of a name's UTF-8, so a Cyrillic letter counts twice there.
TEST(SqlDialect, KnowsWhichNamesItsProductKeepsWhole) {
  const SqlDialect postgres = SqlDialect::forDriver(L"PostgreSQL", L"psqlodbcw.so", L"PostgreSQL Unicode", L"\"");
  const SqlDialect sqlite = SqlDialect::forDriver(L"SQLite", L"", L"SQLite3", L"\"");
  const SqlDialect mysql = SqlDialect::forDriver(L"MySQL", L"libmyodbc8w.so", L"MySQL", L"`");
  struct Case {
    std::wstring name;
    bool postgres, sqlite, mysql;
  };
  // One "x" and 31 Cyrillic letters make 1 + 62 = 63 bytes and fit PostgreSQL; a second "x" makes
  // 64 and does not. MySQL counts characters, so 64 fit and 65 do not. SQLite takes 65 but not
  // 129, and a line break is refused by all three.
  for (const Case& c : {Case{std::wstring(63, L'x'), true, true, true}, Case{std::wstring(64, L'x'), false, true, true},
                        Case{std::wstring(65, L'x'), false, true, false},
                        Case{L"x" + std::wstring(31, L'\u0434'), true, true, true},
                        Case{L"xx" + std::wstring(31, L'\u0434'), false, true, true},
                        Case{std::wstring(129, L'x'), false, false, false}, Case{L"a\nb", false, false, false}}) {
    // A failure then shows the length of the name, which tells apart the cases made of repeated
    // letters.
    SCOPED_TRACE(c.name.size());
    EXPECT_EQ(postgres.keepsIdentifierWhole(c.name), c.postgres);
    EXPECT_EQ(sqlite.keepsIdentifierWhole(c.name), c.sqlite);
    EXPECT_EQ(mysql.keepsIdentifierWhole(c.name), c.mysql);
  }
}

}  // namespace
