// The custom report's Excel export: the results dialog's report as a workbook of two worksheets
// at the file the user chooses, then shown to the user.
//
// Worksheet 1: row 6 the section titles (merged over each section's check columns) with a thin
// right border after each section's last column down to row 1024; row 7 "File name" and the
// titles of the checks (section headers left out); from row 8 one row per drawing that has
// results, in path order: its file name, with a comment holding its full path, and each check's
// result ("Error" for a check that could not run, as the results grid shows it); D1 to D4 the
// report's name, date, results file and settings file; columns auto-fitted, column A twice as
// wide. Worksheet 2: from A8 the same drawings, each full path followed by every check's details
// text. Every cell is literal text, never a formula. A section without checks has no column and
// gets no title.
//
// The workbook is the template "samples/customreporttemplate.xlsm" of the client folder, filled
// and saved as the chosen file, which is replaced whole (an earlier export there stays when the
// save fails); a window still showing that file is closed first. An export that cannot be made
// (no template, no Excel, a save that fails) fails the running command, naming why.
#pragma once

#include "autocad/scan/customchecks.h"

namespace nw::com {
class ExcelWorkbook;
}

// The column letters of a zero-based column number ("A" .. "Z", "AA" ..., "XFD" for 16383); an
// empty text outside Excel's columns.
CString ExcelColumnName(int column);
// Writes both worksheets into a workbook of at least two; false when Excel refused a call (what
// was written stays).
bool WriteCustomReportWorkbook(const CustomReportResults& results, nw::com::ExcelWorkbook& workbook);
// The template's path under the client folder.
CString CustomReportExcelTemplatePath(const CString& clientFolder);
