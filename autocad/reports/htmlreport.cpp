#include "autocad/reports/htmlreport.h"

#include <exception>
#include <map>

#include "autocad/common/commandfailure.h"
#include "autocad/main/pluginstate.h"
#include "autocad/reports/htmlsections.h"
#include "autocad/reports/reportviewer.h"
#include "autocad/reports/resultorders.h"
#include "autocad/scan/reporttextfile.h"
#include "platform/cad/acedads.h"
#include "platform/ui/msgbox.h"
#include "platform/win/process.h"
#include "qvslib/src/base/numbers.h"
#include "qvslib/src/base/textlists.h"
#include "qvslib/src/ftm/elementclass.h"

namespace {

constexpr const wchar_t* kTableOpen = L"<table border=0 width=\"100%\">";
constexpr const wchar_t* kTableClose = L"</table>";
constexpr const wchar_t* kShaded = L"bgcolor=\"#F0F0F0\"";
constexpr const wchar_t* kCentred = L"align=\"center\"";
constexpr int kShowNormal = 1;

CString Number(long long value) {
  CString text;
  text.Format(L"%lld", value);
  return text;
}

CString Centred(const CString& content) { return HtmlTagWithAttributes(L"td", kCentred, content); }
CString Plain(const CString& content) { return HtmlTag(L"td", content); }

// A row at data position `index`; odd positions are shaded when the table shades.
CString Row(const CString& cells, std::size_t index, bool shading) {
  return shading && index % 2 == 1 ? HtmlTagWithAttributes(L"tr", kShaded, cells) : HtmlTag(L"tr", cells);
}

// A heading cell: `width` is "50%", "15%", "100px" … as the attribute value.
CString Heading(const wchar_t* width, const wchar_t* text) {
  return HtmlTagWithAttributes(L"th", CString(L"width=\"") + width + L"\" bgcolor=\"#CCCCCC\"", text);
}

CString HeadingRow(const wchar_t* width, std::initializer_list<const wchar_t*> texts) {
  CString cells;
  for (const wchar_t* text : texts) cells += Heading(width, text);
  return HtmlTag(L"tr", cells);
}

}  // namespace

CString HtmlTag(const CString& tag, const CString& content) {
  return L"<" + tag + L">" + content + L"</" + tag + L">";
}

CString HtmlTagWithAttributes(const CString& tag, const CString& attributes, const CString& content) {
  return L"<" + tag + L" " + attributes + L">" + content + L"</" + tag + L">";
}

CString HtmlText(const CString& text) {
  CString escaped;
  for (int i = 0; i < text.GetLength(); ++i) {
    const wchar_t ch = text[i];
    switch (ch) {
      case L'&': escaped += L"&amp;"; break;
      case L'<': escaped += L"&lt;"; break;
      case L'>': escaped += L"&gt;"; break;
      case L'"': escaped += L"&quot;"; break;
      case L'\'': escaped += L"&#39;"; break;
      default: escaped += ch;
    }
  }
  return escaped;
}

ConformanceCounts& ConformanceCounts::operator+=(const ConformanceCounts& other) {
  entities += other.entities;
  settingsErrors += other.settingsErrors;
  conformed += other.conformed;
  checks += other.checks;
  passedChecks += other.passedChecks;
  return *this;
}

ConformanceCounts FileConformanceCounts(const FileReportResult& totals, bool fileNameConventionSet) {
  ConformanceCounts counts;
  counts.entities = totals.entityTotal;
  counts.settingsErrors = totals.globalSettingsErrors;
  counts.conformed = totals.conformedTotal;
  counts.checks = totals.customCommandCount + (fileNameConventionSet ? 1 : 0);
  counts.passedChecks =
      totals.customCommandCount - totals.failedCustomCommands + (fileNameConventionSet && totals.fileNameOk ? 1 : 0);
  return counts;
}

