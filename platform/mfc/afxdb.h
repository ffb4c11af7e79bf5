// The class library's ODBC classes over unixODBC: CDatabase, CRecordset, CDBException.
//
// CDatabase holds one ODBC connection. OpenEx connects without a prompt (there is no driver
// manager dialog here: forceOdbcDialog fails), accepts "FILEDSN=" connect strings and keeps the
// connect string completed by the driver manager. CRecordset runs one query and reads its rows
// forward; values come back as text through SQL_C_WCHAR. Every ODBC failure throws a
// CDBException carrying the ODBC return code, the driver's message and its state text; nothing
// else is thrown by these classes except std::bad_alloc.
//
// Text is std::wstring; SQLWCHAR (UTF-16 under unixODBC) is converted only inside this module.
// REQUIRES: a CRecordset does not outlive its CDatabase; one thread uses a connection at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// ODBC's own headers define Windows type names of their own, so this header keeps to standard
// types: handles are opaque pointers, codes are the ODBC numbers.
using OdbcHandle = void*;

// A database failure: the ODBC return code (SQL_ERROR is -1) and the driver's texts.
class CDBException : public std::runtime_error {
 public:
  CDBException(short code, std::wstring error, std::wstring stateNativeOrigin);
  // Builds the exception from the diagnostics of a handle after a failed call.
  static CDBException fromHandle(short code, short handleType, OdbcHandle handle);

  short m_nRetCode;
  std::wstring m_strError;              // the driver's message, ending in a line feed
  std::wstring m_strStateNativeOrigin;  // "State:…,Native:…,Origin:…"
};

// Column description of a record set, as ODBC's SQLDescribeCol gives it.
struct CODBCFieldInfo {
  std::wstring m_strName;
  short m_nSQLType = 0;
  std::uint64_t m_nPrecision = 0;  // the column size
  short m_nScale = 0;              // the decimal digits
  short m_nNullability = 2;        // SQL_NULLABLE_UNKNOWN
};

class CDatabase {
 public:
  enum OpenOptions : std::uint32_t {
    openReadOnly = 0x0001,
    useCursorLib = 0x0002,
    noOdbcDialog = 0x0008,
    forceOdbcDialog = 0x0010,
    // A SQLite data source's database file must exist: a missing one is refused, named, and
    // never made by connecting (the driver would make an empty one).
    openExisting = 0x0020,
  };

  CDatabase();
  ~CDatabase();
  CDatabase(const CDatabase&) = delete;
  CDatabase& operator=(const CDatabase&) = delete;

  // How long a statement on a SQLite database retries one that another process holds busy
  // (once per statement), unless the data source sets its own Timeout (milliseconds).
  static constexpr int kSqliteBusyTimeoutMs = 5000;

  // Connects with the connect string. Returns FALSE when a dialog would be needed (no connect
  // string, or forceOdbcDialog); throws CDBException when the driver manager refuses.
  int OpenEx(const std::wstring& connect, std::uint32_t options = 0);
  void Close();
  bool IsOpen() const { return m_hdbc != nullptr; }
  // The connect string completed by the driver manager, "ODBC;" prefixed as the class
  // library keeps it; empty when not connected.
  const std::wstring& GetConnect() const { return m_strConnect; }
  // Runs a statement that returns no rows.
  void ExecuteSQL(const std::wstring& sql);
  // Runs a statement with '?' markers, each bound to a text value (nullopt binds NULL).
  void ExecuteSQLBound(const std::wstring& sql, const std::vector<std::optional<std::wstring>>& values);

  // Facts of the connected driver for the SQL dialect (empty when not connected).
  std::wstring GetDbmsName() const;
  std::wstring GetDriverFileName() const;
  std::wstring GetIdentifierQuoteChar() const;
  // True when the driver takes SQL text as UTF-8 through the 8-bit calls (a driver without
  // wide entry points, where the driver manager's own conversion would lose characters).
  bool UsesNarrowText() const { return narrowText_; }
  // Runs a statement text on a statement handle in the form the driver takes.
  short ExecDirect(OdbcHandle stmt, const std::wstring& sql) const;

  OdbcHandle m_hdbc = nullptr;

 private:
  std::wstring getInfoText(unsigned short info) const;
  bool wideTextIsLossless();

  bool narrowText_ = false;

  OdbcHandle env_ = nullptr;
  std::wstring m_strConnect;
};

class CRecordset {
 public:
  enum OpenType : unsigned { dynaset = 0, snapshot = 1, dynamic = 2, forwardOnly = 3 };
  static constexpr unsigned AFX_DB_USE_DEFAULT_TYPE = 0xFFFFFFFFu;
  enum OpenOptions : std::uint32_t { none = 0, readOnly = 0x0004 };

  explicit CRecordset(CDatabase* database);
  virtual ~CRecordset();
  CRecordset(const CRecordset&) = delete;
  CRecordset& operator=(const CRecordset&) = delete;

  // Runs the query (or the catalog call of a derived class) and moves to the first row.
  // Returns FALSE when the database is not open; throws CDBException on ODBC failures.
  virtual int Open(unsigned openType, const std::wstring& sql, std::uint32_t options = none);
  void Close();
  bool IsOpen() const { return stmt_ != nullptr; }
  bool IsEOF() const { return eof_; }
  void MoveNext();

  short GetODBCFieldCount() const { return static_cast<short>(fields_.size()); }
  const CODBCFieldInfo& GetODBCFieldInfo(short index) const;
  // The value of a column of the current row as text; nullopt for SQL NULL. Columns are read
  // in ascending order, once each per row (what every ODBC driver supports).
  std::optional<std::wstring> GetFieldValue(short index);

 protected:
  // Runs the statement on the prepared handle; a catalog record set calls its catalog function.
  virtual short execute(OdbcHandle stmt, const std::wstring& sql);

 private:
  void fetch();

  CDatabase* db_;
  OdbcHandle stmt_ = nullptr;
  bool eof_ = true;
  std::vector<CODBCFieldInfo> fields_;
};

namespace nw::odbc {

// std::wstring <-> SQLWCHAR (UTF-16 code units) at the ODBC boundary.
std::u16string toSqlW(const std::wstring& text);
std::wstring fromSqlW(const char16_t* text, std::size_t units);

// Throws CDBException with the handle's diagnostics when rc is not a success code.
void check(short rc, short handleType, OdbcHandle handle);

}  // namespace nw::odbc
