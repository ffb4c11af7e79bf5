// The undo journal, transactions and database reactors.
#include <gtest/gtest.h>

#include "platform/cad/dbdict.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dblayoutmanager.h"
#include "platform/cad/dbmain.h"
#include "platform/cad/dbreactor.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/dbtrans.h"
#include "platform/cad/dbundo.h"
#include "tests/support/testenv.h"

namespace {

AcDbObjectId appendLine(AcDbDatabase& db, double x) {
  AcDbBlockTableRecord* space = nullptr;
  EXPECT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  auto* line = new AcDbLine(AcGePoint3d(x, 0, 0), AcGePoint3d(x + 1, 1, 0));
  AcDbObjectId id;
  EXPECT_EQ(space->appendAcDbEntity(id, line), Acad::eOk);
  line->close();
  space->close();
  return id;
}

// Modifies one entity, erases another, adds a third and a layer, and sets a header variable.
struct Edits {
  AcDbObjectId added;
};

Edits editDrawing(AcDbDatabase& db, AcDbObjectId modify, AcDbObjectId erase) {
  AcDbLine* line = nullptr;
  EXPECT_EQ(acdbOpenObject(line, modify, AcDb::kForWrite), Acad::eOk);
  line->setEndPoint(AcGePoint3d(50, 60, 0));
  line->setColorIndex(3);
  line->close();
  AcDbEntity* gone = nullptr;
  EXPECT_EQ(acdbOpenObject(gone, erase, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(gone->erase(), Acad::eOk);
  gone->close();
  Edits edits{appendLine(db, 100)};
  AcDbLayerTable* layers = nullptr;
  EXPECT_EQ(db.getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
  auto* layer = new AcDbLayerTableRecord;
  layer->setName(L"NEW");
  EXPECT_EQ(layers->add(layer), Acad::eOk);
  layer->close();
  layers->close();
  db.setCelweight(AcDb::kLnWt050);
  return edits;
}

class Journal : public ::testing::Test {
 protected:
  void SetUp() override {
    first = appendLine(db, 0);
    second = appendLine(db, 10);
    spare = appendLine(db, 90);
    before = db.nwDxfText();
  }
  AcDbDatabase db{true, true};
  AcDbObjectId first, second, spare;
  std::string before;
};

TEST_F(Journal, AbortedTransactionLeavesTheDatabaseAsBefore) {
  AcDbDatabase other(true, true);
  std::string otherBefore = other.nwDxfText();
  AcDbTransactionManager* tm = actrTransactionManager;
  tm->startTransaction();
  AcDbLine* viaTransaction = nullptr;
  ASSERT_EQ(tm->getObject(viaTransaction, spare, AcDb::kForRead), Acad::eOk);
  AcDbObject* again = nullptr;
  ASSERT_EQ(tm->getObject(again, spare, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(again, viaTransaction);
  viaTransaction->setStartPoint(AcGePoint3d(-5, -5, 0));
  Edits edits = editDrawing(db, first, second);  // objects opened directly
  appendLine(other, 3);
  EXPECT_EQ(tm->numActiveTransactions(), 1);
  EXPECT_EQ(tm->abortTransaction(), Acad::eOk);
  EXPECT_EQ(tm->numActiveTransactions(), 0);
  EXPECT_EQ(db.nwDxfText(), before);
  EXPECT_EQ(other.nwDxfText(), otherBefore);
  EXPECT_FALSE(second.isErased());
  AcDbObject* added = nullptr;
  EXPECT_EQ(acdbOpenAcDbObject(added, edits.added, AcDb::kForRead), Acad::eWasErased);
  EXPECT_EQ(tm->abortTransaction(), Acad::eNotApplicable);
}

TEST(JournalOnFiles, AbortOnEveryCorpusDrawingLeavesItsTextAsRead) {
  for (const auto& entry : std::filesystem::directory_iterator(nwtest::corpusDir())) {
    if (entry.path().extension() != ".dxf") continue;
    std::string name = entry.path().filename().string();
    AcDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(entry.path().wstring().c_str()), Acad::eOk) << name;
    std::string before = db.nwDxfText();
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    std::vector<AcDbObjectId> ids = space->nwEntityIds();
    space->close();
    if (ids.size() < 2) continue;
    actrTransactionManager->startTransaction();
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenObject(entity, ids[0], AcDb::kForWrite), Acad::eOk);
    entity->setColorIndex(6);
    entity->setLayer(L"0");
    entity->close();
    ASSERT_EQ(acdbOpenObject(entity, ids[1], AcDb::kForWrite), Acad::eOk);
    entity->erase();
    entity->close();
    appendLine(db, 1);
    db.setCelweight(AcDb::kLnWt200);
    actrTransactionManager->abortTransaction();
    EXPECT_TRUE(db.nwDxfText() == before) << name;  // the texts are too long to print
  }
}

TEST_F(Journal, NestedTransactionsAbortOnlyTheirOwnChanges) {
  AcDbTransactionManager* tm = actrTransactionManager;
  tm->startTransaction();
  appendLine(db, 20);
  std::string afterOuterEdit = db.nwDxfText();
  tm->startTransaction();
  editDrawing(db, first, second);
  EXPECT_EQ(tm->numActiveTransactions(), 2);
  tm->abortTransaction();
  EXPECT_EQ(db.nwDxfText(), afterOuterEdit);
  tm->startTransaction();
  appendLine(db, 30);
  tm->endTransaction();
  EXPECT_NE(db.nwDxfText(), afterOuterEdit);
  tm->abortTransaction();
  EXPECT_EQ(db.nwDxfText(), before);
}

std::string filedState(AcDbObjectId id) {
  AcDbObject* object = nullptr;
  EXPECT_EQ(acdbOpenAcDbObject(object, id, AcDb::kForRead, true), Acad::eOk);
  nw::cad::NwBufferFiler filer(id.database(), AcDb::kUndoFiler);
  object->dwgOutFields(&filer);
  object->close();
  return filer.bytes();
}

TEST_F(Journal, UndoBackToAMarkRestoresHandlesAndFiledStates) {
  nw::cad::UndoJournal& undo = db.nwUndo();
  std::string firstFiled = filedState(first);
  undo.setMark();
  EXPECT_EQ(undo.markCount(), 1);
  AcDbHandle seed = db.handseed();
  // Three commands, the middle one with a nested group.
  undo.beginGroup();
  editDrawing(db, first, second);
  undo.endGroup();
  undo.beginGroup();
  undo.beginGroup();
  AcDbObjectId third = appendLine(db, 40);
  undo.endGroup();
  undo.endGroup();
  undo.beginGroup();
  db.setCelweight(AcDb::kLnWt100);
  undo.endGroup();
  EXPECT_EQ(undo.undoGroups(1), 1);
  EXPECT_EQ(db.celweight(), AcDb::kLnWt050);
  EXPECT_EQ(undo.undoGroups(1), 1);
  EXPECT_TRUE(third.isErased());
  EXPECT_FALSE(first.isErased());
  // The UNDO command runs inside a group of its own.
  undo.beginGroup();
  EXPECT_TRUE(undo.undoBack());
  undo.endGroup();
  EXPECT_EQ(undo.markCount(), 0);
  EXPECT_EQ(db.nwDxfText(), before);
  EXPECT_EQ(filedState(first), firstFiled);
  EXPECT_FALSE(second.isErased());
  EXPECT_EQ(db.handseed(), seed);
  // What happened outside any group (the set-up) is not journalled.
  EXPECT_EQ(undo.undoGroups(1), 0);
  EXPECT_FALSE(undo.undoBack());
}

// An object taken out of its dictionary and then erased (as a layout deletion does) comes back
// owned by the dictionary that lists it again.
TEST_F(Journal, UndoGivesAnObjectTakenOutOfItsDictionaryItsOwnerBack) {
  nw::cad::UndoJournal& undo = db.nwUndo();
  undo.beginGroup();
  AcDbDictionary* layouts = nullptr;
  ASSERT_EQ(acdbOpenObject(layouts, db.layoutDictionaryId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId layout;
  ASSERT_EQ(layouts->getAt(L"Layout1", layout), Acad::eOk);
  ASSERT_EQ(layouts->remove(layout), Acad::eOk);
  layouts->close();
  AcDbObject* object = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(object, layout, AcDb::kForWrite), Acad::eOk);
  EXPECT_TRUE(object->ownerId().isNull());
  EXPECT_EQ(object->erase(), Acad::eOk);
  object->close();
  undo.endGroup();
  EXPECT_EQ(undo.undoGroups(1), 1);
  ASSERT_EQ(acdbOpenAcDbObject(object, layout, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(object->ownerId(), db.layoutDictionaryId());
  object->close();
  EXPECT_EQ(db.nwDxfText(), before);
}

// The name of the block record `id`.
std::wstring BlockName(AcDbObjectId id) {
  AcDbBlockTableRecord* block = nullptr;
  EXPECT_EQ(acdbOpenObject(block, id, AcDb::kForRead), Acad::eOk);
  if (block == nullptr) return {};
  const std::wstring name = block->name();
  block->close();
  return name;
}

// A drawing with a layout "Sheet" beside Layout1 and a line drawn into the paper space in one
// undo group, for the layout switches made with undo recording off that follow.
class JournalOverLayouts : public Journal {
 protected:
  void SetUp() override {
    Journal::SetUp();
    AcDbObjectId sheet;
    ASSERT_EQ(acdbGetLayoutManager()->createLayout(L"Sheet", sheet, sheetBlock, &db), Acad::eOk);
    paper = db.paperSpaceId();
    sheetName = BlockName(sheetBlock);
    db.nwUndo().beginGroup();
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, paper, AcDb::kForWrite), Acad::eOk);
    auto* entity = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
    ASSERT_EQ(space->appendAcDbEntity(line, entity), Acad::eOk);
    entity->close();
    space->close();
    db.nwUndo().endGroup();
  }
  // Shows the layout "Sheet" as the compare and the report viewer do: unrecorded.
  void ShowSheetUnrecorded() {
    db.disableUndoRecording(true);
    EXPECT_EQ(acdbGetLayoutManager()->setCurrentLayout(L"Sheet", &db), Acad::eOk);
    db.disableUndoRecording(false);
  }
  AcDbObjectId sheetBlock, paper, line;
  std::wstring sheetName;
};

// A layout shown with undo recording off swaps the paper space's name between two blocks; an
// undo that gives one of them its name back leaves the other the name it gives up.
TEST_F(JournalOverLayouts, UndoAfterAnUnrecordedLayoutSwitchLeavesEveryBlockItsOwnName) {
  nw::cad::UndoJournal& undo = db.nwUndo();
  ShowSheetUnrecorded();
  EXPECT_EQ(BlockName(sheetBlock), L"*Paper_Space");
  EXPECT_EQ(undo.undoGroups(1), 1);
  EXPECT_EQ(BlockName(paper), L"*Paper_Space");
  EXPECT_EQ(BlockName(sheetBlock), sheetName);
  EXPECT_TRUE(line.isErased());
}

// A layout shown with undo recording off between an undo and its redo does not end the redo: the
// line comes back in its block, which takes its name back from the block that took it (the
// layout shown stays the drawing's view). An addition with recording off ends the redo, since it
// takes the handle the undone line left free.
TEST_F(JournalOverLayouts, RedoAfterAnUnrecordedLayoutSwitchBringsTheUndoneBackAndAnAdditionEndsIt) {
  nw::cad::UndoJournal& undo = db.nwUndo();
  ASSERT_EQ(undo.undoGroups(1), 1);
  ShowSheetUnrecorded();
  ASSERT_EQ(undo.redoStep(), 1);
  EXPECT_FALSE(line.isErased());
  EXPECT_EQ(BlockName(paper), L"*Paper_Space");
  EXPECT_EQ(BlockName(sheetBlock), sheetName);

  ASSERT_EQ(undo.undoGroups(1), 1);
  db.disableUndoRecording(true);
  appendLine(db, 5);
  db.disableUndoRecording(false);
  EXPECT_EQ(undo.redoStep(), 0);
  EXPECT_TRUE(line.isErased());
}

TEST_F(Journal, UndoStepsCrossMarksAndSkipUnrecordedChanges) {
  nw::cad::UndoJournal& undo = db.nwUndo();
  undo.beginGroup();
  AcDbObjectId kept = appendLine(db, 70);
  undo.endGroup();
  std::string withKept = db.nwDxfText();
  undo.setMark();
  undo.beginGroup();
  db.disableUndoRecording(true);
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(acdbOpenObject(entity, first, AcDb::kForWrite), Acad::eOk);
  entity->erase();
  entity->close();
  db.disableUndoRecording(false);
  undo.endGroup();
  EXPECT_EQ(undo.undoGroups(5), 1);  // the erase was not recorded; the mark is crossed
  EXPECT_EQ(undo.markCount(), 0);
  EXPECT_TRUE(first.isErased());
  EXPECT_TRUE(kept.isErased());
}

TEST_F(Journal, RedoBringsBackWhatUndoTookAndCanBeUndoneAgain) {
  nw::cad::UndoJournal& undo = db.nwUndo();
  undo.beginGroup();
  const AcDbObjectId added = editDrawing(db, first, second).added;
  undo.endGroup();
  const std::string after = db.nwDxfText();
  EXPECT_FALSE(undo.redoGroup());  // nothing undone yet
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(undo.undoGroups(1), 1);
    EXPECT_EQ(db.nwDxfText(), before);
    EXPECT_EQ(undo.redoCount(), 1);
    ASSERT_TRUE(undo.redoGroup());
    EXPECT_EQ(db.nwDxfText(), after);  // same handles, same states
    EXPECT_FALSE(added.isErased());
    EXPECT_TRUE(second.isErased());
  }
  // A new change forgets what could be redone.
  ASSERT_EQ(undo.undoGroups(1), 1);
  undo.beginGroup();
  appendLine(db, 200);
  undo.endGroup();
  EXPECT_EQ(undo.redoCount(), 0);
  EXPECT_FALSE(undo.redoGroup());
}

TEST_F(Journal, AbortRevertsObjectsOpenedBeforeTheTransaction) {
  AcDbLine* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, first, AcDb::kForWrite), Acad::eOk);
  AcDbTransactionManager* manager = acdbTransactionManagerInstance();
  manager->startTransaction();
  line->setEndPoint(AcGePoint3d(7, 7, 0));
  line->erase();
  ASSERT_EQ(manager->abortTransaction(), Acad::eOk);
  line->close();
  EXPECT_FALSE(first.isErased());
  EXPECT_EQ(db.nwDxfText(), before);
  EXPECT_EQ(db.nwUndo().undoGroups(1), 0);  // the snapshot is no step of UNDO
}

// Changes made before the transaction began stay after its abort; UNDO then takes them back.
TEST_F(Journal, AbortKeepsWhatWasChangedBeforeTheTransaction) {
  nw::cad::UndoJournal& undo = db.nwUndo();
  undo.beginGroup();
  AcDbLine* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, first, AcDb::kForWrite), Acad::eOk);
  line->setEndPoint(AcGePoint3d(3, 3, 0));
  const std::string changedBefore = db.nwDxfText();
  AcDbTransactionManager* manager = acdbTransactionManagerInstance();
  manager->startTransaction();
  line->setEndPoint(AcGePoint3d(7, 7, 0));
  line->setColorIndex(2);
  ASSERT_EQ(manager->abortTransaction(), Acad::eOk);
  EXPECT_EQ(line->endPoint(), AcGePoint3d(3, 3, 0));
  EXPECT_EQ(db.nwDxfText(), changedBefore);
  line->close();
  undo.endGroup();
  EXPECT_EQ(undo.undoGroups(1), 1);
  EXPECT_EQ(db.nwDxfText(), before);
}

