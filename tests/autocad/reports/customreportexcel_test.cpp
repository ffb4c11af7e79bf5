// The custom report's Excel export, read back with openpyxl: section titles and borders,
// headings, one row per drawing with results in path order, comments, header cells, details
// sheet; texts that look like formulas stay text. Also the column letters and the refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "autocad/reports/customreportexcel.h"
#include "autocad/reports/customreportresultsdlg.h"
#include "autocad/scan/reportchecksettings.h"
#include "platform/com/excelapp.h"
#include "tests/autocad/reports/customreportfixture.h"
#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;
using customreportfixture::Drive;

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

class CustomReportExcel : public ::testing::Test {
 protected:
  void SetUp() override {
    GetReportCheckSettings().clientFolder = CString((dir_ / "client").wstring());
    fs::create_directories(dir_ / "client" / "samples");
    // The installed template: the export fills a copy of it.
    const nwtest::RunResult templates =
        nwtest::runPython(nwtest::sourceDir() / "data/demo/make_templates.py", {(dir_ / "client" / "samples").string()});
    ASSERT_EQ(templates.exitCode, 0) << templates.err;
    dialog_.results = customreportfixture::Report();
    ASSERT_TRUE(dialog_.CreateModeless(nullptr));
    dialog_.ShowWindow(SW_SHOW);
  }
  void TearDown() override {
    dialog_.DestroyWindow();
    GetReportCheckSettings() = ReportCheckSettings{};
    nw::com::setExcelAvailable(true);
  }
  std::string Dump(const fs::path& workbook) {
    const nwtest::RunResult read =
        nwtest::runPython(nwtest::sourceDir() / "tests/autocad/reports/custom_workbook.py", {workbook.string()});
    EXPECT_EQ(read.exitCode, 0) << read.err;
    return read.out;
  }

  nwtest::TempDir dir_;
  CCustomReportResultsDlg dialog_;
};

bool Has(const std::string& dump, const std::string& line) { return dump.find(line + "\n") != std::string::npos; }

}  // namespace

TEST(CustomReportExcelColumns, LettersCoverEveryExcelColumn) {
  const std::pair<int, const wchar_t*> cases[] = {{0, L"A"},     {25, L"Z"},     {26, L"AA"},  {701, L"ZZ"},
                                                  {702, L"AAA"}, {16383, L"XFD"}, {16384, L""}, {-1, L""}};
  for (const auto& [column, letters] : cases) EXPECT_EQ(ExcelColumnName(column), CString(letters)) << column;
}

TEST_F(CustomReportExcel, WorkbookHoldsSectionsResultsAndDetails) {
  const fs::path target = dir_ / "out" / "weekly.xlsm";
  fs::create_directories(target.parent_path());
  Drive({"window 5700", "click 5763", "file " + Quoted(target)});
  const std::string dump = Dump(target);

  // Columns: A file, B Units (no section), C Layers and D Blocks (Walls), E Fonts (Text).
  const char* lines[] = {
      "merge\t1!C6:D6",          "cell\t1!C6\ts\tWalls",     "cell\t1!E6\ts\tText",
      "border\t1!D6\tthin",      "border\t1!D1024\tthin",   "border\t1!E6\tthin",
      "border\t1!E1024\tthin",   "cell\t1!A7\ts\tFile name", "cell\t1!B7\ts\tUnits",
      "cell\t1!E7\ts\tFonts",    "cell\t1!A8\ts\ta.dwg",     "cell\t1!B8\ts\tinch",
      "cell\t1!C8\ts\tError",    "cell\t1!E8\ts\tbad",       "cell\t1!A9\ts\tb.dwg",
      "cell\t1!C9\ts\t=1+1",     "comment\t1!A8\t/d/a.dwg",  "comment\t1!A9\t/d/b.dwg",
      "cell\t1!D1\ts\tWeekly",   "cell\t1!D2\ts\t05/04/2026 09:30",
      "cell\t1!D4\ts\t/s/weekly.crs", "cell\t2!A8\ts\t/d/a.dwg", "cell\t2!C8\ts\t<x>1</x>",
      "cell\t2!A9\ts\t/d/b.dwg",
      "cell\t2!C9\ts\t<comment>all layers</comment><handle>1A</handle>",
  };
  for (const char* line : lines) EXPECT_TRUE(Has(dump, line)) << line << "\n" << dump;
  // Checks before the first section get no title or border; drawings without results no row.
  for (const char* absent : {"1!B6", "border\t1!B", "1!A10", "\tf\t"})
    EXPECT_EQ(dump.find(absent), std::string::npos) << absent << "\n" << dump;
  // Column A is twice its fitted width ("File name": 11 characters).
  const std::size_t width = dump.find("width\t1!A\t");
  ASSERT_NE(width, std::string::npos) << dump;
  const double a = std::stod(dump.substr(width + 10));
  EXPECT_GE(a, 22.0);
  EXPECT_LT(a, 23.0);
}

TEST_F(CustomReportExcel, RefusalsEndTheExport) {
  const fs::path target = dir_ / "weekly.xlsm";
  Drive({"window 5700", "click 5763", "file cancel"});
  nw::com::setExcelAvailable(false);
  Drive({"window 5700", "click 5763", "file " + Quoted(target), "msgbox ok \"Couldn't start Excel interface\""});
  // Nothing is written at the chosen file before the filled workbook is saved there.
  EXPECT_FALSE(fs::exists(target));
  fs::remove(dir_ / "client" / "samples" / "customreporttemplate.xlsm");
  Drive({"window 5700", "click 5763", "file " + Quoted(target), "msgbox ok \"Missing template file.\""});
  EXPECT_FALSE(fs::exists(target));
}
