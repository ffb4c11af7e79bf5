// Suggested features on a SQLite standard: suggesting from an unmatched symbology (the table
// and its five-level tree, in memory until exported; later suggestions add only their row), block
// suggestions taking the drawing as library, the Location rule, and the review: accept into
// the target tables with a new version, reject, postpone, cancel, and the drop of the emptied
// suggestion table.
#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "autocad/conform/reviewsuggested.h"
#include "autocad/conform/suggestedfeatures.h"
#include "autocad/conform/suggestfeaturedialog.h"
#include "kelnorlib/qzdbwin.h"
#include "platform/win/codepage.h"
#include "tests/autocad/conform/suggestionfixture.h"
#include "tests/support/pgserver.h"

namespace {

using nw::conform::CAcadReviewSuggestedDialog;
using nw::conform::CountSuggestionRows;

constexpr const wchar_t* kDrawing = L"C:\\jobs\\plan.dwg";

class SuggestedFeatures : public suggestionfixture::StandardWithTables {
 protected:
  static SymbologyRecord LineRecord(const wchar_t* layer, int colour) {
    SymbologyRecord record;
    record.elm.iType = ElementClassToDraftType(FEATURETYPE_LINEAR);
    SetText(record.cLevelNameA, layer);
    record.iColour = colour;
    return record;
  }
  // Runs the Suggest dialog over the record; the dialog's count of rows added, -1 after Cancel.
  int Suggest(SymbologyRecord& record, std::initializer_list<std::string> steps) {
    CAcadSuggestFeatureDialog dialog;
    dialog.SetTableNames(Names({L"Roads", L"Rivers"}));
    dialog.SetSymbologyRecord(&record);
    dialog.SetCommands(&GlobalCommands);
    dialog.SetDrawing(kDrawing);
    dialog.SetSuggestionTable(suggestions_);
    return Run(dialog, steps) == IDOK ? dialog.AddedRows() : -1;
  }
  std::vector<CString> RowNames() const {
    std::vector<CString> names;
    for (const auto& row : suggestions_->Features()) names.push_back(row->Name);
    return names;
  }
  static int Count(const std::wstring& table, const std::wstring& where = L"") {
    return static_cast<int>(std::wcstol(Value(L"SELECT COUNT(*) FROM " + ftdb::FeatureTable(table.c_str()) + where).GetString(), nullptr, 10));
  }
  // Four suggestions stored in the database: two for Roads.Bridges, two for Rivers.
  void StoreFourSuggestions() {
    SymbologyRecord fence = LineRecord(L"Fence", 3);
    SymbologyRecord rail = LineRecord(L"Rail", 4);
    SymbologyRecord ditch = LineRecord(L"Ditch", 5);
    SymbologyRecord stray = LineRecord(L"Stray", 6);
    const std::string toBridges = "click 4927\nwindow 4930\nselect 4052 \"Roads\" \"Bridges\"\nclick IDOK\nwindow 4920";
    const std::string toRivers = "click 4927\nwindow 4930\nselect 4052 \"Rivers\"\nclick IDOK\nwindow 4920";
    ASSERT_EQ(Suggest(fence, {"window 4920", "set 4922 \"Fence line\"", toBridges, "click IDOK"}), 5);
    ASSERT_EQ(Suggest(rail, {"window 4920", "set 4922 \"Rail line\"", toBridges, "click IDOK"}), 1);
    ASSERT_EQ(Suggest(ditch, {"window 4920", "set 4922 \"Ditch\"", "set 4923 \"Wet\"", toRivers, "click IDOK"}), 2);
    ASSERT_EQ(Suggest(stray, {"window 4920", "set 4922 \"Stray\"", toRivers, "click IDOK"}), 1);
    ASSERT_TRUE(suggestions_->ExportToDatabase(L"Ann", L"0.1", false));
    suggestions_.reset();
  }

