// From the report viewer into the windows of other subsystems, driven through nwhost from the
// default set-up: the demo user runs a report over a drawing, opens its result in the viewer
// and double-clicks a faulty element, which opens the object display of interactive conform at
// that element (the service the plug-in core installs for the reports at start-up). The list of
// faulty elements shows each error's handle, point and description, group by group. A double
// click into a drawing that cannot be opened names it and fails the run. Closing the viewer gives
// the focus back to the settings window's Run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/host/demoreport.h"
#include "tests/support/defaultsetup.h"

namespace {

namespace fs = std::filesystem;

// The viewer opened from the report settings (Options, "Open Output File...") on the report's
// result, at its Model tab, which lists the layout's faulty elements.
std::string ModelTabOfTheResult(const nwtest::DefaultSetup& setup) {
  return setup.loginAnswers() + "window 5464\nclick 5465\nmenu \"Open Output File...\"\nfile \"" +
         (setup / "out/report.ccr").string() + "\"\nwindow 205\nselect 4235 \"Model\"\n";
}

TEST(ReportViewerE2E, ADoubleClickedElementOpensTheObjectDisplayAtIt) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = demoreport::FormulaNamesDrawing(setup);
  const auto run = demoreport::ReportOverFormulaNames(setup);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  ASSERT_TRUE(fs::exists(setup / "out/report.ccr"));

  // A double click on the second faulty element opens the object display.
  const std::string answers = ModelTabOfTheResult(setup) + "dblclick 4188 1\nwindow 4338\nshow\nclose\n";
  const auto viewed = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT"}, answers);
  ASSERT_EQ(viewed.exitCode, 0) << viewed.out << viewed.err;
  const std::size_t shown = viewed.out.find("window 4338 \"Display ACAD object(s)\"");
  ASSERT_NE(shown, std::string::npos) << viewed.out;
  const std::string display = viewed.out.substr(shown);
  EXPECT_NE(display.find("\"File : formulas.dxf\""), std::string::npos) << display;
  EXPECT_NE(display.find("Handle:36\\r\\nType:AcDbBlockReference"), std::string::npos) << "at the double-clicked element\n" << display;
  EXPECT_NE(display.find("tab \"Model (2)\""), std::string::npos) << "with both faulty elements of the layout\n" << display;
}

// The viewer's summaries after the result is opened again over itself ("Open new report...",
// twice) and after a step to another drawing and back: each shows the text and formats it showed
// first, instead of piling the formats of every earlier summary over the new text.
TEST(ReportViewerE2E, SummariesShownAgainKeepOnlyTheirOwnFormats) {
  const nwtest::DefaultSetup setup;
  const fs::path formulas = demoreport::FormulaNamesDrawing(setup);
  ASSERT_EQ(nwtest::runPython(nwtest::sourceDir() / "tests/checks/hostile_names_dxf.py", {formulas.string()}).exitCode, 0);
  const auto run = demoreport::ReportOver(setup, {setup.corpusCopy("colors.dxf"), formulas});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::string reopen =
      "click 5380\nmenu \"Open new report...\"\nfile \"" + (setup / "out/report.ccr").string() + "\"\nwindow 205\n";
  const auto viewed = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT"},
                                 setup.loginAnswers() + "window 5464\nclick 5465\nmenu \"Open Output File...\"\nfile \"" +
                                     (setup / "out/report.ccr").string() + "\"\nwindow 205\nshow\n" + reopen + reopen +
                                     "show\nselect 4176 1\nselect 4176 0\nshow\n");
  ASSERT_EQ(viewed.exitCode, 0) << viewed.out << viewed.err;
  // The two summaries as each show lists them: text, then one line per format run.
  const auto summaries = [](const std::string& shown) {
    const std::size_t from = shown.find("  4236 "), to = shown.find("  - Static \"FILE OVERVIEW\"");
    std::string text = shown.substr(from, to - from);
    for (std::size_t at; (at = text.find("  4176 ")) != std::string::npos;) text.erase(at, text.find("  4237 ", at) - at);
    return text;
  };
  std::vector<std::string> shows;
  for (std::size_t at = viewed.out.find("window 205 "); at != std::string::npos; at = viewed.out.find("window 205 ", at + 1))
    shows.push_back(summaries(viewed.out.substr(at)));
  ASSERT_EQ(shows.size(), 3u) << viewed.out;
  EXPECT_NE(shows[0].find("run "), std::string::npos) << shows[0];
  EXPECT_EQ(shows[1], shows[0]);
  EXPECT_EQ(shows[2], shows[0]);
}

