// Interchange tables: splitting lines, loading and writing sections, typed cell reads, and the
// style records read back from their own export rows.
#include <gtest/gtest.h>

#include "autocad/fte/interchangetable.h"
#include "platform/cad/dbcolor.h"
#include "qvslib/src/ftm/dimstylerecord.h"
#include "qvslib/src/ftm/layerrecord.h"
#include "qvslib/src/ftm/mleaderstylerecord.h"
#include "qvslib/src/ftm/textstyleinfo.h"

namespace {

// Turns the cells into standard strings so that whole lists can be compared with an expected
// vector.
std::vector<std::wstring> Cells(const CString& line) {
  std::vector<std::wstring> cells;
  for (const CString& cell : SplitInterchangeLine(line)) cells.emplace_back(cell.GetString());
  return cells;
}

// Adds no quotes of its own, so a cell that contains a comma must already be quoted or it would
// split into two on reading.
CString Joined(const std::vector<CString>& cells) {
  CString line;
  // The comma goes before each cell but the first, so empty cells keep their place: "a", "" and
  // "b" give "a,,b".
  for (std::size_t i = 0; i < cells.size(); ++i) line += (i ? L"," : L"") + cells[i];
  return line;
}

// A one-row table of a record's own columns, types and export texts.
template <typename Record>
InterchangeTable ExportTable(const Record& record) {
  InterchangeTable table;
  EXPECT_TRUE(table.Load({Joined(Record::ImportColumns()), Joined(Record::ImportColumnTypes()), Joined(record.ToStrings())}));
  // Load drops rows of the wrong width and still succeeds, so the count is what shows that the
  // export gave exactly one cell per column.
  EXPECT_EQ(table.rows.size(), 1u);
  return table;
}

InterchangeTable Typed(const CString& cell) {
  InterchangeTable table;
  EXPECT_TRUE(table.Load({L"V,Other", L"string,string"}));
  // AddRow takes cells that are already split, so texts such as "2,5" or "RGB(255,0,0)" reach the
  // conversion whole.
  EXPECT_TRUE(table.AddRow({cell, L"x"}));
  return table;
}

TEST(InterchangeLine, SplitsAtCommasOutsideQuotesAndBrackets) {
  // Quotes and brackets stay part of the cell. Brackets do not nest, so the first "]" in "[[a],b]"
  // ends the group and the comma splits. A "]" without an opening bracket is plain text, and an
  // unclosed quote runs to the end of the line, even when it starts inside a bracket. A line with
  // n splitting commas gives n + 1 cells, so an empty line gives one empty cell.
  const struct {
    const wchar_t* line;
    std::vector<std::wstring> cells;
  } cases[] = {
      {L"a,\"b,c\",[d,e],", {L"a", L"\"b,c\"", L"[d,e]", L""}},
      {L"x]y,z", {L"x]y", L"z"}},
      {L"[[a],b]", {L"[[a]", L"b]"}},
      {L"a,\"b,c,d", {L"a", L"\"b,c,d"}},
      {L"", {L""}},
      {L",,", {L"", L"", L""}},
      {L"[\"],x", {L"[\"],x"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Cells(c.line), c.cells) << CString(c.line).GetString();
}

TEST(InterchangeTableRows, KeepTheWidthOfTheNamesRow) {
  InterchangeTable table;
  // The first two lines are names and types, the rest are rows. "1,2" has two cells for three
  // columns and is left out without failing the load.
  EXPECT_TRUE(table.Load({L"A,B,C", L"string,int,bool", L"1,2,3", L"1,2", L"4,5,6"}));
  EXPECT_EQ(table.rows.size(), 2u);
  EXPECT_FALSE(table.AddRow({L"only"}));
  EXPECT_TRUE(table.IsValid());
  // Returns the index of the new row, which is 2 as two rows were kept, and fills it with one
  // empty cell per column.
  EXPECT_EQ(table.AddEmptyRow(), 2);
  CString cell = L"unchanged";
  EXPECT_TRUE(table.GetCell(2, L"B", cell));
  EXPECT_EQ(cell, L"");
  EXPECT_TRUE(table.SetCell(2, L"C", L"x"));
  EXPECT_TRUE(table.GetCellAt(2, 2, cell));
  EXPECT_EQ(cell, L"x");
  cell = L"unchanged";
  // Rows and columns both run from 0 to 2 here, so each pair is just outside one end. A failed
  // read must leave the caller's text alone, which the last check of this group confirms.
  for (auto [row, column] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 3}}) EXPECT_FALSE(table.GetCellAt(row, column, cell));
  EXPECT_FALSE(table.GetCell(0, L"b", cell));  // names match with case
  EXPECT_FALSE(table.SetCell(0, L"Missing", L"y"));
  EXPECT_EQ(cell, L"unchanged");

  // A second load replaces the header rows and keeps the rows already held.
  EXPECT_TRUE(table.Load({L"A,B,C", L"string,string,string", L"7,8,9"}));
  // Three rows were held, counting the one added empty, and the second load brings one more.
  EXPECT_EQ(table.rows.size(), 4u);
  // Two different widths in the names and types rows make the load fail.
  EXPECT_FALSE(table.Load({L"A,B,C", L"string"}));

  // Clears the column names and types as well as the rows. The table is then no longer valid, an
  // added row has no width to take, and only the section heading is written.
  table.ClearRows();
  EXPECT_TRUE(table.columnNames.empty() && table.columnTypes.empty() && table.rows.empty());
  EXPECT_FALSE(table.IsValid());
  EXPECT_EQ(table.AddEmptyRow(), -1);
  EXPECT_EQ(table.WriteSection(L"Empty", true, true), L"[Empty]\r\n");
}

TEST(InterchangeTableRows, WriteSectionAsLoaded) {
  InterchangeTable table;
  ASSERT_TRUE(table.Load({L"Name,Size", L"string,float"}));
  EXPECT_EQ(table.WriteSection(L"Layers", true, true), L"[Layers]\r\nName,Size\r\nstring,float\r\n");
  ASSERT_TRUE(table.AddRow({L"\"a,b\"", L"2.5"}));
  // The first flag covers the names row alone; heading, types and data rows are still written.
  EXPECT_EQ(table.WriteSection(L"Layers", false, true), L"[Layers]\r\nstring,float\r\n\"a,b\",2.5\r\n");
  InterchangeTable reread;
  EXPECT_TRUE(reread.Load({L"Name,Size", L"string,float", L"\"a,b\",2.5"}));
  // The quoted cell is stored with its quotes, so the reread rows equal the original ones exactly.
  EXPECT_EQ(reread.rows, table.rows);
}

// Cells that would start a formula are written with an apostrophe (inside a quoted cell's
// quotes) and read back as they were given; numbers and plain texts stay as they are.
TEST(InterchangeTableRows, CellsThatWouldStartAFormulaAreProtectedAndReadBackExactly) {
  // A leading minus is protected unless the whole cell is a number: "-2+3" gets an apostrophe and
  // "-1" does not. A text that already looks protected gets one more, so "'=2" is written as
  // "''=2" and reading removes just one. "'x" needs none, because reading takes an apostrophe away
  // only where writing would have added it.
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"=1+1", L"'=1+1"},       {L"+A", L"'+A"},         {L"@SUM(1)", L"'@SUM(1)"},   {L"-HATCH", L"'-HATCH"},
      {L"-2+3", L"'-2+3"},       {L"-", L"'-"},           {L"-1", L"-1"},             {L"-0.25", L"-0.25"},
      {L"\"=a,b\"", L"\"'=a,b\""}, {L"'=2", L"''=2"},     {L"''", L"'''"},            {L"'x", L"'x"},
      {L"a=b", L"a=b"},          {L"\"a,b\"", L"\"a,b\""}, {L"=x[1-5]", L"'=x[1-5]"}, {L"", L""}};
  for (const auto& [given, written] : cases) {
    InterchangeTable table;
    ASSERT_TRUE(table.Load({L"Name", L"string"}));
    ASSERT_TRUE(table.AddRow({given}));
    const CString text = table.WriteSection(L"Layers", true, true);
    EXPECT_EQ(text, CString(L"[Layers]\r\nName\r\nstring\r\n") + written + L"\r\n") << given;
    InterchangeTable reread;
    // The written form is loaded as a row, so this checks the removal of the apostrophe on its
    // own, apart from the section text.
    ASSERT_TRUE(reread.Load({L"Name", L"string", written}));
    EXPECT_EQ(reread.rows, table.rows) << given;
  }
}

