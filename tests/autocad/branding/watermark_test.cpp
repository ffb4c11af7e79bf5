// The watermark and marker entities and the drawing checksums over them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "autocad/branding/certbook.h"
#include "autocad/branding/drawingchecksums.h"
#include "autocad/branding/kndbmarker.h"
#include "autocad/branding/kndbwatermark.h"
#include "autocad/branding/watermarkverify.h"
#include "autocad/main/pluginstate.h"
#include "kelnorlib/knmath.h"
#include "platform/cad/accmd.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbimpl.h"
#include "platform/cad/dbundo.h"
#include "platform/cad/dbxref.h"
#include "platform/cad/edinput.h"
#include "tests/autocad/common/drawingfixture.h"
#include "tests/support/testenv.h"

namespace {

// Takes watermarks and markers through their life in a drawing: changes refused or accepted,
// saving and reloading as DXF, being found again, and being left out of or counted in the drawing
// checksums. The fixture places protected entities that refer to one small block, filled from a
// ready certification record. Several tests save the drawing and read it into a second database,
// which must be made the working one before the calls that take no database. The checksum tests
// compute a reference result, change one thing, compute again and compare the words.
constexpr wchar_t kBlock[] = L"NWX CERT001";

class Watermarks : public ::testing::Test {
 protected:
  void SetUp() override {
    KnDbWatermark::rxInit();
    KnDbMarker::rxInit();
    ASSERT_EQ(acDocManager->appContextNewDocument(nullptr), Acad::eOk);
    drawing_ = acDocManager->curDocument()->database();
    acdbHostApplicationServices()->setWorkingDatabase(drawing_);
    blockId_ = drawingfixture::AddBlock(*drawing_, kBlock);
    drawingfixture::Append(blockId_, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 5, 0)));
  }
  // The working database is cleared before closeAll destroys the drawing behind it, and the
  // classes go last, when no entity of theirs is left in the drawing. The settings are
  // process-wide, so the ignored layers set by one test would otherwise reach the next.
  void TearDown() override {
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    acDocManager->closeAll();
    KnDbMarker::rxUninit();
    KnDbWatermark::rxUninit();
    nw::plugin::Plugin().settings = nw::plugin::PluginSettings{};
  }

  // A protected watermark of the certification block at (x, y) with `record`.
  AcDbObjectId PlaceWatermark(const watermarkDataContainer& record, double x, double y) {
    auto* watermark = new KnDbWatermark;
    watermark->setProtected(false);
    watermark->setBlockTableRecord(blockId_);
    watermark->setPosition(AcGePoint3d(x, y, 0));
    // record() gives access to the watermark's own data, so assigning through it fills the entity.
    // This happens before protection is switched on again.
    watermark->record() = record;
    watermark->setProtected(true);
    return drawingfixture::Append(*drawing_, watermark);
  }

  AcDbObjectId PlaceMarker(double x, double y) {
    auto* marker = new KnDbMarker;
    marker->setProtected(false);
    marker->setBlockTableRecord(blockId_);
    marker->setPosition(AcGePoint3d(x, y, 0));
    marker->setProtected(true);
    return drawingfixture::Append(*drawing_, marker);
  }

  static watermarkDataContainer CertifiedRecord() {
    watermarkDataContainer record;
    record.computername = L"WS-7";
    record.username = L"ana";
    record.datatable = L"Roads v1.2";
    record.checked = 12;
    record.errors = 1;
    record.layout = L"Model";
    record.blockname = kBlock;
    record.checksum = {11, 22, 33, 44, 55};
    record.checksumoldstyle = {1, 2, 3, 4, 5};
    record.timestamp = 1700000000;
    // Capturing keeps what the book building prints out of the test log. Googletest allows one
    // stdout capture at a time, so this helper must not be called while a test is capturing.
    testing::internal::CaptureStdout();
    // Comes after the fields are set, because the book is built from the record as it stands. The
    // reload test reads the checksum words back out of this book.
    BuildCertificationBook(record, false);
    testing::internal::GetCapturedStdout();
    return record;
  }

  // A failed save is noted as a test failure but the path is still returned, so the caller's
  // reading of the file then fails too.
  std::filesystem::path Save(const char* name) {
    const std::filesystem::path file = dir_ / name;
    EXPECT_EQ(drawing_->saveAs(file.wstring().c_str()), Acad::eOk);
    return file;
  }

  nwtest::TempDir dir_;
  AcDbDatabase* drawing_ = nullptr;
  AcDbObjectId blockId_;
};

