// The standard records against drawings: layers, text styles and linetype definitions written
// into a drawing that ezdxf and LibreCAD read.
#include <gtest/gtest.h>

#include <memory>

#include "autocad/common/acadgfxstyles.h"
#include "autocad/standards/recorddwg.h"
#include "platform/cad/dbmain.h"
#include "qvslib/src/ftm/dimstylerecord.h"
#include "qvslib/src/ftm/layerrecord.h"
#include "qvslib/src/ftm/linetyperecord.h"
#include "qvslib/src/ftm/textstyleinfo.h"
#include "tests/support/checkscripts.h"

namespace {

// Adds a new record to the table of its kind and gives its id; the record is closed.
template <typename Table, typename Record>
AcDbObjectId add(AcDbDatabase& db, std::unique_ptr<Record> record) {
  Table* table = nullptr;
  EXPECT_EQ(db.getSymbolTable(table, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  // The record goes in by raw pointer while the unique_ptr still holds it. Once the table has
  // taken it the database owns it, so release() must come before close(); otherwise the unique_ptr
  // would delete a record that the drawing refers to.
  EXPECT_EQ(table->add(id, record.get()), Acad::eOk);
  record.release()->close();
  // The table was opened for write and has to be closed here, or the next add to the same table
  // could not open it.
  table->close();
  return id;
}

AcDbObjectId addLinetype(AcDbDatabase& db, const wchar_t* name, const CString& definition) {
  auto linetype = std::make_unique<AcDbLinetypeTableRecord>();
  linetype->setName(name);
  // The drawing is passed along because a definition with text or shapes needs text styles there;
  // applying it can add styles to db before the linetype itself is in the table.
  LinetypeRecord::ApplyDefinition(*linetype, definition, &db);
  return add<AcDbLinetypeTable>(db, std::move(linetype));
}

TEST(RecordDwg, LayerFlagsAndLinetypeTravelBothWays) {
  AcDbDatabase db(true, true);
  auto layer = std::make_unique<AcDbLayerTableRecord>();
  LayerRecord record;
  record.Layer = L"Walls";
  record.Color = 3;
  record.Lineweight = 35;
  record.Linetype = L"Continuous";
  record.Description = L"Outer walls";
  // 11 is 1 + 2 + 8, the low four bits without 4. The later change to 4 therefore flips each of
  // the four bits, so a flag that ToDwg forgot to write would show.
  record.Flags = 11;
  ASSERT_TRUE(record.ToDwg(*layer, &db));
  const AcDbObjectId id = add<AcDbLayerTable>(db, std::move(layer));
  AcDbLayerTableRecord* opened = nullptr;
  // Opened for write, since the same open record is read by FromDwg first and then overwritten by
  // the second ToDwg.
  ASSERT_EQ(acdbOpenObject(opened, id, AcDb::kForWrite), Acad::eOk);
  LayerRecord read;
  read.FromDwg(*opened, &db);
  EXPECT_TRUE(read.IsEqual(record));
  // Flags 4: thawed, on, locked, not plottable; an unknown linetype keeps the layer's.
  record.Flags = 4;
  record.Linetype = L"NoSuchLinetype";
  ASSERT_TRUE(record.ToDwg(*opened, &db));
  EXPECT_FALSE(opened->isFrozen());
  EXPECT_FALSE(opened->isOff());
  EXPECT_TRUE(opened->isLocked());
  EXPECT_FALSE(opened->isPlottable());
  EXPECT_EQ(AcadGfxGetLinetypeName(&db, opened->linetypeObjectId()), L"Continuous");
  opened->close();
}

TEST(RecordDwg, TextStyleAnglesAndFlagsTravelBothWays) {
  AcDbDatabase db(true, true);
  AcadTextStyleInfo record;
  record.NAME = L"Slanted";
  record.FONTFILE = L"romans.shx";
  record.ISBACKWARDS = true;
  record.ISUPSIDEDOWN = true;
  record.OBLIQUEANGLE = 47.3;
  record.TEXTHEIGHT = 2.5;
  record.XSCALE = 0.8;
  auto style = std::make_unique<AcDbTextStyleTableRecord>();
  record.ToDwg(*style);
  // 6 is 2 for backwards plus 4 for upside down, the bit values that DXF uses for text generation.
  EXPECT_EQ(style->flagBits(), 6);
  const AcDbObjectId id = add<AcDbTextStyleTable>(db, std::move(style));
  AcDbTextStyleTableRecord* opened = nullptr;
  ASSERT_EQ(acdbOpenObject(opened, id, AcDb::kForRead), Acad::eOk);
  // The constructor reads all it needs from the open record, so read stays usable after the close
  // that follows.
  const AcadTextStyleInfo read(*opened);
  opened->close();
  // Entry 12 holds the oblique angle. It went in as 47.3 and is written as 47.299999 after the
  // trip through the drawing, so the expected text must keep these digits.
  EXPECT_EQ(read.ToStrings()[12], L"47.299999");
  EXPECT_TRUE(read.ISBACKWARDS && read.ISUPSIDEDOWN && !read.ISVERTICAL);
  EXPECT_TRUE(read.IsEqual(record));
  AcadTextStyleInfo vertical = record;
  vertical.NAME = L"Upright";
  vertical.ISVERTICAL = true;
  vertical.ISBACKWARDS = vertical.ISUPSIDEDOWN = false;
  auto upright = std::make_unique<AcDbTextStyleTableRecord>();
  vertical.ToDwg(*upright);
  EXPECT_TRUE(upright->isVertical());
  // Vertical writing is kept outside the flag bits: with both mirrorings off they are 0 although
  // isVertical() holds.
  EXPECT_EQ(upright->flagBits(), 0);
}

TEST(RecordDwg, LinetypeDefinitionsApplyAndReadBackInDrawingsOthersOpen) {
  nwtest::TempDir dir;
  AcDbDatabase db(true, true);
  // A new drawing may already hold text styles, so the check after the loop counts from this
  // number and not from zero.
  const std::size_t stylesBefore = AcadGfxGetTextStyleNames(&db).size();
  const struct {
    const wchar_t* name;
    // The text starts with the number of dashes, followed by their lengths, where a negative
    // length is a gap and 0 a dot. NW_DOTS has 3 of them: 0.5, -0.25 and 0.
    const wchar_t* definition;
    double length;
  } cases[] = {
      {L"NW_PLAIN", L"0,0", 0},
      {L"NW_DOTS", L"3,0.50000,-0.25000,0.00000,0", 0.75},
      {L"NW_GAS", L"2,0.50000,-0.25000,1,1,T,GAS,simplex,S=0.10000,X=-0.10000,Y=-0.05000,0", 0.75},
      {L"NW_GAS2", L"2,0.50000,-0.25000,1,1,T,GAS,SIMPLEX,A=0.50000,S=0.10000,0", 0.75},
      {L"NW_SHAPE", L"2,0.20000,-0.10000,1,1,S,132,ltypeshp.shx,R=1.57080,S=0.20000,Y=0.05000,0", 0.3},
      {L"NW_SHAPE2", L"2,0.20000,-0.10000,1,1,S,132,LTYPESHP.SHX,S=0.20000,0", 0.3},
  };
  for (const auto& c : cases) {
    const AcDbObjectId id = addLinetype(db, c.name, c.definition);
    AcDbLinetypeTableRecord* linetype = nullptr;
    ASSERT_EQ(acdbOpenObject(linetype, id, AcDb::kForRead), Acad::eOk);
    // The pattern length sums the lengths without their signs: 0.5 + 0.25 + 0 = 0.75 for NW_DOTS
    // and 0.2 + 0.1 = 0.3 for the shapes.
    EXPECT_DOUBLE_EQ(linetype->patternLength(), c.length) << c.name;
    CString written = LinetypeRecord::WriteDefinition(*linetype, &db);
    // Case is ignored because NW_GAS2 and NW_SHAPE2 spell their font or shape file in capitals but
    // share the style that an earlier case made, and the text read back can carry that style's
    // spelling.
    EXPECT_EQ(written.CompareNoCase(c.definition), 0) << c.name << " " << written.GetString();
    if (CString(c.name) == L"NW_GAS2") {
      // A= turns the text by an absolute angle, where R= is relative to the line. Bit 1 of the
      // flags at dash 1, the gap that carries the text, records this.
      EXPECT_EQ(linetype->shapeFlagsAt(1) & 1, 1);
    }
    linetype->close();
  }
  // Both text elements share one style, both shapes one shape-file style.
  EXPECT_EQ(AcadGfxGetTextStyleNames(&db).size(), stylesBefore + 2);
  EXPECT_FALSE(FindOrCreateShapeTextStyle(&db, L"LtypeShp.shx", false).isNull());
  const std::filesystem::path saved = dir / "linetypes.dxf";
  ASSERT_EQ(db.saveAs(saved.wstring().c_str()), Acad::eOk);
  const nwtest::RunResult audit = nwtest::dxfAudit(saved);
  EXPECT_EQ(audit.exitCode, 0) << audit.out << audit.err;
  const std::filesystem::path pdf = dir / "linetypes.pdf";
  // LibreCAD needs a display even to convert a file, so it runs under xvfb-run, where -a picks a
  // free display number.
  const nwtest::RunResult pdfRun =
      nwtest::runProgram("/usr/bin/xvfb-run", {"-a", "librecad", "dxf2pdf", "-o", pdf.string(), saved.string()});
  EXPECT_EQ(pdfRun.exitCode, 0) << pdfRun.out << pdfRun.err;
  EXPECT_TRUE(std::filesystem::exists(pdf));
  // The first argument is false because readDwgFile fills the database; it must not start with the
  // contents of a new drawing.
  AcDbDatabase reread(false, true);
  ASSERT_EQ(reread.readDwgFile(saved.wstring().c_str()), Acad::eOk);
  AcDbLinetypeTableRecord* gas = nullptr;
  ASSERT_EQ(acdbOpenObject(gas, AcadGfxGetLinetypeId(L"NW_GAS", &reread), AcDb::kForRead), Acad::eOk);
  // This comparison is exact, unlike the one in the loop: NW_GAS was the first to name the font,
  // so its own lower-case spelling is the one to survive saving.
  EXPECT_EQ(LinetypeRecord::WriteDefinition(*gas, &reread), cases[2].definition);
  gas->close();
}

TEST(RecordDwg, DimensionStylesTravelBothWays) {
  AcDbDatabase db(true, true);
  auto style = std::make_unique<AcDbDimStyleTableRecord>();
  style->setName(L"Roads");
  // Pi / 4 in radians. The record holds the angle in degrees, hence the 45 expected below, and
  // ToDwg turns it back into radians.
  style->nwSetVar(L"DIMJOGANG", "0.7853981633974483");
  // This is 1/48, which has no finite decimal form, so the last comparison also covers a scale
  // that is not a round number.
  style->nwSetVar(L"DIMSCALE", "0.020833333333333332");
  style->nwSetVar(L"DIMCLRT", "3");
  const AcDbObjectId id = add<AcDbDimStyleTable>(db, std::move(style));
  AcDbDimStyleTableRecord* opened = nullptr;
  ASSERT_EQ(acdbOpenObject(opened, id, AcDb::kForRead), Acad::eOk);
  DimStyleRecord record;
  record.FromDwg(*opened);
  opened->close();
  EXPECT_EQ(record.NAME, L"Roads");
  EXPECT_DOUBLE_EQ(record.value(L"DIMJOGANG").number, 45);
  EXPECT_EQ(record.value(L"DIMCLRT").number, 3);
  // None of the arrowhead blocks was set. The record gives the unset ones as a dot and not as an
  // empty text.
  for (const wchar_t* block : {L"DIMBLK", L"DIMBLK1", L"DIMBLK2", L"DIMLDRBLK"}) EXPECT_EQ(record.value(block).text, L".");
  EXPECT_EQ(record.value(L"DIMLTYPE").text, L"ByLayer");
  // A style naming no text style uses the drawing's Standard one.
  EXPECT_EQ(record.value(L"DIMTXSTY").text, L"Standard");
  // Into another drawing: its ByLayer linetype, and "Standard" for a text style it lacks.
  AcDbDatabase other(true, true);
  record.value(L"DIMTXSTY").text = L"NoSuchStyle";
  auto copy = std::make_unique<AcDbDimStyleTableRecord>();
  record.ToDwg(*copy, &other);
  const AcDbObjectId copyId = add<AcDbDimStyleTable>(other, std::move(copy));
  ASSERT_EQ(acdbOpenObject(opened, copyId, AcDb::kForRead), Acad::eOk);
  EXPECT_NEAR(opened->dimReal(L"DIMJOGANG"), 0.7853981633974483, 1e-15);
  EXPECT_EQ(opened->dimtxsty(), AcadGfxGetTextStyleId(L"Standard", &other));
  EXPECT_EQ(opened->dimltype(), AcadGfxGetLinetypeId(L"ByLayer", &other));
  DimStyleRecord back;
  back.FromDwg(*opened);
  opened->close();
  // The copy got Standard in place of the unknown style while the record still says NoSuchStyle.
  // The record has to name what was really written before the two can be equal.
  record.value(L"DIMTXSTY").text = L"Standard";
  EXPECT_TRUE(back.IsEqual(record));
}

}  // namespace
