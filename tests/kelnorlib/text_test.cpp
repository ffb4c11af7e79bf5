// Tokenizer, text primitives, heap strings and the database utilities that need no driver.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kelnorlib/kndynamic.h"
#include "kelnorlib/knmath.h"
#include "kelnorlib/knstring.h"
#include "kelnorlib/qzdbutils.h"

namespace {

// Feeds literal inputs to the text, heap and database helpers and compares both the return value
// and what lands in the output buffer. The tests share no state, so they can run alone or in
// another order. Calls that hand back heap memory take the address of the caller's pointer when
// freeing it, and the tests check that the pointer is null afterwards. Many calls report success
// as 0 and refusal as 0x8000, while the tokenizer returns how far it read.
TEST(Tokenizer, DocumentedCases) {
  struct {
    const char* text;
    const char *skip, *trim, *remove, *separators, *stops, *quotes;
    // Zero sets no limit; 3 ends the token "abc" inside "abcdef", and 3 is also the consumed
    // count.
    int limit;
    const char* token;
    // A separator counts as consumed, a stop does not: "alpha, beta" gives 5 + 1 = 6, "b\r\nc"
    // gives 1. Adding the count to the text yields the next row's input, as in rows one to three.
    int consumed;
  } cases[] = {
      {"alpha, beta", " ", " ", nullptr, ",", nullptr, nullptr, 0, "alpha", 6},
      {" beta", " ", " ", nullptr, ",", nullptr, nullptr, 0, "beta", 5},
      {"", " ", " ", nullptr, ",", nullptr, nullptr, 0, "", 0},
      {"a;b\r\nc", nullptr, nullptr, nullptr, ";", "\r\n", nullptr, 0, "a", 2},
      {"b\r\nc", nullptr, nullptr, nullptr, ";", "\r\n", nullptr, 0, "b", 1},
      {"\r\nc", nullptr, nullptr, nullptr, ";", "\r\n", nullptr, 0, "", 0},
      {",x", nullptr, nullptr, nullptr, ",", nullptr, nullptr, 0, "", 1},
      {"1 2,3", nullptr, nullptr, " ", ",", nullptr, nullptr, 0, "12", 4},
      {"\"a,b\",c", nullptr, nullptr, nullptr, ",", nullptr, "\"", 0, "a,b", 6},
      {"abcdef", nullptr, nullptr, nullptr, ",", nullptr, nullptr, 3, "abc", 3},
      {"[Layer1]", "[", "]", nullptr, ",", nullptr, nullptr, 0, "Layer1", 8},
  };
  for (auto& c : cases) {
    // The old content shows that an empty token is really written as an empty string.
    char out[64] = "junk";
    EXPECT_EQ(knString_getTokenSizedExtA(out, c.text, c.skip, c.trim, c.remove, c.separators, c.stops, c.quotes, c.limit),
              c.consumed)
        << c.text;
    EXPECT_STREQ(out, c.token) << c.text;
  }
  // Without an output buffer the call still measures: "key" and its colon make 4.
  EXPECT_EQ(knString_getTokenA(nullptr, "key:value", nullptr, nullptr, nullptr, ":", nullptr), 4);
  wchar_t wide[16];
  EXPECT_EQ(knString_getTokenW(wide, L"Ω;x", nullptr, nullptr, nullptr, L";", nullptr), 2);
  EXPECT_EQ(std::wstring(wide), L"Ω");
}

TEST(TextPrimitives, DocumentedCases) {
  // The limit of 14 is the length of "DraftByRanges=", so the trailing "1" is not compared.
  EXPECT_EQ(knString_cmpNoCaseNW(L"draftbyranges=1", L"DraftByRanges=", 14), 0);
  // Letters compare in upper case: 'A' (0x41) lies below '_' (0x5F), whereas 'a' (0x61) would lie
  // above it.
  EXPECT_LT(knString_cmpNoCaseA("a", "_"), 0);
  // A null text equals only a null text.
  EXPECT_NE(knString_cmpNoCaseA(nullptr, "x"), 0);
  EXPECT_EQ(knString_cmpNoCaseA(nullptr, nullptr), 0);
  const wchar_t* map = L"Map Version 8.2";
  EXPECT_EQ(knString_strNoCaseW(map, L"version "), map + 4);
  char dest[16] = "keep";
  // A count of zero leaves the buffer untouched, without even writing a terminator.
  EXPECT_EQ(knString_copyNA(dest, "abc", 0), 0);
  EXPECT_STREQ(dest, "keep");
  char out[32];
  // The length of 5 includes the mark: two letters and "...", or four letters and "~".
  EXPECT_EQ(knString_truncate(out, "abcdefgh", nullptr, 5), 5);
  EXPECT_STREQ(out, "ab...");
  EXPECT_EQ(knString_truncate(out, "abcdefgh", "~", 5), 5);
  EXPECT_STREQ(out, "abcd~");
  char pad[6] = "ab";
  // The 6 bytes hold "ab", three dots and the terminator, so 3 is the number added although 10 was
  // asked.
  EXPECT_EQ(knStringCat_padWithChars(pad, '.', 10, 6), 3);
  EXPECT_STREQ(pad, "ab...");
  EXPECT_EQ(knString_symbolsToAlpha(out, "5'6\"", 0), 6);
  EXPECT_STREQ(out, "5ft6in");
  EXPECT_EQ(knString_isNumericExtA("-1.5", 1, 1, 1), 1);
  EXPECT_EQ(knString_isNumericExtA("1-5", 1, 0, 1), 0);
  // An empty part between separators counts, an empty part after the last one does not.
  EXPECT_EQ(knString_countCharsA("a,,b", ","), 3);
  EXPECT_EQ(knString_countCharsA("a,", ","), 1);
  wchar_t filtered[] = L"Ø Ω ø";
  FilterNonANSIWChar(filtered);
  EXPECT_EQ(std::wstring(filtered), L"Ø ~ ~");
  EXPECT_EQ(knString_replace(out, "aXbX", "X", "YY", 10, 1), 0);
  EXPECT_STREQ(out, "aYYbYY");
  // "aYYbX" and its terminator fill the 6 bytes; the second replacement would need 7, so that X
  // stays and the call still returns 0.
  EXPECT_EQ(knString_replace(out, "aXbX", "X", "YY", 6, 1), 0);
  EXPECT_STREQ(out, "aYYbX");
  EXPECT_EQ(knString_replace(out, "aXbX", "a", "ab", 10, 1), 0x8000);
  // Case and the outer spaces are ignored; "LV1" alone does not cover "lv12", but "LV*" does.
  EXPECT_EQ(knString_CompareLogicalNames("LV1;LV*", " lv12 ", ';', 0), 1);
  EXPECT_EQ(knString_CompareLogicalNames2("*b", "abab", 0, ';', 0), 0);
}

TEST(HeapStrings, GrowFreeAndFallBack) {
  char* text = nullptr;
  EXPECT_EQ(knStringDynamic_addA(&text, "ab"), 0);
  EXPECT_EQ(knStringDynamic_addA(&text, "cd"), 0);
  EXPECT_STREQ(text, "abcd");
  EXPECT_EQ(knStringDynamic_addV(&text, "%s", ""), 0x8000);
  EXPECT_EQ(knStringDynamic_freeA(reinterpret_cast<void**>(&text)), 0);
  EXPECT_EQ(text, nullptr);
  // The first free cleared the pointer, so a second one finds null and reports 0x8000 instead of
  // releasing the block twice.
  EXPECT_EQ(knStringDynamic_freeA(reinterpret_cast<void**>(&text)), 0x8000);
  int* list = nullptr;
  int count = 0;
  // Zero is refused as a list value and leaves the count alone, which is why three later adds give
  // 3.
  EXPECT_EQ(knMath_addIntToList(&list, 0, &count), 0x8000);
  for (int v : {5, 7, 9}) EXPECT_EQ(knMath_addIntToList(&list, v, &count), 0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(knMath_isIntInList(list, count, 7), 1);
  EXPECT_EQ(knMath_isIntInList(list, count, 8), 0);
  knMath_freeIntList(reinterpret_cast<void**>(&list));
  size_t got = 0;
  void* block = knMisc_callocBuffer(1 << 20, &got);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(got, 1u << 20);
  knMisc_freeBuffer(&block);
  // The length is passed because the data may hold zero bytes; with 3 the 'x' is included, with 2
  // it is not.
  EXPECT_EQ(knMisc_isDataNull("\0\0x", 3), 0);
  EXPECT_EQ(knMisc_isDataNull("\0\0x", 2), 1);
}

TEST(DatabaseUtilities, NamesLiteralsAndLists) {
  wchar_t name[256] = L"Road Signs (2009)";
  EXPECT_EQ(qzDBUtils_convertTableNameW(name), 0);
  EXPECT_EQ(std::wstring(name), L"Road_Signs_#2009#");
  wchar_t exact[256] = L"abcdefghijklmnopqrstuvwxyz012345";  // 32 characters stay whole
  qzDBUtils_convertTableNameW(exact);
  EXPECT_EQ(std::wcslen(exact), 32u);
  // Names that agree in their first 31 characters stay two names.
  wchar_t a[256] = L"Feature table for the northern district A";
  wchar_t b[256] = L"Feature table for the northern district B";
  qzDBUtils_convertTableNameW(a);
  qzDBUtils_convertTableNameW(b);
  // Both names have 41 characters and differ in the last, so a plain cut to 31 would make them
  // equal.
  EXPECT_EQ(std::wcslen(a), 31u);
  EXPECT_NE(std::wstring(a), std::wstring(b));
  char literal[64];
  // The quote is doubled for SQL and the line break is dropped.
  EXPECT_EQ(qzDBUtils_convertStringA(literal, "O'Brien\nSt"), 0);
  EXPECT_STREQ(literal, "O''BrienSt");
  EXPECT_EQ(qzDBWin_escapeStringA(literal, "it's"), 0);
  EXPECT_STREQ(literal, "it''s");

  char n0[] = "Name", n1[] = "Size", n2[] = "Note", v0[] = "Ma'in", v1[] = "12", v2[] = "";
  char* names[] = {n0, n1, n2};
  char* values[] = {v0, v1, v2};
  // Values of types 1 and 12 come out quoted, type 4 bare, and an empty type 12 value becomes ''.
  int16_t types[] = {1, 4, 12}, zero[3] = {};
  SQLDA row{};
  row.count = 3;
  row.names = names;
  row.values = values;
  row.types = types;
  row.reserved = row.scales = row.precisions = row.nullabilities = zero;
  char* list = qzDBUtils_getColumnValuesListA(&row);
  ASSERT_NE(list, nullptr);
  EXPECT_STREQ(list, "'Ma''in', 12, ''");  // text values quoted and escaped
  qzDBUtils_freeList(reinterpret_cast<void**>(&list));
  EXPECT_EQ(list, nullptr);
  list = qzDBUtils_getColumnNamesList(&row);
  EXPECT_STREQ(list, "Name, Size, Note");
  qzDBUtils_freeList(reinterpret_cast<void**>(&list));
  EXPECT_EQ(qzDBUtils_findSqlColumnNameA(&row, "size"), 1);
  // Two columns are now called "Size"; the result is the row's own pointer, not a copy.
  names[2] = n1;
  EXPECT_EQ(qzDBUtils_getSqlColumnDataPA(&row, "SIZE"), v2);  // the later column wins
}

}  // namespace