TEST_F(Watermarks, ProtectedEntitiesRefuseChangesUnprotectedOnesTakeThem) {
  const AcDbObjectId watermarkId = PlaceWatermark(CertifiedRecord(), 1, 2);
  const AcDbObjectId markerId = PlaceMarker(5, 5);
  for (AcDbObjectId id : {watermarkId, markerId}) {
    AcDbBlockReference* reference = nullptr;
    ASSERT_EQ(acdbOpenObject(reference, id, AcDb::kForWrite), Acad::eOk);
    const AcGePoint3d before = reference->position();
    // Protected, the transform, colour and scale calls answer eOk without effect, and only erase
    // reports a refusal. Callers therefore cannot tell from eOk that something changed, which is
    // why the values are compared afterwards.
    EXPECT_EQ(reference->transformBy(AcGeMatrix3d::translation(AcGeVector3d(3, 0, 0))), Acad::eOk);
    EXPECT_EQ(reference->setColorIndex(1), Acad::eOk);
    EXPECT_EQ(reference->setScaleFactors(AcGeScale3d(2)), Acad::eOk);
    EXPECT_EQ(reference->erase(), KnProtectedReference::kRefused);
    EXPECT_EQ(reference->position(), before);
    // 256 is the ByLayer colour index, the value a new entity starts with.
    EXPECT_EQ(reference->colorIndex(), 256);
    EXPECT_EQ(reference->scaleFactors(), AcGeScale3d(1));
    EXPECT_FALSE(reference->isErased());

    // Protection is a matter of the shared base class, so one cast serves for both the watermark
    // and the marker.
    static_cast<KnProtectedReference*>(reference)->setProtected(false);
    EXPECT_EQ(reference->transformBy(AcGeMatrix3d::translation(AcGeVector3d(3, 0, 0))), Acad::eOk);
    EXPECT_EQ(reference->position().x, before.x + 3);
    EXPECT_EQ(reference->erase(), Acad::eOk);
    reference->close();
  }
}

TEST_F(Watermarks, SetStateRedrawsOnlyAChangeAndEndsProtected) {
  const AcDbObjectId id = PlaceWatermark(CertifiedRecord(), 0, 0);
  KnDbWatermark* watermark = nullptr;
  ASSERT_EQ(acdbOpenObject(watermark, id, AcDb::kForWrite), Acad::eOk);
  watermark->setProtected(false);
  // The watermark was placed with state 0, so this asks for the state it already has. It returns
  // before the step that protects the entity again.
  watermark->setState(0, true);
  EXPECT_FALSE(watermark->isProtected()) << "an unchanged state does nothing";
  watermark->setState(2, true);
  EXPECT_EQ(watermark->state(), 2);
  EXPECT_TRUE(watermark->isProtected());
  // The entity is protected at this point, yet the state is still taken: setState is not among the
  // changes that protection blocks.
  watermark->setState(3, false);
  EXPECT_EQ(watermark->state(), 3);
  watermark->close();

  // Starts at a value that is no state used here, so a read that left it untouched could not pass
  // for a result.
  int state = -1;
  watermarkDataContainer record;
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(ReadWatermarkState(*entity, state, record));
  entity->close();
  EXPECT_EQ(state, 3);
  EXPECT_EQ(record.username, L"ana");
}

