#include "autocad/reports/reportservices.h"

ReportServices& GetReportServices() {
  static ReportServices services;
  return services;
}

void OpenObjectDisplay(const CString& drawingPath, LayoutHandleMap handles, const CString& title, int currentObject) {
  if (const auto& open = GetReportServices().openObjectDisplay) open(drawingPath, std::move(handles), title, currentObject);
}
