// Error coordinates: every value is written as printf's "%.3f" writes it, and only the texts so
// written are read back as values.
#include "autocad/scan/coordinatetext.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/win/numtext.h"

namespace {

CString PrintfOf(double value) {
  char written[400];
  std::snprintf(written, sizeof written, "%.3f", value);
  return CString(written);
}

// Decimal texts rich in carries and ties in thousandths.
std::vector<std::string> DecimalTexts() {
  std::vector<std::string> texts;
  std::mt19937_64 random(11);
  for (int i = 0; i < 50000; ++i) {
    const int digits = 1 + static_cast<int>(random() % 17);
    const int point = static_cast<int>(random() % (digits + 1));
    std::string text = random() % 2 ? "-" : "";
    for (int d = 0; d < digits; ++d) {
      if (d == point) text += '.';
      // Runs of 9s, 0s and 5s reach carries and ties more often than uniform digits.
      const int pick = static_cast<int>(random() % 13);
      text += static_cast<char>(pick < 10 ? '0' + pick : "950"[pick - 10]);
    }
    texts.push_back(text);
  }
  return texts;
}

// Those texts' values, and values beyond exact arithmetic.
std::vector<double> Values() {
  std::vector<double> values = {0.0005,   -0.0005,          1.0005,     2.0015,      999.9995, 0.00049999999999,
                                7.9999996, 9.9995,          -9.99951,   0,           -0.0,     -0.0001,
                                0.1 + 0.2, 123456789012.345, 999999999.9995, 1e9 + 0.25, -1e12 - 0.0625, 1e300,
                                -2.5e-3,  12345678901234567890.0};
  for (const std::string& text : DecimalTexts()) values.push_back(nw::parseDouble(text).value_or(0));
  return values;
}

TEST(CoordinateText, WritesWhatPrintfWritesAndReadsItBack) {
  for (const double value : Values()) {
    const CString text = CoordinateText(value);
    ASSERT_EQ(text, PrintfOf(value)) << value;
    const std::optional<double> read = CoordinateWrittenAs(text);
    ASSERT_TRUE(read.has_value()) << value;
    EXPECT_EQ(CoordinateText(*read), text) << value;
  }
}

TEST(CoordinateText, OtherTextsAreNoValuesText) {
  for (const wchar_t* text : {L"", L"0.5", L"1.0000", L"01.000", L"+1.000", L" 1.000", L"1e3", L"-", L"abc"})
    EXPECT_FALSE(CoordinateWrittenAs(text).has_value()) << CString(text).str().size();
}

TEST(CoordinateText, StoredTextGivesTheTextOfTheValueReadOrNothing) {
  int given = 0;
  std::vector<std::string> texts = DecimalTexts();
  texts.insert(texts.end(), {"-11.947118963488", "0.0", "-0.0", "-0.0001", "999999999.9994", "0.0625", "1.0005",
                             "2.00149999", "0.00049999999999", "5.", ".5", "+1.5", " 1.5", "1.5 ", "1e3", "-", "",
                             "1234567890.1", "0000000001234.5678", "1.2.3", "0x10"});
  for (const std::string& text : texts) {
    const std::optional<double> value = CoordinateOfStoredText(text);
    if (!value) continue;
    ++given;
    const std::optional<double> read = nw::parseDouble(text);
    ASSERT_TRUE(read.has_value()) << text;
    ASSERT_EQ(CoordinateText(*value), PrintfOf(*read)) << text;
  }
  // Plain decimals away from a tie are read off their digits; others are left to a full read.
  EXPECT_GT(given, static_cast<int>(texts.size()) / 2);
  for (const char* text : {"-11.947118963488", "0.0", "-0.0001", "0000000001234.5678"})
    EXPECT_TRUE(CoordinateOfStoredText(text).has_value()) << text;
  for (const char* text : {"1.0005", "2.00149999", "5.", ".5", "+1.5", " 1.5", "1e3", "", "1234567890.1"})
    EXPECT_FALSE(CoordinateOfStoredText(text).has_value()) << text;
}

// Texts at the edges of what is read off the digits: the value's text, or none when the text is
// left to a full read.
TEST(CoordinateText, AwkwardStoredTexts) {
  const struct {
    std::string text;
    const wchar_t* written;  // null: left to a full read
  } cases[] = {
      {"0", L"0.000"},
      {"-0", L"-0.000"},
      {"000", L"0.000"},
      {"-000.000", L"-0.000"},
      {"7", L"7.000"},
      {"1.23", L"1.230"},
      {"123456789", L"123456789.000"},
      {"123456789.25", L"123456789.250"},
      {"0000123456789.5", L"123456789.500"},
      {"999999999.9996", L"1000000000.000"},
      {"-9.9996", L"-10.000"},
      {"1.00048999", L"1.000"},
      {"1.0005100", L"1.001"},
      {"1.2345678901234567890123456789", L"1.235"},
      {"2.0004989", L"2.000"},
      {"2.000501", L"2.001"},
      {"1234567890", nullptr},
      {"0001234567890.5", nullptr},
      {"1.0004990", nullptr},
      {"1.0005009", nullptr},
      {"1.", nullptr},
      {"-.5", nullptr},
      {"--1", nullptr},
      {"1.5-", nullptr},
      {"1.a", nullptr},
      {"1..5", nullptr},
      {"1.5e3", nullptr},
      {"1 ", nullptr},
      {std::string("1\0", 2), nullptr},
      {std::string("1.5\0", 4), nullptr},
      {"\xb0" "1", nullptr},
      {"1" "\xb9", nullptr},
      {":", nullptr},
      {"/", nullptr},
  };
  for (const auto& [text, written] : cases) {
    const std::optional<double> value = CoordinateOfStoredText(text);
    if (!written) {
      EXPECT_FALSE(value.has_value()) << text;
      continue;
    }
    ASSERT_TRUE(value.has_value()) << text;
    EXPECT_EQ(CoordinateText(*value), CString(written)) << text;
    EXPECT_EQ(CoordinateText(*value), PrintfOf(*nw::parseDouble(text))) << text;
  }
}

}  // namespace
