// The About dialog: the version line, and locations handed over whole or reported.
#include "autocad/main/aboutdialog.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "autocad/main/versiontexts.h"
#include "platform/ui/scripteddriver.h"

namespace {

using namespace nw::plugin;

TEST(AboutDialog, VersionLine) {
  AcadAboutStylewatchDialog dialog(L"0.1", L"", L"", L"");
  ASSERT_TRUE(dialog.Create(*dialog.dialogTemplate()));
  EXPECT_EQ(dialog.windowText(), L"About Normwright");
  EXPECT_EQ(dialog.GetDlgItem(AcadAboutStylewatchDialog::kVersionId)->windowText(),
            L"Normwright: Version: 0.1   (English)");
  dialog.DestroyWindow();

  AcadAboutStylewatchDialog unversioned(L"", L"", L"", L"");
  ASSERT_TRUE(unversioned.Create(*unversioned.dialogTemplate()));
  EXPECT_EQ(unversioned.GetDlgItem(AcadAboutStylewatchDialog::kVersionId)->windowText(), L"Version:");
  unversioned.DestroyWindow();
  EXPECT_EQ(NormalizeVersionText(L" 8,30,07 "), L"8.30.07");
  EXPECT_FALSE(GetFileVersionText().empty());
}

TEST(AboutDialog, LocationsThatCannotOpenAreReported) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  nw::ui::ScriptedDriver driver{"window 4042", "click 3", "msgbox ok \"No location is configured\"", "click 5",
                                "msgbox ok \"Could not open 'https://example.org/a\\\"&b'\"", "click IDOK"};
  nw::ui::ScopedUiDriver installed(driver);
  AcadAboutStylewatchDialog dialog(L"0.1", L"", L"", L"https://example.org/a\"&b");
  EXPECT_EQ(dialog.DoModal(), IDOK);
  driver.finish();
}

}  // namespace
