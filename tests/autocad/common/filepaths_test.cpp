/*
 * Checks helpers that split and resolve paths, search folders, copy and delete trees and read text
 * files. Splitting and resolving work on strings alone, so their tables mix Windows and POSIX
 * paths that need not exist. The searches, the copying and deleting and the reading run on real
 * files that each test builds in its own temporary folder. The cache folder test instead looks at
 * a folder below the application data.
 */
#include "qvslib/src/base/filepaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/win/fileops.h"
#include "platform/win/pathresolve.h"
#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;

CString Wide(const fs::path& path) { return CString(path.wstring()); }

TEST(FilePaths, PathParts) {
  struct Case {
    const wchar_t* path;
    const wchar_t* fileName;
    const wchar_t* folder;
    const wchar_t* folderOrEmpty;
    const wchar_t* title;
    const wchar_t* extension;
  };
  // Both slashes separate, and only a dot in the last part starts an extension: C:\a.b\c has none.
  // The two folder functions differ just for a bare file name, where one returns the name itself
  // and the other an empty string.
  const Case cases[] = {
      {L"C:\\a\\b.dwg", L"b.dwg", L"C:\\a", L"C:\\a", L"b", L"dwg"},
      {L"b.dwg", L"b.dwg", L"b.dwg", L"", L"b", L"dwg"},
      {L"C:\\a\\", L"", L"C:\\a", L"C:\\a", L"", L""},
      {L"C:\\a.b\\c.d.dwg", L"c.d.dwg", L"C:\\a.b", L"C:\\a.b", L"c.d", L"dwg"},
      {L"C:\\a.b\\c", L"c", L"C:\\a.b", L"C:\\a.b", L"c", L""},
      {L"x.DWG", L"x.DWG", L"x.DWG", L"", L"x", L"DWG"},
      {L"/home/u/a.b/c.dxf", L"c.dxf", L"/home/u/a.b", L"/home/u/a.b", L"c", L"dxf"},
      {L"C:\\mixed/sep\\f.txt", L"f.txt", L"C:\\mixed/sep", L"C:\\mixed/sep", L"f", L"txt"},
      {L"dir\\sub/", L"", L"dir\\sub", L"dir\\sub", L"", L""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetPathFileName(c.path), c.fileName) << c.path;
    EXPECT_EQ(GetPathFolder(c.path), c.folder) << c.path;
    EXPECT_EQ(GetPathFolderOrEmpty(c.path), c.folderOrEmpty) << c.path;
    EXPECT_EQ(GetPathTitle(c.path), c.title) << c.path;
    EXPECT_EQ(GetPathExtension(c.path), c.extension) << c.path;
  }
}

