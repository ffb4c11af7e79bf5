// The workbook module (libnwworkbook.so): the files of the Excel model (excelapp.h), new
// workbooks written with libxlsxwriter (xlsxwrite.h) and templates read and filled with libzip
// and pugixml (xlsxtemplate.h). It is loaded the first time a workbook is opened or saved (see
// platform/win/ondemandmodule.h), so a run that writes no workbook never loads those libraries.
//
// workbookModule throws nw::ModuleLoadError, naming the module and the cause, when it cannot be
// loaded. Main thread only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/filewrite.h"

namespace nw::com {

class ExcelWorksheet;

class WorkbookModule {
 public:
  // A new workbook of the sheets' models, sheet by sheet, written whole or not at all.
  virtual nw::FileStatus writeNewWorkbook(const std::vector<const ExcelWorksheet*>& sheets,
                                          const std::filesystem::path& target) = 0;
  // See ReadWorkbookSheetNames and FillWorkbookFile (xlsxtemplate.h).
  virtual std::optional<std::vector<std::wstring>> readSheetNames(const std::wstring& path) = 0;
  virtual bool fillWorkbookFile(const std::wstring& source, const std::wstring& target,
                                const std::vector<const ExcelWorksheet*>& sheets) = 0;

 protected:
  ~WorkbookModule() = default;
};

WorkbookModule& workbookModule();

}  // namespace nw::com
