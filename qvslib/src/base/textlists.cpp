#include "qvslib/src/base/textlists.h"

#include <algorithm>
#include <string>

int SplitAtSeparator(const CString& text, const CString& separator, std::vector<CString>& pieces) {
  pieces.clear();
  const std::wstring& s = text.str();
  const std::wstring& sep = separator.str();
  if (sep.empty()) return 0;
  int found = 0;
  std::size_t start = 0;
  for (auto at = s.find(sep); at != std::wstring::npos; at = s.find(sep, start)) {
    pieces.emplace_back(s.substr(start, at - start));
    start = at + sep.size();
    ++found;
  }
  if (found == 0) return 0;
  pieces.emplace_back(start < s.size() ? s.substr(start) : std::wstring());
  return found;
}

int SplitString(const CString& text, const CString& separator, std::vector<CString>& pieces) {
  const int found = SplitAtSeparator(text, separator, pieces);
  if (found > 0) return found;
  pieces.assign(1, text);
  return 1;
}

CString ShortenedForMessage(const CString& text) {
  constexpr int kShown = 40;
  return text.GetLength() <= kShown ? text : text.Left(kShown) + L"\u2026";
}

CString JoinWithCommas(std::vector<CString> items) {
  CString joined;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) joined += L',';
    joined += items[i];
  }
  return joined;
}

std::vector<CString> StringListToVector(const CStringList& list) {
  std::vector<CString> vector;
  CopyStringListToVector(list, vector);
  return vector;
}

void CopyStringListToVector(const CStringList& list, std::vector<CString>& vector) {
  vector.clear();
  for (POSITION pos = list.GetHeadPosition(); pos;) vector.push_back(list.GetNext(pos));
}

void CopyStringList(const CStringList& source, CStringList& destination) {
  if (&source == &destination) return;
  destination.RemoveAll();
  for (POSITION pos = source.GetHeadPosition(); pos;) destination.AddTail(source.GetNext(pos));
}

void CopyVectorToStringList(const std::vector<CString>& vector, CStringList& destination) {
  destination.RemoveAll();
  for (const auto& text : vector) destination.AddTail(text);
}

int CountSubstring(const CString& text, const CString& part) {
  const std::wstring& s = text.str();
  const std::wstring& p = part.str();
  if (p.empty()) return 0;
  int count = 0;
  for (auto at = s.find(p); at != std::wstring::npos; at = s.find(p, at + p.size())) ++count;
  return count;
}

bool ContainsNoCase(std::vector<CString> items, const CString& text) {
  return std::any_of(items.begin(), items.end(), [&](const CString& item) { return item.CompareNoCase(text) == 0; });
}

bool ContainsNumber(std::vector<double> values, double x) {
  return std::find(values.begin(), values.end(), x) != values.end();
}

CString Unquote(const CString& text) {
  const std::wstring& s = text.str();
  if (s.empty() || s.front() != L'"' || s.back() != L'"') return text;
  return s.size() < 2 ? CString() : CString(s.substr(1, s.size() - 2));
}

CString StripLeadingPrefix(const CString& text, const CString& prefix) {
  std::wstring s = text.str();
  const std::wstring& p = prefix.str();
  if (p.empty()) return text;
  std::size_t start = 0;
  while (s.compare(start, p.size(), p) == 0) start += p.size();
  return CString(s.substr(start));
}

bool CSortStringArray::CompareAndSwap(int i) {
  const int order = GetAt(i).CompareNoCase(GetAt(i + 1));
  if (m_ascending ? order <= 0 : order >= 0) return false;
  std::swap(ElementAt(i), ElementAt(i + 1));
  return true;
}

void CSortStringArray::Sort() {
  const int n = static_cast<int>(GetSize());
  for (bool swapped = n >= 2; swapped;) {
    swapped = false;
    for (int i = 0; i + 1 < n; ++i) swapped = CompareAndSwap(i) || swapped;
  }
}

void SortStringList(CStringList& list) {
  std::vector<CString> items = StringListToVector(list);
  std::stable_sort(items.begin(), items.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
  POSITION pos = list.GetHeadPosition();
  for (const auto& item : items) {
    list.SetAt(pos, item);
    list.GetNext(pos);
  }
}

void SortStringVector(std::vector<CString>& items, bool ascending) {
  CSortStringArray array(ascending);
  for (const auto& item : items) array.Add(item);
  array.Sort();
  for (std::size_t i = 0; i < items.size(); ++i) items[i] = array[static_cast<INT_PTR>(i)];
}

std::vector<CString> KeysOrderedByValue(const std::map<CString, int>& map, bool ascending) {
  std::multimap<int, CString> byValue;
  for (const auto& [key, value] : map) byValue.emplace(value, key);
  std::vector<CString> keys;
  for (const auto& [value, key] : byValue) keys.push_back(key);
  if (!ascending) std::reverse(keys.begin(), keys.end());
  return keys;
}

void CopyStringIntMap(const CMapStringToInt& source, CMapStringToInt& destination) {
  if (&source == &destination) return;
  destination.RemoveAll();
  CString key;
  int value = 0;
  for (POSITION pos = source.GetStartPosition(); pos;) {
    source.GetNextAssoc(pos, key, value);
    destination.SetAt(key, value);
  }
}

void CopyStringIntMapToStdMap(const CMapStringToInt& source, std::map<CString, int>& destination) {
  destination.clear();
  CString key;
  int value = 0;
  for (POSITION pos = source.GetStartPosition(); pos;) {
    source.GetNextAssoc(pos, key, value);
    destination[key] = value;
  }
}

void CopyIntMapToCMap(const std::map<int, int>& source, CMapIntToInt& destination) {
  destination.RemoveAll();
  for (const auto& [key, value] : source) destination.SetAt(key, value);
}
