// Feature tables through dictionary files: round trips, key-in pieces, damaged and short files,
// failed writes and the cache folder.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "platform/ui/scripteddriver.h"
#include "platform/win/codepage.h"
#include "platform/win/filewrite.h"
#include "platform/win/pathresolve.h"
#include "qvslib/src/ftm/dictionarycache.h"
#include "tests/qvslib/featuretablefixture.h"
#include "tests/support/testenv.h"

namespace {

using tabletest::MakeRow;
namespace fs = std::filesystem;

// Points the shared DictionaryCache() at a new temporary folder for each test. The tests save
// through that cache and then look at the files directly, or read them back through a second
// reader.
class DictionaryFiles : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(DictionaryCache().SetFolder(CString(dir.path().wstring()), L"Standards")); }
  // The write faults and the cache folder outlive a test, so both are put back here; an armed
  // fault left behind could fail a save in the next test. GoogleTest calls TearDown even when an
  // ASSERT ended the test early.
  void TearDown() override {
    nw::WriteFaults::reset();
    DictionaryCache().SetFolder(L"", L"");
  }
  fs::path FileOf(const std::wstring& table) const { return dir.path() / (nw::toUtf8(table) + ".DICT"); }
  // The stored rows of a table's file.
  std::vector<FeatureTableRow> StoredRows(const CString& table) {
    // Reads with its own FileDictionary, so the shared cache keeps its state. A table that does
    // not open gives an empty list, not a failure, so callers must check the size or index with
    // care.
    std::vector<FeatureTableRow> rows;
    FileDictionary reader;
    reader.SetFolder(CString(dir.path().wstring()), L"Standards");
    if (!reader.Open(table, false)) return rows;
    FeatureTableRow row;
    while (reader.ReadRecord(row)) rows.push_back(row);
    return rows;
  }
  nwtest::TempDir dir;
};

TEST_F(DictionaryFiles, TableRoundTripKeepsEveryRow) {
  FeatureTable table(CString(L"Wände"));
  tabletest::FillSample(table);
  const CString longDescription(L'd', 1500);
  table.FindById(4)->Description = longDescription;
  ASSERT_TRUE(table.SaveTo(&DictionaryCache()));

  FeatureTable loaded(3);
  ASSERT_TRUE(loaded.LoadFromDictionaryFile(L"Wände", false));
  // FillSample adds six rows, and row 5 is flagged as not saved, so rows 0 to 4 are expected back.
  EXPECT_EQ(tabletest::Snapshot(loaded), tabletest::SavedSnapshot(table));
  EXPECT_EQ(loaded.GetName(), CString(L"Wände"));
  EXPECT_EQ(loaded.GetDataSourceName(), CString(L"Standards"));
  // The 3 given to the constructor must reach the rows that loading creates.
  EXPECT_EQ(loaded.FindById(2)->TableIndex, 3);
  EXPECT_EQ(GetRowValueByColumnName(StoredRows(L"Wände")[4], L"icon_name"), CString(L"label.bmp"))
      << "a long value does not shift the later columns";

  // With true the first argument is a full path and not a table name; the table must still end up
  // with its plain name.
  FeatureTable byPath;
  ASSERT_TRUE(byPath.LoadFromDictionaryFile(CString(nw::wideFromPath(FileOf(L"Wände"))), true));
  EXPECT_EQ(byPath.GetName(), CString(L"Wände"));
}

TEST_F(DictionaryFiles, KeyinsTravelInPiecesOf254) {
  struct Case {
    CString keyins;
    std::vector<int> pieceLengths;
  };
  // The blank sits at index 253, the last character of the first piece. Trimming a piece on
  // writing or reading would give 253 instead of 254 and join the text without its blank.
  CString blankAtCut(L'a', 300);
  blankAtCut.SetAt(253, L' ');
  // Four pieces of 254 hold 1016 characters, the longest case here; 255 characters spill a single
  // one into the second piece.
  const std::vector<Case> cases = {{CString(L'a', 254), {254, 0, 0, 0}},
                                   {CString(L'a', 255), {254, 1, 0, 0}},
                                   {CString(L'a', 1016), {254, 254, 254, 254}},
                                   {blankAtCut, {254, 46, 0, 0}}};
  FeatureTable table(CString(L"Keyins"));
  for (std::size_t i = 0; i < cases.size(); ++i)
    table.AddFeature(MakeRow(static_cast<int>(i) + 1, 0, 2, 3, L"f", L"", cases[i].keyins));
  ASSERT_TRUE(table.SaveTo(&DictionaryCache()));

  const std::vector<FeatureTableRow> rows = StoredRows(L"Keyins");
  FeatureTable loaded;
  ASSERT_TRUE(loaded.LoadFromDictionaryFile(L"Keyins", false));
  ASSERT_EQ(rows.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    std::vector<int> lengths;
    for (const wchar_t* column : {L"UserKeyin1", L"UserKeyin2", L"UserKeyin3", L"UserKeyin4"})
      lengths.push_back(GetRowValueByColumnName(rows[i], column).GetLength());
    EXPECT_EQ(lengths, cases[i].pieceLengths) << i;
    EXPECT_EQ(loaded.FindById(static_cast<int>(i) + 1)->Keyins, cases[i].keyins) << i;
  }
}

