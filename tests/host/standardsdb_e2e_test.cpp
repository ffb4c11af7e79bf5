// The standards database as an unlucky user meets it, driven through nwhost from the default
// set-up: a database file that is missing is refused by name and never made by the check, a
// database another program holds busy is waited for a few seconds only, and a feature table
// renamed in the Feature Table Manager either moves whole or not at all, keeping its column
// types, indexes and rows on SQLite and on PostgreSQL; a feature table created or renamed onto a
// name the standard holds in other letters, one PostgreSQL would cut short, or one holding the
// separators of the lists that keep table names, is refused before anything is made; the
// manager's facts of a table follow its history's order after a Modify; memorising a drawing
// whose entry holds a text wider than its column ends the same on SQLite and on PostgreSQL; a
// drawing whose path its history record cannot hold is refused by the manager's Memorize and by
// the login's synchronisation alike; a table's icons follow its rename and go with its delete
// or its last icon; a delete drops the table whole or not at all, and neither a delete nor a
// rename runs while another session memorises into the standard, nor a memorise into a table
// another session deleted; a drawing entry the standard holds in other letters is memorised as
// that entry, not beside it, and a linetype whose text its definition cannot hold, or a layer
// on a linetype the drawing lacks, is named and left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/defaultsetup.h"
#include "tests/support/hostterminal.h"
#include "tests/support/pgstandard.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The text's lines but those of the standards write lock's table, which a rename or delete
// makes in a standard that lacks it (its row goes with the operation).
std::string withoutLockTable(const std::string& text) {
  std::istringstream lines(text);
  std::string kept;
  for (std::string line; std::getline(lines, line);)
    if (line.find("QVS_SyncLock") == std::string::npos) kept += line + "\n";
  return kept;
}

TEST(StandardsDatabaseE2E, AMissingDatabaseIsRefusedByNameAndNotMade) {
  const nwtest::DefaultSetup setup;
  const fs::path database = setup / "server/standards.db";
  fs::remove(database);
  // The login is refused with the reason, the login window comes back and is cancelled; the
  // check is then refused for want of a login.
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSQUICKCHECK", setup.corpusCopy("colors.dxf").string()},
                              setup.loginAnswers() + "msgbox ok \"The database file '" + database.string() +
                                  "' does not exist.\"\nwindow 4000\nclick IDRETRY\n"
                                  "msgbox ok \"You must be logged in\"\n");
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_FALSE(fs::exists(database));
}

// The first quick check against the table makes its style tables, which needs the write lock
// another program holds for longer than the check may wait: the check is refused as busy,
// naming the database, while that program still holds the lock, after the data source's wait
// once in all (not once for each table it would make, nor twice for a statement).
TEST(StandardsDatabaseE2E, ABusyDatabaseIsWaitedForBrieflyThenRefused) {
  const nwtest::DefaultSetup setup;
  setup.standardsSql("DROP TABLE IF EXISTS Dimstyles_Demo; DROP TABLE IF EXISTS Mleaderstyles_Demo;");
  // Long enough that one wait and a busy machine's slower run stay well apart from two waits.
  constexpr double kWaitSeconds = 3;
  {
    std::ofstream dsn(setup / "server/dsn/Standards.dsn", std::ios::app);
    dsn << "TIMEOUT=" << static_cast<int>(kWaitSeconds * 1000) << "\n";
  }
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  // What the run takes besides the check: start-up, the login and shutting down.
  const auto started = Clock::now();
  const auto login = setup.host({"-c", "QVSDBCONNECT", drawing.string()}, setup.loginAnswers());
  const double besidesTheCheck = SecondsSince(started);
  ASSERT_EQ(login.exitCode, 0) << login.out << login.err;
  const nwtest::StandardsWriteHolder holder(setup);
  const auto checkStarted = Clock::now();
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSQUICKCHECK", drawing.string()},
                              setup.loginAnswers() + "msgbox ok \"The standards database 'Standards' is busy\"\n");
  const double whole = SecondsSince(checkStarted);
  const double waited = whole - besidesTheCheck;
  EXPECT_TRUE(holder.holding()) << "the check waited until the lock was given up";
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.err.find("command \"QVSQUICKCHECK\" in colors.dxf: The standards database 'Standards' is busy"),
            std::string::npos)
      << run.err;
  // The run holds the wait whole; the login run's time, taken apart, can be longer on a busy
  // machine than the same part of this run, so only the upper bound is net of it.
  EXPECT_GT(whole, kWaitSeconds * 0.95) << "the check waited for the database";
  EXPECT_LT(waited, kWaitSeconds * 1.6) << "one wait in all";
}

// The standard's lines but its history, whose rows carry the time and the drawing's file clock.
std::string withoutHistory(const std::string& dump) {
  std::istringstream lines(dump);
  std::string kept;
  for (std::string line; std::getline(lines, line);)
    if (!line.starts_with("itable_")) kept += line + "\n";
  return kept;
}

// Each store's schema of the standard in one line a table or index: SQLite's own statements
// (sorted, as an index made anew comes last), PostgreSQL's columns with their types and widths,
// and its indexes' definitions.
std::string sortedLines(const std::string& text) {
  std::istringstream lines(text);
  std::vector<std::string> sorted;
  for (std::string line; std::getline(lines, line);) sorted.push_back(line);
  std::sort(sorted.begin(), sorted.end());
  std::string out;
  for (const std::string& line : sorted) out += line + "\n";
  return out;
}

std::string sqliteSchema(const nwtest::DefaultSetup& setup) { return sortedLines(setup.standardsSql(".schema")); }

std::string postgresSchema(const nwtest::PostgresStandard& standard) {
  return standard.psql(
             "SELECT table_name, string_agg(column_name || ' ' || data_type || coalesce('(' || "
             "character_maximum_length || ')', ''), ', ' ORDER BY ordinal_position) FROM information_schema.columns "
             "WHERE table_schema = 'public' GROUP BY table_name ORDER BY table_name;") +
         standard.psql("SELECT indexdef FROM pg_indexes WHERE schemaname = 'public' ORDER BY indexname;");
}

