// Time helpers of the plug-in: a cheap millisecond clock for throttling, file change times, and
// the parser of the date texts stored with feature tables.
//
// The month clock counts milliseconds since the start of the current month in UTC, with the day
// of the month counted whole: ((day * 86400 + hour * 3600 + minute * 60 + second) * 1000) + ms,
// so 1 March 00:00:00.000 gives 86,400,000 and its largest value is 2,764,799,999. It restarts
// each month: callers compare only values taken close together and must tolerate a large
// negative difference across a month's end. The clock is the platform clock (tests can set it).
// No function depends on the process locale; local time follows the C library's TZ rules.
#pragma once

#include <cstdint>

#include "platform/mfc/afx.h"
#include "platform/win/wintypes.h"

// The month clock now.
DWORD GetMonthClockMs();
// The month clock of the file's last change; 0 when the file cannot be examined.
DWORD GetFileMonthClockMs(CString path);
// The file's last change in local time as "month/day/year hour:minute:second" without leading
// zeros, 24-hour clock ("3/5/2021 9:7:3"); empty when the file cannot be examined.
CString GetFileTimeText(CString path);
// Reads a date text "weekday month day hh:mm:ss year" as written by asctime ("Mon Jan 15
// 10:20:30 2024"; month names in English, full or abbreviated, any case; the weekday is not
// checked; years 0-29 and 30-99 mean 2000-2029 and 1930-1999) as local time. 1 with the time
// value (seconds since 1970 UTC) stored, 1 with 0 stored for a year before 1900, and 0 for any
// other text: one that does not scan, a word over 15 characters, a field out of range (also a
// day the month does not have) or a year from 1900 to 1969.
int ParseDateText(CString text, std::int64_t& value);
