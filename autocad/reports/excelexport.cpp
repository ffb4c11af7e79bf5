#include "autocad/reports/excelexport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>

#include "autocad/reports/excelsupport.h"
#include "autocad/reports/reportviewer.h"
#include "autocad/reports/resultorders.h"
#include "autocad/scan/textreport.h"
#include "platform/com/excelapp.h"
#include "platform/ui/msgbox.h"
#include "platform/win/codepage.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/base/numbers.h"
#include "qvslib/src/base/textlists.h"
#include "qvslib/src/ftm/elementclass.h"

namespace {

using nw::com::ExcelRange;
using nw::com::ExcelValueBlock;
using nw::com::ExcelWorksheet;
using nw::com::xlCenter;
using nw::com::xlLeft;

constexpr long kRed = 255, kBlue = 16711680, kGreen = 32768, kGrey = 8421504, kLightGrey = 13816530,
               kSilver = 13158600;
constexpr int kSheetColumns = 6;

CString Number(long long value) {
  CString text;
  text.Format(L"%lld", value);
  return text;
}

// The cells of one sheet, gathered for the single value assignment at the end. Rows are sheet
// rows (from 1), columns 0 for A.
class SheetValues {
 public:
  SheetValues(ExcelWorksheet& sheet, int columns) : sheet_(sheet), columns_(columns) {}

  void Set(int row, int column, const CString& text) {
    auto& cells = rows_[row];
    cells.resize(static_cast<std::size_t>(columns_));
    cells[static_cast<std::size_t>(column)] = std::wstring(WorkbookCellText(text).GetString());
  }
  // Sets the row's cells from column A on.
  void SetRow(int row, std::initializer_list<CString> texts) {
    int column = 0;
    for (const CString& text : texts) Set(row, column++, text);
  }
  // Columns `first` to `last` (0 for A) of one sheet row.
  ExcelRange Cells(int row, int first, int last) const {
    return sheet_.Range(nw::com::ExcelCellName(row - 1, first), nw::com::ExcelCellName(row - 1, last));
  }
  ExcelRange Cells(int firstRow, int lastRow, int first, int last) const {
    return sheet_.Range(nw::com::ExcelCellName(firstRow - 1, first), nw::com::ExcelCellName(lastRow - 1, last));
  }
  // Writes the gathered cells as one block from A1.
  void Flush(int rowCount) {
    if (rowCount < 1) return;
    ExcelValueBlock block(static_cast<std::size_t>(rowCount));
    for (auto& [row, cells] : rows_)
      if (row <= rowCount) block[static_cast<std::size_t>(row - 1)] = cells;
    sheet_.Range(L"A1").Resize(rowCount, columns_).SetValue(block);
  }
  int lastRow() const { return rows_.empty() ? 0 : rows_.rbegin()->first; }

