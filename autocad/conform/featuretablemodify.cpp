#include "autocad/conform/featuretablemodify.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "autocad/standards/standardswritelock.h"
#include "kelnorlib/knmath.h"
#include "kelnorlib/sqldialect.h"
#include "platform/cad/acedads.h"
#include "platform/ui/msgbox.h"
#include "qvslib/src/base/numbers.h"
#include "qvslib/src/ftm/dimstyletabledb.h"
#include "qvslib/src/ftm/featuretable.h"
#include "qvslib/src/ftm/featuretabledb.h"
#include "qvslib/src/ftm/featuretabledbsql.h"
#include "qvslib/src/ftm/featuretablename.h"
#include "qvslib/src/ftm/layertabledb.h"
#include "qvslib/src/ftm/linetypetabledb.h"
#include "qvslib/src/ftm/mleaderstyletabledb.h"
#include "qvslib/src/ftm/stylestandardtable.h"
#include "qvslib/src/ftm/textstyletabledb.h"

namespace nw::conform {

namespace {

constexpr int kFailure = 0x8000;

// A statement built by the dialect; a name the dialect refuses fails like a statement.
template <class Build>
int Run(Build build) {
  try {
    return ftdb::Execute(build(kn::activeSqlDialect()));
  } catch (const std::invalid_argument&) {
    return kFailure;
  }
}

// Renamed in place, so the table keeps its column types and indexes. Products whose names
// ignore case refuse a new name that differs only in case, as a table of that name exists:
// such a rename goes through a passing name.
int RenameTable(const std::wstring& from, const std::wstring& to) {
  const auto rename = [](const std::wstring& a, const std::wstring& b) {
    return Run([&](const kn::SqlDialect& sql) { return sql.renameTable(a, b); });
  };
  if (CString(from.c_str()).CompareNoCase(to.c_str()) != 0) return rename(from, to);
  const std::wstring passing = to + L"_renaming";
  const int first = rename(from, passing);
  return first != 0 ? first : rename(passing, to);
}

// Gives the table's unique index the name that goes with the table's new name (made where missing).
int RenameIndex(const std::wstring& table, const std::wstring& from, const std::wstring& to, const wchar_t* column) {
  if (from == to) return 0;
  std::vector<std::wstring> statements;
  try {
    statements = kn::activeSqlDialect().renameUniqueIndex(table, from, to, {column});
  } catch (const std::invalid_argument&) {
    return kFailure;
  }
  for (const std::wstring& statement : statements)
    if (const int code = ftdb::Execute(statement)) return code;
  return 0;
}

// The style tables of the feature table, each with its index.
std::vector<StyleStandardTable> StyleTables(const CString& featureTable) {
  std::vector<StyleStandardTable> tables = {LayerTableDb().standardTable(), LinetypeTableDb().standardTable(),
                                            CDimStyleTableDbImpl().standardTable(),
                                            TextStyleTableDbImpl().standardTable(),
                                            CMLeaderStyleTableDbImpl().standardTable()};
  for (StyleStandardTable& table : tables) table.Bind(featureTable);
  return tables;
}

void ShowModifyError(const CString& reason) {
  CString text = L"Modifying error";
  if (!reason.IsEmpty()) text += L": " + reason;
  ::MessageBox(adsw_acadMainWnd(), text.GetString(), L"Normwright", MB_OK);
}

void ShowModifyError(int code) { ShowModifyError(ftdb::ErrorText(code)); }

std::wstring Name(const wchar_t* prefix, const CString& table) { return std::wstring(prefix) + table.str(); }

// The history: the featureless rows take the description, or one row is appended.
int UpdateHistory(const CString& table, const CString& description, const CString& user) {
  const std::wstring history = ftdb::HistoryTable(table);
  CString counted;
  const std::wstring featureless = L" WHERE " + ftdb::Quoted(L"Num_Features") + L" = 0";
  if (!ftdb::QueryFirstValue(L"SELECT COUNT(*) FROM " + history + featureless, counted)) return 0;
  int rows = 0;
  if (ParseInt(counted, &rows) && rows > 0)
    return ftdb::Execute(L"UPDATE " + history + L" SET " + ftdb::Quoted(L"Action") + L" = " +
                         ftdb::Literal(description) + featureless);
  FeatureTableDB newest;
  newest.SetTableName(table);
  return InsertHistoryRow(table, description.GetString(), user.GetString(), knMisc_getAsciiTimeW(),
                          newest.GetTableVersion(), 0);
}

}  // namespace

bool ModifyFeatureTable(const CString& oldName, const CString& newName, const CString& description,
                        const CString& user) {
  // The reason is given for the name typed; an old name no statement can quote has none to give.
  const CString fault = FeatureTableNameFault(newName);
  if (!IsValidFeatureTableName(oldName) || !fault.IsEmpty()) {
    ShowModifyError(fault);
    return false;
  }
  const bool renamed = newName != oldName;
  // Products differ in whether table names keep their case: a name the standard holds in other
  // letters is refused on all of them, not taken beside that table on some.
  if (renamed && oldName.CompareNoCase(newName.GetString()) != 0 &&
      ftdb::TableExists(Name(ftdb::kTablePrefix, newName))) {
    ShowModifyError(CString(L"The database holds a feature table of that name, letter case aside."));
    return false;
  }
  // A memorise in another session writes the table's style tables under this lock: renamed
  // while it runs, the styles would end split between the two names.
  std::optional<StandardsWriteLock> lock;
  if (renamed && !lock.emplace(user).held()) {
    ShowModifyError(lock->RefusalText());
    return false;
  }
  // The change is one step: a failure part-way leaves the table, its history and its styles as
  // they were, instead of the table under the new name and its history under the old one.
  ftdb::Transaction transaction;
  int code = transaction.Start();
  if (code == 0 && renamed) code = RenameTable(Name(ftdb::kTablePrefix, oldName), Name(ftdb::kTablePrefix, newName));
  if (code == 0 && renamed)
    code = RenameIndex(Name(ftdb::kTablePrefix, newName), FeatureTableIndex(oldName), FeatureTableIndex(newName), L"Id");
  if (code == 0)
    code = ftdb::Execute(L"UPDATE " + ftdb::FeatureTable(newName) + L" SET " + ftdb::Quoted(L"Feature") + L" = " +
                         ftdb::Literal(newName) + L", " + ftdb::Quoted(L"Description") + L" = " +
                         ftdb::Literal(description) + L" WHERE " + ftdb::Quoted(L"Id") + L" = 0");
  if (code == 0 && renamed)
    code = RenameTable(Name(ftdb::kHistoryPrefix, oldName), Name(ftdb::kHistoryPrefix, newName));
  if (code == 0) code = UpdateHistory(newName, description, user);
  // Only the style tables there are: a statement the database refuses may end the whole
  // transaction on some products.
  if (code == 0 && renamed) {
    const std::vector<StyleStandardTable> before = StyleTables(oldName), after = StyleTables(newName);
    for (std::size_t i = 0; i < before.size(); ++i)
      if (ftdb::TableExists(before[i].TableName().str()) &&
          RenameTable(before[i].TableName().str(), after[i].TableName().str()) == 0)
        RenameIndex(after[i].TableName().str(), before[i].IndexName(), after[i].IndexName(), after[i].NameColumn());
  }
  if (code == 0) code = transaction.Commit();
  if (code != 0) {
    transaction.Rollback();
    ShowModifyError(code);
    return false;
  }
  // The rows keep their Ids, so their icons go with them; the database change stands whatever
  // the icons file does, as the style tables' moves above.
  if (renamed) FeatureTable::MoveIcons(oldName, newName);
  return true;
}

}  // namespace nw::conform
