// The feature-table interchange text: feature rows written and read back field by field, the
// text's sections and line ends, the export of a stored table, and the check and import of a
// text into a feature table and its style stores.
#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "autocad/common/commands.h"
#include "autocad/fte/featureinterchangerow.h"
#include "autocad/fte/featuretableinterchange.h"
#include "qvslib/src/ftm/interchangetext.h"
#include "platform/ui/scripteddriver.h"
#include "platform/win/codepage.h"
#include "qvslib/src/ftm/featuretable.h"
#include "qvslib/src/ftm/layertabledb.h"
#include "qvslib/src/ftm/linetypetabledb.h"
#include "qvslib/src/ftm/textstyletabledb.h"
#include "tests/autocad/fte/editorsession.h"
#include "tests/support/testenv.h"

namespace {

// Raw element types of every feature class: cell, line, shape, text, solid, dimension, leader,
// hatch, command.
constexpr int kTypes[] = {2, 3, 6, 17, 19, 33, 47, 71, -4};

// A feature of the raw type with every option of the [Features] columns set; its texts hold the
// commas, double quotes and brackets the format must carry.
std::unique_ptr<Feature> RichFeature(int type) {
  // The fields of all classes are filled whatever the type is, so one round trip per type shows
  // which columns are carried. Numbers that could be mixed up differ where possible, such as the
  // cell scales 1.5, 2 and 2.5, so swapped columns are noticed.
  auto feature = std::make_unique<Feature>();
  // The name holds a double quote and a comma, the two characters that matter most to a
  // comma-separated cell. For type 71 it is: Pipe 12", main 71.
  feature->Name.Format(L"Pipe 12\", main %d", type);
  feature->Description = L"Kerb's edge, \"new\"";
  FeatureSymbology& s = feature->Symbology;
  auto& r = s.rec;
  auto& e = r.elm;
  e.iType = type;
  // Sets the given check slots to 1. A slot decides whether its value or range counts, so a field
  // without its slot may stay out of the text.
  auto check = [&](std::initializer_list<int> slots) {
    for (int slot : slots) s.Check(slot) = 1;
  };
  // Value and range slots are both set for the options that have both, so such a cell carries two
  // parts, as in 0.29[13,25].
  check({bCheckLevel, bRangeLevel, bCheckColour, bRangeColour, bCheckStyle, bRangeStyle, bCheckWeight, bRangeWeight,
         bCheckLineStyleScale, bCheckTextStyle, bRangeTextStyle, bCheckFont, bRangeFont, bCheckTextHeight,
         bCheckLineSpacing, bCheckDimStyle, bRangeDimStyle, bCheckExtColour, bCheckExtWeight, bCheckExtOffset,
         bCheckExtExtension, bCheckDimTextColour, bCheckDimTextWeight, bCheckDimTextHeight, bCheckDimTextMargin,
         bCheckDimTextOrientation, bCheckCellName, bAttachLibrary, iCheckCellDefinition, bAttributeDialog,
         bCheckCellAngle, bCheckCellScale, bCheckMlineStyle, bCheckMlineJustification, bCheckMlineScale,
         bCheckHatchType, bCheckHatchPattern, bCheckHatchAngle, bCheckHatchScale, bCheckHatchSpacing,
         bCheckHatchDouble, bCheckLeaderDimStyle, bCheckLeaderType, bCheckLeaderArrowType, bCheckLeaderArrowSize,
         bCheckLeaderLineColour, bCheckLeaderLineweight, bCheckLeaderTextOffset, bCheckLeaderTextPosition,
         bCheckLeaderTextSize});
  SetText(s.cDraftCommandA, L"(command \"_LINE\" \"0,0\");_PLINE");
  SetText(r.cLevelNameA, L"A-WALL, new");
  SetText(s.cLevelRangeA, L"A-1,A-2");
  r.iColour = 5;
  SetText(s.cColourRangeA, L"1-7,9");
  SetText(r.cLineStyleNameA, L"DASHED");
  SetText(s.cStyleRangeA, L"CENTER,HIDDEN");
  r.iWeight = 29;
  SetText(s.cWeightRangeA, L"13,25");
  e.props.dUDLScale = 2.5;
  SetText(e.text.cTextStyleNameA, L"Notes \"big\"");
  SetText(s.cTextStyleRangeA, L"A,B");
  SetText(e.text.cFontNameA, L"romans.shx");
  SetText(s.cFontRangeA, L"simplex.shx,txt.shx");
  e.text.dFontSizeY = 2.5;
  // The spacing is a factor, but the text carries a distance: 1.5 times the height 2.5 gives 3.75.
  // Reading has to divide by the height again, so this field depends on dFontSizeY.
  e.text.dLineSpacing = 1.5;
  SetText(e.dim.cDimStyleNameA, L"Arch");
  SetText(s.cDimStyleRangeA, L"D1,D2");
  auto& ext = e.dim.data.extension;
  // 256 is written as ByLayer, and the 0 of the dimension text colour below stands for ByBlock.
  ext.uiColour = 256;
  // The field is unsigned but holds -2, the ByBlock lineweight. Fields casts it back to int so
  // that a failure prints -2 and not a huge number.
  ext.uiWeight = static_cast<std::uint32_t>(-2);
  ext.dOffset = 0.62;
  ext.dExtension = 1.25;
  auto& dimText = e.dim.data.text;
  dimText.uiColour = 0;
  dimText.uiWeight = 35;
  dimText.dHeight = 2.5;
  dimText.dMargin = 0.5;
  dimText.iOrientation = 2;
  SetText(e.cell.cCellNameA, L"Tree, oak");
  SetText(e.cell.cCellLibNameA, L"C:\\Blocks\\trees.dwg");
  e.cell.dCellAngle = 45;
  e.cell.dCellScaleX = 1.5;
  e.cell.dCellScaleY = 2;
  e.cell.dCellScaleZ = 2.5;
  SetText(e.linear.cMlineStyleNameA, L"Double");
  e.linear.iMlineJustification = 1;
  e.linear.dMlineScale = 2;
  e.hatch.iType = 1;
  SetText(e.hatch.cPatternNameA, L"ANSI31");
  e.hatch.dAngle = 45;
  e.hatch.dScale = 2;
  e.hatch.dSpacing = 0.5;
  e.hatch.iDouble = 1;
  // Only the hatch type gets a value other than 0 here, because Fields compares this number for
  // every type.
  e.hatch.iDraftBy = type == 71 ? 2 : 0;
  SetText(e.leader.cDimStyleNameA, L"Lead");
  e.leader.iType = 1;
  e.leader.iArrowType = 3;
  e.leader.dArrowSize = 2.5;
  e.leader.ulDimLineColor = 3;
  e.leader.ulDimLineweight = 50;
  e.leader.dTxtOffset = 1;
  e.leader.iTxtPosition = 2;
  e.leader.dTxtSize = 3;
  return feature;
}

// Every field the [Features] columns carry, as one readable line each.
std::vector<std::wstring> Fields(const Feature& f) {
  // Each value gets a label, so a failed comparison names the field. Doubles pass through
  // std::to_wstring, which prints six decimals (0.62 becomes 0.620000), so smaller differences go
  // unnoticed.
  const FeatureSymbology& s = f.Symbology;
  const auto& r = s.rec;
  const auto& e = r.elm;
  std::vector<std::wstring> fields = {
      L"name " + f.Name.str(), L"description " + f.Description.str(), L"type " + std::to_wstring(e.iType),
      L"draft " + TextOf(s.cDraftCommandA).str(), L"level " + TextOf(r.cLevelNameA).str(),
      L"level range " + TextOf(s.cLevelRangeA).str(), L"colour " + std::to_wstring(r.iColour),
      L"colour range " + TextOf(s.cColourRangeA).str(), L"style " + TextOf(r.cLineStyleNameA).str(),
      L"style range " + TextOf(s.cStyleRangeA).str(), L"weight " + std::to_wstring(r.iWeight),
      L"weight range " + TextOf(s.cWeightRangeA).str(), L"udl " + std::to_wstring(e.props.dUDLScale),
      L"text style " + TextOf(e.text.cTextStyleNameA).str(), L"text style range " + TextOf(s.cTextStyleRangeA).str(),
      L"font " + TextOf(e.text.cFontNameA).str(), L"font range " + TextOf(s.cFontRangeA).str(),
      L"height " + std::to_wstring(e.text.dFontSizeY), L"spacing " + std::to_wstring(e.text.dLineSpacing),
      L"dim style " + TextOf(e.dim.cDimStyleNameA).str(), L"dim style range " + TextOf(s.cDimStyleRangeA).str(),
      L"ext colour " + std::to_wstring(e.dim.data.extension.uiColour),
      L"ext weight " + std::to_wstring(static_cast<int>(e.dim.data.extension.uiWeight)),
      L"ext offset " + std::to_wstring(e.dim.data.extension.dOffset),
      L"extension " + std::to_wstring(e.dim.data.extension.dExtension),
      L"dim text colour " + std::to_wstring(e.dim.data.text.uiColour),
      L"dim text weight " + std::to_wstring(e.dim.data.text.uiWeight),
      L"dim text height " + std::to_wstring(e.dim.data.text.dHeight),
      L"dim text margin " + std::to_wstring(e.dim.data.text.dMargin),
      L"dim text orientation " + std::to_wstring(e.dim.data.text.iOrientation),
      L"cell " + TextOf(e.cell.cCellNameA).str(), L"library " + TextOf(e.cell.cCellLibNameA).str(),
      L"cell angle " + std::to_wstring(e.cell.dCellAngle), L"cell scale " + std::to_wstring(e.cell.dCellScaleX) + L"," +
      std::to_wstring(e.cell.dCellScaleY) + L"," + std::to_wstring(e.cell.dCellScaleZ),
      L"mline " + TextOf(e.linear.cMlineStyleNameA).str() + L" " + std::to_wstring(e.linear.iMlineJustification) + L" " +
      std::to_wstring(e.linear.dMlineScale),
      L"hatch " + std::to_wstring(e.hatch.iType) + L" " + TextOf(e.hatch.cPatternNameA).str() + L" " +
      std::to_wstring(e.hatch.dAngle) + L" " + std::to_wstring(e.hatch.dScale) + L" " + std::to_wstring(e.hatch.dSpacing) +
      L" " + std::to_wstring(e.hatch.iDouble) + L" " + std::to_wstring(e.hatch.iDraftBy),
      L"leader " + TextOf(e.leader.cDimStyleNameA).str() + L" " + std::to_wstring(e.leader.iType) + L" " +
      std::to_wstring(e.leader.iArrowType) + L" " + std::to_wstring(e.leader.dArrowSize) + L" " +
      std::to_wstring(e.leader.ulDimLineColor) + L" " + std::to_wstring(e.leader.ulDimLineweight) + L" " +
      std::to_wstring(e.leader.dTxtOffset) + L" " + std::to_wstring(e.leader.iTxtPosition) + L" " +
      std::to_wstring(e.leader.dTxtSize)};
  std::wstring checks = L"checks";
  // The slots of two ranges are joined into one line. A reader that sets a slot it should not, or
  // forgets one, therefore fails even if every value is right.
  for (int slot = bCheckLineSpacing; slot < kCheckSlotCount; ++slot) checks += L" " + std::to_wstring(s.Check(slot));
  for (int slot = 0; slot < bMatchType; ++slot) checks += L" " + std::to_wstring(s.Check(slot));
  fields.push_back(checks);
  return fields;
}

// The features written as a [Features] section and the text parsed again.
FeatureTableInterchange WrittenAndParsed(const std::vector<const Feature*>& written, bool microStation) {
  // Writes and reads with fresh objects, so the built text is the only thing that passes from one
  // to the other.
  FeatureTableInterchange exported;
  exported.exportMicroStation = microStation;
  // False leaves out the Id and Parent Id columns. The same choice must go to the names, the types
  // and ToVectorStrings, or the row width would not fit the section: 50 cells without the ids, 52
  // with them.
  exported.features.columnNames = FeatureTableInterchange::GetFeatureColumnNames(false);
  exported.features.columnTypes = FeatureTableInterchange::GetFeatureColumnTypes(false);
  for (const Feature* feature : written) {
    std::vector<CString> row;
    EXPECT_TRUE(ToVectorStrings(*feature, row, microStation, false));
    EXPECT_TRUE(exported.features.AddRow(row)) << "row of " << nw::toUtf8(feature->Name.str());
  }
  FeatureTableInterchange parsed;
  EXPECT_TRUE(parsed.Parse(exported.BuildText()));
  return parsed;
}

Feature ReadBack(const FeatureTableInterchange& parsed, int row, bool microStation) {
  Feature feature;
  CString type;
  parsed.features.GetCell(row, L"Type", type);
  // The raw type is taken from the row and set before the reader is called, so the reader starts
  // from a feature of the right class. The sign matters, as the command type is -4.
  feature.Symbology.rec.elm.iType = static_cast<int>(std::wcstol(type.Trim(), nullptr, 10));
  // The reader collects its complaints in messages, and they are printed if the row fails.
  CString messages;
  EXPECT_TRUE(ReadFeatureInterchangeRow(parsed.features, row, microStation, feature, messages))
      << nw::toUtf8(messages.str());
  return feature;
}

TEST(FeatureInterchangeRow, EveryFieldOfEveryTypeSurvivesTheText) {
  // The unique pointers keep each Feature at a fixed address while the vector grows, so the plain
  // pointers in written stay valid.
  std::vector<std::unique_ptr<Feature>> features;
  std::vector<const Feature*> written;
  for (int type : kTypes) {
    features.push_back(RichFeature(type));
    written.push_back(features.back().get());
  }
  const FeatureTableInterchange parsed = WrittenAndParsed(written, false);
  // This has to stop the test on a mismatch, because the loop below uses the same index for both
  // lists.
  ASSERT_EQ(parsed.features.rows.size(), features.size());
  for (std::size_t i = 0; i < features.size(); ++i)
    EXPECT_EQ(Fields(ReadBack(parsed, static_cast<int>(i), false)), Fields(*features[i])) << "type " << kTypes[i];
}

TEST(FeatureInterchangeRow, CellsAsPeersWriteThem) {
  std::unique_ptr<Feature> feature = RichFeature(71);
  // Only the value's check is cleared; the range's check stays set. That is the case of a cell
  // with a range alone.
  feature->Symbology.Check(bCheckColour) = 0;
  std::vector<CString> row;
  ASSERT_TRUE(ToVectorStrings(*feature, row, false, true));
  const std::vector<CString> names = FeatureTableInterchange::GetFeatureColumnNames(true);
  // 50 feature columns plus Id and Parent Id.
  ASSERT_EQ(row.size(), 52u);
  // Finds a cell by its column name, so the checks do not depend on positions. An unknown name
  // fails the test and gives an empty cell.
  auto cell = [&](const wchar_t* column) {
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == column) return row[i];
    ADD_FAILURE() << "no column";
    return CString();
  };
  // The comma makes the cell quoted, and the double quote inside it becomes two apostrophes so
  // that it cannot end the cell early.
  EXPECT_EQ(cell(L"Name"), L"\"Pipe 12'', main 71\"");
  EXPECT_EQ(cell(L"Color"), L"[1-7,9]");  // the range without the value
  // The value 29 is in hundredths of a millimetre and is written as 0.29, while the range keeps
  // its whole numbers.
  EXPECT_EQ(cell(L"Line Weight"), L"0.29[13,25]");
  // 1.5 times 2.5 is 3.75, written with three decimals.
  EXPECT_EQ(cell(L"Line Spacing"), L"3.750");  // a distance: the factor times the height
  EXPECT_EQ(cell(L"Dimension Ext Color"), L"ByLayer");
  EXPECT_EQ(cell(L"Dimension Ext Weight"), L"ByBlock");
  // The leading blank belongs to the cell: the number is padded to five characters, so a reader
  // has to accept blanks before it.
  EXPECT_EQ(cell(L"Dimension Ext Offset"), L" 0.62");
  EXPECT_EQ(cell(L"Check Cell Definition"), L"Yes");
  EXPECT_EQ(cell(L"Hatch DraftBy"), L"2");
  // With id columns the Name cell is at index 2, after Id and Parent Id, and that is where the end
  // mark of a folder goes.
  EXPECT_EQ(FeatureTableInterchange::GetFolderEndRow(true)[2], L"ENDOFFOLDER");
  EXPECT_EQ(FeatureTableInterchange::GetFolderEndRow(false).size(), 50u);
}

