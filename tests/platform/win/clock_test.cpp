#include "platform/win/clock.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono;

class ManualClock : public testing::Test {
 protected:
  void SetUp() override { nw::Clock::useManual(sys_days(2026y / 3 / 14) + 9h + 26min + 53s + 589ms); }
  void TearDown() override { nw::Clock::useReal(); }
};

TEST_F(ManualClock, StandsStillUntilAdvancedAndSleepAdvancesInsteadOfWaiting) {
  const ULONGLONG t0 = GetTickCount64();
  EXPECT_EQ(GetTickCount64(), t0);
  nw::Clock::advance(1500ms);
  EXPECT_EQ(GetTickCount64(), t0 + 1500);
  const auto before = steady_clock::now();
  Sleep(60'000);
  EXPECT_LT(steady_clock::now() - before, 1s);
  EXPECT_EQ(GetTickCount64(), t0 + 61'500);
  SYSTEMTIME st{};
  GetSystemTime(&st);
  EXPECT_EQ(st.wYear, 2026);
  EXPECT_EQ(st.wMonth, 3);
  EXPECT_EQ(st.wDay, 14);
  EXPECT_EQ(st.wDayOfWeek, 6);  // a Saturday
  EXPECT_EQ(st.wHour, 9);
  EXPECT_EQ(st.wMinute, 27);
  EXPECT_EQ(st.wSecond, 55);
  EXPECT_EQ(st.wMilliseconds, 89);
}

TEST_F(ManualClock, TickCountWrapsAt32Bits) {
  nw::Clock::advance(milliseconds(0x1'0000'0000LL));
  EXPECT_EQ(static_cast<ULONGLONG>(GetTickCount()), GetTickCount64() & 0xFFFFFFFFu);
}

TEST(RealClock, TicksMoveAndSleepWaits) {
  const ULONGLONG t0 = GetTickCount64();
  Sleep(20);
  EXPECT_GE(GetTickCount64() - t0, 20u);
  EXPECT_GT(t0, 0u);
}

TEST(FileTimes, ConvertBothWaysAndRejectImpossibleDates) {
  const SYSTEMTIME st{2024, 2, 0, 29, 23, 59, 58, 999};
  FILETIME ft{};
  ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
  SYSTEMTIME back{};
  ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
  EXPECT_EQ(back.wYear, 2024);
  EXPECT_EQ(back.wDay, 29);
  EXPECT_EQ(back.wMilliseconds, 999);
  EXPECT_EQ(back.wDayOfWeek, 4);
  // 1970-01-01 is 11644473600 seconds after 1601-01-01.
  const SYSTEMTIME epoch{1970, 1, 4, 1, 0, 0, 0, 0};
  ASSERT_TRUE(SystemTimeToFileTime(&epoch, &ft));
  EXPECT_EQ((static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime, 116444736000000000ULL);
  const SYSTEMTIME april31{2024, 4, 0, 31, 0, 0, 0, 0};
  EXPECT_FALSE(SystemTimeToFileTime(&april31, &ft));
}

TEST(FileTimes, LocalTimeFollowsTheZoneRules) {
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  setenv("TZ", "Europe/Berlin", 1);
  tzset();
  const SYSTEMTIME summer{2024, 7, 0, 1, 12, 0, 0, 0};
  FILETIME utc{}, local{}, again{};
  ASSERT_TRUE(SystemTimeToFileTime(&summer, &utc));
  ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
  SYSTEMTIME shown{};
  FileTimeToSystemTime(&local, &shown);
  EXPECT_EQ(shown.wHour, 14);
  ASSERT_TRUE(LocalFileTimeToFileTime(&local, &again));
  EXPECT_EQ(again.dwLowDateTime, utc.dwLowDateTime);
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

}  // namespace
