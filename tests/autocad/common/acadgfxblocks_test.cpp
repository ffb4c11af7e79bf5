/*
 * Checks the block functions of the drawing layer against small drawings built in memory: names,
 * ids, references, attributes, cloning, file import, measured sizes, dynamic blocks and
 * arrowheads. Several tests start from DoorDrawing, whose Door block holds one line and two
 * attribute definitions, so the counts expected further down follow from that content. Objects are
 * opened by id, read and closed again, and the ids stay usable in between. Tests that read a
 * drawing file first save it from an inner scope, so the source database is gone before the file
 * is read.
 */
#include "autocad/common/acadgfxblocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "autocad/common/acadgfxblocksizes.h"
#include "platform/win/process.h"
#include "platform/win/shellfolders.h"

#include "tests/autocad/common/drawingfixture.h"
#include "tests/support/testenv.h"

namespace {

using drawingfixture::AddBlock;
using drawingfixture::AddReference;
using drawingfixture::Append;
using drawingfixture::NewAttributeDefinition;

// A drawing with block "Door" (attribute definitions WIDTH and MAKER) and two references.
struct DoorDrawing {
  // The contents matter to the tests below: Door has three entities, and the second reference
  // deliberately disagrees with the definitions. It carries OLD, which Door doesn't define, and
  // lacks MAKER, which Door does.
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
  // Names are matched without regard to case: Door is found as DOOR here and renamed through door
  // below.
  EXPECT_TRUE(AcadGfxBlockExists(&drawing.database, L"DOOR"));
  EXPECT_FALSE(AcadGfxBlockExists(&drawing.database, L"Window"));
  EXPECT_FALSE(AcadGfxIsBlockUniformlyScaled(&drawing.database, L"Door"));
  // The ids are expected in the order in which the references were added, as vectors compare
  // element by element.
  EXPECT_EQ(AcadGfxGetBlockReferenceIds(drawing.door), (std::vector<AcDbObjectId>{drawing.first, drawing.second}));
  EXPECT_EQ(AcadGfxGetBlockReferenceScale(drawing.first), AcGeScale3d(1, 1, 1));
  // A null id yields a zero scale on all three axes, which a caller can tell apart from the 1,1,1
  // of an ordinary reference.
  EXPECT_EQ(AcadGfxGetBlockReferenceScale(AcDbObjectId::kNull), AcGeScale3d(0, 0, 0));

