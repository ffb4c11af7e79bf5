// Report cells driven through nwhost from the default set-up, the CSV summary read back with
// Python's csv module and the workbooks with openpyxl: the demo user runs a report over a drawing
// whose layout, layers and block are named like formulas, and neither the summary nor a workbook
// the viewer exports from the run has a cell that a spreadsheet would run; a report with custom
// checks keeps each check's results in its own column, and a result longer than a cell holds is
// cut to Excel's limit in the viewer's and the custom report's workbooks.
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

// The report viewer's workbooks of the same run (the Excel export, the files with errors and the
// overall statistics), read with openpyxl: no cell holds a formula, and each name from the drawing
// that a spreadsheet would take for one is a text cell of the text number format, as it stands.
TEST(ReportCells, NamesFromTheDrawingNeverStartAFormulaInTheViewersWorkbooks) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = demoreport::FormulaNamesDrawing(setup);
  ASSERT_EQ(demoreport::ReportOverFormulaNames(setup).exitCode, 0);
  const fs::path review = setup / "out/review.xlsx", errors = setup / "out/errors.xls",
                 statistics = setup / "out/statistics.xlsx";
  const auto exported = setup.host(
      {drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT"},
      setup.loginAnswers() + "window 5464\nclick 5465\nmenu \"Open Output File...\"\nfile \"" +
          (setup / "out/report.ccr").string() + "\"\nwindow 205\nclick 5383\nwindow 238\nclick 5173\nfile \"" +
          review.string() + "\"\nclick IDOK\nwindow 205\nclick 5380\nmenu \"Export(JWD)\"\nfile \"" + errors.string() +
          "\"\nclick IDOK\nwindow 205\nclick 5380\nmenu \"Display overall statistics\"\nwindow 4340\nclick 4344\nfile \"" +
          statistics.string() + "\"\nclose\n");
  ASSERT_EQ(exported.exitCode, 0) << exported.out << exported.err;
  // openpyxl goes by the extension; the files-with-errors workbook is an .xlsx under ".xls".
  fs::copy_file(errors, setup / "out/errors.xlsx");
  const fs::path check = setup / "cells.py";
  nwtest::writeText(check,
                    "import sys, openpyxl\n"
                    "for name in sys.argv[1:]:\n"
                    "    for sheet in openpyxl.load_workbook(name).worksheets:\n"
                    "        for row in sheet.iter_rows():\n"
                    "            for c in row:\n"
                    "                if c.data_type == 'f':\n"
                    "                    print('formula', name, c.coordinate, repr(c.value))\n"
                    "                elif isinstance(c.value, str) and c.value[:1] in '=+@' and c.number_format != '@':\n"
                    "                    print('editable', name, c.coordinate, repr(c.value))\n"
                    "                elif isinstance(c.value, str) and c.value.startswith('=1+1'):\n"
                    "                    print('layout', name)\n");
  const auto cells = nwtest::runPython(check, {review.string(), (setup / "out/errors.xlsx").string(), statistics.string()});
  ASSERT_EQ(cells.exitCode, 0) << cells.err;
  EXPECT_EQ(cells.out.find("formula"), std::string::npos) << cells.out;
  EXPECT_EQ(cells.out.find("editable"), std::string::npos) << cells.out;
  EXPECT_NE(cells.out.find("layout " + review.string()), std::string::npos) << cells.out;
  EXPECT_NE(cells.out.find("layout " + (setup / "out/errors.xlsx").string()), std::string::npos) << cells.out;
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

// A LISP check whose result and details are 40,960 characters (a formula-like text doubled):
// the report's custom command and the custom report's check both give it. The report viewer's
// Excel export (which failed as "Input/output error") and the custom report's export into its
// template (which wrote cells Excel refuses) each keep the text's first 32,767 characters, as
// Excel does, as text, read with openpyxl; the CSV summary keeps it whole.
TEST(ReportCells, AResultLongerThanACellHoldsIsCutToExcelsLimitInEachWorkbook) {
  const nwtest::DefaultSetup setup;
  nwtest::writeText(setup / "in/long.lsp", "(defun c:nwlong ( / s)\n  (setq s \"=1+2 \")\n"
                                           "  (while (< (strlen s) 40000) (setq s (strcat s s)))\n"
                                           "  (setvar \"USERS3\" s)\n  (setvar \"USERS4\" (strcat \"<comment>\" s \"</comment>\"))\n"
                                           "  (princ))\n");
  const fs::path definitions = setup / "in/long.ini";
  nwtest::writeText(definitions, "[general]\nReportName=Long\n[customcheckdef]\nLong;" + (setup / "in/long.lsp").string() +
                                     ";nwlong;\n");
  std::ofstream(setup / "server/config/AutoCAD.cfg", std::ios::app)
      << "_NORMWRIGHT_REPORT_CUSTOM_FILE=" << definitions.string() << "\n";
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const auto run = demoreport::ReportOver(setup, {drawing});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const fs::path review = setup / "out/review.xlsx", checks = setup / "out/checks.xlsm";
  const auto viewed = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT"},
                                 setup.loginAnswers() + "window 5464\nclick 5465\nmenu \"Open Output File...\"\nfile \"" +
                                     (setup / "out/report.ccr").string() + "\"\nwindow 205\nclick 5383\nwindow 238\nclick 5173\nfile \"" +
                                     review.string() + "\"\nclick IDOK\nwindow 205\nclose\nwindow 5464\nclose\n");
  ASSERT_EQ(viewed.exitCode, 0) << viewed.out << viewed.err;
  const auto custom = setup.host(
      {"-c", "QVSDBCONNECT", "-c", "QVSCUSTOMREPORT"},
      setup.loginAnswers() + "window 5735\nclick 5739\nwindow 5481\nclick 4208\nfile \"" + drawing.string() +
          "\"\nclose\nwindow 5735\nclick 5742\nfile \"" + definitions.string() +
          "\"\nclick 5736\nmsgbox ok \"You must save report settings file before you run check.\"\nfile \"" +
          (setup / "out/long.crs").string() + "\"\nwindow 5700\nclick 5763\nfile \"" + checks.string() + "\"\n");
  ASSERT_EQ(custom.exitCode, 0) << custom.out << custom.err;
  // Per workbook: its longest cell's length, whether that cell is the text's beginning as text,
  // and any cell holding a formula.
  const fs::path check = setup / "longest.py";
  nwtest::writeText(check,
                    "import sys, openpyxl\n"
                    "whole = '=1+2 '\n"
                    "while len(whole) < 40000: whole += whole\n"
                    "for name in sys.argv[1:]:\n"
                    "    cells = [c for s in openpyxl.load_workbook(name).worksheets for r in s.iter_rows() for c in r\n"
                    "             if isinstance(c.value, str)]\n"
                    "    longest = max(cells, key=lambda c: len(c.value))\n"
                    "    print(name, len(longest.value), longest.data_type,\n"
                    "          whole.startswith(longest.value) or ('<comment>' + whole).startswith(longest.value))\n"
                    "    for c in cells:\n"
                    "        if c.data_type == 'f': print('formula', name, c.coordinate)\n");
  const auto cells = nwtest::runPython(check, {review.string(), checks.string()});
  ASSERT_EQ(cells.exitCode, 0) << cells.err;
  EXPECT_EQ(cells.out, review.string() + " 32767 s True\n" + checks.string() + " 32767 s True\n");
  std::string whole = "=1+2 ";
  while (whole.size() < 40000) whole += whole;
  EXPECT_NE(nwtest::readText(setup / "out/report.csv").find(whole), std::string::npos);
}

