// The message dialogs: formatting runs over CR LF text, the resize layouts, and the modal results
// reached through the scripted driver.
#include "autocad/common/messagedialogs.h"

#include <gtest/gtest.h>

#include "platform/ui/acui.h"
#include "platform/ui/scripteddriver.h"

namespace {

RECT rectOf(CWnd& dialog, int id) {
  RECT rect{};
  dialog.GetDlgItem(id)->GetWindowRect(&rect);
  return rect;
}

TEST(MessageDialogs, RichTextRunsCountALineBreakAsOneCharacter) {
  AcadMultiLineRichEditDlg dialog;
  dialog.title = L"Normwright";
  dialog.text = L"Hello\r\nWorld";
  dialog.runs.push_back(MakeRedTextRun(6, 11));
  dialog.runs.push_back(MakeBoldTextRun(-1, 3, false));
  ASSERT_TRUE(dialog.Create(*dialog.dialogTemplate()));
  CRichEditCtrl* rich = dialog.RichEdit();
  ASSERT_NE(rich, nullptr);
  EXPECT_EQ(dialog.windowText(), L"Normwright");
  ASSERT_EQ(rich->runs().size(), 1u) << "a run with a negative start is ignored";
  EXPECT_EQ(rich->textRange(6, 11), L"World");
  EXPECT_EQ(rich->formatAt(6).crTextColor, 0x0000FFu);
  EXPECT_EQ(rich->formatAt(0).crTextColor, 0u);
  EXPECT_EQ(std::wstring(rich->formatAt(0).szFaceName), L"Courier New");
  EXPECT_FALSE(dialog.GetDlgItem(IDCANCEL)->IsWindowVisible()) << "the plain rich dialog shows only OK";
  EXPECT_EQ(dialog.SendMessage(WM_ACAD_KEEPFOCUS), TRUE);
  // Opened 500 x 400 in the middle of the 1920 x 1080 desktop.
  RECT opened{};
  dialog.GetWindowRect(&opened);
  EXPECT_EQ(opened.left, 710);
  EXPECT_EQ(opened.top, 340);
  EXPECT_EQ(opened.right - opened.left, 500);
  EXPECT_EQ(opened.bottom - opened.top, 400);
  dialog.MoveWindow(0, 0, 800, 600);
  const RECT text = rectOf(dialog, AcadMultiLineRichEditDlg::kRichEditId);
  EXPECT_EQ(text.left, 7);
  EXPECT_EQ(text.top, 14);
  EXPECT_EQ(text.right - text.left, 769);
  EXPECT_EQ(text.bottom - text.top, 482);
  EXPECT_FALSE(dialog.GetDlgItem(IDCANCEL)->IsWindowVisible());
  dialog.DestroyWindow();
}

TEST(MessageDialogs, QuestionDialogLayouts) {
  AcadMultiLineRichEditYesNoDlg withNo;
  withNo.question = L"Continue?";
  ASSERT_TRUE(withNo.Create(*withNo.dialogTemplate()));
  EXPECT_TRUE(withNo.GetDlgItem(IDCANCEL)->IsWindowVisible());
  std::wstring question;
  withNo.GetDlgItemText(AcadMultiLineRichEditYesNoDlg::kQuestionId, question);
  EXPECT_EQ(question, L"Continue?");
  const RECT yes = rectOf(withNo, IDOK);
  const RECT no = rectOf(withNo, IDCANCEL);
  EXPECT_EQ(yes.left, no.left) << "No sits just below Yes at the lower right";
  EXPECT_GT(no.top, yes.top);
  withNo.DestroyWindow();

  AcadMultiLineRichEditYesNoDlg okOnly;
  okOnly.okOnly = true;
  ASSERT_TRUE(okOnly.Create(*okOnly.dialogTemplate()));
  EXPECT_FALSE(okOnly.GetDlgItem(IDCANCEL)->IsWindowVisible());
  EXPECT_EQ(okOnly.GetDlgItem(IDOK)->windowText(), L"Ok");
  okOnly.DestroyWindow();
}

TEST(MessageDialogs, ModalResultsThroughTheDriver) {
  nw::ui::ScriptedDriver driver{"window 4943", "click IDCANCEL", "window 4940", "click IDOK",
                                "window 4087", "click IDOK",     "window 4088", "click IDCANCEL"};
  nw::ui::ScopedUiDriver installed(driver);
  AcadMultiLineRichEditYesNoDlg question;
  EXPECT_EQ(question.DoModal(), 2);
  AcadMultiLineRichEditDlg rich;
  EXPECT_EQ(rich.DoModal(), 1);
  AcadMultiLinesDlg lines;
  lines.text = L"Layer A\r\nLayer B";
  EXPECT_EQ(lines.DoModal(), 1);
  AcadMultiLinesDlgYN linesYesNo;
  EXPECT_EQ(linesYesNo.DoModal(), 2);
  driver.finish();
}

TEST(MessageDialogs, PlainTextDialogs) {
  AcadMultiLinesDlgYN dialog;
  dialog.title = L"Normwright";
  dialog.text = L"Faulty layers:\r\nA";
  ASSERT_TRUE(dialog.Create(*dialog.dialogTemplate()));
  EXPECT_EQ(dialog.edit.windowText(), L"Faulty layers:\r\nA");
  dialog.MoveWindow(0, 0, 600, 500);
  const RECT yes = rectOf(dialog, IDOK);
  const RECT no = rectOf(dialog, IDCANCEL);
  EXPECT_EQ(no.left, 600 / 2 + 16);
  EXPECT_EQ(yes.right, 600 / 2 - 16);
  dialog.DestroyWindow();
}

}  // namespace
