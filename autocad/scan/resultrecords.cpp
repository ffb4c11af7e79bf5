#include "autocad/scan/resultrecords.h"

CString FileReportResult::GetStatusText() const {
  switch (status) {
    case 0: return L"Ok";
    case 1: return L"File Not Found";
    case 2: return L"File Open Error";
    case 3: return L"Can Not Find Standard";
    case 4: return L"Can Not Login To Standard";
    case 5: return L"No Branding Error";
    case 6: return L"No Drawing Scale Error";
    default: return L"Unknown Error";
  }
}

CString FileReportResult::FigureOrStatus(const CString& figure) const { return status == 0 ? figure : GetStatusText(); }

const LayoutResult* FileReportResult::FindLayout(const CString& layoutName) const {
  for (const LayoutResult& layout : layouts)
    if (layout.name.CompareNoCase(layoutName) == 0) return &layout;
  return nullptr;
}

const ElementError* FindElementError(const CString& handle, const std::vector<ElementError>& errors) {
  for (const ElementError& error : errors)
    if (error.handle.CompareNoCase(handle) == 0) return &error;
  return nullptr;
}
