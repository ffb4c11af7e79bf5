/*
 * Holds what a page of the editor keeps and shows: the fixed table of page properties, the choice
 * lists of the combo pages, the row order and the entry map of one page. Edits go through SetValue
 * and RemoveValue, which find a key without regard to case and raise bit 0 of the flags the pages
 * share with the sheet. ListRows hands the entries back in display order, which rests on
 * ParseNumber telling numbers from text.
 */
#include "switchyard/mappingpage.h"

#include <algorithm>
#include <cwctype>
#include <string_view>

namespace nw::switchyard {

// Rows stand in tab order, not in the order of Section, so a tab index is no section index: Colors
// is tab 1 but section 2. The table is static because pages keep references to its rows.
const std::array<PageSpec, 7>& PageSpecs() {
  static const std::array<PageSpec, 7> specs = {{
      {Section::Aliases, 104, L"Aliases", L"Defined Aliases:", false, 1015, 1014, 5013, 5014, 5015, 5017, 5016},
      {Section::Colors, 102, L"Colors", L"Defined Colors:", true, 1006, 1007, 5008, 5009, 5010, 5011, 5012},
      {Section::Cells, 106, L"Blocks / Cells", L"Defined Blocks/Cells:", false, 1006, 1007, 5028, 5029, 5030, 5032,
       5031},
      {Section::Levels, 110, L"Layers / Levels", L"Defined Layers/Levels:", false, 1006, 1007, 5033, 5034, 5035,
       5037, 5036},
      {Section::Weights, 101, L"Line Weights", L"Defined Line Weights:", true, 1006, 1007, 5003, 5004, 5005, 5006,
       5007},
      {Section::MappingCommands, 105, L"Mapping Commands", L"Defined Mapping Commands:", false, 1006, 1007, 5018,
       5019, 5020, 5022, 5021},
      {Section::LineStyles, 103, L"Line Styles", L"Defined Line Styles:", false, 1006, 1007, 5023, 5024, 5025, 5027,
       5026},
  }};
  return specs;
}

namespace {

void appendNumbers(std::vector<CString>& list, int first, int last) {
  for (int n = first; n <= last; ++n) {
    CString text;
    text.Format(L"%d", n);
    list.push_back(text);
  }
}

}  // namespace

std::vector<CString> MicroStationColors() {
  std::vector<CString> list = {L"ByLevel", L"ByCell"};
  appendNumbers(list, 0, 254);
  list.emplace_back(L"BG");
  return list;
}

std::vector<CString> AutoCADColors() {
  std::vector<CString> list = {L"ByLayer", L"ByBlock"};
  appendNumbers(list, 0, 255);
  return list;
}

std::vector<CString> MicroStationWeights() {
  std::vector<CString> list = {L"ByLevel", L"ByCell"};
  appendNumbers(list, 0, 31);
  return list;
}

std::vector<CString> AutoCADWeights() {
  std::vector<CString> list = {L"ByLayer", L"ByBlock"};
  for (int weight : {0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211})
    appendNumbers(list, weight, weight);
  list.emplace_back(L"Default");
  return list;
}

// Reads a prefix and ignores what follows it: " -12ab" gives -12, while "ByLevel" gives 0 with
// isNumber false.
int ParseNumber(const CString& text, bool& isNumber) {
  int at = 0;
  const int length = text.GetLength();
  while (at < length && std::iswspace(text[at])) ++at;
  bool negative = false;
  if (at < length && (text[at] == L'-' || text[at] == L'+')) negative = text[at++] == L'-';
  long long value = 0;
  while (at < length && text[at] >= L'0' && text[at] <= L'9') {
    // Capping the value at every digit keeps a long run of digits from overflowing, and the
    // negated cap still fits an int.
    value = std::min<long long>(value * 10 + (text[at] - L'0'), 0x7FFFFFFF);
    ++at;
  }
  const int result = static_cast<int>(negative ? -value : value);
  // A zero counts as text, so "0" is ordered against "10" by its characters.
  isNumber = result != 0;
  return result;
}

int CompareMappingTexts(const CString& a, const CString& b, bool ascending) {
  bool aNumber = false, bNumber = false;
  const int x = ParseNumber(a, aNumber);
  const int y = ParseNumber(b, bNumber);
  int result;
  if (aNumber && bNumber) {
    // Equal numbers land here too: "5" against "05" gives -1 ascending and 1 descending.
    result = x > y ? 1 : -1;
  } else {
    const int order = std::wstring_view(static_cast<LPCTSTR>(a)).compare(static_cast<LPCTSTR>(b));
    result = order < 0 ? -1 : (order > 0 ? 1 : 0);
  }
  return ascending ? result : -result;
}

bool MappingTextLess(const CString& a, const CString& b) {
  bool aNumber = false, bNumber = false;
  const int x = ParseNumber(a, aNumber);
  const int y = ParseNumber(b, bNumber);
  if (aNumber && bNumber) return x < y;
  return std::wstring_view(static_cast<LPCTSTR>(a)) < std::wstring_view(static_cast<LPCTSTR>(b));
}

// Every page's change counts, also one an import made on a page not looked at yet, so Cancel
// asks before it drops it (the sheet clears the flags once it has loaded the file).
void CBasePage::markChanged() {
  if (changeFlags_ != nullptr) *changeFlags_ |= 1;
}

void CBasePage::SetValue(const CString& key, const CString& value) {
  // Storing an entry with the same spelling and value sets no flag; a new spelling of the key
  // alone does.
  if (SetEntry(m_map, key, value)) markChanged();
}

CString CBasePage::GetValue(const CString& key) const {
  const auto found = FindEntry(m_map, key);
  return found != m_map.end() ? found->second : CString();
}

void CBasePage::RemoveValue(const CString& key) {
  const auto found = FindEntry(m_map, key);
  if (found == m_map.end()) return;
  m_map.erase(found);
  markChanged();
}

std::vector<std::pair<CString, CString>> CBasePage::ListRows() const {
  std::vector<std::pair<CString, CString>> rows(m_map.begin(), m_map.end());
  // The map yields keys in text order, "10" before "9"; this sort puts 9 first.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return MappingTextLess(a.first, b.first); });
  return rows;
}

}  // namespace nw::switchyard
