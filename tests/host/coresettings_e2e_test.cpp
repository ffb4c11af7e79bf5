// The plug-in core's own files as an administrator meets them, driven through nwhost from the
// default set-up: a client configuration file the start-up reads and writes defaults into.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/defaultsetup.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t next = text.find('\n', at);
    lines.push_back(text.substr(at, next == std::string::npos ? std::string::npos : next + 1 - at));
    if (next == std::string::npos) break;
    at = next + 1;
  }
  return lines;
}

// The default set-up's client file names four of its keys: a start-up takes the defaults of the
// others without writing them into the file (they would hold the client folder of today after
// the installation moved).
TEST(ClientConfiguration, AStartUpWritesNoKeyTheFileLacks) {
  const nwtest::DefaultSetup setup;
  const fs::path client = setup / "client/config/AutoCAD_Client.cfg";
  const std::string before = nwtest::readText(client);
  const auto run = setup.host({"-c", "QVSDBCONNECT"}, setup.loginAnswers("demo"));
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(nwtest::readText(client), before);
}

// The client file gives HelpFileLocation empty, so the start-up writes its default there: every
// other line keeps its bytes, whatever the file's encoding (a Windows-1252 comment, a UTF-8
// byte-order mark) and line ends.
TEST(ClientConfiguration, ADefaultWrittenAtStartUpLeavesTheOtherLinesAsTheyWere) {
  struct Case {
    const char* name;
    std::string head;  // before the file's own lines
    std::string comment;
    std::string end;  // line end
  };
  const Case cases[] = {
      {"Windows-1252", "", "; B\xfcro K\xf6ln, Stra\xdf" "e 5", "\r\n"},
      {"UTF-8 with its byte-order mark", "\xEF\xBB\xBF", "; B\xc3\xbcro K\xc3\xb6ln", "\n"},
  };
  for (const Case& c : cases) {
    const nwtest::DefaultSetup setup;
    const fs::path client = setup / "client/config/AutoCAD_Client.cfg";
    std::string before = c.head + c.comment + c.end;
    for (const std::string& line : linesOf(nwtest::readText(client)))
      if (!line.empty()) before += line.substr(0, line.size() - 1) + c.end;
    before += "HelpFileLocation=" + c.end;
    nwtest::writeText(client, before);

    const auto run = setup.host({"-c", "QVSDBCONNECT"}, setup.loginAnswers("demo"));
    EXPECT_EQ(run.exitCode, 0) << c.name << run.out << run.err;
    const std::vector<std::string> was = linesOf(before), now = linesOf(nwtest::readText(client));
    ASSERT_EQ(now.size(), was.size()) << c.name;
    for (std::size_t i = 0; i + 2 < was.size(); ++i) EXPECT_EQ(now[i], was[i]) << c.name << ", line " << i + 1;
    const std::string& help = now[now.size() - 2];
    EXPECT_EQ(help.rfind("HelpFileLocation=", 0), 0u) << c.name;
    EXPECT_NE(help.find("Help.chm" + c.end), std::string::npos) << c.name << ": " << help;
  }
}

}  // namespace
