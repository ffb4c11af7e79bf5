// End-to-end tests of nwhost: the plug-in loads, drawings open, commands run, failures are
// reported on one line and leave the disk unchanged.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include "platform/cad/dbapserv.h"
#include "platform/win/registry.h"
#include "tests/support/testenv.h"

namespace {

using nwtest::RunResult;

// Runs the built binary with no environment or terminal input of its own. The result carries the
// exit code and the two output streams apart, which the tests below need to hold stderr to an
// exact number of lines.
RunResult nwhost(const std::vector<std::string>& args) { return nwtest::runProgram(nwtest::binDir() / "nwhost", args); }

// A copy of the corpus drawing: the host holds the drawings it opens, and other tests read the
// corpus at the same time.
std::filesystem::path corpusDrawing(const char* name) {
  // Static, so the folder lasts until the test process ends and tests asking for the same name
  // share one copy. A test must therefore not change the drawing it gets.
  static nwtest::TempDir copies;
  const std::filesystem::path copy = copies / name;
  // copy_file throws when the target exists, so the second request for a name has to skip it.
  if (!std::filesystem::exists(copy)) std::filesystem::copy_file(nwtest::corpusDir() / name, copy);
  return copy;
}

// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1.
size_t lineCount(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

// The test sandbox has no product key: the plug-in says so once at load and stays loaded with
// only its load check. These answers expect that notice.
std::vector<std::string> expectingNoProductKey(const nwtest::TempDir& work, std::vector<std::string> args) {
  // The file goes into the caller's work folder, and a second call with the same folder overwrites
  // it with the same text.
  const auto answers = work / "no-product-key.txt";
  nwtest::writeText(answers, "msgbox ok \"No application entry in the registry\"\n");
  // Put in front so that the caller's own arguments keep their order. An answer left unused fails
  // the run, so an exit code of 0 with this file also shows that the notice did appear.
  args.insert(args.begin(), {"--answers", answers.string()});
  return args;
}

// A folder that does not exist counts as empty, so a test can pass an output folder that it never
// created itself. Subfolders count as one entry and are not entered.
size_t filesIn(const std::filesystem::path& folder) {
  if (!std::filesystem::exists(folder)) return 0;
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(NwHost, OpensADrawingRunsAPluginCommandAndSaves) {
  nwtest::TempDir out;
  const auto result =
      nwhost(expectingNoProductKey(out, {"-c", "QVSTEST", "--save-as", out.path().string(), corpusDrawing("colors.dxf").string()}));
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // The notice is answered from the file and must leave no trace on stderr.
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(std::filesystem::exists(out / "colors.dxf"));
  // What it saved opens again.
  const auto again = nwhost(expectingNoProductKey(out, {"--summary", (out / "colors.dxf").string()}));
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_NE(again.out.find("colors.dxf"), std::string::npos);
}

// An R12 drawing marks a paper-space entity by group 67 alone (it has no owners): the summary
// counts one line in each space, and the saved drawing keeps each line in its own.
TEST(NwHost, R12EntityInPaperSpaceStaysThere) {
  nwtest::TempDir work;
  // Builds one LINE from (0,0,0) to (5,0,0) on layer 0. The argument is spliced in between the
  // layer and the first coordinate, so it has to be whole group lines, such as " 67\n1\n", or
  // empty.
  const auto line = [](const char* paperSpace) {
    return std::string("  0\nLINE\n  8\n0\n") + paperSpace + " 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n5.0\n 21\n5.0\n 31\n0.0\n";
  };
  nwtest::writeText(work / "spaces.dxf", "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n"
                                         "  0\nSECTION\n  2\nENTITIES\n" +
                                             line("") + line(" 67\n1\n") + "  0\nENDSEC\n  0\nEOF\n");
  const auto saved = work / "saved";
  std::filesystem::create_directory(saved);
  const auto result = nwhost(expectingNoProductKey(work, {"--summary", "--save-as", saved.string(), (work / "spaces.dxf").string()}));
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // Two lines were written and one has the mark, so the count must be 2 in total with 1 in model
  // space. Losing the mark on reading would give 2 in model space.
  EXPECT_NE(result.out.find("2 entities (1 in model space)"), std::string::npos) << result.out;
  // A separate DXF reader checks the saved file, so a mistake shared by nwhost's own reading and
  // writing cannot hide. It prints the model space count, then the sum over the other layouts.
  nwtest::writeText(work / "spaces.py", "import sys, ezdxf\nd = ezdxf.readfile(sys.argv[1])\n"
                                        "print(len(d.modelspace()), sum(len(l) for l in d.layouts if not l.is_modelspace))\n");
  const auto spaces = nwtest::runPython(work / "spaces.py", {(saved / "spaces.dxf").string()});
  EXPECT_EQ(spaces.exitCode, 0) << spaces.err;
  EXPECT_EQ(spaces.out, "1 1\n");
}

TEST(NwHost, FailuresGiveOneLineAndChangeNothing) {
  nwtest::TempDir work;
  nwtest::writeText(work / "truncated.dxf", "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\n");
  // A record of another kind in a table: what looks the table's records up by name would get it.
  nwtest::writeText(work / "foreign.dxf",
                    "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nBLOCK_RECORD\n  0\nAPPID\n  2\n*Paper_Space\n"
                    "  0\nENDTAB\n  0\nENDSEC\n  0\nEOF\n");
  // The explicit length 14 is needed because the literal holds zero bytes: 6 characters, 7 zeros
  // and one last byte. Without it the string would end after the first 6 characters.
  nwtest::writeText(work / "binary.dwg", std::string("AC1032\0\0\0\0\0\0\0\x1f", 14) + std::string(200, '\x7f'));
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* mentions;
  } cases[] = {
      {"unknown command", {"-c", "NOSUCHCOMMAND", corpusDrawing("colors.dxf").string()}, "NOSUCHCOMMAND"},
      {"missing file", {(work / "missing.dxf").string()}, "missing.dxf"},
      {"damaged file", {(work / "truncated.dxf").string()}, "truncated.dxf"},
      {"foreign table record", {(work / "foreign.dxf").string()}, "foreign.dxf line 9: expected a BLOCK_RECORD record"},
      {"binary DWG", {(work / "binary.dwg").string()}, "binary.dwg"},
      // Not drawing files: a FIFO would block the read forever, a device never end it.
      {"folder", {work.path().string()}, "a folder"},
      {"FIFO", {(work / "pipe.dxf").string()}, "a FIFO"},
      {"device", {"/dev/zero"}, "a device"},
  };
  // The table above holds just the path, so the FIFO has to be made before the loop reaches its
  // case. Nothing ever writes to it, so a host that opened it for reading would hang here.
  ASSERT_EQ(::mkfifo((work / "pipe.dxf").c_str(), 0600), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The same folder serves every case and is not created here. A file saved by one case would
    // also fail the count in the cases after it.
    const auto out = work / "out";
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), {"--save-as", out.string()});
    args = expectingNoProductKey(work, args);
    // Compared in every case, not just the damaged one, so a run that fails for another reason
    // must leave this file alone too.
    const auto before = nwtest::readText(work / "truncated.dxf");
    const auto result = nwhost(args);
    EXPECT_EQ(result.exitCode, 1);
    // One failure gives one line, even though the product key notice was raised and answered in
    // the same run.
    EXPECT_EQ(lineCount(result.err), 1u) << result.err;
    EXPECT_NE(result.err.find(c.mentions), std::string::npos) << result.err;
    EXPECT_EQ(filesIn(out), 0u);
    EXPECT_EQ(nwtest::readText(work / "truncated.dxf"), before);
  }
}

