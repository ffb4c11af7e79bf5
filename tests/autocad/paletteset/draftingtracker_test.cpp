// The drafting command tracker in the host's editor: a feature armed, its drafting command run
// on the command line, and the plug-in's editor reactor handing the command's end to the
// tracker; which command ends count, the "-insert" watches and the feature cursor.
#include "autocad/paletteset/draftingtracker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "autocad/common/acadgfxblocks.h"
#include "autocad/common/commands.h"
#include "autocad/conform/featurepreviewfolders.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/reactors.h"
#include "autocad/symbology/symbologyenvironment.h"
#include "platform/cad/accmd.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/edcmdinput.h"
#include "platform/cad/edinput.h"
#include "platform/cad/render/bmpfile.h"
#include "platform/ui/messageloop.h"
#include "platform/ui/wnd.h"
#include "platform/win/codepage.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/feature.h"
#include "qvslib/src/ftm/featuretable.h"
#include "tests/autocad/common/drawingfixture.h"
#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;
using State = DraftingCommandTracker::State;

// Three one-unit texts and a dimension, made by one command.
void DrawNotes() {
  // Each text has height 1.0, the value the scaling test expects back when the tracker leaves the
  // texts alone.
  for (int i = 0; i < 3; ++i)
    nw::ed::appendEntity(std::make_unique<AcDbText>(AcGePoint3d(0, i * 2.0, 0), L"note", AcDbObjectId::kNull, 1.0));
  // The dimension makes the command draw more than one kind of entity, so a feature of either
  // class has something it must not touch.
  auto dimension = std::make_unique<AcDbRotatedDimension>();
  dimension->setXLine1Point(AcGePoint3d(0, -5, 0));
  dimension->setXLine2Point(AcGePoint3d(10, -5, 0));
  dimension->setDimLinePoint(AcGePoint3d(10, -7, 0));
  nw::ed::appendEntity(std::move(dimension));
}

// Gives Arm the element class, the raw type and the command to watch for. No check is switched on
// here, so a test sets each one it relies on.
FeatureSymbology Record(int elementClass, int rawType, const wchar_t* command) {
  FeatureSymbology record;
  record.iElementClass = elementClass;
  record.rec.elm.iType = rawType;
  SetText(record.cDraftCommandA, command);
  return record;
}

class DraftingTracker : public ::testing::Test {
 protected:
  void SetUp() override {
    // The plug-in state is one object shared by the whole process, so it starts fresh here and is
    // reset again in TearDown.
    nw::plugin::Plugin() = nw::plugin::PluginState{};
    const fs::path path = dir_ / "drafting.dxf";
    {
      // The inner block ends this database before the saved file is opened as a document.
      AcDbDatabase database(true);
      // The layer has to be in the file already, because the ensureLayer function below creates
      // nothing and simply answers 1.
      drawingfixture::AddLayer(database, L"NOTES", 3);
      ASSERT_EQ(database.saveAs(path.wstring().c_str()), Acad::eOk);
    }
    ASSERT_EQ(acDocManager->appContextOpenDocument(path.wstring().c_str()), Acad::eOk);
    // Borrowed from the open document, which TearDown closes; the fixture never deletes it.
    database_ = acDocManager->curDocument()->database();
    acdbHostApplicationServices()->setWorkingDatabase(database_);
    DrawingStandardsServices services;
    services.ensureLayer = [](const CString&, bool, const CString&, ICommands&) { return 1; };
    SetDrawingStandardsServices(services);
    acedRegCmds->addCommand(L"DRAFTTEST", L"DRAWNOTES", L"DRAWNOTES", ACRX_CMD::kMODAL, DrawNotes);
    // Commands started through Run reach the tracker by way of this reactor. Tests that call
    // OnCommandStart or OnCommandEvent themselves do not depend on it.
    nw::plugin::RegisterEditorReactor();
  }
  void TearDown() override {
    // The reactors go first, so the remaining cleanup, closing the documents included, happens
    // without them.
    nw::plugin::RemoveReactors();
    acedRegCmds->removeGroup(L"DRAFTTEST");
    GlobalDraftingTracker.RestoreCursor();
    // The cursor test switches this off in its last case, and the tracker outlives the test.
    GlobalDraftingTracker.useCustomCursor = true;
    // Leaves the tracker idle for the next test: a failed command of its own ends the watching.
    GlobalDraftingTracker.Arm(Record(FEATURETYPE_LINEAR, 3, L"_reset"), nullptr, nullptr);
    GlobalDraftingTracker.OnCommandEvent(L"RESET", L"FAILED");
    // The scaling test installs a lambda that refers to its own local case, so it must not stay
    // behind once that test has returned.
    GetSymbologyEnvironment().drawingScale = nullptr;
    SetDrawingStandardsServices({});
    acDocManager->closeAll();
    nw::plugin::Plugin() = nw::plugin::PluginState{};
  }

