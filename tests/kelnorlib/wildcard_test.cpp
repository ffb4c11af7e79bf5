// Wildcard matching: the documented cases as one table per matcher, and pathological patterns.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "kelnorlib/knwildcard.h"

namespace {

// Runs four wildcard matchers over one table of patterns and texts, then checks the helpers for
// lengths and replacement and the time taken by costly patterns. The enum gives three matchers one
// bit apiece, with kAll as 1 + 2 + 4, so a single row can record where they disagree. The wide
// matcher has no bit: it must agree with kExt on ASCII rows.
enum Matchers { kPlain = 1, kExt = 2, kPlus = 4, kAll = 7 };

struct Case {
  const char* pattern;
  const char* text;
  // Decides how much of the pattern is special. At 3 a set may hold alternatives split by commas,
  // at 2 "[abc,def]x" no longer takes "defx", at 1 brackets are plain text, at 0 the texts must be
  // equal, and at -1 the pattern "abc" accepts the empty text but not "abc".
  int level;
  // Has no effect at level 0, where "abc" rejects "ABC" although this is 0.
  int caseSensitive;
  int matchesIn;  // the matchers (bit set) that accept the text
};

// A '?' takes a letter or digit, not '-', '_', a space or 0xE9. A '|' takes one character or none,
// so "a||c" accepts "abbc" but not "abbbc". Range ends may come in either order. In the byte
// matchers they compare as signed values: 0xE9 is -23 and 0xFF is -1, so "[a-\xE9]" spans -23 up
// to the letter a, which takes in 0xFF and leaves out b.
const Case kCases[] = {
    {"abc", "ABC", 3, 0, kAll},
    {"abc", "ABC", 3, 1, 0},
    {"a?c", "a5c", 3, 0, kAll},
    {"a?c", "a-c", 3, 0, 0},
    {"a?", "a_", 3, 0, 0},
    {"a?", "a ", 3, 0, 0},
    {"a?", "a\xE9", 3, 0, 0},
    {"*b", "ab", 3, 0, kAll},
    {"*b", "abc", 3, 0, 0},
    {"a*c*e", "abcde", 3, 0, kAll},
    {"*", "", 3, 0, kAll},
    {"a*", "", 3, 0, 0},
    {"[c-a]x", "bx", 3, 0, kAll},
    {"[a-c]x", "Bx", 3, 0, kAll},
    {"[a-c]x", "Bx", 3, 1, 0},
    {"[-a]x", "-x", 3, 0, kAll},
    {"[a-]x", "-x", 3, 0, kAll},
    {"[^abc]x", "dx", 3, 0, kAll},
    {"[^abc]x", "ax", 3, 0, 0},
    {"[^a]b[cd]", "xbc", 3, 0, 0},
    {"[^a]b[cd]", "xbe", 3, 0, kAll},
    {"[abc,def]x", "defx", 3, 0, kAll},
    {"[abc,def]x", "abcx", 3, 0, kAll},
    {"[abc,def]x", "abx", 3, 0, 0},
    {"[abc,def]x", "defx", 2, 0, 0},
    {"layer[0-9,10]", "layer10", 3, 0, kAll},
    {"layer[0-9,10]", "layer1", 3, 0, 0},
    {"[a,]", ",", 3, 0, 0},
    {"[,a]", ",", 3, 0, kAll},
    {"a|c", "ac", 3, 0, kAll},
    {"a|c", "abc", 3, 0, kAll},
    {"a|c", "abbc", 3, 0, 0},
    {"a||c", "abbc", 3, 0, kAll},
    {"a||c", "abbbc", 3, 0, 0},
    {"a|", "a", 3, 0, kAll},
    {"a|", "ab", 3, 0, kAll},
    {"a|", "abc", 3, 0, 0},
    {"|a", "ba", 3, 0, kAll},
    {"[ab*,cd]", "abzz", 3, 0, kAll},
    {"[ab*,cd]x", "abzzx", 3, 0, 0},
    {"[^ab*,cd]", "qxyz", 3, 0, kAll},
    {"abc[^x]", "abc", 3, 0, kAll},
    {"[abc", "abc", 3, 0, kAll},
    {"[", "x", 3, 0, kAll},
    {"[]x", "x", 3, 0, 0},
    {"[]x", "ax", 3, 0, 0},
    {"[^]x", "ax", 3, 0, kAll},
    {"[a*]b", "xb", 3, 0, kPlus},
    {"[^a*]b", "xb", 3, 0, kPlain | kExt},
    {"[[A-Z],[0-9]]x", "Qx", 3, 0, kPlus},
    {"[[A-Z],[0-9]]x", "5x", 3, 0, kPlus},
    {"[a-\xE9]", "\xFF", 3, 0, kAll},
    {"[a-\xE9]", "b", 3, 0, 0},
    {"abc", "abc", 0, 0, kAll},
    {"abc", "ABC", 0, 0, 0},
    {"[a]", "[a]", 1, 0, kAll},
    {"[a]", "a", 1, 0, 0},
    {"abc", "", -1, 0, kAll},
    {"abc", "abc", -1, 0, 0},
};

TEST(Wildcards, DocumentedCasesForEveryMatcher) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string("pattern «") + c.pattern + "» text «" + c.text + "» level " + std::to_string(c.level) +
                 " case " + std::to_string(c.caseSensitive));
    // The masked bit can be 1, 2 or 4, while the matchers return 1 or 0, hence the conversion.
    EXPECT_EQ(knString_matchWithWildcards(c.pattern, c.text, c.level, c.caseSensitive), (c.matchesIn & kPlain) ? 1 : 0)
        << "plain";
    EXPECT_EQ(knString_matchWithWildcardsExtA(c.pattern, c.text, c.level, c.caseSensitive), (c.matchesIn & kExt) ? 1 : 0)
        << "ext";
    EXPECT_EQ(knString_matchWithWildcardsPlus(c.pattern, c.text, c.level, c.caseSensitive), (c.matchesIn & kPlus) ? 1 : 0)
        << "plus";
    // The wide matcher agrees on ASCII (its range ends compare unsigned, so bytes differ).
    std::string both = std::string(c.pattern) + c.text;
    // Without the cast a signed char from 0x80 up would be negative and pass as ASCII.
    bool ascii = std::all_of(both.begin(), both.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
    {
      // Widening copies character values without decoding them, which is right for ASCII alone.
      std::wstring wp(c.pattern, c.pattern + std::char_traits<char>::length(c.pattern));
      std::wstring wt(c.text, c.text + std::char_traits<char>::length(c.text));
      if (ascii) {
        EXPECT_EQ(knString_matchWithWildcardsExtW(wp.c_str(), wt.c_str(), c.level, c.caseSensitive),
                  (c.matchesIn & kExt) ? 1 : 0)
            << "wide";
      }
    }
  }
  // A null pattern or text counts as no match.
  EXPECT_EQ(knString_matchWithWildcards(nullptr, "a", 3, 0), 0);
  EXPECT_EQ(knString_matchWithWildcardsPlus("a", nullptr, 3, 0), 0);
}

