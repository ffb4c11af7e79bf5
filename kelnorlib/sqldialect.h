// The SQL dialect of the connected database: every SQL text of the system is built here.
//
// The statements the system was written with are Access/Jet SQL (TOP n, LONGTEXT, DOUBLE,
// WHERE 0, SELECT … INTO, bracketed names). A dialect is picked once per connection from the
// driver (kn::activeSqlDialect() gives the one of the library's connection) and turns each named
// statement into the connected product's form.
// Safety contract: every identifier is validated (1 to 128 characters, no control characters,
// nothing the product cannot quote) and quoted with the driver's quote character, so names keep
// their case on PostgreSQL; values are bound ('?' markers, see insert/update) or written as
// escaped literals by literal(). An invalid identifier throws std::invalid_argument, so no
// statement is ever built from it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kn {

enum class SqlProduct { Generic, Access, SqlServer, PostgreSQL, SQLite, MySQL, Oracle, Excel, Informix };

struct SqlColumn {
  std::wstring name;
  std::wstring type;  // the full type text, e.g. L"VARCHAR(50) NOT NULL"
};

class SqlDialect {
 public:
  // Picks the product from the driver's facts (DBMS name, driver file, the DRIVER= name of the
  // connect string) and keeps the driver's identifier quote character (" when it gives none).
  static SqlDialect forDriver(std::wstring_view dbmsName, std::wstring_view driverFile,
                              std::wstring_view connectDriver, std::wstring_view quoteChar);
  static SqlDialect generic() { return SqlDialect(SqlProduct::Generic, L"\""); }

  SqlProduct product() const { return product_; }

  static bool isValidIdentifier(std::wstring_view name);
  // A valid identifier the product keeps whole: PostgreSQL cuts a name beyond 63 bytes of UTF-8
  // and MySQL refuses one beyond 64 characters, so two long names there could be one table.
  bool keepsIdentifierWhole(std::wstring_view name) const;
  std::wstring quoteIdentifier(std::wstring_view name) const;  // throws std::invalid_argument
  std::wstring literal(std::wstring_view value) const;         // 'it''s'

  // Type words: a long text column and a double column.
  std::wstring longTextType() const;
  std::wstring doubleType() const;
  std::wstring binaryType(int size, bool variable) const;

  std::wstring createTable(std::wstring_view table, const std::vector<SqlColumn>& columns) const;
  std::wstring createIndex(std::wstring_view index, std::wstring_view table,
                           const std::vector<std::wstring>& columns, bool unique) const;
  // A query that yields the table's columns and no row (Jet's "WHERE 0").
  std::wstring probe(std::wstring_view table) const;
  std::wstring selectAll(std::wstring_view table) const;
  std::wstring count(std::wstring_view table) const;
  // The row with the highest value of orderColumn (Jet's "SELECT TOP 1 … ORDER BY … DESC").
  std::wstring newestRow(std::wstring_view table, std::wstring_view orderColumn) const;
  // INSERT with one '?' marker per column.
  std::wstring insert(std::wstring_view table, const std::vector<std::wstring>& columns) const;
  // UPDATE … SET c = ? … WHERE k = ? AND …, markers in that order.
  std::wstring update(std::wstring_view table, const std::vector<std::wstring>& setColumns,
                      const std::vector<std::wstring>& keyColumns) const;
  std::wstring copyRows(std::wstring_view destination, std::wstring_view source) const;
  std::wstring dropTable(std::wstring_view table) const;
  std::wstring renameTable(std::wstring_view from, std::wstring_view to) const;
  // The statements that give a unique index on `table` (its current name) a new name; where
  // the product cannot rename an index (SQLite, Jet) it is made anew under the new name. On
  // SQLite and PostgreSQL an index of the old name that is missing is made, so the table ends
  // as one made under its new name.
  std::vector<std::wstring> renameUniqueIndex(std::wstring_view table, std::wstring_view from, std::wstring_view to,
                                              const std::vector<std::wstring>& columns) const;

 private:
  SqlDialect(SqlProduct product, std::wstring quote) : product_(product), quote_(std::move(quote)) {}
  bool bracketQuoting() const;

  SqlProduct product_;
  std::wstring quote_;
};

// The dialect of the library's connection; the generic dialect when not connected.
const SqlDialect& activeSqlDialect();

}  // namespace kn
