/*
 * Checks the helpers that split, join, search, sort and copy lists of texts and maps. Functions
 * that fill a list or map passed in by the caller replace what it held, which the tests show by
 * putting an old entry in first. The sorting functions do not share one order: vectors are sorted
 * without regard to case, while string lists go by character code.
 */
#include "qvslib/src/base/textlists.h"

#include <gtest/gtest.h>

#include "autocad/common/statustext.h"

namespace {

using Texts = std::vector<CString>;

Texts texts(std::initializer_list<const wchar_t*> items) { return Texts(items.begin(), items.end()); }

TEST(TextLists, SplitAtSeparatorAndSplitString) {
  // Holds the expected results of both functions for one input. They differ only where the
  // separator does not occur.
  struct Case {
    const wchar_t* text;
    const wchar_t* separator;
    int result;
    Texts pieces;
    int stringResult;
    Texts stringPieces;
  };
  // The result counts the separators found, one less than the pieces. Without a separator,
  // SplitAtSeparator gives 0 and no pieces, while SplitString gives 1 and the whole text, even an
  // empty one. Matches do not overlap: "aaa" split at "aa" gives "" and "a".
  const Case cases[] = {
      {L"a,b", L",", 1, texts({L"a", L"b"}), 1, texts({L"a", L"b"})},
      {L"a,,b", L",", 2, texts({L"a", L"", L"b"}), 2, texts({L"a", L"", L"b"})},
      {L",a", L",", 1, texts({L"", L"a"}), 1, texts({L"", L"a"})},
      {L"a,", L",", 1, texts({L"a", L""}), 1, texts({L"a", L""})},
      {L"abc", L",", 0, {}, 1, texts({L"abc"})},
      {L"", L",", 0, {}, 1, texts({L""})},
      {L"a::b::::c", L"::", 3, texts({L"a", L"b", L"", L"c"}), 3, texts({L"a", L"b", L"", L"c"})},
      {L"aaa", L"aa", 1, texts({L"", L"a"}), 1, texts({L"", L"a"})},
  };
  for (const auto& c : cases) {
    // The old entry must be gone after the call, also when nothing is split.
    Texts pieces = texts({L"stale"});
    EXPECT_EQ(SplitAtSeparator(c.text, c.separator, pieces), c.result) << c.text;
    EXPECT_EQ(pieces, c.pieces) << c.text;
    EXPECT_EQ(SplitString(c.text, c.separator, pieces), c.stringResult) << c.text;
    EXPECT_EQ(pieces, c.stringPieces) << c.text;
  }
}

TEST(TextLists, SmallTextFunctions) {
  EXPECT_EQ(JoinWithCommas(texts({L"a"})), L"a");
  EXPECT_EQ(JoinWithCommas(texts({L"a", L"", L"b"})), L"a,,b");
  EXPECT_EQ(JoinWithCommas({}), L"");
  EXPECT_EQ(CountSubstring(L"a\r\nb\r\n", L"\r\n"), 2);
  // Counting goes on behind each match, so "aaaa" holds "aa" twice and not three times.
  EXPECT_EQ(CountSubstring(L"aaaa", L"aa"), 2);
  EXPECT_EQ(CountSubstring(L"aaaa", L""), 0);
  // Case is ignored for letters outside ASCII too.
  EXPECT_TRUE(ContainsNoCase(texts({L"Layer", L"\u00c4rger"}), L"\u00e4RGER"));
  EXPECT_FALSE(ContainsNoCase(texts({L"Layer"}), L"Layers"));
  EXPECT_TRUE(ContainsNumber({1.5, 2.0}, 2.0));
  // Numbers are compared exactly, without a tolerance.
  EXPECT_FALSE(ContainsNumber({1.5}, 1.5000001));
  // One pair of quotes is removed, and only if both ends have one; four quotes leave two. A lone
  // quote counts as both ends and gives an empty text.
  const std::pair<const wchar_t*, const wchar_t*> unquote[] = {
      {L"\"x\"", L"x"}, {L"\"", L""}, {L"\"x", L"\"x"}, {L"x\"", L"x\""}, {L"\"\"\"\"", L"\"\""}, {L"", L""}};
  for (const auto& [in, out] : unquote) EXPECT_EQ(Unquote(in), out) << in;
  // The prefix is removed as often as it repeats at the start.
  EXPECT_EQ(StripLeadingPrefix(L"__line", L"_"), L"line");
  EXPECT_EQ(StripLeadingPrefix(L"line_", L"_"), L"line_");
  EXPECT_EQ(StripLeadingPrefix(L"x", L""), L"x");
  EXPECT_EQ(ErrorStatusText(Acad::eInvalidInput), L"Acad::ErrorStatus 3");
}

TEST(TextLists, ListCopies) {
  CStringList list;
  for (const wchar_t* t : {L"a", L"b", L"c"}) list.AddTail(t);
  EXPECT_EQ(StringListToVector(list), texts({L"a", L"b", L"c"}));
  Texts vector = texts({L"old"});
  CopyStringListToVector(list, vector);
  EXPECT_EQ(vector, texts({L"a", L"b", L"c"}));
  CStringList copy;
  copy.AddTail(L"old");
  CopyStringList(list, copy);
  EXPECT_EQ(StringListToVector(copy), vector);
  CopyVectorToStringList(texts({L"x"}), copy);
  EXPECT_EQ(StringListToVector(copy), texts({L"x"}));
}

TEST(TextLists, Sorting) {
  Texts up = texts({L"b", L"A", L"a"});
  SortStringVector(up, true);
  EXPECT_EQ(up, texts({L"A", L"a", L"b"}));
  Texts down = texts({L"a", L"B", L"c"});
  // By character code "B" would come last here, so this order shows that case is ignored.
  SortStringVector(down, false);
  EXPECT_EQ(down, texts({L"c", L"B", L"a"}));
  Texts empty;
  SortStringVector(empty, true);
  EXPECT_TRUE(empty.empty());

  CStringList list;
  for (const wchar_t* t : {L"b", L"B", L"a", L"\u00e4", L"Z"}) list.AddTail(t);
  SortStringList(list);
  // Capitals come before small letters, and U+00E4 comes after "b".
  EXPECT_EQ(StringListToVector(list), texts({L"B", L"Z", L"a", L"b", L"\u00e4"}));

  CSortStringArray array(false);
  array.Add(L"a");
  array.Add(L"B");
  EXPECT_TRUE(array.CompareAndSwap(0));
  // The first call has already swapped the pair, so nothing is left to do.
  EXPECT_FALSE(array.CompareAndSwap(0));

  const std::map<CString, int> map = {{L"x", 2}, {L"y", 1}, {L"z", 2}};
  // Equal values keep the key order, x before z. Descending gives the exact reverse, so ties turn
  // round as well.
  EXPECT_EQ(KeysOrderedByValue(map, true), texts({L"y", L"x", L"z"}));
  EXPECT_EQ(KeysOrderedByValue(map, false), texts({L"z", L"x", L"y"}));
}

TEST(TextLists, MapCopies) {
  CMapStringToInt source;
  source.SetAt(L"a", 1);
  source.SetAt(L"b", 2);
  CMapStringToInt copy;
  copy.SetAt(L"old", 9);
  CopyStringIntMap(source, copy);
  std::map<CString, int> ordered = {{L"old", 9}};
  CopyStringIntMapToStdMap(copy, ordered);
  // The "old" entry was put into both targets, and neither copy keeps it.
  EXPECT_EQ(ordered, (std::map<CString, int>{{L"a", 1}, {L"b", 2}}));
  CMapIntToInt ints;
  ints.SetAt(5, 5);
  CopyIntMapToCMap({{1, 10}, {2, 20}}, ints);
  EXPECT_EQ(ints.GetCount(), 2);
  int value = 0;
  EXPECT_TRUE(ints.Lookup(2, value));
  EXPECT_EQ(value, 20);
  EXPECT_FALSE(ints.Lookup(5, value));
}

}  // namespace
