// The sections of the HTML report page around the drawing tables (htmlreport.h): the template,
// the report header, the review table, the overall statistics, one collapsible section per
// drawing with its details in radio-button tabs, and the naming, system-variable and standard
// tables; and the viewer's "Export to HTML" command.
//
// Promises:
// - Texts from drawings, standards and checks are HTML-escaped; a drawing name that goes into
//   the review link's script is also escaped for the script's string, so no name runs script.
// - A drawing's section is identified by its full path, so the review link of each drawing
//   leads to its own section also when two folders hold drawings of one name.
// - Each builder gives an empty text when it fails, so one broken section never stops the page.
// - The review and the file sections recompute the totals of the results in place, and the
//   system-variable table sorts the result's checks in place (the viewer's order).
// Main thread only.
#pragma once

#include <utility>
#include <vector>

#include "autocad/scan/reportspec.h"
#include "autocad/scan/resultrecords.h"
#include "platform/mfc/afxstr.h"

class CReportViewer;

// The page template (with its script library inline, lines ending CR LF). A copy is rewritten at
// every call to "reporttemplate.html" in the client data folder "Reports" when the disk takes it;
// the text never depends on that copy.
CString LoadHtmlTemplate();

CString BuildHtmlReportHeader(const CReportSpec& spec);
CString BuildHtmlReportReview(std::vector<FileReportResult>& results);
CString BuildHtmlOverallStatistics(const CReportSpec& spec, const std::vector<FileReportResult>& results);
// `kind` "GlobSetError", "AutoCADStat" or "NormwrightStat" (no case) names the headings.
CString BuildHtmlCountTable(const CString& kind, const std::vector<std::pair<CString, int>>& counts);
CString BuildHtmlFileSection(FileReportResult& result);
CString BuildHtmlNamingTable(const FileReportResult& result);
CString BuildHtmlStandardTable(const CString& dataSource, const std::vector<CString>& featureTables);
CString BuildHtmlSysVarTable(FileReportResult& result);

// One tab of a tab frame; the texts are mark-up (ids and groups already escaped).
struct HtmlTab {
  CString id, label, group, content;
};
// `<div class="tabs">`, the tabs (only the first one's radio input checked), "</div>".
CString BuildHtmlTabFrame(const std::vector<HtmlTab>& tabs);

// "Export to HTML" of a viewer page: asks for the file (remembering its folder), then writes and
// opens the page. Cancel does nothing.
void ExportViewerToHtml(CReportViewer& viewer);
