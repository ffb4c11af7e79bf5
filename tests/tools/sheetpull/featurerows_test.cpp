// Feature rows to dictionary rows: names, type codes, key-ins and log messages per kind.
#include <gtest/gtest.h>

#include "tools/sheetpull/featurerows.h"

namespace {

using namespace nw::sheetpull;

const SheetRow kHeader{"Feature", "Type of Feature", "Level Name", "Color", "Weight", "Style (LC)", "Cell Name",
                       "Textstyle Name"};

struct Converted {
  std::vector<std::string> lines;
  std::string log;
};

Converted Convert(const SheetRow& row) {
  SheetTable table{"T", kHeader, {row}};
  Converted result;
  for (const auto& line : ConvertFeatureRow(table, 0, result.log)) result.lines.push_back(DictionaryLineText(line));
  return result;
}

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(FeatureRows, KindsNamesAndKeyIns) {
  struct Case {
    SheetRow row;
    std::vector<std::string> lines;
  } cases[] = {
      {{"N", "Text", "L1", "2", "0", "0", "", "Std"},
       {"N,17,lv=L1;co=2;wt=0;lc=0;textstyle active Std;place dialogtext icon;,"}},
      {{"N", "Text", "L1", "2", "0", "0", "", ""}, {"N,17,lv=L1;co=2;wt=0;lc=0;wordprocessor place text icon;,"}},
      {{"N", "Text", "L1", "2", "0", "0", "", "\"A, B\""},
       {"N (A),17,lv=L1;co=2;wt=0;lc=0;textstyle active A;place dialogtext icon;,",
        "N (B),17,lv=L1;co=2;wt=0;lc=0;textstyle active B;place dialogtext icon;,"}},
      {{"N", "Cell Symbol", "", "0", "0", "0", "C1", ""}, {"N (Cell),2,ac=C1;place cell icon;,"}},
      {{"N", "Cell", "L", "0", "0", "0", "", ""}, {"N,2,lv=L;plotwarden draftcmd selectcell;place cell icon;,"}},
      {{"N", "Text and Cell", "L", "0", "0", "0", "C", "S"},
       {"N (Cell),2,lv=L;ac=C;place cell icon;,",
        "N (Text),17,lv=L;co=0;wt=0;lc=0;textstyle active S;place dialogtext icon;,"}},
      {{"N", "text", "L", "0", "0", "0", "", ""}, {}},
      {{"N", "Polygon", "", "1", "0", "0", "", ""}, {"N,6,co=1;wt=0;lc=0;place shape icon;,"}},
      {{"N", "Linear", "a,b", "1", "", "", "", ""}, {"N,3,\"lv=a,b;co=1;place smartline;\","}},
      {{"N", "Area Pattern", "L", "1", "0", "0", "P1", ""}, {"N,2,lv=L;ap=P1;pattern area;,"}},
      {{"\"Road, main\"", "Linear", "L", "1", "0", "0", "", ""}, {"\"Road, main\",3,lv=L;co=1;wt=0;lc=0;place smartline;,"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row[1] + " " + c.row[2]);
    EXPECT_EQ(Convert(c.row).lines, c.lines);
  }
}

TEST(FeatureRows, LogMessages) {
  const auto emptyStyle = Convert({"N", "Text", "L1", "2", "0", "0", "", ""}).log;
  EXPECT_EQ(Count(emptyStyle, "-> text feature with no textstyle\n"), 1);
  EXPECT_EQ(Count(emptyStyle, "linestyle"), 0);
  EXPECT_EQ(emptyStyle.rfind("!!! Line N,Text,L1,2,0,0,,, -> ", 0), 0u);

  const auto mixedCell = Convert({"N", "Cell Symbol", "", "1", "", "0", "C1", ""}).log;
  EXPECT_EQ(Count(mixedCell, "cell feature with no level\n"), 1);
  EXPECT_EQ(Count(mixedCell, "cell feature with strange color\n"), 1);
  EXPECT_EQ(Count(mixedCell, "cell feature with no weight\n"), 1);
  EXPECT_EQ(Count(mixedCell, "cell feature with strange weight\n"), 1);
  EXPECT_EQ(Count(mixedCell, "mixed feature\n"), 1);

  const auto twoKinds = Convert({"N", "Text and Cell", "L", "0", "0", "0", "C", "S"}).log;
  EXPECT_EQ(Count(twoKinds, "mixed feature\n"), 2);
  EXPECT_EQ(Count(Convert({"N", "Polygon", "", "1", "0", "0", "", ""}).log, "linear feature with no level\n"), 1);
  EXPECT_EQ(Count(Convert({"N", "Linear", "a,b", "1", "0", "0", "", ""}).log, "linear feature with strange level\n"), 1);
  const auto blankItem = Convert({"N", "Text", "L", "1", "0", "0", "", "\"A, ,B\""}).log;
  EXPECT_EQ(Count(blankItem, "multiple textstyle names (some are blank)\n"), 1);
  EXPECT_EQ(Convert({"N", "Linear", "L", "1", "0", "0", "", ""}).log, "");
}

TEST(FeatureRows, TableWithoutFeatureColumnIsReported) {
  SheetTable table{"T", {"Name", "Type of Feature"}, {{"N", "Linear"}}};
  std::string log;
  EXPECT_TRUE(ConvertFeatureRow(table, 0, log).empty());
  EXPECT_NE(log.find("!!! Line N,Linear, -> "), std::string::npos);
}

}  // namespace
