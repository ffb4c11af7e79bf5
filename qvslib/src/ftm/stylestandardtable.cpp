#include "qvslib/src/ftm/stylestandardtable.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

#include "kelnorlib/qzdbwin.h"
#include "kelnorlib/sqldialect.h"
#include "platform/win/codepage.h"
#include "platform/win/numtext.h"
#include "qvslib/src/ftm/featuretablename.h"
#include "qvslib/src/ftm/rowsfingerprint.h"
#include "qvslib/src/ftm/standardsbusy.h"
#include "qvslib/src/ftm/xmlobjectcache.h"

namespace {

constexpr const wchar_t* kHistoryPrefix = L"iTable_";
constexpr const wchar_t* kVersionColumn = L"Report_Number";

// The characters a text column holds; 0 for the other types.
int textWidth(StandardsColumnType type) {
  switch (type) {
    case StandardsColumnType::Text: return kStandardsTextWidth;
    case StandardsColumnType::Character: return 1;
    default: return 0;
  }
}

std::wstring sqlType(const kn::SqlDialect& dialect, StandardsColumnType type) {
  switch (type) {
    case StandardsColumnType::Text: return L"VARCHAR(" + std::to_wstring(textWidth(type)) + L")";
    case StandardsColumnType::Integer: return L"INT";
    case StandardsColumnType::Real: return dialect.doubleType();
    case StandardsColumnType::Character: return L"CHAR(" + std::to_wstring(textWidth(type)) + L")";
  }
  return L"VARCHAR(" + std::to_wstring(kStandardsTextWidth) + L")";
}

// Index names are per table on these products and schema-wide elsewhere.
bool indexNamesPerTable(kn::SqlProduct product) {
  return product == kn::SqlProduct::Access || product == kn::SqlProduct::SqlServer ||
         product == kn::SqlProduct::MySQL || product == kn::SqlProduct::Excel;
}

bool run(const std::wstring& sql) {
  const int status = qzDBWin_processSQLW(sql.c_str());
  NoteIfStandardsBusy(status);
  return status == 0;
}

// The tables that answered the probe, were created or were listed by the catalog while the
// connection's schema stayed as it is: the catalog is read and each table not listed is probed
// once per connection and again after any statement that may have changed the schema, except
// this module's own statements on one table, which change only it.
class AnsweringTables {
 public:
  bool Contains(const std::wstring& table) {
    Refresh();
    return std::find(names_.begin(), names_.end(), table) != names_.end();
  }
  void Add(const std::wstring& table) {
    Refresh();
    if (!Contains(table)) names_.push_back(table);
  }
  // After own statements on `table` that began at schema serial `before`: what was known of
  // the other tables stays; `table` is known to answer only when `answers`.
  void AfterOwnStatements(std::uint32_t before, const std::wstring& table, bool answers) {
    if (serial_ == before) serial_ = qzDBWin_getSchemaSerial();
    std::erase(names_, table);
    if (answers) Add(table);
  }

 private:
  void Refresh() {
    const std::uint32_t serial = qzDBWin_getSchemaSerial();
    if (serial == serial_) return;
    serial_ = serial;
    names_ = CatalogTables();
  }
  // SQLite's catalog lists exactly the tables of the database a statement names, so one read of
  // it answers for every table listed; a table it does not list under that spelling is probed.
  // Other products list tables a statement may not reach (other schemas, rights): probed.
  static std::vector<std::wstring> CatalogTables() {
    std::vector<std::wstring> tables;
    if (kn::activeSqlDialect().product() != kn::SqlProduct::SQLite) return tables;
    wchar_t** names = nullptr;
    int count = 0;
    if (qzDBWin_describeDatabaseW(&names, &count) != 1) return tables;
    tables.assign(names, names + count);
    qzDBWin_freeStringsArrayW(names, count);
    return tables;
  }

  std::uint32_t serial_ = 0;
  std::vector<std::wstring> names_;
};

AnsweringTables& Answering() {
  static AnsweringTables tables;
  return tables;
}

// What is read while a StandardVersionsReadOnce lives: the versions by history table
// (Report_Number and Table_Version), and the readings by kind, standards table and version.
struct HeldVersions {
  using ReadingKey = std::tuple<std::type_index, std::wstring, std::wstring>;

  int scopes = 0;
  std::map<std::wstring, std::pair<CString, CString>> byHistory;
  std::map<ReadingKey, std::shared_ptr<const void>> readings;

