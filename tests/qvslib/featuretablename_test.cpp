/*
 * Runs the table name rule over accepted and refused names: letters such as ß pass, quotes, blanks
 * and line feeds fail, and 32 characters pass where 33 fail.
 */
#include "qvslib/src/ftm/featuretablename.h"

#include <gtest/gtest.h>

TEST(FeatureTableName, Rule) {
  struct Case { const wchar_t* name; bool valid; };
  const Case cases[] = {
      {L"Architecture", true},  {L"Arch_2024-A", true}, {L"Straßen", true},
      {L"", false},             {L"has space", false},  {L"x';DROP TABLE QVS_Version;--", false},
      {L"a\nb", false},         {L"abcdefghijklmnopqrstuvwxyz012345", true},
      {L"abcdefghijklmnopqrstuvwxyz0123456", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidFeatureTableName(c.name), c.valid) << CString(c.name).str().size();
}
