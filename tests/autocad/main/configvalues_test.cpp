// Configuration values: continuation lines, $(name) references, booleans, certification levels.
#include "autocad/main/configvalues.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/testenv.h"

namespace {

using nw::plugin::ExpandConfigMacros;
using nw::plugin::ReadProfileValue;

// With the last argument true, "KEY >" lines add their trimmed text after a semicolon: a, b and c
// give "a;b;c". The blank continuation adds no empty item, and "KEYS>d" belongs to another key.
// With it false, only the "KEY=" line counts.
TEST(ConfigValues, ContinuedKeysJoinTheirLaterLines) {
  nwtest::TempDir work;
  const auto file = (work / "AutoCAD.cfg").wstring();
  const std::string text = "[Normwright]\r\nKEY=a\r\nOTHER=x\r\nKEY >b\r\nKEY>c \r\nKEY >   \r\nKEYS>d\r\n";
  nwtest::writeText(work / "AutoCAD.cfg", text);
  std::wstring value;
  EXPECT_EQ(ReadProfileValue(L"Normwright", L"KEY", L"", value, file, false, true), 1);
  EXPECT_EQ(value, L"a;b;c");
  EXPECT_EQ(ReadProfileValue(L"Normwright", L"KEY", L"", value, file, false, false), 1);
  EXPECT_EQ(value, L"a");
  // The same file as an editor saves it in UTF-16, or with LF line ends.
  std::string wide = "\xFF\xFE";
  for (const char c : text) wide += std::string{c, '\0'};
  std::string lf = text;
  for (std::size_t at; (at = lf.find('\r')) != std::string::npos;) lf.erase(at, 1);
  for (const std::string& saved : {wide, lf}) {
    nwtest::writeText(work / "AutoCAD.cfg", saved);
    EXPECT_EQ(ReadProfileValue(L"Normwright", L"KEY", L"", value, file, false, true), 1);
    EXPECT_EQ(value, L"a;b;c");
  }
}

// The result is 0 for a key that is present but empty, even though the default is handed out, and
// 1 for an absent key with a default that is not empty.
TEST(ConfigValues, MissingOrEmptyKeysGiveTheDefaultAndOnlyEmptyOnesAreWrittenBackWhenAsked) {
  nwtest::TempDir work;
  const auto file = (work / "client.cfg").wstring();
  nwtest::writeText(work / "client.cfg", "[Normwright]\r\nMenuLocation=\r\n");
  std::wstring value;
  EXPECT_EQ(ReadProfileValue(L"Normwright", L"MenuLocation", L"/c/Menus", value, file, true, false), 0);
  EXPECT_EQ(value, L"/c/Menus");
  // A key the file lacks answers with its default, and is not written even when asked to.
  EXPECT_EQ(ReadProfileValue(L"Normwright", L"Absent", L"d", value, file, true, false), 1);
  EXPECT_EQ(value, L"d");
  // An absent key with an empty default gives 0, as there is no value to hand out.
  EXPECT_EQ(ReadProfileValue(L"Normwright", L"AbsentEmpty", L"", value, file, true, false), 0);
  const std::string text = nwtest::readText(work / "client.cfg");
  EXPECT_NE(text.find("MenuLocation=/c/Menus"), std::string::npos) << text;
  // Searching for "Absent" covers both missing keys, since "AbsentEmpty" begins with it.
  EXPECT_EQ(text.find("Absent"), std::string::npos) << text;
  // A missing file answers with the default too.
  EXPECT_EQ(ReadProfileValue(L"Normwright", L"Key", L"d", value, (work / "none.cfg").wstring(), false, false), 1);
  EXPECT_EQ(value, L"d");
}

// A section value of one character does not count, so ROOT=A leaves the reference unresolved
// unless the environment has it. One unresolved reference empties the whole text, not just its own
// place. Without a closing parenthesis the text stays as it is.
TEST(ConfigValues, ReferencesExpandFromTheSectionOrTheEnvironment) {
  nwtest::TempDir work;
  nwtest::writeText(work / "two.cfg", "[Normwright]\nROOT=AB\n");
  nwtest::writeText(work / "one.cfg", "[Normwright]\nROOT=A\n");
  const auto two = (work / "two.cfg").wstring();
  const auto one = (work / "one.cfg").wstring();
  ::unsetenv("ROOT");
  EXPECT_EQ(ExpandConfigMacros(L"$(ROOT)\\x", two), L"AB\\x");
  EXPECT_EQ(ExpandConfigMacros(L"$(ROOT)\\x;$(ROOT)", two), L"AB\\x;AB");
  EXPECT_EQ(ExpandConfigMacros(L"$(ROOT)\\x", one), L"");
  EXPECT_EQ(ExpandConfigMacros(L"$(ROOT\\x", two), L"$(ROOT\\x");
  EXPECT_EQ(ExpandConfigMacros(L"plain", two), L"plain");
  ::setenv("ROOT", "ENV", 1);
  EXPECT_EQ(ExpandConfigMacros(L"$(ROOT)\\x", one), L"ENV\\x");
  ::unsetenv("ROOT");
}

// Case and surrounding spaces are ignored. On and off are separate questions: an empty text is
// neither.
TEST(ConfigValues, BooleanWords) {
  for (const wchar_t* on : {L"1", L"on", L" Yes ", L"TRUE"}) EXPECT_TRUE(nw::plugin::IsOnValue(on)) << on;
  for (const wchar_t* notOn : {L"", L"2", L"y", L"onn"}) EXPECT_FALSE(nw::plugin::IsOnValue(notOn)) << notOn;
  for (const wchar_t* off : {L"0", L"off", L" No", L"false"}) EXPECT_TRUE(nw::plugin::IsOffValue(off)) << off;
  EXPECT_FALSE(nw::plugin::IsOffValue(L""));
}

// Levels must be finite and rising, so "50;50" is refused. A list that ends below 100 gets 100
// added, while "10;120" stays as it is. One trailing semicolon is allowed, an empty item in the
// middle is not.
TEST(ConfigValues, CertificationLevels) {
  struct Case {
    const wchar_t* text;
    std::optional<std::vector<double>> levels;
  } cases[] = {
      {L"50;80", std::vector<double>{50, 80, 100}}, {L"50;80;", std::vector<double>{50, 80, 100}},
      {L"20;100", std::vector<double>{20, 100}},    {L" 10 ; 120", std::vector<double>{10, 120}},
      {L"50;50", std::nullopt},                     {L"50;x", std::nullopt},
      {L"", std::nullopt},                          {L"50;;80", std::nullopt},
      {L"nan", std::nullopt},                       {L"50;inf", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(nw::plugin::ParseCertificationLevels(c.text), c.levels) << c.text;
}

}  // namespace
