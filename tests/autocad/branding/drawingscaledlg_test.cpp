// The drawing-scale window: enable rules, the combo's sources, saving and deleting the scale and
// the allowed list, new annotation scales while following, and the command sent after a save.
#include <gtest/gtest.h>

#include "autocad/branding/drawingscaledlg.h"
#include "autocad/common/acadgfxunits.h"
#include "autocad/common/multicombo.h"
#include "autocad/main/pluginstate.h"
#include "autocad/scan/drawingscalestate.h"
#include "autocad/scan/kndrawingscale.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbxref.h"
#include "platform/cad/edsysvar.h"
#include "platform/ui/messageloop.h"
#include "platform/ui/scripteddriver.h"
#include "tests/autocad/common/drawingfixture.h"
#include "tests/support/testenv.h"

namespace {

using Dlg = AcadDrawingScale;
using nw::plugin::Plugin;

class DrawingScaleDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    KnDrawingScale::rxInit();
    ASSERT_EQ(acDocManager->appContextNewDocument(nullptr), Acad::eOk);
    drawing_ = acDocManager->curDocument()->database();
    acdbHostApplicationServices()->setWorkingDatabase(drawing_);
    FreeDrawingScaleState();
  }
  void TearDown() override {
    CloseDrawingScaleWindow();
    FreeDrawingScaleState();
    acDocManager->closeAll();
    KnDrawingScale::rxUninit();
    Plugin() = nw::plugin::PluginState{};
  }
  // Opens the window (QVSDRAWINGSCALE) and applies the steps.
  void Drive(std::initializer_list<std::string> steps) {
    nw::ui::ScriptedDriver driver(steps);
    nw::ui::ScopedUiDriver installed(driver);
    CmdDrawingScale();
    nw::ui::runIdleUntilQuiet();
    driver.finish();
  }
  static CWnd& Item(int id) { return *DrawingScaleWindow()->GetDlgItem(id); }
  static bool Enabled(int id) { return Item(id).IsWindowEnabled() != FALSE; }
  static std::wstring Text(int id) { return Item(id).windowText(); }
  static std::vector<std::pair<std::wstring, std::wstring>> Rows() {
    auto& combo = static_cast<CMultiComboBox&>(Item(Dlg::kScaleCombo));
    std::vector<std::pair<std::wstring, std::wstring>> rows;
    for (int row = 0; row < combo.GetCount(); ++row)
      rows.emplace_back(combo.GetItemText(row, 0).str(), combo.GetItemText(row, 1).str());
    return rows;
  }

  AcDbDatabase* drawing_ = nullptr;
};

TEST(AnnotationScaleNames, RatioTexts) {
  struct Case {
    double g;
    const wchar_t* name;
  } cases[] = {{50, L"Normwright 1:50"}, {2.5, L"Normwright 1:2.500"}, {0.5, L"Normwright 2:1"},
               {0.4, L"Normwright 2.500:1"}, {1, L"Normwright 1:1"}};
  for (const Case& c : cases) EXPECT_EQ(AnnotationScaleNameFor(1 / c.g), c.name) << c.g;
}

TEST_F(DrawingScaleDialog, SaveAndDeleteTheScaleFollowTheEnableRules) {
  Plugin().settings.drawingScaleUseDefault = 2;
  Drive({});
  EXPECT_TRUE(Enabled(Dlg::kSaveScale));
  EXPECT_TRUE(Enabled(Dlg::kScaleCombo));
  EXPECT_FALSE(Enabled(Dlg::kDeleteScale));

  Drive({"window 4008", "set 4660 \"abc\"", "click 4043", "msgbox ok \"Invalid input for active scale\""});
  EXPECT_FALSE(HasSavedDrawingScale(drawing_));

  // Leaving the allowed scales merges the scale current then (1.0) into them.
  Drive({"window 4008", "check 4038", "set 4039 \"10, 20\"", "set 4660 \"50\"", "click 4043"});
  EXPECT_EQ(GetSavedDrawingScale(drawing_), 50.0);
  std::vector<double> allowed;
  ReadSavedAllowedScales(drawing_, allowed);
  EXPECT_EQ(allowed, (std::vector<double>{1.0, 10.0, 20.0}));
  EXPECT_FALSE(Enabled(Dlg::kScaleCombo));
  EXPECT_FALSE(Enabled(Dlg::kSaveScale));
  EXPECT_TRUE(Enabled(Dlg::kDeleteScale));
  EXPECT_EQ(Text(Dlg::kScaleCombo), L"50.00000");

  // Deleting the scale keeps the allowed list shown as the drawing's list.
  Drive({"window 4008", "click 4032"});
  EXPECT_EQ(GetSavedDrawingScale(drawing_), 0.0);
  allowed.clear();
  ReadSavedAllowedScales(drawing_, allowed);
  EXPECT_EQ(allowed, (std::vector<double>{1.0, 10.0, 20.0}));
  EXPECT_TRUE(Enabled(Dlg::kSaveScale));
}

