// Database and object reactor calls. Each call walks a copy of the list, so a reactor may remove itself.
#include "platform/cad/dbreactor.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "platform/cad/dbimpl.h"
#include "platform/cad/dbmain.h"

namespace nw::cad {

namespace {
template <typename Call>
void forEachReactor(DatabaseImpl& database, Call call) {
  const std::size_t count = database.reactors.size();
  if (count == 0) return;
  // A drawing has a few reactors: the list is copied for each change (twice for every object a
  // copy adds), plainly, into room off the heap.
  std::array<AcDbDatabaseReactor*, 8> few;
  std::vector<AcDbDatabaseReactor*> many;
  std::span<AcDbDatabaseReactor* const> reactors;
  if (count <= few.size()) {
    std::copy_n(database.reactors.data(), count, few.data());
    reactors = {few.data(), count};
  } else {
    many = database.reactors;
    reactors = many;
  }
  for (AcDbDatabaseReactor* reactor : reactors) call(*reactor);
}
}  // namespace

void notifyObjectAppended(DatabaseImpl& database, const AcDbObject* object) {
  forEachReactor(database, [&](AcDbDatabaseReactor& r) { r.objectAppended(database.owner(), object); });
}

void notifyObjectModified(DatabaseImpl& database, const AcDbObject* object) {
  forEachReactor(database, [&](AcDbDatabaseReactor& r) { r.objectModified(database.owner(), object); });
}

void notifyObjectErased(DatabaseImpl& database, const AcDbObject* object, bool erased) {
  forEachReactor(database, [&](AcDbDatabaseReactor& r) { r.objectErased(database.owner(), object, erased); });
}

namespace {

template <typename Transient, typename Persistent>
void tellObjectReactors(const AcDbObject& object, Transient transient, Persistent persistent) {
  if (!object.nwReactors().empty()) {
    const std::vector<AcDbObjectReactor*> reactors = object.nwReactors();
    for (AcDbObjectReactor* reactor : reactors)
      if (std::find(object.nwReactors().begin(), object.nwReactors().end(), reactor) != object.nwReactors().end())
        transient(*reactor);
  }
  // Most objects have none; those that have are told from a copy, as a reactor told may change
  // the list.
  if (object.nwPersistentReactors().empty()) return;
  const std::vector<AcDbObjectId> persistentReactors = object.nwPersistentReactors();
  for (AcDbObjectId id : persistentReactors) {
    AcDbStub* stub = id.stub();
    if (!stub || id == object.objectId() || stub->erased) continue;
    AcDbObject* reactor = nullptr;
    const Acad::ErrorStatus status = acdbOpenAcDbObject(reactor, id, AcDb::kForNotify);
    // A reactor being notified already is told as it is.
    if (status == Acad::eWasOpenForNotify && stub->object) {
      persistent(*stub->object);
      continue;
    }
    if (status != Acad::eOk) continue;
    persistent(*reactor);
    reactor->close();
  }
}

}  // namespace

void notifyOpenedForModify(const AcDbObject& object) {
  tellObjectReactors(
      object, [&](AcDbObjectReactor& r) { r.openedForModify(&object); }, [&](AcDbObject& r) { r.openedForModify(&object); });
}

void notifyModified(const AcDbObject& object) {
  tellObjectReactors(
      object, [&](AcDbObjectReactor& r) { r.modified(&object); }, [&](AcDbObject& r) { r.modified(&object); });
}

void notifyErased(const AcDbObject& object, bool erasing) {
  tellObjectReactors(
      object, [&](AcDbObjectReactor& r) { r.erased(&object, erasing); }, [&](AcDbObject& r) { r.erased(&object, erasing); });
}

void notifyCopied(const AcDbObject& object, const AcDbObject& copy) {
  tellObjectReactors(
      object, [&](AcDbObjectReactor& r) { r.copied(&object, &copy); }, [&](AcDbObject& r) { r.copied(&object, &copy); });
}

void notifyObjectGoodbye(const AcDbObject& object) {
  const std::vector<AcDbObjectReactor*> reactors = object.nwReactors();
  for (AcDbObjectReactor* reactor : reactors) reactor->goodbye(&object);
}

void notifyGoodbye(DatabaseImpl& database) {
  forEachReactor(database, [&](AcDbDatabaseReactor& r) { r.goodbye(database.owner()); });
  database.reactors.clear();
}

}  // namespace nw::cad
