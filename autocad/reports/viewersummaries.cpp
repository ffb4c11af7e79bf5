/*
 * Builds the RTF texts for a report and for a single file, and chooses the status lines, list
 * picture and branding message that go with them. Both RTF builders fill the <...> placeholders of
 * a fixed body and put a shared head in front, which defines the font and colours the body refers
 * to. Names and paths pass through EscapeRtfText first, so they cannot change the RTF structure.
 * The stream callback feeds bytes to a rich edit control piece by piece.
 */
#include "autocad/reports/viewersummaries.h"

#include <algorithm>
#include <cstring>

#include "autocad/reports/reportviewer.h"
#include "platform/win/codepage.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/base/numbers.h"

namespace {

// Each <...> name has to match the one replaced in BuildReportSummaryRtf letter for letter, or it
// stays visible in the text.
constexpr const wchar_t* kReportSummaryBody =
    L"{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind4\\uc1\\pard\\sa200\\sl276\\slmult1\\qc\\lang9\\b\\f0\\fs18 "
    L"<reportname>\\line\\b0 <reportfilename>\\cf1\\line\\pard\\sa200\\sl276\\slmult1\\cf0\\fs16 Report output : "
    L"\\tab <reportoutputfilename>\\line Scan types:\\tab <scantypes>\\tab\\tab\\tab\\line\\cf2\\line\\cf0\\fs20\\par}";
constexpr const wchar_t* kFileSummaryBody =
    L"{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind4\\uc1\\pard\\sa200\\sl276\\slmult1\\qc\\lang9\\b\\f0\\fs18 "
    L"<filename.dwg>\\line\\cf1 <status>\\line\\pard\\sa200\\sl276\\slmult1\\cf0\\b0\\fs16 Global Settings Errors "
    L"\\tab <gsc>\\line Features\\tab\\tab\\tab <fc>\\tab\\tab\\tab\\line Conformed\\tab\\tab\\cf2 <cc>\\line\\cf0\\tab"
    L"\\cf1\\b\\tab\\tab\\line\\cf0\\b0 Standard \\tab\\tab\\tab  <standardname>\\line Feature table\\tab  \\tab "
    L"<featuretables>\\fs20\\par}";
constexpr std::size_t kStreamChunk = 4096;

CString Join(const std::vector<CString>& items) {
  CString joined;
  for (std::size_t i = 0; i < items.size(); ++i) joined += (i > 0 ? L", " : L"") + items[i];
  return joined;
}

CString Number(int value) {
  CString text;
  text.Format(L"%d", value);
  return text;
}

}  // namespace

// The first colour entry is the empty default, so \cf1 is the red and \cf2 the blue. The outer
// brace opened here is closed by the last brace of each body.
const wchar_t* const kSummaryRtfHead =
    L"{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}}"
    L"{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green77\\blue187;}";

