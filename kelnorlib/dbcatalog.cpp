// Catalog walks and whole-table operations. Every statement comes from the SQL dialect, so table
// and column names are validated and quoted, and row values are bound, never pasted.
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <vector>

#include "kelnorlib/dbconnection.h"
#include "kelnorlib/dbcursors.h"
#include "kelnorlib/libtext.h"
#include "kelnorlib/qzdbwin.h"

namespace kn::db {
namespace {

// The catalog record set: SQLTables with every filter null, so every catalog object is listed.
class CTables : public CRecordset {
 public:
  using CRecordset::CRecordset;
  // Counted from 0: the name is the third column of the SQLTables result.
  static constexpr short kTableName = 2;

 protected:
  // The statement text is ignored, because the catalog call takes the place of a query. It is
  // repeated while the driver reports that it is still executing.
  short execute(OdbcHandle stmt, const std::wstring&) override {
    SQLRETURN rc;
    do {
      rc = SQLTablesW(stmt, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0);
    } while (rc == SQL_STILL_EXECUTING);
    return rc;
  }
};

// Calls visit with each name until it returns true. A null name is passed as empty text, and a
// catalog that does not open is thrown as std::runtime_error.
template <class Visit>
void walkTableNames(Visit visit) {
  CTables tables(&connection().database);
  if (!tables.Open(CRecordset::forwardOnly, L"!")) throw std::runtime_error("The catalog cannot be read.");
  for (; !tables.IsEOF(); tables.MoveNext()) {
    // Columns are read in ascending order only, so the two before the name are read first.
    tables.GetFieldValue(0);
    tables.GetFieldValue(1);
    if (visit(tables.GetFieldValue(CTables::kTableName).value_or(std::wstring()))) return;
  }
}

// Compares without regard to case by folding both names to upper case. The table name alone is
// compared, so a match in any schema, or a view of that name, counts as found.
bool tableExists(const std::wstring& name) {
  if (name.empty()) return false;
  bool found = false;
  std::wstring wanted;
  for (wchar_t c : name) wanted += upperC(c);
  walkTableNames([&](const std::wstring& table) {
    std::wstring folded;
    for (wchar_t c : table) folded += upperC(c);
    // Assigns and returns in one step: the walk stops at the first match and found keeps the
    // answer.
    return found = folded == wanted;
  });
  return found;
}

// Collects the names first, then copies them into an array of heap strings. The outputs are set
// after the last copy has succeeded, so a failure part-way does not hand out a partial list. The
// caller releases the array with the matching qzDBWin_freeStringsArray function.
template <class C>
int describeDatabase(C*** names, int* count) {
  if (names == nullptr || count == nullptr || !connection().database.IsOpen()) return 0;
  return dbPredicate(
      [&] {
        std::vector<std::wstring> found;
        walkTableNames([&](const std::wstring& table) {
          found.push_back(table);
          return false;
        });
        // At least one slot is requested, since calloc may return null for zero elements and that
        // would read as out of memory.
        auto* array = static_cast<C**>(std::calloc(found.empty() ? 1 : found.size(), sizeof(C*)));
        if (array == nullptr) throw std::bad_alloc();
        for (std::size_t i = 0; i < found.size(); ++i) {
          // The char form gets narrowed text and the wchar_t form the text as read. With if
          // constexpr the branch of the other type is not instantiated, where its assignment would
          // not compile.
          if constexpr (sizeof(C) == 1) array[i] = heapCopy(narrow(found[i]));
          else array[i] = heapCopy(std::wstring_view(found[i]));
          // Unwinding does not release this raw memory, so the copies made so far and the array
          // are freed before the throw.
          if (array[i] == nullptr) {
            for (std::size_t j = 0; j < i; ++j) std::free(array[j]);
            std::free(array);
            throw std::bad_alloc();
          }
        }
        *names = array;
        *count = static_cast<int>(found.size());
        return true;
      },
      0);
}

// count must be the one returned with the array, whose end is not marked.
template <class C>
void freeStrings(C** names, int count) {
  if (names == nullptr) return;
  for (int i = 0; i < count; ++i) std::free(names[i]);
  std::free(names);
}

// The cut at 1023 leaves one place for the terminator, so an error buffer given to the functions
// below needs 1024 characters. A null buffer means that no text is wanted.
void writeError(wchar_t* error, const std::wstring& text) {
  if (error) copyCut(error, text, 1023);
}

std::wstring sqlErrorText(const std::wstring& heading, const std::wstring* sql, int code) {
  std::wstring message = sqlErrorMessage(&heading, sql, code);
  return message.substr(0, 511);
}

int describeTable(SQLDA* row, const std::wstring& table) {
  if (row == nullptr) return kFailure;
  *row = SQLDA{};
  return dbStatus([&] {
    CRecordset set(&connection().database);
    // Selects from the table to learn its columns. An empty table has no current row, so fillRow
    // is told whether there is one.
    if (!set.Open(CRecordset::AFX_DB_USE_DEFAULT_TYPE, connection().dialect.selectAll(table), CRecordset::readOnly))
      return kFailure;
    fillRow<wchar_t>(row, set, !set.IsEOF());
    return 0;
  });
}

// The column definition of one descriptor column, or nothing when its type has none.
std::optional<std::wstring> columnDefinition(const SQLDA& columns, int i, const std::wstring& longText) {
  // The same column type needs different words in different databases, so the driver is asked
  // first. Precision p serves as the length and scale s as the decimals.
  const SqlDialect& dialect = connection().dialect;
  bool access = qzDBWin_driverIsMSAccess(), oracle = qzDBWin_driverIsOracle(), sqlServer = qzDBWin_driverIsMSSQL(),
       excel = qzDBWin_driverIsMSExcel(), mysql = qzDBWin_driverIsMySQL(), informix = qzDBWin_driverIsInformix();
  int p = columns.precisions[i], s = columns.scales[i];
  auto sized = [&](const wchar_t* word) { return std::wstring(word) + L"(" + std::to_wstring(p) + L")"; };
  std::wstring definition;
  switch (columns.types[i]) {
    case SQL_CHAR:
    case SQL_WCHAR: definition = sized(L"CHAR"); break;
    case SQL_WVARCHAR: definition = sized(L"VARCHAR"); break;
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WLONGVARCHAR:
      // Text of 256 characters or more: the caller's longText wins, then the driver's own type.
      // SQL_VARCHAR with precision 300 becomes TEXT on SQL Server, VARCHAR2(300) on Oracle and
      // VARCHAR(300) where no driver matches; with precision 80 it is VARCHAR(80) and longText is
      // not used.
      if (p >= 256) {
        if (!longText.empty()) definition = longText;
        else if (access) definition = L"MEMO";
        else if (sqlServer) definition = L"TEXT";
        else if (mysql) definition = sized(L"LONGTEXT");
        else if (oracle) definition = sized(L"VARCHAR2");
        else if (informix) definition = sized(L"LVARCHAR");
        else definition = sized(L"VARCHAR");
      } else if (p >= 1) {
        definition = sized(L"VARCHAR");
      } else {
        // No usable length is known here, so a type without a length is chosen.
        definition = (access && columns.types[i] == SQL_WLONGVARCHAR) ? L"MEMO" : L"TEXT";
      }
      break;
    // Precision 10 and scale 2 give NUMERIC(10,2).
    case SQL_NUMERIC: definition = L"NUMERIC(" + std::to_wstring(p) + L"," + std::to_wstring(s) + L")"; break;
    case SQL_DECIMAL: definition = L"DECIMAL(" + std::to_wstring(p) + L"," + std::to_wstring(s) + L")"; break;
    case SQL_INTEGER:
    case SQL_BIGINT: definition = L"INTEGER"; break;
    case SQL_SMALLINT:
    case SQL_TINYINT: definition = L"SMALLINT"; break;
    case SQL_FLOAT: definition = sized(L"FLOAT"); break;
    case SQL_REAL: definition = L"REAL"; break;
    case SQL_DOUBLE: definition = excel ? L"DOUBLE" : L"DOUBLE PRECISION"; break;
    case SQL_DATE: definition = L"DATE"; break;
    case SQL_TIME: definition = sized(L"TIME"); break;
    case SQL_TIMESTAMP: definition = L"TIMESTAMP"; break;
    case SQL_BIT: definition = L"BIT"; break;
    case SQL_BINARY:
    case SQL_LONGVARBINARY: definition = dialect.binaryType(p, false); break;
    case SQL_VARBINARY: definition = dialect.binaryType(p, true); break;
    // A type not listed, SQL_GUID for one, gives no definition, and createFromDescriptor then
    // leaves that column out of the new table.
    default: return std::nullopt;
  }
  // Added when the driver says for certain that nulls are refused; unknown nullability leaves the
  // column nullable. BIT columns on Excel never get it.
  if (columns.nullabilities[i] == SQL_NO_NULLS && !(columns.types[i] == SQL_BIT && excel)) definition += L" NOT NULL";
  return definition;
}

// Works in two stages. Building the statement may throw, for instance on a name the dialect
// refuses, and then nothing has been sent to the database. Running it reports through a status,
// whose recorded text goes to error.
int createFromDescriptor(const std::wstring& table, const SQLDA& columns, const std::wstring& longText, wchar_t* error) {
  std::wstring sql;
  try {
    std::vector<SqlColumn> defined;
    for (int i = 0; i < columns.count; ++i)
      if (auto definition = columnDefinition(columns, i, longText))
        defined.push_back({columns.namesW[i] ? columns.namesW[i] : L"", *definition});
    sql = connection().dialect.createTable(table, defined);
  } catch (const std::exception& failure) {
    recordLibraryError(kFailure, failure);
    writeError(error, nw::fromAnsi(failure.what()));
    return kFailure;
  }
  int rc = processStatement(sql);
  if (rc != 0 && error != nullptr)
    if (const std::wstring* text = errorText(rc)) writeError(error, text->substr(0, 511));
  return rc;
}

// Counts a table's rows through a cursor; nullopt when the count cannot be read.
std::optional<long long> countRows(const std::wstring& table) {
  std::wstring sql;
  try {
    sql = connection().dialect.count(table);
  } catch (const std::exception& failure) {
    recordLibraryError(kFailure, failure);
    return std::nullopt;
  }
  std::int16_t id = 0;
  if (openCursor(&id, sql, CRecordset::AFX_DB_USE_DEFAULT_TYPE) != 0) return std::nullopt;
  SQLDA row{};
  std::optional<long long> result;
  if (fetchRow<wchar_t>(&row, id) && row.count > 0 && row.valuesW[0]) {
    wchar_t* end = nullptr;
    // The count arrives as text. If wcstoll consumed no characters the value was not a number, and
    // the result stays empty instead of becoming 0.
    long long value = std::wcstoll(row.valuesW[0], &end, 10);
    if (end != row.valuesW[0]) result = value;
  }
  // Reached whether or not the fetch succeeded, so the row and the cursor are released either way.
  freeRow(&row);
  qzDBWin_closeCursorWithID(id);
  return result;
}


// Creates the table from the first row's descriptor if it does not exist, then inserts row by row.
// rows must hold at least one descriptor, as rows[0] may be read before count is looked at. The
// first failed insert ends the work, and rows inserted before it are not taken back here.
int writeRows(const std::wstring& table, SQLDA* rows, int count, const std::wstring& longText, wchar_t* error) {
  if (!tableExists(table)) {
    int rc = createFromDescriptor(table, rows[0], longText, error);
    if (rc != 0) return rc;
  }
  int result = 0;
  for (int r = 0; r < count; ++r) {
    const SQLDA& row = rows[r];
    std::vector<std::wstring> columns;
    std::vector<std::optional<std::wstring>> values;
    for (int c = 0; c < row.count; ++c) {
      // A null or empty value leaves its column out of the insert, so the database fills in its
      // default. With columns A, B, C and values "7", "", "x", only A and C are named. The column
      // list can thus differ between rows, which is why the statement is built anew for each.
      if (row.valuesW == nullptr || row.valuesW[c] == nullptr || *row.valuesW[c] == 0 || row.namesW[c] == nullptr)
        continue;
      columns.push_back(row.namesW[c]);
      values.push_back(std::wstring(row.valuesW[c]));
    }
    // A row without values inserts nothing. The lone descriptor of an empty table passes through
    // here, so its table is created and stays empty.
    if (columns.empty()) continue;
    std::wstring sql;
    try {
      sql = connection().dialect.insert(table, columns);
      connection().database.ExecuteSQLBound(sql, values);
      result = 0;
    } catch (const CDBException& failure) {
      result = recordStatementError(failure, sql);
    } catch (const std::exception& failure) {
      recordLibraryError(kFailure, failure);
      result = kFailure;
    }
    if (result != 0) {
      if (error) writeError(error, sqlErrorText(L"Error:  Couldn't insert into the table '" + table + L"'", &sql, result));
      return result;
    }
  }
  return result;
}

// There are three good outcomes: a missing table gives null rows, an empty one gives a single
// descriptor with count 0, and any other gives one descriptor per row. Once allocated, the block
// belongs to the caller even on failure, to be released with qzDBWin_freeEntireTable.
int readRows(const std::wstring& table, SQLDA** rows, int* count, wchar_t* error) {
  *count = 0;
  *rows = nullptr;
  if (!tableExists(table)) return 0;
  // Counted first, so that the block can be allocated once at its full size.
  std::optional<long long> total = countRows(table);
  if (!total) return kFailure;
  std::size_t slots = *total > 0 ? static_cast<std::size_t>(*total) : 1;
  // Zeroed memory makes each slot an empty descriptor until its row is fetched.
  auto* block = static_cast<SQLDA*>(std::calloc(slots, sizeof(SQLDA)));
  if (block == nullptr) {
    writeError(error, L"Error:  Not enough memory to copy entire database table: '" + table +
                          L"'\n\nClose some applications and try again.");
    return kFailure;
  }
  *rows = block;
  if (*total == 0) return describeTable(block, table);
  std::wstring sql = connection().dialect.selectAll(table);
  std::int16_t id = 0;
  int rc = openCursor(&id, sql, CRecordset::AFX_DB_USE_DEFAULT_TYPE);
  if (rc != 0) {
    writeError(error, sqlErrorText(L"Error:  Couldn't read from database table '" + table + L"'.", &sql, rc));
    return rc;
  }
  int result = 0;
  // Fetches exactly as many rows as were counted, so rows added since then are not read.
  for (long long r = 0; r < *total; ++r) {
    if (!fetchRow<wchar_t>(&block[r], id)) {
      // Rows may have gone since the count; a short read is a failure, not a full table.
      writeError(error, sqlErrorText(L"Error:  Couldn't fetch row " + std::to_wstring(r) + L" from database table '" +
                                         table + L"'.",
                                     nullptr, 0));
      result = kFailure;
      break;
    }
    *count = static_cast<int>(r + 1);
  }
  qzDBWin_closeCursorWithID(id);
  if (result == 0) *count = static_cast<int>(*total);
  return result;
}

std::wstring textOrEmpty(const wchar_t* text) { return text ? text : L""; }

}  // namespace
}  // namespace kn::db

