// The layer, linetype and text style stores against real ODBC drivers (SQLite and PostgreSQL):
// tables, versions, caches, round trips, and a cache that outlives an offline database.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "kelnorlib/qzdbwin.h"
#include "platform/mfc/afxdb.h"
#include "platform/win/codepage.h"
#include "qvslib/src/ftm/dimstyletabledb.h"
#include "qvslib/src/ftm/layertabledb.h"
#include "qvslib/src/ftm/linetypetabledb.h"
#include "qvslib/src/ftm/mleaderstyletabledb.h"
#include "qvslib/src/ftm/textstyletabledb.h"
#include "tests/support/pgserver.h"
#include "tests/support/testenv.h"

namespace {

// Each test runs once per driver named at the end of the file. The database connection and the
// cache folder are set through free functions and shared by all stores in the process, so the
// fixture sets both up before a store is opened and undoes both afterwards.
class StyleStores : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "sqlite") {
      // The database file lies in the test's own temporary folder, so every test starts with an
      // empty database.
      connect_ = L"DRIVER=SQLite3;Database=" + (dir_.path() / "standards.db").wstring();
    } else {
      // Skipping returns from SetUp before anything is connected. TearDown still runs, which is
      // why it asks whether there is a connection first.
      if (auto reason = nwtest::pgUnavailableReason()) GTEST_SKIP() << *reason;
      // The database object stays in the member because it must live as long as the connection
      // made from its string.
      connect_ = nw::fromAnsi(postgres_.emplace().odbcConnectString());
    }
    SetObjectCacheFolder(CString((dir_.path() / "cache").wstring()));
    std::filesystem::create_directories(dir_.path() / "cache");
    connect();
    // The history table of the feature table Roads, from which the stores take the standard's
    // version. addHistory inserts without naming columns, so its values must follow this order.
    ASSERT_EQ(qzDBWin_processSQLW(L"CREATE TABLE \"iTable_Roads\" (\"Report_Number\" INT, \"User_Name\" VARCHAR(50), "
                                  L"\"Action_Date\" VARCHAR(50), \"Action\" VARCHAR(255), \"Num_Features\" INT, "
                                  L"\"Table_Version\" VARCHAR(50), \"Table_Info\" VARCHAR(255))"),
              0);
    // The first row makes the version 1; without it the version checks below would have nothing to
    // read.
    addHistory(1);
  }
  // This runs before the members are destroyed, so the connection is closed before the temporary
  // folder and the PostgreSQL database go away.
  void TearDown() override {
    if (qzDBWin_isConnected()) qzDBWin_disconnectDatabase();
    SetObjectCacheFolder(CString());
  }
  // Also used by the tests that disconnect on purpose and come back to the same database.
  void connect() { ASSERT_EQ(qzDBWin_attachDatabaseW(connect_.c_str()), 0); }
  // Adds a newer state of the standard: report number 2 is stored together with the table version
  // '1.2'. version() and cacheVersion() are compared with the first number, tableVersion() with
  // the second.
  static void addHistory(int reportNumber) {
    const std::wstring sql = L"INSERT INTO \"iTable_Roads\" VALUES (" + std::to_wstring(reportNumber) +
                             L", 'ann', 'today', 'Edit', 3, '1." + std::to_wstring(reportNumber) + L"', '')";
    ASSERT_EQ(qzDBWin_processSQLW(sql.c_str()), 0);
  }
  // A layer whose values are easily damaged on the way: an apostrophe, a comma and double quotes
  // in the description, negative numbers and a real with eight decimals. Only the name varies, so
  // two of them collide just when their names do.
  static LayerRecord layer(const wchar_t* name) {
    LayerRecord record;
    record.Layer = name;
    record.LayerNumber = 7;
    record.Description = L"Kerb's edge, \"new\"";
    record.Flags = 11;
    record.Color = 3;
    record.Lineweight = -3;
    record.Linetype = L"DASHED";
    record.Override_Color = 5;
    record.Override_Linetype = L"HIDDEN";
    record.Custom_Linetype_Scale = 0.12345678;
    record.Override_Custom_Linetype_End = -2.5;
    return record;
  }
  static AcadTextStyleInfo style(const wchar_t* name) {
    AcadTextStyleInfo record;
    record.NAME = name;
    record.FONTFILE = L"romans.shx";
    record.TYPEFACENAME = L"O'Neil Sans";
    record.BOLD = true;
    record.ISBACKWARDS = true;
    record.CHARSET = 2;
    record.PITCHANDFAMILY = 34;
    // This is 47.3 as a single-precision number, written out as a double. At six decimals it reads
    // 47.299999, which the round trip test expects.
    record.OBLIQUEANGLE = 47.29999923706055;
    record.TEXTHEIGHT = 2.5;
    record.XSCALE = 0.8;
    return record;
  }

  // Sets most properties to values other than zero and leaves ENABLEDOGLEG alone, so that a test
  // can also see a false flag come back as false.
  static MLeaderStyleRecord mleader(const wchar_t* name) {
    MLeaderStyleRecord record;
    record.NAME = name;
    record.DESCRIPTION = L"Kerb's callout";
    record.BITFLAGS = 6;
    record.LEADERLINETYPE = 2;
    record.LEADERLINECOLOR = 256;
    record.LEADERLINETYPEID = L"O'Dash";
    record.LEADERLINEWEIGHT = -2;
    record.ENABLELANDING = true;
    record.LANDINGGAP = 0.1234567;
    record.DOGLEGLENGTH = 0.36;
    record.ARROWSYMBOLID = L"_Dot";
    record.TEXTSTYLEID = L"Notes";
    record.TOPTEXTATTACHMENTTYPE = 9;
    record.TEXTHEIGHT = 2.5;
    record.BLOCKID = L".";
    record.BREAKSIZE = 0.125;
    // 1/48 has no finite decimal or binary form, so cutting digits while storing would change it.
    record.SCALE = 1.0 / 48;
    record.OVERWRITEPROPCHANGED = true;
    record.ANNOTATIVE = true;
    record.TEXTATTACHMENTDIRECTION = 1;
    return record;
  }

  nwtest::TempDir dir_;
  // Filled only for the PostgreSQL runs. It is declared after dir_ and is therefore destroyed
  // before it.
  std::optional<nwtest::PostgresDatabase> postgres_;
  std::wstring connect_;
};

