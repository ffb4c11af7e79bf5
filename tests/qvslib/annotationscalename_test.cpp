/*
 * Checks that a scale value becomes a name with the larger side written as a ratio to 1, and that
 * a list of scales becomes one comma-separated text.
 */
#include "qvslib/src/ftm/annotationscalename.h"

#include <gtest/gtest.h>

TEST(AnnotationScaleName, NamesAndListText) {
  struct Case { double value; const wchar_t* name; };
  // 1 / 0.3 is 3.333..., yet the expected name has 3.330.
  const Case cases[] = {{0.02, L"Normwright 1:50"}, {2, L"Normwright 2:1"},    {0.3, L"Normwright 1:3.330"},
                        {3, L"Normwright 3:1"},     {0.4, L"Normwright 1:2.500"}, {1, L"Normwright 1:1"},
                        {1.5, L"Normwright 1.500:1"}};
  for (const Case& c : cases) EXPECT_EQ(AcadGfxMakeAnnotationScaleName(c.value), CString(c.name)) << c.value;
  EXPECT_EQ(AnnotationScaleListText({0.02, 0.01}), CString(L"0.020000,0.010000"));
  EXPECT_EQ(AnnotationScaleListText({0.0200004}), CString(L"0.020000"));
  EXPECT_EQ(AnnotationScaleListText({}), CString());
}
