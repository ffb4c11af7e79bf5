// The dictionary reader: header and comment lines, quoted fields, the bracket rule, lookups by
// column name and the report categories.
#include <gtest/gtest.h>

#include "tests/support/testenv.h"
#include "qvslib/src/ftm/dictformat.h"
#include "qvslib/src/ftm/featuretablerow.h"
#include "tools/dictfile/dictionaryfile.h"

namespace {

using namespace nw::dict;

struct Read {
  DictionaryEntry entry;
  KnownColumns known{};
};

std::unique_ptr<Read> ReadText(const std::string& text, char separator = ',') {
  static nwtest::TempDir folder;
  static int counter = 0;
  auto result = std::make_unique<Read>();
  result->entry.filePath = (folder / ("d" + std::to_string(counter++) + ".csv")).string();
  nwtest::writeText(result->entry.filePath, text);
  const ReaderOptions options{separator, '"', ';', true, &result->known};
  EXPECT_TRUE(ReadDictionaryFile(result->entry, options));
  return result;
}

std::vector<std::string> Cells(const DictionaryEntry& entry, std::size_t row) {
  std::vector<std::string> cells;
  for (auto cell : entry.rows.at(row).cells) cells.emplace_back(RemoveQuoteMarks(cell, '"'));
  return cells;
}

TEST(DictionaryFile, SplitsQuotedAndBracketedFields) {
  struct Case {
    const char* text;
    char separator;
    std::vector<std::string> cells;
  } cases[] = {
      {"\"a,b\",\"line\r\nbreak\",\"say \"\"hi\"\"\"\r\n", ',', {"a,b", "line\r\nbreak", "say \"hi\""}},
      {"lc=[dash, dot],next,last\n", ',', {"lc=[dash, dot]", "next", "last"}},
      {"lc=[dash; dot];next\n", ';', {"lc=[dash", " dot]", "next"}},
      {",,x\n", ',', {"", "", "x"}},
      // A bracket on a later line never joins two rows.
      {"a,b\nc]d,e\n", ',', {"a", "b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto read = ReadText(c.text, c.separator);
    ASSERT_FALSE(read->entry.rows.empty());
    EXPECT_EQ(Cells(read->entry, 0), c.cells);
  }
}

TEST(DictionaryFile, HeaderRowsCommentsAndTrailingRow) {
  auto read = ReadText("; Name,Level,\r\nRoad,L1,\r\nRiver,L2");
  EXPECT_EQ(read->entry.header.size(), 2u);
  ASSERT_EQ(read->entry.rows.size(), 2u);
  EXPECT_EQ(GetCellValue(read->entry, 1, "Level", '"'), "L2");

  // The last name may be followed directly by the line break: the rows below are still read.
  auto bare = ReadText("; Name,Level\nRoad,L1\n");
  EXPECT_EQ(GetCellValue(bare->entry, 0, "Level", '"'), "L1");
  EXPECT_EQ(bare->entry.rows.size(), 2u);  // the row after the final line break is empty
  EXPECT_TRUE(bare->entry.rows.back().cells.empty());

  // A comment directly above the header turns the header into a data row.
  auto commented = ReadText(";comment\n; Name,\nRoad,\n");
  EXPECT_TRUE(commented->entry.header.empty());
  EXPECT_EQ(Cells(commented->entry, 0), (std::vector<std::string>{"; Name"}));
  EXPECT_EQ(GetCellValue(commented->entry, 0, "Name", '"'), "");
}

TEST(DictionaryFile, KnownColumnsIgnoreCaseButLookupsDoNot) {
  auto read = ReadText("; key-in,\"Cell Name\",\nplace cell x;,C1,\n");
  EXPECT_TRUE(read->known[kColKeyIn]);
  EXPECT_FALSE(read->known[kColCellName]);  // quote marks stay in the compared name
  EXPECT_EQ(GetCellValue(read->entry, 0, "Key-in", '"'), "");
  EXPECT_EQ(GetCellValue(read->entry, 0, "key-in", '"'), "place cell x;");
  EXPECT_EQ(GetCellValue(read->entry, 0, "Cell Name", '"'), "C1");
  EXPECT_EQ(GetCellValue(read->entry, 5, "Cell Name", '"'), "");
}

TEST(DictionaryFile, CategoriesFollowTheTypeCode) {
  const std::string text = "; Name,Feature Type,\nA,3,\nB,6,\nC,14x,\nD,34,\nE,72,\nF,,\nG\n";
  std::array<std::string, kCategoryCount + 1> names;

  auto microstation = ReadText(text);
  CountCategories(microstation->entry, false, names);
  const auto& counts = microstation->entry.categoryCounts;
  EXPECT_EQ(counts[kLinear], 1);
  EXPECT_EQ(counts[kShapes], 2);
  EXPECT_EQ(counts[kMLeaders], 1);
  EXPECT_EQ(microstation->entry.rows[3].category, kNoCategory);  // 34 is in no list
  EXPECT_EQ(names[kShapes], "Shape, ComplexShape, Ellipse");

  auto autocad = ReadText(text);
  CountCategories(autocad->entry, true, names);
  EXPECT_EQ(autocad->entry.categoryCounts[kLinear], 3);
  EXPECT_EQ(autocad->entry.categoryCounts[kShapes], 0);
  EXPECT_EQ(autocad->entry.rows[1].category, kShapes);

  auto noTypeColumn = ReadText("; Name,\"Feature Type\",\nA,3,\n");
  CountCategories(noTypeColumn->entry, false, names);
  EXPECT_EQ(noTypeColumn->entry.categoryCounts[kLinear], 0);
}

TEST(DictionaryFile, MissingFileFails) {
  DictionaryEntry entry;
  entry.filePath = "/nonexistent/dict.csv";
  EXPECT_FALSE(ReadDictionaryFile(entry, ReaderOptions{}));
}

// The editor's exports read as their features: a dictionary file (its key-ins joined from their
// pieces) and the sectioned CSV's [Features] section, each value as it stands (quotes too).
TEST(DictionaryFile, ReadsTheEditorsExportsAsTheirFeatures) {
  DictRow line{};
  line[0] = L"Pipe <main>";
  line[3] = L"3";
  line[10] = CString(std::wstring(kKeyinPieceLength - 1, L'x').c_str()) + L"y";
  line[11] = L"lv=A;";
  DictWriter writer(L"now", L"", 1);
  ASSERT_TRUE(writer.AddRow(line, nullptr));
  const auto dictionary = ReadText(writer.Finish());
  ASSERT_EQ(dictionary->entry.rows.size(), 1u);
  EXPECT_EQ(GetCellValue(dictionary->entry, 0, "Name", '"'), "Pipe <main>");
  EXPECT_EQ(GetCellValue(dictionary->entry, 0, "Key-in", '"'), std::string(kKeyinPieceLength - 1, 'x') + "ylv=A;");
  EXPECT_TRUE(dictionary->known[kColKeyIn]);

  const auto sectioned = ReadText(
      "[General]\r\nTable Name = T\r\n[Features]\r\nName,Type,Layer,Color,Description\r\n"
      "string,int,string,string,string\r\n\"Walls, ''old''\",3,W,1,x\r\nNotes,17,N,ByLayer,y\r\nshort,1\r\n"
      "[Layers]\r\nLayer name\r\nstring\r\nW\r\n");
  DictionaryEntry& entry = sectioned->entry;
  ASSERT_EQ(entry.rows.size(), 2u);
  EXPECT_EQ(GetCellValue(entry, 0, "Name", '"'), "Walls, \"old\"");
  EXPECT_EQ(GetCellValue(entry, 1, "Level", '"'), "N");
  EXPECT_EQ(GetCellValue(entry, 1, "Color", '"'), "ByLayer");
  std::array<std::string, kCategoryCount + 1> names;
  EXPECT_EQ(CountCategory(entry, kLinear, names), 1);
  EXPECT_EQ(CountCategory(entry, kAnnotation, names), 1);
  EXPECT_TRUE(sectioned->known[kColLevel]);
  EXPECT_FALSE(sectioned->known[kColKeyIn]);
}

}  // namespace
