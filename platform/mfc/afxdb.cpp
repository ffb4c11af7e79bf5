/*
 * Runs SQL over ODBC behind CDatabase, CRecordset and CDBException. OpenEx completes the connect
 * string, connects, then probes whether wide text survives the driver; the answer steers
 * ExecDirect, through which ExecuteSQLBound and CRecordset::Open send their SQL, and the way
 * column names are read. A recordset works on the connection of the database it was given, so that
 * database has to stay open while rows are read. Open already fetches the first row; callers then
 * test for the end, read fields and call MoveNext. ODBC failures that pass through check become
 * exceptions carrying the handle's diagnostics.
 */
#include "platform/mfc/afxdb.h"

#include <sql.h>
#include <sqlext.h>

#include <odbcinst.h>
#include <unistd.h>

#include <algorithm>
#include <cwctype>
#include <filesystem>

#include "platform/win/codepage.h"
#include "platform/win/connectstring.h"
#include "platform/win/filewrite.h"

namespace nw::odbc {

// The sqlw cast and the unit counts handed to the driver manager rest on this equality; with a
// 4-byte SQLWCHAR the buffers would be misread.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC's SQLWCHAR is UTF-16");

std::u16string toSqlW(const std::wstring& text) { return nw::toUtf16(text); }

// Callers clamp a count reported by the driver to their buffer first, because a truncated result
// reports its full length.
std::wstring fromSqlW(const char16_t* text, std::size_t units) { return nw::fromUtf16(std::u16string_view(text, units)); }

// SQL_NO_DATA passes because it is an ordinary outcome: fetch reads it as the end of the rows, and
// ODBC 3 also returns it for an UPDATE or DELETE that touched no row. The handle is the one
// holding the diagnostics, which after a failed allocation is the parent and not the new handle.
void check(short rc, short handleType, OdbcHandle handle) {
  if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO && rc != SQL_NO_DATA)
    throw CDBException::fromHandle(rc, handleType, handle);
}

}  // namespace nw::odbc

using nw::odbc::check;

namespace {
SQLWCHAR* sqlw(char16_t* text) { return reinterpret_cast<SQLWCHAR*>(text); }
}  // namespace

using nw::odbc::fromSqlW;
using nw::odbc::toSqlW;