TEST_F(DictionaryFiles, FailedWritesKeepTheOldFile) {
  FeatureTable table(CString(L"Walls"));
  tabletest::FillSample(table);
  ASSERT_TRUE(table.SaveTo(&DictionaryCache()));
  const std::string before = nwtest::readText(FileOf(L"Walls"));

  table.FindById(4)->Name = L"Changed";
  // The first write fails as if the disk were full, so the save breaks off after the old file
  // already exists.
  nw::WriteFaults::failWriteAt(1, ENOSPC);
  {
    nw::ui::ScriptedDriver driver{"msgbox ok \"can not be written\""};
    nw::ui::ScopedUiDriver installed(driver);
    EXPECT_FALSE(table.SaveTo(&DictionaryCache()));
    driver.finish();
  }
  // The fault has to be cleared first, so that the next failure comes from the line feed in the
  // description alone.
  nw::WriteFaults::reset();
  table.FindById(4)->Description = L"line\nfeed";
  {
    nw::ui::ScriptedDriver driver{"msgbox ok \"holds a line feed\"", "msgbox ok \"Couldn't export table 'Walls'\""};
    nw::ui::ScopedUiDriver installed(driver);
    EXPECT_FALSE(table.SaveTo(&DictionaryCache()));
    driver.finish();
  }
  EXPECT_EQ(nwtest::readText(FileOf(L"Walls")), before);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 1u) << "no temporary file is left behind";

  DictionaryCache().SetFolder(CString((dir.path() / "gone").wstring()), L"Standards");
  // The folder is removed after SetFolder has accepted it, so the failure comes when the file is
  // opened for writing and not earlier.
  fs::remove(dir.path() / "gone");
  nw::ui::ScriptedDriver driver{"msgbox ok \"can not be opened for writing\""};
  nw::ui::ScopedUiDriver installed(driver);
  EXPECT_FALSE(table.SaveTo(&DictionaryCache()));
  driver.finish();
}

TEST_F(DictionaryFiles, DamagedAndShortFiles) {
  FeatureTable table(CString(L"Walls"));
  tabletest::FillSample(table);
  ASSERT_TRUE(table.SaveTo(&DictionaryCache()));
  const std::string good = nwtest::readText(FileOf(L"Walls"));

  struct Case {
    std::string name;
    std::string bytes;
    bool opens;
    std::string message;  // the box Open or the reading shows; empty for none
    std::size_t rows;
  };
  // A changed first line would no longer fit the stored checksum. Storing 0 turns that check off,
  // so these cases test the prefix and the version themselves.
  const auto unchecked = [&](const std::string& firstLine) { return tabletest::WithUncheckedHeader(good, firstLine); };
  // Each edit changes the case of one letter and keeps the length, so the layout still reads well.
  // In the header that is enough to refuse the file; in a row the file still opens with its 5
  // rows.
  std::string headerEdit = good, rowEdit = good;
  headerEdit[good.find("No description")] = 'n';
  rowEdit[good.find("Root of the standard")] = 'r';
  const std::vector<Case> cases = {
      {"other prefix", unchecked("Normwright V4 Normwright"), true, "", 5},
      {"lower-case prefix", unchecked("plotwarden V4 Normwright"), false, "is not a valid dictionary file", 0},
      {"old version", unchecked("Plotwarden V3 Normwright"), false, "", 0},
      {"edited header", headerEdit, false, "", 0},
      {"edited row", rowEdit, true, "", 5},
      {"cut inside a row", good.substr(0, good.find("Label")), true, "appears to be corrupt", 4},
  };
  for (const Case& c : cases) {
    nwtest::writeText(FileOf(L"Walls"), c.bytes);
    nw::ui::ScriptedDriver driver(std::vector<nw::ui::Step>{});
    if (!c.message.empty()) driver.add("msgbox ok \"" + c.message + "\"");
    nw::ui::ScopedUiDriver installed(driver);
    FeatureTable loaded;
    // A file cut inside its last row still counts as opened: the load returns true, shows the box
    // and keeps the 4 rows before the cut.
    EXPECT_EQ(loaded.LoadFromDictionaryFile(L"Walls", false), c.opens) << c.name;
    EXPECT_EQ(loaded.Features().size(), c.rows) << c.name;
    driver.finish();
  }
}

TEST_F(DictionaryFiles, CacheFolderPerUserAndDataSource) {
  FileDictionary cache;
  const CString base((dir.path() / "Cache").wstring());
  ASSERT_TRUE(cache.OpenCacheFolder(base, L"jörg", L"Standards"));
  EXPECT_EQ(cache.GetFolder(), base + L"/jörg/Standards");
  EXPECT_TRUE(fs::is_directory(dir.path() / "Cache" / "jörg" / "Standards"));
  // Every bad name is tried once as the user and once as the data source, as either one becomes a
  // folder level below the base.
  for (const wchar_t* name : {L"..", L"a/b", L"a\\b", L""}) {
    EXPECT_FALSE(cache.OpenCacheFolder(base, name, L"Standards")) << nw::toUtf8(name);
    EXPECT_FALSE(cache.OpenCacheFolder(base, L"jörg", name)) << nw::toUtf8(name);
  }
  // The base ends in Cache, so going up one level and into Cache again leads back to the existing
  // base folder; the name has to be refused for itself.
  EXPECT_FALSE(cache.OpenCacheFolder(base, L"..", L"Cache")) << "a name that is no folder's, though the path is one";
  ASSERT_TRUE(cache.OpenCacheFolder(base, L"jörg", L"Standards")) << "the folder made before";
  EXPECT_EQ(cache.GetFolder(), base + L"/jörg/Standards");
  EXPECT_FALSE(DictionaryCache().Open(L"../Walls", false));
  EXPECT_FALSE(cache.OpenCacheFolder(L"", L"jörg", L"Standards")) << "the application-data levels must exist";
}

}  // namespace
