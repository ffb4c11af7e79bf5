// Text and list helpers of the plug-in: splitting at separators, joining, copying between the
// class library's lists and vectors, membership tests, sorting and small map copies.
//
// Texts are CString; a "text vector" is std::vector<CString>. No function reports an error:
// each returns its plain result (0, false, an empty text or list) and the caller decides what
// to say. Case-insensitive comparisons use the string class's CompareNoCase (Unicode simple
// folding); ordinal order is by UTF-16 code units.
#pragma once

#include <map>
#include <vector>

#include "platform/mfc/afx.h"

using CMapStringToInt = CMap<CString, const wchar_t*, int, int>;
using CMapIntToInt = CMap<int, int, int, int>;

// Fills `pieces` with the n + 1 pieces around the n non-overlapping occurrences of `separator`
// (empty pieces kept) and returns n; when the separator does not occur (or is empty) the vector
// is left empty and the result is 0.
int SplitAtSeparator(const CString& text, const CString& separator, std::vector<CString>& pieces);
// As SplitAtSeparator, but a text without the separator (also an empty text) gives one piece,
// the whole text, and the result 1.
int SplitString(const CString& text, const CString& separator, std::vector<CString>& pieces);
// The text as a message names it: at most 40 characters, a longer text cut and ended with "…".
CString ShortenedForMessage(const CString& text);
// The elements joined with ","; empty for an empty vector.
CString JoinWithCommas(std::vector<CString> items);

std::vector<CString> StringListToVector(const CStringList& list);
// Clears `vector`, then appends the list's texts in order.
void CopyStringListToVector(const CStringList& list, std::vector<CString>& vector);
// Empties `destination`, then appends each source text at the tail.
void CopyStringList(const CStringList& source, CStringList& destination);
void CopyVectorToStringList(const std::vector<CString>& vector, CStringList& destination);

// Non-overlapping occurrences of `part`, searching on after each match; 0 for an empty part.
int CountSubstring(const CString& text, const CString& part);
bool ContainsNoCase(std::vector<CString> items, const CString& text);
bool ContainsNumber(std::vector<double> values, double x);
// Without one pair of surrounding double quotes when the text both begins and ends with one
// (a lone quote gives an empty text); otherwise unchanged.
CString Unquote(const CString& text);
// Drops every leading copy of `prefix` (an empty prefix changes nothing).
CString StripLeadingPrefix(const CString& text, const CString& prefix);

// A text array sorted in place without regard to case, ascending or descending.
class CSortStringArray : public CStringArray {
 public:
  explicit CSortStringArray(bool ascending = true) : m_ascending(ascending) {}
  // Bubble passes of CompareAndSwap until a pass swaps nothing; equal texts keep their order.
  void Sort();
  // Swaps elements i and i+1 when they are out of order for the direction; true when swapped.
  // REQUIRES: 0 <= i < GetSize() - 1.
  bool CompareAndSwap(int i);

  bool m_ascending;
};

// Ascending by UTF-16 code units (case-sensitive); equal texts keep their order.
void SortStringList(CStringList& list);
// Case-insensitive, ascending or descending; equal texts keep their order.
void SortStringVector(std::vector<CString>& items, bool ascending);
// The map's keys ordered by their values; equal values in key order when ascending and in
// reverse key order when descending.
std::vector<CString> KeysOrderedByValue(const std::map<CString, int>& map, bool ascending);

// Each empties the destination first and copies every entry.
void CopyStringIntMap(const CMapStringToInt& source, CMapStringToInt& destination);
void CopyStringIntMapToStdMap(const CMapStringToInt& source, std::map<CString, int>& destination);
void CopyIntMapToCMap(const std::map<int, int>& source, CMapIntToInt& destination);
