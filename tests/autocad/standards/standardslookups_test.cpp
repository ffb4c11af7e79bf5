// The look-ups and shared operations of the standards module: table versions, layer standards in
// AutoCAD values, name lists through the commands mapping, arrowheads, numbered INI sections,
// border sheets, element classes, symbology field comparison, features from rows and suffixes.
#include <gtest/gtest.h>

#include "autocad/common/commands.h"
#include "autocad/standards/standardslookups.h"
#include "autocad/standards/standardsshared.h"
#include "autocad/standards/standardssettings.h"
#include "kelnorlib/qzdbwin.h"
#include "platform/cad/dbmain.h"
#include "platform/win/codepage.h"
#include "qvslib/src/ftm/dimstyletabledb.h"
#include "qvslib/src/ftm/feature.h"
#include "qvslib/src/ftm/layertabledb.h"
#include "qvslib/src/ftm/linetypetabledb.h"
#include "qvslib/src/ftm/textstyletabledb.h"
#include "qvslib/src/ftm/xmlobjectcache.h"
#include "tests/support/testenv.h"

namespace {

CString Wide(const std::filesystem::path& path) { return CString(path.wstring().c_str()); }

TEST(StandardsLookups, NextTableVersion) {
  const struct {
    const wchar_t* version;
    const wchar_t* next;
  } cases[] = {{L"1.5", L"1.6"}, {L" 2.999 ", L"3.0"}, {L"7", L"0.1"}, {L"", L"0.1"}, {L"abc.def", L"0.1"},
               {L"1.2.3", L"1.3"}};
  // The results fit adding a tenth and cutting to one decimal without rounding: 2.999 gives 3.0,
  // not 3.1. Blanks around the number are ignored, a second point ends it, so 1.2.3 counts as 1.2,
  // and a text without a point starts again at 0.1, even 7.
  for (const auto& c : cases) EXPECT_EQ(NcadGfxGetNextTableVersion(c.version), c.next) << c.version;
}

TEST(StandardsLookups, Arrowheads) {
  EXPECT_EQ(GetArrowheadBlockName(0), L"");
  // Index 0 is valid although its block name is empty. Only the display name tells it from an
  // index out of range, where both texts are empty.
  EXPECT_EQ(GetArrowheadDisplayName(0), L"closed filled");
  EXPECT_EQ(GetArrowheadBlockName(7), L"_OPEN90");
  EXPECT_EQ(GetArrowheadBlockName(19), L"_ARCHTICK");
  // The valid indexes run from 0 to 19, and these are the neighbours on either side.
  for (int outside : {-1, 20}) {
    EXPECT_EQ(GetArrowheadBlockName(outside), L"");
    EXPECT_EQ(GetArrowheadDisplayName(outside), L"");
  }
}

// Gives each test its own temporary folder with a SQLite database, the object cache and a commands
// mapping. Connection, cache folder and mapping are global to the process, so TearDown undoes all
// three before dir_ goes away.
class StandardsLookupsOnSqlite : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::wstring connect = L"DRIVER=SQLite3;Database=" + (dir_.path() / "standards.db").wstring();
    ASSERT_EQ(qzDBWin_attachDatabaseW(connect.c_str()), 0);
    SetObjectCacheFolder(Wide(dir_.path()));
    // In the mapping, line style 2 becomes DASHED and colour 2 becomes 5. There is no entry for
    // line weights, so these pass through unchanged.
    nwtest::writeText(dir_ / "commands.mapping", "[LineStyles]\r\n2 = DASHED\r\n[Colors]\r\n2 = 5\r\n");
    ASSERT_TRUE(GlobalCommands.CreateMapping(L"file", Wide(dir_ / "commands.mapping")));
  }
  void TearDown() override {
    GlobalCommands.mapping.reset();
    qzDBWin_disconnectDatabase();
    SetObjectCacheFolder(CString());
  }
  nwtest::TempDir dir_;
};

