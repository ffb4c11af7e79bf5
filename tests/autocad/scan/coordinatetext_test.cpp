// Error coordinates written from stored texts: every text gives what printf's "%.3f" writes of
// the value the drawing reads from it, whether it is written from its digits or read.
#include "autocad/scan/coordinatetext.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/win/numtext.h"

namespace {

CString PrintfOf(const std::string& text) {
  char written[400];
  std::snprintf(written, sizeof written, "%.3f", nw::parseDouble(text).value_or(0));
  return CString(written);
}

TEST(StoredCoordinateText, WritesWhatPrintfWritesOfTheValueRead) {
  std::vector<std::string> texts = {
      // ties and near-ties in thousandths, carries, signs and zeros
      "0.0005", "-0.0005", "1.0005", "2.0015", "999.9995", "0.00049999999999", "0.0005000000001", "7.9999996",
      "9.9995", "9.99951", "-9.99951", "0", "-0", "0.0", "-0.0", "-0.0001", "00012.5", ".5", "-.5", "5.",
      // precision limits: 15 significant digits, 12 whole digits, and beyond
      "123456789012.345", "1234567890123.45", "0.000123456789012345", "0.0001234567890123456", "999999999999.9995",
      "999999999999.99951", "12345678901234567890",
      // texts that are not plain decimals
      "1e300", "-2.5E-3", "+1.5", " 1.5", "1.5 ", "abc", "-", ".", "", "1.2.3", "0x10", "inf", "nan"};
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
  for (const std::string& text : texts) EXPECT_EQ(StoredCoordinateText(text), PrintfOf(text)) << text;
}

}  // namespace
