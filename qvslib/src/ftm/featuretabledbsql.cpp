/*
 * Turns names, values and statements into the connected product's SQL and runs them on the utility
 * library's one connection. Reading goes through Query, which walks a cursor, copies each fetched
 * record into a FeatureTableRow and hands it to the caller's function; QueryFirstValue is the same
 * walk stopped after one row. Transaction sends its statements through Execute and keeps one flag
 * that says whether a rollback is still owed.
 */
#include "qvslib/src/ftm/featuretabledbsql.h"

#include "kelnorlib/qzdbwin.h"
#include "kelnorlib/sqldialect.h"

namespace ftdb {

namespace {

const kn::SqlDialect& Dialect() { return kn::activeSqlDialect(); }

// Frees what fetching put into a row record, whatever way the walk ends.
class FetchedRow {
 public:
  FetchedRow() = default;
  ~FetchedRow() { qzDBWin_freeSQLDADescriptorW(&row_); }
  FetchedRow(const FetchedRow&) = delete;
  FetchedRow& operator=(const FetchedRow&) = delete;
  SQLDA* get() { return &row_; }

  // Copies the texts, so the row outlives the record that the destructor frees. A null name or
  // value pointer becomes an empty text, which callers cannot tell from a stored empty one.
  FeatureTableRow ToRow() const {
    FeatureTableRow row;
    for (int i = 0; i < row_.count; ++i) {
      row.names.emplace_back(row_.namesW && row_.namesW[i] ? row_.namesW[i] : L"");
      row.values.emplace_back(row_.valuesW && row_.valuesW[i] ? row_.valuesW[i] : L"");
    }
    return row;
  }

 private:
  SQLDA row_{};
};

}  // namespace

std::wstring Quoted(std::wstring_view name) { return Dialect().quoteIdentifier(name); }

std::wstring Literal(const CString& value) { return Dialect().literal(value.str()); }

std::wstring FeatureTable(const CString& name) { return Quoted(kTablePrefix + name.str()); }

std::wstring HistoryTable(const CString& name) { return Quoted(kHistoryPrefix + name.str()); }

int Execute(const std::wstring& sql) { return qzDBWin_processSQLW(sql.c_str()); }

CString ErrorText(int code) {
  wchar_t text[512] = L"";
  return qzDBWin_getErrorTextW(text, code) == 1 ? CString(text) : CString();
}

bool Query(const std::wstring& sql, const std::function<bool(const FeatureTableRow&)>& visit) {
  std::int16_t cursor = 0;
  if (qzDBWin_openCursorWithIDT(&cursor, sql.c_str()) != 0) return false;
  for (;;) {
    FetchedRow fetched;
    // Any result but 1 ends the walk, and Query still returns true: its answer tells only that the
    // cursor opened.
    if (qzDBWin_fetchRowByIDW(fetched.get(), cursor) != 1) break;
    if (!visit(fetched.ToRow())) break;
  }
  qzDBWin_closeCursorWithID(cursor);
  return true;
}

bool QueryFirstValue(const std::wstring& sql, CString& value) {
  bool found = false;
  Query(sql, [&](const FeatureTableRow& row) {
    found = !row.values.empty();
    if (found) value = row.values.front();
    return false;
  });
  return found;
}

bool TableExists(const std::wstring& unquotedName) { return qzDBWin_findTableW(unquotedName.c_str()) == 1; }

bool IsSqlServer() { return Dialect().product() == kn::SqlProduct::SqlServer; }

Transaction::~Transaction() { Rollback(); }

int Transaction::Start() {
  const int result = Execute(IsSqlServer() ? L"BEGIN TRANSACTION" : L"BEGIN");
  active_ = result == 0;
  return result;
}

int Transaction::Commit() {
  if (!active_) return 0;
  const int result = Execute(IsSqlServer() ? L"COMMIT TRANSACTION" : L"COMMIT");
  // A failed commit leaves the flag set, so Rollback or the destructor still ends the transaction.
  if (result == 0) active_ = false;
  return result;
}

void Transaction::Rollback() {
  if (!active_) return;
  // Cleared before the statement runs, so a rollback is sent once even if it fails.
  active_ = false;
  Execute(IsSqlServer() ? L"ROLLBACK TRANSACTION" : L"ROLLBACK");
}

}  // namespace ftdb
