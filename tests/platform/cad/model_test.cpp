// The object model: open states, erase, tables, entities, xdata, custom classes and filing.
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/cad/acdbads.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbdict.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/dxf/dxftext.h"
#include "platform/win/codepage.h"
#include "platform/win/filewrite.h"
#include "tests/platform/cad/recordfixture.h"
#include "tests/support/testenv.h"

namespace {

// An application class filing one item of every kind, as the plug-in's classes do.
class NwTestMark : public AcDbObject {
 public:
  // The class is looked up by name on every call and not cached, because the tests delete it and
  // register it again, after which an old pointer would no longer be valid.
  static AcRxClass* desc() { return acrxFindClass(L"NwTestMark"); }
  AcRxClass* isA() const override { return desc(); }
  static NwTestMark* cast(const AcRxObject* o) { return AcRxObject::castTo<NwTestMark>(const_cast<AcRxObject*>(o)); }
  static AcRxObject* make() { return new NwTestMark; }

  // The order and types of these writes are the storage format: dwgInFields must read the same
  // items in the same order, with the base class's data first. Adding or moving a field means
  // changing both methods together.
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override {
    if (Acad::ErrorStatus s = AcDbObject::dwgOutFields(filer); s != Acad::eOk) return s;
    filer->writeString(name.c_str());
    filer->writeInt32(count);
    filer->writeInt16(small);
    filer->writeDouble(scale);
    filer->writePoint3d(at);
    filer->writeBytes(bytes, sizeof bytes);
    filer->writeBool(flag);
    filer->writeHardPointerId(layer);
    return filer->filerStatus();
  }
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override {
    // Reading overwrites the members, so the object must be open for write; the check comes before
    // anything is taken from the filer.
    if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
    if (Acad::ErrorStatus s = AcDbObject::dwgInFields(filer); s != Acad::eOk) return s;
    AcString text;
    filer->readString(text);
    name = text.str();
    filer->readInt32(&count);
    filer->readInt16(&small);
    filer->readDouble(&scale);
    filer->readPoint3d(&at);
    // Both sides pass the size of the array, so changing its length changes what is read here and
    // would put every later item out of step with data already filed.
    filer->readBytes(bytes, sizeof bytes);
    filer->readBool(&flag);
    filer->readHardPointerId(&layer);
    return filer->filerStatus();
  }