TEST_P(StyleStores, BadNamesLeaveTheStoresUnbound) {
  // An empty name, names with a double quote, an apostrophe or a space, and one of 34 characters
  // are all refused. Refusal shows as 0x8000, false or a null pointer, depending on the call.
  for (const wchar_t* name : {L"", L"Roads\"; DROP TABLE \"iTable_Roads", L"Road's", L"two words",
                              L"A123456789012345678901234567890123"}) {
    LayerTableDb layers;
    EXPECT_EQ(layers.Open(name), 0x8000) << name;
    // A store whose opening failed must refuse the writing calls too, since it has no table to
    // write to.
    EXPECT_EQ(layers.InsertRecord(layer(L"A")), 0x8000);
    EXPECT_EQ(LayerTableDb::Factory(name, L"ann"), nullptr);
    LinetypeTableDb linetypes;
    EXPECT_EQ(linetypes.Open(name), 0x8000);
    TextStyleTableDbImpl styles;
    EXPECT_FALSE(styles.Open(name));
    EXPECT_FALSE(styles.SaveAll({style(L"A")}, true));
    CMLeaderStyleTableDbImpl mleaders;
    EXPECT_FALSE(mleaders.Open(name));
    // Even an empty list fails on an unbound store, whereas a store that is open accepts one.
    EXPECT_FALSE(mleaders.SaveAll({}, true));
  }
  // The history table must have survived all the names, including the one that spells out a DROP
  // statement for it.
  EXPECT_EQ(qzDBWin_findTableW(L"iTable_Roads"), 1);
}

