// Saves as an unlucky user meets them, driven through nwhost from the default set-up: a full disk
// and a file-size limit in the middle of QSAVE and --save-as, temporary files that killed saves
// left behind, and drawings whose mode is not the default. The previous drawing and backup stay
// whole, the message names the cause, no temporary file is left and the mode is kept.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/defaultsetup.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

mode_t modeOf(const fs::path& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

// The name a temporary file of `target` gets from a process that ran on this host and is gone.
fs::path deadProcessTemporary(const fs::path& target) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  char host[256] = {};
  ::gethostname(host, sizeof host - 1);
  char pid[32];
  std::snprintf(pid, sizeof pid, "%x", static_cast<unsigned>(child));
  fs::path temp = target;
  temp += std::string(".~") + pid + ".5eed.0." + host + ".tmp";
  return temp;
}

class SaveSafety : public testing::Test {
 protected:
  // The corpus drawing in in/, with an earlier backup beside it.
  void SetUp() override {
    drawing = setup.corpusCopy("small_r14.dxf");
    backup = fs::path(drawing).replace_extension(".bak");
    nwtest::writeText(backup, earlierBackup);
    original = nwtest::readText(drawing);
  }
  nwtest::DefaultSetup setup;
  fs::path drawing, backup;
  std::string original;
  const std::string earlierBackup = "an earlier backup that must survive a failed save\n";
};

// A full disk fails QSAVE and --save-as alike: the drawing, its backup and an earlier copy in the
// --save-as folder are as they were, the message says there is no space, no temporary is left.
TEST_F(SaveSafety, FullDiskKeepsEverythingAndSaysSo) {
  const fs::path out = setup / "out";
  const fs::path copy = out / drawing.filename();
  nwtest::writeText(copy, "an earlier copy\n");
  const nwtest::HostConditions fullDisk{{"NW_TEST_DISK_FREE=1000"}};
  for (const auto& args : {std::vector<std::string>{"-c", "QSAVE", drawing.string()},
                           std::vector<std::string>{"--save-as", out.string(), drawing.string()}}) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    const auto result = setup.host(args, {}, fullDisk);
    EXPECT_NE((result.out + result.err).find("No space left on device"), std::string::npos) << result.out << result.err;
    EXPECT_EQ(nwtest::readText(drawing), original);
    EXPECT_EQ(nwtest::readText(backup), earlierBackup);
    EXPECT_EQ(nwtest::readText(copy), "an earlier copy\n");
    EXPECT_EQ(namesIn(drawing.parent_path()), (std::vector<std::string>{"small_r14.bak", "small_r14.dxf"}));
    EXPECT_EQ(namesIn(out), std::vector<std::string>{"small_r14.dxf"});
  }
}

// The backup of a big drawing meets a file-size limit that the new, smaller drawing does not
// reach: the backup is the whole previous drawing (never a cut copy) and the save goes through.
TEST_F(SaveSafety, BackupOfABigDrawingIsWholeUnderAFileSizeLimit) {
  const fs::path measured = setup / "out";
  ASSERT_EQ(setup.host({"--save-as", measured.string(), drawing.string()}).exitCode, 0);
  const auto newSize = fs::file_size(measured / drawing.filename());
  // Comments before the first section are read past and not written again.
  std::string padded;
  for (std::size_t i = 0; padded.size() < 4 * newSize; ++i) padded += "999\npadding comment " + std::to_string(i) + "\n";
  padded += original;
  nwtest::writeText(drawing, padded);
  const auto result = setup.host({"-c", "QSAVE", drawing.string()}, {}, {{}, 2 * newSize});
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_EQ(nwtest::readText(backup), padded);
  EXPECT_EQ(nwtest::readText(drawing), nwtest::readText(measured / drawing.filename()));
  EXPECT_EQ(namesIn(drawing.parent_path()), (std::vector<std::string>{"small_r14.bak", "small_r14.dxf"}));
}

// Temporary files of killed saves go with the next save of the same file; a running process's
// stays. A replaced drawing and its backup keep the drawing's mode.
TEST_F(SaveSafety, NextSaveRemovesLeftoversAndKeepsTheMode) {
  const fs::path out = setup / "out";
  const fs::path copy = out / drawing.filename();
  nwtest::writeText(copy, "an earlier copy\n");
  ::chmod(drawing.c_str(), 0600);
  ::chmod(copy.c_str(), 0640);
  const fs::path leftOver = deadProcessTemporary(drawing), leftOverCopy = deadProcessTemporary(copy);
  fs::path running = drawing;
  running += ".~" + std::to_string(1) + ".5eed.0.elsewhere.tmp";
  for (const auto& path : {leftOver, leftOverCopy, running}) nwtest::writeText(path, "half a drawing");

  const auto saved = setup.host({"-c", "QSAVE", "--save-as", out.string(), drawing.string()});
  EXPECT_EQ(saved.exitCode, 0) << saved.out << saved.err;
  EXPECT_FALSE(fs::exists(leftOver));
  EXPECT_FALSE(fs::exists(leftOverCopy));
  EXPECT_TRUE(fs::exists(running)) << "another host's file is not ours to judge";
  EXPECT_EQ(modeOf(drawing), 0600u);
  EXPECT_EQ(modeOf(backup), 0600u);
  EXPECT_EQ(modeOf(copy), 0640u);
  EXPECT_EQ(nwtest::readText(backup), original);
}

}  // namespace
