// The layout check and the quick check: per-layout faults of a drawing written by ezdxf, the
// model space's faults seen through a layout's viewports, the symbol-table checks, the report
// texts, the certification levels of the results, and the QVSQUICKCHECK command's flow.
#include <chrono>

#include "autocad/common/commands.h"
#include "autocad/common/acadgfxlayouts.h"
#include "autocad/main/pluginstate.h"
#include "autocad/scan/quickcheckcommand.h"
#include "autocad/scan/resultlevels.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/cad/adscodes.h"
#include "platform/ui/scripteddriver.h"
#include "platform/win/clock.h"
#include "qvslib/src/ftm/layertabledb.h"
#include "tests/autocad/scan/enginefixture.h"

namespace {

using enginetest::EngineTest;
using namespace nw::plugin;

// No row is for layer Junk, so the drawing's elements on that layer turn up among the faults
// below.
const std::vector<enginetest::FeatureRow> kSiteRows = {
    {3, L"Walls", L"active level Walls;active color 1;place line"},
    {7, L"Notes", L"active level Notes;active color 3;wordprocessor place text icon", 2, {17}},
};

// Gives each fault as its layer and Y text, such as Walls/5.000, because several faults share a
// layer and the Y value tells them apart.
std::vector<CString> LayersOf(const std::vector<ElementError>& errors) {
  std::vector<CString> layers;
  for (const ElementError& error : errors) layers.push_back(error.layer.get() + L"/" + error.Y());
  return layers;
}

// The drawing of make_quickcheck_dxf.py open as the current document, Layout1 current, and a
// standard "Site" (features and a Walls layer of colour 1) plus "Extra" (Walls of colour 2).
class QuickCheck : public EngineTest {
 protected:
  void SetUp() override {
    // The base sets up first, as the directory and the stored standards used below come from it.
    EngineTest::SetUp();
    StoreTable(L"Site", kSiteRows);
    StoreTable(L"Extra", {});
    // The drawing's own Walls layer has colour 7, so it differs from the colour 1 here and from
    // the 2 in Extra, while Junk agrees with Site.
    StoreLayer(L"Site", L"Walls", 1);
    StoreLayer(L"Site", L"Junk", 7);
    StoreLayer(L"Extra", L"Walls", 2);
    // The drawing is written afresh for each test, so a test may erase entities or change
    // variables without disturbing the next.
    const std::filesystem::path file = dir_ / "quickcheck.dxf";
    ASSERT_EQ(nwtest::runPython(nwtest::sourceDir() / "tests/autocad/scan/make_quickcheck_dxf.py", {file.string()}).exitCode, 0);
    ASSERT_EQ(acDocManager->appContextOpenDocument(file.wstring().c_str()), Acad::eOk);
    // The document owns the database; the pointer is good until TearDown closes the documents.
    database_ = acDocManager->curDocument()->database();
    acdbHostApplicationServices()->setWorkingDatabase(database_);
    // TILEMODE 0 makes a paper layout current, so the tests start from Layout1 and its viewports
    // unless they switch to the model tab.
    SetTileMode(false);
    // Points the command mapping at a file in the test's own directory, so no mapping from
    // elsewhere is read.
    Plugin().settings.commandsMappingMedia = L"File";
    Plugin().settings.commandsMappingLocation = (dir_ / "commands.mapping").wstring();
  }
  void TearDown() override {
    // The services may hold lambdas that refer to locals of the finished test, so they are dropped
    // before anything else runs.
    GetQuickCheckServices() = {};
    acDocManager->closeAll();
    EngineTest::TearDown();
  }
  // Puts one layer into the layer table of a stored standard. A failed ASSERT returns from this
  // helper alone: the test is marked as failed, but SetUp goes on.
  static void StoreLayer(const CString& table, const wchar_t* name, int colour) {
    LayerTableDb layers;
    ASSERT_EQ(layers.Open(table), 0);
    LayerRecord layer;
    layer.Layer = name;
    layer.Color = colour;
    layer.Lineweight = -3;
    layer.Flags = 8;
    layer.Linetype = L"Continuous";
    ASSERT_EQ(layers.InsertRecord(layer), 0);
  }
  static void SetTileMode(bool on) {
    resbuf value{};
    // The type code must name the member that is filled: RTSHORT goes with rint.
    value.restype = RTSHORT;
    value.resval.rint = on ? 1 : 0;
    ASSERT_EQ(acedSetVar(L"TILEMODE", &value), RTNORM);
  }
  AcDbObjectId LayoutBlock(const wchar_t* name) { return AcadGfxGetLayoutBlockIds(database_)[name]; }

