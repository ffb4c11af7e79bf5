/*
 * Turns feature rows into SQL for a stored feature table, its history table and its style tables,
 * and reads the history back. An export opens the transaction export_ with Begin, which creates
 * the table anew, or with BeginInPlace, which keeps it; row calls then run statements on
 * tableName, and End adds the history row and commits, while Abandon rolls back. Names are checked
 * by IsValidFeatureTableName before they become part of a statement. Results are codes where 0 is
 * success, so steps are chained by testing the previous result.
 */
#include "qvslib/src/ftm/featuretabledb.h"

#include <cwchar>
#include <string>
#include <string_view>

#include "kelnorlib/knmath.h"
#include "kelnorlib/sqldialect.h"
#include "platform/ui/msgbox.h"
#include "qvslib/src/ftm/dictformat.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/featuretablename.h"
#include "qvslib/src/ftm/symbologyrecord.h"

using namespace ftdb;

namespace {

constexpr const wchar_t* kProductName = L"Normwright";
constexpr const wchar_t* kStylePrefixes[] = {L"Layers_", L"Linetypes_", L"Dimstyles_", L"Txtstyles_",
                                             L"Mleaderstyles_"};
// Readers take history values by position from SELECT *: 2 is the date, 3 the action and 5 the
// table version. Changing this order means changing SetTableName, GetSyncHistory and the types in
// CreateHistoryTable with it.
constexpr const wchar_t* kHistoryColumns[] = {L"Report_Number", L"User_Name",    L"Action_Date", L"Action",
                                              L"Num_Features",  L"Table_Version", L"Table_Info"};

void ShowError(const CString& text) { MessageBoxW(nullptr, text, kProductName, MB_OK); }

// "ERROR: Couldn't <what> '<name>'" with the statement and the database's text of the failure.
CString StatementErrorText(const wchar_t* format, const CString& name, const std::wstring& sql, int code) {
  CString text;
  text.Format(format, name.GetString());
  return text + L"\n[" + CString(sql) + L"]\n" + ErrorText(code);
}

void ShowStatementError(const wchar_t* format, const CString& name, const std::wstring& sql, int code) {
  ShowError(StatementErrorText(format, name, sql, code));
}

std::wstring Number(long long value) { return std::to_wstring(value); }

std::wstring Joined(const std::vector<std::wstring>& parts) {
  std::wstring out;
  for (const std::wstring& part : parts) out += (out.empty() ? L"" : L", ") + part;
  return out;
}

// INSERT INTO table (columns) VALUES (values); columns are quoted here, values are given as
// finished literals.
std::wstring InsertStatement(const std::wstring& quotedTable, const std::vector<std::wstring>& columns,
                             const std::vector<std::wstring>& values) {
  std::vector<std::wstring> quoted;
  for (const std::wstring& column : columns) quoted.push_back(Quoted(column));
  return L"INSERT INTO " + quotedTable + L" (" + Joined(quoted) + L") VALUES (" + Joined(values) + L")";
}

// The column types of "Table_": the name is 255 characters on every product (a suggestion's
// drawing row is named by the drawing's full path), Extra_Info (up to 2047 characters) a long text.
std::vector<std::wstring> FeatureColumnTypes() {
  // The types are paired by index with DictColumnNames in CreateFeatureTable, and
  // FeatureColumnWidth reads its limits from them, so a changed width here also changes which
  // texts are refused.
  const std::wstring longText = kn::activeSqlDialect().longTextType();
  return {L"VARCHAR(" + std::to_wstring(kFeatureNameWidth) + L")",
          L"VARCHAR(255)", L"INT", L"INT", L"INT", L"INT", L"VARCHAR(255)", L"INT", L"VARCHAR(255)",
          longText,
          L"VARCHAR(255)", L"VARCHAR(255)", L"VARCHAR(255)", L"VARCHAR(255)", L"VARCHAR(128)"};
}

// The characters column `column` of "Table_" holds: the n of its VARCHAR(n); 0 for the others.
int FeatureColumnWidth(int column) {
  const std::vector<std::wstring> types = FeatureColumnTypes();
  if (column < 0 || column >= static_cast<int>(types.size()) || !types[column].starts_with(L"VARCHAR(")) return 0;
  // The 8 skips "VARCHAR(", and stoi stops at the closing bracket: "VARCHAR(128)" gives 128.
  return std::stoi(types[column].substr(8));
}

// A text column of a row, empty when the row is shorter.
CString Column(const FeatureTableRow& row, std::size_t index) {
  return index < row.values.size() ? row.values[index] : CString();
}

// Text that does not start with a number gives 0, and reading stops at the first character that is
// no digit: "12a" gives 12.
long ToLong(const CString& text) { return std::wcstol(text.GetString(), nullptr, 10); }

std::wstring CurrentTimeText() { return knMisc_getAsciiTimeW(); }

// Columns of DictColumnNames by index: the integer ones, and those a separator row writes.
constexpr int kNameColumn = kDictFeatureColumn, kDescriptionColumn = 1, kFlagsColumn = 2, kTypeColumn = 3,
              kIdColumn = 4, kParentIdColumn = 5, kSpecialFlagsColumn = 7;
bool IsIntegerColumn(int column) {
  return column == kFlagsColumn || column == kTypeColumn || column == kIdColumn || column == kParentIdColumn ||
         column == kSpecialFlagsColumn;
}

// A column's value as SQL: NULL, a number for the integer columns, else an escaped text.
std::wstring ColumnLiteral(int column, const std::optional<CString>& value) {
  // A missing value and an empty one differ: nullopt is written as NULL, while empty text becomes
  // 0 in an integer column and an empty literal in a text column.
  if (!value) return L"NULL";
  return IsIntegerColumn(column) ? Number(ToLong(*value)) : Literal(*value);
}

}  // namespace

