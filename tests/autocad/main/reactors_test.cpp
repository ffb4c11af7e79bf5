// The plug-in's reactors on an open drawing: registered once and all gone after removal, the
// running-command flags, the command stacks and their warnings, and the database reactor's
// watermark rules through certification hooks that record what they were asked.
#include "autocad/main/reactors.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "autocad/main/pluginstate.h"
#include "autocad/scan/brandinfo.h"
#include "autocad/scan/knbrand.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbents.h"
#include "platform/com/acprofile.h"
#include "tests/autocad/common/drawingfixture.h"
#include "tests/support/testenv.h"

namespace {

using namespace nw::plugin;
namespace fs = std::filesystem;

// The editor calls the lambda once for each reactor it holds, so a reactor registered twice would
// be counted as two.
int EditorReactorCount() {
  int count = 0;
  acedEditor->nwNotify([&](AcEditorReactor&) { ++count; });
  return count;
}

// A resbuf carries its text through a non-const pointer, so the literal is first copied into a
// local string. That string has to stay alive until acedSetVar returns.
void SetUsers1(const wchar_t* text) {
  std::wstring value = text;
  resbuf users{};
  users.restype = RTSTR;
  users.resval.rstring = value.data();
  acedSetVar(L"USERS1", &users);
}

// Opens a saved drawing that holds one line and installs hooks that count their calls, so a test
// edits the line and reads the counters. The tests share process-wide state (the plug-in state,
// the hooks, the document manager), which is why both SetUp and TearDown reset it.
class Reactors : public ::testing::Test {
 protected:
  void SetUp() override {
    Plugin() = PluginState{};
    const fs::path path = dir_ / "drawing.dxf";
    {
      // The drawing is built in a scoped database that is gone before the file is opened. Only the
      // handle is carried over: it is saved with the drawing, while an object id is valid only for
      // the database it came from.
      AcDbDatabase database(true);
      handle_ = drawingfixture::Append(database, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0))).handle();
      ASSERT_EQ(database.saveAs(path.wstring().c_str()), Acad::eOk);
    }
    ASSERT_EQ(acDocManager->appContextOpenDocument(path.wstring().c_str()), Acad::eOk);
    database_ = acDocManager->curDocument()->database();
    acdbHostApplicationServices()->setWorkingDatabase(database_);
    // Turns the saved handle into the id of the line in the opened copy. The false means that an
    // unknown handle is an error and no id is created for it.
    ASSERT_EQ(database_->getAcDbObjectId(line_, false, handle_), Acad::eOk);
    // The members are filled by position, so the lambdas must stay in the order
    // WatermarkOperations declares them. The second one returns true only on its first call, as if
    // only the first invalidation had changed anything. Four of them capture this, so they must
    // not outlive the fixture.
    WatermarkHooks() = WatermarkOperations{
        [](const AcDbObject*) { return false; },
        [this](AcDbDatabase*) { return ++invalidations_ == 1; },
        [this](AcDbDatabase*) { ++summaries_; },
        [this] { ++verifications_; },
        [this](AcDbDatabase*) { return knownWithoutWatermarks_; },
    };
    // The reactors come last, with the drawing open and the hooks in place, so building and
    // opening the file leaves all counters at zero.
    RegisterEditorReactor();
    RegisterDatabaseReactor();
  }
  void TearDown() override {
    // The reactors go first, while the drawing is still open, so closing it cannot reach hooks
    // that were already replaced.
    RemoveReactors();
    WatermarkHooks() = WatermarkOperations{};
    acDocManager->closeAll();
    Plugin() = PluginState{};
  }
  // One edit, from opening the line for write to close. Later calls set the same end point (20, 5,
  // 0) again and still count as edits. A failed ASSERT returns only from this helper, not from the
  // test that called it.
  void MoveLine() {
    AcDbLine* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, line_, AcDb::kForWrite), Acad::eOk);
    line->setEndPoint(AcGePoint3d(20, 5, 0));
    line->close();
  }

  nwtest::TempDir dir_;
  AcDbDatabase* database_ = nullptr;
  AcDbHandle handle_;
  AcDbObjectId line_;
  int invalidations_ = 0, summaries_ = 0, verifications_ = 0;
  bool knownWithoutWatermarks_ = false;
};

// SetUp has already registered the editor and database reactors, so those two are registered a
// second time here, while the profile and document manager reactors are registered for the first
// time.
TEST_F(Reactors, RegisteredOnceAndNothingLeftAfterRemoval) {
  RegisterEditorReactor();  // the watermark command registers it again at each start
  RegisterProfileReactor();
  RegisterDocManagerReactor();
  RegisterDatabaseReactor();
  EXPECT_EQ(EditorReactorCount(), 1);
  EXPECT_EQ(acProfileManagerPtr()->nwReactorCount(), 1u);
  RemoveReactors();
  EXPECT_EQ(EditorReactor(), nullptr);
  EXPECT_EQ(DatabaseReactor(), nullptr);
  EXPECT_EQ(EditorReactorCount(), 0);
  EXPECT_EQ(acProfileManagerPtr()->nwReactorCount(), 0u);
  // A null DatabaseReactor() alone would not show that the drawing has let go of the reactor; an
  // edit that leaves the counter at zero does.
  MoveLine();
  EXPECT_EQ(invalidations_, 0) << "no database reactor is left on the drawing";
}