  // The text is read as if typed: a newline is Enter, an empty line answers a prompt with nothing,
  // and \x1b is Escape. The command has ended when this returns, so tests check the state straight
  // after it.
  void Run(const wchar_t* text) { nw::ed::commandProcessor().execute(text); }
  // Each entity of model space as "<class> <layer>", in drawing order.
  std::vector<std::string> Entities() {
    std::vector<std::string> result;
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(acdbOpenObject(space, database_->modelSpaceId(), AcDb::kForRead), Acad::eOk);
    for (AcDbObjectId id : space->nwEntityIds()) {
      AcDbEntity* entity = nullptr;
      if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) continue;
      result.push_back(nw::toUtf8(std::wstring(entity->isA()->name())) + " " + nw::toUtf8(entity->layer()));
      // An object left open for reading would block a later open for writing, so each entity, and
      // then the space, is closed before the next command runs.
      entity->close();
    }
    space->close();
    return result;
  }
  std::vector<double> TextHeights() {
    std::vector<double> heights;
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(acdbOpenObject(space, database_->modelSpaceId(), AcDb::kForRead), Acad::eOk);
    for (AcDbObjectId id : space->nwEntityIds()) {
      AcDbText* text = nullptr;
      // The typed open is the filter: it fails for anything that is not an AcDbText, such as the
      // dimension from DrawNotes. That command therefore gives three heights, not four.
      if (acdbOpenObject(text, id, AcDb::kForRead) != Acad::eOk) continue;
      heights.push_back(text->height());
      text->close();
    }
    space->close();
    return heights;
  }
  // The layer is the one property switched on. An entity the tracker has treated reads "AcDbLeader
  // NOTES", and one it left alone reads "AcDbLeader 0".
  static FeatureSymbology LeaderOnNotes() {
    FeatureSymbology record = Record(FEATURETYPE_LEADER, 47, L"_LEADER");
    record.Check(bCheckLevel) = 1;
    SetText(record.rec.cLevelNameA, L"NOTES");
    return record;
  }

  nwtest::TempDir dir_;
  AcDbDatabase* database_ = nullptr;
};

TEST_F(DraftingTracker, TheArmedFeatureColoursWhatItsCommandDrew) {
  drawingfixture::Append(*database_, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(9, 9, 0)));
  ASSERT_TRUE(GlobalDraftingTracker.Arm(LeaderOnNotes(), nullptr, nullptr));
  // Two points, an empty line to end the points, one line of note text and an empty line to end
  // the text. The command finishes normally with a leader and its text.
  Run(L"_leader\n0,0\n5,5\n\nnote\n\n");
  EXPECT_EQ(GlobalDraftingTracker.GetState(), State::Executed);
  EXPECT_EQ(Entities(), (std::vector<std::string>{"AcDbLine 0", "AcDbLeader NOTES", "AcDbMText 0"}))
      << "the line was there before; the leader's text is no leader";
}

TEST_F(DraftingTracker, ACancelledCommandLeavesWhatItDrew) {
  ASSERT_TRUE(GlobalDraftingTracker.Arm(LeaderOnNotes(), nullptr, nullptr));
  // Escape comes after the leader has been drawn but before its text is made. The leader stays in
  // the drawing, on layer 0, because a cancelled command gets no symbology.
  Run(L"_leader\n0,0\n5,5\n\nnote\n\x1b");
  EXPECT_EQ(GlobalDraftingTracker.GetState(), State::Cancelled);
  EXPECT_EQ(Entities(), (std::vector<std::string>{"AcDbLeader 0"}));
  // This run finishes normally, so its leader would land on NOTES if the tracker were still armed.
  // One Arm serves one command, whatever its outcome.
  Run(L"_leader\n0,0\n5,5\n\n\n");
  EXPECT_EQ(Entities(), (std::vector<std::string>{"AcDbLeader 0", "AcDbLeader 0"})) << "no longer watching";
}

