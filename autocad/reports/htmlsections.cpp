/*
 * Builds the sections of the HTML report as strings of mark-up, from the outer blocks down to
 * single cells, and starts the export from the viewer. Small local helpers make cells, rows,
 * headings and percentages; the public builders join them into tables, and the file section puts
 * its tables into a tab frame. Most builders run inside GuardedHtml, so when an inner table throws
 * a standard exception only its own place stays empty and the outer section goes on. The review
 * and the file sections call ComputeTotals on a result before they read its figures, and both
 * derive a drawing's section id from ShownPath of its full path, which is what makes the review
 * links land.
 */
#include "autocad/reports/htmlsections.h"

#include <map>

#include "autocad/reports/htmlreport.h"
#include "autocad/reports/htmltemplate.h"
#include "autocad/reports/reportexports.h"
#include "autocad/reports/reportstatistics.h"
#include "autocad/reports/reportviewer.h"
#include "autocad/reports/resultorders.h"
#include "autocad/standards/standardsdocs.h"
#include "platform/win/codepage.h"
#include "platform/win/filewrite.h"
#include "platform/win/pathresolve.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/base/numbers.h"

namespace {

constexpr const wchar_t* kTableOpen = L"<table border=0 width=\"100%\">";
constexpr const wchar_t* kTableClose = L"</table>";
constexpr const wchar_t* kCentred = L"align=\"center\"";
constexpr const wchar_t* kValueCell = L"style=\"padding-left:16px;\"";
constexpr const wchar_t* kLabelWidth = L"width=\"30%\"";

CString Number(long long value) {
  CString text;
  text.Format(L"%lld", value);
  return text;
}

// Text and width go in unescaped, so pass only literals or mark-up made here, as the present
// callers do.
CString Heading(const wchar_t* width, const CString& text) {
  return HtmlTagWithAttributes(L"th", CString(L"width=\"") + width + L"\" bgcolor=\"#CCCCCC\"", text);
}

// The content is taken as mark-up, because some callers pass coloured spans or character
// references. Text that comes from a drawing or a standard must go through HtmlText before it gets
// here.
CString Centred(const CString& content) { return HtmlTagWithAttributes(L"td", kCentred, content); }

// The review's percent cell, for one file's row and for the Total row alike.
CString Percent(const ConformanceCounts& counts) {
  // Cuts rather than rounds: 199 conformed of 200 entities with 1 of 2 checks passed gives the
  // mean of 0.995 and 0.5, shown as 74.75%, and 99.999 is shown as 99.99%. The width of 5 pads
  // figures below 10 with a leading space.
  CString text;
  text.Format(L"%5.2f%%", RoundDownToDecimals(ComputeConformancePercent(counts), 2));
  return text;
}

// The index counts from 0 and leaves out the heading row, so the first item is plain, the second
// shaded, and so on. Cells must already be finished mark-up.
CString AlternatingRow(const CString& cells, std::size_t index) {
  return index % 2 == 1 ? HtmlTagWithAttributes(L"tr", L"bgcolor=\"#F0F0F0\"", cells) : HtmlTag(L"tr", cells);
}

// The text as the body of a single-quoted script string: letters, digits and " ._-" stay, every
// other character becomes a \u escape, so no name can end the string.
CString ScriptStringText(const CString& text) {
  CString escaped;
  auto unit = [&escaped](unsigned value) {
    CString code;
    code.Format(L"\\u%04X", value);
    escaped += code;
  };
  for (int i = 0; i < text.GetLength(); ++i) {
    const auto ch = static_cast<unsigned>(text[i]);
    const bool plain = (ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z') || (ch >= L'0' && ch <= L'9') ||
                       ch == L' ' || ch == L'.' || ch == L'_' || ch == L'-';
    if (plain) {
      escaped += static_cast<wchar_t>(ch);
    } else if (ch > 0xFFFF) {
      unit(0xD800 + ((ch - 0x10000) >> 10));
      unit(0xDC00 + ((ch - 0x10000) & 0x3FF));
    } else {
      unit(ch);
    }
  }
  return escaped;
}

// The label and the value are both written as mark-up, so a value taken from a drawing has to
// arrive escaped. The row has two cells, which is why full-width rows of the file section use a
// colspan of 2.
CString PropertyRow(const wchar_t* label, const CString& value) {
  return HtmlTag(L"tr", HtmlTagWithAttributes(L"td", kLabelWidth, CString(L"<b>") + label + L"</b>") +
                            HtmlTagWithAttributes(L"td", kValueCell, value));
}

// A status other than 0 wins over the conforming flag: such a file shows its status text and
// neither of the two conformance labels.
CString StatusLabel(const FileReportResult& result) {
  if (result.status != 0)
    return L"<label class=\"cssFileStatusError\">! " + HtmlText(result.GetStatusText()) + L"</label>";
  return result.conforming ? CString(L"<label class=\"cssConformed\">&#10004; Conformed</label>")
                           : CString(L"<label class=\"cssNotConformed\">&#10006; Not Conformed</label>");
}

// Keeps the order of the statistics, so the count table lists the entries just as
// FillReportStatistics left them.
std::vector<std::pair<CString, int>> Pairs(const std::vector<StatCount>& counts) {
  std::vector<std::pair<CString, int>> pairs;
  pairs.reserve(counts.size());
  for (const StatCount& count : counts) pairs.emplace_back(count.name, count.count);
  return pairs;
}

}  // namespace

CString LoadHtmlTemplate() {
  const std::string& bytes = HtmlReportTemplateBytes();
  // The copy in the client data folder is written whole or not at all, and the page is built
  // from the template itself: a disk that cannot take the copy must not make the export empty.
  const CString folder = GetClientDataFolder(L"Reports", true);
  // The result of the write is not looked at, and an empty folder name skips it; the returned text
  // is the same either way.
  if (!folder.IsEmpty()) nw::writeFileAtomic(nw::pathFromWide((folder + L"/reporttemplate.html").str()), bytes);
  CString text(nw::fromAnsi(bytes).c_str());
  // The order matters. Existing CR LF pairs are first reduced to LF, so that the second step
  // cannot turn them into CR CR LF; a template with mixed line ends comes out with CR LF
  // throughout.
  text.Replace(L"\r\n", L"\n");
  text.Replace(L"\n", L"\r\n");
  return text;
}

// Serves both the report header and the "Branded with" row of a file section. Being guarded
// itself, it leaves just an empty cell there when it fails. The clickable row with the expand sign
// comes first, and the feature tables follow as indented rows without shading.
CString BuildHtmlStandardTable(const CString& dataSource, const std::vector<CString>& featureTables) {
  return GuardedHtml([&] {
    CString table = kTableOpen;
    table += L"<tr class=\"RowToClick\"><td><label class=\"expandSign\">+</label><label class = \"fileName\">" +
             HtmlText(dataSource) + L"</label></td></tr>";
    for (const CString& name : featureTables)
      table += HtmlTag(L"tr", HtmlTagWithAttributes(L"td", L"style=\"padding-left:25px;\"", HtmlText(name)));
    return table + kTableClose;
  });
}

CString BuildHtmlReportHeader(const CReportSpec& spec) {
  return GuardedHtml([&] {
    CString table = kTableOpen;
    table += HtmlTag(L"tr", HtmlTag(L"td", L"<b>Report settings file</b>") +
                                HtmlTagWithAttributes(L"td", kValueCell, HtmlText(spec.reportName)));
    table += HtmlTag(L"tr", HtmlTag(L"td", L"<b>Report output file</b>") +
                                HtmlTagWithAttributes(L"td", kValueCell, HtmlText(ShownPath(spec.summaryFile))));
    table += HtmlTag(L"tr", HtmlTagWithAttributes(L"td", L"valign=\"top\"", L"<b>Standard</b>") +
                                HtmlTag(L"td", BuildHtmlStandardTable(spec.database, spec.featureTables)));
    return table + kTableClose;
  });
}

// Works in two passes: the first computes totals and adds up the files with status 0, the second
// writes the rows in path order. A row has nine cells, and the heading, file and Total rows must
// keep that number together when a column is added or removed.
CString BuildHtmlReportReview(std::vector<FileReportResult>& results) {
  return GuardedHtml([&] {
    const bool convention = IsFileNameConventionSet();
    // Holds addresses of elements of the caller's vector, so nothing may be added to or removed
    // from the results until the rows are written.
    std::map<CString, const FileReportResult*> byPath;
    long long settingsErrors = 0, entities = 0, conformed = 0, failedCommands = 0;
    ConformanceCounts counted;
    bool anyCounted = false;
    for (FileReportResult& result : results) {
      // Has to come before the sums and the rows, since both read the totals stored in the result.
      result.ComputeTotals();
      result.statusCopy = result.status;
      byPath[result.filePath] = &result;
      // A file with another status keeps its row but adds nothing to the Total row, because its
      // figures are shown as n/a.
      if (result.status != 0) continue;
      settingsErrors += result.globalSettingsErrors;
      entities += result.entityTotal;
      conformed += result.conformedTotal;
      failedCommands += result.failedCustomCommands;
      // The Total percentage is computed from summed counts, not as a mean of the files'
      // percentages. With no checks or settings errors, a file with 1 of 1 entities conformed and
      // one with 0 of 9 give 1 / 10, that is 10%, where a mean would say 50%.
      counted += FileConformanceCounts(result, convention);
      anyCounted = true;
    }
    CString text = L"<h2>Report Review</h2>";
    text += kTableOpen;
    CString headings = Heading(L"200px", L"File Name");
    for (const wchar_t* title :
         {L"Conformed", L"Global Settings Errors", L"Entity Count", L"Entity Conformed", L"Entity Errors",
          L"Custom Command Errors", L"File Name Check", kHtmlConformancePercentTitle})
      headings += Heading(L"100px", title);
    text += HtmlTag(L"tr", headings);
    for (const auto& [path, result] : byPath) {
      // The link shows only the file name, while its script looks up the full path. ShownPath is
      // applied here as in BuildHtmlFileSection; if one side changed alone, getElementById would
      // find nothing.
      const CString name = ShownPath(GetPathFileName(path));
      // The section's id is the full path: drawings of one name in two folders each have their own.
      CString cells = HtmlTag(L"td", L"<a href=\"javascript:document.getElementById('" +
                                         HtmlText(ScriptStringText(ShownPath(path))) + L"').scrollIntoView();\">" +
                                         HtmlText(name) + L"</a>");
      if (result->status != 0) {
        cells += Centred(L"<span style=\"color:red\">!</span>");
        // The mark in the Conformed column and these seven cells fill the eight columns after the
        // file name.
        for (int i = 0; i < 7; ++i) cells += Centred(L"n/a");
      } else {
        const CString percent = Percent(FileConformanceCounts(*result, convention));
        cells += Centred(result->conforming ? L"<span style=\"color:green\">&#10004;</span>"
                                            : L"<span style=\"color:red\">&#10006;</span>");
        cells += Centred(Number(result->globalSettingsErrors)) + Centred(Number(result->entityTotal)) +
                 Centred(Number(result->conformedTotal)) +
                 Centred(Number(result->entityTotal - result->conformedTotal)) +
                 Centred(Number(result->failedCustomCommands)) + Centred(result->fileNameOk ? L"Ok" : L"Fail") +
                 Centred(percent);
      }
      text += HtmlTag(L"tr", cells);
    }
    // The two empty cells stand under Conformed and File Name Check, which have no sum. The
    // percentage needs anyCounted because empty counts would come out as a full 100%; with no file
    // counted the cell says n/a.
    const CString totals = HtmlTag(L"td", L"Total") + HtmlTag(L"td", L"") + Centred(Number(settingsErrors)) +
                           Centred(Number(entities)) + Centred(Number(conformed)) +
                           Centred(Number(entities - conformed)) + Centred(Number(failedCommands)) +
                           HtmlTag(L"td", L"") + Centred(anyCounted ? Percent(counted) : CString(L"n/a"));
    text += HtmlTagWithAttributes(L"tr", L"bgcolor=\"#CCCCCC\"", totals);
    return text + kTableClose;
  });
}

// An unknown kind is not an error: both headings stay empty and the rows are still written. With
// no counts the table has its heading row alone.
CString BuildHtmlCountTable(const CString& kind, const std::vector<std::pair<CString, int>>& counts) {
  return GuardedHtml([&] {
    CString first, second;
    if (kind.CompareNoCase(L"GlobSetError") == 0) {
      first = L"Error Type";
      second = L"Count";
    } else if (kind.CompareNoCase(L"AutoCADStat") == 0) {
      first = L"AutoCAD Object Type";
      second = L"Count";
    } else if (kind.CompareNoCase(L"NormwrightStat") == 0) {
      first = L"Normwright Object Type";
      second = L"Count";
    }
    CString table = kTableOpen;
    table += HtmlTag(L"tr", Heading(L"50%", first) + Heading(L"50%", second));
    for (std::size_t i = 0; i < counts.size(); ++i)
      table += AlternatingRow(Centred(HtmlText(counts[i].first)) + Centred(Number(counts[i].second)), i);
    return table + kTableClose;
  });
}

// Radio inputs of one name exclude each other in the browser, so the group must differ between
// frames, or choosing a tab in one drawing would clear the choice in another. The id ties each
// label to its input and has to be unique in the page. Nothing is escaped here.
CString BuildHtmlTabFrame(const std::vector<HtmlTab>& tabs) {
  CString frame = L"<div class=\"tabs\">";
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    const HtmlTab& tab = tabs[i];
    frame += L"<div class=\"tab\"><input type=\"radio\" id=\"" + tab.id + L"\" name=\"" + tab.group + L"\"" +
             (i == 0 ? L" checked>" : L">") + L"<label for=\"" + tab.id + L"\">" + tab.label +
             L"</label><div class=\"content\">" + tab.content + L"</div></div>";
  }
  return frame + L"</div>";
}

