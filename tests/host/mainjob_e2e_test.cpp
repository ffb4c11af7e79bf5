// The main job as ./run.sh runs it after preparing the default set-up: per drawing the report's
// status and the quick check's figures on the terminal and a log in out/, the CSV summary read
// back with Python's csv module, another standard chosen by file or data source, and a standard
// whose tables are not all there stopping the run with a message naming the table.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/defaultsetup.h"

namespace {

namespace fs = std::filesystem;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The rows of a CSV file as Python's csv module reads them: "<columns>\t<a>|<b>|...", one a line.
nwtest::RunResult CsvRows(const fs::path& file) {
  return nwtest::runPython(nwtest::sourceDir() / "tests/autocad/scan/csv_rows.py", {file.string()});
}

// A copy of the demo standard as a SQLite file of its own, outside the set-up.
fs::path StandardFile(const fs::path& folder, const std::string& name) {
  const fs::path file = folder / name;
  const nwtest::RunResult made = nwtest::runProgram(
      "/bin/sh", {"-c", "sqlite3 -bail \"$1\" < \"$2\"", "sh", file.string(),
                  (nwtest::sourceDir() / "data/demo/standard.sql").string()});
  EXPECT_EQ(made.exitCode, 0) << made.err;
  return file;
}

TEST(MainJob, PrintsEachDrawingsQuickCheckFiguresAndKeepsItsLog) {
  const nwtest::DefaultSetup setup;
  const nwtest::TempDir drawings;
  for (const char* name : {"colors.dxf", "acad_table_simple.dxf"})
    fs::copy_file(nwtest::corpusDir() / name, drawings / name);
  nwtest::writeText(drawings / "broken.dxf", "not a drawing\n");
  const fs::path missing = drawings / "gone/missing.dxf";

  const nwtest::RunResult run = setup.mainJob({drawings.path().string(), missing.string()});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  // The QuickCheck window's texts, per drawing: conforming features of the total, the overall
  // conformance and the unsupported entities.
  EXPECT_THAT(run.out, ::testing::ContainsRegex("  colors\\.dxf:\n    QuickCheck to 'Demo':\n    [0-9]+ of 28 "
                                                    "conforming feature\\.\n    Overall conformance to standard: "
                                                    "[0-9]+%\n"))
      << run.out;
  EXPECT_TRUE(Has(run.out, "    Unsupported entites found(included in total count): 1.\n    AcDbTable: 1\n")) << run.out;
  EXPECT_FALSE(Has(run.out, "done")) << run.out;
  EXPECT_TRUE(Has(run.out, "  broken.dxf: nwhost: ")) << "the damaged drawing's own failure: " << run.out;
  EXPECT_TRUE(Has(run.out, "  missing.dxf: File Not Found\n")) << run.out;
  for (const char* name : {"colors.dxf", "acad_table_simple.dxf", "broken.dxf"})
    EXPECT_TRUE(fs::is_regular_file(setup / "out" / (std::string(name) + ".log"))) << name;
  EXPECT_TRUE(Has(nwtest::readText(setup / "out/colors.dxf.log"), "QuickCheck to 'Demo':"));

  // The CSV summary of the report: a drawing that was not scanned has its status where the
  // conformance figure would be.
  const nwtest::RunResult rows = CsvRows(setup / "out/report.csv");
  ASSERT_EQ(rows.exitCode, 0) << rows.err;
  const std::string in = (setup / "in").string();
  EXPECT_TRUE(Has(rows.out, "2\tStandard|Standards\n2\tFeature tables|Demo\n")) << rows.out;
  EXPECT_TRUE(Has(rows.out, "7\tFile|Global Settings Errors|Total Entities|Total Errors|% Compliance|Branded with|\n"))
      << rows.out;
  EXPECT_TRUE(Has(rows.out, "6\t" + in + "/broken.dxf| 0| 0| 0| File Open Error|\n")) << rows.out;
  EXPECT_TRUE(Has(rows.out, "6\t" + missing.string() + "| 0| 0| 0| File Not Found|\n")) << rows.out;
  EXPECT_THAT(rows.out, ::testing::ContainsRegex("6\t" + in + "/colors\\.dxf\\| 0\\| 28\\| [0-9]+\\| +[0-9]+\\.[0-9]{2}\\|\n"))
      << rows.out;
  EXPECT_FALSE(Has(rows.out, "REPORT SUMMARY")) << "the CSV summary, not the text report";
}

TEST(MainJob, ChecksAgainstAStandardGivenByFileOrDataSource) {
  const nwtest::DefaultSetup setup;
  const nwtest::TempDir elsewhere;
  const fs::path database = StandardFile(elsewhere.path(), "site.sqlite");
  const fs::path fileDsn = elsewhere / "Civil.dsn";
  nwtest::writeText(fileDsn, "[ODBC]\nDRIVER=SQLite3\nDATABASE=" + database.string() + "\n");
  const fs::path drawing = nwtest::corpusDir() / "colors.dxf";
  const struct {
    std::vector<std::string> options;
    std::string dataSource;
  } cases[] = {
      {{"--standard", database.string(), "--tables", "Demo"}, "site"},
      {{"--dsn", fileDsn.string(), "--tables", "Demo"}, "Civil"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.options;
    args.push_back(drawing.string());
    const nwtest::RunResult run = setup.mainJob(args);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(Has(run.out, "Standard: " + c.dataSource + ", feature tables Demo\n")) << run.out;
    EXPECT_TRUE(Has(run.out, "    QuickCheck to 'Demo':\n")) << run.out;
    EXPECT_TRUE(Has(CsvRows(setup / "out/report.csv").out, "2\tStandard|" + c.dataSource + "\n"));
    EXPECT_TRUE(fs::is_regular_file(setup / "server/dsn" / (c.dataSource + ".dsn")));
  }
}

TEST(MainJob, ATableNotInTheStandardIsAnErrorNamingItAndNoFigure) {
  const nwtest::DefaultSetup setup;
  const nwtest::TempDir elsewhere;
  const fs::path database = StandardFile(elsewhere.path(), "site.sqlite");
  const std::string before = nwtest::readText(database);
  const struct {
    const char* tables;
    const char* message;
  } cases[] = {
      {"Demo,Nope", "The feature table 'Nope' is missing from the standards database or cannot be read."},
      {"Bad'name", "'Bad'name' is not a valid feature table name."},
  };
  for (const auto& c : cases) {
    const nwtest::RunResult run = setup.mainJob(
        {"--standard", database.string(), "--tables", c.tables, (nwtest::corpusDir() / "colors.dxf").string()});
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_TRUE(Has(run.err, c.message)) << run.err;
    EXPECT_FALSE(Has(run.out, "%")) << "no conformance figure: " << run.out;
    EXPECT_FALSE(Has(run.out, "conforming feature")) << run.out;
    EXPECT_EQ(nwtest::readText(database), before) << "the standard is left as it was";
  }
}

TEST(MainJob, TheQuickCheckOfATableThatIsNotThereFailsNamingIt) {
  const nwtest::DefaultSetup setup;
  // The demo user held to a table the database does not have.
  const nwtest::RunResult held = nwtest::runPython(
      nwtest::sourceDir() / "data/demo/make_users.py",
      {"--standard", (setup / "server/users/normwright.pwl").string(), (nwtest::binDir() / "libkelnorlib.so").string(),
       "demo", "Standards", "Nope"});
  ASSERT_EQ(held.exitCode, 0) << held.err;
  const std::string message = "The feature table 'Nope' is missing from the standards database or cannot be read.";
  const nwtest::RunResult run =
      setup.host({"-c", "QVSDBCONNECT", "-c", "QVSQUICKCHECK", setup.corpusCopy("colors.dxf").string()},
                 setup.loginAnswers() + "msgbox ok \"" + message + "\"\n");
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_TRUE(Has(run.err, "command \"QVSQUICKCHECK\"") && Has(run.err, message)) << run.err;
  EXPECT_FALSE(Has(run.out, "conforming feature")) << run.out;
}

TEST(MainJob, OptionsAreCheckedAndExplained) {
  const nwtest::RunResult help = nwtest::runProgram("/bin/bash", {(nwtest::sourceDir() / "run.sh").string(), "--help"});
  EXPECT_EQ(help.exitCode, 0) << help.err;
  EXPECT_TRUE(Has(help.out, "Usage: ./run.sh [--standard FILE.sqlite | --dsn NAME-OR-FILE.dsn] [--tables A,B] "
                            "[drawings or folders...]"))
      << help.out;
  const nwtest::TempDir folder;
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--standard", (folder / "none.sqlite").string(), "--tables", "A"}, "no readable standards database"},
      {{"--dsn", "Site"}, "name the feature tables to check against with --tables"},
      {{"--standard", "a.sqlite", "--dsn", "Site", "--tables", "A"}, "either --standard or --dsn"},
      {{"--tables", "A,,B"}, "names separated by single commas"},
      {{"--tables"}, "--tables needs a value"},
      {{"--colour"}, "unknown option --colour"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {(nwtest::sourceDir() / "scripts/main-job.sh").string(), "--check"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const nwtest::RunResult run = nwtest::runProgram("/bin/bash", args);
    EXPECT_EQ(run.exitCode, 2) << c.message;
    EXPECT_TRUE(Has(run.err, c.message)) << run.err;
  }
}

}  // namespace

namespace {

// A feature deleted from the standard outside the editor (with sqlite3, no new version row):
// the next run checks against the table as it now is, as a run with no cache would.
TEST(MainJob, AStandardChangedOutsideTheEditorReachesTheNextRun) {
  const nwtest::DefaultSetup setup;
  const nwtest::TempDir drawings;
  fs::copy_file(nwtest::corpusDir() / "text.dxf", drawings / "text.dxf");
  const nwtest::RunResult first = setup.mainJob({drawings.path().string()});
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  setup.standardsSql("DELETE FROM Table_Demo WHERE Feature IN ('Lines on 0', 'Texts on 0');");
  const nwtest::RunResult changed = setup.mainJob({drawings.path().string()});
  ASSERT_EQ(changed.exitCode, 0) << changed.out << changed.err;
  // The same run without any cache: what the changed table gives.
  fs::remove_all(setup / "home");
  fs::create_directories(setup / "home");
  const nwtest::RunResult fresh = setup.mainJob({drawings.path().string()});
  ASSERT_EQ(fresh.exitCode, 0) << fresh.out << fresh.err;
  EXPECT_NE(changed.out, first.out);
  EXPECT_EQ(changed.out, fresh.out);
}

}  // namespace

namespace {

// The set-up in a folder a user named, with letters beyond ASCII, quotes, spaces, '#', '%', '$'
// and a leading dash: the server, the data source, the users, the caches and the outputs all
// live in it. The main job reports and quick-checks a drawing there as in any other folder.
TEST(MainJob, RunsInAFolderWhateverItsName) {
  for (const char* folder : {"Zeichnungen für Jürgen Größe", "図面 日本", "-o 'q' \"dq\" #1 %20 %s $HOME"}) {
    SCOPED_TRACE(folder);
    const nwtest::DefaultSetup setup(folder);
    const nwtest::RunResult run = setup.mainJob({(nwtest::corpusDir() / "colors.dxf").string()});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(Has(run.out, "  " + (setup / "in/colors.dxf").string() + ": Ok, conformance 0.00%, 28 element errors"))
        << run.out;
    EXPECT_TRUE(Has(run.out, "  colors.dxf:\n    QuickCheck to 'Demo':\n    0 of 28 conforming feature.\n")) << run.out;
    EXPECT_TRUE(Has(CsvRows(setup / "out/report.csv").out, "6\t" + (setup / "in/colors.dxf").string() + "| 0| 28| 28|"));
  }
}

}  // namespace
