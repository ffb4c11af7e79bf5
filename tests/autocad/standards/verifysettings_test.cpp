// Verifying and fixing a drawing's layers, linetypes and styles against SQLite standards: the
// faults put into a drawing made here are exactly the ones found, a fix leaves the drawing
// verifying clean, and the saved drawing carries the standard's values when ezdxf reads it.
#include <gtest/gtest.h>

#include <memory>

#include "autocad/common/acadgfxhost.h"
#include "autocad/common/acadgfxlayers.h"
#include "autocad/common/acadgfxstyles.h"
#include "autocad/standards/dwgreaders.h"
#include "autocad/standards/fixsettings.h"
#include "autocad/standards/standardsmessages.h"
#include "autocad/standards/standardssettings.h"
#include "autocad/standards/verifysettings.h"
#include "kelnorlib/qzdbwin.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbdict.h"
#include "platform/cad/dbmain.h"
#include "platform/cad/dbsymtb.h"
#include "qvslib/src/ftm/dimstyletabledb.h"
#include "qvslib/src/ftm/layertabledb.h"
#include "qvslib/src/ftm/linetyperecord.h"
#include "qvslib/src/ftm/linetypetabledb.h"
#include "qvslib/src/ftm/mleaderstyletabledb.h"
#include "qvslib/src/ftm/textstyletabledb.h"
#include "qvslib/src/ftm/xmlobjectcache.h"
#include "tests/autocad/common/drawingfixture.h"
#include "tests/support/testenv.h"

