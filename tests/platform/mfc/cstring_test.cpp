/*
 * Pins down the string class: printf-style formatting, slicing, searching, editing, case mapping,
 * raw buffers and conversions between wide and 8-bit text. Most checks compare a result with a
 * literal, while the caseless comparison is also checked against a second route that folds both
 * texts first. Out-of-range counts and positions are clamped or answered with -1 in slicing,
 * searching and editing, but element access throws. Several tests carry one string through
 * successive edits, so the order of their lines matters.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "platform/mfc/afxstr.h"
#include "platform/mfc/strcase.h"
#include "platform/win/casefold.h"

namespace {

// Forwards the arguments with their own types, so string objects such as CString and std::wstring
// reach Format directly.
template <class... Args>
std::wstring fmt(const wchar_t* format, const Args&... args) {
  CString s;
  s.Format(format, args...);
  return s.str();
}

TEST(CStringFormat, PrintfConversionsAsOnWindows) {
  const CString wide(L"w\u00e9");
  // The sign counts towards the width: -42 in %05d gives -0042, five characters in all.
  EXPECT_EQ(fmt(L"%d|%5d|%-5d|%05d|%+d|% d", 42, 42, 42, -42, 7, 7), L"42|   42|42   |-0042|+7| 7");
  EXPECT_EQ(fmt(L"%u %x %X %#x %o %lu", -1, 255, 255, 255, 8, 4294967295u), L"4294967295 ff FF 0xff 10 4294967295");
  EXPECT_EQ(fmt(L"%I64d %lld %I64u %zu", -5000000000LL, 5000000000LL, 18446744073709551615ULL, std::size_t{3}),
            L"-5000000000 5000000000 18446744073709551615 3");
  // The h and hh sizes keep only the low bits: 70000 - 65536 = 4464, -1 becomes 65535 in 16 bits,
  // and 511 becomes ff in 8.
  EXPECT_EQ(fmt(L"%hd %hu %hhx", 70000, -1, 511), L"4464 65535 ff");
  EXPECT_EQ(fmt(L"%f|%.2f|%8.3f|%-8.1f|%e|%g|%g|%G", 1.5, 2.345, 3.14159, 2.0, 12345.678, 0.0001, 1e20, 1e-10),
            L"1.500000|2.35|   3.142|2.0     |1.234568e+04|0.0001|1e+20|1E-10");
  // Exact halves round to the even neighbour, so 0.5 gives 0 and 1.5 gives 2. A negative value
  // that rounds to zero keeps its minus sign.
  EXPECT_EQ(fmt(L"%.0f %.0f %+.1f %f", 0.5, 1.5, -0.04, -0.0), L"0 2 -0.0 -0.000000");
  // In a wide format %s takes wide text and %S takes narrow. For %6.2s the precision first cuts
  // "abc" to "ab", then the width pads it to six.
  EXPECT_EQ(fmt(L"%s|%S|%s|%-6s|%6.2s|%ls", wide, "ab", std::wstring(L"x"), L"ab", L"abc", L"l"), L"w\u00e9|ab|x|ab    |    ab|l");
  EXPECT_EQ(fmt(L"%c%C%c %%", L'A', 'b', 0x263A), L"Ab\u263a %");
  // Each * takes an argument ahead of the value: 4 is the width for 1, 3 the width for 2, and 1
  // the precision for 9.96, which rounds up to 10.0.
  EXPECT_EQ(fmt(L"%*d|%-*d|%.*f", 4, 1, 3, 2, 1, 9.96), L"   1|2  |10.0");
  EXPECT_EQ(fmt(L"%s", static_cast<const wchar_t*>(nullptr)), L"(null)");
  EXPECT_EQ(fmt(L"%p", reinterpret_cast<void*>(0x1234)), L"0000000000001234");
  EXPECT_EQ(fmt(L"%d %d", 1), L"1 ");  // a missing argument produces nothing
  // %n prints nothing, while the unknown %y and the lone % at the end come out as they stand.
  EXPECT_EQ(fmt(L"%n%y%", 1), L"%y%");
}

TEST(CStringFormat, NarrowStringsFormatAsUtf8) {
  CStringA a;
  // %s accepts a narrow and a wide argument in the same format, and the wide one is converted to
  // UTF-8.
  a.Format("%s=%d %s", "k", 5, L"\u00e9");
  EXPECT_EQ(a.str(), "k=5 \xc3\xa9");
  a.AppendFormat("/%03u", 7u);
  EXPECT_EQ(a.str(), "k=5 \xc3\xa9/007");
}

TEST(CString, PiecesClampLikeTheOriginal) {
  const CString s(L"Hello World");
  EXPECT_EQ(s.Left(5), L"Hello");
  EXPECT_EQ(s.Left(-1), L"");
  EXPECT_EQ(s.Left(99), s);
  EXPECT_EQ(s.Right(5), L"World");
  EXPECT_EQ(s.Right(99), s);
  EXPECT_EQ(s.Mid(6), L"World");
  // A negative start becomes 0 and the count stays whole, so two characters come back.
  EXPECT_EQ(s.Mid(-3, 2), L"He");
  EXPECT_EQ(s.Mid(6, 99), L"World");
  EXPECT_EQ(s.Mid(99), L"");
  EXPECT_EQ(s.SpanIncluding(L"leH"), L"Hell");
  EXPECT_EQ(s.SpanExcluding(L" "), L"Hello");
  EXPECT_EQ(s.SpanExcluding(L"#"), s);
}

TEST(CString, Searching) {
  const CString s(L"a,b;c,,d");
  EXPECT_EQ(s.Find(L','), 1);
  EXPECT_EQ(s.Find(L',', 2), 5);
  EXPECT_EQ(s.Find(L"c,"), 4);
  EXPECT_EQ(s.Find(L"zz"), -1);
  EXPECT_EQ(s.Find(L',', 99), -1);
  // The text has eight characters. An empty pattern is still found at 8, the position just past
  // the last one.
  EXPECT_EQ(s.Find(L"", 8), 8);
  EXPECT_EQ(s.ReverseFind(L','), 6);
  EXPECT_EQ(s.ReverseFind(L'x'), -1);
  EXPECT_EQ(s.FindOneOf(L";d"), 3);
  EXPECT_EQ(s.FindOneOf(L""), -1);
}

TEST(CString, TokenizeSkipsEmptyTokensAndEndsWithMinusOne) {
  const CString s(L",,a,b;;c,");
  int pos = 0;
  std::vector<std::wstring> tokens;
  // The cursor alone tells when to stop, so it is tested after each call. Finding the last token
  // "c" must not yet set pos to -1, or that token would be lost; the following call does.
  for (CString t = s.Tokenize(L",;", pos); pos != -1; t = s.Tokenize(L",;", pos)) tokens.push_back(t.str());
  EXPECT_EQ(tokens, (std::vector<std::wstring>{L"a", L"b", L"c"}));
  pos = 0;
  EXPECT_EQ(CString(L",,,").Tokenize(L",", pos), L"");
  EXPECT_EQ(pos, -1);
  pos = 0;
  EXPECT_EQ(CString(L"").Tokenize(L",", pos), L"");
  EXPECT_EQ(pos, -1);
}

TEST(CString, Changes) {
  CString s(L"a-b-c");
  // The search goes on after the inserted text. Otherwise the new dashes would match again and the
  // replacement would not end.
  EXPECT_EQ(s.Replace(L"-", L"--"), 2);
  EXPECT_EQ(s, L"a--b--c");
  EXPECT_EQ(s.Replace(L"", L"x"), 0);
  EXPECT_EQ(s.Replace(L'-', L'+'), 4);
  EXPECT_EQ(s.Remove(L'+'), 4);
  EXPECT_EQ(s, L"abc");
  // Insert returns the new length. Further down, index 99 appends and -5 puts the text at the
  // front.
  EXPECT_EQ(s.Insert(1, L'X'), 4);
  EXPECT_EQ(s.Insert(99, L"yz"), 6);
  EXPECT_EQ(s.Insert(-5, L"<"), 7);
  EXPECT_EQ(s, L"<aXbcyz");
  EXPECT_EQ(s.Delete(2, 1), 6);
  EXPECT_EQ(s.Delete(4, 99), 4);
  EXPECT_EQ(s.Delete(99), 4);
  EXPECT_EQ(s, L"<abc");
  CString t(L" \t xx..\r\n");
  // Each trim works on a temporary copy, so t keeps its white space for the next check.
  EXPECT_EQ(CString(t).Trim(), L"xx..");
  EXPECT_EQ(CString(t).TrimLeft(), L"xx..\r\n");
  EXPECT_EQ(CString(t).TrimRight(), L" \t xx..");
  EXPECT_EQ(CString(L"..x..").Trim(L'.'), L"x");
  // The argument is a set of characters, not a word: "ba" at the end goes as well as "ab" at the
  // start.
  EXPECT_EQ(CString(L"ab-x-ba").Trim(L"ab"), L"-x-");
  EXPECT_EQ(CString(L"aaa").TrimRight(L'a'), L"");
}

TEST(CString, CaseUsesUnicodeSimpleMappingAndCompareUsesUtf16Order) {
  CString s(L"Stra\u00dfe \u00e9\u00c9 \u0391\u03b2 i");
  // The mapping is one character to one character, so the sharp s stays as it is instead of
  // becoming SS.
  EXPECT_EQ(CString(s).MakeUpper(), L"STRA\u00dfE \u00c9\u00c9 \u0391\u0392 I");
  EXPECT_EQ(CString(s).MakeLower(), L"stra\u00dfe \u00e9\u00e9 \u03b1\u03b2 i");
  EXPECT_EQ(CString(L"\u00c9cole").CompareNoCase(L"\u00e9COLE"), 0);
  EXPECT_LT(CString(L"abc").CompareNoCase(L"ABD"), 0);
  EXPECT_LT(CString(L"B").Compare(L"a"), 0);  // ordinal: upper case first
  EXPECT_GT(CString(L"b").Compare(L"a"), 0);
  EXPECT_LT(CString(L"ab").Compare(L"abc"), 0);
  // U+1F600 is a surrogate pair (0xD83D…) in UTF-16 and so sorts below U+FF01.
  EXPECT_LT(CString(L"\U0001F600").Compare(L"\uFF01"), 0);
  EXPECT_LT(CString(L"\U0001F600"), CString(L"\uFF01"));
  // Comparing without case orders as the folded texts would: case pairs outside ASCII (the
  // Kelvin sign folds to k), folded characters that differ, surrogate order, prefixes.
  const std::pair<const wchar_t*, const wchar_t*> noCasePairs[] = {
      {L"K", L"\u212a"},       {L"\u212a", L"l"},     {L"STRASSE", L"stra\u00dfe"}, {L"\u03a3", L"\u03c2"},
      {L"\U0001F600", L"\uff01"}, {L"abc", L"ABCD"}, {L"[", L"a"},                 {L"_", L"B"},
      {L"\u0130", L"i"},       {L"", L""}};
  for (const auto& [a, b] : noCasePairs) {
    // Only the signs are compared, as the size of a result carries no meaning. The "[" and "a"
    // pair shows the folding direction: 0x5B sorts below a (0x61) but would sort above A (0x41).
    const int folded = nw::mfc::compareOrdinal(nw::foldCase(a), nw::foldCase(b));
    const int noCase = CString(a).CompareNoCase(b);
    EXPECT_EQ((noCase > 0) - (noCase < 0), (folded > 0) - (folded < 0)) << CStringA(CString(a)).str();
    EXPECT_EQ(nw::equalsNoCase(a, b), folded == 0);
  }
  EXPECT_EQ(CString(L"\u212a").CompareNoCase(L"k"), 0);
  CStringA a("MiXed");
  EXPECT_EQ(a.MakeUpper().str(), "MIXED");
  EXPECT_EQ(CStringA("abc").CompareNoCase("ABC"), 0);
}

TEST(CString, ElementsAndBuffers) {
  CString s(L"abc");
  EXPECT_EQ(s.GetAt(1), L'b');
  EXPECT_EQ(s[std::size_t{2}], L'c');
  s.SetAt(0, L'X');
  EXPECT_EQ(s, L"Xbc");
  EXPECT_THROW(s.GetAt(3), std::out_of_range);
  EXPECT_THROW(s.SetAt(-1, L'a'), std::out_of_range);
  // Writing through the pointer does not update the string's length. ReleaseBuffer without a count
  // takes it from the terminator, so it must come before s is used again.
  wchar_t* buffer = s.GetBuffer(10);
  wcscpy(buffer, L"hello");
  s.ReleaseBuffer();
  EXPECT_EQ(s, L"hello");
  EXPECT_EQ(s.GetLength(), 5);
  // Cuts "hello" to "hel", and the write at index 2 then makes it "he!".
  buffer = s.GetBufferSetLength(3);
  buffer[2] = L'!';
  s.ReleaseBuffer(3);
  EXPECT_EQ(s, L"he!");
  // The buffer still holds the old text, so releasing it with a length of 2 leaves "he".
  s.GetBuffer(8);
  s.ReleaseBuffer(2);
  EXPECT_EQ(s, L"he");
}

TEST(CString, ConversionsAndOperators) {
  const std::wstring w = L"x\u20ac";
  CString s = w;
  EXPECT_EQ(s.str(), w);
  EXPECT_EQ(std::wstring(s), w);
  // The view refers to the characters of s, so s must stay alive and unchanged while v is used.
  const std::wstring_view v = s;
  EXPECT_EQ(v, w);
  EXPECT_EQ(CString(L'-', 3), L"---");
  EXPECT_TRUE(CString(static_cast<const wchar_t*>(nullptr)).IsEmpty());
  // 8-bit texts are "ANSI": UTF-8, with Windows-1252 for invalid bytes.
  EXPECT_EQ(CString("caf\xc3\xa9"), L"caf\u00e9");
  EXPECT_EQ(CString("caf\xe9"), L"caf\u00e9");
  EXPECT_EQ(CStringA(CString(L"\u20ac")).str(), "\xe2\x82\xac");
  CString t = L"a";
  t += L'b';
  t += CString(L"c");
  t += L"d";
  // operator+ builds a new string: t is still "abcd" for the checks that follow.
  EXPECT_EQ(t + L"e" + L'f', L"abcdef");
  EXPECT_EQ(L"<" + t, L"<abcd");
  EXPECT_TRUE(t == L"abcd");
  EXPECT_TRUE(L"abcd" == t);
  EXPECT_TRUE(t != CString(L"abc"));
  EXPECT_TRUE(CString(L"abc") < t);
  t.Empty();
  EXPECT_TRUE(t.IsEmpty());
}

}  // namespace