  std::unique_ptr<FeatureTable> suggestions_;
};

TEST_F(SuggestedFeatures, FirstSuggestionMakesTheTableAndTheTreeLaterOnesOnlyTheirRow) {
  SymbologyRecord fence = LineRecord(L"Fence", 3);
  EXPECT_EQ(Suggest(fence, {"window 4920", "click IDCANCEL"}), -1);
  EXPECT_FALSE(ftdb::TableExists(L"Table_Suggested_Features")) << "Cancel writes nothing";

  EXPECT_EQ(Suggest(fence, {"window 4920", "set 4922 \"Fence line\"", "set 4923 \"Site fences\"", "click 4927",
                            "window 4930", "select 4052 \"Roads\" \"Bridges\"", "click IDOK", "window 4920",
                            "click IDOK"}),
            5);
  ASSERT_TRUE(suggestions_);
  EXPECT_EQ(RowNames(), (std::vector<CString>{L"Suggested_Features", L"dbuser (Ann)", kDrawing, L"Roads.Bridges",
                                              L"Fence line"}));
  const Feature* root = suggestions_->FindById(0);
  EXPECT_EQ(root->Flags, 0x2018);
  const Feature* suggestion = suggestions_->FindFeatureByName(L"Fence line");
  ASSERT_NE(suggestion, nullptr);
  EXPECT_EQ(suggestion->Description, L"Site fences");
  EXPECT_EQ(suggestion->ParentId, suggestions_->FindFolderByName(L"Roads.Bridges")->Id);
  EXPECT_FALSE(suggestion->Keyins.IsEmpty());

  // Same user, drawing and location: one row; the same name again: none, still closing.
  SymbologyRecord rail = LineRecord(L"Rail", 4);
  const std::string toBridges = "click 4927\nwindow 4930\nselect 4052 \"Roads\" \"Bridges\"\nclick IDOK\nwindow 4920";
  EXPECT_EQ(Suggest(rail, {"window 4920", "set 4922 \"Rail line\"", toBridges, "click IDOK"}), 1);
  EXPECT_EQ(Suggest(rail, {"window 4920", "set 4922 \"RAIL LINE\"", toBridges, "click IDOK"}), 0);
  EXPECT_EQ(suggestions_->Features().size(), 6u);

  // Nothing reaches the database before the table is exported, which makes it.
  EXPECT_FALSE(ftdb::TableExists(L"Table_Suggested_Features"));
  ASSERT_TRUE(suggestions_->ExportToDatabase(L"Ann", L"0.1", false));
  EXPECT_EQ(CountSuggestionRows(), 2) << "folder rows carry no type";
}

TEST_F(SuggestedFeatures, TheLocationNeedsATableOrAGroup) {
  SymbologyRecord fence = LineRecord(L"Fence", 3);
  // The first table is proposed; a feature is refused; a table alone names the table.
  EXPECT_EQ(Suggest(fence, {"window 4920", "set 4922 \"Fence\"", "click 4927", "window 4930",
                            "select 4052 \"Roads\" \"Kerb\"", "click IDOK", "msgbox ok \"Please, select group.\"",
                            "window 4920", "click 4927", "window 4930", "select 4052 \"Rivers\"", "click IDOK",
                            "window 4920", "click IDOK"}),
            5);
  EXPECT_NE(suggestions_->FindFolderByName(L"Rivers"), nullptr);

  SymbologyRecord plain = LineRecord(L"Plain", 2);
  EXPECT_EQ(Suggest(plain, {"window 4920", "set 4922 \"Plain\"", "click IDOK"}), 2);
  EXPECT_NE(suggestions_->FindFolderByName(L"Roads"), nullptr) << "the first table without a pick";
}

TEST_F(SuggestedFeatures, ABlockSuggestionTakesTheDrawingAsItsLibrary) {
  SymbologyRecord block;
  block.elm.iType = 2;
  SetText(block.elm.cell.cCellNameA, L"TREE");
  Feature feature;
  nw::conform::DescribeUnmatchedSymbology(feature, block, &GlobalCommands, kDrawing);
  EXPECT_EQ(TextOf(block.elm.cell.cCellLibNameA), kDrawing);
  EXPECT_EQ(TextOf(feature.Symbology.rec.elm.cell.cCellLibNameA), kDrawing);
  EXPECT_EQ(feature.Symbology.Check(bAttachLibrary), 1);
  EXPECT_GE(feature.Keyins.Find(CString(L"attach library ") + kDrawing), 0) << feature.Keyins.str().c_str();
}

TEST_F(SuggestedFeatures, ReviewAcceptsRejectsAndPostponesThenDropsTheEmptiedTable) {
  StoreFourSuggestions();
  ASSERT_EQ(CountSuggestionRows(), 4);

  // Cancel writes nothing, whatever was rejected.
  {
    CAcadReviewSuggestedDialog review;
    EXPECT_EQ(Run(review, {"window 4931", "click 4935", "msgbox yes \"delete selected item(s)\"", "click IDCANCEL"}),
              IDCANCEL);
    EXPECT_EQ(CountSuggestionRows(), 4);
  }
  // Rows in table order: Fence line, Rail line, Ditch, Stray. Fence (renamed) and Rail
  // accepted, Ditch postponed, Stray rejected; Roads is asked for once.
  {
    CAcadReviewSuggestedDialog review;
    review.SetTableNames(Names({L"Roads"}));
    EXPECT_EQ(Run(review, {"window 4931", "set 4922 \"Fence\"", "click 4933", "select 4044 1", "click 4933",
                           "select 4044 2", "click 4933", "click 4934", "select 4044 3", "click 4935", "msgbox yes",
                           "click IDOK", "msgbox yes \"Do you want to export feature table 'Roads' to the database?\"",
                           "window 4090", "click IDOK"}),
              IDOK);
  }
  FeatureTable roads(0);
  ASSERT_TRUE(roads.Load(L"Roads"));
  const int bridges = roads.FindFolderByName(L"Bridges")->Id;
  for (const wchar_t* name : {L"Fence", L"Rail line"}) {
    const Feature* accepted = roads.FindFeatureByName(name);
    ASSERT_NE(accepted, nullptr) << nw::toUtf8(name);
    EXPECT_EQ(accepted->ParentId, bridges);
  }
  FeatureTableDB history;
  history.SetTableName(L"Roads");
  EXPECT_EQ(history.GetTableVersion(), L"1.999");
  EXPECT_EQ(CountSuggestionRows(), 1) << "the postponed suggestion stays, the rejected one is gone";

  // The last one accepted: Rivers under its root, and no suggestion table is left.
  {
    CAcadReviewSuggestedDialog review;
    EXPECT_EQ(Run(review, {"window 4931", "dblclick 4044 0", "click IDOK", "msgbox yes \"'Rivers'\"", "window 4090",
                           "click IDOK"}),
              IDOK);
  }
  FeatureTable rivers(0);
  ASSERT_TRUE(rivers.Load(L"Rivers"));
  const Feature* ditch = rivers.FindFeatureByName(L"Ditch");
  ASSERT_NE(ditch, nullptr);
  EXPECT_EQ(ditch->ParentId, 0);
  EXPECT_EQ(ditch->Description, L"Wet");
  EXPECT_EQ(rivers.FindFeatureByName(L"Stray"), nullptr);
  EXPECT_FALSE(ftdb::TableExists(L"Table_Suggested_Features"));
}

TEST_F(SuggestedFeatures, ARefusedExportKeepsTheAcceptedSuggestion) {
  StoreFourSuggestions();
  CAcadReviewSuggestedDialog review;
  EXPECT_EQ(Run(review, {"window 4931", "click 4933", "click IDOK", "msgbox no \"'Roads'\""}), IDOK);
  EXPECT_EQ(CountSuggestionRows(), 4);
  FeatureTable roads(0);
  ASSERT_TRUE(roads.Load(L"Roads"));
  EXPECT_EQ(roads.FindFeatureByName(L"Fence line"), nullptr);
}

// One suggestion from suggesting to the drop of the emptied table, on both real drivers.
class SuggestionCycle : public SuggestedFeatures, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    SuggestedFeatures::SetUp();
    if (GetParam() != "postgresql") return;
    if (auto reason = nwtest::pgUnavailableReason()) GTEST_SKIP() << *reason;
    qzDBWin_disconnectDatabase();
    ASSERT_EQ(qzDBWin_attachDatabaseW(nw::fromAnsi(postgres_.emplace().odbcConnectString()).c_str()), 0);
    StoreTables();
  }
  std::optional<nwtest::PostgresDatabase> postgres_;
};

