/*
 * Checks the month clock, which counts milliseconds from the day of the month and the time of day,
 * and the reading of file times and date texts. The clock tests set a manual time shared by the
 * whole process and must switch back to the real clock at the end. Tests that depend on local time
 * hold a TimeZone object while they run.
 */
#include "qvslib/src/base/timedate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/win/clock.h"
#include "platform/win/codepage.h"
#include "tests/support/testenv.h"

namespace {

using namespace std::chrono;

// Sets TZ for one test and restores it afterwards.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    // The old value is copied before setenv, which may make the pointer from getenv invalid.
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    // Makes the C library take up the changed variable.
    tzset();
  }
  ~TimeZone() {
    if (old_.empty()) {
      unsetenv("TZ");
    } else {
      setenv("TZ", old_.c_str(), 1);
    }
    tzset();
  }

 private:
  // The earlier value of TZ; when it is empty, the destructor removes the variable.
  std::string old_;
};

nw::Clock::WallTime utc(int y, unsigned m, unsigned d, int h, int min, int s, int ms) {
  return sys_days(year(y) / month(m) / day(d)) + hours(h) + minutes(min) + seconds(s) + milliseconds(ms);
}

TEST(TimeDate, MonthClock) {
  nw::Clock::useManual(utc(2024, 3, 1, 0, 0, 0, 0));
  // Days count from 1, so midnight on the first is already one full day, 86,400,000.
  EXPECT_EQ(GetMonthClockMs(), 86'400'000u);
  nw::Clock::useManual(utc(2024, 1, 31, 23, 59, 59, 999));
  const DWORD last = GetMonthClockMs();
  // Day 31 and its last millisecond give 32 * 86,400,000 - 1, which fits in a DWORD but not in a
  // signed 32 bit number.
  EXPECT_EQ(last, 2'764'799'999u);
  nw::Clock::advance(milliseconds(1));
  // One millisecond later it is the first of February and the clock falls back to 86,400,000, a
  // step of -2,678,399,999. Both sides are widened first, as a DWORD difference would wrap round
  // to a positive number.
  EXPECT_LT(static_cast<std::int64_t>(GetMonthClockMs()) - static_cast<std::int64_t>(last), -2'000'000'000);
  nw::Clock::useReal();
}

// The clock works the calendar out once a month: read in any order, across months and leap
// days, forwards and back, it gives what the calendar of each instant gives.
TEST(TimeDate, MonthClockFollowsTheCalendarInAnyOrder) {
  // The last entry is one microsecond before April, so it must still count as 31 March with 999
  // milliseconds.
  const nw::Clock::WallTime instants[] = {
      utc(2024, 2, 28, 12, 0, 0, 0),     utc(2024, 2, 29, 23, 59, 59, 999), utc(2024, 3, 1, 0, 0, 0, 0),
      utc(2024, 2, 29, 0, 0, 0, 0),      utc(2023, 2, 28, 23, 59, 59, 999), utc(2023, 3, 1, 0, 0, 0, 1),
      utc(2024, 12, 31, 23, 59, 59, 999), utc(2025, 1, 1, 0, 0, 0, 0),       utc(2024, 4, 30, 10, 11, 12, 13),
      utc(2024, 4, 1, 0, 0, 0, 0) - microseconds(1)};
  for (const nw::Clock::WallTime instant : instants) {
    nw::Clock::useManual(instant);
    const SYSTEMTIME t = nw::toSystemTime(instant, false);
    const DWORD expected = (t.wDay * 86400u + t.wHour * 3600u + t.wMinute * 60u + t.wSecond) * 1000u + t.wMilliseconds;
    EXPECT_EQ(GetMonthClockMs(), expected) << t.wYear << "-" << t.wMonth << "-" << t.wDay << " " << t.wHour << ":"
                                           << t.wMinute << ":" << t.wSecond << "." << t.wMilliseconds;
  }
  nw::Clock::useReal();
}

TEST(TimeDate, FileTimes) {
  TimeZone zone("UTC0");
  nwtest::TempDir dir;
  const auto file = dir / "f.txt";
  nwtest::writeText(file, "x");
  // The filesystem uses its own clock, so the system time has to be converted first.
  std::filesystem::last_write_time(file, file_clock::from_sys(utc(2021, 3, 5, 9, 7, 3, 250)));
  const CString path(nw::fromUtf8Strict(file.string()).value());
  // Month, day and the parts of the time are written without leading zeros, and the milliseconds
  // are left out.
  EXPECT_EQ(GetFileTimeText(path), L"3/5/2021 9:7:3");
  EXPECT_EQ(GetFileMonthClockMs(path), (5u * 86400 + 9 * 3600 + 7 * 60 + 3) * 1000 + 250);
  const CString missing(nw::fromUtf8Strict((dir / "none").string()).value());
  EXPECT_EQ(GetFileTimeText(missing), L"");
  EXPECT_EQ(GetFileMonthClockMs(missing), 0u);
}

TEST(TimeDate, ParseDateText) {
  struct Case {
    const char* zone;
    const wchar_t* text;
    int result;
    std::int64_t value;
  };
  // The local time is turned into seconds of UTC: one hour is taken off for Central European
  // winter time and two for summer time. A year of 24 is read as 2024. The year 1850 counts as
  // read but gives 0, while 1965 is refused.
  const Case cases[] = {
      {"UTC0", L"Mon Jan 15 10:20:30 2024", 1, 1705314030},
      {"CET-1CEST,M3.5.0,M10.5.0/3", L"Mon Jan 15 10:20:30 2024", 1, 1705314030 - 3600},
      {"CET-1CEST,M3.5.0,M10.5.0/3", L"Sat Jul 06 10:20:30 2024", 1, 1720261230 - 7200},
      {"UTC0", L"mon JANUARY  15 10:20:30 2024 trailing", 1, 1705314030},
      {"UTC0", L"Mon Jan 15 10:20:30 24", 1, 1705314030},
      {"UTC0", L"Mon Jan 15 10:20:30 1850", 1, 0},
      {"UTC0", L"", 0, -1},
      {"UTC0", L"Mon Jan 15 10:20 2024", 0, -1},
      {"UTC0", L"Mon Foo 15 10:20:30 2024", 0, -1},
      {"UTC0", L"Mon Feb 30 10:20:30 2024", 0, -1},
      {"UTC0", L"Mon Jan 15 24:00:00 2024", 0, -1},
      {"UTC0", L"Mon Jan 15 10:20:30 1965", 0, -1},
      {"UTC0", L"Mondayyyyyyyyyyy Jan 15 10:20:30 2024", 0, -1},
  };
  for (const auto& c : cases) {
    // Lives for one pass of the loop, so the zone is put back before the next case.
    TimeZone zone(c.zone);
    // A refused text must leave this start value as it is.
    std::int64_t value = -1;
    EXPECT_EQ(ParseDateText(c.text, value), c.result) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

}  // namespace
