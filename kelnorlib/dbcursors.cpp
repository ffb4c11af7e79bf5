// Cursors, row descriptors, statements and SQL error messages.
#include "kelnorlib/dbcursors.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "kelnorlib/dbconnection.h"
#include "kelnorlib/libtext.h"
#include "kelnorlib/qzdbwin.h"

namespace kn::db {

namespace {

constexpr std::size_t kMaxCursors = 3;

std::int16_t nextCursorId() {
  DbConnection& db = connection();
  if (!db.cursors.count(db.lastFreedId)) return db.lastFreedId;
  // Count on, wrapping before the 16-bit limit and never landing on an id in use.
  do {
    db.idCounter = db.idCounter >= 32767 ? 1 : static_cast<std::int16_t>(db.idCounter + 1);
  } while (db.cursors.count(db.idCounter));
  return db.idCounter;
}

// Whether the statement reads or changes rows only (its first word, without case), so the
// schema stays as it was; anything else may create, drop or change tables.
bool leavesSchema(std::wstring_view sql) {
  const std::size_t start = sql.find_first_not_of(L" \t\r\n");
  if (start == std::wstring_view::npos) return true;
  const std::size_t end = sql.find_first_of(L" \t\r\n(", start);
  std::wstring word(sql.substr(start, end == std::wstring_view::npos ? std::wstring_view::npos : end - start));
  for (wchar_t& c : word) c = upperC(c);
  return word == L"SELECT" || word == L"INSERT" || word == L"UPDATE" || word == L"DELETE";
}

}  // namespace

bool allocateRow(SQLDA* row) {
  std::size_t n = row->count > 0 ? static_cast<std::size_t>(row->count) : 0;
  if (n == 0) return false;
  row->names = static_cast<char**>(std::calloc(n, sizeof(void*)));
  row->values = static_cast<char**>(std::calloc(n, sizeof(void*)));
  row->types = static_cast<std::int16_t*>(std::calloc(n, sizeof(std::int16_t)));
  row->reserved = static_cast<std::int16_t*>(std::calloc(n, sizeof(std::int16_t)));
  row->scales = static_cast<std::int16_t*>(std::calloc(n, sizeof(std::int16_t)));
  row->precisions = static_cast<std::int16_t*>(std::calloc(n, sizeof(std::int16_t)));
  row->nullabilities = static_cast<std::int16_t*>(std::calloc(n, sizeof(std::int16_t)));
  if (row->names && row->values && row->types && row->reserved && row->scales && row->precisions &&
      row->nullabilities)
    return true;
  freeRow(row);
  return false;
}

void freeRow(SQLDA* row) {
  if (row == nullptr) return;
  for (int i = 0; i < row->count; ++i) {
    if (row->names) std::free(row->names[i]);
    if (row->values) std::free(row->values[i]);
  }
  std::free(row->names);
  std::free(row->values);
  std::free(row->types);
  std::free(row->reserved);
  std::free(row->scales);
  std::free(row->precisions);
  std::free(row->nullabilities);
  *row = SQLDA{};
}

template <class C>
bool fillRow(SQLDA* row, CRecordset& set, bool withValues) {
  short count = set.GetODBCFieldCount();
  row->count = count;
  if (count <= 0) return true;
  if (!allocateRow(row)) throw std::bad_alloc();
  bool complete = true;
  for (short i = 0; i < count; ++i) {
    const CODBCFieldInfo& info = set.GetODBCFieldInfo(i);
    if (withValues) {
      try {
        std::wstring value = set.GetFieldValue(i).value_or(std::wstring());
        if constexpr (sizeof(C) == 1) row->values[i] = heapCopy(narrow(value));
        else row->valuesW[i] = heapCopy(std::wstring_view(value));
        if (row->values[i] == nullptr) throw std::bad_alloc();
      } catch (const CDBException& error) {
        recordDbError(error);
        complete = false;
      }
    }
    if constexpr (sizeof(C) == 1) row->names[i] = heapCopy(narrow(info.m_strName));
    else row->namesW[i] = heapCopy(std::wstring_view(info.m_strName));
    if (row->names[i] == nullptr) throw std::bad_alloc();
    row->types[i] = info.m_nSQLType;
    row->reserved[i] = 0;
    row->scales[i] = info.m_nScale;
    // Low 16 bits of the size, read as signed: callers rely on 65535 and larger sizes giving -1.
    row->precisions[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(info.m_nPrecision & 0xFFFF));
    row->nullabilities[i] = info.m_nNullability;
  }
  return complete;
}

template bool fillRow<char>(SQLDA*, CRecordset&, bool);
template bool fillRow<wchar_t>(SQLDA*, CRecordset&, bool);

int openCursor(std::int16_t* id, const std::wstring& sql, unsigned openType) {
  DbConnection& db = connection();
  return dbStatus([&] {
    if (id == nullptr) return kFailure;
    auto set = std::make_unique<CRecordset>(&db.database);
    if (!set->Open(openType, sql)) return kFailure;
    if (db.cursors.size() >= kMaxCursors) return kFailure;
    std::int16_t chosen = nextCursorId();
    db.cursors[chosen] = std::move(set);
    *id = chosen;
    return 0;
  });
}

int processStatement(const std::wstring& sql) {
  // Counted before running: a statement that fails may still have changed the schema.
  if (!leavesSchema(sql)) ++connection().schemaSerial;
  try {
    connection().database.ExecuteSQL(sql);
    return 0;
  } catch (const CDBException& error) {
    return recordStatementError(error, sql);
  } catch (const std::exception& error) {
    recordLibraryError(kFailure, error);
    return kFailure;
  }
}

std::wstring sqlErrorMessage(const std::wstring* heading, const std::wstring* sql, int code) {
  std::wstring message;
  if (heading) message += *heading + L"\n";
  if (sql) message += L"The following SQL statement could not be processed:\n\n" + *sql + L"\n";
  if (const std::wstring* text = errorText(code))
    message += L"The database server returned the following error message:\n\n" + *text;
  return message;
}

template <class C>
int fetchRow(SQLDA* row, std::int16_t id) {
  DbConnection& db = connection();
  auto found = db.cursors.find(id);
  if (found == db.cursors.end() || row == nullptr) return 0;
  CRecordset& set = *found->second;
  if (set.IsEOF()) return 0;
  try {
    if (row->count == set.GetODBCFieldCount()) freeRow(row);
    bool complete = fillRow<C>(row, set, true);
    set.MoveNext();
    if (!complete) {
      // A row with a value that could not be read is no row: callers read every value.
      freeRow(row);
      return 0;
    }
    return 1;
  } catch (const CDBException& error) {
    recordDbError(error);
  } catch (const std::exception& error) {
    recordLibraryError(kFailure, error);
  }
  freeRow(row);
  return 0;
}

}  // namespace kn::db