// The object display over a drawing changed since the report: the faulty element of handle 36 was
// erased. "Next" onto it says the element cannot be shown and leaves no description of the
// element shown before, whose handle would pass for the gone one's; "First" shows that one again.
TEST(ReportViewerE2E, TheObjectDisplayOfAnElementErasedSinceTheReportShowsNoOtherElement) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = demoreport::FormulaNamesDrawing(setup);
  const auto run = demoreport::ReportOverFormulaNames(setup);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const fs::path script = setup / "erase.py";
  nwtest::writeText(script, "import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\n"
                            "doc.modelspace().delete_entity(doc.entitydb['36'])\ndoc.saveas(sys.argv[1])\n");
  const auto erased = nwtest::runPython(script, {drawing.string()});
  ASSERT_EQ(erased.exitCode, 0) << erased.out << erased.err;

  const std::string answers = ModelTabOfTheResult(setup) + "dblclick 4188 0\nwindow 4338\nshow\nclick 4\n"
                              "msgbox ok \"Can not open entity for zooming !!!\"\nwindow 4338\nshow\nclick 3\n"
                              "show\nclose\n";
  const auto viewed = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT"}, answers);
  ASSERT_EQ(viewed.exitCode, 0) << viewed.out << viewed.err;
  std::vector<std::string> descriptions;
  for (std::size_t at = viewed.out.find("4519 Edit \""); at != std::string::npos;
       at = viewed.out.find("4519 Edit \"", at + 1)) {
    const std::size_t begin = at + std::string("4519 Edit \"").size();
    descriptions.push_back(viewed.out.substr(begin, viewed.out.find('"', begin) - begin));
  }
  ASSERT_EQ(descriptions.size(), 3u) << viewed.out;
  EXPECT_TRUE(descriptions[0].starts_with("Handle:")) << descriptions[0];
  EXPECT_EQ(descriptions[1], "") << "after Next onto the erased element";
  EXPECT_EQ(descriptions[2], descriptions[0]) << "after First";
}