TEST_F(Watermarks, SurviveADxfSaveAsCustomEntitiesAndReloadIdentically) {
  const AcDbObjectId watermarkId = PlaceWatermark(CertifiedRecord(), 100, 50);
  PlaceMarker(7, 8);
  {
    KnDbWatermark* watermark = nullptr;
    ASSERT_EQ(acdbOpenObject(watermark, watermarkId, AcDb::kForWrite), Acad::eOk);
    // Set before the save so that the file carries a state other than the default and the reloaded
    // entity can be told from a new one.
    watermark->setState(2, false);
    watermark->close();
  }
  const std::filesystem::path file = Save("certified.dxf");

  // The file is first checked as DXF by a script, then read by a second script that lists the
  // custom classes and entities. Both read it without the C++ loader, so an error that writer and
  // reader share would still show.
  nwtest::RunResult audit = nwtest::runPython(nwtest::sourceDir() / "tests/checks/dxf_audit.py", {file.string()});
  EXPECT_EQ(audit.exitCode, 0) << audit.out << audit.err;
  nwtest::RunResult read = nwtest::runPython(nwtest::sourceDir() / "tests/autocad/branding/cert_entities.py", {file.string()});
  EXPECT_EQ(read.exitCode, 0) << read.err;
  EXPECT_EQ(read.out,
            "class ZOROZARIDERADOR KnDbWatermark Normwright 0 0 1\n"
            "class ZOVOZEDEDADA KnDbMarker Normwright 0 0 1\n"
            "proxies 0\n"
            "ZOROZARIDERADOR NWX CERT001 100,50 90,290,310,90,90,1,1,1,310,310\n"
            "ZOVOZEDEDADA NWX CERT001 7,8 10,10,10,10\n");

  AcDbEntity* original = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(original, watermarkId, AcDb::kForRead), Acad::eOk);
  const nw::cad::GroupList originalGroups = original->nwDxfGroups();
  // The groups and the record are copied, so they stay usable after the entity is closed.
  const watermarkDataContainer originalRecord = KnDbWatermark::cast(original)->record();
  original->close();

  AcDbDatabase loaded(false, true);
  ASSERT_EQ(loaded.readDwgFile(file.wstring().c_str()), Acad::eOk);
  AcDbObjectId reloadedId;
  // An object id belongs to one database, but the handle is written to the file. The handle is
  // therefore what leads to the same entity in the reloaded drawing.
  ASSERT_EQ(loaded.getAcDbObjectId(reloadedId, false, watermarkId.handle()), Acad::eOk);
  KnDbWatermark* reloaded = nullptr;
  // An entity from a file is made when it is first needed, so what reading the watermark prints
  // falls inside this capture.
  testing::internal::CaptureStdout();
  ASSERT_EQ(acdbOpenObject(reloaded, reloadedId, AcDb::kForRead), Acad::eOk);
  testing::internal::GetCapturedStdout();
  const nw::cad::GroupList reloadedGroups = reloaded->nwDxfGroups();
  // Equal sizes are asserted first because the loop indexes both lists with one counter. The index
  // is printed with a mismatch to show which group differs.
  ASSERT_EQ(reloadedGroups.size(), originalGroups.size());
  for (std::size_t i = 0; i < reloadedGroups.size(); ++i) {
    EXPECT_EQ(reloadedGroups[i].code, originalGroups[i].code) << i;
    EXPECT_EQ(reloadedGroups[i].value, originalGroups[i].value) << i;
  }
  EXPECT_EQ(reloaded->state(), 2);
  EXPECT_TRUE(reloaded->isProtected());
  const watermarkDataContainer& record = reloaded->record();
  EXPECT_EQ(record.certificationbook, originalRecord.certificationbook);
  EXPECT_EQ(record.checksum, originalRecord.checksum) << "from the book";
  EXPECT_EQ(record.checksumoldstyle, originalRecord.checksumoldstyle);
  EXPECT_EQ(record.computername, L"WS-7");
  EXPECT_EQ(record.timestamp, 1700000000);
  EXPECT_EQ(record.watermarkversion, kSubEntitiesChecksumVersion);
  reloaded->close();
}

TEST_F(Watermarks, AWatermarkWithoutBookReadsAsAnOldOneAndKeepsItsChecksum) {
  // This record never goes through BuildCertificationBook, so the file holds a watermark with no
  // book.
  watermarkDataContainer old;
  old.computername = L"OLD-PC";
  old.watermarkversion = 1;
  old.certlevel = 0.5;
  old.checksum = {5, 4, 3, 2, 1};
  PlaceWatermark(old, 0, 0);
  const std::filesystem::path file = Save("old.dxf");

  AcDbDatabase loaded(false, true);
  ASSERT_EQ(loaded.readDwgFile(file.wstring().c_str()), Acad::eOk);
  // CollectWatermarkIds without an argument looks in the working database, so the loaded drawing
  // has to be set first.
  acdbHostApplicationServices()->setWorkingDatabase(&loaded);
  const std::vector<AcDbObjectId> ids = CollectWatermarkIds();
  ASSERT_EQ(ids.size(), 1u);
  KnDbWatermark* watermark = nullptr;
  ASSERT_EQ(acdbOpenObject(watermark, ids[0], AcDb::kForRead), Acad::eOk);
  const watermarkDataContainer record = watermark->record();
  watermark->close();
  EXPECT_EQ(record.watermarkversion, 1);
  EXPECT_EQ(record.computername, L"OLD-PC");
  // The stored 0.5 does not come back: without a book the level reads as 1.0, like the conformance
  // level that was never set. Layout and block name were not set either and are filled in on
  // reading, the name from the block the watermark refers to.
  EXPECT_EQ(record.certlevel, 1.0);
  EXPECT_EQ(record.conformancelevel, 1.0);
  EXPECT_EQ(record.layout, L"Model");
  EXPECT_EQ(record.blockname, kBlock);
  EXPECT_EQ(record.checksum, (ChecksumWords{5, 4, 3, 2, 1})) << "an old watermark's checksum survives a save";
}

