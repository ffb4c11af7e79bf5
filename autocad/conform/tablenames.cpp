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

namespace {

// The characters that part the names of a list setting.
bool IsListSeparator(wchar_t c) {
  return c == L',' || c == L';' || c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

}  // namespace

bool IsTableDisallowed(const CString& table, const CString& disallowedSetting) {
  CString needle = L"TABLE_" + table;
  needle.MakeUpper();
  CString haystack = disallowedSetting;
  haystack.MakeUpper();
  // A whole name of the list: Table_Roads there does not hide Road.
  for (int at = haystack.Find(needle); at >= 0; at = haystack.Find(needle, at + 1)) {
    const int end = at + needle.GetLength();
    const bool starts = at == 0 || IsListSeparator(haystack[at - 1]);
    if (starts && (end == haystack.GetLength() || IsListSeparator(haystack[end]))) return true;
  }
  return false;
}

bool ContainsExactly(const std::vector<CString>& names, const CString& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool ContainsNoCase(const std::vector<CString>& names, const CString& name) {
  return std::any_of(names.begin(), names.end(), [&](const CString& n) { return n.CompareNoCase(name) == 0; });
}

}  // namespace nw::conform
