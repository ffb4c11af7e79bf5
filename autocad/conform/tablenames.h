// The text rules of the Feature Table Manager's table names: splitting comma lists, the
// "Table_" prefix of a feature table's database table and the disallowed-names test.
#pragma once

#include <optional>
#include <vector>

#include "platform/mfc/afxstr.h"

namespace nw::conform {

// The parts of a comma-separated text in order; consecutive commas give no empty part and
// blanks stay in the parts. A text without "," is its single part (even when empty).
std::vector<CString> SplitTableNames(const CString& text);

// The feature table a database table stands for: the rest of the name after a leading
// "Table_" (any case); nullopt for any other table.
std::optional<CString> FeatureTableOfDatabaseTable(const CString& databaseTable);

// True when "TABLE_" + the name is one of the names of the setting (parted by commas,
// semicolons or blanks), without regard to case: "Table_Roads" there hides Roads, not Road.
bool IsTableDisallowed(const CString& table, const CString& disallowedSetting);

bool ContainsExactly(const std::vector<CString>& names, const CString& name);
bool ContainsNoCase(const std::vector<CString>& names, const CString& name);

}  // namespace nw::conform