// Every drawing opened is looked at for watermarks: one that never held any is answered without
// making a single one of its entities, however many it has; one read with a watermark still
// finds it.
TEST_F(Watermarks, ADrawingWithoutWatermarksIsAnsweredWithoutMakingItsEntities) {
  for (int i = 0; i < 50; ++i)
    drawingfixture::Append(*drawing_, new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 5, 0)));
  // Saved before the watermark is placed, so the two files differ by that one entity.
  const std::filesystem::path plain = Save("plain.dxf");
  const AcDbObjectId watermark = PlaceWatermark(CertifiedRecord(), 0, 0);
  const std::filesystem::path certified = Save("certified.dxf");

  AcDbDatabase loaded(false, true);
  ASSERT_EQ(loaded.readDwgFile(plain.wstring().c_str()), Acad::eOk);
  acdbHostApplicationServices()->setWorkingDatabase(&loaded);
  EXPECT_TRUE(CollectWatermarkIds().empty());
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, loaded.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  // Lists the ids without opening the entities, so the check itself does not make what it is about
  // to count.
  const std::vector<AcDbObjectId> entities = space->nwEntityIds();
  space->close();
  EXPECT_EQ(entities.size(), 50u);
  // A stub with a null object stands for an entity that has not been made yet. A count of zero
  // shows that neither the search nor the listing made one.
  EXPECT_EQ(std::count_if(entities.begin(), entities.end(), [](AcDbObjectId id) { return id.stub()->object != nullptr; }), 0);

  AcDbDatabase loadedCertified(false, true);
  ASSERT_EQ(loadedCertified.readDwgFile(certified.wstring().c_str()), Acad::eOk);
  acdbHostApplicationServices()->setWorkingDatabase(&loadedCertified);
  const std::vector<AcDbObjectId> found = CollectWatermarkIds();
  ASSERT_EQ(found.size(), 1u);
  // Compared by handle, since the id in the loaded database is not the id in the original drawing.
  EXPECT_EQ(found[0].handle(), watermark.handle());
  // The loaded databases end with this test, so the working database goes back to the fixture's
  // drawing first.
  acdbHostApplicationServices()->setWorkingDatabase(drawing_);
}