TEST_F(StandardsLookupsOnSqlite, LayersComeInAutoCadValues) {
  LayerTableDb layers;
  ASSERT_EQ(layers.Open(L"Roads"), 0);
  LayerRecord walls;
  walls.Layer = L"Walls";
  // The table stores the standard's own values, colour 2 and linetype 2; the look-ups below must
  // return them mapped, as 5 and DASHED.
  walls.Color = 2;
  walls.Lineweight = 35;
  walls.Linetype = L"2";
  ASSERT_EQ(layers.InsertRecord(walls), 0);
  LayerRecord kerb = walls;
  kerb.Layer = L"Kerb";
  ASSERT_EQ(layers.InsertRecord(kerb), 0);

  LayerRecord found;
  // The layer is found whatever the case of the name asked for, and the result carries the stored
  // spelling.
  ASSERT_TRUE(FindLayerDefinition(L"Roads", L"WALLS", found));
  EXPECT_EQ(found.Layer, L"Walls");
  EXPECT_EQ(found.Color, 5);
  EXPECT_EQ(found.Linetype, L"DASHED");
  EXPECT_FALSE(FindLayerDefinition(L"Roads", L"Fence", found));
  EXPECT_FALSE(FindLayerDefinition(L"NoSuchTable", L"Walls", found));
  // Unlike FindLayerDefinition, the info text wants the exact case: WALLS gives nothing, Walls the
  // full text.
  EXPECT_EQ(LayerInfoText(L"WALLS", L"Roads"), L"");
  EXPECT_EQ(LayerInfoText(L"Walls", L"Roads"), L"Layer : Walls\r\nColor index 5, lineweight code 35,\r\nlinetype DASHED");
  // The names come in the order of insertion; sorted, Kerb would stand first.
  EXPECT_EQ(ListLayerNamesOfTable(L"Roads"), (std::vector<CString>{L"Walls", L"Kerb"}));
  EXPECT_TRUE(ListLayerNamesOfTable(L"NoSuchTable").empty());
}

TEST_F(StandardsLookupsOnSqlite, NameListsOfTheStyleStandards) {
  LinetypeTableDb linetypes;
  ASSERT_EQ(linetypes.Open(L"Roads"), 0);
  ASSERT_EQ(linetypes.InsertRecord(L"2", L"Mapped", L"0,0"), 0);
  ASSERT_EQ(linetypes.InsertRecord(L"Kerbline", L"Kept", L"0,0"), 0);
  // The name 2 has an entry in the mapping and is replaced, while Kerbline has none and stays as
  // it is.
  EXPECT_EQ(ListLinetypeNamesOfTable(L"Roads"), (std::vector<CString>{L"DASHED", L"Kerbline"}));

  TextStyleTableDbImpl texts;
  ASSERT_TRUE(texts.Open(L"Roads"));
  std::vector<AcadTextStyleInfo> styles(3);
  styles[0].NAME = L"notes";
  styles[1].NAME = L"Labels";
  styles[2].NAME = L"Titles";
  ASSERT_TRUE(texts.SaveAll(styles, false));
  // Sorted without regard to case: by character codes notes would come after Titles.
  EXPECT_EQ(ListTextStyleNamesOfTable(L"Roads"), (std::vector<CString>{L"Labels", L"notes", L"Titles"}));

  CDimStyleTableDbImpl dims;
  ASSERT_TRUE(dims.Open(L"Roads"));
  std::vector<DimStyleRecord> family(2);
  family[0].NAME = L"Road";
  family[1].NAME = L"Road$4";
  ASSERT_TRUE(dims.SaveAll(family, false));
  // Road$4 is a child of the Road family, and children are listed beside their parent as names of
  // their own.
  EXPECT_EQ(ListDimStyleNamesOfTable(L"Roads"), (std::vector<CString>{L"Road", L"Road$4"}));
  EXPECT_TRUE(ListMLeaderStyleNamesOfTable(L"NoSuchTable").empty());
}

TEST(StandardsIniSections, WrittenInKeyOrderAndReadBackLineByLine) {
  nwtest::TempDir dir;
  const CString ini = Wide(dir / "FeatureIcons.ini");
  nwtest::writeText(dir / "FeatureIcons.ini", "[DSN_Roads]\r\n9=Old\r\n3=Older\r\n[DSN_Rail]\r\n1=Kept\r\n");
  // The section is replaced as a whole: the old keys 9 and 3 vanish, and the new ones are written
  // by rising number although 3 is given first. Other sections, such as DSN_Rail, are kept.
  EXPECT_TRUE(WriteIniValue(ini, L"DSN", L"Roads", {{3, L"Door"}, {1, L"Window"}}));
  const std::string text = nwtest::readText(dir / "FeatureIcons.ini");
  EXPECT_LT(text.find("1=Window"), text.find("3=Door"));
  EXPECT_EQ(text.find("Old"), std::string::npos);
  EXPECT_EQ(ReadIniSection(ini, L"DSN", L"Roads"), (std::map<int, CString>{{1, L"Window"}, {3, L"Door"}}));
  EXPECT_EQ(ReadIniSection(ini, L"DSN", L"Rail"), (std::map<int, CString>{{1, L"Kept"}}));
  // An empty map reports failure, so false does not always mean that the file could not be
  // written.
  EXPECT_FALSE(WriteIniValue(ini, L"DSN", L"Roads", {}));
  EXPECT_FALSE(WriteIniValue(Wide(dir / "missing" / "x.ini"), L"DSN", L"Roads", {{1, L"a"}}));

  nwtest::writeText(dir / "raw.ini", "[A_B]\r\n12=Door=Frame\r\nicon=x.ico\r\n5=first\r\n5=second\r\n");
  // A line is split at its first equals sign, so Door=Frame survives as a value. A key that is not
  // a number counts as 0, and of two lines with the same key the last wins.
  EXPECT_EQ(ReadIniSection(Wide(dir / "raw.ini"), L"A", L"B"),
            (std::map<int, CString>{{0, L"x.ico"}, {5, L"second"}, {12, L"Door=Frame"}}));
  EXPECT_TRUE(ReadIniSection(Wide(dir / "none.ini"), L"A", L"B").empty());
}