TEST(NwHost, SeveralDrawingsReportEachThatCannotOpenAndGoOnWithTheRest) {
  nwtest::TempDir work;
  nwtest::writeText(work / "truncated.dxf", "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\n");
  const auto out = work / "out";
  const auto result = nwhost(expectingNoProductKey(
      work, {"--summary", "--save-as", out.string(), (work / "missing.dxf").string(), corpusDrawing("colors.dxf").string(),
             (work / "truncated.dxf").string()}));
  EXPECT_EQ(result.exitCode, 1);
  // Two of the three drawings cannot be opened, and each gets a line of its own.
  ASSERT_EQ(lineCount(result.err), 2u) << result.err;
  // Position 0 means that stderr begins with this text, so the missing drawing is reported first,
  // as on the command line. The newline in the next check ties the second report to the start of a
  // line.
  EXPECT_EQ(result.err.find("nwhost: " + (work / "missing.dxf").string() + ": "), 0u) << result.err;
  EXPECT_NE(result.err.find("\nnwhost: " + (work / "truncated.dxf").string() + ": "), std::string::npos) << result.err;
  EXPECT_NE(result.out.find("colors.dxf"), std::string::npos) << result.out;
  // The good drawing stands between the two bad ones and is still saved, although the exit code is
  // 1.
  EXPECT_EQ(filesIn(out), 1u);
  EXPECT_TRUE(std::filesystem::exists(out / "colors.dxf"));
}

