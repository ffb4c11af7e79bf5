// The help, external-launch, open-document and draft-feature commands run through their command
// rows: the session checks, the prompts' replies, what reaches the desktop's viewer or the named
// application (stand-ins written here record it), and the messages of each refusal or failure.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "autocad/main/commandtable.h"
#include "autocad/main/externlaunch.h"
#include "autocad/main/opendocrequest.h"
#include "autocad/main/pluginstate.h"
#include "platform/cad/accmd.h"
#include "platform/ui/scripteddriver.h"
#include "platform/win/process.h"
#include "tests/support/testenv.h"

namespace {

using namespace nw::plugin;
namespace fs = std::filesystem;

// Sets an environment variable for the scope and puts back what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) previous_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (previous_)
      ::setenv(name_, previous_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> previous_;
};

void WriteScript(const fs::path& path, const std::string& body) {
  nwtest::writeText(path, "#!/bin/sh\n" + body);
  ::chmod(path.c_str(), 0755);
}

class UtilityCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    Plugin() = PluginState{};
    CurrentOpenDocumentRequest() = OpenDocumentRequest{};
    for (const char* folder : {"server/config", "docs", "bin", "tools"}) fs::create_directories(work_ / folder);
    nwtest::writeText(work_ / "server/config/AutoCAD.cfg", "[Normwright]\r\nDOCS=" + (work_ / "docs").string() +
                                                               "\r\nTOOLS=" + (work_ / "tools").string() + "\r\n");
    Plugin().settings.serverDir = (work_ / "server").wstring();
    // The desktop's viewer: records what it was asked to open.
    WriteScript(work_ / "bin/xdg-open", "printf '%s\\n' \"$@\" >> \"" + (work_ / "viewer.log").string() + "\"\n");
    // An application: records each argument it was given on a line of its own.
    WriteScript(work_ / "tools/recorder", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"" +
                                              (work_ / "recorder.log").string() + "\"\n");
  }
  void TearDown() override {
    SetLoggedIn(false);
    Plugin() = PluginState{};
    CurrentOpenDocumentRequest() = OpenDocumentRequest{};
  }

  // Runs the named row with the answers; what it printed on the command line.
  static std::string Run(const wchar_t* name, std::initializer_list<std::string> answers) {
    const CommandRow* found = nullptr;
    for (const CommandRow& row : CommandTable())
      if (std::wcscmp(row.name, name) == 0) found = &row;
    EXPECT_NE(found, nullptr);
    if (found == nullptr) return {};
    nw::ui::ScriptedDriver driver(answers);
    nw::ui::ScopedUiDriver installed(driver);
    testing::internal::CaptureStdout();
    RunCommandRow(*found);
    const std::string printed = testing::internal::GetCapturedStdout();
    driver.finish();
    return printed;
  }
  // A desktop with a viewer: the recording stand-in first on the path and a display.
  struct Desktop {
    explicit Desktop(const fs::path& bin)
        : path("PATH", bin.string() + ":" + std::getenv("PATH")), display("DISPLAY", ":99") {}
    ScopedEnv path;
    ScopedEnv display;
  };
  std::string Log(const char* name) const { return fs::exists(work_ / name) ? nwtest::readText(work_ / name) : ""; }
  static void WaitForStartedPrograms() {
    while (::waitpid(-1, nullptr, 0) > 0) {
    }
  }

  nwtest::TempDir work_;
};

TEST_F(UtilityCommands, TheFourRowsAreRegisteredAndTheLaunchAndDraftFeatureOnesNeedALogin) {
  ASSERT_EQ(RegisterCommands(), 1);
  for (const wchar_t* name : {L"QVSHELP", L"QVSEXTERNLAUNCH", L"QVSDRAFTFEATURE", L"QVSSYNCOPENDOC"})
    EXPECT_NE(acedRegCmds->lookupGlobalCmd((L"_" + std::wstring(name)).c_str()), nullptr);
  acedRegCmds->removeGroup(kCommandGroup);

  // Refused before any prompt: the driver has no answer for one.
  const std::string refusal = "msgbox ok \"You must be logged in to use Normwright.\"";
  EXPECT_EQ(Run(L"QVSEXTERNLAUNCH", {refusal}), "");
  EXPECT_EQ(Run(L"QVSDRAFTFEATURE", {refusal}), "");

  SetLoggedIn(true);
  EXPECT_EQ(Run(L"QVSDRAFTFEATURE", {}),
            "\nNormwright: ERROR: This function is only available when 'Drafting Menu' is active. Please use "
            "'Normwright Draft' to open the 'Drafting Menu'.\n");
}

