// The report runner over drawings on disk: collecting files, statuses, the choice of standard,
// shared reads, external references, cancelling, the layout scan and the progress texts.
#include "autocad/scan/reportrunner.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "autocad/branding/certify.h"
#include "autocad/branding/kndbmarker.h"
#include "autocad/branding/kndbwatermark.h"
#include "autocad/common/acadgfxhost.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/privileges.h"
#include "autocad/scan/brandinfo.h"
#include "autocad/scan/certifyquickcheck.h"
#include "autocad/scan/customcommands.h"
#include "autocad/scan/documentsteps.h"
#include "autocad/scan/drawingscalestate.h"
#include "autocad/scan/knbrand.h"
#include "autocad/scan/kndrawingscale.h"
#include "autocad/scan/layoutcertifyservices.h"
#include "autocad/scan/reportchecksettings.h"
#include "autocad/scan/reportcommands.h"
#include "autocad/scan/resultfile.h"
#include "autocad/scan/runningreportprogress.h"
#include "autocad/standards/standardssettings.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbxref.h"
#include "platform/ui/scripteddriver.h"
#include "qvslib/src/base/progressdlg.h"
#include "qvslib/src/ftm/featuretabledb.h"
#include "tests/autocad/scan/enginefixture.h"

namespace {

namespace fs = std::filesystem;

// Records what the runner tells its listeners; can cancel the run at a file.
class RecordingListener : public IReportListener {
 public:
  bool OnRunStart(int total) override {
    runTotals.push_back(total);
    return true;
  }
  // Notes the file before it cancels, so the file at which a run is cancelled still appears in
  // files and numbers.
  bool OnFileStart(FileReportResult* result, int number, int total) override {
    files.push_back(result->filePath);
    numbers.push_back(number);
    // Sets the flag on the progress dialog, as a user's Cancel would, and still returns true. The
    // run therefore has to notice the flag itself and is not stopped by the return value.
    if (number == cancelAt) CProgressDlg::Open(true)->cancelled = true;
    return true;
  }
  // Copies the counts at the moment of the call, because files keeps growing and custom checks may
  // be added to results during a run.
  void OnResultDone(const FileReportResult& result) override {
    done.push_back(result.filePath);
    startedBeforeDone.push_back(static_cast<int>(files.size()));
    customChecksWhenDone.push_back(static_cast<int>(result.customCommands.size()));
  }
  std::vector<int> runTotals;
  std::vector<CString> files;
  std::vector<int> numbers;
  // File numbers start at 1, so the default of 0 matches no file and the run goes through.
  int cancelAt = 0;
  // Each result told done, how many files had started then, and its custom checks then.
  std::vector<CString> done;
  std::vector<int> startedBeforeDone;
  std::vector<int> customChecksWhenDone;
};

// Sets up one standard, Demo, with one table, Site, and a runner that points at the specification
// and the connection. A test fills spec.files and calls Run.
class ReportRunnerTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The custom object classes must be registered before a drawing holding such objects is made
    // or read; TearDown unregisters them in reverse order.
    KnBrand::rxInit();
    KnDrawingScale::rxInit();
    // The one feature asks for a line on layer Walls in colour 1. SaveDrawing draws one line in
    // colour 1 and one in colour 3, so a plain drawing has two entities, one conforming and one in
    // error.
    StoreTable(L"Site", {{3, L"Walls", L"active level Walls;active color 1;place line"}});
    auto& state = nw::plugin::Plugin();
    // The plugin state is shared by the whole process, so the settings are saved here and put back
    // in TearDown; otherwise one test's conventions or custom checks would apply to the next.
    savedSettings_ = state.settings;
    state.connection.dataSourceName = L"Demo";
    // A run reads the commands mapping the settings name before its first scan.
    state.settings.commandsMappingMedia = L"File";
    state.settings.commandsMappingLocation = (dir_ / "commands.mapping").wstring();
    spec.database = L"Demo";
    spec.featureTables = {L"Site"};
    spec.scanTypes = CheckedScanTypes();
    // The runner holds a pointer and not a copy, so a test can change spec between two runs and
    // the next run sees it.
    runner.spec = &spec;
    runner.connection = &state.connection;
  }
  void TearDown() override {
    nw::plugin::Plugin().settings = savedSettings_;
    GetReportCheckSettings() = ReportCheckSettings{};
    SetSelectedCustomCommands({});
    // Documents are closed while the custom classes are still registered, since open drawings may
    // hold objects of those classes.
    acDocManager->closeAll();
    nw::plugin::Plugin().connection.dataSourceName.clear();
    CProgressDlg::Close();
    FreeDrawingScaleState();
    KnDrawingScale::rxUninit();
    KnBrand::rxUninit();
    EngineTest::TearDown();
  }

  // A drawing on disk: one conforming and one faulty line in model space, and what `extra`
  // adds.
  CString SaveDrawing(const std::string& name, const BrandInfo* brand = nullptr,
                      const std::function<void(AcDbDatabase&)>& extra = {}) {
    AcDbDatabase database(true, true);
    // The new database becomes the working one while it is filled, and the earlier one is restored
    // after saving. Without that, the global pointer would be left on a local variable that no
    // longer exists.
    const auto previous = acdbHostApplicationServices()->workingDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(&database);
    AcDbLayerTable* layers = nullptr;
    database.getLayerTable(layers, AcDb::kForRead);
    AcDbObjectId walls;
    // Looks for the layer first and adds it only when absent, so an existing Walls layer is used
    // as it is.
    const bool has = layers->getAt(L"Walls", walls) == Acad::eOk;
    layers->close();
    if (!has) walls = drawingfixture::AddLayer(database, L"Walls");
    // Colour 1 meets the standard and colour 3 does not. Most expected counts below rest on this
    // pair: two checked, one error, 50 percent.
    for (int colour : {1, 3}) {
      auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
      line->setLayer(walls);
      line->setColorIndex(static_cast<Adesk::UInt16>(colour));
      drawingfixture::Append(database, line);
    }
    // The brand goes in before extra, so extra sees the drawing with its lines and brand complete.
    // Whatever either adds is part of the saved file.
    if (brand) BrandDrawing(&database, *brand);
    if (extra) extra(database);
    const fs::path path = dir_ / name;
    EXPECT_EQ(database.saveAs(path.wstring().c_str(), false), Acad::eOk);
    acdbHostApplicationServices()->setWorkingDatabase(previous);
    return CString(path.wstring().c_str());
  }

  // Returns null when the path has no result, which tests use to show that a file was not scanned.
  // The pointer leads into runner.results, so do not keep it over another Run.
  const FileReportResult* Result(const CString& path) const {
    for (const FileReportResult& result : runner.results)
      if (result.filePath == path) return &result;
    return nullptr;
  }

  CReportSpec spec;
  CReportRunner runner;

 private:
  nw::plugin::PluginSettings savedSettings_;
};

