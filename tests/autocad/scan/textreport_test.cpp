// The comma-separated text report.
#include <gtest/gtest.h>

#include <sstream>

#include "autocad/scan/textreport.h"
#include "platform/ui/scripteddriver.h"
#include "tests/support/testenv.h"

namespace {

// Builds a scan result in memory, writes it as a comma-separated report and compares the parsed
// rows with a full expected listing. Parsing is left to a Python script, so the quoting is judged
// by an independent reader. Each line it prints holds the number of fields, a tab and the fields
// joined by "|". A second test covers the short status texts and a report that cannot be written.
std::vector<std::string> Rows(const std::filesystem::path& file) {
  nwtest::RunResult read = nwtest::runPython(nwtest::sourceDir() / "tests/autocad/scan/csv_rows.py", {file.string()});
  EXPECT_EQ(read.exitCode, 0) << read.err;
  std::vector<std::string> rows;
  std::istringstream lines(read.out);
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  return rows;
}

// One drawing with values that are awkward for a text report: commas and quotes in names, a table
// count that could not be read, and a paper layout with no entities.
FileReportResult Drawing() {
  FileReportResult result;
  result.filePath = L"/work/a, \"b\".dxf";
  result.branded = true;
  result.brandInfo.dataSourceName = L"S";
  result.brandInfo.featureTables = {L"A", L"B"};
  LayoutResult model;
  model.name = L"Model";
  model.entityCount = 4;
  model.conformingCount = 3;
  // A marker in place of a count; the report must print "unreadable" for it, not a number.
  model.faultyLinetypeCount = kUnreadableTable;
  ElementError error;
  error.SetHandle(L"1F");
  // The comma in this text comes out as two spaces in the report, while the semicolon stays.
  error.description = L"Acad Type:AcDbLine;Level:Walls,Colour:1";
  model.elementErrors = {error};
  model.unsupportedClasses = {{L"AcDbProxyEntity", 2}};
  LayoutResult paper;
  paper.name = L"Sheet, 1";
  paper.watermarks.resize(2);
  // The first of the two records keeps its default state. The layout must still report the second
  // one, as "Unknown Status:5".
  paper.watermarks[1].state = 5;
  result.layouts = {model, paper};
  // Totals come from the layouts, so this has to follow their assignment: 4 + 0 entities and 3 + 0
  // conforming give the 75.00% of the summary row.
  result.ComputeTotals();
  return result;
}

TEST(TextReport, RowsKeepTheirColumns) {
  nwtest::TempDir dir;
  CReportSpec spec;
  spec.summaryFile = CString((dir / "report.csv").wstring());
  CString error;
  ASSERT_TRUE(WriteTextSummaryReport(spec, {Drawing()}, error));
  const std::string bytes = nwtest::readText(dir / "report.csv");
  // Line ends are checked on the raw bytes, since the parsed rows no longer show them. The rfind
  // from position 0 is a prefix test.
  EXPECT_EQ(bytes.rfind("REPORT SUMMARY\r\n\r\nFile name,", 0), 0u);
  EXPECT_NE(bytes.find("Colour:1\r"), std::string::npos);

  // The leading number pins the column count, so a comma that split a field would show up even if
  // the joined text looked right. The file name with its comma and quotes remains one field of
  // seven. A layout with no entities counts as 100.00% conforming, which avoids dividing 0 by 0.
  const std::vector<std::string> expected = {
      "1\tREPORT SUMMARY",
      "7\tFile name|Global Settings Errors|Total Count|Total Conformed|Conformed Percent|Total Layouts|Branding Info",
      "7\t/work/a, \"b\".dxf|0|4|3|75.00%|2|BrandedS [A][B]",
      "6\tSUMMARY|0|4|3|75.00%|2",
      "2\tREPORT FOR FILE :|/work/a, \"b\".dxf",
      "2\tNumber of global settings errors|0",
      "2\tNumber of faulty layers|0",
      "2\tNumber of faulty line types|unreadable",
      "2\tNumber of faulty text styles|0",
      "2\tNumber of faulty dimension styles|0",
      "1\tFILE OVERVIEW",
      "6\tLayout name|Total Count|Total Conformed|Conformed Percent|Model Space Errors|Watermark Status",
      "6\tModel|4|3|75.00%|0|No Watermark",
      "6\tSheet, 1|0|0|100.00%|0|Unknown Status:5",
      "4\tSUM|4|3|75.00",
      "1\tFILE DETAILS",
      "6\tLayout name|Total Count|Total Conformed|Conformed Percent|Model Space Errors|Watermark Status",
      "6\tModel|4|3|75.00%|0|No Watermark",
      "1\tError list",
      "2\tHandle|Description",
      "2\t1F|Acad Type:AcDbLine;Level:Walls  Colour:1",
      "1\tUnsupported entities (counted as conforming)",
      "2\tClass|Count",
      "2\tAcDbProxyEntity|2",
      "6\tLayout name|Total Count|Total Conformed|Conformed Percent|Model Space Errors|Watermark Status",
      "6\tSheet, 1|0|0|100.00%|0|Unknown Status:5",
  };
  std::vector<std::string> rows;
  for (const std::string& row : Rows(dir / "report.csv"))
    if (row != "0\t") rows.push_back(row);  // empty lines
  EXPECT_EQ(rows, expected);
}

TEST(TextReport, TextsAndFailures) {
  FileReportResult unbranded;
  EXPECT_EQ(BrandingSummaryText(unbranded), CString(L"Not Branded"));
  struct Case {
    std::vector<int> states;
    CString text;
  } cases[] = {{{}, L"No Watermark"}, {{1, 0}, L"Watermark Valid"}, {{0, 3}, L"Watermark Invalid"},
               {{-1}, L"Unknown Status:-1"}};
  // A state of 0 does not decide the result when another record has 1 or 3: {1, 0} is valid and
  // {0, 3} is invalid. A value outside the known ones is printed with its sign.
  for (const Case& c : cases) {
    std::vector<WatermarkRecord> records(c.states.size());
    for (std::size_t i = 0; i < c.states.size(); ++i) records[i].state = c.states[i];
    EXPECT_EQ(LayoutWatermarkStatusText(records), c.text);
  }

  nwtest::TempDir dir;
  CReportSpec spec;
  // The parent folders do not exist, so the file cannot be created. The failure must be reported
  // twice: in a message box for the user and in the error text, which names the path, for the
  // caller.
  spec.summaryFile = CString((dir / "no/such/folder/r.csv").wstring());
  nw::ui::ScriptedDriver driver{"msgbox ok \"It may be open or write protected.\""};
  nw::ui::ScopedUiDriver installed(driver);
  CString error;
  EXPECT_FALSE(WriteTextSummaryReport(spec, {}, error));
  EXPECT_NE(error.Find(L"no/such/folder/r.csv"), -1);
  driver.finish();
}

}  // namespace
