// The lock on rewriting the style standards of the connected database, shared by every session
// that works on it: memorising (and with it the login synchronisation) and the dimension-style
// self-test hold it while they drop and rewrite style tables, and the Feature Table Manager's
// delete and rename while they drop or rename a table's, so two sessions never interleave
// their drops and rewrites.
//
// The lock is one row of the table "QVS_SyncLock" (created when missing) under a unique index
// on its name column: the session whose insert succeeds holds it, a second one's insert fails
// and it does not get the lock (nothing waits). A row older than kStaleLockSeconds was left by a
// session that ended without releasing and is replaced. Within one process the lock nests:
// inner holders ride on the outer holder's row, which is deleted when the outer one goes.
// REQUIRES: the utility library's connection; main thread.
#pragma once

#include "platform/mfc/afx.h"

inline constexpr long long kStaleLockSeconds = 30 * 60;

class StandardsWriteLock {
 public:
  // Tries once to take the lock for `holder` (a user name, shown to whoever finds it taken).
  explicit StandardsWriteLock(const CString& holder);
  ~StandardsWriteLock();
  StandardsWriteLock(const StandardsWriteLock&) = delete;
  StandardsWriteLock& operator=(const StandardsWriteLock&) = delete;

  bool held() const { return held_; }
  // Who holds the lock when another session has it; empty otherwise (also when the lock table
  // could not be reached).
  const CString& otherHolder() const { return otherHolder_; }
  // Why the lock was not taken, as one sentence for the user: "The standards are being
  // rewritten by <holder>." or "The standards could not be locked for writing."
  CString RefusalText() const;

 private:
  bool held_ = false;
  bool ownsRow_ = false;
  CString token_;
  CString otherHolder_;
};