TEST_P(StyleStores, OpenCreatesEachKindOnceWithItsUniqueIndex) {
  LayerTableDb layers;
  ASSERT_EQ(layers.Open(L"Roads"), 0);
  EXPECT_EQ(layers.version(), L"1");
  ASSERT_EQ(layers.InsertRecord(layer(L"Kerb")), 0);
  LinetypeTableDb linetypes;
  ASSERT_EQ(linetypes.Open(L"Roads"), 0);
  ASSERT_EQ(linetypes.InsertRecord(L"DASHED", L"Dashed __ __", L"2,0.50000,-0.25000,0"), 0);
  TextStyleTableDbImpl styles;
  ASSERT_TRUE(styles.Open(L"Roads"));
  EXPECT_EQ(styles.tableVersion(), L"1.1");
  ASSERT_TRUE(styles.SaveAll({style(L"Notes")}, false));
  // A second opening finds the tables and keeps their rows; every name is unique per kind.
  LayerTableDb again;
  ASSERT_EQ(again.Open(L"Roads"), 0);
  // The refusal proves two things: the second store uses the table that holds the first store's
  // row, and the name is unique in it.
  EXPECT_NE(again.InsertRecord(layer(L"Kerb")), 0);
  EXPECT_NE(linetypes.InsertRecord(L"DASHED", L"", L"0,0"), 0);
  // With false as the last argument the existing table is kept, so the name saved above is still
  // there and collides.
  EXPECT_FALSE(styles.SaveAll({style(L"Notes")}, false));
  // The cache is refreshed so that the following Find answers from the table's present rows.
  again.RefreshCache();
  LayerRecord found;
  EXPECT_TRUE(again.Find(L"Kerb", found));
}

// Within a read-once scope every kind's store takes the version first read for the feature
// table, even after a newer history row; outside one, and in the next scope, it is read anew.
TEST_P(StyleStores, VersionsAreReadOncePerScope) {
  {
    // The object's lifetime is the scope: the version is remembered until the closing brace
    // destroys it.
    const StandardVersionsReadOnce versions;
    LayerTableDb layers;
    ASSERT_EQ(layers.Open(L"Roads"), 0);
    EXPECT_EQ(layers.version(), L"1");
    // The newer row arrives while the scope is open, so a store that read the history again would
    // report 2.
    addHistory(2);
    {
      // A nested scope joins the outer one: the text styles still get version 1 and table version
      // 1.1, although 1.2 has been added.
      const StandardVersionsReadOnce inner;
      TextStyleTableDbImpl styles;
      ASSERT_TRUE(styles.Open(L"Roads"));
      EXPECT_EQ(styles.cacheVersion(), L"1");
      EXPECT_EQ(styles.tableVersion(), L"1.1");
    }
    LinetypeTableDb linetypes;
    ASSERT_EQ(linetypes.Open(L"Roads"), 0);
    EXPECT_EQ(linetypes.version(), L"1") << "the inner scope's end keeps the outer one's versions";
  }
  LayerTableDb layers;
  // With the scope gone, the same feature table gives the newer version 2.
  ASSERT_EQ(layers.Open(L"Roads"), 0);
  EXPECT_EQ(layers.version(), L"2");
  // The new scope takes nothing over from the one before. Its first opening reads the history, now
  // at 3, even though this store object was already open at 2.
  const StandardVersionsReadOnce versions;
  addHistory(3);
  ASSERT_EQ(layers.Open(L"Roads"), 0);
  EXPECT_EQ(layers.version(), L"3");
}

