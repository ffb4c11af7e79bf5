// Object reactors: transient reactors added to an object and persistent reactors (objects of
// the drawing named by id) told of its opening for write, changes, erasing, copies and deletion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cad/dbclone.h"
#include "platform/cad/dbdict.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbmain.h"
#include "platform/cad/dbreactor.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/rxobject.h"

namespace {

AcDbObjectId appendLine(AcDbDatabase& db) {
  AcDbBlockTableRecord* space = nullptr;
  EXPECT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
  AcDbObjectId id;
  EXPECT_EQ(space->appendAcDbEntity(id, line), Acad::eOk);
  line->close();
  space->close();
  return id;
}

struct Recorder : AcDbObjectReactor {
  void openedForModify(const AcDbObject*) override { events.push_back("openedForModify"); }
  void modified(const AcDbObject*) override { events.push_back("modified"); }
  void erased(const AcDbObject*, bool erasing) override { events.push_back(erasing ? "erased" : "unerased"); }
  void copied(const AcDbObject* object, const AcDbObject* copy) override {
    events.push_back(copy->objectId() != object->objectId() ? "copied" : "copied to itself");
  }
  void goodbye(const AcDbObject*) override { events.push_back("goodbye"); }
  std::vector<std::string> events;
};

// A reactor that removes itself the first time it is told anything.
struct OneShot : AcDbObjectReactor {
  void modified(const AcDbObject* object) override {
    ++calls;
    EXPECT_EQ(object->removeReactor(this), Acad::eOk);
  }
  int calls = 0;
};

TEST(ObjectReactor, TransientReactorsAreToldOfEachChangeUntilRemoved) {
  Recorder recorder, farewell;
  OneShot oneShot;
  {
    AcDbDatabase db(true, true);
    const AcDbObjectId id = appendLine(db);
    AcDbEntity* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForRead), Acad::eOk);
    line->addReactor(&recorder);
    line->addReactor(&recorder);  // kept once
    line->addReactor(&oneShot);
    line->addReactor(&farewell);
    ASSERT_EQ(line->upgradeOpen(), Acad::eOk);
    line->setColorIndex(3);
    line->close();
    ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(line->erase(), Acad::eOk);
    ASSERT_EQ(line->erase(false), Acad::eOk);
    line->close();
    ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForRead), Acad::eOk);
    line->close();  // a read is no change

    AcDbIdMapping map;
    ASSERT_EQ(db.deepCloneObjects({id}, db.modelSpaceId(), map), Acad::eOk);
    EXPECT_EQ((std::vector<std::string>{"openedForModify", "modified", "openedForModify", "erased", "unerased", "modified",
                                        "copied"}),
              recorder.events);
    EXPECT_EQ(oneShot.calls, 1);

    ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(line->removeReactor(&recorder), Acad::eOk);
    EXPECT_EQ(line->removeReactor(&recorder), Acad::eKeyNotFound);
    EXPECT_EQ(line->removeReactor(&oneShot), Acad::eKeyNotFound);
    ASSERT_EQ(line->upgradeOpen(), Acad::eOk);
    line->close();
    EXPECT_EQ(recorder.events.size(), 7u);
    farewell.events.clear();
  }
  EXPECT_EQ(farewell.events, std::vector<std::string>{"goodbye"});
}

// An application object that counts what it is told as the persistent reactor of others.
class NwTestWatcher : public AcDbObject {
 public:
  static AcRxClass* desc() { return acrxFindClass(L"NwTestWatcher"); }
  AcRxClass* isA() const override { return desc(); }
  static NwTestWatcher* cast(const AcRxObject* o) { return AcRxObject::castTo<NwTestWatcher>(const_cast<AcRxObject*>(o)); }
  static AcRxObject* make() { return new NwTestWatcher; }

  void openedForModify(const AcDbObject*) override { note("openedForModify"); }
  void modified(const AcDbObject*) override { note("modified"); }
  void erased(const AcDbObject*, bool erasing) override { note(erasing ? "erased" : "unerased"); }
  void copied(const AcDbObject*, const AcDbObject*) override { note("copied"); }

  std::vector<std::string> events;
  bool toldWhileClosed = false;  // a call came without the watcher open for notify or otherwise

 private:
  void note(const char* event) {
    events.push_back(event);
    if (!isNotifyEnabled() && !isReadEnabled()) toldWhileClosed = true;
  }
};

class PersistentReactor : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(newAcRxClass(L"NwTestWatcher", L"AcDbObject", 33, 155, 0, &NwTestWatcher::make, L"NWTESTWATCHER", L"Normwright"),
              nullptr);
    AcDbDictionary* nod = nullptr;
    ASSERT_EQ(db.getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
    auto* watcher = new NwTestWatcher;
    ASSERT_EQ(nod->setAt(L"NW_WATCHER", watcher, watcherId), Acad::eOk);
    watcher->close();
    nod->close();
    line = appendLine(db);
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenObject(entity, line, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(entity->addPersistentReactor(watcherId), Acad::eOk);
    entity->close();
    watcherEvents().clear();
  }
  void TearDown() override { deleteAcRxClass(acrxFindClass(L"NwTestWatcher")); }

  NwTestWatcher& watcher() {
    AcDbObject* object = nullptr;
    EXPECT_EQ(acdbOpenAcDbObject(object, watcherId, AcDb::kForRead), Acad::eOk);
    object->close();
    return *NwTestWatcher::cast(object);
  }
  std::vector<std::string>& watcherEvents() { return watcher().events; }

  AcDbDatabase db{true, true};
  AcDbObjectId watcherId, line;
};

TEST_F(PersistentReactor, TheReactorObjectIsOpenedForNotifyAndTold) {
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(acdbOpenObject(entity, line, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(entity->erase(), Acad::eOk);
  entity->close();
  EXPECT_EQ(watcherEvents(), (std::vector<std::string>{"openedForModify", "erased", "modified"}));
  EXPECT_FALSE(watcher().toldWhileClosed);
  EXPECT_FALSE(watcher().isNotifyEnabled()) << "the notify open is closed again";
}

TEST_F(PersistentReactor, AReactorOpenForWriteStaysOpenForItsOpener) {
  AcDbObject* held = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(held, watcherId, AcDb::kForWrite), Acad::eOk);
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(acdbOpenObject(entity, line, AcDb::kForWrite), Acad::eOk);
  entity->setColorIndex(1);
  entity->close();
  EXPECT_TRUE(held->isWriteEnabled());
  EXPECT_EQ(NwTestWatcher::cast(held)->events, (std::vector<std::string>{"openedForModify", "modified"}));
  AcDbObject* notified = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(notified, watcherId, AcDb::kForNotify), Acad::eOk);
  EXPECT_EQ(notified->close(), Acad::eOk);
  EXPECT_TRUE(held->isWriteEnabled()) << "closing a notify open leaves the write open";
  EXPECT_EQ(held->close(), Acad::eOk);
  EXPECT_FALSE(held->isWriteEnabled());
}

}  // namespace
