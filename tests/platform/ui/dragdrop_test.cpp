// Dragging a tree item onto another window: the step, the tree's TVN_BEGINDRAG and the calls
// the drop target of the window let go over receives from DoDragDrop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/afxole.h"
#include "platform/ui/messageloop.h"
#include "platform/ui/scripteddriver.h"
#include "platform/ui/static.h"
#include "platform/ui/steps.h"
#include "platform/ui/treectrl.h"

namespace {

// Plays scripted drags from one tree onto another control and checks which calls the drop target
// receives and which effect the source gets back. Drive installs a script and runs the idle loop;
// a drag step makes the source tree send TVN_BEGINDRAG to Host, whose handler calls DoDragDrop,
// and that in turn calls the RecordingTarget registered for the window under the drop point. Both
// sides keep what they saw in members, which the tests compare once Drive has returned. The
// fixture builds the same window and trees for each test that uses it.
constexpr int kSource = 100, kTarget = 101, kLabel = 102;

// Records what a drag over its window does and offers `offered`.
class RecordingTarget : public COleDropTarget {
 public:
  DROPEFFECT OnDragEnter(CWnd* window, COleDataObject*, DWORD keys, CPoint point) override {
    return record(L"enter", window, keys, point);
  }
  DROPEFFECT OnDragOver(CWnd* window, COleDataObject*, DWORD keys, CPoint point) override {
    return record(L"over", window, keys, point);
  }
  void OnDragLeave(CWnd* window) override { calls.push_back(L"leave"); }
  // Leaves `over` and `keyState` as the last enter or over call set them, so after a drop they
  // still describe the drag just before it.
  BOOL OnDrop(CWnd* window, COleDataObject*, DROPEFFECT effect, CPoint point) override {
    calls.push_back(L"drop");
    dropped = effect;
    at = point;
    return TRUE;
  }
  // Shared by enter and over. The values are overwritten on each call, while `calls` keeps the
  // order; the returned effect is what the target is willing to do.
  DROPEFFECT record(const wchar_t* call, CWnd* window, DWORD keys, CPoint point) {
    calls.push_back(call);
    over = window;
    keyState = keys;
    at = point;
    return offered;
  }
  DROPEFFECT offered = DROPEFFECT_MOVE;
  std::vector<std::wstring> calls;
  CWnd* over = nullptr;
  DWORD keyState = 0;
  CPoint at;
  DROPEFFECT dropped = DROPEFFECT_NONE;
};

// The trees' window: a drag begun in the source tree runs DoDragDrop.
class Host : public CWnd {
 public:
  // This number is what the "window 7001" step names.
  UINT templateId() const override { return 7001; }
  // Other notifications are answered FALSE and left to their normal handling. DoDragDrop returns
  // only when the drag is over, so `effect` is final when this handler ends.
  BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override {
    const auto* info = reinterpret_cast<const NMTREEVIEW*>(lParam);
    if (info->hdr.code != TVN_BEGINDRAG) return FALSE;
    dragged = info->itemNew.hItem;
    COleDataSource source;
    effect = source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
    *result = 0;
    return TRUE;
  }
  HTREEITEM dragged = nullptr;
  // Starts as an effect the source never allows, so a later DROPEFFECT_NONE proves that DoDragDrop
  // really ran.
  DROPEFFECT effect = DROPEFFECT_LINK;
};

class DragDropTest : public ::testing::Test {
 protected:
  // Only Doors is expanded, so the target tree shows three rows: Doors (0), Door (1) and Windows
  // (2). Wall and Sash sit in collapsed branches, which the tests for hidden items rely on.
  void SetUp() override {
    ASSERT_TRUE(host_.Create(L"Window", L"Host", WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 400}, nullptr, 0));
    ASSERT_TRUE(source_.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 150, 200}, &host_, kSource));
    ASSERT_TRUE(target_.Create(WS_CHILD | WS_VISIBLE, RECT{200, 0, 350, 200}, &host_, kTarget));
    ASSERT_TRUE(label_.Create(L"", WS_CHILD | WS_VISIBLE, RECT{0, 250, 100, 290}, &host_, kLabel));
    walls_ = source_.InsertItem(L"Walls");
    source_.InsertItem(L"Wall", walls_);
    doors_ = target_.InsertItem(L"Doors");
    door_ = target_.InsertItem(L"Door", doors_);
    target_.Expand(doors_, TVE_EXPAND);
    windows_ = target_.InsertItem(L"Windows");
    target_.InsertItem(L"Sash", windows_);
    ASSERT_TRUE(drop_.Register(&target_));
  }
  void TearDown() override { host_.DestroyWindow(); }

  // There is no modal loop here, so the idle loop is what plays the steps. If a step throws, the
  // driver is uninstalled as the exception passes and finish() is skipped.
  void Drive(std::initializer_list<std::string> steps) {
    nw::ui::ScriptedDriver driver(steps);
    nw::ui::ScopedUiDriver installed(driver);
    nw::ui::runIdleUntilQuiet();
    driver.finish();
  }

  Host host_;
  CTreeCtrl source_, target_;
  CStatic label_;
  RecordingTarget drop_;
  HTREEITEM walls_ = nullptr, doors_ = nullptr, door_ = nullptr, windows_ = nullptr;
};

