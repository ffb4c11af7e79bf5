// Memorising drawings into a standard on SQLite and PostgreSQL: a corpus drawing memorised,
// verified clean, one layer changed, fixed and saved; what is never memorised; conflicts, lost
// inserts and the history rows of a run; a replacement failing part-way; the file dialog's path
// with its question.
#include <gtest/gtest.h>

#include "autocad/common/acadgfxlayers.h"
#include "autocad/standards/fixsettings.h"
#include "autocad/standards/memorise.h"
#include "autocad/standards/verifysettings.h"
#include "platform/cad/dbsymtb.h"
#include "platform/ui/scripteddriver.h"
#include "qvslib/src/ftm/dimstyletabledb.h"
#include "qvslib/src/ftm/featuretabledb.h"
#include "qvslib/src/ftm/layertabledb.h"
#include "qvslib/src/ftm/linetypetabledb.h"
#include "qvslib/src/ftm/mleaderstyletabledb.h"
#include "qvslib/src/ftm/textstyletabledb.h"
#include "tests/autocad/common/drawingfixture.h"
#include "tests/autocad/standards/templatesfixture.h"

namespace {

using templatesfixture::StandardsDatabase;

class Memorise : public StandardsDatabase {
 protected:
  // Memorising needs the feature table the styles belong to.
  void SetUp() override {
    StandardsDatabase::SetUp();
    if (IsSkipped()) return;
    ASSERT_EQ(CreateFeatureTable(L"TmplRoads"), 0);
  }
  static CStringList Tables(const wchar_t* name) {
    CStringList tables;
    tables.AddTail(name);
    return tables;
  }
  // The fault counts of the five verifications, in the order layers, linetypes, text, dimension
  // and multileader styles; the reports joined.
  static std::vector<int> Faults(AcDbDatabase* drawing, const CStringList& tables, CString& report) {
    return {NcadGfxVerifyLayersInRespectToDb(drawing, tables, report),
            NcadGfxVerifyLinetypesInRespectToDb(drawing, tables, report),
            NcadGfxVerifyTxtStylesInRespectToDb(drawing, tables, report),
            NcadGfxVerifyDimensionStylesInRespectToDb(drawing, tables, report),
            NcadGfxVerifyMleaderStylesInRespectToDb(drawing, tables, report)};
  }
  static bool HasLayer(const wchar_t* table, const wchar_t* name) {
    LayerTableDb store;
    LayerRecord record;
    return store.Open(table) == 0 && store.Find(name, record);
  }
  static bool HasLinetype(const wchar_t* table, const wchar_t* name) {
    LinetypeTableDb store;
    CString found = name;
    CString description;
    CString definition;
    return store.Open(table) == 0 && store.Find(found, description, definition);
  }
  // A drawing file with the layer Walls in `color`, the odd-case layer "defpoints", a plain
  // linetype and one whose definition text is too long to store.
  std::filesystem::path WriteDrawing(const std::string& name, int color) {
    AcDbDatabase drawing(true, true);
    drawingfixture::AddLayer(drawing, L"Walls", color);
    drawingfixture::AddLayer(drawing, L"defpoints");
    AcDbLinetypeTable* table = nullptr;
    EXPECT_EQ(drawing.getLinetypeTable(table, AcDb::kForWrite), Acad::eOk);
    for (const auto& [linetypeName, dashes] : {std::pair{L"Dashed", 2}, {L"Endless", 60}}) {
      auto* linetype = new AcDbLinetypeTableRecord();
      linetype->setName(linetypeName);
      linetype->setComments(L"__ __");
      linetype->setNumDashes(dashes);
      for (int i = 0; i < dashes; ++i) linetype->setDashLengthAt(i, i % 2 ? -0.123456 : 0.654321);
      linetype->setPatternLength(0.777777 * dashes);
      EXPECT_EQ(table->add(linetype), Acad::eOk);
      linetype->close();
    }
    table->close();
    const std::filesystem::path path = dir_ / name;
    EXPECT_EQ(drawing.saveAs(path.wstring().c_str()), Acad::eOk);
    return path;
  }
};

TEST_P(Memorise, CorpusDrawingVerifiesCleanAndOneChangedLayerIsFoundAndFixed) {
  const std::filesystem::path file = CorpusCopy("wipeout_door.dxf");
  const std::vector<CString> files{Path(file)};
  ASSERT_TRUE(FTE::MemorizeLayersStyles({L"TmplRoads"}, &files));
  ASSERT_TRUE(HasLayer(L"TmplRoads", L"A.Wall_Internal"));
  ASSERT_TRUE(HasLinetype(L"TmplRoads", L"1mm DASH"));

  AcDbDatabase drawing(false, true);
  ASSERT_EQ(drawing.readDwgFile(file.wstring().c_str()), Acad::eOk);
  acdbHostApplicationServices()->setWorkingDatabase(&drawing);
  const CStringList tables = Tables(L"TmplRoads");
  CString report;
  EXPECT_EQ(Faults(&drawing, tables, report), (std::vector<int>{0, 0, 0, 0, 0})) << report.str();

  AcDbLayerTableRecord* layer = AcadGfxOpenLayer(&drawing, L"A.Wall_Internal", AcDb::kForWrite);
  ASSERT_NE(layer, nullptr);
  AcCmColor color;
  color.setColorIndex(1);
  layer->setColor(color);
  layer->close();
  report.Empty();
  EXPECT_EQ(Faults(&drawing, tables, report), (std::vector<int>{1, 0, 0, 0, 0})) << report.str();
  EXPECT_NE(report.Find(L"A.Wall_Internal"), -1) << report.str();

  int fixed = 0;
  ASSERT_TRUE(NcadGfxFixLayersInRespectToDb(&drawing, tables, &fixed)) << NcadGfxGetLastError().str();
  EXPECT_EQ(fixed, 1);
  report.Empty();
  EXPECT_EQ(Faults(&drawing, tables, report), (std::vector<int>{0, 0, 0, 0, 0})) << report.str();

  const std::filesystem::path saved = dir_ / "fixed.dxf";
  ASSERT_EQ(drawing.saveAs(saved.wstring().c_str()), Acad::eOk);
  const nwtest::RunResult check = nwtest::runProgram(
      "/usr/bin/python3",
      {"-c",
       "import ezdxf,sys\n"
       "d=ezdxf.readfile(sys.argv[1])\n"
       "l=d.layers.get('A.Wall_Internal')\n"
       "print(l.dxf.color, l.dxf.linetype, '1mm DASH' in d.linetypes, len(d.audit().errors))\n",
       saved.string()});
  ASSERT_EQ(check.exitCode, 0) << check.err;
  EXPECT_EQ(check.out, "3 Continuous True 0\n") << "the standard's colour 3 is back, the drawing opens cleanly";
}

TEST_P(Memorise, SkipsReservedEntriesAndRecordsEveryFileOfTheRunUnderOneVersion) {
  const std::vector<CString> files{Path(WriteDrawing("a.dxf", 3)), Path(WriteDrawing("b.dxf", 5)),
                                   Path(WriteDrawing("c.dxf", 3))};
  ASSERT_TRUE(FTE::MemorizeLayersStyles({L"TmplRoads"}, &files));

  for (const wchar_t* reserved : {L"0", L"Defpoints"}) EXPECT_FALSE(HasLayer(L"TmplRoads", reserved)) << reserved;
  EXPECT_TRUE(HasLayer(L"TmplRoads", L"defpoints"));
  LayerTableDb layers;
  LayerRecord walls;
  ASSERT_EQ(layers.Open(L"TmplRoads"), 0);
  ASSERT_TRUE(layers.Find(L"Walls", walls));
  EXPECT_EQ(walls.Color, 3) << "the first file's definition is kept";
  EXPECT_TRUE(HasLinetype(L"TmplRoads", L"Dashed"));
  for (const wchar_t* skipped : {L"Continuous", L"ByLayer", L"ByBlock", L"Endless"})
    EXPECT_FALSE(HasLinetype(L"TmplRoads", skipped)) << skipped;

  FeatureTableDB history;
  const std::vector<SyncHistoryEntry> entries = history.GetSyncHistory(L"TmplRoads");
  ASSERT_EQ(entries.size(), 3u);
  for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].name, files[i]);
  history.SetTableName(L"TmplRoads");
  EXPECT_EQ(history.GetTableVersion(), L"0.1");

  // The second file's Walls, read on its own, conflicts with the standard.
  AcDbDatabase second(false, true);
  ASSERT_EQ(second.readDwgFile(files[1]), Acad::eOk);
  second.closeInput(true);
  MemorizeLines layerLines;
  MemorizeLines linetypeLines;
  ASSERT_TRUE(NcadGfxMemorizeLayersAndLinetypes(L"TmplRoads", &second, false, layerLines, linetypeLines));
  EXPECT_EQ(layerLines.conflictingCount, 1);
  EXPECT_NE(layerLines.conflicting.Find(L"Walls"), -1);
  EXPECT_EQ(layerLines.identicalCount, 1) << "defpoints";
  EXPECT_EQ(layerLines.addedCount, 0);
  EXPECT_EQ(linetypeLines.identicalCount, 1);

  // A new run emptied the standard and its rows replace the template list.
  const std::vector<CString> again{files[1]};
  ASSERT_TRUE(FTE::MemorizeLayersStyles({L"TmplRoads"}, &again));
  LayerTableDb rewritten;
  ASSERT_TRUE(rewritten.Open(L"TmplRoads") == 0 && rewritten.Find(L"Walls", walls));
  EXPECT_EQ(walls.Color, 5);
  ASSERT_EQ(history.GetSyncHistory(L"TmplRoads").size(), 1u);
}

