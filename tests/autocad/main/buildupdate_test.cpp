// The build update: the build code, build folders, the newest server build, and the publisher
// check with a publisher key pair made by the test (a good signature, a tampered file, another
// key).
#include "autocad/main/buildupdate.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "autocad/main/buildsignature.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/versionswitchdlg.h"
#include "autocad/main/versiontexts.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/dbapserv.h"
#include "platform/ui/scripteddriver.h"
#include "platform/win/codepage.h"
#include "tests/support/buildsigning.h"
#include "tests/support/testenv.h"

namespace {

using namespace nw::plugin;
namespace fs = std::filesystem;

using nwtest::BuildSigner;
using nwtest::MakeBuild;

// The first and last parts are filled with a zero in front, the middle one with a zero behind:
// "8.3.7" becomes 08, 30, 07. "0.1" has no third part and gives 00 and 10.
TEST(BuildUpdate, BuildCodeOfTheVersion) {
  EXPECT_EQ(BuildCode(L"8.30.07"), L"083007");
  EXPECT_EQ(BuildCode(L"8.3.7"), L"083007");
  EXPECT_EQ(BuildCode(L"0.1"), L"0010");
}

// The newest build is the one with the highest folder name, and it is offered only if it is above
// the running code. An empty result means there is nothing to offer.
TEST(BuildUpdate, TheNewestServerBuildIsOfferedOnlyWhenNewerAndFoldersWithoutABuildAreNot) {
  nwtest::TempDir server;
  const fs::path builds = server / "bin/AutoCAD 2020";
  struct Case {
    std::vector<const char*> folders;
    const wchar_t* running;
    const wchar_t* offered;
  };
  const Case cases[] = {
      {{"083007"}, L"083007", L""},
      {{"083008"}, L"083007", L"083008"},
      {{"083001", "083010", "083005"}, L"083007", L"083010"},
      {{"083001", "083002"}, L"083007", L""},
      {{".hidden-999999"}, L"083007", L""},
      {{}, L"083007", L""},
  };
  for (const Case& c : cases) {
    // Removes the builds of the case before, which would otherwise count in this one.
    fs::remove_all(builds);
    fs::create_directories(builds);
    for (const char* folder : c.folders) MakeBuild(builds / folder, nullptr);
    // Beside the builds, folders that hold none, named above every build.
    fs::create_directories(builds / "Archive");
    // Made complete and then robbed of one program, so it fails only for the missing file. Both
    // this name and "Archive" sort after the digits and would win if names alone decided.
    MakeBuild(builds / "half", nullptr);
    fs::remove(builds / "half/normwright.so");
    // The builds are looked up under bin and the product name below the server folder. The message
    // tests for an empty list first, because back() on an empty vector is undefined.
    EXPECT_EQ(GetNewerServerBuild(server.path().wstring(), L"AutoCAD 2020", c.running), c.offered)
        << (c.folders.empty() ? "none" : c.folders.back());
  }
}

TEST(BuildUpdate, BuildFoldersHoldBothProgramsDirectlyOrInWin64) {
  nwtest::TempDir dir;
  MakeBuild(dir / "direct", nullptr);
  MakeBuild(dir / "nested/win64", nullptr);
  fs::create_directories(dir / "half");
  // One of the two programs alone does not make a build folder.
  nwtest::writeText(dir / "half/normwright.so", "x");
  EXPECT_TRUE(IsBuildFolder((dir / "direct").wstring()));
  EXPECT_TRUE(IsBuildFolder((dir / "nested").wstring()));
  EXPECT_FALSE(IsBuildFolder((dir / "half").wstring()));
}

// A build passes only if its programs carry signatures that match the given key. The message names
// the file that failed.
TEST(BuildUpdate, OnlyABuildSignedByThePublisherIsAccepted) {
  nwtest::TempDir dir;
  // The stranger's signatures are well formed but come from another key pair, so only the choice
  // of key sets "foreign" apart from "signed".
  const BuildSigner publisher, stranger;
  std::wstring message;

  MakeBuild(dir / "signed/win64", &publisher);
  EXPECT_TRUE(VerifyBuild((dir / "signed").wstring(), publisher.publicHex, message)) << nw::toUtf8(message);
  EXPECT_FALSE(VerifyBuild((dir / "signed").wstring(), L"", message)) << "no key: nothing is loaded";

  MakeBuild(dir / "foreign", &stranger);
  EXPECT_FALSE(VerifyBuild((dir / "foreign").wstring(), publisher.publicHex, message));
  EXPECT_NE(message.find(L"normwright.so"), std::wstring::npos) << "the message names the file";

  MakeBuild(dir / "tampered", &publisher);
  // Overwrites the program after signing, so its signature still belongs to the old content. Since
  // normwright.so is untouched, the file named in the message shows that the second program is
  // checked as well.
  nwtest::writeText(dir / "tampered/libkelnorlib.so", "program libkelnorlib.so, changed");
  EXPECT_FALSE(VerifyBuild((dir / "tampered").wstring(), publisher.publicHex, message));
  EXPECT_NE(message.find(L"libkelnorlib.so"), std::wstring::npos);

  MakeBuild(dir / "unsigned", nullptr);
  EXPECT_FALSE(VerifyBuild((dir / "unsigned").wstring(), publisher.publicHex, message));

  // A configured key of 32 bytes that is not a point of the curve (y = 2) accepts nothing.
  EXPECT_FALSE(VerifyBuild((dir / "signed").wstring(), L"02" + std::wstring(62, L'0'), message));
  // The build is the correctly signed one, so the key alone causes the refusal, and it is reported
  // in the same words as a wrong signature.
  EXPECT_NE(message.find(L"its signature is not the publisher's"), std::wstring::npos) << nw::toUtf8(message);
}

// What the current document was sent, joined.
std::wstring SentText() {
  std::wstring text;
  // Reading empties the queue, so a second call returns only what was sent since the first.
  auto& editor = acDocManager->curDocument()->nwEditorState();
  while (editor.hasQueued()) text += editor.dequeue().text;
  return text;
}

TEST(BuildUpdate, TheStartUpCheckSwitchesOnlyToASignedNewerBuild) {
  nwtest::TempDir dir;
  ASSERT_EQ(nw::cad::registerHostProduct((dir / "host").wstring()), 0);
  ASSERT_EQ(acDocManager->appContextNewDocument(nullptr), Acad::eOk);
  const BuildSigner publisher;
  auto& settings = Plugin().settings;
  // Server and client share one folder, so a new build is already in place and the check has
  // nothing to copy.
  settings.serverDir = settings.clientDir = (dir / "shared").wstring();
  settings.autoUpdate = true;
  settings.buildPublicKey = publisher.publicHex;
  const fs::path builds = fs::path(BuildsFolder(settings.serverDir, L"AutoCAD 2020 - English"));
  // Appending a digit gives a code above the running one whatever the version is: 083007 would
  // become 0830079.
  const std::wstring newer = BuildCode(GetFileVersionText()) + L"9";
  MakeBuild(builds / newer, nullptr);

  // One box is scripted, for the unsigned build; the check of the signed build shows none.
  nw::ui::ScriptedDriver driver{"msgbox ok \"failed the signature check\""};
  nw::ui::ScopedUiDriver installed(driver);
  CheckForNewBuild();
  EXPECT_EQ(SentText(), L"") << "an unsigned build is never switched to";
  driver.finish();

  // Writes the same folder again, now with signatures, so the signature is all that differs
  // between the two checks.
  MakeBuild(builds / newer, &publisher);
  CheckForNewBuild();
  EXPECT_NE(SentText().find(newer), std::wstring::npos) << "equal folders: switched without copying";
  acDocManager->closeAll();
  Plugin() = PluginState{};
}

// "zbad" sorts after "good", so it is the build the dialog proposes when nothing is selected.
TEST(BuildUpdate, TheClientSetupCopiesAndChoosesOnlySignedBuilds) {
  nwtest::TempDir dir;
  const BuildSigner publisher, stranger;
  MakeBuild(dir / "server/good", &publisher);
  MakeBuild(dir / "server/zbad", &stranger);
  fs::create_directories(dir / "client");
  const auto setup = [&](CVersionSwitchDlg& dialog) {
    dialog.serverBuildPath = (dir / "server").wstring() + L"/";
    dialog.clientBuildPath = (dir / "client").wstring() + L"/";
    dialog.publicKey = publisher.publicHex;
  };
  // The first dialog is refused at the proposed build and then cancelled; the second selects
  // "good" before the same click.
  nw::ui::ScriptedDriver driver{
      "window 212", "click 4607", "msgbox ok \"normwright.so failed the signature check\"", "click IDCANCEL",
      "window 212", "select 4603 \"good\"", "click 4607",
  };
  nw::ui::ScopedUiDriver installed(driver);
  CVersionSwitchDlg refused;
  setup(refused);
  EXPECT_EQ(refused.DoModal(), IDCANCEL);
  EXPECT_FALSE(fs::exists(dir / "client/zbad")) << "the last (bad) build was refused before any copy";

  CVersionSwitchDlg chosen;
  setup(chosen);
  EXPECT_EQ(chosen.DoModal(), IDOK);
  EXPECT_EQ(chosen.chosenBuild, L"good");
  // The signature files are copied along with the programs, so the client's copy can be verified
  // again.
  EXPECT_TRUE(fs::exists(dir / "client/good/normwright.so.sig"));
  driver.finish();
}

}  // namespace