// The wildcard already finds a.dxf, which is also listed by name, and it must be scanned once. The
// drawing saved as notes.txt does not match the pattern, and the missing path still counts, so the
// total is a, b and gone: 3.
TEST_F(ReportRunnerTest, CollectsEachFileOnceAndReportsMissingOnes) {
  const CString a = SaveDrawing("a.dxf");
  const CString b = SaveDrawing("b.dxf");
  SaveDrawing("notes.txt");
  const CString missing = CString((dir_ / "gone.dxf").wstring().c_str());
  spec.files[CString((dir_ / "*.dxf").wstring().c_str())] = {};
  spec.files[a] = {};
  spec.files[missing] = {};
  RecordingListener listener;
  runner.listeners.insert(&listener);

  ASSERT_TRUE(runner.Run());
  ASSERT_EQ(runner.results.size(), 3u);
  EXPECT_EQ(listener.runTotals, std::vector<int>{3});
  EXPECT_EQ(listener.numbers, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(listener.files, (std::vector<CString>{a, b, missing}));
  EXPECT_EQ(Result(a)->status, kStatusOk);
  EXPECT_EQ(Result(b)->status, kStatusOk);
  EXPECT_EQ(Result(missing)->status, kStatusFileNotFound);
  EXPECT_EQ(Result(missing)->GetStatusText(), CString(L"File Not Found"));
  EXPECT_TRUE(Result(missing)->layouts.empty());
}

// Follows one plain drawing through the whole result. Both lines are in model space, so the totals
// of 2 checked and 1 conforming come from the first layout alone.
TEST_F(ReportRunnerTest, ScansModelThenPaperLayoutsAgainstTheStandard) {
  const CString a = SaveDrawing("a.dxf");
  spec.files[a] = {};
  ASSERT_TRUE(runner.Run());
  ASSERT_EQ(runner.results.size(), 1u);
  const FileReportResult& result = runner.results[0];
  EXPECT_EQ(result.status, kStatusOk);
  EXPECT_EQ(result.dataSource, CString(L"Demo"));
  EXPECT_EQ(result.featureTablesUsed, std::vector<CString>{L"Site"});
  ASSERT_EQ(result.layouts.size(), 2u);
  EXPECT_EQ(result.layouts[0].name, CString(L"Model"));
  EXPECT_TRUE(result.layouts[0].isModelSpace);
  EXPECT_EQ(result.layouts[0].entityCount, 2);
  EXPECT_EQ(result.layouts[0].conformingCount, 1);
  ASSERT_EQ(result.layouts[0].elementErrors.size(), 1u);
  EXPECT_EQ(result.layouts[1].name, CString(L"Layout1"));
  EXPECT_FALSE(result.layouts[1].isModelSpace);
  // Layers belong to the drawing and not to a layout, so each layout reports the same faulty
  // layers.
  EXPECT_EQ(result.layouts[1].faultyLayerCount, result.layouts[0].faultyLayerCount);
  EXPECT_EQ(result.layouts[1].faultyLayers, result.layouts[0].faultyLayers);
  EXPECT_EQ(result.entityTotal, 2);
  EXPECT_EQ(result.conformedTotal, 1);
  EXPECT_FALSE(result.featureSummaries.empty());
  // The engine is left clean for the next drawing.
  EXPECT_FALSE(GetAnalysisEngine().HasSessionFeatureTables());
  EXPECT_TRUE(GetAnalysisEngine().featureSummaries.empty());
  // One conforming entity out of two gives 50.00%. The number of settings errors is taken from the
  // result, because it depends on what a default drawing contains.
  EXPECT_EQ(ReportRunSummaryLine(result), a + L": Ok, conformance 50.00%, 1 element errors, " +
                                              CString(std::to_wstring(result.globalSettingsErrors).c_str()) +
                                              L" settings errors");
}

// The tables one drawing loaded stay for the next, which still gets only its own groups; they
// serve only a drawing of the same data source (another one's "Site" is its own, here gone), and
// no run leaves them loaded.
TEST_F(ReportRunnerTest, TablesKeptBetweenDrawingsServeOnlyTheirDataSource) {
  const CString a = SaveDrawing("a.dxf");
  const CString b = SaveDrawing("b.dxf");
  spec.files[a] = {};
  spec.files[b] = {};
  ASSERT_TRUE(runner.Run());
  ASSERT_EQ(runner.results.size(), 2u);
  for (const FileReportResult& result : runner.results) {
    SCOPED_TRACE(nw::toUtf8(result.filePath.str()));
    EXPECT_EQ(result.status, kStatusOk);
    ASSERT_FALSE(result.featureSummaries.empty());
    // Shows that groups do not pile up from drawing to drawing while the tables stay loaded: each
    // result holds only entries under its own file name.
    for (const FeatureSummaryEntry& entry : result.featureSummaries) EXPECT_EQ(entry.fileName, result.filePath);
  }
  EXPECT_FALSE(GetAnalysisEngine().HasSessionFeatureTables());

  ASSERT_TRUE(runner.LoadTables(L"Demo", {L"Site"}));
  // With the stored table dropped, the next LoadTables can succeed only from what is already
  // loaded.
  ASSERT_EQ(DropFeatureTable(L"Site"), 0);
  EXPECT_TRUE(runner.LoadTables(L"Demo", {L"Site"}));
  // Another data source must not be served from the kept table. It has to be loaded anew, which
  // fails, and the failure also leaves no tables loaded, as the next line checks.
  EXPECT_FALSE(runner.LoadTables(L"Elsewhere", {L"Site"}));
  EXPECT_FALSE(GetAnalysisEngine().HasSessionFeatureTables());
}

// Wall* covers the layer of both lines, so the line in colour 3 gives no element error. The layer
// is still held to the naming convention: Walls does not match 0, and a.dxf does not match PRJ-*.
TEST_F(ReportRunnerTest, IgnoredLayersAndNamingConventionsApplyToTheModelSpace) {
  auto& settings = nw::plugin::Plugin().settings;
  settings.checkIgnoredLevels = L"Wall*";
  settings.conventionFileName = L"PRJ-*";
  settings.conventionLayerName = L"0";
  const CString a = SaveDrawing("a.dxf");
  spec.files[a] = {};
  ASSERT_TRUE(runner.Run());
  const FileReportResult& result = runner.results.at(0);
  EXPECT_TRUE(result.layouts.at(0).elementErrors.empty());
  EXPECT_EQ(result.fileNameViolation, CString(L"a.dxf"));
  EXPECT_EQ(result.layerNameViolations, std::vector<CString>{L"Walls"});
}

// Each row sets only the rules it is about and expects the status that follows. The rows share one
// runner and one specification, so every field a row depends on is set again in the loop.
TEST_F(ReportRunnerTest, StatusesOfTheStandardAndTheDrawingRules) {
  BrandInfo brand;
  brand.dataSourceName = L"Elsewhere";
  brand.featureTables = {L"Roads"};
  const CString plain = SaveDrawing("plain.dxf");
  const CString branded = SaveDrawing("branded.dxf", &brand);
  auto& settings = nw::plugin::Plugin().settings;
  struct Case {
    const char* what;
    CString file;
    CString database;
    bool useBrand, ignoreBranding, requireBrand, requireScale;
    int status;
  } cases[] = {
      {"no standard named", plain, L"", false, false, false, false, kStatusNoStandard},
      {"the brand's standard cannot be connected", branded, L"Demo", true, false, false, false,
       kStatusStandardLoginFailed},
      {"ignored branding uses the specification's standard", branded, L"Demo", true, true, false, false, kStatusOk},
      {"branding required", plain, L"Demo", false, false, true, false, kStatusNoBranding},
      {"a saved drawing scale required", plain, L"Demo", false, false, false, true, kStatusNoDrawingScale},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without clearing, the files of earlier rows would be run again and the check for a single
    // result would fail.
    spec.files.clear();
    spec.files[c.file] = {};
    spec.database = c.database;
    spec.useForStandard = c.useBrand;
    runner.ignoreBranding = c.ignoreBranding;
    settings.errorOnNoBranding = c.requireBrand;
    // The setting says that a missing scale is allowed, the reverse of the row's requireScale,
    // hence the negation.
    settings.drawingScaleAllowNone = !c.requireScale;
    ASSERT_TRUE(runner.Run());
    ASSERT_EQ(runner.results.size(), 1u);
    const FileReportResult& result = runner.results[0];
    EXPECT_EQ(result.status, c.status);
    // A drawing refused by one of these rules is not scanned at all, so layouts exist only with
    // status Ok.
    EXPECT_EQ(result.layouts.empty(), c.status != kStatusOk);
    EXPECT_EQ(result.noBrandError, c.status == kStatusNoBranding);
    EXPECT_EQ(result.noDrawingScaleError, c.status == kStatusNoDrawingScale);
    if (c.file == branded) {
      // The brand is recorded whether or not it decides the standard.
      EXPECT_EQ(runner.dataSourceByFile[c.file], CString(L"Elsewhere"));
      EXPECT_EQ(runner.brandStandards[c.file].featureTables, std::vector<CString>{L"Roads"});
      // With branding ignored the result counts as not branded, although the brand was read and
      // recorded in the runner's maps.
      EXPECT_EQ(result.branded, !c.ignoreBranding);
      // With branding used for the standard, the drawing's standard is the one its brand named.
      AcDbDatabase read(false, true);
      ASSERT_EQ(read.readDwgFile(branded, AcDbDatabase::kForReadAndAllShare), Acad::eOk);
      EXPECT_EQ(runner.GetDrawingStandard(&read).dataSource, CString(L"Elsewhere"));
    }
  }
}

// The document holds the two saved lines plus one appended after opening. A count of 3 shows that
// the open document was scanned; the file on disk would give 2.
TEST_F(ReportRunnerTest, CurrentDrawingIsScannedAsTheOpenDocument) {
  const CString a = SaveDrawing("a.dxf");
  ASSERT_EQ(acDocManager->appContextOpenDocument(a), Acad::eOk);
  // A change not saved yet: the scan must see the document, not the file on disk.
  drawingfixture::Append(*acDocManager->curDocument()->database(),
                         new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 5, 0)));
  // A keyword in place of a path. The result is stored under the path of the open document, not
  // under the keyword.
  spec.files[L"currentdwg"] = {};
  ASSERT_TRUE(runner.Run());
  ASSERT_EQ(runner.results.size(), 1u);
  EXPECT_EQ(runner.results[0].filePath, a);
  EXPECT_EQ(runner.results[0].status, kStatusOk);
  EXPECT_EQ(runner.results[0].layouts.at(0).entityCount, 3);
  EXPECT_EQ(acDocManager->curDocument()->myLockMode(), AcAp::kNotLocked) << "the document is unlocked again";
}

