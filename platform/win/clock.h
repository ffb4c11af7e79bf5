// The platform clock: one time source behind GetTickCount, wall time and Sleep.
//
// By default the clock is the machine's: ticks from the monotonic clock, wall time from the
// system clock, Sleep really waits. Tests switch it to manual mode (nw::Clock::useManual): ticks
// and wall time then stand still until advance() moves both forward together, and Sleep(ms)
// advances the clock by ms instead of waiting, so timed code runs instantly and repeatably.
// Timers of the UI layer and every "milliseconds since" test read this clock. All functions are
// thread-safe. Waits on kernel objects (named events, processes) keep real time.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>

#include "platform/win/wintypes.h"

namespace nw {

class Clock {
 public:
  using WallTime = std::chrono::system_clock::time_point;

  // Milliseconds since an arbitrary fixed start (the process start in real mode); never goes
  // backwards.
  static std::uint64_t tickMs();
  // The wall-clock time now (UTC).
  static WallTime now();
  // Waits ms milliseconds (real mode) or advances the manual clock by ms.
  static void sleep(std::uint32_t ms);

  // Manual mode: the clock stops at `start` (wall time; default the real time now) and the
  // current tick count, and moves only through advance() and sleep().
  static void useManual(WallTime start);
  static void useManual();
  // Back to the machine's clock.
  static void useReal();
  static bool isManual();
  // REQUIRES: manual mode. Moves ticks and wall time forward by `by`.
  static void advance(std::chrono::milliseconds by);
};

// Calendar conversions used by the Windows time calls (no dependence on the process locale;
// local time follows the TZ rules of the C library).
SYSTEMTIME toSystemTime(Clock::WallTime t, bool local);
FILETIME toFileTime(Clock::WallTime t);
Clock::WallTime fromFileTime(const FILETIME& ft);

}  // namespace nw

// Milliseconds of the platform clock, wrapping at 2^32 as on Windows.
DWORD GetTickCount();
ULONGLONG GetTickCount64();
// Waits (or advances the manual clock) the given milliseconds.
void Sleep(DWORD milliseconds);
// Wall time of the platform clock, in UTC or in local time.
void GetSystemTime(LPSYSTEMTIME time);
void GetLocalTime(LPSYSTEMTIME time);
void GetSystemTimeAsFileTime(LPFILETIME time);
// FILETIME <-> SYSTEMTIME (both UTC) and UTC <-> local FILETIME; FALSE for times out of range.
BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime);
BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime);
BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime);
BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, LPFILETIME fileTime);
