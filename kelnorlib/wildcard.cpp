// Wildcard matching: one procedure behind four matchers, with remembered nested passes.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "kelnorlib/knwildcard.h"
#include "kelnorlib/libtext.h"

namespace kn {
namespace {

constexpr int kFailure = 0x8000;
constexpr int kMaxDepth = 400;
constexpr long kStepBudget = 250'000;

enum class Variant { Plain, Ext, Plus };

// A view whose positions at or past its end read as the terminator.
template <class C>
struct Text {
  const C* data;
  std::size_t size;
  C at(std::size_t i) const { return i < size ? data[i] : C(0); }
  Text from(std::size_t p) const { return p < size ? Text{data + p, size - p} : Text{data + size, 0}; }
  Text first(std::size_t n) const { return Text{data, std::min(n, size)}; }
};

template <class C>
bool matchChar(C a, C b, bool caseSensitive) {
  return caseSensitive ? a == b : upperC(a) == upperC(b);
}

// Range ends compare signed in the 8-bit forms (bytes above 0x7F sort below 0) and unsigned in
// the wide form.
template <class C>
long rangeValue(C c) {
  if constexpr (sizeof(C) == 1) return static_cast<signed char>(c);
  else return static_cast<long>(static_cast<std::make_unsigned_t<C>>(c));
}

template <class C>
std::size_t subStringLength(std::basic_string_view<C> text) {
  std::size_t count = 0;
  int depth = 1;
  for (C c : text) {
    if (c == '[') {
      ++depth;
      continue;
    }
    if (c == ']') {
      if (depth == 1) break;
      --depth;
      continue;
    }
    ++count;
  }
  std::size_t dash = text.find(C('-'));
  if (dash != std::basic_string_view<C>::npos && dash > 0 && dash + 1 < text.size() && isAsciiAlnum(text[dash - 1]) &&
      isAsciiAlnum(text[dash + 1]) && count >= 2)
    count -= 2;
  return count;
}

template <class C>
class Matcher {
 public:
  Matcher(int level, bool caseSensitive, Variant variant)
      : level_(level), caseSensitive_(caseSensitive), variant_(variant), limit_(sizeof(C) == 1 ? 255 : 511) {}

  bool run(std::basic_string_view<C> pattern, Text<C> text) { return pass(variant_, pattern, text); }

 private:
  // A nested pass: remembered by what it matches, so backtracking never repeats work.
  bool pass(Variant variant, std::basic_string_view<C> pattern, Text<C> text) {
    auto key = std::make_tuple(static_cast<int>(variant), pattern.data(), pattern.size(), text.data, text.size);
    if (++steps_ > kStepBudget) return false;
    if (auto found = memo_.find(key); found != memo_.end()) return found->second;
    if (depth_ >= kMaxDepth) return false;
    ++depth_;
    bool result = walk(variant, pattern, text);
    --depth_;
    if (!exhausted()) memo_.emplace(key, result);
    return result;
  }

  bool exhausted() const { return steps_ > kStepBudget; }

  // The pass that a nested step of this variant runs: the Plus matcher nests plain passes.
  static Variant nested(Variant variant) { return variant == Variant::Plus ? Variant::Plain : variant; }