TEST(InterchangeTypedValue, ConvertsTheTrimmedCell) {
  AcCmColor red;
  red.setRGB(255, 0, 0);
  // Taken from the color class rather than written as a number, so the test follows its own
  // mapping from RGB to index.
  const int redIndex = red.colorIndex();
  // An integer cell may also hold a color as three parts separated by spaces, each at most 255,
  // which becomes a color index. Where ok is false, expected is the starting value -1, as a failed
  // read must not touch the output.
  const struct {
    const wchar_t* cell;
    int expected;
    bool ok;
  } integers[] = {{L"+12", 12, true},        {L"  12 ", 12, true},           {L"12.0", -1, false},
                  {L"12x", -1, false},       {L"RGB(255 0 0)", redIndex, true}, {L"rgb(255 0 0)", redIndex, true},
                  {L"RGB(255,0,0)", -1, false}, {L"RGB(255 0)", -1, false},   {L"RGB(300 0 0)", -1, false}};
  for (const auto& c : integers) {
    int value = -1;
    EXPECT_EQ(Typed(c.cell).GetTypedValue(0, L"V", L"int", value, true), c.ok) << CString(c.cell).GetString();
    EXPECT_EQ(value, c.expected) << CString(c.cell).GetString();
  }
  const struct {
    const wchar_t* cell;
    bool ok;
    bool expected;
  } flags[] = {{L" On ", true, true}, {L"TRUE", true, true}, {L"1", true, true}, {L"off", true, false},
               {L"False", true, false}, {L"0", true, false}, {L"yes", false, true}};
  for (const auto& c : flags) {
    // Starts as true, so the cells meaning false have to write their value, and the refused "yes"
    // shows that it wrote nothing.
    bool value = true;
    // The type named in the call decides the conversion, in any letter case; the column itself is
    // declared as string.
    EXPECT_EQ(Typed(c.cell).GetTypedValue(0, L"V", L"BOOLEAN", value, true), c.ok) << CString(c.cell).GetString();
    EXPECT_EQ(value, c.expected) << CString(c.cell).GetString();
  }
  double real = 0;
  EXPECT_TRUE(Typed(L" 2.5 ").GetTypedValue(0, L"V", L"Double", real, true));
  EXPECT_EQ(real, 2.5);
  // Only a point is taken as the decimal sign, and the value read before must survive the refusal.
  EXPECT_FALSE(Typed(L"2,5").GetTypedValue(0, L"V", L"float", real, true));
  EXPECT_EQ(real, 2.5);
  CString text;
  EXPECT_TRUE(Typed(L"  Walls ").GetTypedValue(0, L"V", L"str", text, true));
  EXPECT_EQ(text, L"Walls");
  // A type name that is not known fails even though the cell holds usable text.
  EXPECT_FALSE(Typed(L"Walls").GetTypedValue(0, L"V", L"date", text, true));
}

