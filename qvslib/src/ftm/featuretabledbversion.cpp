/*
 * Keeps the version table by asking the catalog whether it exists, creating it when needed, and
 * appending rows under rising report numbers. Writing goes through CreateQvsVersionTable first, so
 * it works on a new database, while reading never creates anything. The newest row is the one with
 * the highest Report_Number, which is why each insert takes the maximum plus one.
 */
#include "qvslib/src/ftm/featuretabledbversion.h"

#include <cwchar>

#include "kelnorlib/knmath.h"
#include "kelnorlib/qzdbwin.h"
#include "kelnorlib/sqldialect.h"
#include "qvslib/src/base/timedate.h"
#include "qvslib/src/ftm/featuretabledbsql.h"

using namespace ftdb;

namespace {

constexpr const wchar_t* kVersionTable = L"QVS_Version";
// The order is a contract: the types in CreateQvsVersionTable and the values in WriteQvsVersion
// are matched to these names by position, and ReadQvsVersion takes its values by the same
// positions.
constexpr const wchar_t* kColumns[] = {L"Report_Number", L"User_Name", L"Action_Date", L"Installed_Version",
                                       L"MS_Version"};

std::wstring QuotedColumns() {
  std::wstring out;
  for (const wchar_t* column : kColumns) out += (out.empty() ? L"" : L", ") + Quoted(column);
  return out;
}

}  // namespace

bool QvsVersionTableExists() { return TableExists(kVersionTable); }

bool CreateQvsVersionTable() {
  if (qzDBWin_isConnected() != 1) return false;
  if (QvsVersionTableExists()) return true;
  const wchar_t* types[] = {L"INT", L"VARCHAR(255)", L"VARCHAR(255)", L"VARCHAR(255)", L"VARCHAR(255)"};
  std::wstring columns;
  for (int i = 0; i < 5; ++i) columns += (i ? L", " : L"") + Quoted(kColumns[i]) + L" " + types[i];
  return Execute(L"CREATE TABLE " + Quoted(kVersionTable) + L" (" + columns + L")") == 0;
}

bool ReadQvsVersion(QvsVersionInfo& info) {
  if (!QvsVersionTableExists()) return false;
  bool found = false;
  Query(kn::activeSqlDialect().newestRow(kVersionTable, L"Report_Number"), [&](const FeatureTableRow& row) {
    // A row with too few columns leaves found false, so the caller sees the same result as for an
    // empty table and info stays untouched.
    if (row.values.size() < 5) return false;
    found = true;
    info.reportNumber = static_cast<int>(std::wcstol(row.values[0].GetString(), nullptr, 10));
    info.userName = row.values[1];
    if (ParseDateText(row.values[2], info.actionDate) != 1) info.actionDate = 0;
    info.installedVersion = row.values[3];
    info.platformVersion = row.values[4];
    return false;
  });
  return found;
}

CString GetInstalledVersionText() {
  QvsVersionInfo info;
  return ReadQvsVersion(info) ? info.installedVersion : CString();
}

bool WriteQvsVersion(const CString& user, const CString& installedVersion, const CString& platformVersion) {
  if (!CreateQvsVersionTable()) return false;
  CString highest;
  // MAX over an empty table still gives one row, with no value in it; its empty text reads as 0,
  // so the first number is 1. With a highest number of 7 the next is 8. The fallback of 1 serves a
  // query that gives no row.
  const long next = QueryFirstValue(L"SELECT MAX(" + Quoted(L"Report_Number") + L") FROM " + Quoted(kVersionTable), highest)
                        ? std::wcstol(highest.GetString(), nullptr, 10) + 1
                        : 1;
  const std::wstring sql = L"INSERT INTO " + Quoted(kVersionTable) + L" (" + QuotedColumns() + L") VALUES (" +
                           std::to_wstring(next) + L", " + Literal(user) + L", " +
                           Literal(CString(knMisc_getAsciiTimeW())) + L", " + Literal(installedVersion) + L", " +
                           Literal(platformVersion) + L")";
  return Execute(sql) == 0;
}