TEST_F(Reactors, RunningCommandFlags) {
  KnEditorReactor& editor = *EditorReactor();
  struct Case {
    const wchar_t* command;
    // A pointer to the query lets one loop check every flag. RTZOOM and 3DORBIT share
    // IsChangingView, so several commands may stand behind one flag.
    bool (KnEditorReactor::*query)() const;
  };
  const Case cases[] = {
      {L"QSAVE", &KnEditorReactor::IsSaving},          {L"LAYOUT_CONTROL", &KnEditorReactor::IsSwitchingLayout},
      {L"REGENALL", &KnEditorReactor::IsRegenerating}, {L"RTZOOM", &KnEditorReactor::IsChangingView},
      {L"3DORBIT", &KnEditorReactor::IsChangingView},  {L"PREVIEWPLOT", &KnEditorReactor::IsPlotting},
      {L"CLOSEALL", &KnEditorReactor::IsClosing},      {L"QUIT", &KnEditorReactor::IsQuitting},
  };
  for (const Case& c : cases) {
    editor.commandWillStart(c.command);
    EXPECT_TRUE((editor.*c.query)()) << c.command;
    editor.commandFailed(c.command);
    EXPECT_FALSE((editor.*c.query)()) << "a failed command clears its flag: " << c.command;
  }
  editor.commandWillStart(L"qsave");
  EXPECT_FALSE(editor.IsSaving()) << "names compare with case";
  // Pairs the start above, so the lower-case name is not left behind as a running command.
  editor.commandCancelled(L"qsave");
}

TEST_F(Reactors, CommandStacksWarnOnAMismatchAndKeepTheStack) {
  KnEditorReactor& editor = *EditorReactor();
  editor.commandWillStart(L"LINE");
  testing::internal::CaptureStdout();
  // LINE is on the stack when CIRCLE ends, so the warning is printed and LINE stays, leaving a
  // size of 1. The later end of "line" removes it: the stack ignores case, unlike the
  // running-command flags.
  editor.commandEnded(L"CIRCLE");
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Warning(removeCmd) : last stack command mismatch."),
            std::string::npos);
  ASSERT_NE(CommandStacks::Current(), nullptr);
  EXPECT_EQ(CommandStacks::Current()->size(), 1u);
  editor.commandEnded(L"line");
  EXPECT_TRUE(CommandStacks::Current()->empty());
  testing::internal::CaptureStdout();
  editor.commandEnded(L"OPEN");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "OPEN on an empty stack is quiet";
}

TEST_F(Reactors, WithoutAutoUpdateAnEditInvalidatesTheWatermarksOnce) {
  MoveLine();
  EXPECT_EQ(invalidations_, 1);
  EXPECT_EQ(summaries_, 1);
  // The hook returns false from its second call on, so this edit raises invalidations_ to 2 while
  // summaries_ stays at 1.
  MoveLine();
  EXPECT_EQ(invalidations_, 2);
  EXPECT_EQ(summaries_, 1) << "the summary is rewritten only when a watermark changed state";

  SetUsers1(L"SkipWatermarkCheck");
  MoveLine();
  EXPECT_EQ(invalidations_, 2) << "skipwatermarkcheck in any case keeps the watermarks";
  SetUsers1(L"");

  KnEditorReactor& editor = *EditorReactor();
  // The edit falls between the start and the end of each command, while its flag is set. Four
  // commands with one edit each would take the count from 2 to 6 if the flags were ignored.
  for (const wchar_t* command : {L"ZOOM", L"QSAVE", L"PLOT", L"REGEN"}) {
    editor.commandWillStart(command);
    MoveLine();
    editor.commandEnded(command);
  }
  EXPECT_EQ(invalidations_, 2) << "edits during a save, plot, regeneration or zoom are left alone";

  // Suspend(false) adds one hold and Suspend(true) takes one away and returns how many are left:
  // 1, then 0, then still 0. If the count could fall to -1, the next suspension would only bring
  // it back to 0 and hold nothing off.
  DatabaseReactor()->Suspend(false);
  MoveLine();
  EXPECT_EQ(DatabaseReactor()->Suspend(true), 0);
  EXPECT_EQ(DatabaseReactor()->Suspend(true), 0) << "never below zero";
  EXPECT_EQ(invalidations_, 2);
}

