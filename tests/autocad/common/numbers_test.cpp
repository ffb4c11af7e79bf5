#include "qvslib/src/base/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "autocad/common/rangetexts.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbmain.h"

namespace {

TEST(Numbers, Parsing) {
  struct Case {
    const wchar_t* text;
    bool ok;
    int value;
  };
  const Case ints[] = {{L" 42 ", true, 42}, {L"+5", true, 5}, {L"-2147483648", true, INT32_MIN},
                       {L"2147483648", false, 0}, {L"1.0", false, 0}, {L"12a", false, 0}, {L"", false, 0}};
  for (const auto& c : ints) {
    int value = 99;
    EXPECT_EQ(ParseInt(c.text, &value), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  EXPECT_TRUE(ParseInt(L"7", nullptr));
  EXPECT_EQ(IntToString(-12), L"-12");
  EXPECT_TRUE(IsNumberText(L" 1.5 ", true));
  EXPECT_FALSE(IsNumberText(L"-1.5", true));
  EXPECT_TRUE(IsNumberText(L"-1.5", false));
  for (const wchar_t* text : {L"nan", L"inf", L"-inf"}) EXPECT_FALSE(IsNumberText(text, false));
  EXPECT_FALSE(IsNumberText(L"1,5", false));
  EXPECT_EQ(ParseNumberList(L"1, 2.5,abc,3"), (std::vector<double>{1, 2.5, 3}));
  EXPECT_EQ(ParseNumberList(L"7"), std::vector<double>{7});
  EXPECT_TRUE(ParseNumberList(L"").empty());
}

TEST(Numbers, RoundingAndPrecision) {
  EXPECT_DOUBLE_EQ(RoundToDecimals(0.125, 2), 0.13);
  EXPECT_DOUBLE_EQ(RoundToDecimals(-0.125, 2), -0.12);
  EXPECT_DOUBLE_EQ(RoundToDecimals(-2.5, 0), -2);
  // Cut down, never up, yet a ratio of counts at a step is that step.
  EXPECT_DOUBLE_EQ(RoundDownToDecimals(999 * 100.0 / 1000, 0), 99);
  EXPECT_DOUBLE_EQ(RoundDownToDecimals(20000 * 100.0 / 20001, 2), 99.99);
  EXPECT_DOUBLE_EQ(RoundDownToDecimals(0.29 * 100, 2), 29);
  EXPECT_DOUBLE_EQ(RoundDownToDecimals(100, 2), 100);

  double mantissa = 0;
  int exponent = 0;
  EXPECT_EQ(SplitMantissaExponent(150, 6, mantissa, exponent), 0);
  EXPECT_EQ(mantissa, 1.5);
  EXPECT_EQ(exponent, 2);
  SplitMantissaExponent(0.001, 3, mantissa, exponent);
  EXPECT_EQ(mantissa, 1.0);
  EXPECT_EQ(exponent, -3);

  struct Case {
    double a, b;
    int digits;
    bool equal;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {{1.0, 1.00001, 2, true}, {1.0, 1.001, 2, false}, {100, 1.0, 2, false},
                        {1.0, 2.0, 2, false},    {-3.5, -3.5, 0, true},  {nan, nan, 2, false},
                        {1e300, 1e300, 4, true}};
  for (const auto& c : cases) EXPECT_EQ(AreNumbersEqualAtPrecision(c.a, c.b, c.digits), c.equal) << c.a << " " << c.b;

  EXPECT_EQ(CountSignificantDecimals(1.25, 2), 2);
  EXPECT_EQ(CountSignificantDecimals(3.0, 2), 0);
  EXPECT_EQ(CountSignificantDecimals(0.1, 5), 1);
}

TEST(RangeTexts, Lineweights) {
  EXPECT_EQ(LineweightRangesToCodes(L"0.010-0.020,0.039"), L"25-50,100");
  EXPECT_EQ(LineweightRangesToCodes(L"0.000"), L"0");
  EXPECT_EQ(LineweightRangesToCodes(L"abc"), L"0");
  EXPECT_EQ(LineweightRangesToCodes(L""), L"");
  EXPECT_EQ(LineweightCodeRangesToInches(L"25-50,100"), L"0.010-0.020,0.039");
  EXPECT_EQ(LineweightCodeRangesToInches(L"9-1-2"), L"0.004");
  // Every table pair converts both ways.
  for (int code : {0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211}) {
    EXPECT_EQ(LineweightInchesToCode(LineweightCodeToInches(code)), code);
  }
  // Off the table: the nearest standard lineweight.
  EXPECT_DOUBLE_EQ(LineweightCodeToInches(51), 0.020);
  EXPECT_DOUBLE_EQ(LineweightCodeToInches(500), 0.083);
  EXPECT_DOUBLE_EQ(LineweightCodeToInches(-1), 0.000);
  EXPECT_EQ(LineweightInchesToCode(0.0195), 50);
  EXPECT_EQ(LineweightInchesToCode(1.0), 211);
}

TEST(RangeTexts, DistanceRangesInDrawingUnits) {
  AcDbDatabase database(true, true);
  acdbHostApplicationServices()->setWorkingDatabase(&database);
  struct Case {
    int linearUnits;
    const wchar_t* ranges;
    const wchar_t* formatted;  // null: the text does not read
    const wchar_t* decimal;
  };
  const Case cases[] = {
      {2, L"1-2.5,3", L"1.00000-2.50000,3.00000", L"1.000000-2.500000,3.000000"},
      {1, L"1500", L"1.50000E+03", L"1500.000000"},
      {2, L"1-2,x", nullptr, nullptr},
      {2, L"1-x", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    database.nwSetHeaderInt(L"LUNITS", 70, c.linearUnits);
    CString out = L"unchanged";
    CString decimal = L"unchanged";
    EXPECT_EQ(FormatDistanceRanges(c.ranges, out), c.formatted != nullptr) << c.ranges;
    EXPECT_EQ(FormatDistanceRangesDecimal(c.ranges, decimal), c.decimal != nullptr) << c.ranges;
    EXPECT_EQ(out, c.formatted ? c.formatted : L"unchanged") << c.ranges;
    EXPECT_EQ(decimal, c.decimal ? c.decimal : L"unchanged") << c.ranges;
  }
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
}

}  // namespace
