// Template drawings of a feature table: the synchronisation row that memorising writes for each
// drawing file it read, and the test whether several tables share one template list.
//
// A row's Action is "Synchronize with <path>, <time text>,(<stamp>)": the path as it was given,
// the file's local last-write time (GetFileTimeText) and its month-clock stamp
// (GetFileMonthClockMs) written as a signed number. The stamp holds the day of the month and
// the time only, so the same instant in a later month reads as unchanged; it is stored data
// and compared as it stands. FeatureTableDB::GetSyncHistory reads the rows of a table's newest
// run back. Main thread only.
#pragma once

#include <map>
#include <vector>

#include "platform/mfc/afx.h"
#include "qvslib/src/ftm/featuretabledb.h"

// Feature-table name -> its current template list; only tables with at least one entry.
using TemplateMap = std::map<CString, std::vector<SyncHistoryEntry>>;

// The file's stamp as rows record it: the month clock of its last write, signed; 0 when the
// file cannot be examined.
int TemplateFileStamp(const CString& path);
// "Synchronize with %s, %s,(%d)" for the file as it is on disk now.
CString FormatSyncAction(const CString& path);
// Empty when that row fits the history's Action column whole; else why the drawing is not
// memorised: "The drawing <path> cannot be memorised: Synchronisation record longer than 255
// characters.". Every memoriser asks before it writes anything: a row cut to the column names no
// file, and a database that keeps the column's width refuses it after the standards were written.
CString SyncRecordRefusal(const CString& path);

// Appends the synchronisation row of one memorised file to the table's history: the logged-in
// user's name, the current local time, `runVersion` and the table's present row count. An
// empty `runVersion` is first set to the version after the table's present one, so every row
// of one run carries the same version. The history writer's result (0 on success).
int RecordTemplateDrawing(const CString& featureTable, const CString& path, CString& runVersion);

// 1 when every table of the map lists the same template paths (compared without case, in
// order, stamps not compared) as the first table of the map; 0 otherwise. An empty map gives 1.
// Clears the last-error text (standardsmessages.h).
int NcadGfxAreAllTablesSyncToSameFiles(const TemplateMap& templates);
