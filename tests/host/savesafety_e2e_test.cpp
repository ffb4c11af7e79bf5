// Saves as an unlucky user meets them, driven through nwhost from the default set-up: a full disk
// and a file-size limit in the middle of QSAVE and --save-as, a kill in the middle of a save or
// a report, temporary files that killed saves left behind, drawings whose mode is not the
// default and drawings opened through a symbolic link. The previous drawing and backup stay
// whole, the message names the cause, no temporary file is left and the mode is kept.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/host/demoreport.h"
#include "tests/support/checkscripts.h"
#include "tests/support/defaultsetup.h"
#include "tests/support/testenv.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

using nwtest::namesIn;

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

// Whether process `pid` holds a file in `folder` open for writing with more than `past` bytes
// written to it.
bool writesInto(pid_t pid, const fs::path& folder, long long past) {
  const std::string inside = folder.string() + "/";
  const fs::path fds = "/proc/" + std::to_string(pid) + "/fd";
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(fds, ec)) {
    const fs::path target = fs::read_symlink(entry.path(), ec);
    if (ec || !target.string().starts_with(inside)) continue;
    std::ifstream info("/proc/" + std::to_string(pid) + "/fdinfo/" + entry.path().filename().string());
    long long position = 0;
    unsigned flags = 0;
    for (std::string field; info >> field;) {
      if (field == "pos:") info >> position;
      if (field == "flags:") info >> std::oct >> flags >> std::dec;
    }
    if ((flags & O_ACCMODE) != O_RDONLY && position > past) return true;
  }
  return false;
}

// Runs nwhost with `args` (and `answers`) in the set-up once and kills it with SIGKILL as soon as
// it has written more than `past` bytes of a file in `folder`; false when it ended before.
bool killOnceWhileWriting(const nwtest::DefaultSetup& setup, std::vector<std::string> args, const std::string& answers,
                          const fs::path& folder, long long past) {
  if (!answers.empty()) {
    const fs::path file = setup / "kill-answers.txt";
    nwtest::writeText(file, answers);
    args.insert(args.begin(), {"--answers", file.string()});
  }
  args.insert(args.begin(), (nwtest::binDir() / "nwhost").string());
  // The set-up's entries replace the inherited ones of their names.
  std::vector<std::string> env = setup.environment();
  const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  for (char** entry = environ; *entry; ++entry)
    if (std::none_of(env.begin(), env.end(), [&](const std::string& own) { return nameOf(own) == nameOf(*entry); }))
      env.emplace_back(*entry);
  std::vector<char*> argv, envp;
  for (auto& arg : args) argv.push_back(arg.data());
  for (auto& entry : env) envp.push_back(entry.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  const fs::path watched = fs::canonical(folder);
  for (;;) {
    if (writesInto(pid, watched, past)) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
      return true;
    }
    if (::waitpid(pid, nullptr, WNOHANG) == pid) return false;
  }
}

// killOnceWhileWriting, run again while the run ends before it is caught (on a loaded machine
// this process may not look in time); `undoWholeRun` puts back what a run that ended changed.
bool killWhileWriting(const nwtest::DefaultSetup& setup, const std::vector<std::string>& args,
                      const std::string& answers, const fs::path& folder, const std::function<void()>& undoWholeRun,
                      long long past = 0) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (killOnceWhileWriting(setup, args, answers, folder, past)) return true;
    undoWholeRun();
  }
  return false;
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

