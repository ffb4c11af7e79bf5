// The viewer page's texts: the RTF report and file summaries with their placeholders, the
// status detail of a failed drawing, the file list's icon and branding flag, and the
// missing-branding message.
//
// Values put into an RTF summary are escaped for RTF (backslash, braces; characters outside
// ASCII as \uN), so names with any characters show as they are. The stream callback hands the
// UTF-8 form of a summary to a rich edit control in chunks of at most 4096 bytes, so a summary
// of any length is shown whole.
#pragma once

#include <string>

#include "autocad/scan/reportspec.h"
#include "autocad/scan/resultrecords.h"
#include "platform/mfc/afx.h"

class CReportViewer;

// The fixed head and colour table of both summaries.
extern const wchar_t* const kSummaryRtfHead;

// `text` written for RTF: "\\", "{" and "}" escaped, characters above 0x7F as \uN?.
CString EscapeRtfText(const CString& text);

// Status 3: "Standard\tFailed to connect to database '" + standard + "'\r\n"; status 5 "No
// branding error.\r\n"; status 6 "No drawing scale error.\r\n"; other statuses empty.
CString FormatFileStatusDetail(const CString& standardName, const FileReportResult& result);
CString FormatFileStatusDetail(const CReportViewer& viewer, const FileReportResult& result);

// The report summary of a report definition: report name (title), report file, output, scan types.
CString BuildReportSummaryRtf(const CReportSpec& spec);
// The file summary of one result, its totals computed first; `standardName` is the viewer's.
CString BuildFileSummaryRtf(FileReportResult& result, const CString& standardName);

// The file list's image of a result (after ComputeTotals): 2 when the status is 1 or 2, else 0
// when it conforms and 1 when not; a flagged result (see below) gets 1.
int FileListImage(const FileReportResult& result, bool errorOnNoBranding);
// The drawing's own branding was used and its status is not Ok, or it was not used and
// drawings must be branded.
bool HasBrandingProblem(const FileReportResult& result, bool errorOnNoBranding);
// The message of mode 1 (standard), 2 (client) or 3 (the custom text); empty for other modes.
CString BrandingMissingMessage(int mode, const CString& customMessage);

// The stream of one summary: its UTF-8 bytes and how many were handed over.
struct SummaryStream {
  std::string bytes;  // with the terminating zero
  std::size_t offset = 0;
};
// EDITSTREAM callback over a SummaryStream (the cookie): copies the next bytes, no more than
// asked, at most 4096; 0 bytes once everything was handed over. Returns 0.
DWORD ReportRtfStreamCallback(DWORD_PTR cookie, BYTE* buffer, LONG bytes, LONG* transferred);