CString BuildHtmlOverallStatistics(const CReportSpec& spec, const std::vector<FileReportResult>& results) {
  return GuardedHtml([&] {
    ReportStatistics statistics;
    FillReportStatistics(statistics, results);
    // Escaped once and then used as the prefix of ids and group: a report named "Site" gives
    // "Site_AcadStat" in the group "Site_Group".
    const CString report = HtmlText(spec.reportName);
    const CString group = report + L"_Group";
    const std::vector<HtmlTab> tabs = {
        {report + L"_GlobSetStat", L"Overall Global Settings Statistics", group,
         BuildHtmlCountTable(L"GlobSetError", Pairs(statistics.globalSettings))},
        {report + L"_AcadStat", L"Overall AutoCAD Statistics", group,
         BuildHtmlCountTable(L"AutoCADStat", Pairs(statistics.acadClasses))},
        {report + L"_NormwrightStat", L"Overall Normwright statistics", group,
         BuildHtmlCountTable(L"NormwrightStat", Pairs(statistics.elementClasses))},
    };
    CString table = kTableOpen;
    table += L"<tr class=\"RowToClick\"><td><label class=\"expandSign\">+</label><label class = \"fileName\">"
             L"<b>Overall Statistics</b></label></td></tr>";
    table += HtmlTag(L"tr", HtmlTag(L"td", BuildHtmlTabFrame(tabs)));
    return table + kTableClose;
  });
}

