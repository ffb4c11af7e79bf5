// The Conform dialog over a drawing on disk opened as the current document: the analysis into
// sorted groups with OFF and frozen layers, the one dialog of the process, change, delete and
// undo back to the mark (the saved drawing read back with ezdxf), the action previews, the
// preview panel and the result previews of xref changes, and the idle wait.
#include "autocad/conform/conformdialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "autocad/branding/certify.h"
#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxhost.h"
#include "autocad/common/acadgfxlayers.h"
#include "autocad/common/acadgfxlayouts.h"
#include "autocad/common/blocklibrarypath.h"
#include "autocad/common/switchbitmaps.h"
#include "autocad/conform/conformdataset.h"
#include "autocad/main/conformcommand.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/pluginwindows.h"
#include "autocad/main/privileges.h"
#include "autocad/main/reactors.h"
#include "autocad/main/subsystemwiring.h"
#include "autocad/scan/certifyquickcheck.h"
#include "autocad/scan/drawingscalestate.h"
#include "autocad/scan/knbrand.h"
#include "autocad/scan/kndrawingscale.h"
#include "autocad/standards/standardsdocs.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/dbxref.h"
#include "platform/cad/edinput.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/dialogdata.h"
#include "platform/ui/messageloop.h"
#include "platform/ui/scripteddriver.h"
#include "qvslib/src/base/progressdlg.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/featuretabledb.h"
#include "tests/autocad/scan/enginefixture.h"
#include "tests/support/checkscripts.h"

namespace {

namespace fs = std::filesystem;

// Element counts in the order in which the set holds its groups, so comparing the result with {3,
// 2, 1} checks the sizes and the sorting in one step.
std::vector<int> GroupSizes(const ConformDataSet& set) {
  std::vector<int> sizes;
  for (const auto& group : set.groups) sizes.push_back(group->ElementCount());
  return sizes;
}

// Layer names in the same order as GroupSizes, so index i in both vectors speaks of the same
// group.
std::vector<CString> GroupLayers(const ConformDataSet& set) {
  std::vector<CString> layers;
  for (const auto& group : set.groups) layers.push_back(group->LayerName());
  return layers;
}

// Writes "host.dxf" beside the parts drawing, with the parts attached as the xref "Parts" and
// one cyan line of its own on Walls, and makes it the only open document.
void OpenHostOfParts(const fs::path& parts) {
  // The ASSERT macros return from the function on failure, which is why it is void. A caller has
  // to wrap it in ASSERT_NO_FATAL_FAILURE, or the test would run on without the host drawing.
  const fs::path host = parts.parent_path() / "host.dxf";
  {
    // The first argument builds a default drawing with its standard tables, the second keeps the
    // database apart from any document. The braces end its life before the saved file is opened as
    // a document below.
    AcDbDatabase database(true, true);
    AcDbObjectId block;
    ASSERT_EQ(acdbAttachXref(&database, parts.wstring().c_str(), L"Parts", block), Acad::eOk);
    drawingfixture::Append(database, new AcDbBlockReference(AcGePoint3d(0, 0, 0), block));
    auto* line = new AcDbLine(AcGePoint3d(0, 9, 0), AcGePoint3d(5, 9, 0));
    line->setLayer(drawingfixture::AddLayer(database, L"Walls"));
    // Colour 4 breaks the Walls feature, which wants colour 1. The host therefore has one group of
    // its own, and the cursor has somewhere to go in "1.Model" when the xref groups are finished.
    line->setColorIndex(4);
    drawingfixture::Append(database, line);
    ASSERT_EQ(database.saveAs(host.wstring().c_str(), false), Acad::eOk);
  }
  acDocManager->closeAll();
  ASSERT_EQ(acDocManager->appContextOpenDocument(host.wstring().c_str()), Acad::eOk);
  // The helpers of these tests look entities up in the working database, so it must be the one of
  // the newly opened document. Otherwise a handle would be searched in the drawing that was closed
  // before.
  acdbHostApplicationServices()->setWorkingDatabase(acDocManager->curDocument()->database());
}

// Gives each test a stored table "Site" with one feature (Walls, colour 1) and the saved drawing
// open as the current document. Tests reach into the dialog's members directly: Open creates it,
// Start and Next replay the steps of its buttons, and LayerFlag and ColourOf read the result from
// the drawing itself and not from the dialog.
class ConformDialogTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    nw::plugin::ConnectWindowServices();
    // The two custom classes are registered before a drawing is opened and unregistered in
    // TearDown after the documents are closed, so they exist for as long as a drawing of the test
    // can hold their objects.
    KnBrand::rxInit();
    KnDrawingScale::rxInit();
    StoreTable(L"Site", {{3, L"Walls", L"active level Walls;active color 1;place line"}});
    auto& state = nw::plugin::Plugin();
    // Copied before the first change below. The plug-in state is shared by the whole process, and
    // TearDown writes this copy back so that a setting made by one test does not reach the next.
    savedSettings_ = state.settings;
    state.connection.dataSourceName = L"Demo";
    state.settings.commandsMappingMedia = L"File";
    // The mapping file lies in the test's own directory, which keeps the run independent of a
    // mapping set up on the machine.
    state.settings.commandsMappingLocation = (dir_ / "commands.mapping").wstring();
    GlobalCommands.state.elementMatchMode = 0;
    GlobalCommands.state.allowRanges = 0;
    path_ = SaveDrawing();
    ASSERT_EQ(acDocManager->appContextOpenDocument(path_), Acad::eOk);
    // Opening the document is followed by making its database the working one, because handle and
    // layer lookups in the tests go through the working database.
    acdbHostApplicationServices()->setWorkingDatabase(acDocManager->curDocument()->database());
  }
  void TearDown() override {
    nw::plugin::DisconnectWindowServices();
    // Windows go before documents: a closing conform dialog switches layers of the drawing OFF and
    // frozen again, so that drawing must still be open. Closed window objects are released one
    // step later, after the close has run through.
    nw::plugin::CloseModelessWindows(true, true);
    nw::plugin::ReleaseClosedWindows();
    CSwitchBitmapsDialog::Release();
    CProgressDlg::Close();
    acDocManager->closeAll();
    nw::plugin::Plugin().settings = savedSettings_;
    // The settings copy does not cover the connection, so the data source name given in SetUp is
    // cleared by hand.
    nw::plugin::Plugin().connection.dataSourceName.clear();
    FreeDrawingScaleState();
    KnDrawingScale::rxUninit();
    KnBrand::rxUninit();
    EngineTest::TearDown();
  }

  // Model space: three Walls lines of colour 3, two lines on the OFF layer Hidden, one on the
  // frozen layer Frozen (both in colour 1 but on the wrong layer), and one conforming line.
  // The paper layout "Layout1": one Walls line of colour 6.
  CString SaveDrawing() {
    // The drawing is built in a database without a document and reaches the test through the file
    // alone. Handles survive the save, which is why the handle texts collected here still find the
    // lines after the file is opened.
    AcDbDatabase database(true, true);
    // The previous working database is remembered and set again before this function returns. The
    // local database is destroyed at the end, and the host must not be left pointing at it.
    const auto previous = acdbHostApplicationServices()->workingDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(&database);
    const AcDbObjectId walls = drawingfixture::AddLayer(database, L"Walls");
    const AcDbObjectId hidden = drawingfixture::AddLayer(database, L"Hidden");
    const AcDbObjectId frozen = drawingfixture::AddLayer(database, L"Frozen");
    auto line = [&](AcDbObjectId layer, int colour, double y) {
      auto* entity = new AcDbLine(AcGePoint3d(0, y, 0), AcGePoint3d(10, y, 0));
      entity->setLayer(layer);
      entity->setColorIndex(static_cast<Adesk::UInt16>(colour));
      return drawingfixture::Append(database, entity);
    };
    // The three handles are stored in drawing order, y = 0, 1, 2. The tests rely on this:
    // wallLines_[0] is the element the dialog shows first, wallLines_[1] the one after it.
    for (double y : {0.0, 1.0, 2.0}) wallLines_.push_back(AcadGfxGetHandleTextOfId(line(walls, 3, y)));
    line(hidden, 1, 3);
    line(hidden, 1, 4);
    line(frozen, 1, 5);
    // Layer Walls and colour 1 are just what the feature asks for, so this line must not turn up
    // in a group. With it the model has seven lines but 3 + 2 + 1 = 6 errors.
    line(walls, 1, 6);
    auto* paper = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    paper->setLayer(walls);
    paper->setColorIndex(6);
    // Goes to paper space and not to model space, so it forms the single group of "2.Layout1" and
    // is missing from an analysis started in model space.
    drawingfixture::Append(database.paperSpaceId(), paper);
    // The layers are hidden after the lines are on them. The saved file then carries the OFF and
    // frozen states that the dialog has to lift for its run and put back when it closes.
    EXPECT_TRUE(AcadGfxSetLayerOff(hidden, true));
    EXPECT_TRUE(AcadGfxSetLayerFrozen(frozen, true));
    const fs::path path = dir_ / "site.dxf";
    EXPECT_EQ(database.saveAs(path.wstring().c_str(), false), Acad::eOk);
    acdbHostApplicationServices()->setWorkingDatabase(previous);
    return CString(path.wstring().c_str());
  }

  // The dialog as the plug-in opens it, with its table loaded as the window would load it.
  AcadConformDialog& Open() {
    // If a dialog is already open, the call keeps that one with its old table names. A test that
    // opens a second dialog therefore closes the first beforehand.
    EXPECT_EQ(nw::plugin::OpenConformDialog({L"Site"}), 1);
    AcadConformDialog* dialog = ConformDialogReference();
    EXPECT_NE(dialog, nullptr);
    auto table = std::make_unique<FeatureTable>(1);
    EXPECT_TRUE(table->Load(L"Site"));
    // The dialog's map takes ownership of the table. Tests that alter a feature fetch it from this
    // map again, so they change the copy the dialog works with and not the stored one.
    dialog->m_tables[L"Site"] = std::move(table);
    return *dialog;
  }
  // What Start does once its checks have passed: the analysis and the first element.
  static void Start(AcadConformDialog& dialog) {
    // The path is set before the analysis and the history emptied before the first record.
    // StepAndRecord with kConformStart puts the cursor on group 0, element 0, and the copy pushed
    // afterwards becomes the front of the history, the position that undoing returns to.
    dialog.m_drawingPath = AcadGfxGetCurrentDocumentName(true);
    dialog.m_history.clear();
    dialog.RunAnalysis();
    dialog.m_cursor.StepAndRecord(kConformStart, dialog.m_layoutGroups, dialog.m_xrefGroups);
    dialog.m_history.push_back(dialog.m_cursor);
    dialog.ShowCurrentElement();
    dialog.StepToNextGroup(kConformStart);
  }
  // Next after an action: the recorded step as the dialog's Next makes it.
  static void Next(AcadConformDialog& dialog) {
    // The cursor moves according to m_lastAction, so this is to be called after ApplyChange has
    // set it. After a single change of element 0 it goes to element 1 of the same group; after
    // Delete All it goes to the next group.
    dialog.m_cursor.StepAndRecord(dialog.m_lastAction, dialog.m_layoutGroups, dialog.m_xrefGroups);
    dialog.m_history.push_back(dialog.m_cursor);
    dialog.ShowCurrentElement();
    dialog.StepToNextGroup(kConformNext);
  }
  static void RunQueued(const CString& command) {
    // Sending only puts the command string in the queue; runQueued then executes it, so the effect
    // on the drawing is there when this function returns.
    ASSERT_EQ(acDocManager->sendStringToExecute(acDocManager->curDocument(), command, false, false, false), Acad::eOk);
    nw::ed::commandProcessor().runQueued();
  }
  static bool LayerFlag(const wchar_t* layer, bool frozen) {
    // Both states come from one query and the flag chooses between them: LayerFlag(L"Hidden",
    // false) answers whether the layer is OFF, LayerFlag(L"Frozen", true) whether it is frozen.
    bool off = false;
    bool isFrozen = false;
    EXPECT_TRUE(AcadGfxGetLayerState(AcadGfxGetLayerIdByName(layer), &off, &isFrozen, nullptr));
    return frozen ? isFrozen : off;
  }
  static int ColourOf(const CString& handle) {
    // Returns -1 when the handle opens no entity, which is how the tests recognise an erased line.
    // AutoCAD colour indexes run from 0 to 256, so -1 cannot be mistaken for a colour.
    AcDbEntity* entity =
        AcadGfxOpenEntityByHandle(acdbHostApplicationServices()->workingDatabase(), handle, AcDb::kForRead);
    if (entity == nullptr) return -1;
    const int colour = entity->colorIndex();
    // Must be closed before returning. An entity left open for read could not be opened for write
    // by the change that the test runs next.
    entity->close();
    return colour;
  }

  CString path_;
  std::vector<CString> wallLines_;

 private:
  nw::plugin::PluginSettings savedSettings_;
};

