/*
 * Checks how the layouts of a drawing are listed and found, how the layout holding an entity is
 * named, what a space contains and how its entities are shown or hidden. Every test starts from a
 * new database, which already has the model layout and a paper one. Several functions describe the
 * same layouts as lists, records or maps, so their answers are compared with each other and with
 * the ids the database itself gives.
 */
#include "autocad/common/acadgfxlayouts.h"

#include <gtest/gtest.h>

#include "autocad/common/acadgfxdocs.h"
#include "platform/cad/dbapserv.h"
#include "tests/autocad/common/drawingfixture.h"

namespace {

using drawingfixture::Append;

TEST(AcadGfxLayouts, ListsFindsAndNames) {
  AcDbDatabase database(true);
  std::vector<AcDbObjectId> layoutIds, blockIds;
  std::vector<CString> names;
  ASSERT_TRUE(AcadGfxGetLayoutLists(&database, layoutIds, names, blockIds));
  ASSERT_GE(names.size(), 2u);
  ASSERT_EQ(layoutIds.size(), names.size());
  const std::vector<LayoutInfo> infos = AcadGfxGetLayoutInfos(&database);
  ASSERT_EQ(infos.size(), names.size());
  // The lists run in parallel: position i stands for the same layout in the ids, names, blocks and
  // records.
  for (std::size_t i = 0; i < infos.size(); ++i) {
    EXPECT_EQ(infos[i].name, names[i]);
    EXPECT_EQ(infos[i].blockId, blockIds[i]);
  }
  std::vector<AcDbObjectId> paperLayoutIds, paperBlockIds;
  std::vector<CString> paperNames;
  ASSERT_TRUE(AcadGfxGetPaperLayoutLists(&database, paperLayoutIds, paperNames, paperBlockIds));
  // The paper lists leave out exactly one entry, the model layout, which the loop then confirms by
  // name.
  EXPECT_EQ(paperNames.size() + 1, names.size());
  for (const CString& name : paperNames) EXPECT_NE(name.CompareNoCase(L"Model"), 0);

  AcDbObjectId layoutId, blockId;
  // Layout names are found without regard to case. The call fills both ids; the block is the one
  // that holds the layout's entities.
  ASSERT_TRUE(AcadGfxFindLayout(&database, L"MODEL", layoutId, blockId));
  EXPECT_EQ(blockId, database.modelSpaceId());
  EXPECT_FALSE(AcadGfxFindLayout(&database, L"missing", layoutId, blockId));
  EXPECT_EQ(AcadGfxGetModelSpaceId(&database), database.modelSpaceId());
  EXPECT_TRUE(AcadGfxIsModelSpaceCurrent(&database));
  EXPECT_EQ(AcadGfxGetCurrentLayoutName(&database), L"Model");
  EXPECT_EQ(AcadGfxGetLayoutNameOfBlock(&database, database.modelSpaceId()), L"Model");
  EXPECT_EQ(AcadGfxGetLayoutBlockIds(&database).at(L"Model"), database.modelSpaceId());
  EXPECT_EQ(AcadGfxGetLayoutIdPairs(&database).at(L"Model").second, database.modelSpaceId());
  EXPECT_TRUE(AcadGfxGetCurrentLayoutName(nullptr).IsEmpty());

  const std::vector<AcDbObjectId> paperSpaces = AcadGfxGetPaperSpaceBlockIds(&database);
  // A new drawing has a single block for paper space, so the list must hold that one and leave
  // model space out.
  ASSERT_EQ(paperSpaces.size(), 1u);
  EXPECT_EQ(paperSpaces[0], database.paperSpaceId());
}

TEST(AcadGfxLayouts, OwnerNames) {
  AcDbDatabase database(true);
  // The lookup by handle text takes no database and so depends on the working one.
  acdbHostApplicationServices()->setWorkingDatabase(&database);
  const AcDbObjectId inModel = Append(database, new AcDbPoint(AcGePoint3d(0, 0, 0)));
  const AcDbObjectId inPaper = Append(database.paperSpaceId(), new AcDbPoint(AcGePoint3d(0, 0, 0)));
  const AcDbObjectId inBlock = Append(drawingfixture::AddBlock(database, L"B"), new AcDbPoint(AcGePoint3d(0, 0, 0)));
  EXPECT_EQ(AcadGfxGetOwnerNameOfHandle(AcadGfxGetHandleTextOfId(inModel)), L"Model");
  // The name of the paper layout is not fixed by the test, so it only has to be present and differ
  // from Model.
  EXPECT_FALSE(AcadGfxGetEntityOwnerName(inPaper).IsEmpty());
  EXPECT_NE(AcadGfxGetEntityOwnerName(inPaper), L"Model");
  // Block B belongs to no layout, so a point inside it has no owner name to report.
  EXPECT_TRUE(AcadGfxGetEntityOwnerName(inBlock).IsEmpty());
  EXPECT_EQ(AcadGfxGetHandleTexts({inModel, inPaper}).size(), 2u);
  // Cleared by hand before the database goes out of scope, so that no pointer to it is left
  // behind.
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
}

TEST(AcadGfxLayouts, CollectSpaceContentsByFlags) {
  AcDbDatabase database(true);
  Append(database, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  const AcDbObjectId block = drawingfixture::AddBlock(database, L"Plain");
  drawingfixture::AddReference(database, block, AcGePoint3d(0, 0, 0));
  const AcDbObjectId viewport = Append(database.paperSpaceId(), new AcDbViewport());
  struct Case {
    AcDbObjectId space;
    int flags;
    std::size_t viewports;
  };
  // The flags choose what is collected. The viewport lies in paper space and appears with 4 but
  // not with 2; model space has no viewport, so even 255 finds none there.
  const Case cases[] = {{database.modelSpaceId(), 2, 0}, {database.modelSpaceId(), 255, 0},
                        {database.paperSpaceId(), 2, 0}, {database.paperSpaceId(), 4, 1}};
  for (const Case& c : cases) {
    SpaceContents contents;
    ASSERT_TRUE(AcadGfxCollectSpaceContents(&database, c.space, c.flags, contents));
    EXPECT_TRUE(contents.markers.empty());
    EXPECT_TRUE(contents.watermarks.empty());
    EXPECT_EQ(contents.viewports.size(), c.viewports) << c.flags;
    EXPECT_TRUE(contents.referencedDrawings.empty());  // a plain block is no external reference
    // The first element may only be read when one is expected, since the other cases leave the
    // list empty.
    if (c.viewports) {
      EXPECT_EQ(contents.viewports[0], viewport);
    }
  }
  SpaceContents contents;
  // A null space is refused whatever the flags ask for.
  EXPECT_FALSE(AcadGfxCollectSpaceContents(&database, AcDbObjectId::kNull, 255, contents));
}

TEST(AcadGfxLayouts, SpaceVisibilityWithExceptions) {
  AcDbDatabase database(true);
  const AcDbObjectId a = Append(database, new AcDbPoint(AcGePoint3d(0, 0, 0)));
  const AcDbObjectId b = Append(database, new AcDbPoint(AcGePoint3d(1, 0, 0)));
  const AcDbObjectId c = Append(database, new AcDbPoint(AcGePoint3d(2, 0, 0)));
  // Closes the entity before returning, as one left open for read would block the next change of
  // visibility.
  auto visibilityOf = [](AcDbObjectId id) {
    AcDbEntity* entity = nullptr;
    EXPECT_EQ(acdbOpenObject(entity, id, AcDb::kForRead), Acad::eOk);
    const AcDb::Visibility visibility = entity->visibility();
    entity->close();
    return visibility;
  };
  // The listed ids are the exceptions: hiding the space with a and c listed hides b alone.
  ASSERT_TRUE(AcadGfxSetSpaceVisibility(&database, false, {a, c}));
  EXPECT_EQ(visibilityOf(a), AcDb::kVisible);
  EXPECT_EQ(visibilityOf(b), AcDb::kInvisible);
  EXPECT_EQ(visibilityOf(c), AcDb::kVisible);
  ASSERT_TRUE(AcadGfxSetSpaceVisibilityAll(&database, true));
  EXPECT_EQ(visibilityOf(b), AcDb::kVisible);
  // Works on a single entity, named by its handle, where the calls above go through the whole
  // space.
  EXPECT_TRUE(AcadGfxSetEntityVisibility(&database, AcadGfxGetHandleTextOfId(b), false));
  EXPECT_EQ(visibilityOf(b), AcDb::kInvisible);
}

}  // namespace