// The watermarks found are kept from one look to the next (every change of a drawing looks): what
// is appended, erased, undone or lies outside the layouts after the first look shows as a walk
// over the drawing would show it, in the walk's order.
TEST_F(Watermarks, TheWatermarksFoundFollowAppendsErasesUndoAndTheLayouts) {
  const AcDbObjectId first = PlaceWatermark(CertifiedRecord(), 0, 0);
  EXPECT_EQ(CollectWatermarkIds(), std::vector<AcDbObjectId>{first});
  nw::cad::UndoJournal& undo = drawing_->nwUndo();
  // The group holds just the one placement, so undoing a single group removes the second watermark
  // and leaves the first.
  undo.beginGroup();
  const AcDbObjectId undone = PlaceWatermark(CertifiedRecord(), 5, 0);
  undo.endGroup();
  EXPECT_EQ(CollectWatermarkIds(), (std::vector<AcDbObjectId>{first, undone}));
  ASSERT_EQ(undo.undoGroups(1), 1);
  EXPECT_EQ(CollectWatermarkIds(), std::vector<AcDbObjectId>{first});

  auto* inBlock = new KnDbWatermark;
  inBlock->setProtected(false);
  inBlock->setBlockTableRecord(blockId_);
  drawingfixture::Append(drawingfixture::AddBlock(*drawing_, L"HOLDER"), inBlock);
  EXPECT_EQ(CollectWatermarkIds(), std::vector<AcDbObjectId>{first}) << "a block definition is no layout";

  const AcDbObjectId second = PlaceWatermark(CertifiedRecord(), 9, 9);
  AcDbBlockReference* reference = nullptr;
  ASSERT_EQ(acdbOpenObject(reference, first, AcDb::kForWrite), Acad::eOk);
  static_cast<KnProtectedReference*>(reference)->setProtected(false);
  EXPECT_EQ(reference->erase(), Acad::eOk);
  reference->close();
  EXPECT_EQ(CollectWatermarkIds(), std::vector<AcDbObjectId>{second});
  // The last argument allows opening an erased object; without it the open would fail and the
  // erase could not be taken back.
  ASSERT_EQ(acdbOpenObject(reference, first, AcDb::kForWrite, true), Acad::eOk);
  EXPECT_EQ(reference->erase(false), Acad::eOk);
  reference->close();
  // The restored watermark comes first again, because the order follows the drawing and not the
  // time at which each was found.
  EXPECT_EQ(CollectWatermarkIds(), (std::vector<AcDbObjectId>{first, second})) << "in drawing order";

  const std::filesystem::path file = Save("kept.dxf");
  AcDbDatabase untouched;
  acdbHostApplicationServices()->setWorkingDatabase(&untouched);
  // This look matters: it makes the database remember that it has no watermarks before the file is
  // read into it. A memory that survived the read would give zero below instead of two.
  EXPECT_TRUE(CollectWatermarkIds().empty());
  ASSERT_EQ(untouched.readDwgFile(file.wstring().c_str()), Acad::eOk);
  // The file holds the restored first watermark and the second. The undone one is gone, and the
  // one in HOLDER lies in a block definition.
  EXPECT_EQ(CollectWatermarkIds().size(), 2u) << "a file read into a database whose watermarks were looked for";
  acdbHostApplicationServices()->setWorkingDatabase(drawing_);
}

// Every change to a drawing first asks whether the drawing is known to hold no watermark, and
// if so marks none: that is said only inside a command, of a drawing looked at since it was read
// that has gained no watermark since (an erased one still counts), so wherever it is said the
// marking itself would find none and change nothing.
TEST_F(Watermarks, ADrawingIsKnownToHoldNoWatermarkOnlyWhereMarkingWouldFindNone) {
  // Static, so that the command's lambda can use it without a capture. Each look puts a new
  // function in it.
  static std::function<void()> step;
  ASSERT_EQ(acedRegCmds->addCommand(L"WMTEST", L"WMSTEP", L"WMSTEP", ACRX_CMD::kMODAL, [] { step(); }), Acad::eOk);
  struct Seen {
    bool known = false, marked = false;
    std::size_t found = 0;
  };
  const auto look = [&](bool inCommand) {
    Seen seen;
    step = [&] {
      // Asked before the search, because the search is itself a look at the drawing and would
      // change the answer. That is why the first call below gives false and the second true,
      // though both find nothing.
      seen.known = NoWatermarksToMark(drawing_);
      seen.found = CollectWatermarkIds(drawing_).size();
      seen.marked = MarkWatermarksModified(drawing_);
    };
    // Runs the step as a command or straight from the test, which is the application context. The
    // step refers to locals of this lambda, so it must not run after look returns.
    if (inCommand) nw::ed::commandProcessor().execute(L"WMSTEP\n");
    else step();
    return seen;
  };
  const auto expect = [&](bool inCommand, bool known, std::size_t found, const char* what) {
    const Seen seen = look(inCommand);
    EXPECT_EQ(seen.known, known) << what;
    EXPECT_EQ(seen.found, found) << what;
    // The rule under test: known and marked may each be true or false, but never both true, as a
    // drawing said to hold no watermark must not then have one marked.
    EXPECT_FALSE(seen.known && seen.marked) << what;
  };
  expect(true, false, 0, "a drawing not looked at yet");
  expect(true, true, 0, "looked at, holding none");
  expect(false, false, 0, "from application context the lock is still taken");
  const AcDbObjectId placed = PlaceWatermark(CertifiedRecord(), 0, 0);
  expect(true, false, 1, "a watermark appended since the last look");
  AcDbBlockReference* reference = nullptr;
  ASSERT_EQ(acdbOpenObject(reference, placed, AcDb::kForWrite), Acad::eOk);
  static_cast<KnProtectedReference*>(reference)->setProtected(false);
  EXPECT_EQ(reference->erase(), Acad::eOk);
  reference->close();
  // The search finds nothing, yet the drawing does not count as known to be empty, because the
  // erased watermark could come back. Known and found are therefore separate answers.
  expect(true, false, 0, "an erased watermark is still looked at");
  // Takes the command away again, so that it does not stay registered for later tests.
  acedRegCmds->removeGroup(L"WMTEST");
}

