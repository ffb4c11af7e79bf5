// The standards database's version table "QVS_Version": one row per set-up of the database by
// this system (Report_Number, User_Name, Action_Date, Installed_Version, MS_Version).
//
// Rows of the table are never dropped: a table that is there is used as it is, and a missing
// one is created; whether the table is there is asked of the catalog, never concluded from a
// failed query.
// REQUIRES: the utility library's connection is open; main thread.
#pragma once

#include <cstdint>

#include "platform/mfc/afxstr.h"

struct QvsVersionInfo {
  int reportNumber = 0;
  CString userName;
  std::int64_t actionDate = 0;  // seconds since 1970 (ParseDateText); 0 when unreadable
  CString installedVersion;
  CString platformVersion;
};

// Whether the connected data source has the version table.
bool QvsVersionTableExists();
// Creates the version table when it is missing; true when it is there afterwards. Not
// connected: false.
bool CreateQvsVersionTable();
// The newest row (highest Report_Number); false when the table is missing, empty or unreadable.
bool ReadQvsVersion(QvsVersionInfo& info);
// The installed version of the newest row; empty when there is none.
CString GetInstalledVersionText();
// Appends a row numbered one above the highest with the current local time; creates the table
// when it is missing. True when the row was written.
bool WriteQvsVersion(const CString& user, const CString& installedVersion, const CString& platformVersion);
