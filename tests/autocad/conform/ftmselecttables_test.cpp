// The Feature Table Manager's selection: the listing, the remembered and locked selection,
// Open and its allowed-names check, branding with nothing selected, and the two setters.
#include <gtest/gtest.h>

#include "autocad/conform/tablenames.h"
#include "autocad/main/privileges.h"
#include "autocad/main/userstatefiles.h"
#include "platform/ui/scripteddriver.h"
#include "platform/win/registry.h"
#include "tests/autocad/conform/conformfixture.h"

namespace {

using nw::conform::AcadFTMSelectTables;
using nw::conform::SelectTables;
using nw::conform::SessionTableNames;
using namespace nw::plugin;

// Builds on the tables Rails, Rivers and Roads, which the base session's data source already
// holds; tests add further ones by their full names.
class FeatureTableManager : public conformfixture::ConformSession {
 protected:
  // The manager on the connected data source, open modeless for inspection.
  struct Shown {
    // The data source name has to be set before the window is created, because the list is filled
    // during creation. EXPECT is used since ASSERT cannot return from a constructor.
    explicit Shown(int editorMode = 0) : dialog(&GlobalCommands.state, editorMode) {
      dialog.selectTables.dataSourceName = L"Standards";
      EXPECT_TRUE(dialog.CreateModeless());
    }
    // Destroys the window while the dialog object still exists, so leaving the scope closes the
    // manager.
    ~Shown() { dialog.DestroyWindow(); }
    CListCtrl& list() { return dialog.selectTables.tableList; }
    std::vector<std::wstring> Items() {
      std::vector<std::wstring> items;
      for (int row = 0; row < list().GetItemCount(); ++row) items.push_back(list().GetItemText(row, 0));
      return items;
    }
    // Copies the names into plain strings so that they can be compared with lists and sorted.
    std::vector<std::wstring> Selected() {
      std::vector<std::wstring> items;
      for (const CString& name : dialog.selectTables.SelectedNames()) items.emplace_back(name.GetString());
      return items;
    }
    // The mask asks for the image index alone, which tells whether a row is marked as locked,
    // branded or neither.
    int Image(int row) {
      LVITEM item{};
      item.mask = LVIF_IMAGE;
      item.iItem = row;
      list().GetItem(&item);
      return item.iImage;
    }
    AcadFTMSelectTables dialog;
  };