// A drawing read only to be inserted has its entities made ahead, up to the first of an
// application class (a watermark): that one and those after it are made as they are copied.
// The target gets what inserting the drawing kept afterwards gives.
TEST_F(Watermarks, ADrawingWithAWatermarkInsertedAndThrownAwayGivesWhatAKeptOneGives) {
  for (int i = 0; i < 6000; ++i) {
    // The watermark goes in the middle, with 3000 lines before it and 3000 after, so entities made
    // ahead and entities made during the copy both occur in one insertion.
    if (i == 3000) PlaceWatermark(CertifiedRecord(), 0, 0);
    drawingfixture::Append(*drawing_, new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 5, 0)));
  }
  const std::filesystem::path file = Save("many.dxf");
  const auto inserted = [&](bool keepSource) {
    AcDbDatabase target(true, true);
    auto source = std::make_unique<AcDbDatabase>(false, true);
    EXPECT_EQ(source->readDwgFile(file.wstring().c_str()), Acad::eOk);
    AcDbObjectId block;
    EXPECT_EQ(target.insert(block, L"PART", source.get(), keepSource), Acad::eOk);
    // The source is destroyed before the target is written out, so the text can depend only on
    // what the target itself holds.
    source.reset();
    return target.nwDxfText();
  };
  const std::string thrownAway = inserted(false);
  // Without this check two insertions that both lost the watermark would still compare equal.
  EXPECT_NE(thrownAway.find("ZOROZARIDERADOR"), std::string::npos);
  // Compared as a plain truth value, so a mismatch does not print two texts of thousands of
  // entities.
  EXPECT_TRUE(thrownAway == inserted(true));
}

std::array<std::uint32_t, 5> Sha1(const char* text) {
  std::array<std::uint32_t, 5> digest{};
  // The length comes from strlen, so the terminating null is not part of the hashed bytes.
  knMath_calcSHA1(digest.data(), text, static_cast<std::uint32_t>(std::strlen(text)), 1);
  return digest;
}

TEST_F(Watermarks, FilerChecksumsOfOldRecords) {
  PlaceWatermark(CertifiedRecord(), 0, 0);
  PlaceMarker(1, 1);
  auto* note = new AcDbMText();
  note->setContents(L"Only text");
  drawingfixture::Append(*drawing_, note);

  watermarkDataContainer old;
  // The low version is what selects the older way of computing, in which filechecksum is a hash
  // over the filed entity data.
  old.watermarkversion = 1;
  ComputeChecksums(old, drawing_->modelSpaceId());
  EXPECT_EQ(old.checked, 0) << "multiline texts are fed, not filed or counted";
  // The count is zero but the hash is not that of an empty feed, so the text did go in. The
  // watermark and the marker add nothing to the count either.
  EXPECT_NE(old.filechecksum, Sha1("Empty buffer"));

  ComputeChecksums(old, AcDbObjectId());
  EXPECT_EQ(old.filechecksum, Sha1("Empty buffer")) << "a null space feeds nothing";

  const AcDbObjectId lineId = drawingfixture::Append(*drawing_, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  ComputeChecksums(old, drawing_->modelSpaceId());
  // The same record is used again and the count is 1, so each computation starts its count afresh.
  EXPECT_EQ(old.checked, 1);
  const ChecksumWords withLine = old.filechecksum;
  AcDbLine* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, lineId, AcDb::kForWrite), Acad::eOk);
  line->setStartPoint(AcGePoint3d(0, 0.5, 0));
  line->close();
  ComputeChecksums(old, drawing_->modelSpaceId());
  EXPECT_NE(old.filechecksum, withLine) << "a moved line changes the filer checksum";
}

