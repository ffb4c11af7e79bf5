#include "autocad/scan/reportchecksettings.h"

ReportCheckSettings& GetReportCheckSettings() {
  static ReportCheckSettings settings;
  return settings;
}
