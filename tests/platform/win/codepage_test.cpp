#include "platform/win/codepage.h"

#include <gtest/gtest.h>

#include "platform/win/numtext.h"

namespace {

TEST(CodePage, Utf8RoundTripAndAnsiFallback) {
  const std::wstring text = L"Ma\u00dfstab \u20ac \U0001F4D0";
  EXPECT_EQ(nw::fromUtf8Strict(nw::toUtf8(text)), text);
  // "Maßstab €" as Windows-1252 bytes is not valid UTF-8: read as 1252.
  EXPECT_EQ(nw::fromAnsi("Ma\xdfstab \x80"), L"Ma\u00dfstab \u20ac");
  EXPECT_FALSE(nw::fromUtf8Strict("Ma\xdfstab").has_value());
  // Valid UTF-8 and stray 1252 bytes mixed in one text.
  EXPECT_EQ(nw::fromAnsi("\xc3\xa9-\xe9"), L"\u00e9-\u00e9");
}

TEST(CodePage, CLocaleAndCp1252Limits) {
  EXPECT_EQ(nw::toCLocale(L"caf\u00e9"), std::string("caf\xe9"));
  EXPECT_FALSE(nw::toCLocale(L"\u20ac").has_value());
  EXPECT_EQ(nw::toCp1252(L"\u20ac"), std::string("\x80"));
  EXPECT_FALSE(nw::toCp1252(L"\u4e2d").has_value());
}

TEST(CodePage, Utf16SurrogatesAndLittleEndianBytes) {
  const std::wstring text = L"A\U0001F600";
  const std::u16string units = nw::toUtf16(text);
  ASSERT_EQ(units.size(), 3u);
  EXPECT_EQ(nw::fromUtf16(units), text);
  EXPECT_EQ(nw::toUtf16LeBytes(L"A\u00e9"), std::string("A\0\xe9\0", 4));
  // What is no code point (a lone surrogate, beyond U+10FFFF) is one replacement unit, never a pair.
  const std::wstring invalid{L'a', static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0x110000), L'\U0001F600'};
  EXPECT_EQ(nw::toUtf16(invalid), std::u16string(u"a\uFFFD\uFFFD\U0001F600"));
  EXPECT_EQ(nw::toUtf16LeBytes(invalid), std::string("a\0\xFD\xFF\xFD\xFF\x3D\xD8\x00\xDE", 10));
}

// The byte form is written in blocks of characters below U+D800 and character by character
// elsewhere: one character of each kind at every place of texts around the block size.
TEST(CodePage, Utf16LeBytesAreTheUnitsWhereverAnUncommonCharacterStands) {
  const wchar_t uncommon[] = {static_cast<wchar_t>(0xD7FF), static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0xE000),
                              static_cast<wchar_t>(0xFFFF), L'\U0001F600', static_cast<wchar_t>(0x10FFFF),
                              static_cast<wchar_t>(0x110000), static_cast<wchar_t>(-1)};
  for (std::size_t size : {15u, 16u, 17u, 33u}) {
    for (wchar_t c : uncommon) {
      for (std::size_t at = 0; at < size; ++at) {
        std::wstring text(size, L'\u00e9');
        text[at] = c;
        const std::u16string units = nw::toUtf16(text);
        std::string bytes;
        for (char16_t unit : units) bytes += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
        EXPECT_EQ(nw::utf16Length(text), units.size()) << size << " " << at << " " << static_cast<long>(c);
        EXPECT_EQ(nw::toUtf16LeBytes(text), bytes) << size << " " << at << " " << static_cast<long>(c);
      }
    }
  }
}

TEST(CodePage, Utf8PrefixNeverSplitsASequence) {
  const std::string text = nw::toUtf8(L"ab\u20ac");  // 2 + 3 bytes
  EXPECT_EQ(nw::utf8Prefix(text, 4), "ab");
  EXPECT_EQ(nw::utf8Prefix(text, 5), text);
}

// Every name comes back as its bytes; only bytes that are not UTF-8 change form.
TEST(CodePage, FileNamesKeepTheirBytes) {
  for (const std::string& bytes : {std::string("plain.dxf"), std::string("Zeichnung \xc3\xbc.dxf"),
                                  std::string("\xff\xfe\x80name.dxf"), std::string("\xed\xb2\x80 encoded surrogate"),
                                  std::string("cut \xe2\x82")}) {
    SCOPED_TRACE(bytes);
    EXPECT_EQ(nw::fileNameBytes(nw::fileNameText(bytes)), bytes);
  }
  EXPECT_EQ(nw::fileNameText("Zeichnung \xc3\xbc.dxf"), L"Zeichnung \u00fc.dxf");
}