std::string replacedAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Modify in the Feature Table Manager, renaming Demo, on SQLite and on PostgreSQL, to another
// name and to the same name in capitals: the feature table, its history and its style tables
// end as made under the new name (column types and widths, the unique index on Id and the style
// tables' name indexes, named after the new name), the rows kept, and a second feature of an Id
// the table holds is still refused.
TEST(StandardsDatabaseE2E, ARenamedFeatureTableKeepsItsColumnTypesIndexesAndRows) {
  const bool withPostgres = !nwtest::pgUnavailableReason();
  for (const std::string name : {"Roads", "DEMO"}) {
    for (const bool postgres : {false, true}) {
      if (postgres && !withPostgres) continue;
      SCOPED_TRACE(name + (postgres ? " on PostgreSQL" : " on SQLite"));
      const nwtest::DefaultSetup setup;
      std::optional<nwtest::PostgresStandard> standard;
      if (postgres) standard.emplace(setup);
      const auto schema = [&] { return standard ? postgresSchema(*standard) : sqliteSchema(setup); };
      const auto rows = [&] { return sortedLines(withoutHistory(standard ? standard->dump() : nwtest::standardsDump(setup))); };
      // The demo standard's style tables as this system makes them, with their indexes; the quick
      // check makes the ones it lacks.
      const std::string indexes = "CREATE UNIQUE INDEX \"Layers_Demo_idIndex\" ON \"Layers_Demo\" (\"Layer\");"
                                  "CREATE UNIQUE INDEX \"Linetypes_Demo_idIndex\" ON \"Linetypes_Demo\" (\"Linetype\");"
                                  "CREATE UNIQUE INDEX \"Txtstyles_Demo_idIndex\" ON \"Txtstyles_Demo\" (\"NAME\");";
      if (standard) standard->psql(indexes);
      else setup.standardsSql(indexes);
      const auto check = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSQUICKCHECK", setup.corpusCopy("colors.dxf").string()},
                                    setup.loginAnswers() + "window 4337\nclick IDOK\n");
      ASSERT_EQ(check.exitCode, 0) << check.out << check.err;
      const std::string schemaBefore = schema(), rowsBefore = rows();
      ASSERT_NE(schemaBefore.find("Dimstyles_Demo_idIndex"), std::string::npos) << schemaBefore;
      const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                  setup.loginAnswers("admin") +
                                      "window 4003\nselect 4015 \"Demo\"\nclick 4\nwindow 217\nset 4672 \"" + name +
                                      "\"\nclick IDOK\nmsgbox ok \"Modifying finished.\"\nwindow 4003\nclick IDCANCEL\n");
      EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
      EXPECT_EQ(withoutLockTable(schema()), replacedAll(schemaBefore, "Demo", name));
      EXPECT_EQ(rows(), sortedLines(replacedAll(replacedAll(rowsBefore, "_demo: ", "_" + lowered(name) + ": "),
                                                "'Demo'|", "'" + name + "'|")));
      const std::string duplicate = "INSERT INTO \"Table_" + name + "\" (\"Feature\", \"Id\") VALUES ('Twin', 0);";
      if (standard)
        EXPECT_ANY_THROW(standard->psql(duplicate));
      else
        EXPECT_NE(nwtest::runProgram("/usr/bin/sqlite3", {(setup / "server/standards.db").string(), duplicate}).exitCode, 0);
    }
  }
}

// A drawing memorised into the standard (the Feature Table Manager's Memorize, keeping what the
// standard holds) whose linetype has a description wider than the linetypes' column: PostgreSQL
// refuses the row where SQLite kept it whole; on both the linetype is listed as not written,
// the drawing's other entries are added, a text style's reals with every digit they have, and
// both standards end the same.
TEST(StandardsDatabaseE2E, PostgresEndsAsSqliteAfterAMemoriseWithAWideEntryAndFineReals) {
  if (auto reason = nwtest::pgUnavailableReason()) GTEST_SKIP() << *reason;
  const nwtest::DefaultSetup sqlite, postgres;
  const nwtest::PostgresStandard standard(postgres);
  for (const nwtest::DefaultSetup* setup : {&sqlite, &postgres}) {
    const fs::path source = *setup / "in/source.dxf";
    fs::create_directories(source.parent_path());
    ASSERT_EQ(setup->python("source.py",
                            "import sys, ezdxf\ndoc = ezdxf.new('R2018')\ndoc.layers.add('KERB', color=3)\n"
                            "doc.linetypes.add('WIDE', pattern=[0.5, 0.25, -0.25], description='W' * 300)\n"
                            "title = doc.styles.add('TITLE', font='DejaVuSans.ttf')\n"
                            "title.dxf.height, title.dxf.width, title.dxf.oblique = 2.123456789, 0.8765432, 15\n"
                            "doc.saveas(sys.argv[1])\n",
                            {source.string()}).err, "");
    const auto run = setup->host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                 setup->loginAnswers("admin") + "window 4003\ncommand 4946\nfile \"" + source.string() +
                                     "\"\nmsgbox no \"Erase all\"\nwindow 4940\nshow\nclick IDOK\nwindow 4003\nclick IDCANCEL\n");
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("WIDE                          \tfrom file source.dxf. Difference : could not be written into "
                           "the database."), std::string::npos) << run.out;
  }
  const std::string dump = nwtest::standardsDump(sqlite);
  EXPECT_NE(dump.find("layers_demo: 'KERB'"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("WWWW"), std::string::npos) << dump;
  EXPECT_NE(dump.find("txtstyles_demo: 'TITLE'|0|'DejaVuSans.ttf'|''|0|0|0|''|0|0|0|0|15.0|2.123456789|0.8765432"),
            std::string::npos) << dump;
  EXPECT_EQ(withoutHistory(standard.dump()), withoutHistory(dump));
}