CString BuildHtmlNamingTable(const FileReportResult& result) {
  return GuardedHtml([&] {
    CString table = kTableOpen;
    table += HtmlTag(L"tr", Heading(L"50%", L"Error Type") + Heading(L"50%", L"Name"));
    // One counter runs through both kinds of row, so the shading goes on without a break: after an
    // invalid file name the first layer has index 1 and is shaded, without one it has index 0 and
    // is plain.
    std::size_t row = 0;
    if (!result.fileNameViolation.IsEmpty())
      table += AlternatingRow(Centred(L"Invalid file name") + Centred(HtmlText(result.fileNameViolation)), row++);
    for (const CString& layer : result.layerNameViolations)
      table += AlternatingRow(Centred(L"Invalid layer name") + Centred(HtmlText(layer)), row++);
    return table + kTableClose;
  });
}

CString BuildHtmlSysVarTable(FileReportResult& result) {
  return GuardedHtml([&] {
    // Sorting comes before the rows because shading follows the sorted position; it is also why
    // the result is not const.
    SortSysVarCheckResults(result.sysVarChecks);
    CString table = kTableOpen;
    CString headings;
    for (const wchar_t* title :
         {L"Variable Name", L"Variable Type", L"Value", L"Operation", L"CompareTo", L"Result", L"Error Message"})
      headings += Heading(L"14%", title);
    table += HtmlTag(L"tr", headings);
    for (std::size_t i = 0; i < result.sysVarChecks.size(); ++i) {
      const SysVarCheckResult& check = result.sysVarChecks[i];
      const CString cells = Centred(HtmlText(check.variableName)) + Centred(HtmlText(check.variableType)) +
                            Centred(HtmlText(check.sysVarValue)) + Centred(HtmlText(check.compareCriteria)) +
                            Centred(HtmlText(check.compareToValue)) + Centred(check.checkResult ? L"Ok" : L"error") +
                            Centred(HtmlText(check.errorMessage));
      table += AlternatingRow(cells, i);
    }
    return table + kTableClose;
  });
}

