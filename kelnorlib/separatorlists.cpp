// Separator lists and bit masks.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "kelnorlib/knlists.h"
#include "kelnorlib/knmath.h"
#include "kelnorlib/libtext.h"
#include "kelnorlib/tokenizer.h"

namespace kn {
namespace {

// Converts number lists to bit masks and back, and searches, compares, extends and shortens lists
// divided by separator characters, for char and for wchar_t. buildMask and maskText work on one
// bit layout in opposite directions, and formatNumericRange runs one after the other to sort and
// merge a list. The entry functions walk a list with readToken and stop when it returns 0.
// Appended items and mask texts go into the caller's buffer without a check of its size. Nothing
// is kept between calls.
constexpr int kFailure = 0x8000;
// 1,048,576 values, so the mask that formatNumericRange allocates stays within 131,072 bytes.
constexpr long long kMaxNormalisedValues = 1 << 20;

// The result points into storage and lasts only until storage changes or ends, which is why
// buildMask keeps one string for each literal.
template <class C>
const C* lit(const char* ascii, std::basic_string<C>& storage) {
  storage.assign(ascii, ascii + std::char_traits<char>::length(ascii));
  return storage.c_str();
}

// Reads blanks, a sign and digits, and stops at the first other character; a text without digits
// gives 0. The cap of 2^40 on each step keeps long texts from overflowing.
template <class C>
long long parseDecimal(const std::basic_string<C>& text) {
  long long value = 0;
  std::size_t i = 0;
  bool negative = false;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = std::min(value * 10 + (text[i] - '0'), 1LL << 40);
  return negative ? -value : value;
}

template <class C>
bool allDigits(const std::basic_string<C>& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](C c) { return c >= '0' && c <= '9'; });
}

// Bit 0 stands for the value offset, and each byte is filled from its lowest bit. With offset 1,
// "3,10-12" sets bits 2 and 9 to 11, so the first two bytes become 0x04 and 0x0E. Values outside
// the mask are dropped without an error.
template <class C>
int buildMask(unsigned char* mask, const C* text, int size, int offset) {
  if (mask == nullptr || text == nullptr) return kFailure;
  // Mode 2 clears the mask, so bits from an earlier use do not survive.
  knMath_setBitMask(0, mask, size, 2);
  // A size of 0 or less gives no bits, so no range below writes to the mask and the call still
  // returns 0.
  long long bits = size > 0 ? static_cast<long long>(size) * 8 : 0;
  auto setRange = [&](long long from, long long to) {
    // Only the bits the mask holds are visited, however wide the written range is.
    from = std::max(from, 0LL);
    to = std::min(to, bits - 1);
    for (long long b = from; b <= to; ++b) mask[b / 8] |= static_cast<unsigned char>(1u << (b % 8));
  };
  std::basic_string<C> storage1, storage2, entry;
  const C* comma = lit<C>(",", storage1);
  const C* blank = lit<C>(" ", storage2);
  for (const C* p = text;;) {
    int consumed = readToken<C>(entry, p, nullptr, nullptr, blank, comma, nullptr, nullptr);
    if (consumed == 0) break;
    p += consumed;
    if (entry.empty()) continue;
    // Plain numbers are handled first; what remains is split at its first "-".
    if (allDigits(entry)) {
      setRange(parseDecimal(entry) - offset, parseDecimal(entry) - offset);
      continue;
    }
    std::size_t dash = entry.find(C('-'));
    std::basic_string<C> start = entry.substr(0, dash);
    std::basic_string<C> end = dash == std::basic_string<C>::npos ? std::basic_string<C>() : entry.substr(dash + 1);
    // An end left out reads as 0: with offset 0, "-5" covers 0 to 5, while "5-" is a reversed
    // range.
    long long a = parseDecimal(start) - offset, b = parseDecimal(end) - offset;
    // A range of one value («5-5») sets that value; a reversed range sets nothing.
    if (a <= b) setRange(a, b);
  }
  return 0;
}