// Runs the whole cycle on the model: six wrong lines in three groups, both hidden layers made
// visible for the run, a second open request ignored, and the layer states put back by closing.
TEST_F(ConformDialogTest, AnalysisGivesSortedGroupsAndClosingHidesTheLayersAgain) {
  AcadConformDialog& dialog = Open();
  EXPECT_EQ(dialog.m_lastAction, kConformNone);
  // The sign is the direction and the number is the column counted from one, so -2 means the
  // second column, Score, in descending order. Counting from one lets the first column have a
  // direction too, which 0 could not.
  EXPECT_EQ(dialog.m_sortColumn, -2);
  EXPECT_TRUE(dialog.m_history.empty());
  EXPECT_EQ(dialog.FormatConformInfo(), CString()) << "nothing analysed yet";

  // Starting from model space gives one entry. The key joins a running number and the layout name,
  // "1.Model", which keeps the map in the order in which the layouts are worked through.
  Start(dialog);
  ASSERT_EQ(dialog.m_layoutGroups.size(), 1u) << "analysed from model space: no paper layout entry";
  ASSERT_EQ(dialog.m_layoutGroups.begin()->first, CString(L"1.Model"));
  const ConformDataSet& model = *dialog.m_layoutGroups.begin()->second;
  EXPECT_EQ(GroupSizes(model), (std::vector<int>{3, 2, 1})) << "largest group first";
  EXPECT_EQ(GroupLayers(model), (std::vector<CString>{L"Walls", L"Hidden", L"Frozen"}));
  EXPECT_TRUE(dialog.m_xrefGroups.empty());
  EXPECT_TRUE(dialog.m_hiddenLayersShown);
  // The layers are checked in the drawing as well as through m_hiddenLayersShown, since a group on
  // a hidden layer can be shown to the user only if the layer is really switched on and thawed.
  EXPECT_FALSE(LayerFlag(L"Hidden", false)) << "switched on for the run";
  EXPECT_FALSE(LayerFlag(L"Frozen", true)) << "thawed for the run";
  EXPECT_EQ(dialog.m_cursor.groupIndex, 0);
  EXPECT_EQ(dialog.m_cursor.elementIndex, 0);
  EXPECT_FALSE(dialog.m_cursor.checksum.empty()) << "the first position carries its entity's checksum";
  // The number of elements in the message is that of the current group, 3 for Walls, and not the 6
  // of the layout.
  EXPECT_NE(dialog.m_message.Find(L"Element 1 of 3 elements in current symbology."), -1)
      << CStringA(dialog.m_message).GetString();
  ASSERT_EQ(dialog.m_list.GetItemCount(), 1);
  EXPECT_EQ(dialog.m_list.GetItemText(0, 0), L"Walls");
  const CString chosen = dialog.FormatSuggestionInfo(0);
  EXPECT_EQ(chosen.Find(L"Parent Groups: 'Site.'\r\nDescription:      "), 0) << CStringA(chosen).GetString();
  EXPECT_NE(chosen.Find(L"\r\nDifference:       "), -1);
  // The text is formatted again at each call from the flag alone, so setting the member is enough
  // here and the panel itself need not be shown.
  dialog.m_showPreview = true;
  EXPECT_EQ(dialog.FormatSuggestionInfo(0).Find(L"Difference:"), 0) << "the preview panel leaves room for one line";
  dialog.m_showPreview = false;
  EXPECT_NE(dialog.FormatConformInfo().Find(L"'1.Model' layout has 6 errors in 3 symbologies."), -1);
  EXPECT_NE(dialog.FormatConformInfo().Find(L"There are no xref files."), -1);

  // A different table name is passed on purpose. Address, count and head of the name list together
  // show that the second request neither replaced the dialog nor added "Other" to its tables.
  EXPECT_EQ(nw::plugin::OpenConformDialog({L"Other"}), 1);
  EXPECT_EQ(ConformDialogReference(), &dialog) << "opening again keeps the open dialog";
  EXPECT_EQ(dialog.m_tableNames.GetCount(), 1);
  EXPECT_EQ(dialog.m_tableNames.GetHead(), CString(L"Site"));

  // Closing has to undo the visibility change made by the analysis. The checks after it read the
  // layers from the drawing, because the dialog reference is already null.
  nw::plugin::CloseModelessWindows(true, true);
  EXPECT_EQ(ConformDialogReference(), nullptr);
  EXPECT_TRUE(LayerFlag(L"Hidden", false)) << "OFF again after the dialog closed";
  EXPECT_TRUE(LayerFlag(L"Frozen", true)) << "frozen again after the dialog closed";
  EXPECT_TRUE(dialog.m_tables.empty());
}

// The same drawing is analysed twice from Layout1. With the model included the first element lies
// in model space and that layout becomes current; with the model skipped, the one wrong paper line
// is first and Layout1 stays current.
TEST_F(ConformDialogTest, FromAPaperLayoutItsEntryFollowsModelSpaceUnlessModelIsSkipped) {
  struct Case {
    bool skipModel;
    std::vector<CString> keys;
  };
  const Case cases[] = {{false, {L"1.Model", L"2.Layout1"}}, {true, {L"2.Layout1"}}};
  for (const Case& c : cases) {
    // Showing an element of model space makes model space current again.
    ASSERT_TRUE(AcadGfxSetSysVarInt(L"TILEMODE", 0));
    nw::plugin::Plugin().settings.skipModelInPaperSpaceConform = c.skipModel;
    AcadConformDialog& dialog = Open();
    Start(dialog);
    std::vector<CString> keys;
    for (const auto& [key, set] : dialog.m_layoutGroups) keys.push_back(key);
    EXPECT_EQ(keys, c.keys) << "skip model " << c.skipModel;
    // The paper layout keeps the number 2 in its key even when model space is skipped, so the
    // lookup by "2.Layout1" works in both cases. at() would throw if the entry were missing.
    EXPECT_EQ(GroupSizes(*dialog.m_layoutGroups.at(L"2.Layout1")), (std::vector<int>{1}));
    // The start layout is remembered separately from the current one. In the first case they
    // differ after Start: m_startLayout is Layout1 while the drawing shows Model.
    EXPECT_EQ(dialog.m_startLayout, CString(L"Layout1"));
    EXPECT_EQ(AcadGfxGetCurrentLayoutName(acdbHostApplicationServices()->workingDatabase()),
              CString(c.skipModel ? L"Layout1" : L"Model"))
        << "the first element's layout is made current";
    // The dialog must be closed in the loop. Otherwise the next Open would get this one back, with
    // the groups of the case before.
    nw::plugin::CloseModelessWindows(true, true);
  }
}

// Closing asks about features suggested during the run when m_suggestedCount is not zero. The test
// fills table and count by hand, answers the export, and then checks the stored version and the
// stored window position.
TEST_F(ConformDialogTest, ClosingOffersTheExportOfSuggestedFeaturesUnderTheNextVersion) {
  AcadConformDialog& dialog = Open();
  // Moved before closing so that the stored corner (40, 30) can be told from a default position.
  dialog.MoveWindow(40, 30, 400, 500);
  auto suggested = std::make_unique<FeatureTable>(L"Suggested_Features");
  auto root = std::make_unique<Feature>();
  root->Flags = 0x18;
  root->Name = L"Suggested_Features";
  suggested->AddFeature(std::move(root));
  dialog.m_suggestedTable = std::move(suggested);
  dialog.m_suggestedCount = 1;
  nw::ui::ScriptedDriver driver{"msgbox yes \"Do you want to export suggested features to the database?\"",
                                "window 4090", "click IDOK"};
  nw::ui::ScopedUiDriver installed(driver);
  // The driver has to be installed at this point, since the question and the export window come up
  // inside the closing call.
  nw::plugin::CloseModelessWindows(true, true);
  driver.finish();
  FeatureTableDB history;
  history.SetTableName(L"Suggested_Features");
  // The first export adds one step to the last digit of the starting version: 0.0 becomes 0.1.
  EXPECT_EQ(history.GetTableVersion(), CString(L"0.1")) << "a table without history starts from 0.0";
  int x = 0;
  int y = 0;
  EXPECT_TRUE(nw::ui::LoadDialogNumber(L"QVS:AcadConformDialog", L"TopLeftX", x));
  EXPECT_TRUE(nw::ui::LoadDialogNumber(L"QVS:AcadConformDialog", L"TopLeftY", y));
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 30);
}

// Tests both sides of the limit: 100 characters pass the data exchange and arrive in m_changeTo,
// 101 make UpdateData fail with a message.
TEST_F(ConformDialogTest, ChangeToTakesAtMostAHundredCharacters) {
  AcadConformDialog& dialog = Open();
  dialog.SetDlgItemText(AcadConformDialog::kChangeToEdit, std::wstring(100, L'a').c_str());
  EXPECT_TRUE(dialog.UpdateData(TRUE));
  EXPECT_EQ(dialog.m_changeTo.GetLength(), 100);
  // The filter reads the dialog's data at every change of the text, so the refusal comes twice.
  nw::ui::ScriptedDriver driver{"msgbox ok \"Enter no more than 100 characters.\"",
                                "msgbox ok \"Enter no more than 100 characters.\""};
  nw::ui::ScopedUiDriver installed(driver);
  dialog.SetDlgItemText(AcadConformDialog::kChangeToEdit, std::wstring(101, L'a').c_str());
  // This call brings the second of the two scripted boxes; the first came from setting the text in
  // the line above.
  EXPECT_FALSE(dialog.UpdateData(TRUE));
  driver.finish();
}

