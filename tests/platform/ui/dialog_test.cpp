// A real small dialog driven by a script: handlers run, DDX moves the values, and what the
// script does not answer fails with its text.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/ui/afxwin.h"
#include "platform/ui/scripteddriver.h"
#include "platform/win/clock.h"

namespace {

// Runs real modal and modeless dialogs from a list of scripted steps and checks what the handlers
// and the data exchange leave behind. Most tests build a dialog, then a driver with the script,
// then a ScopedUiDriver that installs it; the driver must be in place before DoModal, which throws
// without one. The dialog's handlers count their calls in public members, which stay readable
// after the window is gone. A closing driver.finish() makes steps that never ran an error. The
// last tests show dialogs modeless, without a script, to check remembered placement and the
// movement of the focus.
constexpr int IDC_NAME = 1001;
constexpr int IDC_FLAG = 1002;
constexpr int IDC_LIST = 1003;
constexpr int IDC_ADD = 1004;
constexpr int IDC_CLEAR = 1005;
constexpr int IDC_DETAILS = 1006;
constexpr UINT_PTR kBlinkTimer = 104;

inline constexpr nw::ui::ControlTemplate kLayerControls[] = {
    {IDC_NAME, L"Edit", L"", ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER, 7, 7, 120, 14},
    {IDC_FLAG, L"Button", L"Blink selected", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 25, 80, 10},
    {IDC_LIST, L"ListBox", L"", LBS_NOTIFY | WS_TABSTOP | WS_VSCROLL, 7, 40, 120, 60},
    {IDC_ADD, L"Button", L"&Add", BS_PUSHBUTTON | WS_TABSTOP, 135, 7, 50, 14},
    {IDC_CLEAR, L"Button", L"&Clear", BS_PUSHBUTTON | WS_TABSTOP, 135, 25, 50, 14},
    {IDC_DETAILS, L"Button", L"&Details...", BS_PUSHBUTTON | WS_TABSTOP, 135, 43, 50, 14},
    {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 135, 86, 50, 14},
    {IDCANCEL, L"Button", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, 135, 104, 50, 14},
};
inline constexpr nw::ui::DialogTemplate kLayerTemplate{
    4940, L"Layers", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 192, 124, kLayerControls};

inline constexpr nw::ui::ControlTemplate kCountControls[] = {
    {1001, L"Edit", L"", ES_AUTOHSCROLL, 0, 0, 50, 14},
    {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON, 0, 20, 50, 14},
};
// The number and the title are both names a script can use: "window 300" refers to this dialog and
// "window \"Layers\"" to the one above.
inline constexpr nw::ui::DialogTemplate kCountTemplate{300, L"Count", WS_POPUP, 0, 0, 60, 40, kCountControls};

// The member is an int, so DDX_Text has to turn the edit's text into a number, and text such as
// "twelve" makes OK fail. Its edit shares the number 1001 with IDC_NAME, so a script step with
// 1001 acts on whichever dialog is in front.
struct CCountDlg : CDialog {
  CCountDlg() : CDialog(kCountTemplate) {}
  int count = 3;
  void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, 1001, count); }
};

class CLayerDlg : public CDialog {
 public:
  CLayerDlg() : CDialog(kLayerTemplate) {}

  std::wstring m_name = L"Doors";
  int m_flag = 0;
  int m_selected = -1;
  int adds = 0;
  int selectionChanges = 0;
  int ticks = 0;
  int clearAnswer = 0;
  INT_PTR detailsResult = 0;
  int detailsCount = 0;

