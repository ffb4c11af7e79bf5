// The compare's file selection: missing paths are refused (file one first), the fields' texts
// (browsed or typed) are the paths, and an accepted pair is offered again while a cancelled
// dialog forgets nothing.
#include <gtest/gtest.h>

#include "autocad/compare/dcselectfilesdlg.h"
#include "platform/ui/scripteddriver.h"
#include "tests/support/testenv.h"

namespace {

TEST(SelectFiles, PathsComeFromTheBrowseButtonsAndAreRemembered) {
  nwtest::TempDir dir;
  const std::string drawing = (dir / "two.dwg").string();
  nwtest::writeText(dir / "two.dwg", "");
  const CString chosen((dir / "two.dwg").wstring().c_str());
  {
    CDcSelectFilesDlg dialog;
    nw::ui::ScriptedDriver driver{"window 237",
                                  "click IDOK",
                                  "msgbox ok \"Missing file one specification.\"",
                                  "click 5174",
                                  "file \"" + drawing + "\"",
                                  "click IDOK",
                                  "msgbox ok \"Missing file one specification.\"",
                                  "click 5173",
                                  "file \"" + drawing + "\"",
                                  "click IDOK"};
    nw::ui::ScopedUiDriver installed(driver);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    driver.finish();
    EXPECT_EQ(dialog.pathOne, chosen) << "the same drawing twice is accepted";
    EXPECT_EQ(dialog.pathTwo, chosen);
  }
  {
    CDcSelectFilesDlg dialog;
    nw::ui::ScriptedDriver driver{"window 237", "click 5173", "file cancel", "click IDCANCEL"};
    nw::ui::ScopedUiDriver installed(driver);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    driver.finish();
    EXPECT_EQ(dialog.pathOne, chosen) << "the accepted pair is offered again";
  }
  {
    CDcSelectFilesDlg dialog;
    nw::ui::ScriptedDriver driver{"window 237", "click IDOK"};
    nw::ui::ScopedUiDriver installed(driver);
    EXPECT_EQ(dialog.DoModal(), IDOK) << "a cancelled dialog keeps the pair";
    driver.finish();
  }
  // A path typed over a browsed one is the one compared, not the one browsed before.
  CDcSelectFilesDlg dialog;
  nw::ui::ScriptedDriver driver{"window 237", "set 5171 \" /typed/one.dwg \"", "click IDOK"};
  nw::ui::ScopedUiDriver installed(driver);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  driver.finish();
  EXPECT_EQ(dialog.pathOne, CString(L"/typed/one.dwg"));
  EXPECT_EQ(dialog.pathTwo, chosen);
}

}  // namespace
