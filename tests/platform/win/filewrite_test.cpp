#include "platform/win/filewrite.h"

#include <gtest/gtest.h>

#include <cerrno>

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
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      if (entry.path() != target) std::filesystem::remove(entry.path());
  }
}

TEST_F(AtomicWrite, MissingFolderIsAClearError) {
  const auto status = nw::writeFileAtomic(dir / "no/such/folder/c.txt", "x");
  EXPECT_FALSE(status);
  EXPECT_EQ(status.error, ENOENT);
  std::string bytes;
  EXPECT_FALSE(nw::readFile(dir / "missing.txt", bytes));
}

}  // namespace