// With m_ignoreOffLayers set, the groups on Hidden and on Frozen both drop out and Walls alone
// remains. Since nothing on a hidden layer has to be shown, the layers are not touched at all.
TEST_F(ConformDialogTest, IgnoringOffLayersOffersNoGroupsOnThemAndLeavesThemHidden) {
  AcadConformDialog& dialog = Open();
  dialog.m_ignoreOffLayers = true;
  dialog.m_drawingPath = path_;
  // The option is set first, because the analysis reads it while it builds the groups. The cursor
  // is left alone here, as the test needs no current element.
  dialog.RunAnalysis();
  ASSERT_EQ(dialog.m_layoutGroups.size(), 1u);
  EXPECT_EQ(GroupLayers(*dialog.m_layoutGroups.begin()->second), (std::vector<CString>{L"Walls"}));
  EXPECT_FALSE(dialog.m_hiddenLayersShown);
  EXPECT_TRUE(LayerFlag(L"Hidden", false));
  EXPECT_TRUE(LayerFlag(L"Frozen", true));
}

// Covers the path of a change and a deletion down to the drawing and back. The first line goes
// from colour 3 to 1, the second is erased, and undoing to the mark brings both back with colour
// 3.
TEST_F(ConformDialogTest, ChangeAndDeleteGoThroughTheBatchJobAndUndoBringsBothBack) {
  AcadConformDialog& dialog = Open();
  // The mark must be set before the first change. The undo command used further down goes back to
  // it, and a change made earlier than the mark would stay.
  RunQueued(dialog.m_undoMarkCmd);
  Start(dialog);
  // The Walls group is the largest and thus comes first, and its elements keep their drawing
  // order, so the line at y = 0 is current.
  ASSERT_EQ(dialog.CurrentElement()->handle, wallLines_[0]);

  // Without a chosen suggestion nothing changes.
  dialog.m_list.SetItemState(0, 0, LVIS_SELECTED | LVIS_FOCUSED);
  {
    nw::ui::ScriptedDriver driver{"msgbox ok \"No feature selected.\""};
    nw::ui::ScopedUiDriver installed(driver);
    // The first argument chooses between this element and the rest of the group, the second
    // between changing and deleting. Here both are false: change this one element.
    dialog.ApplyChange(false, false);
    driver.finish();
  }
  EXPECT_EQ(ColourOf(wallLines_[0]), 3);
  // A refused change must leave m_lastAction as it was. Next records that value, so a wrong one
  // would put an action into the history that never took place.
  EXPECT_EQ(dialog.m_lastAction, kConformStart);

  // Filling the list again also selects its row again, which gives ApplyChange the feature it
  // missed before.
  dialog.FillSuggestionList();
  dialog.ApplyChange(false, false);
  EXPECT_EQ(ColourOf(wallLines_[0]), 1) << "the feature's colour was written";
  EXPECT_EQ(dialog.m_lastAction, kConformChange);
  EXPECT_NE(dialog.m_message.Find(L"Feature changed to \r\n'Walls'"), -1) << CStringA(dialog.m_message).GetString();
  // ApplyChange leaves the cursor where it is, so that the result message still belongs to the
  // element. The step to element 1 is made by Next.
  EXPECT_EQ(dialog.m_cursor.elementIndex, 0) << "the cursor waits for Next";

  Next(dialog);
  ASSERT_EQ(dialog.CurrentElement()->handle, wallLines_[1]);
  dialog.ApplyChange(false, true);
  EXPECT_EQ(ColourOf(wallLines_[1]), -1) << "erased";
  EXPECT_EQ(dialog.m_lastAction, kConformDelete);
  Next(dialog);
  // The history now holds three records: start, change and delete. The start record changed
  // nothing in the drawing, so two are counted.
  EXPECT_EQ(dialog.CountUndoableActions(path_), 2);

  RunQueued(dialog.m_undoBackCmd);
  EXPECT_EQ(ColourOf(wallLines_[0]), 3) << "undone back to the mark";
  EXPECT_EQ(ColourOf(wallLines_[1]), 3) << "the erased line is back";
  // The front record carries the checksum taken when the element was first shown. No difference
  // means the undone line equals that snapshot as a whole and not just in its colour.
  EXPECT_FALSE(dialog.ElementDiffersFromSnapshot(dialog.m_history.front()));

  // The restored drawing is saved and read by ezdxf, a reader independent of the code that wrote
  // it, to show that the undo also reaches the file.
  const fs::path saved = dir_ / "undone.dxf";
  ASSERT_EQ(acdbHostApplicationServices()->workingDatabase()->saveAs(saved.wstring().c_str(), false), Acad::eOk);
  const fs::path script = dir_ / "colours.py";
  // The stream is a temporary that ends with this statement, so the script is flushed and closed
  // before Python starts.
  std::ofstream(script) << "import sys, ezdxf\n"
                           "doc = ezdxf.readfile(sys.argv[1])\n"
                           "for h in sys.argv[2:]:\n"
                           "    e = doc.entitydb.get(h)\n"
                           "    print(h, 'missing' if e is None or not e.is_alive else e.dxf.color)\n";
  const nwtest::RunResult read = nwtest::runPython(
      script, {saved.string(), CStringA(wallLines_[0]).GetString(), CStringA(wallLines_[1]).GetString()});
  // The exit code is checked before the output, so that a failing script shows its error text and
  // not merely an unexpected colour.
  ASSERT_EQ(read.exitCode, 0) << read.err;
  EXPECT_EQ(read.out, std::string(CStringA(wallLines_[0]).GetString()) + " 3\n" +
                          CStringA(wallLines_[1]).GetString() + " 3\n");
}

// Follows one xref element from the question to the file. With the setting off the xref is just
// listed as ignored; with it on, the xref's group comes before those of the drawing, and the
// change is found in parts.dxf, where colour 5 has become 1.
TEST_F(ConformDialogTest, XrefElementsComeFirstAndTheirChangeIsSavedInTheXrefDrawing) {
  CString xrefLine;
  const fs::path parts = dir_ / "parts.dxf";
  {
    AcDbDatabase database(true, true);
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0));
    line->setLayer(drawingfixture::AddLayer(database, L"Walls"));
    line->setColorIndex(5);
    // The handle is taken in the xref drawing itself. The dialog has to report this same handle
    // for the element, and the script later looks the line up by it in the saved file.
    xrefLine = AcadGfxGetHandleTextOfId(drawingfixture::Append(database, line));
    ASSERT_EQ(database.saveAs(parts.wstring().c_str(), false), Acad::eOk);
  }
  ASSERT_NO_FATAL_FAILURE(OpenHostOfParts(parts));

  {
    // Without the setting nothing is asked and the xref is listed as ignored.
    AcadConformDialog& ignoring = Open();
    // No driver is installed around this call, as no box is expected while the setting is off.
    Start(ignoring);
    EXPECT_TRUE(ignoring.m_xrefGroups.empty());
    EXPECT_FALSE(ignoring.m_cursor.inXrefs);
    EXPECT_NE(ignoring.FormatConformInfo().Find(L"parts.dxf (" + CString(parts.wstring().c_str()) +
                                                L")\r\nthat are ignored in conform process."),
              -1)
        << CStringA(ignoring.FormatConformInfo()).GetString();
    // Closed before the setting changes, because Open would otherwise return this dialog with its
    // finished analysis.
    nw::plugin::CloseModelessWindows(true, true);
  }
  nw::plugin::Plugin().settings.checkXrefInConform = true;
  AcadConformDialog& dialog = Open();
  {
    nw::ui::ScriptedDriver driver{"msgbox yes \"Do you want to analyze them ?\"",
                                  "msgbox ok \"Fixing in xref files first\""};
    nw::ui::ScopedUiDriver installed(driver);
    // Two boxes come during the run, in this order: the question whether to analyse the xrefs,
    // then the notice that they are worked through first. Answering yes sets m_analyseXrefs.
    Start(dialog);
    driver.finish();
  }
  ASSERT_EQ(dialog.m_xrefGroups.size(), 1u);
  EXPECT_TRUE(dialog.m_analyseXrefs);
  ASSERT_TRUE(dialog.m_cursor.inXrefs);
  ASSERT_NE(dialog.CurrentElement(), nullptr);
  // CurrentElement looks into the xref groups while m_cursor.inXrefs is set and into the layout
  // groups otherwise, so the same call serves both parts of the run.
  EXPECT_EQ(dialog.CurrentElement()->handle, xrefLine);
  EXPECT_NE(dialog.m_message.Find(L"Element is in xref file :parts.dxf."), -1)
      << CStringA(dialog.m_message).GetString();
  EXPECT_NE(dialog.FormatConformInfo().Find(L"'parts.dxf' has 1 errors in 1 symbologies("), -1)
      << CStringA(dialog.FormatConformInfo()).GetString();

  dialog.ApplyChange(false, false);
  // The xref has one group of one element, so a single step uses it up and the cursor changes over
  // to the layouts.
  Next(dialog);
  EXPECT_FALSE(dialog.m_cursor.inXrefs) << "after the last xref group the drawing follows";
  EXPECT_EQ(dialog.m_cursor.key, CString(L"1.Model"));

  const fs::path script = dir_ / "colour.py";
  std::ofstream(script) << "import sys, ezdxf\n"
                           "print(ezdxf.readfile(sys.argv[1]).entitydb.get(sys.argv[2]).dxf.color)\n";
  const nwtest::RunResult read = nwtest::runPython(script, {parts.string(), CStringA(xrefLine).GetString()});
  ASSERT_EQ(read.exitCode, 0) << read.err;
  EXPECT_EQ(read.out, "1\n") << "the xref drawing was changed and saved";
}

// Delete All works from the cursor to the end of the group. Of three Walls lines the first is
// ignored, so the other two are deleted and the totals are 1 ignored and 2 deleted.
TEST_F(ConformDialogTest, DeleteAllFromTheSecondElementErasesTheRestAndCountsThem) {
  AcadConformDialog& dialog = Open();
  Start(dialog);
  // An ignored element needs no ApplyChange; recording the step is enough. The cursor is then on
  // element 1, and the pushed record is what the result counts are made from.
  dialog.m_cursor.StepAndRecord(kConformIgnore, dialog.m_layoutGroups, dialog.m_xrefGroups);
  dialog.m_history.push_back(dialog.m_cursor);
  dialog.ApplyChange(true, true);
  EXPECT_EQ(ColourOf(wallLines_[0]), 3) << "before the current element: kept";
  EXPECT_EQ(ColourOf(wallLines_[1]), -1);
  EXPECT_EQ(ColourOf(wallLines_[2]), -1);
  EXPECT_NE(dialog.m_message.Find(L"2 features deleted"), -1) << CStringA(dialog.m_message).GetString();
  Next(dialog);
  EXPECT_EQ(dialog.CurrentGroup()->LayerName(), CString(L"Hidden")) << "Delete All moves on to the next group";
  EXPECT_NE(dialog.FormatResultCounts().Find(L"1 were ignored\r\n2 were deleted"), -1)
      << CStringA(dialog.FormatResultCounts()).GetString();
}

