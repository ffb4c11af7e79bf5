// Separator lists, bit masks, integer and decimal range lists, and number helpers.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <string>

#include "kelnorlib/knlists.h"
#include "kelnorlib/knmath.h"

namespace {

// Checks the library's text lists and number helpers against fixed inputs and expected results.
// Many calls edit the caller's buffer in place, so inputs are first copied into writable arrays.
// The editing calls return 0 on success and 0x8000 on refusal, while yes/no questions answer 1 or
// 0. The tests share no state, but variables are reused inside a test and reset where an earlier
// call has written to them.
TEST(BitMasks, ModesAndTexts) {
  unsigned char mask[2] = {0x00, 0x14};
  // 0x14 in the second byte sets bits 10 and 12. Mode 0 looks for the next set bit strictly after
  // the given one, so 9 gives 10 and 10 gives 12.
  EXPECT_EQ(knMath_setBitMask(0, mask, 2, 9), 10);
  EXPECT_EQ(knMath_setBitMask(0, mask, 2, 10), 12);
  EXPECT_EQ(knMath_setBitMask(16, mask, 2, 6), 0x8000);
  EXPECT_EQ(knMath_setBitMask(16, mask, 2, 3), 0x8000);
  EXPECT_EQ(mask[1], 0x14);
  EXPECT_EQ(knMath_setBitMask(0, nullptr, 2, 1), 0x8000);

  unsigned char bits[4];
  // The last argument is the number that bit 0 stands for. With 1, entry n lands in bit n-1, and
  // the reverse call below must use the same base to get the numbers back.
  ASSERT_EQ(knString_buildBitMaskFromStringA(bits, "1, 3-5,8", 4, 1), 0);
  EXPECT_EQ(bits[0], 0x9D);  // bits 0, 2, 3, 4, 7
  char text[64];
  ASSERT_EQ(knString_buildStringFromBitMaskA(text, bits, 4, 1), 0);
  EXPECT_STREQ(text, "1,3-5,8");
}

TEST(RangeLists, NormalisingEdgeCases) {
  // A reversed range such as 7-3 is dropped, and "-3" means from the minimum up to 3. Refused
  // limits (negative minimum, minimum equal to maximum, too large a maximum) leave the text as it
  // was.
  struct {
    const wchar_t* input;
    int minimum, maximum;
    int result;
    const wchar_t* output;
  } cases[] = {
      {L"5, 3,4, 1", 0, 257, 0, L"1,3-5"},
      {L"7,3-4,5,6", 0, 32, 0, L"3-7"},
      {L"300", 0, 257, 0, L""},
      {L"258,259", 0, 257, 0, L""},  // above the maximum though inside its last byte
      {L"5-5", 0, 32, 0, L"5"},
      {L"7-3", 0, 32, 0, L""},
      {L"-3", 0, 32, 0, L"0-3"},
      {L"1,2", -3, 32, 0x8000, L"1,2"},
      {L"1,2", 5, 5, 0x8000, L"1,2"},
      {L"1-2000000000", 0, 2000000000, 0x8000, L"1-2000000000"},  // bounded, not expanded
      {L"1-2000000000", 0, 256, 0, L"1-256"},
  };
  // The clock also covers the mask call after the loop. Code that stepped through two billion
  // numbers would overrun the two seconds.
  auto start = std::chrono::steady_clock::now();
  for (auto& c : cases) {
    wchar_t text[1024];
    wcscpy(text, c.input);
    EXPECT_EQ(knStringFixed_listFormatNumericRangeW(text, c.minimum, c.maximum), c.result) << c.input;
    EXPECT_EQ(std::wstring(text), c.output) << c.input;
  }
  unsigned char small[4];
  // Four bytes hold bits 0 to 31, so the range is cut to 1-31 and the last byte comes out full.
  EXPECT_EQ(knString_buildBitMaskFromStringA(small, "1-2000000000", 4, 0), 0);
  EXPECT_EQ(small[3], 0xFF);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(SeparatorLists, AccessBuildAndCompare) {
  EXPECT_STREQ(knString_listGetEntryA("a,,c", ",", nullptr, 2), "c");
  EXPECT_EQ(knString_listGetEntryA("a,,c", ",", nullptr, 3), nullptr);
  EXPECT_EQ(knString_listGetSize("\"x,y\",z", ",", "\""), 2);
  EXPECT_EQ(knString_listIsMemberA(" Alpha , beta", "alpha", ",", " ", 1), 1);
  EXPECT_EQ(knString_listIsMemberA(" Alpha , beta", "alpha", ",", " ", 0), 0);
  // Ignoring case does not fold Ω and ω together, although the flag is 1.
  EXPECT_EQ(knString_listIsMemberW(L"Straße, Ωmega", L"ωMEGA", L",", L" ", 1), 0);
  EXPECT_EQ(knString_listIsMemberW(L"Straße, Ωmega", L"Ωmega", L",", L" ", 0), 1);
  EXPECT_EQ(knString_listsAreSame("a,b", "b,a", ",", " ", 0, 1), 1);
  EXPECT_EQ(knString_listsAreSame("a,b", "b,a", ",", " ", 0, 0), 0);
  EXPECT_EQ(knString_listsAreSame("a,b", "a,c", ",", " ", 0, 1), 0);
  char list[64] = "";
  // The first entry of an empty list gets a capital letter. Later ones keep their case, and a
  // repeated entry is added again.
  EXPECT_EQ(knStringFixed_listAppendA(list, "%s", "layer"), 0);
  EXPECT_STREQ(list, "Layer");
  EXPECT_EQ(knStringFixed_listAppendA(list, "%s", "layer"), 0);
  EXPECT_STREQ(list, "Layer, layer");
  char cut[32] = "a,b,c,d";
  // "a,b..." would take six characters, over the limit of 5, so the cut falls back to the first
  // comma.
  EXPECT_EQ(knStringFixed_listTruncateBySeparatorA(cut, ',', 5), 0);
  EXPECT_STREQ(cut, "a...");
  char shortList[32] = "a,b";
  EXPECT_EQ(knStringFixed_listTruncateBySeparatorA(shortList, ',', 4), 0x8000);
}

TEST(NumberRanges, IntegerAndDecimalEdgeCases) {
  EXPECT_EQ(knString_isValidNumericRangeA("10 - 20", 0, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(knString_isValidNumericRangeA("20-10", 0, nullptr, nullptr, nullptr), 0);
  int low = 0, high = 0, isRange = 0;
  // The first and third hyphens are signs and the second separates the bounds, giving -5 and -2.
  EXPECT_EQ(knString_isValidNumericRangeA("-5--2", 0, &low, &high, &isRange), 1);
  EXPECT_EQ(high, -2);
  high = 99;
  EXPECT_EQ(knString_isValidNumericRangeA("-5", 1, nullptr, &high, nullptr), 1);
  EXPECT_EQ(high, -5);
  high = 99;
  // A failed test stores nothing.
  EXPECT_EQ(knString_isValidNumericRangeA("7", 0, nullptr, &high, nullptr), 0);
  EXPECT_EQ(high, 99);
  // The two variables are read as limits before they are written. With 2 and 5 the range 3-9 is
  // refused, because 9 exceeds 5; with 0 and 0 no limit applies.
  low = 2, high = 5;
  EXPECT_EQ(knString_isValidNumericRangeA("3-9", 0, &low, &high, nullptr), 0);
  low = 0, high = 0;
  EXPECT_EQ(knString_isValidNumericRangeA("3-9", 0, &low, &high, nullptr), 1);
  EXPECT_EQ(low, 3);
  EXPECT_EQ(high, 9);

  int has = 0;
  EXPECT_EQ(knStringAsList_isNumericRange("1.5, 2-3", &has), 1);
  EXPECT_EQ(has, 1);
  EXPECT_EQ(knStringAsList_isNumericRange("1a", nullptr), 0);

  low = high = 0;
  EXPECT_EQ(knStringAsList_matchStringInAlphaNumericRangeA("1-5,A*", "3", 1, " ", " ", nullptr, ",", nullptr, &low,
                                                           &high, nullptr, 0),
            1);
  EXPECT_EQ(low, 1);
  EXPECT_EQ(high, 5);
  EXPECT_EQ(knStringAsList_matchStringInAlphaNumericRangeA("1-5,A*", "ABC", 1, " ", " ", nullptr, ",", nullptr, nullptr,
                                                           nullptr, nullptr, 0),
            1);
  EXPECT_EQ(knStringAsList_matchStringInAlphaNumericRangeA("1-5,A*", "9", 1, " ", " ", nullptr, ",", nullptr, nullptr,
                                                           nullptr, nullptr, 0),
            0);

  // The result 9 is the offset just past the comma that follows 2.5. The tolerance is strict: a
  // difference of exactly 0.5 passes with 0.6 but not with 0.5.
  EXPECT_EQ(knStringAsList_findDoubleW(2.0, L"1.0, 2.5, 3", L",", 0.6), 9);
  EXPECT_EQ(knStringAsList_findDoubleW(2.0, L"1.0, 2.5, 3", L",", 0.5), -1);

  // Unlike the integer lists, a reversed range is turned round: 2-1 becomes 1.0-2.0 and absorbs
  // 1.5. Ranges that merely overlap stay separate.
  struct {
    const wchar_t* input;
    int decimals;
    const wchar_t* output;
  } decimals[] = {{L"5.5, 2-1,1.5", 5, L"1.0-2.0, 5.5"}, {L"0.50000", 3, L"0.5"}, {L"2", 3, L"2.0"},
                  {L"3-3", 3, L"3.0"},                {L"1-3, 2-5", 3, L"1.0-3.0, 2.0-5.0"},
                  {L"-2.5, -5--3", 2, L"-5.0--3.0, -2.5"}};
  for (auto& c : decimals) {
    wchar_t list[512];
    wcscpy(list, c.input);
    EXPECT_EQ(knStringFixed_listFormatDoubleRangeW(list, c.decimals), 0);
    EXPECT_EQ(std::wstring(list), c.output) << c.input;
  }
}

TEST(Numbers, ComparisonsBitsAndTexts) {
  EXPECT_EQ(knMath_compareDoubles(1.0, 1.5, 0.5), 1);
  EXPECT_EQ(knMath_compareDoubles(1.0, 1.5, 0.25), 0);
  EXPECT_EQ(knMath_compareDoubles(std::nan(""), 1.0, 10.0), 0);
  wchar_t difference[64] = L"";
  EXPECT_EQ(knMath_compareDoublesAsMasterW(10.0, 10.4, 5, nullptr, nullptr, 1e6), 1);
  // The percentage is taken from 11.0, not 10.0: 1/11 is about 9%, over the 5% allowed.
  EXPECT_EQ(knMath_compareDoublesAsMasterW(10.0, 11.0, 5, difference, nullptr, 1e6), 0);
  EXPECT_EQ(std::wstring(difference), L" 9%");
  EXPECT_EQ(knMath_compareDoublesAsMasterW(10.0, 10.2, 1, difference, nullptr, 1e6), 0);
  EXPECT_EQ(std::wstring(difference), L"1.961%");
  char narrow[64];
  EXPECT_EQ(knMath_compareDoublesAsMasterA(0.0, 2.5, 1, narrow, "mm", 1), 0);
  EXPECT_STREQ(narrow, " 2.500mm");
  // Above 2147 the scaled values no longer fit 32 bits; they still compare.
  EXPECT_EQ(knMath_compareDoublesAsMasterW(5000.0, 5000.0, 1, nullptr, nullptr, 1e6), 1);
  EXPECT_EQ(knMath_compareDoublesAsMasterW(5000.0, 6000.0, 1, nullptr, nullptr, 1e6), 0);
  EXPECT_EQ(knMath_compareDoublesAsMasterW(-3.0, -3.0, 1, nullptr, nullptr, 1e6), 1);
  // Both bit positions are inclusive and count from the lowest bit. 0xB4 shifted right by 2 is
  // 0x2D, and its low four bits are 0x0D.
  EXPECT_EQ(knMath_extractBitsFromByte(0xB4, 2, 5), 0x0D);
  EXPECT_EQ(knMath_extractBitsFromLong(0xF0F0, 4, 11), 0x0F);
  double points[] = {3, 0, 0, 1, 0, 0, 2, 0, 0};
  knMath_sortPoints(points, 3, 2);
  EXPECT_EQ(points[0], 3);
  EXPECT_EQ(points[3], 2);
  EXPECT_EQ(points[6], 1);
  char number[32] = " 1.50000 ";
  knMath_trimDoubleAsStringA(number, 0);
  EXPECT_STREQ(number, "1.5");
  char two[32] = "2.00000";
  knMath_trimDoubleAsStringA(two, 1);
  EXPECT_STREQ(two, "2.0");
  knMath_convert64BitToStringA(number, -42);
  EXPECT_STREQ(number, "42");
  char month[256];
  EXPECT_EQ(knMisc_buildTimeString(month, 3, 2021), 0);
  EXPECT_STREQ(month, "March 2021");
  EXPECT_EQ(std::strlen(knMisc_getAsciiTimeA()), 24u);
}

}  // namespace
