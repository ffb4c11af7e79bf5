// Multileader styles against drawings: the record's way into and out of a style, and making a
// style exist in the working drawing from a SQLite standard.
#include <gtest/gtest.h>

#include <memory>

#include "autocad/common/acadgfxstyles.h"
#include "autocad/common/commands.h"
#include "autocad/standards/dwgreaders.h"
#include "autocad/standards/ensureindrawing.h"
#include "autocad/standards/recorddwg.h"
#include "autocad/standards/standardsmessages.h"
#include "kelnorlib/qzdbwin.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbdict.h"
#include "platform/cad/dbsymtb.h"
#include "qvslib/src/ftm/linetypetabledb.h"
#include "qvslib/src/ftm/mleaderstyletabledb.h"
#include "qvslib/src/ftm/textstyletabledb.h"
#include "qvslib/src/ftm/xmlobjectcache.h"
#include "tests/autocad/common/drawingfixture.h"
#include "tests/support/testenv.h"

namespace {

// A style of that name with AutoCAD's defaults, changed by `record` when given; left open for
// write, so the caller closes it.
AcDbMLeaderStyle* addStyle(AcDbDatabase& db, const wchar_t* name, const MLeaderStyleRecord* record = nullptr) {
  AcDbDictionary* styles = nullptr;
  EXPECT_EQ(acdbOpenObject(styles, drawingfixture::MLeaderStyleDictionary(db), AcDb::kForWrite), Acad::eOk);
  auto style = std::make_unique<AcDbMLeaderStyle>();
  if (record) record->ToDwg(*style, &db);
  AcDbObjectId id;
  EXPECT_EQ(styles->setAt(name, style.get(), id), Acad::eOk);
  styles->close();
  return style.release();
}

template <typename Table, typename Record>
void addRecord(AcDbDatabase& db, const wchar_t* name) {
  Table* table = nullptr;
  ASSERT_EQ(db.getSymbolTable(table, AcDb::kForWrite), Acad::eOk);
  auto record = std::make_unique<Record>();
  record->setName(name);
  AcDbObjectId id;
  ASSERT_EQ(table->add(id, record.get()), Acad::eOk);
  record.release()->close();
  table->close();
}

MLeaderStyleRecord callout() {
  MLeaderStyleRecord record;
  record.NAME = L"Callout";
  record.DESCRIPTION = L"Road callouts";
  record.CONTENTTYPE = 1;
  record.MAXLEADERSEGMENTSPOINTS = 3;
  record.LEADERLINETYPE = 2;
  record.LEADERLINECOLOR = 3;
  record.LEADERLINETYPEID = L"Kerbline";
  record.LEADERLINEWEIGHT = 35;
  record.ENABLELANDING = true;
  record.LANDINGGAP = 0.1234567;
  record.ARROWSYMBOLID = L"_Dot";
  record.ARROWSIZE = 2.5;
  record.TEXTSTYLEID = L"Notes";
  record.LEFTTEXTATTACHMENTTYPE = 1;
  record.RIGHTTEXTATTACHMENTTYPE = 3;
  record.TOPTEXTATTACHMENTTYPE = 9;
  record.BOTTOMTEXTATTACHMENTTYPE = 10;
  record.TEXTCOLOR = 256;
  record.TEXTHEIGHT = 2.5;
  record.ALIGNSPACE = 4;
  record.BLOCKID = L"Tag";
  record.BLOCKCOLOR = 0;
  record.ENABLEBLOCKROTATION = true;
  record.BLOCKROTATION = 0.5;
  record.SCALE = 1.0 / 48;
  record.ANNOTATIVE = true;
  record.BREAKSIZE = 0.125;
  record.TEXTATTACHMENTDIRECTION = 1;
  return record;
}

TEST(MLeaderStyleDwg, NamesAreLookedUpInTheGivenDrawingAndFallBack) {
  AcDbDatabase side(true, true);
  AcDbDatabase working(true, true);
  acdbHostApplicationServices()->setWorkingDatabase(&working);
  addRecord<AcDbLinetypeTable, AcDbLinetypeTableRecord>(side, L"Kerbline");
  addRecord<AcDbTextStyleTable, AcDbTextStyleTableRecord>(side, L"Notes");
  drawingfixture::AddBlock(side, L"Tag");
  drawingfixture::AddBlock(side, L"_Dot");
  const MLeaderStyleRecord record = callout();
  AcDbMLeaderStyle* style = addStyle(side, L"Callout", &record);
  MLeaderStyleRecord read;
  read.FromDwg(*style);
  EXPECT_TRUE(read.Compare(record));
  EXPECT_EQ(read.BLOCKID, L"Tag");
  EXPECT_EQ(read.DESCRIPTION, L"Road callouts");
  EXPECT_EQ(read.BOTTOMTEXTATTACHMENTTYPE, 10);
  EXPECT_EQ(read.LANDINGGAP, 0.1234567);
  wchar_t* name = nullptr;
  ASSERT_EQ(GetMLeaderStyleName(style, name), Acad::eOk);
  EXPECT_STREQ(name, L"Callout");
  acutDelBuffer(name);
  // Names the drawing lacks give null ids, which read back as the fallback names; a text style
  // it lacks is its Standard, as for a style naming none.
  MLeaderStyleRecord missing = record;
  missing.LEADERLINETYPEID = L"NoSuchLinetype";
  missing.TEXTSTYLEID = L"NoSuchStyle";
  missing.BLOCKID = L"NoSuchBlock";
  missing.ARROWSYMBOLID = L"_ClosedFilled";
  missing.ToDwg(*style, nullptr);
  read.FromDwg(*style);
  style->close();
  EXPECT_EQ(read.LEADERLINETYPEID, L"ByLayer");
  EXPECT_EQ(read.TEXTSTYLEID, L"Standard");
  EXPECT_EQ(read.BLOCKID, L".");
  EXPECT_EQ(read.ARROWSYMBOLID, L"_ClosedFilled");
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
}

class EnsureMLeader : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::wstring connect = L"DRIVER=SQLite3;Database=" + (dir_.path() / "standards.db").wstring();
    ASSERT_EQ(qzDBWin_attachDatabaseW(connect.c_str()), 0);
    SetObjectCacheFolder(CString(dir_.path().wstring()));
    LinetypeTableDb linetypes;
    ASSERT_EQ(linetypes.Open(L"Roads"), 0);
    ASSERT_EQ(linetypes.InsertRecord(L"Kerbline", L"Kerb __ __", L"2,0.50000,-0.25000,0"), 0);
    TextStyleTableDbImpl styles;
    ASSERT_TRUE(styles.Open(L"Roads"));
    AcadTextStyleInfo notes;
    notes.NAME = L"Notes";
    notes.FONTFILE = L"txt.shx";
    ASSERT_TRUE(styles.SaveAll({notes}, false));
    CMLeaderStyleTableDbImpl mleaders;
    ASSERT_TRUE(mleaders.Open(L"Roads"));
    ASSERT_TRUE(mleaders.SaveAll({callout()}, false));
    acdbHostApplicationServices()->setWorkingDatabase(&drawing_);
    AcDbMLeaderStyle* standard = addStyle(drawing_, L"Standard");
    standard->setDoglegLength(2.5);
    standard->close();
    ShowMessagesInBoxes = false;
  }
  void TearDown() override {
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    ShowMessagesInBoxes = true;
    qzDBWin_disconnectDatabase();
    SetObjectCacheFolder(CString());
  }
  // The drawing's style of that name, read as the standards read drawings; false when none.
  static bool readStyle(AcDbDatabase& db, const wchar_t* name, MLeaderStyleRecord& record) {
    std::map<CString, MLeaderStyleRecord> styles;
    if (NcadGfxReadDwgMLeaderStyles(&db, styles, nullptr) != 1 || !styles.count(name)) return false;
    record = styles[name];
    return true;
  }
  static Adesk::UInt32 styleCount(AcDbDatabase& db) {
    AcDbDictionary* styles = nullptr;
    if (acdbOpenObject(styles, db.mleaderStyleDictionaryId(), AcDb::kForRead) != Acad::eOk) return 0;
    const Adesk::UInt32 count = styles->numEntries();
    styles->close();
    return count;
  }

  nwtest::TempDir dir_;
  AcDbDatabase drawing_{true, true};
};