  bool walk(Variant variant, std::basic_string_view<C> pattern, Text<C> text) {
    if (pattern.empty()) return text.at(0) == 0;
    std::size_t j = 0, p = 0;
    bool trailingStar = false, negated = false;
    while (j < pattern.size()) {
      if (++steps_ > kStepBudget) return false;
      C pc = pattern[j];
      if (level_ < 0) {
        ++j;
        continue;
      }
      if (level_ == 0) {
        if (pc != text.at(p)) return false;
        ++p, ++j;
        continue;
      }
      trailingStar = false;
      if (pc == '?') {
        if (!isAsciiAlnum(text.at(p))) return false;
        ++p, ++j;
      } else if (pc == '|' && level_ >= 3) {
        if (j + 1 == pattern.size()) return text.at(p + 1) == 0;
        if (variant != Variant::Ext) {
          std::size_t run = j;
          while (run < pattern.size() && pattern[run] == '|') ++run;
          bool beginsRun = (j == 0 || pattern[j - 1] != '|') && run - j >= 2;
          if (beginsRun && pattern.size() - run >= 2 && !starPass(nested(variant), pattern.substr(run), text, p))
            return false;
        }
        if (pass(nested(variant), pattern.substr(j + 1), text.from(p))) return true;
        ++p, ++j;
      } else if (pc == '*') {
        // A run of stars matches what one star matches.
        while (j + 1 < pattern.size() && pattern[j + 1] == '*') ++j;
        if (j + 1 == pattern.size()) return true;
        return starPass(nested(variant), pattern.substr(j + 1), text, p);
      } else if (pc == '[' && level_ >= 2) {
        std::size_t s = j + 1;
        if (s < pattern.size() && pattern[s] == '^') {
          negated = true;
          ++s;
        }
        if (s >= pattern.size()) {
          ++p;
          j = s;
          continue;
        }
        std::size_t close = closingBracket(pattern, s);
        if (close == std::basic_string_view<C>::npos) {
          // An unclosed set: the bracket is passed over and its content read as pattern.
          j = s;
          continue;
        }
        std::basic_string_view<C> content = pattern.substr(s, close - s);
        std::size_t consumed = 0;
        // A leading comma is an ordinary character; one further in makes alternatives.
        bool commaForm = level_ >= 3 && content.find(C(','), 1) != std::basic_string_view<C>::npos;
        bool ok = commaForm ? commaSet(variant, content, text, p, negated, consumed, trailingStar)
                            : singleSet(variant, content, text.at(p), negated, consumed);
        if (!ok) return false;
        p += consumed;
        j = close + 1;
      } else {
        if (!matchChar(pc, text.at(p), caseSensitive_)) return false;
        ++p, ++j;
      }
    }
    return trailingStar || text.at(p) == 0;
  }

  // "*" then rest, matched from p: some q >= p where rest matches. The answer for each start is
  // remembered with its neighbours, so every (rest, q) is tried once per call.
  bool starPass(Variant variant, std::basic_string_view<C> rest, Text<C> text, std::size_t p) {
    std::size_t first = std::min(p, text.size), q = first;
    bool result = false;
    for (; q <= text.size; ++q) {
      auto key = std::make_tuple(static_cast<int>(variant), rest.data(), rest.size(), text.data + q, text.size - q);
      if (auto found = starMemo_.find(key); found != starMemo_.end()) {
        result = found->second;
        break;
      }
      if (pass(variant, rest, text.from(q))) {
        result = true;
        break;
      }
      if (exhausted()) return false;
    }
    for (std::size_t k = first; k < q && k <= text.size; ++k)
      starMemo_.emplace(std::make_tuple(static_cast<int>(variant), rest.data(), rest.size(), text.data + k, text.size - k),
                        result);
    return result;
  }

  static std::size_t closingBracket(std::basic_string_view<C> pattern, std::size_t s) {
    int depth = 1;
    for (std::size_t i = s; i < pattern.size(); ++i) {
      if (pattern[i] == '[') ++depth;
      else if (pattern[i] == ']' && --depth == 0) return i;
    }
    return std::basic_string_view<C>::npos;
  }

  bool singleSet(Variant variant, std::basic_string_view<C> content, C tc, bool negated, std::size_t& consumed) {
    content = content.substr(0, limit_);
    bool contains = false;
    for (std::size_t i = 0; i < content.size() && !contains; ++i) {
      C c = content[i];
      if (c == '-' && i > 0 && i + 1 < content.size()) {
        long a = rangeValue(content[i - 1]), b = rangeValue(content[i + 1]), t = rangeValue(tc);
        if (!caseSensitive_) {
          a = rangeValue(upperC(content[i - 1]));
          b = rangeValue(upperC(content[i + 1]));
          t = rangeValue(upperC(tc));
        }
        contains = std::min(a, b) <= t && t <= std::max(a, b);
        ++i;
      } else if (variant == Variant::Plus && (c == '*' || c == '?' || c == '|')) {
        contains = true;
      } else {
        contains = matchChar(c, tc, caseSensitive_);
      }
    }
    consumed = 1;
    return negated ? !contains : contains;
  }