// A preview has to change or remove the element for its pictures and then take that back. Saving
// the drawing before and after both kinds of preview and comparing the two files shows a trace
// left anywhere, not only in the lines tested by handle.
TEST_F(ConformDialogTest, PreviewsLeaveTheDrawingAsItWas) {
  AcadConformDialog& dialog = Open();
  Start(dialog);
  AcDbDatabase* drawing = acdbHostApplicationServices()->workingDatabase();
  const fs::path before = dir_ / "before.dxf";
  ASSERT_EQ(drawing->saveAs(before.wstring().c_str(), false), Acad::eOk);
  dialog.ShowActionPreview(true, true);
  EXPECT_EQ(ColourOf(wallLines_[0]), 3) << "the change preview is thrown away";
  EXPECT_EQ(ColourOf(wallLines_[2]), 3);
  EXPECT_EQ(dialog.m_previewViews.size(), 7u) << "one view per zoom factor";
  // The pictures are shown in a single shared window. Its address is kept so that the second
  // preview can be seen to reuse it.
  CSwitchBitmapsDialog* window = CSwitchBitmapsDialog::Instance();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->entries.size(), 1u);
  // First and second images form pairs by zoom factor, so both lists need the same length as
  // m_previewViews, here 7.
  EXPECT_EQ(window->entries[0].firstImages.size(), 7u);
  ASSERT_EQ(window->entries[0].secondImages.size(), 7u);
  EXPECT_NE(window->entries[0].secondImages[0].Find(L"Fixed"), -1) << "after-images in FeaturePreview/Fixed";
  EXPECT_TRUE(fs::exists(std::wstring(window->entries[0].secondImages[0].GetString())));
  EXPECT_NE(window->description.Find(L"Second image : Replaced with \"Walls\" feature fromSite feature table"), -1)
      << CStringA(window->description).GetString();

  dialog.ShowActionPreview(false, false);
  EXPECT_EQ(CSwitchBitmapsDialog::Instance(), window) << "the open window takes the new images";
  EXPECT_EQ(window->description.Find(L"Second image"), -1) << "a deletion has one caption line";
  ASSERT_FALSE(window->entries[0].secondImages.empty());
  EXPECT_NE(window->entries[0].secondImages[0].Find(L"NoEntity"), -1) << "the element's place without it";

  const fs::path after = dir_ / "after.dxf";
  // Saved from the same open database as before.dxf, so a difference between the two files can
  // come only from what happened between the saves.
  ASSERT_EQ(drawing->saveAs(after.wstring().c_str(), false), Acad::eOk);
  const nwtest::RunResult compared = nwtest::dxfCompare(before, after);
  EXPECT_EQ(compared.exitCode, 0) << compared.out << compared.err;
}

// Records the idle messages posted to it.
class IdleRecorder : public CWnd {
 public:
  // The message is counted and then passed on to the base class, so the window otherwise behaves
  // as a plain CWnd.
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message == AcadConformDialog::kIdleAfterUndo) ++received;
    return CWnd::OnWndMsg(message, wParam, lParam, result);
  }
  int received = 0;
};

// Checks both ends of the wait: exactly one message to a living window, and a return without a
// message when the window no longer exists.
TEST(ConformIdleWait, PostsOnceTheDocumentIsIdle) {
  IdleRecorder window;
  ASSERT_TRUE(window.Create(L"Static", L"", 0, RECT{0, 0, 10, 10}, nullptr, 0));
  WaitForIdleDocument(window.GetSafeHwnd(), AcadConformDialog::kIdleAfterUndo);
  // The message is posted and not sent, so it arrives when the message loop is run; before this
  // line the count may still be 0.
  nw::ui::runIdleUntilQuiet();
  EXPECT_EQ(window.received, 1);
  // The handle is saved first, because after DestroyWindow the object has none to give.
  const HWND gone = window.GetSafeHwnd();
  window.DestroyWindow();
  WaitForIdleDocument(gone, AcadConformDialog::kIdleAfterUndo);  // returns: nothing to post to
}


