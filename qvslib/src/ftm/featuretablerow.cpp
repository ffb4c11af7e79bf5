#include "qvslib/src/ftm/featuretablerow.h"

CString GetRowValueByColumnName(const FeatureTableRow& row, const CString& column) {
  for (std::size_t i = 0; i < row.names.size() && i < row.values.size(); ++i)
    if (row.names[i].CompareNoCase(column) == 0) return row.values[i];
  return CString();
}