// The login's synchronisation with template drawings, where the template of a table's two that
// is memorised last now fails: it holds a linetype the database refuses (a description wider than
// its column) beside a new layer, or it no longer reads as a drawing, or it is gone, or another
// program holds the database. The standard keeps every row it had (no layer of either template
// lost or added, no history of a run that did not complete) and the login says the run did not
// complete, so the next login tries again; the user stays logged in, but the command that logged
// in fails with that line. A standard held by another program is only left for the next login.
TEST(StandardsDatabaseE2E, ALoginSyncThatFailsPartWayLeavesTheStandardAsItWasAndSaysSo) {
  const std::string script =
      "import sys, ezdxf\ndoc = ezdxf.new('R2018')\ndoc.layers.add(sys.argv[2], color=3)\n"
      "if len(sys.argv) > 3:\n"
      "    doc.layers.add(sys.argv[3], color=4)\n"
      "    doc.linetypes.add('WIDE', pattern=[0.5, 0.25, -0.25], description='W' * 300)\n"
      "doc.saveas(sys.argv[1])\n";
  const std::string keptBox = "msgbox ok \"The layer, linetype and style definitions of feature table Demo\"\n";
  enum class Failure { kRefusedRow, kNoDrawing, kMissingTemplate, kDatabaseHeld };
  for (const Failure failure :
       {Failure::kRefusedRow, Failure::kNoDrawing, Failure::kMissingTemplate, Failure::kDatabaseHeld}) {
    SCOPED_TRACE(static_cast<int>(failure));
    const nwtest::DefaultSetup setup;
    const fs::path roads = setup / "in/roads.dxf", signs = setup / "in/signs.dxf";
    fs::create_directories(roads.parent_path());
    ASSERT_EQ(setup.python("template.py", script, {roads.string(), "KERB"}).err, "");
    ASSERT_EQ(setup.python("template.py", script, {signs.string(), "SIGN"}).err, "");
    const auto memorised = setup.host(
        {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
        setup.loginAnswers("admin") + "window 4003\ncommand 4946\nfile \"" + roads.string() + "\" \"" +
            signs.string() + "\"\nmsgbox yes \"Erase all\"\nwindow 4940\nclick IDOK\nwindow 4003\nclick IDCANCEL\n");
    ASSERT_EQ(memorised.exitCode, 0) << memorised.out << memorised.err;
    const std::string before = setup.standardsSql(".dump");
    ASSERT_NE(before.find("Synchronize with " + signs.string()), std::string::npos) << before;

    // The template memorised last changes (the dialog's first file is taken last), or is gone.
    if (failure == Failure::kMissingTemplate) {
      fs::remove(roads);
    } else {
      if (failure == Failure::kNoDrawing)
        nwtest::writeText(roads, "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nnot a number\n");
      else
        ASSERT_EQ(setup.python("template.py", script, {roads.string(), "KERB", "POST"}).err, "");
      fs::last_write_time(roads, fs::last_write_time(roads) + std::chrono::seconds(3));
    }
    std::optional<nwtest::StandardsWriteHolder> holder;
    if (failure == Failure::kDatabaseHeld) {
      std::ofstream(setup / "server/dsn/Standards.dsn", std::ios::app) << "TIMEOUT=300\n";  // a short wait
      holder.emplace(setup);
    }
    const auto login = setup.host({"-c", "QVSDBCONNECT"},
                                  setup.loginAnswers("admin") + (failure == Failure::kDatabaseHeld ||
                                                                 failure == Failure::kMissingTemplate
                                                             ? ""
                                                             : keptBox));
    holder.reset();
    if (failure == Failure::kDatabaseHeld) {
      EXPECT_EQ(login.exitCode, 0) << login.out << login.err;
      EXPECT_NE(login.out.find("Synchronization is left for the next login."), std::string::npos) << login.out;
    } else {
      EXPECT_EQ(login.exitCode, 1) << login.out << login.err;
      EXPECT_NE(login.out.find("Can not complete synchronization process."), std::string::npos) << login.out;
      EXPECT_NE(login.err.find("nwhost: command \"QVSDBCONNECT\": Can not complete synchronization process.\n"),
                std::string::npos)
          << login.err;
    }
    EXPECT_EQ(login.out.find("Synchronization completed."), std::string::npos) << login.out;
    EXPECT_EQ(setup.standardsSql(".dump"), before);
  }
}

// A drawing whose path is too long for its synchronisation record in the history (255
// characters) is memorised neither by the Feature Table Manager's Memorize nor by the login's
// synchronisation with a template recorded under such a path: each refuses it by name before
// anything is written and fails its command, so no record is kept beyond its column (SQLite) or
// refused with an SQL error after the standards were rewritten (PostgreSQL).
std::string longPathPlan(const nwtest::DefaultSetup& setup, const fs::path& drawing) {
  fs::create_directories(drawing.parent_path());
  return setup.python("plan.py",
                      "import sys, ezdxf\ndoc = ezdxf.new('R2018')\ndoc.layers.add(sys.argv[2], color=3)\n"
                      "doc.saveas(sys.argv[1])\n",
                      {drawing.string(), "KERB"}).err;
}

std::string longPathRefusal(const fs::path& drawing) {
  return "The drawing " + drawing.string() + " cannot be memorised: Synchronisation record longer than 255 "
         "characters.";
}

const std::string kLongFolders = std::string(100, 'd') + "/" + std::string(100, 'e');

TEST(StandardsDatabaseE2E, MemorisingADrawingWhosePathTheHistoryCannotHoldIsRefusedOnEitherDatabase) {
  if (auto reason = nwtest::pgUnavailableReason()) GTEST_SKIP() << *reason;
  const nwtest::DefaultSetup sqlite, postgres;
  const nwtest::PostgresStandard standard(postgres);
  const std::string before = nwtest::standardsDump(sqlite);
  for (const nwtest::DefaultSetup* setup : {&sqlite, &postgres}) {
    const fs::path drawing = *setup / ("in/" + kLongFolders + "/plan.dxf");
    ASSERT_EQ(longPathPlan(*setup, drawing), "");
    const std::string refusal = longPathRefusal(drawing);
    const auto run = setup->host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                 setup->loginAnswers("admin") + "window 4003\ncommand 4946\nfile \"" +
                                     drawing.string() + "\"\nmsgbox ok \"" + refusal +
                                     "\"\nwindow 4003\nclick IDCANCEL\n");
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find(refusal), std::string::npos) << run.err;
  }
  EXPECT_EQ(nwtest::standardsDump(sqlite), before);
  EXPECT_EQ(standard.dump(), before);
}