TEST(CodePage, ShownInputEscapesWhatWouldMoveTheTerminal) {
  const struct {
    std::string in, shown;
  } cases[] = {
      {"\x1b[2J\x1b[31mred", "\\x1b[2J\\x1b[31mred"},
      {std::string("a\rb\vc\0d\ne\tf", 11), "a\\rb\\vc\\0d\\ne\\tf"},
      {"\xc2\x9b C1 and \x7f", "\\x9b C1 and \\x7f"},
      {"\xff\xfe name \xc3\xbc \\ kept", "\\xff\\xfe name \xc3\xbc \\ kept"},
      {"line\xe2\x80\xa8separator", "line\\u2028separator"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(nw::shownInput(c.in), c.shown);
    EXPECT_EQ(nw::toUtf8(nw::shownInput(nw::fileNameText(c.in))), c.shown) << "the wide form shows the same";
    EXPECT_EQ(nw::shownInput(c.shown), c.shown) << "shown text stays as it is";
  }
}

TEST(NumText, FormatsLikePrintfInTheCLocale) {
  struct Case {
    double value;
    char conversion;
    int precision;
    const char* expected;
  } cases[] = {
      {1.5, 'f', -1, "1.500000"}, {0.000012345, 'g', 6, "1.2345e-05"}, {123456789.0, 'e', 2, "1.23e+08"},
      {-0.5, 'f', 0, "-0"},       {2.5, 'f', 0, "2"},                {1e300, 'g', 3, "1e+300"},
      {12.0, 'G', 6, "12"},
  };
  for (const auto& c : cases) {
    char expected[512];
    std::snprintf(expected, sizeof expected, (std::string("%.*") + c.conversion).c_str(),
                  c.precision < 0 ? 6 : c.precision, c.value);
    EXPECT_EQ(nw::formatDouble(c.value, c.conversion, c.precision), expected) << c.expected;
    EXPECT_EQ(nw::formatDouble(c.value, c.conversion, c.precision), c.expected);
  }
}

// printf's decimals while they give the value back, every digit (never an exponent) when not.
TEST(NumText, ExactFormattingKeepsTheDecimalsOnlyWhileTheyHoldTheValue) {
  struct Case {
    double value;
    int precision, width;
    const char* expected;
  } cases[] = {{3, 6, 0, "3.000000"},          {0.5, 2, 5, " 0.50"},        {0.0001234, 6, 0, "0.0001234"},
               {2.123456789, 6, 0, "2.123456789"}, {0.0001234, 2, 5, "0.0001234"}, {-0.125, 2, 0, "-0.125"},
               {1e-7, 6, 0, "0.0000001"},       {22.5, 2, 5, "22.50"}};
  for (const Case& c : cases) {
    EXPECT_EQ(nw::formatDoubleExact(c.value, c.precision, c.width), c.expected) << c.value;
    EXPECT_EQ(nw::parseDouble(nw::formatDoubleExact(c.value, c.precision, c.width)), c.value) << c.value;
  }
}

TEST(NumText, ParsesWholeTextsOnly) {
  EXPECT_EQ(nw::parseDouble(" 2.5 "), 2.5);
  EXPECT_EQ(nw::parseDouble("+1e3"), 1000.0);
  EXPECT_FALSE(nw::parseDouble("2,5").has_value());
  EXPECT_FALSE(nw::parseDouble("").has_value());
  EXPECT_EQ(nw::parseInteger(L"-42"), -42);
  EXPECT_FALSE(nw::parseInteger("42x").has_value());
  EXPECT_EQ(nw::parseDouble(nw::formatDoubleShortest(0.1)), 0.1);
  EXPECT_EQ(nw::parseDouble("\v-3.5\r\n"), -3.5);
  for (const char* text : {"-", ".", "-.", "1..2", "1.2.3", "--1", "1-", "0x10", "1 2"})
    EXPECT_FALSE(nw::parseDouble(text).has_value()) << text;
}

}  // namespace
