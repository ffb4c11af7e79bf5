// The editor's Memorize Layers, Linetypes & Styles on SQLite: an unsaved drawing is refused,
// replacing leaves the drawing's definitions alone in the standard, and a store refusing part-way
// leaves the old standard; adding keeps what is there and lists every synchronised file once
// under the new version; and Synchronization data.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "autocad/fte/acadftedialog.h"
#include "autocad/main/privileges.h"
#include "kelnorlib/qzdbwin.h"
#include "platform/cad/dbsymtb.h"
#include "platform/ui/scripteddriver.h"
#include "qvslib/src/ftm/featuretabledb.h"
#include "qvslib/src/ftm/layertabledb.h"
#include "qvslib/src/ftm/textstyletabledb.h"
#include "tests/autocad/common/drawingfixture.h"
#include "tests/autocad/fte/editorsession.h"

namespace {

using Dialog = AcadFTEDialog;

// Opens the editor on Streets with editing rights. The tests run the memorize command against a
// drawing opened on the spot, then look into the stores through fresh objects, so that they see
// the database and not the editor's memory.
class EditorMemorize : public EditorSession {
 protected:
  void SetUp() override {
    EditorSession::SetUp();
    GrantRights(kEditingRights);
    OpenFeatureTableEditor({L"Streets"}, false);
  }
  void TearDown() override {
    EditorSession::TearDown();
    // The privileges live in GlobalCommands, which outlives the fixture; left set, they would
    // carry over into the next test of the same program.
    GlobalCommands.state.userProfile.privileges = 0;
  }
  // The steps are loaded before the message goes out, because SendMessage returns only when the
  // handler and the windows it ran are done.
  static void Command(UINT id, const std::vector<std::string>& steps) {
    nw::ui::ScriptedDriver driver({});
    for (const std::string& step : steps) driver.add(step);
    nw::ui::ScopedUiDriver installed(driver);
    CurrentFeatureTableEditor()->SendMessage(WM_COMMAND, id, 0);
    driver.finish();
  }
  // A drawing file with the layers and one extra text style, opened as the current document.
  // Every layer has a lineweight but `defaultLayer`, which keeps DEFAULT.
  std::wstring OpenDrawing(const std::string& name, std::initializer_list<const wchar_t*> layers,
                           const wchar_t* textStyle, const wchar_t* defaultLayer = nullptr) {
    // The drawing is built in a database without a document, saved, and then opened from disk.
    // This gives the current document a real path, which the memorize command asks for.
    AcDbDatabase drawing(true, true);
    for (const wchar_t* layer : layers) {
      const AcDbObjectId id = drawingfixture::AddLayer(drawing, layer);
      // Skips the lineweight for this one layer, which is what brings up the DEFAULT lineweight
      // question.
      if (defaultLayer != nullptr && std::wstring(layer) == defaultLayer) continue;
      AcDbLayerTableRecord* record = nullptr;
      EXPECT_EQ(acdbOpenObject(record, id, AcDb::kForWrite), Acad::eOk);
      record->setLineWeight(AcDb::kLnWt025);
      record->close();
    }
    AcDbTextStyleTable* styles = nullptr;
    EXPECT_EQ(drawing.getTextStyleTable(styles, AcDb::kForWrite), Acad::eOk);
    auto* style = new AcDbTextStyleTableRecord();
    style->setName(textStyle);
    style->setFileName(L"txt.shx");
    // After add the record belongs to the database, so it is closed and not deleted.
    EXPECT_EQ(styles->add(style), Acad::eOk);
    style->close();
    styles->close();
    const std::filesystem::path path = dir_.path() / name;
    EXPECT_EQ(drawing.saveAs(path.wstring().c_str()), Acad::eOk);
    EXPECT_EQ(acDocManager->appContextOpenDocument(path.wstring().c_str()), Acad::eOk);
    // Makes the opened drawing the working database too, so that code asking the host for it does
    // not get the drawing from before.
    acdbHostApplicationServices()->setWorkingDatabase(acDocManager->curDocument()->database());
    return path.wstring();
  }
  static bool HasLayer(const wchar_t* name) {
    LayerTableDb store;
    LayerRecord record;
    // Open returns 0 on success here, while the text style store below returns true. The answer is
    // also false when the store cannot be opened.
    return store.Open(L"Streets") == 0 && store.Find(name, record);
  }
  static bool HasTextStyle(const wchar_t* name) {
    TextStyleTableDbImpl store;
    if (!store.Open(L"Streets")) return false;
    store.RefreshCache();
    std::map<CString, AcadTextStyleInfo> styles;
    store.LoadAll(styles);
    // The map compares names by exact case, so "NOTES" is not found where "Notes" is stored. The
    // second drawing below relies on this.
    return styles.count(name) != 0;
  }
  // Returns the paths in the order the history gives them. The tests compare the whole list, so a
  // changed order or a file listed twice fails.
  static std::vector<std::wstring> Synchronised() {
    FeatureTableDB history;
    history.SetTableName(L"Streets");
    std::vector<std::wstring> paths;
    for (const SyncHistoryEntry& entry : history.GetSyncHistory(L"Streets")) paths.emplace_back(entry.name.GetString());
    return paths;
  }
  // Puts a layer into the standard without any drawing. Whether it is still there after a memorize
  // tells replacing from adding.
  static void KeepLayer(const wchar_t* name) {
    LayerTableDb store;
    ASSERT_EQ(store.Open(L"Streets"), 0);
    LayerRecord record;
    record.Layer = name;
    ASSERT_EQ(store.InsertRecord(record), 0);
  }
};

// The test drawings have no multileader style dictionary, which the memorize reports, and then
// the report of the other kinds.
const std::vector<std::string> kReport{
    "msgbox ok \"Import of MLeader styles failed: Cannot get MLeader Style dictionary.\"", "window 4940",
    "click IDOK"};

// Joins the answers particular to a test with a common ending, usually kReport.
std::vector<std::string> Steps(std::initializer_list<std::string> first, const std::vector<std::string>& then) {
  std::vector<std::string> steps(first);
  steps.insert(steps.end(), then.begin(), then.end());
  return steps;
}

TEST_F(EditorMemorize, ADrawingNeverSavedIsRefusedBeforeAnyQuestion) {
  // The session's own drawing has no file yet. The script holds this message and no yes/no
  // question, so the refusal has to come first.
  Command(Dialog::kMemorizeCommand,
          {"msgbox ok \"You have to save file at least once before executing this action!!!\""});
  EXPECT_TRUE(Synchronised().empty());
}

TEST_F(EditorMemorize, ReplaceThenAddKeepTheStandardAndTheSynchronisedFilesInStep) {
  KeepLayer(L"Old");
  // Doors keeps the DEFAULT lineweight, hence the second question in the script. Defpoints is
  // there to show that it is not taken over, and neither is layer 0, which every drawing has.
  const std::wstring first = OpenDrawing("first.dxf", {L"Walls", L"Doors", L"Defpoints"}, L"Notes", L"Doors");
  Command(Dialog::kMemorizeCommand,
          Steps({"msgbox yes \"Choosing Yes will erase everything before importing.\"",
                 "msgbox yes \"Some layers have a DEFAULT line weight.\""},
                kReport));
  EXPECT_FALSE(HasLayer(L"Old")) << "replacing empties the standard first";
  EXPECT_TRUE(HasLayer(L"Walls"));
  EXPECT_TRUE(HasLayer(L"Doors"));
  EXPECT_FALSE(HasLayer(L"Defpoints"));
  EXPECT_FALSE(HasLayer(L"0"));
  EXPECT_TRUE(HasTextStyle(L"Notes"));
  EXPECT_EQ(Synchronised(), std::vector<std::wstring>{first});

  KeepLayer(L"Kept");
  // All layers have a lineweight this time, so that question does not come. The style differs from
  // the stored Notes in case alone, to see whether a second entry appears.
  const std::wstring second = OpenDrawing("second.dxf", {L"Walls", L"Roads"}, L"NOTES");
  // The standard now has a synchronised file, and the first question names it. "No" adds to the
  // standard, where "yes" would empty it first.
  Command(Dialog::kMemorizeCommand, Steps({"msgbox no \"already synchronized with following file(s)\""}, kReport));
  EXPECT_TRUE(HasLayer(L"Kept")) << "adding keeps what the standard holds";
  EXPECT_TRUE(HasLayer(L"Roads"));
  EXPECT_TRUE(HasTextStyle(L"Notes"));
  EXPECT_FALSE(HasTextStyle(L"NOTES")) << "a style the standard holds in other letters is that entry";
  EXPECT_EQ(Synchronised(), (std::vector<std::wstring>{first, second}));

  Command(Dialog::kMemorizeCommand, Steps({"msgbox no"}, kReport));
  EXPECT_EQ(Synchronised(), (std::vector<std::wstring>{first, second})) << "the same drawing is listed once";
}

TEST_F(EditorMemorize, AReplacementAStoreRefusesKeepsTheStandard) {
  KeepLayer(L"Old");
  // A table where the text style standard's index must go: that store refuses after the layers
  // were already replaced.
  ASSERT_EQ(qzDBWin_processSQLW(L"DROP INDEX IF EXISTS \"Txtstyles_Streets_idIndex\""), 0);
  ASSERT_EQ(qzDBWin_processSQLW(L"DROP TABLE IF EXISTS \"Txtstyles_Streets\""), 0);
  ASSERT_EQ(qzDBWin_processSQLW(L"CREATE TABLE \"Txtstyles_Streets_idIndex\" (\"Unrelated\" INT)"), 0);
  OpenDrawing("first.dxf", {L"Walls"}, L"Notes");
  // The multileader message still comes, but the failure message replaces the report window, so
  // just the first entry of kReport is used.
  Command(Dialog::kMemorizeCommand,
          {"msgbox yes \"Choosing Yes will erase everything before importing.\"", kReport.front(),
           "msgbox ok \"definitions of feature table Streets could not all be replaced; they were left as they were.\""});
  // Old is back and Walls is gone although the layer store had already accepted the replacement:
  // the stores change together or not at all. The file is not listed as synchronised either.
  EXPECT_TRUE(HasLayer(L"Old"));
  EXPECT_FALSE(HasLayer(L"Walls"));
  EXPECT_TRUE(Synchronised().empty());
}

TEST_F(EditorMemorize, CancelAndNoAtTheLineweightQuestionChangeNothing) {
  // The only layer named here keeps DEFAULT, so the lineweight question is certain to come once
  // the first one is answered with yes.
  OpenDrawing("first.dxf", {L"Walls"}, L"Notes", L"Walls");
  Command(Dialog::kMemorizeCommand, {"msgbox cancel"});
  // Yes to replacing must not erase anything yet, since a no to the second question still calls
  // the whole action off.
  Command(Dialog::kMemorizeCommand, {"msgbox yes", "msgbox no \"DEFAULT line weight\""});
  EXPECT_FALSE(HasLayer(L"Walls"));
  EXPECT_TRUE(Synchronised().empty());
}

TEST_F(EditorMemorize, SynchronizationDataMarksAMissingFile) {
  const std::wstring first = OpenDrawing("first.dxf", {L"Walls"}, L"Notes");
  Command(Dialog::kMemorizeCommand, Steps({"msgbox yes"}, kReport));
  // Deletes the drawing after it was listed. The history entry must survive this and the OK in the
  // window below.
  std::filesystem::remove(first);
  Command(Dialog::kSynchronizationDataCommand, {"window \"Feature table synchronization data\"", "click IDOK"});
  EXPECT_EQ(Synchronised(), std::vector<std::wstring>{first});
}

}  // namespace