TEST(DragStepTest, ParsesTheDropEndAndRejectsIncompleteDrags) {
  // A source item can be a path that mixes text and row numbers: "Walls" 0 is the first child of
  // Walls. The end of the drag may name items or, as in "onto 102", only a control.
  const nw::ui::Step step = nw::ui::parseStep("drag 100 \"Walls\" 0 onto 101 \"Doors\" +ctrl", "x");
  EXPECT_EQ(step.kind, nw::ui::StepKind::Drag);
  EXPECT_EQ(step.control, 100);
  ASSERT_EQ(step.items.size(), 2u);
  EXPECT_EQ(*step.items[1].index, 0);
  EXPECT_EQ(step.dropControl, 101);
  ASSERT_EQ(step.dropItems.size(), 1u);
  EXPECT_EQ(step.dropItems[0].text, L"Doors");
  EXPECT_TRUE(step.modifiers.control);
  EXPECT_TRUE(nw::ui::parseStep("drag 100 1 onto 102", "x").dropItems.empty());

  // In order: no item to drag, no drop end, a wrong word for "onto", and "onto" without a control.
  for (const char* bad : {"drag 100 onto 101", "drag 100 \"Walls\"", "drag 100 \"Walls\" to 101", "drag 100 1 onto"})
    EXPECT_THROW(nw::ui::parseStep(bad, "x"), nw::ui::StepSyntaxError) << bad;
}

TEST_F(DragDropTest, RowsStandOneUnderAnotherForHitTests) {
  RECT row;
  ASSERT_TRUE(target_.GetItemRect(windows_, &row, FALSE));
  EXPECT_EQ(row.top, 2 * CTreeCtrl::kRowHeight) << "Doors, Door, then Windows";
  EXPECT_FALSE(source_.GetItemRect(source_.GetChildItem(walls_), &row, FALSE)) << "inside a collapsed branch";
  UINT flags = 0;
  // A point three pixels into the second row finds Door. The check further down uses three full
  // rows plus one pixel, just below the last row, and finds nothing.
  EXPECT_EQ(target_.HitTest(CPoint(10, CTreeCtrl::kRowHeight + 3), &flags), door_);
  EXPECT_EQ(flags, TVHT_ONITEM);
  EXPECT_EQ(target_.HitTest(CPoint(10, 3 * CTreeCtrl::kRowHeight + 1), &flags), nullptr);
  EXPECT_EQ(flags, TVHT_NOWHERE);
}

TEST_F(DragDropTest, ADragOntoATreeItemIsDroppedWithTheTargetsEffect) {
  drop_.offered = DROPEFFECT_COPY;
  Drive({"window 7001", "drag 100 \"Walls\" onto 101 \"Doors\" \"Door\" +ctrl"});
  EXPECT_EQ(host_.dragged, walls_);
  EXPECT_EQ(source_.GetSelectedItem(), nullptr) << "dragging does not move the caret";
  EXPECT_EQ(drop_.calls, (std::vector<std::wstring>{L"enter", L"over", L"drop"}));
  EXPECT_EQ(drop_.over, &target_);
  EXPECT_EQ(target_.HitTest(drop_.at), door_) << "let go over the named item";
  EXPECT_EQ(drop_.keyState, MK_LBUTTON | MK_CONTROL);
  EXPECT_EQ(drop_.dropped, DROPEFFECT_COPY);
  EXPECT_EQ(host_.effect, DROPEFFECT_COPY);
}

