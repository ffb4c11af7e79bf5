// The library's one database connection and its error texts (internal to KelnorLib).
//
// DbConnection is created on first use and lives until the library unloads; its record sets
// close before the connection does. Every database export runs its work through dbStatus /
// dbPredicate, which turn CDBException into its return code and any other exception into 0x8000,
// recording the text under the decimal form of the code; no exception leaves an export.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "kelnorlib/sqldialect.h"
#include "platform/mfc/afxdb.h"

namespace kn::db {

constexpr int kFailure = 0x8000;

struct DbConnection {
  CDatabase database;
  std::map<std::int16_t, std::unique_ptr<CRecordset>> cursors;
  std::int16_t lastFreedId = 1;
  std::int16_t idCounter = 1;
  std::wstring givenConnect;
  std::wstring driverName;
  SqlDialect dialect = SqlDialect::generic();
  std::map<std::wstring, std::wstring> errorTexts;
  std::uint32_t schemaSerial = 1;  // see qzDBWin_getSchemaSerial

  ~DbConnection() { cursors.clear(); }
};

DbConnection& connection();

// Shows a connect string with the values of its password keys replaced by "***".
std::wstring maskSecrets(std::wstring_view connect);

void recordText(int code, std::wstring text);
int recordDbError(const CDBException& error);
int recordStatementError(const CDBException& error, std::wstring_view sql);
void recordLibraryError(int code, const std::exception& error);
// The text recorded under a code, or null.
const std::wstring* errorText(int code);

// Runs work (returning 0 or a status) and maps exceptions to results as the exports do.
template <class Work>
int dbStatus(Work&& work, int libraryCode = kFailure) {
  try {
    return work();
  } catch (const CDBException& error) {
    return recordDbError(error);
  } catch (const std::exception& error) {
    recordLibraryError(libraryCode, error);
    return kFailure;
  }
}

template <class Work>
int dbPredicate(Work&& work, int libraryCode = kFailure) {
  try {
    return work() ? 1 : 0;
  } catch (const CDBException& error) {
    recordDbError(error);
    return 0;
  } catch (const std::exception& error) {
    recordLibraryError(libraryCode, error);
    return 0;
  }
}

// Attach and disconnect, shared by the exports and the table copy.
int attach(const std::wstring& connect, std::uint32_t options);
void disconnect();

}  // namespace kn::db
