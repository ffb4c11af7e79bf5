// The group view's colour choice: a picked colour is kept at once, also when the dialog is then
// cancelled, while the show flags wait for Accept.
#include <gtest/gtest.h>

#include "autocad/compare/dcselectcolorsdlg.h"
#include "platform/ui/scripteddriver.h"

namespace {

struct SelectColors : ::testing::Test {
  void SetUp() override { GetDcColorSettings() = DcColorSettings{}; }
  void TearDown() override { GetDcColorSettings() = DcColorSettings{}; }
  INT_PTR Run(std::initializer_list<std::string> steps) {
    CDcSelectColorsDlg dialog;
    nw::ui::ScriptedDriver driver(steps);
    nw::ui::ScopedUiDriver installed(driver);
    const INT_PTR result = dialog.DoModal();
    driver.finish();
    return result;
  }
};

TEST_F(SelectColors, PickedColourStaysWhenTheDialogIsCancelled) {
  EXPECT_EQ(Run({"window 5240", "click 5245", "window 10", "set 706 \"10\"", "set 707 \"20\"", "set 708 \"30\"",
                 "click IDOK", "window 5240", "click 5246", "window 10", "set 706 \"1\"", "click IDCANCEL",
                 "window 5240", "uncheck 5241", "click IDCANCEL"}),
            IDCANCEL);
  const DcColorSettings& settings = GetDcColorSettings();
  EXPECT_EQ(settings.oneOnlyColour, RGB(10, 20, 30));
  EXPECT_EQ(settings.twoOnlyColour, 0x00FF0000u) << "a cancelled picker changes nothing";
  EXPECT_EQ(settings.showOneOnly, 1) << "the boxes wait for Accept";
}

TEST_F(SelectColors, AcceptStoresEveryBox) {
  EXPECT_EQ(Run({"window 5240", "uncheck 5241", "uncheck 5242", "uncheck 5243", "uncheck 5244", "click IDOK"}), IDOK);
  const DcColorSettings& settings = GetDcColorSettings();
  EXPECT_EQ(settings.showOneOnly + settings.showTwoOnly + settings.showDifferent + settings.showIdentical, 0);
  EXPECT_EQ(Run({"window 5240", "check 5243", "click IDOK"}), IDOK);
  EXPECT_EQ(GetDcColorSettings().showDifferent, 1);
  EXPECT_EQ(GetDcColorSettings().showIdentical, 0) << "the boxes open as stored";
}

}  // namespace
