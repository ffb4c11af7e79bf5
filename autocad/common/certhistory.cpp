/*
 * Each early return leaves the text empty, as it is cleared before the first check.
 */
#include "autocad/common/certhistory.h"

#include <cstdio>
#include <ctime>

void FormatAscTime(CString& out, const std::int64_t* seconds) {
  out.Empty();
  if (seconds == nullptr) return;
  const std::time_t t = static_cast<std::time_t>(*seconds);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return;
  char text[32] = {};
  // asctime's layout, written without the C library's static buffer.
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  if (local.tm_wday < 0 || local.tm_wday > 6 || local.tm_mon < 0 || local.tm_mon > 11) return;
  // The day is padded to three places, so 5 January at 09:07:03 on a Monday gives "Mon Jan  5
  // 09:07:03" and the text keeps 19 characters for one- and two-digit days.
  std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d", kDays[local.tm_wday], kMonths[local.tm_mon],
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  out = CString(text);
}