TEST_P(Memorise, AReplacementThatFailsPartWayKeepsTheStandardItHad) {
  const std::vector<CString> first{Path(WriteDrawing("a.dxf", 3))};
  ASSERT_TRUE(FTE::MemorizeLayersStyles({L"TmplRoads"}, &first));
  // A table where the multileader standard's index must go: its re-creation fails after the
  // layers and linetypes were already replaced.
  ASSERT_EQ(qzDBWin_processSQLW(L"DROP INDEX \"Mleaderstyles_TmplRoads_idIndex\""), 0);
  ASSERT_EQ(qzDBWin_processSQLW(L"CREATE TABLE \"Mleaderstyles_TmplRoads_idIndex\" (\"Unrelated\" INT)"), 0);
  const std::vector<CString> second{Path(WriteDrawing("b.dxf", 5))};
  testing::internal::CaptureStdout();
  EXPECT_FALSE(FTE::MemorizeLayersStyles({L"TmplRoads"}, &second)) << "the table was left as it was";
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("could not all be replaced; they were left as they were"), std::string::npos) << printed;

  LayerTableDb layers;
  LayerRecord walls;
  ASSERT_EQ(layers.Open(L"TmplRoads"), 0);
  ASSERT_TRUE(layers.Find(L"Walls", walls)) << "the cache holds what the database kept";
  EXPECT_EQ(walls.Color, 3);
  EXPECT_TRUE(HasLinetype(L"TmplRoads", L"Dashed"));
  FeatureTableDB history;
  const std::vector<SyncHistoryEntry> entries = history.GetSyncHistory(L"TmplRoads");
  ASSERT_EQ(entries.size(), 1u) << "the failed file is not recorded";
  EXPECT_EQ(entries[0].name, first[0]);
}