// Gives the message for a text that does not fit, and an empty string otherwise; InsertRow and
// UpdateRow only test whether it is empty. A width of 0, as for the integer and long text columns,
// means no limit is applied here.
CString FeatureColumnTooLong(int column, const std::optional<CString>& value) {
  // No column is narrower than Icon_Name's 128 characters: shorter texts need no look at the types.
  if (!value || value->GetLength() <= 128) return {};
  const int width = FeatureColumnWidth(column);
  return width == 0 ? CString() : TextTooLong(width, *value, DictColumnNames()[column]);
}

// Runs two statements without a transaction of its own, so the caller has to undo the table when
// the index fails, as Begin does by rolling back export_. The unique index makes the database
// refuse a second row with the same Id.
int CreateFeatureTable(const CString& name) {
  if (!IsValidFeatureTableName(name)) return kFeatureTableNoName;
  const std::vector<std::wstring> types = FeatureColumnTypes();
  std::vector<std::wstring> columns;
  for (int i = 0; i < kDictColumnCount; ++i) columns.push_back(Quoted(DictColumnNames()[i]) + L" " + types[i]);
  if (const int result = Execute(L"CREATE TABLE " + FeatureTable(name) + L" (" + Joined(columns) + L")"))
    return result;
  return Execute(L"CREATE UNIQUE INDEX " + Quoted(FeatureTableIndex(name)) + L" ON " + FeatureTable(name) + L" (" +
                 Quoted(L"Id") + L")");
}

std::wstring FeatureTableIndex(const CString& name) { return L"idIndex_" + name.str(); }

int CreateHistoryTable(const CString& name) {
  if (!IsValidFeatureTableName(name)) return kFeatureTableNoName;
  const wchar_t* types[] = {L"INT", L"VARCHAR(255)", L"VARCHAR(255)", L"VARCHAR(255)",
                            L"INT", L"VARCHAR(255)", L"VARCHAR(255)"};
  std::vector<std::wstring> columns;
  for (int i = 0; i < 7; ++i) columns.push_back(Quoted(kHistoryColumns[i]) + L" " + types[i]);
  return Execute(L"CREATE TABLE " + HistoryTable(name) + L" (" + Joined(columns) + L")");
}