TEST_F(EnsureMLeader, DefinedStylesBringTheirLinetypeAndTextStyle) {
  EXPECT_TRUE(EnsureMLeaderStyleInDrawing(L"STANDARD", L"Roads"));
  EXPECT_EQ(styleCount(drawing_), 1u);
  // Arrowheads and content blocks are not ensured: the drawing has the one, not the other.
  drawingfixture::AddBlock(drawing_, L"_Dot");
  testing::internal::CaptureStdout();
  EXPECT_TRUE(EnsureMLeaderStyleInDrawing(L"Callout", L"Roads"));
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(printed.find("Could not find"), std::string::npos) << printed;
  EXPECT_FALSE(AcadGfxGetLinetypeId(L"Kerbline", &drawing_).isNull());
  EXPECT_FALSE(AcadGfxGetTextStyleId(L"Notes", &drawing_).isNull());
  MLeaderStyleRecord made;
  ASSERT_TRUE(readStyle(drawing_, L"Callout", made));
  EXPECT_TRUE(made.Compare(callout()));
  EXPECT_EQ(made.BLOCKID, L".");
}

TEST_F(EnsureMLeader, UndefinedStylesCopyStandardAndSayItOnTheCommandLine) {
  testing::internal::CaptureStdout();
  EXPECT_TRUE(EnsureMLeaderStyleInDrawing(L"Undefined", L"Roads"));
  EXPECT_TRUE(EnsureMLeaderStyleInDrawing(L"Unbound", L""));
  const std::string printed = testing::internal::GetCapturedStdout();
  for (const char* name : {"Undefined", "Unbound"})
    EXPECT_NE(printed.find(std::string("Could not find a definition for the mleader style '") + name + "'.\r\n"),
              std::string::npos)
        << name;
  MLeaderStyleRecord copy;
  ASSERT_TRUE(readStyle(drawing_, L"Undefined", copy));
  EXPECT_EQ(copy.DOGLEGLENGTH, 2.5);
  EXPECT_EQ(copy.NAME, L"Undefined");
}

