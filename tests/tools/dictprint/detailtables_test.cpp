// Detail tables of dimensions, hatches, leaders and multileaders: value tables, weights and
// colour swatches as the page shows them.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/testenv.h"
#include "tools/dictprint/detailtables.h"

namespace {

using namespace nw::dictprint;

TEST(DetailTables, WeightsAndPalette) {
  struct Case {
    const char* index;
    const char* shown;
  } cases[] = {{"-3", "Default"}, {"-2", "ByBlock"}, {"-1", "ByLayer"}, {"0", "0.00"},
               {"1", "0.05"},     {"23", "2.11"},    {"24", "24"},      {"-4", "-4"}};
  for (const auto& c : cases) EXPECT_EQ(WeightText(c.index), c.shown) << c.index;
  const Vocabulary microstation{false}, autocad{true};
  EXPECT_EQ(PaletteColour(3, microstation), "ff0000");
  EXPECT_EQ(PaletteColour(1, microstation), "0000ff");
  EXPECT_EQ(PaletteColour(6, microstation), "ff3f00");
  EXPECT_EQ(PaletteColour(255, microstation), "000000");
  EXPECT_EQ(PaletteColour(256, microstation), "");
  EXPECT_EQ(PaletteColour(1, autocad), "ff0000");
  EXPECT_EQ(PaletteColour(3, autocad), "00ff00");
  EXPECT_EQ(PaletteColour(5, autocad), "0000ff");
  EXPECT_EQ(PaletteColour(0, autocad), "");
}

// Writes one detail table of a dictionary made from `rows` and returns the page text.
std::string DetailPage(const std::string& rows, void (*write)(PageWriter&, const ReportContext&,
                                                                 const nw::dict::DictionaryEntry&)) {
  nwtest::TempDir folder;
  nw::dict::ReportConfig config;
  config.entries.emplace_back();
  auto& entry = config.entries.back();
  entry.filePath = (folder / "d.csv").string();
  nwtest::writeText(entry.filePath, "; Name,Feature Type,Level,Color,RGB,Key-in,\n" + rows);
  EXPECT_TRUE(nw::dict::ReadDictionaryFile(entry, {',', '"', ';', true, nullptr}));
  ReportContext context{config, Vocabulary{false}, {}};
  nw::dict::CountCategories(entry, false, context.typeNames);
  const auto pagePath = folder / "page.html";
  std::FILE* file = std::fopen(pagePath.c_str(), "wb");
  PageWriter out(file);
  write(out, context, entry);
  std::fclose(file);
  return nwtest::readText(pagePath);
}

bool Has(const std::string& page, const std::string& text) { return page.find(text) != std::string::npos; }

TEST(DetailTables, DimensionDefaults) {
  const std::string page = DetailPage("Dim,33,L1,1,,lv=a;,\n", WriteDimensionsTable);
  EXPECT_TRUE(Has(page, "<TD class= 'colName'><b>Dim</b></TD>"));
  // No extension weight reads as index 0; no terminator orientation shows a blank.
  EXPECT_TRUE(Has(page, "<TD class= 'colDimStyle'></TD><TD class= ''>0.00</TD>"));
  EXPECT_TRUE(Has(page, "<TR class='cfeature'><TD class= ''>&nbsp</TD>"));
  EXPECT_TRUE(Has(page, "\r\n"));
}

TEST(DetailTables, LeaderColourAndWeight) {
  const std::string page = DetailPage("Lead,47,L1,1,00ff00,leader_linecolor 3;leader_type 2;,\n", WriteLeadersTable);
  EXPECT_TRUE(Has(page, "<TD>Line with arrow</TD>") || Has(page, ">Line with arrow</TD>"));
  EXPECT_TRUE(Has(page, "<TD></TD><TD  width='15' bgcolor='#ff0000'><font color='#ff0000'>W</font>"));
  // Without a line-weight phrase the weight cell stays empty.
  EXPECT_TRUE(Has(page, "<TD class= ''></TD><TD class= ''><TABLE align='right'>"));
}

TEST(DetailTables, MultileaderFlagsAndAttachments) {
  struct Case {
    const char* keyIn;
    const char* text;
    bool shown;
  } cases[] = {
      {"mlead_lead_horlending 1;", "<TD class= ''>Yes</TD>", true},
      {"mlead_lead_horlending 0;", "<TD class= ''>No</TD>", true},
      {"mlead_txt_lnspcstyle 1;", "<TD class= ''>At least</TD>", true},
      {"mlead_txt_lnspcstyle 2;", "<TD class= ''>Exactly</TD>", true},
      {"mlead_txt_attachtype 1;mlead_txt_leftattachtype 1;", "<TD class= ''>Underline and center</TD>", true},
      {"mlead_txt_attachtype 0;mlead_txt_leftattachtype 2;", "<TD class= ''>Middle of text</TD>", true},
      // Without an attach direction both attachment cells stay empty.
      {"mlead_txt_leftattachtype 2;", "Middle of text", false},
  };
  for (const auto& c : cases) {
    const std::string page = DetailPage(std::string("ML,72,L1,1,,") + c.keyIn + ",\n", WriteMLeadersTable);
    EXPECT_EQ(Has(page, c.text), c.shown) << c.keyIn;
  }
}

TEST(DetailTables, HatchDefaults) {
  const std::string page = DetailPage("H,71,L1,1,,hatch_pattern ANSI31;hatch_scale 2.0;,\n", WriteHatchesTable);
  EXPECT_TRUE(Has(page, "<TD class= 'colDimStyle'>User Defined</TD><TD class= ''>ANSI31</TD>"));
  EXPECT_TRUE(Has(page, "<TD class= ''>2</TD>"));
  EXPECT_TRUE(Has(page, "<TD class= ''>Select Objects</TD>"));
}

}  // namespace
