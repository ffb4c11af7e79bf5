// The HTML report of the report viewer's results: the page builder, the tables that describe
// one drawing, the two element builders every HTML writer of the reports uses, and the file
// conformance percentage of the review table and the file sections.
//
// Promises:
// - Every table is one line of mark-up: `<table border=0 width="100%">`, an optional heading row
//   of `th` cells with a width and `bgcolor="#CCCCCC"`, one row per item (rows at odd positions
//   shaded `bgcolor="#F0F0F0"` where the table shades), "</table>".
// - Texts from drawings, standards and checks are written HTML-escaped (HtmlText), so a name
//   can neither end an element nor add mark-up or script; numbers are written as they are,
//   percentages cut to two decimals, so a figure short of 100 never shows 100.00.
// - A table writer that fails gives an empty text; the page is still built without it.
// - The feature-summary table puts the result's entries into the viewer's order in place
//   (SortFeatureSummaryEntries), as the viewer itself does.
// Main thread only.
#pragma once

#include <exception>
#include <vector>

#include "autocad/scan/reportspec.h"
#include "autocad/scan/resultrecords.h"
#include "platform/mfc/afxstr.h"

class CReportViewer;

// "<" tag ">" content "</" tag ">"; nothing added, nothing escaped.
CString HtmlTag(const CString& tag, const CString& content);
// "<" tag " " attributes ">" content "</" tag ">".
CString HtmlTagWithAttributes(const CString& tag, const CString& attributes, const CString& content);
// The text with "&", "<", ">", '"' and "'" written as character references, for element content
// and quoted attribute values.
CString HtmlText(const CString& text);
// Runs a part's writer, giving an empty text when it throws, so the page is built without it.
template <class Build>
CString GuardedHtml(Build build) {
  try {
    return build();
  } catch (const std::exception&) {
    return CString();
  }
}

// What the HTML percentage counts: entities and global settings (a settings error is one item
// that failed), and the checks (each custom command, and the file-name check when a convention is
// set). Sums of several files' counts give the figure over those files.
struct ConformanceCounts {
  long long entities = 0, settingsErrors = 0, conformed = 0, checks = 0, passedChecks = 0;
  ConformanceCounts& operator+=(const ConformanceCounts& other);
};
// The heading of that percentage wherever the HTML report shows it: it is not the viewer's
// conformed share of the entities alone.
inline constexpr const wchar_t* kHtmlConformancePercentTitle = L"Conformed Percent of Entities, Settings and Checks";
// The counts of one file from the totals of FileReportResult::ComputeTotals.
ConformanceCounts FileConformanceCounts(const FileReportResult& totals, bool fileNameConventionSet);
// The percentage (0 to 100): the item share conformed / (entities + settings errors), 1 when that
// sum is 0 or less; with checks, the mean of that share and the share of passed checks. 0 when
// anything fails.
double ComputeConformancePercent(const ConformanceCounts& counts);
// ComputeConformancePercent of FileConformanceCounts.
double ComputeFileConformancePercent(const FileReportResult& totals, bool fileNameConventionSet);
// Whether the plug-in settings name a file-name convention (trimmed text not empty).
bool IsFileNameConventionSet();

// Tables of one drawing.
CString BuildHtmlLayoutsTable(const FileReportResult& result);
// The first layout's four faulty counts; empty for a file without layouts.
CString BuildHtmlGlobalSettingsErrorsTable(const FileReportResult& result);
CString BuildHtmlFeatureSummaryTable(FileReportResult& result);
CString BuildHtmlAutoCADStatisticsTable(const FileReportResult& result);
CString BuildHtmlNcadStatisticsTable(const FileReportResult& result);
CString BuildHtmlCustomCommandsTable(const FileReportResult& result);
CString BuildHtmlXvtChecksTable(const FileReportResult& result);
CString BuildHtmlBlockStatisticsTable(const FileReportResult& result);

// The whole page of a report: the template with its two markers filled (header block; "<p>",
// the "Report Details" heading and one section per distinct drawing path, paths ordered by
// code units, a later result replacing an earlier one of the same path).
CString BuildHtmlReportPage(const CReportSpec& spec, std::vector<FileReportResult>& results);
// Writes the page to `outputPath` (UTF-8, CR LF line ends, whole or not at all: reporttextfile.h)
// and opens it with the shell. A file that cannot be written shows a message naming it and the
// cause, and nothing is opened; false then, and also when building failed (nothing is written).
bool WriteHtmlReport(const CReportSpec& spec, std::vector<FileReportResult>& results, const CString& outputPath);

// The builder over one viewer page; it owns nothing and the viewer outlives it.
class HtmlReportWriter {
 public:
  explicit HtmlReportWriter(CReportViewer* viewer) : viewer_(viewer) {}
  // Builds, writes and opens the page; the text returned is always empty.
  CString BuildHtmlReport(const CString& outputPath);

 private:
  CReportViewer* viewer_;
};