TEST_F(DragDropTest, ARowBelowTheClientAreaIsScrolledIntoViewBeforeTheDrop) {
  // At two rows high the tree shows Doors and Door, so Windows, the third row, has to be scrolled
  // up before the drop. The last part makes the tree half a row high, where no scrolling can help
  // and the step must fail.
  target_.MoveWindow(200, 0, 150, 2 * CTreeCtrl::kRowHeight);
  Drive({"window 7001", "drag 100 \"Walls\" onto 101 \"Windows\""});
  EXPECT_EQ(target_.HitTest(drop_.at), windows_);
  RECT row;
  ASSERT_TRUE(target_.GetItemRect(doors_, &row, FALSE));
  EXPECT_LT(row.top, 0) << "the first row went up out of view";

  target_.MoveWindow(200, 0, 150, CTreeCtrl::kRowHeight / 2);
  EXPECT_THROW(Drive({"window 7001", "drag 100 \"Walls\" onto 101 \"Doors\""}), nw::ui::UnexpectedUi)
      << "a tree lower than a row shows none";
}

TEST_F(DragDropTest, NothingIsDroppedWithoutAnAllowedEffectOrATarget) {
  // The source allows copy and move only, so the target's link offer leaves no common effect and
  // the drag ends with a leave instead of a drop.
  drop_.offered = DROPEFFECT_LINK;  // not among the source's effects
  Drive({"window 7001", "drag 100 \"Walls\" onto 101 \"Windows\""});
  EXPECT_EQ(drop_.calls, (std::vector<std::wstring>{L"enter", L"over", L"leave"}));
  EXPECT_EQ(host_.effect, DROPEFFECT_NONE);

  drop_.calls.clear();
  // Reset so that the NONE expected below must come from the second drag and not from the first.
  host_.effect = DROPEFFECT_LINK;
  Drive({"window 7001", "drag 100 \"Walls\" onto 102"});
  EXPECT_TRUE(drop_.calls.empty());
  EXPECT_EQ(host_.effect, DROPEFFECT_NONE) << "no target is registered for the label";

  COleDataSource idle;
  EXPECT_EQ(idle.DoDragDrop(), DROPEFFECT_NONE) << "no gesture runs";

  host_.dragged = nullptr;
  source_.ModifyStyle(0, TVS_DISABLEDRAGDROP);
  Drive({"window 7001", "drag 100 \"Walls\" onto 101 \"Doors\""});
  EXPECT_EQ(host_.dragged, nullptr) << "TVS_DISABLEDRAGDROP: no TVN_BEGINDRAG";
}

// All three steps fail before any drag begins, so neither the target nor the host has recorded
// anything at the end.
TEST_F(DragDropTest, HiddenItemsCannotBeDraggedOrDroppedOn) {
  EXPECT_THROW(Drive({"window 7001", "drag 100 \"Walls\" \"Wall\" onto 101 \"Doors\""}), nw::ui::UnexpectedUi);
  EXPECT_THROW(Drive({"window 7001", "drag 100 \"Walls\" onto 101 \"Windows\" \"Sash\""}), nw::ui::UnexpectedUi);
  EXPECT_THROW(Drive({"window 7001", "drag 102 0 onto 101 \"Doors\""}), nw::ui::UnexpectedUi) << "a label has no items";
  EXPECT_TRUE(drop_.calls.empty());
  EXPECT_EQ(host_.dragged, nullptr);
}

// The pairing is one to one: a window takes one target and a target serves one window, though
// registering the same pair again succeeds. Destroying a target frees its window, which is why
// `other` can take the label after `scoped` has gone and then receives the drop.
TEST_F(DragDropTest, ATargetIsRegisteredForOneWindowAndRevokedWithItsObject) {
  RecordingTarget other;
  EXPECT_FALSE(other.Register(&target_)) << "the tree has a target";
  EXPECT_TRUE(drop_.Register(&target_)) << "the same pair again";
  EXPECT_FALSE(drop_.Register(&label_)) << "the target serves one window";
  {
    RecordingTarget scoped;
    ASSERT_TRUE(scoped.Register(&label_));
  }
  EXPECT_TRUE(other.Register(&label_)) << "the destroyed target gave the label up";
  Drive({"window 7001", "drag 100 \"Walls\" onto 102"});
  EXPECT_EQ(other.calls, (std::vector<std::wstring>{L"enter", L"over", L"drop"}));
}

}  // namespace
