// The quick check result dialog: the optional notes' layout and the link end codes.
#include <gtest/gtest.h>

#include "autocad/scan/quickcheckdialog.h"
#include "platform/ui/scripteddriver.h"

namespace {

// Gives screen coordinates, so rectangles taken from two dialogs can be compared only when both
// open at the same place.
RECT RectOf(const CWnd& window) {
  RECT rect;
  window.GetWindowRect(&rect);
  return rect;
}

// Each case measures a dialog without notes first, then checks the dialog with the case's texts
// against it. No pixel positions are written into the test, so it holds for other fonts and
// scalings.
TEST(QuickCheckDialog, OptionalNotesStackBelowTheLink) {
  struct Case {
    const wchar_t* unsupported;
    const wchar_t* viewport;
    bool unsupportedShown, viewportShown;
  } cases[] = {{L"", L"", false, false}, {L"", L"2 in viewports", false, true}, {L"3 proxies", L"2", true, true}};
  for (const Case& c : cases) {
    CAcadQuickCheckDialog plain;
    ASSERT_TRUE(plain.CreateModeless());
    const int baseHeight = RectOf(plain).bottom - RectOf(plain).top;
    const RECT link = RectOf(*plain.GetDlgItem(CAcadQuickCheckDialog::kConformanceLink));
    const RECT okBefore = RectOf(*plain.GetDlgItem(IDOK));
    // The rectangles were copied out before this, so they stay usable after the window is gone.
    plain.DestroyWindow();

    CAcadQuickCheckDialog dialog;
    dialog.unsupportedText = c.unsupported;
    dialog.viewportText = c.viewport;
    ASSERT_TRUE(dialog.CreateModeless());
    CWnd* unsupported = dialog.GetDlgItem(CAcadQuickCheckDialog::kUnsupportedLink);
    CWnd* viewport = dialog.GetDlgItem(CAcadQuickCheckDialog::kViewportNote);
    EXPECT_EQ((unsupported->GetStyle() & WS_VISIBLE) != 0, c.unsupportedShown);
    EXPECT_EQ((viewport->GetStyle() & WS_VISIBLE) != 0, c.viewportShown);
    int expectedTop = link.bottom + CAcadQuickCheckDialog::kNoteGap;
    int grown = 0;
    // The order of this list is the stacking order. A hidden note is skipped and reserves no gap,
    // so in the second case the viewport note sits directly below the link.
    for (CWnd* note : {unsupported, viewport}) {
      if (!(note->GetStyle() & WS_VISIBLE)) continue;
      const RECT rect = RectOf(*note);
      EXPECT_EQ(rect.top, expectedTop);
      expectedTop = rect.bottom + CAcadQuickCheckDialog::kNoteGap;
      // With both notes shown, grown is their two heights plus two gaps; the dialog's height and
      // the top of OK must both move by exactly that sum.
      grown += rect.bottom - rect.top + CAcadQuickCheckDialog::kNoteGap;
    }
    EXPECT_EQ(RectOf(dialog).bottom - RectOf(dialog).top, baseHeight + grown);
    EXPECT_EQ(RectOf(*dialog.GetDlgItem(IDOK)).top, okBefore.top + grown);
    dialog.DestroyWindow();
  }
}

TEST(QuickCheckDialog, EndCodes) {
  struct Case {
    std::string step;
    INT_PTR result;
  } cases[] = {{"click 4675", 1001}, {"click 4676", 1002}, {"click IDOK", IDOK}, {"close", IDCANCEL}};
  // A fresh dialog and driver per case keep one ending from affecting the next.
  for (const Case& c : cases) {
    CAcadQuickCheckDialog dialog;
    dialog.conformanceText = L"75% conform";
    dialog.unsupportedText = L"2 unsupported entities";
    nw::ui::ScriptedDriver driver{"window 4337", c.step};
    nw::ui::ScopedUiDriver installed(driver);
    EXPECT_EQ(dialog.DoModal(), c.result) << c.step;
    driver.finish();
  }
}

}  // namespace