TEST(InterchangeTypedValue, MissingCellsPassOnlyWhenOptional) {
  InterchangeTable table = Typed(L"   ");
  // A blank cell and a column that does not exist are treated alike: an optional read succeeds and
  // keeps the default 7, a required one fails and keeps it too.
  for (const wchar_t* column : {L"V", L"Absent"}) {
    int value = 7;
    EXPECT_TRUE(table.GetTypedValue(0, column, L"int", value, false)) << column;
    EXPECT_FALSE(table.GetTypedValue(0, column, L"int", value, true)) << column;
    EXPECT_EQ(value, 7);
  }
  int value = 7;
  // A row outside the table is an error even for an optional value; the table has row 0 only.
  EXPECT_FALSE(table.GetTypedValue(1, L"V", L"int", value, false));
  EXPECT_FALSE(table.GetTypedValue(-1, L"V", L"int", value, false));
}

TEST(StyleImportRows, RecordsReadBackTheirOwnExport) {
  LayerRecord layer;
  layer.Layer = L"Walls";
  layer.LayerNumber = 4;
  // Quotes and a comma in one text: the export has to quote the cell and the import has to undo
  // exactly that, or the row would get too wide and be dropped.
  layer.Description = L"Say \"hi\", then go";
  layer.Flags = 11;
  layer.Color = 3;
  layer.Lineweight = 35;
  layer.Linetype = L"Dashed";
  layer.Custom_Linetype_Scale = 1.25;
  LayerRecord readLayer;
  // A successful read must empty the message, so it starts with a text that would show if it were
  // left alone.
  CString message = L"stale";
  EXPECT_TRUE(readLayer.FromImportRow(ExportTable(layer), 0, &message));
  EXPECT_EQ(message, L"");
  EXPECT_TRUE(readLayer.IsEqual(layer)) << readLayer.Description.GetString();

  AcadTextStyleInfo style;
  style.NAME = L"Notes";
  style.FONTFILE = L"romans.shx";
  style.ITALIC = true;
  style.OBLIQUEANGLE = 15;
  style.TEXTHEIGHT = 2.5;
  AcadTextStyleInfo readStyle;
  // The message is optional, and a caller that does not need it passes null.
  EXPECT_TRUE(readStyle.FromImportRow(ExportTable(style), 0, nullptr));
  EXPECT_TRUE(readStyle.IsEqual(style));

  DimStyleRecord dimension;
  dimension.NAME = L"Road";
  dimension.value(L"DIMTXT").number = 2.5;
  dimension.value(L"DIMTXSTY").text = L"Notes";
  // The value is the separator itself, so it survives only if the export quotes it.
  dimension.value(L"DIMDSEP").text = L",";
  dimension.value(L"DIMTIH").number = 1;
  DimStyleRecord readDimension;
  EXPECT_TRUE(readDimension.FromImportRow(ExportTable(dimension), 0, nullptr));
  EXPECT_TRUE(readDimension.IsEqual(dimension));
  EXPECT_EQ(readDimension.value(L"DIMDSEP").text, L",");

  // A style without description or text style exports empty cells and still reads back.
  MLeaderStyleRecord leader;
  leader.NAME = L"Callout";
  leader.LANDINGGAP = 0.36;
  leader.ENABLELANDING = true;
  MLeaderStyleRecord readLeader;
  EXPECT_TRUE(readLeader.FromImportRow(ExportTable(leader), 0, &message)) << message.GetString();
  EXPECT_TRUE(readLeader.Compare(leader));
}