  AcDbBlockReference* reference = nullptr;
  ASSERT_EQ(acdbOpenObject(reference, drawing.first, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(AcadGfxGetBlockName(reference), L"Door");
  reference->close();

  EXPECT_TRUE(AcadGfxRenameBlock(&drawing.database, L"door", L"Door2"));
  EXPECT_FALSE(AcadGfxRenameBlock(&drawing.database, L"missing", L"x"));
  // The new name already belongs to another block, so the rename is refused and Door2 keeps its
  // name, as the next call relies on.
  EXPECT_FALSE(AcadGfxRenameBlock(&drawing.database, L"Door2", L"*Model_Space"));
  AcadGfxEraseBlockContents(&drawing.database, L"Door2");
  // The id taken before the rename still leads to the same block. Erasing the contents removes the
  // definitions but leaves the block itself in the table.
  EXPECT_TRUE(AcadGfxGetAttributeDefinitions(drawing.door).empty());
  EXPECT_TRUE(AcadGfxBlockExists(&drawing.database, L"Door2"));
}

TEST(AcadGfxBlocks, AttributesAndDefinitions) {
  DoorDrawing drawing;
  AcDbBlockReference* reference = nullptr;
  ASSERT_EQ(acdbOpenObject(reference, drawing.first, AcDb::kForRead), Acad::eOk);
  using Texts = std::vector<std::pair<CString, CString>>;
  EXPECT_EQ(AcadGfxGetAttributeTexts(reference), (Texts{{L"WIDTH", L"900"}, {L"MAKER", L"Acme"}}));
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
  // The scale is set before the sync because the sync places attributes through the reference's
  // own transform. The numbers checked at the end depend on this order.
  reference->setScaleFactors(AcGeScale3d(2, 2, 2));
  AcadGfxSyncAttributes(reference);
  const std::vector<std::pair<CString, CString>> attributes = AcadGfxGetAttributeTexts(reference);
  std::vector<AcDbObjectId> ids = reference->nwAttributeIds();
  reference->close();
  // OLD has no definition and is erased; MAKER is not added; WIDTH keeps its text.
  EXPECT_EQ(attributes, (std::vector<std::pair<CString, CString>>{{L"WIDTH", L"800"}}));
  AcDbAttribute* width = nullptr;
  ASSERT_EQ(acdbOpenObject(width, ids[0], AcDb::kForRead), Acad::eOk);
  // WIDTH is defined at (1,2,0) with height 0.5. Scaled by 2 and moved to the insertion point
  // (20,0,0), it lands at 20 + 1*2 = 22 and 0 + 2*2 = 4, and its height becomes 0.5*2 = 1.0.
  EXPECT_EQ(width->position(), AcGePoint3d(22, 4, 0));
  EXPECT_EQ(width->height(), 1.0);
  width->close();
}

TEST(AcadGfxBlocks, DrawingAttributeTagsSkipAnonymousAndSpaces) {
  nwtest::TempDir dir;
  const CString path = CString((dir / "tags.dxf").wstring());
  {
    DoorDrawing drawing;
    // The star is inside the name, not at its front, so this block counts as an ordinary one and
    // must appear in the result.
    const AcDbObjectId starred = AddBlock(drawing.database, L"A*B");
    Append(starred, NewAttributeDefinition(L"T", AcGePoint3d(0, 0, 0), 1));
    ASSERT_EQ(drawing.database.saveAs(path), Acad::eOk);
  }
  const auto tags = AcadGfxGetDrawingAttributeTags(path);
  // Pairs come sorted by block name and then by tag: MAKER precedes WIDTH although WIDTH was
  // defined first.
  EXPECT_EQ(tags, (std::vector<std::pair<CString, CString>>{{L"A*B", L"T"}, {L"Door", L"MAKER"}, {L"Door", L"WIDTH"}}));
}

// Gives -1 for a block that isn't there, so that a missing block can't be mistaken for an empty
// one, which gives 0. The table is closed before the early return, so both paths leave it closed.
int EntityCount(AcDbDatabase& database, const wchar_t* blockName) {
  AcDbBlockTable* table = nullptr;
  EXPECT_EQ(database.getBlockTable(table, AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecord* block = nullptr;
  const bool found = table->getAt(blockName, block, AcDb::kForRead) == Acad::eOk;
  table->close();
  if (!found) return -1;
  const int count = static_cast<int>(block->nwEntityIds().size());
  block->close();
  return count;
}

TEST(AcadGfxBlocks, CloneBlockBringsItsLayersAndKeepsAnExistingDefinition) {
  DoorDrawing drawing;
  // The layer exists in the source before a line that uses it is appended. The target starts
  // without Frame, so finding it there later shows that the clone brought it along.
  drawingfixture::AddLayer(drawing.database, L"Frame");
  auto* frame = new AcDbLine(AcGePoint3d(0, 1, 0), AcGePoint3d(1, 1, 0));
  frame->setLayer(L"Frame");
  Append(drawing.door, frame);

  AcDbDatabase target(true, true);
  EXPECT_TRUE(AcadGfxCloneBlock(&drawing.database, L"door", &target));
  // Door's three original entities plus the line on Frame make four.
  EXPECT_EQ(EntityCount(target, L"Door"), 4);
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(target.getLayerTable(layers, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(layers->has(L"Frame"));
  layers->close();

  AcDbDatabase holder(true, true);
  AddBlock(holder, L"Door");
  // A name already taken in the target still counts as success, although nothing is copied: the
  // empty Door stays at 0 entities instead of gaining the source's four.
  EXPECT_TRUE(AcadGfxCloneBlock(&drawing.database, L"Door", &holder));
  EXPECT_EQ(EntityCount(holder, L"Door"), 0);  // the target's own definition stays

  EXPECT_FALSE(AcadGfxCloneBlock(&drawing.database, L"Window", &target));
  EXPECT_FALSE(AcadGfxCloneBlock(nullptr, L"Door", &target));
}

TEST(AcadGfxBlocks, ImportBlockFromFile) {
  nwtest::TempDir dir;
  const CString path = CString((dir / "library.dxf").wstring());
  {
    DoorDrawing drawing;
    ASSERT_EQ(drawing.database.saveAs(path), Acad::eOk);
  }
  AcDbDatabase target(true, true);
  EXPECT_TRUE(AcadGfxImportBlockFromFile(path, L"Door", &target));
  EXPECT_EQ(EntityCount(target, L"Door"), 3);
  // A file that can't be read and a file without the wanted block both give false.
  EXPECT_FALSE(AcadGfxImportBlockFromFile(CString((dir / "missing.dxf").wstring()), L"Door", &target));
  EXPECT_FALSE(AcadGfxImportBlockFromFile(path, L"Window", &target));
}

// No scratch drawing of this process is left in the temporary folder.
bool ScratchDrawingsLeft() {
  // The process id keeps files of other running processes out of the check. The closing underscore
  // matters too: without it, process 12 would also match the files of process 123.
  const std::wstring prefix = L"NwBlockSize_" + std::to_wstring(GetCurrentProcessId()) + L"_";
  for (const auto& entry : std::filesystem::directory_iterator(nw::specialFolder(nw::SpecialFolder::Temporary)))
    if (entry.path().filename().wstring().starts_with(prefix)) return true;
  return false;
}

TEST(AcadGfxBlocks, BlockSizesGrowWithTheirContents) {
  DoorDrawing drawing;
  const AcDbObjectId large = AddBlock(drawing.database, L"Large");
  // Twenty lines against Door's three entities make the size difference clear, so the test
  // compares sizes and needs no exact byte counts.
  for (int i = 0; i < 20; ++i) Append(large, new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0)));
  AddBlock(drawing.database, L"*U7");

  const std::vector<BlockStatRecord> records = AcadGfxGetBlockStatistics(&drawing.database);
  ASSERT_EQ(records.size(), 2u);  // spaces and the anonymous block are left out
  EXPECT_EQ(records[0].name, L"Door");
  EXPECT_EQ(records[1].name, L"Large");
  EXPECT_GT(records[0].blockSize, 0);
  EXPECT_GT(records[1].blockSize, records[0].blockSize);
  // Door has two references, yet 0 is expected, so this field of the statistics can't be read as
  // the number of placed references.
  EXPECT_EQ(records[0].referenceCount, 0);

  const BlockStatRecord door = AcadGfxMeasureBlockFileSize(&drawing.database, drawing.door);
  const BlockStatRecord measuredLarge = AcadGfxMeasureBlockFileSize(&drawing.database, large);
  EXPECT_EQ(door.name, L"Door");
  EXPECT_GT(door.blockSize, 0);
  EXPECT_GT(measuredLarge.blockSize, door.blockSize);
  const BlockStatRecord none = AcadGfxMeasureBlockFileSize(&drawing.database, AcDbObjectId::kNull);
  EXPECT_TRUE(none.name.IsEmpty());
  EXPECT_EQ(none.blockSize, 0);
  // Checked after the last measurement, so that leftovers from any call above, the one with a null
  // id included, would be seen.
  EXPECT_FALSE(ScratchDrawingsLeft());
}

TEST(AcadGfxBlocks, DynamicReferencesAreKnownByTheirDefinition) {
  AcDbDatabase database(true, true);
  const AcDbObjectId door = AddBlock(database, L"DOOR");
  drawingfixture::MakeDynamic(door);
  // *U7 stands for a changed form of DOOR. A reference that points to it must still report DOOR,
  // not the anonymous name.
  const AcDbObjectId stretched = drawingfixture::AddRepresentation(database, L"*U7", door);
  const AcDbObjectId plain = AddBlock(database, L"PLAIN");
  const AcDbObjectId throughAnonymous = AddReference(database, stretched, AcGePoint3d(0, 0, 0));
  const AcDbObjectId direct = AddReference(database, door, AcGePoint3d(5, 0, 0));
  const AcDbObjectId plainReference = AddReference(database, plain, AcGePoint3d(9, 0, 0));
  Append(plain, new AcDbBlockReference(AcGePoint3d(0, 0, 0), stretched));  // nested: not visited

  struct Case {
    AcDbObjectId reference;
    const wchar_t* name;
  };
  for (const Case& c : {Case{throughAnonymous, L"DOOR"}, Case{direct, L"DOOR"}, Case{plainReference, L"PLAIN"}}) {
    AcDbBlockReference* reference = nullptr;
    ASSERT_EQ(acdbOpenObject(reference, c.reference, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(AcadGfxGetBlockName(reference), c.name);
    reference->close();
  }
  // Both the reference through *U7 and the direct one are found, in the order they were added. The
  // one nested inside PLAIN is absent from the result.
  EXPECT_EQ(AcadGfxGetDynamicBlockReferenceIds(&database, L"door"),
            (std::vector<AcDbObjectId>{throughAnonymous, direct}));
  EXPECT_TRUE(AcadGfxGetDynamicBlockReferenceIds(&database, L"PLAIN").empty());
  EXPECT_TRUE(AcadGfxGetDynamicBlockReferenceIds(&database, L"Window").empty());
}

TEST(AcadGfxBlocks, Arrowheads) {
  AcDbDatabase database(true);
  const std::vector<CString> names = GetArrowheadBlockNames();
  ASSERT_EQ(names.size(), 20u);
  EXPECT_EQ(names.front(), L"_ClosedFilled");
  EXPECT_EQ(names.back(), L"_None");
  const AcDbObjectId dot = AddBlock(database, L"_Dot");
  // A built-in arrowhead without a block gets one; another name without a block is left out.
  const std::vector<AcDbObjectId> ids =
      AcadGfxGetArrowIds({L"_closedfilled", L"_Dot", L"_Open", L"MYARROW"}, &database);
  ASSERT_EQ(ids.size(), 3u);
  // The closed filled arrowhead is represented by the null id and needs no block. That is why a
  // null entry is a valid result here, while MYARROW gives no entry at all: four names go in and
  // three ids come out.
  EXPECT_EQ(ids[0], AcDbObjectId::kNull);
  EXPECT_EQ(ids[1], dot);
  // Asking again in another case returns the id from the first call, so no second block is made
  // for the same arrowhead.
  EXPECT_EQ(AcadGfxGetArrowIds({L"_OPEN"}, &database), (std::vector<AcDbObjectId>{ids[2]}));
  // The way back turns the null id into _ClosedFilled, in the built-in spelling and not in the
  // lower case used in the request.
  EXPECT_EQ(AcadGfxGetArrowNames(ids, &database), (std::vector<CString>{L"_ClosedFilled", L"_Dot", L"_Open"}));
}

}  // namespace
