/*
 * Turns table, column and index names into SQL text for one product; nothing here runs a
 * statement. The driver's facts are matched once, in forDriver, and the product and quote string
 * found there steer the const builders afterwards. Most names reach the text through
 * quoteIdentifier, which throws before a builder has returned anything, while row values stay out
 * of the text as ? markers. The caller has to bind values in marker order and run the statements
 * of renameUniqueIndex in the order given.
 */
#include "kelnorlib/sqldialect.h"

#include <stdexcept>

#include "platform/win/codepage.h"

namespace kn {

namespace {

bool contains(std::wstring_view text, std::wstring_view part) { return text.find(part) != std::wstring_view::npos; }

// Folds only A to Z, so the result does not depend on the locale; other letters pass unchanged.
std::wstring lower(std::wstring_view text) {
  std::wstring out(text);
  for (auto& c : out)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  return out;
}

std::wstring joined(const std::vector<std::wstring>& parts, std::wstring_view separator) {
  std::wstring out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // The first part gets no separator, so one part stands alone and an empty list gives an empty
    // text.
    if (i) out += separator;
    out += parts[i];
  }
  return out;
}

}  // namespace

SqlDialect SqlDialect::forDriver(std::wstring_view dbmsName, std::wstring_view driverFile,
                                 std::wstring_view connectDriver, std::wstring_view quoteChar) {
  // The bars keep a match from running across two facts: "psql" followed by "odbc.dll" would
  // otherwise read as psqlodbc.
  std::wstring facts = lower(dbmsName) + L"|" + lower(driverFile) + L"|" + lower(connectDriver);
  SqlProduct product = SqlProduct::Generic;
  // The first match wins, so the order of the tests matters when the facts name more than one
  // product. "PostgreSQL" becomes "postgresql|..." and matches "postgres"; facts that match
  // nothing leave Generic.
  if (contains(facts, L"access") || contains(facts, L"odbcjt"))
    product = SqlProduct::Access;
  else if (contains(facts, L"excel")) product = SqlProduct::Excel;
  else if (contains(facts, L"postgres") || contains(facts, L"psqlodbc")) product = SqlProduct::PostgreSQL;
  else if (contains(facts, L"sqlite")) product = SqlProduct::SQLite;
  else if (contains(facts, L"sql server") || contains(facts, L"sqlncli") || contains(facts, L"sql native"))
    product = SqlProduct::SqlServer;
  else if (contains(facts, L"mysql") || contains(facts, L"mariadb")) product = SqlProduct::MySQL;
  else if (contains(facts, L"oracle")) product = SqlProduct::Oracle;
  else if (contains(facts, L"informix")) product = SqlProduct::Informix;
  std::wstring quote(quoteChar);
  // ODBC drivers report a single blank when they support no identifier quoting, so a blank is
  // treated like an empty answer.
  if (quote.empty() || quote == L" ") quote = L"\"";
  // These three drop whatever character the driver reported. The opening bracket stored here is
  // also the mark that bracketQuoting() tests.
  if (product == SqlProduct::Access || product == SqlProduct::Excel || product == SqlProduct::SqlServer)
    quote = L"[";
  return SqlDialect(product, quote);
}

bool SqlDialect::bracketQuoting() const { return quote_ == L"["; }

bool SqlDialect::isValidIdentifier(std::wstring_view name) {
  if (name.empty() || name.size() > 128) return false;
  // An embedded zero character is refused here too, since it lies below 0x20.
  for (wchar_t c : name)
    if (c < 0x20 || c == 0x7F) return false;
  // Blanks inside a name are fine, but a name made of nothing else is refused.
  return name.find_first_not_of(L' ') != std::wstring_view::npos;
}

bool SqlDialect::keepsIdentifierWhole(std::wstring_view name) const {
  if (!isValidIdentifier(name)) return false;
  switch (product_) {
    // Counted in UTF-8 bytes, not characters: 63 ASCII letters pass, while 40 letters of two bytes
    // each make 80 and fail.
    case SqlProduct::PostgreSQL: return nw::toUtf8(name).size() <= 63;
    case SqlProduct::MySQL: return name.size() <= 64;
    default: return true;
  }
}

std::wstring SqlDialect::quoteIdentifier(std::wstring_view name) const {
  // The bracket form below does no escaping, so a name holding either bracket has to be refused
  // before it is reached.
  if (!isValidIdentifier(name) || (bracketQuoting() && name.find_first_of(L"[]") != std::wstring_view::npos))
    throw std::invalid_argument("The name '" + std::string(nw::utf8Prefix(nw::toUtf8(name), 128)) +
                                "' cannot be used as a table or column name.");
  if (bracketQuoting()) return L"[" + std::wstring(name) + L"]";
  std::wstring out = quote_;
  for (wchar_t c : name) {
    out += c;
    // A quote character inside the name is doubled so that it does not end the identifier: with
    // the double quote, a"b becomes "a""b".
    if (std::wstring_view(&c, 1) == quote_) out += c;
  }
  return out + quote_;
}