TEST_F(DrawingScaleDialog, DeletingTheAllowedScalesKeepsTheSavedScale) {
  SetSavedDrawingScale(drawing_, 20.0);
  SetSavedAllowedScales(drawing_, {5.0, 20.0});
  Drive({});
  EXPECT_EQ(GetDrawingScaleState().multipleScales, 1);
  EXPECT_TRUE(Enabled(Dlg::kDeleteAllowed));
  EXPECT_FALSE(Enabled(Dlg::kSaveAllowed));
  Drive({"window 4008", "click 4041"});
  EXPECT_EQ(GetSavedDrawingScale(drawing_), 20.0);
  std::vector<double> allowed;
  ReadSavedAllowedScales(drawing_, allowed);
  EXPECT_TRUE(allowed.empty());
  EXPECT_EQ(GetDrawingScaleState().multipleScales, 0);
  EXPECT_EQ(Text(Dlg::kAllowedScales), L"");
}

TEST_F(DrawingScaleDialog, PredefinedValuesAndTypingRules) {
  Plugin().settings.drawingScaleValues = L"[50, abc,100]";
  Drive({});
  EXPECT_EQ(Rows(), (std::vector<std::pair<std::wstring, std::wstring>>{{L"1:50.00000", L"50.00000"},
                                                                        {L"1:100.00000", L"100.00000"}}));
  // Typing is replaced by the current scale; choosing a row makes it current and names it.
  Drive({"window 4008", "set 4660 \"75\""});
  EXPECT_EQ(Text(Dlg::kScaleCombo), L"1.00000");
  Drive({"window 4008", "select 4660 1"});
  EXPECT_EQ(GetDrawingScaleState().currentScale, 100.0);
  EXPECT_EQ(Text(Dlg::kScaleName), L"1:100.00000");
  // 100 is no annotation scale of a new drawing: the configuration refuses to save it.
  Drive({"window 4008", "click 4043", "msgbox ok \"does not allow creating/using  custom scales\""});
  EXPECT_FALSE(HasSavedDrawingScale(drawing_));
}

TEST_F(DrawingScaleDialog, FollowingCreatesTheAnnotationScaleAndSendsTheCommand) {
  Plugin().settings.drawingScaleUseDefault = 2;
  Plugin().settings.drawingScaleCommand = L"(setvar \"USERR1\" $(NORMWRIGHT_DRAWING_SCALE))";
  Drive({"window 4008", "click 4037", "set 4660 \"2.5\"", "click 4043"});
  bool found = false;
  for (const AnnotationScaleEntry& scale : AcadGfxListAnnotationScales(drawing_))
    found = found || scale.name == L"Normwright 1:2.500";
  EXPECT_TRUE(found);
  EXPECT_EQ(nw::ed::sysVarText(L"CANNOSCALE"), L"Normwright 1:2.500");
  EXPECT_EQ(GetSavedDrawingScale(drawing_), kFollowAnnotationScale);
  EXPECT_EQ(nw::ed::sysVarReal(L"USERR1"), 2.5);
}

TEST_F(DrawingScaleDialog, BorderSheetsGiveTheirScale) {
  nwtest::TempDir dir;
  {
    AcDbDatabase border(true, true);
    ASSERT_EQ(border.saveAs((dir / "A1.dxf").wstring().c_str()), Acad::eOk);
  }
  AcDbObjectId block;
  ASSERT_EQ(acdbAttachXref(drawing_, (dir / "A1.dxf").wstring().c_str(), L"A1", block), Acad::eOk);
  auto* reference = new AcDbBlockReference(AcGePoint3d(0, 0, 0), block);
  reference->setScaleFactors(AcGeScale3d(100, 100, 1));
  drawingfixture::Append(*drawing_, reference);
  Plugin().settings.borderSheets = L"a0.dxf,a1.dxf";
  Drive({"window 4008", "click 4036"});
  EXPECT_EQ(Rows(), (std::vector<std::pair<std::wstring, std::wstring>>{{L"A1 xrefdxf", L"100.00000"}}));
  EXPECT_EQ(GetDrawingScaleState().CurrentScale(), 100.0);
  EXPECT_EQ(Text(Dlg::kScaleName), L"A1 xrefdxf");
}

TEST_F(DrawingScaleDialog, FocusedControlsAreDescribed) {
  Drive({});
  struct Case {
    int id;
    const wchar_t* starts;
  } cases[] = {{Dlg::kAllowedScales, L"Defines the allowable multiple"},
               {Dlg::kScaleCombo, L"Defines the current drawing scale"},
               {Dlg::kMultipleScales, L"Applies the current allowable scale"},
               {Dlg::kUserDefined, L"Use the drawing scale saved"}};
  for (const Case& c : cases) {
    Item(c.id).SetFocus();
    EXPECT_EQ(Text(Dlg::kDescription).rfind(c.starts, 0), 0u) << c.id;
  }
}

TEST_F(DrawingScaleDialog, TheCommandShowsOneWindowAndCloseForgetsIt) {
  Drive({});
  AcadDrawingScale* first = DrawingScaleWindow();
  Drive({});
  EXPECT_EQ(DrawingScaleWindow(), first);
  Drive({"window 4008", "close"});
  EXPECT_EQ(DrawingScaleWindow(), nullptr);
  Drive({});
  EXPECT_NE(DrawingScaleWindow(), nullptr);

  // The conform dialog's modal use ends with the close box.
  CloseDrawingScaleWindow();
  AcadDrawingScale modal;
  modal.modal = true;
  nw::ui::ScriptedDriver driver({"window 4008", "close"});
  nw::ui::ScopedUiDriver installed(driver);
  EXPECT_EQ(modal.DoModal(), IDCANCEL);
  driver.finish();
}

}  // namespace
