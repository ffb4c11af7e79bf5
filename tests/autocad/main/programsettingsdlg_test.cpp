// The configuration viewer: rows and their kinds, files that do not load, the selected comment.
#include "autocad/main/programsettingsdlg.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ui/scripteddriver.h"
#include "tests/support/testenv.h"

namespace {

TEST(ProgramSettings, ListsFoldersAndTheKeysOfFilesThatLoad) {
  nwtest::TempDir work;
  std::filesystem::create_directories(work / "server/config");
  nwtest::writeText(work / "server/config/AutoCAD.cfg", "[Normwright]\r\n; where users are\r\nUsersFileLocation=/u.pwl\r\n");
  CAcadProgramSettings dialog((work / "server").wstring(), (work / "client").wstring());
  ASSERT_TRUE(dialog.Create(*dialog.dialogTemplate()));
  ASSERT_EQ(dialog.list.GetItemCount(), 5) << "no client file: no client heading";
  EXPECT_EQ(dialog.list.GetItemText(0, 0), L"REGISTRY INFORMATION");
  EXPECT_EQ(dialog.list.GetItemText(2, 1), (work / "client").wstring());
  EXPECT_EQ(dialog.list.GetItemText(3, 0), L"SERVER CONFIGURATION");
  EXPECT_EQ(dialog.list.GetItemText(4, 0), L"UsersFileLocation");
  EXPECT_EQ(dialog.list.GetItemText(4, 1), L"/u.pwl");
  const auto& items = dialog.items();
  EXPECT_EQ(items[0]->bold, 1);
  EXPECT_EQ(items[0]->backColor, 0x808080u);
  EXPECT_EQ(items[1]->backColor, 0xFCE9CFu);
  EXPECT_EQ(items[4]->backColor, 0xF9F6F0u);
  dialog.DestroyWindow();
}

TEST(ProgramSettings, TheSelectedRowShowsItsComment) {
  nwtest::TempDir work;
  std::filesystem::create_directories(work / "client/config");
  nwtest::writeText(work / "client/config/AutoCAD_Client.cfg", "[Normwright]\r\n# menus\r\nMenuLocation=/m\r\n");
  nw::ui::ScriptedDriver driver{"window 216", "select 4188 4", "click IDOK"};
  nw::ui::ScopedUiDriver installed(driver);
  struct Probe : CAcadProgramSettings {
    using CAcadProgramSettings::CAcadProgramSettings;
    std::wstring shown;
    void OnOK() override {
      GetDlgItemText(kCommentId, shown);
      CAcadProgramSettings::OnOK();
    }
  } dialog((work / "server").wstring(), (work / "client").wstring());
  EXPECT_EQ(dialog.DoModal(), IDOK);
  driver.finish();
  EXPECT_EQ(dialog.shown, L"menus");
}

}  // namespace