TEST(FeatureInterchangeRow, EveryStandardLineweightReadsBackExactly) {
  // Weights are written as decimals and multiplied by 100 on reading. In binary floating point
  // 0.29 times 100 comes out just under 29, so cutting off the fraction would give 28; each weight
  // is tried to catch that. The last three are the special values ByLayer, ByBlock and default.
  for (int weight : {0, 5, 9, 13, 15, 18, 20, 25, 29, 30, 35, 40, 50, 53, 57, 60, 70, 80, 90, 100, 106, 120, 140, 158,
                     200, 211, -1, -2, -3}) {
    Feature feature;
    feature.Symbology.Check(bCheckWeight) = 1;
    feature.Symbology.rec.iWeight = weight;
    std::vector<CString> row;
    ASSERT_TRUE(ToVectorStrings(feature, row, false, false));
    int read = 0;
    // Index 6 is the Line Weight column when there are no id columns. The factor 100 turns
    // millimetres back into hundredths.
    EXPECT_TRUE(ParseWeightCell(row[6], false, read, 100)) << weight;
    EXPECT_EQ(read, weight) << nw::toUtf8(row[6].str());
  }
}

TEST(FeatureInterchangeRow, CellReaders) {
  // One cell text, whether it can be read, and the colour index expected if it can.
  struct ColorCase {
    const wchar_t* cell;
    bool read;
    int color;
  };
  // Names are read in any case and with blanks around them, and pure red given as RGB becomes
  // index 1. An empty cell counts as unreadable here, so a caller has to deal with empty cells
  // itself.
  for (const ColorCase& c : {ColorCase{L" bylayer ", true, 256}, {L"ByBlock", true, 0}, {L"12", true, 12},
                             {L"RGB(255 0 0)", true, 1}, {L"rgb(0,128,255)", false, 0}, {L"Purple", false, 0},
                             {L"", false, 0}}) {
    // No case expects -7, so a successful read that forgets to set the colour is noticed.
    int color = -7;
    EXPECT_EQ(ParseColorCell(c.cell, false, color), c.read) << nw::toUtf8(c.cell);
    // After a failed read the value of color is not checked, so nothing should rely on it.
    if (c.read) {
      EXPECT_EQ(color, c.color) << nw::toUtf8(c.cell);
    }
  }
  CString value, range;
  // The blanks around the cell are dropped and the brackets are not part of the range: " 3[1-7] "
  // gives "3" and "1-7".
  EXPECT_TRUE(SplitValueAndRange(L" 3[1-7] ", value, range));
  EXPECT_EQ(value, L"3");
  EXPECT_EQ(range, L"1-7");
  // A range without its closing bracket is an error and is not read up to the end of the cell.
  EXPECT_FALSE(SplitValueAndRange(L"3[1-7", value, range));
  int has = -1, number = 0;
  // A blank cell is a success with has set to 0, meaning no value. "1.5" fails with has set to 1:
  // there was a value, but not a whole number. A caller needs both answers to tell missing from
  // wrong.
  EXPECT_TRUE(ParseOptionalInt(has, number, L"  "));
  EXPECT_EQ(has, 0);
  EXPECT_FALSE(ParseOptionalInt(has, number, L"1.5"));
  EXPECT_EQ(has, 1);
  EXPECT_TRUE(IsFolderEndCell(L" endOfFolder "));
  // Encoding and decoding together must return the same text, even with a comma, double quotes and
  // brackets in one cell.
  EXPECT_EQ(DecodeTextCell(EncodeTextCell(L"a, \"b\" [c,d]")), L"a, \"b\" [c,d]");
  EXPECT_EQ(EncodeTextCell(L"[1,2]"), L"[1,2]");  // brackets keep their commas
}