// The faulty elements as the viewer lists them (tests/checks/error_rows_dxf.py): each group's
// together in the order of the groups, each with its handle (past 32 bits too), its point and
// its description, which names the layer as its record spells it, however the entity spells it;
// a name longer than a record holds is cut where the record cuts it.
TEST(ReportViewerE2E, TheFaultyElementsListTheirHandlesPointsAndDescriptionsGroupByGroup) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup / "in/rows.dxf";
  const auto made = nwtest::runPython(nwtest::sourceDir() / "tests/checks/error_rows_dxf.py", {drawing.string()});
  ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
  const auto run = demoreport::ReportOver(setup, {drawing});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;

  const auto viewed = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT"},
                                 ModelTabOfTheResult(setup) + "show\n");
  ASSERT_EQ(viewed.exitCode, 0) << viewed.out << viewed.err;
  const std::size_t list = viewed.out.find("4188 SysListView32 5 rows");
  ASSERT_NE(list, std::string::npos) << viewed.out;
  const std::string rows = viewed.out.substr(list);
  const std::string longLayer = "L" + std::string(254, 'x');
  const std::string expected[] = {
      R"row(0 "1" | "35" | "(0.000, 0.000)" | "Acad Type:AcDbLine;Line;Object type: Linear, Layer: Walls,Color: 3, Weight: ByLayer, Style: BYLAYER")row",
      R"row(1 "2" | "37" | "(2.000, 0.000)" | "Acad Type:AcDbLine;Line;Object type: Linear, Layer: Walls,Color: 3, Weight: ByLayer, Style: BYLAYER")row",
      R"row(2 "3" | "36" | "(5.000, 5.000)" | "Acad Type:AcDbCircle;Arc;Object type: Linear, Layer: )row" + longLayer +
          R"row(,Color: ByLayer, Weight: ByLayer, Style: BYLAYER")row",
      R"row(3 "4" | "100000000" | "(7.500, 8.250)" | "Acad Type:AcDbBlockReference;Cell;Object type: Block, Layer: Walls,Block Name: DoorColor: ByLayer, Weight: ByLayer, Style: BYLAYER")row",
      R"row(4 "5" | "100000004" | "(4.000, 4.000)" | "Acad Type:AcDbText;Text;Object type: Text, Layer: Walls,Color: ByLayer, Weight: ByLayer, Style: BYLAYER")row"};
  std::size_t at = 0;
  for (const std::string& row : expected) {
    at = rows.find(row, at);
    ASSERT_NE(at, std::string::npos) << row << "\nin order in\n" << rows.substr(0, 3000);
  }
}

// The quick check's groups stay its own: a report run after it in the same session writes the
// same result as a run alone (the archive's size; its dates differ from run to run).
TEST(ReportViewerE2E, AQuickCheckBeforeTheReportAddsNothingToItsResult) {
  const nwtest::DefaultSetup setup;
  const fs::path result = setup / "out/report.ccr";
  ASSERT_EQ(demoreport::ReportOverFormulaNames(setup).exitCode, 0);
  const auto alone = fs::file_size(result);
  fs::remove(result);
  const auto after = demoreport::ReportOverFormulaNames(
      setup, {demoreport::FormulaNamesDrawing(setup).string(), "-c", "QVSQUICKCHECK"}, "window 4337\nclick IDOK\n");
  ASSERT_EQ(after.exitCode, 0) << after.out << after.err;
  EXPECT_NE(after.out.find("conforming feature"), std::string::npos) << "the quick check ran first\n" << after.out;
  EXPECT_EQ(fs::file_size(result), alone);
}

// The HTML export's percentage counts the global settings errors as failed items besides the
// entities, so its heading says so rather than reusing the viewer's "Conformed Percent" for another
// figure; the Total row carries the same figure over all files.
TEST(ReportViewerE2E, TheHtmlExportNamesItsPercentAndGivesItForTheTotal) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = demoreport::FormulaNamesDrawing(setup);
  const auto run = demoreport::ReportOverFormulaNames(setup);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const fs::path html = setup / "out/review.html";
  const std::string answers = setup.loginAnswers() + "window 5464\nclick 5465\nmenu \"Open Output File...\"\nfile \"" +
                              (setup / "out/report.ccr").string() + "\"\nwindow 205\nclick 5382\nfile \"" +
                              html.string() + "\"\n";
  const auto exported = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT"}, answers);
  ASSERT_EQ(exported.exitCode, 0) << exported.out << exported.err;
  std::ifstream in(html, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  ASSERT_FALSE(text.empty());
  const std::size_t review = text.find("<h2>Report Review</h2>");
  ASSERT_NE(review, std::string::npos) << text;
  const std::string table = text.substr(review, text.find("</table>", review) - review);
  EXPECT_EQ(table.find(">Conformed Percent<"), std::string::npos) << table;
  EXPECT_NE(table.find(">Conformed Percent of Entities, Settings and Checks<"), std::string::npos) << table;
  const std::size_t file = text.find("<b>Conformed Percent of Entities, Settings and Checks</b>", review);
  EXPECT_NE(file, std::string::npos) << "the file section names its figure alike";
  // The row of the only file and the Total row give one figure.
  const std::size_t total = table.find(">Total<");
  ASSERT_NE(total, std::string::npos) << table;
  const std::size_t percentEnd = table.rfind("%</td>", total);
  ASSERT_NE(percentEnd, std::string::npos) << table;
  const std::size_t percentStart = table.rfind('>', percentEnd) + 1;
  std::string figure = table.substr(percentStart, percentEnd - percentStart + 1);
  figure.erase(0, figure.find_first_not_of(' '));
  EXPECT_NE(table.find(figure + "</td>", total), std::string::npos) << figure << "\n" << table;
}