// A record of such a path can only be in a SQLite history written before; the template it names
// has changed since, so the login would memorise it again.
TEST(StandardsDatabaseE2E, ALoginSyncWithATemplateWhosePathTheHistoryCannotHoldIsRefusedAndSaysSo) {
  const nwtest::DefaultSetup setup;
  const fs::path shortPath = setup / "in/plan.dxf", drawing = setup / ("in/" + kLongFolders + "/plan.dxf");
  ASSERT_EQ(longPathPlan(setup, shortPath), "");
  const auto memorised = setup.host(
      {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
      setup.loginAnswers("admin") + "window 4003\ncommand 4946\nfile \"" + shortPath.string() +
          "\"\nmsgbox yes \"Erase all\"\nwindow 4940\nclick IDOK\nwindow 4003\nclick IDCANCEL\n");
  ASSERT_EQ(memorised.exitCode, 0) << memorised.out << memorised.err;
  ASSERT_EQ(longPathPlan(setup, drawing), "");
  setup.standardsSql("UPDATE iTable_Demo SET Action = 'Synchronize with " + drawing.string() +
                     ", 2026-01-01 00:00:00,(1)' WHERE Action LIKE 'Sync%';");
  const std::string before = setup.standardsSql(".dump");
  ASSERT_NE(before.find("Synchronize with " + drawing.string()), std::string::npos) << before;

  const std::string refusal = longPathRefusal(drawing);
  const auto login = setup.host({"-c", "QVSDBCONNECT"}, setup.loginAnswers("admin") + "msgbox ok \"" + refusal + "\"\n");
  EXPECT_EQ(login.exitCode, 1) << login.out << login.err;
  EXPECT_NE(login.out.find("Can not complete synchronization process."), std::string::npos) << login.out;
  EXPECT_EQ(setup.standardsSql(".dump"), before);
}

// The names of the standard's tables as the store holds them, one a line, sorted.
std::string tableNames(const nwtest::DefaultSetup& setup, const std::optional<nwtest::PostgresStandard>& standard) {
  return sortedLines(standard ? standard->psql("SELECT tablename FROM pg_tables WHERE schemaname = 'public';")
                              : setup.standardsSql("SELECT name FROM sqlite_master WHERE type = 'table';"));
}

// The standard on the store a case names: the set-up's SQLite file or a PostgreSQL database.
struct Store {
  explicit Store(bool postgres) {
    if (postgres) standard.emplace(setup);
  }
  std::string dump() const { return standard ? standard->dump() : nwtest::standardsDump(setup); }
  std::string tables() const { return tableNames(setup, standard); }
  nwtest::DefaultSetup setup;
  std::optional<nwtest::PostgresStandard> standard;
};

// Modify in the Feature Table Manager, renaming Demo to Roads where a history table of that name
// was left behind, on SQLite and on PostgreSQL: moving the history fails, the manager says so,
// and the standard stays as it was (the feature table under its own name with its history,
// index and styles), not the features under the new name and their history under the old one.
TEST(StandardsDatabaseE2E, ARenameThatFailsPartWayLeavesTheFeatureTableAsItWas) {
  const bool withPostgres = !nwtest::pgUnavailableReason();
  for (const bool postgres : {false, true}) {
    if (postgres && !withPostgres) continue;
    SCOPED_TRACE(postgres ? "on PostgreSQL" : "on SQLite");
    const Store store(postgres);
    const std::string leftBehind = "CREATE TABLE \"iTable_Roads\" AS SELECT * FROM \"iTable_Demo\" WHERE 1 = 0;";
    if (store.standard) store.standard->psql(leftBehind);
    else store.setup.standardsSql(leftBehind);
    const std::string before = store.dump(), tablesBefore = store.tables();
    const std::string schemaBefore = store.standard ? postgresSchema(*store.standard) : sqliteSchema(store.setup);
    const auto run = store.setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                      store.setup.loginAnswers("admin") +
                                          "window 4003\nselect 4015 \"Demo\"\nclick 4\nwindow 217\nset 4672 \"Roads\"\n"
                                          "click IDOK\nmsgbox ok \"Modifying error\"\nwindow 217\nclick IDCANCEL\n"
                                          "window 4003\nclick IDCANCEL\n");
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(store.dump(), before);
    EXPECT_EQ(withoutLockTable(store.tables()), tablesBefore);
    EXPECT_EQ(withoutLockTable(store.standard ? postgresSchema(*store.standard) : sqliteSchema(store.setup)),
              schemaBefore);
  }
}

// The Feature Table Manager's Create answered with a name; the steps after it follow.
std::string createAnswers(const nwtest::DefaultSetup& setup, const std::string& name, const std::string& after) {
  return setup.loginAnswers("admin") + "window 4003\nclick 3\nwindow 4046\nset 4130 \"" + name +
         "\"\nset 4131 \"New roads\"\nclick IDOK\n" + after + "window 4003\nclick IDCANCEL\n";
}

// A 30-letter Cyrillic name: 60 bytes in UTF-8, so the names of its history and style tables
// are longer than the 63 bytes PostgreSQL keeps of a name.
const std::string kCyrillicName = "Дорожные_покрытия_и_ограждения";

