#include "autocad/scan/textreport.h"

#include "autocad/scan/reporttextfile.h"
#include "autocad/standards/standardsmessages.h"
#include "qvslib/src/base/numbers.h"

namespace {

const CString kLayoutHeader =
    L"Layout name,Total Count,Total Conformed,Conformed Percent,Model Space Errors,Watermark Status\n";

// Cut, not rounded, to two decimals: a figure short of 100 never shows 100.00.
CString Percent(double value, bool withSign) {
  CString text;
  text.Format(withSign ? L"%5.2f%%" : L"%5.2f", RoundDownToDecimals(value, 2));
  return text;
}

CString Number(int value) {
  CString text;
  text.Format(L"%d", value);
  return text;
}

CString TableCount(int value) { return value == kUnreadableTable ? CString(L"unreadable") : Number(value); }

CString LayoutRow(const LayoutResult& layout) {
  return CsvField(layout.name) + L"," + Number(layout.entityCount) + L"," + Number(layout.conformingCount) + L"," +
         Percent(layout.ConformedPercent(), true) + L"," + Number(static_cast<int>(layout.viewportElementErrors.size())) +
         L"," + CsvField(LayoutWatermarkStatusText(layout.watermarks)) + L"\n";
}

void AddErrorRows(CString& text, const wchar_t* title, const std::vector<ElementError>& errors) {
  if (errors.empty()) return;
  text += CString(title) + L"\nHandle,Description\n";
  for (const ElementError& error : errors) {
    CString description = error.description;
    description.Replace(L",", L"  ");
    text += CsvField(error.Handle()) + L"," + CsvField(description) + L"\r";
  }
}

void AddUnsupportedRows(CString& text, const std::map<CString, int>& classes) {
  if (classes.empty()) return;
  text += L"Unsupported entities (counted as conforming)\nClass,Count\n";
  for (const auto& [cls, count] : classes) text += CsvField(cls) + L"," + Number(count) + L"\n";
}

// The block of one drawing.
void AddFileReport(CString& text, const FileReportResult& result) {
  text += L"REPORT FOR FILE :," + CsvField(result.filePath) + L"\n\n";
  const struct {
    const wchar_t* label;
    int count;
  } counts[] = {
      {L"Number of global settings errors", result.globalSettingsErrors},
      {L"Number of faulty layers", result.faultyLayers},
      {L"Number of faulty line types", result.faultyLinetypes},
      {L"Number of faulty text styles", result.faultyTextStyles},
      {L"Number of faulty dimension styles", result.faultyDimStyles},
  };
  for (const auto& line : counts) text += CString(line.label) + L"," + TableCount(line.count) + L"\n";
  text += L"\nFILE OVERVIEW\n";
  text += kLayoutHeader;
  for (const LayoutResult& layout : result.layouts) text += LayoutRow(layout);
  text += L"SUM," + Number(result.entityTotal) + L"," + Number(result.conformedTotal) + L"," +
          result.FigureOrStatus(Percent(result.conformancePercent, false)) + L"\n\n";
  text += L"FILE DETAILS\n";
  for (const LayoutResult& layout : result.layouts) {
    text += kLayoutHeader + LayoutRow(layout) + L"\n";
    AddErrorRows(text, L"Error list", layout.elementErrors);
    AddErrorRows(text, L"List of visible model space errors", layout.viewportElementErrors);
    AddUnsupportedRows(text, layout.unsupportedClasses);
    text += L"\n\n\n";
  }
}

}  // namespace

CString SpreadsheetSafeText(const CString& text) {
  if (text.IsEmpty()) return text;
  switch (text[0]) {
    case L'=':
    case L'+':
    case L'-':
    case L'@':
    case L'\t':
    case L'\r': return L"'" + text;
    default: return text;
  }
}

CString WorkbookCellText(const CString& text) {
  return !text.IsEmpty() && text[0] == L'\'' ? L"'" + text : SpreadsheetSafeText(text);
}

CString CsvField(const CString& text) {
  const CString safe = SpreadsheetSafeText(text);
  if (safe.FindOneOf(L",\"\r\n") < 0) return safe;
  CString quoted = safe;
  quoted.Replace(L"\"", L"\"\"");
  return L"\"" + quoted + L"\"";
}

CString BrandingSummaryText(const FileReportResult& result) {
  if (!result.branded) return L"Not Branded";
  CString text = L"Branded" + result.brandInfo.dataSourceName + L" ";
  for (const CString& table : result.brandInfo.featureTables) text += L"[" + table + L"]";
  return text;
}

CString LayoutWatermarkStatusText(const std::vector<WatermarkRecord>& watermarks) {
  if (watermarks.empty()) return L"No Watermark";
  const int state = watermarks.back().state;
  if (state == 0) return L"Watermark Valid";
  if (state >= 1 && state <= 3) return L"Watermark Invalid";
  return L"Unknown Status:" + Number(state);
}

namespace {

CString BuildTextSummaryReport(const std::vector<FileReportResult>& results) {
  CString text = L"REPORT SUMMARY\n\n";
  text += L"File name,Global Settings Errors,Total Count,Total Conformed,Conformed Percent,Total Layouts,Branding Info\n";
  int errors = 0, entities = 0, conformed = 0, layouts = 0, checked = 0;
  for (const FileReportResult& result : results) {
    text += CsvField(result.filePath) + L"," + Number(result.globalSettingsErrors) + L"," +
            Number(result.entityTotal) + L"," + Number(result.conformedTotal) + L"," +
            result.FigureOrStatus(Percent(result.conformancePercent, true)) + L"," + Number(result.layoutCount) +
            L"," + CsvField(BrandingSummaryText(result)) + L"\n";
    errors += result.globalSettingsErrors;
    entities += result.entityTotal;
    conformed += result.conformedTotal;
    layouts += result.layoutCount;
    if (result.status == 0) ++checked;
  }
  text += L"SUMMARY," + Number(errors) + L"," + Number(entities) + L"," + Number(conformed) + L"," +
          Percent(RunConformedPercent(checked, conformed, entities), true) + L"," + Number(layouts) + L"\n\n\n";
  for (const FileReportResult& result : results) AddFileReport(text, result);
  return text;
}

}  // namespace

bool WriteTextSummaryReport(const CReportSpec& spec, const std::vector<FileReportResult>& results, CString& error) {
  // Text-mode line ends: each "\n" becomes CR LF, and the lone CR ending an error row stays.
  CString text = BuildTextSummaryReport(results);
  text.Replace(L"\n", L"\r\n");
  if (WriteReportFile(spec.summaryFile, text, L"report summary", error)) return true;
  CString message;
  message.Format(L"Can't open output file '%s'\nIt may be open or write protected.", spec.summaryFile.GetString());
  ReportStandardsMessage(message);
  return false;
}
