// Database reactors: notifications of object changes in one drawing database; object
// reactors: notifications of the changes of one object.
//
// A reactor added to a database (AcDbDatabase::addReactor) is told, after the fact, of every
// object appended to it, of every object closed after being opened for write (and of every
// object an undo or an aborted transaction restores), of erasing and unerasing, and of the
// database's destruction (goodbye, after which the reactor is no longer called). Reactors are
// not owned by the database; a reactor must be removed (or the database gone) before it is
// destroyed. Calls happen on the host's main thread, in the order the reactors were added.
//
// An object reactor added to an object (AcDbObject::addReactor, transient) is told:
//   openedForModify  when the object is opened for write (acdbOpenObject, a transaction's
//                    getObject, upgradeOpen), before it can be changed;
//   modified         when the object is closed after being open for write;
//   erased           when it is erased (erasing true) or unerased (false), at once;
//   copied           when deep or wblock cloning has made a copy of it (copy is the new
//                    object, in its database);
//   goodbye          when the object is deleted from memory (its database going away).
// Persistent reactors (AcDbObject::addPersistentReactor, by id, filed with the object) get the
// same calls but goodbye, as the AcDbObject notification members of the reactor object, which
// is opened for notify meanwhile (a reactor that cannot be opened so is skipped). Transient
// reactors are called first, then persistent ones, each in the order added; a reactor may
// remove itself while it is called. Changes an undo or an aborted transaction makes are not
// notified to object reactors. A reactor must be removed before it is destroyed.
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

class AcDbObjectReactor : public AcRxObject {
 public:
  virtual void openedForModify(const AcDbObject* object) {}
  virtual void modified(const AcDbObject* object) {}
  virtual void erased(const AcDbObject* object, bool erasing = true) {}
  virtual void copied(const AcDbObject* object, const AcDbObject* copy) {}
  virtual void goodbye(const AcDbObject* object) {}
};

namespace nw::cad {

class DatabaseImpl;

// Called by objects and the cloner to tell an object's reactors (see above).
void notifyOpenedForModify(const AcDbObject& object);
void notifyModified(const AcDbObject& object);
void notifyErased(const AcDbObject& object, bool erasing);
void notifyCopied(const AcDbObject& object, const AcDbObject& copy);
void notifyObjectGoodbye(const AcDbObject& object);

// Called by the database after each change (nothing happens without reactors).
void notifyObjectAppended(DatabaseImpl& database, const AcDbObject* object);
void notifyObjectModified(DatabaseImpl& database, const AcDbObject* object);
void notifyObjectErased(DatabaseImpl& database, const AcDbObject* object, bool erased);
void notifyGoodbye(DatabaseImpl& database);

}  // namespace nw::cad