TEST_F(Watermarks, LayoutChecksumsAreStableAcrossSaveAndFollowEveryChange) {
  nw::plugin::Plugin().settings.checkIgnoredLevels = L"NOTES";
  // The ignored layer is named in the settings and must also exist in the drawing, because the
  // circle below is put on it.
  drawingfixture::AddLayer(*drawing_, L"NOTES");
  PlaceWatermark(CertifiedRecord(), 0, 0);
  const AcDbObjectId lineId = drawingfixture::Append(*drawing_, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0)));
  auto* ignored = new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 2.0);
  ignored->setLayer(L"NOTES");
  const AcDbObjectId circleId = drawingfixture::Append(*drawing_, ignored);
  // This block is never inserted; its definition alone is enough to show whether it is left out of
  // the block checksums.
  const AcDbObjectId excludedBlock = drawingfixture::AddBlock(*drawing_, L"Kelnor Watermark Frame");
  drawingfixture::Append(excludedBlock, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));

  testing::internal::CaptureStdout();
  watermarkDataContainer record;
  // With this value the exclusions come from the plugin settings. The computation then replaces it
  // with the written-out criteria, as the check for NOTES below shows, so the record carries them
  // along.
  record.checksumexcludecriteria = L"useexistingconfig";
  ComputeChecksums(record, drawing_->modelSpaceId());
  const ChecksumWords certified = record.filechecksum;
  EXPECT_EQ(certified[1], 0u) << "the Model layout has no layout word of its own";
  EXPECT_NE(certified[0], 0u);
  EXPECT_GE(record.checksumexcludecount, 2) << "the watermark and the entity on the ignored layer";
  EXPECT_NE(record.checksumexcludecriteria.Find(L"<ChecksumExcludeLayer>NOTES</ChecksumExcludeLayer>"), -1);
  EXPECT_NE(record.checksumexcludeelements.Find(L"<ChecksumLayersExcluded>NOTES</ChecksumLayersExcluded>"), -1);
  EXPECT_NE(record.checksumexcludeelements.Find(L"KELNOR WATERMARK FRAME"), -1);
  EXPECT_NE(record.checksumoldstyle, ChecksumWords{});

  DrawingChecksumData data;
  // Even with empty exclusions the frame block is missing from the result, so leaving it out does
  // not depend on the settings. The certification block is present, which shows that blocks are
  // collected at all.
  data.SetExclusions(L"", L"", L"");
  ASSERT_NE(data.ComputeDrawingChecksums(drawing_, false, CString()), nullptr);
  EXPECT_EQ(data.blocks.count(L"Kelnor Watermark Frame"), 0u);
  EXPECT_EQ(data.blocks.count(kBlock), 1u);
  // An unknown layout still gives a result that can be read: the layout word stays 0 and a message
  // is printed instead of a null being returned.
  const ChecksumWords paper = *data.calcLayoutChecksumForWatermark(L"No Such Layout");
  EXPECT_EQ(paper[1], 0u);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("there is no layout checksum calculated"), std::string::npos);

  // The same record verified on the reloaded drawing gives the same words.
  const std::filesystem::path file = Save("layout.dxf");
  {
    AcDbDatabase loaded(false, true);
    ASSERT_EQ(loaded.readDwgFile(file.wstring().c_str()), Acad::eOk);
    acdbHostApplicationServices()->setWorkingDatabase(&loaded);
    // A copy of the certified record, so the verification uses the same criteria while the
    // original stays available for comparison.
    watermarkDataContainer verified = record;
    testing::internal::CaptureStdout();
    ComputeChecksums(verified, loaded.modelSpaceId());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(verified.filechecksum, certified);
    EXPECT_EQ(verified.checksumoldstyle, record.checksumoldstyle);
    // Has to happen inside the scope, before the loaded database is destroyed at its end.
    acdbHostApplicationServices()->setWorkingDatabase(drawing_);
  }

  // An entity on the ignored layer does not count; any other change does.
  AcDbCircle* circle = nullptr;
  ASSERT_EQ(acdbOpenObject(circle, circleId, AcDb::kForWrite), Acad::eOk);
  // The radius goes from 2 to 3, a real change of geometry, but on the ignored layer.
  circle->setRadius(3.0);
  circle->close();
  testing::internal::CaptureStdout();
  ComputeChecksums(record, drawing_->modelSpaceId());
  EXPECT_EQ(record.filechecksum, certified);
  AcDbLine* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, lineId, AcDb::kForWrite), Acad::eOk);
  // A shift of 0.001 at one end of the line is enough to change the first word.
  line->setEndPoint(AcGePoint3d(4, 0.001, 0));
  line->close();
  ComputeChecksums(record, drawing_->modelSpaceId());
  testing::internal::GetCapturedStdout();
  EXPECT_NE(record.filechecksum[0], certified[0]) << "the word of the model space's element data";
}

