// Report cells from hostile names, driven through nwhost from the default set-up: the demo user
// runs a report over a drawing whose layout, layers and block are named like formulas, and the
// CSV summary read back with Python's csv module has the drawing's row and no cell that a
// spreadsheet would run.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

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

}  // namespace
