/*
 * Ties a feature table's replacement to the lifetime of one object: the constructor starts the
 * transaction, Commit ends it, and every other way out goes through Abandon. Callers check Started
 * before changing anything. The store templates at the top serve the rollback, which must leave
 * the caches agreeing with the database.
 */
#include "autocad/standards/standardsreplacement.h"

#include "qvslib/src/ftm/dimstyletabledb.h"
#include "qvslib/src/ftm/layertabledb.h"
#include "qvslib/src/ftm/linetypetabledb.h"
#include "qvslib/src/ftm/mleaderstyletabledb.h"
#include "qvslib/src/ftm/textstyletabledb.h"

namespace {

template <typename Store>
void RefreshStyleCache(const CString& featureTable) {
  Store store;
  if (store.Open(featureTable)) store.RefreshCache();
}

// Separate from the style version because these stores report success from Open as 0, not true,
// and have their table version read before the refresh.
template <typename Store>
void RefreshNamedCache(const CString& featureTable) {
  Store store;
  if (store.Open(featureTable) != 0) return;
  store.ReadTableVersion(featureTable);
  store.RefreshCache();
}

}  // namespace

StandardsReplacement::StandardsReplacement(const CString& featureTable) : featureTable_(featureTable) {
  transaction_.Start();
}

// Covers early returns and exceptions in the caller; after a successful Commit there is nothing
// left to undo.
StandardsReplacement::~StandardsReplacement() {
  if (!committed_) Abandon();
}

bool StandardsReplacement::Commit() {
  if (transaction_.Active() && transaction_.Commit() == 0) {
    committed_ = true;
    return true;
  }
  Abandon();
  return false;
}

// Does nothing without an active transaction, so the destructor may call it again after a failed
// Commit has already rolled back.
void StandardsReplacement::Abandon() {
  if (!transaction_.Active()) return;
  // The rollback comes first; caches rebuilt before it would pick up the rows about to be
  // discarded.
  transaction_.Rollback();
  // The caches were rebuilt inside the transaction; make them match what the database kept.
  RefreshNamedCache<LayerTableDb>(featureTable_);
  RefreshNamedCache<LinetypeTableDb>(featureTable_);
  RefreshStyleCache<TextStyleTableDbImpl>(featureTable_);
  RefreshStyleCache<CDimStyleTableDbImpl>(featureTable_);
  RefreshStyleCache<CMLeaderStyleTableDbImpl>(featureTable_);
}

CString StandardsKeptText(const CString& featureTable) {
  CString text;
  text.Format(L"The layer, linetype and style definitions of feature table %s could not all be replaced; they were "
              L"left as they were.",
              featureTable.GetString());
  return text;
}
