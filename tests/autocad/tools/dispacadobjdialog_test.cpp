// The object-display dialog and the display options: tab order and labels, stepping with the
// wrap to the first tab, the object description, the missing-drawing message, and the options'
// edits, track bars and change notice.
#include <gtest/gtest.h>

#include "autocad/tools/dispacadobjdialog.h"
#include "autocad/tools/toolsdisplay.h"
#include "autocad/tools/zoomacadobjdialog.h"
#include "platform/ui/messageloop.h"
#include "platform/ui/scripteddriver.h"
#include "tests/autocad/tools/toolsfixture.h"

namespace {

using ObjectDialogTest = toolstest::DrawingTest;

std::wstring TextOf(const CWnd& dialog, int id) {
  std::wstring text;
  dialog.GetDlgItemText(id, text);
  return text;
}

TEST_F(ObjectDialogTest, TabsPutTheModelFirstAndStepAcrossLayouts) {
  const CString first = HandleOf(AddLine(L"Walls"));
  const CString second = HandleOf(AddLine(L"Walls", 5));
  const CString paper = HandleOf(AddLine(L"Notes", 9));
  AcadDispAcadObjDialog* dialog = AcadDispAcadObjDialog::CreateInstance();
  dialog->SetObjects(Path(), {{L"Layout1", {paper}}, {L"model", {first, second}}});
  ASSERT_EQ(dialog->tabs().size(), 2u);
  EXPECT_EQ(dialog->tabs()[0].layoutName, L"model") << "the model first, named as passed in";
  ASSERT_TRUE(dialog->Open());
  auto* tabs = dynamic_cast<CTabCtrl*>(dialog->GetDlgItem(AcadDispAcadObjDialog::kTabs));
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->itemText(0), L"model (2)");
  EXPECT_EQ(tabs->itemText(1), L"Layout1 (1)");
  EXPECT_EQ(TextOf(*dialog, AcadDispAcadObjDialog::kDescription),
            L"Handle:" + std::wstring(first.GetString()) +
                L"\r\nType:AcDbLine\r\nLocation:(0.000,0.000)\r\nSize:(dx=10.000,dy=0.000)\r\n");
  EXPECT_EQ(ToolsDisplay::Instance()->handleText(), first) << "the shown object blinks";

  struct Step {
    int button;
    int tab, object;
  } steps[] = {{AcadDispAcadObjDialog::kNext, 0, 1},
               {AcadDispAcadObjDialog::kNext, 1, 0},
               {AcadDispAcadObjDialog::kNext, 0, 0},  // after the last tab the first one
               {AcadDispAcadObjDialog::kNext, 0, 1},
               {AcadDispAcadObjDialog::kFirst, 0, 0}};
  for (const Step& s : steps) {
    dialog->GetDlgItem(s.button)->userClick({}, {}, false);
    EXPECT_EQ(dialog->currentTab(), s.tab);
    EXPECT_EQ(dialog->currentObject(), s.object);
    EXPECT_EQ(tabs->GetCurSel(), s.tab);
  }
  EXPECT_TRUE(database_->tilemode()) << "the model tab made the model current";
  dialog->SendMessage(WM_CLOSE);
  EXPECT_EQ(AcadDispAcadObjDialog::Instance(), nullptr);
  EXPECT_TRUE(ToolsDisplay::Instance()->handleText().IsEmpty()) << "closing ends the blink";
}

TEST_F(ObjectDialogTest, MissingDrawingIsToldAndCreateInstanceReplaces) {
  AcadDispAcadObjDialog* dialog = AcadDispAcadObjDialog::CreateInstance();
  dialog->SetObjects(L"/nowhere/gone.dxf", {{L"MODEL", {L"1F"}}});
  nw::ui::ScriptedDriver driver{"msgbox ok \"File not available !!!\""};
  nw::ui::ScopedUiDriver installed(driver);
  ASSERT_TRUE(dialog->Open());
  driver.finish();
  AcadDispAcadObjDialog* replacement = AcadDispAcadObjDialog::CreateInstance();
  EXPECT_EQ(AcadDispAcadObjDialog::Instance(), replacement);
  AcadDispAcadObjDialog::ReleaseInstance();
  EXPECT_EQ(AcadDispAcadObjDialog::Instance(), nullptr);
}

// A window that counts the display options' change notices.
class Listener : public CDialog {
 public:
  Listener() : CDialog(kTemplate) {}
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message == AcadZoomAcadObjDialog::kOptionsChangedMessage) ++notices;
    return CDialog::OnWndMsg(message, wParam, lParam, result);
  }
  int notices = 0;

 private:
  static constexpr nw::ui::DialogTemplate kTemplate{9901, L"Listener", WS_POPUP, 0, 0, 50, 20, {}};
};

TEST_F(ObjectDialogTest, DisplayOptionsReadTheirEditsAndNotify) {
  Listener listener;
  ASSERT_TRUE(listener.CreateModeless());
  AcadZoomAcadObjDialog* options = AcadZoomAcadObjDialog::CreateInstance();
  ASSERT_TRUE(options->Open(listener.GetSafeHwnd()));
  nw::ui::runIdleUntilQuiet();
  listener.notices = 0;

  struct Case {
    int edit;
    const wchar_t* typed;
    int value;
    const wchar_t* shown;
  } cases[] = {
      {AcadZoomAcadObjDialog::kZoomFactorEdit, L"75%%", 75, L"75%"},
      {AcadZoomAcadObjDialog::kZoomFactorEdit, L" 40 ", 40, L"40%"},
      {AcadZoomAcadObjDialog::kZoomFactorEdit, L"abc", 0, L"0%"},
      {AcadZoomAcadObjDialog::kZoomFactorEdit, L"", 0, L"0%"},
      {AcadZoomAcadObjDialog::kThresholdEdit, L"+250", 250, L"250"},
      {AcadZoomAcadObjDialog::kThresholdEdit, L"250%", 0, L"0"},  // only the zoom factor drops "%"
  };
  for (const Case& c : cases) {
    options->GetDlgItem(c.edit)->SetFocus();
    options->GetDlgItem(c.edit)->userSetText(c.typed);
    options->GetDlgItem(AcadZoomAcadObjDialog::kSelect)->SetFocus();
    const bool zoom = c.edit == AcadZoomAcadObjDialog::kZoomFactorEdit;
    EXPECT_EQ(zoom ? GetDisplayOptions().zoomFactor : GetDisplayOptions().zoomThreshold, c.value) << c.typed;
    EXPECT_EQ(TextOf(*options, c.edit), c.shown) << c.typed;
  }
  options->GetDlgItem(AcadZoomAcadObjDialog::kZoomFactorBar)->userSetText(L"60");
  EXPECT_EQ(GetDisplayOptions().zoomFactor, 60);
  EXPECT_EQ(TextOf(*options, AcadZoomAcadObjDialog::kZoomFactorEdit), L"60%");
  options->GetDlgItem(AcadZoomAcadObjDialog::kFlash)->userClick({}, {}, false);
  EXPECT_FALSE(GetDisplayOptions().flash);
  nw::ui::runIdleUntilQuiet();
  EXPECT_EQ(listener.notices, 8) << "every change is told";
  options->SendMessage(WM_CLOSE);
  EXPECT_EQ(AcadZoomAcadObjDialog::Instance(), nullptr);
  listener.DestroyWindow();
}

}  // namespace