struct CountingReactor : AcDbDatabaseReactor {
  void objectAppended(const AcDbDatabase*, const AcDbObject*) override { ++appended; }
  void objectModified(const AcDbDatabase*, const AcDbObject*) override { ++modified; }
  void objectErased(const AcDbDatabase*, const AcDbObject*, bool erased) override { erased ? ++erasedCount : ++unerased; }
  void goodbye(const AcDbDatabase*) override { ++goodbyes; }
  int appended = 0, modified = 0, erasedCount = 0, unerased = 0, goodbyes = 0;
};

TEST(DatabaseReactor, SeesAppendModifyEraseAndGoodbye) {
  CountingReactor reactor;
  {
    AcDbDatabase db(true, true);
    db.addReactor(&reactor);
    int modifications = db.nwModificationCount();
    AcDbObjectId id = appendLine(db, 0);  // the line and model space are closed after writing
    EXPECT_EQ(reactor.appended, 1);
    EXPECT_EQ(reactor.modified, 2);
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForWrite), Acad::eOk);
    entity->erase();
    entity->erase(false);
    entity->close();
    EXPECT_EQ(reactor.erasedCount, 1);
    EXPECT_EQ(reactor.unerased, 1);
    EXPECT_GT(db.nwModificationCount(), modifications);
  }
  EXPECT_EQ(reactor.goodbyes, 1);
}

}  // namespace
