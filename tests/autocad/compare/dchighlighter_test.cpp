// Showing compared elements in both drawings: the zoom of a one-sided element pair, blinking
// highlights that never touch a drawing's undo history, layout switches and the two drawings
// kept on one view.
#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <vector>

#include "autocad/reports/dcdocumentview.h"
#include "autocad/reports/dchighlighter.h"
#include "autocad/compare/dcclone.h"
#include "platform/cad/aced.h"
#include "platform/cad/dbundo.h"
#include "tests/autocad/compare/mergefixture.h"

namespace {

// The documents current when a ZOOM command started, in order.
class ZoomRecorder : public AcEditorReactor {
 public:
  // The editor keeps only a pointer to the reactor, so it is registered exactly as long as the
  // object lives. Copying is ruled out because a copy would never have been registered.
  ZoomRecorder() { acedEditor->addReactor(this); }
  ~ZoomRecorder() override { acedEditor->removeReactor(this); }
  ZoomRecorder(const ZoomRecorder&) = delete;
  ZoomRecorder& operator=(const ZoomRecorder&) = delete;
  void commandWillStart(const ACHAR* globalName) override {
    // The document is taken as the command starts, while the one being zoomed is still current.
    if (std::wstring_view(globalName) == L"ZOOM") documents.push_back(acDocManager->curDocument());
  }
  std::vector<AcApDocument*> documents;
};

class Highlighting : public mergefixture::MergeDrawings {
 protected:
  // The base class prepares the drawings first, then the highlighter is pointed at the engine. The
  // factor of 2 holds for each test that does not set its own.
  void SetUp() override {
    MergeDrawings::SetUp();
    highlighter_.engine = &engine_;
    highlighter_.zoomFactor = 2;
  }
  void TearDown() override {
    // Clear comes before the base class tears down, because it turns highlights off in elements of
    // the fixture's drawings.
    highlighter_.Clear();
    MergeDrawings::TearDown();
  }

  // The documents zoomed by the action, in order.
  std::vector<AcApDocument*> ZoomsOf(const std::function<void()>& action) {
    // The recorder lives just for this call, so zooms made before or after the action are not
    // counted.
    const ZoomRecorder recorder;
    action();
    return recorder.documents;
  }

  // The element is closed again before returning, since one left open would block later opens for
  // write. An element that cannot be opened also gives false.
  bool IsHighlighted(AcDbDatabase* database, const CString& handle) {
    AcDbEntity* entity = Open(database, handle);
    if (!entity) return false;
    const bool highlighted = entity->nwIsHighlighted();
    entity->close();
    return highlighted;
  }

  AcApDocument* DocumentOf(AcDbDatabase* database) { return acDocManager->document(database); }