TEST(NwHost, AFileSizeLimitIsAnErrorMessageNotASignal) {
  nwtest::TempDir work;
  const auto out = work / "out";
  const auto answers = work / "no-product-key.txt";
  nwtest::writeText(answers, "msgbox ok \"No application entry in the registry\"\n");
  // The shell sets the limit on itself and exec then replaces it with nwhost, so the limit carries
  // over and the exit code is nwhost's own. The argument after the script becomes $0, the program,
  // and the rest become $@. The answers file is named by hand because expectingNoProductKey would
  // put its option in front of the shell's -c. By default the signal for exceeding the limit ends
  // a process.
  const auto result = nwtest::runProgram(
      "/bin/sh", {"-c", "ulimit -f 4; exec \"$0\" \"$@\"", (nwtest::binDir() / "nwhost").string(), "--answers",
                  answers.string(), "--save-as", out.string(), corpusDrawing("colors.dxf").string()});
  EXPECT_EQ(result.exitCode, 1) << result.err;
  EXPECT_EQ(lineCount(result.err), 1u) << result.err;
  EXPECT_NE(result.err.find("colors.dxf"), std::string::npos) << result.err;
}

TEST(NwHost, CommandLineErrors) {
  EXPECT_EQ(nwhost({"--help"}).exitCode, 0);
  const auto bad = nwhost({"--no-such-option"});
  // A wrong command line gives 2, which keeps it apart from the 1 of a run whose work failed.
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.err.find("--no-such-option"), std::string::npos);
  EXPECT_EQ(nwhost({"--save-as"}).exitCode, 2);
}

}  // namespace

