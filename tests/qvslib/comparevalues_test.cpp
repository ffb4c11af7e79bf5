/*
 * Tests the value comparisons on small tables and hand-filled records: a number against a range
 * text, an offset against its expected value, and the annotation scales of two elements. The last
 * test also covers the code-to-name lookups and which raw element types a feature accepts.
 */
#include "qvslib/src/ftm/comparevalues.h"

#include <gtest/gtest.h>

#include "qvslib/src/ftm/elementclass.h"

TEST(CompareValues, NumericRanges) {
  struct Case { double value; const wchar_t* ranges; bool inside; };
  // Both ends of a range belong to it, so 5 is inside 1-5. A leading minus is a sign, so -2 is one
  // value and not a range up to 2, and empty entries between commas are passed over.
  const Case cases[] = {
      {1, L"1-5", true},    {5, L"1-5", true},    {6, L"1-5", false},  {-2, L"-2", true},
      {2, L"-2", false},    {7, L"3,7,9", true},  {8, L"3,7,9", false}, {0.5, L"0-1", true},
      {256, L"0-255", false}, {12, L",,12,", true},
  };
  for (const Case& c : cases) EXPECT_EQ(ValueInNumericRanges(c.value, c.ranges), c.inside) << c.ranges << " " << c.value;
  CString longText;
  // Builds 502 characters in which only the last entry can match 42.
  for (int i = 0; i < 100; ++i) longText += L"1000,";
  longText += L"42";
  EXPECT_TRUE(ValueInNumericRanges(42, longText)) << "a long range text is read to its end";
}

TEST(CompareValues, ExpectedOffsetsMatchByMagnitude) {
  EXPECT_TRUE(ExpectedOffsetMatches(0.625, 0.625));
  EXPECT_FALSE(ExpectedOffsetMatches(0.625, 0.626));
  EXPECT_TRUE(ExpectedOffsetMatches(-0.625, -0.625)) << "a negative expected value can match";
  EXPECT_FALSE(ExpectedOffsetMatches(-0.625, 0.625));
  EXPECT_TRUE(ExpectedOffsetMatches(0, 0));
}

TEST(CompareValues, AnnotationScalesAndNames) {
  SymbologyRecord element;
  SymbologyRecord feature;
  CString text;
  EXPECT_TRUE(CompareAnnotationScales(element, feature, &text));
  EXPECT_TRUE(text.IsEmpty());
  // With one annotative side the result is decided before any scale list is filled in.
  element.elm.bIsAnnotative = 1;
  EXPECT_FALSE(CompareAnnotationScales(element, feature, &text));
  EXPECT_EQ(text, CString(L"One object is annotative, the other one is not."));
  feature.elm.bIsAnnotative = 1;
  SetText(element.elm.cAnnoScale, L"1.000000,0.020000");
  SetText(feature.elm.cAnnoScale, L"1.000000");
  // The text pointer is optional; null still gives the result.
  EXPECT_FALSE(CompareAnnotationScales(element, feature, nullptr));
  SetText(feature.elm.cAnnoScale, L"1.000000,0.020000");
  EXPECT_TRUE(CompareAnnotationScales(element, feature, &text));

  EXPECT_EQ(TextAttachmentTypeName(1), CString(L"Vertical"));
  EXPECT_EQ(TextAttachmentName(7), CString(L"Bottom ot top line"));
  // A code without a name gives an empty string.
  EXPECT_EQ(TextAttachmentName(11), CString());
  EXPECT_EQ(LeaderTypeName(-1), CString());
  EXPECT_EQ(HatchTypeName(1), CString(L"Predefined"));

  FeatureSymbology all;
  all.iElementClass = FEATURETYPE_ALL;
  EXPECT_TRUE(FeatureAcceptsElementType(all, 33));
  FeatureSymbology text3;
  text3.iElementClass = FEATURETYPE_TEXT;
  text3.AcceptType(17);
  EXPECT_TRUE(FeatureAcceptsElementType(text3, 17));
  EXPECT_FALSE(FeatureAcceptsElementType(text3, 33));
}
