// The Feature Table Manager's maintenance: the table facts, the buttons' visibility, create,
// modify (with and without a new name), delete, the local caches, the synchronisation report and
// the suggestions prompt, on a SQLite standards database.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "autocad/common/messagedialogs.h"
#include "autocad/conform/featuretablemodify.h"
#include "autocad/main/privileges.h"
#include "platform/ui/scripteddriver.h"
#include "platform/win/codepage.h"
#include "qvslib/src/base/timedate.h"
#include "qvslib/src/ftm/dictionarycache.h"
#include "qvslib/src/ftm/featuretabledb.h"
#include "qvslib/src/ftm/featuretabledbsql.h"
#include "qvslib/src/ftm/featuretabledbversion.h"
#include "tests/autocad/conform/conformfixture.h"
#include "tests/support/pgserver.h"

namespace {

using nw::conform::AcadFTMSelectTables;
using nw::conform::SelectTables;
using namespace nw::plugin;

// Each test drives the real manager dialog or calls the maintenance functions directly, then
// checks the outcome in the database and in the cache folder. The checks query the tables
// themselves, so they show what was stored and not merely what a control displays.
class TableMaintenance : public conformfixture::ConformSession {
 protected:
  // Runs before each test. The base class has to connect first, because the statements below
  // already need the database and dir_.
  void SetUp() override {
    ConformSession::SetUp();
    // The drop must succeed, so the base set-up has to leave a version table behind. With it gone,
    // the version text the create test reads can come only from something that ran after this
    // line.
    ASSERT_EQ(qzDBWin_processSQLW(L"DROP TABLE \"QVS_Version\""), 0);
    // The edit right and tableMaintenance below are both needed:
    // ButtonsFollowMaintenanceRightsAndLocks shows that the buttons these scripts click are hidden
    // when either is absent.
    GrantPrivileges(kPrivEditFeatureTable);
    GlobalCommands.state.userProfile.userName = L"tester";
    GlobalCommands.state.tableMaintenance = 1;
    cache_ = dir_ / "cache";
    // Touch opens files here with an ofstream, which creates files but no directories, so the
    // folder must exist first.
    std::filesystem::create_directories(cache_);
    ASSERT_TRUE(DictionaryCache().SetFolder(CString(cache_.wstring().c_str()), L"Standards"));
  }
  // The cache folder is process-wide state. It is cleared before the base class takes the session
  // down, so that no later test works on this test's directory.
  void TearDown() override {
    DictionaryCache().SetFolder(CString(), CString());
    ConformSession::TearDown();
  }

  // A feature table with a root row and a history row of the given feature count.
  void StoreTable(const CString& name, const CString& description, int features) {
    // ASSERT macros return from the function they stand in, which is why this helper returns void.
    ASSERT_EQ(CreateFeatureTable(name), 0);
    // The root row is the one with Id 0, and its Feature equals the table name. Unquoted column
    // names are enough on SQLite; ModifyOnDriver has to quote them for PostgreSQL.
    ASSERT_EQ(ftdb::Execute(L"INSERT INTO " + ftdb::FeatureTable(name) + L" (Feature, Description, Flags, Id, ParentId)"
                            L" VALUES (" + ftdb::Literal(name) + L", " + ftdb::Literal(description) + L", 24, 0, 0)"),
              0);
    // The date and version are fixed because tests compare them literally. The feature count
    // steers a later modify: a row with 0 features is rewritten in place, while a row with 5 is
    // kept and a new one is appended.
    ASSERT_EQ(InsertHistoryRow(name, L"Export", L"tester", L"Mon Jan 15 10:20:30 2024", L"1.4", features), 0);
  }
  // Returns the value as text, so counts are compared with strings such as "1". The query's own
  // result is not looked at; the comparison in the test has to reveal a failure.
  static CString Value(const std::wstring& sql) {
    CString value;
    ftdb::QueryFirstValue(sql, value);
    return value;
  }
  static bool Exists(const CString& table) { return ftdb::TableExists(table.str()); }
  std::filesystem::path CacheFile(const std::wstring& name) const { return cache_ / name; }
  // The content is irrelevant because the tests ask only whether the file exists. The temporary
  // stream closes at the end of the statement, so the file is complete before a dialog runs.
  void Touch(const std::wstring& name) const { std::ofstream(CacheFile(name)) << "x"; }