TEST_F(Watermarks, ADimensionsChangedTextHeightInvalidatesTheCertifiedChecksum) {
  const AcDbObjectId dimensionId = drawingfixture::Append(*drawing_, new AcDbRotatedDimension());
  testing::internal::CaptureStdout();
  watermarkDataContainer record;
  ComputeChecksums(record, drawing_->modelSpaceId());
  const ChecksumWords certified = record.filechecksum;
  AcDbDimension* dimension = nullptr;
  ASSERT_EQ(acdbOpenObject(dimension, dimensionId, AcDb::kForWrite), Acad::eOk);
  // The height is set on this one dimension and not in its style, so the checksum has to take in
  // the dimension's own variables. Doubling gives a different value as long as the height is not
  // zero.
  ASSERT_EQ(dimension->setDimtxt(dimension->dimtxt() * 2), Acad::eOk);
  dimension->close();
  ComputeChecksums(record, drawing_->modelSpaceId());
  testing::internal::GetCapturedStdout();
  EXPECT_NE(record.filechecksum, certified);
}

TEST_F(Watermarks, AnXrefWhoseFileTimeIsUnchangedIsNotReadAgain) {
  const std::filesystem::path base = dir_ / "base.dxf";
  // Writes the same path each time with a single line of the given length, so a second call
  // changes the content of the file the xref points to.
  const auto saveBase = [&](double length) {
    AcDbDatabase part(true, true);
    drawingfixture::Append(part, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(length, 0, 0)));
    ASSERT_EQ(part.saveAs(base.wstring().c_str()), Acad::eOk);
  };
  saveBase(1.0);
  AcDbObjectId xrefBlock;
  ASSERT_EQ(acdbAttachXref(drawing_, base.wstring().c_str(), L"BASE", xrefBlock), Acad::eOk);
  // Attaching only makes the block; this reference is what puts the xref into the model space
  // being checksummed.
  drawingfixture::Append(*drawing_, new AcDbBlockReference(AcGePoint3d(0, 0, 0), xrefBlock));

  watermarkDataContainer record;
  record.checksumexcludecriteria = L"useexistingconfig";
  testing::internal::CaptureStdout();
  ComputeChecksums(record, drawing_->modelSpaceId());
  const ChecksumWords certified = record.filechecksum;
  ASSERT_NE(certified[4], 0u) << "the xref's words are summed in";
  ASSERT_NE(record.currentXrefInfo.Find(L"<xRefName>BASE</xRefName>"), -1);
  // Hands the xref information just computed back as the stored one. The next computation compares
  // file times against it and takes the old words where they match; without this step there would
  // be nothing to compare with.
  record.checksumxrefinfo = record.currentXrefInfo;

  // The file changes but keeps its time: the stored words are taken.
  const auto stamp = std::filesystem::last_write_time(base);
  saveBase(2.0);
  // Saving gave the file a new time, so the old one is put back. The content now has a line of
  // length 2 under the time of the file with length 1.
  std::filesystem::last_write_time(base, stamp);
  ComputeChecksums(record, drawing_->modelSpaceId());
  EXPECT_EQ(record.filechecksum, certified);

  // The content is not touched here; only the time moves, so the changed word below comes from
  // reading the file again.
  std::filesystem::last_write_time(base, stamp + std::chrono::seconds(10));
  ComputeChecksums(record, drawing_->modelSpaceId());
  testing::internal::GetCapturedStdout();
  EXPECT_NE(record.filechecksum[4], certified[4]) << "a newer file is read and checksummed again";
  // The drawing's own elements did not change, so the first word stays and the difference is
  // confined to the xref's part.
  EXPECT_EQ(record.filechecksum[0], certified[0]);
}

TEST(FileTime, IsPaddedWithBlanks) {
  std::tm local{};
  // The tm fields count the year from 1900 and the month from 0, so 120 and 0 stand for January
  // 2020.
  local.tm_year = 120, local.tm_mon = 0, local.tm_mday = 5, local.tm_hour = 9, local.tm_min = 3, local.tm_sec = 7;
  // A negative value lets mktime work out daylight saving itself. The time is built and formatted
  // as local time, so the expected text holds in any time zone.
  local.tm_isdst = -1;
  EXPECT_EQ(FormatFileTime(std::mktime(&local)), L"2020. 1. 5  9: 3: 7");
}

}  // namespace