TEST_P(SuggestionCycle, SuggestExportReviewAndDrop) {
  SymbologyRecord fence = LineRecord(L"Fence's edge", 3);
  ASSERT_EQ(Suggest(fence, {"window 4920", "set 4922 \"O'Neil fence\"", "click IDOK"}), 5);
  ASSERT_TRUE(suggestions_->ExportToDatabase(L"Ann", L"0.1", false));
  suggestions_.reset();
  EXPECT_EQ(CountSuggestionRows(), 1);
  CAcadReviewSuggestedDialog review;
  EXPECT_EQ(Run(review, {"window 4931", "click 4933", "click IDOK", "msgbox yes", "window 4090", "click IDOK"}), IDOK);
  FeatureTable roads(0);
  ASSERT_TRUE(roads.Load(L"Roads"));
  const Feature* accepted = roads.FindFeatureByName(L"O'Neil fence");
  ASSERT_NE(accepted, nullptr);
  EXPECT_EQ(accepted->ParentId, 0);
  EXPECT_EQ(CountSuggestionRows(), std::nullopt) << "the emptied table is dropped";
  EXPECT_FALSE(ftdb::TableExists(L"Table_Suggested_Features"));
}

INSTANTIATE_TEST_SUITE_P(Drivers, SuggestionCycle, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