// Create in the Feature Table Manager, on SQLite and on PostgreSQL: a new name gets its table
// (the root row under its name) and its history; a name the standard holds in other letters
// (DEMO beside Demo) is refused on both, where PostgreSQL made a second, empty table beside
// Demo and failed its history; a name whose tables PostgreSQL would cut short is refused there
// before anything is made (it made a table and a history and then failed the export), and made
// whole on SQLite; a name holding "," or ";", which would split in a user's locked tables and
// break that user's line of the users file, is refused on both, and so is one holding "]", which
// would end its section's name in the icons file, so the table's icons were never read back and
// each save added the section again.
TEST(StandardsDatabaseE2E, CreatingAFeatureTableMakesItWholeOrRefusesTheName) {
  const bool withPostgres = !nwtest::pgUnavailableReason();
  struct Case {
    std::string name;
    bool madeOnSqlite, madeOnPostgres;
    std::string refusal;
  };
  const std::string clash = "ERROR: Couldn't export table 'DEMO'\\nThe database holds a feature table of that name, "
                            "letter case aside.";
  const std::string tooLong = "ERROR: Invalid table name, the database cannot hold the names of its tables whole";
  const std::string separator = "ERROR: Invalid table name, contains comma or semicolon";
  const std::string bracket = "ERROR: Invalid table name, contains ']'";
  for (const Case& c : {Case{"Roads", true, true, ""}, Case{"DEMO", false, false, clash},
                        Case{kCyrillicName, true, false, tooLong}, Case{"North;South", false, false, separator},
                        Case{"North,South", false, false, separator}, Case{"Roads]2", false, false, bracket}}) {
    for (const bool postgres : {false, true}) {
      if (postgres && !withPostgres) continue;
      SCOPED_TRACE(c.name + (postgres ? " on PostgreSQL" : " on SQLite"));
      const Store store(postgres);
      const std::string rowsBefore = store.dump(), tablesBefore = store.tables();
      const bool made = postgres ? c.madeOnPostgres : c.madeOnSqlite;
      const auto run = store.setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                        createAnswers(store.setup, c.name, made ? "" : "msgbox ok \"" + c.refusal + "\"\n"));
      EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
      if (!made) {
        EXPECT_EQ(store.tables(), tablesBefore);
        EXPECT_EQ(store.dump(), rowsBefore);
        continue;
      }
      EXPECT_EQ(store.tables(), sortedLines(tablesBefore + "QVS_Version\nTable_" + c.name + "\niTable_" + c.name + "\n"));
      const std::string rows = store.dump();
      EXPECT_NE(rows.find(": '" + c.name + "'|'New roads'|24|NULL|0|0|"), std::string::npos) << rows;
      EXPECT_NE(rows.find("|'admin'|"), std::string::npos) << rows;
    }
  }
}

// Modify in the Feature Table Manager, renaming Demo where the standard also holds a table
// Roads, on SQLite and on PostgreSQL: a new name the standard holds in other letters (ROADS) is
// refused on both, naming the reason, where PostgreSQL renamed Demo beside Roads; a name
// PostgreSQL would cut short is refused there, and one of 33 characters on both, each naming
// why (the box said only "Modifying error"); a name holding "," or ";" or "]" is refused by the
// dialog. Each time the standard stays as it was.
TEST(StandardsDatabaseE2E, ARenameOntoANameTheStandardCannotTakeIsRefused) {
  const bool withPostgres = !nwtest::pgUnavailableReason();
  struct Case {
    std::string name;
    bool postgresOnly;
    std::string refusal;
  };
  for (const Case& c :
       {Case{"ROADS", false, "Modifying error: The database holds a feature table of that name, letter case aside."},
        Case{kCyrillicName, true,
             "Modifying error: Invalid table name, the database cannot hold the names of its tables whole"},
        Case{"Roads_and_rails_of_the_north_33ch", false,
             "Modifying error: Invalid table name, current size is greater than maximum size (32 characters)"},
        Case{"Demo,Roads", false, "Name cannot contain commas or semicolons!"},
        Case{"Demo]", false, "Name cannot contain ']'!"}}) {
    for (const bool postgres : {false, true}) {
      if ((postgres && !withPostgres) || (c.postgresOnly && !postgres)) continue;
      SCOPED_TRACE(c.name + (postgres ? " on PostgreSQL" : " on SQLite"));
      const Store store(postgres);
      const auto made = store.setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                         createAnswers(store.setup, "Roads", ""));
      ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
      const std::string rowsBefore = store.dump(), tablesBefore = store.tables();
      const auto run = store.setup.host(
          {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
          store.setup.loginAnswers("admin") + "window 4003\nselect 4015 \"Demo\"\nclick 4\nwindow 217\nset 4672 \"" +
              c.name + "\"\nclick IDOK\nmsgbox ok \"" + c.refusal + "\"\nwindow 217\nclick IDCANCEL\n"
              "window 4003\nclick IDCANCEL\n");
      EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
      EXPECT_EQ(store.tables(), tablesBefore);
      EXPECT_EQ(store.dump(), rowsBefore);
    }
  }
}