  AcDbDatabase* database_ = nullptr;
};

// Follows one check from the raw counts of model and paper space to the file's totals and its
// certification level.
TEST_F(QuickCheck, GivesTheFaultsOfEachLayoutAndTheirLevels) {
  ASSERT_TRUE(LoadSessionFeatureTables({L"Site", L"Extra"}));
  LayoutResult model, paper;
  ASSERT_TRUE(CheckCurrentLayouts(model, paper));

  // Five entities with two conforming leave the three faults listed below.
  EXPECT_EQ(model.entityCount, 5);
  EXPECT_EQ(model.conformingCount, 2);
  EXPECT_EQ(LayersOf(model.elementErrors), (std::vector<CString>{L"Walls/5.000", L"Walls/500.000", L"Junk/8.000"}))
      << "by group, then in drawing order";
  EXPECT_EQ(model.faultyLayerCount, 2) << "Walls differs from both standards";
  // Layer faults are counted per standard: Walls disagrees with Site and with Extra, so it is
  // listed twice.
  EXPECT_EQ(model.faultyLayers, (std::vector<CString>{L"Walls", L"Walls"}));
  EXPECT_EQ(model.layerCount, 2);
  EXPECT_EQ(model.faultyLinetypeCount, 0);
  EXPECT_EQ(model.viewportCount, 0);
  EXPECT_EQ(ClassCounters()[L"AcDbLine"], 5);

  EXPECT_EQ(paper.name, L"Paper");
  EXPECT_EQ(paper.entityCount, 2);
  EXPECT_EQ(paper.conformingCount, 1);
  EXPECT_EQ(LayersOf(paper.elementErrors), std::vector<CString>{L"Junk/10.000"});
  EXPECT_EQ(paper.viewportCount, 2);
  // Of the model's three faults, Walls/500.000 is missing because it is not seen through either
  // viewport.
  EXPECT_EQ(LayersOf(paper.viewportElementErrors), (std::vector<CString>{L"Walls/5.000", L"Junk/8.000"}))
      << "Junk is frozen in the first viewport only; each element is listed once";
  EXPECT_EQ(paper.faultyLayerCount, model.faultyLayerCount) << "the drawing-wide counts come from the model";
  EXPECT_EQ(paper.faultyLinetypeCount, model.faultyLinetypeCount);
  // Only the counts are carried over from the model; the list of names stays with it.
  EXPECT_TRUE(paper.faultyLayers.empty());

  FileReportResult file;
  // The level functions find a layout by name, and the paper result came back named Paper, so both
  // get the names of their layouts here.
  model.name = L"Model";
  paper.name = L"Layout1";
  file.layouts = {model, paper};
  file.ComputeTotals();
  // 5 + 2 entities and 2 + 1 conforming ones.
  EXPECT_EQ(file.entityTotal, 7);
  EXPECT_EQ(file.conformedTotal, 3);
  // Both layouts carry the count of 2 faulty layers, but it describes the whole drawing, so the
  // total is 2 and not 4.
  EXPECT_EQ(file.globalSettingsErrors, 2);
  EXPECT_FALSE(file.conforming);
  const int items = file.CountGlobalSettingsItems();
  EXPECT_EQ(file.CountChecks(L"Layout1"), 7 + items);
  // Four entities do not conform, 7 less 3, and two layer comparisons fail. The level below is the
  // share of checks left after these six.
  EXPECT_EQ(file.CountFailedChecks(L"Layout1"), 4 + 2);
  EXPECT_DOUBLE_EQ(file.GetConformanceLevel(L"Layout1"), double(7 + items - 6) / (7 + items));
  EXPECT_FALSE(file.MeetsCertificationThresholds(L"Layout1"));
}

// Another program may edit the standard between two checks of one session: the next check
// reads the standard's version again and judges the drawing by the edited layers.
TEST_F(QuickCheck, EachCheckSeesTheStandardAsItIsThen) {
  ASSERT_TRUE(LoadSessionFeatureTables({L"Site", L"Extra"}));
  LayoutResult before;
  before.Check(database_->modelSpaceId(), nullptr, nullptr, 0, nullptr);
  EXPECT_EQ(before.faultyLayerCount, 2);

  // Writes to the database directly, as another program would, so the loaded session gets no word
  // of the change.
  ASSERT_EQ(qzDBWin_processSQLW(L"UPDATE \"Layers_Site\" SET \"Color\" = 7 WHERE \"Layer\" = 'Walls'"), 0);
  // Adds a row numbered one above the highest, which moves the standard on to a new version for
  // the next check to notice.
  ASSERT_EQ(qzDBWin_processSQLW(L"INSERT INTO \"iTable_Site\" SELECT MAX(\"Report_Number\") + 1, 'ann', 'today', "
                                L"'Edit', 2, '1.1', '' FROM \"iTable_Site\""),
            0);
  LayoutResult after;
  after.Check(database_->modelSpaceId(), nullptr, nullptr, 0, nullptr);
  // The tables were not loaded again in between. What remains is the difference from Extra, whose
  // Walls has colour 2.
  EXPECT_EQ(after.faultyLayerCount, 1) << "Site's Walls now has the drawing's colour";
  EXPECT_EQ(after.faultyLayers, std::vector<CString>{L"Walls"});
  // Only a layer was edited, not a feature, so the element faults must stay as they were.
  EXPECT_EQ(LayersOf(after.elementErrors), LayersOf(before.elementErrors));
}

// Mode 0 looks for the model's faults through the viewports. Mode 2 still counts the viewports but
// lists nothing seen through them, and Layout2 has none to look through.
TEST_F(QuickCheck, ViewportsAreOnlySearchedByTheQuickCheck) {
  ASSERT_TRUE(LoadSessionFeatureTables({L"Site"}));
  // Model space is checked first because its element faults are the list that each paper check
  // searches for in its viewports.
  LayoutResult model;
  model.Check(database_->modelSpaceId(), nullptr, nullptr, 0, nullptr);
  ASSERT_EQ(model.elementErrors.size(), 3u);
  struct Case {
    const wchar_t* layout;
    int mode;
    int viewports;
    std::size_t seen;
  } cases[] = {{L"Layout1", 0, 2, 2}, {L"Layout1", 2, 2, 0}, {L"Layout2", 0, 0, 0}};
  for (const Case& c : cases) {
    LayoutResult paper;
    paper.Check(LayoutBlock(c.layout), &model.elementErrors, nullptr, c.mode, nullptr);
    EXPECT_EQ(paper.viewportCount, c.viewports) << c.layout << c.mode;
    EXPECT_EQ(paper.viewportElementErrors.size(), c.seen) << c.layout << c.mode;
  }
}

// Runs the command three times: with no tables loaded, again at once, and with tables already
// loaded.
TEST_F(QuickCheck, CommandShowsThePaperResultAndItsUnmatchedElements) {
  int gateRuns = 0;
  AcDbObjectIdArray shownIds;
  CString shownTitle;
  // Takes the place of the table selection and counts its calls, so the later runs can show that
  // it was not asked again.
  GetQuickCheckServices().selectTables = [&](std::vector<CString>& tables) {
    ++gateRuns;
    tables = {L"Site"};
    return true;
  };
  // Takes the place of the element viewer and keeps what it was asked to show.
  GetQuickCheckServices().showElementViewer = [&](const AcDbObjectIdArray& ids, AcDbObjectId, const CString& title,
                                                  const std::array<CString, 3>& filters) {
    shownIds = ids;
    shownTitle = title;
    EXPECT_EQ(filters[0], L"Display all entites");
  };
  // The command refuses a run within one second of the last, so the test moves the clock itself;
  // the minute keeps it clear of any earlier run.
  nw::Clock::useManual();
  nw::Clock::advance(std::chrono::minutes(1));
  {
    nw::ui::ScriptedDriver driver{"window 4337", "click 4675"};
    nw::ui::ScopedUiDriver installed(driver);
    CmdQuickCheck();
    driver.finish();
  }
  EXPECT_EQ(gateRuns, 1);
  EXPECT_EQ(shownTitle, L"Inquire Not Matched");
  // A paper layout is current, so its own line on Junk is shown and the model faults seen through
  // the viewports are not.
  ASSERT_EQ(shownIds.size(), 1u) << "the paper layout's own unmatched line";
  EXPECT_FALSE(HasSessionFeatureTables()) << "unloaded at the end";
  EXPECT_TRUE(GetAnalysisEngine().featureSummaries.empty()) << "a later report run starts without this run's groups";

  {
    // The clock has not moved since the first run, so the command must return before it opens a
    // window; the script is empty and has no step to answer one.
    nw::ui::ScriptedDriver nothing{};
    nw::ui::ScopedUiDriver installed(nothing);
    CmdQuickCheck();
    nothing.finish();
  }
  EXPECT_EQ(gateRuns, 1) << "a second run within one second does nothing";

  // Exactly one second is enough for the next run to be let through.
  nw::Clock::advance(std::chrono::milliseconds(1000));
  ASSERT_TRUE(LoadSessionFeatureTables({L"Site"}));
  {
    nw::ui::ScriptedDriver driver{"window 4337", "click IDOK"};
    nw::ui::ScopedUiDriver installed(driver);
    CmdQuickCheck();
    driver.finish();
  }
  EXPECT_EQ(gateRuns, 1) << "loaded tables are used without the gate";
  // The command unloads the tables at its end even when they were loaded before it started.
  EXPECT_FALSE(HasSessionFeatureTables());
  nw::Clock::useReal();
}

// Removes whatever does not conform, then asks for the unmatched elements: a message must come up
// in place of the viewer.
TEST_F(QuickCheck, NothingToDisplayWhenModelSpaceConforms) {
  // With the model tab current, model space is the part whose elements the button shows.
  SetTileMode(true);
  ASSERT_TRUE(LoadSessionFeatureTables({L"Site"}));
  AcDbBlockTableRecord* model = nullptr;
  ASSERT_EQ(acdbOpenObject(model, database_->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  // The ids are gathered and the block closed before any entity is erased, so the erasing does not
  // disturb the walk.
  const std::vector<AcDbObjectId> ids = model->nwEntityIds();
  model->close();
  for (AcDbObjectId id : ids) {
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForWrite), Acad::eOk);
    // What stays is on Notes, whose elements conform to Site. An erased entity still has to be
    // closed.
    if (CString(entity->layer().c_str()) != L"Notes") entity->erase();
    entity->close();
  }
  nw::Clock::useManual();
  // Further than the other command test, so the one-second guard never sees the two as one run.
  nw::Clock::advance(std::chrono::minutes(10));
  // The message box is the third step: the window opens as usual and the message answers the
  // click.
  nw::ui::ScriptedDriver driver{"window 4337", "click 4675", "msgbox ok \"Nothing to display !!!\""};
  nw::ui::ScopedUiDriver installed(driver);
  CmdQuickCheck();
  driver.finish();
  nw::Clock::useReal();
}

// The command looks at the working database, so clearing that is enough although a document is
// still open. The message is the only step, so no window may open.
TEST_F(QuickCheck, WithoutADrawingTheCommandSaysSo) {
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  nw::Clock::useManual();
  // A larger step than in the other command tests, again to stay clear of the one-second guard.
  nw::Clock::advance(std::chrono::minutes(20));
  nw::ui::ScriptedDriver driver{"msgbox ok \"There is no active drawing.\""};
  nw::ui::ScopedUiDriver installed(driver);
  CmdQuickCheck();
  driver.finish();
  nw::Clock::useReal();
}

TEST_F(EngineTest, QuickCheckReportTexts) {
  // The percentage is cut, not rounded: 2 of 3 gives 66 and 999 of 1000 gives 99, so a drawing
  // with a fault never reads 100%. No entities at all count as 100%.
  struct Case {
    int entities, conforming;
    const wchar_t* line;
  } cases[] = {{3, 2, L"2 of 3 conforming feature.\nOverall conformance to standard: 66%"},
               {0, 0, L"0 of 0 conforming feature.\nOverall conformance to standard: 100%"},
               {1000, 999, L"999 of 1000 conforming feature.\nOverall conformance to standard: 99%"}};
  // The report names the loaded standard, so one must be loaded even though it holds no features.
  StoreTable(L"Site", {});
  ASSERT_TRUE(LoadSessionFeatureTables({L"Site"}));
  for (const Case& c : cases) {
    LayoutResult layout;
    layout.isModelSpace = true;
    layout.entityCount = c.entities;
    layout.conformingCount = c.conforming;
    EXPECT_EQ(BuildQuickCheckReport(layout, 0).conformance, CString(L"QuickCheck to 'Site': \n") + c.line);
  }
  LayoutResult paper;
  paper.faultyLayerCount = 2;
  // This marks a table that could not be read; the report must print a word for it and not the
  // number.
  paper.faultyDimStyleCount = kUnreadableTable;
  paper.viewportCount = 1;
  paper.viewportElementErrors.resize(3);
  paper.unsupportedClasses = {{L"AcDbProxyEntity", 2}, {L"AcDbWipeout", 1}};
  const QuickCheckReport report = BuildQuickCheckReport(paper, 3);
  EXPECT_NE(report.labels.Find(L"Paper space report\r\n"), -1);
  EXPECT_NE(report.labels.Find(L"Number of faulty dimension styles\r\n"), -1);
  // Labels and values are two texts shown side by side, so the leading blank lines keep each value
  // level with its label.
  EXPECT_EQ(report.values, L"\r\n\r\n\r\n\r\n\r\n\r\n2\r\n0\r\n0\r\nunreadable\r\n");
  EXPECT_EQ(report.unsupported,
            L"Unsupported entites found(included in total count): 3.\nAcDbProxyEntity: 2, AcDbWipeout: 1");
  // Three faults seen through the one viewport.
  EXPECT_EQ(report.viewport, L"Unconformed model space features in 1 viewports  : 3");
}

TEST_F(EngineTest, ATableThatCannotBeReadIsReportedSo) {
  // Made without the default drawing contents, so there is no dimension style table to read.
  AcDbDatabase empty(false, true);
  // Old names and an impossible item count show that the checks reset what they are given.
  std::vector<CString> names{L"stale"};
  int items = -5;
  const std::vector<CString> tables{L"Site"};
  EXPECT_EQ(QuickCheckDimStyles(&empty, &tables, names, items), kUnreadableTable);
  EXPECT_TRUE(names.empty());
  // Having no tables to compare with gives 0, which keeps it apart from a table that cannot be
  // read.
  EXPECT_EQ(QuickCheckLayers(&drawing, nullptr, names, items), 0) << "no tables: nothing found";
  EXPECT_EQ(items, 0);
}

}  // namespace