double ComputeConformancePercent(const ConformanceCounts& counts) {
  try {
    const long long all = counts.entities + counts.settingsErrors;
    double share = all <= 0 ? 1.0 : static_cast<double>(counts.conformed) / static_cast<double>(all);
    if (counts.checks > 0)
      share = 0.5 * (static_cast<double>(counts.passedChecks) / static_cast<double>(counts.checks)) + 0.5 * share;
    return 100.0 * share;
  } catch (const std::exception&) {
    return 0.0;
  }
}

double ComputeFileConformancePercent(const FileReportResult& totals, bool fileNameConventionSet) {
  return ComputeConformancePercent(FileConformanceCounts(totals, fileNameConventionSet));
}

bool IsFileNameConventionSet() {
  CString convention(nw::plugin::Plugin().settings.conventionFileName.c_str());
  convention.Trim();
  return !convention.IsEmpty();
}

CString BuildHtmlLayoutsTable(const FileReportResult& result) {
  return GuardedHtml([&] {
    CString table = kTableOpen;
    table += HeadingRow(L"100px", {L"Layout name", L"Features", L"Conformed", L"Conformed Percent", L"Error Count",
                                   L"Watermark Status"});
    for (std::size_t i = 0; i < result.layouts.size(); ++i) {
      const LayoutResult& layout = result.layouts[i];
      CString percent;
      percent.Format(L"%.2f", RoundDownToDecimals(layout.ConformedPercent(), 2));
      const CString cells = Centred(HtmlText(layout.name)) + Centred(Number(layout.entityCount)) +
                            Centred(Number(layout.conformingCount)) + Centred(percent) +
                            Centred(Number(layout.entityCount - layout.conformingCount)) +
                            Centred(layout.watermarks.empty() ? L"No" : L"Yes");
      table += Row(cells, i, true);
    }
    return table + kTableClose;
  });
}

CString BuildHtmlGlobalSettingsErrorsTable(const FileReportResult& result) {
  return GuardedHtml([&] {
    if (result.layouts.empty()) return CString();
    const LayoutResult& first = result.layouts.front();
    const std::pair<const wchar_t*, int> rows[] = {{L"Faulty Layers", first.faultyLayerCount},
                                                   {L"Faulty Line Types", first.faultyLinetypeCount},
                                                   {L"Faulty Text Styles", first.faultyTextStyleCount},
                                                   {L"Faulty Dimension Styles", first.faultyDimStyleCount}};
    CString table = kTableOpen;
    table += HeadingRow(L"50%", {L"Error Type", L"Count"});
    for (std::size_t i = 0; i < std::size(rows); ++i)
      table += Row(Centred(rows[i].first) + Centred(Number(rows[i].second)), i, true);
    return table + kTableClose;
  });
}

CString BuildHtmlFeatureSummaryTable(FileReportResult& result) {
  return GuardedHtml([&] {
    SortFeatureSummaryEntries(result.featureSummaries);
    CString table = kTableOpen;
    table += HtmlTag(L"tr", Heading(L"100px", L"Feature") + Heading(L"200px", L"Symbology") +
                                Heading(L"100px", L"Num_Features"));
    for (std::size_t i = 0; i < result.featureSummaries.size(); ++i) {
      const FeatureSummaryEntry& entry = result.featureSummaries[i];
      CString symbology = entry.description;
      symbology.Replace(L"\r\n", L";");
      const CString name = entry.featureName.IsEmpty() ? CString(L"***UNKNOWN***") : HtmlText(entry.featureName);
      table += Row(Centred(name) + Plain(HtmlText(symbology)) + Centred(Number(entry.elementCount)), i, true);
    }
    return table + kTableClose;
  });
}

CString BuildHtmlAutoCADStatisticsTable(const FileReportResult& result) {
  return GuardedHtml([&] {
    CString table = kTableOpen;
    table += HeadingRow(L"50%", {L"AutoCAD Object Type", L"Count"});
    const std::vector<CString> classes = KeysOrderedByValue(result.acadClassCounts, false);
    for (std::size_t i = 0; i < classes.size(); ++i)
      table += Row(Centred(HtmlText(classes[i])) + Centred(Number(result.acadClassCounts.at(classes[i]))), i, true);
    return table + kTableClose;
  });
}

