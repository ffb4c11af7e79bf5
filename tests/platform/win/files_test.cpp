/*
 * Runs Windows-style file calls on real temporary folders and checks their results together with
 * the error codes they leave. Many paths use backslashes or the wrong case on purpose, since the
 * calls have to find the real names on disk; std::filesystem and the nwtest helpers then look at
 * the disk independently. GetLastError is read straight after a failing call, before another call
 * can change it. Environment variables and injected write faults belong to the whole process, so
 * EnvOverride and WriteFaults::reset put them back.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/win/clock.h"
#include "platform/win/fileops.h"
#include "platform/win/filewrite.h"
#include "platform/win/pathresolve.h"
#include "platform/win/shellfolders.h"
#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;

std::wstring wide(const fs::path& p) { return nw::wideFromPath(p); }

// Sets an environment variable for one test and puts the old value back.
class EnvOverride {
 public:
  EnvOverride(const char* name, const fs::path& value) : name_(name) {
    // The old text is copied before setenv, which may invalidate the pointer from getenv. A
    // variable that was not set leaves old_ without a value, which differs from one set to an
    // empty string.
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~EnvOverride() {
    // A variable that did not exist before is removed again, not left behind empty.
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  // A copy would put the old value back a second time, possibly over a newer one.
  EnvOverride(const EnvOverride&) = delete;
  EnvOverride& operator=(const EnvOverride&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object, as a string literal does.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(PathResolve, WindowsFormsBecomeThisPlatformsPaths) {
  struct Case {
    const wchar_t* in;
    const char* out;
  };
  // The drive letter is dropped and backslashes turn into slashes, so a drive alone leaves an
  // empty path while a lone backslash is the root. A trailing slash goes too: d:/x/y/ becomes
  // /x/y.
  const Case cases[] = {{L"C:\\Data\\a.dxf", "/Data/a.dxf"}, {L"d:/x/y/", "/x/y"},      {L"rel\\sub\\f.txt", "rel/sub/f.txt"},
                        {L"\\", "/"},                         {L"c:", ""},                {L"/already/unix", "/already/unix"},
                        {L"\u00e9t\u00e9\\\u00fc.txt", "\xc3\xa9t\xc3\xa9/\xc3\xbc.txt"}};
  for (const auto& c : cases) EXPECT_EQ(nw::fromWindowsPath(c.in).string(), c.out);
}

TEST(PathResolve, ExactFirstThenEachComponentWithoutCaseAndNeverAGuess) {
  nwtest::TempDir dir;
  fs::create_directories(dir / "Drawings/Sub");
  nwtest::writeText(dir / "Drawings/Sub/Plan.DXF", "x");
  nwtest::writeText(dir / "Drawings/Sub/\u00c9t\u00e9.dxf", "x");
  const std::wstring base = wide(dir.path());
  auto found = nw::resolveExisting(std::wstring_view(base + L"\\drawings\\SUB\\plan.dxf"));
  ASSERT_TRUE(found);
  EXPECT_EQ(found.path, dir / "Drawings/Sub/Plan.DXF");
  found = nw::resolveExisting(std::wstring_view(base + L"/DRAWINGS/sub/\u00e9T\u00c9.DXF"));
  ASSERT_TRUE(found);
  EXPECT_EQ(found.path.filename(), "\u00c9t\u00e9.dxf");

  // The error tells which part is missing: the last component gives "file not found", a folder
  // before it "path not found".
  EXPECT_EQ(nw::resolveExisting(std::wstring_view(base + L"/drawings/sub/none.dxf")).error, DWORD(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(nw::resolveExisting(std::wstring_view(base + L"/nofolder/sub/plan.dxf")).error, DWORD(ERROR_PATH_NOT_FOUND));

  nwtest::writeText(dir / "Drawings/Sub/plan.dxf", "y");  // now two names differ only in case
  // PLAN.dxf equals neither Plan.DXF nor plan.dxf exactly and matches both without case, so it is
  // refused. The exact spelling plan.dxf is still found, because an exact match wins before case
  // is ignored.
  EXPECT_EQ(nw::resolveExisting(std::wstring_view(base + L"/drawings/sub/PLAN.dxf")).error, DWORD(ERROR_INVALID_NAME));
  EXPECT_EQ(nw::resolveExisting(std::wstring_view(base + L"/drawings/sub/plan.dxf")).path, dir / "Drawings/Sub/plan.dxf");

  // The existing folder is matched without case, while the new file's name is kept as it was
  // given.
  const auto create = nw::resolveForCreate(std::wstring_view(base + L"\\DRAWINGS\\new.dxf"));
  ASSERT_TRUE(create);
  EXPECT_EQ(create.path, dir / "Drawings/new.dxf");
}

TEST(FileOps, FoldersAreCreatedAndRemovedWithWindowsResults) {
  nwtest::TempDir dir;
  const std::wstring base = wide(dir.path());
  EXPECT_TRUE(CreateDirectoryW((base + L"\\One").c_str(), nullptr));
  EXPECT_FALSE(CreateDirectoryW((base + L"\\one").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
  // CreateDirectoryW makes one level only, so a missing parent is an error; SHCreateDirectoryExW
  // below creates the whole chain.
  EXPECT_FALSE(CreateDirectoryW((base + L"\\missing\\two").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));

  // This call returns its error code directly, so GetLastError is not consulted. ONE is matched to
  // the existing One, and the levels below it are created as spelled.
  EXPECT_EQ(SHCreateDirectoryExW(nullptr, (base + L"\\ONE\\Kelnor Software\\Normwright Client\\AutoCAD").c_str(), nullptr),
            ERROR_SUCCESS);
  EXPECT_TRUE(fs::is_directory(dir / "One/Kelnor Software/Normwright Client/AutoCAD"));
  EXPECT_EQ(SHCreateDirectoryExW(nullptr, (base + L"/one").c_str(), nullptr), ERROR_ALREADY_EXISTS);
  nwtest::writeText(dir / "file", "x");
  EXPECT_EQ(SHCreateDirectoryExW(nullptr, (base + L"/file").c_str(), nullptr), ERROR_FILE_EXISTS);
  EXPECT_EQ(SHCreateDirectoryExW(nullptr, L"relative\\folder", nullptr), ERROR_BAD_PATHNAME);

  // One still holds the folders created above, so it cannot be removed.
  EXPECT_FALSE(RemoveDirectoryW((base + L"/one").c_str()));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_DIR_NOT_EMPTY));
  EXPECT_FALSE(DeleteFileW((base + L"/one").c_str()));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(DeleteFileW((base + L"/FILE").c_str()));
  EXPECT_FALSE(DeleteFileW((base + L"/file").c_str()));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST(FileOps, CopyKeepsTheTimeAndAFailedCopyKeepsTheTarget) {
  nwtest::TempDir dir;
  nwtest::writeText(dir / "src.txt", "new content");
  nwtest::writeText(dir / "dst.txt", "old content");
  // The first entry is the access time, the second the modification time. Its half second shows
  // that the copy keeps fractions: 500'000'000 ns must come back as 500 ms, on 13 September 2020
  // in UTC.
  const timespec times[2] = {{1'600'000'000, 0}, {1'600'000'000, 500'000'000}};
  ::utimensat(AT_FDCWD, (dir / "src.txt").c_str(), times, 0);
  const std::wstring src = wide(dir / "SRC.txt"), dst = wide(dir / "dst.txt");

  // TRUE forbids replacing, so an existing target is an error.
  EXPECT_FALSE(CopyFileW(src.c_str(), dst.c_str(), TRUE));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_EXISTS));
  // The first write of the next copy fails as if the disk were full. The old target must survive
  // that, and the fault is cleared before the copy that has to succeed.
  nw::WriteFaults::failWriteAt(1, ENOSPC);
  EXPECT_FALSE(CopyFileW(src.c_str(), dst.c_str(), FALSE));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_HANDLE_DISK_FULL));
  nw::WriteFaults::reset();
  EXPECT_EQ(nwtest::readText(dir / "dst.txt"), "old content");

  ASSERT_TRUE(CopyFileW(src.c_str(), dst.c_str(), FALSE));
  EXPECT_EQ(nwtest::readText(dir / "dst.txt"), "new content");
  WIN32_FILE_ATTRIBUTE_DATA a{}, b{};
  ASSERT_TRUE(GetFileAttributesExW(src.c_str(), GetFileExInfoStandard, &a));
  ASSERT_TRUE(GetFileAttributesExW(dst.c_str(), GetFileExInfoStandard, &b));
  EXPECT_EQ(a.ftLastWriteTime.dwLowDateTime, b.ftLastWriteTime.dwLowDateTime);
  EXPECT_EQ(a.ftLastWriteTime.dwHighDateTime, b.ftLastWriteTime.dwHighDateTime);
  // The text "new content" has 11 characters.
  EXPECT_EQ(b.nFileSizeLow, 11u);
  SYSTEMTIME st{};
  FileTimeToSystemTime(&b.ftLastWriteTime, &st);
  EXPECT_EQ(st.wYear, 2020);
  EXPECT_EQ(st.wMonth, 9);
  EXPECT_EQ(st.wDay, 13);
  EXPECT_EQ(st.wMilliseconds, 500);
}

TEST(FileOps, MoveRefusesToReplaceUnlessAsked) {
  nwtest::TempDir dir;
  nwtest::writeText(dir / "a.txt", "a");
  nwtest::writeText(dir / "b.txt", "b");
  const std::wstring a = wide(dir / "a.txt"), b = wide(dir / "b.txt"), c = wide(dir / "c.txt");
  EXPECT_FALSE(MoveFileExW(a.c_str(), b.c_str(), 0));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
  EXPECT_TRUE(MoveFileExW(a.c_str(), b.c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(nwtest::readText(dir / "b.txt"), "a");
  EXPECT_FALSE(fs::exists(dir / "a.txt"));
  EXPECT_TRUE(MoveFileW(b.c_str(), c.c_str()));
  // Without case, C.TXT already exists as c.txt, and MoveFileW does not replace. The source itself
  // must therefore not count as an existing target.
  EXPECT_TRUE(MoveFileW(c.c_str(), wide(dir / "C.TXT").c_str()));  // a change of case only
  EXPECT_TRUE(fs::exists(dir / "C.TXT"));
}

TEST(FileOps, AttributesTellFoldersReadOnlyAndHiddenEntries) {
  nwtest::TempDir dir;
  nwtest::writeText(dir / "ro.txt", "x");
  ::chmod((dir / "ro.txt").c_str(), 0444);
  nwtest::writeText(dir / ".hidden", "x");
  EXPECT_EQ(GetFileAttributesW(wide(dir.path()).c_str()) & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
  // Comparing the whole value also shows that no further bits are set. Mode 0444 has no write bit,
  // which gives the read-only attribute.
  EXPECT_EQ(GetFileAttributesW(wide(dir / "RO.txt").c_str()), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
  // A leading dot in the name is what makes the entry hidden.
  EXPECT_EQ(GetFileAttributesW(wide(dir / ".hidden").c_str()), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(GetFileAttributesW(wide(dir / "none").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST(FileOps, WildcardsMatchAsOnWindows) {
  struct Case {
    const wchar_t* pattern;
    const wchar_t* name;
    bool match;
  };
  // The pattern *.* also matches names without a dot, and so does pl?n.* for plan. A pattern must
  // cover the whole name: *.dxf refuses plan.dxf.bak, and a*b*c refuses aXbYbZ for want of the
  // final c.
  const Case cases[] = {{L"*.*", L"noext", true},     {L"*.dxf", L"Plan.DXF", true},  {L"*.dxf", L"plan.dxf.bak", false},
                        {L"pl?n.*", L"plan", true},   {L"p*n*.d?f", L"pattern.dwf", true}, {L"?", L"ab", false},
                        {L"*", L"", true},            {L"a*b*c", L"aXbYbZc", true},   {L"a*b*c", L"aXbYbZ", false}};
  for (const auto& c : cases) EXPECT_EQ(nw::matchesWildcard(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(FileOps, FindListsMatchesInNameOrderWithDots) {
  nwtest::TempDir dir;
  for (const char* name : {"b.DXF", "a.dxf", "c.txt"}) nwtest::writeText(dir / name, "12345");
  fs::create_directory(dir / "Sub.dxf");
  auto list = [&](const std::wstring& pattern) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW(pattern.c_str(), &found);
    // Nothing else is called here, so the caller can still read the error that FindFirstFileW
    // left.
    if (h == INVALID_HANDLE_VALUE) return names;
    do names.push_back(found.cFileName);
    while (FindNextFileW(h, &found));
    // FindNextFileW returns false at the end and on failure alike; this code marks a normal end.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(h));
    return names;
  };
  const std::wstring base = wide(dir.path());
  // The order ignores case. By plain character codes Sub.dxf would come first, as S sorts before
  // a.
  EXPECT_EQ(list(base + L"\\*.dxf"), (std::vector<std::wstring>{L"a.dxf", L"b.DXF", L"Sub.dxf"}));
  EXPECT_EQ(list(base + L"\\*.*"), (std::vector<std::wstring>{L".", L"..", L"a.dxf", L"b.DXF", L"c.txt", L"Sub.dxf"}));
  EXPECT_EQ(list(base + L"\\C.TXT"), (std::vector<std::wstring>{L"c.txt"}));
  EXPECT_TRUE(list(base + L"\\*.dwg").empty());
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  WIN32_FIND_DATAW found;
  // A missing folder is reported differently from an existing folder without a match.
  EXPECT_EQ(FindFirstFileW((base + L"\\none\\*").c_str(), &found), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
  HANDLE h = FindFirstFileW((base + L"\\a.dxf").c_str(), &found);
  EXPECT_EQ(found.nFileSizeLow, 5u);
  FindClose(h);
}

TEST(FileOps, ShellCopyAndDeleteOfFolders) {
  nwtest::TempDir dir;
  fs::create_directories(dir / "src/inner");
  nwtest::writeText(dir / "src/a.txt", "a");
  nwtest::writeText(dir / "src/inner/b.txt", "b");
  fs::create_directory(dir / "dst");
  // SHFileOperationW takes a list of paths that ends with an empty one. The added null and the
  // string's own terminator form that double null.
  const std::wstring from = wide(dir / "src") + L'\0', to = wide(dir / "dst") + L'\0';
  SHFILEOPSTRUCTW copy{nullptr, FO_COPY, from.c_str(), to.c_str(), FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR,
                       FALSE, nullptr, nullptr};
  EXPECT_EQ(SHFileOperationW(&copy), 0);
  // The target folder exists, so src is copied into it under its own name.
  EXPECT_EQ(nwtest::readText(dir / "dst/src/inner/b.txt"), "b");
  // The wildcard copies what is inside src, subfolders included, without src itself: a.txt lands
  // directly in flat.
  const std::wstring files = wide(dir / "src") + L"\\*.*" + L'\0';
  const std::wstring flat = wide(dir / "flat") + L'\0';
  fs::create_directory(dir / "flat");
  SHFILEOPSTRUCTW contents{nullptr, FO_COPY, files.c_str(), flat.c_str(), FOF_SILENT, FALSE, nullptr, nullptr};
  EXPECT_EQ(SHFileOperationW(&contents), 0);
  EXPECT_EQ(nwtest::readText(dir / "flat/a.txt"), "a");
  EXPECT_EQ(nwtest::readText(dir / "flat/inner/b.txt"), "b");
  SHFILEOPSTRUCTW remove{nullptr, FO_DELETE, from.c_str(), nullptr, FOF_SILENT, FALSE, nullptr, nullptr};
  EXPECT_EQ(SHFileOperationW(&remove), 0);
  EXPECT_FALSE(fs::exists(dir / "src"));
}

TEST(ShellFolders, TheTableFollowsTheEnvironment) {
  nwtest::TempDir dir;
  const EnvOverride data("XDG_DATA_HOME", dir / "data");
  const EnvOverride tmp("TMPDIR", dir / "tmp");
  wchar_t path[MAX_PATH];
  // The folder does not exist yet; CSIDL_FLAG_CREATE is what makes the call create it.
  EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
  EXPECT_EQ(std::wstring(path), wide(dir / "data"));
  EXPECT_TRUE(fs::is_directory(dir / "data"));
  EXPECT_EQ(SHGetFolderPathW(nullptr, 0x7777, nullptr, 0, path), E_INVALIDARG);
  EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_FONTS, nullptr, 0, path), S_OK);
  EXPECT_TRUE(fs::is_directory(nw::pathFromWide(path)) || std::wstring(path) == L"/usr/share/fonts");

  wchar_t temp[MAX_PATH];
  const DWORD n = GetTempPathW(MAX_PATH, temp);
  EXPECT_EQ(std::wstring(temp), wide(dir / "tmp") + L"/");
  // On success the result is the length without the terminator. A buffer of 3 is too small, and
  // the result is then the size needed with the terminator, hence n + 1.
  EXPECT_EQ(n, std::wcslen(temp));
  EXPECT_EQ(GetTempPathW(3, temp), n + 1);
  // A fixed path on drive C is moved below the temporary folder, here the one set through TMPDIR.
  EXPECT_EQ(nw::mapFixedWindowsPath(L"c:\\Normwright\\log.txt"), dir / "tmp/Normwright/log.txt");
  EXPECT_EQ(nw::roamableRootFolder(), wide(dir / "data/Normwright") + L"/");
  EXPECT_EQ(nw::specialFolder(nw::SpecialFolder::Program), fs::read_symlink("/proc/self/exe").parent_path());
}

}  // namespace
