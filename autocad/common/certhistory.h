// The certification history as the history chart reads it, and the time text the chart shows.
#pragma once

#include <cstdint>

#include "platform/mfc/afx.h"

// One entry of a drawing's certification history.
struct CertificationHistoryPoint {
  std::int64_t verifiedAt = 0;  // seconds since 1970
  CString userName;
  CString computerName;
  int checkedCount = 0;
  int errorCount = 0;
  double conformanceLevel = 0.0;     // 0 to 1
  double certificationLevel = 0.0;   // 0 to 1
  int reserved1 = 0;
  int reserved2 = 0;
};

// The time in local time in the C library's asctime form cut to 19 characters ("Mon Jan 15
// 10:20:30", no year); empty when it cannot be converted.
void FormatAscTime(CString& out, const std::int64_t* seconds);