TEST_F(Reactors, TheSkipWordIsTakenFromTheCurrentDocumentAsItIsNow) {
  SetUsers1(L"skipwatermarkcheck");
  MoveLine();
  EXPECT_EQ(invalidations_, 0);
  SetUsers1(L"");
  // The reactor must read USERS1 at each edit; a value remembered from the first edit would still
  // suppress this one.
  MoveLine();
  EXPECT_EQ(invalidations_, 1) << "an edit after USERS1 is cleared invalidates again";

  SetUsers1(L"skipwatermarkcheck");
  MoveLine();
  const fs::path other = dir_ / "other.dxf";
  {
    AcDbDatabase database(true);
    ASSERT_EQ(database.saveAs(other.wstring().c_str()), Acad::eOk);
  }
  // The newly opened drawing becomes current, but the line edited next still belongs to the first
  // one, whose USERS1 holds the skip word. The count rises from 1 to 2 because the current
  // document's USERS1 decides, not that of the edited drawing.
  ASSERT_EQ(acDocManager->appContextOpenDocument(other.wstring().c_str()), Acad::eOk);
  ASSERT_NE(acDocManager->curDocument()->database(), database_);
  MoveLine();
  EXPECT_EQ(invalidations_, 2) << "the document now current has no skip word";
}

TEST_F(Reactors, WithAutoUpdateACommandThatChangesAnEntityVerifiesWhenItEnds) {
  // With this setting on, an edit inside a command leads to one verification at the end of the
  // command instead of an invalidation, so invalidations_ is still 0 at the end of the test.
  Plugin().settings.watermarkAutoUpdate = true;
  KnEditorReactor& editor = *EditorReactor();
  editor.commandWillStart(L"MOVE");
  MoveLine();
  EXPECT_EQ(verifications_, 0) << "not while the command runs";
  editor.commandEnded(L"MOVE");
  EXPECT_EQ(verifications_, 1);

  editor.commandWillStart(L"STRETCH");
  MoveLine();
  editor.commandCancelled(L"STRETCH");
  EXPECT_EQ(verifications_, 1) << "a cancelled command whose last entity stayed verifies nothing";
  EXPECT_EQ(invalidations_, 0);
}

// A drawing known to hold no watermark is not asked to invalidate any, but automatic
// verification still follows its changes.
TEST_F(Reactors, ADrawingKnownToHoldNoWatermarkIsLeftAloneUnlessChangesAreVerified) {
  knownWithoutWatermarks_ = true;
  MoveLine();
  EXPECT_EQ(invalidations_, 0);
  EXPECT_EQ(summaries_, 0);

  // The hook still answers that the drawing holds no watermark; only the setting changes, so the
  // verification counted below comes from automatic update alone.
  Plugin().settings.watermarkAutoUpdate = true;
  KnEditorReactor& editor = *EditorReactor();
  editor.commandWillStart(L"MOVE");
  MoveLine();
  editor.commandEnded(L"MOVE");
  EXPECT_EQ(verifications_, 1) << "a command that changed an entity verifies when it ends";
}

TEST_F(Reactors, ADrawingBecomingCurrentSwitchesToTheDataSourceOfItsBrand) {
  // The brand is stored as an object of a custom class, which must be registered with the runtime
  // before a drawing can hold one. The rxUninit at the end pairs with this call.
  KnBrand::rxInit();
  auto& state = Plugin();
  state.connection.dataSourceName = L"Main";
  state.connection.dataSources = {L"Main"};
  // Only marks the session as logged in; no database is opened. The name Main is all that "already
  // connected" can be judged by here, and the brand's MAIN matches it despite the case.
  SetLoggedIn(true);
  BrandInfo brand;
  brand.dataSourceName = L"MAIN";
  ASSERT_EQ(BrandDrawing(database_, brand), 1);
  // A local reactor called directly, so the test does not depend on which notifications the
  // document manager sends.
  DocManagerReactor reactor;
  testing::internal::CaptureStdout();
  reactor.documentBecameCurrent(acDocManager->curDocument());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "already connected: nothing happens";

  // The first brand is taken off before the second is written, so the drawing names just one data
  // source.
  RemoveDrawingBrand(database_);
  brand.dataSourceName = L"Elsewhere";
  ASSERT_EQ(BrandDrawing(database_, brand), 1);
  testing::internal::CaptureStdout();
  // Elsewhere is not in the list of data sources, so the switch fails. The error goes to the
  // command line and the session keeps Main.
  reactor.documentBecameCurrent(acDocManager->curDocument());
  EXPECT_NE(testing::internal::GetCapturedStdout().find("<Normwright Error: Failed to connect to database 'Elsewhere'>"),
            std::string::npos);
  EXPECT_EQ(state.connection.dataSourceName, L"Main");
  SetLoggedIn(false);
  KnBrand::rxUninit();
}

}  // namespace