TEST_F(ReportRunnerTest, ADrawingAnotherReaderHoldsIsReadWithSharing) {
  const CString a = SaveDrawing("a.dxf");
  // The holder stays in scope until the test ends, so the file is open elsewhere during the whole
  // run. The runner has to open it in a sharing mode to get both layouts.
  AcDbDatabase holder(false, true);
  ASSERT_EQ(holder.readDwgFile(a, AcDbDatabase::kForReadAndReadShare), Acad::eOk);
  spec.files[a] = {};
  ASSERT_TRUE(runner.Run());
  EXPECT_EQ(runner.results.at(0).status, kStatusOk);
  EXPECT_EQ(runner.results.at(0).layouts.size(), 2u);
}

// Builds a chain of references, host to child to nested, and also a second reference from host to
// a file that the specification lists itself.
TEST_F(ReportRunnerTest, ExternalReferencesAreScannedOnceAndNotFollowedFurther) {
  const CString listed = SaveDrawing("listed.dxf");
  const CString nested = SaveDrawing("nested.dxf");
  // child.dxf refers to nested.dxf; host.dxf to child.dxf (relative) and to listed.dxf.
  const auto attach = [&](const std::string& name, const std::vector<std::wstring>& xrefs) {
    AcDbDatabase database(true, true);
    int n = 0;
    // The block names X0, X1 and so on only have to differ within one drawing. Each attached block
    // is also inserted, so the reference is really used in model space.
    for (const std::wstring& xref : xrefs) {
      AcDbObjectId block;
      EXPECT_EQ(acdbAttachXref(&database, xref.c_str(), (L"X" + std::to_wstring(n++)).c_str(), block), Acad::eOk);
      drawingfixture::Append(database, new AcDbBlockReference(AcGePoint3d(0, 0, 0), block));
    }
    EXPECT_EQ(database.saveAs((dir_ / name).wstring().c_str(), false), Acad::eOk);
    return CString((dir_ / name).wstring().c_str());
  };
  const CString child = attach("child.dxf", {L"nested.dxf"});
  // One reference is relative to the host's folder and the other absolute, so both ways of finding
  // the file are covered.
  const CString host = attach("host.dxf", {L"./child.dxf", listed.GetString()});
  spec.files[host] = {};
  spec.files[listed] = {};
  spec.scanXrefs = true;
  RecordingListener listener;
  runner.listeners.insert(&listener);
  ASSERT_TRUE(runner.Run());

  std::vector<CString> scanned;
  for (const FileReportResult& result : runner.results) scanned.push_back(result.filePath);
  // The child comes directly after its host. The file listed.dxf is both referenced and listed,
  // yet appears once, and nested.dxf is missing because references of references are not followed.
  EXPECT_EQ(scanned, (std::vector<CString>{host, child, listed}));
  // Listeners are told of the start of the specification's own files only; the child is scanned
  // without a start call.
  EXPECT_EQ(listener.files, (std::vector<CString>{host, listed}));
  EXPECT_EQ(Result(child)->status, kStatusOk);
  EXPECT_EQ(Result(nested), nullptr);
}

