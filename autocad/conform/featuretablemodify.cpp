#include "autocad/conform/featuretablemodify.h"

#include <stdexcept>
#include <string>

#include "kelnorlib/knmath.h"
#include "kelnorlib/sqldialect.h"
#include "platform/cad/acedads.h"
#include "platform/ui/msgbox.h"
#include "qvslib/src/base/numbers.h"
#include "qvslib/src/ftm/featuretabledb.h"
#include "qvslib/src/ftm/featuretabledbsql.h"
#include "qvslib/src/ftm/featuretablename.h"

namespace nw::conform {

namespace {

constexpr int kFailure = 0x8000;
constexpr const wchar_t* kStylePrefixes[] = {L"Dimstyles_", L"Layers_", L"Linetypes_", L"Txtstyles_",
                                             L"Mleaderstyles_"};

// A statement built by the dialect; a name the dialect refuses fails like a statement.
template <class Build>
int Run(Build build) {
  try {
    return ftdb::Execute(build(kn::activeSqlDialect()));
  } catch (const std::invalid_argument&) {
    return kFailure;
  }
}

int CopyTable(const std::wstring& from, const std::wstring& to) {
  return Run([&](const kn::SqlDialect& sql) { return sql.copyTable(to, from); });
}

int DropTable(const std::wstring& table) {
  return Run([&](const kn::SqlDialect& sql) { return sql.dropTable(table); });
}

// Copies the table to its new name, then drops the old one; the first failure's code.
int MoveTable(const std::wstring& from, const std::wstring& to) {
  const int copied = CopyTable(from, to);
  return copied != 0 ? copied : DropTable(from);
}

void ShowModifyError(int code) {
  CString text = L"Modifying error";
  const CString recorded = ftdb::ErrorText(code);
  if (!recorded.IsEmpty()) text += L": " + recorded;
  ::MessageBox(adsw_acadMainWnd(), text.GetString(), L"Normwright", MB_OK);
}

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
  if (!IsValidFeatureTableName(oldName) || !IsValidFeatureTableName(newName)) {
    ShowModifyError(kFailure);
    return false;
  }
  const bool renamed = newName != oldName;
  // The change is one step: a failure part-way leaves the table, its history and its styles as
  // they were, instead of the table under the new name and its history under the old one.
  ftdb::Transaction transaction;
  int code = transaction.Start();
  if (code == 0 && renamed) code = MoveTable(Name(ftdb::kTablePrefix, oldName), Name(ftdb::kTablePrefix, newName));
  if (code == 0)
    code = ftdb::Execute(L"UPDATE " + ftdb::FeatureTable(newName) + L" SET " + ftdb::Quoted(L"Feature") + L" = " +
                         ftdb::Literal(newName) + L", " + ftdb::Quoted(L"Description") + L" = " +
                         ftdb::Literal(description) + L" WHERE " + ftdb::Quoted(L"Id") + L" = 0");
  if (code == 0 && renamed)
    code = MoveTable(Name(ftdb::kHistoryPrefix, oldName), Name(ftdb::kHistoryPrefix, newName));
  if (code == 0) code = UpdateHistory(newName, description, user);
  // Only the style tables there are: a statement the database refuses may end the whole
  // transaction on some products.
  if (code == 0 && renamed)
    for (const wchar_t* prefix : kStylePrefixes)
      if (ftdb::TableExists(Name(prefix, oldName)) && CopyTable(Name(prefix, oldName), Name(prefix, newName)) == 0)
        DropTable(Name(prefix, oldName));
  if (code == 0) code = transaction.Commit();
  if (code != 0) {
    transaction.Rollback();
    ShowModifyError(code);
    return false;
  }
  return true;
}

}  // namespace nw::conform