 private:
  ExcelWorksheet& sheet_;
  int columns_;
  std::map<int, std::vector<nw::com::ExcelValue>> rows_;
};

void StyleSectionTitle(const SheetValues& values, int row, int lastColumn) {
  ExcelRange title = values.Cells(row, 0, lastColumn);
  title.Merge();
  title.SetFontBold(true);
  title.SetFontSize(16);
  title.SetFontColor(kGreen);
  title.SetFontItalic(true);
  title.SetInteriorColor(kGrey);
}

void Fill(const SheetValues& values, int firstRow, int lastRow, int horizontal, long colour) {
  if (lastRow < firstRow) return;
  ExcelRange rows = values.Cells(firstRow, lastRow, 0, 5);
  rows.SetHorizontalAlignment(horizontal);
  rows.SetInteriorColor(colour);
}

CString StatusFailureText(const FileReportResult& result) {
  switch (result.status) {
    case 1: return L"File not found error.";
    case 2: return L"File open error.";
    case 3: return CString(L"Can not find standard") + (result.branded ? result.brandInfo.dataSourceName : CString());
    case 5: return L"No branding error.";
    case 6: return L"No drawing scale error.";
    default: return L"Unknown error.";
  }
}

void WriteSummarySheet(ExcelWorksheet& sheet, const CReportSpec& spec, const std::vector<FileReportResult>& results) {
  sheet.SetName(L"Report Details");
  const int n = static_cast<int>(spec.featureTables.size());
  const int m = static_cast<int>(results.size());
  SheetValues values(sheet, 2);
  values.Set(1, 0, L"Report Details");
  values.SetRow(3, {L"Report", spec.reportName});
  values.SetRow(4, {L"Output file", spec.summaryFile});
  values.SetRow(5, {L"Standard", spec.database});
  for (int i = 0; i < n; ++i)
    values.SetRow(7 + i, {i == 0 ? CString(L"Feature tables") : CString(), spec.featureTables[i]});
  const int firstFileRow = n >= 1 ? 8 + n : 7;
  values.Set(firstFileRow, 0, L"Files");
  for (int i = 0; i < m; ++i) values.Set(firstFileRow + i, 1, results[static_cast<std::size_t>(i)].filePath);

  ExcelRange title = sheet.Range(L"A1", L"B2");
  title.Merge();
  title.SetFontBold(true);
  title.SetFontSize(16);
  title.SetFontColor(kRed);
  title.SetVerticalAlignment(xlCenter);
  title.SetHorizontalAlignment(xlCenter);
  sheet.Range(L"A3", L"A300").SetFontBold(true);
  values.Flush(n + m + 7);
  sheet.AutoFitColumns();

  // Written after the auto-fit, so the long file lines do not widen the columns.
  int row = firstFileRow + std::max(m, 1) + 1;
  for (const FileReportResult& result : results) {
    if (result.status == 0) continue;
    CString fileLine;
    fileLine.Format(L"File name : %s in folder %s", GetPathFileName(result.filePath).GetString(),
                    GetPathFolderOrEmpty(result.filePath).GetString());
    ExcelRange first = values.Cells(row, 0, 2);
    first.Merge();
    first.SetFontBold(true);
    first.SetFontSize(12);
    first.SetFontColor(kRed);
    first.SetValue({{std::wstring(fileLine.GetString())}});
    ExcelRange second = values.Cells(row + 1, 0, 2);
    second.SetFontBold(true);
    second.SetFontSize(12);
    second.SetFontColor(kRed);
    second.SetValue({{std::wstring(L"Error info"), std::wstring(StatusFailureText(result).GetString())}});
    row += 3;
  }
}

// The title, or as much of it as leaves room for "..." in a sheet name (counted in UTF-16 units,
// as Excel counts them).
CString SheetName(const CString& title) {
  if (nw::utf16Length(title.str()) <= nw::com::kMaxSheetNameUnits) return title;
  int kept = 0;
  for (std::size_t units = 0; kept < title.GetLength(); ++kept) {
    units += static_cast<std::uint32_t>(title[kept]) > 0xFFFF ? 2 : 1;
    if (units > nw::com::kMaxSheetNameUnits - 3) break;
  }
  return title.Left(kept) + L"...";
}

CString BrandText(const FileReportResult& result) {
  CString text = result.branded ? result.brandInfo.dataSourceName : CString();
  text += L"(";
  if (result.branded)
    for (std::size_t i = 0; i < result.brandInfo.featureTables.size(); ++i)
      text += (i == 0 ? CString() : CString(L",")) + result.brandInfo.featureTables[i];
  return text + L")";
}

// Writes one drawing's sheet; `c` is the row cursor of the sections.
class DrawingSheet {
 public:
  DrawingSheet(ExcelWorksheet& sheet, FileReportResult& result, const XlsExportOptions& options)
      : sheet_(sheet), values_(sheet, kSheetColumns), result_(result), options_(options) {}

  void Write() {
    result_.ComputeTotals();
    const CString title = GetPathTitle(result_.filePath);
    sheet_.SetName(SheetName(title).GetString());
    WriteFixedRows(title);
    c_ = options_.bExportSheetHeader ? 10 : 3;
    if (options_.bExportGlobSettError) WriteGlobalSettings();
    if (options_.bExportFileOverview) WriteFileOverview();
    c_ += 1;
    for (std::size_t i = 0; i < result_.layouts.size(); ++i)
      if (i == 0 ? options_.bExportModelErrors : options_.bExportPaperErrors) WriteLayout(result_.layouts[i]);
    if (options_.bExportNameCnvErrors &&
        (!result_.fileNameViolation.IsEmpty() || !result_.layerNameViolations.empty()))
      WriteNamingConventions();
    if (options_.bExportNormwStat && !result_.ncadClassCounts.empty()) WriteNormwrightStatistics();
    if (options_.bExportAcadStat && !result_.acadClassCounts.empty()) WriteAcadStatistics();
    if (options_.bExportFeatSummary) WriteFeatureSummary();
    if (options_.bExportCustomCommands && !result_.customCommands.empty())
      WritePairs(L"Custom Commands", result_.customCommands);
    if (options_.bExportAuxCommands && !result_.xvtChecks.empty()) WritePairs(L"XVT Checks", result_.xvtChecks);
    if (!result_.blockInfo.empty()) WriteBlockStatistics();
    if (!result_.sysVarChecks.empty()) WriteSysVarChecks();
    values_.Flush(std::max(values_.lastRow(), c_));
    sheet_.AutoFitColumns();
  }