// A save or a report killed (SIGKILL) while it writes leaves nothing beside its files: the
// drawing is the old one or the new one, the earlier report result is whole.
TEST(KilledWrites, LeaveNothingBehind) {
  nwtest::DefaultSetup setup;
  const fs::path drawing = setup / "in/big.dxf";
  const auto made = nwtest::runPython(nwtest::sourceDir() / "bench/make_large_dxf.py", {drawing.string(), "20000"});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  const fs::path saved = setup / "saved";
  fs::create_directories(saved);
  ASSERT_EQ(setup.host({"--save-as", saved.string(), drawing.string()}).exitCode, 0);
  const std::string original = nwtest::readText(drawing), resaved = nwtest::readText(saved / "big.dxf");
  const fs::path out = setup / "out";
  for (const auto& args : {std::vector<std::string>{"-c", "QSAVE", drawing.string()},
                           std::vector<std::string>{"--save-as", out.string(), drawing.string()}}) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    const fs::path folder = args[0] == "-c" ? drawing.parent_path() : out;
    const auto undoWholeRun = [&] {
      if (args[0] == "-c") {
        nwtest::writeText(drawing, original);
        fs::remove(drawing.parent_path() / "big.bak");
      } else {
        fs::remove_all(out);
        fs::create_directories(out);
      }
    };
    ASSERT_TRUE(killWhileWriting(setup, args, {}, folder, undoWholeRun));
    for (const std::string& name : namesIn(folder)) EXPECT_TRUE(name == "big.dxf" || name == "big.bak") << name;
    if (args[0] == "-c") {
      EXPECT_TRUE(nwtest::readText(drawing) == original || nwtest::readText(drawing) == resaved);
    }
    fs::remove_all(out);
    fs::create_directories(out);
  }

  const auto reported = demoreport::ReportOver(setup, {drawing});
  ASSERT_EQ(reported.exitCode, 0) << reported.out << reported.err;
  const std::vector<std::string> written = namesIn(out);
  const std::string result = nwtest::readText(out / "report.ccr");
  const auto undoWholeRun = [&] { nwtest::writeText(out / "report.ccr", result); };
  ASSERT_TRUE(killWhileWriting(setup, {"-c", "QVSDBCONNECT", "-c", "QVSREPORTEXECSILENT\n" + (out / "report.rpt").string()},
                               setup.loginAnswers(), out, undoWholeRun));
  EXPECT_EQ(namesIn(out), written);
  EXPECT_EQ(nwtest::readText(out / "report.ccr"), result);
}

// The result file of a report is written drawing by drawing while the run goes on: a kill early,
// half-way or late in it leaves the earlier result file whole and nothing beside it.
TEST(KilledWrites, AReportKilledAnywhereInItsResultFileKeepsTheEarlierOne) {
  nwtest::DefaultSetup setup;
  std::vector<fs::path> drawings;
  for (const char* name : {"a.dxf", "b.dxf", "c.dxf", "d.dxf"}) {
    drawings.push_back(setup / "in" / name);
    fs::copy_file(nwtest::corpusDir() / "3_us_main.dxf", drawings.back());
  }
  const auto reported = demoreport::ReportOver(setup, drawings);
  ASSERT_EQ(reported.exitCode, 0) << reported.out << reported.err;
  const fs::path out = setup / "out";
  const std::vector<std::string> written = namesIn(out);
  const std::string result = nwtest::readText(out / "report.ccr");
  const auto size = static_cast<long long>(result.size());
  const auto undoWholeRun = [&] { nwtest::writeText(out / "report.ccr", result); };
  for (const long long past : {0LL, size / 3, 2 * size / 3}) {
    SCOPED_TRACE(past);
    ASSERT_TRUE(killWhileWriting(setup, {"-c", "QVSDBCONNECT", "-c", "QVSREPORTEXECSILENT\n" + (out / "report.rpt").string()},
                                 setup.loginAnswers(), out, undoWholeRun, past));
    EXPECT_EQ(namesIn(out), written);
    EXPECT_EQ(nwtest::readText(out / "report.ccr"), result);
  }
}

// A drawing opened through a symbolic link is saved into the file the link names: the link
// stays, the backup beside it is a plain copy of the old drawing.
TEST_F(SaveSafety, DrawingOpenedThroughALinkIsSavedIntoItsFile) {
  const fs::path real = setup / "in/real";
  fs::create_directories(real);
  const fs::path file = real / "small_r14.dxf";
  fs::rename(drawing, file);
  fs::remove(backup);
  const fs::path link = setup / "in/linked.dxf";
  fs::create_symlink("real/small_r14.dxf", link);

  const auto saved = setup.host({link.string(), "-c", "LINE 0,0 123.25,0", "-c", "QSAVE"}, "prompt \"\"\n");
  EXPECT_EQ(saved.exitCode, 0) << saved.out << saved.err;
  ASSERT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::read_symlink(link), "real/small_r14.dxf");
  EXPECT_NE(nwtest::readText(file).find("123.25"), std::string::npos) << "the change is in the linked file";
  const fs::path linkBackup = setup / "in/linked.bak";
  ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(linkBackup)));
  EXPECT_EQ(nwtest::readText(linkBackup), original);
  EXPECT_EQ(namesIn(real), std::vector<std::string>{"small_r14.dxf"});
  EXPECT_EQ(nwtest::dxfAudit(file).exitCode, 0);
}

}  // namespace