std::wstring SqlDialect::literal(std::wstring_view value) const {
  std::wstring out = L"'";
  for (wchar_t c : value) {
    out += c;
    if (c == L'\'') out += c;
    // MySQL reads backslash escapes inside literals.
    if (c == L'\\' && product_ == SqlProduct::MySQL) out += c;
  }
  return out + L"'";
}

std::wstring SqlDialect::longTextType() const {
  switch (product_) {
    case SqlProduct::Access:
    case SqlProduct::MySQL: return L"LONGTEXT";
    case SqlProduct::SqlServer: return L"NVARCHAR(MAX)";
    case SqlProduct::Oracle: return L"CLOB";
    default: return L"TEXT";
  }
}

std::wstring SqlDialect::doubleType() const {
  switch (product_) {
    case SqlProduct::Access:
    case SqlProduct::Excel:
    case SqlProduct::MySQL: return L"DOUBLE";
    case SqlProduct::SqlServer: return L"FLOAT";
    case SqlProduct::SQLite: return L"REAL";
    // PostgreSQL and Oracle know the two-word name but have no plain DOUBLE type.
    default: return L"DOUBLE PRECISION";
  }
}

// BYTEA and BLOB take no length, so size and variable count only in the default branch. There size
// 16 with variable false gives BINARY(16), and a size of zero or less becomes 255.
std::wstring SqlDialect::binaryType(int size, bool variable) const {
  switch (product_) {
    case SqlProduct::PostgreSQL: return L"BYTEA";
    case SqlProduct::SQLite: return L"BLOB";
    default: return std::wstring(variable ? L"VARBINARY" : L"BINARY") + L"(" + std::to_wstring(size > 0 ? size : 255) + L")";
  }
}

std::wstring SqlDialect::createTable(std::wstring_view table, const std::vector<SqlColumn>& columns) const {
  std::vector<std::wstring> parts;
  // The type goes in verbatim, so it must already be a complete phrase in this product's words,
  // such as longTextType() returns. Columns id INTEGER and n TEXT give ("id" INTEGER, "n" TEXT)
  // with double quotes.
  for (const auto& column : columns) parts.push_back(quoteIdentifier(column.name) + L" " + column.type);
  return L"CREATE TABLE " + quoteIdentifier(table) + L" (" + joined(parts, L", ") + L")";
}

std::wstring SqlDialect::createIndex(std::wstring_view index, std::wstring_view table,
                                     const std::vector<std::wstring>& columns, bool unique) const {
  std::vector<std::wstring> quoted;
  for (const auto& column : columns) quoted.push_back(quoteIdentifier(column));
  return std::wstring(unique ? L"CREATE UNIQUE INDEX " : L"CREATE INDEX ") + quoteIdentifier(index) + L" ON " +
         quoteIdentifier(table) + L" (" + joined(quoted, L", ") + L")";
}

std::wstring SqlDialect::probe(std::wstring_view table) const {
  return L"SELECT * FROM " + quoteIdentifier(table) + (product_ == SqlProduct::Access ? L" WHERE 0" : L" WHERE 1=0");
}

std::wstring SqlDialect::selectAll(std::wstring_view table) const { return L"SELECT * FROM " + quoteIdentifier(table); }

std::wstring SqlDialect::count(std::wstring_view table) const {
  return L"SELECT COUNT(*) FROM " + quoteIdentifier(table);
}

std::wstring SqlDialect::newestRow(std::wstring_view table, std::wstring_view orderColumn) const {
  // The row limit is meaningful only together with this sort; without it the product could return
  // any row.
  std::wstring order = L" ORDER BY " + quoteIdentifier(orderColumn) + L" DESC";
  switch (product_) {
    case SqlProduct::Access:
    case SqlProduct::SqlServer:
    case SqlProduct::Excel: return L"SELECT TOP 1 * FROM " + quoteIdentifier(table) + order;
    // The limit follows the ORDER BY, so it is applied to the sorted rows.
    case SqlProduct::Oracle: return L"SELECT * FROM " + quoteIdentifier(table) + order + L" FETCH FIRST 1 ROWS ONLY";
    case SqlProduct::Informix: return L"SELECT FIRST 1 * FROM " + quoteIdentifier(table) + order;
    default: return L"SELECT * FROM " + quoteIdentifier(table) + order + L" LIMIT 1";
  }
}

