// The step language: what parses, and bad lines rejected with their source and line.
#include <gtest/gtest.h>

#include "platform/ui/answersdriver.h"
#include "platform/ui/steps.h"
#include "platform/win/codepage.h"
#include "tests/support/testenv.h"

namespace {

using nw::ui::StepKind;

TEST(StepsTest, ParsesEachKindOfStep) {
  const std::vector<nw::ui::Step> steps = nw::ui::parseSteps(
      "# comment\n"
      "window 4940\n"
      "window \"Batch Conform\"\n"
      "set 1001 \"a \\\"b\\\"\\n\"\n"
      "\n"
      "select 1005 \"Layers\" 2\n"
      "click 1003 4 +ctrl +shift\n"
      "click 1003 header 2\n"
      "edit 1003 2 to \"New\"\n"
      "key 1003 DELETE\n"
      "msgbox no \"Erase\"\n"
      "file \"/a/x.dxf\" \"/a/y.dxf\"\n"
      "folder cancel\n"
      "cancel 3\n"
      "menu \"Export to Excel\"\n"
      "prompt \"1,2,0\"\n"
      "pick 1A2F 3b\n"
      "command 40057\n"
      "command \"Delete All\"\n"
      "show\n",
      "answers.txt");
  ASSERT_EQ(steps.size(), 18u);
  EXPECT_EQ(*steps[0].windowId, 4940u);
  EXPECT_EQ(steps[1].windowTitle, L"Batch Conform");
  EXPECT_EQ(steps[2].text, L"a \"b\"\n");
  EXPECT_EQ(steps[2].where, "answers.txt:4");
  ASSERT_EQ(steps[3].items.size(), 2u);
  EXPECT_EQ(steps[3].items[0].text, L"Layers");
  EXPECT_EQ(*steps[3].items[1].index, 2);
  EXPECT_TRUE(steps[4].modifiers.control && steps[4].modifiers.shift && !steps[4].modifiers.alt);
  EXPECT_EQ(*steps[5].header, 2);
  EXPECT_EQ(steps[6].kind, StepKind::EditLabel);
  EXPECT_EQ(steps[6].text, L"New");
  EXPECT_EQ(steps[7].key, VK_DELETE);
  EXPECT_EQ(steps[8].button, IDNO);
  EXPECT_EQ(steps[9].paths.size(), 2u);
  EXPECT_TRUE(steps[10].paths.empty());
  EXPECT_EQ(steps[11].count, 3);
  EXPECT_EQ(steps[12].text, L"Export to Excel");
  EXPECT_EQ(steps[13].paths, (std::vector<std::wstring>{L"1,2,0"}));
  EXPECT_EQ(steps[14].paths, (std::vector<std::wstring>{L"1A2F", L"3b"}));
  EXPECT_EQ(steps[15].kind, StepKind::Command);
  EXPECT_EQ(*steps[15].menuId, 40057u);
  EXPECT_EQ(steps[16].text, L"Delete All");
  EXPECT_FALSE(steps[16].menuId);
  EXPECT_EQ(steps[17].kind, StepKind::Show);
}

TEST(StepsTest, BadLinesNameTheirLine) {
  const char* bad[] = {
      "clikc IDOK",          "set 1001 unquoted", "set 1001 \"open",   "select 1003",
      "msgbox maybe",        "click",             "edit 1003 2 \"x\"", "key 1003 BOGUS",
      "click 1003 2 +meta",  "wait soon",         "window",            "close now",
      "set 1001 \"a\"\"b\"", "cancel 0",
      "pick wall",           "prompt 12",         "command",           "command 0",
      "command Delete",      "show 4012",
  };
  for (const char* line : bad) {
    const std::string text = std::string("window 4940\n# fine so far\n") + line + "\n";
    try {
      nw::ui::parseSteps(text, "answers.txt");
      ADD_FAILURE() << "accepted: " << line;
    } catch (const nw::ui::StepSyntaxError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("answers.txt:3: ", 0), 0u) << e.what();
    }
  }
}

TEST(StepsTest, AnswersFileIsReadWithLineNumbers) {
  nwtest::TempDir dir;
  nwtest::writeText(dir / "good.txt", "window 4940\r\nclick IDOK\r\n");
  nw::ui::AnswersFileDriver driver(dir / "good.txt");
  EXPECT_EQ(driver.remaining(), 2u);

  nwtest::writeText(dir / "bad.txt", "window 4940\n\nsett 1001 \"x\"\n");
  try {
    nw::ui::AnswersFileDriver bad(dir / "bad.txt");
    FAIL();
  } catch (const nw::ui::StepSyntaxError& e) {
    EXPECT_NE(std::string(e.what()).find("bad.txt:3: unknown step 'sett'"), std::string::npos) << e.what();
  }
  EXPECT_THROW(nw::ui::AnswersFileDriver(dir / "missing.txt"), nw::ui::UiDriverError);
}

TEST(StepsTest, QuotedTextRoundTrips) {
  const std::wstring text = L"a \"quoted\" \\ path\r\n\tend ü";
  const nw::ui::Step step = nw::ui::parseStep(nw::toUtf8(L"set 1 " + nw::ui::quoteText(text)), "x");
  EXPECT_EQ(step.text, text);
}

}  // namespace
