// A report run whose results, and the report viewer whose exports, meet a full disk or a
// file-size limit, driven through nwhost from the default set-up: the run fails (exit status 1),
// the command line names each file that was not written with the real cause, and no empty, cut
// or temporary file is left in the output folder; a file written before stays as it was.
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
  for (const nwtest::WriteFault& c : nwtest::writeFaults(100)) {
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

// The text summary of the interactive report (QVSSIMPLEREPORT) run again over the summary of a
// first run, meeting a full disk or a file-size limit, or aimed into a folder that is not there:
// its box says so, the run fails naming the file and the cause, and the first run's summary
// stays byte for byte.
TEST(ReportWritesE2E, ATextSummaryThatCannotBeWrittenKeepsThePreviousAndFailsTheRun) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const auto specOver = [&](const fs::path& summary, const std::string& name) {
    CReportSpec spec;
    spec.database = L"Standards";
    spec.featureTables = {L"Demo"};
    spec.scanTypes = {0, 1, 3, 6, 7, 8, 9};
    spec.summaryFile = CString(summary.wstring().c_str());
    spec.files[CString(drawing.wstring().c_str())] = {};
    const fs::path rpt = setup / "out" / name;
    EXPECT_TRUE(spec.SaveToXml(CString(rpt.wstring().c_str())));
    return rpt;
  };
  const fs::path summary = setup / "out/summary.csv", elsewhere = setup / "out/no such folder/summary.csv";
  const fs::path rpt = specOver(summary, "here.rpt"), elsewhereRpt = specOver(elsewhere, "elsewhere.rpt");
  const auto report = [&](const fs::path& spec, const std::string& answers, const nwtest::HostConditions& conditions) {
    return setup.host({"-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORT\n" + spec.string(), drawing.string()},
                      setup.loginAnswers() + answers, conditions);
  };
  const auto first = report(rpt, "", {});
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  const std::string previous = nwtest::readText(summary);
  ASSERT_NE(previous.find("REPORT FOR FILE :," + drawing.string()), std::string::npos) << previous;

  struct Case {
    const char* name;
    const fs::path& spec;
    const fs::path& target;
    nwtest::HostConditions conditions;
    std::string cause;
  };
  const std::vector<Case> cases = {
      {"full disk", rpt, summary, {{"NW_TEST_DISK_FREE=0"}}, "No space left on device"},
      {"file-size limit", rpt, summary, {{}, 100}, "File too large"},
      {"missing folder", elsewhereRpt, elsewhere, {}, "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = report(c.spec, "msgbox ok \"Can't open output file '" + c.target.string() + "'\"\n", c.conditions);
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("command \"QVSSIMPLEREPORT"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Cannot write the report summary " + c.target.string() + ": " + c.cause), std::string::npos)
        << run.err;
    EXPECT_EQ(nwtest::readText(summary), previous);
    EXPECT_FALSE(fs::exists(elsewhere.parent_path()));
    for (const std::string& name : namesIn(setup / "out")) {
      EXPECT_EQ(name.find(".part"), std::string::npos) << name;
      EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    }
  }
}

// The viewer's exports of a report's results to a disk that is full, or past a file-size limit:
// each names the file it could not write and the cause, leaves the file that was there as it
// was (and none where there was none), and fails the command, so the run exits 1.
TEST(ReportWritesE2E, AViewersExportThatCannotBeWrittenFailsNamingFileAndCause) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const auto report = demoreport::ReportOver(setup, {drawing});
  ASSERT_EQ(report.exitCode, 0) << report.out << report.err;
  const std::string viewer = setup.loginAnswers() + "window 5464\nclick 5465\nmenu \"Open Output File...\"\nfile \"" +
                             (setup / "out/report.ccr").string() + "\"\nwindow 205\n";
  // The steps of each export to `target`: `replace` answers the question on an earlier file,
  // `refusal` the message box that names the file the export could not write.
  struct Export {
    const char* name;
    const char* file;
    std::string (*steps)(const std::string& target, const std::string& replace, const std::string& refusal);
  };
  const std::vector<Export> exports = {
      {"HTML", "review.html",
       [](const std::string& t, const std::string& replace, const std::string& refusal) {
         return "click 5382\nfile \"" + t + "\"\n" + replace + refusal;
       }},
      {"CSV", "review.csv",
       [](const std::string& t, const std::string& replace, const std::string& refusal) {
         return "click 5380\nmenu \"Export to CSV\"\nfile \"" + t + "\"\n" + replace + refusal;
       }},
      {"Excel", "review.xlsx",
       [](const std::string& t, const std::string& replace, const std::string& refusal) {
         return "click 5383\nwindow 238\nclick 5173\nfile \"" + t + "\"\n" + replace + "click IDOK\n" + refusal;
       }},
      {"files with errors", "errors.xls",
       [](const std::string& t, const std::string& replace, const std::string& refusal) {
         return "click 5380\nmenu \"Export(JWD)\"\nfile \"" + t + "\"\n" + replace + "click IDOK\n" + refusal;
       }},
      {"statistics", "statistics.xlsx",
       [](const std::string& t, const std::string& replace, const std::string& refusal) {
         return "click 5380\nmenu \"Display overall statistics\"\nwindow 4340\nclick 4344\nfile \"" + t + "\"\n" +
                replace + refusal + "close\n";
       }},
  };
  const fs::path folder = setup / "exports";
  fs::create_directories(folder);
  const std::string previous = "the previous export\n";
  // A full disk meets an export over an earlier file, a file-size limit one to a new file.
  struct Fault {
    bool existed;
    nwtest::HostConditions conditions;
    const char* cause;
  };
  const std::vector<Fault> faults = {{true, {{"NW_TEST_DISK_FREE=0"}}, "No space left on device"},
                                     {false, {{}, 100}, "File too large"}};
  for (const Export& e : exports) {
    for (const Fault& f : faults) {
      const bool existed = f.existed;
      SCOPED_TRACE(std::string(e.name) + (existed ? " over an earlier file" : " to a new file") + ": " + f.cause);
      const fs::path target = folder / e.file;
      fs::remove(target);
      if (existed) nwtest::writeText(target, previous);
      const auto run = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT"},
                                  viewer + e.steps(target.string(), existed ? "msgbox yes \"replace\"\n" : "",
                                                   "msgbox ok \"" + target.string() + "\"\n"),
                                  f.conditions);
      EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
      EXPECT_NE(run.err.find(target.string()), std::string::npos) << run.err;
      EXPECT_NE(run.err.find(f.cause), std::string::npos) << run.err;
      if (existed)
        EXPECT_EQ(nwtest::readText(target), previous);
      else
        EXPECT_FALSE(fs::exists(target)) << "no empty or cut export";
      EXPECT_EQ(namesIn(folder).size(), existed ? 1u : 0u) << "nothing left beside it";
    }
  }
}

}  // namespace
