// The standard records' comparisons and value texts.
#include <gtest/gtest.h>

#include "qvslib/src/ftm/layerrecord.h"
#include "qvslib/src/ftm/linetyperecord.h"
#include "qvslib/src/ftm/textstyleinfo.h"

namespace {

TEST(StyleRecords, LayerExportQuotesDescriptionsAndComparesExactly) {
  // The description holds double quotes and a comma. In the export each inner double quote becomes
  // two apostrophes and the whole text is put in double quotes, so 6" is written as 6''.
  LayerRecord record;
  record.Layer = L"Walls";
  record.Description = L"6\" wall, \"new\"";
  record.Lineweight = -3;
  record.Custom_Linetype_Scale = 0.5;
  const std::vector<CString> strings = record.ToStrings();
  // The fixed indexes below depend on the column order, and the assertion makes sure the list is
  // long enough for them.
  ASSERT_EQ(strings.size(), LayerRecord::ImportColumns().size());
  EXPECT_EQ(strings[2], L"\"6'' wall, ''new''\"");
  EXPECT_EQ(strings[5], L"-3");
  EXPECT_EQ(strings[12], L"0.500000");
  LayerRecord other = record;
  EXPECT_TRUE(record.IsEqual(other));
  // A change of case alone makes layers differ, unlike the linetypes and text styles below.
  other.Layer = L"WALLS";
  EXPECT_TRUE(record.Differs(other));
}

TEST(StyleRecords, LinetypeCompareIgnoresCaseAndNamesTheFirstDifference) {
  // The third case differs in both definition and description and reports the definition, so that
  // is compared first. The first case differs only in case, which leaves the difference empty.
  const struct {
    LinetypeRecord other;
    const wchar_t* difference;
  } cases[] = {
      {{L"dashed", L"2,0.50000,-0.25000,0", L"DASHED __"}, L""},
      {{L"Hidden", L"2,0.50000,-0.25000,0", L"Dashed __"}, L"Different name."},
      {{L"DASHED", L"0,0", L"x"}, L"Different definition."},
      {{L"DASHED", L"2,0.50000,-0.25000,0", L"other"}, L"Different description."},
  };
  for (const auto& c : cases) {
    LinetypeRecord record(L"Dashed", L"2,0.50000,-0.25000,0", L"Dashed __");
    EXPECT_EQ(record.Compare(c.other), CString(c.difference).IsEmpty());
    // The difference is filled in by Compare and therefore read after it.
    EXPECT_EQ(record.difference, c.difference);
  }
}

TEST(StyleRecords, TextStylesCompareRealsAtFourDecimals) {
  const struct {
    // At four decimals 2.50004 becomes 2.5000 and equals 2.5, while 2.50005 counts as 2.5001 and
    // does not. The third pair differs only by the noise of a double and rounds to 15.0000 on both
    // sides.
    double a, b;
    bool equal;
  } cases[] = {{2.50004, 2.5, true}, {2.50005, 2.5, false}, {15.0, 14.999999999999998, true}};
  for (const auto& c : cases) {
    AcadTextStyleInfo one, two;
    one.NAME = L"Notes";
    two.NAME = L"NOTES";
    one.FONTFILE = L"txt";
    two.FONTFILE = L"TXT";
    one.TEXTHEIGHT = c.a;
    two.TEXTHEIGHT = c.b;
    EXPECT_EQ(one.IsEqual(two), c.equal) << c.a;
  }
  // An untouched record has its flags written as words, and the real at index 14 starts at 1, not
  // 0.
  AcadTextStyleInfo plain;
  const std::vector<CString> strings = plain.ToStrings();
  EXPECT_EQ(strings[1], L"False");
  EXPECT_EQ(strings[14], L"1.000000");
}

}  // namespace
