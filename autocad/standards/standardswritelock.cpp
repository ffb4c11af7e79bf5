#include "autocad/standards/standardswritelock.h"

#include <unistd.h>

#include <ctime>
#include <stdexcept>
#include <string>

#include "kelnorlib/sqldialect.h"
#include "qvslib/src/ftm/featuretabledbsql.h"

namespace {

constexpr const wchar_t* kLockTable = L"QVS_SyncLock";
constexpr const wchar_t* kLockName = L"standards";

// Holders of this process above the one that owns the row.
int& nestedHolders() {
  static int count = 0;
  return count;
}

bool ensureLockTable() {
  if (ftdb::TableExists(kLockTable)) return true;
  const kn::SqlDialect& dialect = kn::activeSqlDialect();
  try {
    if (ftdb::Execute(dialect.createTable(kLockTable, {{L"Lock_Name", L"VARCHAR(50) NOT NULL"},
                                                       {L"Holder", L"VARCHAR(255)"},
                                                       {L"Token", L"VARCHAR(255)"},
                                                       {L"Taken_At", L"VARCHAR(30)"}})) != 0)
      return ftdb::TableExists(kLockTable);  // another session may have made it just now
    if (ftdb::Execute(dialect.createIndex(L"QVS_SyncLock_idIndex", kLockTable, {L"Lock_Name"}, true)) != 0) {
      ftdb::Execute(dialect.dropTable(kLockTable));
      return false;
    }
  } catch (const std::invalid_argument&) {
    return false;
  }
  return true;
}

std::wstring whereLockName() {
  return L" WHERE " + ftdb::Quoted(L"Lock_Name") + L" = " + ftdb::Literal(kLockName);
}

bool insertRow(const CString& holder, const CString& token) {
  const std::wstring sql = L"INSERT INTO " + ftdb::Quoted(kLockTable) + L" (" + ftdb::Quoted(L"Lock_Name") + L", " +
                           ftdb::Quoted(L"Holder") + L", " + ftdb::Quoted(L"Token") + L", " +
                           ftdb::Quoted(L"Taken_At") + L") VALUES (" + ftdb::Literal(kLockName) + L", " +
                           ftdb::Literal(holder) + L", " + ftdb::Literal(token) + L", " +
                           ftdb::Literal(CString(std::to_wstring(std::time(nullptr)))) + L")";
  return ftdb::Execute(sql) == 0;
}

// The holder and the time of the row that stands; false when none can be read.
bool readRow(CString& holder, CString& token, long long& takenAt) {
  bool found = false;
  ftdb::Query(L"SELECT " + ftdb::Quoted(L"Holder") + L", " + ftdb::Quoted(L"Token") + L", " +
                  ftdb::Quoted(L"Taken_At") + L" FROM " + ftdb::Quoted(kLockTable) + whereLockName(),
              [&](const FeatureTableRow& row) {
                holder = row.values.size() > 0 ? row.values[0] : CString();
                token = row.values.size() > 1 ? row.values[1] : CString();
                try {
                  takenAt = row.values.size() > 2 ? std::stoll(row.values[2].str()) : 0;
                } catch (...) {
                  takenAt = 0;
                }
                found = true;
                return false;
              });
  return found;
}

bool deleteRow(const CString& token) {
  return ftdb::Execute(L"DELETE FROM " + ftdb::Quoted(kLockTable) + whereLockName() + L" AND " +
                       ftdb::Quoted(L"Token") + L" = " + ftdb::Literal(token)) == 0;
}

}  // namespace

StandardsWriteLock::StandardsWriteLock(const CString& holder) {
  if (nestedHolders() > 0) {
    ++nestedHolders();
    held_ = true;
    return;
  }
  if (!ensureLockTable()) return;
  token_.Format(L"%s/%ld/%lld", holder.GetString(), static_cast<long>(getpid()),
                static_cast<long long>(std::time(nullptr)));
  if (!insertRow(holder, token_)) {
    CString standing;
    CString standingToken;
    long long takenAt = 0;
    if (!readRow(standing, standingToken, takenAt)) return;
    // Only the stale row read just now is removed, so of two sessions replacing it one wins.
    if (std::time(nullptr) - takenAt <= kStaleLockSeconds || !deleteRow(standingToken) ||
        !insertRow(holder, token_)) {
      otherHolder_ = standing;
      return;
    }
  }
  held_ = true;
  ownsRow_ = true;
  nestedHolders() = 1;
}

StandardsWriteLock::~StandardsWriteLock() {
  if (!held_) return;
  --nestedHolders();
  if (ownsRow_) deleteRow(token_);
}

CString StandardsWriteLock::RefusalText() const {
  if (otherHolder_.IsEmpty()) return L"The standards could not be locked for writing.";
  return L"The standards are being rewritten by " + otherHolder_ + L".";
}