using namespace kn;
using namespace kn::db;

extern "C" {

int qzDBWin_openCursorWithIDA(int16_t* id, const char* sql) {
  if (sql == nullptr) return kFailure;
  return openCursor(id, widen(sql), CRecordset::forwardOnly);
}

int qzDBWin_openCursorWithIDT(int16_t* id, const wchar_t* sql) {
  if (sql == nullptr) return kFailure;
  return openCursor(id, sql, CRecordset::AFX_DB_USE_DEFAULT_TYPE);
}

int qzDBWin_openCursorWithIDW(int16_t* id, const wchar_t* sql) { return qzDBWin_openCursorWithIDT(id, sql); }

int qzDBWin_fetchRowByIDA(SQLDA* row, int16_t id) { return fetchRow<char>(row, id); }
int qzDBWin_fetchRowByIDW(SQLDA* row, int16_t id) { return fetchRow<wchar_t>(row, id); }

void qzDBWin_freeSQLDADescriptorA(SQLDA* row) { freeRow(row); }
void qzDBWin_freeSQLDADescriptorW(SQLDA* row) { freeRow(row); }

int16_t* qzDBWin_allocateSQLDA(SQLDA* row) {
  if (row == nullptr || !allocateRow(row)) return nullptr;
  return row->nullabilities;
}

int16_t* qzDBWin_allocateSQLDW(SQLDA* row) { return qzDBWin_allocateSQLDA(row); }

int qzDBWin_closeCursorWithID(int16_t id) {
  DbConnection& db = connection();
  auto found = db.cursors.find(id);
  if (found == db.cursors.end()) return 0;
  db.cursors.erase(found);
  db.lastFreedId = id;
  return 1;
}

int qzDBWin_processSQLA(const char* sql) {
  if (sql == nullptr) return kFailure;
  return processStatement(widen(sql));
}

int qzDBWin_processSQLW(const wchar_t* sql) {
  if (sql == nullptr) return kFailure;
  return processStatement(sql);
}

int qzDBWin_getSQLErrorTextA(char* out512, const char* heading, const char* sql, int code) {
  std::wstring h = widen(heading), s = widen(sql);
  std::wstring message = sqlErrorMessage(heading ? &h : nullptr, sql ? &s : nullptr, code);
  if (out512) copyCut(out512, narrow(message), 511);
  return 1;
}

int qzDBWin_getSQLErrorTextW(wchar_t* out512, const wchar_t* heading, const wchar_t* sql, int code) {
  std::wstring h = heading ? heading : L"", s = sql ? sql : L"";
  std::wstring message = sqlErrorMessage(heading ? &h : nullptr, sql ? &s : nullptr, code);
  if (out512) copyCut(out512, message, 511);
  return 1;
}

}  // extern "C"

template int kn::db::fetchRow<char>(SQLDA*, std::int16_t);
template int kn::db::fetchRow<wchar_t>(SQLDA*, std::int16_t);