// Creates the history table on first use. A null text or an invalid name returns the code before
// any statement runs, and without a message box; later failures are both shown and returned.
int InsertHistoryRow(const CString& table, const wchar_t* action, const wchar_t* user, const wchar_t* date,
                     const CString& tableVersion, int featureCount) {
  if (!IsValidFeatureTableName(table) || !action || !user || !date) return kFeatureTableNoName;
  int result = 0;
  if (!TableExists(kHistoryPrefix + table.str())) result = CreateHistoryTable(table);
  if (result == 0) {
    CString highest;
    // Numbers continue from the highest one stored, so "12" gives 13. An empty history starts at
    // 1, whether the query yields no value or an empty text, which ToLong reads as 0.
    const int next = QueryFirstValue(L"SELECT MAX(" + Quoted(L"Report_Number") + L") FROM " + HistoryTable(table), highest)
                         ? static_cast<int>(ToLong(highest)) + 1
                         : 1;
    // Columns are named in the statement, so their order may differ from kHistoryColumns, but
    // names and values must stay in step with each other. Table_Info is not given a value.
    result = Execute(InsertStatement(HistoryTable(table),
                                     {L"Report_Number", L"User_Name", L"Action_Date", L"Action", L"Table_Version",
                                      L"Num_Features"},
                                     {Number(next), Literal(user), Literal(date), Literal(action),
                                      Literal(tableVersion), Number(featureCount)}));
  }
  if (result != 0) {
    CString text;
    text.Format(L"ERROR: Couldn't update Info table '%s'", (kHistoryPrefix + table.str()).c_str());
    const CString reason = ErrorText(result);
    ShowError(reason.IsEmpty() ? text : text + L"\n" + reason);
  }
  return result;
}

int DropFeatureTable(const CString& name) {
  if (!IsValidFeatureTableName(name)) return kFeatureTableNoName;
  // One step: a history or style table left behind would be taken by a later table of the name.
  std::vector<std::wstring> related = {kHistoryPrefix + name.str()};
  for (const wchar_t* prefix : kStylePrefixes) related.push_back(prefix + name.str());
  Transaction transaction;
  std::wstring sql = L"BEGIN";
  int result = transaction.Start();
  // `sql` is assigned inside each call so that the error text names the statement that failed. The
  // feature table is dropped without an existence test, so a missing one is an error; the related
  // tables are optional and tested first.
  if (result == 0) result = Execute(sql = L"DROP TABLE " + FeatureTable(name));
  for (const std::wstring& table : related)
    if (result == 0 && TableExists(table)) result = Execute(sql = L"DROP TABLE " + Quoted(table));
  if (result == 0) {
    sql = L"COMMIT";
    result = transaction.Commit();
  }
  if (result != 0) {
    const CString text = StatementErrorText(L"ERROR: Couldn't drop table '%s'", name, sql, result);
    // Given up before the box shows, so the standard is not held while the user reads it.
    transaction.Rollback();
    ShowError(text);
  }
  return result;
}

// Reads "Sync with <path>,<time>,(<number>)". For "Sync with a,b.dgn,10:30,(7)" the stamp starts
// at 23 and the last comma before it is at 17, which gives the name "a,b.dgn" and the number 7.
SyncHistoryEntry ParseSyncAction(const CString& action) {
  // The stamp is the last ",(" and the time text holds no comma, so the path ends at the last
  // comma before the stamp: a path with commas or ",(" of its own reads back whole.
  const int with = action.Find(L"with");
  const auto stamp = std::wstring_view(action.GetString(), action.GetLength()).rfind(L",(");
  const int open = stamp == std::wstring_view::npos ? -1 : static_cast<int>(stamp);
  const int close = open < 0 ? -1 : action.Find(L')', open + 2);
  const int comma = open < 0 ? -1 : action.Left(open).ReverseFind(L',');
  // The last test keeps the length passed to Mid from going negative when the comma lies before
  // the end of "with". The entry returned here has an empty name, which GetSyncHistory takes as
  // the sign to drop it.
  if (with < 0 || comma < 0 || open < 0 || close < 0 || comma < with + 4) return {};
  SyncHistoryEntry entry;
  entry.name = action.Mid(with + 4, comma - with - 4);
  entry.name.Trim();
  CString number = action.Mid(open + 2, close - open - 2);
  number.Trim();
  entry.number = static_cast<int>(ToLong(number));
  return entry;
}

// A null text leaves the stored value as it was, while the count is always replaced. End writes
// these values, and SetTableName may overwrite the version, so a version given here must be set
// after the table name.
void FeatureTableDB::SetHistoryInfo(const wchar_t* action, const wchar_t* user, const wchar_t* tableVersion,
                                    int featureCount) {
  if (action) historyAction_ = action;
  if (user) userName_ = user;
  if (tableVersion) tableVersion_ = tableVersion;
  featureCount_ = featureCount;
}

void FeatureTableDB::SetTableName(const CString& name) {
  if (name.IsEmpty()) return;
  tableName = name;
  if (!IsValidFeatureTableName(name)) {
    dateText.Empty();
    return;
  }
  // Descending order puts the newest report first, and returning false ends the query after that
  // row. A row with fewer than six values has no version column, so "0.0" stands in for it.
  const bool opened = Query(L"SELECT * FROM " + HistoryTable(name) + L" ORDER BY " + Quoted(L"Report_Number") + L" DESC",
                            [&](const FeatureTableRow& row) {
                              dateText = Column(row, 2);
                              tableVersion_ = row.values.size() < 6 ? CString(L"0.0") : row.values[5];
                              return false;
                            });
  if (!opened) dateText.Empty();
}

