#include "qvslib/src/base/timedate.h"

#include <array>
#include <chrono>
#include <ctime>
#include <cwctype>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/mfc/strcase.h"
#include "platform/win/clock.h"
#include "platform/win/pathresolve.h"

namespace {

DWORD monthClockOf(const SYSTEMTIME& t) {
  const std::uint32_t seconds = t.wDay * 86400u + t.wHour * 3600u + t.wMinute * 60u + t.wSecond;
  return seconds * 1000u + t.wMilliseconds;
}

std::optional<nw::Clock::WallTime> lastWriteTime(const CString& path) {
  const auto resolved = nw::resolveExisting(std::wstring_view(path.str()));
  if (!resolved) return std::nullopt;
  std::error_code error;
  const auto time = std::filesystem::last_write_time(resolved.path, error);
  if (error) return std::nullopt;
  return std::chrono::time_point_cast<nw::Clock::WallTime::duration>(std::chrono::file_clock::to_sys(time));
}

// A sscanf-like reader over one text: blanks before each field are skipped.
class Scanner {
 public:
  explicit Scanner(const std::wstring& text) : text_(text) {}
  std::optional<std::wstring> word(std::size_t maxLength) {
    skipBlanks();
    const auto start = pos_;
    while (pos_ < text_.size() && !std::iswspace(text_[pos_])) ++pos_;
    if (pos_ == start || pos_ - start > maxLength) return std::nullopt;
    return text_.substr(start, pos_ - start);
  }
  std::optional<int> number() {
    skipBlanks();
    const auto start = pos_;
    if (pos_ < text_.size() && (text_[pos_] == L'+' || text_[pos_] == L'-')) ++pos_;
    const auto digits = pos_;
    while (pos_ < text_.size() && pos_ - digits < 9 && text_[pos_] >= L'0' && text_[pos_] <= L'9') ++pos_;
    if (pos_ == digits) return std::nullopt;
    return std::stoi(text_.substr(start, pos_ - start));
  }
  bool literal(wchar_t c) {
    if (pos_ >= text_.size() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }

 private:
  void skipBlanks() {
    while (pos_ < text_.size() && std::iswspace(text_[pos_])) ++pos_;
  }
  const std::wstring& text_;
  std::size_t pos_ = 0;
};

int monthNumber(const std::wstring& word) {
  static constexpr std::array<const wchar_t*, 12> kMonths = {
      L"january", L"february", L"march", L"april", L"may", L"june",
      L"july", L"august", L"september", L"october", L"november", L"december"};
  std::wstring lower;
  for (wchar_t c : word) lower.push_back(nw::mfc::toLowerChar(c));
  for (std::size_t m = 0; m < kMonths.size(); ++m) {
    const std::wstring name = kMonths[m];
    if (lower == name || lower == name.substr(0, 3)) return static_cast<int>(m) + 1;
  }
  return 0;
}

bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

}  // namespace

DWORD GetMonthClockMs() {
  // Throttled loops read the clock per item: the calendar is worked out once a month (per
  // thread), and within the month the clock is the time since its origin, day 0 at midnight.
  struct Month {
    bool known = false;
    nw::Clock::WallTime origin, first, end;  // the origin; the month's first and next's first instants
  };
  // Initial-exec, as the plug-in's other thread storage (it is loaded with dlopen).
  [[gnu::tls_model("initial-exec")]] thread_local Month month;
  const nw::Clock::WallTime now = nw::Clock::now();
  if (!month.known || now < month.first || now >= month.end) {
    const SYSTEMTIME calendar = nw::toSystemTime(now, false);
    month.origin = std::chrono::floor<std::chrono::milliseconds>(now) - std::chrono::milliseconds(monthClockOf(calendar));
    month.first = month.origin + std::chrono::days(1);
    month.end = month.origin + std::chrono::days(daysInMonth(calendar.wYear, calendar.wMonth) + 1);
    month.known = true;
  }
  return static_cast<DWORD>(std::chrono::floor<std::chrono::milliseconds>(now - month.origin).count());
}

DWORD GetFileMonthClockMs(CString path) {
  const auto time = lastWriteTime(path);
  return time ? monthClockOf(nw::toSystemTime(*time, false)) : 0;
}

CString GetFileTimeText(CString path) {
  const auto time = lastWriteTime(path);
  if (!time) return CString();
  const SYSTEMTIME t = nw::toSystemTime(*time, true);
  return CString(std::to_wstring(t.wMonth) + L"/" + std::to_wstring(t.wDay) + L"/" + std::to_wstring(t.wYear) +
                 L" " + std::to_wstring(t.wHour) + L":" + std::to_wstring(t.wMinute) + L":" +
                 std::to_wstring(t.wSecond));
}

int ParseDateText(CString text, std::int64_t& value) {
  Scanner scan(text.str());
  constexpr std::size_t kWordLength = 15;
  const auto weekday = scan.word(kWordLength);
  const auto monthWord = scan.word(kWordLength);
  const auto day = scan.number();
  const auto hour = scan.number();
  const bool colon1 = hour && scan.literal(L':');
  const auto minute = colon1 ? scan.number() : std::nullopt;
  const bool colon2 = minute && scan.literal(L':');
  const auto second = colon2 ? scan.number() : std::nullopt;
  const auto yearField = second ? scan.number() : std::nullopt;
  if (!weekday || !monthWord || !day || !hour || !minute || !second || !yearField) return 0;
  const int h = *hour, m = *minute, s = *second;

  const int month = monthNumber(*monthWord);
  int year = *yearField;
  if (year >= 0 && year < 30) year += 2000;
  else if (year >= 30 && year < 100) year += 1900;
  if (month == 0 || year < 0 || year > 9999 || *day < 1 || *day > daysInMonth(year, month) || h < 0 || h > 23 ||
      m < 0 || m > 59 || s < 0 || s > 59) {
    return 0;
  }
  if (year < 1900) {
    value = 0;
    return 1;
  }
  if (year < 1970) return 0;
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = *day;
  fields.tm_hour = h;
  fields.tm_min = m;
  fields.tm_sec = s;
  fields.tm_isdst = -1;
  value = static_cast<std::int64_t>(std::mktime(&fields));
  return 1;
}
