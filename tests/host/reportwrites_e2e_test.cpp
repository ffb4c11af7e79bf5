// A report run whose results meet a full disk or a file-size limit, driven through nwhost from
// the default set-up: the run fails (exit status 1), the command line names each file that was
// not written with the real cause, and no empty, cut or temporary file is left in the output
// folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/host/demoreport.h"
#include "tests/support/defaultsetup.h"
#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;

using nwtest::namesIn;

TEST(ReportWritesE2E, AResultThatCannotBeWrittenFailsTheRunNamingFileAndCause) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  // A first run fills the per-user caches, so the faults below meet the report's own files.
  const auto first = demoreport::ReportOver(setup, {drawing});
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  const std::string csv = (setup / "out/report.csv").string(), ccr = (setup / "out/report.ccr").string();
  struct Case {
    const char* name;
    nwtest::HostConditions conditions;
    std::string cause;
  };
  const std::vector<Case> cases = {
      {"full disk", {{"NW_TEST_DISK_FREE=0"}}, "No space left on device"},
      {"file-size limit", {{}, 100}, "File too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(csv);
    fs::remove(ccr);
    const auto run = demoreport::ReportOver(setup, {drawing}, {}, "", c.conditions);
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("command \"QVSREPORTEXECSILENT"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(ccr));
    EXPECT_NE(run.out.find("The report result file was not written: Cannot write the report results " + ccr),
              std::string::npos) << run.out;
    EXPECT_NE(run.out.find("The report summary was not written: Cannot write the report summary " + csv + ": " + c.cause),
              std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Disk full"), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(csv)) << "no empty or cut summary";
    for (const std::string& name : namesIn(setup / "out")) {
      EXPECT_EQ(name.find(".part"), std::string::npos) << name;
      EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    }
  }
}

}  // namespace
