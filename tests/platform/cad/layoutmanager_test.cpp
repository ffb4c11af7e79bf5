// The layout manager: new layouts with their own block records, making a layout current by
// exchanging the paper-space record names, deleting layouts, and drawings that keep all of it
// through a save; and relative draw order among a few entities of a block.
#include <gtest/gtest.h>

#include <vector>

#include "platform/cad/dbdict.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dblayoutmanager.h"
#include "platform/cad/dbsymtb.h"
#include "tests/support/checkscripts.h"
#include "tests/support/testenv.h"

namespace {

// Puts a newly made entity into a block and returns its id. The block takes the entity over, so
// callers pass the result of new and never delete it. Both objects are closed here, which lets
// later calls open them.
AcDbObjectId Append(AcDbObjectId blockId, AcDbEntity* entity) {
  AcDbBlockTableRecord* block = nullptr;
  EXPECT_EQ(acdbOpenObject(block, blockId, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(block->appendAcDbEntity(id, entity), Acad::eOk);
  entity->close();
  block->close();
  return id;
}

std::wstring BlockName(AcDbObjectId blockId) {
  AcDbBlockTableRecord* block = nullptr;
  EXPECT_EQ(acdbOpenObject(block, blockId, AcDb::kForRead), Acad::eOk);
  // A failed open gives an empty name, so the caller's comparison fails with a message instead of
  // the test crashing on a null pointer.
  const std::wstring name = block ? block->name() : L"";
  if (block) block->close();
  return name;
}

TEST(LayoutManager, LayoutsAreMadeCurrentAndDeletedAndSurviveASave) {
  // The default drawing already has Model and Layout1, so the new Sheet makes the count three.
  AcDbDatabase drawing(true, true);
  AcDbLayoutManager& manager = *acdbGetLayoutManager();
  AcDbObjectId layoutId, blockId;
  ASSERT_EQ(manager.createLayout(L"Sheet", layoutId, blockId, &drawing), Acad::eOk);
  EXPECT_EQ(BlockName(blockId), L"*Paper_Space0");
  AcDbObjectId again, againBlock;
  // The name differs only in case from the existing one and is refused, and the count after it
  // shows that nothing was added.
  EXPECT_EQ(manager.createLayout(L"sheet", again, againBlock, &drawing), Acad::eDuplicateRecordName);
  EXPECT_EQ(manager.countLayouts(&drawing), 3);
  // The line sits in the new layout's own block record, so that its erased state can later show
  // that deleting the layout takes its contents along.
  const AcDbObjectId line = Append(blockId, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 5, 0)));

  EXPECT_EQ(manager.getActiveLayoutName(&drawing), L"Model");
  ASSERT_EQ(manager.setCurrentLayout(L"SHEET", &drawing), Acad::eOk);
  EXPECT_EQ(manager.getActiveLayoutName(&drawing), L"Sheet");
  // The id stays with the layout's record and only the record names change hands, so the block
  // made as *Paper_Space0 is now the one found as paper space.
  EXPECT_EQ(drawing.paperSpaceId(), blockId) << "the current paper layout's record is *Paper_Space";
  // An unknown name is refused and Sheet stays current, as the file read back below confirms.
  EXPECT_EQ(manager.setCurrentLayout(L"Nowhere", &drawing), Acad::eKeyNotFound);

  nwtest::TempDir dir;
  const auto file = dir / "layouts.dxf";
  ASSERT_EQ(drawing.saveAs(file.wstring().c_str()), Acad::eOk);
  const nwtest::RunResult audit = nwtest::dxfAudit(file);
  EXPECT_EQ(audit.exitCode, 0) << audit.out << audit.err;
  AcDbDatabase reread(false, true);
  ASSERT_EQ(reread.readDwgFile(file.wstring().c_str()), Acad::eOk);
  EXPECT_EQ(manager.getActiveLayoutName(&reread), L"Sheet");
  EXPECT_EQ(manager.countLayouts(&reread), 3);

  // The deletions act on the drawing in memory, whose current layout is still Sheet; the copy read
  // back is no longer involved.
  EXPECT_EQ(manager.deleteLayout(L"Model", &drawing), Acad::eNotApplicable);
  ASSERT_EQ(manager.deleteLayout(L"Sheet", &drawing), Acad::eOk) << "the current layout goes too";
  // With the current layout gone, the remaining paper layout takes its place.
  EXPECT_EQ(manager.getActiveLayoutName(&drawing), L"Layout1");
  EXPECT_TRUE(line.isErased());
  EXPECT_EQ(manager.deleteLayout(L"Layout1", &drawing), Acad::eNotApplicable) << "the last paper layout stays";
  ASSERT_EQ(manager.setCurrentLayout(L"Model", &drawing), Acad::eOk);
  EXPECT_TRUE(drawing.tilemode());
}

TEST(RelativeDrawOrder, ListedEntitiesTakeTheirPlacesAmongThemselves) {
  AcDbDatabase drawing(true, true);
  std::vector<AcDbObjectId> ids;
  for (int i = 0; i < 4; ++i) ids.push_back(Append(drawing.modelSpaceId(), new AcDbPoint(AcGePoint3d(i, 0, 0))));
  AcDbBlockTableRecord* model = nullptr;
  ASSERT_EQ(acdbOpenObject(model, drawing.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId tableId;
  ASSERT_EQ(model->getSortentsTable(tableId, true), Acad::eOk);
  model->close();
  AcDbSortentsTable* table = nullptr;
  ASSERT_EQ(acdbOpenObject(table, tableId, AcDb::kForWrite), Acad::eOk);
  // The listed entities share the places they already hold, 1 and 3. Taking them in the order
  // given puts ids[3] in place 1 and ids[1] in place 3, which makes 0, 3, 2, 1.
  ASSERT_EQ(table->setRelativeDrawOrder({ids[3], ids[1]}), Acad::eOk);
  std::vector<AcDbObjectId> order;
  ASSERT_EQ(table->getFullDrawOrder(order), Acad::eOk);
  EXPECT_EQ(order, (std::vector<AcDbObjectId>{ids[0], ids[3], ids[2], ids[1]})) << "the others keep their places";
  std::vector<AcDbObjectId> some{ids[1], ids[0], ids[3]};
  // The vector is both input and output: it goes in as 1, 0, 3 and comes back sorted by draw order
  // as 0, 3, 1.
  ASSERT_EQ(table->getRelativeDrawOrder(some), Acad::eOk);
  EXPECT_EQ(some, (std::vector<AcDbObjectId>{ids[0], ids[3], ids[1]}));
  // A null id anywhere in the list makes the call fail, even beside a valid one.
  EXPECT_EQ(table->setRelativeDrawOrder({ids[0], AcDbObjectId()}), Acad::eInvalidInput);
  table->close();
}

}  // namespace