TEST_F(ReportRunnerTest, CancelDropsTheFileBeingScannedAndEndsTheRun) {
  const CString a = SaveDrawing("a.dxf");
  const CString b = SaveDrawing("b.dxf");
  const CString c = SaveDrawing("c.dxf");
  for (const CString& path : {a, b, c}) spec.files[path] = {};
  RecordingListener listener;
  // The cancel comes as b.dxf starts. Its result is dropped, c.dxf is not started, and a.dxf,
  // already stored, stays. Run still returns true, so a caller cannot tell a cancel from its
  // return value.
  listener.cancelAt = 2;
  runner.listeners.insert(&listener);
  ASSERT_TRUE(runner.Run());
  ASSERT_EQ(runner.results.size(), 1u);
  EXPECT_EQ(runner.results[0].filePath, a);
  EXPECT_EQ(listener.numbers, (std::vector<int>{1, 2}));
  // The stored result is told done before the next file starts; the dropped one never.
  EXPECT_EQ(listener.done, (std::vector<CString>{a}));
  EXPECT_EQ(listener.startedBeforeDone, (std::vector<int>{1}));
}

// A certifying run: a certification library, a certifier logged in, drawings with a marker cell
// in model space.
class CertifyingRunTest : public ReportRunnerTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, because it creates the folder and the connection data used
    // below; TearDown undoes the two in the opposite order.
    ReportRunnerTest::SetUp();
    KnDbWatermark::rxInit();
    KnDbMarker::rxInit();
    AcDbDatabase library(true, true);
    const AcDbObjectId block = drawingfixture::AddBlock(library, L"CERT");
    drawingfixture::Append(block, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(20, 10, 0)));
    ASSERT_EQ(library.saveAs((dir_ / "library.dxf").wstring().c_str()), Acad::eOk);
    auto& state = nw::plugin::Plugin();
    // The profile names the drawing that holds the certification cell and the block to take from
    // it. The file has to be saved before a run needs it.
    state.profile.blockLibrary = (dir_ / "library.dxf").wstring();
    state.profile.watermarkBlock = L"CERT";
    state.connection.userName = L"ana";
    nw::plugin::SetLoggedIn(true);
    nw::plugin::SetPrivileges(nw::plugin::kPrivCertify);
    runner.certifyLayouts = true;
    // Certification goes through a replaceable function, which is set to the real one here and
    // reset in TearDown, so that other tests are not left with it.
    GetLayoutCertifyServices().certifySpace = CertifyLayoutSpace;
  }
  void TearDown() override {
    GetLayoutCertifyServices() = LayoutCertifyServices{};
    nw::plugin::SetPrivileges(0);
    nw::plugin::SetLoggedIn(false);
    nw::plugin::Plugin().profile = nw::plugin::UserRecord{};
    StandardsSettings().borderSheets.Empty();
    // A test may have made an open document's database the working one. The pointer is cleared
    // before the base TearDown closes the documents.
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    KnDbMarker::rxUninit();
    KnDbWatermark::rxUninit();
    ReportRunnerTest::TearDown();
  }
  static void AddMarker(AcDbDatabase& database) {
    const AcDbObjectId block = drawingfixture::AddBlock(database, L"MARK");
    drawingfixture::Append(block, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(8, 4, 0)));
    auto* marker = new KnDbMarker;
    // Protection is switched off while the block and position are set and on again before the
    // marker joins the drawing, so the marker is saved protected.
    marker->setProtected(false);
    marker->setBlockTableRecord(block);
    marker->setPosition(AcGePoint3d(50, 5, 0));
    marker->setProtected(true);
    drawingfixture::Append(database, marker);
  }
  // The watermarks of the model space of a drawing on disk, with their records.
  static std::vector<watermarkDataContainer> WatermarksOnDisk(const CString& path) {
    // Reads the file again into its own database, so what is found was really saved and is not
    // just in the runner's memory.
    AcDbDatabase database(false, true);
    EXPECT_EQ(database.readDwgFile(path.GetString()), Acad::eOk);
    std::vector<watermarkDataContainer> found;
    AcDbBlockTableRecord* model = nullptr;
    EXPECT_EQ(acdbOpenObject(model, database.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    for (AcDbObjectId id : model->nwEntityIds()) {
      KnDbWatermark* watermark = nullptr;
      // Opening with a typed pointer fails for entities of another class. The lines and the marker
      // are skipped that way and only watermarks remain.
      if (acdbOpenObject(watermark, id, AcDb::kForRead) != Acad::eOk) continue;
      found.push_back(watermark->record());
      watermark->close();
    }
    model->close();
    return found;
  }
};

// All rows use the same drawing, with one conforming line of two and therefore a conformance of
// 0.5. Only the level text changes. At 50;100 the first level is just reached, which is enough; at
// 60;100 it is missed, since 0.5 is below 0.6.
TEST_F(CertifyingRunTest, LevelsDecideWhichMarkedLayoutsAreCertified) {
  struct Case {
    const wchar_t* levels;
    const wchar_t* status;
    double certifyLevel;
    double conformanceLevel;
  } cases[] = {
      {L"", L"ERRORS FOUND IN LAYOUT", 1.0, 0.5},  // without levels any element error blocks
      {L"50;100", L"CERTIFIED", 0.5, 0.5},        // the first level decides, errors notwithstanding
      {L"60;100", L"CONFORMANCE LEVEL TOO LOW", 0.6, 0.5},
      {L"50;40", L"", 0.0, 0.0},                  // no valid levels: no status
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(CStringA(c.levels).GetString()));
    // The drawing is saved anew for each row. Otherwise the watermark written by the certified row
    // would still be in the file for the rows after it.
    const CString path = SaveDrawing("marked.dxf", nullptr, AddMarker);
    spec.files.clear();
    spec.files[path] = {};
    nw::plugin::Plugin().settings.certificationLevelsText = c.levels;
    // The run's console output is caught and thrown away only to keep the test log short.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(runner.Run());
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(runner.results.size(), 1u);
    const FileReportResult& result = runner.results[0];
    ASSERT_EQ(result.batchCertifyInfos.size(), 2u);
    const BatchCertifyInfo& model = result.batchCertifyInfos.at(L"Model");
    EXPECT_EQ(model.status, CString(c.status));
    EXPECT_DOUBLE_EQ(model.certifyLevel, c.certifyLevel);
    EXPECT_DOUBLE_EQ(model.conformanceLevel, c.conformanceLevel);
    EXPECT_EQ(model.layoutErrors, 1);
    EXPECT_EQ(model.userName, CString(L"ana"));
    EXPECT_EQ(model.dataSource, CString(L"Demo"));
    EXPECT_EQ(model.dataTables, std::vector<CString>{L"Site"});
    // The marker was added to model space only, so the paper layout gets its own record with this
    // status whatever the levels say.
    EXPECT_EQ(result.batchCertifyInfos.at(L"Layout1").status, CString(L"MISSING MARKER CELL"));
    const bool certified = model.status == L"CERTIFIED";
    EXPECT_EQ(result.layouts[0].watermarks.size(), certified ? 1u : 0u);
    const std::vector<watermarkDataContainer> saved = WatermarksOnDisk(path);
    ASSERT_EQ(saved.size(), certified ? 1u : 0u);
    // The rest concerns a certified drawing: first the watermark's record in the saved file, then
    // the trip through the result file.
    if (!certified) continue;
    EXPECT_EQ(saved[0].datatable, CString(L"Site v1.0")) << "the table with its stored version";
    EXPECT_EQ(saved[0].checked, 2);
    EXPECT_EQ(saved[0].errors, 1);
    EXPECT_EQ(saved[0].layout, CString(L"Model"));
    EXPECT_EQ(saved[0].username, CString(L"ana"));

    // The result file keeps the records.
    const CString resultFile = CString((dir_ / "run.ccr").wstring().c_str());
    CString error;
    ASSERT_TRUE(WriteReportResultFile(resultFile, spec, runner.results, error)) << error.GetString();
    CReportSpec readSpec;
    std::vector<FileReportResult> read;
    ASSERT_TRUE(ReadReportResultFile(resultFile, readSpec, read, error)) << error.GetString();
    ASSERT_EQ(read.size(), 1u);
    ASSERT_EQ(read[0].batchCertifyInfos.size(), 2u);
    EXPECT_EQ(read[0].batchCertifyInfos.at(L"Model").status, CString(L"CERTIFIED"));
    EXPECT_DOUBLE_EQ(read[0].batchCertifyInfos.at(L"Model").certifyLevel, 0.5);
  }
}