namespace {

// The host's own test application, loaded with --plugin.
std::vector<std::string> withTestPlugin(std::vector<std::string> args) {
  // Runs made through this helper get no answer for the product key notice. The tests rely on it
  // not appearing: yes.txt below holds a single answer, for the plug-in's question, and its run
  // ends with 0.
  args.insert(args.begin(), {"--plugin", (nwtest::binDir() / "nwhost_testplugin.so").string()});
  return args;
}

TEST(NwHostUi, AnswersFileAnswersDialogsAndMustBeUsedUp) {
  nwtest::TempDir work;
  // The line starting with # is skipped, and the quoted text need only be a part of the box's
  // text, here of "Replace the drawing?".
  nwtest::writeText(work / "yes.txt", "# the question is answered\nmsgbox yes \"Replace\"\n");
  nwtest::writeText(work / "two.txt", "msgbox no\nmsgbox yes\n");
  nwtest::writeText(work / "bad.txt", "msgbox yes\nfrobnicate 12\n");

  const auto answered = nwhost(withTestPlugin({"--answers", (work / "yes.txt").string(), "-c", "NWTASK"}));
  EXPECT_EQ(answered.exitCode, 0) << answered.err;
  EXPECT_NE(answered.out.find("answer: yes"), std::string::npos) << answered.out;

  // NWTASK asks one question and takes "no", so the "yes" is left over and turns the run into a
  // failure.
  const auto leftOver = nwhost(withTestPlugin({"--answers", (work / "two.txt").string(), "-c", "NWTASK"}));
  EXPECT_EQ(leftOver.exitCode, 1);
  EXPECT_EQ(lineCount(leftOver.err), 1u) << leftOver.err;

  const auto bad = nwhost(withTestPlugin({"--answers", (work / "bad.txt").string(), "-c", "NWTASK"}));
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_NE(bad.err.find("bad.txt:2"), std::string::npos) << bad.err;
}

TEST(NwHostUi, InteractiveShowsTheBoxAndReadsTheAnswerFromTheTerminal) {
  // The empty braces add nothing to the environment, and the last argument is what the program
  // reads as typed input. It has the same form as a line of an answers file.
  const auto result = nwtest::runProgram(nwtest::binDir() / "nwhost", withTestPlugin({"--interactive", "-c", "NWTASK"}),
                                         {}, "msgbox no\n");
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("Replace the drawing?"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("answer: no"), std::string::npos) << result.out;
}

// A question asked at shutdown, by code that cannot take an exception: an answer left for it is
// used; without one the run ends with one line naming it and exit 1 (none more when the run
// failed already), never by a signal.
TEST(NwHostUi, ShutdownQuestionsTakeTheirAnswerOrEndTheRunWithOneLine) {
  nwtest::TempDir work;
  struct Case {
    // NWTCHANGE leaves the question about saving to be asked at shutdown. In the last two cases
    // NWTASK's box comes first and takes the "ok", which makes that command fail, and the shutdown
    // question follows with or without an answer.
    const char* name;
    std::vector<std::string> commands;
    const char* answers;
    int exitCode;
    const char* err;  // what the one line says
    const char* out;
  } cases[] = {
      {"answered", {"-c", "NWTCHANGE"}, "msgbox no \"Save the changes\"\n", 0, "", "saved: no"},
      {"unanswered", {"-c", "NWTCHANGE"}, "", 1, "Save the changes to the feature tables?", ""},
      {"after a failed step", {"-c", "NWTCHANGE", "-c", "NWTASK"}, "msgbox ok\n", 1, "NWTASK", ""},
      {"answered after a failure", {"-c", "NWTCHANGE", "-c", "NWTASK"}, "msgbox ok\nmsgbox yes \"Save\"\n", 1, "NWTASK",
       "saved: yes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = c.commands;
    // An empty text means that no --answers option is given at all, rather than an empty file.
    if (*c.answers != '\0') {
      nwtest::writeText(work / "answers.txt", c.answers);
      args.insert(args.begin(), {"--answers", (work / "answers.txt").string()});
    }
    const auto result = nwhost(withTestPlugin(args));
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    // In the case "after a failed step" the shutdown question is unanswered as well, yet the total
    // must stay at one line.
    EXPECT_EQ(lineCount(result.err), c.exitCode == 0 ? 0u : 1u) << result.err;
    // An empty expected text is found in any string, so for those cases this check and the next
    // one prove nothing; the line count above is what shows that stderr is empty.
    EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    EXPECT_NE(result.out.find(c.out), std::string::npos) << result.out;
  }
}

TEST(NwHostUi, UnansweredMessageBoxFailsTheCommandWithItsText) {
  const auto result = nwhost(withTestPlugin({"-c", "NWTASK"}));
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(lineCount(result.err), 1u) << result.err;
  EXPECT_NE(result.err.find("NWTASK"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("Replace the drawing?"), std::string::npos) << result.err;
}

TEST(NwHostFaults, FailingAndFaultingCommandsAreReportedAndSaveNothing) {
  nwtest::TempDir out;
  const auto drawing = corpusDrawing("colors.dxf").string();

  const auto failed = nwhost(withTestPlugin({"--save-as", out.path().string(), "-c", "NWTTHROW", drawing}));
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_NE(failed.err.find("the standard is not loaded"), std::string::npos) << failed.err;
  EXPECT_NE(failed.err.find("colors.dxf"), std::string::npos) << failed.err;

  const auto faulted = nwhost(withTestPlugin({"--save-as", out.path().string(), "-c", "NWTFAULT", drawing}));
  // Only a non-zero code is asked for here, not a particular one; the checks below look for the
  // signal, the command and the drawing in the message.
  EXPECT_NE(faulted.exitCode, 0);
  EXPECT_NE(faulted.err.find("SIGSEGV"), std::string::npos) << faulted.err;
  EXPECT_NE(faulted.err.find("NWTFAULT"), std::string::npos) << faulted.err;
  EXPECT_NE(faulted.err.find("colors.dxf"), std::string::npos) << faulted.err;
  // Both runs were given this folder, so one count at the end covers the failed command and the
  // faulting one.
  EXPECT_EQ(filesIn(out.path()), 0u);
}

}  // namespace

namespace {

// A product key in the sandboxed machine registry naming folders made in the test.
void writeProductKey(const std::string& server, const std::string& client, const std::string& timeout) {
  // The variable must be set before this runs, since a path cannot be built from a null pointer.
  const std::filesystem::path key =
      std::filesystem::path(std::getenv("NORMWRIGHT_MACHINE_DIR")) / "Software/Kelnor Software/Normwright/AutoCAD";
  std::filesystem::create_directories(key);
  // Replaces the whole file, so values from an earlier call do not linger. A value is one line of
  // type, name and data parted by tabs. The timeout is passed as a complete line, which lets a
  // case choose another type or, with an empty string, leave the value out.
  nwtest::writeText(key / ".values", "REG_SZ\tServer_Dir\t" + server + "\nREG_SZ\tClient_Dir\t" + client + "\n" +
                                         timeout + "\n");
}

size_t occurrences(const std::string& text, const std::string& what) {
  size_t count = 0;
  // The search goes on one character after the last match, so overlapping matches count: "aa"
  // occurs twice in "aaa".
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

TEST(NwHostStartup, PreparedRegistryStartsQuietlyAndDrawingsGetTheRegisteredApplicationOnce) {
  nwtest::TempDir work;
  std::filesystem::create_directories(work / "server/config");
  std::filesystem::create_directories(work / "client/config");
  writeProductKey((work / "server").string(), (work / "client").string(), "REG_DWORD\tServerCheckTimeout\t10000");
  nwtest::writeText(work / "server/config/commands.mapping", "[Version]\r\nVersion=1.0\r\n");

  // No answers file is given, so a message box at start-up would fail this run.
  const auto first = nwhost({"-c", "QVSTEST", "--save-as", (work / "once").string(), corpusDrawing("colors.dxf").string()});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.err, "");
  const auto again = nwhost({"-c", "QVSTEST", "--save-as", (work / "twice").string(), (work / "once/colors.dxf").string()});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  // The second run started from the first run's output, so a name added without looking would be
  // there twice. The newlines around it make it match as a whole line, not as a part of a longer
  // text.
  EXPECT_EQ(occurrences(nwtest::readText(work / "twice/colors.dxf"), "\nNormwright\n"), 1u);

  // A users file that another workstation holds is reported, and start-up goes on.
  std::filesystem::create_directories(work / "server/users");
  // An empty file is enough: its being there marks the users file as held.
  nwtest::writeText(work / "server/users/normwright.plf", "");
  nwtest::writeText(work / "locked.txt", "msgbox ok \"Password file is locked.\"\n");
  const auto locked = nwhost({"--answers", (work / "locked.txt").string(), "-c", "QVSTEST",
                              corpusDrawing("colors.dxf").string()});
  EXPECT_EQ(locked.exitCode, 0) << locked.err;
  // The mark belongs to another workstation, so this run must not have removed it.
  EXPECT_TRUE(std::filesystem::exists(work / "server/users/normwright.plf"));
}

TEST(NwHostStartup, UnusableRootsAreReportedAndThePluginStaysLoaded) {
  nwtest::TempDir work;
  // Both folders exist, so in each case the path given as empty or missing is the one thing wrong
  // with the roots.
  std::filesystem::create_directories(work / "server");
  std::filesystem::create_directories(work / "client");
  struct Case {
    const char* name;
    // The third case gives the timeout as text that is not a number. One box is expected there,
    // the one about the client folder, so the bad timeout must not raise another.
    std::string server, client, timeout;
    const char* message;
  } cases[] = {
      {"empty server root", "", (work / "client").string(), "", "Server root directory not found in registry."},
      {"missing server folder", (work / "nowhere").string(), (work / "client").string(), "",
       "Server path is inaccessible or write-protected"},
      {"missing client folder", (work / "server").string(), (work / "nowhere").string(),
       "REG_SZ\tServerCheckTimeout\tnot a number", "Client root directory not found in registry."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeProductKey(c.server, c.client, c.timeout);
    nwtest::writeText(work / "answers.txt", std::string("msgbox ok \"") + c.message + "\"\n");
    const auto result = nwhost({"--answers", (work / "answers.txt").string(), "-c", "QVSTEST",
                                corpusDrawing("colors.dxf").string()});
    // This 0 proves two things: the box came up with the expected text, since an unused answer
    // fails the run, and QVSTEST was still known, since an unknown command fails it too.
    EXPECT_EQ(result.exitCode, 0) << result.err;
  }
}

}  // namespace

namespace {

// The host writes the product values a CAD installer leaves ("ProductName", "Location" = its
// install folder) before the plug-in loads and reads them.
TEST(NwHostStartup, HostRegistersItsProductAndInstallFolder) {
  // Run for what it leaves in the registry. The test process reads the values afterwards, when
  // nwhost has already ended.
  const auto result = nwhost({"--plugin", (nwtest::binDir() / "nwhost_testplugin.so").string()});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, acdbHostApplicationServices()->getMachineRegistryProductRootKey(), 0,
                          KEY_QUERY_VALUE, &key),
            ERROR_SUCCESS);
  // Canonical, because the stored folder is expected with symbolic links resolved and would
  // otherwise differ in a linked build folder.
  const std::wstring folder = std::filesystem::canonical(nwtest::binDir()).wstring();
  for (const auto& [name, expected] : {std::pair{L"ProductName", std::wstring(L"AutoCAD 2020 - English")},
                                       std::pair{L"Location", folder}}) {
    // Zeroed so that the text read below ends in a null character even if the value is stored
    // without one, as long as it is shorter than the buffer. The size is passed in bytes, not
    // characters, and is set afresh for each value because the query overwrites it.
    BYTE buffer[1024] = {};
    DWORD size = sizeof buffer;
    DWORD type = 0;
    EXPECT_EQ(RegQueryValueExW(key, name, nullptr, &type, buffer, &size), ERROR_SUCCESS) << name;
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(buffer)), expected);
  }
  RegCloseKey(key);
}

}  // namespace
