// Report runs end to end: nwhost logs in over a prepared server folder with the demo standard,
// runs a report specification silently, and the CSV summary and the result file are read back;
// a Cancel from the answers file stops a run and keeps what was stored before it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "autocad/main/usersfile.h"
#include "autocad/scan/reportspec.h"
#include "autocad/scan/resultfile.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbents.h"
#include "platform/win/codepage.h"
#include "tests/autocad/common/drawingfixture.h"
#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;

// Builds a complete small installation in a temporary folder, so that the separate nwhost process
// finds configuration, users, standard and drawings on disk. Nothing set in this test process
// reaches it except through files and the environment.
class ReportRunEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"server/config", "server/users", "client/config", "dsn", "in", "out"})
      fs::create_directories(work / folder);
    nwtest::writeText(work / "server/config/AutoCAD.cfg",
                      "[Normwright]\r\nFileDSN_Dir=" + (work / "dsn").string() + "\r\n");
    fs::copy_file(nwtest::sourceDir() / "data/demo/commands.mapping", work / "server/config/commands.mapping");
    // The sqlite3 tool builds the standards database from the demo SQL. A failure here ends the
    // set-up, because no report could log in to the standard without it.
    const auto loaded = nwtest::runProgram("/usr/bin/sqlite3", {(work / "standards.db").string()}, {},
                                           nwtest::readText(nwtest::sourceDir() / "data/demo/standard.sql"));
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
    // The file's base name, Standards, is the name that the specification and the login answers
    // use for the data source.
    nwtest::writeText(work / "dsn/Standards.dsn",
                      "[ODBC]\nDRIVER=SQLite3\nDATABASE=" + (work / "standards.db").string() + "\n");
    nw::plugin::UserRecord reporter;
    reporter.login = L"reporter";
    reporter.fullName = L"Reporter";
    reporter.password = nw::plugin::HashPassword(L"r3port");
    // Must equal the number of characters in the plain password hashed above, which is six.
    reporter.passwordLength = 6;
    reporter.privileges = 0x8 | 0x10;
    std::vector<nw::plugin::UserRecord> users{reporter};
    ASSERT_EQ(nw::plugin::WriteUsersFile((work / "server/users/normwright.pwl").wstring(), users), 0);
    // A folder path takes the place of a registry key here, with its values in a .values file, one
    // per line as type, name and data separated by tabs. NORMWRIGHT_MACHINE_DIR has to be set
    // before the test starts.
    key = fs::path(std::getenv("NORMWRIGHT_MACHINE_DIR")) / "Software/Kelnor Software/Normwright/AutoCAD";
    fs::create_directories(key);
    nwtest::writeText(key / ".values", "REG_SZ\tServer_Dir\t" + (work / "server").string() + "\nREG_SZ\tClient_Dir\t" +
                                           (work / "client").string() + "\n");
    spec.database = L"Standards";
    spec.featureTables = {L"Demo"};
    spec.scanTypes = {0, 1, 3, 6, 7, 8, 9};
    spec.summaryFile = CString((work / "out/report.csv").wstring().c_str());
  }
  // The key lies under the machine folder and not under work, so it is removed separately. Left in
  // place, it would point later tests at this test's folders.
  void TearDown() override { fs::remove_all(key); }

  // Copies a corpus drawing so that the run works on its own file. The copy takes over the
  // permissions of the source, so owner write is added for a corpus that is read-only.
  CString CorpusCopy(const std::string& name) {
    fs::copy_file(nwtest::corpusDir() / name, work / "in" / name);
    fs::permissions(work / "in" / name, fs::perms::owner_write, fs::perm_options::add);
    return CString((work / "in" / name).wstring().c_str());
  }

  // Logs in through the login dialog, then answers `more`, and runs the silent report.
  nwtest::RunResult RunReport(const std::string& more = {}) {
    const fs::path rpt = work / "out/report.rpt";
    EXPECT_TRUE(spec.SaveToXml(CString(rpt.wstring().c_str())));
    // The answers are used in the order written: the login dialog first, then whatever the caller
    // appended. Text in more therefore has to answer something that comes up after the login.
    nwtest::writeText(
        work / "answers.txt",
        "window 4000\nset 4000 \"reporter\"\nset 4001 \"r3port\"\nselect 4006 \"Standards\"\nclick IDOK\n" + more);
    // The connect command has to come before the report command, which runs against the standard
    // logged in to. The specification's path follows the report command on a line of its own, as
    // the answer to its prompt.
    return nwtest::runProgram(nwtest::binDir() / "nwhost",
                              {"--answers", (work / "answers.txt").string(), "-c", "QVSDBCONNECT", "-c",
                               "QVSREPORTEXECSILENT\n" + rpt.string()});
  }

  nwtest::TempDir work;
  fs::path key;
  CReportSpec spec;
};