// The Feature Table Manager's facts of Demo, whose history holds its creation (no features yet,
// version 0.0) and a later export (version 1.0), after a Modify of its description, on SQLite and
// on PostgreSQL: the description goes into the creation row, and the facts still give the
// creation's date as Created and the export's date and version as Last Modified and Version.
// PostgreSQL returns an updated row after the others, so the facts read in the order the
// database returned the rows showed the export as Created and the creation as the newest.
TEST(StandardsDatabaseE2E, TheTableFactsFollowTheHistoryInItsOrderAfterAModify) {
  const bool withPostgres = !nwtest::pgUnavailableReason();
  const std::string history =
      "UPDATE \"iTable_Demo\" SET \"Num_Features\" = 0, \"Action_Date\" = 'Mon Dec 21 10:00:00 2026', "
      "\"Table_Version\" = '0.0' WHERE \"Report_Number\" = 1;"
      "INSERT INTO \"iTable_Demo\" (\"Report_Number\", \"User_Name\", \"Action_Date\", \"Action\", "
      "\"Num_Features\", \"Table_Version\") VALUES (2, 'setup', 'Sun Dec 27 00:00:00 2026', 'Export', 8, '1.0');";
  for (const bool postgres : {false, true}) {
    if (postgres && !withPostgres) continue;
    SCOPED_TRACE(postgres ? "on PostgreSQL" : "on SQLite");
    const Store store(postgres);
    if (store.standard) store.standard->psql(history);
    else store.setup.standardsSql(history);
    const auto run = store.setup.host(
        {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
        store.setup.loginAnswers("admin") + "window 4003\nselect 4015 \"Demo\"\nclick 4\nwindow 217\n"
            "set 4673 \"Demo features\"\nclick IDOK\nmsgbox ok \"Modifying finished.\"\nwindow 4003\n"
            "select 4015 \"Demo\"\nshow\nclick IDCANCEL\n");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(store.dump().find("itable_demo: 1|'setup'|'Mon Dec 21 10:00:00 2026'|'Demo features'|0|'0.0'|NULL"),
              std::string::npos)
        << store.dump();
    const std::size_t shown = run.out.rfind("window 4003 ");
    ASSERT_NE(shown, std::string::npos) << run.out;
    const std::string facts = run.out.substr(shown);
    for (const std::string label : {"4026 Static \"Demo features\"", "4027 Static \"Mon Dec 21 10:00:00 2026\"",
                                     "4028 Static \"Sun Dec 27 00:00:00 2026\"", "4036 Static \"1.0\""})
      EXPECT_NE(facts.find(label), std::string::npos) << label << "\n" << facts;
  }
}

// The icons of a feature table's rows live in the server's icons file, in a section named by the
// data source and the table. Starting from Demo's section (Walls, Id 3, with an icon) beside
// another table's: a rename moves the section with the table, a delete takes it with the table
// (so a new table of that name shows none of the old icons), and a save whose rows hold no icon
// any more clears it (the icon taken off stays off). The other table's section stays each time.
TEST(StandardsDatabaseE2E, AFeatureTablesIconsGoWithItsRenameDeleteAndLastIconRemoved) {
  struct Case {
    std::string name, command, answers, section;
  };
  const std::string manager = "window 4003\nselect 4015 \"Demo\"\n";
  for (const Case& c :
       {Case{"rename", "QVSFTETABLEEDIT",
             manager + "click 4\nwindow 217\nset 4672 \"Roads\"\nclick IDOK\nmsgbox ok \"Modifying finished.\"\n"
                       "window 4003\nclick IDCANCEL\n",
             "[Standards_Roads]\r\n3=wall.bmp\r\n"},
        Case{"delete and create again", "QVSFTETABLEEDIT",
             manager + "click 5\nmsgbox yes \"Delete Feature Table 'Demo' ?\"\nwindow 4003\nclick 3\nwindow 4046\n"
                       "set 4130 \"Demo\"\nclick IDOK\nwindow 4003\nclick IDCANCEL\n",
             ""},
        Case{"last icon taken off", "QVSFTETABLEEDIT",
             "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\" \"Walls\"\nwindow 4033\nselect 4113 1\n"
             "window 4035\nset 4852 \"\"\nwindow 4020\ncommand 40022\nwindow 4090\nclick IDOK\nwindow 4020\nclose\n",
             ""}}) {
    SCOPED_TRACE(c.name);
    const nwtest::DefaultSetup setup;
    const fs::path icons = setup / "server/config/FeatureIcons.ini";
    const std::string other = "[Other_Table]\r\n1=pipe.bmp\r\n";
    nwtest::writeText(icons, "[Standards_Demo]\r\n3=wall.bmp\r\n" + other);
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", c.command}, setup.loginAnswers("admin") + c.answers);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(nwtest::readText(icons), other + c.section);
  }
}

// Delete of Demo in the Feature Table Manager, on SQLite and on PostgreSQL: the feature table
// goes with its history and style tables. On PostgreSQL, where a view someone made over Demo's
// history keeps that history from being dropped, the delete stops, names the statement refused,
// and the standard keeps Demo whole and listed, where the features went and the history stayed
// for a later table of that name to take.
TEST(StandardsDatabaseE2E, ADeleteDropsTheFeatureTableWholeOrNotAtAll) {
  const bool withPostgres = !nwtest::pgUnavailableReason();
  const std::string remove = "window 4003\nselect 4015 \"Demo\"\nclick 5\nmsgbox yes \"Delete Feature Table 'Demo' ?\"\n";
  const std::string refusal = "msgbox ok \"ERROR: Couldn't drop table 'Demo'\\n[DROP TABLE \\\"iTable_Demo\\\"]\"\n";
  for (const bool postgres : {false, true}) {
    if (postgres && !withPostgres) continue;
    SCOPED_TRACE(postgres ? "on PostgreSQL" : "on SQLite");
    const Store store(postgres);
    const auto deleteDemo = [&](const std::string& boxes) {
      return store.setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                              store.setup.loginAnswers("admin") + remove + boxes + "window 4003\nshow\nclick IDCANCEL\n");
    };
    if (postgres) {
      store.standard->psql("CREATE VIEW \"Demo_History\" AS SELECT * FROM \"iTable_Demo\";");
      const std::string rowsBefore = store.dump(), tablesBefore = store.tables();
      const auto refused = deleteDemo(refusal);
      EXPECT_EQ(refused.exitCode, 0) << refused.out << refused.err;
      EXPECT_EQ(withoutLockTable(store.tables()), tablesBefore);
      EXPECT_EQ(store.dump(), rowsBefore);
      const std::size_t shown = refused.out.rfind("window 4003 ");
      ASSERT_NE(shown, std::string::npos) << refused.out;
      EXPECT_NE(refused.out.find("4015 SysListView32 1 rows", shown), std::string::npos) << refused.out.substr(shown);
      store.standard->psql("DROP VIEW \"Demo_History\";");
    }
    const auto run = deleteDemo("");
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(lowered(store.tables()).find("demo"), std::string::npos) << store.tables();
  }
}