 protected:
  // One function serves both directions: members go to the controls when the dialog opens and come
  // back on OK. DDX_Control comes first because it ties m_list to the list box, which the handlers
  // use directly. m_selected is a row index, with -1 for no selection.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Control(dx, IDC_LIST, m_list);
    DDX_Text(dx, IDC_NAME, m_name);
    DDX_Check(dx, IDC_FLAG, m_flag);
    DDX_LBIndex(dx, IDC_LIST, m_selected);
  }
  BOOL OnInitDialog() override {
    // The base call runs the first data exchange, so m_list is bound and the edit holds m_name
    // before any handler can run.
    CDialog::OnInitDialog();
    SetTimer(kBlinkTimer, 500);
    return TRUE;
  }
  // Reads the edit itself and not m_name, which is refreshed only by an exchange. That is why two
  // clicks with different text in between add two different rows while the dialog stays open.
  void OnAdd() {
    ++adds;
    std::wstring text;
    GetDlgItemText(IDC_NAME, text);
    m_list.AddString(text.c_str());
  }
  // The message box runs inside this handler, so the script's answer must be the step right after
  // the click on Clear. The answer is kept in a member for the test to check, and the list is
  // emptied only on Yes.
  void OnClear() {
    clearAnswer = AfxMessageBox(L"Erase all layers from the list?", MB_YESNO | MB_ICONQUESTION);
    if (clearAnswer == IDYES) m_list.ResetContent();
  }
  void OnSelChange() { ++selectionChanges; }
  // Starts a second modal loop inside the click handler of the first. The result and the count are
  // copied out because the inner dialog object ends with this function.
  void OnDetails() {
    CCountDlg details;
    detailsResult = details.DoModal();
    detailsCount = details.count;
  }
  afx_msg void OnTimer(UINT_PTR id) {
    if (id == kBlinkTimer) ++ticks;
  }

  CListBox m_list;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLayerDlg, CDialog)
  ON_BN_CLICKED(IDC_ADD, &CLayerDlg::OnAdd)
  ON_BN_CLICKED(IDC_CLEAR, &CLayerDlg::OnClear)
  ON_LBN_SELCHANGE(IDC_LIST, &CLayerDlg::OnSelChange)
  ON_BN_CLICKED(IDC_DETAILS, &CLayerDlg::OnDetails)
  ON_WM_TIMER()
END_MESSAGE_MAP()

class ManualClock : public ::testing::Test {
 protected:
  // With the manual clock a 500 ms timer does not depend on how fast the test runs: a "wait 500"
  // step gives exactly one tick. TearDown puts the real clock back, since the setting is global
  // and would reach later tests in the same process.
  void SetUp() override { nw::Clock::useManual(); }
  void TearDown() override { nw::Clock::useReal(); }
};

using DialogTest = ManualClock;

// The two adds make rows "Walls" (0) and "Roofs" (1), so selecting "Roofs" leaves m_selected at 1
// after OK. The name also ends as "Roofs" because that was the last text set in the edit, not
// because of the selection.
TEST_F(DialogTest, ScriptReachesHandlersAndDataExchangeMovesValues) {
  CLayerDlg dialog;
  nw::ui::ScriptedDriver driver{R"(
      window 4940
      set 1001 "Walls"
      click 1004
      set 1001 "Roofs"
      click 1004
      check 1002
      select 1003 "Roofs"
      wait 500
      click IDOK)"};
  nw::ui::ScopedUiDriver installed(driver);

  EXPECT_EQ(dialog.DoModal(), IDOK);
  driver.finish();
  EXPECT_EQ(dialog.adds, 2);
  EXPECT_EQ(dialog.selectionChanges, 1);
  EXPECT_EQ(dialog.ticks, 1);
  EXPECT_EQ(dialog.m_name, L"Roofs");
  EXPECT_EQ(dialog.m_flag, BST_CHECKED);
  EXPECT_EQ(dialog.m_selected, 1);
  // DoModal destroys its window before it returns; only the C++ object and its members live on.
  EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
}

TEST_F(DialogTest, CancelKeepsMembersAndInitialValuesReachTheControls) {
  CLayerDlg dialog;
  // The close step ends the dialog as Cancel does, so nothing is copied back and the changed text
  // is dropped with the window.
  nw::ui::ScriptedDriver driver{"set 1001 \"Changed\"", "close"};
  nw::ui::ScopedUiDriver installed(driver);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  driver.finish();
  EXPECT_EQ(dialog.m_name, L"Doors");
}

