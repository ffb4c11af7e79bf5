// Settings: the order of the files, data-source overrides, defaults per file and client write-back.
#include "autocad/main/pluginsettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "autocad/common/scantypes.h"
#include "platform/ui/scripteddriver.h"
#include "platform/win/codepage.h"
#include "tests/support/testenv.h"

namespace {

struct Folders {
  nwtest::TempDir work;
  nw::plugin::PluginSettings settings;
  Folders() {
    std::filesystem::create_directories(work / "server/config");
    std::filesystem::create_directories(work / "client/config");
    settings.serverDir = (work / "server").wstring();
    settings.clientDir = (work / "client").wstring();
  }
  void server(const std::string& name, const std::string& body) {
    nwtest::writeText(work / "server/config" / name, "[Normwright]\r\n" + body);
  }
  void client(const std::string& body) {
    nwtest::writeText(work / "client/config/AutoCAD_Client.cfg", "[Normwright]\r\n" + body);
  }
};

TEST(PluginSettings, MainFileDefaults) {
  Folders f;
  f.settings.LoadSettings(L"", true);
  const std::wstring server = (f.work / "server").wstring();
  EXPECT_EQ(f.settings.commandsMappingMedia, L"File");
  EXPECT_EQ(f.settings.usersFileLocation, server + L"/users/normwright.pwl");
  EXPECT_EQ(f.settings.commandsMappingLocation, server + L"/config/commands.mapping");
  EXPECT_TRUE(f.settings.createUiProgrammatically);
  EXPECT_FALSE(f.settings.markerCell);
  EXPECT_EQ(f.settings.menuLocation, (f.work / "client").wstring() + L"/Menus");
}

TEST(PluginSettings, DataSourceFileOverridesAndKeepsWhatItLacks) {
  Folders f;
  f.server("AutoCAD.cfg",
           "_NORMWRIGHT_CREATEUI_PROGRAMMATICALLY=off\r\n_NORMWRIGHT_MARKERCELL=yes\r\nEntityTolerance=0.5\r\n"
           "UsersFileLocation=/main.pwl\r\n_NORMWRIGHT_CERTPERCENT_VALUES=50;80\r\n");
  f.server("Site.cfg", "UsersFileLocation=/site.pwl\r\n");
  f.settings.LoadSettings(L"", true);
  EXPECT_FALSE(f.settings.createUiProgrammatically);
  EXPECT_DOUBLE_EQ(f.settings.entityTolerance, 0.5);
  EXPECT_EQ(f.settings.certificationLevels, (std::vector<double>{50, 80, 100}));

  f.settings.LoadSettings(L"Site", false);
  EXPECT_EQ(f.settings.usersFileLocation, L"/site.pwl");
  EXPECT_TRUE(f.settings.createUiProgrammatically);  // its default holds in every file
  EXPECT_TRUE(f.settings.markerCell);                // kept from the main file
  EXPECT_DOUBLE_EQ(f.settings.entityTolerance, 0);   // every file: 0 when missing
  EXPECT_EQ(f.settings.certificationLevels, (std::vector<double>{50, 80, 100}));

  // A data-source file that does not exist changes nothing, not even from the client file.
  f.client("MenuLocation=/elsewhere\r\n");
  f.settings.LoadSettings(L"Nowhere", false);
  EXPECT_EQ(f.settings.usersFileLocation, L"/site.pwl");
  EXPECT_NE(f.settings.menuLocation, L"/elsewhere");
}

TEST(PluginSettings, ClientFileWritesBackEmptyKeysAndExpandsReferences) {
  Folders f;
  f.client("MenuLocation=\r\nBASE=/opt/nw\r\nExecutableLocation=$(BASE)/bin\r\n");
  f.settings.LoadSettings(L"", true);
  const std::wstring menus = (f.work / "client").wstring() + L"/Menus";
  EXPECT_EQ(f.settings.menuLocation, menus);
  EXPECT_EQ(f.settings.executableLocation, L"/opt/nw/bin");
  EXPECT_NE(nwtest::readText(f.work / "client/config/AutoCAD_Client.cfg").find("MenuLocation=" + f.work.path().string()),
            std::string::npos);
}

TEST(PluginSettings, FileDsnFolderMustExistAndTheCommandLineWins) {
  Folders f;
  std::filesystem::create_directories(f.work / "dsn");
  f.server("AutoCAD.cfg", "FileDSN_Dir=" + (f.work / "dsn").string() + "\r\n");
  f.server("Missing.cfg", "FileDSN_Dir=" + (f.work / "nowhere").string() + "\r\n");
  f.settings.LoadSettings(L"", true);
  EXPECT_EQ(f.settings.fileDsnDir, (f.work / "dsn").wstring());
  f.settings.LoadSettings(L"Missing", false);
  EXPECT_EQ(f.settings.fileDsnDir, (f.work / "dsn").wstring());
  f.settings.fileDsnOverride = L"/from/command/line";
  f.settings.LoadSettings(L"", true);
  EXPECT_EQ(f.settings.fileDsnDir, L"/from/command/line");
}

TEST(PluginSettings, ValueFormsAndTheirFallbacks) {
  using nw::plugin::PluginSettings;
  struct Case {
    const char* lines;
    const char* message;  // a message box that must show, or null
    std::function<void(const PluginSettings&)> check;
  } cases[] = {
      {"_NORMWRIGHT_BLOCK_FULLPATH=maybe\r\n", nullptr, [](auto& s) { EXPECT_TRUE(s.blockFullPath); }},
      {"_NORMWRIGHT_BLOCK_FULLPATH= No \r\n", nullptr, [](auto& s) { EXPECT_FALSE(s.blockFullPath); }},
      {"", nullptr, [](auto& s) { EXPECT_EQ(s.brandingAutoDefault, 3); }},
      {"_NORMWRIGHT_BRANDING_AUTO_DEFAULT=x\r\n", nullptr, [](auto& s) { EXPECT_EQ(s.brandingAutoDefault, 0); }},
      {"_NORMWRIGHT_DRAWINGSCALE_DEFAULT_VALUE=abc\r\n", nullptr,
       [](auto& s) { EXPECT_DOUBLE_EQ(s.drawingScaleDefaultValue, 1.0); }},
      {"_NORMWRIGHT_DRAWINGSCALE_DEFAULT_VALUE=2.5\r\n", nullptr,
       [](auto& s) { EXPECT_DOUBLE_EQ(s.drawingScaleDefaultValue, 2.5); }},
      {"_NORMWRIGHT_BRANDINGMISSING_ERRORMSG=x\r\n", nullptr, [](auto& s) { EXPECT_EQ(s.brandingMissingErrorMessage, 1); }},
      {"_NORMWRIGHT_MIN_WM_ENTITY_CONFORMANCE=101\r\n", "_NORMWRIGHT_MIN_WM_ENTITY_CONFORMANCE. It has to be integer",
       [](auto& s) { EXPECT_EQ(s.minWatermarkEntityConformance, 100); }},
      {"_NORMWRIGHT_MIN_WM_SETTINGS_CONFORMANCE=-1\r\n", "Using default(100)",
       [](auto& s) { EXPECT_EQ(s.minWatermarkSettingsConformance, 100); }},
      {"_NORMWRIGHT_MIN_WM_CUSTCOMMANDS_CONFORMANCE=55\r\n", nullptr,
       [](auto& s) { EXPECT_EQ(s.minWatermarkCustomCommandsConformance, 55); }},
      {"_NORMWRIGHT_BLOCKNEST_MAXDEPTH=-2\r\n", "_NORMWRIGHT_BLOCKNEST_MAXDEPTH",
       [](auto& s) { EXPECT_EQ(s.blockNestMaxDepth, 1); }},
      {"_NORMWRIGHT_BLOCKNEST_MAXDEPTH=two\r\n", "Using default(1)", [](auto& s) { EXPECT_EQ(s.blockNestMaxDepth, 1); }},
      {"_NORMWRIGHT_BLOCKNEST_MAXDEPTH=3\r\n", nullptr, [](auto& s) { EXPECT_EQ(s.blockNestMaxDepth, 3); }},
      {"_NORMWRIGHT_BLOCK_INSERT_DEFAULT_SCALE=abc\r\n", "It has to be double of empty.",
       [](auto& s) { EXPECT_EQ(s.blockInsertDefaultScale, L""); }},
      {"_NORMWRIGHT_BLOCK_INSERT_DEFAULT_ANGLE= 2.5 \r\n", nullptr,
       [](auto& s) { EXPECT_EQ(s.blockInsertDefaultAngle, L"2.5"); }},
      {"_NORMWRIGHT_CONVENTION_FILENAME= A* \r\nX=1\r\n_NORMWRIGHT_CONVENTION_FILENAME >B*\r\n", nullptr,
       [](auto& s) { EXPECT_EQ(s.conventionFileName, L"A*;B*"); }},
      {"_NORMWRIGHT_CERTPERCENT_VALUES=50;50\r\n", nullptr, [](auto& s) {
         EXPECT_TRUE(s.certificationLevels.empty());
         EXPECT_EQ(s.certificationLevelsText, L"");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    Folders f;
    f.server("AutoCAD.cfg", c.lines);
    nw::ui::ScriptedDriver driver{};
    if (c.message) driver.add(std::string("msgbox ok \"") + c.message + "\"");
    nw::ui::ScopedUiDriver installed(driver);
    f.settings.LoadSettings(L"", true);
    driver.finish();
    c.check(f.settings);
  }
}

TEST(PluginSettings, DataSourcePassKeepsWhatItLacksAndRefusesBadValues) {
  Folders f;
  f.server("AutoCAD.cfg",
           "_NORMWRIGHT_MIN_WM_ENTITY_CONFORMANCE=50\r\n_NORMWRIGHT_CHECK_TEXT=off\r\nFileDSN_PasswordKey=site key\r\n");
  f.server("Site.cfg", "_NORMWRIGHT_MIN_WM_ENTITY_CONFORMANCE=200\r\nFileDSN_PasswordKey=other\r\n"
                       "_NORMWRIGHT_CHECK_HATCH=no\r\n");
  f.settings.LoadSettings(L"", true);
  EXPECT_EQ(EnabledScanTypes(), (std::vector<int>{0, 1, 6, 7, 8, 9}));
  nw::ui::ScriptedDriver driver{"msgbox ok \"_NORMWRIGHT_MIN_WM_ENTITY_CONFORMANCE\""};
  nw::ui::ScopedUiDriver installed(driver);
  f.settings.LoadSettings(L"Site", false);
  driver.finish();
  EXPECT_EQ(f.settings.minWatermarkEntityConformance, 50);
  EXPECT_EQ(f.settings.fileDsnPasswordKey, L"site key") << "the password key comes from the main file only";
  EXPECT_EQ(EnabledScanTypes(), (std::vector<int>{0, 1, 6, 7, 9}));
  f.settings.LoadSettings(L"", true);
  EXPECT_EQ(EnabledScanTypes(), (std::vector<int>{0, 1, 6, 7, 8, 9}));
}

TEST(PluginSettings, EmptyClientKeysGetTheirDefaultsWrittenBackAndTheWebSiteIsNotExpanded) {
  Folders f;
  f.client("HelpFileLocation=\r\nWebsiteLocation=$(HOME)/site\r\n");
  f.settings.LoadSettings(L"", true);
  const std::wstring client = (f.work / "client").wstring();
  EXPECT_EQ(f.settings.helpFileLocation, client + L"/docs/Normwright for AutoCad Help.chm");
  EXPECT_EQ(f.settings.htmlReportExe, client + L"/bin/Dictprint.exe");
  EXPECT_EQ(f.settings.websiteLocation, L"$(HOME)/site");
  const std::string written = nwtest::readText(f.work / "client/config/AutoCAD_Client.cfg");
  EXPECT_NE(written.find("HelpFileLocation=" + nw::toUtf8(client) + "/docs/"), std::string::npos) << written;
  EXPECT_EQ(written.find("SampleFileLocation"), std::string::npos) << "a key the file lacks is not written";
  EXPECT_EQ(f.settings.sampleFileLocation, client + L"/Samples");
}

TEST(PluginSettings, CustomSettingsFileHoldsTwoFlagBytes) {
  nw::plugin::PluginSettings settings;
  std::filesystem::remove(nw::plugin::PluginSettings::CustomSettingsFile());
  settings.checkForNewVersion = false;
  settings.ReadCustomSettings();
  EXPECT_TRUE(settings.checkForNewVersion);
  EXPECT_FALSE(settings.autoUpdate);
  settings.checkForNewVersion = false;
  settings.autoUpdate = true;
  settings.SaveCustomSettings();
  EXPECT_EQ(nwtest::readText(nw::plugin::PluginSettings::CustomSettingsFile()), std::string("\0\1", 2));
  nw::plugin::PluginSettings again;
  again.ReadCustomSettings();
  EXPECT_FALSE(again.checkForNewVersion);
  EXPECT_TRUE(again.autoUpdate);
}

}  // namespace
