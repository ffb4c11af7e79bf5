// The HTML report: conformance figures, the drawing tables, and whole pages parsed back by an
// independent HTML parser (well-formed, texts from drawings escaped, sections and tabs).
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "autocad/main/pluginstate.h"
#include "autocad/reports/htmlreport.h"
#include "autocad/reports/htmlsections.h"
#include "autocad/reports/reportexports.h"
#include "autocad/reports/reportviewer.h"
#include "autocad/scan/resultfile.h"
#include "platform/ui/dialogdata.h"
#include "platform/ui/scripteddriver.h"
#include "tests/autocad/reports/exportfixture.h"
#include "tests/support/testenv.h"

namespace {

using exportfixture::Drawing;
using exportfixture::Failed;
using exportfixture::Narrow;
using exportfixture::Spec;
using exportfixture::Wide;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The parser's report of a page; fails the test when the page is not well-formed.
std::vector<std::string> ParsePage(const std::filesystem::path& page) {
  const nwtest::RunResult run =
      nwtest::runPython(nwtest::sourceDir() / "tests/autocad/reports/html_check.py", {page.string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> lines = Lines(run.out);
  for (const std::string& line : lines) EXPECT_NE(line.rfind("error\t", 0), 0u) << line;
  return lines;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::ptrdiff_t Count(const CString& text, const wchar_t* part) {
  std::ptrdiff_t count = 0;
  for (int at = text.Find(part); at >= 0; at = text.Find(part, at + 1)) ++count;
  return count;
}

struct ConformanceCase {
  int entities, conformed, customCommands, failedCommands;
  bool convention, fileNameOk;
  double expected;
};

TEST(HtmlReport, FileConformancePercentCombinesEntitiesAndChecks) {
  const ConformanceCase cases[] = {
      {100, 90, 0, 0, false, true, 90.0},   // entities only
      {100, 90, 2, 1, false, true, 70.0},   // half of the custom commands failed
      {100, 90, 0, 0, true, false, 45.0},   // the file-name check failed
      {100, 90, 0, 0, true, true, 95.0},    // the file-name check passed
      {0, 0, 0, 0, false, true, 100.0},     // nothing to check
  };
  for (const ConformanceCase& c : cases) {
    FileReportResult totals;
    totals.entityTotal = c.entities;
    totals.conformedTotal = c.conformed;
    totals.customCommandCount = c.customCommands;
    totals.failedCustomCommands = c.failedCommands;
    totals.fileNameOk = c.fileNameOk;
    EXPECT_DOUBLE_EQ(ComputeFileConformancePercent(totals, c.convention), c.expected)
        << c.entities << "/" << c.conformed << " commands " << c.customCommands;
  }
  FileReportResult settingsErrors;
  settingsErrors.entityTotal = 8;
  settingsErrors.conformedTotal = 8;
  settingsErrors.globalSettingsErrors = 2;
  EXPECT_DOUBLE_EQ(ComputeFileConformancePercent(settingsErrors, false), 80.0);
}

TEST(HtmlReport, DrawingTablesFollowTheirLayout) {
  FileReportResult result = Drawing(L"/d/a.dwg");
  result.layouts.push_back(exportfixture::Layout(L"Sheet1", 0, 0));
  const CString layouts = BuildHtmlLayoutsTable(result);
  EXPECT_EQ(Count(layouts, L"<tr bgcolor=\"#F0F0F0\">"), 1) << "only the second layout row is shaded";
  EXPECT_GE(layouts.Find(L"<td align=\"center\">Sheet1</td><td align=\"center\">0</td><td align=\"center\">0</td>"
                         L"<td align=\"center\">100.00</td><td align=\"center\">0</td><td align=\"center\">No</td>"),
            0);
  EXPECT_GE(layouts.Find(L"<td align=\"center\">80.00</td><td align=\"center\">2</td>"), 0);

  EXPECT_TRUE(BuildHtmlGlobalSettingsErrorsTable(FileReportResult{}).IsEmpty());

  for (const auto& [bytes, kilobytes] : {std::pair{0, L"0"}, {1, L"1"}, {1024, L"1"}, {1025, L"2"}}) {
    FileReportResult blocks;
    BlockStatRecord block;
    block.name = L"B";
    block.blockSize = bytes;
    blocks.blockInfo[L"B"] = block;
    EXPECT_GE(BuildHtmlBlockStatisticsTable(blocks).Find(CString(L"<td align=\"center\">B</td><td align=\"center\">") +
                                                          kilobytes + L"</td>"),
              0)
        << bytes;
  }

  FileReportResult summary;
  FeatureSummaryEntry unknown;
  unknown.description = L"Layer 0\r\nColour 7";
  unknown.elementCount = 9;
  FeatureSummaryEntry matched;
  matched.matched = 1;
  matched.featureName = L"Wall";
  matched.elementCount = 2;
  summary.featureSummaries = {unknown, matched};
  const CString features = BuildHtmlFeatureSummaryTable(summary);
  EXPECT_LT(features.Find(L">Wall<"), features.Find(L"***UNKNOWN***")) << "matched entries first";
  EXPECT_GE(features.Find(L"<td>Layer 0;Colour 7</td>"), 0);
  EXPECT_EQ(summary.featureSummaries.front().featureName, L"Wall") << "the entries are sorted in place";
}

TEST(HtmlReport, TabFrameChecksOnlyTheFirstTab) {
  const CString frame = BuildHtmlTabFrame({{L"a", L"A", L"g", L"checked text"}, {L"b", L"B", L"g", L"checked"}});
  EXPECT_EQ(Count(frame, L" checked>"), 1);
  EXPECT_GE(frame.Find(L"<div class=\"content\">checked</div>"), 0) << "the content keeps the word";
}

class HtmlPage : public ::testing::Test {
 protected:
  void SetUp() override { nw::plugin::Plugin().settings.conventionFileName.clear(); }
  void TearDown() override { nw::plugin::Plugin().settings.conventionFileName.clear(); }

  std::vector<std::string> Write(std::vector<FileReportResult>& results, const CReportSpec& spec = Spec()) {
    const std::filesystem::path page = dir_ / "report.html";
    EXPECT_TRUE(WriteHtmlReport(spec, results, Wide(page)));
    return ParsePage(page);
  }

  nwtest::TempDir dir_;
};

TEST_F(HtmlPage, SectionsFollowThePathAndTheLaterResultWins) {
  FileReportResult upper = Drawing(L"/d/B.dwg");
  FileReportResult lower = Drawing(L"/d/a.dwg");
  FileReportResult replaced = Drawing(L"/d/B.dwg");
  replaced.layouts.front().name = L"Replaced";
  upper.layouts.front().name = L"First";
  std::vector<FileReportResult> results = {upper, lower, replaced};
  const std::vector<std::string> lines = Write(results);
  EXPECT_TRUE(Has(lines, "script\t2"));
  std::vector<std::string> ids;
  for (const std::string& line : lines)
    if (line == "id\t/d/B.dwg" || line == "id\t/d/a.dwg") ids.push_back(line);
  EXPECT_EQ(ids, (std::vector<std::string>{"id\t/d/B.dwg", "id\t/d/a.dwg"})) << "one section each, upper case first";
  EXPECT_TRUE(Has(lines, "text\tReplaced"));
  EXPECT_FALSE(Has(lines, "text\tFirst"));
}

TEST_F(HtmlPage, FailedDrawingShowsNotAvailableAndNoCustomCommands) {
  FileReportResult failed = Failed(L"/d/missing.dwg", 1);
  failed.customCommands = {{L"Title block", L"OK"}};
  std::vector<FileReportResult> results = {failed, Drawing(L"/d/ok.dwg")};
  const std::vector<std::string> lines = Write(results);
  EXPECT_TRUE(Has(lines, "text\t! File Not Found"));
  EXPECT_FALSE(Has(lines, "text\tCustom Commands"));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "text\tFile Name Check"), 1)
      << "the review's heading only: no convention is configured";
  const auto notAvailable = std::count(lines.begin(), lines.end(), "text\tn/a");
  EXPECT_EQ(notAvailable, 7 + 7) << "seven review columns and seven section values";
  // The plain drawing has the three fixed tabs only.
  for (const char* tab : {"text\tFile Overview", "text\tGlobal Settings Errors", "text\tFeature Summary"})
    EXPECT_TRUE(Has(lines, tab)) << tab;
  EXPECT_TRUE(Has(lines, "id\t/d/ok.dwg_FileOverview"));
  for (const char* tab : {"text\tBlocks", "text\tXVT Checks", "text\tAutoCAD System Variables"})
    EXPECT_FALSE(Has(lines, tab)) << tab;
}

TEST_F(HtmlPage, TextsFromDrawingsCannotAddMarkupOrScript) {
  FileReportResult hostile = Drawing(L"/d/it's <b>.dwg");
  hostile.layouts.front().name = L"<script>alert(1)</script>";
  hostile.layerNameViolations = {L"A&B \"x\""};
  hostile.customCommands = {{L"</td></tr></table>", L"=cmd"}};
  hostile.brandInfo.dataSourceName = L"<i>Brand</i>";
  CReportSpec spec = Spec({L"<hr>"});
  spec.reportName = L"R'\"><img src=x>";
  std::vector<FileReportResult> results = {hostile};
  const std::vector<std::string> lines = Write(results, spec);
  EXPECT_TRUE(Has(lines, "script\t2"));
  for (const char* text : {"text\t<script>alert(1)</script>", "text\tA&B \"x\"", "text\t</td></tr></table>",
                           "text\t<i>Brand</i>", "text\t<hr>", "text\tit's <b>.dwg"})
    EXPECT_TRUE(Has(lines, text)) << text;
  EXPECT_TRUE(Has(lines, "href\tjavascript:document.getElementById("
                         "'\\u002Fd\\u002Fit\\u0027s \\u003Cb\\u003E.dwg').scrollIntoView();"));
}

TEST_F(HtmlPage, ABrowserRunsItsScriptsExpandsItsRowsAndShowsTheMarks) {
  FileReportResult conformed;
  conformed.filePath = L"/d/good.dwg";
  conformed.layouts.push_back(exportfixture::Layout(L"Model", 10, 10));
  std::vector<FileReportResult> results = {conformed, Drawing(L"/d/bad.dwg")};
  const std::filesystem::path page = dir_ / "report.html";
  ASSERT_TRUE(WriteHtmlReport(Spec(), results, Wide(page)));
  const nwtest::RunResult run = nwtest::runPython(nwtest::sourceDir() / "tests/checks/page_check.py",
                                                  {page.string(), (dir_ / "report.png").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  for (const std::string& line : lines) EXPECT_NE(line.rfind("error\t", 0), 0u) << line;
  // Hidden with "+", open with "-" after a click, hidden again after the next.
  EXPECT_TRUE(Has(lines, "file-row\thidden+,shown-,hidden+")) << run.out;
  EXPECT_TRUE(Has(lines, "statistics\thidden+,shown-,hidden+")) << run.out;
  const auto count = [&](const std::string& name) {
    for (const std::string& line : lines)
      if (line.rfind(name + "\t", 0) == 0) return std::stoi(line.substr(name.size() + 1));
    return -1;
  };
  EXPECT_GT(count("green"), 20) << "the conformed drawing's tick";
  EXPECT_GT(count("red"), 20) << "the other drawing's cross";
}

TEST_F(HtmlPage, EmptyReportHasHeaderReviewAndNoSections) {
  std::vector<FileReportResult> results;
  const std::vector<std::string> lines = Write(results);
  EXPECT_TRUE(Has(lines, "text\tReport Review"));
  EXPECT_TRUE(Has(lines, "text\tTotal"));
  EXPECT_TRUE(Has(lines, "text\tReport Details"));
  EXPECT_TRUE(Has(lines, "text\tOverall Statistics"));
  const std::string page = nwtest::readText(dir_ / "report.html");
  EXPECT_NE(page.find("<p><h2 bgcolor=\"#CCCCCC\">Report Details</h2>\r\n"), std::string::npos);
  EXPECT_EQ(page.find("\r\r"), std::string::npos) << "single CR LF line ends";
}

TEST_F(HtmlPage, ExportCommandAsksForTheFileAndRemembersItsFolder) {
  const std::filesystem::path archive = dir_ / "run.ccr";
  CString error;
  ASSERT_TRUE(WriteReportResultFile(Wide(archive), Spec(), {Drawing(L"/d/a.dwg")}, error)) << Narrow(error);
  CReportViewer viewer(Wide(archive));
  ASSERT_TRUE(viewer.loadSucceeded());
  InstallReportExportCommands();
  const std::filesystem::path page = dir_ / "out" / "page.html";
  std::filesystem::create_directories(page.parent_path());
  {
    nw::ui::ScriptedDriver driver{"file cancel"};
    nw::ui::ScopedUiDriver installed(driver);
    viewer.OnExportToHtml();
    driver.finish();
  }
  EXPECT_FALSE(std::filesystem::exists(page));
  nw::ui::ScriptedDriver driver{"file \"" + page.string() + "\""};
  nw::ui::ScopedUiDriver installed(driver);
  viewer.OnExportToHtml();
  driver.finish();
  EXPECT_TRUE(std::filesystem::exists(page));
  std::wstring remembered;
  ASSERT_TRUE(nw::ui::LoadDialogData(kReportViewerDialogData, L"ReportViewerDlg.HtmlExportWorkPath", remembered));
  EXPECT_EQ(remembered, page.parent_path().wstring() + L"/");
}

}  // namespace