// Joins neighbouring bits into runs. With offset 1, the bytes 0x04 and 0x0E give "3,10-12"; a run
// of two is also written with a dash, as "3-4". An empty mask gives an empty text.
std::string maskText(const unsigned char* mask, int size, int offset) {
  std::string out;
  long long bits = size > 0 ? static_cast<long long>(size) * 8 : 0;
  // Starting at -2 keeps bit 0 from looking like the successor of an earlier bit.
  long long runStart = -1, previous = -2;
  auto closeRun = [&] {
    // The start of a run is already in the text when the run closes, so only a longer run needs
    // its end added.
    if (runStart >= 0 && previous > runStart) out += "-" + std::to_string(previous + offset);
  };
  for (long long b = 0; b < bits; ++b) {
    if (!(mask[b / 8] & (1u << (b % 8)))) continue;
    if (b == previous + 1 && runStart >= 0) {
      previous = b;
      continue;
    }
    closeRun();
    if (!out.empty()) out += ",";
    out += std::to_string(b + offset);
    runStart = previous = b;
  }
  // No clear bit need follow the last run, so it is closed here; otherwise a run that ends the
  // mask would lose its upper end.
  closeRun();
  return out;
}

// Sorts, merges and limits the list by passing it through a mask. For 1 to 10, the text
// "7,1-3,2-12" becomes "1-10". Every failure returns before the text is changed.
template <class C>
int formatNumericRange(C* text, int minimum, int maximum) {
  if (text == nullptr || minimum < 0 || minimum >= maximum) return kFailure;
  // Computed in long long because 0 to the largest int is one value more than int can hold.
  long long values = static_cast<long long>(maximum) - minimum + 1;
  if (values > kMaxNormalisedValues) return kFailure;
  std::vector<unsigned char> mask;
  try {
    mask.assign(static_cast<std::size_t>((values + 7) / 8), 0);
  } catch (const std::bad_alloc&) {
    return kFailure;
  }
  int size = static_cast<int>(mask.size());
  // minimum is the offset, so smaller values fall on negative bits and are dropped. The text is
  // read completely before it is overwritten below.
  buildMask(mask.data(), text, size, minimum);
  // Values above the maximum that share its last byte are dropped too.
  for (long long b = values; b < static_cast<long long>(size) * 8; ++b)
    mask[b / 8] &= static_cast<unsigned char>(~(1u << (b % 8)));
  std::string out = maskText(mask.data(), size, minimum);
  std::copy(out.begin(), out.end(), text);
  text[out.size()] = 0;
  return 0;
}

// Returns a pointer into the caller's list, not a copy: index 1 of "a,b,c" points at "b,c", so the
// caller must find the end of the entry itself. An index past the last entry gives null.
template <class C>
C* listEntry(const C* list, const C* separators, const C* quotes, int index) {
  if (list == nullptr || separators == nullptr || index < 0) return nullptr;
  std::basic_string<C> entry;
  const C* p = list;
  for (int i = 0;; ++i) {
    int consumed = readToken<C>(entry, p, nullptr, nullptr, nullptr, separators, nullptr, quotes);
    if (consumed == 0) return nullptr;
    if (i == index) return const_cast<C*>(p);
    p += consumed;
  }
}

template <class C>
bool entriesEqual(const std::basic_string<C>& a, const std::basic_string<C>& b, bool ignoreCase) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (ignoreCase ? upperC(a[i]) != upperC(b[i]) : a[i] != b[i]) return false;
  return true;
}

// Only the entries are trimmed, never the item, so an item with surrounding blanks does not match
// a trimmed entry.
template <class C>
bool isMember(const C* list, const C* item, const C* separators, const C* trim, const C* quotes, bool ignoreCase) {
  if (list == nullptr || item == nullptr || separators == nullptr) return false;
  std::basic_string<C> entry, wanted(item);
  for (const C* p = list;;) {
    int consumed = readToken<C>(entry, p, trim, trim, nullptr, separators, nullptr, quotes);
    if (consumed == 0) return false;
    p += consumed;
    if (entriesEqual(entry, wanted, ignoreCase)) return true;
  }
}

// Text beyond 1,023 characters is cut, yet the result is the full length; appendItem only checks
// it for being negative.
int vformat(std::string& out, const char* format, va_list args) {
  char buffer[1024];
  int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  if (n < 0) return n;
  out = buffer;
  return n;
}

