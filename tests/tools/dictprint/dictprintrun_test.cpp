// The dictprint program: exit codes and messages, the page as an HTML parser reads it, the style
// sheet beside it and the symbol previews.
#include <gtest/gtest.h>

#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;

const char kDictionary[] =
    "; Name,Feature Type,Level,Color,RGB,Key-in,Cell Name,Text Scale,\r\n"
    "Road,3,Walls [3],ByLevel(12),,active class primary;,,,\r\n"
    "Door,2,L1,3,00ff00,rc=c:\\lib\\doors.cel;as=2.500;,,,\r\n"
    "Tree,2,L1,3,,as=1;,oak,,\r\n"
    "Label,17,T,1,,,,2.5 x 3.0,\r\n"
    "Area,6,S,1,,active fill on;,,,\r\n";

class DictprintTest : public ::testing::Test {
 protected:
  fs::path program() const { return nwtest::binDir() / "dictprint"; }
  fs::path path(const std::string& name) const { return folder_ / name; }

  // A configuration of the delimiter lines, one dictionary and the given key lines.
  fs::path config(const std::string& keyLines, const std::string& dictionary = "dict.csv",
                  const std::string& name = "cfg") {
    nwtest::writeText(path("dict.csv"), kDictionary);
    const fs::path cfg = path(name);
    nwtest::writeText(cfg, ",\n;\n\"\n1,2\nTable,Edit,user,today,4,5," + path(dictionary).string() + "\n" + keyLines);
    return cfg;
  }
  nwtest::RunResult run(const fs::path& cfg, const std::string& mode) {
    return nwtest::runProgram(program(), {cfg.string(), mode});
  }
  std::string cells(const fs::path& page) {
    const auto result = nwtest::runPython(nwtest::sourceDir() / "tests/tools/dictprint/pagecells.py", {page.string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return result.out;
  }

  nwtest::TempDir folder_;
};

TEST_F(DictprintTest, ExitCodesAndMessages) {
  const fs::path out = path("out.html");
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string message;
  } cases[] = {
      {{path("none").string(), "1"}, 255, "Could not open " + path("none").string() + ". Exit ...\n"},
      {{config("img=x\n", "dict.csv", "noout").string(), "1"}, 255,
       "Html output file not defined in " + path("noout").string() + " \n(should contain out=[file path])\nExiting\n"},
      {{config("out=" + out.string() + "\n", "missing.csv", "nodict").string(), "1"}, 254,
       "Error reading " + path("missing.csv").string() + ". Exit ...\n"},
      {{config("out=" + path("no/such/out.html").string() + "\n", "dict.csv", "nofolder").string(), "1"}, 255,
       "Could not create " + path("no/such/out.html").string() + ": No such file or directory. Exit ...\n"},
      {{config("out=" + out.string() + "\n", "folder.csv", "folderdict").string(), "1"}, 254,
       "Error reading " + path("folder.csv").string() + ". Exit ...\n"},
  };
  fs::create_directory(path("folder.csv"));
  for (const auto& c : cases) {
    const auto result = nwtest::runProgram(program(), c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.message;
    EXPECT_EQ(result.out, c.message);
    EXPECT_FALSE(fs::exists(out)) << c.message;
  }
  // Help and wrong calls print the usage: on stdout with 0, on stderr with 2.
  const struct {
    std::vector<std::string> args;
    int exitCode;
  } calls[] = {{{}, 0}, {{"--help"}, 0}, {{"-h"}, 0}, {{config("out=" + out.string() + "\n").string()}, 2}, {{"-x", "1"}, 2}};
  for (const auto& call : calls) {
    const auto result = nwtest::runProgram(program(), call.args);
    EXPECT_EQ(result.exitCode, call.exitCode) << call.args.size();
    EXPECT_NE((call.exitCode == 0 ? result.out : result.err).find("usage: dictprint CONFIG MODE"), std::string::npos);
    EXPECT_FALSE(fs::exists(out));
  }
  // A malformed dictionary line reads as a configuration that cannot be opened.
  nwtest::writeText(path("bad"), ",\n;\n\"\n1,2\nA,B,C,D,1,f.csv\nout=x.html\n");
  EXPECT_EQ(run(path("bad"), "1").out, "Could not open " + path("bad").string() + ". Exit ...\n");
}

// A page named as one of the dictionaries or as the configuration (under another spelling too)
// is refused before anything is written: the file stays as it was.
TEST_F(DictprintTest, AnOutputThatIsADictionaryOrTheConfigurationIsRefused) {
  struct Case {
    const char* name;
    std::string out;   // the out= line's path
    fs::path kept;     // the file it names
    std::string what;  // how the refusal names it
  };
  const std::vector<Case> cases = {
      {"the dictionary", (folder_ / "." / "dict.csv").string(), path("dict.csv"), "the dictionary " + path("dict.csv").string()},
      {"the configuration", path("self").string(), path("self"), "the configuration " + path("self").string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path cfg = config("out=" + c.out + "\n", "dict.csv", "self");
    const std::string before = nwtest::readText(c.kept);
    const auto result = run(cfg, "1");
    EXPECT_EQ(result.exitCode, 255);
    EXPECT_EQ(result.out, "Could not create " + c.out + ": it is " + c.what + ". Exit ...\n");
    EXPECT_EQ(nwtest::readText(c.kept), before);
    EXPECT_FALSE(fs::exists(path("style.css")));
  }
}

// What sheetpull writes ("# Feature,Type of Feature,Keyin,") is reported like the editor's own
// layout: the feature under its category.
TEST_F(DictprintTest, ReportsTheDictionarySheetpullWrites) {
  nwtest::writeText(path("sheet.csv"), "Title\nFeature,Type of Feature,Level Name,Color,Weight,Style (LC)\nRoads\n"
                                       "Main road,Linear,Roads,3,2,0\n");
  const auto pulled = nwtest::runProgram(nwtest::binDir() / "sheetpull", {path("sheet.csv").string(), path("pulled.csv").string()});
  ASSERT_EQ(pulled.exitCode, 0) << pulled.out << pulled.err;
  const fs::path cfg = path("pulled.cfg"), out = path("pulled.html");
  nwtest::writeText(cfg, "out=" + out.string() + "\n,\n#\n\"\n1,2\nRoads,From the sheet,demo,today,4,1," +
                             path("pulled.csv").string() + "\n");
  ASSERT_EQ(run(cfg, "1").exitCode, 0);
  const std::string page = cells(out);
  // The summary's counts: no symbols, one linear feature.
  EXPECT_NE(page.find("td Roads\ntd 4\ntd 0\ntd 1\n"), std::string::npos) << page;
  EXPECT_NE(page.find("td Main road"), std::string::npos) << page;
}

// Texts of the dictionaries and of the configuration that read as markup (a tag, "&", quotes)
// are shown on the page as they stand, whether they come from a dictionary sheetpull wrote or
// from the configuration's dictionary line.
TEST_F(DictprintTest, MarkupInTheDictionariesIsShownAsText) {
  nwtest::writeText(path("sheet.csv"), "Title\nFeature,Type of Feature,Level Name,Color,Weight,Style (LC)\nRoads\n"
                                       "\"<i>Main</i> road, \"\"DN<100\"\" & more\",Linear,Roads,3,2,0\n");
  const auto pulled = nwtest::runProgram(nwtest::binDir() / "sheetpull", {path("sheet.csv").string(), path("pulled.csv").string()});
  ASSERT_EQ(pulled.exitCode, 0) << pulled.out << pulled.err;
  const fs::path cfg = path("pulled.cfg"), out = path("pulled.html");
  nwtest::writeText(cfg, "out=" + out.string() + "\n,\n#\n\"\n1,2\n<b>Roads</b> & co,From <u>the</u> sheet,demo,today,4,1," +
                             path("pulled.csv").string() + "\n");
  ASSERT_EQ(run(cfg, "1").exitCode, 0);
  const std::string page = cells(out);
  for (const char* shown : {"td <i>Main</i> road, \"DN<100\" & more\n", "td <b>Roads</b> & co\n", "td From <u>the</u> sheet\n"})
    EXPECT_NE(page.find(shown), std::string::npos) << shown << "\n" << page;
}

// Key-in phrases holding "&" (written on the page as an entity that ends in ";", the key-in's
// phrase separator) or other markup characters are shown whole, and the phrases after them too.
// The library so named has its contents listed from its own folder.
TEST_F(DictprintTest, KeyinPhrasesHoldingAnAmpersandAreShownWhole) {
  fs::create_directories(path("Images/R&D's"));
  nwtest::writeText(path("Images/R&D's/DIR_CONTENTS.csv"), "Name,Description,Image\r\nD1,Single <door>,d1.png\r\n");
  nwtest::writeText(path("amp.csv"),
                    "; Name,Feature Type,Level,Color,RGB,Key-in,Cell Name,Text Scale,\r\n"
                    "Road,3,Walls,1,,active class R&D <main>;,,,\r\n"
                    "Door,2,L1,3,,rc=c:\\lib\\R&D's.cel;as=2.500;,,,\r\n"
                    "Concrete,71,H,8,,hatch_pattern A&B;hatch_angle 45;,,,\r\n");
  const fs::path out = path("amp.html");
  ASSERT_EQ(run(config("out=" + out.string() + "\n", "amp.csv"), "2").exitCode, 0);
  const std::string page = cells(out);
  for (const char* shown : {"td Class: R&D <main>\n", "td Symbol Library: R&D's\n", "td c:\\lib\\R&D's.cel\n",
                            "td 2.5\n", "td A&B\ntd 45\n", "td D1\ntd Single <door>\nimg Images\\R&D's\\d1.png\n"})
    EXPECT_NE(page.find(shown), std::string::npos) << shown << "\n" << page;
}

TEST_F(DictprintTest, MicroStationPageWithPreviews) {
  const fs::path out = path("report.html");
  ASSERT_EQ(run(config("out=" + out.string() + "\n"), "2").exitCode, 0);
  const std::string page = nwtest::readText(out);
  EXPECT_EQ(page.find("\n"), page.find("\r\n") + 1);  // CR LF line ends
  const std::string seen = cells(out);
  for (const char* line : {"link style.css\n", "td Normwright Dictionary Report\n", "td Table\n", "td V4\n",
                           "td Walls[3]\n", "td ByLevel\n", "td Class: primary\n", "td 2.5\n", "td 3\n",
                           "td Shape, ComplexShape, Ellipse\n", "td yes\n", "td Level\n",
                           "img Images\\LIBRARY_IMAGE.png\n", "img Images\\oak.png\n", "td Symbol Library: doors\n"})
    EXPECT_NE(seen.find(line), std::string::npos) << line;
  // Summary row: Symbols 2, Linear 1, Shapes 1, Annotation 1.
  EXPECT_NE(page.find("<TD class= ''>Table</TD><TD class= ''>4</TD><TD class= ''>2</TD><TD class= ''>1</TD>"
                      "<TD class= ''>1</TD><TD class= ''>1</TD>"),
            std::string::npos);

  const std::string css = nwtest::readText(path("style.css"));
  EXPECT_EQ(css.rfind("<style>\r\n@page jpage { size: 10cm 10cm }\r\n.tablefolder {page:jpage;width:100%;", 0), 0u);
  EXPECT_NE(css.find(".csymbolpic {height:100;width:100;display:\"inline\";} \r\n"), std::string::npos);
  EXPECT_NE(css.find(".colExtra {display:\"inline\"}; \r\n"), std::string::npos);
  EXPECT_NE(css.find(".colTextLineSpacing {display:\"none\";} \r\n"), std::string::npos);
  EXPECT_NE(css.find(".colDimStyle {display:\"none\";} \r\n"), std::string::npos);
}

TEST_F(DictprintTest, AutocadPageWithoutImagesAndWithOwnStyleSheet) {
  const fs::path out = path("report.html");
  ASSERT_EQ(run(config("out=" + out.string() + "\nimg=noimages\ncss=house.css\n"), "1").exitCode, 0);
  EXPECT_FALSE(fs::exists(path("style.css")));
  const std::string seen = cells(out);
  EXPECT_NE(seen.find("link house.css\n"), std::string::npos);
  EXPECT_EQ(seen.find("img "), std::string::npos);
  EXPECT_EQ(seen.find("Preview"), std::string::npos);
  EXPECT_EQ(seen.find("Symbol Library"), std::string::npos);
  EXPECT_EQ(seen.find("#Shapes"), std::string::npos);
  EXPECT_EQ(seen.find("Element Types"), std::string::npos);
  EXPECT_NE(seen.find("td ByLayer\n"), std::string::npos);
  EXPECT_NE(seen.find("td Layer\n"), std::string::npos);
  EXPECT_NE(seen.find("td doors\n"), std::string::npos);  // the library row's feature, unlinked
  // In AutoCAD words shapes are line work: Linear counts Road and Area.
  EXPECT_NE(nwtest::readText(out).find("<TD class= ''>Table</TD><TD class= ''>4</TD><TD class= ''>2</TD>"
                                       "<TD class= ''>2</TD><TD class= ''>1</TD>"),
            std::string::npos);
}

TEST_F(DictprintTest, ABrowserLoadsThePageWithoutScriptErrorsAndLaysOutItsTables) {
  const fs::path out = path("report.html");
  ASSERT_EQ(run(config("out=" + out.string() + "\nimg=noimages\n"), "1").exitCode, 0);
  const auto result = nwtest::runPython(nwtest::sourceDir() / "tests/checks/page_check.py",
                                        {out.string(), path("report.png").string()});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out.find("error\t"), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("tables\t0\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("tables\t"), std::string::npos) << result.out;
}

TEST_F(DictprintTest, LibrarySectionsListTheLibraryContents) {
  const fs::path out = path("report.html");
  fs::create_directories(path("pics/doors"));
  nwtest::writeText(path("pics/doors/DIR_CONTENTS.csv"), "Name,Description,Image\r\nD1,Single door,d1.png\r\nD2,Double\r\n");
  ASSERT_EQ(run(config("out=" + out.string() + "\nimg=pics\n"), "2").exitCode, 0);
  const std::string seen = cells(out);
  EXPECT_NE(seen.find("td Single door\n"), std::string::npos);
  EXPECT_NE(seen.find("img pics\\doors\\d1.png\n"), std::string::npos);
  EXPECT_NE(seen.find("td D2\n"), std::string::npos);
}

TEST_F(DictprintTest, NoDictionariesGivesTitleAndEmptySummary) {
  const fs::path out = path("report.html");
  nwtest::writeText(path("cfg"), "out=" + out.string() + "\n,\n;\n\"\n1,2\n");
  ASSERT_EQ(run(path("cfg"), "1").exitCode, 0);
  const std::string page = nwtest::readText(out);
  EXPECT_NE(page.find("Dictionary Summary"), std::string::npos);
  EXPECT_EQ(page.find("<TR class='cfeature'>"), std::string::npos);
  EXPECT_NE(page.find("</HTML>\r\n"), std::string::npos);
}

}  // namespace
