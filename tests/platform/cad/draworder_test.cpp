// Draw order given relative to another entity, kept across a save.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/cad/acedads.h"
#include "platform/cad/dbdict.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "tests/support/checkscripts.h"
#include "tests/support/testenv.h"

namespace {

// Checks that drawing entities above or below another one gives the expected order, and that this
// order comes back from a saved DXF file. Entities are appended to a space through one helper and
// the order is read back through the other, from the space's sort table. The order cases share one
// database, so each begins with the order its predecessor left. Both helpers close what they open,
// since an object left open would make later opens fail.
AcDbObjectId appendTo(AcDbObjectId spaceId, AcDbEntity* entity) {
  AcDbBlockTableRecord* space = nullptr;
  EXPECT_EQ(acdbOpenObject(space, spaceId, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(space->appendAcDbEntity(id, entity), Acad::eOk);
  entity->close();
  space->close();
  return id;
}

// The space is opened for write because the call may have to create the sort table, as its true
// argument asks.
std::vector<AcDbObjectId> drawOrder(AcDbDatabase& db) {
  AcDbBlockTableRecord* space = nullptr;
  EXPECT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId tableId;
  std::vector<AcDbObjectId> ids;
  EXPECT_EQ(space->getSortentsTable(tableId, true), Acad::eOk);
  space->close();
  AcDbSortentsTable* table = nullptr;
  EXPECT_EQ(acdbOpenObject(table, tableId, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(table->getFullDrawOrder(ids), Acad::eOk);
  table->close();
  return ids;
}

TEST(DrawOrderInherit, PlacesChildrenRelativeToTheParent) {
  AcDbDatabase db(true, true);
  std::vector<AcDbObjectId> lines;
  for (int i = 0; i < 4; ++i) lines.push_back(appendTo(db.modelSpaceId(), new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0))));
  const AcDbObjectId a = lines[0], b = lines[1], c = lines[2], d = lines[3];
  struct Case {
    const char* name;
    AcDbObjectId parent;
    AcGe::OrderCmd command;
    std::vector<AcDbObjectId> expected;
  };
  // Each case starts from the order the one before left; d is the child throughout.
  const Case cases[] = {
      {"none", a, AcGe::kDrawOrderNone, {a, b, c, d}},
      {"just above", a, AcGe::kDrawOrderAbove, {a, d, b, c}},
      {"just below", c, AcGe::kDrawOrderBelow, {a, b, d, c}},
      {"bottom", c, AcGe::kDrawOrderBottom, {d, a, b, c}},
      {"top", a, AcGe::kDrawOrderTop, {a, b, c, d}},
  };
  // The parent counts only for above and below: "bottom" names c, yet d goes in front of a, and
  // "top" names a, yet d ends up last.
  for (const Case& k : cases) {
    EXPECT_EQ(acedDrawOrderInherit(k.parent, AcDbObjectIdArray{d}, k.command), Acad::eOk) << k.name;
    EXPECT_EQ(drawOrder(db), k.expected) << k.name;
  }
  EXPECT_EQ(acedDrawOrderInherit(AcDbObjectId(), AcDbObjectIdArray{d}, AcGe::kDrawOrderAbove), Acad::eNullObjectId);
  // This line lies in paper space and a in model space, so the two have no common draw order and
  // the call is refused.
  const AcDbObjectId inPaper = appendTo(db.paperSpaceId(), new AcDbLine(AcGePoint3d(), AcGePoint3d(1, 1, 0)));
  EXPECT_EQ(acedDrawOrderInherit(a, AcDbObjectIdArray{inPaper}, AcGe::kDrawOrderAbove), Acad::eInvalidInput);

  // The loop ended with a, b, c, d; putting a just above b gives b, a, c, d. That differs from the
  // order of creation, so a file that lost the order would show it.
  ASSERT_EQ(acedDrawOrderInherit(b, AcDbObjectIdArray{a}, AcGe::kDrawOrderAbove), Acad::eOk);
  nwtest::TempDir dir;
  const auto file = dir / "order.dxf";
  ASSERT_EQ(db.saveAs(file.wstring().c_str()), Acad::eOk);
  const auto audit = nwtest::dxfAudit(file);
  EXPECT_EQ(audit.exitCode, 0) << audit.out << audit.err;
  AcDbDatabase again(false, true);
  ASSERT_EQ(again.readDwgFile(file.wstring().c_str()), Acad::eOk);
  std::vector<AcDbHandle> handles;
  // Object ids belong to one open database, while handles are kept in the file, so only handles
  // can be compared across the reload.
  for (AcDbObjectId id : drawOrder(again)) handles.push_back(id.handle());
  EXPECT_EQ(handles, (std::vector<AcDbHandle>{b.handle(), a.handle(), c.handle(), d.handle()}));
}

TEST(MainWindow, IsOneLiveWindowForTheProcess) {
  const HWND main = adsw_acadMainWnd();
  // Two null handles would compare equal below, so null has to be ruled out first.
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(adsw_acadMainWnd(), main);
}

}  // namespace