namespace {

std::string narrowForWhat(const std::wstring& text) { return nw::toUtf8(text); }

// "FILEDSN=path" parts are expanded through the installer's file-DSN reader, so the driver
// gets the keys of the file, as the Windows driver manager does.
std::wstring expandFileDsn(const std::wstring& connect) {
  std::wstring out;
  for (const std::wstring_view part : nw::connectParts(connect)) {
    // Without '=' in the part, find gives npos and the whole part becomes the key.
    std::wstring key(part.substr(0, part.find(L'=')));
    for (auto& c : key) c = static_cast<wchar_t>(std::towupper(c));
    const std::wstring file = nw::connectPartValue(part);
    if (key == L"FILEDSN" && !file.empty()) {
      std::string path = nw::fileNameBytes(file);
      // The installer's reader would wait on a FIFO for ever: only a regular file is read.
      nw::FileStatus readable;
      // The descriptor serves just this check and is closed at once; SQLReadFileDSN opens the file
      // again by its path.
      if (const int fd = nw::openForReading(path, readable); fd >= 0) ::close(fd);
      if (!readable)
        throw CDBException(SQL_ERROR, L"The file data source cannot be read: " + nw::fromAnsi(readable.message) + L"\n",
                           L"State:IM002,Native:0,Origin:[FileDSN]");
      char keys[4096] = {};
      if (SQLReadFileDSN(path.c_str(), "ODBC", nullptr, keys, sizeof keys, nullptr)) {
        // The reader lists "KEY=value" entries separated by ';'.
        if (!out.empty() && out.back() != L';') out += L';';
        out += nw::fromAnsi(keys);
      } else {
        throw CDBException(SQL_ERROR, L"The file data source '" + nw::shownInput(file) + L"' cannot be read.\n",
                           L"State:IM002,Native:0,Origin:[FileDSN]");
      }
    } else if (!part.empty()) {
      // Other parts, and a FILEDSN with an empty path, are copied unchanged and in order. The
      // separator is added only where it is lacking, since a file's key list may itself end in
      // ';': A=1, then a file giving "B=2;", then C=3 becomes A=1;B=2;C=3.
      if (!out.empty() && out.back() != L';') out += L';';
      out += part;
    }
  }
  return out;
}

// The connect string's value of `key` (upper case), or empty.
std::wstring connectValue(const std::wstring& connect, const std::wstring& key) {
  for (const std::wstring_view part : nw::connectParts(connect)) {
    const std::size_t equals = part.find(L'=');
    std::wstring name(part.substr(0, equals));
    for (auto& c : name) c = static_cast<wchar_t>(std::towupper(c));
    // The first match wins, and a bare word without '=' does not count as a key.
    if (equals != std::wstring_view::npos && name == key) return nw::connectPartValue(part);
  }
  return {};
}

// A value of the DSN's entry in odbc.ini, or empty.
std::wstring dataSourceValue(const std::wstring& dsn, const char* key) {
  if (dsn.empty()) return {};
  char value[1024] = {};
  // The empty default makes a missing section or key read as empty, so callers cannot tell it from
  // a blank value.
  SQLGetPrivateProfileString(nw::toUtf8(dsn).c_str(), key, "", value, sizeof value, "odbc.ini");
  return nw::fromAnsi(value);
}

// Matches a driver's name as well as its library path, in either case: "SQLite3" and
// "libsqlite3odbc.so" both count.
bool namesSqlite(std::wstring driver) {
  for (auto& c : driver) c = static_cast<wchar_t>(std::towlower(c));
  return driver.find(L"sqlite") != std::wstring::npos;
}

// The SQLite driver makes a database file that is missing and waits up to 100 s for a busy one.
// With `existingOnly` a missing database is refused with its name and never made; a busy
// database is retried for the data source's own Timeout (milliseconds), else for a few seconds.
// `sqlite` tells whether the rules applied.
std::wstring withSqliteRules(const std::wstring& connect, bool existingOnly, bool& sqlite) {
  const std::wstring dsn = connectValue(connect, L"DSN");
  std::wstring driver = connectValue(connect, L"DRIVER");
  // A driver named in the connect string wins; the DSN's entry is consulted only without one.
  if (driver.empty()) driver = dataSourceValue(dsn, "Driver");
  sqlite = namesSqlite(driver);
  if (!sqlite) return connect;
  std::wstring ruled = connect;
  // Appends with exactly one separator, so DSN=x becomes DSN=x;NoCreat=1 and the next addition
  // follows after another ';'.
  const auto add = [&ruled](const std::wstring& part) {
    ruled += (ruled.empty() || ruled.back() == L';' ? L"" : L";") + part;
  };
  if (existingOnly) {
    std::wstring database = connectValue(connect, L"DATABASE");
    if (database.empty()) database = dataSourceValue(dsn, "Database");
    std::error_code ec;
    // The error-code overload does not throw, so a path that cannot be examined counts as missing.
    // With no database name known, the check is skipped and NoCreat is still added.
    if (!database.empty() && !std::filesystem::exists(std::filesystem::path(nw::toUtf8(database)), ec))
      throw CDBException(SQL_ERROR, L"The database file '" + database + L"' does not exist.\n",
                         L"State:08001,Native:0,Origin:[SQLite]");
    add(L"NoCreat=1");
  }
  if (connectValue(connect, L"TIMEOUT").empty() && dataSourceValue(dsn, "Timeout").empty())
    add(L"Timeout=" + std::to_wstring(CDatabase::kSqliteBusyTimeoutMs));
  return ruled;
}

}  // namespace

// The base class is initialised first, so the text is narrowed for what() before it is moved into
// m_strError.
CDBException::CDBException(short code, std::wstring error, std::wstring stateNativeOrigin)
    : std::runtime_error(narrowForWhat(error)),
      m_nRetCode(code),
      m_strError(std::move(error)),
      m_strStateNativeOrigin(std::move(stateNativeOrigin)) {}