TEST_F(EnsureMLeader, FalseWheneverNoStyleCouldBeMade) {
  AcDbDatabase withoutDictionary(true, true);
  AcDbDatabase withoutStandard(true, true);
  addStyle(withoutStandard, L"Other")->close();
  testing::internal::CaptureStdout();
  acdbHostApplicationServices()->setWorkingDatabase(&withoutDictionary);
  EXPECT_FALSE(EnsureMLeaderStyleInDrawing(L"Callout", L"Roads"));
  acdbHostApplicationServices()->setWorkingDatabase(&withoutStandard);
  EXPECT_FALSE(EnsureMLeaderStyleInDrawing(L"Undefined", L"Roads"));
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  EXPECT_FALSE(EnsureMLeaderStyleInDrawing(L"Callout", L"Roads"));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(styleCount(withoutStandard), 1u);
}

TEST(MLeaderStyleDwg, ReaderNamesWhatItCouldNotOpen) {
  AcDbDatabase withoutDictionary(true, true);
  std::map<CString, MLeaderStyleRecord> styles;
  DwgIdNames ids;
  EXPECT_EQ(NcadGfxReadDwgMLeaderStyles(nullptr, styles, &ids), 0);
  EXPECT_EQ(NcadGfxGetLastError(), L"Invalid database pointer.\r\n");
  EXPECT_EQ(NcadGfxReadDwgMLeaderStyles(&withoutDictionary, styles, &ids), 0);
  EXPECT_EQ(NcadGfxGetLastError(), L"Can not open mleader style dictionary.\r\n");
  addStyle(withoutDictionary, L"Notes")->close();
  ASSERT_EQ(NcadGfxReadDwgMLeaderStyles(&withoutDictionary, styles, &ids), 1);
  EXPECT_TRUE(NcadGfxGetLastError().IsEmpty());
  EXPECT_EQ(styles.count(L"Notes"), 1u);
  EXPECT_EQ(ids.size(), 1u);
}

TEST_F(EnsureMLeader, HostOperationReachesTheEnsureOnceInstalled) {
  InstallDrawingStandardsServices();
  GlobalCommands.currentTableName = L"Roads";
  EXPECT_EQ(GlobalCommands.EnsureMLeaderStyle(L"Callout"), 1);
  GlobalCommands.currentTableName.Empty();
  SetDrawingStandardsServices({});
  MLeaderStyleRecord made;
  EXPECT_TRUE(readStyle(drawing_, L"Callout", made));
}

}  // namespace
