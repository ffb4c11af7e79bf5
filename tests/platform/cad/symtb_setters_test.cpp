// Linetype dash elements and text style flags: set, saved, read back here and by ezdxf.
#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "tests/support/checkscripts.h"
#include "tests/support/testenv.h"

namespace {

// Table has to be named by the caller, while Record is deduced from the pointer. The record stays
// owned by the unique_ptr until add has taken it; release then gives up that ownership, so the
// database's object is closed and not deleted. The returned id is what callers use to open the
// record again.
template <typename Table, typename Record>
AcDbObjectId addRecord(AcDbDatabase& db, std::unique_ptr<Record> record) {
  Table* table = nullptr;
  EXPECT_EQ(db.getSymbolTable(table, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(table->add(id, record.get()), Acad::eOk);
  record.release()->close();
  table->close();
  return id;
}

// One switch sets both the font file and the shape flag, so the two agree in each style made here.
AcDbObjectId addStyle(AcDbDatabase& db, const wchar_t* name, bool shapeFile) {
  auto style = std::make_unique<AcDbTextStyleTableRecord>();
  style->setName(name);
  style->setFileName(shapeFile ? L"ltypeshp.shx" : L"simplex.shx");
  style->setIsShapeFile(shapeFile);
  return addRecord<AcDbTextStyleTable>(db, std::move(style));
}

// One linetype of three dashes: a shape on dash 0, nothing on dash 1, a text on dash 2.
struct Pattern {
  // These ids belong to the database they were made in. After a file is read into another database
  // they must be looked up again by handle.
  AcDbObjectId shapes;
  AcDbObjectId texts;
  AcDbObjectId linetype;
};

Pattern addPattern(AcDbDatabase& db) {
  // The styles come first because the linetype refers to them by id. The linetype's own id stays
  // null until the record is added at the end.
  Pattern p{addStyle(db, L"Shapes", true), addStyle(db, L"Texts", false), {}};
  auto linetype = std::make_unique<AcDbLinetypeTableRecord>();
  linetype->setName(L"NW_GAS");
  // The dash count must be set before any dash is touched, since a setter for an index outside 0
  // to 2 answers eInvalidIndex, as the two checks further down show.
  EXPECT_EQ(linetype->setNumDashes(3), Acad::eOk);
  // A positive length is drawn and a negative one is a gap. The pattern length is the sum without
  // signs: 0.5 + 0.2 + 0.3 = 1.0.
  const double lengths[] = {0.5, -0.2, -0.3};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(linetype->setDashLengthAt(i, lengths[i]), Acad::eOk);
  linetype->setPatternLength(1.0);
  EXPECT_EQ(linetype->setShapeStyleAt(0, p.shapes), Acad::eOk);
  EXPECT_EQ(linetype->setShapeNumberAt(0, 132), Acad::eOk);
  EXPECT_EQ(linetype->setShapeScaleAt(0, 0.25), Acad::eOk);
  EXPECT_EQ(linetype->setTextAt(2, L"GAS"), Acad::eOk);
  EXPECT_EQ(linetype->setShapeStyleAt(2, p.texts), Acad::eOk);
  EXPECT_EQ(linetype->setShapeRotationAt(2, std::numbers::pi / 6), Acad::eOk);
  EXPECT_EQ(linetype->setShapeIsUcsOrientedAt(2, true), Acad::eOk);
  EXPECT_EQ(linetype->setShapeOffsetAt(2, AcGeVector2d(-0.1, -0.05)), Acad::eOk);
  // Setters on a dash that does not exist change nothing.
  EXPECT_EQ(linetype->setTextAt(3, L"X"), Acad::eInvalidIndex);
  EXPECT_EQ(linetype->setShapeNumberAt(-1, 1), Acad::eInvalidIndex);
  p.linetype = addRecord<AcDbLinetypeTable>(db, std::move(linetype));
  return p;
}

// Runs on the record in memory and again on the one read back, so a difference between the two
// runs points to saving or reading. The style ids in p must come from the same database as the
// linetype.
void expectPattern(const AcDbLinetypeTableRecord& linetype, const Pattern& p) {
  ASSERT_EQ(linetype.numDashes(), 3);
  EXPECT_DOUBLE_EQ(linetype.dashLengthAt(2), -0.3);
  // The flags are never set directly but follow from the other setters: 4 marks a shape, 2 a text
  // and 1 an orientation of its own. Dash 2 has a text and the orientation, hence 2 + 1 = 3 below.
  EXPECT_EQ(linetype.shapeFlagsAt(0), 4);
  EXPECT_EQ(linetype.shapeNumberAt(0), 132);
  EXPECT_EQ(linetype.shapeStyleAt(0), p.shapes);
  EXPECT_DOUBLE_EQ(linetype.shapeScaleAt(0), 0.25);
  EXPECT_FALSE(linetype.shapeIsUcsOrientedAt(0));
  // Dash 1 was given only a length, so it must show no flags, a null style and an empty text; this
  // catches a setter that writes to a neighbouring dash.
  EXPECT_EQ(linetype.shapeFlagsAt(1), 0);
  EXPECT_TRUE(linetype.shapeStyleAt(1).isNull());
  EXPECT_EQ(linetype.textAt(1), L"");
  EXPECT_EQ(linetype.shapeFlagsAt(2), 3);
  EXPECT_EQ(linetype.textAt(2), L"GAS");
  EXPECT_EQ(linetype.shapeStyleAt(2), p.texts);
  // DXF keeps angles in degrees, so the value read back has been converted twice and may differ in
  // its last bits; the comparison allows for that.
  EXPECT_NEAR(linetype.shapeRotationAt(2), std::numbers::pi / 6, 1e-12);
  EXPECT_TRUE(linetype.shapeIsUcsOrientedAt(2));
  EXPECT_DOUBLE_EQ(linetype.shapeOffsetAt(2).x, -0.1);
  EXPECT_DOUBLE_EQ(linetype.shapeOffsetAt(2).y, -0.05);
}

TEST(SymbolTableSetters, DashElementsReadBackAfterSavingAndInEzdxf) {
  AcDbDatabase db(true, true);
  const Pattern pattern = addPattern(db);
  AcDbLinetypeTableRecord* linetype = nullptr;
  ASSERT_EQ(acdbOpenObject(linetype, pattern.linetype, AcDb::kForRead), Acad::eOk);
  expectPattern(*linetype, pattern);
  linetype->close();

  nwtest::TempDir dir;
  const auto file = dir / "ltype.dxf";
  ASSERT_EQ(db.saveAs(file.wstring().c_str()), Acad::eOk);
  const auto audit = nwtest::dxfAudit(file);
  EXPECT_EQ(audit.exitCode, 0) << audit.out << audit.err;
  // ezdxf sees the shape and the text elements where they were set.
  nwtest::writeText(dir / "pattern.py",
                    "import sys, ezdxf\n"
                    "doc = ezdxf.readfile(sys.argv[1])\n"
                    "tags = doc.linetypes.get('NW_GAS').pattern_tags.tags\n"
                    "print(' '.join(f'{t.code}={t.value}' for t in tags if t.code in (49, 74, 75, 9)))\n");
  const auto tags = nwtest::runPython(dir / "pattern.py", {file.string()});
  ASSERT_EQ(tags.exitCode, 0) << tags.err;
  // Each 49 starts a dash. Dash 0 carries flag 4 and shape number 132, dash 1 has flag 0 and no
  // further element, and dash 2 has flags 3, shape number 0 and its text in group 9.
  EXPECT_EQ(tags.out, "49=0.5 74=4 75=132 49=-0.2 74=0 49=-0.3 74=3 75=0 9=GAS\n");

  AcDbDatabase again(false, true);
  ASSERT_EQ(again.readDwgFile(file.wstring().c_str()), Acad::eOk);
  AcDbObjectId reread;
  // An id is valid only in its own database, but a handle is kept through saving and reading, so
  // the handle finds the same record in the second one.
  ASSERT_EQ(again.getAcDbObjectId(reread, false, pattern.linetype.handle()), Acad::eOk);
  ASSERT_EQ(acdbOpenObject(linetype, reread, AcDb::kForRead), Acad::eOk);
  // Only the two style ids are replaced for the new database. The linetype id in this copy still
  // belongs to the first one, which does no harm as expectPattern does not read it.
  Pattern inAgain = pattern;
  again.getAcDbObjectId(inAgain.shapes, false, pattern.shapes.handle());
  again.getAcDbObjectId(inAgain.texts, false, pattern.texts.handle());
  expectPattern(*linetype, inAgain);
  linetype->close();
}

TEST(SymbolTableSetters, TextStyleFlagsAndObliquingReadBack) {
  AcDbDatabase db(true, true);
  auto style = std::make_unique<AcDbTextStyleTableRecord>();
  style->setName(L"Slanted");
  EXPECT_EQ(style->setIsVertical(true), Acad::eOk);
  // Set and then cleared, so that the reread style shows whether clearing really removes the flag
  // while the vertical flag set before it survives.
  EXPECT_EQ(style->setIsShapeFile(true), Acad::eOk);
  EXPECT_EQ(style->setIsShapeFile(false), Acad::eOk);
  // Bits other than backwards (2) and upside down (4) are not generation flags.
  EXPECT_EQ(style->setFlagBits(0xFF), Acad::eOk);
  EXPECT_EQ(style->setObliquingAngle(std::numbers::pi / 12), Acad::eOk);
  const AcDbObjectId id = addRecord<AcDbTextStyleTable>(db, std::move(style));

  nwtest::TempDir dir;
  const auto file = dir / "style.dxf";
  ASSERT_EQ(db.saveAs(file.wstring().c_str()), Acad::eOk);
  const auto audit = nwtest::dxfAudit(file);
  EXPECT_EQ(audit.exitCode, 0) << audit.out << audit.err;
  AcDbDatabase again(false, true);
  ASSERT_EQ(again.readDwgFile(file.wstring().c_str()), Acad::eOk);
  AcDbObjectId reread;
  ASSERT_EQ(again.getAcDbObjectId(reread, false, id.handle()), Acad::eOk);
  AcDbTextStyleTableRecord* read = nullptr;
  ASSERT_EQ(acdbOpenObject(read, reread, AcDb::kForWrite), Acad::eOk);
  EXPECT_TRUE(read->isVertical());
  EXPECT_FALSE(read->isShapeFile());
  // Of the 0xFF passed in, only 2 and 4 are kept: 2 + 4 = 6.
  EXPECT_EQ(read->flagBits(), 6);
  EXPECT_NEAR(read->obliquingAngle(), std::numbers::pi / 12, 1e-12);
  // After the downgrade the object is open for read only, so the setter must refuse and leave the
  // old value in place; the next two lines check both.
  read->downgradeOpen();
  EXPECT_EQ(read->setIsVertical(false), Acad::eNotOpenForWrite);
  EXPECT_TRUE(read->isVertical());
  read->close();
}

TEST(SymbolTableSetters, ModelSpaceAndTheCurrentPaperSpaceRefuseToBeErased) {
  AcDbDatabase db(true, true);
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(db.getBlockTable(table, AcDb::kForRead), Acad::eOk);
  for (const ACHAR* name : {ACDB_MODEL_SPACE, ACDB_PAPER_SPACE}) {
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(table->getAt(name, space, AcDb::kForWrite), Acad::eOk);
    // The space is open for write, so the refusal comes from which block this is and not from the
    // open mode.
    EXPECT_EQ(space->erase(), Acad::eCannotBeErasedByCaller);
    EXPECT_FALSE(space->isErased());
    space->close();
  }
  table->close();
  // The lambda is called on the spot to build a named record and hand over its ownership in one
  // expression.
  const AcDbObjectId block = addRecord<AcDbBlockTable>(db, [] {
    auto record = std::make_unique<AcDbBlockTableRecord>();
    record->setName(L"Door");
    return record;
  }());
  AcDbBlockTableRecord* record = nullptr;
  ASSERT_EQ(acdbOpenObject(record, block, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(record->erase(), Acad::eOk) << "other blocks are erased as before";
  record->close();
}

// The BLOCK a new block record brings is written with the groups other programs read, its name
// in 2 and 3, and follows a rename.
TEST(SymbolTableSetters, ANewBlockBeginsWithTheGroupsOfABlockAndItsName) {
  AcDbDatabase db(true, true);
  const AcDbObjectId block = addRecord<AcDbBlockTable>(db, [] {
    auto record = std::make_unique<AcDbBlockTableRecord>();
    record->setName(L"Door");
    return record;
  }());
  // Opens the block and its beginning anew on each call, so it shows the present state, and copies
  // the values out before closing. Both are closed again, which leaves the record free to be
  // opened for write for the rename.
  const auto groupsOfBegin = [&] {
    AcDbBlockTableRecord* record = nullptr;
    EXPECT_EQ(acdbOpenObject(record, block, AcDb::kForRead), Acad::eOk);
    AcDbBlockBegin* begin = nullptr;
    EXPECT_EQ(acdbOpenObject(begin, record->blockBeginId(), AcDb::kForRead), Acad::eOk);
    std::vector<std::pair<int, std::string>> groups;
    for (const nw::cad::Group& g : begin->nwGroups()) groups.emplace_back(g.code, std::string(g.value.view()));
    begin->close();
    record->close();
    return groups;
  };
  const auto expected = [](const std::string& name) {
    return std::vector<std::pair<int, std::string>>{{100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockBegin"}, {2, name},
                                                    {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {3, name}, {1, ""}};
  };
  EXPECT_EQ(groupsOfBegin(), expected("Door"));
  AcDbBlockTableRecord* record = nullptr;
  ASSERT_EQ(acdbOpenObject(record, block, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(record->setName(L"Wide^Door"), Acad::eOk);
  record->close();
  // Only the block record was renamed, yet groups 2 and 3 of its beginning must both follow. DXF
  // writes a literal caret as a caret and a space, so "Wide^Door" is stored as "Wide^ Door".
  EXPECT_EQ(groupsOfBegin(), expected("Wide^ Door")) << "the name as a drawing stores it";
}

}  // namespace