// Two drawings of one name in two folders: in the HTML export each review link leads to the
// section of its own drawing, instead of both sections sharing one id and both links leading to
// the first.
TEST(ReportViewerE2E, TheHtmlReviewLinksEachDrawingToItsOwnSection) {
  const nwtest::DefaultSetup setup;
  std::vector<fs::path> drawings;
  for (const char* folder : {"in/north", "in/south"}) {
    fs::create_directories(setup / folder);
    drawings.push_back(setup / folder / "plan.dxf");
    fs::copy_file(setup.corpusCopy("colors.dxf"), drawings.back());
  }
  const auto run = demoreport::ReportOver(setup, drawings);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const fs::path html = setup / "out/review.html";
  const std::string open = "window 5464\nclick 5465\nmenu \"Open Output File...\"\nfile \"";
  const auto exported = setup.host({drawings[0].string(), "-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT"},
                                   setup.loginAnswers() + open + (setup / "out/report.ccr").string() +
                                       "\"\nwindow 205\nclick 5382\nfile \"" + html.string() + "\"\n");
  ASSERT_EQ(exported.exitCode, 0) << exported.out << exported.err;
  // Each link's target, and the "Full file name" of the section holding that id.
  const fs::path check = setup / "links.py";
  nwtest::writeText(check, R"py(import re, sys
from html.parser import HTMLParser
class Page(HTMLParser):
    ids, links, section, cells = {}, [], None, []
    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == 'div' and a.get('id'):
            self.section = a['id']; self.ids.setdefault(self.section, []); self.cells = []
        m = re.search(r"getElementById\('(.*?)'\)", a.get('href') or '')
        if tag == 'a' and m:
            self.links.append(re.sub(r'\\u([0-9A-F]{4})', lambda u: chr(int(u.group(1), 16)), m.group(1)))
    def handle_data(self, data):
        if self.section is None or not data.strip(): return
        if self.cells[-1:] == ['Full file name']: self.ids[self.section].append(data.strip())
        self.cells.append(data.strip())
page = Page(); page.feed(open(sys.argv[1], encoding='utf-8').read())
for link in page.links: print('link', page.ids.get(link))
)py");
  const auto links = nwtest::runPython(check, {html.string()});
  ASSERT_EQ(links.exitCode, 0) << links.out << links.err;
  for (const fs::path& drawing : drawings)
    EXPECT_NE(links.out.find("link ['" + drawing.string() + "']\n"), std::string::npos) << links.out;
}

