// Database reactor calls. Each call walks a copy of the list, so a reactor may remove itself.
#include "platform/cad/dbreactor.h"

#include "platform/cad/dbimpl.h"

namespace nw::cad {

namespace {
template <typename Call>
void forEachReactor(DatabaseImpl& database, Call call) {
  if (database.reactors.empty()) return;
  std::vector<AcDbDatabaseReactor*> reactors = database.reactors;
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

void notifyGoodbye(DatabaseImpl& database) {
  forEachReactor(database, [&](AcDbDatabaseReactor& r) { r.goodbye(database.owner()); });
  database.reactors.clear();
}

}  // namespace nw::cad