TEST_F(UtilityCommands, HelpOpensAnExistingHelpFileAndTellsAMissingOne) {
  const std::string missing = "msgbox ok \"ERROR: Normwright for Autocad Help file not found.\"";
  Plugin().settings.helpFileLocation = L"";
  Run(L"QVSHELP", {missing});
  Plugin().settings.helpFileLocation = (work_ / "docs/none.chm").wstring();
  Run(L"QVSHELP", {missing});
  Plugin().settings.helpFileLocation = (work_ / "docs").wstring();
  Run(L"QVSHELP", {missing});  // a folder is no help file

  nwtest::writeText(work_ / "docs/Help.chm", "ITSF");
  Plugin().settings.helpFileLocation = (work_ / "docs/Help.chm").wstring();
  {
    ScopedEnv noDisplay("DISPLAY", "");
    ScopedEnv noWayland("WAYLAND_DISPLAY", "");
    EXPECT_NE(Run(L"QVSHELP", {}).find("Could not open the help file"), std::string::npos);
  }
  Desktop desktop(work_ / "bin");
  EXPECT_EQ(Run(L"QVSHELP", {}), "");
  EXPECT_EQ(Log("viewer.log"), (work_ / "docs/Help.chm").string() + "\n");
}

TEST_F(UtilityCommands, SyncOpenDocFailsOnlyARequestWithoutAFileName) {
  Run(L"QVSSYNCOPENDOC", {});
  EXPECT_EQ(CurrentOpenDocumentRequest().status, -1);
  EXPECT_EQ(CurrentOpenDocumentRequest().message, L"File name is empty.");

  CurrentOpenDocumentRequest() = OpenDocumentRequest{L"a.dwg", L"", 0, false};
  Run(L"QVSSYNCOPENDOC", {});
  EXPECT_EQ(CurrentOpenDocumentRequest().status, 0);
  EXPECT_EQ(CurrentOpenDocumentRequest().message, L"");
}

TEST_F(UtilityCommands, ExternLaunchOpensTheExpandedFileWhenNoApplicationIsNamed) {
  nwtest::writeText(work_ / "docs/Read Me.txt", "x");
  SetLoggedIn(true);
  Desktop desktop(work_ / "bin");
  Run(L"QVSEXTERNLAUNCH", {"prompt \"$(DOCS)/Read Me.txt\"", "prompt \"\""});
  Run(L"QVSEXTERNLAUNCH", {"prompt \"$(DOCS)/Read Me.txt\"", "prompt cancel"});
  const std::string opened = (work_ / "docs/Read Me.txt").string() + "\n";
  EXPECT_EQ(Log("viewer.log"), opened + opened);

  EXPECT_EQ(Run(L"QVSEXTERNLAUNCH", {"prompt cancel"}), "") << "a cancelled file prompt ends at once";
  EXPECT_NE(Run(L"QVSEXTERNLAUNCH", {"prompt \"$(DOCS)/none.txt\"", "prompt \"\""}).find("\nCould not open '"),
            std::string::npos);
  EXPECT_EQ(Log("viewer.log"), opened + opened);
}

TEST_F(UtilityCommands, ExternLaunchGivesTheApplicationTheFileAsOneArgument) {
  SetLoggedIn(true);
  Run(L"QVSEXTERNLAUNCH", {"prompt \"$(DOCS)/my file.txt\\\" -rf /\"", "prompt \"$(TOOLS)/recorder\""});
  WaitForStartedPrograms();
  std::string file = (work_ / "docs/my file.txt\" -rf /").string();
  for (char& c : file)
    if (c == '/') c = '\\';
  EXPECT_EQ(Log("recorder.log"), file + "\n");

  EXPECT_NE(Run(L"QVSEXTERNLAUNCH", {"prompt \"a.txt\"", "prompt \"$(TOOLS)/none\""}).find("\nCould not start '"),
            std::string::npos);
}

TEST(CommandLineArgument, SplitsBackToTheSameSingleArgument) {
  for (const std::wstring text : {L"plain", L"two words", L"", L"ends\\", L"C:\\a b\\", L"say \"hi\"",
                                  L"\\\"quoted\\\"", L"x\" \"-rf", L"\\\\server\\share\\\\"}) {
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    EXPECT_EQ(nw::splitCommandLine(AsOneCommandLineArgument(text)), std::vector<std::wstring>{text});
  }
}

}  // namespace
