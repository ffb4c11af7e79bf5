// Name lists of the working drawing, the fixed colour and lineweight choices, and token splitting.
#include "autocad/conform/drawingnamelists.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbdict.h"
#include "platform/cad/dbsymtb.h"
#include "qvslib/src/base/textlists.h"
#include "tests/autocad/common/drawingfixture.h"
#include "tests/autocad/symbology/symbologytestdrawing.h"

namespace {

// Adds a style of type Style under `name` to the dictionary.
template <class Style>
void AddStyle(AcDbObjectId dictionaryId, const wchar_t* name) {
  AcDbDictionary* dictionary = nullptr;
  ASSERT_EQ(acdbOpenObject(dictionary, dictionaryId, AcDb::kForWrite), Acad::eOk);
  auto style = std::make_unique<Style>();
  AcDbObjectId id;
  EXPECT_EQ(dictionary->setAt(name, style.get(), id), Acad::eOk);
  // Once setAt has taken the object in, the database owns it. The unique_ptr has to let go before
  // close, or it would delete the style a second time.
  style.release()->close();
  dictionary->close();
}

template <class Table, class Record>
AcDbObjectId AddRecord(AcDbDatabase& database, const wchar_t* name) {
  Table* table = nullptr;
  EXPECT_EQ(database.getSymbolTable(table, AcDb::kForWrite), Acad::eOk);
  auto* record = new Record();
  record->setName(name);
  AcDbObjectId id;
  EXPECT_EQ(table->add(id, record), Acad::eOk);
  // Closed here because Erase opens the same record for write again, which fails while it is still
  // open for write.
  record->close();
  table->close();
  return id;
}

void Erase(AcDbObjectId id) {
  AcDbObject* object = nullptr;
  ASSERT_EQ(acdbOpenObject(object, id, AcDb::kForWrite), Acad::eOk);
  object->erase();
  object->close();
}

void SetLineweightUnits(short units) {
  resbuf value{};
  value.restype = RTSHORT;
  value.resval.rint = units;
  ASSERT_EQ(acedSetVar(L"LWUNITS", &value), RTNORM);
}

TEST(DrawingNameLists, SymbolTablesAppendInTableOrderWithoutErasedRecords) {
  symbologytest::TestDrawing drawing;
  AddRecord<AcDbLayerTable, AcDbLayerTableRecord>(drawing.database, L"Walls");
  Erase(AddRecord<AcDbLayerTable, AcDbLayerTableRecord>(drawing.database, L"Gone"));
  AddRecord<AcDbLayerTable, AcDbLayerTableRecord>(drawing.database, L"Doors");
  CStringList layers;
  // The entry put in beforehand shows that a listing appends to the list and does not clear it.
  layers.AddTail(L"EARLIER");
  ASSERT_TRUE(ListLayerNames(layers));
  // Layer 0 comes with every drawing and so precedes the added ones. "Gone" was added between
  // "Walls" and "Doors" and leaves no gap.
  EXPECT_EQ(StringListToVector(layers), (std::vector<CString>{L"EARLIER", L"0", L"Walls", L"Doors"}));

  AddRecord<AcDbTextStyleTable, AcDbTextStyleTableRecord>(drawing.database, L"Notes");
  CStringList styles;
  ASSERT_TRUE(ListTextStyleNames(styles));
  EXPECT_EQ(styles.GetTail(), CString(L"Notes"));

  // The linetypes of a side database, not the working one.
  AcDbDatabase side(true, true);
  // SIDEONLY goes into the side database alone, so finding it there and missing it in the listing
  // without a database argument tells the two sources apart.
  AddRecord<AcDbLinetypeTable, AcDbLinetypeTableRecord>(side, L"SIDEONLY");
  CStringList sideTypes, workingTypes;
  ASSERT_TRUE(ListLinetypeNames(sideTypes, &side));
  ASSERT_TRUE(ListLinetypeNames(workingTypes));
  EXPECT_NE(sideTypes.Find(L"SIDEONLY"), nullptr);
  EXPECT_EQ(workingTypes.Find(L"SIDEONLY"), nullptr);
  EXPECT_NE(workingTypes.Find(L"Continuous"), nullptr);
}

TEST(DrawingNameLists, DimensionStylesAreReducedToTheirParentsOnceIgnoringCase) {
  symbologytest::TestDrawing drawing;
  // "STD$0" loses its suffix and becomes a repeat of "STD"; "std$2" becomes "std", which differs
  // just in case and is dropped too. Four records therefore give two names.
  for (const wchar_t* name : {L"STD", L"STD$0", L"std$2", L"STD$5"})
    AddRecord<AcDbDimStyleTable, AcDbDimStyleTableRecord>(drawing.database, name);
  CStringListNoCase names;
  ASSERT_TRUE(ListDimStyleNames(names));
  std::vector<CString> listed = StringListToVector(names);
  // A new drawing can bring its own Standard style, which is taken out so that the comparison
  // covers the added names.
  std::erase(listed, CString(L"Standard"));
  // "$5" is not a child suffix, so that style keeps its own name.
  EXPECT_EQ(listed, (std::vector<CString>{L"STD", L"STD$5"}));
}

TEST(DrawingNameLists, StyleDictionariesListInDictionaryOrder) {
  symbologytest::TestDrawing drawing;
  std::vector<CString> before;
  {
    CStringList mlines;
    ASSERT_TRUE(ListMlineStyleNames(mlines));
    before = StringListToVector(mlines);
  }
  AddStyle<AcDbMlineStyle>(drawing.database.mLStyleDictionaryId(), L"Rails");
  CStringList mlines;
  ASSERT_TRUE(ListMlineStyleNames(mlines));
  before.push_back(L"Rails");
  EXPECT_EQ(StringListToVector(mlines), before);
  const AcDbObjectId leaderStyles = drawingfixture::MLeaderStyleDictionary(drawing.database);
  const std::vector<CString> leadersBefore = ListMLeaderStyleNames(&drawing.database);
  AddStyle<AcDbMLeaderStyle>(leaderStyles, L"Callouts");
  std::vector<CString> leaders = leadersBefore;
  leaders.push_back(L"Callouts");
  EXPECT_EQ(ListMLeaderStyleNames(&drawing.database), leaders);
  EXPECT_TRUE(ListMLeaderStyleNames(nullptr).empty());
}

TEST(DrawingNameLists, WithoutAWorkingDatabaseNothingIsListed) {
  // The working database is shared by the whole process and is put back at the end. The checks in
  // between are EXPECTs, so a failed one cannot skip that step.
  AcDbDatabase* previous = acdbHostApplicationServices()->workingDatabase();
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  CStringList names;
  CStringListNoCase dimStyles;
  EXPECT_FALSE(ListLayerNames(names));
  EXPECT_FALSE(ListLinetypeNames(names));
  EXPECT_FALSE(ListTextStyleNames(names));
  EXPECT_FALSE(ListDimStyleNames(dimStyles));
  EXPECT_FALSE(ListMlineStyleNames(names));
  EXPECT_TRUE(names.IsEmpty());
  acdbHostApplicationServices()->setWorkingDatabase(previous);
}

TEST(DrawingNameLists, ColourIndexesStartWithByLayerAndByBlock) {
  CStringList colours;
  ListColorIndexes(colours);
  const std::vector<CString> listed = StringListToVector(colours);
  // One entry for ByLayer (256), one for ByBlock (0) and 1 to 255 make 257, so from position 1 on
  // the entry at n is n - 1.
  ASSERT_EQ(listed.size(), 257u);
  EXPECT_EQ(listed[0], CString(L"256"));
  EXPECT_EQ(listed[1], CString(L"0"));
  EXPECT_EQ(listed[2], CString(L"1"));
  EXPECT_EQ(listed[256], CString(L"255"));
}

TEST(DrawingNameLists, LineweightsFollowTheLineweightUnits) {
  symbologytest::TestDrawing drawing;
  // Units 1 lists hundredths of a millimetre, units 0 inches with three decimals: 5 is 0.05 mm,
  // and 0.05 / 25.4 = 0.00197 gives "0.002"; 211 is 2.11 mm and gives "0.083".
  struct Case {
    short units;
    const wchar_t *first, *second, *last;
  } cases[] = {{1, L"0", L"5", L"211"}, {0, L"0.000", L"0.002", L"0.083"}};
  for (const Case& c : cases) {
    SetLineweightUnits(c.units);
    CStringList weights;
    ListLineWeights(weights);
    const std::vector<CString> listed = StringListToVector(weights);
    // Three special values (by layer, by block, default) and 24 widths make 27. The size check is
    // fatal because the lines below index up to 26.
    ASSERT_EQ(listed.size(), 27u) << c.units;
    EXPECT_EQ(std::vector<CString>(listed.begin(), listed.begin() + 3), (std::vector<CString>{L"-1", L"-2", L"-3"}));
    EXPECT_EQ(listed[3], CString(c.first)) << c.units;
    EXPECT_EQ(listed[4], CString(c.second)) << c.units;
    EXPECT_EQ(listed[26], CString(c.last)) << c.units;
  }
  SetLineweightUnits(1);
}

TEST(DrawingNameLists, SplittingDropsEmptyTokens) {
  // Each character of separators splits on its own, as space and tab do in the last case. Tokens
  // are not trimmed: with ";" alone, " Feature Name" keeps its leading space.
  struct Case {
    const wchar_t* text;
    const wchar_t* separators;
    std::vector<CString> tokens;
  } cases[] = {
      {L",Walls,,Doors,", L",", {L"Walls", L"Doors"}},
      {L"Walls", L",", {L"Walls"}},
      {L",,,", L",", {}},
      {L"Table; Feature Name", L";", {L"Table", L" Feature Name"}},
      {L"a b\tc", L" \t", {L"a", L"b", L"c"}},
  };
  for (const Case& c : cases) {
    CStringList tokens;
    tokens.AddTail(L"kept");
    // True even for ",,,", which yields no token, so the result does not tell whether something
    // was added.
    EXPECT_TRUE(SplitTokens(c.text, c.separators, tokens)) << c.text;
    std::vector<CString> expected{L"kept"};
    expected.insert(expected.end(), c.tokens.begin(), c.tokens.end());
    EXPECT_EQ(StringListToVector(tokens), expected) << c.text;
  }
  CStringList tokens;
  // Empty text is the case that returns false, in contrast to text made up of separators.
  EXPECT_FALSE(SplitCommaList(L"", tokens));
  EXPECT_TRUE(tokens.IsEmpty());
  ASSERT_TRUE(SplitCommaList(L",A,,B,", tokens));
  EXPECT_EQ(StringListToVector(tokens), (std::vector<CString>{L"A", L"B"}));
}

TEST(DrawingNameLists, FindNoCaseSearchesFromTheHeadIgnoringCase) {
  CStringListNoCase names;
  const POSITION walls = names.AddTail(L"Walls");
  const POSITION doors = names.AddTail(L"Doors");
  EXPECT_EQ(names.FindNoCase(L"WALLS"), walls);
  EXPECT_EQ(names.FindNoCase(L"walls", doors), walls) << "the start position is not honoured";
  // A match needs the whole string; a leading part such as "Wall" is not enough.
  EXPECT_EQ(names.FindNoCase(L"Wall"), nullptr);
}

}  // namespace