// Runs with a mapping file whose left sides are MicroStation terms and whose right sides are the
// AutoCAD ones, such as weight 2 for lineweight 35.
class MicroStationRows : public ::testing::Test {
 protected:
  void SetUp() override {
    nwtest::writeText(dir_ / "commands.mapping",
                      "[MappingCommands]\r\nplace smartline = _pline\r\n"
                      "[Weights]\r\n1 = 25\r\n2 = 35\r\n"
                      "[LineStyles]\r\n2 = DASHED\r\n"
                      "[Colors]\r\n2 = 5\r\n3 = 3\r\n");
    // The mapping is placed in GlobalCommands, which outlives the fixture. TearDown resets it so
    // that later tests run without one.
    ASSERT_TRUE(GlobalCommands.CreateMapping(L"File", CString(nw::fromAnsi((dir_ / "commands.mapping").string()))));
  }
  void TearDown() override { GlobalCommands.mapping.reset(); }
  nwtest::TempDir dir_;
};

TEST_F(MicroStationRows, ValuesTravelInTheStandardsTerms) {
  Feature feature;
  feature.Name = L"Wall";
  FeatureSymbology& s = feature.Symbology;
  s.rec.elm.iType = 3;
  s.Check(bCheckColour) = s.Check(bCheckWeight) = s.Check(bCheckStyle) = 1;
  s.rec.iColour = 5;
  s.rec.iWeight = 35;
  SetText(s.rec.cLineStyleNameA, L"DASHED");
  SetText(s.cDraftCommandA, L"_pline");
  std::vector<CString> row;
  // The third argument asks for MicroStation terms, so each value is looked up from right to left
  // in the mapping: colour 5, style DASHED and weight 35 all become 2, and _pline becomes place
  // smartline.
  ASSERT_TRUE(ToVectorStrings(feature, row, true, false));
  EXPECT_EQ(row[2], L"place smartline");
  EXPECT_EQ(row[4], L"2");
  EXPECT_EQ(row[5], L"2");
  EXPECT_EQ(row[6], L"2");
  // On the way back the same mapping is used from left to right and must give the starting values
  // again. Both calls need the same format flag.
  const FeatureTableInterchange parsed = WrittenAndParsed({&feature}, true);
  const Feature back = ReadBack(parsed, 0, true);
  EXPECT_EQ(back.Symbology.rec.iColour, 5);
  EXPECT_EQ(back.Symbology.rec.iWeight, 35);
  EXPECT_EQ(TextOf(back.Symbology.rec.cLineStyleNameA), L"DASHED");
  EXPECT_EQ(TextOf(back.Symbology.cDraftCommandA), L"_pline");
}