TEST_F(CertifyingRunTest, BorderSheetsAreScannedButNeverCertified) {
  const CString path = SaveDrawing("frame.dxf", nullptr, AddMarker);
  spec.files[path] = {};
  nw::plugin::Plugin().settings.certificationLevelsText = L"50;100";
  // The entry differs from the file name in case and is not the first in the list, so this covers
  // both splitting at semicolons and comparing without case.
  StandardsSettings().borderSheets = L"title.dxf;FRAME.DXF";
  ASSERT_TRUE(runner.Run());
  ASSERT_EQ(runner.results.size(), 1u);
  EXPECT_EQ(runner.results[0].status, kStatusOk);
  // With these levels the drawing would otherwise be certified, as the test above shows. A border
  // sheet gets no certification record at all, not one with a status that explains the refusal.
  EXPECT_EQ(runner.results[0].batchCertifyInfos.count(L"Model"), 0u);
  EXPECT_TRUE(WatermarksOnDisk(path).empty());
}

TEST_F(CertifyingRunTest, AnEmptyLayoutConformsFullyAndOnlyDrawingSettingsFaultsBlock) {
  // A result with no entities. Conformance would be 0 divided by 0 and is taken as 1.0, so an
  // empty layout does not fail for its level.
  LayoutResult empty;
  empty.name = L"Model";
  std::map<CString, BatchCertifyInfo> infos;
  AcDbDatabase database(true, true);
  // The database holds no marker, so the call gets past the checks and then fails in the
  // certification itself. That status therefore serves as proof that nothing blocked the layout
  // earlier.
  EXPECT_FALSE(runner.CertifyLayout(&database, empty, infos)) << "no marker: the silent certification fails";
  ASSERT_EQ(infos.count(L"Model"), 1u);
  EXPECT_DOUBLE_EQ(infos.at(L"Model").conformanceLevel, 1.0);
  EXPECT_EQ(infos.at(L"Model").status, CString(L"ERROR DURING CERTIFICATION"));
  // A faulty multileader style alone does not block; a faulty layer does.
  empty.faultyMleaderStyleCount = 3;
  // Another call for the same layout replaces its entry in infos, so each check below sees the
  // latest outcome.
  EXPECT_FALSE(runner.CertifyLayout(&database, empty, infos));
  EXPECT_EQ(infos.at(L"Model").status, CString(L"ERROR DURING CERTIFICATION"));
  empty.faultyLayerCount = 1;
  runner.CertifyLayout(&database, empty, infos);
  EXPECT_EQ(infos.at(L"Model").status, CString(L"ERRORS IN GLOBAL SETTINGS"));
  // The count is 1 for the faulty layer; the three faulty multileader styles are still set but not
  // counted, or this would be 4.
  EXPECT_EQ(infos.at(L"Model").globalSettingsErrors, 1);
}

