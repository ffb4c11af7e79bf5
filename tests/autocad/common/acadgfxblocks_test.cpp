#include "autocad/common/acadgfxblocks.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/autocad/common/drawingfixture.h"
#include "tests/support/testenv.h"

namespace {

using drawingfixture::AddBlock;
using drawingfixture::AddReference;
using drawingfixture::Append;
using drawingfixture::NewAttributeDefinition;

// A drawing with block "Door" (attribute definitions WIDTH and MAKER) and two references.
struct DoorDrawing {
  DoorDrawing() {
    door = AddBlock(database, L"Door");
    Append(door, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    Append(door, NewAttributeDefinition(L"WIDTH", AcGePoint3d(1, 2, 0), 0.5));
    Append(door, NewAttributeDefinition(L"MAKER", AcGePoint3d(1, 3, 0), 0.25));
    first = AddReference(database, door, AcGePoint3d(10, 0, 0), {{L"WIDTH", L"900"}, {L"MAKER", L"Acme"}});
    second = AddReference(database, door, AcGePoint3d(20, 0, 0), {{L"WIDTH", L"800"}, {L"OLD", L"x"}});
  }
  AcDbDatabase database{true};
  AcDbObjectId door, first, second;
};

TEST(AcadGfxBlocks, NamesIdsAndReferences) {
  DoorDrawing drawing;
  const std::vector<CString> names = AcadGfxGetBlockNames(&drawing.database);
  EXPECT_NE(std::find(names.begin(), names.end(), CString(L"Door")), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), CString(L"*Model_Space")), names.end());
  EXPECT_EQ(AcadGfxListBlockNames(&drawing.database), names);
  EXPECT_TRUE(AcadGfxGetBlockNames(nullptr).empty());
  EXPECT_EQ(AcadGfxGetBlockIdsByName(&drawing.database).at(L"Door"), drawing.door);
  EXPECT_TRUE(AcadGfxBlockExists(&drawing.database, L"DOOR"));
  EXPECT_FALSE(AcadGfxBlockExists(&drawing.database, L"Window"));
  EXPECT_FALSE(AcadGfxIsBlockUniformlyScaled(&drawing.database, L"Door"));
  EXPECT_EQ(AcadGfxGetBlockReferenceIds(drawing.door), (std::vector<AcDbObjectId>{drawing.first, drawing.second}));
  EXPECT_EQ(AcadGfxGetBlockReferenceScale(drawing.first), AcGeScale3d(1, 1, 1));
  EXPECT_EQ(AcadGfxGetBlockReferenceScale(AcDbObjectId::kNull), AcGeScale3d(0, 0, 0));

  AcDbBlockReference* reference = nullptr;
  ASSERT_EQ(acdbOpenObject(reference, drawing.first, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(AcadGfxGetBlockName(reference), L"Door");
  reference->close();

  EXPECT_TRUE(AcadGfxRenameBlock(&drawing.database, L"door", L"Door2"));
  EXPECT_FALSE(AcadGfxRenameBlock(&drawing.database, L"missing", L"x"));
  EXPECT_FALSE(AcadGfxRenameBlock(&drawing.database, L"Door2", L"*Model_Space"));
  AcadGfxEraseBlockContents(&drawing.database, L"Door2");
  EXPECT_TRUE(AcadGfxGetAttributeDefinitions(drawing.door).empty());
  EXPECT_TRUE(AcadGfxBlockExists(&drawing.database, L"Door2"));
}

TEST(AcadGfxBlocks, AttributesAndDefinitions) {
  DoorDrawing drawing;
  AcDbBlockReference* reference = nullptr;
  ASSERT_EQ(acdbOpenObject(reference, drawing.first, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(AcadGfxGetAttributeMap(reference), (std::map<CString, CString>{{L"MAKER", L"Acme"}, {L"WIDTH", L"900"}}));
  EXPECT_EQ(AcadGfxGetAttributesById(reference).size(), 2u);
  const auto definitions = AcadGfxGetAttributeDefinitionsOfReference(reference);
  reference->close();
  ASSERT_EQ(definitions.size(), 2u);
  EXPECT_EQ(definitions.at(L"WIDTH").position, AcGePoint3d(1, 2, 0));
  EXPECT_EQ(definitions.at(L"MAKER").height, 0.25);
  EXPECT_TRUE(AcadGfxGetAttributeDefinitions(AcDbObjectId::kNull).empty());
}

TEST(AcadGfxBlocks, SyncAttributesFollowsTheDefinitions) {
  DoorDrawing drawing;
  AcDbBlockReference* reference = nullptr;
  ASSERT_EQ(acdbOpenObject(reference, drawing.second, AcDb::kForWrite), Acad::eOk);
  reference->setScaleFactors(AcGeScale3d(2, 2, 2));
  AcadGfxSyncAttributes(reference);
  const std::map<CString, CString> attributes = AcadGfxGetAttributeMap(reference);
  std::vector<AcDbObjectId> ids = reference->nwAttributeIds();
  reference->close();
  // OLD has no definition and is erased; MAKER is not added; WIDTH keeps its text.
  EXPECT_EQ(attributes, (std::map<CString, CString>{{L"WIDTH", L"800"}}));
  AcDbAttribute* width = nullptr;
  ASSERT_EQ(acdbOpenObject(width, ids[0], AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(width->position(), AcGePoint3d(22, 4, 0));
  EXPECT_EQ(width->height(), 1.0);
  width->close();
}

TEST(AcadGfxBlocks, DrawingAttributeTagsSkipAnonymousAndSpaces) {
  nwtest::TempDir dir;
  const CString path = CString((dir / "tags.dxf").wstring());
  {
    DoorDrawing drawing;
    const AcDbObjectId starred = AddBlock(drawing.database, L"A*B");
    Append(starred, NewAttributeDefinition(L"T", AcGePoint3d(0, 0, 0), 1));
    ASSERT_EQ(drawing.database.saveAs(path), Acad::eOk);
  }
  const auto tags = AcadGfxGetDrawingAttributeTags(path);
  EXPECT_EQ(tags, (std::vector<std::pair<CString, CString>>{{L"A*B", L"T"}, {L"Door", L"MAKER"}, {L"Door", L"WIDTH"}}));
}

TEST(AcadGfxBlocks, Arrowheads) {
  AcDbDatabase database(true);
  const std::vector<CString> names = GetArrowheadBlockNames();
  ASSERT_EQ(names.size(), 20u);
  EXPECT_EQ(names.front(), L"_ClosedFilled");
  EXPECT_EQ(names.back(), L"_None");
  const AcDbObjectId dot = AddBlock(database, L"_Dot");
  const std::vector<AcDbObjectId> ids = AcadGfxGetArrowIds({L"_closedfilled", L"_Dot", L"_Open"}, &database);
  EXPECT_EQ(ids, (std::vector<AcDbObjectId>{AcDbObjectId::kNull, dot}));  // _Open has no block: left out
  EXPECT_EQ(AcadGfxGetArrowNames(ids, &database), (std::vector<CString>{L"_ClosedFilled", L"_Dot"}));
}

}  // namespace