int vformat(std::wstring& out, const wchar_t* format, va_list args) {
  wchar_t buffer[1024];
  int n = std::vswprintf(buffer, 1024, format, args);
  // Unlike vsnprintf, vswprintf reports text that does not fit as a negative result. The part held
  // by the buffer is therefore kept and counted as a success.
  if (n < 0) {
    buffer[1023] = 0;
    out = buffer;
    return static_cast<int>(out.size());
  }
  out = buffer;
  return n;
}

template <class C>
int appendItem(C* list, const C* separator, int capitalise, const C* format, va_list args) {
  if (list == nullptr || format == nullptr) return kFailure;
  std::size_t length = textLength(list);
  // No separator goes before the first item or at the start of a new line.
  if (length > 0 && list[length - 1] != '\n' && separator != nullptr) {
    std::size_t s = textLength(separator);
    // The terminator is copied along, so the list stays a valid text when the format is empty or
    // fails; in both cases the separator remains.
    std::copy(separator, separator + s + 1, list + length);
    length += s;
  }
  if (*format == 0) return 0;
  std::basic_string<C> item;
  if (vformat(item, format, args) < 0) return kFailure;
  // length is still 0 only when the list was empty on entry, so just the first item gets its
  // capital.
  if (capitalise && length == 0 && !item.empty()) item[0] = upperC(item[0]);
  std::copy(item.begin(), item.end(), list + length);
  list[length + item.size()] = 0;
  return 0;
}

// Drops whole entries from the end until the text and suffix fit. "alpha,beta,gamma" with maximum
// 12 and suffix "..." has a target of 9: "alpha,beta" is still 10 long, so the result is
// "alpha...".
template <class C>
int truncateBySeparator(C* list, const C* suffix, C separator, int maximum, const C* quotes) {
  if (list == nullptr || maximum < 4) return kFailure;
  std::basic_string<C> text(list);
  // A text that already fits also returns 0x8000 and stays unchanged, so 0 means that the list was
  // shortened.
  if (text.size() <= static_cast<std::size_t>(maximum)) return kFailure;
  std::size_t s = suffix ? textLength(suffix) : 0;
  std::size_t target = static_cast<std::size_t>(maximum) > s ? static_cast<std::size_t>(maximum) - s : 0;
  bool cut = false;
  while (text.size() > target) {
    std::size_t last = text.rfind(separator);
    if (last == std::basic_string<C>::npos) break;
    std::basic_string<C> tail = text.substr(last);
    text.resize(last);
    cut = true;
    // A quoted entry is kept whole: a cut inside quotes goes back before the opening quote.
    if (quotes && *quotes) {
      std::size_t inTail = std::count(tail.begin(), tail.end(), quotes[0]);
      // An odd number of quotes in the removed tail means the cut fell inside a quoted entry. For
      // a,"b,c" the tail is ,c" and the text goes back to a alone. Only the first character of
      // quotes is considered.
      if (inTail % 2 == 1) {
        std::size_t open = text.rfind(quotes[0]);
        if (open != std::basic_string<C>::npos) {
          text.resize(open);
          std::size_t before = text.rfind(separator);
          text.resize(before == std::basic_string<C>::npos ? 0 : before);
        }
      }
    }
  }
  if (!cut && text.size() > target) {
    // No separator left: the text itself is cut so that it and the suffix fit.
    text.resize(target);
    cut = true;
  }
  if (cut && suffix) text += suffix;
  std::copy(text.begin(), text.end(), list);
  list[text.size()] = 0;
  return 0;
}

template <class C>
std::vector<std::basic_string<C>> entriesOf(const C* list, const C* separators, const C* trim) {
  std::vector<std::basic_string<C>> entries;
  std::basic_string<C> entry;
  for (const C* p = list;;) {
    int consumed = readToken<C>(entry, p, trim, trim, nullptr, separators, nullptr, nullptr);
    if (consumed == 0) break;
    p += consumed;
    entries.push_back(entry);
  }
  return entries;
}

}  // namespace
}  // namespace kn

using namespace kn;

