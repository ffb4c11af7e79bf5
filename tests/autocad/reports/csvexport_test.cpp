// The viewer's CSV export: the text read back by Python's csv module, and the command.
#include <gtest/gtest.h>

#include <sstream>

#include "autocad/reports/csvexport.h"
#include "autocad/reports/reportexports.h"
#include "autocad/reports/reportviewer.h"
#include "autocad/scan/resultfile.h"
#include "autocad/scan/textreport.h"
#include "platform/mfc/afxstdio.h"
#include "platform/ui/scripteddriver.h"
#include "tests/autocad/reports/exportfixture.h"
#include "tests/support/testenv.h"

namespace {

using exportfixture::Drawing;
using exportfixture::Failed;
using exportfixture::Narrow;
using exportfixture::Spec;
using exportfixture::Wide;

// Each row as "column count<TAB>columns joined by |".
std::vector<std::string> CsvRows(const std::filesystem::path& file) {
  // Python's csv module does the parsing, so quoting is judged by an independent reader and not by
  // the code under test.
  const nwtest::RunResult run =
      nwtest::runPython(nwtest::sourceDir() / "tests/autocad/scan/csv_rows.py", {file.string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> rows;
  std::istringstream in(run.out);
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  return rows;
}

// Text mode turns each \n into \r\n on disk. A failed open ends only this helper, and the calling
// test carries on.
void WriteText(const std::filesystem::path& path, const CString& text) {
  CStdioFile file;
  ASSERT_TRUE(file.Open(Wide(path).GetString(), CFile::modeCreate | CFile::modeWrite | CFile::typeText));
  file.WriteString(text.GetString());
  file.Close();
}

// Three drawings cover a branded one with custom columns, one that failed to open and a plain one
// without errors. The path with a comma and the value starting with an equals sign must each stay
// within one column.
TEST(CsvExport, RowsKeepTheirColumnsAndNeutraliseFormulas) {
  FileReportResult branded = Drawing(L"/d/a,b.dwg");
  branded.branded = true;
  branded.brandInfo.dataSourceName = L"Demo";
  branded.brandInfo.featureTables = {L"Walls"};
  branded.customCommands = {{L"Title", L"=HYPERLINK(\"x\")"}, {L"Scale", L"1:50"}};
  branded.educationalVersion = true;
  FileReportResult missing = Failed(L"/d/missing.dwg", 1);
  // The missing drawing is flagged educational as well, yet its expected row has no such suffix.
  missing.educationalVersion = true;
  FileReportResult plain = Drawing(L"/d/plain.dwg");
  // All ten entities now conform, which gives 0 errors and 100.00.
  plain.layouts.front().conformingCount = 10;

  nwtest::TempDir dir;
  WriteText(dir / "x.csv", BuildResultsCsvText(Spec(), {branded, missing, plain}));
  const std::vector<std::string> rows = CsvRows(dir / "x.csv");
  // The leading number is the column count. Lines end with a comma, which adds one empty column:
  // six fixed titles, two custom ones and the empty one make 9. A drawing with neither brand nor
  // custom values stops after the percentage, giving 5 + 1 = 6.
  const std::vector<std::string> expected = {
      "2\tReport|Weekly",
      "2\tOutput file|/out/weekly.csv",
      "2\tStandard|Demo",
      "2\tFeature tables|Walls",
      "2\t|Doors",
      "0\t",
      "0\t",
      "0\t",
      "9\tFile|Global Settings Errors|Total Entities|Total Errors|% Compliance|Branded with|Title|Scale|",
      "9\t/d/a,b.dwg(educational)| 0| 10| 2| 80.00|[Demo]Walls |'=HYPERLINK(\"x\")|1:50|",
      "6\t/d/missing.dwg| 0| 0| 0| File Not Found|",
      "6\t/d/plain.dwg| 0| 10| 0| 100.00|",
  };
  EXPECT_EQ(rows, expected);
}

TEST(CsvExport, SpreadsheetSafeTextMarksOnlyFormulaStarts) {
  // A leading tab or carriage return is marked too, not just the four formula signs.
  for (const wchar_t* formula : {L"=1+1", L"+1", L"-1", L"@SUM(A1)", L"\tx", L"\rx"})
    EXPECT_EQ(SpreadsheetSafeText(formula), CString(L"'") + formula);
  // An equals sign inside the text is harmless, and a text already starting with an apostrophe
  // does not get a second one.
  for (const wchar_t* plain : {L"", L"1:50", L"a=b", L"'quoted"}) EXPECT_EQ(SpreadsheetSafeText(plain), plain);
}

TEST(CsvExport, CommandWritesTheChosenFile) {
  nwtest::TempDir dir;
  const std::filesystem::path archive = dir / "run.ccr";
  CString error;
  ASSERT_TRUE(WriteReportResultFile(Wide(archive), Spec({}), {}, error)) << Narrow(error);
  CReportViewer viewer(Wide(archive));
  ASSERT_TRUE(viewer.loadSucceeded());
  // The viewer reaches the export through an installed command, so this must come before
  // OnExportToCsv.
  InstallReportExportCommands();
  const std::filesystem::path csv = dir / "summary.csv";
  nw::ui::ScriptedDriver driver{"file \"" + csv.string() + "\""};
  // The export asks for its file name while it runs, so the driver has to be in place before the
  // call.
  nw::ui::ScopedUiDriver installed(driver);
  viewer.OnExportToCsv();
  driver.finish();
  // No drawings and no feature tables: the three lines, three empty lines and the header.
  const std::string text = nwtest::readText(csv);
  EXPECT_EQ(text.rfind("Report,", 0), 0u);
  const std::string tail =
      "Standard,Demo\r\n\r\n\r\n\r\nFile,Global Settings Errors,Total Entities,Total Errors,% Compliance,"
      "Branded with,\r\n";
  // Without this check a shorter text would make the subtraction below wrap round, and substr
  // would throw instead of reporting a failure.
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

}  // namespace
