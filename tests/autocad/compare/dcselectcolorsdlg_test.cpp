// The group view's colour choice: picked colours and the show flags wait for Accept, and a
// cancelled dialog changes nothing.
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

TEST_F(SelectColors, PickedColoursWaitForAccept) {
  struct Case {
    const char* close;  // how the dialog ends
    COLORREF oneOnly;   // the colour stored afterwards
  };
  for (const Case& c : {Case{"click IDCANCEL", 0x000000FF}, Case{"click IDOK", RGB(10, 20, 30)}}) {
    SCOPED_TRACE(c.close);
    GetDcColorSettings() = DcColorSettings{};
    Run({"window 5240", "click 5245", "window 10", "set 706 \"10\"", "set 707 \"20\"", "set 708 \"30\"",
         "click IDOK", "window 5240", "click 5246", "window 10", "set 706 \"1\"", "click IDCANCEL", "window 5240",
         c.close});
    const DcColorSettings& settings = GetDcColorSettings();
    EXPECT_EQ(settings.oneOnlyColour, c.oneOnly);
    EXPECT_EQ(settings.twoOnlyColour, 0x00FF0000u) << "a cancelled picker changes nothing";
  }
  Run({"window 5240", "uncheck 5241", "click IDCANCEL"});
  EXPECT_EQ(GetDcColorSettings().showOneOnly, 1) << "the boxes wait for Accept";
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