  bool commaSet(Variant variant, std::basic_string_view<C> content, Text<C> text, std::size_t p, bool negated,
                std::size_t& consumed, bool& trailingStar) {
    std::size_t left = p < text.size ? std::min(text.size - p, limit_) : 0;
    std::size_t start = 0;
    while (start <= content.size()) {
      std::size_t comma = content.find(C(','), start);
      if (comma == std::basic_string_view<C>::npos) comma = content.size();
      std::basic_string_view<C> alternative = content.substr(start, std::min(comma - start, limit_));
      start = comma + 1;
      if (alternative.empty()) continue;
      bool wild = alternative.find_first_of(std::basic_string_view<C>(wildChars_)) != std::basic_string_view<C>::npos;
      bool endsWithStar = alternative.back() == '*';
      if (!wild) {
        std::size_t m = variant == Variant::Plus ? subStringLength(alternative) : alternative.size();
        if (pass(nested(variant), alternative, text.from(p).first(m))) {
          consumed = m;
          return true;
        }
        continue;
      }
      for (std::size_t n = left; n >= 1; --n) {
        if (pass(nested(variant), alternative, text.from(p).first(n))) {
          consumed = n;
          trailingStar = endsWithStar;
          return true;
        }
        if (exhausted()) return false;
      }
      if (negated) {
        consumed = 1;
        trailingStar = endsWithStar;
        return true;
      }
    }
    if (!negated) return false;
    consumed = 1;
    return true;
  }

