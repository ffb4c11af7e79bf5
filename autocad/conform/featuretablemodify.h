// Renaming and re-describing a feature table in the standards database (the Feature Table
// Manager's Modify).
//
// With a new name the feature table and its history are renamed in place, keeping their
// column types and indexes (the feature table's index takes the new name); the root row (ID 0)
// takes the new name and description; the history's rows without features take the description
// as their action, or, when there are none, one row is appended with the newest version. The
// style tables and their indexes follow the new name where they exist, and so do the table's
// icons in the icons file; their failures are ignored. A rename needs the standards write lock
// (standardswritelock.h), which a memorise holds while it writes style tables. The first
// failure of the feature table, its index, the root row or the history ends the change with
// the box "Modifying error" (titled "Normwright", followed by ": " and the database's text when
// one is recorded) and leaves the standard as it was; a new name the name rule refuses is
// refused with the rule's reason. Both names must be valid feature table names; every name
// enters the statements quoted and every text as an escaped literal.
// REQUIRES: the utility library's connection is open; main thread.
#pragma once

#include "platform/mfc/afxstr.h"

namespace nw::conform {

// True when every step that counts succeeded.
bool ModifyFeatureTable(const CString& oldName, const CString& newName, const CString& description,
                        const CString& user);

}  // namespace nw::conform