  // The defaults are chosen to be hard to store as text: letters beyond ASCII and a line break in
  // the name, a fraction with no exact binary form, a tiny coordinate, and bytes that include zero
  // and values above 0x7F.
  std::wstring name = L"Größe\r\nline two";
  Adesk::Int32 count = 42;
  Adesk::Int16 small = -7;
  double scale = 0.1;
  AcGePoint3d at{1.5, -2.25, 1e-300};
  unsigned char bytes[5] = {0, 1, 0xFE, 0x7F, 0x80};
  bool flag = true;
  AcDbObjectId layer;
};

// Registers the application class before each test and removes it afterwards, so that a test which
// deletes or replaces the class does not affect the next one.
class Model : public ::testing::Test {
 protected:
  void SetUp() override {
    cls_ = newAcRxClass(L"NwTestMark", L"AcDbObject", 33, 155, 0, &NwTestMark::make, L"NWTESTMARK", L"Normwright");
    ASSERT_NE(cls_, nullptr);
  }
  // The class is found by name again because a test may have deleted the one registered in SetUp
  // and made a new one; cls_ would then point to a class that is gone.
  void TearDown() override { deleteAcRxClass(acrxFindClass(L"NwTestMark")); }
  AcRxClass* cls_ = nullptr;
};

// Files an object into memory and returns the bytes, so that two objects can be compared by
// everything they store and not field by field. A failed open gives an empty string, so callers
// comparing two results should first check that one is not empty.
std::string filed(AcDbObjectId id, AcDbDatabase* db) {
  AcDbObject* object = nullptr;
  EXPECT_EQ(acdbOpenAcDbObject(object, id, AcDb::kForRead), Acad::eOk);
  if (!object) return {};
  nw::cad::NwBufferFiler filer(db);
  // The object must be closed again before returning, and it must not be open for write when this
  // is called, or the open above fails.
  object->dwgOut(&filer);
  object->close();
  return filer.bytes();
}

// Appends a line to model space and returns its id with everything closed again. The block table
// is needed only to reach the record and is closed at once. After the append the drawing owns the
// line, so it is closed and not deleted.
AcDbObjectId addLine(AcDbDatabase& db, const AcGePoint3d& a, const AcGePoint3d& b) {
  AcDbBlockTable* blocks = nullptr;
  db.getBlockTable(blocks);
  AcDbBlockTableRecord* model = nullptr;
  blocks->getAt(ACDB_MODEL_SPACE, model, AcDb::kForWrite);
  blocks->close();
  AcDbObjectId id;
  auto* line = new AcDbLine(a, b);
  EXPECT_EQ(model->appendAcDbEntity(id, line), Acad::eOk);
  line->close();
  model->close();
  return id;
}

TEST_F(Model, OpenStatesFollowThePlatform) {
  AcDbDatabase db;
  AcDbObjectId id = addLine(db, {0, 0, 0}, {1, 1, 0});
  AcDbLine* writer = nullptr;
  ASSERT_EQ(acdbOpenObject(writer, id, AcDb::kForWrite), Acad::eOk);
  AcDbLine* other = nullptr;
  // One writer shuts out both writers and readers, and the error names the state that stands in
  // the way.
  EXPECT_EQ(acdbOpenObject(other, id, AcDb::kForWrite), Acad::eWasOpenForWrite);
  EXPECT_EQ(acdbOpenObject(other, id, AcDb::kForRead), Acad::eWasOpenForWrite);
  writer->close();
  AcDbLine* reader = nullptr;
  ASSERT_EQ(acdbOpenObject(reader, id, AcDb::kForRead), Acad::eOk);
  // A reader shuts out a writer in the same way, with its own error code.
  EXPECT_EQ(acdbOpenObject(other, id, AcDb::kForWrite), Acad::eWasOpenForRead);
  // Being open is not enough for a change: the setter refuses until upgradeOpen turns this reader
  // into a writer.
  EXPECT_EQ(reader->setStartPoint({5, 5, 5}), Acad::eNotOpenForWrite);
  ASSERT_EQ(reader->upgradeOpen(), Acad::eOk);
  EXPECT_EQ(reader->setStartPoint({5, 5, 5}), Acad::eOk);
  EXPECT_EQ(reader->erase(), Acad::eOk);
  reader->close();
  EXPECT_EQ(acdbOpenObject(other, id, AcDb::kForRead), Acad::eWasErased);
  // An erased object can be opened only by asking for erased ones with the last argument. It is
  // then brought back by erase(false), so the id is usable for the checks that follow.
  ASSERT_EQ(acdbOpenObject(other, id, AcDb::kForWrite, true), Acad::eOk);
  EXPECT_EQ(other->erase(false), Acad::eOk);
  other->close();
  AcDbCircle* wrongKind = nullptr;
  // The id is good but belongs to a line, so the typed open refuses it; a null id gives a
  // different error.
  EXPECT_EQ(acdbOpenObject(wrongKind, id, AcDb::kForRead), Acad::eNotThatKindOfClass);
  EXPECT_EQ(acdbOpenObject(wrongKind, AcDbObjectId(), AcDb::kForRead), Acad::eNullObjectId);
  AcDbObjectId byHandle;
  ASSERT_EQ(db.getAcDbObjectId(byHandle, false, id.handle()), Acad::eOk);
  EXPECT_EQ(byHandle, id);
  // The seed is the next handle to be given out, so it must lie above every handle already in use.
  EXPECT_LT(id.handle(), db.handseed());
}

TEST_F(Model, TablesLookUpWithoutCaseAndSkipErasedRecords) {
  AcDbDatabase db;
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(db.getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
  auto* walls = new AcDbLayerTableRecord();
  ASSERT_EQ(walls->setName(L"Wände"), Acad::eOk);
  AcCmColor red;
  red.setColorIndex(1);
  walls->setColor(red);
  walls->setLineWeight(AcDb::kLnWt050);
  walls->setDescription(L"Außenwände");
  AcDbObjectId wallsId;
  ASSERT_EQ(layers->add(wallsId, walls), Acad::eOk);
  walls->close();
  auto* duplicate = new AcDbLayerTableRecord();
  // The names differ in the case of an umlaut as well, so the comparison has to fold letters
  // beyond ASCII.
  duplicate->setName(L"WÄNDE");
  EXPECT_EQ(layers->add(duplicate), Acad::eDuplicateRecordName);
  // The table refused the record and so did not take it over, which leaves it to the test to
  // delete.
  delete duplicate;
  AcDbObjectId found;
  EXPECT_EQ(layers->getAt(L"wände", found), Acad::eOk);
  EXPECT_EQ(found, wallsId);
  layers->close();

  nwtest::TempDir dir;
  ASSERT_EQ(db.saveAs((dir / "t.dxf").wstring().c_str()), Acad::eOk);
  AcDbDatabase again(false, true);
  ASSERT_EQ(again.readDwgFile((dir / "t.dxf").wstring().c_str()), Acad::eOk);
  AcDbLayerTable* reread = nullptr;
  ASSERT_EQ(again.getLayerTable(reread), Acad::eOk);
  AcDbLayerTableRecord* record = nullptr;
  // The lookup goes through the table read from the file, again in another case, and opens the
  // record for write so that it can be erased while the table itself is open only for read.
  ASSERT_EQ(reread->getAt(L"WÄNDE", record, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(record->color().colorIndex(), 1);
  EXPECT_EQ(record->lineWeight(), AcDb::kLnWt050);
  EXPECT_EQ(record->description(), L"Außenwände");
  EXPECT_EQ(record->erase(), Acad::eOk);
  record->close();
  // The iterator is used with its defaults and must pass over the record just erased; the lookup
  // by name after the loop must not find it either.
  for (auto it = reread->newIterator(); !it->done(); it->step()) {
    AcDbObjectId id;
    it->getRecordId(id);
    EXPECT_NE(id, wallsId);
    EXPECT_FALSE(id.isErased());
  }
  EXPECT_FALSE(reread->has(L"Wände"));
  reread->close();
}

TEST_F(Model, EntitiesKeepTheirPropertiesThroughASave) {
  AcDbDatabase db;
  AcDbObjectId id = addLine(db, {1, 2, 3}, {4, 5, 6});
  AcDbLine* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForWrite), Acad::eOk);
  AcCmColor rgb;
  rgb.setRGB(10, 20, 30);
  line->setColor(rgb);
  line->setLineWeight(AcDb::kLnWt035);
  line->setLinetype(L"Continuous");
  // A layer that does not exist is refused and the line keeps its layer, which is why "0" is
  // expected after the reload.
  EXPECT_EQ(line->setLayer(L"no such layer"), Acad::eKeyNotFound);
  line->close();
  nwtest::TempDir dir;
  std::filesystem::path file = dir / "e.dxf";
  ASSERT_EQ(db.saveAs(file.wstring().c_str()), Acad::eOk);
  nwtest::RunResult audit = nwtest::runPython(nwtest::sourceDir() / "tests/checks/dxf_audit.py", {file.string()});
  EXPECT_EQ(audit.exitCode, 0) << audit.out << audit.err;

  AcDbDatabase again(false, true);
  ASSERT_EQ(again.readDwgFile(file.wstring().c_str()), Acad::eOk);
  AcDbObjectId reread;
  // Ids belong to one database, but handles are saved with the drawing, so the handle finds the
  // same line in the second database.
  ASSERT_EQ(again.getAcDbObjectId(reread, false, id.handle()), Acad::eOk);
  ASSERT_EQ(acdbOpenObject(line, reread, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(line->startPoint(), AcGePoint3d(1, 2, 3));
  EXPECT_EQ(line->endPoint(), AcGePoint3d(4, 5, 6));
  EXPECT_TRUE(line->color().isByColor());
  // The colour packs red, green and blue from high to low: 10, 20 and 30 are 0x0A, 0x14 and 0x1E.
  EXPECT_EQ(line->color().rgb(), 0x0A141Eu);
  EXPECT_EQ(line->lineWeight(), AcDb::kLnWt035);
  EXPECT_EQ(line->linetype(), L"Continuous");
  EXPECT_EQ(line->layer(), L"0");
  line->close();
}

TEST_F(Model, CustomObjectAndXrecordKeepTheirFiledData) {
  AcDbDatabase db;
  AcDbRegAppTable* apps = nullptr;
  ASSERT_EQ(db.getRegAppTable(apps, AcDb::kForWrite), Acad::eOk);
  // Extended data names the application it belongs to, so NWTEST is registered before the mark is
  // given any.
  auto* app = new AcDbRegAppTableRecord();
  app->setName(L"NWTEST");
  ASSERT_EQ(apps->add(app), Acad::eOk);
  app->close();
  apps->close();

  AcDbDictionary* nod = nullptr;
  ASSERT_EQ(db.getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
  auto* mark = new NwTestMark();
  mark->layer = db.layerTableId();
  AcDbObjectId markId, xrecordId;
  ASSERT_EQ(nod->setAt(L"NwMark", mark, markId), Acad::eOk);
  // The chain begins with the application's name in group 1001, followed by its values, here a
  // text and a real. Each array has room for the closing NUL, so NWTEST takes seven characters.
  nw::ResbufList xdata(acutNewRb(1001));
  xdata->resval.rstring = new ACHAR[7];
  std::wcscpy(xdata->resval.rstring, L"NWTEST");
  xdata->rbnext = acutNewRb(1000);
  xdata->rbnext->resval.rstring = new ACHAR[6];
  std::wcscpy(xdata->rbnext->resval.rstring, L"hello");
  xdata->rbnext->rbnext = acutNewRb(1040);
  xdata->rbnext->rbnext->resval.rreal = 2.5;
  ASSERT_EQ(mark->setXData(xdata.get()), Acad::eOk);
  mark->close();
  auto* xrecord = new AcDbXrecord();
  ASSERT_EQ(nod->setAt(L"NWX_LASTSAVEUSER", xrecord, xrecordId), Acad::eOk);
  nw::ResbufList data(acutNewRb(1));
  data->resval.rstring = new ACHAR[5];
  std::wcscpy(data->resval.rstring, L"jane");
  data->rbnext = acutNewRb(10);
  data->rbnext->resval.rpoint[0] = 1, data->rbnext->resval.rpoint[1] = 2, data->rbnext->resval.rpoint[2] = 3;
  data->rbnext->rbnext = acutNewRb(70);
  data->rbnext->rbnext->resval.rint = 12;
  ASSERT_EQ(xrecord->setFromRbChain(*data), Acad::eOk);
  xrecord->close();
  nod->close();
  // The bytes are taken after everything is closed, because filing opens each object for read and
  // would fail on one still open for write. They are the reference for all the reloads below.
  std::string markBytes = filed(markId, &db), xrecordBytes = filed(xrecordId, &db);
  ASSERT_FALSE(markBytes.empty());

  nwtest::TempDir dir;
  std::filesystem::path file = dir / "custom.dxf";
  ASSERT_EQ(db.saveAs(file.wstring().c_str()), Acad::eOk);
  nwtest::RunResult audit = nwtest::runPython(nwtest::sourceDir() / "tests/checks/dxf_audit.py", {file.string()});
  EXPECT_EQ(audit.exitCode, 0) << audit.out << audit.err;

  AcDbDatabase again(false, true);
  ASSERT_EQ(again.readDwgFile(file.wstring().c_str()), Acad::eOk);
  AcDbObjectId markAgain, xrecordAgain;
  ASSERT_EQ(again.getAcDbObjectId(markAgain, false, markId.handle()), Acad::eOk);
  ASSERT_EQ(again.getAcDbObjectId(xrecordAgain, false, xrecordId.handle()), Acad::eOk);
  // Equal bytes from two databases mean that every filed item came back, including the layer
  // reference and the tiny coordinate. The named checks below only make a failure easier to read.
  EXPECT_EQ(filed(markAgain, &again), markBytes);
  EXPECT_EQ(filed(xrecordAgain, &again), xrecordBytes);
  NwTestMark* reread = nullptr;
  ASSERT_EQ(acdbOpenObject(reread, markAgain, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(reread->name, L"Größe\r\nline two");
  EXPECT_EQ(reread->at, AcGePoint3d(1.5, -2.25, 1e-300));
  reread->close();

  // Without its class the object is kept as groups and comes back when the class returns.
  deleteAcRxClass(acrxFindClass(L"NwTestMark"));
  // The id stays the same while the class it reports changes with the registration: a proxy now,
  // and NwTestMark again after the class is registered.
  EXPECT_STREQ(markAgain.objectClassName(), L"AcDbProxyObject");
  std::filesystem::path second = dir / "second.dxf";
  // This save happens while the class is missing, so the mark's data must be written from the kept
  // groups without any help from its own code.
  ASSERT_EQ(again.saveAs(second.wstring().c_str()), Acad::eOk);
  ASSERT_NE(newAcRxClass(L"NwTestMark", L"AcDbObject", 33, 155, 0, &NwTestMark::make, L"NWTESTMARK", L"Normwright"), nullptr);
  EXPECT_STREQ(markAgain.objectClassName(), L"NwTestMark");
  AcDbDatabase third(false, true);
  ASSERT_EQ(third.readDwgFile(second.wstring().c_str()), Acad::eOk);
  AcDbObjectId markThird;
  ASSERT_EQ(third.getAcDbObjectId(markThird, false, markId.handle()), Acad::eOk);
  // The data has now passed through a save made without the class and still files to the very
  // bytes of the start.
  EXPECT_EQ(filed(markThird, &third), markBytes);
}

// Objects of one DXF name read from a file are made by the class registered when each is first
// opened, not by the one found for the first of them.
TEST_F(Model, ObjectsFirstOpenedAfterTheirClassReturnsGetIt) {
  AcDbDatabase db;
  AcDbDictionary* nod = nullptr;
  ASSERT_EQ(db.getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId ids[2];
  for (int i = 0; i < 2; ++i) {
    auto* mark = new NwTestMark();
    // The counts 10 and 11 tell the two marks apart after the reload, so opening the second one
    // can be shown to give the second one's data.
    mark->count = 10 + i;
    ASSERT_EQ(nod->setAt(i ? L"Second" : L"First", mark, ids[i]), Acad::eOk);
    mark->close();
  }
  nod->close();
  nwtest::TempDir dir;
  std::filesystem::path file = dir / "marks.dxf";
  ASSERT_EQ(db.saveAs(file.wstring().c_str()), Acad::eOk);

  // The class is removed before the file is read, so neither object can be given its real class
  // while loading.
  deleteAcRxClass(acrxFindClass(L"NwTestMark"));
  AcDbDatabase again(false, true);
  ASSERT_EQ(again.readDwgFile(file.wstring().c_str()), Acad::eOk);
  AcDbObjectId first, second;
  ASSERT_EQ(again.getAcDbObjectId(first, false, ids[0].handle()), Acad::eOk);
  ASSERT_EQ(again.getAcDbObjectId(second, false, ids[1].handle()), Acad::eOk);
  // Asking for the class name makes the first object look its class up while none is registered,
  // and that answer must not stick to the others.
  EXPECT_STREQ(first.objectClassName(), L"AcDbProxyObject");
  ASSERT_NE(newAcRxClass(L"NwTestMark", L"AcDbObject", 33, 155, 0, &NwTestMark::make, L"NWTESTMARK", L"Normwright"), nullptr);
  NwTestMark* mark = nullptr;
  ASSERT_EQ(acdbOpenObject(mark, second, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(mark->count, 11);
  mark->close();
  // The first object was never opened, yet it too must follow the registration once the class is
  // back.
  EXPECT_STREQ(first.objectClassName(), L"NwTestMark");
}

// Read from a file, an object's class groups stay in the loaded tags until first changed; a
// change is read back at once and saved.
TEST_F(Model, StoredGroupsChangedAreReadAndSaved) {
  AcDbDatabase db;
  const AcDbObjectId written = addLine(db, AcGePoint3d(1, 2, 0), AcGePoint3d(3, 4, 0));
  nwtest::TempDir dir;
  const std::filesystem::path file = dir / "line.dxf", saved = dir / "changed.dxf";
  ASSERT_EQ(db.saveAs(file.wstring().c_str()), Acad::eOk);

  AcDbDatabase again(false, true);
  ASSERT_EQ(again.readDwgFile(file.wstring().c_str()), Acad::eOk);
  AcDbObjectId id;
  ASSERT_EQ(again.getAcDbObjectId(id, false, written.handle()), Acad::eOk);
  AcDbLine* line = nullptr;
  // The line is opened for read and its end point read before the upgrade, so the value comes from
  // the loaded data and the later change has to replace one that was already looked at.
  ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(line->endPoint(), AcGePoint3d(3, 4, 0));
  ASSERT_EQ(line->upgradeOpen(), Acad::eOk);
  ASSERT_EQ(line->setEndPoint(AcGePoint3d(5, 6, 0)), Acad::eOk);
  EXPECT_EQ(line->endPoint(), AcGePoint3d(5, 6, 0));
  // Only the end point was set; the start point must come through the change as it was read.
  EXPECT_EQ(line->startPoint(), AcGePoint3d(1, 2, 0));
  line->close();
  ASSERT_EQ(again.saveAs(saved.wstring().c_str()), Acad::eOk);

  AcDbDatabase third(false, true);
  ASSERT_EQ(third.readDwgFile(saved.wstring().c_str()), Acad::eOk);
  ASSERT_EQ(third.getAcDbObjectId(id, false, written.handle()), Acad::eOk);
  ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(line->startPoint(), AcGePoint3d(1, 2, 0));
  EXPECT_EQ(line->endPoint(), AcGePoint3d(5, 6, 0));
  line->close();
}

TEST_F(Model, SaveIsAtomicAndKeepsABackup) {
  nwtest::TempDir dir;
  std::filesystem::path file = dir / "a.dxf";
  AcDbDatabase db;
  ASSERT_EQ(db.saveAs(file.wstring().c_str()), Acad::eOk);
  std::string first = nwtest::readText(file);
  // The extra line makes the second save differ from the first, so the backup can be told from the
  // new file.
  addLine(db, {0, 0, 0}, {9, 9, 0});
  ASSERT_EQ(db.saveAs(file.wstring().c_str(), true, AcDb::kDHL_1800), Acad::eOk);
  // The backup asked for by the second argument holds the exact text of the save before. The new
  // file carries AC1018, the version mark that goes with kDHL_1800.
  EXPECT_EQ(nwtest::readText(dir / "a.bak"), first);
  std::string second = nwtest::readText(file);
  EXPECT_NE(second.find("AC1018"), std::string::npos);
  // The next write is made to fail as if the disk were full. The reset follows straight after the
  // save, since the fault would otherwise stay in force for later writes.
  nw::WriteFaults::failWriteAt(1, ENOSPC);
  EXPECT_NE(db.saveAs(file.wstring().c_str()), Acad::eOk);
  nw::WriteFaults::reset();
  // The failed save must leave the last good file as it was, byte for byte.
  EXPECT_EQ(nwtest::readText(file), second);
  EXPECT_EQ(db.saveAs(file.wstring().c_str(), false, static_cast<AcDb::AcDbDwgVersion>(99)), Acad::eInvalidDwgVersion);
}

TEST_F(Model, EntGetListsGroupsAndRequestedXdata) {
  AcDbDatabase db;
  AcDbObjectId id = addLine(db, {1, 2, 3}, {4, 5, 6});
  AcDbLine* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForWrite), Acad::eOk);
  nw::ResbufList xdata(acutNewRb(1001));
  xdata->resval.rstring = new ACHAR[5];
  std::wcscpy(xdata->resval.rstring, L"ACAD");
  xdata->rbnext = acutNewRb(1070);
  xdata->rbnext->resval.rint = 7;
  ASSERT_EQ(line->setXData(xdata.get()), Acad::eOk);
  line->close();
  ads_name name;
  ASSERT_EQ(acdbGetAdsName(name, id), Acad::eOk);
  // The list of wanted applications is a chain of its own; the pattern * asks for the extended
  // data of all of them.
  nw::ResbufList apps(acutNewRb(RTSTR));
  apps->resval.rstring = new ACHAR[2];
  std::wcscpy(apps->resval.rstring, L"*");
  nw::ResbufList list(acdbEntGetX(name, apps.get()));
  ASSERT_TRUE(list);
  bool sawType = false, sawStart = false, sawMarker = false, sawXdata = false;
  for (const resbuf* rb = list.get(); rb; rb = rb->rbnext) {
    if (rb->restype == 0) sawType = std::wcscmp(rb->resval.rstring, L"LINE") == 0;
    if (rb->restype == 10) sawStart = rb->resval.rpoint[0] == 1 && rb->resval.rpoint[1] == 2 && rb->resval.rpoint[2] == 3;
    // Group -3 opens the extended data, so the 1070 value counts only when the marker came before
    // it; a 1070 among the ordinary groups would not satisfy the test.
    if (rb->restype == -3) sawMarker = true;
    if (rb->restype == 1070) sawXdata = sawMarker && rb->resval.rint == 7;
  }
  EXPECT_TRUE(sawType && sawStart && sawXdata);
  AcDbObjectId back;
  // The name made from the id must lead back to the same id.
  EXPECT_EQ(acdbGetObjectId(back, name), Acad::eOk);
  EXPECT_EQ(back, id);
}

TEST_F(Model, OlderVersionsSaveInTheirCodePage) {
  AcDbDatabase db;
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(db.getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
  auto* layer = new AcDbLayerTableRecord();
  layer->setName(L"Größe Ω");
  ASSERT_EQ(layers->add(layer), Acad::eOk);
  layer->close();
  layers->close();
  nwtest::TempDir dir;
  std::filesystem::path file = dir / "r2004.dxf";
  ASSERT_EQ(db.saveAs(file.wstring().c_str(), false, AcDb::kDHL_1800), Acad::eOk);
  std::string bytes = nwtest::readText(file);
  // ö and ß have single bytes in Windows-1252, while Ω has none and is written as its code point.
  // The literal is split before the e because the compiler would otherwise read that letter as
  // part of the hex escape.
  EXPECT_NE(bytes.find("Gr\xF6\xDF" "e \\U+03A9"), std::string::npos);  // Windows-1252 and an escape
  AcDbDatabase again(false, true);
  ASSERT_EQ(again.readDwgFile(file.wstring().c_str()), Acad::eOk);
  AcDbLayerTable* reread = nullptr;
  ASSERT_EQ(again.getLayerTable(reread), Acad::eOk);
  // Reading undoes both the code page and the escape, and the lookup then matches in lower case, Ω
  // included.
  EXPECT_TRUE(reread->has(L"größe ω"));
  reread->close();
}

// A save writes the text to its file as it is made, in pieces: a drawing of many pieces reads
// back whole in either encoding, and a disk that fills half way keeps the old file and leaves
// no temporary file.
TEST_F(Model, ABigDrawingIsSavedWholeOrNotAtAll) {
  AcDbDatabase db;
  const AcDbObjectId layer = addLayer(db, L"Größe Ω", 3);
  // Enough lines to pass the size checked below: 4 MiB over 40000 lines asks for a little more
  // than 104 bytes for each.
  constexpr int kLines = 40000;
  for (int i = 0; i < kLines; ++i) {
    auto* line = new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0));
    line->setLayer(layer);
    AcDbBlockTableRecord* model = nullptr;
    ASSERT_EQ(acdbOpenObject(model, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(model->appendAcDbEntity(line), Acad::eOk);
    line->close();
    model->close();
  }
  nwtest::TempDir dir;
  const std::filesystem::path file = dir / "big.dxf";
  // The two versions cover both encodings, and the second pass saves over the file of the first.
  for (AcDb::AcDbDwgVersion version : {AcDb::kDHL_CURRENT, AcDb::kDHL_1500}) {
    ASSERT_EQ(db.saveAs(file.wstring().c_str(), false, version), Acad::eOk);
    EXPECT_GT(std::filesystem::file_size(file), 4u << 20) << "several pieces";
    AcDbDatabase again(false, true);
    ASSERT_EQ(again.readDwgFile(file.wstring().c_str()), Acad::eOk);
    AcDbBlockTableRecord* model = nullptr;
    ASSERT_EQ(acdbOpenObject(model, again.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    const std::vector<AcDbObjectId> lines = model->nwEntityIds();
    model->close();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kLines)) << version;
    // The last line is the one a save cut short would lose, and its layer name shows that text
    // beyond ASCII came through in this encoding.
    AcDbEntity* last = nullptr;
    ASSERT_EQ(acdbOpenObject(last, lines.back(), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(last->layer(), L"Größe Ω") << version;
    last->close();
  }
  const std::string saved = nwtest::readText(file);
  // Room for half of the known file size makes the save fail in the middle, after pieces have
  // already been written, and not at the first write.
  nw::WriteFaults::diskFree(saved.size() / 2);
  EXPECT_EQ(db.saveAs(file.wstring().c_str()), Acad::eFileSystemErr);
  nw::WriteFaults::reset();
  EXPECT_NE(nw::toUtf8(db.nwLastError()).find("No space left on device"), std::string::npos) << nw::toUtf8(db.nwLastError());
  EXPECT_EQ(nwtest::readText(file), saved);
  // Exactly one entry in the folder means the unfinished file was removed and only the drawing is
  // left.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

// A big drawing's text is made in pieces side by side: every object still comes once and in
// order, whether it is stored as read, opened, changed or new, or of an application class
// (whose text its own code makes), and erased ones stay out.
TEST_F(Model, ABigDrawingSavesEachObjectOnceInOrderWhateverItsState) {
  nwtest::TempDir dir;
  // The scope drops the first database, so the objects tested below start out as they were loaded
  // from the file.
  const std::filesystem::path first = dir / "first.dxf", second = dir / "second.dxf";
  {
    AcDbDatabase made;
    for (int i = 0; i < 30000; ++i) addLine(made, AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0));
    ASSERT_EQ(made.saveAs(first.wstring().c_str()), Acad::eOk);
  }
  AcDbDatabase db(false, true);
  ASSERT_EQ(db.readDwgFile(first.wstring().c_str()), Acad::eOk);
  AcDbBlockTableRecord* model = nullptr;
  ASSERT_EQ(acdbOpenObject(model, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  const std::vector<AcDbObjectId> read = model->nwEntityIds();
  model->close();
  for (std::size_t i = 0; i < read.size(); i += 5) {
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenObject(entity, read[i], i % 2 ? AcDb::kForRead : AcDb::kForWrite), Acad::eOk);
    if (i % 2 == 0) entity->setColorIndex(static_cast<Adesk::UInt16>(1 + i % 7));
    if (i % 35 == 0) entity->erase();
    entity->close();
  }
  // New lines run towards negative x, so their start points differ from those read from the file,
  // apart from the one at 0.
  for (int i = 0; i < 100; ++i) addLine(db, AcGePoint3d(-i, 0, 0), AcGePoint3d(-i, 1, 0));
  AcDbDictionary* nod = nullptr;
  ASSERT_EQ(db.getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
  // The marks are spread over 120 dictionaries of 100 each. Their counts run from 0 to 11999 in
  // the order they are made, which the scan at the end uses as a serial number.
  constexpr int kMarks = 12000, kMarksPerDictionary = 100;
  for (int i = 0; i < kMarks; i += kMarksPerDictionary) {
    auto* marks = new AcDbDictionary();
    AcDbObjectId id;
    ASSERT_EQ(nod->setAt((L"NwMarks" + std::to_wstring(i)).c_str(), marks, id), Acad::eOk);
    for (int k = i; k < i + kMarksPerDictionary; ++k) {
      auto* mark = new NwTestMark();
      mark->count = k;
      ASSERT_EQ(marks->setAt(std::to_wstring(k).c_str(), mark, id), Acad::eOk);
      mark->close();
    }
    marks->close();
  }
  nod->close();
  ASSERT_EQ(db.saveAs(second.wstring().c_str()), Acad::eOk);
  // The file must hold exactly the text the drawing gives in memory, so writing it out in pieces
  // neither loses nor repeats anything where the pieces meet.
  EXPECT_EQ(nwtest::readText(second), db.nwDxfText());

  AcDbDatabase again(false, true);
  ASSERT_EQ(again.readDwgFile(second.wstring().c_str()), Acad::eOk);
  // The expected list is taken from the changed drawing, so it already leaves out the erased lines
  // and holds the new ones at their places.
  ASSERT_EQ(acdbOpenObject(model, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  const std::vector<AcDbObjectId> expected = model->nwEntityIds();
  model->close();
  ASSERT_EQ(acdbOpenObject(model, again.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  const std::vector<AcDbObjectId> saved = model->nwEntityIds();
  model->close();
  ASSERT_EQ(saved.size(), expected.size());
  for (std::size_t i = 0; i < saved.size(); ++i) {
    // Comparing handles position by position catches an object that is missing, doubled or out of
    // order, which the equal sizes alone would not.
    ASSERT_EQ(saved[i].handle(), expected[i].handle()) << i;
    AcDbLine* was = nullptr;
    AcDbLine* is = nullptr;
    ASSERT_EQ(acdbOpenObject(was, expected[i], AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(acdbOpenObject(is, saved[i], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(is->colorIndex(), was->colorIndex()) << i;
    EXPECT_EQ(is->startPoint().x, was->startPoint().x) << i;
    was->close();
    is->close();
  }
  const std::string text = nwtest::readText(second);
  std::size_t marks = 0, at = 0, lastCount = 0;
  bool inOrder = true;
  // The pattern includes the 0 code line, so it matches only where an object starts and not where
  // the class name stands as another group's value. Moving on by one character after each hit is
  // enough to find the next.
  for (; (at = text.find("\n  0\nNWTESTMARK\n", at)) != std::string::npos; ++marks, ++at) {
    // The count is the mark's 90 group. The pattern is five characters long, so adding 5 lands on
    // the first digit of the value.
    const std::size_t count = text.find("\n 90\n", at) + 5;
    // Eight characters are more than the longest count, 11999, needs, and std::stoul stops at the
    // line end. The first mark has nothing before it to compare with; each later one must be
    // exactly one higher.
    inOrder = inOrder && (marks == 0 || std::stoul(text.substr(count, 8)) == lastCount + 1);
    lastCount = std::stoul(text.substr(count, 8));
  }
  EXPECT_EQ(marks, static_cast<std::size_t>(kMarks));
  EXPECT_TRUE(inOrder);
}

// A stored object is written as the drawing's own code lines and values, however the file it
// was read from laid its lines out: Windows line ends and unpadded codes save as a clean file does.
TEST(DxfSave, StoredObjectsSaveTheSameWhateverTheirFilesLineLayout) {
  nwtest::TempDir dir;
  const std::filesystem::path clean = dir / "clean.dxf";
  {
    AcDbDatabase made;
    for (int i = 0; i < 3; ++i) addLine(made, AcGePoint3d(i, 0.5, 0), AcGePoint3d(i, 1.25, 0));
    ASSERT_EQ(made.saveAs(clean.wstring().c_str()), Acad::eOk);
  }
  // Loads a file and returns the text the drawing would save, without opening any object, so the
  // objects are written from their stored form.
  const auto resaved = [&](const std::filesystem::path& file) {
    AcDbDatabase db(false, true);
    EXPECT_EQ(db.readDwgFile(file.wstring().c_str()), Acad::eOk) << file;
    return db.nwDxfText();
  };
  // The reference is the clean file passed through the same load and save, so all the layouts take
  // the same path and differ only in their input.
  const std::string text = nwtest::readText(clean), expected = resaved(clean);
  std::string crlf, unpadded;
  // DXF alternates a code line and a value line, starting with a code, and the flag flips with
  // every line to follow that.
  bool codeLine = true;
  // The step uses the line end found in the body, so the loop relies on the text closing with a
  // line break. Without one the search would return npos, and adding 1 would send it back to the
  // start.
  for (std::size_t at = 0, end; at < text.size(); at = end + 1, codeLine = !codeLine) {
    end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    crlf += line + "\r\n";
    // Only code lines lose their leading blanks, so "  0" becomes "0"; in a value line such blanks
    // are part of the text and must stay.
    unpadded += (codeLine ? line.substr(line.find_first_not_of(' ')) : line) + "\n";
  }
  for (const auto& [name, variant] : {std::pair{"crlf.dxf", crlf}, std::pair{"unpadded.dxf", unpadded}}) {
    nwtest::writeText(dir / name, variant);
    EXPECT_EQ(resaved(dir / name), expected) << name;
  }
}

TEST_F(Model, WorkingDatabaseFollowsItsDatabase) {
  auto db = std::make_unique<AcDbDatabase>();
  acdbHostApplicationServices()->setWorkingDatabase(db.get());
  EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), db.get());
  // Destroying the database must also clear it from the host services, or the working database
  // would be a pointer to freed memory.
  db.reset();
  EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), nullptr);
}

// Every text a chain holds is freed with it, the operator texts of selection filters included
// (LeakSanitizer reports the chain's texts otherwise).
TEST_F(Model, ReleasingAChainFreesEveryText) {
  resbuf* chain = nullptr;
  // The tail points at the link to be filled next, first the head itself and then each buffer's
  // rbnext, so the first entry needs no special case.
  resbuf** tail = &chain;
  // The codes mix filter operators, entity groups, extended data and a result type, because the
  // release has to recognise each of them as holding a text.
  for (const auto& [code, text] : std::vector<std::pair<int, const ACHAR*>>{
           {-4, L"<OR"}, {0, L"LINE"}, {8, L"WALL"}, {-4, L"OR>"}, {1000, L"note"}, {RTSTR, L"text"}}) {
    *tail = acutNewRb(code);
    (*tail)->resval.rstring = new ACHAR[std::wcslen(text) + 1];
    std::wcscpy((*tail)->resval.rstring, text);
    tail = &(*tail)->rbnext;
  }
  EXPECT_EQ(acutRelRb(chain), RTNORM);
}

// Multileader style values keep AutoCAD's defaults until set, survive a save, and the name is
// the style's dictionary key.
TEST_F(Model, MLeaderStyleValuesAndName) {
  AcDbDatabase db;
  AcDbDictionary* named = nullptr;
  ASSERT_EQ(db.getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
  auto styles = std::make_unique<AcDbDictionary>();
  AcDbObjectId stylesId;
  ASSERT_EQ(named->setAt(L"ACAD_MLEADERSTYLE", styles.get(), stylesId), Acad::eOk);
  named->close();
  auto style = std::make_unique<AcDbMLeaderStyle>();
  // These values are read before anything is set, so they are the defaults of a new style.
  EXPECT_EQ(style->doglegLength(), 0.36);
  EXPECT_TRUE(style->enableLanding());
  EXPECT_TRUE(style->leaderLineColor().isByBlock());
  AcDbObjectId id;
  ASSERT_EQ(styles->setAt(L"Notes", style.get(), id), Acad::eOk);
  styles.release()->close();
  AcCmColor red;
  red.setColorIndex(1);
  ASSERT_EQ(style->setTextColor(red), Acad::eOk);
  ASSERT_EQ(style->setDoglegLength(2.5), Acad::eOk);
  ASSERT_EQ(style->setEnableFrameText(true), Acad::eOk);
  ASSERT_EQ(style->setTextAttachmentDirection(1), Acad::eOk);
  ASSERT_EQ(style->setLeaderLineWeight(AcDb::kLnWt050), Acad::eOk);
  // The style was stored under Notes, so the rename has to change its key in the dictionary; the
  // name read from the saved file shows that it did.
  ASSERT_EQ(style->setName(L"Callouts"), Acad::eOk);
  style.release()->close();

  nwtest::TempDir dir;
  const auto file = dir / "mleaderstyle.dxf";
  ASSERT_EQ(db.saveAs(file.wstring().c_str()), Acad::eOk);
  AcDbDatabase again(false, true);
  ASSERT_EQ(again.readDwgFile(file.wstring().c_str()), Acad::eOk);
  AcDbObjectId againId;
  ASSERT_EQ(again.getAcDbObjectId(againId, false, id.handle()), Acad::eOk);
  AcDbMLeaderStyle* read = nullptr;
  ASSERT_EQ(acdbOpenObject(read, againId, AcDb::kForRead), Acad::eOk);
  std::wstring name;
  read->getName(name);
  EXPECT_EQ(name, L"Callouts");
  EXPECT_EQ(read->textColor().colorIndex(), 1);
  EXPECT_EQ(read->doglegLength(), 2.5);
  EXPECT_TRUE(read->enableFrameText());
  EXPECT_EQ(read->textAttachmentDirection(), 1);
  EXPECT_EQ(read->leaderLineWeight(), AcDb::kLnWt050);
  // This value was never set, so the default must survive the save beside the changed ones.
  EXPECT_EQ(read->maxLeaderSegmentsPoints(), 2);
  // The style is open only for read here, so the setter refuses it.
  EXPECT_EQ(read->setScale(2), Acad::eNotOpenForWrite);
  read->close();
}

// Text extents follow the font the renderer draws with: wide letters make a wider box than
// narrow ones of the same count, and a right-aligned text ends at its alignment point.
TEST_F(Model, TextExtentsFollowTheFontMetrics) {
  // Measures a text that belongs to no drawing, at height 2.5. Mode 0 is left-aligned and starts
  // at the origin; mode 2 is right-aligned and is placed by the alignment point at x = 100.
  auto extentsOf = [](const ACHAR* string, int horizontal) {
    AcDbText text(AcGePoint3d(0, 0, 0), string, AcDbObjectId(), 2.5);
    text.setHorizontalMode(horizontal);
    text.setAlignmentPoint(AcGePoint3d(100, 0, 0));
    AcDbExtents extents;
    EXPECT_EQ(text.getGeomExtents(extents), Acad::eOk);
    return extents;
  };
  const AcDbExtents wide = extentsOf(L"WWWW", 0), narrow = extentsOf(L"iiii", 0), right = extentsOf(L"WWWW", 2);
  const double wideWidth = wide.maxPoint().x - wide.minPoint().x;
  // A box based only on the number of characters would give both texts the same width, so the
  // factor of two shows that the letters themselves are measured.
  EXPECT_GT(wideWidth, 2 * (narrow.maxPoint().x - narrow.minPoint().x));
  EXPECT_NEAR(wide.maxPoint().y, 2.5, 0.3);  // cap height, within the font's overshoot
  EXPECT_NEAR(right.maxPoint().x, 100, 1e-9);
  // Alignment moves the box but must not change its width.
  EXPECT_NEAR(right.maxPoint().x - right.minPoint().x, wideWidth, 1e-9);
}

// A group value filed the short way gives the very bytes and value of the long way: its text
// decoded, filed as a string, read back and encoded again, standing for the same string.
TEST_F(Model, GroupValueTextFilesAsItsDecodedString) {
  // The texts cover the empty value, plain ones, the caret escapes for a line break and for the
  // caret itself, code point escapes, a backslash or percent sequence that must stay as it is, and
  // UTF-8 letters of two and three bytes.
  for (const char* text : {"", "LINE", "Layer 1", "a^Jb", "1^ 2", "x\\U+00E9y", "\\P", "%%c10", "\xC3\x84rger", "Ma\xC3\x9F 2", "\xE2\x82\xAC 5"}) {
    SCOPED_TRACE(text);
    nw::cad::NwBufferFiler shortWay;
    shortWay.nwWriteValueText(text);
    nw::cad::NwBufferFiler longWay;
    longWay.writeString(nw::dxf::decodeValue(text).c_str());
    EXPECT_EQ(shortWay.bytes(), longWay.bytes());
    shortWay.rewind();
    longWay.rewind();
    // The earlier content shows that reading replaces the string and does not add to it, which
    // matters most for the empty text.
    std::string back = "left over";
    EXPECT_EQ(shortWay.nwReadValueText(back), Acad::eOk);
    AcString expected;
    longWay.readString(expected);
    // The result is compared with the encoded string and not with the original text, because one
    // string can be written in more than one way.
    EXPECT_EQ(back, nw::dxf::encodeValue(expected.str()));
    // The same string, still one line: "^J" stays an escape rather than becoming a line break.
    EXPECT_EQ(nw::dxf::decodeValue(back), nw::dxf::decodeValue(text));
    EXPECT_EQ(back.find('\n'), std::string::npos);
    // The read must use up all the bytes written, or the next item in a longer filing would start
    // at the wrong place.
    EXPECT_TRUE(shortWay.atEnd());
  }
}

// The text a value reads back as from a buffer filer, answered without filing it, wherever an
// escape, a caret, a NUL or a byte beyond ASCII stands in a text of any length (the check goes a
// word at a time, the last word overlapping the one before).
TEST_F(Model, BufferedValueTextIsWhatTheFilerReadsBack) {
  // The NUL is built with a count because a string made from the literal "\0" would be empty. The
  // single byte 0xE9 is not valid UTF-8 by itself, unlike the two-byte letter after it.
  for (const std::string& special : {std::string(), std::string("^J"), std::string("\\U+00E9"), std::string("\xE9"),
                                    std::string("\xC3\x84"), std::string("\\P"), std::string("^"), std::string(1, '\0')}) {
    // Up to 17 characters before and 9 after move each special text through all positions of an
    // eight-byte word and across its edges, in texts of 0 to 33 bytes.
    for (std::size_t before = 0; before <= 17; ++before) {
      for (std::size_t after = 0; after <= 9; ++after) {
        const std::string text = std::string(before, 'a') + special + std::string(after, 'b');
        SCOPED_TRACE(text);
        nw::cad::NwBufferFiler filer;
        filer.nwWriteValueText(text);
        filer.rewind();
        std::string back;
        ASSERT_EQ(filer.nwReadValueText(back), Acad::eOk);
        // The filer's own round trip is the reference, so the shortcut may differ from it in speed
        // but not in a single byte.
        EXPECT_EQ(nw::cad::bufferedValueText(text).view(), back);
      }
    }
  }
}

TEST_F(Model, GroupValueTextCutShortReadsAsNothing) {
  nw::cad::NwBufferFiler whole;
  whole.nwWriteValueText("LINE");
  // The same filed value is cut at two lengths, 2 and 6 bytes, so the end is met at different
  // points of the read.
  for (std::size_t keep : {std::size_t{2}, std::size_t{6}}) {
    nw::cad::NwBufferFiler cut;
    cut.setBytes(whole.bytes().substr(0, keep));
    std::string value = "left over";
    EXPECT_EQ(cut.nwReadValueText(value), Acad::eEndOfFile);
    // A failed read must also clear the string, so a caller that overlooks the error does not go
    // on with the previous value.
    EXPECT_EQ(value, "");
  }
}

}  // namespace