// A drawing named in characters outside the basic plane, which Excel counts twice: the viewer's
// Excel export names its sheet with what fits Excel's 31 units and "...", where the name ran to
// 40 and the workbook was one Excel refuses.
TEST(ReportCells, ASheetNamedAfterADrawingFitsExcelsLengthInUtf16Units) {
  const nwtest::DefaultSetup setup;
  std::string faces;
  for (int i = 0; i < 20; ++i) faces += "\xF0\x9F\x98\x80";  // U+1F600
  const fs::path drawing = setup / ("in/" + faces + ".dxf");
  fs::copy_file(nwtest::corpusDir() / "colors.dxf", drawing);
  ASSERT_EQ(demoreport::ReportOver(setup, {drawing}).exitCode, 0);
  const fs::path review = setup / "out/review.xlsx";
  const auto viewed = setup.host({setup.corpusCopy("text.dxf").string(), "-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT"},
                                 setup.loginAnswers() + "window 5464\nclick 5465\nmenu \"Open Output File...\"\nfile \"" +
                                     (setup / "out/report.ccr").string() + "\"\nwindow 205\nclick 5383\nwindow 238\nclick 5173\nfile \"" +
                                     review.string() + "\"\nclick IDOK\nwindow 205\nclose\nwindow 5464\nclose\n");
  ASSERT_EQ(viewed.exitCode, 0) << viewed.out << viewed.err;
  const auto names = nwtest::runProgram(
      "/usr/bin/python3", {"-c",
                           "import sys, openpyxl\n"
                           "for name in openpyxl.load_workbook(sys.argv[1]).sheetnames:\n"
                           "    print(len(name.encode('utf-16-le')) // 2, name.encode('unicode_escape').decode())\n",
                           review.string()});
  ASSERT_EQ(names.exitCode, 0) << names.err;
  std::string shortened;
  for (int i = 0; i < 14; ++i) shortened += "\\U0001f600";
  EXPECT_EQ(names.out, "14 Report Details\n31 " + shortened + "...\n");
}

}  // namespace
