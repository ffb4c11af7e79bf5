// Tab pages show their own controls by name without case and hide every other page's.
#include <gtest/gtest.h>

#include "autocad/common/tabpagecontrols.h"

namespace {

TEST(TabPageControls, ShowsThePageNamedInAnyCaseAndHidesTheOthers) {
  CWnd dialog, basic, twice, merge, loose;
  dialog.Create(L"Dialog", L"Result", WS_POPUP, RECT{0, 0, 300, 300}, nullptr, 0);
  // Makes all four windows visible children of the dialog, so a later change of state can come
  // from ShowPage alone.
  for (CWnd* control : {&basic, &twice, &merge, &loose})
    control->Create(L"Static", L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, &dialog, 0);
  // IsWindowVisible also looks at the parents, so without this call every check for a visible
  // control would fail.
  dialog.ShowWindow(SW_SHOW);
  TabPageControls pages;
  pages.AddControl(L"Basic", &basic);
  pages.AddControl(L"Basic", &twice);
  // A control added twice to one page and a null control must both be accepted.
  pages.AddControl(L"Basic", &twice);
  pages.AddControl(L"Basic", nullptr);
  pages.AddControl(L"Merge", &merge);

  pages.ShowPage(L"basic");
  EXPECT_TRUE(basic.IsWindowVisible());
  EXPECT_TRUE(twice.IsWindowVisible());
  EXPECT_FALSE(merge.IsWindowVisible());
  EXPECT_TRUE(loose.IsWindowVisible()) << "a window on no page is left alone";

  // No page has this name, so the controls of both pages end up hidden.
  pages.ShowPage(L"Xref");
  EXPECT_FALSE(basic.IsWindowVisible());
  EXPECT_FALSE(twice.IsWindowVisible());
  EXPECT_FALSE(merge.IsWindowVisible());
}

}  // namespace
