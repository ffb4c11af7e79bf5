// The synchronisation rows of template drawings: stamps from file times, the row read back
// (a path with commas included), and which tables share one template list.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "autocad/standards/templatestamps.h"
#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// Sets the file's last write to the UTC instant.
void SetWriteTime(const fs::path& path, sys_days day, milliseconds time) {
  // The zone is the file's UTC time, so the expected stamps below hold on a machine in another
  // time zone. The file must already exist.
  fs::last_write_time(path, file_clock::from_sys(sys_time<milliseconds>(day) + time));
}

// The stamp is day of month * 86400000 plus the milliseconds since midnight, kept in a signed
// 32-bit int. Day 24 at 20:31:23.647 gives 2073600000 + 73883647 = 2147483647, the largest int;
// one millisecond later it wraps to the smallest. The last instant of day 31 is 2764799999, which
// the int holds as -1530167297.
TEST(TemplateStamps, StampHoldsDayAndTimeOfMonthAndReadsBackSignedWithTheWholePath) {
  nwtest::TempDir dir;
  // The comma, blanks and parentheses are also the separators of the sync text, so reading the row
  // back must not split at the first of them.
  const fs::path path = dir / "roads, north (v2).dxf";
  nwtest::writeText(path, "0\nEOF\n");
  struct Case {
    sys_days day;
    milliseconds time;
    int stamp;
  };
  const Case cases[] = {
      {2024y / March / 31, 23h + 59min + 59s + 999ms, static_cast<int>(2764799999u)},
      {2024y / March / 24, 20h + 31min + 23s + 647ms, 2147483647},
      {2024y / March / 24, 20h + 31min + 23s + 648ms, -2147483647 - 1},
      {2024y / March / 1, 0ms, 86400000},
  };
  for (const Case& c : cases) {
    SetWriteTime(path, c.day, c.time);
    EXPECT_EQ(TemplateFileStamp(CString(path.wstring())), c.stamp);
    const SyncHistoryEntry entry = ParseSyncAction(FormatSyncAction(CString(path.wstring())));
    EXPECT_EQ(entry.name, CString(path.wstring()));
    EXPECT_EQ(entry.number, c.stamp);
  }
  // Same day and time in another month: the stamps must be equal, and a single millisecond more
  // must tell them apart.
  SetWriteTime(path, 2024y / April / 25, 21h + 250ms);
  const int april = TemplateFileStamp(CString(path.wstring()));
  SetWriteTime(path, 2024y / May / 25, 21h + 250ms);
  EXPECT_EQ(TemplateFileStamp(CString(path.wstring())), april) << "month and year do not enter the stamp";
  SetWriteTime(path, 2024y / May / 25, 21h + 251ms);
  EXPECT_NE(TemplateFileStamp(CString(path.wstring())), april);

  // Days start at 1, so a real file's stamp is never 0 and that value is free to mean that no file
  // was found.
  EXPECT_EQ(TemplateFileStamp(CString((dir / "missing.dxf").wstring())), 0);
  EXPECT_EQ(FormatSyncAction(L"/nowhere/x.dxf"), L"Synchronize with /nowhere/x.dxf, ,(0)");
}

TEST(TemplateStamps, TablesShareATemplateListOnlyWithTheSamePathsInTheSameOrder) {
  const auto list = [](std::initializer_list<const wchar_t*> paths) {
    std::vector<SyncHistoryEntry> entries;
    int stamp = 0;
    for (const wchar_t* path : paths) entries.push_back({path, ++stamp});
    return entries;
  };
  struct Case {
    std::vector<SyncHistoryEntry> other;
    int shared;
  };
  // Beta's list is compared with Alpha's A, B: letter case is ignored, while a swapped order, a
  // shorter list or a longer one counts as different.
  const Case cases[] = {
      {list({L"/t/A.dxf", L"/t/B.dxf"}), 1},
      {list({L"/T/a.DXF", L"/t/b.dxf"}), 1},
      {list({L"/t/B.dxf", L"/t/A.dxf"}), 0},
      {list({L"/t/A.dxf"}), 0},
      {list({L"/t/A.dxf", L"/t/B.dxf", L"/t/C.dxf"}), 0},
  };
  for (const Case& c : cases) {
    TemplateMap templates{{L"Alpha", list({L"/t/A.dxf", L"/t/B.dxf"})}, {L"Beta", c.other}};
    templates[L"Beta"][0].number = 99;  // stamps are not compared
    EXPECT_EQ(NcadGfxAreAllTablesSyncToSameFiles(templates), c.shared) << c.other.size();
  }
  // With no tables there is nothing to disagree, so the answer is 1.
  EXPECT_EQ(NcadGfxAreAllTablesSyncToSameFiles({}), 1);
}

}  // namespace
