// The Match Types dialog: the boxes of the feature's class, what Ok stores and Cancel keeps.
#include "autocad/fte/matchelmtypedialog.h"

#include <gtest/gtest.h>

#include "platform/ui/scripteddriver.h"
#include "qvslib/src/ftm/elementclass.h"

namespace {

using Dialog = CMatchElmTypeDialog;

// Control ids of the boxes a linear feature shows. The tests walk this list and kTextBoxes
// together, because a class must show its own boxes and also hide those of the other class.
constexpr int kLinearBoxes[] = {Dialog::kLine, Dialog::kPolyline, Dialog::kEllipse, Dialog::kCurve,
                                Dialog::kArc,  Dialog::kBspline,  Dialog::kMultiline};
constexpr int kTextBoxes[] = {Dialog::kText, Dialog::kMtext};

// Returns the symbology's own slot by reference, so the same helper sets a flag up and reads it
// back. The flag of element type 3 is the check at bMatchType + 3.
int& Flag(FeatureSymbology& symbology, int elementType) { return symbology.Check(bMatchType + elementType); }

// The three flags hold different nonzero values on purpose: 7 shows whether Ok normalises a flag,
// and 5 shows whether it leaves another class's flag alone.
FeatureSymbology Linear() {
  FeatureSymbology symbology;
  symbology.iElementClass = FEATURETYPE_LINEAR;
  Flag(symbology, 3) = 1;   // Line
  Flag(symbology, 16) = 7;  // Arc, a value other than 1
  Flag(symbology, 17) = 5;  // Text: not a linear type
  return symbology;
}

bool Visible(CWnd& dialog, int id) { return dialog.GetDlgItem(id)->IsWindowVisible() != FALSE; }

// The driver must be installed before DoModal, which returns only once a scripted step or the
// dialog itself ends it. A null symbology is allowed.
INT_PTR RunModal(FeatureSymbology* symbology, std::initializer_list<std::string> steps) {
  nw::ui::ScriptedDriver driver(steps);
  nw::ui::ScopedUiDriver installed(driver);
  Dialog dialog;
  dialog.symbology = symbology;
  const INT_PTR result = dialog.DoModal();
  driver.finish();
  return result;
}

TEST(MatchTypesDialog, ShowsOnlyTheBoxesOfTheClassCheckedByTheirFlags) {
  FeatureSymbology symbology = Linear();
  Dialog dialog;
  dialog.symbology = &symbology;
  ASSERT_TRUE(dialog.CreateModeless());
  dialog.ShowWindow(SW_SHOW);
  for (int id : kLinearBoxes) {
    EXPECT_TRUE(Visible(dialog, id)) << id;
    // The Arc box is expected checked although its flag is 7: any nonzero flag counts, not just 1.
    const bool checked = id == Dialog::kLine || id == Dialog::kArc;
    EXPECT_EQ(dialog.IsDlgButtonChecked(id), checked ? BST_CHECKED : BST_UNCHECKED) << id;
  }
  for (int id : kTextBoxes) EXPECT_FALSE(Visible(dialog, id)) << id;
  dialog.DestroyWindow();

  FeatureSymbology text;
  text.iElementClass = FEATURETYPE_TEXT;
  // Type 7 belongs to the Mtext box. Type 17, the Text box, stays 0, so exactly one of the two
  // visible boxes is checked.
  Flag(text, 7) = 1;
  Dialog textDialog;
  textDialog.symbology = &text;
  ASSERT_TRUE(textDialog.CreateModeless());
  textDialog.ShowWindow(SW_SHOW);
  for (int id : kLinearBoxes) EXPECT_FALSE(Visible(textDialog, id)) << id;
  EXPECT_TRUE(Visible(textDialog, Dialog::kText));
  EXPECT_EQ(textDialog.IsDlgButtonChecked(Dialog::kText), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(textDialog.IsDlgButtonChecked(Dialog::kMtext), static_cast<UINT>(BST_CHECKED));
  textDialog.DestroyWindow();
}

TEST(MatchTypesDialog, OkStoresOnesAndZerosForTheClassTypesOnly) {
  FeatureSymbology symbology = Linear();
  // Box 5357 is type 3 and box 5363 is type 36. No step touches the Arc box, so its change from 7
  // to 1 comes from Ok alone.
  EXPECT_EQ(RunModal(&symbology, {"window 5356", "uncheck 5357", "check 5363", "click IDOK"}), IDOK);
  EXPECT_EQ(Flag(symbology, 3), 0) << "Line unchecked";
  EXPECT_EQ(Flag(symbology, 16), 1) << "a nonzero flag is stored as 1";
  EXPECT_EQ(Flag(symbology, 36), 1) << "Multiline checked";
  EXPECT_EQ(Flag(symbology, 4), 0);
  EXPECT_EQ(Flag(symbology, 17), 5) << "the text type of a linear feature is not touched";
}

TEST(MatchTypesDialog, CancelKeepsEveryFlag) {
  FeatureSymbology symbology = Linear();
  // A copy taken before the dialog runs, so that all 128 type flags can be compared, including
  // those without a box.
  const FeatureSymbology before = symbology;
  EXPECT_EQ(RunModal(&symbology, {"window 5356", "uncheck 5357", "check 5359", "click IDCANCEL"}), IDCANCEL);
  for (int type = 0; type < 128; ++type) EXPECT_EQ(Flag(symbology, type), before.Check(bMatchType + type)) << type;
}

TEST(MatchTypesDialog, OtherClassesAreRefusedAndNoSymbologyOpensEmpty) {
  FeatureSymbology cell;
  cell.iElementClass = FEATURETYPE_CELL;
  Flag(cell, 3) = 1;
  // No window step comes before the message box: the refused dialog ends by itself with IDCANCEL.
  EXPECT_EQ(RunModal(&cell, {"msgbox ok \"Not supported type.\""}), IDCANCEL);
  EXPECT_EQ(Flag(cell, 3), 1);

  Dialog empty;
  ASSERT_TRUE(empty.CreateModeless());
  empty.ShowWindow(SW_SHOW);
  for (int id : kLinearBoxes) EXPECT_FALSE(Visible(empty, id)) << id;
  for (int id : kTextBoxes) EXPECT_FALSE(Visible(empty, id)) << id;
  empty.DestroyWindow();
  // With no symbology there is nothing to store into, yet Ok still closes the dialog normally.
  EXPECT_EQ(RunModal(nullptr, {"window 5356", "click IDOK"}), IDOK);
}

}  // namespace