// The drawing has three lines: one conforming, one faulty, and one faulty on a layer that is off.
// The check runs with off layers left out, then included, then without the privilege.
TEST_F(CertifyingRunTest, CertificationQuickCheckFillsTheRecordFromThePresetTables) {
  const CString path = SaveDrawing("quick.dxf", nullptr, [](AcDbDatabase& database) {
    // A faulty line on a layer that is off.
    const AcDbObjectId off = drawingfixture::AddLayer(database, L"Hidden");
    AcDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(acdbOpenObject(layer, off, AcDb::kForWrite), Acad::eOk);
    layer->setIsOff(true);
    layer->close();
    auto* line = new AcDbLine(AcGePoint3d(0, 5, 0), AcGePoint3d(10, 5, 0));
    line->setLayer(off);
    drawingfixture::Append(database, line);
  });
  ASSERT_EQ(acDocManager->appContextOpenDocument(path.GetString()), Acad::eOk);
  // The quick check works on the current drawing, so the opened document and the working database
  // must be the same one.
  acdbHostApplicationServices()->setWorkingDatabase(acDocManager->curDocument()->database());
  nw::plugin::SetPrivileges(nw::plugin::kPrivConform);
  nw::plugin::PresetCheckSelection& preset = nw::plugin::GetPresetCheckSelection();
  preset = nw::plugin::PresetCheckSelection{true, false, true, {L"Site"}};
  watermarkDataContainer record;
  ASSERT_TRUE(nw::plugin::RunQuickCheck(record, 0.9, false));
  EXPECT_EQ(record.username, CString(L"ana"));
  EXPECT_EQ(record.datasource, CString(L"Demo"));
  EXPECT_EQ(record.datatable.Left(6), CString(L"Site v")) << "name, \" v\" and the table's version";
  EXPECT_EQ(record.checked, 3);
  EXPECT_EQ(record.errors, 1) << "the error on the off layer is left out";
  EXPECT_EQ(record.entitiesChecked, 3);
  // The figure for failed entities still includes the line on the off layer, so it is 2 while
  // errors is 1. The two numbers answer different questions and need not agree.
  EXPECT_EQ(record.entitiesFailed, 2);
  EXPECT_FALSE(GetAnalysisEngine().HasSessionFeatureTables());
  // The check shares the analysis engine with the report runner, so its tables and its group
  // counts must both be gone when it returns.
  EXPECT_TRUE(GetAnalysisEngine().featureSummaries.empty()) << "a later report run must not count these groups";

  preset.excludeOffLayers = false;
  // The last argument of RunQuickCheck decides whether the result is shown. It was false above,
  // where no driver was installed; now it is true and the message box needs an answer.
  nw::ui::ScriptedDriver driver{"msgbox ok \"QuickCheck to 'Site v\""};
  {
    nw::ui::ScopedUiDriver installed(driver);
    ASSERT_TRUE(nw::plugin::RunQuickCheck(record, 0.9, true));
  }
  driver.finish();
  // With off layers included, the hidden line's error is counted too: 1 + 1 = 2.
  EXPECT_EQ(record.errors, 2);

  nw::plugin::SetPrivileges(0);
  // The refusal is shown even though the last argument is false, so it needs its own scripted
  // answer.
  nw::ui::ScriptedDriver refused{"msgbox ok \"required 'QuickCheck' privilege\""};
  {
    nw::ui::ScopedUiDriver installed(refused);
    EXPECT_FALSE(nw::plugin::RunQuickCheck(record, 0.9, false));
  }
  refused.finish();
  // The preset is global and the fixture does not restore it, so the test has to reset it itself.
  preset = nw::plugin::PresetCheckSelection{};
}