TEST_F(DialogTest, MessageBoxAnsweredByTheScript) {
  CLayerDlg dialog;
  // The first click adds the initial name, so there is a row to erase. The msgbox step gives only
  // the start of the question, which is enough to match it.
  nw::ui::ScriptedDriver driver{"click 1004", "click 1005", "msgbox yes \"Erase all layers\"", "click IDOK"};
  nw::ui::ScopedUiDriver installed(driver);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  driver.finish();
  EXPECT_EQ(dialog.clearAnswer, IDYES);
  EXPECT_EQ(dialog.m_selected, -1);
}

TEST_F(DialogTest, NestedModalDialogRunsItsOwnLoop) {
  CLayerDlg dialog;
  // One script feeds both loops in order. "window 300" confirms that the inner dialog is in front,
  // so 1001 and IDOK mean its controls; after its OK, OnDetails returns and the remaining steps go
  // on in the outer loop.
  nw::ui::ScriptedDriver driver{"window 4940", "click 1006", "window 300", "set 1001 \"7\"", "click IDOK",
                                "window \"Layers\"", "click IDOK"};
  nw::ui::ScopedUiDriver installed(driver);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  driver.finish();
  EXPECT_EQ(dialog.detailsResult, IDOK);
  EXPECT_EQ(dialog.detailsCount, 7);
}

// The box opens during step 1 and finds "click IDOK" as step 2, which does not answer it. The
// exception leaves through OnClear and DoModal, and the window is still destroyed on the way.
// Because step 2 was never used, finish() throws as well.
TEST_F(DialogTest, UnexpectedMessageBoxFailsWithItsText) {
  CLayerDlg dialog;
  nw::ui::ScriptedDriver driver{"click 1005", "click IDOK"};
  nw::ui::ScopedUiDriver installed(driver);
  try {
    dialog.DoModal();
    FAIL() << "the message box was not reported";
  } catch (const nw::ui::UnexpectedUi& e) {
    EXPECT_NE(std::string(e.what()).find("Erase all layers from the list?"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("step 2"), std::string::npos) << e.what();
  }
  EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
  EXPECT_THROW(driver.finish(), nw::ui::UnexpectedUi);
}

TEST_F(DialogTest, StepsThatDoNotFitFailWithTheWindowText) {
  // Each row is a whole script of one step that cannot be carried out: a wrong window, a missing
  // control, an answer with no box open, a row in an empty list and a check on a push button.
  // Besides its own text, every message must also name the open dialog, so a failing script can be
  // located.
  const struct {
    const char* step;
    const char* expected;
  } cases[] = {
      {"window 4941", "window 4941 is not open"},
      {"click 1999", "has no control 1999"},
      {"msgbox yes", "answers no window"},
      {"select 1003 7", "has no row 7"},
      {"check 1004", "is not a check box"},
  };
  for (const auto& c : cases) {
    CLayerDlg dialog;
    nw::ui::ScriptedDriver driver{c.step};
    nw::ui::ScopedUiDriver installed(driver);
    try {
      dialog.DoModal();
      ADD_FAILURE() << c.step << " was accepted";
    } catch (const nw::ui::UnexpectedUi& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(c.expected), std::string::npos) << what;
      EXPECT_NE(what.find("window 4940 \"Layers\" (modal)"), std::string::npos) << what;
    }
  }
}

// In the first block the script runs out while the dialog is still open. The end of the block
// removes the driver, so the calls after it have none, and they throw where they would otherwise
// wait for a user.
TEST_F(DialogTest, NoStepLeftAndNoDriverAreErrors) {
  {
    CLayerDlg dialog;
    nw::ui::ScriptedDriver driver{"set 1001 \"x\""};
    nw::ui::ScopedUiDriver installed(driver);
    EXPECT_THROW(dialog.DoModal(), nw::ui::UnexpectedUi);
  }
  CLayerDlg dialog;
  EXPECT_THROW(dialog.DoModal(), nw::ui::UnexpectedUi);
  EXPECT_THROW(AfxMessageBox(L"Hello"), nw::ui::UnexpectedUi);
}

