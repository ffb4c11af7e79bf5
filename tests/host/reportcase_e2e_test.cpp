// Drawings of a report whose paths differ only in case, driven through nwhost from the default
// set-up. On this platform in/colors.dxf and in/Colors.dxf can be two drawings: each is then an
// entry of its own, scanned, reported in the CSV summary, the result file and the viewer, kept by
// a save of the report's settings and added by the report files dialog. A spelling that reaches
// the same file as one listed (no file of its own) and a path listed twice stay one entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/defaultsetup.h"

namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A report specification as a user keeps it, listing `drawings` in this order.
void WriteReport(const nwtest::DefaultSetup& setup, const fs::path& rpt, const std::vector<fs::path>& drawings) {
  std::string files;
  for (const fs::path& drawing : drawings) files += "    <file path=\"" + drawing.string() + "\"/>\n";
  nwtest::writeText(rpt, "<?xml version=\"1.0\"?>\n<normwright-report>\n  <version>7.7</version>\n  <standard>\n"
                         "    <branding useForStandard=\"no\" skipIfNotPresent=\"no\"/>\n"
                         "    <database type=\"name\">Standards</database>\n"
                         "    <feature-tables><table name=\"Demo\"/></feature-tables>\n  </standard>\n  <files>\n" +
                             files + "  </files>\n  <results>\n    <summaryfile>" + (setup / "out/report.csv").string() +
                             "</summaryfile>\n    <conform-statistics/>\n  </results>\n"
                             "  <ScanType codes=\"0,1\"/>\n</normwright-report>\n");
}

// The paths a report specification lists, in their order.
std::vector<std::string> ListedFiles(const fs::path& rpt) {
  const std::string text = Contents(rpt);
  std::vector<std::string> listed;
  const std::string open = "<file path=\"";
  for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
    const std::size_t start = at + open.size();
    listed.push_back(text.substr(start, text.find('"', start) - start));
  }
  return listed;
}

// The CSV summary's figures of each drawing (a line's cells after the first, by its first).
std::map<std::string, std::string> SummaryLines(const nwtest::DefaultSetup& setup) {
  std::map<std::string, std::string> lines;
  std::ifstream csv(setup / "out/report.csv");
  const std::string in = (setup / "in").string();
  for (std::string line; std::getline(csv, line);)
    if (line.starts_with(in)) lines[line.substr(0, line.find(','))] = line.substr(line.find(','));
  return lines;
}

// Whether the result file holds `path` (its texts are UTF-16 at either byte alignment).
bool ResultFileHolds(const nwtest::DefaultSetup& setup, const std::string& path) {
  std::string wide;
  for (char c : path) wide += std::string{c, '\0'};
  return Contents(setup / "out/report.ccr").find(wide) != std::string::npos;
}

struct Drawings {
  fs::path lower, upper, shout;  // in/colors.dxf, in/Colors.dxf, in/COLORS.dxf
};

Drawings Names(const nwtest::DefaultSetup& setup) {
  return {setup / "in/colors.dxf", setup / "in/Colors.dxf", setup / "in/COLORS.dxf"};
}

// in/colors.dxf, and with `twoFiles` a second, different drawing as in/Colors.dxf.
Drawings Make(const nwtest::DefaultSetup& setup, bool twoFiles) {
  const Drawings names = Names(setup);
  EXPECT_EQ(setup.corpusCopy("colors.dxf"), names.lower);
  if (twoFiles) fs::rename(setup.corpusCopy("text.dxf"), names.upper);
  return names;
}

