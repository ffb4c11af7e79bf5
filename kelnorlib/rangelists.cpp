// Integer ranges, mixed range/pattern lists, decimal lookups and decimal range lists.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "kelnorlib/knlists.h"
#include "kelnorlib/knmath.h"
#include "kelnorlib/knstring.h"
#include "kelnorlib/knwildcard.h"
#include "kelnorlib/libtext.h"
#include "kelnorlib/tokenizer.h"
#include "platform/win/numtext.h"

namespace kn {
namespace {

// Reads, tests and rewrites texts that list whole numbers, decimal ranges and wildcard patterns,
// for char and for wchar_t. Templates in the unnamed namespace do most of the work and the
// exported functions forward to them. List scans ask readToken for one entry at a time, advance by
// the count it returns and stop at a count of 0. Whole numbers go through validRange, alone or
// once per entry in matchInRanges; decimals go through leadingNumber and are printed back by
// appendRange. Nothing is kept between calls: limits and buffers come from the caller.
constexpr int kFailure = 0x8000;

template <class C>
std::basic_string<C> ascii(const char* text) {
  return std::basic_string<C>(text, text + std::char_traits<char>::length(text));
}

// Accepts an optional minus and at least one digit. A lone "-", a leading plus and blanks are
// refused, so integerValue can convert an accepted text without checking characters again.
template <class C>
bool isInteger(const std::basic_string<C>& text) {
  if (text.empty()) return false;
  std::size_t i = text[0] == '-' ? 1 : 0;
  if (i == text.size()) return false;
  return std::all_of(text.begin() + static_cast<long>(i), text.end(), [](C c) { return c >= '0' && c <= '9'; });
}

// Expects a text that passed isInteger. The running value is capped at 2^40 on every digit, so a
// text of any length cannot overflow; the cap lies outside int, and clampInt later brings it back
// to the int limits.
template <class C>
long long integerValue(const std::basic_string<C>& text) {
  long long value = 0;
  bool negative = !text.empty() && text[0] == '-';
  for (std::size_t i = negative ? 1 : 0; i < text.size(); ++i) value = std::min(value * 10 + (text[i] - '0'), 1LL << 40);
  return negative ? -value : value;
}

int clampInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX)); }

// The integer range test; outputs are written only when the text is valid.
template <class C>
int validRange(const C* text, int allowSingle, int* low, int* high, int* isRange) {
  if (text == nullptr) return 0;
  if (isRange) *isRange = 0;
  std::basic_string<C> skip = ascii<C>(" "), dash = ascii<C>("-");
  // Splitting at "-" takes four pieces, because both ends may be negative: "-5--2" yields "", "5",
  // "", "2".
  std::basic_string<C> parts[4];
  const C* p = text;
  for (auto& part : parts) {
    int consumed = readToken<C>(part, p, skip.c_str(), skip.c_str(), nullptr, dash.c_str(), nullptr, nullptr);
    part = part.substr(0, 63);
    p += consumed;
  }
  std::basic_string<C> first, second;
  std::size_t next = 1;
  // An empty first piece before a filled one means that the text began with a minus: "-5-9" gives
  // the first end -5, and the search for the second end starts at piece 2.
  if (parts[0].empty() && !parts[1].empty()) {
    first = dash + parts[1];
    next = 2;
  } else {
    first = parts[0];
  }
  // A filled piece is the second end as it stands; an empty one followed by a filled one is a
  // minus sign, so "3--7" gives -7.
  if (next < 4 && !parts[next].empty()) second = parts[next];
  else if (next + 1 < 4 && parts[next].empty() && !parts[next + 1].empty()) second = dash + parts[next + 1];
  if (!isInteger(first)) return 0;
  long long a = integerValue(first);
  // The incoming *low is a floor: a smaller start is accepted but not written. With *low and *high
  // both 0, the text "-5-9" succeeds and leaves the range 0 to 9.
  long long d = low ? *low : 0;
  // A lone value is written to both ends, except that *low keeps its floor when the value is
  // smaller. The ceiling tested further down does not apply here.
  if (second.empty()) {
    if (!allowSingle) return 0;
    if (low && a >= d) *low = clampInt(a);
    if (high) *high = clampInt(a);
    return 1;
  }
  if (!isInteger(second)) return 0;
  long long b = integerValue(second);
  if (isRange) *isRange = 1;
  // With no high to read a ceiling from, the remaining check is that the ends are in order: "7-3"
  // fails.
  if (high == nullptr) {
    if (b < a) return 0;
    if (low && a >= d) *low = clampInt(a);
    return 1;
  }
  long long f = *high;
  // *high acts as a ceiling only when it arrives greater than *low: with 0 and 100, "20-150" is
  // refused, while with 0 and 0 every end passes this test.
  if (d < f && f < b) return 0;
  if (low && a >= d) *low = clampInt(a);
  *high = clampInt(b);
  return 1;
}

