#include "qvslib/src/ftm/featuretablename.h"

#include "kelnorlib/sqldialect.h"

bool IsValidFeatureTableName(const CString& name) {
  if (name.IsEmpty() || name.GetLength() > kMaxFeatureTableNameLength) return false;
  if (name.Find(L' ') >= 0 || name.Find(L'\'') >= 0) return false;
  // The longest prefix is "Mleaderstyles_"; the dialect's check covers control characters and
  // what the product cannot quote.
  return kn::SqlDialect::isValidIdentifier(L"Mleaderstyles_" + name.str());
}
