// Finding block library drawings: as named, in the configured folders, and from the cache.
#include <gtest/gtest.h>

#include <filesystem>

#include "autocad/common/blocklibrarypath.h"
#include "platform/win/codepage.h"
#include "tests/support/testenv.h"

namespace {

CString Wide(const std::filesystem::path& path) { return CString(nw::fromAnsi(path.string()).c_str()); }

TEST(BlockLibraryPath, NamedFoldersAndCache) {
  nwtest::TempDir dir;
  std::filesystem::create_directories(dir / "libs");
  nwtest::writeText(dir / "libs" / "doors.dwg", "0\nEOF\n");
  nwtest::writeText(dir / "libs" / "windows.dxf", "0\nEOF\n");
  ResetBlockLibraryPathCache();
  BlockLibraryFolders() = L"/nowhere/," + Wide(dir / "libs") + L"//";
  struct Case {
    CString name;
    bool found;
    CString path;
  };
  const Case cases[] = {
      {Wide(dir / "libs" / "doors"), true, Wide(dir / "libs" / "doors.dwg")},
      {L"windows.dxf", true, Wide(dir / "libs" / "windows.dxf")},
      {L"/windows.dxf", true, Wide(dir / "libs" / "windows.dxf")},
      // A name without extension gets ".dwg" in the library folders too.
      {L"windows", true, Wide(dir / "libs" / "windows.dxf")},
      // A ".dwg" name finds the drawing stored as DXF, by its folder and in the library folders.
      {Wide(dir / "libs" / "windows.dwg"), true, Wide(dir / "libs" / "windows.dxf")},
      {L"windows.dwg", true, Wide(dir / "libs" / "windows.dxf")},
      {L"missing.dwg", false, L""},
  };
  for (const Case& c : cases) {
    CString path = L"untouched";
    EXPECT_EQ(ResolveBlockLibraryPath(c.name, path), c.found) << CStringA(c.name).GetString();
    EXPECT_EQ(path, c.found ? c.path : CString(L"untouched"));
  }
  std::filesystem::remove(dir / "libs" / "windows.dxf");
  CString path;
  EXPECT_TRUE(ResolveBlockLibraryPath(L"windows.dxf", path)) << "the answer is cached";
  EXPECT_FALSE(ResolveBlockLibraryPath(L"WINDOWS.dxf", path)) << "by the name exactly as given";
  ResetBlockLibraryPathCache();
  EXPECT_FALSE(ResolveBlockLibraryPath(L"windows.dxf", path));
  BlockLibraryFolders().Empty();
}

}  // namespace
