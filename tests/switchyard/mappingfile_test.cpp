#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "switchyard/mappingfile.h"
#include "tests/support/testenv.h"

namespace nw::switchyard {
namespace {

namespace fs = std::filesystem;

class MappingFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = nwtest::sandboxDir() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(folder_ / "temp");
    setenv("TEMP", (folder_ / "temp").string().c_str(), 1);
    file_ = folder_ / "commands.mapping";
  }
  CString path() const { return CString(file_.wstring().c_str()); }
  bool backupExists() const { return fs::exists(folder_ / "temp" / "_bakcommands.mapping"); }

  fs::path folder_;
  fs::path file_;
};

constexpr const char* kMixedFile =
    "; header comment\n"
    "stray = before any header\n"
    "[Version]\n"
    "Version = 7\n"
    "  [  colors  ]  \n"
    "  1  =  red \n"
    "no equals sign here\n"
    "= starts with equals\n"
    "[   ]\n"
    "2 = a=b\n"
    "\n"
    "[LEVELS]\n"
    "9 = nine\n"
    "10 = ten\n"
    "Door = D1\n"
    "empty =\n"
    "door = D0\n"
    "[Unknown]\n"
    "x = y\n";

TEST_F(MappingFileTest, ReadingKeepsOneEntryPerKeyIgnoringCaseTheLastWinning) {
  nwtest::writeText(file_, kMixedFile);
  CCMTextFile file(L"mapping", L"\n");
  MappingSections sections;
  MappingFileState read;
  ASSERT_TRUE(LoadMappingFile(file, path(), sections, read));
  const MappingMap& colors = sections[static_cast<int>(Section::Colors)];
  EXPECT_EQ(colors, (MappingMap{{L"1", L"red"}, {L"2", L"a=b"}}));
  const MappingMap& levels = sections[static_cast<int>(Section::Levels)];
  EXPECT_EQ(levels, (MappingMap{{L"9", L"nine"}, {L"10", L"ten"}, {L"door", L"D0"}, {L"empty", L""}}));
}

// kMixedFile with one text replaced.
std::string mixedFileWith(const std::string& from, const std::string& to) {
  std::string text = kMixedFile;
  return text.replace(text.find(from), from.size(), to);
}

// Each case: the change made to the maps as read, and the file it saves (from kMixedFile).
TEST_F(MappingFileTest, ASaveChangesOnlyTheEditedEntriesOfTheFileAsRead) {
  const struct {
    const char* name;
    void (*edit)(MappingSections&);
    std::string saved;
  } cases[] = {
      {"unedited", [](MappingSections&) {}, kMixedFile},
      {"value edited", [](MappingSections& s) { s[static_cast<int>(Section::Levels)][L"10"] = L"TEN"; },
       mixedFileWith("10 = ten", "10 = TEN")},
      {"key retyped in another case",
       [](MappingSections& s) { SetEntry(s[static_cast<int>(Section::Levels)], L"DOOR", L"D2"); },
       mixedFileWith("Door = D1\nempty =\ndoor = D0\n", "DOOR = D2\nempty =\n")},
      {"removed", [](MappingSections& s) { s[static_cast<int>(Section::Levels)].erase(L"9"); },
       mixedFileWith("9 = nine\n", "")},
      {"added to a section and to a missing one",
       [](MappingSections& s) {
         s[static_cast<int>(Section::Colors)][L"3"] = L"green";
         s[static_cast<int>(Section::Cells)][L"c"] = L"block";
       },
       mixedFileWith("2 = a=b\n", "2 = a=b\n3 = green\n") +
           "[Cells]\nc = block\n\n"},
  };
  for (const auto& c : cases) {
    nwtest::writeText(file_, kMixedFile);
    CCMTextFile file(L"mapping", L"\n");
    MappingSections sections;
    MappingFileState read;
    ASSERT_TRUE(LoadMappingFile(file, path(), sections, read));
    c.edit(sections);
    ASSERT_TRUE(SaveMappingFile(file, path(), sections, read)) << c.name;
    EXPECT_EQ(nwtest::readText(file_), c.saved) << c.name;
    EXPECT_FALSE(backupExists()) << c.name;
    // A second save merges into what the first one wrote.
    ASSERT_TRUE(SaveMappingFile(file, path(), sections, read)) << c.name;
    EXPECT_EQ(nwtest::readText(file_), c.saved) << c.name;
  }
}

TEST_F(MappingFileTest, ASaveWithoutAFileWritesOnlyTheSectionsThatHoldEntries) {
  MappingSections sections;
  MappingFileState read;
  sections[static_cast<int>(Section::Weights)][L"1"] = L"0.25";
  CCMTextFile file(L"mapping", L"\n");
  ASSERT_TRUE(SaveMappingFile(file, path(), sections, read));
  EXPECT_EQ(nwtest::readText(file_), "[Weights]\n1 = 0.25\n\n");
}

TEST_F(MappingFileTest, WritesCrLfWithTheWindowsLineEnd) {
  CCMTextFile file(L"mapping", L"\r\n");
  ASSERT_TRUE(file.WriteLines(path(), {L"[Aliases]", L""}));
  EXPECT_EQ(nwtest::readText(file_), "[Aliases]\r\n\r\n");
}

TEST_F(MappingFileTest, SavingACharacterAbove00FFFailsAndKeepsThePreviousFile) {
  nwtest::writeText(file_, "[Levels]\nold = kept\n");
  MappingSections sections;
  MappingFileState read;
  sections[static_cast<int>(Section::Levels)][L"new"] = L"\u0394";
  CCMTextFile file(L"mapping", L"\n");
  EXPECT_FALSE(SaveMappingFile(file, path(), sections, read));
  EXPECT_FALSE(file.GetError().IsEmpty());
  EXPECT_EQ(nwtest::readText(file_), "[Levels]\nold = kept\n");
  EXPECT_FALSE(backupExists());
}

TEST_F(MappingFileTest, LatinOneCharactersSurviveTheRoundTrip) {
  nwtest::writeText(file_, "[Cells]\n\xE9t\xE9 = \xFF\n");
  CCMTextFile file(L"mapping", L"\n");
  MappingSections sections;
  MappingFileState read;
  ASSERT_TRUE(LoadMappingFile(file, path(), sections, read));
  EXPECT_EQ(sections[static_cast<int>(Section::Cells)][L"\u00E9t\u00E9"], CString(L"\u00FF"));
}

TEST_F(MappingFileTest, MissingOrEmptyFileLeavesTheMapsAsTheyAre) {
  MappingSections sections;
  MappingFileState read;
  sections[0][L"k"] = L"v";
  CCMTextFile file(L"mapping", L"\n");
  EXPECT_FALSE(LoadMappingFile(file, path(), sections, read));
  nwtest::writeText(file_, "");
  EXPECT_TRUE(LoadMappingFile(file, path(), sections, read));
  EXPECT_EQ(sections[0].size(), 1u);
}

TEST_F(MappingFileTest, AStaleBackupDoesNotStopTheNextSaveFromKeepingOne) {
  nwtest::writeText(folder_ / "temp" / "_bakcommands.mapping", "stale");
  nwtest::writeText(file_, "[Levels]\nold = kept\n");
  MappingSections sections;
  MappingFileState read;
  sections[static_cast<int>(Section::Levels)][L"bad"] = L"\u0394";
  CCMTextFile file(L"mapping", L"\n");
  EXPECT_FALSE(SaveMappingFile(file, path(), sections, read));
  EXPECT_EQ(nwtest::readText(file_), "[Levels]\nold = kept\n");
}

}  // namespace
}  // namespace nw::switchyard
