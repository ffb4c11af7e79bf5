// The database side shared by the style standard stores: one standards table (a kind's prefix
// followed by a feature table's name, such as "Layers_Roads") on the connected database.
//
// Binding checks the feature table's name (IsValidFeatureTableName); a name that fails leaves
// the table unbound, so no statement is ever built from it. Every statement comes from the
// connection's SQL dialect with quoted identifiers and escaped literals. Reals are DOUBLE (FLOAT
// on SQL Server, as the dialect names them); the unique index is "idIndex" where index names
// belong to their table, and "<table>_idIndex" where they are schema-wide (PostgreSQL, SQLite),
// so each kind's index can exist beside the others.
//
// The version of a standard is the newest Report_Number of the feature table's history table
// "iTable_<name>"; a cache written for another version is rebuilt. A rebuild queries first and
// replaces the cache only when the query succeeded, so a standard read while the database is
// offline keeps its last good cache.
// REQUIRES: the library's connection on this thread (main thread only).
#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/mfc/afxstr.h"

class XmlObjectCache;

enum class StandardsColumnType { Text, Integer, Real, Character };

struct StandardsColumn {
  const wchar_t* name;
  StandardsColumnType type;
};

// One kind of style standard: its table prefix, name column and columns in table order.
struct StyleStandardKind {
  const wchar_t* prefix;
  const wchar_t* nameColumn;
  std::vector<StandardsColumn> columns;
};

// A real stored with every digit it has (shortest round-trip text), so that a value read back
// compares as the value written.
struct ExactReal {
  double value;
};
// A value of an insert: texts become escaped literals, integers "%d", reals their round-trip
// text.
using StandardsValue = std::variant<CString, int, ExactReal>;
// One fetched row, one text per column in query order.
using StandardsRow = std::vector<CString>;
// The row's text at `index`; empty past the end of the row.
const CString& StandardsCell(const StandardsRow& row, std::size_t index);

// Result of statements on an unbound table.
inline constexpr int kStandardsUnbound = 0x8000;
// Result of an insert holding a text wider than its column, which is not sent: PostgreSQL
// refuses it where SQLite keeps it whole, so every store refuses it alike.
inline constexpr int kStandardsTextTooLong = 0x8001;
// The width, in characters, of a standards table's text column (VARCHAR) as this module makes it.
inline constexpr int kStandardsTextWidth = 255;

// While one lives, each feature table's version is read from the database once and shared by
// every store that reads it (the stores of all kinds read the one history table), and what a
// reader makes of a table at that version is made once (ReadOnceInScope): for a run of reads
// within which no one writes a standard or its history or changes the connection, such as the
// checks of a drawing's settings, or of every drawing of a report run against one standard. A
// scope made inside another shares the outer one's.
class StandardVersionsReadOnce {
 public:
  StandardVersionsReadOnce();
  ~StandardVersionsReadOnce();
  StandardVersionsReadOnce(const StandardVersionsReadOnce&) = delete;
  StandardVersionsReadOnce& operator=(const StandardVersionsReadOnce&) = delete;
};

class StyleStandardTable;

// The reading of `kind` that `read` makes of the bound table at its version: within a
// StandardVersionsReadOnce made once per table, version and kind, then given to every later
// reader; outside one, or for an unbound table, made afresh each time.
std::shared_ptr<const void> HeldReading(const StyleStandardTable& table, std::type_index kind,
                                        const std::function<std::shared_ptr<const void>()>& read);

template <typename Value, typename Read>
std::shared_ptr<const Value> ReadOnceInScope(const StyleStandardTable& table, Read read) {
  return std::static_pointer_cast<const Value>(
      HeldReading(table, typeid(Value), [&read]() -> std::shared_ptr<const void> {
        return std::make_shared<const Value>(read());
      }));
}

class StyleStandardTable {
 public:
  explicit StyleStandardTable(const StyleStandardKind& kind) : kind_(kind) {}

  // False (and unbound) for a name that is empty or not a valid feature-table name.
  bool Bind(const CString& featureTableName);
  void Unbind() { featureTable_.Empty(); }
  bool IsBound() const { return !featureTable_.IsEmpty(); }
  const CString& featureTable() const { return featureTable_; }
  // The prefix followed by the feature table's name: the table's and the cache's name.
  CString TableName() const;
  // The name of the table's unique index on the connected product, and the column it covers.
  std::wstring IndexName() const;
  const wchar_t* NameColumn() const { return kind_.nameColumn; }

  // Binds, creates the table when its probe fails (never dropping anything) and reads the
  // version: 0, or kStandardsUnbound for a bad name.
  int Open(const CString& featureTableName);
  // Binds and reads the version: the newest history row's Report_Number (and Table_Version);
  // both empty when the history cannot be read or has no row. An empty or bad name does nothing.
  // Within a StandardVersionsReadOnce the version read first for the feature table is given.
  void ReadTableVersion(const CString& featureTableName);
  const CString& version() const { return version_; }
  const CString& tableVersion() const { return tableVersion_; }

  // The probe query; true when the table answers it. A table that answered is not asked again
  // until the connection changes or a statement may have changed the schema (qzDBWin_getSchemaSerial).
  // On SQLite, one read of the catalog answers for every table it lists under this spelling.
  bool Probe() const;
  // Creates the table when the probe fails; never drops anything.
  void CreateWhenMissing() const;
  // Drops (result not looked at), creates the table and its index. With dropTableOnIndexFailure
  // a failed index drops the new table again. True when both statements ran.
  bool Create(bool dropTableOnIndexFailure) const;
  // The database status of DROP TABLE; kStandardsUnbound when unbound.
  int Drop() const;
  // Every row, the columns in table order. False when the query cannot be opened.
  bool QueryRows(std::vector<StandardsRow>& rows) const;
  // Inserts one row, a value per column in table order: the database status (0 = success);
  // kStandardsUnbound when unbound; kStandardsTextTooLong, nothing sent, when a text is wider
  // than its column.
  int Insert(const std::vector<StandardsValue>& values) const;

  // Rebuilds `cache` for the version from the table: queries, then renews the cache, writes
  // every row with writeRow and saves it. False, with the cache as it was, when the query fails.
  bool RebuildCache(XmlObjectCache& cache, const std::function<void(XmlObjectCache&, const StandardsRow&)>& writeRow) const;
  // Rebuilds `cache` whether or not it is current; a cache file that cannot be read is replaced.
  void RefreshCache(XmlObjectCache& cache, const std::function<void(XmlObjectCache&, const StandardsRow&)>& writeRow) const;
  // Opens `cache` for the version and, on opening, rebuilds it when it is not up to date or its
  // stamp is not that of the table's rows (a change made outside the history); the cache is open
  // afterwards. A cache file that cannot be read is replaced by a rebuild (an empty, unsaved
  // document when the rebuild fails); when the rows cannot be read, the cache stays as it is.
  void OpenCurrent(XmlObjectCache& cache, const std::function<void(XmlObjectCache&, const StandardsRow&)>& writeRow) const;

 private:
  bool createTableAndIndex(bool dropTableOnIndexFailure) const;
  // The stamp of the rows as fetched (RowsFingerprint), kept in the cache written from them.
  static CString RowsStamp(const std::vector<StandardsRow>& rows);
  // Renews `cache` for the version with the stamp, writes the rows and saves it.
  bool writeCache(XmlObjectCache& cache, const std::vector<StandardsRow>& rows, const CString& stamp,
                  const std::function<void(XmlObjectCache&, const StandardsRow&)>& writeRow) const;

  const StyleStandardKind& kind_;
  CString featureTable_;
  CString version_;
  CString tableVersion_;
};