// Within a read-once scope a reading is made once per standards table and version, whichever
// store of the table asks; another kind's table is read apart; outside a scope every ask reads,
// and the next scope reads the standard as it then stands.
TEST_P(StyleStores, ReadingsAreMadeOncePerScopeTableAndVersion) {
  // The counter's value is also the reading's result, so the number returned tells which reading
  // answered: a repeated number means the remembered one was used.
  int reads = 0;
  const auto read = [&reads] { return ++reads; };
  LayerTableDb layers;
  {
    const StandardVersionsReadOnce versions;
    ASSERT_EQ(layers.Open(L"Roads"), 0);
    EXPECT_EQ(*ReadOnceInScope<int>(layers.standardTable(), read), 1);
    LayerTableDb again;
    ASSERT_EQ(again.Open(L"Roads"), 0);
    EXPECT_EQ(*ReadOnceInScope<int>(again.standardTable(), read), 1) << "another store of the same table";
    // The linetypes share the feature table and the version with the layers, yet are read
    // separately because their standards table is another one.
    LinetypeTableDb linetypes;
    ASSERT_EQ(linetypes.Open(L"Roads"), 0);
    EXPECT_EQ(*ReadOnceInScope<int>(linetypes.standardTable(), read), 2) << "another kind's table";
  }
  // No scope is open here, so two asks in a row give 3 and 4.
  EXPECT_EQ(*ReadOnceInScope<int>(layers.standardTable(), read), 3) << "outside a scope";
  EXPECT_EQ(*ReadOnceInScope<int>(layers.standardTable(), read), 4);
  addHistory(2);
  const StandardVersionsReadOnce versions;
  ASSERT_EQ(layers.Open(L"Roads"), 0);
  EXPECT_EQ(layers.version(), L"2");
  // The first ask in the new scope reads once more and gives 5, and the second gets the same 5.
  EXPECT_EQ(*ReadOnceInScope<int>(layers.standardTable(), read), 5);
  EXPECT_EQ(*ReadOnceInScope<int>(layers.standardTable(), read), 5);
}

// A table that answered is not probed again on that connection: a drop the library does not see
// (another connection's) goes unnoticed until a reconnect, while the library's own schema
// statements make the next opening probe again; the stores' own creating of another table
// keeps what is known.
TEST_P(StyleStores, TablesAreProbedOncePerConnectionAndSchema) {
  // Drops the table over a separate connection, so the library's own connection sees no schema
  // statement pass. An assertion inside the lambda leaves only the lambda.
  auto dropElsewhere = [this] {
    CDatabase other;
    ASSERT_TRUE(other.OpenEx(connect_, CDatabase::noOdbcDialog));
    other.ExecuteSQL(L"DROP TABLE \"Layers_Roads\"");
    other.Close();
  };
  LayerTableDb layers;
  ASSERT_EQ(layers.Open(L"Roads"), 0);
  // Opening the linetypes creates their table after the layers' table was found. If that creation
  // discarded what was known, the next opening of the layers would probe, create the table again,
  // and the insert expected to fail would succeed.
  LinetypeTableDb linetypes;
  ASSERT_EQ(linetypes.Open(L"Roads"), 0);
  dropElsewhere();
  // The opening succeeds although the table is gone, because the earlier answer is trusted; only
  // the insert reveals it.
  ASSERT_EQ(layers.Open(L"Roads"), 0);
  EXPECT_NE(layers.InsertRecord(layer(L"Kerb")), 0) << "probed again on the same connection";

  qzDBWin_disconnectDatabase();
  connect();
  ASSERT_EQ(layers.Open(L"Roads"), 0);
  EXPECT_EQ(layers.InsertRecord(layer(L"Kerb")), 0) << "a reconnect probes again and creates the table";

  // The same drop sent through the library is noticed, and the opening that follows creates the
  // table once more without a reconnect.
  ASSERT_EQ(qzDBWin_processSQLW(L"DROP TABLE \"Layers_Roads\""), 0);
  ASSERT_EQ(layers.Open(L"Roads"), 0);
  EXPECT_EQ(layers.InsertRecord(layer(L"Kerb")), 0) << "the library's own drop makes the next opening probe";
  // Reading and writing rows leaves what was learnt of the schema.
  const std::uint32_t serial = qzDBWin_getSchemaSerial();
  addHistory(2);
  // The leading spaces and the small letters matter: the statement must still be recognised as one
  // that touches rows only, leaving the serial unchanged.
  ASSERT_EQ(qzDBWin_processSQLW(L"  delete FROM \"iTable_Roads\" WHERE \"Report_Number\" = 2"), 0);
  EXPECT_EQ(qzDBWin_getSchemaSerial(), serial);
}