// Finds the first entry that covers the value. A whole-number value is compared with entries that
// validRange accepts; the other entries, and every entry when the value is not a whole number, are
// treated as wildcard patterns.
template <class C>
int matchInRanges(const C* list, const C* value, int level, const C* skip, const C* trim, const C* remove,
                  const C* separators, const C* quotes, int* low, int* high, int* isRange, int caseSensitive) {
  if (list == nullptr || value == nullptr) return 0;
  if (isRange) *isRange = 0;
  std::basic_string<C> valueText(value);
  bool numeric = isInteger(valueText);
  long long v = numeric ? integerValue(valueText) : 0;
  std::size_t limit = sizeof(C) == 1 ? 511 : 1023;
  std::basic_string<C> entry;
  for (const C* p = list;;) {
    int consumed = readToken<C>(entry, p, skip, trim, remove, separators, nullptr, quotes);
    if (consumed == 0) return 0;
    p += consumed;
    entry = entry.substr(0, limit);
    // Each entry starts from the caller's limits in fresh copies, so an entry that does not match
    // cannot change the limits for the next one or the caller's variables.
    int entryLow = low ? *low : 0, entryHigh = high ? *high : 0, entryIsRange = 0;
    if (numeric && validRange(entry.c_str(), 1, &entryLow, &entryHigh, &entryIsRange)) {
      if (entryLow <= v && v <= entryHigh) {
        if (low) *low = entryLow;
        if (high) *high = entryHigh;
        if (isRange) *isRange = entryIsRange;
        return 1;
      }
      // An entry read as a range is never tried as a pattern as well.
      continue;
    }
    int matched;
    if constexpr (sizeof(C) == 1) matched = knString_matchWithWildcardsExtA(entry.c_str(), value, level, caseSensitive);
    else matched = knString_matchWithWildcardsExtW(entry.c_str(), value, level, caseSensitive);
    // A pattern match leaves *low and *high as they came and *isRange at 0, which tells the caller
    // that no range was found.
    if (matched) return 1;
  }
}

// The leading decimal number of a text ("C" locale, the rest ignored); its length in n.
template <class C>
double leadingNumber(const std::basic_string<C>& text, std::size_t& n) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  // Counts decimal points as well as digits; zero means that no number starts here.
  std::size_t digits = 0;
  while (i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == '.')) ++i, ++digits;
  // The exponent is taken only when a digit follows it: "12.5e3kg" uses six characters and gives
  // 12500, while "2em" uses one and gives 2.
  if (digits && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t k = i + 1;
    if (k < text.size() && (text[k] == '-' || text[k] == '+')) ++k;
    if (k < text.size() && text[k] >= '0' && text[k] <= '9') {
      while (k < text.size() && text[k] >= '0' && text[k] <= '9') ++k;
      i = k;
    }
  }
  // A length of 0 is how callers tell a text without a number from a real 0.
  n = digits ? i : 0;
  if (!digits) return 0.0;
  std::string number(text.begin(), text.begin() + static_cast<long>(i));
  return nw::parseDouble(number).value_or(0.0);
}