TEST_F(ReportRunnerTest, WithoutSpecificationOrConnectionNothingRuns) {
  // One dummy result stands in for an earlier run. It must survive both calls, which shows that
  // Run returns before it clears the results.
  runner.results.resize(1);
  runner.spec = nullptr;
  EXPECT_FALSE(runner.Run());
  runner.spec = &spec;
  runner.connection = nullptr;
  EXPECT_FALSE(runner.Run());
  EXPECT_EQ(runner.results.size(), 1u);
}

// Each definition gives a name, a LISP function and a result type. The expected texts show the
// types: 0 turns T and nil into Yes and No, 1 takes an integer, 2 a real and 3 a string.
TEST_F(ReportRunnerTest, CustomLispCommandsGiveTypedResultTexts) {
  const fs::path lisp = dir_ / "checks.lsp";
  nwtest::writeText(lisp,
                    "(defun nwyes () T)\n(defun nwno () nil)\n(defun nwint () 42)\n(defun nwreal () 1.5)\n"
                    "(defun nwtext () \"fine\")\n");
  nw::plugin::Plugin().settings.reportCustomFile = lisp.wstring();
  GetReportCheckSettings().customCommandDefinitions =
      L"Yes,nwyes,0;No,nwno,0;Int,nwint,1;Real as int,nwreal,1;Real,nwreal,2;Text,nwtext,3;Gone,nwgone,3";
  LoadCustomCommandNames();
  // AutoLISP functions run in the context of a document, so one is opened before the run.
  ASSERT_EQ(acDocManager->appContextNewDocument(nullptr), Acad::eOk);
  const CString a = SaveDrawing("a.dxf");
  const CString missing = CString((dir_ / "gone.dxf").wstring().c_str());
  spec.files[a] = {};
  spec.files[missing] = {};
  ASSERT_TRUE(runner.Run());

  std::vector<std::pair<CString, CString>> texts;
  for (const CustomCommandResult& command : Result(a)->customCommands) texts.emplace_back(command.name, command.result);
  // The results follow the order of the definitions. A real of 1.5 under type 1 is reported as
  // incompatible and not rounded, and nwgone, which the LISP file does not define, gives an empty
  // text without stopping the others.
  EXPECT_EQ(texts, (std::vector<std::pair<CString, CString>>{{L"Yes", L"Yes"},
                                                             {L"No", L"No"},
                                                             {L"Int", L"42"},
                                                             {L"Real as int", kIncompatibleReturnTypeText},
                                                             {L"Real", L"1.500000"},
                                                             {L"Text", L"fine"},
                                                             {L"Gone", L""}}));
  // A drawing that could not be read gets no custom commands run.
  EXPECT_TRUE(Result(missing)->customCommands.empty());
}

