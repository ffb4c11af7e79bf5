// The report viewer's HTML and Excel exports of one run beside its comma-separated text report, driven through
// nwhost from the default set-up (the workbook read with openpyxl, the page and the CSV parsed):
// a layout without elements, where nothing fails, conforms at 100 % in every overview as in the
// text report, and a drawing that could not be checked leaves no empty sheet in the workbook (the
// summary sheet lists it). The overall statistics of checked drawings without elements conform at
// 100 % as the text report's total and the batch certification summary's average do; a run that
// checked no drawing has no figure, 0, in all three.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/host/demoreport.h"
#include "tests/support/defaultsetup.h"

namespace {

namespace fs = std::filesystem;

TEST(ReportOverviewsE2E, AnEmptyLayoutConformsAsInTheCsvAndAnUncheckedDrawingGetsNoEmptySheet) {
  const nwtest::DefaultSetup setup;
  // Nothing in the model, one line in the paper layout.
  const fs::path drawing = setup / "in/bare.dxf", gone = setup / "in/gone.dxf";
  const auto made = nwtest::runProgram("/usr/bin/python3",
                                       {"-c",
                                        "import sys, ezdxf\n"
                                        "doc = ezdxf.new('R2010')\n"
                                        "doc.layouts.get('Layout1').add_line((0, 0), (1, 1))\n"
                                        "doc.saveas(sys.argv[1])\n",
                                        drawing.string()});
  ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
  const auto run = demoreport::ReportOver(setup, {drawing, gone});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;

  const fs::path html = setup / "out/review.html", book = setup / "out/review.xlsx";
  const std::string viewer = setup.loginAnswers() + "window 5464\nclick 5465\nmenu \"Open Output File...\"\nfile \"" +
                             (setup / "out/report.ccr").string() + "\"\nwindow 205\n";
  const auto exported = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT"},
                                   viewer + "click 5382\nfile \"" + html.string() +
                                       "\"\nclick 5383\nwindow 238\nclick 5173\nfile \"" + book.string() +
                                       "\"\nclick IDOK\n");
  ASSERT_EQ(exported.exitCode, 0) << exported.out << exported.err;
  // The comma-separated text report of the same specification, with its layouts' overview.
  const auto text = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORT\n" + (setup / "out/report.rpt").string()},
                               setup.loginAnswers());
  ASSERT_EQ(text.exitCode, 0) << text.out << text.err;

  // Each overview's (layout, percent) pairs of the drawing, and the workbook's sheet names.
  const fs::path check = setup / "overviews.py";
  nwtest::writeText(check,
                    "import csv, sys, openpyxl\n"
                    "from html.parser import HTMLParser\n"
                    "csv_rows = list(csv.reader(open(sys.argv[1], newline='', encoding='utf-8')))\n"
                    "class Rows(HTMLParser):\n"
                    "    rows, row = [], None\n"
                    "    def handle_starttag(self, tag, attrs):\n"
                    "        if tag == 'tr': self.row = []; self.rows.append(self.row)\n"
                    "    def handle_data(self, data):\n"
                    "        if self.row is not None and data.strip(): self.row.append(data.strip())\n"
                    "page = Rows(); page.feed(open(sys.argv[2], encoding='utf-8').read())\n"
                    "book = openpyxl.load_workbook(sys.argv[3])\n"
                    "print('sheets', [s.title for s in book.worksheets])\n"
                    "def layouts(rows):\n"
                    "    return sorted({(r[0], r[3].strip(' %')) for r in rows if len(r) > 3 and r[0] in ('Model', 'Layout1') and r[3]})\n"
                    "print('csv', layouts(csv_rows))\n"
                    "print('html', layouts(page.rows))\n"
                    "sheet = book['bare'] if 'bare' in book.sheetnames else book.worksheets[1]\n"
                    "print('excel', layouts([[str(c.value or '') for c in r] for r in sheet.iter_rows()]))\n");
  const auto checked = nwtest::runPython(check, {(setup / "out/report.csv").string(), html.string(), book.string()});
  ASSERT_EQ(checked.exitCode, 0) << checked.out << checked.err;
  const std::string expected = "[('Layout1', '100.00'), ('Model', '100.00')]";
  EXPECT_NE(checked.out.find("csv " + expected), std::string::npos) << checked.out;
  EXPECT_NE(checked.out.find("html " + expected), std::string::npos) << checked.out;
  EXPECT_NE(checked.out.find("excel " + expected), std::string::npos) << checked.out;
  EXPECT_NE(checked.out.find("sheets ['Report Details', 'bare']\n"), std::string::npos) << checked.out;
}

