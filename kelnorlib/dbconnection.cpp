#include "kelnorlib/dbconnection.h"

#include "kelnorlib/libtext.h"
#include "kelnorlib/qzdbwin.h"
#include "platform/win/connectstring.h"

namespace kn::db {

DbConnection& connection() {
  static DbConnection instance;
  return instance;
}

std::wstring maskSecrets(std::wstring_view connect) {
  std::wstring out;
  bool first = true;
  for (const std::wstring_view part : nw::connectParts(connect)) {
    if (!first) out += L';';
    first = false;
    const std::size_t equals = part.find(L'=');
    std::wstring key(part.substr(0, equals == std::wstring_view::npos ? 0 : equals));
    for (auto& c : key) c = upperC(c);
    while (!key.empty() && key.back() == L' ') key.pop_back();
    while (!key.empty() && key.front() == L' ') key.erase(0, 1);
    if (key == L"PWD" || key == L"PASSWORD") out += std::wstring(part.substr(0, equals + 1)) + L"***";
    else out += part;
  }
  return out;
}

void recordText(int code, std::wstring text) { connection().errorTexts[std::to_wstring(code)] = std::move(text); }

int recordDbError(const CDBException& error) {
  int code = static_cast<std::int16_t>(error.m_nRetCode);
  recordText(code, error.m_strError + error.m_strStateNativeOrigin);
  return code;
}

int recordStatementError(const CDBException& error, std::wstring_view sql) {
  int code = static_cast<std::int16_t>(error.m_nRetCode);
  std::wstring text = error.m_strError;
  if (!sql.empty()) text += L"\nSource SQL statement: '" + std::wstring(sql) + L"'\n";
  recordText(code, text + error.m_strStateNativeOrigin);
  return code;
}

void recordLibraryError(int code, const std::exception& error) {
  std::wstring text = nw::fromAnsi(error.what());
  if (text.size() > 1023) text.resize(1023);
  recordText(code, std::move(text));
}

const std::wstring* errorText(int code) {
  auto& texts = connection().errorTexts;
  auto found = texts.find(std::to_wstring(code));
  return found == texts.end() ? nullptr : &found->second;
}

namespace {

// The DRIVER= part of a connect string, as the driver tests read it.
bool parseDriverName(const std::wstring& completed) {
  DbConnection& db = connection();
  std::size_t start = 0;
  while (start < completed.size()) {
    std::size_t end = completed.find(L';', start);
    if (end == std::wstring::npos) end = completed.size();
    std::wstring part = completed.substr(start, end - start);
    std::wstring head = part.substr(0, 7);
    for (auto& c : head) c = upperC(c);
    if (head == L"DRIVER=") {
      db.driverName = part.substr(7);
      return true;
    }
    start = end + 1;
  }
  return false;
}

void pickDialect() {
  DbConnection& db = connection();
  db.dialect = SqlDialect::forDriver(db.database.GetDbmsName(), db.database.GetDriverFileName(), db.driverName,
                                     db.database.GetIdentifierQuoteChar());
}

}  // namespace

void disconnect() {
  DbConnection& db = connection();
  ++db.schemaSerial;
  // Cursors of a closed connection can never be read again; they must not hold ids.
  db.cursors.clear();
  db.database.Close();
  db.givenConnect.clear();
  db.driverName.clear();
  db.dialect = SqlDialect::generic();
}

int attach(const std::wstring& connect, std::uint32_t options) {
  DbConnection& db = connection();
  if (db.database.IsOpen()) disconnect();
  ++db.schemaSerial;
  return dbStatus([&] {
    if (!db.database.OpenEx(connect, options)) return kFailure;
    db.givenConnect = connect;
    // unixODBC hands back the driver's own completion, which often drops DRIVER=; the given
    // string then names the driver.
    if (!parseDriverName(db.database.GetConnect())) parseDriverName(connect);
    pickDialect();
    return 0;
  });
}

}  // namespace kn::db

const kn::SqlDialect& kn::activeSqlDialect() { return db::connection().dialect; }

using namespace kn;
using namespace kn::db;

extern "C" {

int qzDBWin_attachDatabaseA(const char* connect) {
  if (connect == nullptr) return kFailure;
  return attach(widen(connect), CDatabase::noOdbcDialog);
}

int qzDBWin_attachDatabaseW(const wchar_t* connect) {
  if (connect == nullptr) return kFailure;
  return attach(connect, CDatabase::noOdbcDialog);
}

int qzDBWin_attachDatabaseExtW(const wchar_t* connect, uint32_t openOptions) {
  if (connect == nullptr) return kFailure;
  return attach(connect, openOptions);
}

int OpenDB(void) {
  // There is no data-source dialog on this platform: the open reports failure.
  return dbPredicate([] { return connection().database.OpenEx(std::wstring(), CDatabase::forceOdbcDialog) != 0; }, 0);
}

void qzDBWin_disconnectDatabase(void) { disconnect(); }

int qzDBWin_isConnected(void) { return connection().database.IsOpen() ? 1 : 0; }

uint32_t qzDBWin_getSchemaSerial(void) { return connection().schemaSerial; }

}  // extern "C"