// Recomputes the totals itself, so it does not depend on the review having run first. The result
// is not const because of that and because the feature-summary and system-variable tables reorder
// its entries.
CString BuildHtmlFileSection(FileReportResult& result) {
  return GuardedHtml([&] {
    result.ComputeTotals();
    const bool convention = IsFileNameConventionSet();
    // Already escaped, so it serves as the section's id, as the shown full name and as the prefix
    // of the tab ids; escaping it again would break the match with the review link.
    const CString path = HtmlText(ShownPath(result.filePath));
    const CString name = HtmlText(ShownPath(GetPathFileName(result.filePath)));
    const bool ok = result.status == 0;
    // For a file whose status is not 0 the counts are replaced by n/a, so that a zero is not read
    // as a measured result.
    auto numberOrNa = [ok](long long value) { return ok ? Number(value) : CString(L"n/a"); };

    CString section = L"<div  id=\"" + path + L"\">" + kTableOpen;
    section += L"<tr class=\"RowToClick\" valign=\"top\"><td class=\"fileItemHeader\" bgcolor=\"#CCCCCC\" "
               L"colspan=\"2\"><b><label class=\"expandSign\">+</label><label class = \"fileName\">" +
               name + L"</label><label class = \"fileStatusTitle\">Status</label>" + StatusLabel(result) +
               L"</b></td></tr>";
    section += PropertyRow(L"Full file name", path);
    section += PropertyRow(L"Layouts", numberOrNa(result.layoutCount));
    section += PropertyRow(L"Global Settings Errors", numberOrNa(result.globalSettingsErrors));
    section += PropertyRow(L"Entity Count", numberOrNa(result.entityTotal));
    section += PropertyRow(L"Entity Conformed", numberOrNa(result.conformedTotal));
    section += PropertyRow(L"Entity Errors", numberOrNa(result.entityTotal - result.conformedTotal));
    section += PropertyRow(L"Custom Commands Errors", numberOrNa(result.failedCustomCommands));
    if (convention)
      section += PropertyRow(L"File Name Check", ok ? CString(result.fileNameOk ? L"Ok" : L"Fail") : CString(L"n/a"));
    CString percent = L"n/a";
    if (ok) percent.Format(L"%.2f%%", RoundDownToDecimals(ComputeFileConformancePercent(result, convention), 2));
    section += PropertyRow(kHtmlConformancePercentTitle, percent);

    // A drawing without a data source name keeps the "Branded with" row, with an empty second
    // cell.
    const CString brand = result.brandInfo.dataSourceName.IsEmpty()
                              ? CString()
                              : BuildHtmlStandardTable(result.brandInfo.dataSourceName, result.brandInfo.featureTables);
    section += HtmlTag(L"tr", HtmlTagWithAttributes(L"td", L"width=\"30%\" valign=\"top\"", L"<b>Branded with</b>") +
                                  HtmlTag(L"td", brand));

    // Built from the full path, so drawings of the same name in different folders get separate tab
    // groups.
    const CString group = path + L"_Group";
    std::vector<HtmlTab> tabs;
    auto add = [&](const CString& label, const wchar_t* suffix, const CString& content) {
      tabs.push_back(HtmlTab{path + suffix, label, group, content});
    };
    // Added without a condition and first, so this is the tab BuildHtmlTabFrame opens with. The
    // conditional tabs below appear only when the result has something to list.
    add(L"File Overview", L"_FileOverview", BuildHtmlLayoutsTable(result));
    add(L"Global Settings Errors", L"_GlobalSettingsErrors", BuildHtmlGlobalSettingsErrorsTable(result));
    if (!result.fileNameViolation.IsEmpty() || !result.layerNameViolations.empty())
      add(L"<span style=\"color:red\">Naming Conventions</span>", L"_NamingConventions", BuildHtmlNamingTable(result));
    if (!result.ncadClassCounts.empty())
      add(L"Normwright Statistics", L"_NormwrightStatistics", BuildHtmlNcadStatisticsTable(result));
    if (!result.acadClassCounts.empty())
      add(L"AutoCAD Statistics", L"_AutoCADStatistics", BuildHtmlAutoCADStatisticsTable(result));
    add(L"Feature Summary", L"_FeatureSummary", BuildHtmlFeatureSummaryTable(result));
    // The one tab that also needs status 0; the other optional tabs depend only on their own data.
    // Its label turns red as soon as one command has failed.
    if (!result.customCommands.empty() && ok)
      add(result.CountFailedCustomCommands() > 0 ? CString(L"<span style=\"color:red\">Custom Commands</span>")
                                                 : CString(L"Custom Commands"),
          L"_CustomCommands", BuildHtmlCustomCommandsTable(result));
    if (!result.xvtChecks.empty()) add(L"XVT Checks", L"_AuxCommands", BuildHtmlXvtChecksTable(result));
    if (!result.blockInfo.empty()) add(L"Blocks", L"_BlockInfo", BuildHtmlBlockStatisticsTable(result));
    if (!result.sysVarChecks.empty())
      add(L"AutoCAD System Variables", L"_SysVarTestInfo", BuildHtmlSysVarTable(result));
    section += HtmlTag(L"tr", HtmlTagWithAttributes(L"td", L"colspan=\"2\"", BuildHtmlTabFrame(tabs)));
    // Browsers take "#top" as the start of the page when no element has that id.
    section += HtmlTag(L"tr", HtmlTagWithAttributes(L"td", kLabelWidth, L"<a href=\"#top\">Top</a>"));
    return section + L"</table></div>";
  });
}

void ExportViewerToHtml(CReportViewer& viewer) {
  const CString path = ChooseExportFile(kReportViewerDialogData, L"ReportViewerDlg.HtmlExportWorkPath", L"Export",
                                        L"html", L"CReportViewer::OnIdRepViewerExport");
  // An empty path means no file was chosen, so nothing is built or written. The text returned by
  // the writer is always empty and is therefore dropped.
  if (path.IsEmpty()) return;
  HtmlReportWriter(&viewer).BuildHtmlReport(path);
}