TEST(ReportOverviewsE2E, OverallStatisticsOfCheckedDrawingsWithoutElementsConformAsInTheCsv) {
  struct Case {
    const char* name;
    bool made;  // false: the drawing is not there, so nothing is checked
    const char* percent;
    const char* average;  // the batch certification summary's, a whole number in five characters
  };
  for (const Case& c : {Case{"empty", true, "100.00", "  100"}, Case{"gone", false, " 0.00", "    0"}}) {
    SCOPED_TRACE(c.name);
    const nwtest::DefaultSetup setup;
    const fs::path drawing = setup / (std::string("in/") + c.name + ".dxf");
    if (c.made) {
      const auto made = nwtest::runProgram(
          "/usr/bin/python3", {"-c", "import sys, ezdxf\nezdxf.new('R2010').saveas(sys.argv[1])\n", drawing.string()});
      ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
    }
    const auto run = demoreport::ReportOver(setup, {drawing});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const fs::path book = setup / "out/statistics.xlsx", transcript = setup / "out/transcript.txt";
    const auto shown = setup.host(
        {"--transcript", transcript.string(), "-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT"},
        setup.loginAnswers() + "window 5464\nclick 5465\nmenu \"Open Output File...\"\nfile \"" +
            (setup / "out/report.ccr").string() +
            "\"\nwindow 205\nclick 5380\nmenu \"Display overall statistics\"\nwindow 4340\nclick 4344\nfile \"" +
            book.string() + "\"\nclose\nwindow 205\nclick 5380\nmenu \"Display batch certify info\"\nwindow 5249\n"
                            "click 5251\nmsgbox ok \"Average conformance\"\nclose\n");
    ASSERT_EQ(shown.exitCode, 0) << shown.out << shown.err;
    // The transcript writes the summary's tabs and line ends escaped.
    const std::string summary = nwtest::readText(transcript);
    EXPECT_NE(summary.find(std::string(R"(Total conformed\t\t\t)") + c.percent + R"(%\r\n)"), std::string::npos) << summary;
    EXPECT_NE(summary.find(std::string("Average conformance to standard ") + c.average + R"(%\r\n)"), std::string::npos)
        << summary;

    const fs::path check = setup / "statistics.py";
    nwtest::writeText(check,
                      "import sys, openpyxl\n"
                      "sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                      "print('total', repr(sheet['B7'].value), repr(sheet['C7'].value))\n");
    const auto checked = nwtest::runPython(check, {book.string()});
    ASSERT_EQ(checked.exitCode, 0) << checked.out << checked.err;
    const std::string trimmed = std::string(c.percent).substr(c.percent[0] == ' ' ? 1 : 0);
    EXPECT_NE(checked.out.find("total 'Total conformed %' '" + trimmed + "'"), std::string::npos) << checked.out;
    // The text report's total row of the same run gives the same figure.
    const auto text = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORT\n" + (setup / "out/report.rpt").string()},
                                 setup.loginAnswers());
    ASSERT_EQ(text.exitCode, 0) << text.out << text.err;
    const auto total = nwtest::runProgram(
        "/usr/bin/python3",
        {"-c",
         "import csv, sys\nprint([r[4] for r in csv.reader(open(sys.argv[1], newline='')) if r and r[0] == 'SUMMARY'])\n",
         (setup / "out/report.csv").string()});
    EXPECT_NE(total.out.find(std::string("['") + c.percent + "%']"), std::string::npos) << total.out << total.err;
  }
}

}  // namespace