// Returns the characters consumed from the start of the list through the matching entry, or -1, so
// a caller can continue the search from list plus result.
template <class C>
int findDouble(double value, const C* list, const C* separators, double tolerance) {
  if (list == nullptr || separators == nullptr) return -1;
  std::basic_string<C> blank = ascii<C>(" "), entry;
  int total = 0;
  for (const C* p = list;;) {
    int consumed = readToken<C>(entry, p, blank.c_str(), blank.c_str(), nullptr, separators, nullptr, nullptr);
    if (consumed == 0) return -1;
    p += consumed;
    total += consumed;
    std::size_t n = 0;
    double number = leadingNumber(entry.substr(0, 63), n);
    // The comparison is strict, so a tolerance of 0 finds nothing, even for an equal number.
    if (n && std::fabs(number - value) < tolerance) return total;
  }
}

// One decimal range entry up to ","; a "-" that follows the first number separates the ends,
// so a negative value is a value, not a range.
template <class C>
int readDoubleRange(const C* text, double* low, double* high, bool& found) {
  found = false;
  if (text == nullptr || low == nullptr || high == nullptr || *text == 0) return 0;
  // Blanks are passed as characters to remove, so "1 - 5" is read like "1-5".
  std::basic_string<C> comma = ascii<C>(","), blank = ascii<C>(" "), entry;
  int consumed = readToken<C>(entry, text, nullptr, nullptr, blank.c_str(), comma.c_str(), nullptr, nullptr);
  entry = entry.substr(0, 256);
  std::size_t n = 0;
  double a = leadingNumber(entry, n);
  // The count is returned although no number was found, which lets readRanges step over the entry;
  // *low and *high stay untouched.
  if (n == 0) return consumed;
  double b = a;
  // leadingNumber has already taken a leading minus, so the "-" found here is the divider: "-3-7"
  // gives -3 and 7, "-7" gives -7 twice. When no number follows the divider, the entry stays a
  // single value.
  if (n < entry.size() && entry[n] == '-' && n + 1 < entry.size()) {
    std::size_t m = 0;
    double second = leadingNumber(entry.substr(n + 1), m);
    if (m) b = second;
  }
  // Ends written in reverse are exchanged, so "5-2" is reported as 2 and 5.
  if (a > b) std::swap(a, b);
  *low = a;
  *high = b;
  found = true;
  return consumed;
}

template <class C>
std::basic_string<C> printNumber(double value, int decimals) {
  std::string text = nw::formatDouble(value, 'f', std::clamp(decimals, 0, 20)).substr(0, 63);
  std::vector<char> buffer(text.begin(), text.end());
  // The characters copied from the string carry no terminator; the added zeros supply it before
  // the in-place trim.
  buffer.resize(text.size() + 8, '\0');
  knMath_trimDoubleAsStringA(buffer.data(), 1);
  return ascii<C>(buffer.data());
}

// Writes the form that readRanges reads back: ", " between entries, none at the start or after a
// line feed, and a second end only when it is greater than the first.
template <class C>
void appendRange(std::basic_string<C>& list, double low, double high, int decimals) {
  if (!list.empty() && list.back() != '\n') list += ascii<C>(", ");
  list += printNumber<C>(low, decimals);
  // The unrounded values are compared, so 1.001 and 1.004 print as two ends even at two decimals.
  if (low < high) list += ascii<C>("-") + printNumber<C>(high, decimals);
}

template <class C>
std::vector<std::pair<double, double>> readRanges(const C* text) {
  std::vector<std::pair<double, double>> ranges;
  for (const C* p = text;;) {
    double a = 0, b = 0;
    bool found = false;
    int consumed = readDoubleRange(p, &a, &b, found);
    if (consumed == 0) break;
    p += consumed;
    if (found) ranges.emplace_back(a, b);
  }
  return ranges;
}

// Rewrites the list in place, sorted by lower end. As many as 511 characters and a terminator are
// written, so the buffer must hold 512 even when the text in it is short.
template <class C>
int formatDoubleRanges(C* list, int decimals) {
  if (list == nullptr) return 0;
  std::basic_string<C> work(list);
  work = work.substr(0, 511);
  auto ranges = readRanges(work.c_str());
  std::stable_sort(ranges.begin(), ranges.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<std::pair<double, double>> kept;
  for (const auto& range : ranges) {
    // Only a range lying wholly inside one kept range is dropped; overlapping ranges are not
    // joined. "5-9,1-3,2-3,2-6" becomes "1-3, 2-6, 5-9".
    bool contained = std::any_of(kept.begin(), kept.end(), [&](const auto& r) {
      return range.first >= r.first && range.second <= r.second;
    });
    if (!contained) kept.push_back(range);
  }
  std::basic_string<C> out;
  for (const auto& range : kept) appendRange(out, range.first, range.second, decimals);
  out = out.substr(0, 511);
  std::copy(out.begin(), out.end(), list);
  list[out.size()] = 0;
  return 0;
}

}  // namespace
}  // namespace kn