TEST_F(DraftingTracker, OneScaledRecordForEveryTextOfTheCommand) {
  struct Case {
    const char* what;
    int elementClass;
    bool followAnnotationScale;
    int noDrawingScale;
    int checkFont;
    std::vector<double> heights;
  };
  // The record asks for height 2.5 and the drawing scale is 2.0, so a scaled text is 5.0 high and
  // an unscaled one 2.5, while 1.0 means the height was not applied at all. Scaling the same
  // record again for each text would give 5, 10 and 20 instead of three equal heights.
  const std::vector<Case> cases = {
      {"follows the annotation scale: 2.5 scaled by 2, once", FEATURETYPE_TEXT, true, 0, 0, {5.0, 5.0, 5.0}},
      {"drawing scale Always, no font, not following", FEATURETYPE_TEXT, false, 0, 0, {1.0, 1.0, 1.0}},
      {"drawing scale Never", FEATURETYPE_TEXT, false, 1, 0, {2.5, 2.5, 2.5}},
      {"the font is checked", FEATURETYPE_TEXT, false, 0, 1, {5.0, 5.0, 5.0}},
      {"a dimension feature leaves texts alone", FEATURETYPE_DIMENSION, true, 0, 1, {1.0, 1.0, 1.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Replaced for each case, so the tracker sees that case's facts. The reference stays valid
    // because the list of cases outlives the loop.
    GetSymbologyEnvironment().drawingScale = [&c] {
      DrawingScaleFacts facts;
      facts.enabled = true;
      facts.followAnnotationScale = c.followAnnotationScale;
      facts.currentScale = 2.0;
      return facts;
    };
    // Without this the texts of earlier cases would still be in model space and TextHeights would
    // return more than three values.
    AcadGfxEraseBlockContents(database_, L"*Model_Space");
    FeatureSymbology record = Record(c.elementClass, c.elementClass == FEATURETYPE_TEXT ? 17 : 33, L"_drawnotes");
    record.Check(bCheckTextHeight) = 1;
    record.rec.elm.text.dFontSizeY = 2.5;
    record.rec.elm.text.iNoDrawingScale = c.noDrawingScale;
    record.Check(bCheckFont) = c.checkFont;
    ASSERT_TRUE(GlobalDraftingTracker.Arm(record, nullptr, nullptr)) << "in an empty drawing";
    Run(L"_drawnotes\n");
    EXPECT_EQ(GlobalDraftingTracker.GetState(), State::Executed);
    EXPECT_EQ(TextHeights(), c.heights);
  }
}

// Only the end of the feature's command started since arming counts, however soon it comes; the
// end of one running before arming (no start seen) leaves the tracker watching.
TEST_F(DraftingTracker, CommandEndsByNameAndStart) {
  struct Step {
    bool startedSinceArming;
    const wchar_t* command;
    const wchar_t* status;
    // The value OnCommandEvent returns, which is not the same as a change of state: a normal end
    // moves the tracker to Executed yet returns false, while a cancelled or failed end of the
    // watched command returns true.
    bool taken;
    State state;
  };
  struct Case {
    const wchar_t* draftCommand;
    std::vector<Step> steps;
  };
  // Leading underscores and the case of the status do not matter, and an empty draft command
  // matches nothing. In a list the last command decides: with "_circle;_line" a cancelled CIRCLE
  // leaves the tracker watching, and the cancelled LINE after it ends the watch. A status such as
  // UNDONE is no end at all.
  const std::vector<Case> cases = {
      {L"_line", {{true, L"LINE", L"CANCEL", true, State::Cancelled}}},
      {L"_circle;_line", {{true, L"CIRCLE", L"CANCEL", false, State::Watching}, {true, L"LINE", L"cancel", true, State::Cancelled}}},
      {L"", {{true, L"LINE", L"CANCEL", false, State::Watching}}},
      {L"__Line", {{true, L"_LINE", L"FAILED", true, State::Failed}}},
      {L"_line", {{false, L"LINE", L"EXECUTED", false, State::Watching}, {true, L"LINE", L"EXECUTED", false, State::Executed}}},
      {L"_line", {{true, L"LINE", L"FAILED", true, State::Failed}, {true, L"LINE", L"EXECUTED", false, State::Failed}}},
      {L"_line", {{false, L"LINE", L"CANCEL", false, State::Watching}, {true, L"LINE", L"CANCEL", true, State::Cancelled}}},
      {L"_line", {{false, L"LINE", L"FAILED", false, State::Watching}}},
      {L"_line", {{true, L"LINE", L"UNDONE", false, State::Watching}}},
  };
  for (const Case& c : cases) {
    // Arming works from whatever state the previous case left, be it Watching, Failed or Executed,
    // so the cases need no reset between them.
    GlobalDraftingTracker.Arm(Record(FEATURETYPE_LINEAR, 3, c.draftCommand), nullptr, nullptr);
    int n = 0;
    for (const Step& step : c.steps) {
      SCOPED_TRACE(nw::toUtf8(std::wstring(L"'") + c.draftCommand + L"' step " + std::to_wstring(++n)));
      // The tracker is called directly, without the editor, because a command run there could not
      // end without having started.
      if (step.startedSinceArming) GlobalDraftingTracker.OnCommandStart(step.command);
      EXPECT_EQ(GlobalDraftingTracker.OnCommandEvent(step.command, step.status), step.taken);
      EXPECT_EQ(GlobalDraftingTracker.GetState(), step.state);
    }
  }
}

// A feature disarmed before its command was sent gives nothing to a later command of that name;
// an insert watch set before stays.
TEST_F(DraftingTracker, ADisarmedFeatureTakesNoLaterCommandButAnInsertWatchStays) {
  GlobalDraftingTracker.Arm(Record(FEATURETYPE_LINEAR, 3, L"_line"), nullptr, nullptr);
  GlobalDraftingTracker.Disarm();
  EXPECT_EQ(GlobalDraftingTracker.GetState(), State::Idle);
  GlobalDraftingTracker.OnCommandStart(L"LINE");
  EXPECT_FALSE(GlobalDraftingTracker.OnCommandEvent(L"LINE", L"EXECUTED"));

  std::vector<std::wstring> calls;
  ASSERT_TRUE(GlobalDraftingTracker.WatchInsert(L"Marker", [&calls](CString block, CString status) {
    calls.push_back(std::wstring(block) + L" " + std::wstring(status));
  }));
  // Arming and disarming a feature between setting the watch and the insert must both leave the
  // watch in place.
  GlobalDraftingTracker.Arm(Record(FEATURETYPE_LINEAR, 3, L"_line"), nullptr, nullptr);
  GlobalDraftingTracker.Disarm();
  GlobalDraftingTracker.OnCommandStart(L"LINE");
  EXPECT_FALSE(GlobalDraftingTracker.OnCommandEvent(L"LINE", L"EXECUTED"));
  // No OnCommandStart comes before this: unlike a feature's command, a watched insert counts
  // without its start having been seen.
  EXPECT_TRUE(GlobalDraftingTracker.OnCommandEvent(L"-INSERT", L"EXECUTED"));
  EXPECT_EQ(calls, std::vector<std::wstring>{L"Marker EXECUTED"});
}

TEST_F(DraftingTracker, AnInsertWatchEndsWithTheNextInsertOnly) {
  std::vector<std::wstring> calls;
  ASSERT_TRUE(GlobalDraftingTracker.WatchInsert(L"Marker", [&calls](CString block, CString status) {
    calls.push_back(std::wstring(block) + L" " + std::wstring(status));
  }));
  EXPECT_TRUE(GlobalDraftingTracker.OnCommandEvent(L"-INSERT", L"CANCEL")) << "no time guard";
  EXPECT_EQ(calls, std::vector<std::wstring>{L"Marker CANCEL"});
  // The state is Executed even though the insert was cancelled; the status handed to the callback
  // is what tells the two apart.
  EXPECT_EQ(GlobalDraftingTracker.GetState(), State::Executed);

  // The first watch was used up by the cancelled insert. This insert is neither watched nor the
  // armed leader command, so it is not taken and the callback is not called again.
  GlobalDraftingTracker.Arm(LeaderOnNotes(), nullptr, nullptr);
  EXPECT_FALSE(GlobalDraftingTracker.OnCommandEvent(L"-INSERT", L"EXECUTED")) << "the drafter's own insert";
  EXPECT_EQ(GlobalDraftingTracker.GetState(), State::Watching);
  EXPECT_EQ(calls.size(), 1u);

  watermarkDataContainer data;
  data.datatable = L"ROADS";
  std::vector<std::wstring> marks;
  // This watch hands the whole container back to its callback, where WatchInsert hands back the
  // block name.
  ASSERT_TRUE(GlobalDraftingTracker.WatchWatermarkInsert(data, [&marks](watermarkDataContainer got, CString status) {
    marks.push_back(std::wstring(got.datatable) + L" " + std::wstring(status));
  }));
  // The block does not exist, so the command itself fails and the callback receives FAILED.
  Run(L"-insert\nNoSuchBlock\n");
  EXPECT_EQ(marks, std::vector<std::wstring>{L"ROADS FAILED"}) << "through the editor reactor";
}

// The feature cursor over the drawing view: which picture the tracker shows.
class DraftingCursor : public DraftingTracker {
 protected:
  // A 4 x 4 picture of one colour.
  static void WritePicture(const fs::path& path, std::uint32_t colour) {
    nw::render::RgbImage image(4, 4);
    // The top byte is set to make every pixel opaque; the colour itself is 0xRRGGBB.
    for (auto& p : image.pixels()) p = 0xFF000000u | colour;
    fs::create_directories(path.parent_path());
    ASSERT_TRUE(static_cast<bool>(nw::render::writeBmp(image, path)));
  }
  // The cursor shown after a mouse move over the drawing view.
  static HCURSOR AfterMouseMove() {
    // The cursor is cleared first, so one found afterwards was set while the mouse move was
    // handled.
    SetCursor(nullptr);
    acedGetAcadDwgView()->PostMessage(WM_MOUSEMOVE);
    // PostMessage only queues the move, so the loop has to run before the cursor is read.
    nw::ui::runIdleUntilQuiet();
    return GetCursor();
  }
  // The top-left pixel of the picture a cursor shows (0 for none).
  static std::uint32_t ColourOf(HCURSOR cursor) {
    nw::ui::CursorPicture picture;
    if (!nw::ui::cursorPicture(cursor, picture)) return 0;
    // With rows of 32 pixels, index 31 * 32 + 31 = 1023 is column 31 of row 31. The mask drops the
    // top byte so that the result compares with plain colours. Since 0 also means no cursor, the
    // test pictures are never black.
    return picture.pixels[31 * 32 + 31] & 0xFFFFFF;
  }
};

TEST_F(DraftingCursor, TheFeatureShowsItsIconOrElseItsPicture) {
  FeatureTable table(L"ROADS");
  auto owned = std::make_unique<Feature>();
  owned->Id = 12;
  ASSERT_TRUE(table.AddFeature(std::move(owned)));
  // The table owns the feature after the move, so it is fetched again by its id to change its icon
  // between cases.
  Feature& feature = *table.FindById(12);
  const fs::path icon = dir_ / "icon.bmp";
  WritePicture(icon, 0xFF0000);
  // Written under the same id, data source and table name the feature is armed with, and in blue,
  // so it cannot be mistaken for the red icon.
  WritePicture(std::wstring(GetFeaturePreviewPath(12, table.GetDataSourceName(), L"ROADS")), 0x0000FF);
  struct Case {
    const char* what;
    int rawType;
    const char* icon;  // file in the test folder, empty: none
    bool setting;
    std::uint32_t shown;  // colour of the cursor's picture, 0 for no cursor
  };
  // The stored picture is used when no icon is named, not when a named one fails to load:
  // "missing.bmp" gives no cursor although the blue picture exists.
  const std::vector<Case> cases = {
      {"the icon", 3, "icon.bmp", true, 0xFF0000},
      {"without an icon the feature's picture", 17, "", true, 0x0000FF},
      {"an unknown element type is no block", 9999, "", true, 0x0000FF},
      {"an icon that cannot be read leaves the host's cursor", 3, "missing.bmp", true, 0},
      {"a block feature shows none", 2, "icon.bmp", true, 0},
      {"the setting is off", 3, "icon.bmp", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GlobalDraftingTracker.useCustomCursor = c.setting;
    feature.IconName = *c.icon ? CString((dir_ / c.icon).wstring().c_str()) : CString();
    GlobalDraftingTracker.Arm(Record(LookupElementClass(c.rawType), c.rawType, L"_line"), &feature, &table);
    EXPECT_EQ(ColourOf(GlobalDraftingTracker.FeatureCursor()), c.shown);
    EXPECT_EQ(AfterMouseMove(), GlobalDraftingTracker.FeatureCursor());
  }
}

TEST_F(DraftingCursor, TheCursorGoesWhenTheCommandEnds) {
  const fs::path icon = dir_ / "icon.bmp";
  WritePicture(icon, 0x00FF00);
  GlobalDraftingTracker.Arm(LeaderOnNotes(), nullptr, nullptr);
  // The record was armed without a feature or table, so the picture is given to the tracker
  // directly.
  GlobalDraftingTracker.SetFeatureCursor(icon.wstring().c_str());
  const HCURSOR shown = GlobalDraftingTracker.FeatureCursor();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(AfterMouseMove(), shown);
  Run(L"_leader\n0,0\n5,5\n\n\n");
  EXPECT_EQ(GlobalDraftingTracker.FeatureCursor(), nullptr);
  EXPECT_EQ(AfterMouseMove(), nullptr) << "the host's own cursor stays";
  nw::ui::CursorPicture destroyed;
  // The old handle no longer yields a picture, which shows that the cursor was destroyed and not
  // merely forgotten by the tracker.
  EXPECT_FALSE(nw::ui::cursorPicture(shown, destroyed));
}

}  // namespace