TEST_F(MicroStationRows, ColorsSectionListsTheMappingWithItsTrueColours) {
  FeatureTableInterchange exported;
  EXPECT_TRUE(exported.LoadColors());
  ASSERT_EQ(exported.colors.rows.size(), 2u);
  // The row holds the MicroStation index, the AutoCAD index and the RGB value of the latter: 5 is
  // blue. Each part is padded to three places, and the commas make the cell quoted.
  EXPECT_EQ(exported.colors.rows[0], (std::vector<CString>{L"2", L"5", L"\"(  0,  0,255)\""}));
  EXPECT_EQ(exported.colors.rows[1], (std::vector<CString>{L"3", L"3", L"\"(  0,255,  0)\""}));
  GlobalCommands.mapping.reset();
  // Without a mapping the load fails and also drops the two rows of the earlier load, so the
  // section written next is only its heading.
  EXPECT_FALSE(exported.LoadColors());
  EXPECT_EQ(exported.colors.WriteSection(L"Colors", true, true), L"[Colors]\r\n");
}

TEST(InterchangeText, AFileThatCannotBeWrittenIsReported) {
  FeatureTableInterchange exported;
  // A path in a folder that does not exist must give false, so the caller can tell the user.
  EXPECT_FALSE(exported.SaveToFile(L"/nonexistent-folder/streets.csv"));
}