  // The versions of the history table read in this scope, or null.
  const std::pair<CString, CString>* Find(const std::wstring& history) const {
    if (scopes == 0) return nullptr;
    const auto found = byHistory.find(history);
    return found == byHistory.end() ? nullptr : &found->second;
  }
  void Keep(const std::wstring& history, const CString& version, const CString& tableVersion) {
    if (scopes != 0) byHistory[history] = {version, tableVersion};
  }
};

HeldVersions& Held() {
  static HeldVersions held;
  return held;
}

// The rows of a query, each as texts; false when the cursor does not open.
bool queryRows(const std::wstring& sql, std::vector<StandardsRow>& rows, std::size_t maxRows) {
  int16_t cursor = 0;
  if (qzDBWin_openCursorWithIDT(&cursor, sql.c_str()) != 0) return false;
  SQLDA row{};
  while (rows.size() < maxRows && qzDBWin_fetchRowByIDW(&row, cursor) == 1) {
    StandardsRow texts;
    for (int16_t i = 0; i < row.count; ++i) texts.emplace_back(row.valuesW && row.valuesW[i] ? row.valuesW[i] : L"");
    rows.push_back(std::move(texts));
    qzDBWin_freeSQLDADescriptorW(&row);
  }
  qzDBWin_freeSQLDADescriptorW(&row);
  qzDBWin_closeCursorWithID(cursor);
  return true;
}

}  // namespace

const CString& StandardsCell(const StandardsRow& row, std::size_t index) {
  static const CString empty;
  return index < row.size() ? row[index] : empty;
}

bool StyleStandardTable::Bind(const CString& featureTableName) {
  featureTable_.Empty();
  if (!IsValidFeatureTableName(featureTableName)) return false;
  featureTable_ = featureTableName;
  return true;
}

CString StyleStandardTable::TableName() const { return CString(kind_.prefix) + featureTable_; }

std::wstring StyleStandardTable::IndexName() const {
  return indexNamesPerTable(kn::activeSqlDialect().product()) ? L"idIndex" : TableName().str() + L"_idIndex";
}

bool StyleStandardTable::Probe() const {
  if (!IsBound()) return false;
  try {
    const std::wstring table = TableName().str();
    if (Answering().Contains(table)) return true;
    const kn::SqlDialect& dialect = kn::activeSqlDialect();
    if (!run(dialect.product() == kn::SqlProduct::SqlServer ? dialect.count(table) : dialect.probe(table))) return false;
    Answering().Add(table);
    return true;
  } catch (const std::invalid_argument&) {
    return false;
  }
}

void StyleStandardTable::CreateWhenMissing() const {
  if (IsBound() && !Probe()) createTableAndIndex(false);
}

bool StyleStandardTable::Create(bool dropTableOnIndexFailure) const {
  if (!IsBound()) return false;
  Drop();
  return createTableAndIndex(dropTableOnIndexFailure);
}

bool StyleStandardTable::createTableAndIndex(bool dropTableOnIndexFailure) const {
  if (StandardsWereBusy()) return false;
  try {
    const kn::SqlDialect& dialect = kn::activeSqlDialect();
    std::vector<kn::SqlColumn> columns;
    for (const StandardsColumn& column : kind_.columns) columns.push_back({column.name, sqlType(dialect, column.type)});
    const std::wstring table = TableName().str();
    const std::uint32_t before = qzDBWin_getSchemaSerial();
    const bool created = run(dialect.createTable(table, columns));
    const bool indexed = created && run(dialect.createIndex(IndexName(), table, {kind_.nameColumn}, true));
    Answering().AfterOwnStatements(before, table, indexed);
    if (indexed) return true;
    if (created && dropTableOnIndexFailure) Drop();
    return false;
  } catch (const std::invalid_argument&) {
    return false;
  }
}

int StyleStandardTable::Drop() const {
  if (!IsBound()) return kStandardsUnbound;
  try {
    const std::wstring table = TableName().str();
    const std::uint32_t before = qzDBWin_getSchemaSerial();
    const int status = qzDBWin_processSQLW(kn::activeSqlDialect().dropTable(table).c_str());
    Answering().AfterOwnStatements(before, table, false);
    return status;
  } catch (const std::invalid_argument&) {
    return kStandardsUnbound;
  }
}

int StyleStandardTable::Open(const CString& featureTableName) {
  if (!Bind(featureTableName)) return kStandardsUnbound;
  CreateWhenMissing();
  ReadTableVersion(featureTableName);
  return 0;
}

StandardVersionsReadOnce::StandardVersionsReadOnce() { ++Held().scopes; }

StandardVersionsReadOnce::~StandardVersionsReadOnce() {
  HeldVersions& held = Held();
  if (--held.scopes == 0) {
    held.byHistory.clear();
    held.readings.clear();
  }
}

std::shared_ptr<const void> HeldReading(const StyleStandardTable& table, std::type_index kind,
                                        const std::function<std::shared_ptr<const void>()>& read) {
  HeldVersions& held = Held();
  if (!table.IsBound() || held.scopes == 0) return read();
  const HeldVersions::ReadingKey key{kind, table.TableName().str(), table.version().str()};
  const auto found = held.readings.find(key);
  if (found != held.readings.end()) return found->second;
  return held.readings[key] = read();
}

