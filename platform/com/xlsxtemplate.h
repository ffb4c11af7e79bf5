// Workbooks opened from a file (Workbooks.Open of a template the caller copied): the file's
// package is read with libzip and each written sheet's XML edited in place with pugixml, so the
// template's own cells, styles, sheet names, macros and other parts stay as they are. Part of the
// workbook module (workbookmodule.h), which offers them to the model.
//
// Promises:
// - ReadWorkbookSheetNames gives the worksheet names in workbook order.
// - FillWorkbookFile writes what the model of each sheet holds into the sheet of the same
//   position: values (texts as inline strings, never formulas; an emptied cell loses its value),
//   formats (a font, fill, alignment and right border made from the template's first font),
//   merges, column widths and comments (with the legacy drawing that shows them). Cells the
//   model does not name keep the template's content. The target is replaced atomically; on any
//   failure it is left as it was and false is returned.
// Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace nw::com {

class ExcelWorksheet;

// The worksheet names of the workbook file; nullopt when it is not a readable workbook package.
std::optional<std::vector<std::wstring>> ReadWorkbookSheetNames(const std::wstring& path);

// Writes the workbook file `source` with the sheets' models, sheet n into its n-th worksheet, to
// `target` (which may be the same file).
bool FillWorkbookFile(const std::wstring& source, const std::wstring& target,
                      const std::vector<const ExcelWorksheet*>& sheets);

}  // namespace nw::com
