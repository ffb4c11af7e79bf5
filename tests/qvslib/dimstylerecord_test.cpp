// Dimension style records: comparison by field kind, child style names and value texts.
#include <gtest/gtest.h>

#include "qvslib/src/ftm/dimstylerecord.h"

namespace {

// Gives the fields under test a value of their own, so that changing one of them in a copy makes a
// real difference. DIMALTD must not be 0 here, or the DIMALTF case would compare equal.
DimStyleRecord base() {
  DimStyleRecord record;
  record.NAME = L"Roads";
  record.value(L"DIMALTD").number = 2;
  record.value(L"DIMBLK").text = L"_ArchTick";
  record.value(L"DIMTXSTY").text = L"Notes";
  record.value(L"DIMPOST").text = L"mm";
  record.value(L"DIMLTYPE").text = L"Dashed";
  record.value(L"DIMASZ").number = 2.5;
  record.value(L"DIMTXT").number = 100;
  record.value(L"DIMEXO").number = 0.625;
  record.value(L"DIMALTF").number = 25.4;
  record.value(L"DIMJOGANG").number = 45;
  return record;
}

TEST(DimStyleRecord, FieldsCompareByTheirKind) {
  // Block, text style and line type names ignore case, DIMPOST does not, and an empty line type
  // matches Dashed. Sizes have a tolerance: 0.00004 passes at DIMASZ 2.5 and 0.0001 fails, while
  // at DIMTXT 100 even 0.004 passes. For DIMALTF, DIMJOGANG and DIMGAP the small differences
  // listed count.
  const struct {
    const wchar_t* field;
    double number;
    const wchar_t* text;
    bool equal;
  } cases[] = {
      {L"DIMBLK", 0, L"_ARCHTICK", true},    {L"DIMTXSTY", 0, L"NOTES", true},  {L"DIMPOST", 0, L"MM", false},
      {L"DIMLTYPE", 0, L"", true},           {L"DIMLTYPE", 0, L"DASHED", true}, {L"DIMLTYPE", 0, L"Hidden", false},
      {L"DIMASZ", 2.50004, nullptr, true},   {L"DIMASZ", 2.5001, nullptr, false},
      {L"DIMTXT", 100.004, nullptr, true},   {L"DIMTXT", 100.01, nullptr, false},
      {L"DIMEXO", 0.62504, nullptr, true},   {L"DIMEXO", 0.6251, nullptr, false},
      {L"DIMALTF", 25.41, nullptr, false},   {L"DIMJOGANG", 45.000001, nullptr, false},
      {L"DIMGAP", 0.000000001, nullptr, false}, {L"DIMTXSTY", 0, L"", false},
  };
  for (const auto& c : cases) {
    DimStyleRecord other = base();
    // A null text marks a case that changes the number instead.
    if (c.text) other.value(c.field).text = c.text;
    else other.value(c.field).number = c.number;
    EXPECT_EQ(base().IsEqual(other), c.equal) << c.field;
  }
  DimStyleRecord noDecimals = base(), other = base();
  // With DIMALTD 0 on both sides DIMALTF no longer matters, although the same 25.41 makes the
  // styles differ in the table above.
  noDecimals.value(L"DIMALTD").number = other.value(L"DIMALTD").number = 0;
  other.value(L"DIMALTF").number = 25.41;
  EXPECT_TRUE(noDecimals.IsEqual(other));
  other = base();
  other.NAME = L"ROADS";
  EXPECT_TRUE(base().IsEqual(other));
  // An empty text style is the Standard one (a style naming none uses it), not any style.
  DimStyleRecord standard = base();
  // The table shows an empty text style differing from Notes; here it equals STANDARD, whatever
  // the case of the letters.
  standard.value(L"DIMTXSTY").text = L"STANDARD";
  other.value(L"DIMTXSTY").text = L"";
  EXPECT_TRUE(standard.IsEqual(other));
}

TEST(DimStyleRecord, ChildNamesAndValueTexts) {
  // The digit after the dollar sign decides: 0 and 7 mark child styles and get a readable name,
  // while 1, 5 or no digit leave the name as it is.
  const struct {
    const wchar_t* name;
    bool child;
    const wchar_t* display;
  } cases[] = {{L"Standard$0", true, L"Standard: Linear"}, {L"Standard$7", true, L"Standard: Leader"},
               {L"Standard$1", false, L"Standard$1"},     {L"A$5", false, L"A$5"}, {L"$", false, L"$"}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsChildStyleName(c.name), c.child) << c.name;
    EXPECT_EQ(DimStyleDisplayName(c.name), c.display);
  }
  DimStyleRecord record = base();
  record.value(L"DIMGAP").number = 0.09;
  record.value(L"DIMSAH").number = 1;
  record.value(L"DIMDSEP").text = L",";
  const std::vector<CString> strings = record.ToStrings();
  const std::vector<CString> columns = DimStyleRecord::ImportColumns();
  // Values and column names run in parallel. The lookup below indexes one list by the position
  // found in the other, so the sizes are asserted first.
  ASSERT_EQ(strings.size(), 74u);
  ASSERT_EQ(columns.size(), 74u);
  // An unknown column gives an empty text, which fails the expectations below.
  auto text = [&](const wchar_t* column) {
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (columns[i] == column) return strings[i];
    return CString();
  };
  EXPECT_EQ(text(L"DIMGAP"), L"0.090000");
  EXPECT_EQ(text(L"DIMSAH"), L"True");
  // The separator is put in quotes, which keeps a comma apart from the commas of a list.
  EXPECT_EQ(text(L"DIMDSEP"), L"\",\"");
  EXPECT_EQ(DimStyleRecord::ImportColumnTypes()[26], L"string");
}

}  // namespace
