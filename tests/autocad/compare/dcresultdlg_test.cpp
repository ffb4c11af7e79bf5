// The compare result dialog on two open drawings: the pages it fills, Enter's path checks,
// hidden merge buttons, the block scan, stepping through a layout's differing elements, the
// merge page driving a merge and its undo, and saving a drawing under a new name.
#include <gtest/gtest.h>

#include "autocad/compare/dccomparecommand.h"
#include "autocad/compare/dcresultdlg.h"
#include "autocad/compare/dcselectcolorsdlg.h"
#include "autocad/compare/dcwindowlayout.h"
#include "platform/ui/scripteddriver.h"
#include "tests/autocad/compare/mergefixture.h"
#include "tests/support/checkscripts.h"

namespace {

class ResultDialog : public mergefixture::MergeDrawings {
 protected:
  // The engine has to finish its compare before the dialog takes it over, and the dialog needs its
  // engine before the pages are filled. From then on tests reach the engine through
  // dialog_.Engine().
  void Open() {
    auto engine = std::make_unique<DcEngine>();
    ASSERT_TRUE(engine->Run(pathOne_, pathTwo_));
    dialog_.ReplaceEngine(std::move(engine));
    ASSERT_TRUE(dialog_.CreateModeless(nullptr));
    dialog_.ShowWindow(SW_SHOW);
    dialog_.FillResults();
  }
  void TearDown() override {
    // Some tests may end without a window, so the handle is checked first. The window is destroyed
    // before the base class's tear-down, while dialog_ itself lives on until the fixture is
    // destroyed.
    if (dialog_.GetSafeHwnd() != nullptr) dialog_.DestroyWindow();
    MergeDrawings::TearDown();
  }
  template <class Control>
  Control& Get(int id) {
    auto* control = dynamic_cast<Control*>(dialog_.GetDlgItem(id));
    EXPECT_NE(control, nullptr) << id;
    return *control;
  }
  std::wstring Text(int id) {
    std::wstring text;
    dialog_.GetDlgItemText(id, text);
    return text;
  }
  // SendMessage returns after the handler has run, so results can be checked at once. It sends
  // just the notification: a check box does not change its state by this.
  void Click(int id) { dialog_.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  // Runs `action` with the driver answering what it opens.
  template <class Action>
  void Answering(std::initializer_list<std::string> steps, Action action) {
    // The steps are given in the order in which the windows open. An empty list stands for an
    // action that should open nothing.
    nw::ui::ScriptedDriver driver(steps);
    nw::ui::ScopedUiDriver installed(driver);
    action();
    driver.finish();
  }
  // Gives an index into MergeItems, which equals the list row only while no rows have been
  // removed. Elements are matched by their handle in drawing two, so one that exists in drawing
  // one alone can't be found by handle.
  int MergeRow(const wchar_t* kind, const CString& nameOrHandle) {
    const auto& items = dialog_.MergeItems();
    for (std::size_t row = 0; row < items.size(); ++row)
      if (items[row].kind == kind && (items[row].name == nameOrHandle || items[row].handleTwo == nameOrHandle))
        return static_cast<int>(row);
    ADD_FAILURE() << "no merge row";
    return -1;
  }
  void SelectMergeRow(int row) {
    // The last argument is the mask of states to change; focus is set along with selection, as a
    // click on the row would do.
    Get<CListCtrl>(CDcResultDlg::kMergeList).SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }

  CDcResultDlg dialog_;
};

TEST_F(ResultDialog, FillsThePagesFromTheEngine) {
  Open();
  const DcEngine& engine = *dialog_.Engine();
  EXPECT_EQ(Text(CDcResultDlg::kEditOne), std::wstring(pathOne_.GetString()));
  EXPECT_FALSE(Get<CEdit>(CDcResultDlg::kEditTwo).IsWindowEnabled());
  EXPECT_EQ(Text(CDcResultDlg::kTotalIssues), L"TOTAL ISSUES : " + std::to_wstring(engine.GetTotalIssueCount()));
  EXPECT_EQ(Text(CDcResultDlg::kLayerCount), std::to_wstring(engine.layers.GetIssueCount()) + L" issues");
  EXPECT_EQ(Text(CDcResultDlg::kBlockCrcState), L"Block checksum not calculated");
  EXPECT_EQ(Text(CDcResultDlg::kTotalFixed), L"TOTAL FIXED : 0");

  CListCtrl& settings = Get<CListCtrl>(CDcResultDlg::kSettingsList);
  ASSERT_EQ(settings.GetItemCount(), 7);
  EXPECT_EQ(settings.GetItemText(0, 0), L"Measurement");
  EXPECT_EQ(settings.GetItemText(6, 0), L"Unitmode");
  EXPECT_TRUE(settings.IsWindowVisible()) << "the Basic page shows first";

  CListCtrl& merge = Get<CListCtrl>(CDcResultDlg::kMergeList);
  EXPECT_FALSE(merge.IsWindowVisible());
  ASSERT_EQ(merge.GetItemCount(), static_cast<int>(dialog_.MergeItems().size()));
  EXPECT_TRUE(merge.IsGroupViewEnabled()) << "grouped by category";
  // The MText exists in drawing two alone, so the column for drawing one is empty and the next one
  // has the mark. Column 3, used in later tests, marks a row as fixed.
  const int mtext = MergeRow(L"DCENTDATA", twoHandles_.mtext);
  EXPECT_EQ(merge.GetItemText(mtext, 1), L"");
  EXPECT_EQ(merge.GetItemText(mtext, 2), L"\u2022");
  // Compared to the letter, including the two spaces, so a change to the dialog's wording has to
  // be made here too.
  EXPECT_EQ(merge.GetItemText(mtext, 5), L"Entitie in  'Model'");
  EXPECT_EQ(merge.GetItemText(MergeRow(L"LAYER", L"Doors"), 5), L"Layer");
}

TEST_F(ResultDialog, VariablesOfDrawingTwoAloneFollowInDescendingOrder) {
  Open();
  DcEngine& engine = *dialog_.Engine();
  // Replaces what the compare found with a small known set. Drawing one's names come first in
  // ascending order, A and C, with drawing two's value beside a shared name. The names left over
  // in drawing two, B and D, then follow from last to first.
  engine.drawingOne.sysVars = {{L"A", {L"A", L"1"}}, {L"C", {L"C", L"3"}}};
  engine.drawingTwo.sysVars = {{L"A", {L"A", L"x"}}, {L"B", {L"B", L"y"}}, {L"D", {L"D", L"z"}}};
  engine.drawingOne.measurement = 99;
  // Open has filled the lists once already. Finding exactly four rows afterwards shows that
  // filling again replaces the old rows instead of adding to them.
  dialog_.FillBasicLists();
  CListCtrl& variables = Get<CListCtrl>(CDcResultDlg::kSysVarList);
  std::vector<std::wstring> rows;
  for (int row = 0; row < variables.GetItemCount(); ++row)
    rows.push_back(variables.GetItemText(row, 0) + L"|" + variables.GetItemText(row, 1) + L"|" + variables.GetItemText(row, 2));
  EXPECT_EQ(rows, (std::vector<std::wstring>{L"A|1|x", L"C|3|", L"D||z", L"B||y"}));
  EXPECT_EQ(Get<CListCtrl>(CDcResultDlg::kSettingsList).GetItemText(0, 1), L"") << "a value outside the names";
}

TEST_F(ResultDialog, EnterChecksThePathsAndNeverCloses) {
  Open();
  CEdit& one = Get<CEdit>(CDcResultDlg::kEditOne);
  CEdit& two = Get<CEdit>(CDcResultDlg::kEditTwo);
  // The same path in capitals still counts as the same file, so the comparison must ignore case.
  // MakeUpper works on a temporary copy and leaves pathOne_ alone.
  two.SetWindowText(CString(pathOne_).MakeUpper());
  one.SetWindowText(pathOne_);
  Answering({"msgbox ok \"Select different files.\""}, [&] { dialog_.OnOK(); });
  // With one box empty and the other still filled, a different message is expected: a missing path
  // is not reported as two equal ones.
  one.SetWindowText(L"");
  Answering({"msgbox ok \"Select File\""}, [&] { dialog_.OnOK(); });
  // Cancelling must neither ask anything nor close the window; the two checks below hold for Enter
  // as well.
  Answering({}, [&] { dialog_.OnCancel(); });
  EXPECT_NE(dialog_.GetSafeHwnd(), nullptr);
  EXPECT_TRUE(dialog_.IsWindowVisible());
}

TEST_F(ResultDialog, HiddenMergeButtonsStayHiddenOnTheMergePage) {
  // Set before Open, so that the dialog already finds the option when it is created.
  GetDcCompareOptions().showMergeButtons = false;
  Open();
  // Index 5 is the merge page, as the list becoming visible confirms. Changing pages shows that
  // page's controls, and the four buttons must be left out of this.
  Get<CTabCtrl>(CDcResultDlg::kTabs).userSelect({nw::ui::ItemRef::byIndex(5)});
  EXPECT_TRUE(Get<CListCtrl>(CDcResultDlg::kMergeList).IsWindowVisible());
  for (int id : {CDcResultDlg::kCopyOneToTwo, CDcResultDlg::kCopyTwoToOne, CDcResultDlg::kDeleteElement, CDcResultDlg::kUndo})
    EXPECT_FALSE(dialog_.GetDlgItem(id)->IsWindowVisible()) << id;
  EXPECT_FALSE(Get<CListCtrl>(CDcResultDlg::kSettingsList).IsWindowVisible());
}

TEST_F(ResultDialog, BlockScanComputesBlockChecksumsForThisCompareOnly) {
  Open();
  Click(CDcResultDlg::kBlockScan);
  EXPECT_EQ(Text(CDcResultDlg::kBlockCrcState), L"Block checksum calculated");
  EXPECT_FALSE(dialog_.GetDlgItem(CDcResultDlg::kBlockScan)->IsWindowEnabled());
  // A second engine, run on the same files after the scan, shows that the click did not switch
  // block checksums on for later compares.
  DcEngine later;
  ASSERT_TRUE(later.Run(pathOne_, pathTwo_));
  EXPECT_FALSE(later.IsBlockCrcComputed());
}

TEST_F(ResultDialog, StepsThroughTheDifferingElementsOfACommonLayout) {
  Open();
  auto& categories = Get<CComboBox>(CDcResultDlg::kLayoutCategory);
  // Entry 0 lists the layouts common to both drawings and entry 1 those in drawing one alone, as
  // the first names found in each show.
  categories.userSelect({nw::ui::ItemRef::byIndex(0)});
  auto& layouts = Get<CComboBox>(CDcResultDlg::kLayoutList);
  std::wstring first;
  layouts.GetLBText(0, first);
  EXPECT_EQ(first, L"Model");
  ASSERT_EQ(dialog_.Navigator().GetCount(), 5) << "three in one only, the circle pair, the MText";

  Click(CDcResultDlg::kFirst);
  EXPECT_EQ(Text(CDcResultDlg::kElementIndex), L"1. of 5 elements");
  const std::wstring details = Text(CDcResultDlg::kDetailsText);
  // rfind with position 0 matches only at the start of the text, so the result 0 means that the
  // text begins with this sentence.
  EXPECT_EQ(details.rfind(L"Element is present in first drawing but not in second. \r\n\r\nFile\t: ", 0), 0u) << details;
  EXPECT_NE(details.find(L"Handle\t: " + std::wstring(dialog_.Navigator().Current()->handleOne.GetString())), std::wstring::npos);

  Click(CDcResultDlg::kLast);
  // Next on the last element has to stay there: the index still reads 5 and does not return to 1.
  Click(CDcResultDlg::kNext);
  EXPECT_EQ(Text(CDcResultDlg::kElementIndex), L"5. of 5 elements") << "no wrapping";
  EXPECT_EQ(Text(CDcResultDlg::kDetailsText).rfind(L"Element is present in second drawing but not in first.", 0), 0u);

  // Moves from element 5 to 4, the circle pair. Elements of drawing one alone come first, then
  // pairs, then those of drawing two alone, so this one has a handle on both sides.
  Click(CDcResultDlg::kPrevious);
  ASSERT_FALSE(dialog_.Navigator().Current()->handleTwo.IsEmpty());
  ASSERT_FALSE(dialog_.Navigator().Current()->handleOne.IsEmpty());
  const CString dxf = dialog_.BuildElementDetailsText();
  EXPECT_NE(dxf.Find(L"DXF codes of element in drawing one : \r\n"), -1);
  EXPECT_NE(dxf.Find(L"DXF codes of element in drawing two : \r\n"), -1);
  // Code 62 is the DXF colour number. The circles have colours 1 and 3, and the text reports them
  // as the first difference.
  EXPECT_NE(dxf.Find(L"First error : dxf code = 62, data=(1,3)"), -1) << CStringA(dxf).GetString();

  // Choosing another category refills the layout list but keeps the elements being stepped
  // through. It also makes drawing one current and shows Sheet there.
  categories.userSelect({nw::ui::ItemRef::byIndex(1)});
  EXPECT_EQ(dialog_.Navigator().GetCount(), 5) << "another category keeps the common layout";
  std::wstring onlyInOne;
  layouts.GetLBText(0, onlyInOne);
  EXPECT_EQ(onlyInOne, L"Sheet");
  EXPECT_EQ(acdbGetLayoutManager()->getActiveLayoutName(one_), L"Sheet") << "drawing one shows its own layout";
  EXPECT_EQ(acDocManager->curDocument()->database(), one_);
}

TEST_F(ResultDialog, MergePageCopiesRefusesAndUndoes) {
  Open();
  const int layer = MergeRow(L"LAYER", L"Doors");
  SelectMergeRow(layer);
  // Layers can't be deleted by a merge. The refusal comes as a message, and the next steps show
  // that the page can still be used.
  Answering({"msgbox ok \"Not supported for layers !!!\""}, [&] { Click(CDcResultDlg::kDeleteElement); });
  const int mtext = MergeRow(L"DCENTDATA", twoHandles_.mtext);
  SelectMergeRow(mtext);
  // The MText has no counterpart in drawing one, so there is nothing to copy from in this
  // direction.
  Answering({"msgbox ok \"Invalid direction. Element does not exist in file one !!!\""},
            [&] { Click(CDcResultDlg::kCopyOneToTwo); });

  // Runs without a script because a copy that works asks nothing. It marks the row as fixed, which
  // is why the same click is refused further down until undo clears the mark.
  Click(CDcResultDlg::kCopyTwoToOne);
  EXPECT_EQ(Text(CDcResultDlg::kTotalFixed), L"TOTAL FIXED : 1");
  CListCtrl& merge = Get<CListCtrl>(CDcResultDlg::kMergeList);
  EXPECT_EQ(merge.GetItemText(mtext, 3), L"\u2022");
  Answering({"msgbox ok \"Already corrected !!!\""}, [&] { Click(CDcResultDlg::kCopyTwoToOne); });

  Click(CDcResultDlg::kUndo);
  EXPECT_EQ(Text(CDcResultDlg::kTotalFixed), L"TOTAL FIXED : 0");
  EXPECT_EQ(merge.GetItemText(mtext, 3), L"");
}

TEST_F(ResultDialog, RowsKeepTheirItemsAfterTheListDeletesAGroup) {
  Open();
  // The cast to a reference throws if the list is of another class, so the test stops here and not
  // at the group calls below.
  auto& merge = dynamic_cast<CListCtrl_Category_Groups&>(Get<CListCtrl>(CDcResultDlg::kMergeList));
  const int layer = MergeRow(L"LAYER", L"Doors");
  const int mtextItem = MergeRow(L"DCENTDATA", twoHandles_.mtext);
  ASSERT_LT(layer, mtextItem) << "layers are listed first";
  // Takes the rows out of the list control but leaves MergeItems as it was. From here on a row
  // number and an item index differ, and mtextItem is still a valid index.
  merge.RemoveGroupRows(merge.GetRowGroup(layer));
  // Looks the row up by the item's address, the link that survives when rows move. Using the old
  // index would select a different row or none.
  const int row = dialog_.FindMergeItemRow(&dialog_.MergeItems()[static_cast<std::size_t>(mtextItem)]);
  ASSERT_GE(row, 0);
  ASSERT_LT(row, mtextItem) << "the rows moved up";
  SelectMergeRow(row);
  Click(CDcResultDlg::kCopyTwoToOne);
  EXPECT_TRUE(dialog_.MergeItems()[static_cast<std::size_t>(mtextItem)].fixed) << "the copy took the row's own item";
  EXPECT_EQ(merge.GetItemText(row, 3), L"\u2022");
}

TEST_F(ResultDialog, SaveAsAsksBeforeClearingTheHistoryAndWritesTheDrawing) {
  Open();
  SelectMergeRow(MergeRow(L"DCENTDATA", twoHandles_.mtext));
  Click(CDcResultDlg::kCopyTwoToOne);
  ASSERT_EQ(dialog_.MergeHistory().GroupCount(), 1u);
  const auto saved = dir_ / "one-merged.dxf";
  // The answer No has to stop the command before it asks for a file name, so the script has no
  // step for a file dialog.
  Answering({"msgbox no \"Saving file will clear undo history.\""}, [&] {
    dialog_.SendMessage(WM_COMMAND, CDcResultDlg::kSaveFileOneAs, 0);
  });
  EXPECT_EQ(dialog_.MergeHistory().GroupCount(), 1u) << "No keeps the history";
  EXPECT_FALSE(std::filesystem::exists(saved));

  // The question comes before the file name, and the steps follow that order. After a successful
  // save the history is empty and the path box shows the new name.
  Answering({"msgbox yes", "file \"" + saved.string() + "\""}, [&] {
    dialog_.SendMessage(WM_COMMAND, CDcResultDlg::kSaveFileOneAs, 0);
  });
  EXPECT_EQ(dialog_.MergeHistory().GroupCount(), 0u);
  EXPECT_EQ(Text(CDcResultDlg::kEditOne), saved.wstring());
  const nwtest::RunResult audit = nwtest::dxfAudit(saved);
  EXPECT_EQ(audit.exitCode, 0) << audit.out;
}

TEST_F(ResultDialog, ZoomStepsStayWithinTheRangeAndMoveBothSliders) {
  Open();
  ASSERT_EQ(dialog_.Highlighter().zoomFactor, 2.0);
  EXPECT_EQ(Get<CSliderCtrl>(CDcResultDlg::kMergeSlider).GetPos(), 44);
  // Five steps take the factor from 2.0 to about 0.3833, some 0.3233 a step. Another of that size
  // would give 0.06, so the sixth ends on the lower limit 0.3, which is slider position 100.
  for (int step = 0; step < 5; ++step) Click(CDcResultDlg::kMergeZoomIn);
  EXPECT_NEAR(dialog_.Highlighter().zoomFactor, 0.3833333333333337, 1e-12);
  // Uses the button of the other page on purpose: both pages work on the same factor, and both
  // sliders have to follow it.
  Click(CDcResultDlg::kLayoutsZoomIn);
  EXPECT_EQ(dialog_.Highlighter().zoomFactor, 0.3) << "clamped";
  EXPECT_EQ(Get<CSliderCtrl>(CDcResultDlg::kLayoutsSlider).GetPos(), 100);
  EXPECT_EQ(Get<CSliderCtrl>(CDcResultDlg::kMergeSlider).GetPos(), 100);
}

TEST_F(ResultDialog, GroupViewNeedsACommonLayout) {
  Open();
  Get<CComboBox>(CDcResultDlg::kLayoutCategory).userSelect({nw::ui::ItemRef::byIndex(2)});
  Answering({"msgbox ok \"This option is available only for layouts common to both drawings.\""},
            [&] { dialog_.SendMessage(kLinkClickedMessage, CDcResultDlg::kGroupView, 0); });
}

TEST_F(ResultDialog, GroupViewDrawsTheChosenKindsInTheirColours) {
  Open();
  Get<CComboBox>(CDcResultDlg::kLayoutCategory).userSelect({nw::ui::ItemRef::byIndex(0)});
  // The colour settings are shared by the whole program, so they are put back to their defaults;
  // otherwise choices left by another test could change the colours counted below.
  GetDcColorSettings() = DcColorSettings{};
  Answering({"window 5240", "uncheck 5244", "click IDOK"},
            [&] { dialog_.SendMessage(kLinkClickedMessage, CDcResultDlg::kGroupView, 0); });
  // The two compared drawings and a new one for the view. The new one has become current, which is
  // how it is reached here.
  ASSERT_EQ(acDocManager->documentCount(), 3);
  AcDbDatabase* view = acDocManager->curDocument()->database();
  ASSERT_NE(view, one_);
  ASSERT_NE(view, two_);
  // Counts elements by class and colour, with keys such as "AcDbCircle 0,128,0". A key that was
  // never counted reads as 0, so a missing element fails the checks below with a plain number.
  std::map<std::wstring, int> colours;
  AcDbBlockTableRecord* model = nullptr;
  ASSERT_EQ(acdbOpenObject(model, view->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  std::unique_ptr<AcDbBlockTableRecordIterator> walk;
  AcDbBlockTableRecordIterator* raw = nullptr;
  ASSERT_EQ(model->newIterator(raw), Acad::eOk);
  // newIterator leaves the iterator to the caller, so the pointer takes it over and deletes it
  // even if a check ends the test early.
  walk.reset(raw);
  for (; !walk->done(); walk->step()) {
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(walk->getEntity(entity, AcDb::kForRead), Acad::eOk);
    const AcCmColor colour = entity->color();
    colours[std::wstring(entity->isA()->name()) + L" " + std::to_wstring(colour.red()) + L"," +
            std::to_wstring(colour.green()) + L"," + std::to_wstring(colour.blue())]++;
    entity->close();
  }
  model->close();
  EXPECT_EQ(colours[L"AcDbMText 0,0,255"], 1) << "drawing two's own element in blue";
  EXPECT_EQ(colours[L"AcDbCircle 0,128,0"], 1) << "the differing circle";
  EXPECT_EQ(colours[L"AcDbLine 255,0,0"], 1) << "drawing one's own line in red";
  int identical = 0;
  for (const auto& [key, count] : colours)
    if (key.find(L"0,255,0") != std::wstring::npos) identical += count;
  EXPECT_EQ(identical, 0) << "identical elements were not asked for";
}

TEST_F(ResultDialog, SlidersAndFlashBoxesFollowEachOther) {
  Open();
  auto& layouts = Get<CSliderCtrl>(CDcResultDlg::kLayoutsSlider);
  layouts.SetPos(75);
  // SetPos moves the slider without telling the dialog, so the scroll message is sent by hand. Its
  // last parameter carries the slider's handle, as in a real one. Position 75 stands for the
  // factor 0.65.
  dialog_.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 75), reinterpret_cast<LPARAM>(layouts.GetSafeHwnd()));
  EXPECT_NEAR(dialog_.Highlighter().zoomFactor, 0.65, 1e-12);
  EXPECT_EQ(Get<CSliderCtrl>(CDcResultDlg::kMergeSlider).GetPos(), 75);

  ASSERT_TRUE(dialog_.Flash());
  // CheckDlgButton changes the box without a notification and Click sends a notification without
  // changing the box, so the two together make up a user's click.
  dialog_.CheckDlgButton(CDcResultDlg::kMergeFlash, BST_UNCHECKED);
  Click(CDcResultDlg::kMergeFlash);
  EXPECT_FALSE(dialog_.Flash());
  EXPECT_EQ(dialog_.IsDlgButtonChecked(CDcResultDlg::kLayoutsFlash), static_cast<UINT>(BST_UNCHECKED));
}

TEST_F(ResultDialog, RescanStartsAgainFromANewEngine) {
  Open();
  SelectMergeRow(MergeRow(L"DCENTDATA", twoHandles_.mtext));
  Click(CDcResultDlg::kCopyTwoToOne);
  ASSERT_EQ(Text(CDcResultDlg::kTotalFixed), L"TOTAL FIXED : 1");
  // Kept only to compare addresses; the engine behind it must not be used once the rescan has
  // replaced it.
  const DcEngine* before = dialog_.Engine();
  Click(CDcResultDlg::kRescan);
  EXPECT_NE(dialog_.Engine(), before);
  EXPECT_EQ(dialog_.MergeHistory().GroupCount(), 0u);
  EXPECT_EQ(Text(CDcResultDlg::kTotalFixed), L"TOTAL FIXED : 0");
  EXPECT_EQ(Get<CListCtrl>(CDcResultDlg::kMergeList).GetItemCount(), static_cast<int>(dialog_.MergeItems().size()));
  // A merged difference must not come back as a new one: the row is gone because the compare now
  // finds the MText on both sides, not because it was marked as fixed.
  for (const DcMergeItem& item : dialog_.MergeItems())
    EXPECT_NE(item.handleTwo, twoHandles_.mtext) << "the copied MText is in both drawings now";
}

TEST_F(ResultDialog, SavingWithoutHistoryAsksNothingAndACancelledNameChangesNothing) {
  Open();
  // No merge has been made, so there is no history to lose and the file dialog is the only window
  // in the script. Cancelling it must leave both the box and the engine's file name alone.
  Answering({"file cancel"}, [&] { dialog_.SendMessage(WM_COMMAND, CDcResultDlg::kSaveFileTwoAs, 0); });
  EXPECT_EQ(Text(CDcResultDlg::kEditTwo), std::wstring(pathTwo_.GetString()));
  EXPECT_EQ(dialog_.Engine()->drawingTwo.fileName, pathTwo_);
  // Closes the drawing while the dialog stays open; saving then has to report this instead of
  // using a document that is gone.
  acDocManager->closeDocument(acDocManager->document(one_));
  Answering({"msgbox ok \"Document is closed!!!\""}, [&] { dialog_.SendMessage(WM_COMMAND, CDcResultDlg::kSaveFileOne, 0); });
}

TEST(DrawingWindowLayout, HalvesTheFreeWidthAndTakesTwoThirdsOfTheHeight) {
  // The dialog is 301 wide and 500 high in an area 1001 by 781. That leaves 1001 - 301 = 700
  // beside it, and the drawings start at 10 + 301 = 311. In height 781 - 500 = 281 is left, a
  // third of which, 93, goes above the dialog.
  const DcWindowLayout layout = DcComputeWindowLayout(301, 500, RECT{10, 20, 1011, 801});
  EXPECT_EQ(layout.freeWidth, 700);
  EXPECT_EQ(layout.halfWidth, 350);
  EXPECT_EQ(layout.left, 311);
  EXPECT_EQ(layout.height, 520) << "781 * 2 / 3, truncated";
  EXPECT_EQ(layout.dialogX, 10);
  EXPECT_EQ(layout.dialogY, 113) << "20 + 281 / 3, truncated";
}

TEST_F(ResultDialog, DisposeGivesTheSameLayoutEachTime) {
  Open();
  RECT before;
  dialog_.GetWindowRect(&before);
  // The first call may move the dialog, so its position is compared between the two calls and only
  // its size with the state before. A position worked out from the dialog's last place would drift
  // with each call.
  dialog_.OpenDrawings();
  RECT first;
  dialog_.GetWindowRect(&first);
  dialog_.OpenDrawings();
  RECT second;
  dialog_.GetWindowRect(&second);
  EXPECT_EQ(first.right - first.left, before.right - before.left) << "the dialog keeps its size";
  EXPECT_EQ(first.bottom - first.top, before.bottom - before.top);
  EXPECT_EQ(first.left, second.left);
  EXPECT_EQ(first.top, second.top);
}

TEST_F(ResultDialog, TheCompareCommandsPresentationOpensTheDialogOnItsEngine) {
  auto engine = std::make_unique<DcEngine>();
  ASSERT_TRUE(engine->Run(pathOne_, pathTwo_));
  // Taken before the engine is moved, since the unique_ptr is empty afterwards. It serves only to
  // compare addresses.
  const DcEngine* shown = engine.get();
  ASSERT_TRUE(nw::compare::DcPresentResult(std::move(engine), pathOne_, pathTwo_));
  CDcResultDlg* presented = DcCurrentResultDlg();
  ASSERT_NE(presented, nullptr);
  EXPECT_EQ(presented->Engine(), shown) << "the dialog owns the engine";
  EXPECT_TRUE(presented->IsWindowVisible());
  // Sent directly, so that the boxes are filled by the time their text is read.
  presented->SendMessage(CDcResultDlg::kFillMessage);
  std::wstring path;
  presented->GetDlgItemText(CDcResultDlg::kEditTwo, path);
  EXPECT_EQ(path, std::wstring(pathTwo_.GetString()));
  // Unlike Cancel, closing the window really ends the dialog. The current dialog is then null, and
  // presented is not used again.
  presented->SendMessage(WM_CLOSE);
  EXPECT_EQ(DcCurrentResultDlg(), nullptr);
}

}  // namespace