// The window as the user drives it: Start through its button, the command ids sent as
// WM_COMMAND (the host has no menu bar), and the idle messages of Undo delivered by the loop.
class ConformWindowTest : public ConformDialogTest {
 protected:
  static void Command(AcadConformDialog& dialog, int id) {
    // The low word carries the id and the high word the notification. BN_CLICKED is 0, the same
    // high word that a menu command has, so one helper serves buttons and menu items alike.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
  }
  // The test drawing has no multileader-style dictionary, so no multileader styles: the first
  // Start's settings checks find nothing to report.
  static void StartRun(AcadConformDialog& dialog, int id = AcadConformDialog::kStartButton) {
    // An empty script stands for a run in which no box is expected. The driver is installed just
    // for the command and is gone when the helper returns.
    nw::ui::ScriptedDriver driver{};
    nw::ui::ScopedUiDriver installed(driver);
    Command(dialog, id);
    driver.finish();
  }
  static bool Enabled(AcadConformDialog& dialog, int id) { return dialog.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
  static std::wstring Text(AcadConformDialog& dialog, int id) {
    std::wstring text;
    dialog.GetDlgItemText(id, text);
    return text;
  }
  // Runs the queued command strings, waits for the idle worker and delivers its message.
  // Repeats while a handler started another wait (Undo repeats until the element is back).
  static void RunUndo(AcadConformDialog& dialog) {
    // The queued undo has to run before the idle message is delivered, since the handler then
    // looks for the element in the drawing. If it is not back yet, the handler starts another wait
    // and the loop goes round again. The limit of 20 rounds ends the test if the element never
    // returns.
    for (int round = 0; round < 20 && dialog.m_idleWait.joinable(); ++round) {
      nw::ed::commandProcessor().runQueued();
      dialog.FinishIdleWait();
      nw::ui::runIdleUntilQuiet();
    }
  }
  // Visibility of the entity itself, which the Hide button switches, and not the state of its
  // layer. An entity that cannot be opened counts as not visible.
  static bool Visible(const CString& handle) {
    AcDbEntity* entity =
        AcadGfxOpenEntityByHandle(acdbHostApplicationServices()->workingDatabase(), handle, AcDb::kForRead);
    if (entity == nullptr) return false;
    const bool visible = entity->visibility() == AcDb::kVisible;
    entity->close();
    return visible;
  }
  // The first column from top to bottom, that is the names in their displayed order. It serves for
  // suggested features as well as for file name templates.
  static std::vector<std::wstring> Rows(AcadConformDialog& dialog) {
    std::vector<std::wstring> rows;
    for (int row = 0; row < dialog.m_list.GetItemCount(); ++row) rows.push_back(dialog.m_list.GetItemText(row, 0));
    return rows;
  }
};

// Opens the window through the command itself. The privilege to conform together with a locked
// table list leads straight to the window, and the test follows it from its first state to its
// closing, including the suspension of the database reactor.
TEST_F(ConformWindowTest, QvsConformOpensTheWindowOnceWithEverythingButStartDisabled) {
  nw::plugin::Plugin().privileges = nw::plugin::kPrivConform | nw::plugin::kPrivLockFeatureTables;
  nw::plugin::Plugin().profile.lockedFeatureTables = L"Site";
  nw::plugin::KnDbDatabaseReactor* reactor = nw::plugin::DatabaseReactor();
  // The count is read by adding a suspension and taking it back: when Suspend(false) returns 1,
  // the count before the call was 0. The Suspend(true) that follows is needed, or the reading
  // itself would leave the reactor suspended.
  const int suspended = reactor != nullptr ? reactor->Suspend(false) - 1 : 0;
  if (reactor != nullptr) reactor->Suspend(true);

  nw::plugin::CmdConform();
  AcadConformDialog* dialog = ConformDialogReference();
  ASSERT_NE(dialog, nullptr) << "the locked tables open the window without the Feature Table Manager";
  EXPECT_TRUE(dialog->IsWindowVisible());
  std::wstring title;
  dialog->GetWindowText(title);
  EXPECT_EQ(title, L"Conform to'Site'");
  EXPECT_EQ(dialog->m_message.Find(L"Press <Start> to begin.\r\n\r\n"), 0);
  ASSERT_EQ(dialog->m_tables.size(), 1u) << "the tables are loaded when the window is shown";
  // These controls need a current element or a recorded action, and before Start there is neither.
  for (int id : {AcadConformDialog::kNextButton, AcadConformDialog::kUndoButton, AcadConformDialog::kUndoAllButton,
                 AcadConformDialog::kIgnoreButton, AcadConformDialog::kIgnoreAllButton, AcadConformDialog::kChangeButton,
                 AcadConformDialog::kChangeAllButton, AcadConformDialog::kHideButton, AcadConformDialog::kZoomButton,
                 AcadConformDialog::kWatermarkButton, AcadConformDialog::kSuggestButton,
                 AcadConformDialog::kChangeToEdit, AcadConformDialog::kClearButton})
    EXPECT_FALSE(Enabled(*dialog, id)) << id;
  EXPECT_TRUE(Enabled(*dialog, AcadConformDialog::kStartButton));
  // The captions name what the next click does. The window begins zoomed in with the other
  // entities visible, so the buttons offer "Out >>" and "Hide >>".
  EXPECT_EQ(Text(*dialog, AcadConformDialog::kZoomButton), L"Out >>");
  EXPECT_EQ(Text(*dialog, AcadConformDialog::kHideButton), L"Hide >>");
  EXPECT_FALSE(dialog->GetDlgItem(AcadConformDialog::kExistingBitmap)->IsWindowVisible()) << "preview panel hidden";
  EXPECT_EQ(dialog->m_list.columnHeading(0), L"Feature Name");
  EXPECT_EQ(dialog->m_list.columnHeading(1), L"Score");
  if (reactor != nullptr) {
    EXPECT_EQ(reactor->Suspend(false) - 1, suspended + 1) << "suspended while open";
    reactor->Suspend(true);
  }

  // The list in the profile changes while the window is open, and still the second command must
  // not load it into the running dialog.
  nw::plugin::Plugin().profile.lockedFeatureTables = L"Other";
  nw::plugin::CmdConform();
  EXPECT_EQ(ConformDialogReference(), dialog) << "a second run keeps the open window";
  EXPECT_EQ(dialog->m_tableNames.GetHead(), CString(L"Site"));

  Command(*dialog, IDCANCEL);
  EXPECT_EQ(ConformDialogReference(), dialog) << "Escape leaves the window open";
  // Closing goes through WM_CLOSE, while IDCANCEL above is swallowed so that a stray Escape does
  // not end a run.
  dialog->SendMessage(WM_CLOSE, 0, 0);
  EXPECT_EQ(ConformDialogReference(), nullptr);
  if (reactor != nullptr) {
    // Back to the value read at the start. The second CmdConform must therefore not have added a
    // suspension of its own that would remain here.
    EXPECT_EQ(reactor->Suspend(false) - 1, suspended) << "resumed once at the end";
    reactor->Suspend(true);
  }
  nw::plugin::Plugin().privileges = 0;
}

// Watermark certifies with the dialog's own tables and choices: the quick check asks nothing.
TEST_F(ConformWindowTest, WatermarkHandsTheDialogsTablesToTheCertificationQuickCheck) {
  nw::plugin::Plugin().privileges =
      nw::plugin::kPrivConform | nw::plugin::kPrivLockFeatureTables | nw::plugin::kPrivCertify;
  nw::plugin::Plugin().profile.lockedFeatureTables = L"Site";
  nw::plugin::CmdConform();
  AcadConformDialog* dialog = ConformDialogReference();
  ASSERT_NE(dialog, nullptr);
  // Set to a value other than the default, so that finding it in the preset shows that the
  // dialog's own choice was handed over.
  dialog->m_ignoreOffLayers = true;
  nw::plugin::SetLoggedIn(true);
  nw::plugin::SetPrivileges(nw::plugin::Plugin().privileges);
  nw::plugin::PresetCheckSelection seen;
  int calls = 0;
  // The replaced service copies the preset while the certification is running, since it is cleared
  // again at the end. Returning false ends the certification at the quick check.
  GetCertifyServices().runQuickCheck = [&seen, &calls](watermarkDataContainer&, double) {
    ++calls;
    seen = nw::plugin::GetPresetCheckSelection();
    return false;
  };
  nw::ui::ScriptedDriver driver({});
  nw::ui::ScopedUiDriver installed(driver);
  dialog->OnWatermark();
  // The default services are put back before the assertions. The lambda refers to locals of this
  // test, and an ASSERT that left the function early would otherwise leave it installed.
  GetCertifyServices() = CertifyServices{};
  ASSERT_EQ(calls, 1);
  EXPECT_TRUE(seen.active);
  EXPECT_EQ(seen.tableNames, std::vector<CString>{L"Site"});
  EXPECT_TRUE(seen.excludeOffLayers);
  EXPECT_FALSE(nw::plugin::GetPresetCheckSelection().active) << "the preset ends with the certification";
}

// Start passes through its checks in turn and reaches the analysis only if none stops it. The
// drawing is called site.dxf: "PRJ-*.dxf" rejects it, while in the list of templates the second
// pattern, "site*.dxf", accepts it, and one match is enough.
TEST_F(ConformWindowTest, StartRefusesUntilItsChecksPass) {
  auto& settings = nw::plugin::Plugin().settings;
  struct Case {
    const char* what;
    std::wstring convention;
    std::wstring description;
    bool demandBrand;
    const char* expectedBox;  // null: none
    bool analysed;
  };
  const Case cases[] = {
      {"name breaks the convention", L"PRJ-*.dxf", L"", false, nullptr, false},
      {"description-only templates, name matches the second",
       L"",
       L"Project (PRJ-*.dxf);Site plan (site*.dxf)",
       false,
       nullptr,
       true},
      {"brand demanded",
       L"",
       L"",
       true,
       "msgbox ok \"Error. File is not branded (configuration settings demands file to be branded\"",
       false},
      {"all checks pass", L"", L"", false, nullptr, true},
  };
  for (const Case& c : cases) {
    // The three settings are written anew for each case, so that a value from the case before
    // cannot decide the result.
    settings.conventionFileName = c.convention;
    settings.conventionFileNameDescription = c.description;
    settings.errorOnNoBranding = c.demandBrand;
    AcadConformDialog& dialog = Open();
    const char* box = c.expectedBox;
    // The element type is spelled out because make_unique cannot deduce a type from a bare braced
    // list. An empty list stands for a case without a box.
    auto driver = box != nullptr ? std::make_unique<nw::ui::ScriptedDriver>(std::initializer_list<std::string>{box})
                                 : std::make_unique<nw::ui::ScriptedDriver>(std::initializer_list<std::string>{});
    {
      nw::ui::ScopedUiDriver installed(*driver);
      Command(dialog, AcadConformDialog::kStartButton);
    }
    driver->finish();
    // Groups exist only after an analysis, so a non-empty map tells whether Start got past its
    // checks. A refused run leaves the map as empty as Open made it.
    EXPECT_EQ(!dialog.m_layoutGroups.empty(), c.analysed) << c.what;
    // Compares the addresses of the texts, not their characters. It holds just for the first case,
    // the one in which the file name is rejected: that opens no box but waits for the user to fix
    // or ignore the name.
    EXPECT_EQ(dialog.m_fileNameFixPending, c.what == cases[0].what) << c.what;
    nw::plugin::CloseModelessWindows(true, true);
  }
  settings.conventionFileName.clear();
  settings.conventionFileNameDescription.clear();
  settings.errorOnNoBranding = false;
}

// When the name fits none of the templates, the suggestion list shows the templates and the
// buttons act on the name instead of an element. The test tries Change with a refused overwrite
// and then Ignore, which goes on to the analysis.
TEST_F(ConformWindowTest, ANameOutsideTheConventionListsTheTemplatesAndIgnoreStillKeepsTheWatermarkOff) {
  nw::plugin::Plugin().settings.conventionFileNameDescription = L"Project (PRJ-*.dxf);Plan (PL-??.dxf)";
  AcadConformDialog& dialog = Open();
  Command(dialog, AcadConformDialog::kStartButton);
  ASSERT_TRUE(dialog.m_fileNameFixPending);
  EXPECT_EQ(Rows(dialog), (std::vector<std::wstring>{L"Project (PRJ-*.dxf)", L"Plan (PL-??.dxf)"}));
  EXPECT_EQ(dialog.m_list.GetItemText(1, 1), L"50%");
  EXPECT_EQ(dialog.m_message.Find(L"Invalid design file name: 'site.dxf'"), 0) << CStringA(dialog.m_message).GetString();
  // Ignore and Change are the two ways out of this state. Next stays disabled, as there is no
  // element to go on from.
  EXPECT_TRUE(Enabled(dialog, AcadConformDialog::kIgnoreButton));
  EXPECT_TRUE(Enabled(dialog, AcadConformDialog::kChangeButton));
  EXPECT_FALSE(Enabled(dialog, AcadConformDialog::kNextButton));
  EXPECT_TRUE(dialog.m_layoutGroups.empty()) << "no analysis yet";

  // Renaming to a name that exists asks first; No keeps the templates.
  std::ofstream(dir_ / "PRJ-1.dxf") << "taken";
  // Change works on the selected template, here "Project (PRJ-*.dxf)", the pattern that the name
  // PRJ-1.dxf fits.
  dialog.m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  {
    nw::ui::ScriptedDriver driver{"window 4942", "set 4970 \"wrong.dxf\"", "set 4970 \"PRJ-1.dxf\"", "click IDOK",
                                  "msgbox no \"Do you want to overwrite existing file ?\""};
    nw::ui::ScopedUiDriver installed(driver);
    Command(dialog, AcadConformDialog::kChangeButton);
    driver.finish();
  }
  // Refusing the overwrite leaves the dialog as it was: the name still waits for a fix and both
  // templates are still listed, so the user can try again.
  EXPECT_TRUE(dialog.m_fileNameFixPending);
  EXPECT_EQ(dialog.m_list.GetItemCount(), 2);

  StartRun(dialog, AcadConformDialog::kIgnoreButton);
  EXPECT_FALSE(dialog.m_fileNameFixPending);
  ASSERT_FALSE(dialog.m_layoutGroups.empty()) << "Ignore runs the analysis";
  // The ignored name is remembered beyond the analysis. Even if the elements were all put right
  // later, the run would still have ignored something.
  EXPECT_FALSE(dialog.m_noneIgnored) << "the ignored name counts as an ignored element";
  nw::plugin::Plugin().settings.conventionFileNameDescription.clear();
}

// m_checkDrawingSettings lets the settings checks run at the first Start and is cleared by it. A
// second Start begins the analysis and the history afresh but leaves the flag cleared.
TEST_F(ConformWindowTest, ASecondStartSkipsTheDrawingSettingsChecks) {
  AcadConformDialog& dialog = Open();
  EXPECT_TRUE(dialog.m_checkDrawingSettings);
  StartRun(dialog);
  EXPECT_FALSE(dialog.m_checkDrawingSettings);
  EXPECT_EQ(dialog.m_startLayout, CString(L"Model"));
  // One record, that of the start. The same number after the second Start shows that the history
  // was emptied and not continued.
  ASSERT_EQ(dialog.m_history.size(), 1u);
  EXPECT_EQ(dialog.m_history.front().action, kConformStart);
  EXPECT_TRUE(Enabled(dialog, AcadConformDialog::kIgnoreButton));
  EXPECT_FALSE(Enabled(dialog, AcadConformDialog::kNextButton));
  Command(dialog, AcadConformDialog::kStartButton);
  EXPECT_FALSE(dialog.m_checkDrawingSettings);
  EXPECT_EQ(dialog.m_history.size(), 1u) << "a new run starts a new history";
}

// Sends the commands one after another to the same dialog. The order of the table matters: the
// toggles come in pairs that take each other back, and Next needs the deletion before it.
TEST_F(ConformWindowTest, CommandsOfTheWindow) {
  AcadConformDialog& dialog = Open();
  const CMenu* menu = dialog.windowMenu();
  ASSERT_NE(menu, nullptr);
  const UINT buttonItems[] = {AcadConformDialog::kMenuSuggest, AcadConformDialog::kMenuDelete,
                              AcadConformDialog::kMenuDeleteAll};
  // The menu items that stand for buttons are greyed as their buttons are: before and after Start.
  for (UINT item : buttonItems) EXPECT_NE(menu->GetMenuState(item, MF_BYCOMMAND) & MF_GRAYED, 0u) << item;
  StartRun(dialog);
  for (UINT item : buttonItems) EXPECT_EQ(menu->GetMenuState(item, MF_BYCOMMAND) & MF_GRAYED, 0u) << item;
  // The first line on layer Hidden, from the second group. It does not belong to the current
  // group, so Hide must make it invisible while wallLines_[0] stays visible.
  const CString hiddenLine = dialog.m_layoutGroups.begin()->second->groups[1]->elements[0].handle;
  struct Case {
    int id;
    const char* what;
    std::function<bool(AcadConformDialog&)> holds;
  };
  const Case cases[] = {
      {AcadConformDialog::kHideButton, "hide the others",
       [&](AcadConformDialog& d) {
         return d.m_entitiesHidden && Text(d, AcadConformDialog::kHideButton) == L"Show >>" && !Visible(hiddenLine) &&
                Visible(wallLines_[0]);
       }},
      {AcadConformDialog::kHideButton, "show them again",
       [&](AcadConformDialog& d) {
         return !d.m_entitiesHidden && Text(d, AcadConformDialog::kHideButton) == L"Hide >>" && Visible(hiddenLine);
       }},
      {AcadConformDialog::kZoomButton, "zoom out",
       [](AcadConformDialog& d) { return !d.m_zoomedIn && Text(d, AcadConformDialog::kZoomButton) == L"In >>"; }},
      {AcadConformDialog::kZoomButton, "zoom in",
       [](AcadConformDialog& d) { return d.m_zoomedIn && Text(d, AcadConformDialog::kZoomButton) == L"Out >>"; }},
      {AcadConformDialog::kMenuShowPreview, "preview panel shown",
       [](AcadConformDialog& d) {
         return d.m_showPreview && d.GetDlgItem(AcadConformDialog::kExistingBitmap)->IsWindowVisible();
       }},
      {AcadConformDialog::kMenuShowPreview, "preview panel hidden", [](AcadConformDialog& d) { return !d.m_showPreview; }},
      {AcadConformDialog::kMenuScanCriteria, "scan criteria shown",
       [](AcadConformDialog& d) {
         return d.m_scanCriteriaWindow != nullptr && d.m_scanCriteriaWindow->IsWindowVisible();
       }},
      {AcadConformDialog::kIgnoreOffLayersCheck, "ignore OFF layers", [](AcadConformDialog& d) { return d.m_ignoreOffLayers; }},
      {AcadConformDialog::kMenuDelete, "delete from the menu",
       [&](AcadConformDialog& d) { return ColourOf(wallLines_[0]) == -1 && d.m_lastAction == kConformDelete; }},
      {AcadConformDialog::kNextButton, "next after the deletion",
       [&](AcadConformDialog& d) { return d.CurrentElement()->handle == wallLines_[1]; }},
  };
  for (const Case& c : cases) {
    // A real click changes the check mark before the command is sent. The test sends the command
    // alone, so it has to set the mark itself for the handler to read.
    if (c.id == AcadConformDialog::kIgnoreOffLayersCheck) dialog.CheckDlgButton(c.id, BST_CHECKED);
    Command(dialog, c.id);
    EXPECT_TRUE(c.holds(dialog)) << c.what;
  }

  // A zoom to an element whose entity is gone says so and changes nothing.
  AcDbEntity* gone =
      AcadGfxOpenEntityByHandle(acdbHostApplicationServices()->workingDatabase(), wallLines_[1], AcDb::kForWrite);
  ASSERT_NE(gone, nullptr);
  ASSERT_EQ(gone->erase(), Acad::eOk);
  gone->close();
  // With the flag off, the next click on the button means zooming in to the element, which is the
  // direction that has to open the entity.
  dialog.m_zoomedIn = false;
  const std::wstring zoomText = Text(dialog, AcadConformDialog::kZoomButton);
  {
    nw::ui::ScriptedDriver boxes{"msgbox ok \"Can not open entity for zooming !!!\""};
    nw::ui::ScopedUiDriver installed(boxes);
    Command(dialog, AcadConformDialog::kZoomButton);
    boxes.finish();
  }
  // The flag and the caption change only after a successful zoom. Otherwise the button would offer
  // "Out >>" for a view that never moved.
  EXPECT_FALSE(dialog.m_zoomedIn);
  EXPECT_EQ(Text(dialog, AcadConformDialog::kZoomButton), zoomText);

  // The "Conform Info" link notifies the window; other senders are ignored.
  constexpr UINT kInfoLinkMessage = WM_USER + 101;
  nw::ui::ScriptedDriver driver{"window 4087", "click IDOK"};
  {
    nw::ui::ScopedUiDriver installed(driver);
    // Sender 1 is not the link. The script holds a single window, so a reaction to this message
    // would use up the steps meant for the next one.
    EXPECT_EQ(dialog.SendMessage(kInfoLinkMessage, 1, 0), 0);
    EXPECT_EQ(dialog.SendMessage(kInfoLinkMessage, AcadConformDialog::kInfoLink, 0), 0);
  }
  driver.finish();
}

TEST_F(ConformWindowTest, SuggestionsSortByEitherColumnAndFilterWithoutCase) {
  // Replaces the stored table before the dialog is opened, so that all three features are loaded.
  // Their names differ in case and in where "walls" stands, which the sorting and the filter below
  // need.
  StoreTable(L"Site", {{3, L"Walls", L"active level Walls;active color 1;place line"},
                       {3, L"Green walls", L"active level Walls;active color 3;place line"},
                       {3, L"Outer WALLS", L"active level Hidden;active color 3;place line"}});
  AcadConformDialog& dialog = Open();
  StartRun(dialog);
  ASSERT_EQ(dialog.m_list.GetItemCount(), 3);
  std::vector<int> scores;
  for (int row = 0; row < 3; ++row) scores.push_back(std::stoi(dialog.m_list.GetItemText(row, 1)));
  // Walking backwards through a descending list gives an ascending one, and equal neighbours are
  // allowed. stoi stops at the first character that is no digit, so a percent sign after the score
  // does no harm.
  EXPECT_TRUE(std::is_sorted(scores.rbegin(), scores.rend())) << "descending by score at first";

  NMLISTVIEW click{};
  click.hdr.idFrom = AcadConformDialog::kSuggestionList;
  click.hdr.code = LVN_COLUMNCLICK;
  // Column 0 of the list becomes 1 in m_sortColumn, and the second click on it gives -1: the same
  // column, reversed.
  click.iSubItem = 0;
  dialog.SendMessage(WM_NOTIFY, AcadConformDialog::kSuggestionList, reinterpret_cast<LPARAM>(&click));
  EXPECT_EQ(dialog.m_sortColumn, 1);
  EXPECT_EQ(Rows(dialog), (std::vector<std::wstring>{L"Green walls", L"Outer WALLS", L"Walls"}));
  dialog.SendMessage(WM_NOTIFY, AcadConformDialog::kSuggestionList, reinterpret_cast<LPARAM>(&click));
  EXPECT_EQ(dialog.m_sortColumn, -1) << "the same column again reverses";
  EXPECT_EQ(Rows(dialog), (std::vector<std::wstring>{L"Walls", L"Outer WALLS", L"Green walls"}));

  // The three names contain "walls" in one spelling or another, so all of them stay and the
  // descending order is kept.
  dialog.SetDlgItemText(AcadConformDialog::kChangeToEdit, L"wAlLs");
  dialog.OnChangeToEdited();
  EXPECT_EQ(Rows(dialog), (std::vector<std::wstring>{L"Walls", L"Outer WALLS", L"Green walls"}));
  // A text from the middle of a name is enough: "ter w" is found in "Outer WALLS" across the
  // blank, but not in the other two.
  dialog.SetDlgItemText(AcadConformDialog::kChangeToEdit, L"ter w");
  dialog.OnChangeToEdited();
  EXPECT_EQ(Rows(dialog), (std::vector<std::wstring>{L"Outer WALLS"}));
  Command(dialog, AcadConformDialog::kClearButton);
  EXPECT_EQ(Rows(dialog), (std::vector<std::wstring>{L"Walls", L"Outer WALLS", L"Green walls"})) << "still sorted";
  // After the list is filled again one row is selected, so Change has a feature to work with at
  // once.
  EXPECT_EQ(dialog.m_list.GetSelectedCount(), 1u);

  Feature first;
  Feature second;
  first.Score = second.Score = 7;
  // Equal scores must give 0 in both directions. If one of them were placed before the other, each
  // would come before the other after the reversal, and the order would no longer be well defined.
  EXPECT_EQ(CompareSuggestions(&first, &second, 2), 0) << "equal scores";
  EXPECT_EQ(CompareSuggestions(&first, &second, -2), 0);
}

// Undo has two ways. After a change it lets AutoCAD undo and then waits until the element is found
// again; after Ignore the drawing holds nothing to undo and the dialog only returns to the
// position before. Both end with one record in the history.
TEST_F(ConformWindowTest, UndoAfterChangeRestoresTheElementAndUndoAfterIgnoreReturnsToIt) {
  AcadConformDialog& dialog = Open();
  StartRun(dialog);
  // The mark has to be executed before the change. Left in the queue, it would run together with
  // the undo commands, after the change that it is meant to precede.
  nw::ed::commandProcessor().runQueued();  // the undo mark Start queued
  ASSERT_EQ(dialog.CurrentElement()->handle, wallLines_[0]);

  Command(dialog, AcadConformDialog::kChangeButton);
  ASSERT_EQ(ColourOf(wallLines_[0]), 1);
  EXPECT_TRUE(Enabled(dialog, AcadConformDialog::kNextButton));
  EXPECT_FALSE(Enabled(dialog, AcadConformDialog::kChangeButton)) << "a change is followed by Next or Undo";
  EXPECT_TRUE(Enabled(dialog, AcadConformDialog::kUndoButton));
  Command(dialog, AcadConformDialog::kUndoButton);
  // The click only queues the undo and starts the wait. The drawing and the cursor are up to date
  // when RunUndo has finished.
  RunUndo(dialog);
  EXPECT_EQ(ColourOf(wallLines_[0]), 3) << "AutoCAD's undo brought the element back";
  EXPECT_EQ(dialog.CurrentElement()->handle, wallLines_[0]) << "found again by its checksum";
  EXPECT_EQ(dialog.m_history.size(), 1u);
  EXPECT_TRUE(Enabled(dialog, AcadConformDialog::kChangeButton));

  Command(dialog, AcadConformDialog::kIgnoreButton);
  EXPECT_EQ(dialog.CurrentElement()->handle, wallLines_[1]);
  Command(dialog, AcadConformDialog::kUndoButton);
  RunUndo(dialog);
  EXPECT_EQ(dialog.CurrentElement()->handle, wallLines_[0]) << "back at the ignored element";
  EXPECT_EQ(dialog.m_history.size(), 1u);

  // Saved after both undos, so the file shows that neither left the changed colour behind.
  const fs::path saved = dir_ / "after-undo.dxf";
  ASSERT_EQ(acdbHostApplicationServices()->workingDatabase()->saveAs(saved.wstring().c_str(), false), Acad::eOk);
  const fs::path script = dir_ / "colour.py";
  std::ofstream(script) << "import sys, ezdxf\n"
                           "print(ezdxf.readfile(sys.argv[1]).entitydb.get(sys.argv[2]).dxf.color)\n";
  const nwtest::RunResult read = nwtest::runPython(script, {saved.string(), CStringA(wallLines_[0]).GetString()});
  ASSERT_EQ(read.exitCode, 0) << read.err;
  EXPECT_EQ(read.out, "3\n");
}

// Changes three lines at once, moves on, ignores an element of the next group and then takes
// everything back in one step. What counts is the mark set by Start, not the number of actions
// since.
TEST_F(ConformWindowTest, UndoAllGoesBackToTheMarkOfStart) {
  AcadConformDialog& dialog = Open();
  StartRun(dialog);
  nw::ed::commandProcessor().runQueued();  // the undo mark Start queued
  Command(dialog, AcadConformDialog::kChangeAllButton);
  ASSERT_EQ(ColourOf(wallLines_[2]), 1);
  // After Change All the rest of the group is done, so Next goes to the group on Hidden, and the
  // Ignore that follows is recorded there.
  Command(dialog, AcadConformDialog::kNextButton);
  Command(dialog, AcadConformDialog::kIgnoreButton);
  Command(dialog, AcadConformDialog::kUndoAllButton);
  RunUndo(dialog);
  for (const CString& line : wallLines_) EXPECT_EQ(ColourOf(line), 3);
  ASSERT_EQ(dialog.m_history.size(), 1u);
  EXPECT_EQ(dialog.CurrentElement()->handle, wallLines_[0]) << "the first element again";
  // With just the start record left there is nothing to undo, so both buttons are disabled again.
  EXPECT_FALSE(Enabled(dialog, AcadConformDialog::kUndoButton));
  EXPECT_FALSE(Enabled(dialog, AcadConformDialog::kUndoAllButton));
  EXPECT_TRUE(dialog.m_zoomedIn) << "zoomed to the element";
}

// The first part sets up a group that has already been suggested, so that Suggest is refused. The
// second part ignores group after group until the cursor reports the end.
TEST_F(ConformWindowTest, SuggestIsRefusedForTheSameSymbologyTwiceAndNextRunsToTheEnd) {
  AcadConformDialog& dialog = Open();
  StartRun(dialog);
  // The refusal is prepared in two places, the list of suggested groups and a history record with
  // kConformSuggest. Both are removed again before the run goes on, or the result counts would
  // include a suggestion.
  dialog.m_suggestedGroups.push_back({dialog.CurrentGroup(), {}});
  ConformCursor suggested = dialog.m_cursor;
  suggested.action = kConformSuggest;
  dialog.m_history.push_back(suggested);
  {
    nw::ui::ScriptedDriver driver{"msgbox ok \"Already added.\""};
    nw::ui::ScopedUiDriver installed(driver);
    Command(dialog, AcadConformDialog::kSuggestButton);
    driver.finish();
  }
  dialog.m_history.pop_back();
  dialog.m_suggestedGroups.clear();
  // Three groups need three clicks. The limit keeps the loop finite if the cursor should not
  // advance, and the assertion after it then fails.
  for (int step = 0; step < 3 && !dialog.m_cursor.atEnd; ++step) Command(dialog, AcadConformDialog::kIgnoreAllButton);
  ASSERT_TRUE(dialog.m_cursor.atEnd);
  EXPECT_EQ(dialog.m_message.Find(L"End of Drawing File.\r\n\r\n"), 0);
  // Ignore All counts elements and not groups: 3 on Walls, 2 on Hidden and 1 on Frozen make 6.
  EXPECT_NE(dialog.m_message.Find(L"6 were ignored"), -1) << CStringA(dialog.m_message).GetString();
  EXPECT_FALSE(Enabled(dialog, AcadConformDialog::kWatermarkButton)) << "something was ignored";
  EXPECT_FALSE(Enabled(dialog, AcadConformDialog::kIgnoreButton));
}

// For a user with locked tables the menu command takes the list from the profile instead of
// asking. Names, loaded tables, title and message must all follow the new list, and the dialog
// waits for Start again.
TEST_F(ConformWindowTest, ChangeFeatureTablesForALockedUserReloadsTheLockedListWithoutTheManager) {
  StoreTable(L"Other", {{3, L"Doors", L"active level Doors;active color 2;place line"}});
  AcadConformDialog& dialog = Open();
  StartRun(dialog);
  ASSERT_FALSE(dialog.m_checkDrawingSettings);
  // The privileges and the locked list are set after the run has started, so that it is the menu
  // command that picks up "Other".
  nw::plugin::Plugin().privileges = nw::plugin::kPrivConform | nw::plugin::kPrivLockFeatureTables;
  nw::plugin::Plugin().profile.lockedFeatureTables = L"Other";
  Command(dialog, AcadConformDialog::kMenuChangeFeatureTables);
  nw::plugin::Plugin().privileges = 0;
  ASSERT_EQ(dialog.m_tableNames.GetCount(), 1);
  EXPECT_EQ(dialog.m_tableNames.GetHead(), CString(L"Other"));
  // The old table has to leave the map. If "Site" stayed beside "Other", its features would still
  // be offered as suggestions.
  ASSERT_EQ(dialog.m_tables.size(), 1u);
  EXPECT_EQ(dialog.m_tables.begin()->first, CString(L"Other"));
  EXPECT_TRUE(dialog.m_checkDrawingSettings) << "a new selection checks the drawing settings again";
  std::wstring title;
  dialog.GetWindowText(title);
  EXPECT_EQ(title, L"Conform to'Other'");
  EXPECT_EQ(dialog.m_message.Find(L"Press <Start> to begin."), 0);
}


// The preview panel below the suggestions and the result previews after changes in xrefs.
class ConformPanelTest : public ConformWindowTest {
 protected:
  // The handle stays the property of the control, so callers just read its pixels and do not
  // delete it. Null means that no picture is set.
  static HBITMAP Picture(AcadConformDialog& dialog, int id) {
    return reinterpret_cast<HBITMAP>(dialog.SendDlgItemMessage(id, STM_GETIMAGE, IMAGE_BITMAP, 0));
  }
  // Pixels of the picture drawn mostly in red (colour 1) and mostly in green (colour 3).
  static std::pair<int, int> RedAndGreen(HBITMAP picture) {
    std::vector<COLORREF> pixels;
    // A missing or unreadable picture gives -1 for both counts, so it fails a test for "more than
    // 0" and also one for "equal to 0".
    if (picture == nullptr || !nw::ui::bitmapPixels(picture, pixels)) return {-1, -1};
    int red = 0;
    int green = 0;
    for (COLORREF pixel : pixels) {
      const int r = GetRValue(pixel), g = GetGValue(pixel), b = GetBValue(pixel);
      // A pixel counts only when one channel is strong and the other two are weak: (255, 0, 0) is
      // red, while white (255, 255, 255) and black count for neither side.
      if (r > 150 && g < 100 && b < 100) ++red;
      if (g > 150 && r < 100 && b < 100) ++green;
    }
    return {red, green};
  }
  static std::pair<int, int> RedAndGreen(const CString& bitmapFile) {
    HBITMAP picture = LoadImageW(nullptr, bitmapFile, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    const std::pair<int, int> counts = RedAndGreen(picture);
    // A bitmap loaded from a file belongs to the caller, unlike the one in Picture, and is deleted
    // after counting.
    if (picture != nullptr) DeleteObject(picture);
    return counts;
  }
  // In the dialog's client area (a child's window rectangle on this platform).
  static RECT Placement(AcadConformDialog& dialog, int id) {
    RECT rect{};
    dialog.GetDlgItem(id)->GetWindowRect(&rect);
    return rect;
  }
  static bool Shown(AcadConformDialog& dialog, int id) { return dialog.GetDlgItem(id)->IsWindowVisible() != FALSE; }
  static fs::path PreviewFolder() { return std::wstring(GetClientDataFolder(L"FeaturePreview", false).GetString()); }
  static bool HasFiles(const fs::path& folder) {
    // With an error code a missing folder does not throw. The iterator is then at its end at once
    // and the answer is false, the same as for an empty folder.
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ignored))
      if (entry.is_regular_file()) return true;
    return false;
  }
};

