// Merging two compared drawings: copying elements, layers and layouts both ways with what they
// use, undoing every action back to byte-identical drawings and compare data, failures that
// leave both drawings as they were, and the undo group counter.
#include <gtest/gtest.h>

#include <functional>

#include "autocad/common/acadgfxstyles.h"
#include "autocad/compare/dcclone.h"
#include "autocad/compare/dcmergehistory.h"
#include "autocad/compare/dcundosteps.h"
#include "platform/cad/acedads.h"
#include "platform/ui/scripteddriver.h"
#include "tests/autocad/compare/mergefixture.h"
#include "tests/support/checkscripts.h"

namespace {

using mergefixture::DxfWithoutCounter;

// A merge-list row of drawing one; without an element handle it stands for a name both have.
DcMergeItem MakeItem(const wchar_t* kind, const wchar_t* name, const wchar_t* layout, const CString& handleOne) {
  DcMergeItem item;
  item.kind = kind;
  item.name = name;
  item.inOne = true;
  // A row without a handle counts as present in both drawings, one with a handle as present in
  // drawing one alone. So the row for Layout1, made with an empty handle, gets inTwo true, and the
  // row for a line on Sheet gets inTwo false. handleTwo keeps its default.
  item.inTwo = handleOne.IsEmpty();
  item.layout = layout;
  item.handleOne = handleOne;
  return item;
}

// Joins a merge history to the fixture's engine and drawings. The history gets plain addresses of
// engine_ and highlighter_, so both must stay alive as long as it is used.
class Merge : public mergefixture::MergeDrawings {
 protected:
  void SetUp() override {
    MergeDrawings::SetUp();
    highlighter_.engine = &engine_;
    history_.SetEngine(&engine_);
    history_.SetHighlighter(&highlighter_);
  }
  void TearDown() override {
    // Both members are destroyed only after TearDown has returned, so they are emptied here, ahead
    // of the base class's own tear-down. The history goes first, in the reverse order of the
    // set-up.
    history_.Clear();
    highlighter_.Clear();
    MergeDrawings::TearDown();
  }

  // The handle of the element the record at that position added.
  CString AddedHandle(std::size_t index) const {
    // The cast is unchecked, so the index must belong to an element's record, not a layer's or a
    // layout's. A plain copy adds one record. A replacement adds two, with the removal first, so
    // its copy is found one position later. An index past the end throws; a record without a new
    // payload gives an empty handle.
    const auto* added = static_cast<const DcEntData*>(history_.Records().at(index)->NewPayload());
    return added ? added->handle : CString();
  }

  // Closes the element before returning, since one left open would block a later attempt to open
  // it for writing. A handle that can't be opened gives "(missing)", which then shows up in the
  // failed comparison.
  std::string LayerName(AcDbDatabase* database, const CString& handle) {
    AcDbEntity* entity = Open(database, handle);
    if (!entity) return "(missing)";
    const std::string name = CStringA(entity->layer().c_str()).GetString();
    entity->close();
    return name;
  }

