#include "autocad/reports/reportservices.h"

ReportServices& GetReportServices() {
  static ReportServices services;
  return services;
}
