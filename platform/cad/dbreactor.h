// Database reactors: notifications of object changes in one drawing database.
//
// A reactor added to a database (AcDbDatabase::addReactor) is told, after the fact, of every
// object appended to it, of every object closed after being opened for write (and of every
// object an undo or an aborted transaction restores), of erasing and unerasing, and of the
// database's destruction (goodbye, after which the reactor is no longer called). Reactors are
// not owned by the database; a reactor must be removed (or the database gone) before it is
// destroyed. Calls happen on the host's main thread, in the order the reactors were added.
#pragma once

#include "platform/cad/rxobject.h"

class AcDbDatabase;
class AcDbObject;

class AcDbDatabaseReactor : public AcRxObject {
 public:
  virtual void objectAppended(const AcDbDatabase* database, const AcDbObject* object) {}
  virtual void objectModified(const AcDbDatabase* database, const AcDbObject* object) {}
  virtual void objectErased(const AcDbDatabase* database, const AcDbObject* object, bool erased = true) {}
  virtual void goodbye(const AcDbDatabase* database) {}
};

namespace nw::cad {

class DatabaseImpl;

// Called by the database after each change (nothing happens without reactors).
void notifyObjectAppended(DatabaseImpl& database, const AcDbObject* object);
void notifyObjectModified(DatabaseImpl& database, const AcDbObject* object);
void notifyObjectErased(DatabaseImpl& database, const AcDbObject* object, bool erased);
void notifyGoodbye(DatabaseImpl& database);

}  // namespace nw::cad