  // Declared before history_ because members are destroyed in reverse order: the history, which
  // holds this object's address, goes first.
  ElementHighlighter highlighter_;
  DcMergeHistory history_;
};

TEST_F(Merge, ElementsAreCopiedBothWaysWithTheirLayersLinetypesStylesAndBlocks) {
  const std::string oneBefore = DxfWithoutCounter(one_);
  // Three steps passed in one call form a single undo group though they add three records. With
  // the later copy in the other direction, the test ends with four records and two groups.
  ASSERT_TRUE(history_.Perform({{Item(L"DCENTDATA", oneHandles_.dashedLine), kDcCopyOneToTwo},
                                {Item(L"DCENTDATA", oneHandles_.note), kDcCopyOneToTwo},
                                {Item(L"DCENTDATA", oneHandles_.door), kDcCopyOneToTwo}}));
  EXPECT_EQ(DxfWithoutCounter(one_), oneBefore) << "copying from a drawing leaves it as it was";
  ASSERT_EQ(history_.Records().size(), 3u);
  for (const auto& record : history_.Records()) {
    EXPECT_EQ(record->change, kDcAdded);
    // A record names the drawing that was changed, not the one copied from.
    EXPECT_EQ(record->fileName, pathTwo_);
  }

  const CString line = AddedHandle(0), note = AddedHandle(1), door = AddedHandle(2);
  AcDbEntity* entity = Open(two_, line);
  ASSERT_NE(entity, nullptr);
  EXPECT_EQ(entity->layer(), L"Walls");
  EXPECT_EQ(entity->linetype(), L"Dashed");
  entity->close();
  // cast gives null both for a null element and for one of another class, so the check below
  // covers a missing copy as well as a copy of the wrong type.
  auto* text = AcDbText::cast(Open(two_, note));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(AcadGfxGetTextStyleNameOfId(text->textStyle()), L"Notes");
  EXPECT_EQ(text->layer(), L"Doors") << "a layer the target lacks comes along";
  text->close();
  auto* reference = AcDbBlockReference::cast(Open(two_, door));
  ASSERT_NE(reference, nullptr);
  AcDbBlockTableRecord* block = nullptr;
  // Following the copy's own id proves that the reference leads to a real definition. The count of
  // its elements then tells a complete block from an empty one that only has the right name.
  ASSERT_EQ(acdbOpenObject(block, reference->blockTableRecord(), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(block->name(), L"Door");
  EXPECT_EQ(block->nwEntityIds().size(), 1u) << "the block's definition comes along";
  block->close();
  reference->close();

  const DcLayoutData& modelTwo = engine_.drawingTwo.layouts.at(L"Model");
  for (const CString& handle : {line, note, door}) EXPECT_NE(modelTwo.Lookup(handle), nullptr) << "compare data follow";

  // Taken afresh here, because the three copies above have already changed drawing two. From now
  // on it is the source and must not change.
  const std::string twoBefore = DxfWithoutCounter(two_);
  ASSERT_TRUE(history_.Perform({{Item(L"DCENTDATA", twoHandles_.mtext), kDcCopyTwoToOne}}));
  EXPECT_EQ(DxfWithoutCounter(two_), twoBefore);
  ASSERT_EQ(history_.Records().size(), 4u);
  // Records of successive calls are kept in one list, so the copy into drawing one is the fourth,
  // at index 3.
  EXPECT_EQ(history_.Records()[3]->fileName, pathOne_);
  EXPECT_EQ(LayerName(one_, AddedHandle(3)), "Extra");
  EXPECT_EQ(history_.GroupCount(), 2u);
  for (DcMergeItem* item : history_.LastGroupItems()) EXPECT_TRUE(item->fixed);
  EXPECT_EQ(highlighter_.entries.size(), 2u) << "the source and, for the last step, the copy are listed";

  const auto savedOne = dir_ / "merged-one.dxf", savedTwo = dir_ / "merged-two.dxf";
  ASSERT_EQ(one_->dxfOut(savedOne.wstring().c_str()), Acad::eOk);
  ASSERT_EQ(two_->dxfOut(savedTwo.wstring().c_str()), Acad::eOk);
  for (const auto& saved : {savedOne, savedTwo}) {
    const nwtest::RunResult audit = nwtest::dxfAudit(saved);
    EXPECT_EQ(audit.exitCode, 0) << audit.out << audit.err;
  }
}

// The circle exists in both drawings with different colours, so copying it means replacing. The
// old circle's record comes before the copy's, and a single undo has to take back both.
TEST_F(Merge, ReplacingAnElementRemovesTheOldOneAndAddsTheCopy) {
  ASSERT_TRUE(history_.Perform({{Item(L"DCENTDATA", oneHandles_.circle), kDcCopyOneToTwo}}));
  ASSERT_EQ(history_.Records().size(), 2u);
  EXPECT_EQ(history_.Records()[0]->change, kDcRemoved);
  EXPECT_EQ(static_cast<const DcEntData*>(history_.Records()[0]->OldPayload())->handle, twoHandles_.circle);
  EXPECT_EQ(history_.Records()[1]->change, kDcAdded);
  const CString copy = AddedHandle(1);
  EXPECT_FALSE(Exists(two_, twoHandles_.circle));
  AcDbEntity* circle = Open(two_, copy);
  ASSERT_NE(circle, nullptr);
  // Colour 1 is that of drawing one's circle; drawing two's had colour 3. The check therefore
  // shows that the element found is the copy and not the old circle.
  EXPECT_EQ(circle->colorIndex(), 1);
  circle->close();

  ASSERT_TRUE(history_.UndoLastGroup());
  // The old circle must return under its old handle, since the merge list and the compare data
  // find elements by handle.
  EXPECT_TRUE(Exists(two_, twoHandles_.circle));
  EXPECT_FALSE(Exists(two_, copy));
  EXPECT_TRUE(history_.Records().empty());
  EXPECT_FALSE(Item(L"DCENTDATA", oneHandles_.circle)->fixed);
}

TEST_F(Merge, UndoingEveryActionRestoresBothDrawingsAndTheirCompareData) {
  const std::string oneBefore = DxfWithoutCounter(one_), twoBefore = DxfWithoutCounter(two_);
  // Copies, not references: the actions below change the engine's own data, and these are what the
  // end state is measured against.
  const DcDrawingData dataOne = engine_.drawingOne, dataTwo = engine_.drawingTwo;

  // The list mixes replacing, copying and deleting elements with layers in both directions and a
  // whole layout, so that undo has to pass through states which later actions built on.
  const std::vector<std::pair<DcMergeItem*, std::uint32_t>> actions{
      {Item(L"DCENTDATA", oneHandles_.circle), kDcCopyOneToTwo},
      {Item(L"LAYER", L"Walls"), kDcCopyOneToTwo},
      {Item(L"LAYER", L"Doors"), kDcCopyOneToTwo},
      {Item(L"LAYER", L"Extra"), kDcCopyTwoToOne},
      {Item(L"DCENTDATA", twoHandles_.mtext), kDcDelete},
      {Item(L"DCENTDATA", oneHandles_.dashedLine), kDcCopyOneToTwo},
      {Item(L"LAYOUT", L"Sheet"), kDcCopyOneToTwo},
  };
  for (const auto& action : actions) {
    // Perform returns true even when a step fails, as the test of failed steps shows. The fixed
    // flag here and the group count below are what prove that an action took effect.
    ASSERT_TRUE(history_.Perform({action}));
    EXPECT_TRUE(action.first->fixed) << CStringA(action.first->name).GetString();
  }
  ASSERT_EQ(history_.GroupCount(), actions.size());
  // Without this check the comparisons at the end would also pass if no action had changed
  // anything.
  EXPECT_NE(DxfWithoutCounter(two_), twoBefore);
  EXPECT_TRUE(engine_.drawingTwo.layers.contains(L"Doors"));

  while (history_.GroupCount() > 0) ASSERT_TRUE(history_.UndoLastGroup()) << history_.GroupCount();

  EXPECT_EQ(DxfWithoutCounter(one_), oneBefore);
  EXPECT_EQ(DxfWithoutCounter(two_), twoBefore);
  EXPECT_TRUE(history_.Records().empty());
  for (const auto& action : actions) EXPECT_FALSE(action.first->fixed);
  // The pairs hold addresses, so the loop reads the engine's present data against the copies taken
  // at the start. Layers are compared by name alone; the colour that the Walls copy overwrote is
  // checked separately after the loop.
  for (const auto& [data, before] : {std::pair{&engine_.drawingOne, &dataOne}, std::pair{&engine_.drawingTwo, &dataTwo}}) {
    EXPECT_EQ(data->layouts.at(L"Model").keysByHandle, before->layouts.at(L"Model").keysByHandle);
    std::vector<CString> layers, layersBefore;
    for (const auto& entry : data->layers) layers.push_back(entry.first);
    for (const auto& entry : before->layers) layersBefore.push_back(entry.first);
    EXPECT_EQ(layers, layersBefore);
  }
  EXPECT_EQ(engine_.drawingTwo.layers.at(L"Walls").Color, dataTwo.layers.at(L"Walls").Color);
}

// The draw-order table of the drawing's model space; null when it has none.
AcDbSortentsTable* OpenModelDrawOrder(AcDbDatabase* database) {
  AcDbBlockTableRecord* model = nullptr;
  if (acdbOpenObject(model, database->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return nullptr;
  AcDbObjectId tableId;
  // Passing false asks for an existing table without creating one, so that looking at the order
  // can't change the drawing. The model space is closed again before the table is opened.
  const bool has = model->getSortentsTable(tableId, false) == Acad::eOk && !tableId.isNull();
  model->close();
  AcDbSortentsTable* table = nullptr;
  // The table is opened for reading and handed over open, so the caller has to close it.
  return has && acdbOpenObject(table, tableId, AcDb::kForRead) == Acad::eOk ? table : nullptr;
}

TEST_F(Merge, ACopyKeepsItsDrawOrderAmongTheElementsItOverlaps) {
  ASSERT_TRUE(history_.Perform({{Item(L"DCENTDATA", oneHandles_.circle), kDcCopyOneToTwo}}));
  // Index 1, because the circle replaces one in drawing two and the removal has taken index 0.
  const CString copy = AddedHandle(1);
  AcDbSortentsTable* order = OpenModelDrawOrder(two_);
  ASSERT_NE(order, nullptr);
  AcDbEntity* circle = Open(two_, copy);
  AcDbEntity* across = Open(two_, twoHandles_.across);
  ASSERT_TRUE(circle && across);
  // Starts as false, so a call that fails to set it can't pass for the right answer. The copy is
  // newer than the line across it and would by default be drawn over that line.
  bool circleFirst = false;
  EXPECT_EQ(order->firstEntityIsDrawnBeforeSecond(circle->objectId(), across->objectId(), circleFirst), Acad::eOk);
  EXPECT_TRUE(circleFirst) << "the copy stays under the line drawn over it in the source";
  circle->close();
  across->close();
  order->close();
}

TEST_F(Merge, ColouredClonesGoIntoModelSpaceInOneTrueColour) {
  AcDbObjectId circle, note;
  ASSERT_EQ(one_->getAcDbObjectId(circle, false, AcDbHandle(oneHandles_.circle.GetString())), Acad::eOk);
  ASSERT_EQ(one_->getAcDbObjectId(note, false, AcDbHandle(oneHandles_.note.GetString())), Acad::eOk);
  AcDbBlockTableRecord* model = nullptr;
  ASSERT_EQ(acdbOpenObject(model, two_->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  const std::size_t before = model->nwEntityIds().size();
  // Closed before cloning, because the clones have to be added to this same record and it can't be
  // opened for writing while a reader holds it.
  model->close();
  // The colour has its bytes in the order blue, green, red: 0x00C04020 splits into blue C0, green
  // 40 and red 20, as the checks below expect.
  ASSERT_TRUE(DcCloneColoured(one_, two_, {circle, note}, 0x00C04020));
  ASSERT_EQ(acdbOpenObject(model, two_->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  const std::vector<AcDbObjectId> ids = model->nwEntityIds();
  model->close();
  ASSERT_EQ(ids.size(), before + 2);
  // Clones are appended, so the ids from the old count onwards are the new ones.
  for (std::size_t i = before; i < ids.size(); ++i) {
    AcDbEntity* clone = nullptr;
    ASSERT_EQ(acdbOpenObject(clone, ids[i], AcDb::kForRead), Acad::eOk);
    const AcCmColor colour = clone->color();
    EXPECT_TRUE(colour.isByColor());
    EXPECT_EQ(colour.red(), 0x20);
    EXPECT_EQ(colour.green(), 0x40);
    EXPECT_EQ(colour.blue(), 0xC0);
    clone->close();
  }
}

TEST_F(Merge, LayoutCopyTakesElementsAndDrawOrderAndBecomesCurrent) {
  ASSERT_TRUE(history_.Perform({{Item(L"LAYOUT", L"Sheet"), kDcCopyOneToTwo}}));
  EXPECT_EQ(acdbGetLayoutManager()->getActiveLayoutName(two_), L"Sheet");
  AcDbObjectId layoutId, blockId;
  ASSERT_TRUE(AcadGfxFindLayout(two_, L"Sheet", layoutId, blockId));
  AcDbBlockTableRecord* block = nullptr;
  ASSERT_EQ(acdbOpenObject(block, blockId, AcDb::kForRead), Acad::eOk);
  AcDbObjectId sortentsId;
  ASSERT_EQ(block->getSortentsTable(sortentsId, false), Acad::eOk);
  block->close();
  AcDbSortentsTable* sortents = nullptr;
  ASSERT_EQ(acdbOpenObject(sortents, sortentsId, AcDb::kForRead), Acad::eOk);
  std::vector<AcDbObjectId> order;
  ASSERT_EQ(sortents->getFullDrawOrder(order), Acad::eOk);
  sortents->close();
  ASSERT_EQ(order.size(), 2u);
  std::vector<std::string> layers;
  // The copies have new handles, so their layers serve to tell them apart. Order of creation would
  // give Shared, Walls; the reverse shows that the source's draw order was carried over.
  for (AcDbObjectId id : order) layers.push_back(LayerName(two_, AcadGfxGetHandleTextOfId(id)));
  EXPECT_EQ(layers, (std::vector<std::string>{"Walls", "Shared"})) << "the later line stays drawn first";

  ASSERT_TRUE(history_.UndoLastGroup());
  EXPECT_FALSE(AcadGfxFindLayout(two_, L"Sheet", layoutId, blockId));
}

TEST_F(Merge, FailedStepsLeaveBothDrawingsAsTheyWere) {
  DcMergeItem existingLayout = MakeItem(L"LAYOUT", L"Layout1", L"Layout1", L"");
  DcMergeItem sheetLine = MakeItem(L"DCENTDATA", L"ACDBLINE", L"Sheet", oneHandles_.sheetLower);
  struct Case {
    const char* what;
    // A function rather than a pointer, so that the row is looked up when its case runs.
    std::function<DcMergeItem*()> item;
    std::uint32_t operation;
  } cases[] = {
      {"an element whose layout the target lacks", [&] { return &sheetLine; }, kDcCopyOneToTwo},
      {"a layout the target has already", [&] { return &existingLayout; }, kDcCopyOneToTwo},
      {"deleting a layer", [&] { return Item(L"LAYER", L"Walls"); }, kDcDelete},
  };
  for (const Case& c : cases) {
    // Taken anew for each case. The cases share one history, so each also relies on the one before
    // having left no group or record behind.
    const std::string oneBefore = DxfWithoutCounter(one_), twoBefore = DxfWithoutCounter(two_);
    DcMergeItem* item = c.item();
    // True does not mean that the step worked: a failed step shows in the unset flag and in the
    // absence of a group and records.
    EXPECT_TRUE(history_.Perform({{item, c.operation}})) << c.what;
    EXPECT_FALSE(item->fixed) << c.what;
    EXPECT_EQ(history_.GroupCount(), 0u) << c.what;
    EXPECT_TRUE(history_.Records().empty()) << c.what;
    EXPECT_EQ(DxfWithoutCounter(one_), oneBefore) << c.what;
    EXPECT_EQ(DxfWithoutCounter(two_), twoBefore) << c.what;
  }
}

TEST_F(Merge, AReplacementWhoseSourceIsGoneKeepsTheTargetElement) {
  // Erasing the source first makes the clone fail while a target to replace is named. The null id
  // reports the failure.
  ASSERT_TRUE(DcEraseElement(one_, oneHandles_.circle));
  EXPECT_TRUE(DcCloneElement(one_, oneHandles_.circle, two_, twoHandles_.circle).isNull());
  EXPECT_TRUE(Exists(two_, twoHandles_.circle)) << "nothing is erased before the copy exists";
}

TEST_F(Merge, UndoKeepsTheOrderOfStepsAndSaysWhenThereIsNothing) {
  {
    nw::ui::ScriptedDriver driver{"msgbox ok \"Nothing to undo\""};
    nw::ui::ScopedUiDriver installed(driver);
    EXPECT_FALSE(history_.UndoLastGroup());
    driver.finish();
  }
  // The steps are made and performed by hand instead of through Perform, so that each can be
  // undone on its own and in the wrong order.
  std::unique_ptr<DcUserTransaction> first =
      history_.MakeTransaction(Item(L"DCENTDATA", oneHandles_.note), kDcCopyOneToTwo);
  std::unique_ptr<DcUserTransaction> second =
      history_.MakeTransaction(Item(L"DCENTDATA", twoHandles_.mtext), kDcCopyTwoToOne);
  DcMergeItem lowerCaseKind = MakeItem(L"dcentdata", L"ACDBTEXT", L"Model", oneHandles_.note);
  EXPECT_EQ(history_.MakeTransaction(&lowerCaseKind, kDcCopyOneToTwo), nullptr) << "kinds are matched exactly";
  for (DcUserTransaction* step : {first.get(), second.get()}) {
    DcTransactionResult result;
    ASSERT_TRUE(step->Perform(result, true));
    ASSERT_TRUE(result.ok);
    // Tells the step which records are its own. The note's record comes first and the MText's
    // second, so the first step is refused until the second has been undone.
    step->SetRecordIndices(result.recordIndices);
  }
  const std::string oneAfter = DxfWithoutCounter(one_), twoAfter = DxfWithoutCounter(two_);
  EXPECT_FALSE(first->UndoAll()) << "a later step's record is still last";
  EXPECT_EQ(DxfWithoutCounter(one_), oneAfter);
  EXPECT_EQ(DxfWithoutCounter(two_), twoAfter);
  EXPECT_TRUE(second->UndoAll());
  EXPECT_TRUE(first->UndoAll());
  EXPECT_TRUE(history_.Records().empty());
}

TEST_F(Merge, TheUndoCounterCountsWithinSixteenBits) {
  // acedSetVar writes to the current document, so drawing two has to be current for the stored
  // values to reach it.
  acDocManager->setCurDocument(acDocManager->document(two_));
  const std::int32_t counterOne = DcReadUndoCounter(one_);
  const struct {
    short stored;
    // The number after 32767, the largest signed 16-bit value, is 1: the counter neither turns
    // negative nor hands out 0.
    std::int32_t next;
  } cases[] = {{0, 1}, {41, 42}, {32766, 32767}, {32767, 1}};
  for (const auto& c : cases) {
    resbuf value{};
    value.restype = RTSHORT;
    value.resval.rint = c.stored;
    ASSERT_EQ(acedSetVar(L"USERI1", &value), RTNORM);
    EXPECT_EQ(DcNextUndoGroupNumber(two_), c.next) << c.stored;
    EXPECT_EQ(DcReadUndoCounter(two_), c.next) << "the number handed out is the one kept";
    EXPECT_EQ(DcReadUndoCounter(one_), counterOne) << "each drawing keeps its own counter";
  }
  EXPECT_EQ(acDocManager->curDocument(), acDocManager->document(two_)) << "the current document stays";
}

}  // namespace