// A drawing whose name is not UTF-8 is reported under its own bytes: the CSV summary and the
// HTML export from the viewer show the name escaped ("\xff"), never U+FFFD, and the result file
// keeps the bytes, so the viewer's export, read from it, names the drawing alike.
TEST(ReportViewerE2E, ANameThatIsNotUtf8IsShownEscapedInTheCsvAndHtml) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup / "in/\xff\xfe\x80name.dxf";
  fs::create_directories(drawing.parent_path());
  fs::copy_file(nwtest::corpusDir() / "colors.dxf", drawing);
  const auto run = demoreport::ReportOver(setup, {drawing});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const fs::path html = setup / "out/review.html";
  const std::string answers = setup.loginAnswers() + "window 5464\nclick 5465\nmenu \"Open Output File...\"\nfile \"" +
                              (setup / "out/report.ccr").string() + "\"\nwindow 205\nclick 5382\nfile \"" +
                              html.string() + "\"\n";
  const auto exported =
      setup.host({setup.corpusCopy("colors.dxf").string(), "-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT"}, answers);
  ASSERT_EQ(exported.exitCode, 0) << exported.out << exported.err;

  const fs::path check = setup / "names.py";
  nwtest::writeText(check,
                    "import csv, sys\n"
                    "from html.parser import HTMLParser\n"
                    "shown = sys.argv[3]\n"
                    "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                    "    rows = list(csv.reader(f))\n"
                    "assert '\\ufffd' not in str(rows), rows\n"
                    "assert any(r and r[0] == sys.argv[4] for r in rows), rows\n"
                    "class Texts(HTMLParser):\n"
                    "    texts = []\n"
                    "    def handle_data(self, data): self.texts.append(data)\n"
                    "page = open(sys.argv[2], encoding='utf-8').read()\n"
                    "assert '\\ufffd' not in page, page[page.find('\\ufffd') - 300:page.find('\\ufffd') + 100]\n"
                    "parser = Texts(); parser.feed(page)\n"
                    "assert shown in parser.texts, [t for t in parser.texts if 'name.dxf' in t]\n"
                    "assert sys.argv[4] in parser.texts, [t for t in parser.texts if 'name.dxf' in t]\n");
  const auto checked = nwtest::runPython(check, {(setup / "out/report.csv").string(), html.string(),
                                                 "\\xff\\xfe\\x80name.dxf",
                                                 (setup / "in").string() + "/\\xff\\xfe\\x80name.dxf"});
  EXPECT_EQ(checked.exitCode, 0) << checked.out << checked.err;
}


// A double click in the results of a drawing renamed since the run, on a faulty element of its
// Model tab or on a class of its AutoCAD Statistics: the box names the drawing that cannot be
// opened, no object display opens, and the run fails, instead of the element's double click
// doing nothing at all and the class's box ending as a finished run.
TEST(ReportViewerE2E, ADoubleClickIntoADrawingGoneSinceTheRunNamesItAndFailsTheRun) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const auto run = demoreport::ReportOver(setup, {drawing});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  fs::rename(drawing, setup / "in/renamed.dxf");
  const std::string box = "Can not activate document :" + drawing.string() + ".";
  const fs::path text = setup.corpusCopy("text.dxf");
  for (const char* tab : {"Model", "AutoCAD Statistics"}) {
    SCOPED_TRACE(tab);
    const std::string open = "window 5464\nclick 5465\nmenu \"Open Output File...\"\nfile \"";
    const auto viewed = setup.host({text.string(), "-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT"},
                                   setup.loginAnswers() + open + (setup / "out/report.ccr").string() +
                                       "\"\nwindow 205\nselect 4235 \"" + tab + "\"\ndblclick 4188 0\nmsgbox ok \"" +
                                       box + "\"\nwindow 205\nclose\n");
    EXPECT_EQ(viewed.exitCode, 1) << viewed.out << viewed.err;
    EXPECT_NE(viewed.err.find("nwhost: command \"(idle)\" in text.dxf: " + box), std::string::npos) << viewed.err;
    EXPECT_EQ(viewed.out.find("window 4338"), std::string::npos) << viewed.out;
  }
}

