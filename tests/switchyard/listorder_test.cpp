#include <gtest/gtest.h>

#include "switchyard/mappingpage.h"

namespace nw::switchyard {
namespace {

TEST(ListOrder, NumbersCompareNumericallyOnlyWhenBothAreNonZeroNumbers) {
  const struct {
    const wchar_t* a;
    const wchar_t* b;
    int ascending;
  } cases[] = {
      {L"10", L"9", 1}, {L"9", L"10", -1}, {L"7", L"7", -1}, {L" -3x", L"2", -1},
      {L"0", L"10", -1},  // 0 is no number: text order
      {L"10", L"abc", -1}, {L"B", L"a", -1}, {L"a", L"B", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompareMappingTexts(c.a, c.b, true), c.ascending) << c.a << " " << c.b;
    EXPECT_EQ(CompareMappingTexts(c.a, c.b, false), -c.ascending) << c.a << " " << c.b;
  }
  bool isNumber = true;
  EXPECT_EQ(ParseNumber(L"  +42abc", isNumber), 42);
  EXPECT_TRUE(isNumber);
  EXPECT_EQ(ParseNumber(L"abc", isNumber), 0);
  EXPECT_FALSE(isNumber);
}

TEST(ListOrder, ChoiceListsOfTheComboPages) {
  const auto msColors = MicroStationColors();
  ASSERT_EQ(msColors.size(), 258u);
  EXPECT_EQ(msColors.front(), CString(L"ByLevel"));
  EXPECT_EQ(msColors[256], CString(L"254"));
  EXPECT_EQ(msColors.back(), CString(L"BG"));
  const auto acColors = AutoCADColors();
  ASSERT_EQ(acColors.size(), 258u);
  EXPECT_EQ(acColors.back(), CString(L"255"));
  EXPECT_EQ(MicroStationWeights().size(), 34u);
  const auto acWeights = AutoCADWeights();
  ASSERT_EQ(acWeights.size(), 27u);
  EXPECT_EQ(acWeights[2], CString(L"0"));
  EXPECT_EQ(acWeights[25], CString(L"211"));
  EXPECT_EQ(acWeights.back(), CString(L"Default"));
}

TEST(ListOrder, ChangesCountOnEveryPage) {
  int flags = 0;
  CBasePage page(PageSpecs()[0], &flags);
  page.SetValue(L"a", L"1");
  EXPECT_EQ(flags, 1);
  flags = 0;
  page.SetValue(L"a", L"1");
  EXPECT_EQ(flags, 0);  // same value
  page.SetValue(L"a", L"2");
  EXPECT_EQ(flags, 1);
  flags = 0;
  page.RemoveValue(L"absent");
  EXPECT_EQ(flags, 0);
  page.RemoveValue(L"a");
  EXPECT_EQ(flags, 1);
}

}  // namespace
}  // namespace nw::switchyard
