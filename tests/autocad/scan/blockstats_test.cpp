// Block statistics of a drawing's block definitions.
#include <gtest/gtest.h>

#include "autocad/scan/blockstats.h"
#include "platform/cad/dbents.h"
#include "tests/autocad/common/drawingfixture.h"

namespace {

using drawingfixture::AddBlock;
using drawingfixture::Append;

AcDbObjectId Line(AcDbObjectId block) { return Append(block, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0))); }
AcDbObjectId Insert(AcDbObjectId into, AcDbObjectId block) {
  return Append(into, new AcDbBlockReference(AcGePoint3d(0, 0, 0), block));
}

// B holds two inserts of C and a line, C an insert of D and a line, D a line. The blocks
// "my_model_space" and "*U1" get no record, which leaves three.
TEST(BlockStatistics, CountsNestingAndSkippedBlocks) {
  AcDbDatabase database;
  const AcDbObjectId b = AddBlock(database, L"B");
  const AcDbObjectId c = AddBlock(database, L"C");
  const AcDbObjectId d = AddBlock(database, L"D");
  AddBlock(database, L"my_model_space");
  AddBlock(database, L"*U1");
  Insert(b, c);
  Insert(b, c);
  Line(b);
  Line(c);
  Insert(c, d);
  Line(d);
  Insert(database.modelSpaceId(), b);

  const std::vector<BlockStatRecord> records = CollectBlockStatistics(&database);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].name, CString(L"B"));
  // B: its 3 entities, C's 2 once per reference walk … C is walked once from B.
  EXPECT_EQ(records[0].totalEntityCount, 6);
  // Two inserts of C and one of D. The second C counts as a reference although its contents are
  // not walked again.
  EXPECT_EQ(records[0].nestedBlockCount, 3);
  EXPECT_EQ(records[0].inBlockEntityCount, 4);  // B's line, B's second C, C's line, D's line
  EXPECT_EQ(records[0].nestingDepth, 2);
  EXPECT_EQ(records[0].nestingPath, CString(L"B,C,D"));
  EXPECT_EQ(records[0].referenceCount, 1);
  EXPECT_GT(records[0].blockSize, 0);
  EXPECT_EQ(records[2].name, CString(L"D"));
  EXPECT_EQ(records[2].nestingDepth, 0);
  // A block without inserts has an empty path, not its own name.
  EXPECT_TRUE(records[2].nestingPath.IsEmpty());
  // C is inserted twice in B, yet D counts one reference, the single insert that stands in C.
  EXPECT_EQ(records[2].referenceCount, 1);
  EXPECT_TRUE(records[2].errorMessage.IsEmpty());
  EXPECT_EQ(records[2].blockAuxSize, 0);
  EXPECT_TRUE(CollectBlockStatistics(nullptr).empty());
}

TEST(BlockStatistics, TwoReferencesToOneBlock) {
  AcDbDatabase database;
  const AcDbObjectId b = AddBlock(database, L"B");
  const AcDbObjectId c = AddBlock(database, L"C");
  Insert(b, c);
  Insert(b, c);
  Line(b);
  Line(c);
  const std::vector<BlockStatRecord> records = CollectBlockStatistics(&database);
  ASSERT_EQ(records.size(), 2u);
  // B's three entities and C's single line give 4, since C is walked once for both inserts. The
  // in-block count is one lower, as the insert through which C was entered is left out.
  EXPECT_EQ(records[0].totalEntityCount, 4);
  EXPECT_EQ(records[0].nestedBlockCount, 2);
  EXPECT_EQ(records[0].inBlockEntityCount, 3);
  EXPECT_EQ(records[0].nestingDepth, 1);
  EXPECT_EQ(records[0].nestingPath, CString(L"B,C"));
  // Nothing inserts B here; its own contents do not count as references to it.
  EXPECT_EQ(records[0].referenceCount, 0);
}

}  // namespace