// Collects the diagnostic records of the handle, numbered from 1, until no further one is
// returned. It must run before the handle is freed or used in another ODBC call, as both discard
// the records. A null handle skips the loop and gives the generic message with an empty state.
CDBException CDBException::fromHandle(short code, short handleType, OdbcHandle handle) {
  std::wstring error, state;
  for (SQLSMALLINT record = 1; handle != SQL_NULL_HANDLE; ++record) {
    char16_t sqlState[6] = {};
    SQLINTEGER native = 0;
    char16_t message[SQL_MAX_MESSAGE_LENGTH + 1] = {};
    SQLSMALLINT length = 0;
    SQLRETURN rc = SQLGetDiagRecW(handleType, handle, record, sqlw(sqlState), &native, sqlw(message),
                                  SQL_MAX_MESSAGE_LENGTH, &length);
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) break;
    std::size_t units = std::min<std::size_t>(static_cast<std::size_t>(std::max<SQLSMALLINT>(length, 0)),
                                              SQL_MAX_MESSAGE_LENGTH);
    std::wstring text = fromSqlW(message, units);
    std::wstring origin;
    // The origin is the bracketed prefix of the message ("[unixODBC][Driver]").
    std::size_t pos = 0;
    // For "[unixODBC][Driver]no such table" pos goes 0, 10, 18, and the first 18 characters become
    // the origin. An unclosed bracket ends the scan.
    while (pos < text.size() && text[pos] == L'[') {
      std::size_t close = text.find(L']', pos);
      if (close == std::wstring::npos) break;
      pos = close + 1;
    }
    origin = text.substr(0, pos);
    error += text + L"\n";
    // Messages of later records are appended to the error text, but state, native code and origin
    // come from the first record, which ODBC ranks highest.
    if (record == 1)
      state = L"State:" + fromSqlW(sqlState, 5) + L",Native:" + std::to_wstring(native) + L",Origin:" + origin;
  }
  if (error.empty()) error = L"The database reported an error without a message.\n";
  return CDBException(code, std::move(error), std::move(state));
}

CDatabase::CDatabase() = default;

CDatabase::~CDatabase() { Close(); }

// Returns 1 once connected, and 0 without trying when a dialog is demanded or the string is empty;
// failures to connect throw. An earlier connection is closed first, even if the new attempt then
// fails.
int CDatabase::OpenEx(const std::wstring& connect, std::uint32_t options) {
  Close();
  std::wstring given = connect;
  if (given.rfind(L"ODBC;", 0) == 0) given = given.substr(5);
  if ((options & forceOdbcDialog) || given.empty()) return 0;
  bool sqlite = false;
  // File DSNs are expanded first, so the SQLite rules also see a driver, database or timeout that
  // comes from the file.
  given = withSqliteRules(expandFileDsn(given), (options & openExisting) != 0, sqlite);

  check(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_), SQL_HANDLE_ENV, SQL_NULL_HANDLE);
  // ODBC requires the version to be declared before a connection handle can be allocated from the
  // environment.
  SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_DBC, env_, &m_hdbc);
  if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) {
    // The diagnostics are copied into the exception before Close frees the handle they belong to.
    CDBException error = CDBException::fromHandle(rc, SQL_HANDLE_ENV, env_);
    Close();
    throw error;
  }
  if (options & openReadOnly)
    SQLSetConnectAttr(m_hdbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);

  std::wstring completed;
  if (sqlite) {
    // The SQLite driver has no wide entry points, and the driver manager narrows a wide connect
    // string to Latin-1 bytes before it loads the driver: a database file named beyond ASCII
    // would not be the one opened. Its narrow entry point takes the UTF-8 bytes the file has.
    std::string in = nw::toUtf8(given);
    std::string out(4096, '\0');
    SQLSMALLINT outLength = 0;
    rc = SQLDriverConnectA(m_hdbc, nullptr, reinterpret_cast<SQLCHAR*>(in.data()), static_cast<SQLSMALLINT>(in.size()),
                           reinterpret_cast<SQLCHAR*>(out.data()), static_cast<SQLSMALLINT>(out.size() - 1), &outLength,
                           SQL_DRIVER_NOPROMPT);
    // The driver may report more than the 4095 bytes it was offered when the completed string was
    // cut; the clamp drops the excess and the unused tail.
    out.resize(std::min<std::size_t>(static_cast<std::size_t>(std::max<SQLSMALLINT>(outLength, 0)), out.size() - 1));
    completed = nw::fromAnsi(out);
  } else {
    auto in = toSqlW(given);
    std::vector<char16_t> out(4096);
    SQLSMALLINT outLength = 0;
    rc = SQLDriverConnectW(m_hdbc, nullptr, sqlw(in.data()), static_cast<SQLSMALLINT>(in.size()), sqlw(out.data()),
                           static_cast<SQLSMALLINT>(out.size() - 1), &outLength, SQL_DRIVER_NOPROMPT);
    completed = fromSqlW(out.data(), std::min<std::size_t>(static_cast<std::size_t>(std::max<SQLSMALLINT>(outLength, 0)),
                                                           out.size() - 1));
  }
  if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) {
    CDBException error = CDBException::fromHandle(rc, SQL_HANDLE_DBC, m_hdbc);
    Close();
    throw error;
  }
  if (completed.empty()) completed = given;
  // The prefix OpenEx strips is put back, so the stored string can be given to OpenEx again.
  m_strConnect = L"ODBC;" + completed;
  // The probe needs a live connection and narrowText_ still false, as Close left it. Were it
  // already true, ExecDirect would send UTF-8 and the wide path would go untested.
  narrowText_ = !wideTextIsLossless();
  // The driver retries a busy database for its Timeout around each statement, and the busy
  // handler it gives SQLite waits as long again inside it: SQLite's own wait is switched off,
  // so a statement waits the Timeout once.
  if (sqlite) {
    try {
      ExecuteSQL(L"PRAGMA busy_timeout = 0");
    } catch (const CDBException&) {
      // A driver that does not take it keeps waiting as it did.
    }
  }
  return 1;
}