TEST(InterchangeText, FilesWithAnyLineEndGiveTheSameText) {
  nwtest::TempDir dir;
  const std::string lines[] = {"[General]", "Table Name = Streets", "[Layers]", "x"};
  std::vector<CString> texts;
  // The third line end, two carriage returns and a line feed, has to count as one end and must not
  // give an extra empty line.
  for (const std::string end : {"\n", "\r\n", "\r\r\n"}) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + end;
    // Each pass overwrites the same file, so the line end is the only difference between the three
    // texts.
    nwtest::writeText(dir / "t.csv", bytes);
    CString text, error;
    ASSERT_TRUE(ReadInterchangeFile(CString((dir / "t.csv").wstring()), text, error));
    texts.push_back(text);
  }
  EXPECT_EQ(texts[0], L"[General]\r\nTable Name = Streets\r\n[Layers]\r\nx\r\n");
  EXPECT_EQ(texts[1], texts[0]);
  EXPECT_EQ(texts[2], texts[0]);
  CString text, error;
  EXPECT_FALSE(ReadInterchangeFile(CString((dir / "missing.csv").wstring()), text, error));
  // A failed read also has to fill the error text.
  EXPECT_FALSE(error.IsEmpty());
}

TEST(InterchangeText, ParsingSectionsAndGeneral) {
  struct Case {
    const wchar_t* text;
    bool microStation;
    std::size_t layerRows;
  };
  // A section is a heading, a line of column names, a line of column types, and then the rows. The
  // heading is in capitals to show that case does not matter.
  const std::wstring layers = L"[LAYERS]\r\na,b\r\nstring,int\r\nWalls,1\r\n";
  // "ms" and "Micro" select MicroStation, while "Mstation" does not. Blanks around the equals sign
  // and an empty line before the heading make no difference.
  for (const Case& c : {Case{L"[General]\r\nData Format=ms\r\n", true, 0},
                        {L"[general]\r\nData Format = Mstation\r\n", false, 0},
                        {L"\r\n[General]\r\n Data Format = Micro \r\n", true, 0}}) {
    FeatureTableInterchange parsed;
    EXPECT_TRUE(parsed.Parse((c.text + layers).c_str()));
    EXPECT_EQ(parsed.parsedMicroStation, c.microStation) << nw::toUtf8(c.text);
    EXPECT_EQ(parsed.layers.rows.size(), 1u);
  }
  // A last line without CR LF is kept, even of one character; [Colors] is not read back.
  FeatureTableInterchange parsed;
  EXPECT_TRUE(parsed.Parse(L"[Colors]\r\nMicroStation Index,AutoCAD Index,RGB\r\nint,int,string\r\n1,1,x\r\n"
                           L"[features]\r\nName\r\nstring\r\nA\r\nB"));
  EXPECT_TRUE(parsed.colors.columnNames.empty());
  // The text ends right after "B" with no line end, and that single character still has to become
  // a row.
  ASSERT_EQ(parsed.features.rows.size(), 2u);
  EXPECT_EQ(parsed.features.rows[1][0], L"B");
}

TEST(InterchangeText, LinesOfTheWrongWidthAreNoted) {
  FeatureTableInterchange parsed;
  // The last line has three cells for two columns. It is left out and makes Parse return false,
  // but the good row before it is kept.
  EXPECT_FALSE(parsed.Parse(L"[Layers]\r\na,b\r\nstring,int\r\nWalls,1\r\nKerb,2,3\r\n"));
  EXPECT_EQ(parsed.layers.rows.size(), 1u);
  FeatureTableInterchange none;
  // Text before any heading belongs to no section, and a text without a single known section is an
  // error rather than an empty result.
  EXPECT_FALSE(none.Parse(L"just,some,cells\r\n"));
  EXPECT_EQ(none.errorText, L"The text holds no interchange section.\r\n");
}

