// StandardsReplacement: replacing a feature table's style standards (layers, linetypes, text,
// dimension and multileader styles) as one step. The drops, the new tables and every insert
// run in one transaction of the library's connection, so a replacement that fails part-way
// leaves the standards as they were instead of half filled.
//
// Promises: a replacement that is not committed is rolled back when the object goes, and the
// caches of the five kinds are then rebuilt from the database, so no cache keeps rows that were
// never committed. Main thread only, on the library's connection; one at a time.
#pragma once

#include "platform/mfc/afxstr.h"
#include "qvslib/src/ftm/featuretabledbsql.h"

class StandardsReplacement {
 public:
  explicit StandardsReplacement(const CString& featureTable);
  ~StandardsReplacement();
  StandardsReplacement(const StandardsReplacement&) = delete;
  StandardsReplacement& operator=(const StandardsReplacement&) = delete;

  // Whether the transaction began; nothing may be replaced when it did not.
  bool Started() const { return transaction_.Active(); }
  // Makes the replacement last; false (and rolled back) when the database refuses.
  bool Commit();

 private:
  // Rolls back and rebuilds the caches; nothing when no transaction is open.
  void Abandon();

  CString featureTable_;
  ftdb::Transaction transaction_;
  bool committed_ = false;
};

// What the user is told when a replacement failed and was rolled back.
CString StandardsKeptText(const CString& featureTable);
