// DbConnectionInfo: the one record of the standards-database connection — who logs in (user
// name, password, kept in memory only), which data source (its name and the connection target:
// the ".dsn" file's path for file DSNs, else the name), the folder of file DSNs and the names
// found there, and the logged-in flag.
//
// BuildConnectionText gives the ODBC connection text "<type>=<target>;" and, for a SQL Server
// file DSN whose PWD entry is encrypted, appends "PWD=<decrypted>;" (never written to disk; the
// ".dsn" file is not changed); a value holding ';' or braces is put in braces. The password key
// text is the setting FileDSN_PasswordKey when it is set, else the DSN's own UID; either is
// repeated to 32 characters. A DSN with neither
// gives no key and its encrypted password is left out. Nothing here shows messages except
// CheckCommandsMappingVersion's warning. Main thread only.
#pragma once

#include <string>
#include <vector>

namespace nw::plugin {

struct DbConnectionInfo {
  std::wstring userName = L"admin";
  std::wstring password;
  std::wstring target;
  std::wstring dataSourceName;
  std::wstring connectionType = L"FileDSN";
  std::wstring fileDsnFolder;
  std::vector<std::wstring> dataSources;
  int loggedIn = 0;

  bool UsesFileDsn() const;
};

// False (the list kept) when the folder does not exist; a folder without ".dsn" files keeps the
// list too. Names of one character are skipped.
bool RefreshDataSourceList(DbConnectionInfo& info);
// Sets the data-source name and the target; false when the target cannot be formed.
bool SetDataSource(DbConnectionInfo& info, const std::wstring& name);
// True for a file DSN whose text mentions "SQL SERVER" in any case; false when unreadable.
bool IsSqlServerFileDsn(const DbConnectionInfo& info);
// Empty when no target is set.
std::wstring BuildConnectionText(const DbConnectionInfo& info, const std::wstring& configuredKey);

// The 32-character key text: `material` repeated until longer than 32 characters, cut to 32.
// Empty for empty material.
std::wstring DsnPasswordKey(const std::wstring& material);

// True when `current` falls short of `required` (parts split at ".", compared as texts part by
// part). An empty requirement is always met.
bool MappingVersionFallsShort(const std::wstring& required, const std::wstring& current);
// Shows the warning (title "Normwright") when the version falls short; always true.
bool CheckCommandsMappingVersion(const std::wstring& required, const std::wstring& current);

}  // namespace nw::plugin
