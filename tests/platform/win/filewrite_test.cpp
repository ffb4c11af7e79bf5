#include "platform/win/filewrite.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "tests/support/testenv.h"

namespace {

class AtomicWrite : public testing::Test {
 protected:
  void TearDown() override { nw::WriteFaults::reset(); }
  size_t filesIn(const std::filesystem::path& folder) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
  }
  nwtest::TempDir dir;
};

TEST_F(AtomicWrite, ReplacesTheFileAndKeepsABackup) {
  const auto target = dir / "a.txt";
  ASSERT_TRUE(nw::writeFileAtomic(target, "old"));
  ASSERT_TRUE(nw::writeFileAtomic(target, "new", dir / "a.bak"));
  EXPECT_EQ(nwtest::readText(target), "new");
  EXPECT_EQ(nwtest::readText(dir / "a.bak"), "old");
  EXPECT_EQ(filesIn(dir.path()), 2u);
}

TEST_F(AtomicWrite, InjectedFaultsLeaveTheOldFile) {
  struct Case {
    const char* name;
    void (*arm)();
    int error;
  } cases[] = {
      {"disk full at first write", [] { nw::WriteFaults::failWriteAt(1, ENOSPC); }, ENOSPC},
      {"I/O error at second write", [] { nw::WriteFaults::failWriteAt(2, EIO); }, EIO},
      {"crash before rename", [] { nw::WriteFaults::crashBeforeRename(true); }, EIO},
      {"crash before rename, no unnamed files",
       [] {
         nw::WriteFaults::crashBeforeRename(true);
         nw::WriteFaults::refuseUnnamedFiles(true);
       },
       EIO},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto target = dir / "b.txt";
    nw::WriteFaults::reset();
    ASSERT_TRUE(nw::writeFileAtomic(target, "old"));
    c.arm();
    nw::FileStatus status;
    {
      nw::AtomicFile file(target);
      status = file.open();
      if (status) status = file.write("new, ");
      if (status) status = file.write("longer text");
      if (status) status = file.commit();
    }
    EXPECT_FALSE(status);
    EXPECT_EQ(status.error, c.error);
    EXPECT_NE(status.message.find("b.txt"), std::string::npos) << status.message;
    EXPECT_EQ(nwtest::readText(target), "old");
    nw::WriteFaults::reset();
    // Only a crash where the file system has no unnamed files leaves a temporary file; every
    // failure that returns removes it.
    const bool leftNamed = std::string(c.name).ends_with("no unnamed files");
    EXPECT_EQ(filesIn(dir.path()), leftNamed ? 2u : 1u);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      if (entry.path() != target) std::filesystem::remove(entry.path());
  }
}

// At every step of a replacing save the backup is the previous one or the complete new one:
// a disk that fills up while the backup is copied leaves the earlier backup whole, and the
// message names the full disk. Hard links need no space at all.
TEST_F(AtomicWrite, BackupIsWholeWhenTheDiskFillsUp) {
  struct Case {
    const char* name;
    bool hardLinks;
    std::size_t freeBeyondNewFile;  // bytes free once the new file is written
    bool saved;
  } cases[] = {
      {"hard link needs no space", true, 0, true},
      {"copy runs out of space half way", false, 5, false},
      {"copy fits", false, 2000, true},
  };
  const std::string earlierBackup(300, 'b'), current(200, 'c'), next = "next";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto target = dir / "d.dxf", backup = dir / "d.bak";
    nwtest::writeText(target, current);
    nwtest::writeText(backup, earlierBackup);
    nw::WriteFaults::refuseHardLinks(!c.hardLinks);
    nw::WriteFaults::diskFree(next.size() + c.freeBeyondNewFile);
    const auto status = nw::writeFileAtomic(target, next, backup);
    nw::WriteFaults::reset();
    EXPECT_EQ(bool(status), c.saved) << status.message;
    EXPECT_EQ(nwtest::readText(target), c.saved ? next : current);
    EXPECT_EQ(nwtest::readText(backup), c.saved ? current : earlierBackup);
    if (!c.saved) {
      EXPECT_NE(status.message.find("No space left on device"), std::string::npos) << status.message;
    }
    EXPECT_EQ(filesIn(dir.path()), 2u);
  }
}

// A drawing named like its own backup is saved, never deleted to make room for the backup.
TEST_F(AtomicWrite, TargetThatIsItsOwnBackupIsKept) {
  const auto target = dir / "e.bak";
  nwtest::writeText(target, "old");
  ASSERT_TRUE(nw::writeFileAtomic(target, "new", target));
  EXPECT_EQ(nwtest::readText(target), "new");
  EXPECT_EQ(filesIn(dir.path()), 1u);
}

TEST_F(AtomicWrite, ReplacedFileKeepsItsModeAndNewFileGetsTheAskedOne) {
  const auto mode = [](const std::filesystem::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
  };
  for (const mode_t kept : {0600, 0640, 0444}) {
    SCOPED_TRACE(kept);
    const auto target = dir / "f.txt";
    nwtest::writeText(target, "old");
    ::chmod(target.c_str(), kept);
    ASSERT_TRUE(nw::writeFileAtomic(target, "new", dir / "f.bak"));
    EXPECT_EQ(mode(target), kept);
    EXPECT_EQ(mode(dir / "f.bak"), kept);
    std::filesystem::remove(target);
    std::filesystem::remove(dir / "f.bak");
  }
  nw::AtomicFile secret(dir / "g.key", 0600);
  ASSERT_TRUE(secret.open());
  ASSERT_TRUE(secret.commit());
  EXPECT_EQ(mode(dir / "g.key"), 0600u);
}

// The temporary files of writers that were killed are removed by the next save in the same
// folder, whatever file they were for; those of running processes and of other hosts are kept.
TEST_F(AtomicWrite, NextSaveRemovesTemporaryFilesOfDeadProcesses) {
  char host[256] = {};
  ::gethostname(host, sizeof host - 1);
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  const auto named = [&](const std::string& file, const std::string& onHost, pid_t pid) {
    char hex[32];
    std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(pid));
    const auto path = dir / (file + ".~" + hex + ".1f2e.0." + onHost + ".tmp");
    nwtest::writeText(path, "left over");
    return path;
  };
  const auto dead = named("h.dxf", host, child);
  const auto live = named("h.dxf", host, ::getpid());
  const auto elsewhere = named("h.dxf", std::string("other.") + host, child);
  const auto otherFile = named("i.dxf", host, child);
  ASSERT_TRUE(nw::writeFileAtomic(dir / "h.dxf", "drawing"));
  EXPECT_FALSE(std::filesystem::exists(dead));
  EXPECT_TRUE(std::filesystem::exists(live));
  EXPECT_TRUE(std::filesystem::exists(elsewhere));
  EXPECT_FALSE(std::filesystem::exists(otherFile));
}

TEST_F(AtomicWrite, MissingFolderIsAClearError) {
  const auto status = nw::writeFileAtomic(dir / "no/such/folder/c.txt", "x");
  EXPECT_FALSE(status);
  EXPECT_EQ(status.error, ENOENT);
  std::string bytes;
  EXPECT_FALSE(nw::readFile(dir / "missing.txt", bytes));
}

}  // namespace