// Follows the panel from hidden to shown and back: nothing is rendered while it is hidden, showing
// it shrinks the list and the text below it, a change empties both pictures, Next fills them for
// the new element, and hiding restores the old layout.
TEST_F(ConformPanelTest, ThePanelShowsTheElementAndItsReplacementAndClearsAfterAChange) {
  std::error_code ignored;
  // Pictures from earlier runs are removed first, or HasFiles could not tell whether this test
  // rendered something.
  fs::remove_all(PreviewFolder(), ignored);
  AcadConformDialog& dialog = Open();
  StartRun(dialog);
  ASSERT_EQ(dialog.m_list.GetItemCount(), 1);
  // Taking the selection away and giving it back makes the list report a new selection, the event
  // that would render a preview if the panel were shown.
  dialog.m_list.SetItemState(0, 0, LVIS_SELECTED | LVIS_FOCUSED);
  dialog.m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  EXPECT_FALSE(HasFiles(PreviewFolder())) << "a hidden panel renders nothing";
  EXPECT_EQ(Picture(dialog, AcadConformDialog::kExistingBitmap), nullptr);

  // The positions are taken before the panel is shown. They serve for the arithmetic below and
  // again at the end, when hiding has to restore them.
  const RECT list = Placement(dialog, AcadConformDialog::kSuggestionList);
  const RECT info = Placement(dialog, AcadConformDialog::kChosenInfo);
  const RECT label = Placement(dialog, AcadConformDialog::kChosenLabel);
  Command(dialog, AcadConformDialog::kMenuShowPreview);
  ASSERT_TRUE(dialog.m_showPreview);
  for (int id : {AcadConformDialog::kExistingBitmap, AcadConformDialog::kReplacementBitmap,
                 AcadConformDialog::kExistingInfo, AcadConformDialog::kReplacementInfo})
    EXPECT_TRUE(Shown(dialog, id)) << id;
  EXPECT_EQ(Text(dialog, AcadConformDialog::kChosenLabel), L"Difference:");
  EXPECT_EQ(Text(dialog, AcadConformDialog::kChosenInfo).find(L"Difference:"), 0u);
  // The text gives up its upper half to the panel. With top 200 and bottom 241, half is (241 - 200
  // + 1) / 2 = 21, so the text begins at 221 while its bottom stays at 241. The label moves down
  // by the same 21.
  const int half = (info.bottom - info.top + 1) / 2;
  EXPECT_EQ(Placement(dialog, AcadConformDialog::kChosenInfo).top, info.top + half);
  EXPECT_EQ(Placement(dialog, AcadConformDialog::kChosenInfo).bottom, info.bottom);
  EXPECT_EQ(Placement(dialog, AcadConformDialog::kChosenLabel).top, label.top + half);
  EXPECT_EQ(Placement(dialog, AcadConformDialog::kSuggestionList).bottom,
            Placement(dialog, AcadConformDialog::kExistingLabel).top - 3);

  // The element as it is (colour 3) and as the feature would make it (colour 1).
  const auto existing = RedAndGreen(Picture(dialog, AcadConformDialog::kExistingBitmap));
  // Green alone shows that the picture was drawn before the feature was applied; for the
  // replacement the counts are the other way round.
  EXPECT_GT(existing.second, 0);
  EXPECT_EQ(existing.first, 0);
  const auto replacement = RedAndGreen(Picture(dialog, AcadConformDialog::kReplacementBitmap));
  EXPECT_GT(replacement.first, 0);
  EXPECT_EQ(replacement.second, 0);
  EXPECT_EQ(ColourOf(wallLines_[0]), 3) << "the replacement was thrown away";
  EXPECT_NE(Text(dialog, AcadConformDialog::kExistingInfo).find(L"\r\n"), std::wstring::npos)
      << "one property a line";
  EXPECT_FALSE(Text(dialog, AcadConformDialog::kReplacementInfo).empty());

  // The change makes both pictures out of date. They are cleared and not drawn again, as the
  // element is done and the next one appears with Next.
  Command(dialog, AcadConformDialog::kChangeButton);
  EXPECT_EQ(ColourOf(wallLines_[0]), 1);
  EXPECT_EQ(Picture(dialog, AcadConformDialog::kExistingBitmap), nullptr) << "cleared after the change";
  EXPECT_EQ(Picture(dialog, AcadConformDialog::kReplacementBitmap), nullptr);
  EXPECT_EQ(Text(dialog, AcadConformDialog::kExistingInfo), L"");
  EXPECT_EQ(Text(dialog, AcadConformDialog::kReplacementInfo), L"");
  EXPECT_EQ(CSwitchBitmapsDialog::Instance(), nullptr) << "a change in the drawing itself opens no window";
  Command(dialog, AcadConformDialog::kNextButton);
  EXPECT_NE(Picture(dialog, AcadConformDialog::kExistingBitmap), nullptr) << "the next element is shown";

  Command(dialog, AcadConformDialog::kMenuShowPreview);
  EXPECT_FALSE(dialog.m_showPreview);
  EXPECT_EQ(Text(dialog, AcadConformDialog::kChosenLabel), L"Chosen Feature:");
  EXPECT_FALSE(Shown(dialog, AcadConformDialog::kExistingBitmap));
  EXPECT_EQ(Placement(dialog, AcadConformDialog::kChosenInfo).top, info.top);
  EXPECT_EQ(Placement(dialog, AcadConformDialog::kChosenLabel).top, label.top);
  EXPECT_EQ(Placement(dialog, AcadConformDialog::kSuggestionList).bottom, list.bottom);
}

