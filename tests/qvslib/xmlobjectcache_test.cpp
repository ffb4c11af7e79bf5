// The XML object cache: its states, positions and files.
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/win/filewrite.h"
#include "qvslib/src/ftm/xmlobjectcache.h"
#include "tests/support/testenv.h"

namespace {

// The cache folder is set through a free function and so outlives a single cache object. Each test
// gets its own directory, and TearDown replaces the setting before dir_ is destroyed.
class ObjectCache : public ::testing::Test {
 protected:
  void SetUp() override { SetObjectCacheFolder(CString(dir_.path().wstring())); }
  void TearDown() override { SetObjectCacheFolder(CString()); }
  std::filesystem::path file(const char* name) const { return dir_ / (std::string(name) + ".xml"); }

  // A saved cache "Layers_T" for `version` with objects A (values 1, x) and B.
  void writeCache(const CString& version) {
    XmlObjectCache cache;
    // A failed ASSERT leaves only this helper, not the test that called it. Values belong to the
    // object added last, so the order of these calls decides that A has two values and B none.
    ASSERT_TRUE(cache.Open(L"Layers_T", version));
    cache.AddObject(L"A", true);
    cache.AddValue(L"First", 1);
    cache.AddValue(L"Second", CString(L"x<&'\""));
    cache.AddObject(L"B", false);
    ASSERT_TRUE(cache.Save());
  }

  nwtest::TempDir dir_;
};

TEST_F(ObjectCache, NewFileIsCurrentOnlyAfterSaveAndOpenKeepsFirstVersion) {
  XmlObjectCache cache;
  ASSERT_TRUE(cache.Open(L"Layers_T", L"57"));
  EXPECT_FALSE(cache.IsUpToDate());
  EXPECT_FALSE(cache.First());
  // Opening again under another version succeeds but changes nothing: 57 stays the stored version,
  // and IsUpToDate after the save is measured against it.
  EXPECT_TRUE(cache.Open(L"Layers_T", L"58"));
  EXPECT_TRUE(cache.Save());
  EXPECT_TRUE(cache.IsUpToDate());
  EXPECT_EQ(cache.storedVersion(), L"57");
  const auto lint = nwtest::runProgram("/usr/bin/xmllint", {"--noout", file("Layers_T").string()});
  EXPECT_EQ(lint.exitCode, 0) << lint.err;
}

TEST_F(ObjectCache, StoredVersionDecidesUpToDate) {
  writeCache(L"57");
  // Versions are compared as text: "057" does not match a stored "57", though the numbers are
  // equal.
  for (const auto& [expected, current] : {std::pair{L"57", true}, {L"58", false}, {L"057", false}}) {
    XmlObjectCache cache;
    ASSERT_TRUE(cache.Open(L"Layers_T", expected));
    EXPECT_EQ(cache.IsUpToDate(), current) << expected;
  }
}

TEST_F(ObjectCache, ValuesReadBackByPositionAndNamesMatchExactly) {
  writeCache(L"1");
  XmlObjectCache cache;
  ASSERT_TRUE(cache.Open(L"Layers_T", L"1"));
  EXPECT_FALSE(cache.FindObject(L"a"));
  ASSERT_TRUE(cache.FindObject(L"A"));
  EXPECT_TRUE(cache.currentExists());
  EXPECT_EQ(cache.GetValue(), L"1");
  EXPECT_TRUE(cache.NextValue());
  EXPECT_EQ(cache.GetValue(), L"x<&'\"");
  // A has just two values, yet this step past the second still returns true. A loop cannot end on
  // NextValue's result here; the empty GetValue that follows is what shows the end.
  EXPECT_TRUE(cache.NextValue());
  EXPECT_EQ(cache.GetValue(), L"");
  ASSERT_TRUE(cache.First());
  ASSERT_TRUE(cache.Next());
  EXPECT_EQ(cache.currentName(), L"B");
  EXPECT_FALSE(cache.currentExists());
  EXPECT_FALSE(cache.Next());
}

TEST_F(ObjectCache, ClosedCacheWritesNothing) {
  XmlObjectCache cache;
  // Without an open cache AddValue still reports true, while AddObject and Save report false, so a
  // caller learns of the closed state from those two.
  EXPECT_TRUE(cache.AddValue(L"Value", 1));
  EXPECT_FALSE(cache.AddObject(L"A", true));
  EXPECT_FALSE(cache.Save());
  EXPECT_TRUE(cache.DeleteFile());
}

TEST_F(ObjectCache, DamagedFileFailsOpenUntilDeleted) {
  writeCache(L"1");
  std::string text = nwtest::readText(file("Layers_T"));
  // Half of the text leaves elements unclosed, so it no longer parses. The failed Open still
  // leaves the cache able to delete that file, after which the same name opens as an empty cache.
  nwtest::writeText(file("Layers_T"), text.substr(0, text.size() / 2));
  XmlObjectCache cache;
  EXPECT_FALSE(cache.Open(L"Layers_T", L"1"));
  EXPECT_FALSE(cache.FindObject(L"A"));
  EXPECT_TRUE(cache.DeleteFile());
  ASSERT_TRUE(cache.Open(L"Layers_T", L"1"));
  EXPECT_FALSE(cache.First());
}

TEST_F(ObjectCache, RenewKeepsTheFileUntilSave) {
  writeCache(L"1");
  XmlObjectCache cache;
  // Renew starts version 2 in memory only. The second cache, opened while the first is still
  // alive, must find version 1 and its objects on disk.
  cache.Renew(L"Layers_T", L"2");
  XmlObjectCache other;
  ASSERT_TRUE(other.Open(L"Layers_T", L"1"));
  EXPECT_TRUE(other.IsUpToDate());
  EXPECT_TRUE(other.FindObject(L"A"));
}

TEST_F(ObjectCache, FailedSaveKeepsThePreviousFile) {
  writeCache(L"1");
  const std::string before = nwtest::readText(file("Layers_T"));
  XmlObjectCache cache;
  cache.Renew(L"Layers_T", L"2");
  // The planned fault is shared state, so reset must run before anything else writes. The check
  // between them is an EXPECT, which carries on to the reset even when it fails.
  nw::WriteFaults::failWriteAt(1, ENOSPC);
  EXPECT_FALSE(cache.Save());
  nw::WriteFaults::reset();
  EXPECT_FALSE(cache.IsUpToDate());
  EXPECT_EQ(nwtest::readText(file("Layers_T")), before);
}

}  // namespace
