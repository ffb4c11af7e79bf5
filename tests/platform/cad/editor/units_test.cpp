/*
 * Checks the conversions between numbers and their drawing-unit texts in both directions, and the
 * conversion between named units. Each table row gives a unit code and a precision along with the
 * text they must produce.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "platform/cad/acutads.h"
#include "platform/win/codepage.h"

namespace {

TEST(Units, RealsAsTextAndBack) {
  struct Case {
    double value;
    int unit, precision;
    const wchar_t* text;
  } cases[] = {
      {12.5, 2, 3, L"12.500"},       {12.5, 1, 2, L"1.25E+01"},      {13.5, 3, 2, L"1'-1.50\""},
      {13.5, 4, 4, L"1'-1 1/2\""},   {13.5, 5, 4, L"13 1/2"},        {0.75, 5, 4, L"3/4"},
      {-25.25, 4, 2, L"-2'-1 1/4\""}, {11.999, 3, 2, L"1'-0.00\""},
  };
  // Feet and inches split at 12, so 13.5 is 1'-1.50". Rounding comes before the split: 11.999 at
  // two decimals becomes 12.00 and carries over to 1'-0.00".
  for (const auto& c : cases) {
    ACHAR text[64];
    ASSERT_EQ(acdbRToS(c.value, c.unit, c.precision, text, 64), RTNORM);
    EXPECT_STREQ(text, c.text) << c.value;
    double back = 0;
    ASSERT_EQ(acdbDisToF(text, c.unit, &back), RTNORM) << nw::toUtf8(text);
    // The text is already rounded, so 11.999 comes back as 12. The tolerance has to allow for
    // that.
    EXPECT_NEAR(back, c.value, 0.01) << nw::toUtf8(text);
  }
  double value;
  // "nan" and "inf" read as numbers but are no distance, nor angle.
  for (const wchar_t* text : {L"abc", L"nan", L"inf", L"-inf"}) EXPECT_EQ(acdbDisToF(text, 2, &value), RTERROR);
  for (const wchar_t* text : {L"nan", L"inf", L"-infr", L"nang"}) EXPECT_EQ(acdbAngToF(text, 0, &value), RTERROR);
  EXPECT_EQ(acdbRToS(1, 9, 2, nullptr, 0), RTERROR);
}

TEST(Units, AnglesAndUnitConversion) {
  // Angles go in and come out in radians; this one is 45 degrees.
  const double quarter = std::numbers::pi / 4;
  struct Case {
    int unit, precision;
    const wchar_t* text;
  } cases[] = {{0, 2, L"45.00"}, {1, 4, L"45d0'0\""}, {2, 1, L"50.0g"}, {3, 3, L"0.785r"}, {4, 0, L"N 45d E"}};
  for (const auto& c : cases) {
    ACHAR text[64];
    ASSERT_EQ(acdbAngToS(quarter, c.unit, c.precision, text, 64), RTNORM);
    EXPECT_STREQ(text, c.text);
  }
  // Unit 0 is passed for all four texts, so a suffix in the text decides over the argument: 50g is
  // read as 50 grads, which is also 45 degrees.
  for (const wchar_t* text : {L"45", L"45d0'0\"", L"50g", L"0.7853981634r"}) {
    double angle = 0;
    ASSERT_EQ(acdbAngToF(text, 0, &angle), RTNORM) << nw::toUtf8(text);
    EXPECT_NEAR(angle, quarter, 1e-9) << nw::toUtf8(text);
  }
  double converted = 0;
  ASSERT_EQ(acutCvUnit(1, L"inch", L"mm", &converted), RTNORM);
  EXPECT_DOUBLE_EQ(converted, 25.4);
  ASSERT_EQ(acutCvUnit(180, L"degree", L"radian", &converted), RTNORM);
  EXPECT_DOUBLE_EQ(converted, std::numbers::pi);
  // The first failure has two known units of different kinds, the second a unit name that is not
  // known.
  EXPECT_EQ(acutCvUnit(1, L"inch", L"degree", &converted), RTERROR);
  EXPECT_EQ(acutCvUnit(1, L"parsec", L"mm", &converted), RTERROR);
}

}  // namespace