 private:
  void WriteFixedRows(const CString& title) {
    values_.Set(1, 0, title + (result_.educationalVersion ? L"(educational)" : L""));
    ExcelRange heading = values_.Cells(1, 2, 0, 5);
    heading.Merge();
    heading.SetFontBold(true);
    heading.SetFontSize(16);
    heading.SetFontColor(kBlue);
    heading.SetVerticalAlignment(xlCenter);
    heading.SetHorizontalAlignment(xlCenter);
    values_.Cells(3, 9, 1, 1).SetHorizontalAlignment(xlLeft);
    values_.SetRow(3, {L"File name", result_.filePath});
    values_.Cells(3, 1, 5).Merge();
    if (!options_.bExportSheetHeader) return;
    values_.Cells(12, 15, 1, 1).SetHorizontalAlignment(xlLeft);
    CString percent;
    percent.Format(L"%.2f", RoundDownToDecimals(result_.conformancePercent, 2));
    const std::pair<const wchar_t*, CString> rows[] = {
        {L"Layouts", Number(result_.layoutCount)},
        {L"Global Settings Errors", Number(result_.globalSettingsErrors)},
        {L"Features", Number(result_.entityTotal)},
        {L"Conformed", Number(result_.conformedTotal)},
        {L"Conformed Percent", result_.FigureOrStatus(percent)},
    };
    int row = 4;
    for (const auto& [label, value] : rows) {
      values_.SetRow(row, {label, value});
      values_.Cells(row, 1, 5).Merge();
      ++row;
    }
    values_.SetRow(9, {L"Branded with", BrandText(result_)});
  }

  void WriteGlobalSettings() {
    const int t = c_ + 2;
    values_.Set(t, 0, L"Global Settings Errors");
    StyleSectionTitle(values_, t, 5);
    values_.Cells(t, 0, 5).SetHorizontalAlignment(xlLeft);
    values_.Cells(t, 0, 5).SetVerticalAlignment(xlCenter);
    const LayoutResult* first = result_.layouts.empty() ? nullptr : &result_.layouts.front();
    const std::pair<const wchar_t*, int> rows[] = {
        {L"Faulty Layers", first ? first->faultyLayerCount : 0},
        {L"Faulty Line Types", first ? first->faultyLinetypeCount : 0},
        {L"Faulty Text Styles", first ? first->faultyTextStyleCount : 0},
        {L"Faulty Dimension Styles", first ? first->faultyDimStyleCount : 0},
    };
    int row = t + 1;
    for (const auto& [label, count] : rows) {
      values_.SetRow(row, {label, Number(count)});
      values_.Cells(row, 1, 5).Merge();
      ++row;
    }
    values_.Cells(t + 1, t + 4, 0, 5).SetInteriorColor(kLightGrey);
    c_ = t + 4;
  }

  void WriteFileOverview() {
    const int t = c_ + 2;
    values_.Set(t, 0, L"File Overview");
    StyleSectionTitle(values_, t, 5);
    values_.SetRow(t + 1, {L"Layout name", L"Features", L"Conformed", L"Conformed Percent", L"Error Count",
                           L"Watermark Status"});
    values_.Cells(t + 1, 0, 5).SetFontBold(true);
    int row = t + 1;
    for (const LayoutResult& layout : result_.layouts) {
      ++row;
      CString percent;
      percent.Format(L"%.2f", RoundDownToDecimals(layout.ConformedPercent(), 2));
      values_.SetRow(row, {layout.name, Number(layout.entityCount), Number(layout.conformingCount), percent,
                           Number(layout.entityCount - layout.conformingCount),
                           layout.watermarks.empty() ? CString(L"No") : CString(L"Yes")});
    }
    Fill(values_, t + 1, row, xlCenter, kSilver);
    c_ = row;
  }