TEST(StandardsShared, BorderSheetsByFileNameInTheSetting) {
  nwtest::TempDir dir;
  // The settings outlive the test. They are emptied again further down, which also serves the last
  // check.
  StandardsSettings().borderSheets = L"TITLE.DWG;FRAME.DWG";
  const struct {
    const char* file;
    bool border;
  } cases[] = {{"title.dwg", true}, {"frame.dwg", true}, {"ITLE.DWG", false}, {"ETITLE.DWG", false}, {"plan.dwg", false}};
  // Each drawing is saved first because the check goes by its file name; the unsaved one below has
  // none and is never a border sheet.
  for (const auto& c : cases) {
    AcDbDatabase drawing(true, true);
    ASSERT_EQ(drawing.saveAs((dir / c.file).wstring().c_str()), Acad::eOk);
    EXPECT_EQ(IsBorderSheetDrawing(&drawing), c.border) << c.file;
  }
  AcDbDatabase unsaved(true, true);
  EXPECT_FALSE(IsBorderSheetDrawing(&unsaved));
  EXPECT_FALSE(IsBorderSheetDrawing(nullptr));
  StandardsSettings().borderSheets.Empty();
  AcDbDatabase title(true, true);
  ASSERT_EQ(title.saveAs((dir / "title.dwg").wstring().c_str()), Acad::eOk);
  // The same file name counted as a border sheet in the loop, so only the emptied setting can make
  // the difference.
  EXPECT_FALSE(IsBorderSheetDrawing(&title));
}

// A listed name stands whole between separators of any kind; a name that is only part of a
// listed one is not listed.
TEST(StandardsShared, BorderSheetListNamesWholeFileNames) {
  const struct {
    const wchar_t* sheets;
    const wchar_t* path;
    bool listed;
  } cases[] = {
      {L"TITLE.DWG", L"/plans/title.dwg", true},
      {L"a0.dxf, A1.DXF", L"A1.dxf", true},
      {L"frames\\title.dwg|frame.dwg", L"/p/TITLE.DWG", true},
      {L"\"title a.dwg\";frame.dwg", L"/p/title a.dwg", true},
      {L"xtitle.dwg;title.dwg", L"/p/title.dwg", true},
      {L"TITLE_MARKED.DXF", L"/p/marked.dxf", false},
      {L"A0-FRAME.DXF", L"/p/frame.dxf", false},
      {L"TITLE.DWG.BAK", L"/p/title.dwg", false},
      {L"title.dwg", L"/p/", false},
      {L"", L"/p/title.dwg", false},
  };
  // Only the file name of the path counts, and case does not. Comma, semicolon, bar, backslash and
  // quote separate names, but underscore, hyphen and point do not. For xtitle.dwg;title.dwg the
  // search must go on after the hit inside the first name.
  for (const auto& c : cases) EXPECT_EQ(BorderSheetListNames(c.sheets, c.path), c.listed) << c.sheets << " " << c.path;
}

TEST(StandardsLookups, BlockRecordNames) {
  AcDbDatabase drawing(true, true);
  EXPECT_EQ(GetBlockRecordName(drawing.modelSpaceId()), L"*Model_Space");
  // The id is valid but belongs to a table and not to a block record, so the answer is empty, as
  // for a null id.
  EXPECT_EQ(GetBlockRecordName(drawing.layerTableId()), L"");
  EXPECT_EQ(GetBlockRecordName(AcDbObjectId::kNull), L"");
}

TEST(StandardsShared, ElementClassesAndNameSuffixes) {
  // The third argument decides for the pair 1 and 2: they match with 1 and not with 0. Types 3 and
  // 10 match even with 0, and 3 and 6 not even with 1.
  EXPECT_EQ(ElementTypesMatch(1, 2, 0), 0);
  EXPECT_EQ(ElementTypesMatch(1, 2, 1), 1);
  EXPECT_EQ(ElementTypesMatch(3, 10, 0), 1);
  EXPECT_EQ(ElementTypesMatch(3, 6, 1), 0);
  // The next number is one above the highest in use, 7 + 1 = 8. BLK without a number and BLKX add
  // nothing, and gaps are not filled.
  EXPECT_EQ(NextNameSuffixNumber({L"BLK", L"BLK001", L"BLK007", L"BLKX", L"blk3"}, L"BLK"), 8);
  EXPECT_EQ(NextNameSuffixNumber({}, L"BLK"), 1);
  // The suffix of the second name is read as 2 despite its blanks, giving 3. The -4 does not count
  // as 4, which would give 5.
  EXPECT_EQ(NextNameSuffixNumber({L"BLK-4", L"BLK 2 "}, L"BLK"), 3);
}