// Features without id columns: rows A (folder), a1, folder end, B (folder), b1 under group G.
TEST(InterchangeImport, FolderEndRowsCloseGroups) {
  FeatureTable target(0);
  target.AddFeature(tabletest::MakeRow(0, 0, 0x18, 0, L"Root", L""));
  target.AddFeature(tabletest::MakeRow(1, 0, 8, 0, L"G", L""));
  FeatureTableInterchange parsed;
  // The import starts in G. A opens a group for a1 and the first end row returns to G; B does the
  // same for b1. The last end row would close G itself, but the import has only these rows and
  // ends there.
  CString text = L"[Features]\r\nName,Type\r\nstring,int\r\nA,0\r\na1,3\r\nENDOFFOLDER,ENDOFFOLDER\r\n"
                 L"B,\r\nb1,3\r\nENDOFFOLDER,ENDOFFOLDER\r\nENDOFFOLDER,ENDOFFOLDER\r\n";
  ASSERT_TRUE(parsed.Parse(text));
  EXPECT_TRUE(parsed.ImportFeatures(target, 1, false, false));
  // Gives the name of the parent of the first feature with this name. The marker "(missing)" makes
  // an absent feature show up as a plain mismatch.
  auto parentOf = [&](const wchar_t* name) {
    for (const auto& feature : target.Features())
      if (feature->Name == name) return target.FindById(feature->ParentId)->Name;
    return CString(L"(missing)");
  };
  EXPECT_EQ(parentOf(L"A"), L"G");
  EXPECT_EQ(parentOf(L"a1"), L"A");
  EXPECT_EQ(parentOf(L"B"), L"G");  // an empty Type is a folder
  EXPECT_EQ(parentOf(L"b1"), L"B");
  EXPECT_TRUE(target.FindFolderByName(L"B") != nullptr);
  std::vector<int> ids;
  for (const auto& feature : target.Features()) ids.push_back(feature->Id);
  // New Ids follow the highest one in the table: A is 2, a1 is 3, B is 4 and b1 is 5. End rows use
  // up no Id.
  EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(InterchangeImport, RowErrorsOfACheck) {
  // The expected report also gives the expected result: an empty report means the import returns
  // true.
  struct Case {
    const wchar_t* row;  // Name,Type,Line Weight,Dimension Ext Color,Cell Scale X,Cell Scale Y,Color
    const wchar_t* report;
  };
  // An empty name ends the reading of a row, so the "Purple" beside it is not reported. Otherwise
  // the faults of a row are gathered: "thick" and "RGB(1 2)" both appear, colour first. A given X
  // scale also requires Y and Z, so "a" fails for Y and the absent Z column fails too. An unclosed
  // bracket is reported without a message after the colon.
  const Case cases[] = {
      {L"A,3,,,,,[1-7]", L""},
      {L"A,3,,,,,3[1-7", L"Error importing feature 0.(A) : \r\n"},
      {L",3,,7,,,", L"Error importing feature 0.() : Feature Name is empty.\r\n"},
      {L",3,,,,,Purple", L"Error importing feature 0.() : Feature Name is empty.\r\n"},
      {L"A,3,thick,,,,RGB(1 2)", L"Error importing feature 0.(A) : Invalid Color.Invalid Line Weight.\r\n"},
      {L"A,3,,Blue,1,a,", L"Error importing feature 0.(A) : Invalid Dim Ext Color.Not valid cell/block Y scale."
                                 L"Not valid cell/block Z scale.\r\n"},
      {L"A,x,,,,,", L"Error importing feature 0.(A) : Invalid Type.\r\n"},
  };
  for (const Case& c : cases) {
    FeatureTableInterchange parsed;
    ASSERT_TRUE(parsed.Parse(CString(L"[Features]\r\nName,Type,Line Weight,Dimension Ext Color,Cell Scale X,Cell Scale Y,"
                                     L"Color\r\nstring,int,string,string,float,float,string\r\n") +
                             c.row))
        << nw::toUtf8(c.row);
    FeatureTable target(0);
    // The last argument makes this a check: rows are read and reported, but the table must stay
    // empty, as the last line of the loop verifies.
    EXPECT_EQ(parsed.ImportFeatures(target, 0, false, true), *c.report == L'\0') << nw::toUtf8(c.row);
    EXPECT_EQ(parsed.errorText, c.report) << nw::toUtf8(c.row);
    EXPECT_TRUE(target.Features().empty());
  }
  // A range alone clears the value's check and sets the range.
  FeatureTableInterchange parsed;
  ASSERT_TRUE(parsed.Parse(L"[Features]\r\nName,Type,Color\r\nstring,int,string\r\nA,3,[1-7]\r\n"));
  Feature feature;
  CString messages;
  ASSERT_TRUE(ReadFeatureInterchangeRow(parsed.features, 0, false, feature, messages));
  EXPECT_EQ(feature.Symbology.Check(bCheckColour), 0);
  EXPECT_EQ(feature.Symbology.Check(bRangeColour), 1);
  EXPECT_EQ(TextOf(feature.Symbology.cColourRangeA), L"1-7");
}

// With id columns the first row goes under the chosen group and every Id moves by one shift.
TEST(InterchangeImport, IdColumnsKeepTheTreeWithShiftedIds) {
  FeatureTable target(0);
  target.AddFeature(tabletest::MakeRow(0, 0, 0x18, 0, L"Root", L""));
  target.AddFeature(tabletest::MakeRow(4, 0, 8, 0, L"G", L""));
  FeatureTableInterchange parsed;
  // The highest Id in the table is 4, so the first row's 10 becomes 5 and every Id moves down by
  // 5: 11 becomes 6 and 12 becomes 7. The parent 10 of a1 moves along to 5. The first row's parent
  // 0 is replaced by the chosen group 4, and the empty parent of a2 leads there too.
  ASSERT_TRUE(parsed.Parse(L"[Features]\r\nId,Parent Id,Name,Type\r\nint,int,string,int\r\n"
                           L"10,0,A,0\r\n11,10,a1,3\r\n12,,a2,3\r\n"));
  EXPECT_TRUE(parsed.ImportFeatures(target, 4, false, false));
  std::vector<std::wstring> rows;
  for (const auto& f : target.Features())
    rows.push_back(std::to_wstring(f->Id) + L" " + std::to_wstring(f->ParentId) + L" " + f->Name.str());
  EXPECT_EQ(rows, (std::vector<std::wstring>{L"0 0 Root", L"4 0 G", L"5 4 A", L"6 5 a1", L"7 4 a2"}));
}

// The standard "Streets" of the editor's session, with a layer, a linetype and a text style.
class InterchangeStore : public EditorSession {
 protected:
  void SetUp() override {
    // The base set-up attaches the database and stores "Streets", so it must run before any of the
    // style stores is opened.
    EditorSession::SetUp();
    LayerTableDb layersStore;
    // The layer and linetype stores report success as 0, while the text style store returns true;
    // the checks here differ for that reason.
    ASSERT_EQ(layersStore.Open(L"Streets"), 0);
    LayerRecord layer;
    layer.Layer = L"Kerb";
    // The apostrophe, comma and double quotes must come through the export and import unchanged;
    // the import test compares this very text.
    layer.Description = L"Kerb's edge, \"new\"";
    layer.Color = 3;
    layer.Lineweight = 25;
    layer.Linetype = L"DASHED";
    ASSERT_EQ(layersStore.InsertRecord(layer), 0);
    LinetypeTableDb linetypes;
    ASSERT_EQ(linetypes.Open(L"Streets"), 0);
    // The definition has commas, double quotes and brackets in one value, which makes it the
    // hardest cell to write.
    ASSERT_EQ(linetypes.InsertRecord(L"GAS", L"Gas line, buried", L"A,.5,-.2,[\"GAS\",STANDARD,S=.1]"), 0);
    TextStyleTableDbImpl textStyles;
    ASSERT_TRUE(textStyles.Open(L"Streets"));
    AcadTextStyleInfo style;
    style.NAME = L"Notes";
    style.FONTFILE = L"romans.shx";
    ASSERT_TRUE(textStyles.SaveAll({style}, true));
  }

  // The exported text of "Streets" in AutoCAD format, parsed.
  FeatureTableInterchange Exported() {
    FeatureTableInterchange exported;
    exported.Load(L"Streets", false);
    // The text goes through a real file, so the encoding and line ends of SaveToFile and
    // ReadInterchangeFile are tested as well.
    const CString path((dir_.path() / "streets.csv").wstring());
    EXPECT_TRUE(exported.SaveToFile(path));
    CString text, error;
    EXPECT_TRUE(ReadInterchangeFile(path, text, error));
    FeatureTableInterchange parsed;
    EXPECT_TRUE(parsed.Parse(text));
    return parsed;
  }

  static std::vector<CString> Names(const FeatureTable& table) {
    std::vector<CString> names;
    for (const auto& feature : table.Features()) names.push_back(feature->Name);
    return names;
  }
};

TEST_F(InterchangeStore, ExportWritesTheTreeAndTheHistory) {
  FeatureTableInterchange exported;
  exported.Load(L"Streets", false);
  std::vector<CString> names;
  for (const auto& row : exported.features.rows) names.push_back(row[0]);
  // An end row follows the last child of Lanes, so that Kerb returns to the root. The root itself
  // gets no end row, as nothing comes after it.
  EXPECT_EQ(names, (std::vector<CString>{L"Streets", L"Lanes", L"Bus lane", L"Cycle lane", L"ENDOFFOLDER", L"Kerb"}));
  const CString text = exported.BuildText();
  EXPECT_GE(text.Find(L"[General]\r\nTable Name = Streets\r\nTable Version = 1.0\r\nData Format = AutoCAD\r\n"
                      L"Exported by = tester\r\n"),
            0)
      << nw::toUtf8(text.str());
  // The comma puts quotes around the whole definition, but the inner double quotes stay as they
  // are, unlike those in a feature name, which become apostrophes.
  EXPECT_GE(text.Find(L"\r\nGAS,\"Gas line, buried\",\"A,.5,-.2,[\"GAS\",STANDARD,S=.1]\"\r\n"), 0);
  const FeatureTableInterchange parsed = Exported();
  EXPECT_EQ(parsed.tableName, L"Streets");
  EXPECT_EQ(parsed.tableVersion, L"1.0");
  EXPECT_FALSE(parsed.parsedMicroStation);
  // Five features and one end row.
  EXPECT_EQ(parsed.features.rows.size(), 6u);
  EXPECT_EQ(parsed.layers.rows.size(), 1u);
  EXPECT_EQ(parsed.lineTypes.rows.size(), 1u);
  EXPECT_EQ(parsed.textStyles.rows.size(), 1u);
}

TEST_F(InterchangeStore, ImportAddsFeaturesAndStylesToAnotherTable) {
  FeatureTableInterchange parsed = Exported();
  StoreTable(L"Avenues");
  FeatureTable target(L"Avenues");
  ASSERT_TRUE(target.Load(L"Avenues"));
  // The driver has no steps because a clean import is expected to show no message box.
  nw::ui::ScriptedDriver noBoxes({});
  nw::ui::ScopedUiDriver installed(noBoxes);
  // The last argument true only checks the text; the same call with false then does the import.
  // Both use group 1, the Lanes of "Avenues", as the parent.
  EXPECT_TRUE(parsed.Import(L"Avenues", target, 1, false, true));
  EXPECT_TRUE(parsed.importReport.IsEmpty()) << nw::toUtf8(parsed.importReport.str());
  EXPECT_EQ(target.Features().size(), 5u);  // the check adds nothing
  EXPECT_TRUE(parsed.Import(L"Avenues", target, 1, false, false)) << nw::toUtf8(parsed.importReport.str());
  // The imported features are only in target until now. Storing it as version 1.1 lets the checks
  // below load them from the database.
  ASSERT_TRUE(target.ExportToDatabase(L"tester", L"1.1", false));

  FeatureTable stored(L"Avenues");
  ASSERT_TRUE(stored.Load(L"Avenues"));
  // The table's own five features keep Ids 0 to 4 and the imported ones follow as 5 to 9, so 8 is
  // the second Cycle lane and 9 the second Kerb. The end row adds no feature.
  EXPECT_EQ(Names(stored), (std::vector<CString>{L"Avenues", L"Lanes", L"Bus lane", L"Cycle lane", L"Kerb", L"Streets",
                                                 L"Lanes", L"Bus lane", L"Cycle lane", L"Kerb"}));
  Feature* imported = stored.FindFolderByName(L"Streets");
  ASSERT_NE(imported, nullptr);
  EXPECT_EQ(imported->ParentId, 1);
  EXPECT_EQ(stored.GetFeaturePath(9), L"Avenues.Lanes.Streets.Kerb");
  // Cycle lane sits under the imported Lanes, not the group of the same name that was there
  // before, which the path makes plain.
  EXPECT_EQ(stored.GetFeaturePath(8), L"Avenues.Lanes.Streets.Lanes.Cycle lane");

  LayerTableDb layers;
  // The styles are read from the database and not from parsed, which shows that Import itself
  // wrote them to the stores of "Avenues".
  ASSERT_EQ(layers.Open(L"Avenues"), 0);
  LayerRecord layer;
  ASSERT_TRUE(layers.Find(L"Kerb", layer));
  EXPECT_EQ(layer.Description, L"Kerb's edge, \"new\"");
  EXPECT_EQ(layer.Color, 3);
  LinetypeTableDb linetypes;
  ASSERT_EQ(linetypes.Open(L"Avenues"), 0);
  CString linetype = L"GAS", description, definition;
  ASSERT_TRUE(linetypes.Find(linetype, description, definition));
  EXPECT_EQ(description, L"Gas line, buried");
  EXPECT_EQ(definition, L"A,.5,-.2,[\"GAS\",STANDARD,S=.1]");
  TextStyleTableDbImpl textStyles;
  ASSERT_TRUE(textStyles.Open(L"Avenues"));
  AcadTextStyleInfo style;
  ASSERT_TRUE(textStyles.Find(L"Notes", style));
  EXPECT_EQ(style.FONTFILE, L"romans.shx");

  // A second import adds the features again; the layers and linetypes already there stay.
  EXPECT_TRUE(parsed.Import(L"Avenues", target, 1, false, false)) << nw::toUtf8(parsed.importReport.str());
  // Ten features from before and five more: features are added again without a check for equal
  // names.
  EXPECT_EQ(target.Features().size(), 15u);
}

TEST_F(InterchangeStore, DamagedTextIsReportedAndChangesNothing) {
  FeatureTableInterchange parsed = Exported();
  // A reference to the last row, Kerb, so the next line changes parsed itself.
  std::vector<CString>& kerb = parsed.features.rows.back();
  kerb[4] = L"Purple";                    // Color
  parsed.features.rows[2][0] = L"";       // Bus lane without a name
  parsed.features.rows[2][13] = L"7";     // a good Dimension Ext Color is not reported
  CString text = parsed.features.WriteSection(L"Features", true, true);
  text += L"Cut,3,,\r\n";  // a line that lost its cells
  text += parsed.layers.WriteSection(L"Layers", true, true);

  FeatureTableInterchange damaged;
  EXPECT_FALSE(damaged.Parse(text));
  StoreTable(L"Avenues");
  FeatureTable target(L"Avenues");
  ASSERT_TRUE(target.Load(L"Avenues"));
  // Taken before the check so that any change to the table, not just a new row, is noticed.
  const std::vector<std::wstring> before = tabletest::Snapshot(target);
  // One box is expected, and it has to contain the Kerb message; finish then verifies that the
  // step was used.
  nw::ui::ScriptedDriver driver({"msgbox ok \"Error importing feature 5.(Kerb) : Invalid Color.\""});
  nw::ui::ScopedUiDriver installed(driver);
  EXPECT_FALSE(damaged.Import(L"Avenues", target, 1, false, true));
  driver.finish();
  // The report joins the faults found by Parse with those of the rows. Rows are counted from 0 and
  // end rows count too, so Kerb is 5: it follows Streets, Lanes, the two lanes and the end row.
  EXPECT_EQ(damaged.importReport,
            L"[Features]\r\nLine 9 of the section has 4 cells where 50 are expected.\r\n"
            L"Error importing feature 2.() : Feature Name is empty.\r\n"
            L"Error importing feature 5.(Kerb) : Invalid Color.\r\n");
  EXPECT_EQ(tabletest::Snapshot(target), before);
  LayerTableDb layers;
  ASSERT_EQ(layers.Open(L"Avenues"), 0);
  LayerRecord layer;
  EXPECT_FALSE(layers.Find(L"Kerb", layer));  // the check wrote no layer
}

TEST_F(InterchangeStore, FeaturesOnlyTextKeepsTheStyles) {
  FeatureTableInterchange parsed;
  // The text has no style sections at all, which must not be taken as an empty list that replaces
  // the stored styles.
  ASSERT_TRUE(parsed.Parse(L"[Features]\r\nName,Type\r\nstring,int\r\nBollard,2\r\n"));
  FeatureTable target(L"Streets");
  ASSERT_TRUE(target.Load(L"Streets"));
  // This is a real import and not a check, into the root with Id 0, so the style stores could be
  // written.
  EXPECT_TRUE(parsed.Import(L"Streets", target, 0, false, false)) << nw::toUtf8(parsed.importReport.str());
  EXPECT_NE(target.FindFeatureByName(L"Bollard"), nullptr);
  TextStyleTableDbImpl textStyles;
  ASSERT_TRUE(textStyles.Open(L"Streets"));
  AcadTextStyleInfo style;
  EXPECT_TRUE(textStyles.Find(L"Notes", style));
}

}  // namespace
