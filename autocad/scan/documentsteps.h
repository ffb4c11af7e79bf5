// The steps a report run takes for each drawing beside CReportRunner's own (reportrunner.h):
// the drawing's external-reference paths, the custom LISP commands run on a drawing and the
// drawing's last-save user.
//
// File statuses a run sets (FileReportResult::GetStatusText gives their texts):
// 0 scanned, 1 file not found, 2 not readable or not lockable, 3 no standard, 4 the standard's
// data source cannot be connected, 5 branding required but missing, 6 no saved drawing scale
// while one is required. Main thread only.
#pragma once

#include <set>

#include "autocad/scan/resultrecords.h"
#include "platform/mfc/afxstr.h"

class AcDbDatabase;

inline constexpr int kStatusOk = 0;
inline constexpr int kStatusFileNotFound = 1;
inline constexpr int kStatusFileOpenError = 2;
inline constexpr int kStatusNoStandard = 3;
inline constexpr int kStatusStandardLoginFailed = 4;
inline constexpr int kStatusNoBranding = 5;
inline constexpr int kStatusNoDrawingScale = 6;

// Whether the custom check file (_NORMWRIGHT_REPORT_CUSTOM_FILE) ends in `ending`, without case.
bool CustomCheckFileEndsIn(const wchar_t* ending);
// Custom report commands are defined and the custom check file is a LISP file: the commands
// run on every drawing a report scans.
bool CustomLispCommandsConfigured();

// Adds the path stored in the block record of every external reference the drawing itself
// holds (nested ones left out) to `paths`, as stored: relative paths stay relative.
void CollectXrefPaths(AcDbDatabase* database, std::set<CString>& paths);

// Runs every selected custom report command on the drawing and appends (name, result text) to
// the result's customCommands. An open drawing is made current and locked for writing (a
// refused lock shows "Can not lock document for writing :<path>.\r\n" titled "Error" and gives
// false); a drawing that is not open is opened as a document and closed again. Result texts by
// type: 0 "Yes" for T, "No" for nil; 1 an integer "%d"; 2 a real "%f"; 3 the string; another
// kind of value "Incompatible return type from function."; a failed call an empty text.
// False when no command is selected or the drawing cannot be used.
bool RunCustomCommandsOnFile(const CString& path, FileReportResult& result);

// The first text of the drawing's "NWX_LASTSAVEUSER" xrecord in its named-objects dictionary;
// empty when there is none.
CString GetLastSaveUser(AcDbDatabase* database);