TEST(StandardsShared, SymbologyFieldsAreNamedWhereTheyDiffer) {
  SymbologyRecord first;
  SetText(first.cLevelNameA, L"Walls");
  first.elm.iType = 3;
  SymbologyRecord second = first;
  second.iColour = 4;
  second.elm.iType = 4;
  second.elm.text.dFontSizeX = 2;  // not reached: a differing type ends the comparison
  CString differences;
  // 0 means that the records differ and 1 that they are equal; the names of the differing fields
  // come one to a line.
  EXPECT_EQ(CompareFeatureSymbologyFields(first, second, differences), 0);
  EXPECT_EQ(differences, L"iColour\nelm.iType\n");

  second = first;
  second.elm.text.dFontSizeX = 0.01;   // within the tolerance
  second.elm.hatch.dScale = 0.02;
  second.elm.bTypeMask[5] = 1;
  second.elm.bTypeMask[9] = 1;
  second.param.originPt[1] = 1;
  EXPECT_EQ(CompareFeatureSymbologyFields(first, second, differences), 0);
  // The tolerance lets 0.01 pass but not 0.02. Two differing entries of the type mask are reported
  // once, under the name of the array.
  EXPECT_EQ(differences, L"elm.bTypeMask\nelm.hatch.dScale\nparam.originPt\n");

  // second still differs in elm and param from the step above. With the type name All these
  // differences no longer count, and neither does the iStyle set next.
  SetText(second.elm.cTypeNameA, L"All");
  second.iStyle = 3;
  EXPECT_EQ(CompareFeatureSymbologyFields(first, second, differences), 1);
  EXPECT_EQ(differences, L"");
  // With a line style name present the difference is reported under that name, while iStyle, still
  // 3 against the default, goes unmentioned.
  SetText(second.cLineStyleNameA, L"DASHED");
  EXPECT_EQ(CompareFeatureSymbologyFields(first, second, differences), 0);
  EXPECT_EQ(differences, L"cLineStyleNameA\n");
}

TEST(StandardsShared, FeaturesFromStoredRows) {
  const CString longPiece(L'k', 254);
  FeatureTableRow row;
  row.names = {L"Feature", L"Description", L"Flags", L"Type", L"Id", L"ParentId", L"Match_Types", L"Special_Flags",
               L"ElmType_Info", L"Extra_Info", L"UserKeyin1", L"UserKeyin2", L"UserKeyin3", L"UserKeyin4",
               L"ICON_NAME"};
  row.values = {L"Kerb", L"Road kerb", L"0", L"4", L"12", L"3", L"", L"0",
                L"", L"", L"lv=Kerb ", L"", L"co=2", L"", L"kerb.ico"};
  std::unique_ptr<Feature> feature = NewFeatureFromRow(2, row);
  ASSERT_NE(feature, nullptr);
  EXPECT_EQ(feature->Name, L"Kerb");
  EXPECT_EQ(feature->Description, L"Road kerb");
  EXPECT_EQ(feature->Id, 12);
  EXPECT_EQ(feature->ParentId, 3);
  EXPECT_EQ(feature->IconName, L"kerb.ico");
  // The co=2 in the third piece is lost because the second is empty, and the blank at the end of
  // the first is trimmed.
  EXPECT_EQ(feature->Keyins, L"lv=Kerb");  // the first empty piece ends the text
  EXPECT_EQ(feature->TableIndex, 2);
  EXPECT_EQ(feature->Commands, &GlobalCommands);
  row.values[10] = longPiece;
  row.values[11] = L"co=2 ";
  row.values[12] = L"";
  // A filled second piece is joined directly to the first with nothing in between, so a text
  // longer than one column comes back whole.
  EXPECT_EQ(NewFeatureFromRow(0, row)->Keyins, longPiece + L"co=2");
}

TEST(StandardsShared, UserNamesByLogin) {
  UserProfile first{L"jdoe", L"John Doe"};
  UserProfile second{L"JDOE", L"J. Doe"};
  UserProfile other{L"amy", L"Amy"};
  GlobalCommands.state.users = {&first, &other, &second};
  // Both jdoe and JDOE match without regard to case, and the later profile in the list wins.
  EXPECT_EQ(FindUserNameByLogin(L"JDoe"), L"J. Doe");
  EXPECT_EQ(FindUserNameByLogin(L"nobody"), L"");
  // The list holds plain pointers to the local profiles above, so it must be emptied before they
  // go out of scope.
  GlobalCommands.state.users.clear();
}

}  // namespace
