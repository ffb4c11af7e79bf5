#include "autocad/scan/textreport.h"

#include "autocad/standards/standardsmessages.h"
#include "platform/mfc/afxexcept.h"
#include "platform/mfc/afxstdio.h"

namespace {

const CString kLayoutHeader =
    L"Layout name,Total Count,Total Conformed,Conformed Percent,Model Space Errors,Watermark Status\n";

CString Percent(double value, bool withSign) {
  CString text;
  text.Format(withSign ? L"%5.2f%%" : L"%5.2f", value);
  return text;
}

CString Number(int value) {
  CString text;
  text.Format(L"%d", value);
  return text;
}

CString TableCount(int value) { return value == kUnreadableTable ? CString(L"unreadable") : Number(value); }

double LayoutPercent(const LayoutResult& layout) {
  return layout.entityCount < 1 ? 100.0 : layout.conformingCount * 100.0 / layout.entityCount;
}

CString LayoutRow(const LayoutResult& layout) {
  return CsvField(layout.name) + L"," + Number(layout.entityCount) + L"," + Number(layout.conformingCount) + L"," +
         Percent(LayoutPercent(layout), true) + L"," + Number(static_cast<int>(layout.viewportElementErrors.size())) +
         L"," + CsvField(LayoutWatermarkStatusText(layout.watermarks)) + L"\n";
}

void WriteErrorRows(CStdioFile& file, const wchar_t* title, const std::vector<ElementError>& errors) {
  if (errors.empty()) return;
  file.WriteString((CString(title) + L"\nHandle,Description\n").GetString());
  for (const ElementError& error : errors) {
    CString description = error.description;
    description.Replace(L",", L"  ");
    file.WriteString((CsvField(error.Handle()) + L"," + CsvField(description) + L"\r").GetString());
  }
}

void WriteUnsupportedRows(CStdioFile& file, const std::map<CString, int>& classes) {
  if (classes.empty()) return;
  file.WriteString(L"Unsupported entities (counted as conforming)\nClass,Count\n");
  for (const auto& [cls, count] : classes) file.WriteString((CsvField(cls) + L"," + Number(count) + L"\n").GetString());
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

bool WriteTextFileReport(const CReportSpec&, const FileReportResult& result, CStdioFile& file) {
  file.WriteString((L"REPORT FOR FILE :," + CsvField(result.filePath) + L"\n\n").GetString());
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
  for (const auto& line : counts) file.WriteString((CString(line.label) + L"," + TableCount(line.count) + L"\n").GetString());
  file.WriteString(L"\nFILE OVERVIEW\n");
  file.WriteString(kLayoutHeader.GetString());
  for (const LayoutResult& layout : result.layouts) file.WriteString(LayoutRow(layout).GetString());
  file.WriteString((L"SUM," + Number(result.entityTotal) + L"," + Number(result.conformedTotal) + L"," +
                    result.FigureOrStatus(Percent(result.conformancePercent, false)) + L"\n\n")
                       .GetString());
  file.WriteString(L"FILE DETAILS\n");
  for (const LayoutResult& layout : result.layouts) {
    file.WriteString((kLayoutHeader + LayoutRow(layout) + L"\n").GetString());
    WriteErrorRows(file, L"Error list", layout.elementErrors);
    WriteErrorRows(file, L"List of visible model space errors", layout.viewportElementErrors);
    WriteUnsupportedRows(file, layout.unsupportedClasses);
    file.WriteString(L"\n\n\n");
  }
  return true;
}

bool WriteTextSummaryReport(const CReportSpec& spec, const std::vector<FileReportResult>& results) {
  CStdioFile file;
  if (!file.Open(spec.summaryFile.GetString(), CFile::modeCreate | CFile::modeWrite | CFile::typeText)) {
    CString message;
    message.Format(L"Can't open output file '%s'\nIt may be open or write protected.", spec.summaryFile);
    ReportStandardsMessage(message);
    return false;
  }
  try {
    file.WriteString(L"REPORT SUMMARY\n\n");
    file.WriteString(
        L"File name,Global Settings Errors,Total Count,Total Conformed,Conformed Percent,Total Layouts,Branding Info\n");
    int errors = 0, entities = 0, conformed = 0, layouts = 0;
    for (const FileReportResult& result : results) {
      file.WriteString((CsvField(result.filePath) + L"," + Number(result.globalSettingsErrors) + L"," +
                        Number(result.entityTotal) + L"," + Number(result.conformedTotal) + L"," +
                        result.FigureOrStatus(Percent(result.conformancePercent, true)) + L"," +
                        Number(result.layoutCount) + L"," +
                        CsvField(BrandingSummaryText(result)) + L"\n")
                           .GetString());
      errors += result.globalSettingsErrors;
      entities += result.entityTotal;
      conformed += result.conformedTotal;
      layouts += result.layoutCount;
    }
    const double percent = entities < 1 ? 100.0 : conformed * 100.0 / entities;
    file.WriteString((L"SUMMARY," + Number(errors) + L"," + Number(entities) + L"," + Number(conformed) + L"," +
                      Percent(percent, true) + L"," + Number(layouts) + L"\n\n\n")
                         .GetString());
    for (const FileReportResult& result : results) WriteTextFileReport(spec, result, file);
    file.Close();
  } catch (CFileException&) {
    file.Abort();
    return false;
  }
  return true;
}