CString EscapeRtfText(const CString& text) {
  CString escaped;
  for (const wchar_t c : text.str()) {
    if (c == L'\\' || c == L'{' || c == L'}') {
      escaped += L'\\';
      escaped += c;
    } else if (static_cast<std::uint32_t>(c) > 0x7F) {
      // UTF-16 units as signed 16-bit numbers, as RTF writes them.
      for (const char16_t unit : nw::toUtf16(std::wstring_view(&c, 1))) {
        CString code;
        code.Format(L"\\u%d?", static_cast<int>(static_cast<std::int16_t>(unit)));
        escaped += code;
      }
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// Statuses other than 3, 5 and 6 give an empty text; BuildFileSummaryRtf words 1 and 2 itself,
// next to the file name.
CString FormatFileStatusDetail(const CString& standardName, const FileReportResult& result) {
  switch (result.status) {
    case 3:
      return L"Standard\tFailed to connect to database '" + standardName + L"'\r\n";
    case 5:
      return CString(L"No branding error.") + L"\r\n";
    case 6:
      return CString(L"No drawing scale error.") + L"\r\n";
    default:
      return CString();
  }
}

CString FormatFileStatusDetail(const CReportViewer& viewer, const FileReportResult& result) {
  return FormatFileStatusDetail(viewer.reportSpec().database, result);
}

CString BuildReportSummaryRtf(const CReportSpec& spec) {
  CString body = kReportSummaryBody;
  body.Replace(L"<reportname>", EscapeRtfText(GetPathTitle(spec.reportName)));
  body.Replace(L"<reportfilename>", L"(" + EscapeRtfText(spec.reportName) + L")");
  body.Replace(L"<reportoutputfilename>", EscapeRtfText(spec.summaryFile));
  body.Replace(L"<scantypes>", EscapeRtfText(spec.GetScanTypeNames()));
  return kSummaryRtfHead + body;
}

CString BuildFileSummaryRtf(FileReportResult& result, const CString& standardName) {
  CString status;
  if (result.status == 1)
    status = L"(file not found)";
  else if (result.status == 2)
    status = L"(file open error)";
  else if (result.educationalVersion)
    status = L"(educational)";
  // Has to run before the totals are read below; it works on the caller's result, hence the
  // non-const parameter.
  result.ComputeTotals();
  CString standard;
  CString tables;
  // A non-zero status puts its detail in bold red where the standard would be and leaves the
  // tables empty. Otherwise a branded file shows the names from its brand, and an unbranded one
  // those of the result.
  if (result.status != 0) {
    standard = L"\\cf1\\b1 " + EscapeRtfText(FormatFileStatusDetail(standardName, result)) + L"\\cf0\\b0";
  } else if (result.branded) {
    standard = EscapeRtfText(result.brandInfo.dataSourceName);
    tables = EscapeRtfText(Join(result.brandInfo.featureTables));
  } else {
    standard = EscapeRtfText(result.dataSource);
    tables = EscapeRtfText(Join(result.featureTablesUsed));
  }
  CString conformed;
  // Rounding down first keeps an incomplete result from reading as complete: 99.996 gives 99.99%,
  // where %.2f alone would print 100.00%.
  conformed.Format(L"%d(%.2f%%)", result.conformedTotal, RoundDownToDecimals(result.conformancePercent, 2));
  conformed = result.FigureOrStatus(conformed);
  CString body = kFileSummaryBody;
  body.Replace(L"<filename.dwg>", EscapeRtfText(result.filePath));
  body.Replace(L"<status>", status);
  body.Replace(L"<gsc>", Number(result.globalSettingsErrors));
  body.Replace(L"<fc>", Number(result.entityTotal));
  body.Replace(L"<cc>", conformed);
  body.Replace(L"<standardname>", standard);
  body.Replace(L"<featuretables>", tables);
  return kSummaryRtfHead + body;
}

bool HasBrandingProblem(const FileReportResult& result, bool errorOnNoBranding) {
  // For a branded file the flag plays no part, and for an unbranded one the status plays none.
  return result.branded ? result.status != 0 : errorOnNoBranding;
}

int FileListImage(const FileReportResult& result, bool errorOnNoBranding) {
  // Tested first, so a branded file with status 1 gets the error picture. The missing picture is
  // left for unbranded files while errorOnNoBranding is off.
  if (HasBrandingProblem(result, errorOnNoBranding)) return CReportViewer::kImageErrors;
  if (result.status == 1 || result.status == 2) return CReportViewer::kImageMissing;
  return result.conforming ? CReportViewer::kImageConforming : CReportViewer::kImageErrors;
}

CString BrandingMissingMessage(int mode, const CString& customMessage) {
  switch (mode) {
    case 1:
      return L"One or more files in the report were not branded. \r\nBranding is a requirement with this standard. "
             L"\r\nPlease brand all drawings and try again.";
    case 2:
      return L"One or more files in the report were not branded. \r\nBranding is a JWM requirement. \r\nPlease brand "
             L"all drawings and try again";
    case 3:
      return customMessage;
    default:
      return CString();
  }
}

DWORD ReportRtfStreamCallback(DWORD_PTR cookie, BYTE* buffer, LONG bytes, LONG* transferred) {
  auto* stream = reinterpret_cast<SummaryStream*>(cookie);
  // The inner minimum keeps the unsigned subtraction from wrapping when the offset lies past the
  // end.
  const std::size_t left = stream->bytes.size() - std::min(stream->offset, stream->bytes.size());
  // With 5000 bytes and requests of 8192, the calls deliver 4096, 904 and then 0, which tells the
  // control that the text has ended.
  const std::size_t count = std::min({left, kStreamChunk, static_cast<std::size_t>(std::max<LONG>(bytes, 0))});
  std::memcpy(buffer, stream->bytes.data() + stream->offset, count);
  stream->offset += count;
  *transferred = static_cast<LONG>(count);
  return 0;
}