void StyleStandardTable::ReadTableVersion(const CString& featureTableName) {
  if (featureTableName.IsEmpty() || !Bind(featureTableName)) return;
  version_.Empty();
  tableVersion_.Empty();
  const std::wstring history = std::wstring(kHistoryPrefix) + featureTable_.str();
  if (const std::pair<CString, CString>* held = Held().Find(history)) {
    version_ = held->first;
    tableVersion_ = held->second;
    return;
  }
  std::vector<StandardsRow> rows;
  try {
    if (queryRows(kn::activeSqlDialect().newestRow(history, kVersionColumn), rows, 1) && !rows.empty()) {
      const StandardsRow& newest = rows.front();
      if (!newest.empty()) version_ = newest[0];
      if (newest.size() > 5) tableVersion_ = newest[5];
    }
  } catch (const std::invalid_argument&) {
    return;
  }
  Held().Keep(history, version_, tableVersion_);
}

bool StyleStandardTable::QueryRows(std::vector<StandardsRow>& rows) const {
  if (!IsBound()) return false;
  try {
    const kn::SqlDialect& dialect = kn::activeSqlDialect();
    std::wstring sql = L"SELECT ";
    for (std::size_t i = 0; i < kind_.columns.size(); ++i)
      sql += (i ? L", " : L"") + dialect.quoteIdentifier(kind_.columns[i].name);
    sql += L" FROM " + dialect.quoteIdentifier(TableName().str());
    return queryRows(sql, rows, static_cast<std::size_t>(-1));
  } catch (const std::invalid_argument&) {
    return false;
  }
}

int StyleStandardTable::Insert(const std::vector<StandardsValue>& values) const {
  if (!IsBound() || values.size() != kind_.columns.size()) return kStandardsUnbound;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const int width = textWidth(kind_.columns[i].type);
    if (const auto* text = std::get_if<CString>(&values[i]); text && width > 0 && text->GetLength() > width)
      return kStandardsTextTooLong;
  }
  try {
    const kn::SqlDialect& dialect = kn::activeSqlDialect();
    std::wstring names;
    std::wstring texts;
    for (std::size_t i = 0; i < values.size(); ++i) {
      const wchar_t* separator = i ? L", " : L"";
      names += separator + dialect.quoteIdentifier(kind_.columns[i].name);
      texts += separator;
      if (const auto* text = std::get_if<CString>(&values[i])) texts += dialect.literal(text->str());
      else if (const auto* whole = std::get_if<int>(&values[i])) texts += std::to_wstring(*whole);
      else texts += nw::fromAnsi(nw::formatDoubleShortest(std::get<ExactReal>(values[i]).value));
    }
    const std::wstring sql = L"INSERT INTO " + dialect.quoteIdentifier(TableName().str()) + L" (" + names +
                             L") VALUES (" + texts + L")";
    return qzDBWin_processSQLW(sql.c_str());
  } catch (const std::invalid_argument&) {
    return kStandardsUnbound;
  }
}

bool StyleStandardTable::RebuildCache(XmlObjectCache& cache,
                                      const std::function<void(XmlObjectCache&, const StandardsRow&)>& writeRow) const {
  std::vector<StandardsRow> rows;
  if (!QueryRows(rows)) return false;
  return writeCache(cache, rows, RowsStamp(rows), writeRow);
}

CString StyleStandardTable::RowsStamp(const std::vector<StandardsRow>& rows) {
  RowsFingerprint fingerprint;
  for (const StandardsRow& row : rows) fingerprint.Add(row);
  return fingerprint.Text();
}

bool StyleStandardTable::writeCache(XmlObjectCache& cache, const std::vector<StandardsRow>& rows, const CString& stamp,
                                    const std::function<void(XmlObjectCache&, const StandardsRow&)>& writeRow) const {
  cache.Renew(TableName(), version_);
  cache.SetStamp(stamp);
  for (const StandardsRow& row : rows) writeRow(cache, row);
  return cache.Save();
}

void StyleStandardTable::RefreshCache(XmlObjectCache& cache,
                                      const std::function<void(XmlObjectCache&, const StandardsRow&)>& writeRow) const {
  if (!IsBound()) return;
  // An unreadable file would hide the standard for good: start afresh.
  if (!cache.Open(TableName(), version_)) cache.Renew(TableName(), version_);
  RebuildCache(cache, writeRow);
}

void StyleStandardTable::OpenCurrent(XmlObjectCache& cache,
                                     const std::function<void(XmlObjectCache&, const StandardsRow&)>& writeRow) const {
  const bool wasOpen = cache.IsOpen();
  const bool opened = cache.Open(TableName(), version_);
  // An open cache was checked against the table when it was opened.
  if (opened && wasOpen && cache.IsUpToDate()) return;
  if (!IsBound()) return;
  // An unreadable file would hide the standard for good: start afresh.
  if (!opened) cache.Renew(TableName(), version_);
  std::vector<StandardsRow> rows;
  if (!QueryRows(rows)) return;
  // The history's number says nothing of a change made outside this system: the rows themselves
  // must still be the ones the cache was written from.
  const CString stamp = RowsStamp(rows);
  if (cache.IsUpToDate() && cache.storedStamp() == stamp) return;
  writeCache(cache, rows, stamp, writeRow);
}