extern "C" {

// Modes 3 to 6 use the bit and refuse one outside the mask; the other modes ignore it, so callers
// may pass 0. An unknown mode changes nothing and returns 0.
int knMath_setBitMask(uint32_t bit, unsigned char* mask, int size, int mode) {
  if (mask == nullptr || size <= 0) return kFailure;
  uint64_t bits = static_cast<uint64_t>(size) * 8;
  bool bitMode = mode >= 3 && mode <= 6;
  if (bitMode && bit >= bits) return kFailure;
  unsigned char flag = static_cast<unsigned char>(1u << (bit % 8));
  switch (mode) {
    case 1: std::fill(mask, mask + size, 0xFF); return 0;
    case 2: std::fill(mask, mask + size, 0); return 0;
    case 3: mask[bit / 8] |= flag; return 0;
    case 4: mask[bit / 8] &= static_cast<unsigned char>(~flag); return 0;
    case 5: mask[bit / 8] ^= flag; return 0;
    // Modes 6 and 8 answer with status values: 0 means yes, 0x8000 means no.
    case 6: return (mask[bit / 8] & flag) ? 0 : kFailure;
    case 7:
      for (int i = 0; i < size; ++i) mask[i] = static_cast<unsigned char>(~mask[i]);
      return 0;
    case 8: return std::any_of(mask, mask + size, [](unsigned char b) { return b != 0; }) ? 0 : kFailure;
    case 9:
      // Modes 9 and 10 return a bit index, so 0 is a valid find and -1 means that no bit is set.
      for (uint64_t b = 0; b < bits; ++b)
        if (mask[b / 8] & (1u << (b % 8))) return static_cast<int>(b);
      return -1;
    case 10:
      // b is unsigned, so it is tested before the decrement; a test for b >= 0 would never end the
      // loop.
      for (uint64_t b = bits; b-- > 0;)
        if (mask[b / 8] & (1u << (b % 8))) return static_cast<int>(b);
      return -1;
    default: return 0;
  }
}

int knString_buildBitMaskFromStringA(unsigned char* mask, const char* text, int size, int offset) {
  return buildMask(mask, text, size, offset);
}
int knString_buildBitMaskFromStringW(unsigned char* mask, const wchar_t* text, int size, int offset) {
  return buildMask(mask, text, size, offset);
}

// out must hold the whole text, which can far exceed the mask: one byte of 0x55 with offset 0
// already gives "0,2,4,6".
int knString_buildStringFromBitMaskA(char* out, const unsigned char* mask, int size, int offset) {
  if (out == nullptr || mask == nullptr) return kFailure;
  std::string text = maskText(mask, size, offset);
  std::copy(text.begin(), text.end(), out);
  out[text.size()] = 0;
  return 0;
}

int knString_buildStringFromBitMaskW(wchar_t* out, const unsigned char* mask, int size, int offset) {
  if (out == nullptr || mask == nullptr) return kFailure;
  // Unlike the A form, the text is cut at 1,024 characters, possibly inside a number; out needs
  // room for 1,025.
  std::string text = maskText(mask, size, offset).substr(0, 1024);
  std::copy(text.begin(), text.end(), out);
  out[text.size()] = 0;
  return 0;
}

int knStringFixed_listFormatNumericRangeA(char* text, int minimum, int maximum) {
  return formatNumericRange(text, minimum, maximum);
}
int knStringFixed_listFormatNumericRangeW(wchar_t* text, int minimum, int maximum) {
  return formatNumericRange(text, minimum, maximum);
}

char* knString_listGetEntryA(const char* list, const char* separators, const char* quotes, int index) {
  return listEntry(list, separators, quotes, index);
}
wchar_t* knString_listGetEntryW(const wchar_t* list, const wchar_t* separators, const wchar_t* quotes, int index) {
  return listEntry(list, separators, quotes, index);
}

int knString_listGetSize(const char* list, const char* separators, const char* quotes) {
  if (list == nullptr || separators == nullptr) return 0;
  int count = 0;
  std::string entry;
  for (const char* p = list;;) {
    int consumed = readToken<char>(entry, p, nullptr, nullptr, nullptr, separators, nullptr, quotes);
    if (consumed == 0) break;
    p += consumed;
    ++count;
  }
  return count;
}

int knString_listIsMemberExt(const char* list, const char* item, const char* separators, const char* trim,
                             const char* quotes, int ignoreCase) {
  return isMember(list, item, separators, trim, quotes, ignoreCase != 0) ? 1 : 0;
}

int knString_listIsMemberA(const char* list, const char* item, const char* separators, const char* trim,
                           int ignoreCase) {
  return isMember(list, item, separators, trim, static_cast<const char*>(nullptr), ignoreCase != 0) ? 1 : 0;
}

int knString_listIsMemberW(const wchar_t* list, const wchar_t* item, const wchar_t* separators,
                           const wchar_t* trim, int ignoreCase) {
  return isMember(list, item, separators, trim, static_cast<const wchar_t*>(nullptr), ignoreCase != 0) ? 1 : 0;
}

// Returns 1 or 0. Entries are split without regard to quotes, and a pair of lists without any
// non-empty entry does not count as the same.
int knString_listsAreSame(const char* first, const char* second, const char* separators, const char* trim,
                          int ignoreCase, int anyOrder) {
  if (first == nullptr || second == nullptr || separators == nullptr) return 0;
  auto a = entriesOf(first, separators, trim), b = entriesOf(second, separators, trim);
  if (a.empty()) return 0;
  bool fold = ignoreCase != 0;
  int compared = 0;
  // Each list is looked up in the other, so neither may hold an extra entry. Repeats do not
  // matter: "a,a,b" equals "a,b".
  if (anyOrder) {
    for (const auto& entry : a) {
      if (entry.empty()) continue;
      if (!isMember(second, entry.c_str(), separators, trim, static_cast<const char*>(nullptr), fold)) return 0;
      ++compared;
    }
    for (const auto& entry : b) {
      if (entry.empty()) continue;
      if (!isMember(first, entry.c_str(), separators, trim, static_cast<const char*>(nullptr), fold)) return 0;
      ++compared;
    }
    return compared > 0 ? 1 : 0;
  }
  std::size_t next = 0;
  for (const auto& entry : a) {
    if (entry.empty()) continue;
    if (next >= b.size() || !entriesEqual(entry, b[next], fold)) return 0;
    ++next;
    ++compared;
  }
  return compared > 0 ? 1 : 0;
}

// For callers that already hold a va_list; they must start and end it themselves, and not read it
// again after this call.
int knStringFixed_listAppendExtVA(char* list, const char* separator, int capitalise, const char* format, va_list args) {
  return appendItem(list, separator, capitalise, format, args);
}

int knStringFixed_listAppendExtA(char* list, const char* separator, int capitalise, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int rc = appendItem(list, separator, capitalise, format, args);
  va_end(args);
  return rc;
}

// Fixes the separator to ", " and capitalises the first item of an empty list.
int knStringFixed_listAppendA(char* list, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int rc = appendItem(list, ", ", 1, format, args);
  va_end(args);
  return rc;
}

int knStringFixed_listAppendExtVW(wchar_t* list, const wchar_t* separator, int capitalise, const wchar_t* format,
                                  va_list args) {
  return appendItem(list, separator, capitalise, format, args);
}

int knStringFixed_listAppendExtW(wchar_t* list, const wchar_t* separator, int capitalise, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  int rc = appendItem(list, separator, capitalise, format, args);
  va_end(args);
  return rc;
}

int knStringFixed_listAppendW(wchar_t* list, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  int rc = appendItem(list, L", ", 1, format, args);
  va_end(args);
  return rc;
}

int knStringFixed_listTruncateBySeparatorExtA(char* list, const char* suffix, char separator, int maximum,
                                              const char* quotes) {
  return truncateBySeparator(list, suffix, separator, maximum, quotes);
}
int knStringFixed_listTruncateBySeparatorExtW(wchar_t* list, const wchar_t* suffix, wchar_t separator, int maximum,
                                              const wchar_t* quotes) {
  return truncateBySeparator(list, suffix, separator, maximum, quotes);
}
// The suffix takes three characters, so the smallest accepted maximum, 4, leaves one for the text.
// Quotes get no special treatment here.
int knStringFixed_listTruncateBySeparatorA(char* list, char separator, int maximum) {
  return truncateBySeparator(list, "...", separator, maximum, static_cast<const char*>(nullptr));
}
int knStringFixed_listTruncateBySeparatorW(wchar_t* list, wchar_t separator, int maximum) {
  return truncateBySeparator(list, L"...", separator, maximum, static_cast<const wchar_t*>(nullptr));
}

}  // extern "C"