  static constexpr C wildChars_[3] = {C('*'), C('|'), C(0)};
  int level_;
  bool caseSensitive_;
  Variant variant_;
  std::size_t limit_;
  int depth_ = 0;
  long steps_ = 0;
  std::map<std::tuple<int, const C*, std::size_t, const C*, std::size_t>, bool> memo_;
  std::map<std::tuple<int, const C*, std::size_t, const C*, std::size_t>, bool> starMemo_;
};

template <class C>
int match(const C* pattern, const C* text, int level, int caseSensitive, Variant variant) {
  if (pattern == nullptr || text == nullptr) return 0;
  try {
    Matcher<C> matcher(level, caseSensitive != 0, variant);
    return matcher.run(std::basic_string_view<C>(pattern), Text<C>{text, textLength(text)}) ? 1 : 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

bool isWild(char c, int level) { return level == 1 && (c == '?' || c == '*'); }

// The pattern's literal prefix, its first wildcard and the literal part after it.
struct FirstWildcard {
  std::size_t prefix = 0;
  char wildcard = 0;
  std::size_t literalLength = 0;
};

bool splitFirstWildcard(std::string_view pattern, int level, FirstWildcard& parts) {
  std::size_t i = 0;
  while (i < pattern.size() && !isWild(pattern[i], level)) ++i;
  if (i == pattern.size()) return false;
  parts.prefix = i;
  parts.wildcard = pattern[i];
  std::size_t k = i + 1;
  while (k < pattern.size() && !isWild(pattern[k], level)) ++k;
  parts.literalLength = k - i - 1;
  return true;
}

const char* findWithFirstWildcard(const char* text, const char* pattern, int level) {
  if (text == nullptr || pattern == nullptr || level != 1) return nullptr;
  if (match(text, pattern, level, 1, Variant::Plain)) return text;
  FirstWildcard parts;
  std::string_view p(pattern), t(text);
  if (!splitFirstWildcard(p, level, parts)) return nullptr;
  std::string_view prefix = p.substr(0, parts.prefix);
  std::string_view literal = p.substr(parts.prefix + 1, parts.literalLength);
  for (std::size_t pos = t.find(prefix); pos != std::string_view::npos && pos <= t.size();
       pos = pos + 1 <= t.size() ? t.find(prefix, pos + 1) : std::string_view::npos) {
    std::size_t after = pos + prefix.size();
    bool qualifies = parts.wildcard == '?'
                         ? (after + 1 <= t.size() && t.substr(after + 1).substr(0, literal.size()) == literal)
                         : t.find(literal, after) != std::string_view::npos;
    if (qualifies) return text + pos;
  }
  return nullptr;
}

}  // namespace
}  // namespace kn

using namespace kn;

extern "C" {

int knString_matchWithWildcards(const char* pattern, const char* text, int level, int caseSensitive) {
  return match(pattern, text, level, caseSensitive, Variant::Plain);
}
int knString_matchWithWildcardsExtA(const char* pattern, const char* text, int level, int caseSensitive) {
  return match(pattern, text, level, caseSensitive, Variant::Ext);
}
int knString_matchWithWildcardsExtW(const wchar_t* pattern, const wchar_t* text, int level, int caseSensitive) {
  return match(pattern, text, level, caseSensitive, Variant::Ext);
}
int knString_matchWithWildcardsPlus(const char* pattern, const char* text, int level, int caseSensitive) {
  return match(pattern, text, level, caseSensitive, Variant::Plus);
}

int knString_matchChar(int a, int b, int caseSensitive) {
  return matchChar(static_cast<char>(a), static_cast<char>(b), caseSensitive != 0) ? 1 : 0;
}

int knString_charIsWildCard(int c, int level) { return isWild(static_cast<char>(c), level) ? 1 : 0; }

char* knString_findFirstWildCard(const char* text, int level) {
  if (text == nullptr) return nullptr;
  for (const char* p = text; *p; ++p)
    if (isWild(*p, level)) return const_cast<char*>(p);
  return nullptr;
}

int knString_matchWithWildcardsSubStringLen(const char* text, int* offset) {
  if (text == nullptr) return 0;
  std::size_t start = offset ? static_cast<std::size_t>(std::max(*offset, 0)) : 0;
  std::size_t length = std::strlen(text);
  if (start > length) start = length;
  if (text[start] == '^') ++start;
  if (offset) *offset = static_cast<int>(start);
  return static_cast<int>(subStringLength(std::string_view(text + start)));
}

char* knString_findSubStringWithWildcards(const char* text, const char* pattern, int level) {
  return const_cast<char*>(findWithFirstWildcard(text, pattern, level));
}

int knString_expandFirstWildcard(char* out, const char* pattern, const char* text, const char** next, int level) {
  if (out == nullptr || pattern == nullptr || text == nullptr) return kFailure;
  *out = 0;
  const char* start = findWithFirstWildcard(text, pattern, level);
  FirstWildcard parts;
  if (start == nullptr || !splitFirstWildcard(pattern, level, parts)) return kFailure;
  std::size_t rest = std::strlen(start);
  std::size_t count = 1;
  if (parts.wildcard == '*') {
    if (rest < parts.prefix + parts.literalLength) return kFailure;
    count = rest - parts.prefix - parts.literalLength;
  }
  if (parts.prefix + count > rest) return kFailure;
  std::memcpy(out, start + parts.prefix, count);
  out[count] = 0;
  if (next) *next = start + parts.prefix + count;
  return 0;
}

int knString_replaceWithWildcards(const char* text, char* out, const char* pattern, const char* templ, int level) {
  if (out) *out = 0;
  if (text == nullptr || out == nullptr || pattern == nullptr || templ == nullptr ||
      !knString_matchWithWildcards(pattern, text, level, 1))
    return kFailure;
  constexpr std::size_t kMaxOut = 511;
  if (level == 0) {
    copyCut(out, templ, kMaxOut);
    return std::strlen(templ) > kMaxOut ? kFailure : 0;
  }
  // Only "?" and "*" are defined for a template; richer levels are not rewritten.
  if (level != 1) return kFailure;
  std::string built;
  std::string currentPattern = pattern;
  const char* position = text;
  for (const char* t = templ; *t; ++t) {
    if (*t == '?' || *t == '*') {
      std::string expansion(std::strlen(position) + 1, '\0');
      const char* next = position;
      if (knString_expandFirstWildcard(expansion.data(), currentPattern.c_str(), position, &next, level) != 0) {
        copyCut(out, built, kMaxOut);
        return kFailure;
      }
      built += expansion.c_str();
      position = next;
      FirstWildcard parts;
      splitFirstWildcard(currentPattern, level, parts);
      currentPattern = currentPattern.substr(parts.prefix + 1);
    } else {
      built += *t;
    }
    if (built.size() > kMaxOut) {
      copyCut(out, built, kMaxOut);
      return kFailure;
    }
  }
  copyCut(out, built, kMaxOut);
  return 0;
}

}  // extern "C"
