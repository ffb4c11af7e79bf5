// The report settings dialogs driven like a user: new, open, save and reopen reports, their
// duplicates, the feature tables of the standard, the mapping file of batch conform mode, the
// scan types and the advanced options.
#include "autocad/reports/reportsettingsdlg.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "autocad/reports/reportscantypesdlg.h"
#include "autocad/scan/reportchecksettings.h"
#include "platform/ui/combobox.h"
#include "platform/ui/listctrl.h"
#include "tests/autocad/reports/reportsettingsfixture.h"

namespace {

using reportsettingstest::Quoted;

// Commands open the modeless settings window, Drive plays scripted steps on it, and the tests then
// compare what must agree: the controls, the current specification in the open report registry
// and, where saving matters, the .rpt file read back from disk. Reports that must exist beforehand
// come from SaveReport and are opened with OpenReport, past the file prompt. The last two tests
// run modal dialogs instead, so they install their own driver before DoModal. The registry, the
// plugin state and the check settings are shared by the whole process and have to be put back
// after a test.
class ReportSettingsDialogTest : public reportsettingstest::ReportSettingsTest {
 protected:
  // The base class restores the plugin state and the command selection but not the check settings,
  // which the advanced options test overwrites.
  void TearDown() override {
    GetReportCheckSettings() = ReportCheckSettings{};
    ReportSettingsTest::TearDown();
  }
  // Goes through the commands a user would start, so their setup runs too. Call it again to reopen
  // the dialog, and use the reference it then returns.
  ReportSettingsPlusDlg& OpenPlus(bool batchMode = false) {
    if (batchMode)
      OpenBatchConformReportSettings(CString());
    else
      CmdSimpleReportEdit();
    ReportSettingsPlusDlg* dialog = CurrentReportSettingsPlusDlg();
    EXPECT_NE(dialog, nullptr);
    return *dialog;
  }
  // A control that is absent or not a list box gives an empty vector, the same result as a list
  // without rows.
  static std::vector<std::wstring> ListBoxTexts(ReportSettingsBase& dialog) {
    std::vector<std::wstring> texts;
    auto* list = dynamic_cast<CListBox*>(dialog.GetDlgItem(ReportSettingsBase::kTableList));
    for (int row = 0; list != nullptr && row < list->GetCount(); ++row) {
      std::wstring text;
      list->GetText(row, text);
      texts.push_back(text);
    }
    return texts;
  }
  static int ComboCount(ReportSettingsBase& dialog, int id) {
    return dynamic_cast<CComboBox*>(dialog.GetDlgItem(id))->GetCount();
  }
  // For checks where the order in which the standard lists its tables does not matter. Comparisons
  // made without it also check the order.
  static std::vector<CString> Sorted(std::vector<CString> names) {
    std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    return names;
  }
};

TEST_F(ReportSettingsDialogTest, NewReportTakesTheStandardAndIsWrittenOnlyBySave) {
  ReportSettingsPlusDlg& dialog = OpenPlus();
  const auto rpt = dir_ / "site.rpt";
  // The "file" step answers the prompt that "New..." brings up. No table is picked in the script:
  // a new report starts with the full set of the standard.
  Drive({"window 5464", "select 4162 \"New...\"", "file " + Quoted(rpt)});
  CReportSpec* spec = CurrentSpec();
  ASSERT_NE(spec, nullptr);
  EXPECT_EQ(spec->database, CString(L"Demo"));
  EXPECT_EQ(Sorted(spec->featureTables), (std::vector<CString>{L"Roads", L"Site"}));
  // The result file name is derived from the report path: same folder and stem, so site.rpt gives
  // site.ccr.
  EXPECT_EQ(spec->summaryFile, CString((dir_ / "site.ccr").wstring().c_str()));
  EXPECT_EQ(ListBoxTexts(dialog), (std::vector<std::wstring>{L"Roads", L"Site"}));
  EXPECT_FALSE(std::filesystem::exists(rpt));

  // This click is the save. The file is then loaded into a separate specification, so the check
  // reads the disk and not the one in memory.
  Drive({"window 5464", "click 4179"});
  CReportSpec saved;
  ASSERT_TRUE(saved.LoadFromXml(CString(rpt.wstring().c_str())));
  EXPECT_EQ(Sorted(saved.featureTables), (std::vector<CString>{L"Roads", L"Site"}));
  EXPECT_EQ(saved.summaryFile, spec->summaryFile);

  // The same path again, as New and as Open, leaves the current report alone.
  Drive({"window 5464", "select 4162 \"New...\"", "file " + Quoted(rpt), "msgbox yes \"already exists\"",
         "msgbox ok \"Cannot create the report file '" + rpt.string() + "' is already exists.\"",
         "select 4162 \"Open...\"", "file " + Quoted(rpt), "msgbox ok \"is already open.\""});
  EXPECT_EQ(GetOpenReportRegistry().entries().size(), 1u);
  // Comparing pointers shows that the entry was neither replaced nor loaded anew, even though the
  // overwrite question was answered with yes.
  EXPECT_EQ(CurrentSpec(), spec);

  // A dialog opened again starts with an empty registry and opens the saved file.
  ReportSettingsPlusDlg& again = OpenPlus();
  EXPECT_TRUE(GetOpenReportRegistry().entries().empty());
  // The combo holds two entries even with no report registered, so its row count is not the number
  // of open reports.
  EXPECT_EQ(ComboCount(again, ReportSettingsBase::kReportCombo), 2);
  Drive({"window 5464", "select 4162 \"Open...\"", "file " + Quoted(rpt)});
  ASSERT_NE(CurrentSpec(), nullptr);
  EXPECT_EQ(Sorted(CurrentSpec()->featureTables), (std::vector<CString>{L"Roads", L"Site"}));
  EXPECT_EQ(again.GetDlgItem(ReportSettingsBase::kFileCount)->windowText(), L"0 file(s) selected");
}

// A report enters the registry after its file has loaded. A failed load must leave no entry
// behind, or CurrentSpec would have a half-read report to return.
TEST_F(ReportSettingsDialogTest, InvalidReportFileIsNotRegistered) {
  nwtest::writeText(dir_ / "bad.rpt", "not xml");
  OpenPlus();
  Drive({"window 5464", "select 4162 \"Open...\"", "file " + Quoted(dir_ / "bad.rpt"),
         "msgbox ok \"Invalid report file.\""});
  EXPECT_TRUE(GetOpenReportRegistry().entries().empty());
}

TEST_F(ReportSettingsDialogTest, LostTableStaysInTheSpecificationUntilRemove) {
  // "Gone" does not exist in the standard that the fixture builds, so the list and the
  // specification differ from the moment the report is opened.
  const CString rpt = SaveReport("lost.rpt", {L"Site", L"Gone"}, {});
  ReportSettingsPlusDlg& dialog = OpenPlus();
  ASSERT_TRUE(dialog.OpenReport(rpt));
  EXPECT_EQ(ListBoxTexts(dialog), (std::vector<std::wstring>{L"Site"}));
  EXPECT_EQ(CurrentSpec()->featureTables, (std::vector<CString>{L"Site", L"Gone"}));
  // The script selects no row first, so "Site" survives: the key takes out the table that the list
  // could not show, and that counts as a change to the report.
  Drive({"window 5464", "key 4173 DELETE"});
  EXPECT_EQ(CurrentSpec()->featureTables, (std::vector<CString>{L"Site"}));
  EXPECT_TRUE(GetOpenReportRegistry().Current()->modified);
}

TEST_F(ReportSettingsDialogTest, AddingTablesOffersOnlyThoseNotListed) {
  const CString rpt = SaveReport("add.rpt", {L"Site", L"Roads"}, {});
  ReportSettingsPlusDlg& dialog = OpenPlus();
  ASSERT_TRUE(dialog.OpenReport(rpt));
  // With both tables listed there is nothing to offer, and a message comes instead of the chooser.
  // After "Site" is removed the chooser has it again. The specification goes from Site, Roads to
  // Roads and then to Roads, Site, as an added table goes to the end.
  Drive({"window 5464", "click 4154", "msgbox ok \"All feature tables have been added.\"", "select 4173 \"Site\"",
         "click 4155", "click 4154", "window 4092", "select 4188 \"Site\"", "click IDOK"});
  EXPECT_EQ(CurrentSpec()->featureTables, (std::vector<CString>{L"Roads", L"Site"}));
  EXPECT_EQ(ListBoxTexts(dialog), (std::vector<std::wstring>{L"Roads", L"Site"}));
}

TEST_F(ReportSettingsDialogTest, StandardThatCannotBeConnectedListsNoTablesAndKeepsTheConnection) {
  // Nobody is logged in, so the connection cannot be switched.
  nw::plugin::Plugin().connection.dataSources = {L"Demo", L"Elsewhere"};
  nw::plugin::Plugin().connection.loggedIn = 0;
  const CString rpt = SaveReport("switch.rpt", {L"Site"}, {});
  ReportSettingsPlusDlg& dialog = OpenPlus();
  ASSERT_TRUE(dialog.OpenReport(rpt));
  Drive({"window 5464", "select 4199 \"Elsewhere\""});
  // The specification takes the chosen name although the connection stays on "Demo", so the two
  // can name different standards.
  EXPECT_EQ(CurrentSpec()->database, CString(L"Elsewhere"));
  EXPECT_TRUE(CurrentSpec()->featureTables.empty());
  EXPECT_TRUE(ListBoxTexts(dialog).empty());
  EXPECT_EQ(nw::plugin::Plugin().connection.dataSourceName, L"Demo");
  // Switching back lists every table of the connected standard again.
  Drive({"window 5464", "select 4199 \"Demo\""});
  // The report was saved with "Site" alone. Its earlier choice is not remembered across the
  // switch, and "Roads" comes in as well.
  EXPECT_EQ(Sorted(CurrentSpec()->featureTables), (std::vector<CString>{L"Roads", L"Site"}));
}

TEST_F(ReportSettingsDialogTest, ListingKeepsOnlyTablesWithTheExactPrefix) {
  // The lower-case prefix is the point: a table named this way must not be listed as a feature
  // table called "Lower".
  ASSERT_EQ(qzDBWin_processSQLW(L"CREATE TABLE \"table_Lower\" (Id INTEGER)"), 0);
  std::vector<CString> tables;
  // The name is passed as "demo" while the connected source is "Demo", so this also requires that
  // case does not matter when the source is matched.
  ASSERT_TRUE(ListDataSourceFeatureTables(L"demo", tables));
  EXPECT_EQ(Sorted(tables), (std::vector<CString>{L"Roads", L"Site"}));
}

TEST_F(ReportSettingsDialogTest, MappingFileSetsTheStandardAndSavesAtOnce) {
  const CString rpt = SaveReport("batch.rpt", {L"Site"}, {});
  // The file names another standard than the report, and two tables where the report has one, so a
  // value left over from the report would show in the checks below.
  nwtest::writeText(dir_ / "map.nwxmap",
                    "<BatchConformMappings><Header><NWXVersion>8.30.07</NWXVersion><DbInfo>"
                    "<DataSource>Archive</DataSource>"
                    "<FeatureTable><FeatureTableName>Roads</FeatureTableName><Version>1.0</Version></FeatureTable>"
                    "<FeatureTable><FeatureTableName>Site</FeatureTableName><Version>1.0</Version></FeatureTable>"
                    "</DbInfo></Header></BatchConformMappings>");
  ReportSettingsPlusDlg& dialog = OpenPlus(true);
  EXPECT_EQ(dialog.GetDlgItem(ReportSettingsBase::kModeTitle)->windowText(), L"BATCH CONFORM MODE");
  ASSERT_TRUE(dialog.OpenReport(rpt));
  Drive({"window 5464", "check 4310", "click 4147", "file " + Quoted(dir_ / "map.nwxmap")});
  EXPECT_FALSE(dialog.GetDlgItem(ReportSettingsBase::kStandardCombo)->IsWindowEnabled());
  EXPECT_TRUE(dialog.GetDlgItem(ReportSettingsBase::kConformAutomatically)->IsWindowVisible());
  EXPECT_EQ(dialog.GetDlgItem(ReportSettingsBase::kOutputEdit)->windowText(), (dir_ / "map.nwxmap").wstring());
  CReportSpec saved;
  // No save step has been driven. In batch mode choosing the mapping file writes the report
  // itself, which is why the entry is not marked as modified afterwards.
  ASSERT_TRUE(saved.LoadFromXml(rpt));
  EXPECT_EQ(saved.database, CString(L"Archive"));
  EXPECT_EQ(saved.featureTables, (std::vector<CString>{L"Roads", L"Site"}));
  EXPECT_FALSE(GetOpenReportRegistry().Current()->modified);

  // A file that cannot be read says so and changes nothing: no save, the earlier file shown.
  std::filesystem::remove(rpt.GetString());
  // A folder with the right extension can be picked but not read as a file, whatever rights the
  // account running the test has.
  std::filesystem::create_directory(dir_ / "folder.nwxmap");
  Drive({"window 5464", "click 4147", "file " + Quoted(dir_ / "folder.nwxmap"),
         "msgbox ok \"Can not open file :" + (dir_ / "folder.nwxmap").string() + "\""});
  EXPECT_FALSE(std::filesystem::exists(rpt.GetString()));
  EXPECT_EQ(dialog.GetDlgItem(ReportSettingsBase::kOutputEdit)->windowText(), (dir_ / "map.nwxmap").wstring());
}

TEST_F(ReportSettingsDialogTest, ScanTypesChosenAreWrittenAtOnce) {
  ReportSettingsPlusDlg& dialog = OpenPlus();
  // Without a report the choice is kept in the dialog only.
  Drive({"window 5464", "click 5476", "window 5482", "click IDOK",
         "msgbox ok \"Run failed. No report file specification is present.\""});
  const CString rpt = SaveReport("types.rpt", {L"Site"}, {});
  ASSERT_TRUE(dialog.OpenReport(rpt));
  EXPECT_EQ(dialog.ScanTypesText(), CString(L"Block,Linear,Text,Dimension,Leader,Hatch,Solid"));
  // The second number is a row counted from 0 in the order of the text above: row 2 is Text and
  // row 6 is Solid.
  Drive({"window 5464", "click 5476", "window 5482", "uncheck 5483 2", "uncheck 5483 6", "click IDOK"});
  EXPECT_EQ(dialog.GetDlgItem(ReportSettingsBase::kScanTypesEdit)->windowText(),
            L"Block,Linear,Dimension,Leader,Hatch");
  CReportSpec saved;
  ASSERT_TRUE(saved.LoadFromXml(rpt));
  // The file stores class codes, not rows. Rows 0, 1, 3, 4 and 5 stay checked, and they are saved
  // as 0, 1, 6, 7 and 8.
  EXPECT_EQ(saved.scanTypes, (std::vector<int>{0, 1, 6, 7, 8}));
  // Cancel leaves the choice as it was.
  Drive({"window 5464", "click 5476", "window 5482", "check 5483 2", "click IDCANCEL"});
  EXPECT_EQ(dialog.ScanTypesText(), CString(L"Block,Linear,Dimension,Leader,Hatch"));
}

TEST_F(ReportSettingsDialogTest, ScanTypesDialogShowsOnlyTheGivenClasses) {
  ReportScanTypesDlg chooser;
  // The pairs hold a class code and whether it is chosen. The script addresses rows, so row 0 is
  // class 3 and row 1 is class 9, and both flags come back flipped.
  chooser.scanTypes = {{3, 1}, {9, 0}};
  nw::ui::ScriptedDriver driver{"window 5482", "check 5483 1", "uncheck 5483 0", "click IDOK"};
  nw::ui::ScopedUiDriver installed(driver);
  ASSERT_EQ(chooser.DoModal(), IDOK);
  driver.finish();
  EXPECT_EQ(chooser.scanTypes, (std::vector<std::pair<int, int>>{{3, 0}, {9, 1}}));
}

TEST_F(ReportSettingsDialogTest, AdvancedOptionsListTypesAndReplaceTheSelection) {
  // An entry is a name, a key in parentheses and a type number. The entries give rows 0 to 4,
  // Blocks to Odd, and the type 7 of "Odd" lies outside the named types 0 to 3.
  GetReportCheckSettings().customCommandDefinitions = L"Blocks,(blk),1;Area,(area),2;Flag,(f),0;Name,(n),3;Odd,(o),7";
  SetSelectedCustomCommands({L"Area", L"Odd"});
  CReportAdvancedOptDlg options;
  std::vector<std::wstring> types;
  // Rows 1 and 4 are the preselected Area and Odd. Clearing them and checking row 0 leaves Blocks
  // alone, so OK replaces the old selection and does not add to it.
  nw::ui::ScriptedDriver driver{"window 233", "uncheck 4918 1", "uncheck 4918 4", "check 4918 0", "click IDOK"};
  nw::ui::ScopedUiDriver installed(driver);
  options.DoModal();
  driver.finish();
  EXPECT_EQ(GetSelectedCustomCommands(), (std::vector<CString>{L"Blocks"}));

  CReportAdvancedOptDlg none;
  // Row 0 is the Blocks chosen by the first dialog. Clearing it must store an empty selection, not
  // keep the last one.
  nw::ui::ScriptedDriver clearing{"window 233", "uncheck 4918 0", "click IDOK"};
  nw::ui::ScopedUiDriver clearingInstalled(clearing);
  none.DoModal();
  clearing.finish();
  EXPECT_TRUE(GetSelectedCustomCommands().empty());
  // Runs one step past both ends of the named types, where the text is empty.
  for (int type = -1; type <= 4; ++type) types.emplace_back(CustomCommandTypeText(type));
  EXPECT_EQ(types, (std::vector<std::wstring>{L"", L"Yes/No", L"Integer", L"Real", L"String", L""}));
}

}  // namespace