TEST_P(StyleStores, LayersRoundTripThroughDatabaseAndCache) {
  LayerTableDb store;
  ASSERT_EQ(store.Open(L"Roads"), 0);
  LayerRecord found;
  // This miss comes before the inserts, so the store already has a cache of the empty table when
  // the rows arrive.
  EXPECT_FALSE(store.Find(L"Kerb", found));
  ASSERT_EQ(store.InsertRecord(layer(L"Kerb")), 0);
  ASSERT_EQ(store.InsertRecord(layer(L"Verge")), 0);
  // The inserts leave the history as it was, yet the reopened cache holds the new rows.
  ASSERT_TRUE(store.Find(L"Kerb", found));
  // Reals come back with every digit they were stored with.
  const LayerRecord expected = layer(L"Kerb");
  EXPECT_TRUE(found.IsEqual(expected));
  // Layer names are found by exact case, in line with the layer comparison.
  EXPECT_FALSE(store.Find(L"KERB", found));
  std::vector<CString> listed;
  auto iterator = layerTableDbIterator::Create(store);
  for (iterator->Start(); !iterator->IsDone(); iterator->Next()) {
    LayerRecord record;
    iterator->GetRecord(record);
    // The description is compared with its apostrophe and quotes, which have to survive both the
    // SQL statement and the cache file.
    EXPECT_EQ(record.Description, expected.Description);
    listed.push_back(record.Layer);
  }
  EXPECT_EQ(listed, (std::vector<CString>{L"Kerb", L"Verge"}));
}

TEST_P(StyleStores, LinetypesRoundTripAndMissesLeaveTheOutputs) {
  LinetypeTableDb store;
  ASSERT_EQ(store.Open(L"Roads"), 0);
  // The order is neither alphabetical nor by case, so the listing at the end shows that the
  // iterator keeps the order of insertion.
  const wchar_t* names[] = {L"DASHED", L"GAS", L"Center"};
  for (const wchar_t* name : names) ASSERT_EQ(store.InsertRecord(name, L"Kerb's line", L"2,0.50000,-0.25000,0"), 0);
  EXPECT_NE(store.InsertRecord(L"GAS", L"again", L"0,0"), 0);
  store.RefreshCache();
  // The name is both input and key here, while the other two are outputs. The lookup of "gas"
  // misses because of its case and must leave the placeholder texts in place.
  CString name = L"gas", description = L"d", definition = L"x";
  EXPECT_FALSE(store.Find(name, description, definition));
  EXPECT_EQ(description, L"d");
  EXPECT_EQ(definition, L"x");
  name = L"GAS";
  ASSERT_TRUE(store.Find(name, description, definition));
  EXPECT_EQ(description, L"Kerb's line");
  EXPECT_EQ(definition, L"2,0.50000,-0.25000,0");
  std::vector<CString> listed;
  auto iterator = linetypeTableDbIterator::Create(store);
  for (iterator->Start(); !iterator->IsDone(); iterator->Next()) {
    iterator->GetRecord(name, description, definition);
    listed.push_back(name);
  }
  EXPECT_EQ(listed, (std::vector<CString>{names[0], names[1], names[2]}));
}

TEST_P(StyleStores, TextStylesSaveLoadAndRecreate) {
  TextStyleTableDbImpl store;
  ASSERT_TRUE(store.Open(L"Roads"));
  // Both names are accepted, so the unique index tells NOTES from Notes. The last argument, true,
  // has the table created anew.
  ASSERT_TRUE(store.SaveAll({style(L"Notes"), style(L"NOTES")}, true));
  // The second Titles stops the saving. The first one stays and Labels is not reached, which makes
  // three rows with the two saved before.
  EXPECT_FALSE(store.SaveAll({style(L"Titles"), style(L"Titles"), style(L"Labels")}, false));
  store.RefreshCache();
  std::map<CString, AcadTextStyleInfo> all;
  ASSERT_TRUE(store.LoadAll(all));
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all.count(L"Labels"), 0u);
  // The map's operator[] would insert an empty record for a missing name, so the size is checked
  // before it is used.
  const AcadTextStyleInfo& notes = all[L"Notes"];
  EXPECT_TRUE(notes.IsEqual(style(L"Notes")));
  EXPECT_EQ(notes.ToStrings()[12], L"47.299999");
  EXPECT_EQ(notes.ToStrings()[13], L"2.500000");
  EXPECT_TRUE(notes.BOLD);
  EXPECT_FALSE(notes.ISVERTICAL);
  EXPECT_EQ(notes.TYPEFACENAME, L"O'Neil Sans");
  // Recreating drops the three earlier rows, and one is left.
  ASSERT_TRUE(store.SaveAll({style(L"Only")}, true));
  store.RefreshCache();
  all.clear();
  store.LoadAll(all);
  EXPECT_EQ(all.size(), 1u);
}