TEST(StyleImportRows, EveryBadColumnIsNamed) {
  InterchangeTable layers;
  // Two faults are built in: the layer number is the word "four", and the column for the custom
  // line type origin is absent. The ten names, types and values still match in number, so the row
  // itself loads.
  ASSERT_TRUE(layers.Load({L"Layer name,Layer number,Color,Lineweight,Linetype Name,Custom Line Type End,"
                           L"Custom Line Type Scale,Override Custom Line Type Origin,Override Custom Line Type End,"
                           L"Override Custom Line Type Scale",
                           L"string,int,int,int,string,float,float,float,float,float",
                           L"Walls,four,3,-3,Continuous,0,0,0,0,0"}));
  LayerRecord layer;
  layer.LayerNumber = 9;
  CString message;
  EXPECT_FALSE(layer.FromImportRow(layers, 0, &message));
  // Reading goes on past a bad column, so one message names both faults, and the good cells on
  // either side are still stored. The bad number leaves the earlier 9 in place.
  EXPECT_EQ(message, L"Invalid LAYERNUMBER\t.Invalid CUSTOMLINETYPEORIGIN.");
  EXPECT_EQ(layer.LayerNumber, 9);
  EXPECT_EQ(layer.Layer, L"Walls");
  EXPECT_EQ(layer.Lineweight, 25);  // -3 is the default lineweight, 25 without a drawing

  InterchangeTable leaders;
  std::vector<CString> names = MLeaderStyleRecord::ImportColumns();
  std::vector<CString> types = MLeaderStyleRecord::ImportColumnTypes();
  MLeaderStyleRecord leader;
  leader.NAME = L"Callout";
  std::vector<CString> values = leader.ToStrings();
  // Names, types and values belong together by position, so a column's index in the names also
  // finds its value.
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == L"ANNOTATIVE") values[i] = L"on";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] != L"SCALE") continue;
    // The column is taken out of all three lists; otherwise their widths would differ and the
    // table would not load. The loop ends right after, since the erase has shifted the positions
    // behind it.
    names.erase(names.begin() + i);
    types.erase(types.begin() + i);
    values.erase(values.begin() + i);
    break;
  }
  ASSERT_TRUE(leaders.Load({Joined(names), Joined(types), Joined(values)}));
  EXPECT_FALSE(leader.FromImportRow(leaders, 0, &message));
  // The text from the layer above is replaced, not added to.
  EXPECT_EQ(message, L"Invalid SCALE");
  // The record held the default when it was exported, so true can only come from the "on" cell,
  // read although the import as a whole failed.
  EXPECT_TRUE(leader.ANNOTATIVE);
}

}  // namespace