TEST_F(ConformPanelTest, AFeatureWithRangesIsPreviewedWithItsOwnSymbologyWithoutTheRangesDialog) {
  AcadConformDialog& dialog = Open();
  Feature* walls = dialog.m_tables[L"Site"]->FindById(1);
  ASSERT_NE(walls, nullptr);
  // Changes the feature in the dialog's own table, before Start, so the suggestions are made from
  // the feature with the range. The next line makes sure that the flag really counts as a range.
  walls->Symbology.Check(bRangeColour) = 1;
  ASSERT_TRUE(FeatureHasRanges(walls->Symbology));
  StartRun(dialog);
  nw::ui::ScriptedDriver nothingAsked{};
  {
    nw::ui::ScopedUiDriver installed(nothingAsked);
    Command(dialog, AcadConformDialog::kMenuShowPreview);
  }
  nothingAsked.finish();
  // Red means colour 1, the feature's own colour. The preview uses it directly although the
  // feature allows a range of colours.
  EXPECT_GT(RedAndGreen(Picture(dialog, AcadConformDialog::kReplacementBitmap)).first, 0);
}

TEST_F(ConformPanelTest, ALibraryBlockFeatureAsksForItsBlockAtEveryPreviewAndACancelLeavesNoReplacement) {
  const fs::path library = dir_ / "symbols.dxf";
  {
    AcDbDatabase database(true, true);
    ASSERT_EQ(database.saveAs(library.wstring().c_str(), false), Acad::eOk);
  }
  // The cache connects the library name with its file, so the feature finds the empty drawing made
  // above by the name "symbols". It is shared beyond this test and is therefore reset at the end.
  GetBlockLibraryPathCache()[L"symbols"] = CString(library.wstring().c_str());
  AcadConformDialog& dialog = Open();
  StartRun(dialog);
  Feature* walls = dialog.m_tables[L"Site"]->FindById(1);
  ASSERT_NE(walls, nullptr);
  // The feature is altered after Start has filled the list, so its row is still there and
  // selected. From here on it stands for a block whose library is known but whose name is left to
  // the user.
  walls->Symbology.iElementClass = FEATURETYPE_CELL;
  walls->Symbology.Check(bAttachLibrary) = 1;
  walls->Symbology.Check(bCheckCellName) = 0;
  SetText(walls->Symbology.rec.elm.cell.cCellLibNameA, L"symbols");
  ASSERT_TRUE(PicksLibraryBlock(walls->Symbology));
  nw::ui::ScriptedDriver driver{"window 4082", "click IDCANCEL", "window 4082", "click IDCANCEL"};
  {
    nw::ui::ScopedUiDriver installed(driver);
    // Showing the panel renders a preview at once and brings the first block window. Cancelling it
    // affects the replacement only; the picture of the existing element is drawn as usual.
    Command(dialog, AcadConformDialog::kMenuShowPreview);
    EXPECT_NE(Picture(dialog, AcadConformDialog::kExistingBitmap), nullptr);
    EXPECT_EQ(Picture(dialog, AcadConformDialog::kReplacementBitmap), nullptr) << "no block picked";
    EXPECT_FALSE(Text(dialog, AcadConformDialog::kReplacementInfo).empty()) << "the feature's description only";
    // Removing the selection asks nothing. Selecting the row again renders anew and brings the
    // second window, so the earlier cancel was not remembered as an answer.
    dialog.m_list.SetItemState(0, 0, LVIS_SELECTED | LVIS_FOCUSED);
    dialog.m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  }
  driver.finish();
  ResetBlockLibraryPathCache();
}

