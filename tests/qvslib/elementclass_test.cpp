/*
 * Pins the tables that translate between raw element types, element classes, draft types and
 * names. The two mappings from raw types are run over the same cases because they differ for types
 * without a class. The last test covers which classes may stand for one another.
 */
#include "qvslib/src/ftm/elementclass.h"

#include <gtest/gtest.h>

TEST(ElementClass, RawTypesMapToClassesThroughBothMappings) {
  struct Case { int rawType; int lookup; int draft; };
  // For types that have a class both mappings agree. Type -10 is unsupported in the lookup but
  // gives 10 as a draft type, and unknown types give 99 there.
  const Case cases[] = {
      {2, 0, 0},    {35, 0, 0},  {1, 0, 0},   {6, 1, 1},     {36, 1, 1},  {15, 1, 1},
      {17, 3, 3},   {37, 3, 3},  {33, 6, 6},  {47, 7, 7},    {72, 7, 7},  {71, 8, 8},
      {19, 9, 9},   {-10, kUnsupportedClass, 10},            {5, kUnsupportedClass, 99},
      {9999, kUnsupportedClass, 99},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LookupElementClass(c.rawType), c.lookup) << c.rawType;
    EXPECT_EQ(GetElementClass(c.rawType, 123), c.lookup) << c.rawType;
    EXPECT_EQ(DraftTypeToElementClass(c.rawType, 7), c.draft) << c.rawType;
  }
}

TEST(ElementClass, DraftTypesNamesAndLabels) {
  EXPECT_EQ(ElementClassToDraftType(FEATURETYPE_SHAPE), 6);
  EXPECT_EQ(ElementClassToDraftType(FEATURETYPE_ALL), -10);
  EXPECT_EQ(ElementClassToDraftType(FEATURETYPE_COMMAND), -4);
  EXPECT_EQ(ElementClassToDraftType(FEATURETYPE_SEPARATOR), -5);
  EXPECT_EQ(ElementClassToDraftType(FEATURETYPE_TEXT), 17);

  // Names and labels are separate: class 2 has the label Shape but no name, so looking up Shape by
  // name further down finds nothing.
  EXPECT_EQ(ElementClassName(2), CString());
  EXPECT_EQ(ElementClassLabel(2), CString(L"Shape"));
  EXPECT_EQ(ElementClassName(-1), CString(L"Folder"));
  EXPECT_EQ(ElementClassLabel(-1), CString(L"Unknown"));
  EXPECT_EQ(ElementClassName(kUnsupportedClass), CString(L"Unsupported"));
  EXPECT_EQ(ElementClassFromName(L"block"), 0);
  EXPECT_EQ(ElementClassFromName(L"FOLDER"), -1);
  EXPECT_EQ(ElementClassFromName(L"Shape"), kUnsupportedClass);
  EXPECT_EQ(RawElementTypeName(12), CString(L"ComplexString"));
  EXPECT_EQ(RawElementTypeName(5), CString(L"Group"));
  EXPECT_EQ(RawElementTypeName(8), CString());

  ASSERT_EQ(GetElementClassCount(), 7);
  // Names and codes share their index, and a name must lead back to its own code.
  for (int i = 0; i < kElementClassTableSize; ++i)
    EXPECT_EQ(ElementClassFromName(GetElementClassNames()[i]), GetElementClassCodes()[i]);
  EXPECT_EQ(ElementClassIconId(99), 4491);
  EXPECT_EQ(ElementClassIconId(FEATURETYPE_SHAPE), 0);
}

TEST(ElementClass, Compatibility) {
  // The flag lets classes 1 and 2 stand for each other in both directions. Class 10 goes with the
  // others tried here even without it, and 3 and 6 stay apart even with it.
  EXPECT_FALSE(ElementClassesCompatible(1, 2, false));
  EXPECT_TRUE(ElementClassesCompatible(1, 2, true));
  EXPECT_TRUE(ElementClassesCompatible(2, 1, true));
  EXPECT_TRUE(ElementClassesCompatible(10, 3, false));
  EXPECT_TRUE(ElementClassesCompatible(8, 10, true));
  EXPECT_TRUE(ElementClassesCompatible(6, 6, false));
  EXPECT_FALSE(ElementClassesCompatible(3, 6, true));
}
