// Small report results for the export tests: a specification and drawings built in code.
#pragma once

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "autocad/scan/reportspec.h"
#include "autocad/scan/resultrecords.h"
#include "platform/mfc/afxstr.h"
#include "tests/support/testenv.h"

namespace exportfixture {

inline CReportSpec Spec(std::initializer_list<const wchar_t*> tables = {L"Walls", L"Doors"}) {
  CReportSpec spec;
  spec.reportName = L"Weekly";
  spec.summaryFile = L"/out/weekly.csv";
  spec.database = L"Demo";
  for (const wchar_t* table : tables) spec.featureTables.emplace_back(table);
  return spec;
}

inline ElementError Error(const wchar_t* handle, const wchar_t* x = L"1.000", const wchar_t* y = L"2.000") {
  ElementError error;
  error.SetHandle(handle);
  error.SetPoint(x, y);
  error.description = CString(L"Acad Type:AcDbLine;") + handle;
  return error;
}

inline LayoutResult Layout(const wchar_t* name, int entities, int conformed) {
  LayoutResult layout;
  layout.name = name;
  layout.isModelSpace = CString(name) == L"Model";
  layout.entityCount = entities;
  layout.conformingCount = conformed;
  return layout;
}

// A checked drawing with a model space of 10 entities, 8 conforming, and two errors.
inline FileReportResult Drawing(const wchar_t* path) {
  FileReportResult result;
  result.filePath = path;
  LayoutResult model = Layout(L"Model", 10, 8);
  model.elementErrors = {Error(L"1A"), Error(L"1B", L"", L"")};
  result.layouts.push_back(model);
  return result;
}

inline FileReportResult Failed(const wchar_t* path, int status) {
  FileReportResult result;
  result.filePath = path;
  result.status = status;
  return result;
}

inline std::string Narrow(const CString& text) { return std::string(CStringA(text).GetString()); }
inline CString Wide(const std::filesystem::path& path) { return CString(path.wstring().c_str()); }

// The workbook as xlsx_dump.py prints it, one item a line; empty when it cannot be read.
inline std::vector<std::string> XlsxDump(const std::filesystem::path& workbook) {
  const nwtest::RunResult run =
      nwtest::runPython(nwtest::sourceDir() / "tests/autocad/reports/xlsx_dump.py", {workbook.string()});
  std::vector<std::string> lines;
  if (run.exitCode != 0) return lines;
  std::istringstream in(run.out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The text cell line of the dump ("cell", "Sheet!A1", "s", value).
inline std::string TextCell(const std::string& cell, const std::string& value) {
  return "cell\t" + cell + "\ts\t" + value;
}

inline bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace exportfixture
