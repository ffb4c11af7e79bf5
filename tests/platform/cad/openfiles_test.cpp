// Share modes of drawings read from disk, within one process and across processes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/cad/dbmain.h"
#include "tests/support/testenv.h"

namespace {

using Mode = AcDbDatabase::OpenMode;

std::filesystem::path savedDrawing(const nwtest::TempDir& dir) {
  std::filesystem::path file = dir / "held.dxf";
  AcDbDatabase db(true, true);
  EXPECT_EQ(db.saveAs(file.wstring().c_str()), Acad::eOk);
  return file;
}

Acad::ErrorStatus readWith(const std::filesystem::path& file, Mode mode) {
  AcDbDatabase db(false, true);
  return db.readDwgFile(file.wstring().c_str(), mode);
}

TEST(OpenFiles, ShareModesBetweenTwoDatabases) {
  nwtest::TempDir dir;
  std::filesystem::path file = savedDrawing(dir);
  EXPECT_EQ(readWith(dir / "missing.dxf", Mode::kForReadAndReadShare), Acad::eFileNotFound);
  struct Case {
    Mode held, asked;
    Acad::ErrorStatus status;
  } cases[] = {
      {Mode::kForReadAndReadShare, Mode::kForReadAndReadShare, Acad::eOk},
      {Mode::kForReadAndReadShare, Mode::kForReadAndWriteNoShare, Acad::eFileAccessErr},
      {Mode::kForReadAndWriteNoShare, Mode::kForReadAndReadShare, Acad::eFileAccessErr},
      {Mode::kForReadAndWriteNoShare, Mode::kForReadAndAllShare, Acad::eFileAccessErr},
      {Mode::kForReadAndAllShare, Mode::kForReadAndWriteNoShare, Acad::eFileAccessErr},
      {Mode::kForReadAndAllShare, Mode::kForReadAndAllShare, Acad::eOk},
  };
  for (const Case& c : cases) {
    AcDbDatabase holder(false, true);
    ASSERT_EQ(holder.readDwgFile(file.wstring().c_str(), c.held), Acad::eOk);
    EXPECT_EQ(readWith(file, c.asked), c.status) << c.held << " then " << c.asked;
  }
  // The no-share reader's retry with read sharing succeeds; closing the input frees the file.
  AcDbDatabase reader(false, true);
  ASSERT_EQ(reader.readDwgFile(file.wstring().c_str(), Mode::kForReadAndReadShare), Acad::eOk);
  EXPECT_EQ(readWith(file, Mode::kForReadAndWriteNoShare), Acad::eFileAccessErr);
  EXPECT_EQ(readWith(file, Mode::kForReadAndReadShare), Acad::eOk);
  reader.closeInput(true);
  EXPECT_EQ(readWith(file, Mode::kForReadAndWriteNoShare), Acad::eOk);
}

TEST(OpenFiles, DrawingHeldByADocumentGives433) {
  nwtest::TempDir dir;
  std::filesystem::path file = savedDrawing(dir);
  AcDbDatabase document(false, false);
  ASSERT_EQ(document.readDwgFile(file.wstring().c_str(), Mode::kForReadAndAllShare), Acad::eOk);
  ASSERT_TRUE(document.nwHoldAsDocument());
  EXPECT_EQ(readWith(file, Mode::kForReadAndReadShare), Acad::eFileSharingViolation);
  EXPECT_EQ(readWith(file, Mode::kForReadAndWriteNoShare), Acad::eFileSharingViolation);
  EXPECT_EQ(readWith(file, Mode::kForReadAndAllShare), Acad::eOk);
}

TEST(OpenFiles, SavingOverAFileAnotherHoldsDenyWriteIsRefused) {
  nwtest::TempDir dir;
  std::filesystem::path file = savedDrawing(dir);
  const std::string before = nwtest::readText(file);
  struct Case {
    Mode held;
    bool asDocument;
    Acad::ErrorStatus status;
  } cases[] = {
      {Mode::kForReadAndReadShare, false, Acad::eFileAccessErr},
      {Mode::kForReadAndAllShare, true, Acad::eFileSharingViolation},
      {Mode::kForReadAndAllShare, false, Acad::eOk},
  };
  for (const Case& c : cases) {
    AcDbDatabase holder(false, !c.asDocument);
    ASSERT_EQ(holder.readDwgFile(file.wstring().c_str(), c.held), Acad::eOk);
    if (c.asDocument) {
      ASSERT_TRUE(holder.nwHoldAsDocument());
    }
    AcDbDatabase other;
    EXPECT_EQ(other.saveAs(file.wstring().c_str()), c.status) << c.held;
    if (c.status != Acad::eOk) {
      EXPECT_EQ(nwtest::readText(file), before);
    }
    // The holder itself may save over its own file.
    EXPECT_EQ(holder.saveAs(file.wstring().c_str()), Acad::eOk);
  }
}

TEST(OpenFiles, HoldsAreSeenByOtherProcesses) {
  nwtest::TempDir dir;
  std::filesystem::path file = savedDrawing(dir);
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    char byte = 0;
    {
      AcDbDatabase holder(false, true);
      byte = holder.readDwgFile(file.wstring().c_str(), Mode::kForReadAndWriteNoShare) == Acad::eOk ? 'y' : 'n';
      if (write(ready[1], &byte, 1) != 1 || read(done[0], &byte, 1) != 1) _exit(2);
    }
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  EXPECT_EQ(byte, 'y');
  EXPECT_EQ(readWith(file, Mode::kForReadAndReadShare), Acad::eFileAccessErr);
  EXPECT_EQ(readWith(file, Mode::kTryForReadShare), Acad::eFileAccessErr);
  ASSERT_EQ(write(done[1], &byte, 1), 1);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(readWith(file, Mode::kForReadAndWriteNoShare), Acad::eOk);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
}

}  // namespace
