// The transaction manager over the databases' undo journals.
#include "platform/cad/dbtrans.h"

#include <algorithm>

#include "platform/cad/dbimpl.h"

// Never destroyed, so databases that outlive it at exit can still leave it.
AcDbTransactionManager* acdbTransactionManagerInstance() {
  static auto* manager = new AcDbTransactionManager;
  return manager;
}

Acad::ErrorStatus AcTransaction::getObject(AcDbObject*& object, AcDbObjectId id, AcDb::OpenMode mode, bool openErased) {
  object = nullptr;
  bool write = mode == AcDb::kForWrite;
  for (Held& held : held_) {
    if (held.object->objectId() != id) continue;
    if (!openErased && id.isErased()) return Acad::eWasErased;
    if (write && !held.write) {
      if (Acad::ErrorStatus s = held.object->upgradeOpen(); s != Acad::eOk) return s;
      held.write = true;
    }
    object = held.object;
    return Acad::eOk;
  }
  Acad::ErrorStatus status = acdbOpenAcDbObject(object, id, write ? AcDb::kForWrite : AcDb::kForRead, openErased);
  if (status != Acad::eOk) return status;
  held_.push_back({object, write});
  return Acad::eOk;
}

AcTransaction* AcDbTransactionManager::startTransaction() {
  auto transaction = std::make_unique<AcTransaction>();
  for (nw::cad::DatabaseImpl* db : nw::cad::liveDatabases()) {
    transaction->positions_.emplace_back(db, db->journal.position());
    db->journal.enterTransaction();
  }
  transactions_.push_back(std::move(transaction));
  return transactions_.back().get();
}

void AcDbTransactionManager::closeHeld(AcTransaction& transaction) {
  for (auto it = transaction.held_.rbegin(); it != transaction.held_.rend(); ++it) it->object->close();
  transaction.held_.clear();
}

Acad::ErrorStatus AcDbTransactionManager::endTransaction() {
  if (transactions_.empty()) return Acad::eNotApplicable;
  std::unique_ptr<AcTransaction> ending = std::move(transactions_.back());
  transactions_.pop_back();
  if (transactions_.empty()) {
    closeHeld(*ending);
  } else {
    auto& outer = transactions_.back()->held_;
    for (const AcTransaction::Held& held : ending->held_) {
      auto same = std::find_if(outer.begin(), outer.end(), [&](const AcTransaction::Held& h) { return h.object == held.object; });
      if (same == outer.end()) outer.push_back(held);
    }
  }
  for (auto& [db, position] : ending->positions_) db->journal.leaveTransaction();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTransactionManager::abortTransaction() {
  if (transactions_.empty()) return Acad::eNotApplicable;
  std::unique_ptr<AcTransaction> aborting = std::move(transactions_.back());
  transactions_.pop_back();
  // Objects handed out by this transaction that an outer one also holds stay open there.
  std::vector<AcTransaction::Held> own;
  for (const AcTransaction::Held& held : aborting->held_) {
    bool outerHolds = false;
    for (const auto& t : transactions_)
      for (const AcTransaction::Held& h : t->held_) outerHolds = outerHolds || h.object == held.object;
    if (!outerHolds) own.push_back(held);
  }
  aborting->held_ = std::move(own);
  closeHeld(*aborting);
  for (auto& [db, position] : aborting->positions_) {
    db->journal.rollBackTo(position);
    db->journal.leaveTransaction();
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTransactionManager::getObject(AcDbObject*& object, AcDbObjectId id, AcDb::OpenMode mode,
                                                    bool openErased) {
  object = nullptr;
  if (transactions_.empty()) return Acad::eNotApplicable;
  // An object an outer transaction holds is handed out again.
  for (auto it = transactions_.rbegin() + 1; it < transactions_.rend(); ++it)
    for (AcTransaction::Held& held : (*it)->held_)
      if (held.object->objectId() == id) {
        if (mode == AcDb::kForWrite && !held.write) {
          if (Acad::ErrorStatus s = held.object->upgradeOpen(); s != Acad::eOk) return s;
          held.write = true;
        }
        object = held.object;
        return Acad::eOk;
      }
  return transactions_.back()->getObject(object, id, mode, openErased);
}

void AcDbTransactionManager::nwEnroll(nw::cad::DatabaseImpl& database) {
  for (auto& transaction : transactions_) {
    transaction->positions_.emplace_back(&database, database.journal.position());
    database.journal.enterTransaction();
  }
}

void AcDbTransactionManager::nwForget(nw::cad::DatabaseImpl& database) {
  for (auto& transaction : transactions_) {
    auto& positions = transaction->positions_;
    positions.erase(std::remove_if(positions.begin(), positions.end(), [&](const auto& p) { return p.first == &database; }),
                    positions.end());
    auto& held = transaction->held_;
    held.erase(std::remove_if(held.begin(), held.end(), [&](const AcTransaction::Held& h) { return h.object->database() == database.owner(); }),
               held.end());
  }
}
