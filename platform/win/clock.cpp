/*
 * Time calls in the Windows style all read one process-wide ClockState, which either follows the
 * machine's clocks or holds a frozen tick and wall time. The Clock methods take its mutex for each
 * access, and the free functions at the end reach the state only through them. Calendar and
 * FILETIME conversions hold no state: they pass through WallTime, so both kinds of Windows time
 * meet in one type. FILETIME arithmetic is done as a signed count of 100-ns steps, moved between
 * the 1601 and 1970 epochs by a constant.
 */
#include "platform/win/clock.h"

#include <mutex>
#include <thread>

namespace nw {
namespace {

using std::chrono::milliseconds;

// The mutex guards the three fields below it; manualTick and manualWall are read only while manual
// is true.
struct ClockState {
  std::mutex mutex;
  bool manual = false;
  std::uint64_t manualTick = 0;
  Clock::WallTime manualWall;
};

// Built on first use, so code running during static initialisation elsewhere can already read the
// clock.
ClockState& state() {
  static ClockState s;
  return s;
}

// The start is fixed by the first call, which therefore returns 1000 or barely more.
std::uint64_t realTick() {
  static const auto start = std::chrono::steady_clock::now();
  // Start above zero so that callers using 0 as "never" stay right.
  constexpr std::uint64_t kOffset = 1000;
  return kOffset + static_cast<std::uint64_t>(
      std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start).count());
}

// 100-ns intervals between 1601-01-01 and 1970-01-01.
constexpr std::int64_t kUnixEpochIn100ns = 116444736000000000LL;

// Splits a time point into whole seconds (floored) and milliseconds.
void split(Clock::WallTime t, std::time_t& seconds, int& millis) {
  const auto ms = std::chrono::floor<milliseconds>(t.time_since_epoch()).count();
  auto secs = ms / 1000;
  auto rest = ms % 1000;
  // Division rounds toward zero, so times before 1970 need a borrow: -1 ms gives secs 0 and rest
  // -1, which becomes second -1 and 999 ms.
  if (rest < 0) {
    rest += 1000;
    --secs;
  }
  seconds = static_cast<std::time_t>(secs);
  millis = static_cast<int>(rest);
}

// Seconds to add to UTC for local time at that instant, daylight saving included: 3600 for one
// hour east of Greenwich.
long utcOffsetSeconds(std::time_t at) {
  std::tm local{};
  localtime_r(&at, &local);
  return local.tm_gmtoff;
}

std::int64_t fileTimeValue(const FILETIME& ft) {
  // Widened before the shift, since shifting a 32-bit value by 32 is undefined.
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) |
                                   ft.dwLowDateTime);
}

FILETIME fileTimeFromValue(std::int64_t v) {
  const auto u = static_cast<std::uint64_t>(v);
  return FILETIME{static_cast<DWORD>(u & 0xFFFFFFFFu), static_cast<DWORD>(u >> 32)};
}

}  // namespace

std::uint64_t Clock::tickMs() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return s.manual ? s.manualTick : realTick();
}

Clock::WallTime Clock::now() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return s.manual ? s.manualWall : std::chrono::system_clock::now();
}

void Clock::sleep(std::uint32_t ms) {
  {
    // The lock is confined to this block, so a real wait below does not stop other threads from
    // reading the clock.
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.manual) {
      s.manualTick += ms;
      s.manualWall += milliseconds(ms);
      return;
    }
  }
  std::this_thread::sleep_for(milliseconds(ms));
}

void Clock::useManual(WallTime start) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  // Ticks are taken over only when leaving real mode. A second call while already manual resets
  // the wall time but leaves the tick count where it was, so elapsed-time checks see no jump.
  if (!s.manual) s.manualTick = realTick();
  s.manual = true;
  s.manualWall = start;
}

// Takes no lock itself: the overload it calls locks the mutex, which is not recursive.
void Clock::useManual() { useManual(std::chrono::system_clock::now()); }

void Clock::useReal() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.manual = false;
}

bool Clock::isManual() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return s.manual;
}

void Clock::advance(milliseconds by) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  // Outside manual mode, or for a negative step, the call does nothing, so ticks cannot be moved
  // back here.
  if (!s.manual || by.count() < 0) return;
  s.manualTick += static_cast<std::uint64_t>(by.count());
  s.manualWall += by;
}

