// Report cells driven through nwhost from the default set-up, the CSV summary read back with
// Python's csv module: the demo user runs a report over a drawing whose layout, layers and block
// are named like formulas, and the summary has the drawing's row and no cell that a spreadsheet
// would run; a report with custom checks keeps each check's results in its own column.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/host/demoreport.h"
#include "tests/support/defaultsetup.h"

namespace {

namespace fs = std::filesystem;

TEST(ReportCells, NamesFromTheDrawingNeverStartAFormulaInTheCsvReport) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = demoreport::FormulaNamesDrawing(setup);
  const auto run = demoreport::ReportOverFormulaNames(setup);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const auto rows = nwtest::runPython(nwtest::sourceDir() / "tests/autocad/scan/csv_rows.py",
                                      {(setup / "out/report.csv").string()});
  ASSERT_EQ(rows.exitCode, 0) << rows.err;
  EXPECT_NE(rows.out.find(drawing.string() + "|"), std::string::npos) << rows.out;
  std::istringstream lines(rows.out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream cells(line.substr(line.find('\t') + 1));
    for (std::string cell; std::getline(cells, cell, '|');)
      EXPECT_TRUE(cell.empty() || (std::string("=+@").find(cell[0]) == std::string::npos &&
                                   (cell[0] != '-' || cell.find_first_not_of("-0123456789.") == std::string::npos)))
          << cell << " in " << line;
  }
}

// The report's custom checks of an INI file (a column group and a LISP check) over a drawing
// that opens and one that is gone: the gone drawing's "File load error" stands in each check's
// column as the other drawing's results do, instead of shifting into the group's column.
TEST(ReportCells, ACustomCheckOfADrawingThatDidNotOpenKeepsItsColumn) {
  const nwtest::DefaultSetup setup;
  nwtest::writeText(setup / "in/checks.lsp", "(defun c:nwecho (given / ) (setvar \"USERS3\" (strcat \"Echo \" given)) (princ))\n");
  nwtest::writeText(setup / "in/checks.ini", "[general]\nReportName=Checks\n[customcheckdef]\nGroup;SECTION_HEADER\n"
                                             "Echo;" + (setup / "in/checks.lsp").string() + ";nwecho;\"x\"\n");
  std::ofstream(setup / "server/config/AutoCAD.cfg", std::ios::app)
      << "_NORMWRIGHT_REPORT_CUSTOM_FILE=" << (setup / "in/checks.ini").string() << "\n";
  const fs::path drawing = setup.corpusCopy("colors.dxf"), gone = setup / "in/gone.dxf";
  const auto run = demoreport::ReportOver(setup, {drawing, gone});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const auto rows = nwtest::runPython(nwtest::sourceDir() / "tests/autocad/scan/csv_rows.py",
                                      {(setup / "out/report.csv").string()});
  ASSERT_EQ(rows.exitCode, 0) << rows.err;
  // Each row's cells as the csv module reads them, the row's last empty cell included.
  std::vector<std::string> header, found, missing;
  std::istringstream lines(rows.out);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> cells(1);
    for (const char c : line.substr(line.find('\t') + 1)) {
      if (c == '|')
        cells.emplace_back();
      else
        cells.back().push_back(c);
    }
    if (cells[0] == "File") header = cells;
    if (cells[0] == drawing.string()) found = cells;
    if (cells[0] == gone.string()) missing = cells;
  }
  ASSERT_EQ(header.size(), 9u) << rows.out;
  EXPECT_EQ(header[7], "Echo") << rows.out;
  ASSERT_EQ(found.size(), header.size()) << rows.out;
  EXPECT_EQ(found[7], "Echo x") << rows.out;
  ASSERT_EQ(missing.size(), header.size()) << rows.out;
  EXPECT_EQ(missing[7], "File load error") << rows.out;
}

}  // namespace
