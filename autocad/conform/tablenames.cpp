#include "autocad/conform/tablenames.h"

#include <algorithm>

namespace nw::conform {

std::vector<CString> SplitTableNames(const CString& text) {
  if (text.Find(L',') < 0) return {text};
  std::vector<CString> parts;
  int start = 0;
  while (start <= text.GetLength()) {
    int comma = text.Find(L',', start);
    if (comma < 0) comma = text.GetLength();
    if (comma > start) parts.push_back(text.Mid(start, comma - start));
    start = comma + 1;
  }
  return parts;
}

std::optional<CString> FeatureTableOfDatabaseTable(const CString& databaseTable) {
  constexpr int kPrefixLength = 6;
  if (databaseTable.GetLength() < kPrefixLength || databaseTable.Left(kPrefixLength).CompareNoCase(L"Table_") != 0)
    return std::nullopt;
  return databaseTable.Mid(kPrefixLength);
}

bool IsTableDisallowed(const CString& table, const CString& disallowedSetting) {
  CString needle = L"TABLE_" + table;
  needle.MakeUpper();
  CString haystack = disallowedSetting;
  haystack.MakeUpper();
  return haystack.Find(needle) >= 0;
}

bool ContainsExactly(const std::vector<CString>& names, const CString& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool ContainsNoCase(const std::vector<CString>& names, const CString& name) {
  return std::any_of(names.begin(), names.end(), [&](const CString& n) { return n.CompareNoCase(name) == 0; });
}

}  // namespace nw::conform
