// The feature table editor's export to HTML: the table as a flat CSV and a report
// configuration in the export cache folder, handed to the dictionary report printer, whose page
// is then opened for the user (AcadFTEDialog::OnExportToHtml).
#pragma once

#include "platform/mfc/afxstr.h"

class AcadFTEDialog;

// Writes the editor's current table as flat CSV (csvwriter.h) to `path` (trimmed; asked for when
// blank). False without a table or features (no message), for a path still blank, or when the
// file cannot be written (the messages shown).
bool WriteFeatureTableCsv(AcadFTEDialog& editor, CString& path);
// Line 4 ("Installed_Version,MS_Version" of the newest QVS_Version row) and line 5 (the table
// name and Action, User_Name, Action_Date, Table_Version, Num_Features of its newest history
// row, joined by commas) of the printer's configuration; each left alone when its query finds
// no row. An invalid table name queries nothing. A value's commas become blanks, since the
// printer splits these lines at commas.
void QueryTableHistoryLines(const CString& tableName, CString& versionLine, CString& entryLine);
// "<roaming application data>/Kelnor Software/Normwright Client/Cache", made on the way; the
// path so far when a level cannot be made, empty without an application-data folder.
CString GetExportCacheFolder();
