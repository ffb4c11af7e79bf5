// The conformance figures the report viewer and its exports show for a drawing one element short
// of conforming (20,000 of 20,001 elements), driven through nwhost from the default set-up: the
// viewer's layout list and file summary, the HTML export, the Excel export (read with openpyxl)
// and the overall statistics with their workbook all cut the figure to two decimals, 99.99, and
// never round it up to 100.00, a level the drawing does not reach; so do the watermark status and
// history of the drawing certified.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/host/certifieddrawing.h"
#include "tests/host/demoreport.h"
#include "tests/support/checkscripts.h"
#include "tests/support/defaultsetup.h"

namespace {

namespace fs = std::filesystem;

TEST(ConformanceFiguresE2E, TheViewerAndItsExportsNeverShowALevelNotReached) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = demoreport::OneElementShortDrawing(setup);
  const auto run = demoreport::ReportOver(setup, {drawing});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  ASSERT_NE(run.out.find("conformance 99.99%"), std::string::npos) << run.out;

  const fs::path html = setup / "out/review.html", book = setup / "out/review.xlsx",
                 statistics = setup / "out/statistics.xlsx", transcript = setup / "out/transcript.txt";
  const auto shown = setup.host(
      {"--transcript", transcript.string(), drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT"},
      setup.loginAnswers() + "window 5464\nclick 5465\nmenu \"Open Output File...\"\nfile \"" +
          (setup / "out/report.ccr").string() + "\"\nwindow 205\nclick 5382\nfile \"" + html.string() +
          "\"\nclick 5383\nwindow 238\nclick 5173\nfile \"" + book.string() +
          "\"\nclick IDOK\nwindow 205\nclick 5380\nmenu \"Display overall statistics\"\nwindow 4340\nclick 4344\n"
          "file \"" + statistics.string() + "\"\nclose\n");
  ASSERT_EQ(shown.exitCode, 0) << shown.out << shown.err;

  // The viewer: the file summary and the layout list (Layout1, without elements, conforms); the
  // overall statistics' summary, as the transcript writes its tabs and line ends.
  const std::string seen = nwtest::readText(transcript);
  EXPECT_EQ(seen.find("20000(100.00%)"), std::string::npos) << seen;
  EXPECT_NE(seen.find("Conformed\t\t20000(99.99%)"), std::string::npos) << seen;
  EXPECT_NE(seen.find(R"(0 "Model" | "20001" | "20000" | "99.99" | "1" | "No")"), std::string::npos) << seen;
  EXPECT_NE(seen.find(R"(1 "Layout1" | "0" | "0" | "100.00" | "0" | "No")"), std::string::npos) << seen;
  EXPECT_NE(seen.find(R"(Total conformed\t\t\t99.99%\r\n)"), std::string::npos) << seen;

  // Each row of the page and of the workbooks that shows a percent, as the user sees it (a ratio
  // in a percent format as Excel shows it).
  const fs::path check = setup / "figures.py";
  nwtest::writeText(check, R"py(import re, sys, openpyxl
from html.parser import HTMLParser
shown = re.compile(r'^ *(99|100)\.\d\d%?$')
class Rows(HTMLParser):
    rows, row = [], None
    def handle_starttag(self, tag, attrs):
        if tag == 'tr': self.row = []; self.rows.append(self.row)
    def handle_data(self, data):
        if self.row is not None and data.strip(): self.row.append(data.strip())
page = Rows(); page.feed(open(sys.argv[1], encoding='utf-8').read())
for row in page.rows:
    if any(shown.match(cell) for cell in row): print('html', row)
for name in sys.argv[2:]:
    for sheet in openpyxl.load_workbook(name).worksheets:
        for row in sheet.iter_rows():
            cells = []
            for c in row:
                v = c.value
                if isinstance(v, float) and c.number_format.endswith('%'): v = format(v * 100, '.2f') + '%'
                if v is not None: cells.append(str(v))
            if any(shown.match(cell) for cell in cells): print('book', cells)
)py");
  const auto checked = nwtest::runPython(check, {html.string(), book.string(), statistics.string()});
  ASSERT_EQ(checked.exitCode, 0) << checked.out << checked.err;
  for (const std::string& row : {
           // The page: the review's row and Total row, the file section, the layout overview.
           std::string("'0', '20001', '20000', '1', '0', 'Ok', '99.99%']"),
           std::string("html ['Total', '0', '20001', '20000', '1', '0', '99.99%']"),
           std::string("html ['Conformed Percent of Entities, Settings and Checks', '99.99%']"),
           std::string("html ['Model', '20001', '20000', '99.99', '1', 'No']"),
           // The workbook: the file's header and its layout overview; the statistics' total.
           std::string("book ['Conformed Percent', '99.99']"),
           std::string("book ['Model', '20001', '20000', '99.99', '1', 'No']"),
           std::string("book ['Total conformed %', '99.99']"),
       })
    EXPECT_NE(checked.out.find(row + "\n"), std::string::npos) << row << "\n" << checked.out;
  EXPECT_EQ(checked.out.find("100.00%"), std::string::npos) << checked.out;
}

// The same drawing certified at a required 99 %: the watermark's status (More Info) and its
// history (the list and an entry's details) show the conformance reached cut to two decimals,
// 99.99 %, beside the 99.00 % required.
TEST(ConformanceFiguresE2E, TheWatermarkHistoryNeverShowsALevelNotReached) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = demoreport::OneElementShortDrawing(setup);
  const auto config = setup / "server/config/AutoCAD.cfg";
  nwtest::writeText(config, nwtest::readText(config) + "_NORMWRIGHT_MIN_WM_ENTITY_CONFORMANCE=99\n");
  const auto certify = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "_watermark Create", "--save-as",
                                   (setup / "out/certified").string()},
                                  setup.loginAnswers("admin") + "window 4003\nclick IDOK\n"
                                  "msgbox ok \"Entity conformance :  99.99% (required  99.00).\"\n"
                                  "prompt \"150,10\"\nprompt \"\"\nprompt \"\"\nprompt \"\"\n");
  ASSERT_EQ(certify.exitCode, 0) << certify.out << certify.err;
  const fs::path certified = setup / "out/certified/plan.dxf", transcript = setup / "out/transcript.txt";
  const auto shown = setup.host({"--transcript", transcript.string(), certified.string(), "-c", "QVSDBCONNECT", "-c",
                                 "_watermark VIew"},
                                setup.loginAnswers("admin") + "pick " + nwtest::WatermarkHandle(certified) +
                                    "\nwindow 221\nclick 5309\nmsgbox ok\nwindow 221\nclick 5310\nwindow 5315\ndblclick 5316 0\n"
                                    "window 4940\nclick IDOK\nwindow 5315\nclose\nwindow 221\nclose\n");
  ASSERT_EQ(shown.exitCode, 0) << shown.out << shown.err;
  const std::string seen = nwtest::readText(transcript);
  EXPECT_EQ(seen.find("100.00%"), std::string::npos) << seen;
  for (const std::string& figure : {
           // More Info's box, as the transcript writes its line ends.
           std::string(R"(Conformance level: 99.99%\r\nCertification level: 99.50%)"),
           // The history's rows (the certification and the verification of the load), an entry's details.
           std::string(R"("20006" | "1" | "99.50%" | "99.99%")"),
           std::string("Conformance Level:99.99%"),
       })
    EXPECT_NE(seen.find(figure), std::string::npos) << figure << "\n" << seen;
}

}  // namespace
