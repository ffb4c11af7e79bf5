#include "qvslib/src/ftm/featuretablename.h"

#include "kelnorlib/sqldialect.h"

bool IsValidFeatureTableName(const CString& name) {
  if (name.IsEmpty() || name.GetLength() > kMaxFeatureTableNameLength) return false;
  if (name.Find(L' ') >= 0 || name.Find(L'\'') >= 0) return false;
  // The longest name made from it is the multileader styles' index; the dialect's check covers
  // control characters and names the connected product would not keep whole.
  return kn::activeSqlDialect().keepsIdentifierWhole(L"Mleaderstyles_" + name.str() + L"_idIndex");
}

bool HoldsTableListSeparator(const CString& name) { return name.FindOneOf(L",;") >= 0; }