namespace {

// Bits of LayerRecord::Flags as AddLayer decodes them. Frozen and locked are set by their bit, but
// plotting is on only when its bit is present, so flags of 0 make a layer that does not plot.
constexpr int kFrozen = 1;
constexpr int kLocked = 4;
constexpr int kPlottable = 8;

// Builds the record in memory only; SaveLayers puts it into a standard. Lineweights are in
// hundredths of a millimetre, so 35 is 0.35 mm, and -3 means the default lineweight.
LayerRecord StandardLayer(const wchar_t* name, int color, int lineweight, int flags, const wchar_t* linetype,
                          const wchar_t* description) {
  LayerRecord layer;
  layer.Layer = name;
  layer.Color = color;
  layer.Lineweight = lineweight;
  layer.Flags = flags;
  layer.Linetype = linetype;
  layer.Description = description;
  return layer;
}

// The order given is kept, and it matters: reports follow it, and where two tables define the same
// style a fix leaves the later one's values.
CStringList Tables(std::initializer_list<const wchar_t*> names) {
  CStringList list;
  for (const wchar_t* name : names) list.AddTail(name);
  return list;
}

// The result of one verify call. A count of -1 means that the check could not run, which is
// different from 0 faults.
struct Verified {
  int faults;
  std::wstring report;
};

// Each call starts with an empty report, so the lines of an earlier check cannot leak into the
// next comparison.
template <typename Verify>
Verified VerifyWith(Verify verify, AcDbDatabase* drawing, const CStringList& tables) {
  CString report;
  const int faults = verify(drawing, tables, report);
  return {faults, report.GetString()};
}

// Gives each test its own SQLite standards file, object cache folder and new drawing. Tests fill
// the standard and the drawing through the helpers and then call the verify and fix functions. The
// helpers close each object they open, because an object left open for write makes later readers
// fail.
class DrawingSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::wstring connect = L"DRIVER=SQLite3;Database=" + (dir_.path() / "standards.db").wstring();
    ASSERT_EQ(qzDBWin_attachDatabaseW(connect.c_str()), 0);
    SetObjectCacheFolder(CString(dir_.path().wstring()));
    // The working database, the cache folder, the message switch and the settings are
    // process-wide, so whatever is set here or in a test has to be undone in TearDown.
    acdbHostApplicationServices()->setWorkingDatabase(&drawing_);
    ShowMessagesInBoxes = false;
  }
  void TearDown() override {
    // Cleared while drawing_ still exists; the member is destroyed only after TearDown, and the
    // host must not keep a pointer to it.
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    ShowMessagesInBoxes = true;
    // Undoes the allowed lineweights that the LWDEFAULT test sets, which would otherwise carry
    // over into the next test.
    StandardsSettings() = DrawingStandardsSettings();
    qzDBWin_disconnectDatabase();
    SetObjectCacheFolder(CString());
  }

  // Open succeeds for a table name that the new database has not seen yet, so tests need no
  // separate step to create it. Both calls return 0 on success. A failed ASSERT leaves only this
  // helper, not the test that called it.
  void SaveLayers(const wchar_t* table, std::initializer_list<LayerRecord> layers) {
    LayerTableDb store;
    ASSERT_EQ(store.Open(table), 0);
    for (const LayerRecord& layer : layers) ASSERT_EQ(store.InsertRecord(layer), 0);
  }
  // A drawing layer with those values, on the drawing's linetype of that name.
  void AddLayer(const wchar_t* name, int color, int lineweight, int flags, const wchar_t* description,
                const wchar_t* linetype = L"Continuous") {
    AcDbLayerTable* table = nullptr;
    ASSERT_EQ(drawing_.getLayerTable(table, AcDb::kForWrite), Acad::eOk);
    // The unique_ptr owns the record until the table has taken it. If add fails, the ASSERT
    // returns and the record is deleted; after add the database owns it, so it is released and
    // closed, never deleted.
    auto layer = std::make_unique<AcDbLayerTableRecord>();
    layer->setName(name);
    AcCmColor colorValue;
    colorValue.setColorIndex(static_cast<Adesk::UInt16>(color));
    layer->setColor(colorValue);
    layer->setLineWeight(static_cast<AcDb::LineWeight>(lineweight));
    layer->setIsFrozen((flags & kFrozen) != 0);
    layer->setIsLocked((flags & kLocked) != 0);
    layer->setIsPlottable((flags & kPlottable) != 0);
    // The linetype is looked up by name, so one other than Continuous has to be put into the
    // drawing with AddLinetype before the layer is added.
    layer->setLinetypeObjectId(AcadGfxGetLinetypeId(linetype, &drawing_));
    AcDbObjectId id;
    ASSERT_EQ(table->add(id, layer.get()), Acad::eOk);
    table->close();
    // After add the record is still open for write, so it can be changed until the close below.
    layer->setDescription(description);
    layer.release()->close();
  }
  void AddLinetype(const wchar_t* name, const wchar_t* comments, const wchar_t* definition) {
    AcDbLinetypeTable* table = nullptr;
    ASSERT_EQ(drawing_.getLinetypeTable(table, AcDb::kForWrite), Acad::eOk);
    auto linetype = std::make_unique<AcDbLinetypeTableRecord>();
    linetype->setName(name);
    linetype->setComments(comments);
    // The pattern comes from the same kind of text that the standard stores, so a test can give
    // both sides equal or slightly different definitions.
    LinetypeRecord::ApplyDefinition(*linetype, definition, &drawing_);
    AcDbObjectId id;
    ASSERT_EQ(table->add(id, linetype.get()), Acad::eOk);
    linetype.release()->close();
    table->close();
  }
  void AddTextStyle(const AcadTextStyleInfo& style) {
    AcDbTextStyleTable* table = nullptr;
    ASSERT_EQ(drawing_.getTextStyleTable(table, AcDb::kForWrite), Acad::eOk);
    auto record = std::make_unique<AcDbTextStyleTableRecord>();
    // Nothing else names the record, so ToDwg has to set the name along with the values before the
    // table can add it.
    style.ToDwg(*record);
    AcDbObjectId id;
    ASSERT_EQ(table->add(id, record.get()), Acad::eOk);
    record.release()->close();
    table->close();
  }
  void AddDimStyle(const DimStyleRecord& style) {
    AcDbDimStyleTable* table = nullptr;
    ASSERT_EQ(drawing_.getDimStyleTable(table, AcDb::kForWrite), Acad::eOk);
    auto record = std::make_unique<AcDbDimStyleTableRecord>();
    style.ToDwg(*record, &drawing_);
    AcDbObjectId id;
    ASSERT_EQ(table->add(id, record.get()), Acad::eOk);
    record.release()->close();
    table->close();
  }
  // Adds or replaces the style of the record's name.
  void AddMLeaderStyle(const MLeaderStyleRecord& style) {
    AcDbDictionary* styles = nullptr;
    ASSERT_EQ(acdbOpenObject(styles, drawingfixture::MLeaderStyleDictionary(drawing_), AcDb::kForWrite), Acad::eOk);
    auto created = std::make_unique<AcDbMLeaderStyle>();
    style.ToDwg(*created, &drawing_);
    AcDbObjectId id;
    // setAt under a name already in the dictionary puts the new style in place of the old one.
    // AddChangedStyles relies on this to change a multileader style after it has been stored.
    ASSERT_EQ(styles->setAt(style.NAME, created.get(), id), Acad::eOk);
    created.release()->close();
    styles->close();
  }
  // The drawing's styles as their records read them back.
  AcadTextStyleInfo DrawnTextStyle(const wchar_t* name) {
    // The lookup below creates an entry when the name is absent, so an unknown or differently
    // cased name yields a default record instead of a failure. Tests should compare a value that
    // differs from the default.
    std::map<CString, AcadTextStyleInfo> styles;
    EXPECT_EQ(NcadGfxReadDwgTextStyles(&drawing_, styles, nullptr), 1);
    return styles[name];
  }
  DimStyleRecord DrawnDimStyle(const wchar_t* name) {
    std::map<CString, DimStyleRecord> styles;
    EXPECT_EQ(NcadGfxReadDwgDimStyles(&drawing_, styles, nullptr), 1);
    return styles[name];
  }
  MLeaderStyleRecord DrawnMLeaderStyle(const wchar_t* name) {
    std::map<CString, MLeaderStyleRecord> styles;
    EXPECT_EQ(NcadGfxReadDwgMLeaderStyles(&drawing_, styles, nullptr), 1);
    return styles[name];
  }
  // Text, dimension and multileader styles of those names, each stored in the standard of
  // `table` as the drawing holds it and then changed in the drawing.
  void AddChangedStyles(const wchar_t* table, const wchar_t* textStyle, const wchar_t* dimStyle,
                        const wchar_t* mleaderStyle) {
    // Works in three steps: add the styles, store them as read back from the drawing, then change
    // one value of each in the drawing. The order is essential, since storing after the change
    // would leave nothing to find.
    AcadTextStyleInfo text;
    text.NAME = textStyle;
    text.FONTFILE = L"romans.shx";
    text.TEXTHEIGHT = 2.5;
    AddTextStyle(text);
    DimStyleRecord dim;
    dim.NAME = dimStyle;
    dim.value(L"DIMTXT").number = 2.5;
    AddDimStyle(dim);
    MLeaderStyleRecord leader;
    leader.NAME = mleaderStyle;
    leader.ARROWSIZE = 2.5;
    leader.SCALE = 1;
    AddMLeaderStyle(leader);
    TextStyleTableDbImpl texts;
    CDimStyleTableDbImpl dims;
    CMLeaderStyleTableDbImpl leaders;
    // These stores return true on success, unlike the layer and linetype stores, whose Open and
    // InsertRecord return 0.
    ASSERT_TRUE(texts.Open(table) && dims.Open(table) && leaders.Open(table));
    // The records are read back from the drawing instead of saving the local ones, so that
    // standard and drawing agree on every value the drawing fills in or converts. Only the later
    // edit can then be reported.
    ASSERT_TRUE(texts.SaveAll({DrawnTextStyle(textStyle)}, false));
    ASSERT_TRUE(dims.SaveAll({DrawnDimStyle(dimStyle)}, false));
    ASSERT_TRUE(leaders.SaveAll({DrawnMLeaderStyle(mleaderStyle)}, false));
    AcDbTextStyleTableRecord* textRecord = nullptr;
    AcDbTextStyleTable* textTable = nullptr;
    ASSERT_EQ(drawing_.getTextStyleTable(textTable, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(textTable->getAt(textStyle, textRecord, AcDb::kForWrite), Acad::eOk);
    // The table is needed only to find the record, which stays open for write by itself. Closing
    // the table first keeps it free for the readers used further down.
    textTable->close();
    // The drawing now has a text height of 5 against the stored 2.5; the dimension text height and
    // the leader's arrow size below become 4 against 2.5.
    textRecord->setTextSize(5);
    textRecord->close();
    AcDbDimStyleTableRecord* dimRecord = nullptr;
    AcDbDimStyleTable* dimTable = nullptr;
    ASSERT_EQ(drawing_.getDimStyleTable(dimTable, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(dimTable->getAt(dimStyle, dimRecord, AcDb::kForWrite), Acad::eOk);
    dimTable->close();
    // Read from the record already in hand, because DrawnDimStyle would have to open it again
    // while it is open for write.
    DimStyleRecord changed = DrawnDimStyleOf(*dimRecord);
    changed.value(L"DIMTXT").number = 4;
    changed.ToDwg(*dimRecord, &drawing_);
    dimRecord->close();
    MLeaderStyleRecord changedLeader = DrawnMLeaderStyle(mleaderStyle);
    changedLeader.ARROWSIZE = 4;
    AddMLeaderStyle(changedLeader);
  }
  // Fills a record from a style the caller has already opened; the caller still has to close it.
  static DimStyleRecord DrawnDimStyleOf(const AcDbDimStyleTableRecord& style) {
    DimStyleRecord record;
    record.FromDwg(style);
    return record;
  }
  LayerRecord DrawingLayer(const wchar_t* name) {
    LayerRecord record;
    AcDbLayerTableRecord* layer = AcadGfxOpenLayer(&drawing_, name, AcDb::kForRead);
    // The failure is recorded and a default record returned, so the test goes on to its other
    // checks without using a null layer.
    EXPECT_NE(layer, nullptr) << name;
    if (!layer) return record;
    record.FromDwg(*layer, &drawing_);
    layer->close();
    return record;
  }

  nwtest::TempDir dir_;
  // The first argument fills the new drawing with its default contents, among them the Continuous
  // linetype that the layers use; the second keeps it apart from any open document. Declared after
  // dir_, it is destroyed before the folder object.
  AcDbDatabase drawing_{true, true};
};

// Layers are matched without regard to case, so the drawing's KERB is checked against Kerb and
// reported under the standard's spelling. Absent is only in the standard and Other only in the
// drawing; neither is a fault.
TEST_F(DrawingSettings, LayerFaultsAreWordedOncePerLineAndCountedPerTable) {
  SaveLayers(L"Roads", {StandardLayer(L"Kerb", 3, 35, kPlottable | kLocked, L"Continuous", L"Road kerb"),
                        StandardLayer(L"Fence", 2, 25, kPlottable, L"Continuous", L""),
                        StandardLayer(L"Absent", 1, 25, kPlottable, L"Continuous", L"")});
  SaveLayers(L"Rail", {StandardLayer(L"Kerb", 5, 35, kPlottable | kLocked, L"Continuous", L"Road kerb")});
  AddLayer(L"KERB", 1, 35, kFrozen | kLocked | kPlottable, L"Road kerb");
  // -3 stands for the default lineweight, which is 25 here, so Fence agrees with its standard.
  AddLayer(L"Fence", 2, -3, kPlottable, L"");
  AddLayer(L"Other", 6, 50, 0, L"Not in any standard");

  Verified roads = VerifyWith(NcadGfxVerifyLayersInRespectToDb, &drawing_, Tables({L"Roads"}));
  // The count is of layers and not of report lines: Kerb has a wrong color and a wrong frozen
  // flag, yet it counts once.
  EXPECT_EQ(roads.faults, 1);
  EXPECT_EQ(roads.report,
            L"Layer Kerb has the wrong color, defined with 1, expecting 3\r\n"
            L"Layer Kerb has wrong frozen flag defined as frozen, expecting thawed\r\n");

  Verified both = VerifyWith(NcadGfxVerifyLayersInRespectToDb, &drawing_, Tables({L"Roads", L"NoSuchTable", L"Rail"}));
  // Kerb is wrong against Roads and again against Rail, so 1 + 1 = 2, and the unknown table adds
  // neither a fault nor an error. The frozen line would read the same for both tables and appears
  // once; the color line is repeated because it expects 5 instead of 3.
  EXPECT_EQ(both.faults, 2);
  EXPECT_EQ(both.report, roads.report + L"Layer Kerb has the wrong color, defined with 1, expecting 5\r\n");
  EXPECT_EQ(NcadGfxGetLastError(), L"");
}

TEST_F(DrawingSettings, DefaultLineweightFollowsLwdefault) {
  SaveLayers(L"Roads", {StandardLayer(L"Fence", 2, 25, kPlottable, L"Continuous", L"")});
  AddLayer(L"Fence", 2, -3, kPlottable, L"");
  // The layer's -3 is resolved through LWDEFAULT before it is compared, and 25 equals the
  // standard's 25.
  EXPECT_EQ(VerifyWith(NcadGfxVerifyLayersInRespectToDb, &drawing_, Tables({L"Roads"})).faults, 0);
  // The drawing itself is not touched. Raising the default to 30 alone turns the same layer into a
  // fault, and the report shows the stored -3, not the resolved 30.
  ASSERT_TRUE(AcadGfxSetSysVarInt(L"LWDEFAULT", 30));
  Verified after = VerifyWith(NcadGfxVerifyLayersInRespectToDb, &drawing_, Tables({L"Roads"}));
  EXPECT_EQ(after.faults, 1);
  EXPECT_EQ(after.report, L"Layer Fence has the wrong lineweight, defined with -3, expecting 25\r\n");

  // LWDEFAULT is 30 in all four cases. An empty list, or one without a number in it, allows any
  // value; 30.7 is taken as 30, and the blank after a comma does no harm.
  const struct {
    const wchar_t* allowed;
    bool passes;
    const wchar_t* message;
  } cases[] = {{L"", true, L""},
               {L"25,35", false, L"LWDEFAULT mismatch : found 30 expected 25,35"},
               {L"25, 30.7", true, L""},
               {L"none, at all", true, L""}};
  for (const auto& c : cases) {
    StandardsSettings().allowedDefaultLineweights = c.allowed;
    // The old text shows that a passing check empties the message as well.
    CString message = L"stale";
    EXPECT_EQ(CheckLwDefault(&message), c.passes) << c.allowed;
    EXPECT_EQ(message, c.message) << c.allowed;
  }
  StandardsSettings().allowedDefaultLineweights = L"25,35";
  // The message is optional: a null pointer still gets the verdict.
  EXPECT_FALSE(CheckLwDefault(nullptr));
}

TEST_F(DrawingSettings, StylesAreComparedByExactNameAndWordedByKind) {
  LinetypeTableDb linetypes;
  ASSERT_EQ(linetypes.Open(L"Roads"), 0);
  ASSERT_EQ(linetypes.InsertRecord(L"Kerbline", L"Kerb __ __", L"2,0.50000,-0.25000,0"), 0);
  // Same comments and pattern in standard and drawing. The Greek letter has to come back from the
  // database unchanged, or this linetype would be reported too.
  ASSERT_EQ(linetypes.InsertRecord(L"Greek", L"Kerb \u03a9", L"2,0.50000,-0.25000,0"), 0);
  ASSERT_EQ(linetypes.InsertRecord(L"Missing", L"Not in the drawing", L"0,0"), 0);
  // Differs from the standard only in its first length, 1.00000 instead of 0.50000. Missing is not
  // added to the drawing at all, which is not counted as a fault.
  AddLinetype(L"Kerbline", L"Kerb __ __", L"2,1.00000,-0.25000,0");
  AddLinetype(L"Greek", L"Kerb \u03a9", L"2,0.50000,-0.25000,0");
  Verified lines = VerifyWith(NcadGfxVerifyLinetypesInRespectToDb, &drawing_, Tables({L"Roads"}));
  EXPECT_EQ(lines.faults, 1);
  EXPECT_EQ(lines.report, L"Linetype Kerbline's definition was changed\r\n");

  // The suffix $4 marks the radius variant of the dimension style ISO-25, so the report is
  // expected to word it as 'ISO-25: Radius' and not by its raw name.
  AddChangedStyles(L"Roads", L"Notes", L"ISO-25$4", L"Callout");
  // A drawing style whose name differs from the standard's only in case is not compared.
  AddChangedStyles(L"Cased", L"Labels", L"Road", L"Tag");
  AcadTextStyleInfo labels = DrawnTextStyle(L"Labels");
  labels.NAME = L"LABELS";
  DimStyleRecord road = DrawnDimStyle(L"Road");
  road.NAME = L"ROAD";
  TextStyleTableDbImpl texts;
  CDimStyleTableDbImpl dims;
  ASSERT_TRUE(texts.Open(L"Roads") && dims.Open(L"Roads"));
  // Saving adds to what Roads already holds: Notes, stored by the first AddChangedStyles call, is
  // still found and reported below.
  ASSERT_TRUE(texts.SaveAll({labels}, false));
  ASSERT_TRUE(dims.SaveAll({road}, false));
  Verified styles = VerifyWith(NcadGfxVerifyTxtStylesInRespectToDb, &drawing_, Tables({L"Roads"}));
  EXPECT_EQ(styles.faults, 1);
  EXPECT_EQ(styles.report, L"Text style 'Notes' is incorrect.\r\n");
  Verified dimensions = VerifyWith(NcadGfxVerifyDimensionStylesInRespectToDb, &drawing_, Tables({L"Roads"}));
  EXPECT_EQ(dimensions.faults, 1);
  EXPECT_EQ(dimensions.report, L"Dimension style 'ISO-25: Radius' is incorrect.\r\n");
  // Run over both tables, so each contributes its own style: Callout from Roads and Tag from
  // Cased, in the order of the list.
  Verified mleaders = VerifyWith(NcadGfxVerifyMleaderStylesInRespectToDb, &drawing_, Tables({L"Roads", L"Cased"}));
  EXPECT_EQ(mleaders.faults, 2);
  EXPECT_EQ(mleaders.report, L"MLeader style 'Callout' is incorrect.\r\nMLeader style 'Tag' is incorrect.\r\n");
}

// Styles read from a drawing and stored as its standard verify clean against that drawing,
// whatever digits their reals carry.
TEST_F(DrawingSettings, MemorisedStylesVerifyClean) {
  AcadTextStyleInfo notes;
  notes.NAME = L"Notes";
  notes.FONTFILE = L"romans.shx";
  notes.OBLIQUEANGLE = 47.3;
  // Values with many digits, so that any rounding on the way into the database must be matched by
  // the comparison. An exact test against a shortened number would report a style nobody changed.
  notes.TEXTHEIGHT = 2.123456789;
  notes.XSCALE = 0.8765432;
  AddTextStyle(notes);
  DimStyleRecord imperial;
  imperial.NAME = L"Imperial";
  imperial.value(L"DIMALTF").number = 0.0393700787;
  imperial.value(L"DIMALTD").number = 4;
  imperial.value(L"DIMASZ").number = 0.18;
  imperial.value(L"DIMCEN").number = 0.0900001;
  imperial.value(L"DIMTXT").number = 2.123456789;
  imperial.value(L"DIMJOGANG").number = 47.3;  // held in radians by the drawing
  AddDimStyle(imperial);
  MLeaderStyleRecord callout;
  callout.NAME = L"Callout";
  callout.LANDINGGAP = 0.1234567;
  callout.DOGLEGLENGTH = 0.360000004;
  callout.BREAKSIZE = 0.1234567;
  // 1/48 is 0.0208333... and has no finite decimal form, so it cannot pass through decimal text
  // exactly.
  callout.SCALE = 1.0 / 48;
  AddMLeaderStyle(callout);

  // The maps receive all styles of the drawing, including those a new drawing starts with, so the
  // defaults have to survive storing as well.
  std::map<CString, AcadTextStyleInfo> drawnTexts;
  std::map<CString, DimStyleRecord> drawnDims;
  std::map<CString, MLeaderStyleRecord> drawnLeaders;
  ASSERT_EQ(NcadGfxReadDwgTextStyles(&drawing_, drawnTexts, nullptr), 1);
  ASSERT_EQ(NcadGfxReadDwgDimStyles(&drawing_, drawnDims, nullptr), 1);
  ASSERT_EQ(NcadGfxReadDwgMLeaderStyles(&drawing_, drawnLeaders, nullptr), 1);
  // Turns a map keyed by name into the list of records that SaveAll takes. decay_t strips the
  // const reference from the parameter's type so that mapped_type can be named.
  auto values = [](const auto& map) {
    std::vector<typename std::decay_t<decltype(map)>::mapped_type> records;
    for (const auto& entry : map) records.push_back(entry.second);
    return records;
  };
  TextStyleTableDbImpl texts;
  CDimStyleTableDbImpl dims;
  CMLeaderStyleTableDbImpl leaders;
  ASSERT_TRUE(texts.Open(L"Memo") && dims.Open(L"Memo") && leaders.Open(L"Memo"));
  ASSERT_TRUE(texts.SaveAll(values(drawnTexts), false));
  ASSERT_TRUE(dims.SaveAll(values(drawnDims), false));
  ASSERT_TRUE(leaders.SaveAll(values(drawnLeaders), false));

  const CStringList memo = Tables({L"Memo"});
  for (auto verify : {NcadGfxVerifyTxtStylesInRespectToDb, NcadGfxVerifyDimensionStylesInRespectToDb,
                      NcadGfxVerifyMleaderStylesInRespectToDb}) {
    Verified result = VerifyWith(verify, &drawing_, memo);
    EXPECT_EQ(result.faults, 0) << CString(result.report.c_str()).GetString();
  }
}

TEST_F(DrawingSettings, TablesThatDoNotOpenAreFailuresNotCleanDrawings) {
  SaveLayers(L"Roads", {StandardLayer(L"Kerb", 3, 35, kPlottable, L"Continuous", L"")});
  const CStringList roads = Tables({L"Roads"});
  using Verify = int (*)(AcDbDatabase*, const CStringList&, CString&);
  // While the table is held open for write the verify function cannot open it and must return -1
  // with an error text. Once it is closed the same call returns 0, which shows that the lock alone
  // caused the failure. No standard Kerb exists in the drawing, so 0 is the right count.
  auto heldOpen = [&](auto get, Verify verify, const wchar_t* kind) {
    auto* table = get();
    ASSERT_NE(table, nullptr) << kind;
    CString report;
    EXPECT_EQ(verify(&drawing_, roads, report), -1) << kind;
    EXPECT_NE(NcadGfxGetLastError(), L"") << kind;
    table->close();
    EXPECT_EQ(verify(&drawing_, roads, report), 0) << kind;
  };
  // Each callback returns its table still open for write; heldOpen closes it, so the next kind
  // starts with nothing locked.
  heldOpen([&] { AcDbLayerTable* t = nullptr; drawing_.getLayerTable(t, AcDb::kForWrite); return t; },
           NcadGfxVerifyLayersInRespectToDb, L"layers");
  heldOpen([&] { AcDbLinetypeTable* t = nullptr; drawing_.getLinetypeTable(t, AcDb::kForWrite); return t; },
           NcadGfxVerifyLinetypesInRespectToDb, L"linetypes");
  heldOpen([&] { AcDbTextStyleTable* t = nullptr; drawing_.getTextStyleTable(t, AcDb::kForWrite); return t; },
           NcadGfxVerifyTxtStylesInRespectToDb, L"text styles");
  heldOpen([&] { AcDbDimStyleTable* t = nullptr; drawing_.getDimStyleTable(t, AcDb::kForWrite); return t; },
           NcadGfxVerifyDimensionStylesInRespectToDb, L"dimension styles");
  heldOpen(
      [&] {
        AcDbDictionary* d = nullptr;
        acdbOpenObject(d, drawingfixture::MLeaderStyleDictionary(drawing_), AcDb::kForWrite);
        return d;
      },
      NcadGfxVerifyMleaderStylesInRespectToDb, L"multileader styles");
  AcDbLayerTable* held = nullptr;
  ASSERT_EQ(drawing_.getLayerTable(held, AcDb::kForWrite), Acad::eOk);
  // Starts at -1 to show that a fix which cannot open the layer table returns false and leaves the
  // caller's count alone.
  int fixed = -1;
  EXPECT_FALSE(NcadGfxFixLayersInRespectToDb(&drawing_, roads, &fixed));
  EXPECT_NE(NcadGfxGetLastError(), L"");
  held->close();
  EXPECT_EQ(fixed, -1);
  // A null drawing is refused by every fix with false; the two verify functions tried below answer
  // -1.
  for (auto fix : {NcadGfxFixLayersInRespectToDb, NcadGfxFixLinetypesInRespectToDb, NcadGfxFixTxtStylesInRespectToDb,
                   NcadGfxFixDimStylesInRespectToDb, NcadGfxFixMleaderStylesInRespectToDb})
    EXPECT_FALSE(fix(nullptr, roads, &fixed));
  CString report;
  EXPECT_EQ(NcadGfxVerifyLayersInRespectToDb(nullptr, roads, report), -1);
  EXPECT_EQ(NcadGfxVerifyTxtStylesInRespectToDb(nullptr, roads, report), -1);
}

TEST_F(DrawingSettings, SideDrawingLayersAreComparedInWords) {
  AddLayer(L"Kerb", 1, 35, kFrozen | kPlottable, L"Road kerb");
  const std::filesystem::path file = dir_ / "side.dwg";
  // Saving gives the drawing its file name. The messages quote only side.dwg, without the folder.
  ASSERT_EQ(drawing_.saveAs(file.wstring().c_str()), Acad::eOk);
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(drawing_.getLayerTable(layers, AcDb::kForRead), Acad::eOk);
  LayerRecord standard = StandardLayer(L"KERB", 3, 35, kPlottable, L"Continuous", L"Other text");
  CString differences = L"stale";
  // The layer is found despite its case and named as in the standard. Equal lineweight and
  // linetype are left out, and the stale text is replaced, not appended to.
  EXPECT_TRUE(NcadGfxCompareLayerFileDefinition(&drawing_, layers, standard, differences));
  EXPECT_EQ(differences,
            L"Layer KERB has different color,          definition in file side.dwg is 1, database definition is 3."
            L"Layer KERB has different layer description.\r\n"
            L"Layer KERB has different frozen flag,    definition in file side.dwg is frozen, database definition is "
            L"thawed.");
  LayerRecord absent = StandardLayer(L"Absent", 3, 35, kPlottable, L"Continuous", L"");
  // A layer the drawing does not have gives false and empties the text, so the differences of the
  // previous call do not remain.
  EXPECT_FALSE(NcadGfxCompareLayerFileDefinition(&drawing_, layers, absent, differences));
  EXPECT_EQ(differences, L"");
  layers->close();
}

TEST_F(DrawingSettings, FixedLayersVerifyCleanAndSaveTheStandard) {
  LinetypeTableDb linetypes;
  ASSERT_EQ(linetypes.Open(L"Roads"), 0);
  // Kerbline is known to the standard but not to the drawing, so fixing layer Kerb has to bring
  // the linetype in. Fenceline, used by Fence, is in neither and cannot be supplied.
  ASSERT_EQ(linetypes.InsertRecord(L"Kerbline", L"Kerb __ __", L"2,0.50000,-0.25000,0"), 0);
  SaveLayers(L"Roads", {StandardLayer(L"Kerb", 3, 35, kPlottable | kLocked, L"Kerbline", L"Road kerb"),
                        StandardLayer(L"Fence", 2, 25, kPlottable, L"Fenceline", L""),
                        StandardLayer(L"Walls", 7, 50, kPlottable, L"Continuous", L"Outer walls"),
                        StandardLayer(L"Ditch", 7, 25, kPlottable, L"Continuous", L"")});
  AddLinetype(L"Dashed", L"Dashed __ __", L"2,0.50000,-0.25000,0");
  AddLayer(L"Ditch", 7, -3, kPlottable, L"");  // passes the check while LWDEFAULT is 25
  AddLayer(L"Kerb", 1, 18, kFrozen | kPlottable, L"Road kerb");
  AddLayer(L"Fence", 2, 25, kPlottable, L"", L"Dashed");
  AddLayer(L"Walls", 7, 50, kPlottable, L"old text");
  AddLayer(L"Other", 6, 50, 0, L"");
  const CStringList roads = Tables({L"Roads"});
  // Kerb, Fence and Walls are wrong, Walls by its description only. Ditch passes through the
  // default lineweight, and Other has no standard.
  ASSERT_EQ(VerifyWith(NcadGfxVerifyLayersInRespectToDb, &drawing_, roads).faults, 3);

  int fixed = -1;
  testing::internal::CaptureStdout();
  EXPECT_TRUE(NcadGfxFixLayersInRespectToDb(&drawing_, roads, &fixed));
  const std::string printed = testing::internal::GetCapturedStdout();
  // One more than the faults found: besides Kerb, Fence and Walls, the fix also writes Ditch,
  // replacing its -3 with the explicit 25.
  EXPECT_EQ(fixed, 4);  // the description of Walls alone is a fix too
  EXPECT_EQ(DrawingLayer(L"Ditch").Lineweight, 25);
  EXPECT_NE(printed.find("Fenceline, used continuous instead"), std::string::npos);
  // A successful fix need not leave zero faults. Fence was given Continuous in place of the
  // unavailable Fenceline, and verifying still reports that difference.
  Verified after = VerifyWith(NcadGfxVerifyLayersInRespectToDb, &drawing_, roads);
  EXPECT_EQ(after.faults, 1) << CString(after.report.c_str()).GetString();
  EXPECT_EQ(after.report, L"Layer Fence has the wrong linetype, defined with Continuous, expecting Fenceline\r\n");
  EXPECT_EQ(DrawingLayer(L"Walls").Description, L"Outer walls");
  EXPECT_EQ(DrawingLayer(L"Other").Color, 6);
  EXPECT_FALSE(AcadGfxGetLinetypeId(L"Kerbline", &drawing_).isNull());

  // Read back by ezdxf, a separate DXF reader, so an error shared by this code's writing and
  // reading cannot hide. The printed line covers color, lineweight, linetype, frozen, locked and
  // plot for Kerb, then the description of the imported linetype.
  const std::filesystem::path saved = dir_ / "fixed.dxf";
  ASSERT_EQ(drawing_.dxfOut(saved.wstring().c_str()), Acad::eOk);
  const std::filesystem::path script = dir_ / "layers.py";
  nwtest::writeText(script,
                    "import sys, ezdxf\n"
                    "doc = ezdxf.readfile(sys.argv[1])\n"
                    "layer = doc.layers.get('Kerb')\n"
                    "print(layer.color, layer.dxf.lineweight, layer.dxf.linetype, layer.is_frozen(), "
                    "layer.is_locked(), layer.dxf.plot)\n"
                    "print(doc.linetypes.get('Kerbline').dxf.description)\n");
  nwtest::RunResult run = nwtest::runPython(script, {saved.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "3 35 Kerbline False True 1\nKerb __ __\n");
}

TEST_F(DrawingSettings, LayersThatCannotBeWrittenAreReported) {
  SaveLayers(L"Roads", {StandardLayer(L"Kerb", 3, 35, kPlottable, L"Continuous", L""),
                        StandardLayer(L"Fence", 2, 25, kPlottable, L"Continuous", L"")});
  AddLayer(L"Kerb", 1, 35, kPlottable, L"");
  AddLayer(L"Fence", 1, 25, kPlottable, L"");
  // An object open for read cannot also be opened for write, so the fix is unable to change Kerb
  // while this pointer is held.
  AcDbLayerTableRecord* held = AcadGfxOpenLayer(&drawing_, L"Kerb", AcDb::kForRead);
  ASSERT_NE(held, nullptr);
  int fixed = -1;
  // One blocked layer makes the result false but does not stop the run: Fence is still corrected
  // and counted, so fixed is 1, and the error text names only Kerb.
  EXPECT_FALSE(NcadGfxFixLayersInRespectToDb(&drawing_, Tables({L"Roads"}), &fixed));
  held->close();
  EXPECT_EQ(NcadGfxGetLastError(), L"Could not fix layer Kerb.\r\n");
  EXPECT_EQ(fixed, 1);
  EXPECT_EQ(DrawingLayer(L"Fence").Color, 2);
  EXPECT_EQ(DrawingLayer(L"Kerb").Color, 1);
}

TEST_F(DrawingSettings, RemapRestylesOnlyALayerThatTookTheStandardName) {
  SaveLayers(L"Roads", {StandardLayer(L"Kerb", 3, 35, kPlottable | kLocked, L"Continuous", L"Road kerb"),
                        StandardLayer(L"Walls", 5, 50, kPlottable, L"Continuous", L"Outer walls")});
  AddLayer(L"Kerb", 3, 35, kPlottable | kLocked, L"Road kerb");
  AddLayer(L"old_kerb", 1, 18, kPlottable, L"");
  AddLayer(L"old_walls", 1, 18, kPlottable, L"");
  // Three outcomes: Kerb is already taken in the drawing, so old_kerb keeps its name and values;
  // Walls is free, so old_walls is renamed and restyled; NoSuchLayer is not in the standard, so
  // nothing happens. The first element spells out std::tuple to give the list its type.
  for (const auto& [layerName, standard, renamed] :
       {std::tuple{L"old_kerb", L"Kerb", false}, {L"old_walls", L"Walls", true}, {L"old_kerb", L"NoSuchLayer", false}}) {
    AcDbLayerTableRecord* layer = AcadGfxOpenLayer(&drawing_, layerName, AcDb::kForWrite);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(RemapDwgLayer(&drawing_, layer, standard, L"Roads"), renamed) << standard;
    // RemapDwgLayer leaves the layer open, whatever it returns, and closing it is up to the
    // caller.
    layer->close();
  }
  const LayerRecord kept = DrawingLayer(L"old_kerb");
  EXPECT_EQ(kept.Color, 1);
  EXPECT_EQ(kept.Lineweight, 18);
  const LayerRecord walls = DrawingLayer(L"Walls");
  EXPECT_EQ(walls.Layer, L"Walls");
  EXPECT_EQ(walls.Color, 5);
  EXPECT_EQ(walls.Lineweight, 50);
  EXPECT_EQ(walls.Description, L"Outer walls");
}

TEST_F(DrawingSettings, StyleFixesWriteTheStandardPerTable) {
  AddChangedStyles(L"Roads", L"Notes", L"Road", L"Callout");
  // A second table that defines Notes otherwise: written after the first, so it wins.
  AcadTextStyleInfo railNotes = DrawnTextStyle(L"Notes");
  railNotes.TEXTHEIGHT = 3;
  TextStyleTableDbImpl rail;
  ASSERT_TRUE(rail.Open(L"Rail"));
  ASSERT_TRUE(rail.SaveAll({railNotes}, false));
  int fixed = -1;
  EXPECT_TRUE(NcadGfxFixTxtStylesInRespectToDb(&drawing_, Tables({L"Roads", L"Rail"}), &fixed));
  // Notes is written once for each table, so one style counts as 2. It goes from 5 to 2.5 for
  // Roads and then to 3 for Rail.
  EXPECT_EQ(fixed, 2);
  EXPECT_EQ(DrawnTextStyle(L"Notes").TEXTHEIGHT, 3.0);
  // Only Rail is checked: Roads still expects 2.5 and would report the height of 3 that Rail has
  // just set.
  EXPECT_EQ(VerifyWith(NcadGfxVerifyTxtStylesInRespectToDb, &drawing_, Tables({L"Rail"})).faults, 0);

  LinetypeTableDb linetypes;
  ASSERT_EQ(linetypes.Open(L"Roads"), 0);
  ASSERT_EQ(linetypes.InsertRecord(L"Kerbline", L"Kerb __ __", L"2,0.50000,-0.25000,0"), 0);
  ASSERT_EQ(linetypes.InsertRecord(L"Missing", L"Not in the drawing", L"2,0.50000,-0.25000,0"), 0);
  AddLinetype(L"Kerbline", L"old comments", L"2,1.00000,-0.25000,0");

  const CStringList roads = Tables({L"Roads"});
  for (auto fix : {NcadGfxFixDimStylesInRespectToDb, NcadGfxFixMleaderStylesInRespectToDb,
                   NcadGfxFixLinetypesInRespectToDb}) {
    // Reset for each fix, so a count left by the one before cannot pass for its result.
    fixed = -1;
    EXPECT_TRUE(fix(&drawing_, roads, &fixed));
    // Each fix has one style to write. For linetypes that is Kerbline, whose comments and pattern
    // both differ.
    EXPECT_EQ(fixed, 1);
  }
  // The linetype fix corrects what the drawing has and does not add what it lacks, unlike the
  // layer fix, which brings in a linetype that a layer needs.
  EXPECT_TRUE(AcadGfxGetLinetypeId(L"Missing", &drawing_).isNull());
  for (auto verify : {NcadGfxVerifyDimensionStylesInRespectToDb, NcadGfxVerifyMleaderStylesInRespectToDb,
                      NcadGfxVerifyLinetypesInRespectToDb}) {
    Verified result = VerifyWith(verify, &drawing_, roads);
    EXPECT_EQ(result.faults, 0) << CString(result.report.c_str()).GetString();
  }
}

}  // namespace
