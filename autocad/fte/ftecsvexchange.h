// What the editor's sectioned CSV export names beside the chosen file: the copy of the workbook
// template.
#pragma once

#include "platform/mfc/afxstr.h"

// The CSV path with its ".csv" extension (any case) made ".xls", the rest of the path as given;
// ".xls" appended when the file has another extension, so the copy never replaces the CSV.
CString WorkbookCopyPath(const CString& csvPath);
