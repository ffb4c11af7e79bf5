#include "qvslib/src/ftm/featuretablename.h"

#include "kelnorlib/sqldialect.h"

bool IsValidFeatureTableName(const CString& name) { return FeatureTableNameFault(name).IsEmpty(); }

CString FeatureTableNameFault(const CString& name) {
  if (name.IsEmpty()) return L"Invalid table name, it is empty";
  if (name.Find(L' ') >= 0) return L"Invalid table name, contains space";
  if (name.Find(L'\'') >= 0) return L"Invalid table name, contains apostrophe";
  if (name.GetLength() > kMaxFeatureTableNameLength) {
    CString fault;
    fault.Format(L"Invalid table name, current size is greater than maximum size (%d characters)",
                 kMaxFeatureTableNameLength);
    return fault;
  }
  // The longest name made from it is the multileader styles' index; the dialect's check covers
  // control characters and names the connected product would not keep whole.
  if (!kn::activeSqlDialect().keepsIdentifierWhole(L"Mleaderstyles_" + name.str() + L"_idIndex"))
    return L"Invalid table name, the database cannot hold the names of its tables whole";
  return CString();
}

bool HoldsTableListSeparator(const CString& name) { return name.FindOneOf(L",;") >= 0; }

bool HoldsIconsSectionEnd(const CString& name) { return name.Find(L']') >= 0; }