TEST_P(Memorise, AnInsertTheDatabaseRefusesIsNotListedAsAdded) {
  ASSERT_EQ(qzDBWin_processSQLW(L"CREATE TABLE \"Layers_TmplRoads\" (\"Unrelated\" INT)"), 0);
  AcDbDatabase drawing(false, true);
  ASSERT_EQ(drawing.readDwgFile(WriteDrawing("a.dxf", 3).wstring().c_str()), Acad::eOk);
  MemorizeLines layers;
  MemorizeLines linetypes;
  ASSERT_TRUE(NcadGfxMemorizeLayersAndLinetypes(L"TmplRoads", &drawing, false, layers, linetypes));
  EXPECT_EQ(layers.addedCount, 0);
  EXPECT_TRUE(layers.added.IsEmpty());
  EXPECT_EQ(layers.conflictingCount, 2);
  EXPECT_NE(layers.conflicting.Find(L"could not be written"), -1) << layers.conflicting.str();
  EXPECT_EQ(linetypes.addedCount, 1) << "the linetype table was fine";
}

TEST_P(Memorise, FromTheFileDialogTheQuestionNamesEveryKindAndNoKeepsTheStandard) {
  LayerTableDb layers;
  ASSERT_EQ(layers.Open(L"TmplRoads"), 0);
  LayerRecord kept;
  kept.Layer = L"Kept";
  ASSERT_EQ(layers.InsertRecord(kept), 0);
  const std::filesystem::path first = WriteDrawing("a.dxf", 3);
  const std::filesystem::path second = CorpusCopy("wipeout_door.dxf");
  nw::ui::ScriptedDriver driver{
      "file \"" + second.string() + "\" \"" + first.string() + "\"",
      "msgbox no \"layer, linetype, text style, dimension style and multileader style definitions\"",
      "window 4940", "click IDOK"};
  nw::ui::ScopedUiDriver installed(driver);
  ASSERT_TRUE(FTE::MemorizeLayersStyles({L"TmplRoads"}, nullptr));
  driver.finish();
  for (const wchar_t* name : {L"Kept", L"Walls", L"A.Wall_Internal"}) EXPECT_TRUE(HasLayer(L"TmplRoads", name)) << name;
  FeatureTableDB history;
  const std::vector<SyncHistoryEntry> entries = history.GetSyncHistory(L"TmplRoads");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, Path(first)) << "the dialog's first file is taken last";
}

TEST_P(Memorise, CancellingTheFileDialogChangesNothing) {
  nw::ui::ScriptedDriver driver{"file cancel"};
  nw::ui::ScopedUiDriver installed(driver);
  EXPECT_FALSE(FTE::MemorizeLayersStyles({L"TmplRoads"}, nullptr));
  driver.finish();
  FeatureTableDB history;
  EXPECT_TRUE(history.GetSyncHistory(L"TmplRoads").empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, Memorise, ::testing::Values("sqlite", "postgresql"), templatesfixture::BackendName);

}  // namespace