// A result file cut short, opened from the report settings or from the viewer's own Options, is
// refused with the box naming it and the cause, and the run fails: a viewer left showing the
// results before (or none) is not a result read.
TEST(ReportViewerE2E, AResultFileCutShortIsRefusedAndFailsTheRun) {
  const nwtest::DefaultSetup setup;
  const auto run = demoreport::ReportOver(setup, {setup.corpusCopy("colors.dxf")});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::string whole = nwtest::readText(setup / "out/report.ccr");
  const fs::path cut = setup / "out/cut.ccr";
  nwtest::writeText(cut, whole.substr(0, whole.size() / 2));
  const std::string refused = "Cannot read the report results " + cut.string() + ": ";
  const std::string open = setup.loginAnswers() + "window 5464\nclick 5465\nmenu \"Open Output File...\"\nfile \"";
  for (const std::string& steps :
       {open + cut.string() + "\"\nmsgbox ok \"" + refused + "\"\n",
        open + (setup / "out/report.ccr").string() + "\"\nwindow 205\nclick 5380\nmenu \"Open new report...\"\nfile \"" +
            cut.string() + "\"\nmsgbox ok \"" + refused + "\"\nwindow 205\nclose\n"}) {
    const auto viewed =
        setup.host({setup.corpusCopy("colors.dxf").string(), "-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT"}, steps);
    EXPECT_EQ(viewed.exitCode, 1) << viewed.out << viewed.err;
    EXPECT_NE(viewed.err.find(": " + refused), std::string::npos) << viewed.err;
    EXPECT_EQ(viewed.err.find("left unused"), std::string::npos) << viewed.err;
  }
}

// A layout named like one of the viewer's own tabs (any case) is a layout all the same: its tab
// lists the layout's faulty element, not the statistics of that name.
TEST(ReportViewerE2E, ALayoutNamedLikeAFixedTabListsItsOwnFaultyElements) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup / "in/tabnames.dxf";
  const char* layouts[] = {"Blocks", "feature summary", "Open Pline"};
  const auto made = nwtest::runProgram(
      "/usr/bin/python3",
      {"-c",
       "import sys, ezdxf\n"
       "doc = ezdxf.new('R2010')\n"
       "doc.layers.add('Walls')\n"
       "for name in sys.argv[2:]:\n"
       "    doc.layouts.new(name).add_line((0, 0), (1, 1), dxfattribs={'layer': 'Walls', 'color': 3})\n"
       "doc.saveas(sys.argv[1])\n",
       drawing.string(), layouts[0], layouts[1], layouts[2]});
  ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
  ASSERT_EQ(demoreport::ReportOver(setup, {drawing}).exitCode, 0);
  for (const char* layout : layouts) {
    SCOPED_TRACE(layout);
    const std::string answers = setup.loginAnswers() + "window 5464\nclick 5465\nmenu \"Open Output File...\"\nfile \"" +
                                (setup / "out/report.ccr").string() + "\"\nwindow 205\nselect 4235 \"" + layout +
                                "\"\nshow\n";
    const auto viewed = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT"}, answers);
    ASSERT_EQ(viewed.exitCode, 0) << viewed.out << viewed.err;
    const std::size_t list = viewed.out.find("4188 SysListView32 1 rows");
    ASSERT_NE(list, std::string::npos) << viewed.out;
    EXPECT_NE(viewed.out.find("| \"(0.000, 0.000)\" | \"Acad Type:AcDbLine;Line;Object type: Linear, Layer: Walls,", list),
              std::string::npos)
        << viewed.out.substr(list, 600);
  }
}

// A report run from the settings window opens its viewer, a modeless window that takes the focus
// as it shows; closed, it gives the focus back to Run, where the user left it (it was left with
// no control, so the settings window showed none focused).
TEST(ReportViewerE2E, ClosingTheViewerGivesTheFocusBackToRun) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const auto run = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT"},
                              setup.loginAnswers() + "window 5464\nselect 4162 \"New...\"\nfile \"" +
                                  (setup / "out/demo.rpt").string() + "\"\nclick 5480\nclick 4208\nfile \"" +
                                  drawing.string() + "\"\nclose\nwindow 5464\nclick 4181\nwindow 205\nclose\n"
                                  "window 5464\nshow\nclose\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::size_t shown = run.out.rfind("window 5464 ");
  ASSERT_NE(shown, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  4181 Button \"Run\" (focus)", shown), std::string::npos) << run.out.substr(shown);
}

}  // namespace
