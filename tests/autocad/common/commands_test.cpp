// Command lines through the host-operations object, the program state record, the temporary
// batch file and window placements.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "autocad/common/commandline.h"
#include "autocad/common/commands.h"
#include "autocad/common/programstate.h"
#include "autocad/common/startuptables.h"
#include "autocad/common/windowplacement.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/edinput.h"
#include "platform/ui/scripteddriver.h"
#include "platform/ui/wnd.h"
#include "tests/support/testenv.h"

namespace {

// Records what reaches the command line; refuses texts that hold "refuse".
struct RecordingHost {
  std::vector<CString> sent;
  std::vector<CString> printed;
  // The callbacks hold this, so the object must stay where it was built. The scope is declared
  // after the two lists and is therefore destroyed first, while the lists still exist.
  ScopedCommandLineHost scope{CommandLineHost{
      [this](AcApDocument*, const CString& text) {
        // The text is recorded before the refusal is decided, so refused texts are in the list
        // too.
        sent.push_back(text);
        return text.Find(L"refuse") >= 0 ? Acad::eInvalidInput : Acad::eOk;
      },
      [this](const CString& line) { printed.push_back(line); }}};
};

TEST(Commands, CommandLinesGoOnlyThroughSendCommandString) {
  RecordingHost host;
  Commands commands;
  // Two menu ids lead to the same command. The unknown id and the empty command below return -1
  // and send nothing, so they leave no entry in the expected list.
  EXPECT_EQ(commands.RunMenuCommand(40009), 0);
  EXPECT_EQ(commands.RunMenuCommand(40004), 0);
  EXPECT_EQ(commands.RunMenuCommand(40007), -1);
  EXPECT_EQ(commands.RunCommand(L""), -1);
  EXPECT_EQ(commands.RunCommandFormat(L"%s", L"x"), 0);
  // The single argument fills the first %s, %% becomes one percent sign, %d stays as it is, and
  // the second %s has no argument left and becomes empty.
  EXPECT_EQ(commands.RunCommandFormat(L"_LINE %s %% %d %s", L"0,0"), 0);
  // In this Lisp call the path is a quoted string, where a backslash starts an escape, so it is
  // sent doubled. The next two forms hold no quoted string and go out unchanged.
  EXPECT_EQ(commands.SendCommandString(L"(command \"qvsloadblockfromlibrary\" \"C:\\lib\")"), 0);
  EXPECT_EQ(commands.SendCommandString(L"qvsloadblockfromlibrary C:\\lib"), 0);
  EXPECT_EQ(commands.SendCommandString(L"(QVSLOADBLOCKFROMLIBRARY C:\\lib)"), 0);
  const std::vector<CString> expected = {
      L"QVSDRAWINGSCALE\n",
      L"QVSDRAWINGSCALE\n",
      L"%s\n",
      L"_LINE 0,0 % %d \n",
      L"(command \"qvsloadblockfromlibrary\" \"C:\\\\lib\")",
      L"qvsloadblockfromlibrary C:\\lib",
      L"(QVSLOADBLOCKFROMLIBRARY C:\\lib)",
  };
  EXPECT_EQ(host.sent, expected);
  EXPECT_EQ(commands.SendCommandString(L"refuse"), -1);
  ASSERT_EQ(host.printed.size(), 1u);
  EXPECT_EQ(host.printed[0], CString(L"Could not execute the command [refuse] !"));
}

TEST(Commands, SmallOperations) {
  Commands commands;
  // The ratio is the second value over the first, 5 / 2 = 2.5. A zero first value gives 0 instead
  // of a division by zero.
  EXPECT_EQ(commands.ScaleRatio(0, 5), 0.0);
  EXPECT_EQ(commands.ScaleRatio(2, 5), 2.5);
  // -1 becomes 256, the colour index AutoCAD uses for ByLayer; ordinary indexes pass unchanged.
  EXPECT_EQ(commands.ColorIndexFromNeutral(-1), 256);
  EXPECT_EQ(commands.ColorIndexFromNeutral(7), 7);
  EXPECT_EQ(commands.EnsureLayer(L"Walls"), 0) << "nothing creates layers until the standards are installed";
  // Key-ins are separated by semicolons and trimmed, and popping removes them from the pending
  // text.
  commands.pendingKeyins = L" line 1 ;circle 2";
  EXPECT_EQ(commands.PopNextKeyin(), CString(L"line 1"));
  EXPECT_EQ(commands.PopNextKeyin(), CString(L"circle 2"));
  EXPECT_EQ(commands.PopNextKeyin(), CString());
  // A single remaining character is not taken as a key-in: the result is empty and the text stays
  // pending. A loop that pops until the text is empty would therefore not end here.
  commands.pendingKeyins = L"x";
  EXPECT_EQ(commands.PopNextKeyin(), CString());
  EXPECT_EQ(commands.pendingKeyins, CString(L"x"));
  // Unlike key-ins, lines keep their blanks, since a blank can matter on the command line.
  commands.pendingLines = L" a \r\nbc";
  EXPECT_EQ(commands.PopNextLine(), CString(L" a "));
  EXPECT_EQ(commands.PopNextLine(), CString(L"bc"));
  commands.keyinList = L"LINE 1;Circle 2";
  // The first word of an entry is enough for a match, and case does not count.
  EXPECT_TRUE(commands.KeyinListContains(L"circle"));
  EXPECT_FALSE(commands.KeyinListContains(L"arc"));
  EXPECT_EQ(ArrowheadIndex(L"_open30"), 8);
  EXPECT_EQ(ArrowheadIndex(L"_unknown"), 0);
  EXPECT_EQ(ArrowheadBlockName(20), CString());
  EXPECT_EQ(commands.GetMainWindow(), adsw_acadMainWnd());
  EXPECT_NE(commands.GetMainWindow(), nullptr);
}

TEST(Commands, AMissingFontIsShownOnlyWhileWarningsMayAsk) {
  bool interactive = true;
  DrawingStandardsServices services;
  // The flag is captured by reference, so changing it below changes the service's answer without
  // installing the services again.
  services.interactiveWarnings = [&] { return interactive; };
  SetDrawingStandardsServices(services);
  RecordingHost host;
  Commands commands;
  {
    nw::ui::ScriptedDriver driver{"msgbox ok \"Font nofont.shx is missing\""};
    nw::ui::ScopedUiDriver installed(driver);
    EXPECT_FALSE(commands.CheckFontAvailable(L"nofont.shx"));
    driver.finish();
  }
  EXPECT_TRUE(commands.collectedWarnings.empty());
  interactive = false;  // a batch run: no message box may wait for a user
  // An empty script expects no message box at all.
  nw::ui::ScriptedDriver driver{};
  nw::ui::ScopedUiDriver installed(driver);
  EXPECT_FALSE(commands.CheckFontAvailable(L"other.shx"));
  driver.finish();
  // With no user to ask, the warning is both collected and printed on the command line, so a batch
  // run still leaves a trace of it.
  EXPECT_EQ(commands.collectedWarnings, (std::vector<CString>{L"Font other.shx is missing"}));
  EXPECT_EQ(host.printed, (std::vector<CString>{L"Font other.shx is missing"}));
  // The services are global and hold a reference to a local flag, so they have to be replaced
  // before the test returns.
  SetDrawingStandardsServices({});
}

TEST(Commands, CommandTextIsQueuedOnTheDocument) {
  nwtest::TempDir dir;
  const std::filesystem::path path = dir / "queue.dxf";
  {
    AcDbDatabase database(true);
    ASSERT_EQ(database.saveAs(path.wstring().c_str()), Acad::eOk);
  }
  ASSERT_EQ(acDocManager->appContextOpenDocument(path.wstring().c_str()), Acad::eOk);
  AcApDocument* document = acDocManager->curDocument();
  Commands commands;
  EXPECT_EQ(commands.RunCommand(L"_LINE 0,0 5,5 "), 0);
  EXPECT_LT(acDocManager->inputPending(document), 0);  // queued, not yet run
  // Sending merely queues the text; the command runs here, so the entity can be looked for only
  // after this call.
  nw::ed::commandProcessor().runQueued();
  EXPECT_EQ(acDocManager->inputPending(document), 0);
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, document->database()->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(space->nwEntityIds().size(), 1u);
  space->close();
  // Closing the documents also sets up the last check, which needs a state without a current
  // document.
  acDocManager->closeAll();
  // Without an open document nothing can take the text.
  EXPECT_EQ(commands.SendCommandString(L"_LINE\n"), -1);
}

TEST(ProgramStateRecord, NoRightsBeforeLoginAndTheLockEndsWithItsReason) {
  ProgramState state;
  EXPECT_EQ(state.loggedIn, 0);
  EXPECT_TRUE(state.users.empty());
  EXPECT_EQ(InitStateDefaults(GetLazyGlobalString(), state), 1);
  EXPECT_EQ(state.forceZoom, 1);
  EXPECT_EQ(state.zoomPercent, 50.0);
  EXPECT_EQ(state.allowRanges, 1);
  EXPECT_EQ(state.symbologyTolerance, 0.001);
  EXPECT_TRUE(IsFeatureTableReadOnly(state)) << "defaults grant no editing right";
  // The right alone is not enough; it is set before loggedIn so that both conditions are seen
  // separately.
  state.userProfile.privileges = kPrivilegeEditFeatureTables;
  EXPECT_TRUE(IsFeatureTableReadOnly(state)) << "a right counts only for a logged-in user";
  state.loggedIn = 1;
  EXPECT_FALSE(IsFeatureTableReadOnly(state));
  {
    // The lock lasts as long as this object. It overrides the user's right without changing it, so
    // the right is back when the block ends.
    EditorReadOnlyScope editorWhileConformShows(state, true);
    EXPECT_TRUE(IsFeatureTableReadOnly(state));
  }
  EXPECT_FALSE(IsFeatureTableReadOnly(state)) << "closing the editor clears the lock";
  EditorReadOnlyScope editorAlone(state, false);
  EXPECT_FALSE(IsFeatureTableReadOnly(state));
  // The factor falls as the percentage grows, with 1 in the middle at 50. The ends stay usable: 0
  // gives a large finite factor and 100 a small one that is not zero.
  EXPECT_DOUBLE_EQ(ConformZoomFactor(50), 1.0);
  EXPECT_DOUBLE_EQ(ConformZoomFactor(0), 99999.0);
  EXPECT_NEAR(ConformZoomFactor(100), 0.00001, 1e-9);
  ReleaseLazyGlobalString();
}

TEST(TempBatchFile, RefusesControlCharactersAndQuotesEveryValue) {
  nwtest::TempDir temp;
  const char* previous = std::getenv("TMPDIR");
  // The value is copied because the pointer from getenv may become invalid once setenv changes the
  // variable. Later the pointer is only compared with null.
  const std::string saved = previous != nullptr ? previous : "";
  // Redirects the batch file into the test's own folder, where its presence and content can be
  // checked.
  setenv("TMPDIR", temp.path().c_str(), 1);
  const auto batch = temp / "Normwright.bat";
  // The literals are split after \x1b and \x85 because b is a hex digit and would otherwise be
  // read as part of the escape.
  for (const wchar_t* bad : {L"a\rb", L"a\nb", L"a\tb", L"a\x1b" L"b", L"a\x85" L"b", L"a\"b"}) {
    EXPECT_EQ(RunViaTempBatchFile(L"true", {L"Title", bad}), 0);
    // The refusal has to come before any writing, so no partial file is left.
    EXPECT_FALSE(std::filesystem::exists(batch));
  }
  // The command itself is checked as well as the values.
  EXPECT_EQ(RunViaTempBatchFile(L"tr\nue", {}), 0);
  EXPECT_EQ(RunViaTempBatchFile(L"true", {L"Title", L"/docs/a b.pdf"}), 1);
  // The quotes keep the path with a blank together as one argument, and the lines end in CR LF.
  // This is also why a quote inside a value is refused above: it would end the quoting early.
  EXPECT_EQ(nwtest::readText(batch), "@echo off\r\ntrue \"Title\" \"/docs/a b.pdf\"\r\n");
  if (previous != nullptr) setenv("TMPDIR", saved.c_str(), 1);
  else unsetenv("TMPDIR");
}

TEST(WindowPlacement, SavedUnderTheNameRestoredByTitle) {
  CWnd window;
  ASSERT_TRUE(window.Create(L"Window", L"Palette", WS_POPUP, RECT{10, 20, 310, 420}, nullptr, 0));
  // An empty name means the window's own title, so this is stored under Palette, where the restore
  // below finds it.
  EXPECT_EQ(SaveWindowPlacement(L"", &window), 1);
  RECT rect{};
  ASSERT_EQ(RestoreWindowPlacement(&window, &rect), 1);
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.bottom, 420);
  EXPECT_EQ(SaveWindowPlacement(L"Other", &window), 1);
  window.SetWindowText(L"Renamed");
  // Restoring looks under the current title. Entries exist for Palette and Other but not for
  // Renamed, so the result is 0.
  EXPECT_EQ(RestoreWindowPlacement(&window, &rect), 0);
  EXPECT_EQ(SaveWindowPlacement(L"", nullptr), 0);
  window.DestroyWindow();
}

TEST(ProgramLaunch, ExitCodesAndResultMessages) {
  EXPECT_EQ(RunProgramAndWait(L"sh", L"-c \"exit 7\"", 0), 7);
  // A program that cannot be started gives 2, which a caller cannot tell from a program that ends
  // with exit code 2 itself.
  EXPECT_EQ(RunProgramAndWait(L"/nonexistent/program", nullptr, 0), 2);
  // Codes above 400 are reported as a line number, and 400 itself is still a plain error, so this
  // pair pins the boundary.
  EXPECT_EQ(ProgramResultReason(401), CString(L"Error at Line 401"));
  EXPECT_EQ(ProgramResultReason(400), CString(L"Error"));
  // The three blanks at the end belong to the message text, so the script has to hold them as
  // well.
  nw::ui::ScriptedDriver driver{"msgbox ok \"Convert Excel Not Installed   \""};
  nw::ui::ScopedUiDriver installed(driver);
  EXPECT_EQ(ShowProgramResultMessage(14, L"Convert"), IDOK);
  driver.finish();
}

}  // namespace
