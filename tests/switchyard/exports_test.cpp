#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

#include "platform/ui/scripteddriver.h"
#include "platform/win/fileops.h"
#include "switchyard/cmhost.h"
#include "switchyard/cminterface.h"
#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;

TEST(SwitchyardExports, NullAndOutOfOrderCalls) {
  EXPECT_EQ(LoadInterface(nullptr, "x", nullptr), -1);
  EXPECT_EQ(ShowSwitchyardDlg(nullptr), -1);
  EXPECT_EQ(FreeInterface(nullptr), -1);
  DeleteCMInterface(nullptr);

  CCMInterface* object = CreateCMInterface();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(ShowSwitchyardDlg(object), -1);  // no sheet yet
  EXPECT_EQ(FreeInterface(object), 0);       // nothing to free
  EXPECT_EQ(LoadInterface(object, nullptr, nullptr), 0);
  EXPECT_EQ(LoadInterface(object, "second.mapping", nullptr), 0);  // the first sheet is released
  EXPECT_EQ(FreeInterface(object), 0);
  EXPECT_EQ(ShowSwitchyardDlg(object), -1);  // freed
  EXPECT_EQ(LoadInterface(object, "third.mapping", nullptr), 0);
  DeleteCMInterface(object);  // releases the sheet itself
}

TEST(SwitchyardExports, ShowReturnsZeroAfterSaveAndAfterCancel) {
  const fs::path folder = nwtest::sandboxDir() / "exports";
  fs::create_directories(folder);
  setenv("TEMP", folder.string().c_str(), 1);
  const fs::path file = folder / "commands.mapping";
  nwtest::writeText(file, "[Version]\nVersion = 1\n");
  CCMInterface* object = CreateCMInterface();
  ASSERT_EQ(LoadInterface(object, file.string().c_str(), nullptr), 0);
  {
    nw::ui::ScriptedDriver driver({"window 107", "click IDCANCEL", "window 107", "click IDOK"});
    nw::ui::ScopedUiDriver installed(driver);
    EXPECT_EQ(ShowSwitchyardDlg(object), 0);
    EXPECT_EQ(nwtest::readText(file), "[Version]\nVersion = 1\n");
    EXPECT_EQ(ShowSwitchyardDlg(object), 0);
    driver.finish();
  }
  EXPECT_EQ(nwtest::readText(file), "[Version]\nVersion = 1\n");  // saved without edits: as read
  EXPECT_EQ(FreeInterface(object), 0);
  DeleteCMInterface(object);
}

TEST(SwitchyardExports, EmptyPathEditsTheMappingFileOfTheLoadFolder) {
  wchar_t current[260] = {};
  ASSERT_GT(GetCurrentDirectoryW(260, current), 0u);
  const fs::path file = fs::path(current) / "commands.mapping";
  if (fs::exists(file)) GTEST_SKIP() << "a mapping file already lies in " << fs::path(current);
  CCMInterface* object = CreateCMInterface();
  ASSERT_EQ(LoadInterface(object, "", nullptr), 0);
  {
    nw::ui::ScriptedDriver driver({"window 107", "click IDOK"});
    nw::ui::ScopedUiDriver installed(driver);
    EXPECT_EQ(ShowSwitchyardDlg(object), 0);
    driver.finish();
  }
  DeleteCMInterface(object);
  EXPECT_TRUE(fs::exists(file));
  fs::remove(file);
}

TEST(SwitchyardExports, EightBitPathsReachTheSheetUnchanged) {
  const fs::path folder = nwtest::sandboxDir() / "caf\xC3\xA9";
  fs::create_directories(folder);
  const std::string file = (folder / "commands.mapping").string();
  CCMInterface* object = CreateCMInterface();
  ASSERT_EQ(LoadInterface(object, file.c_str(), nullptr), 0);
  nw::ui::ScriptedDriver driver({"window 107", "click IDOK"});
  nw::ui::ScopedUiDriver installed(driver);
  EXPECT_EQ(ShowSwitchyardDlg(object), 0);
  driver.finish();
  DeleteCMInterface(object);
  EXPECT_TRUE(fs::exists(fs::path(file)));
}

TEST(SwitchyardExports, HostsFindTheFiveExportsByName) {
  void* library = dlopen((nwtest::binDir() / "libswitchyard.so").c_str(), RTLD_NOW);
  ASSERT_NE(library, nullptr) << dlerror();
  for (const char* name : {"CreateCMInterface", "LoadInterface", "ShowSwitchyardDlg", "FreeInterface",
                           "DeleteCMInterface"})
    EXPECT_NE(dlsym(library, name), nullptr) << name;
  dlclose(library);
}

TEST(SwitchyardExports, HostRunsTheEditorThroughTheLibraryAndUnloadsIt) {
  const fs::path folder = nwtest::sandboxDir() / "host";
  fs::create_directories(folder);
  const fs::path file = folder / "commands.mapping";
  nw::ui::ScriptedDriver driver({"window 107", "select 12320 5", "set 504 \"place line\"", "set 505 \"LINE\"",
                                 "click 508", "click IDOK"});
  nw::ui::ScopedUiDriver installed(driver);
  EXPECT_TRUE(nw::switchyard::RunCommandMappingEditor(nwtest::binDir() / "libswitchyard.so", file.string().c_str(),
                                                      nullptr));
  driver.finish();
  EXPECT_NE(nwtest::readText(file).find("[MappingCommands]\nplace line = LINE\n"), std::string::npos);
  EXPECT_FALSE(nw::switchyard::RunCommandMappingEditor(folder / "missing.so", file.string().c_str(), nullptr));
}

}  // namespace