TEST_P(StyleStores, OfflineRunsKeepTheLastGoodCache) {
  {
    LayerTableDb layers;
    ASSERT_EQ(layers.Open(L"Roads"), 0);
    ASSERT_EQ(layers.InsertRecord(layer(L"Kerb")), 0);
    // The refresh writes the cache file while the database is still reachable; the offline part
    // below has nothing else to answer from.
    layers.RefreshCache();
    LinetypeTableDb linetypes;
    ASSERT_EQ(linetypes.Open(L"Roads"), 0);
    ASSERT_EQ(linetypes.InsertRecord(L"GAS", L"", L"0,0"), 0);
    linetypes.RefreshCache();
    TextStyleTableDbImpl styles;
    ASSERT_TRUE(styles.Open(L"Roads"));
    ASSERT_TRUE(styles.SaveAll({style(L"Notes")}, false));
    styles.RefreshCache();
    CMLeaderStyleTableDbImpl mleaders;
    ASSERT_TRUE(mleaders.Open(L"Roads"));
    ASSERT_TRUE(mleaders.SaveAll({mleader(L"Callout")}, false));
    mleaders.RefreshCache();
  }
  // The standard changes, then the database goes away: the old caches still answer.
  addHistory(2);
  qzDBWin_disconnectDatabase();
  // The second pass shows that an offline opening does not spoil or discard the cache the next one
  // needs.
  for (int pass = 0; pass < 2; ++pass) {
    LayerTableDb layers;
    // Opening without a connection still reports success when a cache is there.
    ASSERT_EQ(layers.Open(L"Roads"), 0);
    LayerRecord found;
    EXPECT_TRUE(layers.Find(L"Kerb", found));
    LinetypeTableDb linetypes;
    ASSERT_EQ(linetypes.Open(L"Roads"), 0);
    CString name = L"GAS", description, definition;
    EXPECT_TRUE(linetypes.Find(name, description, definition));
    TextStyleTableDbImpl styles;
    ASSERT_TRUE(styles.Open(L"Roads"));
    AcadTextStyleInfo notes;
    EXPECT_TRUE(styles.Find(L"Notes", notes));
    CMLeaderStyleTableDbImpl mleaders;
    ASSERT_TRUE(mleaders.Open(L"Roads"));
    MLeaderStyleRecord callout;
    EXPECT_TRUE(mleaders.Find(L"Callout", callout));
  }
  // Back online, the store takes up version 2, which the offline openings could not see, and finds
  // the row.
  connect();
  LayerTableDb layers;
  ASSERT_EQ(layers.Open(L"Roads"), 0);
  EXPECT_EQ(layers.version(), L"2");
  LayerRecord found;
  EXPECT_TRUE(layers.Find(L"Kerb", found));
}

