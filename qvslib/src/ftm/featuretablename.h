// The rule for a feature table's name before it reaches a statement: 1 to 32 characters, no
// space, no apostrophe, and the database table and index names built from it ("Table_",
// "iTable_" … plus the name) are identifiers the connected product accepts and keeps whole.
// The same rule holds for names typed by a user and for names that come from a drawing's
// brand, a file or the settings.
#pragma once

#include "platform/mfc/afxstr.h"

inline constexpr int kMaxFeatureTableNameLength = 32;

bool IsValidFeatureTableName(const CString& name);
// Why a name breaks that rule, in the Feature Table Manager's words ("Invalid table name, …");
// empty for a valid name.
CString FeatureTableNameFault(const CString& name);

// Whether a name holds "," or ";": the lists that keep table names (a user's locked tables, and
// the users file's line that holds them) are separated by these, so a new table is not given
// such a name.
bool HoldsTableListSeparator(const CString& name);

// Whether a name holds "]", which would end the name of the table's section in the icons file
// ("[<data source>_<table>]"), so its icons could never be read back; a new table is not given
// such a name.
bool HoldsIconsSectionEnd(const CString& name);
