// The Excel export of the block attribute report viewer: both overviews, as the viewer's lists
// show them with the current file filter, and the report's names and date, in a workbook of
// three worksheets saved as "temp.xlsx" in the host's roamable root folder and then shown to
// the user (the application made visible).
//
// Worksheets 1 and 2 (the attribute list, the block count list): the list's column headings in
// row 8 from A8, its rows from A9 (one cell per column, empty cells left empty), B2 the settings
// file, B3 the output file, B4 the date, B6 the file filter. Worksheet 3: the report's drawings
// from A1 down column A. Every cell is text, so no drawing or attribute text becomes a formula;
// lists of any length are written whole. The export needs the template
// "samples/attributereporttemplate.xlsx" of the client folder to be installed; the workbook is
// made new, so the template's formats are not carried over. An export that cannot be made (no
// roamable folder, no template, a copy or save that fails, no Excel) fails the running command.
#pragma once

#include <vector>

#include "platform/mfc/afx.h"

class CListCtrl;
namespace nw::com {
class ExcelWorksheet;
}

using TextTable = std::vector<std::vector<CString>>;

// The list's headings and rows at the two cells ("A8", "A9"); false when Excel refuses a call.
bool ExportListToSheet(const CListCtrl& list, nw::com::ExcelWorksheet& sheet, const wchar_t* headingCell,
                       const wchar_t* dataCell);
// The table from the first cell on; false when it has no rows, its first row no columns, or
// Excel refuses a call.
bool WriteTableToSheet(const TextTable& table, nw::com::ExcelWorksheet& sheet, const wchar_t* firstCell);

// The template's path under the client folder.
CString BlockAttExcelTemplatePath(const CString& clientFolder);