// One administrator memorises a drawing into Demo in the Feature Table Manager and is asked
// whether to erase Demo's styles first, holding the standards write lock; meanwhile a second
// session, on SQLite and on PostgreSQL, deletes Demo or renames it to Roads. The second session
// is refused, naming the lock's holder, and once the memorise ends Demo stands whole under its
// name with its style tables, where Demo was gone (or Roads made) and the memorise then wrote
// Demo's style tables for a feature table the standard no longer held.
TEST(StandardsDatabaseE2E, ADeleteOrRenameWhileAnotherSessionMemorisesIsRefused) {
  const bool withPostgres = !nwtest::pgUnavailableReason();
  struct Case {
    std::string name, steps, refusal;
  };
  const std::string manager = "window 4003\nselect 4015 \"Demo\"\n";
  for (const Case& c :
       {Case{"delete", manager + "click 5\nmsgbox yes \"Delete Feature Table 'Demo' ?\"\n",
             "msgbox ok \"The standards are being rewritten by \"\n"},
        Case{"rename", manager + "click 4\nwindow 217\nset 4672 \"Roads\"\nclick IDOK\n",
             "msgbox ok \"Modifying error: The standards are being rewritten by \"\nwindow 217\nclick IDCANCEL\n"}}) {
    for (const bool postgres : {false, true}) {
      if (postgres && !withPostgres) continue;
      SCOPED_TRACE(c.name + (postgres ? " on PostgreSQL" : " on SQLite"));
      const Store store(postgres);
      const std::string tablesBefore = store.tables();
      nwtest::RunResult other;
      const nwtest::TerminalTurn meanwhile{
          "Erase all previously saved",
          [&] {
            other = store.setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                     store.setup.loginAnswers("admin") + c.steps + c.refusal +
                                         "window 4003\nclick IDCANCEL\n");
          },
          "msgbox no\nwindow 4940\nclick IDOK\nwindow 4003\nclick IDCANCEL\n"};
      const auto memorise = nwtest::hostOnTerminal(
          store.setup, {"--interactive", "-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
          store.setup.loginAnswers("admin") + manager + "command 4946\nfile \"" +
              store.setup.corpusCopy("colors.dxf").string() + "\"\n",
          &meanwhile);
      EXPECT_EQ(memorise.exitCode, 0) << memorise.out;
      EXPECT_EQ(other.exitCode, 0) << other.out << other.err;
      // The drawing's dimension and multileader styles make Demo's first tables of those kinds.
      EXPECT_EQ(store.tables(), sortedLines(tablesBefore + "Dimstyles_Demo\nMleaderstyles_Demo\nQVS_SyncLock\n"));
    }
  }
}

// An administrator has the Feature Table Manager open, listing Demo, when a second session, on
// SQLite and on PostgreSQL, deletes Demo; the first then memorises a drawing into Demo. The
// memorise is refused, naming the table the standard no longer holds, and leaves nothing of
// Demo behind, where it made Demo's style tables and history for features that were gone.
TEST(StandardsDatabaseE2E, AMemoriseIntoATableAnotherSessionDeletedIsRefused) {
  const bool withPostgres = !nwtest::pgUnavailableReason();
  for (const bool postgres : {false, true}) {
    if (postgres && !withPostgres) continue;
    SCOPED_TRACE(postgres ? "on PostgreSQL" : "on SQLite");
    const Store store(postgres);
    nwtest::RunResult other;
    const nwtest::TerminalTurn meanwhile{
        "\"Feature Tables\"",
        [&] {
          other = store.setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                   store.setup.loginAnswers("admin") +
                                       "window 4003\nselect 4015 \"Demo\"\nclick 5\n"
                                       "msgbox yes \"Delete Feature Table 'Demo' ?\"\nwindow 4003\nclick IDCANCEL\n");
        },
        "select 4015 \"Demo\"\ncommand 4946\nfile \"" + store.setup.corpusCopy("colors.dxf").string() +
            "\"\nmsgbox ok \"The standards database holds no feature table 'Demo'\"\nwindow 4003\nclick IDCANCEL\n"};
    const auto memorise = nwtest::hostOnTerminal(store.setup,
                                                 {"--interactive", "-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                                 store.setup.loginAnswers("admin") + "window 4003\n", &meanwhile);
    EXPECT_EQ(other.exitCode, 0) << other.out << other.err;
    EXPECT_NE(memorise.out.find("The standards database holds no feature table 'Demo'; nothing was memorised into it."),
              std::string::npos)
        << memorise.out;
    EXPECT_EQ(lowered(withoutLockTable(store.tables())).find("demo"), std::string::npos) << store.tables();
  }
}

// The memorise report's line for a drawing entry: its name in a column of 30, then what became
// of it.
std::string memoriseLine(std::string name, const std::string& outcome) {
  name.resize(std::max<std::size_t>(name.size(), 30), ' ');
  return name + "\tfrom file source.dxf. " + outcome;
}

// A drawing memorised into Demo (keeping what it holds, on SQLite and on PostgreSQL) whose
// layers, linetype and text style carry names Demo holds in other letters: as the drawing's
// tables name them without case they are Demo's entries, compared with them (the same as
// Boundary and HIDDEN, other than Walls, Dashed and Notes) and left as Demo has them, where they
// were added beside them, so that Demo held two definitions of one layer and no drawing could
// pass both. Only the drawing's new entries are added; every other row stays as it was.
TEST(StandardsDatabaseE2E, AnEntryTheStandardHoldsInOtherLettersIsComparedWithItNotAddedBesideIt) {
  const bool withPostgres = !nwtest::pgUnavailableReason();
  for (const bool postgres : {false, true}) {
    if (postgres && !withPostgres) continue;
    SCOPED_TRACE(postgres ? "on PostgreSQL" : "on SQLite");
    const Store store(postgres);
    const fs::path source = store.setup / "in/source.dxf";
    fs::create_directories(source.parent_path());
    ASSERT_EQ(store.setup.python("source.py",
                                 "import sys, ezdxf\ndoc = ezdxf.new('R2018')\n"
                                 "doc.linetypes.add('Hidden', pattern=[0.375, 0.25, -0.125], description='Hidden _ _ _ _ _')\n"
                                 "doc.linetypes.add('Dashed', pattern=[0.9, 0.6, -0.3], description='Other dashes')\n"
                                 "doc.layers.add('Walls', color=4)\n"
                                 "boundary = doc.layers.add('Boundary', color=3, linetype='Hidden', lineweight=35)\n"
                                 "boundary.description = 'Boundaries'\n"
                                 "doc.layers.add('KERB', color=3)\n"
                                 "doc.styles.add('Notes', font='romans.shx')\n"
                                 "doc.saveas(sys.argv[1])\n",
                                 {source.string()}).err, "");
    const std::string before = store.dump();
    const auto run = store.setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                      store.setup.loginAnswers("admin") + "window 4003\ncommand 4946\nfile \"" +
                                          source.string() +
                                          "\"\nmsgbox no \"Erase all\"\nwindow 4940\nshow\nclick IDOK\nwindow 4003\n"
                                          "click IDCANCEL\n");
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    for (const char* same : {"Boundary", "Hidden"})
      EXPECT_NE(run.out.find(memoriseLine(same, "Identical definition is already in database.")), std::string::npos)
          << same << "\n" << run.out;
    for (const char* other : {"Walls", "Dashed", "Notes"})
      EXPECT_NE(run.out.find(memoriseLine(other, "Difference : ")), std::string::npos) << other << "\n" << run.out;

    const std::string after = store.dump();
    std::istringstream beforeLines(withoutHistory(before)), afterLines(withoutHistory(after));
    for (std::string line; std::getline(beforeLines, line);)
      EXPECT_NE(after.find(line + "\n"), std::string::npos) << "lost: " << line;
    std::vector<std::string> added;
    for (std::string line; std::getline(afterLines, line);)
      if (before.find(line + "\n") == std::string::npos) added.push_back(line.substr(0, line.find('|')));
    // Besides KERB, the drawing's Standard styles, which Demo had none of.
    EXPECT_EQ(added, (std::vector<std::string>{"dimstyles_demo: 'Standard'", "layers_demo: 'KERB'",
                                               "mleaderstyles_demo: 'Standard'", "txtstyles_demo: 'Standard'"}));
  }
}