// An invalid name, a failed count and an empty table all give 0, so the result cannot tell them
// apart.
int FeatureTableDB::CountRows() {
  CString count;
  if (CheckName() != 0 || !QueryFirstValue(kn::activeSqlDialect().count(kTablePrefix + tableName.str()), count)) return 0;
  return static_cast<int>(ToLong(count));
}

int FeatureTableDB::AppendHistory(const wchar_t* action, const wchar_t* user, const wchar_t* date,
                                  const CString& tableVersion, int featureCount) {
  return InsertHistoryRow(tableName, action, user, date, tableVersion, featureCount);
}

// Lists the syncs of one table version, oldest first. The newest "Sync" row fixes the version:
// with Sync 2.0, Export, Sync 2.0, Sync 1.0 from newest to oldest, only the two 2.0 rows are kept.
// The call also makes `name` the current tableName, which later row calls then use.
std::vector<SyncHistoryEntry> FeatureTableDB::GetSyncHistory(const CString& name) {
  if (name.IsEmpty()) return {};
  tableName = name;
  if (CheckName() != 0) return {};
  std::vector<CString> kept;  // oldest first
  CString version;
  bool versionFixed = false;
  Query(L"SELECT * FROM " + HistoryTable(name) + L" ORDER BY " + Quoted(L"Report_Number") + L" DESC",
        [&](const FeatureTableRow& row) {
          const CString action = Column(row, 3);
          if (action.Left(4) != L"Sync") return true;
          const CString rowVersion = Column(row, 5);
          if (!versionFixed) {
            version = rowVersion;
            versionFixed = true;
          } else if (rowVersion.CompareNoCase(version) != 0) {
            return true;
          }
          // Rows arrive newest first, so putting each one at the front leaves the oldest first.
          kept.insert(kept.begin(), action);
          return true;
        });
  std::vector<SyncHistoryEntry> history;
  for (const CString& action : kept)
    if (SyncHistoryEntry entry = ParseSyncAction(action); !entry.name.IsEmpty()) history.push_back(entry);
  return history;
}

int FeatureTableDB::CheckName() const { return IsValidFeatureTableName(tableName) ? 0 : kFeatureTableNoName; }

int FeatureTableDB::Begin(CString name, int) {
  // An export still open from an earlier Begin is given up before tableName changes, so its rows
  // cannot be committed together with those of the new table.
  export_.Rollback();
  tableName = name;
  if (CheckName() != 0) return kFeatureTableNoName;
  CString failure;
  int result = export_.Start();
  // The old table is dropped after Start, within the transaction, so that giving up the export can
  // bring it back. The else branch below is reached only when Start itself failed.
  if (result == 0 && TableExists(kTablePrefix + name.str())) {
    const std::wstring sql = L"DROP TABLE " + FeatureTable(name);
    if ((result = Execute(sql)) != 0) ShowStatementError(L"ERROR: Couldn't export table '%s'", name, sql, result);
  } else if (result != 0) {
    ShowStatementError(L"ERROR: Couldn't export table '%s'", name, L"BEGIN", result);
  }
  if (result == 0 && (result = CreateFeatureTable(name)) != 0) {
    CString text;
    text.Format(L"ERROR: Couldn't export table '%s'", name.GetString());
    ShowError(text + ErrorText(result));
  }
  if (result != 0) export_.Rollback();
  return result;
}

int FeatureTableDB::End() {
  // With no export open there is nothing to commit: no history row is written, and a valid name
  // gives 0.
  if (!export_.Active()) return CheckName() != 0 ? kFeatureTableNoName : 0;
  const std::wstring now = CurrentTimeText();
  // The history row goes in before the commit, so it is stored together with the rows it reports
  // or not at all.
  int result = AppendHistory(historyAction_, userName_, now.c_str(), tableVersion_, featureCount_);
  if (result == 0) result = export_.Commit();
  // Runs on every path, so a failed history row or commit does not leave the transaction open.
  export_.Rollback();
  return result;
}

int FeatureTableDB::Abandon() {
  export_.Rollback();
  return 0;
}