std::wstring SqlDialect::insert(std::wstring_view table, const std::vector<std::wstring>& columns) const {
  std::vector<std::wstring> quoted, markers;
  // One loop fills both lists, which keeps names and markers equal in number: columns a and b give
  // ("a", "b") VALUES (?, ?).
  for (const auto& column : columns) {
    quoted.push_back(quoteIdentifier(column));
    markers.push_back(L"?");
  }
  return L"INSERT INTO " + quoteIdentifier(table) + L" (" + joined(quoted, L", ") + L") VALUES (" +
         joined(markers, L", ") + L")";
}

std::wstring SqlDialect::update(std::wstring_view table, const std::vector<std::wstring>& setColumns,
                                const std::vector<std::wstring>& keyColumns) const {
  std::vector<std::wstring> sets, keys;
  for (const auto& column : setColumns) sets.push_back(quoteIdentifier(column) + L" = ?");
  // Key markers follow the SET markers: with two set columns and one key, the key is the third
  // value to bind. A key bound to NULL matches no row, because = is not true for NULL.
  for (const auto& column : keyColumns) keys.push_back(quoteIdentifier(column) + L" = ?");
  std::wstring sql = L"UPDATE " + quoteIdentifier(table) + L" SET " + joined(sets, L", ");
  // With no key columns there is no WHERE, and the statement changes every row of the table.
  if (!keys.empty()) sql += L" WHERE " + joined(keys, L" AND ");
  return sql;
}

std::wstring SqlDialect::copyRows(std::wstring_view destination, std::wstring_view source) const {
  // SELECT * pairs columns by position, not by name, so both tables need the same columns in the
  // same order.
  return L"INSERT INTO " + quoteIdentifier(destination) + L" SELECT * FROM " + quoteIdentifier(source);
}

std::wstring SqlDialect::dropTable(std::wstring_view table) const { return L"DROP TABLE " + quoteIdentifier(table); }

std::wstring SqlDialect::renameTable(std::wstring_view from, std::wstring_view to) const {
  // sp_rename takes names as string arguments and uses the new one as it stands; brackets around
  // it would become part of the table's name.
  if (product_ == SqlProduct::SqlServer)
    return L"EXEC sp_rename " + literal(from) + L", " + literal(to);
  return L"ALTER TABLE " + quoteIdentifier(from) + L" RENAME TO " + quoteIdentifier(to);
}

std::vector<std::wstring> SqlDialect::renameUniqueIndex(std::wstring_view table, std::wstring_view from,
                                                        std::wstring_view to,
                                                        const std::vector<std::wstring>& columns) const {
  std::vector<std::wstring> quoted;
  for (const auto& column : columns) quoted.push_back(quoteIdentifier(column));
  // Built before the product is looked at, so an invalid new name, table or column throws even
  // where this text is not used.
  const std::wstring madeWhenMissing = L"CREATE UNIQUE INDEX IF NOT EXISTS " + quoteIdentifier(to) + L" ON " +
                                       quoteIdentifier(table) + L" (" + joined(quoted, L", ") + L")";
  switch (product_) {
    // Both statements tolerate a repeat, so a run that stopped after the drop can be done again.
    case SqlProduct::SQLite: return {L"DROP INDEX IF EXISTS " + quoteIdentifier(from), madeWhenMissing};
    case SqlProduct::Access:
    case SqlProduct::Excel:
      return {L"DROP INDEX " + quoteIdentifier(from) + L" ON " + quoteIdentifier(table),
              createIndex(to, table, columns, true)};
    case SqlProduct::SqlServer:
      // The old index is named through its table in one string: table t, old name a and new name b
      // give EXEC sp_rename 't.a', 'b', 'INDEX'.
      return {L"EXEC sp_rename " + literal(std::wstring(table) + L"." + std::wstring(from)) + L", " + literal(to) +
              L", 'INDEX'"};
    case SqlProduct::MySQL:
      return {L"ALTER TABLE " + quoteIdentifier(table) + L" RENAME INDEX " + quoteIdentifier(from) + L" TO " +
              quoteIdentifier(to)};
    case SqlProduct::PostgreSQL:
      // If the old index exists, it is renamed and the second statement finds the new name taken
      // and does nothing; if not, the rename is skipped and the second statement creates it.
      return {L"ALTER INDEX IF EXISTS " + quoteIdentifier(from) + L" RENAME TO " + quoteIdentifier(to), madeWhenMissing};
    default: return {L"ALTER INDEX " + quoteIdentifier(from) + L" RENAME TO " + quoteIdentifier(to)};
  }
}

}  // namespace kn
