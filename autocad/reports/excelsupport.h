// Helpers of the spreadsheet exports: the search for the window that already shows a workbook
// (so that an export can close it before it writes the file again), the save that says when it
// failed, and the pick of one representative unmatched element per symbology group of a layout.
// Main thread only.
#pragma once

#include <vector>

#include "autocad/scan/resultrecords.h"
#include "platform/mfc/afxstr.h"
#include "platform/ui/winuser.h"

class CReportViewer;
namespace nw::com {
class ExcelWorkbook;
class ExcelWorksheet;
}

// The first visible top-level window whose title (read up to 256 characters) is not empty and
// contains both parts (case-sensitive); null when none does or when `second` is empty.
HWND FindTopLevelWindow(const CString& first, const CString& second);
// Sends WM_CLOSE to the window that FindTopLevelWindow finds for the workbook's file name
// without folder and extension and "Microsoft Excel"; nothing when there is none.
void CloseOpenWorkbookWindow(const CString& workbookPath);
// Saves `book` through its sheet `sheet` as `path` (replaced whole or not at all); a save that fails shows
// "Can not save file: <why>" and fails the running command. Whether it was saved.
bool SaveWorkbookOrSay(nw::com::ExcelWorkbook& book, nw::com::ExcelWorksheet& sheet, const CString& path);

// For file `file` and its layout `layout`: the layout's errors grouped by the first
// feature-summary entry (in entry order) holding the error's handle (no case), errors in no
// entry left out; groups largest first, of equal size the later entry first; from each group a
// copy of its first error with "(" size ")" appended to its handle, at most `limit` of them.
// Empty when the positions are out of range.
std::vector<ElementError> GetRepresentativeErrors(const std::vector<FileReportResult>& results, int file, int layout,
                                                  int limit);