// Drivers without wide entry points get wide SQL text through the driver manager's conversion,
// which keeps only Latin-1 here. A probe with characters beyond it tells whether the wide path
// keeps text whole; a product that cannot run the probe keeps the wide path.
bool CDatabase::wideTextIsLossless() {
  // Omega lies outside Latin-1 and sharp s inside it. A path that keeps just Latin-1 loses the
  // omega, the comparison fails, and OpenEx switches to narrow text.
  const std::wstring probe = L"\u03A9\u00DF";
  try {
    CRecordset set(this);
    if (!set.Open(CRecordset::forwardOnly, L"SELECT '" + probe + L"'")) return true;
    if (set.IsEOF()) return true;
    return set.GetFieldValue(0).value_or(std::wstring()) == probe;
  } catch (const CDBException&) {
    return true;
  }
}

// Hands back the raw ODBC code; callers pass it to check while the statement still holds its
// diagnostics. The length is in bytes on the narrow path and in UTF-16 units on the wide one.
short CDatabase::ExecDirect(OdbcHandle stmt, const std::wstring& sql) const {
  if (narrowText_) {
    std::string text = nw::toUtf8(sql);
    return SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()));
  }
  auto text = toSqlW(sql);
  return SQLExecDirectW(stmt, sqlw(text.data()), static_cast<SQLINTEGER>(text.size()));
}

// The order matters: a connection must be disconnected before its handle is freed, and an
// environment cannot be freed while it still has a connection. Nulling the handles lets OpenEx,
// its error paths and the destructor call this repeatedly, also after a partial open.
void CDatabase::Close() {
  if (m_hdbc != nullptr) {
    SQLDisconnect(m_hdbc);
    SQLFreeHandle(SQL_HANDLE_DBC, m_hdbc);
    m_hdbc = nullptr;
  }
  if (env_ != nullptr) {
    SQLFreeHandle(SQL_HANDLE_ENV, env_);
    env_ = nullptr;
  }
  m_strConnect.clear();
  narrowText_ = false;
}

namespace {

// A statement handle freed on every path.
class Statement {
 public:
  // If the allocation fails the constructor throws, so the destructor does not run on a null
  // handle.
  explicit Statement(OdbcHandle dbc) {
    check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt_), SQL_HANDLE_DBC, dbc);
  }
  ~Statement() { SQLFreeHandle(SQL_HANDLE_STMT, stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  OdbcHandle get() const { return stmt_; }

 private:
  OdbcHandle stmt_ = nullptr;
};

void requireOpen(const CDatabase& db) {
  if (!db.IsOpen())
    throw CDBException(SQL_INVALID_HANDLE, L"The database is not open.\n", L"State:08003,Native:0,Origin:");
}

}  // namespace

void CDatabase::ExecuteSQL(const std::wstring& sql) { ExecuteSQLBound(sql, {}); }