  void WriteLayout(const LayoutResult& layout) {
    const int t = c_ + 1;
    values_.Set(t, 0, layout.name);
    StyleSectionTitle(values_, t, 5);
    values_.Cells(t, 0, 5).SetHorizontalAlignment(xlLeft);
    values_.SetRow(t + 1, {L"N\u00ba", L"Handle", L"Location", L"Description"});
    values_.Cells(t + 1, 0, 4).SetFontBold(true);
    int row = t + 1;
    int number = 0;
    for (const ElementError& error : layout.elementErrors) {
      ++row;
      values_.SetRow(row, {Number(++number), error.Handle(), error.Location(), error.description});
    }
    Fill(values_, t + 1, row, xlCenter, kLightGrey);
    c_ = row + 1;
  }

  void WriteNamingConventions() {
    const int t = c_ + 1;
    values_.Set(t, 0, L"Naming Conventions");
    StyleSectionTitle(values_, t, 5);
    values_.Cells(t, 0, 5).SetHorizontalAlignment(xlLeft);
    int row = t;
    if (!result_.fileNameViolation.IsEmpty()) values_.Set(++row, 0, L"Invalid file name :" + result_.fileNameViolation);
    for (const CString& layer : result_.layerNameViolations) values_.Set(++row, 0, L"Invalid layer name :" + layer);
    c_ = row + 1;
  }

  void WriteNormwrightStatistics() {
    const int t = c_ + 1;
    values_.Set(t, 0, L"Normwright Statistics");
    StyleSectionTitle(values_, t, 5);
    values_.Cells(t, 0, 5).SetHorizontalAlignment(xlLeft);
    int row = t;
    for (const auto& [code, count] : result_.ncadClassCounts) values_.SetRow(++row, {ElementClassName(code), Number(count)});
    Fill(values_, t + 1, row, xlLeft, kLightGrey);
    c_ = row + 1;
  }

  void WriteAcadStatistics() {
    const int t = c_ + 1;
    values_.Set(t, 0, L"AutoCAD Statistics");
    StyleSectionTitle(values_, t, 5);
    values_.Cells(t, 0, 5).SetHorizontalAlignment(xlLeft);
    int row = t;
    for (const CString& name : KeysOrderedByValue(result_.acadClassCounts, false))
      values_.SetRow(++row, {name, Number(result_.acadClassCounts.at(name))});
    Fill(values_, t + 1, row, xlLeft, kLightGrey);
    c_ = row;
  }

  void WriteFeatureSummary() {
    const int t = c_ + 2;
    values_.Set(t, 0, L"Feature Summary");
    StyleSectionTitle(values_, t, 5);
    values_.Cells(t, 0, 5).SetHorizontalAlignment(xlLeft);
    SortFeatureSummaryEntries(result_.featureSummaries);
    values_.SetRow(t + 1, {L"Design File", L"Feature", L"Symbology", L"Num_Features"});
    values_.Cells(t + 1, 0, 5).SetFontBold(true);
    int row = t + 1;
    for (const FeatureSummaryEntry& entry : result_.featureSummaries) {
      CString symbology = entry.description;
      symbology.Replace(L"\r\n", L";");
      values_.SetRow(++row, {GetPathFileName(entry.fileName),
                             entry.featureName.IsEmpty() ? CString(L"***UNKNOWN***") : entry.featureName, symbology,
                             Number(entry.elementCount)});
    }
    Fill(values_, t + 1, row, xlCenter, kLightGrey);
    c_ = row;
  }

  void WritePairs(const wchar_t* title, const std::vector<CustomCommandResult>& pairs) {
    const int t = c_ + 2;
    values_.Set(t, 0, title);
    StyleSectionTitle(values_, t, 5);
    values_.Cells(t, 0, 5).SetHorizontalAlignment(xlLeft);
    int row = t;
    for (const CustomCommandResult& pair : pairs) values_.SetRow(++row, {pair.name, pair.result});
    Fill(values_, t + 1, row, xlLeft, kLightGrey);
    c_ = row + 1;
  }