TEST_F(ReportRunnerTest, IniCustomChecksRunOverTheResults) {
  const fs::path module = dir_ / "title.lsp";
  // The command hands its result back through the system variable USERS3, not as a return value.
  nwtest::writeText(module, "(defun C:hastitle () (setvar \"USERS3\" \"pass\"))\n");
  const fs::path ini = dir_ / "checks.ini";
  // A definition line names the check, the module to load and the command to run, separated by
  // semicolons. The command is given without its C: prefix.
  nwtest::writeText(
      ini, "[general]\nReportName=Site checks\n[customcheckdef]\nHas title;" + module.string() + ";hastitle;\n");
  nw::plugin::Plugin().settings.reportCustomFile = ini.wstring();
  ASSERT_EQ(acDocManager->appContextNewDocument(nullptr), Acad::eOk);
  // Read before the run and compared at the end, so a run that changes PROXYNOTICE has to put the
  // old value back.
  const CString proxyNotice = AcadGfxGetSysVarText(nullptr, L"PROXYNOTICE");
  const CString a = SaveDrawing("a.dxf");
  const CString missing = CString((dir_ / "gone.dxf").wstring().c_str());
  spec.files[a] = {};
  spec.files[missing] = {};
  RecordingListener listener;
  runner.listeners.insert(&listener);
  ASSERT_TRUE(runner.Run());

  // The results are told done after the checks of the whole run, with what they added.
  EXPECT_EQ(listener.done, (std::vector<CString>{a, missing}));
  EXPECT_EQ(listener.customChecksWhenDone, (std::vector<int>{1, 1}));
  ASSERT_EQ(Result(a)->customCommands.size(), 1u);
  EXPECT_EQ(Result(a)->customCommands[0].name, CString(L"Has title"));
  EXPECT_EQ(Result(a)->customCommands[0].result, CString(L"pass"));
  ASSERT_EQ(Result(missing)->customCommands.size(), 1u);
  // Unlike the LISP commands of the test above, these checks give an entry for a file that could
  // not be read too, with the load error as its text.
  EXPECT_EQ(Result(missing)->customCommands[0].result, CString(L"File load error"));
  EXPECT_EQ(AcadGfxGetSysVarText(nullptr, L"PROXYNOTICE"), proxyNotice);
}

TEST_F(ReportRunnerTest, SimpleReportCommandRunsASpecificationFile) {
  spec.files[SaveDrawing("a.dxf")] = {};
  spec.summaryFile = CString((dir_ / "summary.csv").wstring().c_str());
  const fs::path rpt = dir_ / "site report.rpt";
  ASSERT_TRUE(spec.SaveToXml(CString(rpt.wstring().c_str())));
  nwtest::writeText(dir_ / "broken.rpt", "<normwright-report>");
  const std::string broken = (dir_ / "broken.rpt").string();
  // The answers serve three calls of the command in order: a good file, a file that does not
  // exist, and one with broken XML. The good path contains a space, so it also tests that a path
  // is read whole.
  nw::ui::ScriptedDriver driver{"prompt \"" + rpt.string() +
                                "\"\n"
                                "prompt \"nowhere.rpt\"\n"
                                "msgbox ok \"Can't open the report specification file 'nowhere.rpt'\"\n"
                                "prompt \"" +
                                broken +
                                "\"\n"
                                "msgbox ok \"" +
                                broken + "' is not a valid report specification file.\"\n"};
  nw::ui::ScopedUiDriver installed(driver);
  CmdSimpleReport();
  CmdSimpleReport();
  CmdSimpleReport();
  // Checks the script after all three calls, so a message that did not appear is found here.
  driver.finish();
  const std::string summary = nwtest::readText(dir_ / "summary.csv");
  EXPECT_NE(summary.find("REPORT SUMMARY"), std::string::npos);
  // The row starts with the drawing's path and includes its two entities, the one that conforms,
  // and 50.00%.
  EXPECT_NE(summary.find((dir_ / "a.dxf").string() + ",0,2,1,50.00%,2,Not Branded"), std::string::npos) << summary;
}

// The folder is cut off at either kind of slash, so paths in both styles show only the file name,
// and a space in the name is kept.
TEST(RunningReportProgress, FileLineNamesTheCountThenTheFile) {
  EXPECT_EQ(RunningReportFileText(L"/data/p/site plan.dxf", 3, 10), CString(L"Scanning file 3 of 10 :\nsite plan.dxf"));
  EXPECT_EQ(RunningReportFileText(L"C:\\p\\a.dwg", 1, 1), CString(L"Scanning file 1 of 1 :\na.dwg"));
}

// Codes 0 to 6 have their own texts. The rows for 7 and -1 check values outside that range on both
// sides, which fall back to Unknown Error.
TEST(FileStatusText, EveryCodeHasItsText) {
  const std::pair<int, const wchar_t*> cases[] = {{0, L"Ok"},
                                                  {1, L"File Not Found"},
                                                  {2, L"File Open Error"},
                                                  {3, L"Can Not Find Standard"},
                                                  {4, L"Can Not Login To Standard"},
                                                  {5, L"No Branding Error"},
                                                  {6, L"No Drawing Scale Error"},
                                                  {7, L"Unknown Error"},
                                                  {-1, L"Unknown Error"}};
  for (const auto& [status, text] : cases) {
    FileReportResult result;
    result.status = status;
    EXPECT_EQ(result.GetStatusText(), CString(text)) << status;
  }
}

}  // namespace