  // Opens the manager modally and answers it from the script, step by step in the given order. A
  // msgbox step names the button to press and, where a text follows, the wording the message must
  // show.
  INT_PTR RunManager(std::initializer_list<std::string> steps) {
    AcadFTMSelectTables dialog(&GlobalCommands.state, 0);
    dialog.selectTables.dataSourceName = L"Standards";
    nw::ui::ScriptedDriver driver(steps);
    // Declared after the driver it refers to, so it is destroyed first and the driver is never
    // left installed after its own end.
    nw::ui::ScopedUiDriver installed(driver);
    const INT_PTR result = dialog.DoModal();
    driver.finish();
    return result;
  }

  std::filesystem::path cache_;
};

// Each refused name closes the create window, so the script finds the manager again and has to
// click its way back in. The rename window behaves differently and stays open after a refusal.
TEST_F(TableMaintenance, CreateChecksTheNameAndWritesTableHistoryAndVersion) {
  // 33 characters is one more than the limit of 32. Further down, substr(1) drops one character
  // and gives the longest name that is still accepted, so both sides of the limit are tried.
  const std::string longName(33, 'N');
  RunManager({"window 4003",
              "click 3", "window 4046", "set 4130 \"a b\"", "click IDOK", "msgbox ok \"contains space\"",
              "window 4003", "click 3", "window 4046", "set 4130 \"O'Neil\"", "click IDOK",
              "msgbox ok \"contains apostrophe\"",
              "window 4003", "click 3", "window 4046", "set 4130 \"" + longName + "\"", "click IDOK",
              "msgbox ok \"greater than maximum size (32 characters)\"",
              "window 4003", "click 3", "window 4046", "set 4130 \"" + longName.substr(1) + "\"",
              "set 4131 \"Water ways\"", "click IDOK", "window 4003", "click IDCANCEL"});
  // The same 32 characters as a wide string, for looking up the table.
  const CString name(std::wstring(32, L'N').c_str());
  ASSERT_TRUE(Exists(L"Table_" + name));
  // The refusal must come before anything is written, so the 33 character name may not leave a
  // table behind.
  EXPECT_FALSE(Exists(CString(L"Table_") + std::wstring(33, L'N').c_str()));
  // SetUp dropped the version table, so this text shows that creating a table also brings the
  // version record back.
  EXPECT_EQ(GetInstalledVersionText(), L"8.30.07");
  EXPECT_EQ(Value(L"SELECT DESCRIPTION FROM " + ftdb::FeatureTable(name) + L" WHERE ID = 0"), L"Water ways");
  // The typed description is stored twice: in the root row, checked above, and as the Action of a
  // single history row.
  EXPECT_EQ(Value(L"SELECT COUNT(*) FROM " + ftdb::HistoryTable(name) + L" WHERE Action = 'Water ways'"), L"1");
}

// The dialog is opened modeless so that the test can change the selection and read the labels
// while the window exists.
TEST_F(TableMaintenance, FactsOfTheSelectedTable) {
  StoreTable(L"Canals", L"Canal network", 3);
  // This table gets neither a root row nor a history row, which exercises the fallback texts
  // below.
  ASSERT_EQ(CreateFeatureTable(L"Bare"), 0);
  AcadFTMSelectTables dialog(&GlobalCommands.state, 0);
  dialog.selectTables.dataSourceName = L"Standards";
  ASSERT_TRUE(dialog.CreateModeless());
  SelectTables& tables = dialog.selectTables;
  // Sets or clears the selected bit on every row, so exactly the named table ends up selected, or
  // nothing if no row has that name. It then calls ShowTableInfo directly and passes on its
  // result: 1 with a table to describe, 0 without.
  auto select = [&](const wchar_t* table) {
    for (int row = 0; row < tables.tableList.GetItemCount(); ++row)
      tables.tableList.SetItemState(row, tables.tableList.GetItemText(row, 0) == table ? LVIS_SELECTED : 0,
                                    LVIS_SELECTED);
    return tables.ShowTableInfo();
  };
  auto label = [&](int id) { return dialog.GetDlgItem(id)->windowText(); };
  EXPECT_EQ(select(L"Canals"), 1);
  EXPECT_EQ(label(SelectTables::kNameLabel), L"Canals");
  EXPECT_EQ(label(SelectTables::kDescriptionLabel), L"Canal network");
  EXPECT_EQ(label(SelectTables::kVersionLabel), L"1.4");
  EXPECT_EQ(label(SelectTables::kCreatedLabel), L"Mon Jan 15 10:20:30 2024");
  // The history row claims 3 features, yet the label must say 1. It counts the rows really stored,
  // here just the root row, and for Bare that gives 0.
  EXPECT_EQ(label(SelectTables::kEntriesLabel), L"1");
  // No history and no root row: empty dates and version, the table's name for both texts.
  EXPECT_EQ(select(L"Bare"), 1);
  EXPECT_EQ(label(SelectTables::kCreatedLabel), L"");
  EXPECT_EQ(label(SelectTables::kModifiedLabel), L"");
  EXPECT_EQ(label(SelectTables::kVersionLabel), L"");
  EXPECT_EQ(label(SelectTables::kDescriptionLabel), L"Bare");
  EXPECT_EQ(label(SelectTables::kEntriesLabel), L"0");
  // No row is called "none", so the loop deselects everything and the labels of the previous table
  // must be emptied.
  EXPECT_EQ(select(L"none"), 0);
  EXPECT_EQ(label(SelectTables::kNameLabel), L"");
  dialog.DestroyWindow();
}

// Each case sets the whole state anew and builds a new dialog, so no case depends on the one
// before it.
TEST_F(TableMaintenance, ButtonsFollowMaintenanceRightsAndLocks) {
  // shown applies to all four maintenance buttons alike. readOnlyEnabled is separate because the
  // read-only box follows maintenance alone: without any right the buttons are hidden, but the box
  // can still be used.
  struct Case {
    int maintenance;
    std::uint32_t privileges;
    int readOnly;
    bool shown;
    bool readOnlyEnabled;
  } cases[] = {
      {1, kPrivEditFeatureTable, 0, true, true},
      {0, kPrivEditFeatureTable, 0, false, false},
      {1, 0, 0, false, true},
      {1, kPrivEditFeatureTable, 1, false, true},
      {1, kPrivEditFeatureTable | kPrivLockFeatureTables, 0, false, true},
      {1, kPrivEditFeatureTable | kPrivLockFeatureTables | kPrivAllowOtherFeatureTables, 0, true, true},
  };
  for (const Case& c : cases) {
    // The state has to be in place before the dialog is created, since the controls are inspected
    // right after creation without any further refresh.
    GlobalCommands.state.tableMaintenance = c.maintenance;
    GlobalCommands.state.sessionReadOnly = c.readOnly;
    GrantPrivileges(c.privileges);
    // Roads is locked in every case, but this counts only for a user with the lock right. That
    // right alone hides the buttons in the fifth case; adding the right to other tables shows them
    // again in the sixth.
    Plugin().profile.lockedFeatureTables = L"Roads";
    AcadFTMSelectTables dialog(&GlobalCommands.state, 0);
    dialog.selectTables.dataSourceName = L"Standards";
    ASSERT_TRUE(dialog.CreateModeless());
    // The WS_VISIBLE style is the control's own flag. IsWindowVisible would also depend on whether
    // the parent window is shown.
    for (int id : {SelectTables::kCreate, SelectTables::kModify, SelectTables::kDelete, SelectTables::kDeleteCache})
      EXPECT_EQ((dialog.GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0, c.shown) << c.maintenance << c.privileges << id;
    EXPECT_EQ(dialog.GetDlgItem(SelectTables::kReadOnly)->IsWindowEnabled() != FALSE, c.readOnlyEnabled);
    dialog.DestroyWindow();
  }
}

// The stored history row has 0 features, so the modify overwrites it: the count stays 1 and its
// Action becomes the new text.
TEST_F(TableMaintenance, ModifyWithTheSameNameRewritesRootAndHistoryOnly) {
  StoreTable(L"Canals", L"Old", 0);
  Touch(L"Canals.DICT");
  RunManager({"window 4003", "select 4015 \"Canals\"", "click 4", "window 217", "set 4673 \"New text\"",
              "click IDOK", "msgbox ok \"Modifying finished.\"", "window 4003", "click IDCANCEL"});
  EXPECT_EQ(Value(L"SELECT DESCRIPTION FROM " + ftdb::FeatureTable(L"Canals") + L" WHERE ID = 0"), L"New text");
  EXPECT_EQ(Value(L"SELECT COUNT(*) FROM " + ftdb::HistoryTable(L"Canals")), L"1");
  EXPECT_EQ(Value(L"SELECT Action FROM " + ftdb::HistoryTable(L"Canals")), L"New text");
  // The table keeps its name, so its cached dictionary still belongs to it and stays. The rename
  // test expects the opposite.
  EXPECT_TRUE(std::filesystem::exists(CacheFile(L"Canals.DICT")));
}

// The history row has 5 features here, so it must survive, and the rename adds a second row
// instead of rewriting it.
TEST_F(TableMaintenance, RenameMovesEveryTableAndAppendsAHistoryRow) {
  StoreTable(L"Canals", L"Old", 5);
  // One column is enough, because the test only follows the table's name. It stands for the
  // companion tables that carry the feature table's name as a suffix and must move with it.
  ASSERT_EQ(ftdb::Execute(L"CREATE TABLE \"Layers_Canals\" (NAME VARCHAR(50))"), 0);
  Touch(L"Canals.DICT");
  // A blank inside is refused; a leading blank passes and every blank goes.
  RunManager({"window 4003", "select 4015 \"Canals\"", "click 4", "window 217", "set 4672 \"Wa ter\"", "click IDOK",
              "msgbox ok \"Name cannot contain blank characters!\"", "set 4672 \" Water ways\"",
              "set 4673 \"Renamed\"", "click IDOK", "msgbox ok \"Modifying finished.\"", "window 4003",
              "click IDCANCEL"});
  EXPECT_FALSE(Exists(L"Table_Canals"));
  EXPECT_FALSE(Exists(L"iTable_Canals"));
  EXPECT_FALSE(Exists(L"Layers_Canals"));
  // The typed " Water ways" has become "Waterways", so the blanks are removed before any table
  // name is built from it.
  EXPECT_TRUE(Exists(L"Layers_Waterways"));
  EXPECT_EQ(Value(L"SELECT FEATURE FROM " + ftdb::FeatureTable(L"Waterways") + L" WHERE ID = 0"), L"Waterways");
  // The original row with 5 features and the appended one make 2.
  EXPECT_EQ(Value(L"SELECT COUNT(*) FROM " + ftdb::HistoryTable(L"Waterways")), L"2");
  // The appended row takes over version 1.4 from the earlier history row, since the user types no
  // version.
  EXPECT_EQ(Value(L"SELECT Table_Version FROM " + ftdb::HistoryTable(L"Waterways") + L" WHERE Action = 'Renamed'"),
            L"1.4");
  // The file bears the old name, which no longer belongs to any table.
  EXPECT_FALSE(std::filesystem::exists(CacheFile(L"Canals.DICT")));
}

// Calls the function without the dialog, so the test sees its return value. The driver is still
// needed to answer the error message.
TEST_F(TableMaintenance, RenameOntoAnExistingTableStopsBeforeDroppingAnything) {
  StoreTable(L"Canals", L"Old", 0);
  StoreTable(L"Rivers2", L"Taken", 0);
  nw::ui::ScriptedDriver driver({"msgbox ok \"Modifying error\""});
  nw::ui::ScopedUiDriver installed(driver);
  EXPECT_FALSE(nw::conform::ModifyFeatureTable(L"Canals", L"Rivers2", L"x", L"tester"));
  driver.finish();
  // The source must still be there and the target must keep its own text. Had the change gone
  // through, the description of Rivers2 would read "x".
  EXPECT_TRUE(Exists(L"Table_Canals"));
  EXPECT_EQ(Value(L"SELECT DESCRIPTION FROM " + ftdb::FeatureTable(L"Rivers2") + L" WHERE ID = 0"), L"Taken");
}

// The first click is answered with no, and the second click works without selecting again, so
// declining must leave both the table and the selection as they were.
TEST_F(TableMaintenance, DeleteDropsTheTableAndItsDictionary) {
  StoreTable(L"Canals", L"Old", 0);
  Touch(L"Canals.DICT");
  RunManager({"window 4003", "select 4015 \"Canals\"", "click 5", "msgbox no \"Delete Feature Table 'Canals' ?\"",
              "click 5", "msgbox yes", "click IDCANCEL"});
  EXPECT_FALSE(Exists(L"Table_Canals"));
  EXPECT_FALSE(Exists(L"iTable_Canals"));
  EXPECT_FALSE(std::filesystem::exists(CacheFile(L"Canals.DICT")));
}

// Six files belong to one table: the dictionary and five style or layer files with the table name
// as suffix.
TEST_F(TableMaintenance, DeleteCacheRemovesTheTablesFiles) {
  StoreTable(L"Canals", L"Old", 0);
  const std::vector<std::wstring> files = {L"Canals.DICT",       L"Txtstyles_Canals.xml", L"Dimstyles_Canals.xml",
                                           L"Layers_Canals.xml", L"Linetypes_Canals.xml", L"Mleaderstyles_Canals.xml"};
  for (const std::wstring& file : files) Touch(file);
  // Shares its prefix with one of the deleted files but names another table, so it shows that
  // files are picked by table name.
  Touch(L"Layers_Rivers.xml");
  RunManager({"window 4003", "select 4015 \"Canals\"", "click 6", "msgbox yes \"Delete Cache for 'Canals' ?\"",
              "msgbox ok \"Finished\"", "click IDCANCEL"});
  for (const std::wstring& file : files) EXPECT_FALSE(std::filesystem::exists(CacheFile(file))) << file;
  EXPECT_TRUE(std::filesystem::exists(CacheFile(L"Layers_Rivers.xml")));

  // Without a folder the deletion cannot work, and the manager must report an error instead of
  // "Finished". TearDown clears the folder again, which changes nothing.
  DictionaryCache().SetFolder(CString(), CString());
  RunManager({"window 4003", "select 4015 \"Canals\"", "click 6", "msgbox yes", "msgbox ok \"Error deleting Cache\"",
              "click IDCANCEL"});
}

// Canals has just its Export row from StoreTable, which is no synchronisation. Locks receives two
// rows, one for a file that exists and one for a file that does not.
TEST_F(TableMaintenance, SyncReportListsFilesOrSaysThereAreNone) {
  StoreTable(L"Canals", L"Old", 0);
  StoreTable(L"Locks", L"Old", 0);
  const std::filesystem::path border = dir_ / "border.dxf";
  // The file must exist so that the report can show its time.
  std::ofstream(border) << "0\nEOF\n";
  const CString present(border.wstring().c_str());
  // The stored action reads "Synchronize with", then the file, then ", template,(1)". The report
  // below lists the bare path, so the text after the file name has to be cut off.
  for (const CString& file : {present, CString(L"/nowhere/gone.dxf")})
    ASSERT_EQ(InsertHistoryRow(L"Locks", (L"Synchronize with " + file + L", template,(1)").GetString(), L"tester",
                               L"Mon Jan 15 10:20:30 2024", L"1.4", 0),
              0);
  std::vector<std::unique_ptr<RichTextRun>> runs;
  const CString report = nw::conform::BuildSyncReport({L"Canals", L"Locks"}, runs);
  // The complete block of the first table, including the blank line that separates it from the
  // next. Its length also serves to compute the start of the second heading.
  const CString canals =
      L"Feature table Canals is synchronized with following files :\r\n\tno synchronization.\r\n\r\n";
  EXPECT_EQ(report.Left(canals.GetLength()), canals);
  // The expected time comes from the same function the report uses, so the check does not depend
  // on when the file was written.
  EXPECT_NE(report.Find(L"\t" + present + L" (" + GetFileTimeText(present) + L")\r\n"), -1) << report.GetString();
  EXPECT_NE(report.Find(L"\t/nowhere/gone.dxf (not accessible)\r\n"), -1) << report.GetString();
  ASSERT_EQ(runs.size(), 2u);
  // The second heading starts after the first block, each CR LF counted once.
  EXPECT_EQ(runs[1]->start, canals.GetLength() - 3);
}

// The script holds a single file dialog answer for two commands. The first command uses it up; the
// second, sent with nothing selected, must not ask for a file at all.
TEST_F(TableMaintenance, MemorizeCommandAsksForDrawingsOnlyWithASelection) {
  AcadFTMSelectTables dialog(&GlobalCommands.state, 0);
  dialog.selectTables.dataSourceName = L"Standards";
  ASSERT_TRUE(dialog.CreateModeless());
  nw::ui::ScriptedDriver driver({"file cancel"});
  nw::ui::ScopedUiDriver installed(driver);
  // The test has selected nothing itself: it relies on the manager having chosen a table while it
  // filled the list.
  dialog.SendMessage(WM_COMMAND, SelectTables::kMemorizeCommand);
  for (int row = 0; row < dialog.selectTables.tableList.GetItemCount(); ++row)
    dialog.selectTables.tableList.SetItemState(row, 0, LVIS_SELECTED);
  dialog.SendMessage(WM_COMMAND, SelectTables::kMemorizeCommand);
  driver.finish();
  dialog.DestroyWindow();
}

// The question comes before the manager's own window, and answering yes leads to the review first.
// Closing the review then continues to the manager.
TEST_F(TableMaintenance, AdministratorsAreOfferedTheSuggestionsReview) {
  ASSERT_EQ(CreateFeatureTable(L"Suggested_Features"), 0);
  ASSERT_EQ(ftdb::Execute(L"INSERT INTO " + ftdb::FeatureTable(L"Suggested_Features") +
                          L" (Feature, Description, Flags, Type, Id, ParentId)"
                          L" VALUES ('Kerb', 'low kerb', 2, 1, 5, 4)"),
            0);
  // The call replaces the rights instead of adding to them, so the second call below takes the
  // administrator right away again.
  GrantPrivileges(kPrivEditFeatureTable | kPrivAdministrator);
  RunManager({"msgbox yes \"suggested new features\"", "window 4931", "click IDCANCEL", "window 4003",
              "click IDCANCEL"});
  // Without the right nobody asks.
  GrantPrivileges(kPrivEditFeatureTable);
  RunManager({"window 4003", "click IDCANCEL"});
}

// The database change of Modify on both real drivers: both rename the tables in place, and
// PostgreSQL keeps the case of every quoted name.
class ModifyOnDriver : public ::testing::TestWithParam<std::string> {
 protected:
  // A skip here leaves the test body out, but TearDown still runs.
  void SetUp() override {
    std::wstring connect;
    if (GetParam() == "sqlite") {
      connect = L"DRIVER=SQLite3;Database=" + (dir_.path() / "std.db").wstring();
    } else {
      // Where no PostgreSQL server can be used, the test is skipped with the reason and does not
      // fail.
      if (auto reason = nwtest::pgUnavailableReason()) GTEST_SKIP() << *reason;
      // The database object is stored in a member so that it outlives SetUp and lasts for the
      // whole test.
      connect = nw::fromAnsi(postgres_.emplace().odbcConnectString());
    }
    ASSERT_EQ(qzDBWin_attachDatabaseW(connect.c_str()), 0);
  }
  // A skipped set-up never connects, hence the question first. Disconnecting here comes before the
  // members are destroyed, so the connection is closed before its database goes.
  void TearDown() override {
    if (qzDBWin_isConnected()) qzDBWin_disconnectDatabase();
  }
  static CString Value(const std::wstring& sql) {
    CString value;
    ftdb::QueryFirstValue(sql, value);
    return value;
  }
  nwtest::TempDir dir_;
  // Filled only for the PostgreSQL parameter; the SQLite run needs no server.
  std::optional<nwtest::PostgresDatabase> postgres_;
};

// The umlaut and the mixed case make the test sensitive to character conversion and to the folding
// of names. The two modifications build on each other, so their order matters.
TEST_P(ModifyOnDriver, RenameAndRedescribe) {
  const CString old = L"Kanäle", renamed = L"Wasserwege";
  ASSERT_EQ(CreateFeatureTable(old), 0);
  // PostgreSQL folds unquoted names to lower case, so Feature would be looked up as feature. Every
  // identifier therefore goes through Quoted.
  ASSERT_EQ(ftdb::Execute(L"INSERT INTO " + ftdb::FeatureTable(old) + L" (" + ftdb::Quoted(L"Feature") + L", " +
                          ftdb::Quoted(L"Flags") + L", " + ftdb::Quoted(L"Id") + L", " + ftdb::Quoted(L"ParentId") +
                          L") VALUES ('Kanäle', 24, 0, 0)"),
            0);
  // With 4 features this row may not be rewritten, so the first modification has to append a row
  // with 0 features.
  ASSERT_EQ(InsertHistoryRow(old, L"Export", L"tester", L"Mon Jan 15 10:20:30 2024", L"2.7", 4), 0);
  ASSERT_EQ(ftdb::Execute(L"CREATE TABLE " + ftdb::Quoted(L"Layers_Kanäle") + L" (" + ftdb::Quoted(L"NAME") +
                          L" VARCHAR(50))"),
            0);

  // The same name: the root row and the history change, no table moves.
  ASSERT_TRUE(nw::conform::ModifyFeatureTable(old, old, L"Netz der 'Kanäle'", L"tester"));
  const std::wstring rootDescription = L"SELECT " + ftdb::Quoted(L"Description") + L" FROM ";
  const std::wstring rootRow = L" WHERE " + ftdb::Quoted(L"Id") + L" = 0";
  // The apostrophes must come back as typed, which requires the text to be escaped in the
  // statement.
  EXPECT_EQ(Value(rootDescription + ftdb::FeatureTable(old) + rootRow), L"Netz der 'Kanäle'");
  // The exported row and the appended one. The rename below adds no third row, because it finds
  // the row with 0 features and updates it.
  EXPECT_EQ(Value(L"SELECT COUNT(*) FROM " + ftdb::HistoryTable(old)), L"2");

  // A new name: every table follows; the featureless row appended above takes the text.
  ASSERT_TRUE(nw::conform::ModifyFeatureTable(old, renamed, L"Wege", L"tester"));
  EXPECT_FALSE(ftdb::TableExists(L"Table_Kanäle"));
  EXPECT_FALSE(ftdb::TableExists(L"iTable_Kanäle"));
  EXPECT_FALSE(ftdb::TableExists(L"Layers_Kanäle"));
  EXPECT_TRUE(ftdb::TableExists(L"Layers_Wasserwege"));
  EXPECT_EQ(Value(L"SELECT " + ftdb::Quoted(L"Feature") + L" FROM " + ftdb::FeatureTable(renamed) + rootRow), renamed);
  EXPECT_EQ(Value(L"SELECT " + ftdb::Quoted(L"Action") + L" FROM " + ftdb::HistoryTable(renamed) + L" WHERE " +
                  ftdb::Quoted(L"Num_Features") + L" = 0"),
            L"Wege");
  // Version 2.7 was entered once, with the exported row. It must have been copied to the appended
  // row and still be there after the rename.
  EXPECT_EQ(Value(L"SELECT " + ftdb::Quoted(L"Table_Version") + L" FROM " + ftdb::HistoryTable(renamed) + L" WHERE " +
                  ftdb::Quoted(L"Num_Features") + L" = 0"),
            L"2.7");
}

// The parameter itself becomes the suffix of the test name, which works because both values
// consist of letters only.
INSTANTIATE_TEST_SUITE_P(Drivers, ModifyOnDriver, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