TEST_P(StyleStores, DimensionStylesKeepEveryDigitAndFindTheirVariants) {
  CDimStyleTableDbImpl store;
  ASSERT_TRUE(store.Open(L"Roads"));
  std::vector<DimStyleRecord> saved;
  // A variant is the base name followed by $ and a suffix. Other$0 has the same suffix under
  // another base and must stay out of the variants of Standard.
  for (const wchar_t* name : {L"Standard", L"Standard$0", L"Standard$2", L"Other$0", L"O'Brien"}) {
    DimStyleRecord record;
    record.NAME = name;
    record.value(L"DIMSCALE").number = 1.0 / 48;
    record.value(L"DIMALTD").number = 4;
    record.value(L"DIMALTF").number = 0.03937008;
    record.value(L"DIMCEN").number = 0.09;
    record.value(L"DIMLIM").number = 1;
    record.value(L"DIMPOST").text = L"<>'";
    record.value(L"DIMDSEP").text = L",";
    saved.push_back(record);
  }
  ASSERT_TRUE(store.SaveAll(saved, true));
  // Both names exist already, so saving them without recreating the table fails on the first.
  EXPECT_FALSE(store.SaveAll({saved[0], saved[1]}, false));
  store.RefreshCache();
  std::map<CString, DimStyleRecord> all;
  ASSERT_TRUE(store.LoadAll(all));
  ASSERT_EQ(all.size(), saved.size());
  // The whole record is compared, which covers 1/48 and the other reals as well as the apostrophe
  // in DIMPOST.
  for (const DimStyleRecord& record : saved) EXPECT_TRUE(all[record.NAME].IsEqual(record)) << record.NAME.GetString();
  EXPECT_EQ(all[L"O'Brien"].value(L"DIMLIM").number, 1);
  EXPECT_EQ(all[L"O'Brien"].value(L"DIMDSEP").text, L",");
  std::vector<DimStyleRecord> variants;
  // The base style itself is not among its variants.
  ASSERT_TRUE(store.FindVariants(L"Standard", variants));
  ASSERT_EQ(variants.size(), 2u);
  EXPECT_EQ(variants[0].NAME, L"Standard$0");
  EXPECT_EQ(variants[1].NAME, L"Standard$2");
  // A variant has no variants of its own. The list still holds the two found above, and a miss
  // must empty it.
  EXPECT_FALSE(store.FindVariants(L"Standard$0", variants));
  EXPECT_TRUE(variants.empty());
  DimStyleRecord found;
  EXPECT_FALSE(store.Find(L"standard", found));
  EXPECT_TRUE(store.Find(L"Standard", found));
}

TEST_P(StyleStores, MultileaderStylesKeepEveryValueAndFindTheirVariants) {
  CMLeaderStyleTableDbImpl store;
  ASSERT_TRUE(store.Open(L"Roads"));
  EXPECT_EQ(store.tableVersion(), L"1.1");
  std::vector<MLeaderStyleRecord> saved;
  // CALLOUT differs from Callout by case alone; it is stored as a style of its own and is not
  // returned as a variant.
  for (const wchar_t* name : {L"Callout", L"Callout$1", L"Note", L"Callout$A", L"CALLOUT", L"O'Brien"})
    saved.push_back(mleader(name));
  ASSERT_TRUE(store.SaveAll(saved, true));
  // Saving nothing without recreating succeeds and keeps the rows, as the lookup of Note right
  // after it shows.
  EXPECT_TRUE(store.SaveAll({}, false));
  MLeaderStyleRecord found;
  EXPECT_TRUE(store.Find(L"Note", found));
  // The unique name stops the saving: what follows the duplicate is not inserted. The reopened
  // cache shows the row inserted before it.
  EXPECT_FALSE(store.SaveAll({mleader(L"Label"), mleader(L"Note"), mleader(L"Later")}, false));
  EXPECT_TRUE(store.Find(L"Label", found));
  EXPECT_FALSE(store.Find(L"Later", found));
  EXPECT_FALSE(store.Find(L"note", found));
  std::map<CString, MLeaderStyleRecord> all;
  ASSERT_TRUE(store.LoadAll(all));
  // Six styles were saved first and Label came in before the duplicate, which makes seven.
  ASSERT_EQ(all.size(), saved.size() + 1);
  const MLeaderStyleRecord& brien = all[L"O'Brien"];
  // Compare leaves out the description and the flags and rounds the reals, so the values below are
  // checked one by one, the landing gap to its last digit.
  EXPECT_TRUE(brien.Compare(mleader(L"O'Brien")));
  EXPECT_EQ(brien.DESCRIPTION, L"Kerb's callout");
  EXPECT_EQ(brien.LEADERLINETYPEID, L"O'Dash");
  EXPECT_EQ(brien.BITFLAGS, 6);
  EXPECT_EQ(brien.LANDINGGAP, 0.1234567);
  EXPECT_TRUE(brien.OVERWRITEPROPCHANGED && brien.ANNOTATIVE && !brien.ENABLEDOGLEG);
  EXPECT_EQ(brien.BLOCKID, L".");
  std::vector<MLeaderStyleRecord> variants;
  ASSERT_TRUE(store.FindVariants(L"Callout", variants));
  ASSERT_EQ(variants.size(), 2u);
  EXPECT_EQ(variants[0].NAME, L"Callout$1");
  EXPECT_EQ(variants[1].NAME, L"Callout$A");
  EXPECT_FALSE(store.FindVariants(L"Callout$0", variants));
  EXPECT_TRUE(variants.empty());
  ASSERT_TRUE(store.SaveAll({mleader(L"Only")}, true));
  store.RefreshCache();
  all.clear();
  store.LoadAll(all);
  EXPECT_EQ(all.size(), 1u);
}

