// The feature table editor's HTML export: the flat CSV cells the report printer reads, and the
// whole road through the real printer to a page whose cells show the table's values as text.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "autocad/fte/acadftedialog.h"
#include "autocad/fte/csvwriter.h"
#include "autocad/fte/ftehtmlexport.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/privileges.h"
#include "platform/ui/scripteddriver.h"
#include "platform/win/codepage.h"
#include "qvslib/src/ftm/featuretable.h"
#include "tests/autocad/fte/editorsession.h"
#include "tests/qvslib/featuretablefixture.h"
#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;
using tabletest::MakeRow;

std::unique_ptr<Feature> Checked(std::initializer_list<int> slots) {
  std::unique_ptr<Feature> feature = MakeRow(1, 0, 2, 3, L"Wall", L"", L"level WALLS;");
  for (int slot : slots) feature->Symbology.Check(slot) = 1;
  return feature;
}

CString LineOf(const Feature& feature) {
  CCSVDataRow row = MakeFeatureCsvRow(feature);
  return CCSVWriter::FormatRow(row);
}

TEST(FeatureTableCsv, CellsFollowTheChecksAndQuoteSeparatorsAndQuotes) {
  struct Case {
    const char* what;
    std::function<void(Feature&)> set;
    std::initializer_list<int> checks;
    const wchar_t* line;
  };
  const Case cases[] = {
      {"nothing checked: name, key-in and type only", [](Feature&) {}, {}, L"\"Wall\",,,,,,,,,,,,\"level WALLS;\",3,"},
      {"empty name and key-in", [](Feature& f) { f.Name = L""; f.Keyins = L""; }, {}, L"\" \",,,,,,,,,,,,\"\",3,"},
      {"a quote in the name stands as it is, doubled in the cell's quotes", [](Feature& f) { f.Name = L"5\" wall"; }, {},
       L"\"5\"\" wall\",,,,,,,,,,,,\"level WALLS;\",3,"},
      {"markup as it stands, separators and quotes in quotes", [](Feature& f) {
         f.Name = L"<b>A</b> & B";
         f.Keyins = L"level \"W\";";
         SetText(f.Symbology.rec.cLevelNameA, L"WALLS,OLD");
         SetText(f.Symbology.rec.cLineStyleNameA, L"DASH\"2");
       }, {bCheckLevel, bCheckStyle},
       L"\"<b>A</b> & B\",\"WALLS,OLD\",,,,\"DASH\"\"2\",,,,,,,\"level \"\"W\"\";\",3,"},
      {"ByLayer colour has no RGB", [](Feature& f) { f.Symbology.rec.iColour = 256; }, {bCheckColour},
       L"\"Wall\",,ByLayer,,,,,,,,,,\"level WALLS;\",3,"},
      {"ByBlock colour", [](Feature& f) { f.Symbology.rec.iColour = 0; }, {bCheckColour},
       L"\"Wall\",,ByBlock,,,,,,,,,,\"level WALLS;\",3,"},
      {"an index colour with its palette RGB", [](Feature& f) { f.Symbology.rec.iColour = 1; }, {bCheckColour},
       L"\"Wall\",,1,ff0000,,,,,,,,,\"level WALLS;\",3,"},
      {"colour and weight ranges", [](Feature& f) {
         f.Symbology.rec.iColour = 3;
         SetText(f.Symbology.cColourRangeA, L" 1-7 ");
         f.Symbology.rec.iWeight = 25;
         SetText(f.Symbology.cWeightRangeA, L"0-31");
       }, {bCheckColour, bRangeColour, bCheckWeight, bRangeWeight},
       L"\"Wall\",,[1-7]3,00ff00,0.25 [0-31],,,,,,,,\"level WALLS;\",3,"},
      {"a range with commas stays one cell", [](Feature& f) {
         SetText(f.Symbology.rec.cLineStyleNameA, L"DASHED");
         SetText(f.Symbology.cStyleRangeA, L"DASHED,HIDDEN");
       }, {bCheckStyle, bRangeStyle}, L"\"Wall\",,,,,\"DASHED [DASHED,HIDDEN]\",,,,,,,\"level WALLS;\",3,"},
      {"weights by layer, by block, default", [](Feature& f) { f.Symbology.rec.iWeight = -3; }, {bCheckWeight},
       L"\"Wall\",,,,Default,,,,,,,,\"level WALLS;\",3,"},
      {"text height and spacing as a factor of it", [](Feature& f) {
         f.Symbology.rec.elm.text.dFontSizeY = 2.5;
         f.Symbology.rec.elm.text.dLineSpacing = 1.5;
         f.Symbology.rec.elm.text.iLSOption = 0;
       }, {bCheckTextHeight, bCheckLineSpacing}, L"\"Wall\",,,,,,2.500 x 2.500,,3.750,,,,\"level WALLS;\",3,"},
      {"spacing as a distance", [](Feature& f) {
         f.Symbology.rec.elm.text.dFontSizeY = 2.5;
         f.Symbology.rec.elm.text.dLineSpacing = 1.5;
         f.Symbology.rec.elm.text.iLSOption = 1;
       }, {bCheckLineSpacing}, L"\"Wall\",,,,,,,,1.500,,,,\"level WALLS;\",3,"},
      {"no spacing", [](Feature&) {}, {bCheckLineSpacing}, L"\"Wall\",,,,,,,,,,,,\"level WALLS;\",3,"},
      {"text style twice, unnamed dimension style, quoted block", [](Feature& f) {
         SetText(f.Symbology.rec.elm.text.cTextStyleNameA, L"Notes");
         SetText(f.Symbology.rec.elm.cell.cCellNameA, L"TREE");
       }, {bCheckTextStyle, bCheckDimStyle, bCheckCellName},
       L"\"Wall\",,,,,,,Notes,,\"TREE\",Notes,Standard,\"level WALLS;\",3,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<Feature> feature = Checked(c.checks);
    c.set(*feature);
    EXPECT_EQ(LineOf(*feature), CString(c.line));
  }
  for (int weight : {-1, -2}) {
    std::unique_ptr<Feature> feature = Checked({bCheckWeight});
    feature->Symbology.rec.iWeight = weight;
    EXPECT_NE(LineOf(*feature).Find(weight == -1 ? L",ByLayer," : L",ByBlock,"), -1) << weight;
  }
  EXPECT_EQ(CCSVWriter::FormatHeader(), CString(L"; Name,Level,Colour,RGB,Weight,Line Style,Text Scale,Text Font,"
                                                L"Line Spacing,Cell Name,Text Style,Dim Style,Key-in,Feature Type,"));
}

class HtmlExport : public EditorSession {
 protected:
  void SetUp() override {
    EditorSession::SetUp();
    GrantRights(kEditingRights);
    nw::plugin::Plugin().settings.htmlReportExe = (nwtest::binDir() / "dictprint").wstring();
    OpenFeatureTableEditor({L"Streets"}, false);
  }
  static AcadFTEDialog& Editor() { return *CurrentFeatureTableEditor(); }
  static void Export(const std::vector<std::string>& answers) {
    nw::ui::ScriptedDriver driver({});
    for (const std::string& answer : answers) driver.add(answer);
    nw::ui::ScopedUiDriver installed(driver);
    Editor().SendMessage(WM_COMMAND, AcadFTEDialog::kExportToHtmlCommand, 0);
    driver.finish();
  }
  fs::path page() const { return dir_.path() / "streets.html"; }
  std::string Cells() const {
    const auto result =
        nwtest::runPython(nwtest::sourceDir() / "tests/tools/dictprint/pagecells.py", {page().string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return result.out;
  }
};

TEST_F(HtmlExport, ThePrintersPageShowsTheTablesValuesAsText) {
  Feature* kerb = Editor().Model().GetTableAt(0)->FindById(4);
  kerb->Name = L"<img src=x onerror=alert(1)> & \"Co\"";
  kerb->Symbology.Check(bCheckLevel) = 1;
  SetText(kerb->Symbology.rec.cLevelNameA, L"KERB,<script>");
  Export({"file \"" + page().string() + "\""});

  const std::string cells = Cells();
  EXPECT_NE(cells.find("td <img src=x onerror=alert(1)> & \"Co\""), std::string::npos) << cells;
  EXPECT_NE(cells.find("td KERB,<script>"), std::string::npos) << cells;
  EXPECT_EQ(cells.find("img x"), std::string::npos) << "no element came from a value";

  const std::string config = nwtest::readText(fs::path(GetExportCacheFolder().GetString()) / "temp");
  const std::string csv = (fs::path(GetExportCacheFolder().GetString()) / "temp.csv").string();
  EXPECT_EQ(config.substr(0, 12), ",\r\n;\r\n\"\r\n,\r\n") << "no version row: empty values, not a blank line";
  EXPECT_NE(cells.find("td Streets"), std::string::npos) << "the printer read the table's line";
  EXPECT_NE(config.find("\r\nStreets,Export,tester,"), std::string::npos) << config;
  EXPECT_NE(config.find(",1.0,5," + csv + "\r\nout=" + page().string() + "\r\nimg=noimages\r\n"), std::string::npos)
      << config;
}

// A printer that fails leaves the page of an earlier export as it was, and the export says so
// rather than opening that page as its own.
TEST_F(HtmlExport, APrinterThatFailsKeepsTheEarlierPageAndSaysSo) {
  nwtest::writeText(page(), "<html>old page</html>");
  nw::plugin::Plugin().settings.htmlReportExe = L"/bin/false";
  Export({"file \"" + page().string() + "\"", "msgbox yes", "msgbox ok \"The HTML report could not be written.\""});
  EXPECT_EQ(nwtest::readText(page()), "<html>old page</html>");

  nw::plugin::Plugin().settings.htmlReportExe = (dir_.path() / "none").wstring();
  Export({"msgbox ok \"ERROR: Executable file not found at Executable Location defined in config.\""});

  GlobalCommands.state.loggedIn = 0;
  Export({});
}

}  // namespace
