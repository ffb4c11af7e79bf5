// Multileader style records: which properties the comparison weighs and how, and the
// interchange columns and value texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "qvslib/src/ftm/mleaderstylerecord.h"

namespace {

// The reference record, built anew on every call, so a change made for one case cannot reach the
// next. Its reals are the values that the digit cases below are measured against.
MLeaderStyleRecord callout() {
  MLeaderStyleRecord record;
  record.NAME = L"Callout";
  record.LEADERLINETYPEID = L"Dashed";
  record.ARROWSYMBOLID = L"_Dot";
  record.TEXTSTYLEID = L"Notes";
  record.LANDINGGAP = 0.36;
  record.ARROWSIZE = 0.18;
  record.TEXTHEIGHT = 1000.1;
  record.SCALE = 1;
  return record;
}

TEST(MLeaderStyleRecord, CompareWeighsTheComparedPropertiesOnly) {
  using R = MLeaderStyleRecord;
  // The rounding differs by property. The landing gap 0.36 equals 0.360000004 but not 0.36000004,
  // which differs in the eighth digit. The arrow size 0.18 equals 0.180004 but not 0.18001. The
  // heights 1000.1 and 1000.2 part at their fifth digit and are unequal.
  const struct {
    const char* what;
    std::function<void(R&)> change;
    bool equal;
  } cases[] = {
      {"description", [](R& r) { r.DESCRIPTION = L"other"; }, true},
      {"bit flags", [](R& r) { r.BITFLAGS = 3; }, true},
      {"content block", [](R& r) { r.BLOCKID = L"Tag"; }, true},
      {"overwrite flag", [](R& r) { r.OVERWRITEPROPCHANGED = true; }, true},
      {"names without case", [](R& r) { r.NAME = L"CALLOUT"; r.TEXTSTYLEID = L"NOTES"; r.ARROWSYMBOLID = L"_DOT"; }, true},
      {"leader linetype", [](R& r) { r.LEADERLINETYPEID = L"Hidden"; }, false},
      {"landing gap at eight digits", [](R& r) { r.LANDINGGAP = 0.360000004; }, true},
      {"landing gap beyond", [](R& r) { r.LANDINGGAP = 0.36000004; }, false},
      {"arrow size at five digits", [](R& r) { r.ARROWSIZE = 0.180004; }, true},
      {"arrow size beyond", [](R& r) { r.ARROWSIZE = 0.18001; }, false},
      {"height counts digits, not decimals", [](R& r) { r.TEXTHEIGHT = 1000.2; }, false},
      {"attachment direction", [](R& r) { r.TEXTATTACHMENTDIRECTION = 1; }, false},
      {"annotative", [](R& r) { r.ANNOTATIVE = true; }, false},
      {"bottom attachment", [](R& r) { r.BOTTOMTEXTATTACHMENTTYPE = 9; }, false},
  };
  for (const auto& c : cases) {
    MLeaderStyleRecord other = callout();
    c.change(other);
    // Both calls are made for every case because Differs must give the exact opposite of Compare.
    EXPECT_EQ(callout().Compare(other), c.equal) << c.what;
    EXPECT_EQ(callout().Differs(other), !c.equal) << c.what;
  }
}

// Columns, types and value texts are three parallel lists: the same index in each describes one
// property. A property added to one of them must be added to the others at the same place.
TEST(MLeaderStyleRecord, InterchangeLeavesOutTheStoredOnlyColumns) {
  const std::vector<CString> columns = MLeaderStyleRecord::ImportColumns();
  const std::vector<CString> types = MLeaderStyleRecord::ImportColumnTypes();
  MLeaderStyleRecord record = callout();
  // These two values are set so that a true flag and a nonzero integer appear in the texts;
  // ANNOTATIVE stays unset and shows the False form.
  record.ENABLELANDING = true;
  record.LEADERLINECOLOR = 256;
  const std::vector<CString> strings = record.ToStrings();
  // The sizes are asserted before anything else, since an index found in the columns is used below
  // on the other two lists.
  ASSERT_EQ(columns.size(), 40u);
  ASSERT_EQ(types.size(), columns.size());
  ASSERT_EQ(strings.size(), columns.size());
  const struct {
    const wchar_t* column;
    const wchar_t* type;
    const wchar_t* text;
  } cases[] = {
      {L"NAME", L"string", L"Callout"},        {L"CONTENTTYPE", L"int", L"0"},
      {L"LEADERLINECOLOR", L"int", L"256"},     {L"ENABLELANDING", L"bool", L"True"},
      {L"LANDINGGAP", L"float", L"0.360000"},  {L"ANNOTATIVE", L"bool", L"False"},
      {L"BLOCKID", L"string", L""},            {L"TEXTATTACHMENTDIRECTION", L"int", L"0"},
  };
  for (const auto& c : cases) {
    const auto at = std::find(columns.begin(), columns.end(), CString(c.column));
    // The assertion stops the test before an index is made from the end iterator. Looking columns
    // up by name leaves the case table independent of their order.
    ASSERT_NE(at, columns.end()) << c.column;
    const auto index = static_cast<std::size_t>(at - columns.begin());
    EXPECT_EQ(types[index], c.type) << c.column;
    EXPECT_EQ(strings[index], c.text) << c.column;
  }
  for (const wchar_t* storedOnly : {L"BITFLAGS", L"OVERWRITEPROPCHANGED"})
    EXPECT_EQ(std::find(columns.begin(), columns.end(), CString(storedOnly)), columns.end()) << storedOnly;
  // Here the position itself is checked: a column appended after this one would fail the test.
  EXPECT_EQ(columns.back(), L"TEXTATTACHMENTDIRECTION");
}

}  // namespace