TEST(ReportCaseE2E, ASilentRunScansAndReportsEachDrawingItsSpellingNames) {
  struct Case {
    const char* name;
    bool twoFiles;
    bool lowerOpen;  // in/colors.dxf is open in the session that runs the report
    std::vector<fs::path> (*listed)(const Drawings&);
    std::vector<fs::path> (*reported)(const Drawings&);
  };
  const std::vector<Case> cases = {
      {"two drawings whose names differ only in case", true, false,
       [](const Drawings& d) { return std::vector{d.lower, d.upper}; },
       [](const Drawings& d) { return std::vector{d.lower, d.upper}; }},
      {"the same, one of them open", true, true, [](const Drawings& d) { return std::vector{d.upper, d.lower}; },
       [](const Drawings& d) { return std::vector{d.lower, d.upper}; }},
      {"a second spelling with no file of its own", false, false,
       [](const Drawings& d) { return std::vector{d.lower, d.upper}; },
       [](const Drawings& d) { return std::vector{d.lower}; }},
      {"one path listed twice", true, false, [](const Drawings& d) { return std::vector{d.upper, d.upper}; },
       [](const Drawings& d) { return std::vector{d.upper}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const nwtest::DefaultSetup setup;
    const Drawings drawings = Make(setup, c.twoFiles);
    const fs::path rpt = setup / "out/report.rpt";
    WriteReport(setup, rpt, c.listed(drawings));
    std::vector<std::string> args = {"-c", "QVSDBCONNECT", "-c", "QVSREPORTEXECSILENT\n" + rpt.string()};
    if (c.lowerOpen) args.insert(args.begin(), drawings.lower.string());
    const auto run = setup.host(args, setup.loginAnswers());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const std::map<std::string, std::string> lines = SummaryLines(setup);
    std::set<std::string> reported, expected;
    for (const auto& [drawing, unused] : lines) reported.insert(drawing);
    for (const fs::path& drawing : c.reported(drawings)) expected.insert(drawing.string());
    EXPECT_EQ(reported, expected);
    // Each drawing is reported from its own file, not from an open drawing of the other spelling.
    if (c.twoFiles && lines.size() == 2) {
      EXPECT_NE(lines.begin()->second, std::next(lines.begin())->second);
    }
    for (const fs::path& drawing : c.reported(drawings)) EXPECT_TRUE(ResultFileHolds(setup, drawing.string())) << drawing;

    // The viewer, reading the result file, shows every drawing reported.
    const fs::path html = setup / "out/review.html";
    const auto viewed = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT"},
                                   setup.loginAnswers() + "window 5464\nclick 5465\nmenu \"Open Output File...\"\nfile \"" +
                                       (setup / "out/report.ccr").string() + "\"\nwindow 205\nclick 5382\nfile \"" +
                                       html.string() + "\"\n");
    ASSERT_EQ(viewed.exitCode, 0) << viewed.out << viewed.err;
    const std::string shown = Contents(html);
    for (const fs::path& drawing : c.reported(drawings))
      EXPECT_NE(shown.find(drawing.string()), std::string::npos) << drawing;
  }
}

// The report settings window keeps the list as read, and its files dialog adds a drawing whose
// name differs from a listed one only in case, but not a path already listed nor a spelling
// that reaches a listed drawing. The saved list reads in the order it always had.
TEST(ReportCaseE2E, SavingTheSettingsKeepsAndTheFilesDialogAddsEachDrawingOfItsOwn) {
  struct Case {
    const char* name;
    bool twoFiles;
    std::vector<fs::path> (*listed)(const Drawings&);
    std::vector<fs::path> (*added)(const Drawings&);
    std::vector<fs::path> (*saved)(const Drawings&);
  };
  const auto none = [](const Drawings&) { return std::vector<fs::path>{}; };
  const std::vector<Case> cases = {
      {"settings saved over two drawings whose names differ only in case", true,
       [](const Drawings& d) { return std::vector{d.upper, d.lower}; }, none,
       [](const Drawings& d) { return std::vector{d.upper, d.lower}; }},
      {"the files dialog adds the second drawing", true, [](const Drawings& d) { return std::vector{d.lower}; },
       [](const Drawings& d) { return std::vector{d.upper, d.lower}; },
       [](const Drawings& d) { return std::vector{d.upper, d.lower}; }},
      {"the files dialog adds no spelling without a file of its own", false,
       [](const Drawings& d) { return std::vector{d.lower}; },
       [](const Drawings& d) { return std::vector{d.shout}; },
       [](const Drawings& d) { return std::vector{d.lower}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const nwtest::DefaultSetup setup;
    const Drawings drawings = Make(setup, c.twoFiles);
    const fs::path rpt = setup / "out/weekly.rpt";
    WriteReport(setup, rpt, c.listed(drawings));
    std::string adding;
    for (const fs::path& drawing : c.added(drawings)) adding += "click 4208\nfile \"" + drawing.string() + "\"\n";
    if (!adding.empty()) adding = "click 5480\n" + adding + "close\nwindow 5464\n";
    // Choosing the drawing's branding is an edit, so Save writes the file.
    const auto saved = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT"},
                                  setup.loginAnswers("admin") + "window 5464\nselect 4162 \"Open...\"\nfile \"" +
                                      rpt.string() + "\"\n" + adding + "check 4148\nclick 4179\nclose\n");
    ASSERT_EQ(saved.exitCode, 0) << saved.out << saved.err;
    std::vector<std::string> expected;
    for (const fs::path& drawing : c.saved(drawings)) expected.push_back(drawing.string());
    EXPECT_EQ(ListedFiles(rpt), expected) << Contents(rpt);
    EXPECT_NE(Contents(rpt).find("useForStandard=\"yes\""), std::string::npos);
  }
}

// Two report files whose names differ only in case, each listing its own drawing, are both
// opened in the report settings window; the second one edited and saved takes the edit, and the
// first stays byte for byte as it was.
TEST(ReportCaseE2E, TwoReportFilesWhoseNamesDifferOnlyInCaseAreEachOpenAndSaved) {
  const nwtest::DefaultSetup setup;
  const Drawings drawings = Make(setup, true);
  const fs::path lower = setup / "out/weekly.rpt", upper = setup / "out/Weekly.rpt";
  WriteReport(setup, lower, {drawings.lower});
  WriteReport(setup, upper, {drawings.upper});
  const std::string before = Contents(lower);
  const auto open = [](const fs::path& rpt) { return "select 4162 \"Open...\"\nfile \"" + rpt.string() + "\"\n"; };
  const auto saved = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT"},
                                setup.loginAnswers("admin") + "window 5464\n" + open(lower) + open(upper) +
                                    "check 4148\nclick 4179\nclose\n");
  ASSERT_EQ(saved.exitCode, 0) << saved.out << saved.err;
  EXPECT_EQ(ListedFiles(upper), std::vector<std::string>{drawings.upper.string()}) << Contents(upper);
  EXPECT_NE(Contents(upper).find("useForStandard=\"yes\""), std::string::npos) << Contents(upper);
  EXPECT_EQ(Contents(lower), before);
}

}  // namespace