using namespace kn;
using namespace kn::db;

extern "C" {

int qzDBWin_describeDatabaseA(char*** names, int* count) { return describeDatabase(names, count); }
int qzDBWin_describeDatabaseW(wchar_t*** names, int* count) { return describeDatabase(names, count); }
void qzDBWin_freeStringsArrayA(char** names, int count) { freeStrings(names, count); }
void qzDBWin_freeStringsArrayW(wchar_t** names, int count) { freeStrings(names, count); }

int qzDBWin_findTableA(const char* table) {
  if (table == nullptr || *table == 0) return 0;
  return qzDBWin_findTableW(widen(table).c_str());
}

// A closed connection gives 0 as well, so 0 does not prove that the table is absent.
int qzDBWin_findTableW(const wchar_t* table) {
  if (table == nullptr || *table == 0 || !connection().database.IsOpen()) return 0;
  return dbPredicate([&] { return tableExists(table); }, 0);
}

int qzDBWin_describeTableA(SQLDA* row, const char* table) {
  if (table == nullptr) return kFailure;
  return describeTable(row, widen(table));
}

int qzDBWin_describeTableW(SQLDA* row, const wchar_t* table) {
  if (table == nullptr) return kFailure;
  return describeTable(row, table);
}

// The statement is built before anything is sent, so a name the dialect refuses leaves the
// database untouched. Both kinds of failure put a text into error.
int qzDBWin_dropTableW(const wchar_t* table, wchar_t* error) {
  if (table == nullptr) return kFailure;
  std::wstring sql;
  try {
    sql = connection().dialect.dropTable(table);
  } catch (const std::exception& failure) {
    recordLibraryError(kFailure, failure);
    writeError(error, sqlErrorText(L"Error:  Couldn't drop table '" + std::wstring(table) + L"'", nullptr, kFailure));
    return kFailure;
  }
  int rc = processStatement(sql);
  if (rc != 0 && error)
    writeError(error, sqlErrorText(L"Error:  Couldn't drop table '" + std::wstring(table) + L"'", nullptr, rc));
  return rc;
}

// Uses the names, types and sizes in the descriptor; values it may hold are not inserted.
int qzDBWin_createTableFromSqlData(const wchar_t* table, SQLDA* columns, const wchar_t* longText, wchar_t* error) {
  if (table == nullptr || columns == nullptr) return kFailure;
  return createFromDescriptor(table, *columns, textOrEmpty(longText), error);
}

// Creates table with the columns of model and copies no rows. The description is freed on both the
// failing and the normal path.
int qzDBWin_createTableW(const wchar_t* table, const wchar_t* model, const wchar_t* longText, wchar_t* error) {
  if (table == nullptr || model == nullptr) return 0;
  SQLDA description{};
  int rc = qzDBWin_describeTableW(&description, model);
  if (rc != 0) {
    // A model that cannot be described is a failure, never a created table.
    writeError(error, sqlErrorText(L"Error:  Couldn't describe table '" + std::wstring(model) + L"'.", nullptr, rc));
    freeRow(&description);
    return rc;
  }
  rc = createFromDescriptor(table, description, textOrEmpty(longText), error);
  freeRow(&description);
  return rc;
}

int qzDBWin_createTableA(const char* table, const char* model, const char* longText, char* error) {
  if (table == nullptr || model == nullptr) return 0;
  // The wide functions write up to 1023 characters and a terminator, so the temporary buffer has
  // 1024. It is narrowed into the caller's buffer after the call.
  std::wstring wideError(1024, L'\0');
  // Held in a variable because the call below receives a pointer into it.
  std::wstring text = longText ? widen(longText) : std::wstring();
  int rc = qzDBWin_createTableW(widen(table).c_str(), widen(model).c_str(), longText ? text.c_str() : nullptr,
                                error ? wideError.data() : nullptr);
  if (error) copyCut(error, narrow(wideError.c_str()), 1023);
  return rc;
}

// Copies within the attached database. A missing destination is created from the source's columns
// first; the rows are then copied by one statement that the database runs, so they do not pass
// through this process.
int qzDBWin_copyTableW(const wchar_t* destination, const wchar_t* source, const wchar_t* longText, wchar_t* error) {
  if (destination == nullptr || source == nullptr) return kFailure;
  if (!dbPredicate([&] { return tableExists(destination); }, 0)) {
    int rc = qzDBWin_createTableW(destination, source, longText, error);
    if (rc != 0) return rc;
  }
  std::optional<long long> rows = countRows(source);
  if (!rows || *rows <= 0) return 0;
  std::wstring sql;
  try {
    sql = connection().dialect.copyRows(destination, source);
  } catch (const std::exception& failure) {
    recordLibraryError(kFailure, failure);
    return kFailure;
  }
  int rc = processStatement(sql);
  if (rc != 0 && error) {
    std::wstring heading = L"Error:  Couldn't insert into table '" + std::wstring(destination) + L"'";
    // Adds the database's own message under the heading, cut to 255 characters.
    if (const std::wstring* text = errorText(rc)) heading += L"\n" + text->substr(0, 255);
    writeError(error, heading);
  }
  return rc;
}

int qzDBWin_copyTable(const char* destination, const char* source, const char* longText, char* error) {
  if (destination == nullptr || source == nullptr) return kFailure;
  std::wstring wideError(1024, L'\0');
  std::wstring text = longText ? widen(longText) : std::wstring();
  int rc = qzDBWin_copyTableW(widen(destination).c_str(), widen(source).c_str(), longText ? text.c_str() : nullptr,
                              error ? wideError.data() : nullptr);
  if (error) copyCut(error, narrow(wideError.c_str()), 1023);
  return rc;
}

// Copies a table between two databases over the one shared connection: attach the source, read all
// its rows into memory, attach the destination, write them, then return to the caller's
// connection. Each step runs only while result is still 0, but the rows are freed and the
// connection is given back in either case.
int qzDBWin_copyTableExtW(const wchar_t* sourceConnect, const wchar_t* source, const wchar_t* destinationConnect,
                          const wchar_t* destination, const wchar_t* longText, wchar_t* error) {
  if (destination == nullptr || source == nullptr || sourceConnect == nullptr || destinationConnect == nullptr)
    return kFailure;
  // Taken before the first attach, which replaces the connection. Empty means there was none, and
  // the function then ends disconnected.
  std::wstring previous = connection().database.IsOpen() ? connection().givenConnect : std::wstring();
  auto attachOrReport = [&](const wchar_t* connect, const wchar_t* which) {
    int rc = attach(connect, CDatabase::noOdbcDialog);
    if (rc != 0 && error) {
      // The connect string may hold a password: only its masked form is shown.
      writeError(error, sqlErrorText(L"Error:  Could not attach " + std::wstring(which) + L" database '" +
                                         maskSecrets(connect) + L"'",
                                     nullptr, rc));
    }
    return rc;
  };
  int result = attachOrReport(sourceConnect, L"source");
  SQLDA* rows = nullptr;
  int count = 0;
  // The whole table has to be in memory before the destination is attached, because the source can
  // no longer be read after that.
  if (result == 0) result = qzDBWin_readEntireTable(source, &rows, &count, error);
  if (result == 0 && rows != nullptr) {
    result = attachOrReport(destinationConnect, L"destination");
    if (result == 0) {
      std::wstring target = destination;
      bool replace = dbPredicate([&] { return tableExists(target); }, 0);
      // Rows go into a fresh table first; the old table goes only once they are all in.
      std::wstring staging = replace ? target + L"_new" : target;
      // A table left under the staging name is dropped first, or its old rows would mix with the
      // new ones. With an existing target PARTS the rows go to PARTS_new; without one they go
      // straight to PARTS.
      if (replace && dbPredicate([&] { return tableExists(staging); }, 0)) result = qzDBWin_dropTableW(staging.c_str(), error);
      // An empty source has count 0 but still one descriptor. Passing at least 1 lets writeRows
      // create the table from it.
      if (result == 0) result = writeRows(staging, rows, std::max(count, 1), textOrEmpty(longText), error);
      // With no rows to insert, the table's presence is the one sign of success, so it is looked
      // up.
      if (result == 0 && count == 0 && !dbPredicate([&] { return tableExists(staging); }, 0)) result = kFailure;
      if (result == 0 && replace) {
        // The old table has to go before the rename, since its name must be free. If the rename
        // then fails, the copied rows are still in the staging table.
        result = qzDBWin_dropTableW(target.c_str(), error);
        if (result == 0) {
          std::wstring sql;
          try {
            sql = connection().dialect.renameTable(staging, target);
            result = processStatement(sql);
          } catch (const std::exception& failure) {
            recordLibraryError(kFailure, failure);
            result = kFailure;
          }
        }
      }
    }
  }
  if (rows) qzDBWin_freeEntireTable(rows, count);
  // The caller's connection is given back as it was.
  if (!previous.empty()) attach(previous, CDatabase::noOdbcDialog);
  else disconnect();
  return result;
}

int qzDBWin_readEntireTable(const wchar_t* table, SQLDA** rows, int* count, wchar_t* error) {
  if (table == nullptr || rows == nullptr || count == nullptr) return kFailure;
  return dbStatus([&] { return readRows(table, rows, count, error); });
}

// count must be positive, because the first row supplies the columns when the table has to be
// created.
int qzDBWin_writeEntireTable(const wchar_t* table, SQLDA* rows, int count, const wchar_t* longText, wchar_t* error) {
  if (table == nullptr || rows == nullptr || count <= 0) return kFailure;
  return dbStatus([&] { return writeRows(table, rows, count, textOrEmpty(longText), error); });
}

// Pass the count that came with the rows. The contents of each descriptor go first, then the block
// that holds them.
int qzDBWin_freeEntireTable(SQLDA* rows, int count) {
  if (rows == nullptr) return kFailure;
  // A table of no rows still holds one descriptor with the columns.
  for (int i = 0; i < std::max(count, 1); ++i) freeRow(&rows[i]);
  std::free(rows);
  return 0;
}

}  // extern "C"