  // The caller owns the dialog, so its selection and results can still be examined after the
  // window has closed.
  INT_PTR RunModal(AcadFTMSelectTables& dialog, std::initializer_list<std::string> steps) {
    nw::ui::ScriptedDriver driver(steps);
    nw::ui::ScopedUiDriver installed(driver);
    const INT_PTR result = dialog.DoModal();
    driver.finish();
    return result;
  }
  // Reads the list stored under the data source's name. The result starts empty, so a list that
  // was never stored reads as no entries.
  static std::vector<std::wstring> Remembered() {
    std::vector<std::wstring> entries;
    ReadSettingsListFile(L"AcadFTMtablesSelected", L"Standards", entries);
    return entries;
  }
};

TEST(TableNames, SplittingKeepsBlanksAndDropsEmptyParts) {
  // Empty parts vanish, so "A,,B" gives A and B. An entirely empty text is the exception and gives
  // one empty part. Blanks belong to the name: " A, B " gives " A" and " B ".
  struct Case {
    const wchar_t* text;
    std::vector<CString> parts;
  } cases[] = {
      {L"Roads", {L"Roads"}}, {L"", {L""}}, {L"A,,B", {L"A", L"B"}}, {L",A,", {L"A"}}, {L" A, B ", {L" A", L" B "}}};
  for (const Case& c : cases) EXPECT_EQ(nw::conform::SplitTableNames(c.text), c.parts) << c.text;
}

// Whole names without case: the setting's Table_Rivers2 does not hide Rivers.
TEST(TableNames, DisallowedNamesAreWholeNamesWithoutCase) {
  // The setting has the table prefix, a blank after the comma and a lower case entry, none of
  // which may matter. Roads and roads are both hidden, whereas Road and Roads2 are not, so neither
  // a shorter nor a longer name matches.
  struct Case {
    const wchar_t* table;
    bool hidden;
  } cases[] = {{L"Roads", true},   {L"Road", false},   {L"roads", true}, {L"Roads2", false},
               {L"Rivers", false}, {L"Rivers2", true}, {L"Canals", false}};
  for (const Case& c : cases)
    EXPECT_EQ(nw::conform::IsTableDisallowed(c.table, L"Table_Rivers2, table_roads"), c.hidden) << c.table;
}

// The prefix is recognised in either case and cut off. "Tables" lacks the underscore and is
// therefore no feature table.
TEST_F(FeatureTableManager, ListsFeatureTablesWithoutPrefixAndHidesDisallowed) {
  CreateTable(L"TABLE_Suggested_Features");
  CreateTable(L"Table_Roads2");
  CreateTable(L"Tables");
  // Hides Roads but must leave Roads2 in the list, although the name begins the same way.
  Plugin().settings.disallowedTableNames = L"Table_Roads";
  Shown shown;
  std::vector<std::wstring> items = shown.Items();
  // Sorted so that the test does not depend on the order in which the list shows the tables.
  std::sort(items.begin(), items.end());
  EXPECT_EQ(items, (std::vector<std::wstring>{L"Rails", L"Rivers", L"Roads2", L"Suggested_Features"}));
  EXPECT_EQ(shown.dialog.GetDlgItem(SelectTables::kTableSource)->windowText(), L"Standards");
  // Nothing remembered: the first item is chosen and stored at once.
  ASSERT_FALSE(shown.Items().empty());
  EXPECT_EQ(shown.Selected(), std::vector<std::wstring>{shown.Items().front()});
  EXPECT_EQ(Remembered(), shown.Selected());
}

// Of the four stored names, Gone has no table and is passed over. Canals exists but was not
// stored, so it stays unselected.
TEST_F(FeatureTableManager, RemembersSelectionAndIgnoresVanishedNames) {
  // Has to be stored before the manager opens, because the selection is restored while the list is
  // filled.
  ASSERT_EQ(SaveSettingsListFile(L"AcadFTMtablesSelected", L"Standards", {L"Roads", L"Gone", L"Rails", L"Rivers"}), 1);
  CreateTable(L"Table_Canals");
  Shown shown;
  std::vector<std::wstring> selected = shown.Selected();
  std::sort(selected.begin(), selected.end());
  EXPECT_EQ(selected, (std::vector<std::wstring>{L"Rails", L"Rivers", L"Roads"}));
}

// Filling still selects one table, as in the other mode, but the stored list must remain
// untouched.
TEST_F(FeatureTableManager, EditorModeDoesNotStoreTheSelectionOnFilling) {
  Shown shown(1);
  EXPECT_EQ(shown.Selected().size(), 1u);
  EXPECT_TRUE(Remembered().empty());
}

// Covers three effects of a lock: the image in the list, the selection on opening and the tables
// that Open adds.
TEST_F(FeatureTableManager, LockedTablesAreMarkedPreselectedAndAddedOnOpen) {
  GrantPrivileges(kPrivLockFeatureTables | kPrivAllowOtherFeatureTables | kPrivEditFeatureTable);
  Plugin().profile.lockedFeatureTables = L"Rivers,Roads";
  {
    // The block closes this window before the modal dialog below is opened.
    Shown shown;
    for (int row = 0; row < shown.list().GetItemCount(); ++row) {
      const bool locked = shown.Items()[static_cast<size_t>(row)] != L"Rails";
      EXPECT_EQ(shown.Image(row), locked ? SelectTables::kLockedImage : SelectTables::kNoImage);
    }
  }
  AcadFTMSelectTables dialog(&GlobalCommands.state, 0);
  dialog.selectTables.dataSourceName = L"Standards";
  // The user picks Rails alone; the locked tables still come with it.
  EXPECT_EQ(RunModal(dialog, {"window 4003", "select 4015 \"Rails\"", "click IDOK"}), IDOK);
  // The picked table comes first and the two locked ones are appended, which makes three.
  const std::vector<CString> session = Names(SessionTableNames());
  ASSERT_EQ(session.size(), 3u);
  EXPECT_EQ(session[0], L"Rails");
  EXPECT_EQ(Names(dialog.selectTables.selection), session);
}

// The same lock right without the right to other tables: the list shrinks to the locked table
// instead of merely marking it.
TEST_F(FeatureTableManager, OnlyTheLockedTablesAreListedWithoutAllowOther) {
  GrantPrivileges(kPrivLockFeatureTables);
  Plugin().profile.lockedFeatureTables = L"Roads";
  Shown shown;
  EXPECT_EQ(shown.Items(), std::vector<std::wstring>{L"Roads"});
}

TEST_F(FeatureTableManager, OpenStoresTheSelectionAndTheLastTableBecomesCurrent) {
  GrantPrivileges(kPrivEditFeatureTable);
  GlobalCommands.state.loggedIn = 1;
  GlobalCommands.state.tableMaintenance = 1;
  // Confirms that the table can be edited beforehand. Without this check the read-only result at
  // the end could have been there all along.
  ASSERT_FALSE(IsFeatureTableReadOnly(GlobalCommands.state));
  AcadFTMSelectTables dialog(&GlobalCommands.state, 0);
  dialog.selectTables.dataSourceName = L"Standards";
  EXPECT_EQ(RunModal(dialog, {"window 4003", "select 4015 \"Roads\" \"Rails\"", "check 4069", "click IDOK"}), IDOK);
  std::vector<CString> session = Names(SessionTableNames());
  // The test does not presume an order for the two names. It takes the session's order and
  // requires the stored list to agree with it.
  ASSERT_EQ(session.size(), 2u);
  EXPECT_EQ(Names(dialog.selectTables.selection), session);
  EXPECT_EQ(Remembered(), (std::vector<std::wstring>{session[0].GetString(), session[1].GetString()}));
  // With two tables opened, the second one is the current table.
  EXPECT_STREQ(GlobalCommands.state.currentFeatureTableName, session[1].GetString());
  // Caused by the "check 4069" step in the script, which outweighs the edit right, the login and
  // the maintenance flag set above.
  EXPECT_EQ(GlobalCommands.state.sessionReadOnly, 1);
  EXPECT_TRUE(IsFeatureTableReadOnly(GlobalCommands.state));
}

// A is in the allowed list and C is not, so the message must name C alone. One refused table stops
// the whole Open.
TEST_F(FeatureTableManager, RefusedTablesAreNamedAndTheDialogStaysOpen) {
  CreateTable(L"Table_A");
  CreateTable(L"Table_C");
  Plugin().settings.allowedTableNames = L"A,B";
  // A marker: if it is still the only session table afterwards, the refused Open has changed
  // nothing, not even for the permitted A.
  SessionTableNames().AddTail(L"Earlier");
  AcadFTMSelectTables dialog(&GlobalCommands.state, 0);
  dialog.selectTables.dataSourceName = L"Standards";
  EXPECT_EQ(RunModal(dialog, {"window 4003", "select 4015 \"A\" \"C\"", "click IDOK",
                              "msgbox ok \"ALLOWED_TABLE_NAMES config variable : C\"", "click IDCANCEL"}),
            IDCANCEL);
  EXPECT_EQ(Names(SessionTableNames()), std::vector<CString>{L"Earlier"});

  // With the right to edit feature tables the setting does not apply.
  GrantPrivileges(kPrivEditFeatureTable);
  // The same selection as before now opens, with the setting still in force, so the difference
  // comes from the edit right alone.
  AcadFTMSelectTables editor(&GlobalCommands.state, 0);
  editor.selectTables.dataSourceName = L"Standards";
  EXPECT_EQ(RunModal(editor, {"window 4003", "select 4015 \"A\" \"C\"", "click IDOK"}), IDOK);
}

// Open must neither close the dialog nor fail. The script can still click cancel after it, and the
// result is IDCANCEL.
TEST_F(FeatureTableManager, NotConnectedListsNothingAndOpenDoesNothing) {
  qzDBWin_disconnectDatabase();
  {
    Shown shown;
    EXPECT_EQ(shown.list().GetItemCount(), 0);
    EXPECT_EQ(shown.dialog.GetDlgItem(SelectTables::kTableSource)->windowText(), L"Not connected to the database");
  }
  AcadFTMSelectTables dialog(&GlobalCommands.state, 0);
  EXPECT_EQ(RunModal(dialog, {"window 4003", "click IDOK", "click IDCANCEL"}), IDCANCEL);
}

// With nothing remembered the first row is already selected, so the click with Ctrl on row 0
// toggles it off and leaves the selection empty.
TEST_F(FeatureTableManager, BrandingWithNothingSelectedWarnsAndLeavesTheDrawing) {
  GrantPrivileges(kPrivBrandDrawing);
  AcadFTMSelectTables dialog(&GlobalCommands.state, 0);
  dialog.selectTables.dataSourceName = L"Standards";
  EXPECT_EQ(RunModal(dialog, {"window 4003", "click 4015 0 +ctrl", "click 4510",
                              "msgbox ok \"at least one feature table\"", "click IDCANCEL"}),
            IDCANCEL);
  EXPECT_FALSE(IsDrawingBranded(drawing_));

  AcadFTMSelectTables again(&GlobalCommands.state, 0);
  again.selectTables.dataSourceName = L"Standards";
  // The dialog ends with cancel, yet the drawing is branded below: branding happens on the click
  // and does not wait for Open.
  EXPECT_EQ(RunModal(again, {"window 4003", "select 4015 \"Roads\"", "click 4510", "click IDCANCEL"}), IDCANCEL);
  ASSERT_TRUE(IsDrawingBranded(drawing_));
  EXPECT_EQ(BrandInfo(drawing_).featureTables, std::vector<CString>{L"Roads"});
  EXPECT_EQ(BrandInfo(drawing_).dataSourceName, L"Standards");
}

// The brand spells "roads" in lower case while the list says Roads. The row must be marked all the
// same, and the label repeats the spelling of the brand.
TEST_F(FeatureTableManager, BrandedTablesAreMarkedAndNamed) {
  Brand(L"Standards", {L"roads", L"Rails"});
  GrantPrivileges(kPrivBrandDrawing | kPrivUnbrandExistingFile);
  Shown shown;
  EXPECT_EQ(shown.dialog.GetDlgItem(SelectTables::kBrandedTables)->windowText(), L"roads, Rails");
  const std::vector<std::wstring> items = shown.Items();
  for (size_t row = 0; row < items.size(); ++row)
    EXPECT_EQ(shown.Image(static_cast<int>(row)),
              items[row] == L"Rivers" ? SelectTables::kNoImage : SelectTables::kBrandedImage);
  // The user holds both rights, so the state of the two buttons results from the drawing already
  // being branded.
  EXPECT_FALSE(shown.dialog.GetDlgItem(SelectTables::kBrand)->IsWindowEnabled());
  EXPECT_TRUE(shown.dialog.GetDlgItem(SelectTables::kUnbrand)->IsWindowEnabled());
}

TEST_F(FeatureTableManager, AutomaticallyBrandFollowsTheDefaultSetting) {
  // Removes the value an earlier run may have stored, because settings 2 and 3 are expected to
  // show their own defaults at first. The key may be absent, so the result is not checked.
  RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Kelnor Software\\Normwright\\Dialogs\\QVS:AcadFTMSelectTables");
  GrantPrivileges(kPrivBrandDrawing);
  // Settings 0 and 1 give a fixed state. Settings 2 and 3 start from a stored value, and with none
  // stored they fall back to checked and unchecked.
  struct Case {
    int defaultSetting;
    bool checked;
  } cases[] = {{0, false}, {1, true}, {2, true}, {3, false}};
  for (const Case& c : cases) {
    Plugin().settings.brandingAutoDefault = c.defaultSetting;
    AcadFTMSelectTables dialog(&GlobalCommands.state, 0);
    // Must be set before the window is created. It shows the branding box and hides the read-only
    // box.
    dialog.brandOption = true;
    ASSERT_TRUE(dialog.CreateModeless());
    CButton& box = dialog.selectTables.autoBrandCheck;
    EXPECT_TRUE((box.GetStyle() & WS_VISIBLE) && box.IsWindowEnabled()) << c.defaultSetting;
    EXPECT_EQ(box.GetCheck() == BST_CHECKED, c.checked) << c.defaultSetting;
    EXPECT_FALSE(dialog.selectTables.readOnlyCheck.GetStyle() & WS_VISIBLE);
    dialog.DestroyWindow();
  }
  // Open stores the box's state, which the stored-value defaults then start from.
  Plugin().settings.brandingAutoDefault = 1;
  AcadFTMSelectTables dialog(&GlobalCommands.state, 0);
  dialog.brandOption = true;
  // Setting 1 starts the box checked, so unchecking it is a real change, and Open then stores the
  // unchecked state.
  EXPECT_EQ(RunModal(dialog, {"window 4003", "uncheck 4148", "click IDOK"}), IDOK);
  EXPECT_FALSE(dialog.autoBrandResult);
  // The loop found this setting checked with nothing stored. Now the stored value decides, and the
  // box is unchecked.
  Plugin().settings.brandingAutoDefault = 2;
  AcadFTMSelectTables again(&GlobalCommands.state, 0);
  again.brandOption = true;
  ASSERT_TRUE(again.CreateModeless());
  EXPECT_EQ(again.selectTables.autoBrandCheck.GetCheck(), BST_UNCHECKED);
  again.DestroyWindow();
}

// Both setters must replace the old names, not append to them, and must keep the dialog's
// selection and the session's tables equal. The empty part in "Roads,,Rails" is dropped.
TEST_F(FeatureTableManager, SettersReplaceSelectionAndSessionTables) {
  SessionTableNames().AddTail(L"Earlier");
  AcadFTMSelectTables dialog(&GlobalCommands.state, 0);
  dialog.SetSelectedTables(L"Roads,,Rails");
  EXPECT_EQ(Names(SessionTableNames()), (std::vector<CString>{L"Roads", L"Rails"}));
  EXPECT_EQ(Names(dialog.selectTables.selection), Names(SessionTableNames()));
  CStringList brand;
  brand.AddTail(L"Rivers");
  dialog.SetSelectedTableList(brand);
  EXPECT_EQ(Names(SessionTableNames()), std::vector<CString>{L"Rivers"});
  EXPECT_EQ(Names(dialog.selectTables.selection), std::vector<CString>{L"Rivers"});
}

}  // namespace