TEST_F(DialogTest, BadNumberInAnEditShowsTheMessageAndKeepsTheDialogOpen) {
  CCountDlg dialog;
  // The first OK fails in the exchange and shows the message, which the script has to answer. The
  // dialog stays open with count unchanged, and the second OK stores 12.
  nw::ui::ScriptedDriver driver{"set 1001 \"twelve\"", "click IDOK", "msgbox ok \"Please enter an integer.\"",
                                "set 1001 \"12\"", "click IDOK"};
  nw::ui::ScopedUiDriver installed(driver);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  driver.finish();
  EXPECT_EQ(dialog.count, 12);
}

}  // namespace

namespace {

TEST(DriverTest, PromptsAndPicksTakeTheirSteps) {
  // The driver is asked directly, with no window open, and each call uses up one step. A cancelled
  // prompt gives nullopt, which differs from an empty answer; the fourth call finds no step left
  // and throws with the prompt's text.
  nw::ui::ScriptedDriver driver{"prompt \"12.5\"", "pick 1A2F", "prompt cancel"};
  EXPECT_EQ(driver.answerPrompt({L"Specify height:", {}}), L"12.5");
  EXPECT_EQ(driver.answerPick({L"Select block:", false}), (std::vector<std::wstring>{L"1A2F"}));
  EXPECT_EQ(driver.answerPrompt({L"Specify height:", {}}), std::nullopt);
  try {
    driver.answerPrompt({L"Enter layer name:", {}});
    FAIL();
  } catch (const nw::ui::UnexpectedUi& e) {
    EXPECT_NE(std::string(e.what()).find("Enter layer name:"), std::string::npos) << e.what();
  }
}

}  // namespace

namespace {

// All instances use the same name, so the place kept for one is found by the next. Name and
// persistency are set before the base OnInitDialog so that both are known when it runs.
struct CPlacedDlg : CDialog {
  explicit CPlacedDlg(bool persistent) : CDialog(kCountTemplate), persistent_(persistent) {}
  BOOL OnInitDialog() override {
    SetDialogName(L"Test:Placed");
    SetPersistency(persistent_ ? TRUE : FALSE);
    return CDialog::OnInitDialog();
  }
  bool persistent_;
};

// Opens the dialog, reads its place and destroys it without ever showing it, so measuring does not
// itself change the stored place. It uses EXPECT_TRUE because ASSERT_TRUE cannot be used in a
// function that returns a value.
RECT OpenedAt(bool persistent) {
  CPlacedDlg dialog(persistent);
  EXPECT_TRUE(dialog.CreateModeless());
  RECT rect{};
  dialog.GetWindowRect(&rect);
  dialog.DestroyWindow();
  return rect;
}

}  // namespace

TEST(DialogPlacement, APersistentDialogOpensWhereItWasLastMovedWhileVisible) {
  const RECT initial = OpenedAt(true);
  {
    CPlacedDlg dialog(true);
    ASSERT_TRUE(dialog.CreateModeless());
    dialog.MoveWindow(5, 5, 90, 60);  // hidden: not stored
    dialog.ShowWindow(SW_SHOW);
    dialog.MoveWindow(200, 150, 90, 60);
    dialog.DestroyWindow();
  }
  // A result of (5, 5) would mean that the hidden move had been stored. The later dialog without
  // persistency has the same name, so it also proves that the stored place is ignored when
  // persistency is off.
  const RECT placed = OpenedAt(true);
  EXPECT_EQ(placed.left, 200);
  EXPECT_EQ(placed.top, 150);
  EXPECT_EQ(placed.right - placed.left, 90);
  EXPECT_EQ(placed.bottom - placed.top, 60);
  const RECT plain = OpenedAt(false);
  EXPECT_EQ(plain.left, initial.left) << "a dialog without persistency keeps its template's place";
  EXPECT_EQ(plain.top, initial.top);
}

