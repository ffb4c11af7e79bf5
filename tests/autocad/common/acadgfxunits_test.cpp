/*
 * Checks helpers that turn unit codes into texts, work out the scale of an inserted block, look
 * up, add and select annotation scales, and normalize version texts. Most checks run over tables
 * of cases that print the input when they fail. The annotation tests carry state from step to
 * step, because selecting a scale writes the CANNOSCALE header of the database, which is read back
 * after successful and refused calls. One test saves a drawing and reads it again, so its steps
 * depend on their order.
 */
#include "autocad/common/acadgfxunits.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/cad/dbapserv.h"
#include "tests/autocad/common/drawingfixture.h"
#include "tests/support/checkscripts.h"
#include "tests/support/testenv.h"

namespace {

TEST(AcadGfxUnits, UnitSettingTexts) {
  using Name = CString (*)(int);
  // Holding the function itself in the row lets one table drive functions of the same signature. A
  // code outside a function's range must give an empty text. The first valid code differs: angular
  // units start at 0, while linear units have nothing at 0.
  struct Case {
    Name name;
    int value;
    const wchar_t* text;
  };
  const Case cases[] = {
      {AngleDirectionName, 1, L"Clockwise"},
      {AngleDirectionName, 2, L""},
      {AngularUnitsName, 0, L"Decimal deegres"},
      {AngularUnitsName, 4, L"Surveyor's units"},
      {AngularPrecisionText, 3, L"0.000"},
      {AngularPrecisionText, 9, L""},
      {LinearUnitsName, 0, L""},
      {LinearUnitsName, 2, L"Decimal"},
      {LinearPrecisionText, 0, L"0"},
      {LinearPrecisionText, -1, L""},
      {MeasurementName, 1, L"Metric"},
      {UnitModeName, 0, L"\u201creport\u201d format using spaces as delimiters"},
      {InsertionUnitName, 20, L"parsec"},
      {InsertionUnitName, 21, L""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.name(c.value), c.text) << c.value;
  EXPECT_DOUBLE_EQ(RadiansToDegrees(3.141592653589793), 180.0);
}

TEST(AcadGfxUnits, BlockUnitScale) {
  AcDbDatabase database(true);
  database.setInsunits(AcDb::kUnitsMeters);
  const AcDbObjectId block = drawingfixture::AddBlock(database, L"Part");
  struct Case {
    AcDb::UnitsValue blockUnits;
    AcDb::UnitsValue drawingUnits;
    double scale;
  };
  // The scale is the block's unit measured in the drawing's unit: a millimetre is 0.001 of a
  // metre, and an inch is 25.4 millimetres. When either side is undefined there is nothing to
  // convert, so the factor is 1.
  const Case cases[] = {
      {AcDb::kUnitsMillimeters, AcDb::kUnitsMeters, 0.001},
      {AcDb::kUnitsInches, AcDb::kUnitsMillimeters, 25.4},
      {AcDb::kUnitsUndefined, AcDb::kUnitsMeters, 1.0},
      {AcDb::kUnitsFeet, AcDb::kUnitsUndefined, 1.0},
  };
  for (const Case& c : cases) {
    database.setInsunits(c.drawingUnits);
    AcDbBlockTableRecord* record = nullptr;
    // The record is opened for write because its units change in each round. It is closed again
    // before the look-up by name, which has to reach the same record by itself.
    ASSERT_EQ(acdbOpenObject(record, block, AcDb::kForWrite), Acad::eOk);
    record->setBlockInsertUnits(c.blockUnits);
    EXPECT_NEAR(AcadGfxGetBlockRecordUnitScale(&database, record), c.scale, 1e-12) << c.blockUnits;
    record->close();
    EXPECT_NEAR(AcadGfxGetBlockUnitScale(&database, L"Part"), c.scale, 1e-12);
  }
  // An unknown block name is no error to the caller; it gives the neutral factor 1.
  EXPECT_EQ(AcadGfxGetBlockUnitScale(&database, L"missing"), 1.0);
}

TEST(AcadGfxUnits, AnnotationScalesAreFoundInTheirStoredForm) {
  // The first argument is false because readDwgFile fills the database, so no default drawing may
  // be built first.
  AcDbDatabase database(false, true);
  ASSERT_EQ(database.readDwgFile((nwtest::corpusDir() / "acad_table_simple.dxf").wstring().c_str()), Acad::eOk);
  struct Case {
    double x;
    const wchar_t* name;
  };
  // The look-up allows a small deviation: 0.0100004 still means 1:100 and 2.0004 still means 2:1.
  // 1/96 is about 0.010417, four percent away from 1:100, and finds nothing. Zero and negative
  // factors give an empty name.
  const Case cases[] = {
      {0.01, L"1:100"}, {0.0100004, L"1:100"}, {1.0 / 96, L""}, {0.0104, L""}, {0.02, L"1:50"},
      {2.0, L"2:1"},    {2.0004, L"2:1"},      {1.0, L"1:1"},   {0.0, L""},    {-0.5, L""},
  };
  for (const Case& c : cases) EXPECT_EQ(AcadGfxFindAnnotationScale(c.x, false, &database), c.name) << c.x;
  // Passing true also makes the scale that was found the current one, which the header shows.
  EXPECT_EQ(AcadGfxFindAnnotationScale(0.02, true, &database), L"1:50");
  EXPECT_EQ(database.nwHeaderText(L"CANNOSCALE"), L"1:50");

  // The next functions take no database and work on the working database, so it has to be set
  // first.
  acdbHostApplicationServices()->setWorkingDatabase(&database);
  EXPECT_TRUE(AcadGfxSetAnnotationScaleByName(L"1:10"));
  EXPECT_EQ(database.nwHeaderText(L"CANNOSCALE"), L"1:10");
  EXPECT_FALSE(AcadGfxSetAnnotationScaleByName(L"1:7"));
  EXPECT_EQ(database.nwHeaderText(L"CANNOSCALE"), L"1:10");
  EXPECT_EQ(AcadGfxFindAnnotationScaleInWorkingDatabase(0.25, false), L"1:4");
  // The database is a local object, so the host services must let go of its address before the
  // test ends.
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
}

TEST(AcadGfxUnits, AddedAnnotationScalesKeepTheirStoredUnitsAndCanBeFound) {
  nwtest::TempDir dir;
  const std::filesystem::path path = dir / "scales.dxf";
  {
    // The inner block ends the life of this database before the file is read, so the later
    // look-ups can rest only on what was saved.
    AcDbDatabase database(true, true);
    EXPECT_TRUE(AcadGfxAddAnnotationScale(L"Normwright 1:50", 0.02, false, &database));
    EXPECT_TRUE(AcadGfxAddAnnotationScale(L"Normwright 1:333.330", 0.003, true, &database));
    EXPECT_TRUE(AcadGfxAddAnnotationScale(L"Normwright 2.500:1", 2.5, false, &database));
    EXPECT_EQ(database.nwHeaderText(L"CANNOSCALE"), L"Normwright 1:333.330");
    // The call asks to make the scale current, but a refused name must leave CANNOSCALE as it was;
    // the header is checked again below.
    EXPECT_FALSE(AcadGfxAddAnnotationScale(L"normwright 1:50", 0.5, true, &database)) << "a name taken without case";
    EXPECT_FALSE(AcadGfxAddAnnotationScale(L"Zero", 0.0, false, &database));
    EXPECT_EQ(database.nwHeaderText(L"CANNOSCALE"), L"Normwright 1:333.330");
    ASSERT_EQ(database.saveAs(path.wstring().c_str()), Acad::eOk);
  }
  AcDbDatabase reread(false, true);
  ASSERT_EQ(reread.readDwgFile(path.wstring().c_str()), Acad::eOk);
  EXPECT_EQ(AcadGfxFindAnnotationScale(0.02, false, &reread), L"Normwright 1:50");
  // 1 / 333.33 is about 0.00300003, slightly off the 0.003 given when the scale was added, and
  // must still find it.
  EXPECT_EQ(AcadGfxFindAnnotationScale(1 / 333.33, false, &reread), L"Normwright 1:333.330");
  EXPECT_EQ(AcadGfxFindAnnotationScale(2.5, false, &reread), L"Normwright 2.500:1");
  const auto audit = nwtest::dxfAudit(path);
  EXPECT_EQ(audit.exitCode, 0) << audit.out << audit.err;
}

TEST(AcadGfxUnits, NormalizeVersionText) {
  struct Case {
    const wchar_t* text;
    const wchar_t* normal;
  };
  // Each of the three parts is padded to at least two digits and the dots go: 8.3.7 becomes 08,
  // 03, 07. A longer part is not cut, so 12.1.100 gives 1210100 with seven digits. A lone 8 gives
  // an empty text.
  const Case cases[] = {{L"8.30.07", L"083007"}, {L"8.3.7", L"083007"}, {L"12.1.100", L"1210100"}, {L"8", L""}};
  for (const Case& c : cases) EXPECT_EQ(NormalizeVersionText(c.text), c.normal) << c.text;
}

}  // namespace