CString BuildHtmlNcadStatisticsTable(const FileReportResult& result) {
  return GuardedHtml([&] {
    CString table = kTableOpen;
    table += HeadingRow(L"50%", {L"Normwright Object Type", L"Count"});
    std::size_t i = 0;
    for (const auto& [code, count] : result.ncadClassCounts)
      table += Row(Centred(HtmlText(ElementClassName(code))) + Centred(Number(count)), i++, true);
    return table + kTableClose;
  });
}

namespace {

CString PairsTable(const std::vector<CustomCommandResult>& pairs, bool shading) {
  CString table = kTableOpen;
  for (std::size_t i = 0; i < pairs.size(); ++i)
    table += Row(Plain(HtmlText(pairs[i].name)) + Plain(HtmlText(pairs[i].result)), i, shading);
  return table + kTableClose;
}

}  // namespace

CString BuildHtmlCustomCommandsTable(const FileReportResult& result) {
  return GuardedHtml([&] { return PairsTable(result.customCommands, true); });
}

CString BuildHtmlXvtChecksTable(const FileReportResult& result) {
  return GuardedHtml([&] { return PairsTable(result.xvtChecks, false); });
}

CString BuildHtmlBlockStatisticsTable(const FileReportResult& result) {
  return GuardedHtml([&] {
    CString table = kTableOpen;
    table += HeadingRow(L"15%", {L"Block Name", L"Size(KB)", L"Element Count", L"Reference Count", L"Nested Blocks",
                                 L"Nesting Depth"});
    const std::vector<BlockStatRecord> blocks = GetBlockStatsBySize(result.blockInfo);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      const BlockStatRecord& block = blocks[i];
      const CString cells = Centred(HtmlText(block.name)) + Centred(Number(BlockSizeInKilobytes(block))) +
                            Centred(Number(block.totalEntityCount)) + Centred(Number(block.referenceCount)) +
                            Centred(Number(block.nestedBlockCount)) + Centred(Number(block.nestingDepth));
      table += Row(cells, i, true);
    }
    return table + kTableClose;
  });
}

CString BuildHtmlReportPage(const CReportSpec& spec, std::vector<FileReportResult>& results) {
  CString page = LoadHtmlTemplate();
  const CString header = BuildHtmlReportHeader(spec) + L"<hr>" + BuildHtmlReportReview(results) + L"<br>" +
                         BuildHtmlOverallStatistics(spec, results) + L"<hr>";
  page.Replace(L"<reportheaderplaceholder>", header.GetString());
  std::map<CString, FileReportResult*> byPath;
  for (FileReportResult& result : results) byPath[result.filePath] = &result;
  CString details = L"<h2 bgcolor=\"#CCCCCC\">Report Details</h2>";
  for (const auto& [path, result] : byPath) details += BuildHtmlFileSection(*result) + L"<p>";
  page.Replace(L"<reportfileplaceholder>", (L"<p>" + details).GetString());
  return page;
}

bool WriteHtmlReport(const CReportSpec& spec, std::vector<FileReportResult>& results, const CString& outputPath) {
  try {
    CString error;
    if (!WriteReportTextFile(outputPath, BuildHtmlReportPage(spec, results), L"HTML report", error)) {
      NoteCommandRefusalInBox(nullptr, error, MB_OK | MB_ICONERROR);
      return false;
    }
    ShellExecuteW(adsw_acadMainWnd(), L"open", outputPath.GetString(), nullptr, nullptr, kShowNormal);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

CString HtmlReportWriter::BuildHtmlReport(const CString& outputPath) {
  if (viewer_ != nullptr) WriteHtmlReport(viewer_->reportSpec(), viewer_->results(), outputPath);
  return CString();
}