  ElementHighlighter highlighter_;
};

TEST_F(Highlighting, AnElementInOneDrawingOnlyShowsTheSameWindowInTheOther) {
  // The MText is only in drawing two: drawing two zooms to it, drawing one to the same window.
  EXPECT_EQ(ZoomsOf([&] { highlighter_.ShowElementPair(L"Model", L"", twoHandles_.mtext, true); }),
            (std::vector<AcApDocument*>{DocumentOf(two_), DocumentOf(one_)}));
  // Handle one is empty, so there is nothing to flash in drawing one, although that drawing was
  // zoomed as well.
  ASSERT_EQ(highlighter_.entries.size(), 1u) << "only the element that exists is listed";
  EXPECT_EQ(highlighter_.entries[0].fileName, pathTwo_);
  EXPECT_EQ(highlighter_.layout, L"Model");

  // The note is only in drawing one: drawing two is zoomed to its window.
  EXPECT_EQ(ZoomsOf([&] { highlighter_.ShowElementPair(L"Model", oneHandles_.note, L"", false); }),
            (std::vector<AcApDocument*>{DocumentOf(one_), DocumentOf(two_)}));
  EXPECT_TRUE(highlighter_.entries.empty()) << "without flashing nothing is listed";

  // An element drawing two no longer has: drawing one is not zoomed to an empty window.
  ASSERT_TRUE(DcEraseElement(two_, twoHandles_.mtext));
  EXPECT_TRUE(ZoomsOf([&] { highlighter_.ShowElementPair(L"Model", L"", twoHandles_.mtext, false); }).empty());

  DcZoomWindow window;
  // With factor 1 the expected corners do not include the widening by 2 that SetUp asks for.
  highlighter_.zoomFactor = 1;
  EXPECT_EQ(highlighter_.ZoomToElement(pathOne_, L"Model", oneHandles_.circle, window), 1);
  EXPECT_DOUBLE_EQ(window.first.x, 18);
  EXPECT_DOUBLE_EQ(window.second.y, 22);
  // The folder's path is a real path but no open drawing has it, so the result is 0 and not the 1
  // given for the circle.
  EXPECT_EQ(highlighter_.ZoomToElement(dir_.path().wstring().c_str(), L"Model", oneHandles_.circle, window), 0)
      << "a drawing that is not open";
}

TEST_F(Highlighting, BlinkingLeavesTheDrawingsAndTheirUndoHistoryAlone) {
  // Undo position and drawing contents are taken before anything is shown, so the zooming is
  // covered by the later comparison as well as the blinking.
  const std::size_t journal = two_->nwUndo().position();
  const std::string before = mergefixture::DxfWithoutCounter(two_);
  highlighter_.ShowElementPair(L"Model", oneHandles_.circle, twoHandles_.circle, true);
  ASSERT_EQ(highlighter_.entries.size(), 2u);

  highlighter_.ToggleAll();
  EXPECT_TRUE(IsHighlighted(one_, oneHandles_.circle));
  EXPECT_TRUE(IsHighlighted(two_, twoHandles_.circle));
  highlighter_.ToggleAll();
  EXPECT_FALSE(IsHighlighted(two_, twoHandles_.circle));
  // The third toggle leaves the highlights on. The two checks that follow are therefore made on a
  // highlighted drawing, and Clear has something to turn off.
  highlighter_.ToggleAll();
  EXPECT_EQ(two_->nwUndo().position(), journal);
  EXPECT_EQ(mergefixture::DxfWithoutCounter(two_), before);

  highlighter_.Clear();
  EXPECT_TRUE(highlighter_.entries.empty());
  EXPECT_FALSE(IsHighlighted(one_, oneHandles_.circle)) << "clearing unhighlights what was highlighted";
  EXPECT_FALSE(IsHighlighted(two_, twoHandles_.circle));
}

TEST_F(Highlighting, AVanishedElementOrAClosedDrawingIsToggledSafely) {
  highlighter_.Add(pathTwo_, twoHandles_.mtext);
  highlighter_.Add(L"/nowhere/closed.dxf", twoHandles_.mtext);
  ASSERT_TRUE(DcEraseElement(two_, twoHandles_.mtext));
  // The two failures are told apart by the result: 1 when the drawing is open but the element is
  // erased, 0 when the drawing itself is not open.
  EXPECT_EQ(highlighter_.Toggle(highlighter_.entries[0]), 1);
  EXPECT_FALSE(highlighter_.entries[0].highlighted) << "the flag is left as it was";
  EXPECT_EQ(highlighter_.Toggle(highlighter_.entries[1]), 0);
  // Clear must also get through entries whose element or drawing is gone, and still empty the
  // list.
  highlighter_.Clear();
  EXPECT_TRUE(highlighter_.entries.empty());
}

TEST_F(Highlighting, LayoutSwitchesUnlockTheDocumentEitherWay) {
  AcApDocument* document = DocumentOf(one_);
  acDocManager->setCurDocument(document);
  // The lock mode is compared with its value before the switches, after a failed one as well as a
  // successful one, so a lock kept on either path shows up.
  const AcAp::DocLockMode unlocked = document->myLockMode();
  EXPECT_FALSE(DcSwitchLayout(L"No such layout"));
  EXPECT_EQ(document->myLockMode(), unlocked);
  EXPECT_TRUE(DcSwitchLayout(L"sheet")) << "layout names are matched without case";
  EXPECT_EQ(document->myLockMode(), unlocked);
  EXPECT_FALSE(AcadGfxIsModelSpaceCurrent(one_));
  EXPECT_EQ(acdbGetLayoutManager()->getActiveLayoutName(one_), L"Sheet");

  // Drawing two is made current so that the switch in drawing one has to change documents and then
  // change back.
  acDocManager->setCurDocument(DocumentOf(two_));
  EXPECT_TRUE(DcSwitchLayoutInDocument(pathOne_, L"Model"));
  EXPECT_TRUE(AcadGfxIsModelSpaceCurrent(one_));
  EXPECT_EQ(acDocManager->curDocument(), DocumentOf(two_)) << "the current document comes back";
  EXPECT_FALSE(DcSwitchLayoutInDocument(L"/nowhere/closed.dxf", L"Model"));
}

TEST_F(Highlighting, DrawingTwoTakesDrawingOnesView) {
  const DcDocumentView view{12.5, 7.25, 0, 40, 60};
  ASSERT_TRUE(DcSetDocumentView(pathOne_, &view));
  DcDocumentView read;
  ASSERT_TRUE(DcGetDocumentView(pathOne_, &read));
  EXPECT_DOUBLE_EQ(read.centerX, 12.5);
  EXPECT_DOUBLE_EQ(read.centerY, 7.25);
  EXPECT_DOUBLE_EQ(read.height, 40);
  EXPECT_DOUBLE_EQ(read.width, 60);
  // Without a place to write the view to, the call fails even though the drawing is open.
  EXPECT_FALSE(DcGetDocumentView(pathOne_, nullptr));
  EXPECT_FALSE(DcSetDocumentView(L"/nowhere/closed.dxf", &view));

  DcSynchroniseViews(pathOne_, pathTwo_, L"Model");
  DcDocumentView two;
  ASSERT_TRUE(DcGetDocumentView(pathTwo_, &two));
  EXPECT_DOUBLE_EQ(two.centerX, 12.5);
  EXPECT_DOUBLE_EQ(two.height, 40);
  EXPECT_DOUBLE_EQ(two.width, 60);

  // A layout drawing two lacks: drawing two keeps its view.
  const DcDocumentView other{1, 1, 0, 5, 5};
  // A small view of 5 by 5 is set first. Had the second call copied drawing one's view, the width
  // would be 60 again.
  ASSERT_TRUE(DcSetDocumentView(pathTwo_, &other));
  DcSynchroniseViews(pathOne_, pathTwo_, L"Sheet");
  ASSERT_TRUE(DcGetDocumentView(pathTwo_, &two));
  EXPECT_DOUBLE_EQ(two.width, 5);
}

}  // namespace