  void WriteBlockStatistics() {
    const int t = c_ + 2;
    values_.Set(t, 0, L"Block Statistics");
    StyleSectionTitle(values_, t, 5);
    values_.Cells(t, 0, 5).SetHorizontalAlignment(xlLeft);
    values_.SetRow(t + 1, {L"Block Name", L"Size(KB)", L"Element Count", L"Reference Count", L"Nested Blocks",
                           L"Nesting depth"});
    values_.Cells(t + 1, 0, 5).SetFontBold(true);
    int row = t + 1;
    for (const BlockStatRecord& block : GetBlockStatsBySize(result_.blockInfo)) {
      const auto kilobytes = static_cast<long long>(std::floor(block.blockSize / 1024.0 + 0.5));
      values_.SetRow(++row, {block.name, Number(kilobytes), Number(block.totalEntityCount),
                             Number(block.referenceCount), Number(block.nestedBlockCount), Number(block.nestingDepth)});
    }
    Fill(values_, t + 1, row, xlCenter, kLightGrey);
    c_ = row;
  }

  void WriteSysVarChecks() {
    const int t = c_ + 2;
    values_.Set(t, 0, L"AutoCAD System Variable Checking");
    StyleSectionTitle(values_, t, 6);
    values_.Cells(t, 0, 6).SetHorizontalAlignment(xlLeft);
    SortSysVarCheckResults(result_.sysVarChecks);
    values_.SetRow(t + 1, {L"Variable Name", L"Type", L"Value", L"Operation", L"CompareTo Value", L"Result"});
    values_.Cells(t + 1, 0, 5).SetFontBold(true);
    int row = t + 1;
    for (const SysVarCheckResult& check : result_.sysVarChecks)
      values_.SetRow(++row, {check.variableName, check.variableType, check.sysVarValue, check.compareCriteria,
                             check.compareToValue, check.checkResult ? CString(L"Ok") : CString(L"Error")});
    Fill(values_, t + 1, row, xlCenter, kLightGrey);
    c_ = row;
  }

  ExcelWorksheet& sheet_;
  SheetValues values_;
  FileReportResult& result_;
  const XlsExportOptions& options_;
  int c_ = 0;
};

}  // namespace

bool ExportResultsToExcel(const CReportSpec& spec, std::vector<FileReportResult>& results, const CString& outputFile,
                          const XlsExportOptions& options) {
  std::unique_ptr<nw::com::ExcelApplication> excel = nw::com::CreateExcelApplication();
  if (!excel) {
    MessageBoxW(nullptr, L"Couldn't start Excel interface", nullptr, MB_OK);
    return false;
  }
  try {
    nw::com::ExcelWorkbook& book = excel->AddWorkbook();
    // A drawing without layout results (it could not be checked) gets no sheet: an empty one
    // under the application's default name would say nothing the summary's failure list does not.
    const auto checked = std::count_if(results.begin(), results.end(),
                                       [](const FileReportResult& result) { return !result.layouts.empty(); });
    const int sheetsNeeded = static_cast<int>(checked) + 1;
    if (book.WorksheetCount() < sheetsNeeded) book.AddWorksheets(sheetsNeeded - book.WorksheetCount());
    ExcelWorksheet* lastWritten = &book.Worksheet(1);
    WriteSummarySheet(*lastWritten, spec, results);
    int sheet = 1;
    for (FileReportResult& result : results) {
      if (result.layouts.empty()) continue;
      lastWritten = &book.Worksheet(++sheet);
      DrawingSheet(*lastWritten, result, options).Write();
    }
    excel->SetDisplayAlerts(false);
    const bool saved = SaveWorkbookOrSay(book, *lastWritten, outputFile);
    if (saved) book.SetSaved(true);
    excel->SetDisplayAlerts(true);
    excel->SetVisible(true);
    excel->SetUserControl(true);
    return saved;
  } catch (const nw::com::ExcelError& error) {
    MessageBoxW(nullptr, CString(error.what()).GetString(), L"Normwright", MB_OK);
  } catch (const std::exception&) {
    MessageBoxW(nullptr, L"Error exporing data !!!", L"Normwright", MB_OK);
  }
  return false;
}

void ExportViewerToExcel(CReportViewer& viewer) {
  CXlsExpConfDlg dialog(nullptr);
  if (dialog.DoModal() != IDOK) return;
  CloseOpenWorkbookWindow(dialog.outputFile);
  ExportResultsToExcel(viewer.reportSpec(), viewer.results(), dialog.outputFile, CurrentXlsExportOptions());
}
