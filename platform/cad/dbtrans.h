// The process-wide transaction manager.
//
// startTransaction begins a transaction (nested ones inside it); abortTransaction reverts every
// change made in every database since that transaction began, objects opened directly with
// acdbOpenObject included, and closes the objects the transaction handed out; endTransaction
// keeps the changes and closes the objects it handed out (a nested transaction passes them to
// the one around it). getObject opens an object within the newest transaction: the same object
// asked again comes back as the same pointer, opened for write when any call asks for write.
// Objects from getObject must not be closed by the caller. Only the newest transaction can be
// ended or aborted (eNotApplicable when none is active).
// Used from the host's main thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/cad/dbmain.h"

class AcTransaction {
 public:
  Acad::ErrorStatus getObject(AcDbObject*& object, AcDbObjectId id, AcDb::OpenMode mode = AcDb::kForRead,
                              bool openErased = false);

 private:
  friend class AcDbTransactionManager;
  struct Held {
    AcDbObject* object;
    bool write;
  };
  std::vector<Held> held_;
  std::vector<std::pair<nw::cad::DatabaseImpl*, std::size_t>> positions_;  // journal positions at start
};

class AcDbTransactionManager {
 public:
  AcTransaction* startTransaction();
  Acad::ErrorStatus endTransaction();
  Acad::ErrorStatus abortTransaction();
  int numActiveTransactions() const { return static_cast<int>(transactions_.size()); }
  AcTransaction* topTransaction() const { return transactions_.empty() ? nullptr : transactions_.back().get(); }
  // Opens within the newest transaction (eNotApplicable without one).
  Acad::ErrorStatus getObject(AcDbObject*& object, AcDbObjectId id, AcDb::OpenMode mode = AcDb::kForRead,
                              bool openErased = false);
  template <typename T>
  Acad::ErrorStatus getObject(T*& object, AcDbObjectId id, AcDb::OpenMode mode = AcDb::kForRead, bool openErased = false) {
    object = nullptr;
    AcDbObject* opened = nullptr;
    if (Acad::ErrorStatus s = getObject(opened, id, mode, openErased); s != Acad::eOk) return s;
    object = T::cast(opened);
    return object ? Acad::eOk : Acad::eNotThatKindOfClass;
  }

  // A database made while a transaction is active joins it (its abort reverts from there).
  void nwEnroll(nw::cad::DatabaseImpl& database);
  // A database going away leaves every transaction.
  void nwForget(nw::cad::DatabaseImpl& database);

 private:
  void closeHeld(AcTransaction& transaction);
  std::vector<std::unique_ptr<AcTransaction>> transactions_;
};

using AcTransactionManager = AcDbTransactionManager;

// The one manager of the process (documents' transactionManager() return it too).
AcDbTransactionManager* acdbTransactionManagerInstance();
#define actrTransactionManager (acdbTransactionManagerInstance())
#define acdbTransactionManager (acdbTransactionManagerInstance())
