// FeatureTableDB: a feature table in the standards database. It writes a table row by row
// (IFeatureTable) and keeps the table's history ("iTable_" + name: one row per export or
// synchronisation), and offers the table-level operations: create, drop, count, history.
//
// Tables: "Table_" + name holds the rows (Feature, Description, Flags, Type, Id, ParentId,
// Match_Types, Special_Flags, ElmType_Info, Extra_Info, UserKeyin1 … UserKeyin4, Icon_Name,
// with a unique index on Id); "iTable_" + name the history (Report_Number, User_Name,
// Action_Date, Action, Num_Features, Table_Version, Table_Info).
//
// An export is one transaction: Begin replaces the table inside it (BeginInPlace keeps it, for
// an export that then updates, inserts and deletes single rows), End writes the history row
// and commits, Abandon (or a failure in End, or the writer going away) rolls it back, so a
// failed export leaves the old table and its history as they were. Names that fail
// IsValidFeatureTableName are refused with 0x8000 before any statement is built; every value
// is written as an escaped literal. Results: 0, 0x8000 (no valid name) or the database layer's
// code; failures of writing operations are shown in message boxes titled "Normwright",
// reading operations fail quietly with empty results.
// REQUIRES: the utility library's connection is open; main thread.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "qvslib/src/ftm/feature.h"
#include "qvslib/src/ftm/featuretabledbsql.h"
#include "qvslib/src/ftm/ifeaturetable.h"

// Result of a row holding a text wider than its column of "Table_": nothing is sent, since
// PostgreSQL refuses such a row where SQLite keeps it whole; every store refuses it alike.
inline constexpr int kFeatureTableTextTooLong = 0x8001;

// Empty when `value` fits column `column` (an index of DictColumnNames) of "Table_" as this
// module makes it; else "<column> longer than <n> characters.".
CString FeatureColumnTooLong(int column, const std::optional<CString>& value);

// The characters the name column of "Table_" holds as this module makes it, on every product.
inline constexpr int kFeatureNameWidth = 255;

// The name of a feature named after a text that may be longer (its key-ins): the text cut to
// the name column, since the whole text is kept in its own columns.
inline CString FeatureNameAfter(const CString& text) { return text.Left(kFeatureNameWidth); }

struct SyncHistoryEntry {
  CString name;
  int number = 0;
};

class FeatureTableDB final : public IFeatureTable {
 public:
  FeatureTableDB() = default;
  ~FeatureTableDB() = default;  // an export not ended is rolled back
  FeatureTableDB(const FeatureTableDB&) = delete;
  FeatureTableDB& operator=(const FeatureTableDB&) = delete;

  // The values End's history row carries; a text given as null keeps the old value.
  void SetHistoryInfo(const wchar_t* action, const wchar_t* user, const wchar_t* tableVersion, int featureCount);
  // Reads the newest history row of the table: its Action_Date becomes the date text (empty
  // when the history cannot be read) and its Table_Version the table version ("0.0" when the
  // row has fewer than six columns). Nothing happens for an empty name.
  void SetTableName(const CString& name);
  CString GetTableVersion() const { return tableVersion_; }
  // The number of rows of the feature table; 0 when it cannot be counted.
  int CountRows();
  // A history row for this writer's table (InsertHistoryRow).
  int AppendHistory(const wchar_t* action, const wchar_t* user, const wchar_t* date, const CString& tableVersion,
                    int featureCount);
  // The synchronisations recorded in the table's history, oldest first, of the version of the
  // newest one; empty when there are none or the history cannot be read.
  std::vector<SyncHistoryEntry> GetSyncHistory(const CString& name);

  // Starts the export transaction, drops the table when it exists and creates it anew.
  int Begin(CString name, int rowCount) override;
  // Writes the history row (the current local time) and commits; on failure rolls back.
  int End() override;
  int Abandon() override;
  int AddSeparator(int id, int parentId, int type) override;
  int AddFeature(CString name, CString description, int flags, int id, int parentId, int type, CString matchTypes,
                 int specialFlags, CString elmTypeInfo, CString extraInfo, CString userKeyin1, CString userKeyin2,
                 CString userKeyin3, CString userKeyin4, CString iconName) override;
  int AddFolder(CString name, CString description, int flags, int id, int parentId) override;

  // Starts the export transaction over the stored table as it is (which must exist).
  int BeginInPlace(const CString& name);
  // Inserts a row of the values given (empty ones are left NULL).
  // kFeatureTableTextTooLong, nothing sent, when a text is wider than its column; so for UpdateRow.
  int InsertRow(const FeatureRowValues& values);
  // Sets columns (indexes of DictColumnNames; an empty value is NULL) of the row stored under `id`.
  int UpdateRow(int id, const std::vector<std::pair<int, std::optional<CString>>>& columns);
  int DeleteRow(int id);

 private:
  // 0 when the writer has a valid table name, else kFeatureTableNoName.
  int CheckName() const;

  CString historyAction_;
  CString userName_;
  int featureCount_ = 0;
  CString tableVersion_;
  ftdb::Transaction export_;
};

// Creates "Table_" + name with its columns and the unique index on Id.
int CreateFeatureTable(const CString& name);
// The name of that index, unquoted: index names are schema-wide on most products, so each
// table's index is named after it.
std::wstring FeatureTableIndex(const CString& name);
// Creates "iTable_" + name.
int CreateHistoryTable(const CString& name);
// Appends a history row numbered one above the highest so far (1 for the first); creates the
// history table when it is missing. Null action, user or date: 0x8000. Failures are shown as
// "ERROR: Couldn't update Info table '%s'", with the database's text of the failure below.
int InsertHistoryRow(const CString& table, const wchar_t* action, const wchar_t* user, const wchar_t* date,
                     const CString& tableVersion, int featureCount);
// Drops "Table_" + name with its history and style tables (those that exist), all or none: a
// failure leaves every one of them, is shown as "ERROR: Couldn't drop table '%s'" with the
// statement, and its code is returned.
int DropFeatureTable(const CString& name);
// "Synchronize with <name>, <text>,(<number>)" → name (trimmed; up to the last comma before
// ",(", so a name may hold commas) and number; an empty name and 0 when a part is missing.
SyncHistoryEntry ParseSyncAction(const CString& action);