TEST(Wildcards, SubStringLengths) {
  struct {
    const char* text;
    int offset;
    int length;
    int offsetAfter;
  } cases[] = {{"abc", 0, 3, 0}, {"A-Z", 0, 1, 0}, {"[A-Z]", 0, 1, 0}, {"ab[cd]e", 0, 5, 0},
               {"10-20", 0, 3, 0}, {"a]b", 0, 1, 0}, {"x^abc", 1, 3, 2}};
  for (auto& c : cases) {
    // The offset goes in and out: in "x^abc" the call steps over the '^' from 1 to 2 and measures
    // "abc".
    int offset = c.offset;
    // A range counts as one character, so "10-20" is 1, 0-2 and 0, making 3. Brackets around a set
    // add nothing, and a lone ']' ends the count.
    EXPECT_EQ(knString_matchWithWildcardsSubStringLen(c.text, &offset), c.length) << c.text;
    EXPECT_EQ(offset, c.offsetAfter) << c.text;
  }
}

TEST(Wildcards, LevelOneReplacement) {
  char out[512];
  // The text taken by the star, "plan", is carried over to the star of the new pattern.
  EXPECT_EQ(knString_replaceWithWildcards("plan.dwg", out, "*.dwg", "*_old.dwg", 1), 0);
  EXPECT_STREQ(out, "plan_old.dwg");
  EXPECT_EQ(knString_replaceWithWildcards("plan.dxf", out, "*.dwg", "*_old.dwg", 1), 0x8000);
  // A failed match empties the buffer, so the earlier "plan_old.dwg" cannot pass for a result.
  EXPECT_STREQ(out, "");
  EXPECT_EQ(knString_charIsWildCard('*', 1), 1);
  EXPECT_EQ(knString_charIsWildCard('*', 2), 0);
}

TEST(Wildcards, PathologicalPatternsFinishFast) {
  std::string text(200, 'a');
  std::string stars;
  // The text has no b, so a matcher that backtracks would try the ways to split 200 letters among
  // 30 stars before failing.
  for (int i = 0; i < 30; ++i) stars += "a*";
  stars += "b";
  // Taking one character or none at 60 bars gives 2^60 paths to a matcher that remembers nothing.
  std::string bars(60, '|');
  bars += "b";
  std::string sets = "[a*,aa*,aaa*]";
  // Six doublings make 64 sets in a row.
  for (int i = 0; i < 6; ++i) sets += sets;
  // One nested call per star would go 100000 deep and could exhaust the stack.
  std::string deep(100000, '*');
  deep += "b";
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(knString_matchWithWildcards(stars.c_str(), text.c_str(), 3, 0), 0);
  EXPECT_EQ(knString_matchWithWildcardsExtA(stars.c_str(), text.c_str(), 3, 0), 0);
  EXPECT_EQ(knString_matchWithWildcardsPlus(bars.c_str(), text.c_str(), 3, 0), 0);
  EXPECT_EQ(knString_matchWithWildcardsExtA(sets.c_str(), (text + "b").c_str(), 3, 0), 0);
  EXPECT_EQ(knString_matchWithWildcards(deep.c_str(), text.c_str(), 3, 0), 0);
  // A matching case shows that speed is not bought by giving up early.
  EXPECT_EQ(knString_matchWithWildcards((stars + "*").c_str(), (text + "b").c_str(), 3, 0), 1);
  // The limit covers the six calls together; the steady clock ignores changes to the system time.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

}  // namespace