// Binds the values to the '?' markers in order, an empty optional as NULL. Binding records
// addresses, which are read when the statement runs, so texts and lengths must stay in place until
// ExecDirect returns.
void CDatabase::ExecuteSQLBound(const std::wstring& sql, const std::vector<std::optional<std::wstring>>& values) {
  requireOpen(*this);
  Statement stmt(m_hdbc);
  std::vector<std::u16string> texts;
  std::vector<SQLLEN> lengths(values.size());
  // Without this, growth would move the strings; short ones hold their characters inside the
  // object, so addresses already bound would dangle.
  texts.reserve(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    texts.push_back(values[i] ? toSqlW(*values[i]) : std::u16string());
    // The length is in bytes and the column size in characters: "abc" gives 6 and 3, an empty text
    // 0 and 1. The minimum of 1 is there because drivers may refuse a column size of zero.
    lengths[i] = values[i] ? static_cast<SQLLEN>(texts[i].size() * sizeof(char16_t)) : SQL_NULL_DATA;
    SQLULEN columnSize = std::max<SQLULEN>(texts[i].size(), 1);
    check(SQLBindParameter(stmt.get(), static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_WCHAR,
                           SQL_WVARCHAR, columnSize, 0, texts[i].data(), lengths[i], &lengths[i]),
          SQL_HANDLE_STMT, stmt.get());
  }
  check(ExecDirect(stmt.get(), sql), SQL_HANDLE_STMT, stmt.get());
}

// Gives empty text instead of throwing when the database is closed or the driver does not answer.
std::wstring CDatabase::getInfoText(SQLUSMALLINT info) const {
  if (!IsOpen()) return {};
  char16_t buffer[512] = {};
  SQLSMALLINT length = 0;
  SQLRETURN rc = SQLGetInfoW(m_hdbc, info, buffer, sizeof buffer - sizeof(char16_t), &length);
  if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) return {};
  // SQLGetInfoW counts in bytes, unlike SQLDescribeColW: a 10-character name is reported as 20.
  // The cap of 511 leaves room for the terminator.
  std::size_t units = std::min<std::size_t>(static_cast<std::size_t>(std::max<SQLSMALLINT>(length, 0)) / sizeof(char16_t), 511);
  return fromSqlW(buffer, units);
}

std::wstring CDatabase::GetDbmsName() const { return getInfoText(SQL_DBMS_NAME); }
std::wstring CDatabase::GetDriverFileName() const { return getInfoText(SQL_DRIVER_NAME); }
std::wstring CDatabase::GetIdentifierQuoteChar() const { return getInfoText(SQL_IDENTIFIER_QUOTE_CHAR); }

CRecordset::CRecordset(CDatabase* database) : db_(database) {}

CRecordset::~CRecordset() { Close(); }

short CRecordset::execute(OdbcHandle stmt, const std::wstring& sql) { return db_->ExecDirect(stmt, sql); }

