// The CSV summary of a report run (exact text, the bytes on disk, Python's csv reading) and the
// certification totals text.
#include "autocad/scan/csvsummary.h"

#include <gtest/gtest.h>

#include "autocad/reports/certificationtotals.h"
#include "autocad/reports/reportviewer.h"
#include "platform/win/filewrite.h"
#include "tests/support/testenv.h"

namespace {

// The percentage is passed in and not worked out from the counts, so a caller has to keep the two
// consistent, as in 37 of 40 and 92.5.
FileReportResult Drawing(const wchar_t* path, int settingsErrors, int entities, int conformed, double percent) {
  FileReportResult result;
  result.filePath = path;
  result.globalSettingsErrors = settingsErrors;
  result.entityTotal = entities;
  result.conformedTotal = conformed;
  result.conformancePercent = percent;
  return result;
}

CReportSpec Spec(std::vector<CString> tables) {
  CReportSpec spec;
  spec.reportName = L"/w/site.rpt";
  spec.summaryFile = L"/w/site.ccr";
  spec.database = L"Demo";
  spec.featureTables = std::move(tables);
  return spec;
}

// The error column is entities minus conforming ones: 40 - 37 = 3 for a.dxf and 40 - 3 = 37 for
// c.dxf. The percentage is a space and then at least five characters, so 7.5 is written with two
// spaces and 100 with one.
TEST(CsvSummary, PreambleHeaderAndOneLinePerDrawing) {
  FileReportResult branded = Drawing(L"/w/a.dxf", 2, 40, 37, 92.5);
  branded.branded = true;
  branded.brandInfo.dataSourceName = L"Demo";
  branded.brandInfo.featureTables = {L"Site", L"Roads"};
  branded.customCommands = {{L"Blocks", L"1"}, {L"Area", L"12.5"}};
  FileReportResult full = Drawing(L"/w/b.dxf", 0, 10, 10, 100.0);
  FileReportResult small = Drawing(L"/w/c.dxf", 0, 40, 3, 7.5);
  // c.dxf is not branded but has a custom value, so an empty brand column must be written to keep
  // the 0 under Blocks. It shares that title with a.dxf, and the title still appears once.
  small.customCommands = {{L"Blocks", L"0"}};
  // A drawing with nothing counted gets zeros and 0.00 here, with no remark in place of the
  // percentage.
  const FileReportResult missing = Drawing(L"/w/gone.dxf", 0, 0, 0, 0.0);

  EXPECT_EQ(BuildCsvSummaryText(Spec({L"Site", L"Roads"}), {branded, full, small, missing}),
            CString(L"Report,/w/site.rpt\n"
                    L"Output file,/w/site.ccr\n"
                    L"Standard,Demo\n"
                    L"Feature tables,Site\n"
                    L",Roads\n"
                    L"\n\n\n"
                    L"File,Global Settings Errors,Total Entities,Total Errors,% Compliance,Branded with,Blocks,Area,\n"
                    L"/w/a.dxf, 2, 40, 3, 92.50,[Demo]Site Roads ,1,12.5,\n"
                    L"/w/b.dxf, 0, 10, 0, 100.00,\n"
                    L"/w/c.dxf, 0, 40, 37,  7.50,,0,\n"
                    L"/w/gone.dxf, 0, 0, 0,  0.00,\n"));
}

// Without feature tables their line is left out altogether, while the three empty lines before the
// titles stay.
TEST(CsvSummary, WithoutTablesOrResultsOnlyThePreambleAndHeadings) {
  EXPECT_EQ(BuildCsvSummaryText(Spec({}), {}),
            CString(L"Report,/w/site.rpt\nOutput file,/w/site.ccr\nStandard,Demo\n\n\n\n"
                    L"File,Global Settings Errors,Total Entities,Total Errors,% Compliance,Branded with,\n"));
}

TEST(CsvSummary, FileHasCrLfLinesAndNamesWithCommasKeepTheirColumn) {
  const nwtest::TempDir dir;
  FileReportResult result = Drawing(L"/w/north, east.dxf", 1, 5, 4, 80.0);
  // The quotes in the title have to be escaped in the file, and the value would be taken for a
  // formula by a spreadsheet.
  result.customCommands = {{L"Check \"A\"", L"=1+1"}};
  CString error;
  ASSERT_TRUE(WriteCsvSummary(CString((dir / "run.csv").wstring().c_str()), Spec({L"Site"}), {result}, error));
  const std::string bytes = nwtest::readText(dir / "run.csv");
  EXPECT_NE(bytes.find("Report,/w/site.rpt\r\nOutput file"), std::string::npos);
  // Line ends must be translated once only. A second translation would turn \r\n into \r\r\n.
  EXPECT_EQ(bytes.find("\r\r"), std::string::npos);

  const nwtest::RunResult read =
      nwtest::runPython(nwtest::sourceDir() / "tests/autocad/scan/csv_rows.py", {(dir / "run.csv").string()});
  ASSERT_EQ(read.exitCode, 0) << read.err;
  const std::string lines = read.out;
  // Eight columns: the six fixed titles, the one custom title and the empty column after the last
  // comma.
  EXPECT_NE(lines.find("8\tFile|Global Settings Errors|Total Entities|Total Errors|% Compliance|Branded with|Check "
                       "\"A\"|\n"),
            std::string::npos)
      << lines;
  // The comma in the path adds no column, the empty brand column is kept, and the formula comes
  // back with an apostrophe in front.
  EXPECT_NE(lines.find("8\t/w/north, east.dxf| 1| 5| 1| 80.00||'=1+1|\n"), std::string::npos) << lines;
}

// The missing folder is not created. The call returns false, and the error gives both the full
// path and the system's reason.
TEST(CsvSummary, UnwritableFileIsRefused) {
  const nwtest::TempDir dir;
  CString error;
  EXPECT_FALSE(WriteCsvSummary(CString((dir / "missing/run.csv").wstring().c_str()), Spec({}), {}, error));
  EXPECT_EQ(error, CString((L"Cannot write the report summary " + (dir / "missing/run.csv").wstring() +
                            L": No such file or directory").c_str()));
}

// A full disk leaves the previous summary whole, and no summary where there was none.
TEST(CsvSummary, AFullDiskKeepsThePreviousFileAndNamesTheCause) {
  const nwtest::TempDir dir;
  // The pass without an earlier file has to run first, because the second pass creates one that
  // stays in the shared folder.
  for (const bool earlier : {false, true}) {
    const auto path = dir / "run.csv";
    if (earlier) nwtest::writeText(path, "the previous summary\n");
    // The fault is set after the earlier summary is written, so it hits only the write under test.
    // Ten is far less than the preamble needs.
    nw::WriteFaults::diskFree(10);
    CString error;
    EXPECT_FALSE(WriteCsvSummary(CString(path.wstring().c_str()), Spec({L"Site"}), {}, error));
    // The fault applies to the whole process, so it is lifted before the next pass writes its own
    // file and before other tests run.
    nw::WriteFaults::reset();
    EXPECT_EQ(error, CString((L"Cannot write the report summary " + path.wstring() + L": No space left on device").c_str()));
    // The file exists afterwards only if it did before, so a failed write leaves no partial
    // summary under that name.
    EXPECT_EQ(std::filesystem::exists(path), earlier);
    if (earlier) {
      EXPECT_EQ(nwtest::readText(path), "the previous summary\n");
    }
  }
}

// Entities add up to 20 + 5 + 5 = 30 and conforming ones to 19 + 1 + 5 = 25. The average is taken
// over these sums, 25 / 30 = 83%; the mean of the files' own percentages (95, 20 and 100) would be
// about 72%.
TEST(CertificationTotals, CountsAndAverage) {
  std::vector<FileReportResult> results(3);
  const auto layout = [](int entities, int conformed) {
    LayoutResult result;
    result.entityCount = entities;
    result.conformingCount = conformed;
    return result;
  };
  results[0].layouts = {layout(10, 9), layout(10, 10)};
  results[1].layouts = {layout(5, 1)};
  results[2].layouts = {layout(4, 4), layout(1, 1)};
  // The status is compared without regard to case, so both layouts of the first file count: 2 of 5
  // layouts and 1 of 3 files. Any other status, as in the second file, does not count, nor does a
  // file without entries.
  results[0].batchCertifyInfos[L"Model"].status = L"CERTIFIED";
  results[0].batchCertifyInfos[L"Sheet"].status = L"certified";
  results[1].batchCertifyInfos[L"Model"].status = L"MISSING MARKER CELL";
  EXPECT_EQ(FormatCertificationTotals(results),
            CString(L"Total checked : 30\r\nTotal conformed : 25\r\nNumber of files certified 1 of 3\r\n"
                    L"Number of layouts certified 2 of 5\r\n\r\nAverage conformance to standard    83%\r\n"));
  // With no results the average is 0% and nothing is divided by zero. The number is padded on the
  // left to keep its column.
  EXPECT_EQ(FormatCertificationTotals(std::vector<FileReportResult>{}),
            CString(L"Total checked : 0\r\nTotal conformed : 0\r\nNumber of files certified 0 of 0\r\n"
                    L"Number of layouts certified 0 of 0\r\n\r\nAverage conformance to standard     0%\r\n"));
}

TEST(CertificationTotals, AreTheViewersBatchCertificationSummary) {
  InstallCertificationTotalsCommand();
  const CReportViewer viewer(nullptr);
  // The hook must have been filled by the install call above, and this stops the test before an
  // empty one is called.
  ASSERT_TRUE(ReportViewerCommandHooks().certificationTotals);
  EXPECT_EQ(ReportViewerCommandHooks().certificationTotals(viewer), FormatCertificationTotals(viewer.results()));
}

}  // namespace