namespace {

template <class C, class Convert>
int activeDatabase(C* given, C* completed, Convert convert) {
  DbConnection& db = connection();
  std::wstring completedText = db.database.GetConnect();
  if (db.givenConnect.empty() && completedText.empty()) return 0;
  if (given) copyCut(given, convert(db.givenConnect), 255);
  if (completed) copyCut(completed, convert(completedText), 1023);
  return 1;
}

}  // namespace

extern "C" {

int qzDBWin_getActiveDatabaseA(char* given256, char* completed1024) {
  return activeDatabase(given256, completed1024, [](const std::wstring& t) { return narrow(t); });
}

int qzDBWin_getActiveDatabaseW(wchar_t* given256, wchar_t* completed1024) {
  return activeDatabase(given256, completed1024, [](const std::wstring& t) { return t; });
}

const char* qzDBWin_getConnectStringA(void) {
  static char buffer[256 * 4];
  copyCut(buffer, narrow(connection().database.GetConnect()), 255);
  return buffer;
}

const wchar_t* qzDBWin_getConnectStringW(void) {
  static wchar_t buffer[256];
  copyCut(buffer, connection().database.GetConnect(), 255);
  return buffer;
}

int qzDBWin_getDriverName(char* buffer) {
  const std::wstring& name = connection().driverName;
  if (buffer == nullptr || name.empty()) return kFailure;
  std::string text = narrow(name);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return 0;
}

}  // extern "C"

namespace {

int driverContains(std::initializer_list<const wchar_t*> names) {
  const std::wstring& driver = connection().driverName;
  if (driver.empty()) return 0;
  for (const wchar_t* name : names)
    if (driver.find(name) != std::wstring::npos) return 1;
  return 0;
}

}  // namespace

extern "C" {

int qzDBWin_driverIsAS400(void) { return driverContains({L"Client Access ODBC Driver (32-bit)"}); }
int qzDBWin_driverIsDBase(void) { return driverContains({L"Microsoft dBASE Driver"}); }
int qzDBWin_driverIsInformix(void) { return driverContains({L"INFORMIX 3.30 32 BIT", L"Informix-CLI 2.5 (32 Bit)"}); }
int qzDBWin_driverIsMSAccess(void) { return driverContains({L"Microsoft Access Driver"}); }
int qzDBWin_driverIsMSExcel(void) { return driverContains({L"Microsoft Excel Driver"}); }
int qzDBWin_driverIsMSParadox(void) { return driverContains({L"Microsoft Paradox Driver"}); }
int qzDBWin_driverIsMSSQL(void) { return driverContains({L"SQL Native Client", L"SQL Server"}); }
int qzDBWin_driverIsMSText(void) { return driverContains({L"Microsoft Text Driver"}); }
int qzDBWin_driverIsMySQL(void) { return driverContains({L"MySQL ODBC", L"MySQL ODBC 3.51 Driver)", L"mySQL"}); }
int qzDBWin_driverIsOracle(void) { return driverContains({L"Oracle"}); }
int qzDBWin_driverIsPostgreSQL(void) { return driverContains({L"PostgreSQL ANSI"}); }
int qzDBWin_driverIsSybase(void) {
  return driverContains({L"Sybase System 11", L"SYBASE ASE ODBC Driver", L"INTERSOLV 3.10 32-BIT Sybase",
                         L"Sybase SQL Anywhere 5.0"});
}
int qzDBWin_driverIsVisualFoxPro(void) { return driverContains({L"Microsoft Visual FoxPro Driver"}); }

int qzDBWin_getErrorTextA(char* buffer512, int code) {
  const std::wstring* text = errorText(code);
  if (text == nullptr || buffer512 == nullptr) return text ? 1 : 0;
  copyCut(buffer512, narrow(*text), 511);
  return 1;
}

int qzDBWin_getErrorTextW(wchar_t* buffer512, int code) {
  const std::wstring* text = errorText(code);
  if (text == nullptr || buffer512 == nullptr) return text ? 1 : 0;
  copyCut(buffer512, *text, 511);
  return 1;
}

}  // extern "C"
