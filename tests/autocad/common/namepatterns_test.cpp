#include "autocad/common/namepatterns.h"

#include <gtest/gtest.h>

#include <string>

#include "autocad/common/crcaccumulator.h"
#include "kelnorlib/knmath.h"

namespace {

TEST(NamePatterns, SplitPatternList) {
  struct Case {
    const wchar_t* list;
    std::vector<CString> patterns;
  };
  const Case cases[] = {
      {L"A*,B*;C*", {L"A*", L"B*", L"C*"}},
      {L"[A,B]*,(x,y)", {L"[A,B]*", L"(x,y)"}},
      {L"", {L""}},
      {L",,A,", {L"A"}},
      {L"Walls (A-WALL*,A-W[1,2])", {L"Walls (A-WALL*,A-W[1,2])"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitNamePatternList(c.list), c.patterns) << c.list;
}

TEST(NamePatterns, MatchNamePatterns) {
  struct Case {
    const wchar_t* list;
    const wchar_t* name;
    bool innerText;
    bool matches;
  };
  const Case cases[] = {
      {L"A-*,S-*", L"S-BEAM", false, true},
      {L"A-*,S-*", L"a-wall", false, true},  // ASCII case is folded
      {L"A-*;S-*", L"M-DUCT", false, false},
      {L"", L"", false, true},
      {L"", L"A", false, false},
      {L"Walls (A-WALL*)", L"A-WALL-FULL", true, true},
      {L"Walls (A-WALL*)", L"A-WALL-FULL", false, false},
      {L"X*,regex:^A", L"X1", false, true},  // "regex:" later than the start is a wildcard pattern
      // Regular-expression lists.
      {L"regex:^A-(WALL|DOOR)$", L"A-DOOR", false, true},
      {L"regex:^A-(WALL|DOOR)$", L"a-wall", false, true},
      {L"regex:^A-(WALL|DOOR)$", L"A-DOORS", false, false},
      {L"regex:WALL", L"X-WALL-2", false, true},
      {L"regex:^L[0-9]{2,3}$", L"L123", false, true},
      {L"regex:^L[0-9]{2,3}$", L"L1", false, false},
      {L"regex:([", L"anything", false, false},  // does not compile: matches nothing
  };
  for (const Case& c : cases)
    EXPECT_EQ(AcadGfxMatchNamePatterns(c.list, c.name, c.innerText), c.matches) << c.list << " / " << c.name;
}

TEST(NamePatterns, ParseColorTriple) {
  struct Case {
    const wchar_t* text;
    bool ok;
    int index;
  };
  const Case cases[] = {
      {L"(255 0 0)", true, 1},
      {L"(0 0 255)", true, 5},
      {L"( 255 255 255 )", false, 256},  // blanks inside give empty pieces, not three numbers
      {L"(255,0,0)", false, 256},
      {L"255 0 0", false, 256},
      {L"(255 x 0)", false, 256},
      {L"(300 0 0)", false, 256},
      {L"(1 2)", false, 256},
  };
  for (const Case& c : cases) {
    int index = -7;
    EXPECT_EQ(ParseColorTriple(c.text, index), c.ok) << c.text;
    EXPECT_EQ(index, c.index) << c.text;
  }
}

TEST(CrcAccumulator, FoldsInBlocksOfAThousand) {
  CrcAccumulator check;
  check.AddBytes("123456789", 9);
  EXPECT_EQ(check.GetCrc(), 0xCBF43926u);  // the CRC-32 check value
  std::string bytes(2500, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + 3);
  CrcAccumulator crc;
  crc.AddBytes(bytes.data(), 1200);
  EXPECT_EQ(crc.filled(), 200);
  crc.AddBytes(bytes.data() + 1200, 1300);
  EXPECT_EQ(crc.filled(), 500);
  const std::uint32_t expected = knMath_calcCRC32(0, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  EXPECT_EQ(crc.GetCrc(), expected);
  EXPECT_EQ(crc.filled(), 0);
  EXPECT_EQ(crc.GetCrc(), expected);  // asking again changes nothing
}

TEST(CrcAccumulator, TextsAsUtf16LeAndLog) {
  CrcAccumulator crc;
  crc.keepLog = true;
  crc.AddTextPair(L"", L"");
  EXPECT_EQ(crc.filled(), 0);
  crc.AddCodeValue(8, L"A\u00e9");
  crc.AddTextPair(L"k", L"v");
  const unsigned char expected[] = {8, 0, 0, 0, 'A', 0, 0xe9, 0, 'k', 0, 'v', 0};
  EXPECT_EQ(crc.GetCrc(), knMath_calcCRC32(0, expected, sizeof expected));
  ASSERT_EQ(crc.log.size(), 3u);
  EXPECT_EQ(crc.log[0], (std::pair<std::int32_t, CString>(0, L":")));
  EXPECT_EQ(crc.log[1], (std::pair<std::int32_t, CString>(8, L"A\u00e9")));
  EXPECT_EQ(crc.log[2], (std::pair<std::int32_t, CString>(0, L"k:v")));
  crc.Reset();
  EXPECT_FALSE(crc.keepLog);
  EXPECT_TRUE(crc.log.empty());
  EXPECT_EQ(crc.GetCrc(), 0u);
}

}  // namespace