TEST(FilePaths, ResolveRelativePath) {
  struct Case {
    const wchar_t* relative;
    const wchar_t* base;
    const wchar_t* expected;
  };
  // Each leading pair of dots drops one folder of the base: two of them turn C:\p\q\r into C:\p,
  // and x\y.dwg is then added. With an empty base there is nothing to drop and the bare name
  // remains.
  const Case cases[] = {
      {L"..\\..\\x\\y.dwg", L"C:\\p\\q\\r", L"C:\\p\\x\\y.dwg"},
      {L".\\y.dwg", L"C:\\p", L"C:\\p\\y.dwg"},
      {L".\\sub\\x.dwg", L"C:\\p", L"C:\\p\\sub\\x.dwg"},
      {L"y.dwg", L"C:\\p", L"C:\\p\\y.dwg"},
      // Going above the root stays at the root and keeps the folders below it.
      {L"..\\y.dwg", L"C:", L"C:\\y.dwg"},
      {L"..\\..\\x\\y.dwg", L"C:\\p", L"C:\\x\\y.dwg"},
      {L"../x/y.dxf", L"/data/p", L"/data/x/y.dxf"},
      {L"../../y.dxf", L"/data", L"/y.dxf"},
      {L"./y.dxf", L"/data", L"/data/y.dxf"},
      {L"..\\y.dwg", L"", L"y.dwg"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveRelativePath(c.relative, c.base), c.expected) << c.relative << " in " << c.base;
}

TEST(FilePaths, FindAndListByExtension) {
  nwtest::TempDir dir;
  fs::create_directories(dir / "sub" / "deep");
  fs::create_directories(dir / ".hidden");
  // Near misses stand among the matches: a.dwg.bak ends in another extension, .dwg is all
  // extension and no title, and e.dwg lies in a hidden folder. None of them may be found.
  for (const char* name : {"a.DWG", "a.dwg.bak", ".dwg", "b.dwg", "sub/c.dwg", "sub/deep/d.Dwg", ".hidden/e.dwg", "f.txt"})
    nwtest::writeText(dir / name, "x");

  std::vector<CString> found;
  // A search that ran to its end returns this code, so here it means success. A folder that does
  // not exist gives 0 instead, as checked at the end.
  EXPECT_EQ(FindFilesByExtension(found, Wide(dir.path()), L"dwg", false), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  std::vector<CString> names;
  for (const CString& path : found) names.push_back(GetPathFileName(path));
  EXPECT_EQ(names, (std::vector<CString>{L"a.DWG", L"b.dwg"}));

  // Emptied first, so that the four paths counted below come from the recursive search alone.
  found.clear();
  FindFilesByExtension(found, Wide(dir.path()), L"DWG", true);
  ASSERT_EQ(found.size(), 4u);
  EXPECT_EQ(GetPathFileName(found[2]), L"c.dwg");  // a folder's matches come before its subfolders'
  EXPECT_EQ(GetPathFileName(found[3]), L"d.Dwg");
  EXPECT_TRUE(fs::exists(nw::pathFromWide(found[3].str())));

  std::vector<CString> listed;
  ListFileNamesByExtension(listed, Wide(dir.path()), L"dwg");
  EXPECT_EQ(listed, (std::vector<CString>{L"a.DWG", L"b.dwg"}));
  std::vector<CString> folders;
  ListSubfolderNames(folders, Wide(dir.path()));
  // Only direct subfolders are listed, so deep does not appear, and the hidden folder is left out
  // here too.
  EXPECT_EQ(folders, (std::vector<CString>{L"sub"}));

  std::vector<CString> none;
  EXPECT_EQ(FindFilesByExtension(none, Wide(dir / "missing"), L"dwg", true), 0u);
  EXPECT_EQ(ListSubfolderNames(none, Wide(dir / "missing")), 0u);
  EXPECT_TRUE(none.empty());
}

TEST(FilePaths, DeleteAndCopyFolders) {
  nwtest::TempDir dir;
  fs::create_directories(dir / "tree" / "a" / "b");
  nwtest::writeText(dir / "tree" / "top.txt", "1");
  nwtest::writeText(dir / "tree" / "a" / "b" / "leaf.txt", "2");

  // The source folder itself is placed inside the destination, hence copy/tree/a/b and not
  // copy/a/b.
  ASSERT_TRUE(CopyFolder(Wide(dir / "tree"), Wide(dir / "copy"), nullptr));
  EXPECT_EQ(nwtest::readText(dir / "copy" / "tree" / "a" / "b" / "leaf.txt"), "2");
  EXPECT_FALSE(CopyFolder(CString(L'x', 1000), Wide(dir / "copy"), nullptr));

  // Deletes what is in the folder, at every depth, but keeps the folder itself.
  DeleteFolderRecursive(Wide(dir / "tree"));
  EXPECT_TRUE(fs::is_directory(dir / "tree"));
  EXPECT_TRUE(fs::is_empty(dir / "tree"));
}

TEST(FilePaths, ReadTextFile) {
  nwtest::TempDir dir;
  struct Case {
    const char* bytes;
    const wchar_t* text;
  };
  // Line ends become CR LF, and a last line without one gets it too, so both spellings of the two
  // lines read the same. An empty file stays empty.
  const Case cases[] = {
      {"a\r\nb", L"a\r\nb\r\n"},
      {"a\nb\n", L"a\r\nb\r\n"},
      {"", L""},
      {"caf\xe9", L"caf\u00e9\r\n"},        // not UTF-8: read as Windows-1252
      {"caf\xc3\xa9", L"caf\u00e9\r\n"},    // UTF-8
  };
  for (const Case& c : cases) {
    nwtest::writeText(dir / "t.txt", c.bytes);
    // Starts with other text to show that reading replaces the content and does not append. A
    // failed read empties it as well.
    CString text = L"stale";
    EXPECT_TRUE(ReadTextFile(Wide(dir / "t.txt"), text)) << c.bytes;
    EXPECT_EQ(text, c.text) << c.bytes;
  }
  CString text = L"stale";
  EXPECT_FALSE(ReadTextFile(Wide(dir / "missing.txt"), text));
  EXPECT_TRUE(text.IsEmpty());
}

TEST(FilePaths, ClientCacheFolderIsCreatedBelowApplicationData) {
  const CString folder = GetClientCacheFolder();
  ASSERT_FALSE(folder.IsEmpty());
  EXPECT_TRUE(fs::is_directory(nw::pathFromWide(folder.str())));
  // Only the tail is compared, as the application data folder in front of it depends on the
  // environment.
  EXPECT_TRUE(folder.str().ends_with(L"Kelnor Software/Normwright Client/AutoCAD/Cache")) << folder.str();
}

}  // namespace