TEST_P(StyleStores, DamagedCacheFileIsRebuiltFromTheDatabase) {
  {
    LayerTableDb layers;
    ASSERT_EQ(layers.Open(L"Roads"), 0);
    ASSERT_EQ(layers.InsertRecord(layer(L"Kerb")), 0);
    layers.RefreshCache();
  }
  // The text breaks off inside the opening tag, so the file cannot be parsed as XML.
  nwtest::writeText(dir_.path() / "cache" / "Layers_Roads.xml", "<?xml version='1.0'?>\n<ObjectCache name=");
  LayerTableDb layers;
  ASSERT_EQ(layers.Open(L"Roads"), 0);
  LayerRecord found;
  EXPECT_TRUE(layers.Find(L"Kerb", found));
  // Finding the row could be explained by the database alone. Opening the file apart from the
  // store, with version 1, shows that it was written again and is up to date.
  XmlObjectCache reread;
  ASSERT_TRUE(reread.Open(L"Layers_Roads", L"1"));
  EXPECT_TRUE(reread.IsUpToDate());
}

// A store opening a cache whose table is as the cache was written answers from the file (a mark
// made in it by hand shows); once another program changes a row, leaving the history as it was,
// the next store opening it reads the table again.
TEST_P(StyleStores, ACacheIsReadAgainOnlyWhenItsTableChanged) {
  const std::filesystem::path file = dir_.path() / "cache" / "Layers_Roads.xml";
  {
    LayerTableDb layers;
    ASSERT_EQ(layers.Open(L"Roads"), 0);
    ASSERT_EQ(layers.InsertRecord(layer(L"Kerb")), 0);
    layers.RefreshCache();
  }
  std::string text = nwtest::readText(file);
  // The searched text, name="Kerb", is 11 characters long, the count replaced below. The assertion
  // comes first because replace needs a valid position.
  const std::size_t at = text.find("name=\"Kerb\"");
  ASSERT_NE(at, std::string::npos) << text;
  nwtest::writeText(file, text.replace(at, 11, "name=\"Mark\""));
  LayerRecord found;
  {
    LayerTableDb layers;
    ASSERT_EQ(layers.Open(L"Roads"), 0);
    // The table holds no row named Mark, so a hit can only come from the edited file.
    EXPECT_TRUE(layers.Find(L"Mark", found));
  }
  // The statement has no WHERE because the table holds a single row. The version stays at 1, so
  // the change must be noticed from the table itself.
  ASSERT_EQ(qzDBWin_processSQLW(L"UPDATE \"Layers_Roads\" SET \"Description\" = 'Changed'"), 0);
  LayerTableDb layers;
  ASSERT_EQ(layers.Open(L"Roads"), 0);
  // The hand-made name is gone and Kerb is back with the new description, so the file was replaced
  // from the table.
  EXPECT_FALSE(layers.Find(L"Mark", found));
  ASSERT_TRUE(layers.Find(L"Kerb", found));
  EXPECT_TRUE(found.Description == L"Changed");
}

// The value serves both as the test's name suffix and as SetUp's choice of driver, where anything
// other than "sqlite" takes the PostgreSQL branch. GoogleTest accepts only letters, digits and
// underscores in such a suffix.
INSTANTIATE_TEST_SUITE_P(Drivers, StyleStores, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

}  // namespace