// Returns 0 without an open database and throws when the SQL fails. A previous result is closed
// first, so one recordset can be opened repeatedly.
int CRecordset::Open(unsigned openType, const std::wstring& sql, std::uint32_t options) {
  Close();
  if (db_ == nullptr || !db_->IsOpen()) return 0;
  check(SQLAllocHandle(SQL_HANDLE_STMT, db_->m_hdbc, &stmt_), SQL_HANDLE_DBC, db_->m_hdbc);
  try {
    // Rows are only ever read forward, so every open type reads through a forward cursor.
    (void)openType;
    // Concurrency has to be set before the statement is executed.
    if (options & readOnly)
      SQLSetStmtAttr(stmt_, SQL_ATTR_CONCURRENCY, reinterpret_cast<SQLPOINTER>(SQL_CONCUR_READ_ONLY), 0);
    check(execute(stmt_, sql), SQL_HANDLE_STMT, stmt_);
    SQLSMALLINT columns = 0;
    check(SQLNumResultCols(stmt_, &columns), SQL_HANDLE_STMT, stmt_);
    fields_.resize(static_cast<std::size_t>(std::max<SQLSMALLINT>(columns, 0)));
    for (SQLSMALLINT i = 0; i < columns; ++i) {
      SQLSMALLINT nameLength = 0;
      CODBCFieldInfo& info = fields_[static_cast<std::size_t>(i)];
      SQLULEN size = 0;
      // ODBC numbers columns from 1, fields_ from 0.
      auto column = static_cast<SQLUSMALLINT>(i + 1);
      if (db_->UsesNarrowText()) {
        SQLCHAR name[1024] = {};
        check(SQLDescribeCol(stmt_, column, name, 1023, &nameLength, &info.m_nSQLType, &size, &info.m_nScale,
                             &info.m_nNullability),
              SQL_HANDLE_STMT, stmt_);
        std::size_t bytes = std::min<std::size_t>(static_cast<std::size_t>(std::max<SQLSMALLINT>(nameLength, 0)), 1023);
        info.m_strName = nw::fromAnsi(std::string_view(reinterpret_cast<const char*>(name), bytes));
      } else {
        char16_t name[256] = {};
        check(SQLDescribeColW(stmt_, column, sqlw(name), 255, &nameLength, &info.m_nSQLType, &size, &info.m_nScale,
                              &info.m_nNullability),
              SQL_HANDLE_STMT, stmt_);
        info.m_strName =
            fromSqlW(name, std::min<std::size_t>(static_cast<std::size_t>(std::max<SQLSMALLINT>(nameLength, 0)), 255));
      }
      info.m_nPrecision = size;
    }
    // Positions on the first row, so an empty result is at its end as soon as Open returns.
    fetch();
  } catch (...) {
    // Frees the statement and clears the fields, so a failed Open leaves the recordset closed.
    Close();
    throw;
  }
  return 1;
}

void CRecordset::fetch() {
  // A statement without result columns, such as an UPDATE, has no cursor, and SQLFetch on it would
  // be an error.
  if (fields_.empty()) {
    eof_ = true;
    return;
  }
  SQLRETURN rc = SQLFetch(stmt_);
  check(rc, SQL_HANDLE_STMT, stmt_);
  eof_ = rc == SQL_NO_DATA;
}

void CRecordset::MoveNext() {
  if (!IsOpen() || eof_) return;
  fetch();
}

void CRecordset::Close() {
  if (stmt_ != nullptr) {
    SQLFreeStmt(stmt_, SQL_CLOSE);
    SQLFreeHandle(SQL_HANDLE_STMT, stmt_);
    stmt_ = nullptr;
  }
  fields_.clear();
  eof_ = true;
}

const CODBCFieldInfo& CRecordset::GetODBCFieldInfo(short index) const {
  // An index out of range throws std::out_of_range; a negative one does too, as the cast turns it
  // into a huge number.
  return fields_.at(static_cast<std::size_t>(index));
}

// Reads one field of the current row as text, in pieces, so its length is not bounded by the
// buffer. A NULL gives an empty optional, distinct from an empty text.
std::optional<std::wstring> CRecordset::GetFieldValue(short index) {
  if (!IsOpen() || eof_ || index < 0 || static_cast<std::size_t>(index) >= fields_.size())
    throw CDBException(SQL_ERROR, L"No current row or no such column.\n", L"State:HY109,Native:0,Origin:");
  std::u16string value;
  char16_t chunk[1024];
  for (;;) {
    SQLLEN indicator = 0;
    SQLRETURN rc = SQLGetData(stmt_, static_cast<SQLUSMALLINT>(index + 1), SQL_C_WCHAR, chunk, sizeof chunk, &indicator);
    if (rc == SQL_NO_DATA) break;
    check(rc, SQL_HANDLE_STMT, stmt_);
    if (indicator == SQL_NULL_DATA) return std::nullopt;
    std::size_t capacity = sizeof chunk / sizeof(char16_t) - 1;
    // The indicator tells the bytes left before this call, or SQL_NO_TOTAL. The buffer holds 1023
    // units plus a terminator, so a text of 2500 units arrives as 1023, 1023 and 454; the last
    // call returns SQL_SUCCESS and ends the loop.
    std::size_t got = (indicator == SQL_NO_TOTAL || static_cast<std::size_t>(indicator) / sizeof(char16_t) > capacity)
                          ? capacity
                          : static_cast<std::size_t>(indicator) / sizeof(char16_t);
    value.append(chunk, got);
    if (rc == SQL_SUCCESS) break;
  }
  return fromSqlW(value.data(), value.size());
}
