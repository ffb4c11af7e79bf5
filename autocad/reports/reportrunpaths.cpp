#include "autocad/reports/reportrunpaths.h"

#include <algorithm>

CString ReportRunResultPath(const CString& outputPath) {
  const int nameStart = std::max(outputPath.ReverseFind(L'/'), outputPath.ReverseFind(L'\\')) + 1;
  CString name = outputPath.Mid(nameStart);
  name.Replace(L".csv", L".ccr");
  return outputPath.Left(nameStart) + name;
}