TEST_F(ConformPanelTest, XrefElementsArePreviewedFromDiskAndTheirResultsShowInThePreviewWindow) {
  const fs::path parts = dir_ / "parts.dxf";
  {
    AcDbDatabase database(true, true);
    const AcDbObjectId walls = drawingfixture::AddLayer(database, L"Walls");
    // Three different colours make three groups of one line each, so the cursor stays in the xref
    // for two changes and a deletion. The colour also serves as y, which keeps the lines apart.
    for (int colour : {5, 2, 6}) {
      auto* line = new AcDbLine(AcGePoint3d(0, colour, 0), AcGePoint3d(5, colour, 0));
      line->setLayer(walls);
      line->setColorIndex(static_cast<Adesk::UInt16>(colour));
      drawingfixture::Append(database, line);
    }
    ASSERT_EQ(database.saveAs(parts.wstring().c_str(), false), Acad::eOk);
  }
  ASSERT_NO_FATAL_FAILURE(OpenHostOfParts(parts));
  nw::plugin::Plugin().settings.checkXrefInConform = true;
  AcadConformDialog& dialog = Open();
  {
    nw::ui::ScriptedDriver driver{"msgbox yes \"Do you want to analyze them ?\"",
                                  "msgbox ok \"Fixing in xref files first\""};
    nw::ui::ScopedUiDriver installed(driver);
    Start(dialog);
    driver.finish();
  }
  ASSERT_TRUE(dialog.m_cursor.inXrefs);

  // The xref drawing is not open: the panel reads it from disk, says so when it cannot, and
  // never saves it.
  fs::rename(parts, dir_ / "parts.away");
  {
    nw::ui::ScriptedDriver driver{"msgbox ok \"Can not read file :" + parts.string() + "\""};
    nw::ui::ScopedUiDriver installed(driver);
    Command(dialog, AcadConformDialog::kMenuShowPreview);
    driver.finish();
  }
  EXPECT_EQ(Picture(dialog, AcadConformDialog::kReplacementBitmap), nullptr);
  // The command is a toggle. This one hides the panel, so that the one after the rename shows it
  // again and reads the file afresh.
  Command(dialog, AcadConformDialog::kMenuShowPreview);
  fs::rename(dir_ / "parts.away", parts);
  // The whole text is kept and compared after the preview, so a mere rewriting of the file with
  // other contents would be noticed too.
  const std::string before = nwtest::readText(parts);
  Command(dialog, AcadConformDialog::kMenuShowPreview);
  EXPECT_GT(RedAndGreen(Picture(dialog, AcadConformDialog::kReplacementBitmap)).first, 0);
  EXPECT_EQ(nwtest::readText(parts), before) << "the xref drawing was not written";
  // The panel is hidden before the changes begin, so the images examined below come from the
  // result window alone.
  Command(dialog, AcadConformDialog::kMenuShowPreview);

  // Taken before the change, because the names of the image files contain the handle of the
  // element that was worked on.
  CString handle = dialog.CurrentElement()->handle;
  dialog.ApplyChange(false, false);
  CSwitchBitmapsDialog* window = CSwitchBitmapsDialog::Instance();
  ASSERT_NE(window, nullptr) << "a change in an xref shows its result";
  EXPECT_EQ(window->description.Find(L"First image : Element("), 0) << CStringA(window->description).GetString();
  EXPECT_NE(window->description.Find(L") in fileparts.dxf("), -1) << CStringA(window->description).GetString();
  ASSERT_EQ(window->entries.size(), 1u);
  ASSERT_EQ(window->entries[0].firstImages.size(), 7u) << "zoom steps 1 to 20";
  ASSERT_EQ(window->entries[0].secondImages.size(), 7u);
  EXPECT_NE(window->entries[0].firstImages[0].Find(handle), -1);
  EXPECT_NE(window->entries[0].secondImages[0].Find(L"NoEntity"), -1) << "with and without the element";
  // The pictures come from the drawing on disk, so red here shows that colour 1 was saved in the
  // xref and not merely set in memory.
  EXPECT_GT(RedAndGreen(window->entries[0].firstImages[0]).first, 0) << "read back from the saved xref";

  Next(dialog);
  ASSERT_TRUE(dialog.m_cursor.inXrefs);
  handle = dialog.CurrentElement()->handle;
  dialog.ApplyChange(false, false);
  // The window stays open between changes, and its entry receives the new images. The handle in
  // the first image name tells the new set from the old.
  EXPECT_EQ(CSwitchBitmapsDialog::Instance(), window) << "the next change uses the same window";
  ASSERT_FALSE(window->entries[0].firstImages.empty());
  EXPECT_NE(window->entries[0].firstImages[0].Find(handle), -1) << "with the new images";

  Next(dialog);
  ASSERT_TRUE(dialog.m_cursor.inXrefs);
  handle = dialog.CurrentElement()->handle;
  // After a deletion there is no element left to zoom to, so the window shows its layout instead.
  // With nothing to compare, both image lists are the same.
  dialog.ApplyChange(false, true);
  EXPECT_EQ(CSwitchBitmapsDialog::Instance(), window);
  EXPECT_NE(window->description.Find(L")in fileparts.dxf(" + handle + L")\r\n"), -1)
      << CStringA(window->description).GetString();
  ASSERT_FALSE(window->entries[0].firstImages.empty());
  EXPECT_NE(window->entries[0].firstImages[0].Find(L"Layout"), -1) << "the layout the element left";
  EXPECT_TRUE(fs::exists(std::wstring(window->entries[0].firstImages[0].GetString())));
  EXPECT_EQ(window->entries[0].firstImages, window->entries[0].secondImages);
}

}  // namespace