// A modeless dialog takes the focus on its first tab stop when it is first shown, not when it
// is made, and gives it back to the control it took it from when it is hidden or destroyed; a
// child page made inside it takes none.
TEST_F(DialogTest, AModelessDialogTakesTheFocusWhenShownAndGivesItBack) {
  CLayerDlg first;
  ASSERT_TRUE(first.CreateModeless());
  EXPECT_EQ(CWnd::GetFocus(), nullptr);
  first.ShowWindow(SW_SHOW);
  EXPECT_EQ(CWnd::GetFocus(), first.GetDlgItem(IDC_NAME));
  // The focus is moved off the first tab stop, so getting it back on the list shows that the exact
  // control was remembered and not just the dialog's default.
  first.GetDlgItem(IDC_LIST)->SetFocus();

  CDialog page;
  // The page has the same controls, tab stops included, so it could take the focus if child pages
  // were not left out.
  static constexpr nw::ui::DialogTemplate kPage{301, L"", WS_CHILD | WS_VISIBLE, 0, 0, 192, 124, kLayerControls};
  ASSERT_TRUE(page.Create(kPage, &first));
  EXPECT_EQ(CWnd::GetFocus(), first.GetDlgItem(IDC_LIST));

  for (const bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroyed" : "hidden");
    CLayerDlg second;
    ASSERT_TRUE(second.CreateModeless());
    EXPECT_EQ(CWnd::GetFocus(), first.GetDlgItem(IDC_LIST));
    second.ShowWindow(SW_SHOW);
    EXPECT_EQ(CWnd::GetFocus(), second.GetDlgItem(IDC_NAME));
    if (destroy) second.DestroyWindow();
    else second.ShowWindow(SW_HIDE);
    EXPECT_EQ(CWnd::GetFocus(), first.GetDlgItem(IDC_LIST));
  }
  page.DestroyWindow();
  first.DestroyWindow();
}

// Shown again, a modeless dialog takes the focus back to the control that had it when it was
// hidden, or its first tab stop when that control can no longer take it, and gives it back again
// when it is hidden; a page inside it takes none.
TEST_F(DialogTest, AModelessDialogShownAgainTakesTheFocusBackToItsControl) {
  struct Case {
    const char* name;
    bool disableTheControl;
    int expected;
  };
  // The second case disables the remembered list box while the dialog is hidden, so the focus must
  // fall back to the name edit, the first tab stop. In both cases the owner's focus is on Add,
  // which is not its first tab stop, so a default choice there would be noticed.
  for (const Case& c : {Case{"the control that had it", false, IDC_LIST}, Case{"disabled meanwhile", true, IDC_NAME}}) {
    SCOPED_TRACE(c.name);
    CLayerDlg owner;
    ASSERT_TRUE(owner.CreateModeless());
    owner.ShowWindow(SW_SHOW);
    owner.GetDlgItem(IDC_ADD)->SetFocus();
    CLayerDlg dialog;
    ASSERT_TRUE(dialog.CreateModeless());
    dialog.ShowWindow(SW_SHOW);
    dialog.GetDlgItem(IDC_LIST)->SetFocus();
    CDialog page;
    static constexpr nw::ui::DialogTemplate kPage{301, L"", WS_CHILD | WS_VISIBLE, 0, 0, 192, 124, kLayerControls};
    ASSERT_TRUE(page.Create(kPage, &dialog));
    dialog.ShowWindow(SW_HIDE);
    EXPECT_EQ(CWnd::GetFocus(), owner.GetDlgItem(IDC_ADD));
    if (c.disableTheControl) dialog.GetDlgItem(IDC_LIST)->EnableWindow(FALSE);
    dialog.ShowWindow(SW_SHOW);
    EXPECT_EQ(CWnd::GetFocus(), dialog.GetDlgItem(c.expected));
    // The second hide checks that the control to return to was noted again on the second showing,
    // not only on the first.
    dialog.ShowWindow(SW_HIDE);
    EXPECT_EQ(CWnd::GetFocus(), owner.GetDlgItem(IDC_ADD));
    page.DestroyWindow();
    dialog.DestroyWindow();
    owner.DestroyWindow();
  }
}
