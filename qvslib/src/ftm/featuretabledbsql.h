// The feature tables' access to the standards database: statement texts in the connected
// product's SQL, and running them on the utility library's one connection.
//
// Every identifier is quoted through the connection's SQL dialect and every text value written
// as an escaped literal (apostrophes doubled), so no outside text ever changes a statement.
// Feature table names are checked with IsValidFeatureTableName before a name is built from
// them; the builders here REQUIRE names that passed that check (or the fixed names).
// Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "qvslib/src/ftm/featuretablerow.h"

namespace ftdb {

inline constexpr const wchar_t* kTablePrefix = L"Table_";
inline constexpr const wchar_t* kHistoryPrefix = L"iTable_";

// The name quoted for the connected product.
std::wstring Quoted(std::wstring_view name);
// The text as an SQL string literal ('it''s').
std::wstring Literal(const CString& value);
// "Table_" + name and "iTable_" + name, quoted.
std::wstring FeatureTable(const CString& name);
std::wstring HistoryTable(const CString& name);

// Runs a statement without a result set: 0, else the database layer's code.
int Execute(const std::wstring& sql);
// The text the database layer keeps under a result code; empty when it keeps none.
CString ErrorText(int code);
// Opens the query and gives each row to `visit` until it returns false or the rows end; false
// when the query cannot be opened.
bool Query(const std::wstring& sql, const std::function<bool(const FeatureTableRow&)>& visit);
// The first column of the query's first row; false when there is none.
bool QueryFirstValue(const std::wstring& sql, CString& value);
// Whether the connected data source lists the table (without regard to case).
bool TableExists(const std::wstring& unquotedName);
// Whether the connection speaks SQL Server's dialect.
bool IsSqlServer();

// A transaction on the library's connection: Start begins it, Commit ends it; one that was
// started and not committed is rolled back when the object goes.
class Transaction {
 public:
  Transaction() = default;
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  int Start();
  int Commit();
  void Rollback();
  bool Active() const { return active_; }

 private:
  bool active_ = false;
};

}  // namespace ftdb