SYSTEMTIME toSystemTime(Clock::WallTime t, bool local) {
  std::time_t seconds = 0;
  int millis = 0;
  split(t, seconds, millis);
  std::tm parts{};
  if (local)
    localtime_r(&seconds, &parts);
  else
    gmtime_r(&seconds, &parts);
  // Filled by position: SYSTEMTIME puts the day of the week before the day of the month. tm counts
  // years from 1900 and months from 0, hence the additions.
  return SYSTEMTIME{static_cast<WORD>(parts.tm_year + 1900), static_cast<WORD>(parts.tm_mon + 1),
                    static_cast<WORD>(parts.tm_wday),        static_cast<WORD>(parts.tm_mday),
                    static_cast<WORD>(parts.tm_hour),        static_cast<WORD>(parts.tm_min),
                    static_cast<WORD>(parts.tm_sec),         static_cast<WORD>(millis)};
}

// Digits finer than 100 ns are dropped. 1.5 s after the 1970 epoch is 15000000 steps, to which the
// distance from 1601 is added.
FILETIME toFileTime(Clock::WallTime t) {
  const auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(
                         t.time_since_epoch())
                         .count();
  return fileTimeFromValue(ticks + kUnixEpochIn100ns);
}

Clock::WallTime fromFileTime(const FILETIME& ft) {
  const auto ticks = fileTimeValue(ft) - kUnixEpochIn100ns;
  return Clock::WallTime(std::chrono::duration_cast<Clock::WallTime::duration>(
      std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>(ticks)));
}

}  // namespace nw

DWORD GetTickCount() { return static_cast<DWORD>(nw::Clock::tickMs()); }
ULONGLONG GetTickCount64() { return nw::Clock::tickMs(); }
void Sleep(DWORD milliseconds) { nw::Clock::sleep(milliseconds); }

void GetSystemTime(LPSYSTEMTIME time) { *time = nw::toSystemTime(nw::Clock::now(), false); }
void GetLocalTime(LPSYSTEMTIME time) { *time = nw::toSystemTime(nw::Clock::now(), true); }
void GetSystemTimeAsFileTime(LPFILETIME time) { *time = nw::toFileTime(nw::Clock::now()); }

BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime) {
  // With the top bit set, the 64-bit value would turn negative in the signed arithmetic used here.
  if (!fileTime || !systemTime || (fileTime->dwHighDateTime & 0x80000000u)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *systemTime = nw::toSystemTime(nw::fromFileTime(*fileTime), false);
  return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* st, LPFILETIME fileTime) {
  // The day is checked only against 31 here; shorter months are caught after timegm. wDayOfWeek is
  // not looked at.
  if (!st || !fileTime || st->wYear < 1601 || st->wYear > 30827 || st->wMonth < 1 || st->wMonth > 12 ||
      st->wDay < 1 || st->wDay > 31 || st->wHour > 23 || st->wMinute > 59 || st->wSecond > 59 ||
      st->wMilliseconds > 999) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::tm parts{};
  parts.tm_year = st->wYear - 1900;
  parts.tm_mon = st->wMonth - 1;
  parts.tm_mday = st->wDay;
  parts.tm_hour = st->wHour;
  parts.tm_min = st->wMinute;
  parts.tm_sec = st->wSecond;
  // timegm reads the fields as UTC and rewrites parts in normal form, which the next test relies
  // on: 31 April comes back with tm_mday 1.
  const std::time_t seconds = timegm(&parts);
  if (parts.tm_mday != st->wDay) {  // timegm normalised an impossible date (31 April)
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto t = nw::Clock::WallTime(std::chrono::seconds(seconds)) +
                 std::chrono::milliseconds(st->wMilliseconds);
  *fileTime = nw::toFileTime(t);
  return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime) {
  if (!fileTime || !localFileTime) return FALSE;
  const auto utc = nw::fromFileTime(*fileTime);
  // The offset is looked up for the instant being converted, not for today, so a summer time gets
  // the summer offset even in winter.
  const auto offset = nw::utcOffsetSeconds(std::chrono::system_clock::to_time_t(utc));
  *localFileTime = nw::toFileTime(utc + std::chrono::seconds(offset));
  return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, LPFILETIME fileTime) {
  if (!localFileTime || !fileTime) return FALSE;
  const auto local = nw::fromFileTime(*localFileTime);
  // The offset at the local reading taken as UTC; right except within the hour of a change.
  const auto offset = nw::utcOffsetSeconds(std::chrono::system_clock::to_time_t(local));
  *fileTime = nw::toFileTime(local - std::chrono::seconds(offset));
  return TRUE;
}
