// Settings: the order of the files, data-source overrides, defaults per file and client write-back.
#include "autocad/main/pluginsettings.h"

#include <gtest/gtest.h>

#include <filesystem>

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

}  // namespace