// A drawing memorised into Demo (keeping what it holds, on SQLite and on PostgreSQL) with a
// linetype whose embedded text holds a comma, which the standard's definition text cannot hold
// (the fields after it would shift, and every drawing given the linetype from the standard would
// get "GAS" on a style for a font " MAIN"): it is named in the report with the reason and not
// stored, where it was stored and listed as added; the drawing's other linetype is added.
TEST(StandardsDatabaseE2E, ALinetypeWhoseTextTheDefinitionCannotHoldIsNamedAndNotMemorised) {
  const bool withPostgres = !nwtest::pgUnavailableReason();
  for (const bool postgres : {false, true}) {
    if (postgres && !withPostgres) continue;
    SCOPED_TRACE(postgres ? "on PostgreSQL" : "on SQLite");
    const Store store(postgres);
    const fs::path source = store.setup / "in/source.dxf";
    fs::create_directories(source.parent_path());
    ASSERT_EQ(store.setup.python("source.py",
                                 "import sys, ezdxf\ndoc = ezdxf.new('R2018')\ndoc.styles.add('ROMANS', font='romans.shx')\n"
                                 "doc.linetypes.add('GASLINE', pattern='A,.5,-.2,[\"GAS, MAIN\",ROMANS,S=.1],-.25',\n"
                                 "                  description='Gas main')\n"
                                 "doc.linetypes.add('GAS2', pattern='A,.5,-.2,[\"GAS\",ROMANS,S=.1],-.25', description='Gas')\n"
                                 "doc.saveas(sys.argv[1])\n",
                                 {source.string()}).err, "");
    const std::string before = store.dump();
    const auto run = store.setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                      store.setup.loginAnswers("admin") + "window 4003\ncommand 4946\nfile \"" +
                                          source.string() +
                                          "\"\nmsgbox no \"Erase all\"\nwindow 4940\nshow\nclick IDOK\nwindow 4003\n"
                                          "click IDCANCEL\n");
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find(memoriseLine("GASLINE", "Difference : its text holds a comma or is empty, which the "
                                                   "definition in the database cannot hold.")),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("GAS2                          \tadded from file source.dxf"), std::string::npos) << run.out;
    const std::string after = store.dump();
    EXPECT_EQ(after.find("'GASLINE'"), std::string::npos) << after;
    EXPECT_NE(after.find("linetypes_demo: 'GAS2'|'Gas'|'3,0.50000,-0.20000,-0.25000,1,1,T,GAS,romans.shx,S=0.10000,0'"),
              std::string::npos) << after;
  }
}

// A drawing memorised into Demo (on SQLite and on PostgreSQL) whose layer is on a linetype the
// drawing does not hold (a hand-edited file, its linetype renamed): the layer is named in the
// report with the reason and not stored, where it was stored with no linetype and every drawing
// holding that layer was then faulty ("expecting " no linetype) and could not be fixed; the
// drawing's other layer is added.
TEST(StandardsDatabaseE2E, ALayerOnALinetypeTheDrawingLacksIsNamedAndNotMemorised) {
  const bool withPostgres = !nwtest::pgUnavailableReason();
  for (const bool postgres : {false, true}) {
    if (postgres && !withPostgres) continue;
    SCOPED_TRACE(postgres ? "on PostgreSQL" : "on SQLite");
    const Store store(postgres);
    const fs::path source = store.setup / "in/source.dxf";
    fs::create_directories(source.parent_path());
    ASSERT_EQ(store.setup.python("source.py",
                                 "import sys, ezdxf\ndoc = ezdxf.new('R2018')\n"
                                 "doc.linetypes.add('GONE', pattern=[0.5, 0.25, -0.25], description='Gone')\n"
                                 "doc.layers.add('PIPES', color=4, linetype='GONE')\ndoc.layers.add('KERB', color=3)\n"
                                 "doc.saveas(sys.argv[1])\n"
                                 "text = open(sys.argv[1]).read().replace('\\nGONE\\n', '\\nKEPT\\n', 1)\n"
                                 "open(sys.argv[1], 'w').write(text)\n",
                                 {source.string()}).err, "");
    const auto run = store.setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                      store.setup.loginAnswers("admin") + "window 4003\ncommand 4946\nfile \"" +
                                          source.string() +
                                          "\"\nmsgbox no \"Erase all\"\nwindow 4940\nshow\nclick IDOK\nwindow 4003\n"
                                          "click IDCANCEL\n");
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find(memoriseLine("PIPES", "Difference : its linetype is not in the drawing.")),
              std::string::npos)
        << run.out;
    const std::string after = store.dump();
    EXPECT_EQ(after.find("'PIPES'"), std::string::npos) << after;
    EXPECT_NE(after.find("layers_demo: 'KERB'"), std::string::npos) << after;
  }
}

}  // namespace