using namespace kn;

extern "C" {

int knString_isValidNumericRangeA(const char* text, int allowSingle, int* low, int* high, int* isRange) {
  return validRange(text, allowSingle, low, high, isRange);
}
int knString_isValidNumericRangeW(const wchar_t* text, int allowSingle, int* low, int* high, int* isRange) {
  return validRange(text, allowSingle, low, high, isRange);
}

// Looks only at which characters occur, not at their order, so "1-,." passes too. Blanks and tabs
// are ignored.
int knStringAsList_isNumericRange(const char* text, int* hasSeparators) {
  if (text == nullptr) return 0;
  std::string t;
  for (const char* p = text; *p; ++p)
    if (*p != ' ' && *p != '\t') t += *p;
  if (t.empty()) return 0;
  if (t.find_first_not_of("0123456789.,-") != std::string::npos) return 0;
  // Set but never cleared here, so the caller must start it at 0. A leading minus counts as well:
  // "-5" sets it.
  if (hasSeparators && t.find_first_of(",-") != std::string::npos) *hasSeparators = 1;
  return 1;
}

int knStringAsList_matchStringInAlphaNumericRangeA(const char* list, const char* value, int level, const char* skip,
                                                   const char* trim, const char* remove, const char* separators,
                                                   const char* quotes, int* low, int* high, int* isRange,
                                                   int caseSensitive) {
  return matchInRanges(list, value, level, skip, trim, remove, separators, quotes, low, high, isRange, caseSensitive);
}

int knStringAsList_matchStringInAlphaNumericRangeW(const wchar_t* list, const wchar_t* value, int level,
                                                   const wchar_t* skip, const wchar_t* trim, const wchar_t* remove,
                                                   const wchar_t* separators, const wchar_t* quotes, int* low,
                                                   int* high, int* isRange, int caseSensitive) {
  return matchInRanges(list, value, level, skip, trim, remove, separators, quotes, low, high, isRange, caseSensitive);
}

int knStringAsList_findDoubleA(double value, const char* list, const char* separators, double tolerance) {
  return findDouble(value, list, separators, tolerance);
}
int knStringAsList_findDoubleW(double value, const wchar_t* list, const wchar_t* separators, double tolerance) {
  return findDouble(value, list, separators, tolerance);
}

// The caller sees only the count, 0 at the end of the text. Preset *low and *high to recognise an
// entry without a number, since such an entry leaves both unchanged.
int knStringFixed_listReadDoubleRangeA(const char* text, double* low, double* high) {
  bool found = false;
  return readDoubleRange(text, low, high, found);
}
int knStringFixed_listReadDoubleRangeW(const wchar_t* text, double* low, double* high) {
  bool found = false;
  return readDoubleRange(text, low, high, found);
}

// The buffer must have room for the separator, both printed numbers and the terminator; its size
// is not known here.
int knStringFixed_listAddDoubleRangeA(char* list, double low, double high, int decimals) {
  if (list == nullptr) return kFailure;
  std::string text(list);
  appendRange(text, low, high, decimals);
  std::copy(text.begin(), text.end(), list);
  list[text.size()] = 0;
  return 0;
}

int knStringFixed_listAddDoubleRangeW(wchar_t* list, double low, double high, int decimals) {
  if (list == nullptr) return kFailure;
  std::wstring text(list);
  appendRange(text, low, high, decimals);
  std::copy(text.begin(), text.end(), list);
  list[text.size()] = 0;
  return 0;
}

int knStringFixed_listFormatDoubleRangeA(char* list, int decimals) { return formatDoubleRanges(list, decimals); }
int knStringFixed_listFormatDoubleRangeW(wchar_t* list, int decimals) { return formatDoubleRanges(list, decimals); }

}  // extern "C"