// Runs three real drawings and one path that does not exist, then checks the same run in three
// places: the console output, the CSV summary and the result file.
TEST_F(ReportRunEndToEnd, SilentReportWritesAReadableCsvAndResultFile) {
  const CString colors = CorpusCopy("colors.dxf");
  const CString text = CorpusCopy("text.dxf");
  const CString model = CorpusCopy("MODEL.dxf");
  const CString missing = CString((work / "in/missing.dxf").wstring().c_str());
  for (const CString& path : {colors, text, model, missing}) spec.files[path] = {};

  const auto result = RunReport();
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_NE(result.out.find((work / "in/missing.dxf").string() + ": File Not Found"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find((work / "in/colors.dxf").string() + ": Ok, conformance"), std::string::npos) << result.out;

  const auto rows =
      nwtest::runPython(nwtest::sourceDir() / "tests/autocad/scan/csv_rows.py", {(work / "out/report.csv").string()});
  ASSERT_EQ(rows.exitCode, 0) << rows.err;
  for (const fs::path& drawing :
       {work / "in/colors.dxf", work / "in/text.dxf", work / "in/MODEL.dxf", work / "in/missing.dxf"})
    EXPECT_NE(rows.out.find("6\t" + drawing.string() + "|"), std::string::npos) << drawing << "\n" << rows.out;
  EXPECT_NE(rows.out.find("6\t" + (work / "in/missing.dxf").string() + "| 0| 0| 0| File Not Found|\n"), std::string::npos)
      << "no figure for a drawing that was not found: " << rows.out;

  CReportSpec header;
  std::vector<FileReportResult> results;
  CString error;
  ASSERT_TRUE(ReadReportResultFile(CString((work / "out/report.ccr").wstring().c_str()), header, results, error))
      << nw::toUtf8(error.GetString());
  EXPECT_EQ(header.database, CString(L"Standards"));
  ASSERT_EQ(results.size(), 4u);
  for (const FileReportResult& file : results) {
    SCOPED_TRACE(nw::toUtf8(file.filePath.GetString()));
    // Status 1 is the File Not Found code and 0 is Ok. One missing drawing must not stop the
    // others, so all four files have a result.
    EXPECT_EQ(file.status, file.filePath == missing ? 1 : 0);
    EXPECT_EQ(file.layouts.empty(), file.filePath == missing);
    // Only colors.dxf is looked at in detail; for the other drawings the status and the presence
    // of layouts are enough.
    if (file.filePath == colors) {
      EXPECT_GT(file.layouts.front().entityCount, 0);
      EXPECT_EQ(file.dataSource, CString(L"Standards"));
      EXPECT_NE(file.layouts.front().time, 0);
    }
  }
}

TEST_F(ReportRunEndToEnd, CancelInTheProgressWindowKeepsTheFilesDoneBefore) {
  // Drawings of one line each, so that the progress moves one step per file.
  for (const char* name : {"a.dxf", "b.dxf", "c.dxf"}) {
    AcDbDatabase drawing(true, true);
    drawingfixture::Append(drawing, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    ASSERT_EQ(drawing.saveAs((work / "in" / name).wstring().c_str(), false), Acad::eOk);
    spec.files[CString((work / "in" / name).wstring().c_str())] = {};
  }
  const auto result = RunReport("cancel 2\n");
  // Exit 0 means the answer was used: the host ran the progress window to its second step and
  // the driver cancelled it there (an unused answer fails the run).
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;

  CReportSpec header;
  std::vector<FileReportResult> results;
  CString error;
  ASSERT_TRUE(ReadReportResultFile(CString((work / "out/report.ccr").wstring().c_str()), header, results, error))
      << nw::toUtf8(error.GetString());
  // The cancel arrives in the second step, while b.dxf is in work. That leaves a.dxf as the only
  // finished file; b.dxf is dropped and c.dxf gets no result.
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].filePath, CString((work / "in/a.dxf").wstring().c_str()));
  EXPECT_EQ(results[0].status, 0);
}

}  // namespace