// Only type, Id and parent are set. The other values stay nullopt, and InsertRow leaves their
// columns out of the statement.
int FeatureTableDB::AddSeparator(int id, int parentId, int) {
  FeatureRowValues values;
  values[kTypeColumn] = CString(Number(kRawTypeSeparator).c_str());
  values[kIdColumn] = CString(Number(id).c_str());
  values[kParentIdColumn] = CString(Number(parentId).c_str());
  return InsertRow(values);
}

int FeatureTableDB::AddFeature(CString name, CString description, int flags, int id, int parentId, int type,
                               CString matchTypes, int specialFlags, CString elmTypeInfo, CString extraInfo,
                               CString userKeyin1, CString userKeyin2, CString userKeyin3, CString userKeyin4,
                               CString iconName) {
  auto number = [](int value) { return CString(Number(value).c_str()); };
  // This list is in column order, which differs from the parameter order: `type` comes before `id`
  // here but after `parentId` in the signature. Both are ints, so the compiler would not notice a
  // swap.
  return InsertRow({name, description, number(flags), number(type), number(id), number(parentId), matchTypes,
                    number(specialFlags), elmTypeInfo, extraInfo, userKeyin1, userKeyin2, userKeyin3, userKeyin4,
                    iconName});
}

// The type column is left unset, unlike in AddSeparator, which stores kRawTypeSeparator there.
int FeatureTableDB::AddFolder(CString name, CString description, int flags, int id, int parentId) {
  FeatureRowValues values;
  values[kNameColumn] = name;
  values[kDescriptionColumn] = description;
  values[kFlagsColumn] = CString(Number(flags).c_str());
  values[kIdColumn] = CString(Number(id).c_str());
  values[kParentIdColumn] = CString(Number(parentId).c_str());
  return InsertRow(values);
}

// Unlike Begin, this neither drops nor creates the table, so rows that no later InsertRow,
// UpdateRow or DeleteRow touches stay as stored. End or Abandon closes it in the same way.
int FeatureTableDB::BeginInPlace(const CString& name) {
  export_.Rollback();
  tableName = name;
  if (CheckName() != 0) return kFeatureTableNoName;
  const int result = export_.Start();
  if (result != 0) ShowStatementError(L"ERROR: Couldn't export table '%s'", name, L"BEGIN", result);
  return result;
}

int FeatureTableDB::InsertRow(const FeatureRowValues& values) {
  if (CheckName() != 0) return kFeatureTableNoName;
  std::vector<std::wstring> columns, literals;
  for (int column = 0; column < kDictColumnCount; ++column) {
    // A text that is too long refuses the whole row before any statement runs; it is not cut to
    // fit.
    if (!FeatureColumnTooLong(column, values[column]).IsEmpty()) return kFeatureTableTextTooLong;
    if (!values[column]) continue;
    columns.emplace_back(DictColumnNames()[column]);
    literals.push_back(ColumnLiteral(column, values[column]));
  }
  return Execute(InsertStatement(FeatureTable(tableName), columns, literals));
}

// Here nullopt sets the column to NULL, whereas InsertRow omits such a column. The pair (2, "8")
// becomes a bare 8 because column 2 holds integers, and (1, nullopt) becomes NULL.
int FeatureTableDB::UpdateRow(int id, const std::vector<std::pair<int, std::optional<CString>>>& columns) {
  if (CheckName() != 0) return kFeatureTableNoName;
  std::vector<std::wstring> settings;
  for (const auto& [column, value] : columns) {
    if (column < 0 || column >= kDictColumnCount) return kFeatureTableNoName;
    if (!FeatureColumnTooLong(column, value).IsEmpty()) return kFeatureTableTextTooLong;
    settings.push_back(Quoted(DictColumnNames()[column]) + L" = " + ColumnLiteral(column, value));
  }
  // SET needs at least one column, so an empty list counts as success without a statement.
  if (settings.empty()) return 0;
  return Execute(L"UPDATE " + FeatureTable(tableName) + L" SET " + Joined(settings) + L" WHERE " + Quoted(L"Id") +
                 L" = " + Number(id));
}

// Deletes by Id alone and leaves rows naming this Id as their parent; the caller deletes those one
// by one.
int FeatureTableDB::DeleteRow(int id) {
  if (CheckName() != 0) return kFeatureTableNoName;
  return Execute(L"DELETE FROM " + FeatureTable(tableName) + L" WHERE " + Quoted(L"Id") + L" = " + Number(id));
}
