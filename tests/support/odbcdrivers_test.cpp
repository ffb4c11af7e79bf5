// Both ODBC drivers the system uses work through unixODBC here: the SQLite3 driver on a file
// and psqlODBC on the throw-away PostgreSQL server.
#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <locale.h>

#include <string>

#include "tests/support/pgserver.h"
#include "tests/support/testenv.h"

namespace {

std::u16string units(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::string toUtf8(const std::u16string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// One connection through the driver manager, with the W calls and UTF-16 text.
class Connection {
 public:
  explicit Connection(const std::string& connectString) {
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_);
    SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    // The driver manager converts W calls for 8-bit drivers (the SQLite3 driver) with the
    // character set of the locale current when the connection handle is made: make that UTF-8.
    const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    const locale_t previous = uselocale(utf8);
    SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_);
    uselocale(previous);
    freelocale(utf8);
    std::u16string in = units(connectString);
    SQLWCHAR out[1024];
    SQLSMALLINT outLength = 0;
    const SQLRETURN rc = SQLDriverConnectW(dbc_, nullptr, reinterpret_cast<SQLWCHAR*>(in.data()), SQL_NTS, out, 1024,
                                           &outLength, SQL_DRIVER_NOPROMPT);
    connected_ = SQL_SUCCEEDED(rc);
    if (!connected_) error_ = diagnostics(SQL_HANDLE_DBC, dbc_);
  }
  ~Connection() {
    if (connected_) SQLDisconnect(dbc_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    SQLFreeHandle(SQL_HANDLE_ENV, env_);
  }
  bool connected() const { return connected_; }
  const std::string& error() const { return error_; }

  // Runs a statement; returns the first column of the first row (empty when none) or throws.
  // Wide connections use the W calls and UTF-16; narrow ones the A calls and UTF-8, which is
  // what 8-bit drivers such as the SQLite3 driver take.
  std::u16string run(const std::u16string& sql, bool wide) {
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &stmt);
    std::u16string text = sql;
    std::string bytes = toUtf8(sql);
    SQLRETURN rc = wide ? SQLExecDirectW(stmt, reinterpret_cast<SQLWCHAR*>(text.data()), SQL_NTS)
                        : SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(bytes.data()), SQL_NTS);
    std::u16string value;
    if (SQL_SUCCEEDED(rc) && SQL_SUCCEEDED(SQLFetch(stmt))) {
      SQLWCHAR buffer[256] = {};
      SQLLEN length = 0;
      if (SQL_SUCCEEDED(SQLGetData(stmt, 1, SQL_C_WCHAR, buffer, sizeof buffer, &length)) && length > 0)
        value.assign(reinterpret_cast<const char16_t*>(buffer), static_cast<std::size_t>(length) / sizeof(SQLWCHAR));
    }
    const std::string failure = SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA ? "" : diagnostics(SQL_HANDLE_STMT, stmt);
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    if (!failure.empty()) throw std::runtime_error(failure);
    return value;
  }

 private:
  static std::string diagnostics(SQLSMALLINT type, SQLHANDLE handle) {
    SQLCHAR state[6] = {}, message[512] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    SQLGetDiagRecA(type, handle, 1, state, &native, message, sizeof message, &length);
    return std::string(reinterpret_cast<char*>(state)) + " " + reinterpret_cast<char*>(message);
  }

  SQLHENV env_ = SQL_NULL_HENV;
  SQLHDBC dbc_ = SQL_NULL_HDBC;
  bool connected_ = false;
  std::string error_;
};

void roundTrip(const std::string& connectString, bool wide) {
  Connection db(connectString);
  ASSERT_TRUE(db.connected()) << connectString << ": " << db.error();
  const std::u16string text = u"O'Brien \u00e9\u20ac \u4e2d \U0001F600";
  db.run(u"CREATE TABLE \"Probe_T\" (\"ID\" INTEGER, \"Name\" VARCHAR(80))", wide);
  db.run(u"INSERT INTO \"Probe_T\" (\"ID\", \"Name\") VALUES (1, 'O''Brien \u00e9\u20ac \u4e2d \U0001F600')", wide);
  EXPECT_EQ(db.run(u"SELECT \"Name\" FROM \"Probe_T\" WHERE \"ID\" = 1", wide), text);
  db.run(u"DROP TABLE \"Probe_T\"", wide);
  EXPECT_THROW(db.run(u"SELECT \"Name\" FROM \"Probe_T\"", wide), std::runtime_error);
}

TEST(OdbcDrivers, SqliteFileRoundTrip) {
  nwtest::TempDir dir;
  roundTrip("DRIVER=SQLite3;Database=" + (dir / "standards.db").string() + ";", false);
}

TEST(OdbcDrivers, PostgresServerRoundTrip) {
  if (const auto reason = nwtest::pgUnavailableReason()) GTEST_SKIP() << *reason;
  const nwtest::PostgresDatabase database;
  roundTrip(database.odbcConnectString(), true);
  EXPECT_EQ(database.psql("SELECT current_database()"), database.name() + "\n");
  // The server listens on its socket only.
  EXPECT_EQ(database.psql("SHOW listen_addresses"), "\n");
}

}  // namespace
