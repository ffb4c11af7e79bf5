// The options pane of the feature table editor over the SQLite standard: its tabs, leaving a
// tab, the pickers and choosers it runs, and options that travel through the stored table.
#include "autocad/fte/fteoptionsdialog.h"

#include <gtest/gtest.h>

#include "autocad/common/blocklibrarypath.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/privileges.h"
#include "qvslib/src/ftm/featuretable.h"
#include "tests/autocad/blockpreview/blocklibrarytestfiles.h"
#include "tests/autocad/fte/optionspagessession.h"
#include "tests/qvslib/keyinmapping.h"

namespace {

using Dialog = AcadFTEOptionsDialog;
using Spec = FTEOptionsTabSpec;
using Ranges = FTEOptionsTabRanges;

// Opens the editor on Streets and works on its options pane through the page helpers of
// OptionsPages. Most tests select Kerb, Id 4, change it through the pages, and check the feature
// in memory or the table read back from the database.
class OptionsPane : public OptionsPages {
 protected:
  void SetUp() override {
    OptionsPages::SetUp();
    const std::uint32_t rights =
        nw::plugin::kPrivLockFeatureTables | nw::plugin::kPrivViewFeatureTables | nw::plugin::kPrivEditFeatureTable;
    GrantRights(rights);
    OpenFeatureTableEditor({L"Streets"}, false);
    ASSERT_NE(CurrentFeatureTableEditor(), nullptr);
    // The page helpers of the base class work on `pane_`, so it has to be set before a test calls
    // them.
    pane_ = Editor().OptionsDialog();
    // A library path remembered from an earlier test would point into that test's folder.
    ResetBlockLibraryPathCache();
    // Stored key-ins are read back through the mapping.
    nwtest::writeText(dir_.path() / "commands.mapping", keyintest::MappingCommandsSection() + keyintest::kVocabulary);
    ASSERT_TRUE(GlobalCommands.CreateMapping(L"File", CString((dir_.path() / "commands.mapping").wstring().c_str())));
  }
  void TearDown() override {
    // The mapping hangs on the global command state, which outlives the test, so it is dropped
    // before the next test can see it.
    GlobalCommands.mapping.reset();
    OptionsPages::TearDown();
  }
  static AcadFTEDialog& Editor() { return *CurrentFeatureTableEditor(); }
  static AcadFTEOptionsDialog& Pane() { return *Editor().OptionsDialog(); }
  // Selecting the row makes its feature the current one. EnsureVisible first opens the groups
  // above the item. A missing Id returns from this helper alone, and the test goes on.
  static void SelectRow(int id) {
    DraftingTree& tree = Editor().Tree();
    const HTREEITEM item = tree.FindItemByData(tree.GetRootItem(), id);
    ASSERT_NE(item, nullptr);
    tree.EnsureVisible(item);
    tree.SelectItem(item);
  }
  // Chooses the tab as a user would, then runs the waiting messages so that the switch is complete
  // before the caller looks at a page.
  static void ChooseTab(int index) {
    Pane().GetDlgItem(Dialog::kTabControl)->userSelect({nw::ui::ItemRef::byIndex(index)});
    Pump();
  }
  // Saves with the window's own settings. The scope of the driver ends with this function, so a
  // test can install another one afterwards.
  static void Save() {
    nw::ui::ScriptedDriver driver({"window 4090", "click IDOK"});
    nw::ui::ScopedUiDriver installed(driver);
    Editor().SendMessage(WM_COMMAND, AcadFTEDialog::kExportToDatabase, 0);
    driver.finish();
  }
  // The stored feature, read back and bound as the editor binds it.
  static std::unique_ptr<FeatureTable> Stored() {
    auto table = std::make_unique<FeatureTable>(1);
    EXPECT_TRUE(table->Load(L"Streets"));
    for (const auto& feature : table->Features()) {
      // The order matters: the key-ins are parsed with the commands bound here, and the element
      // class is worked out last, after the parsing. The pointer goes to the global command state,
      // which outlives the table.
      feature->Commands = &GlobalCommands;
      feature->IsBound = 1;
      feature->ParseKeyins(false);
      feature->UpdateElementClass(true);
    }
    return table;
  }
};

TEST_F(OptionsPane, OpensOnFeatureTypeSpecificWithEveryPage) {
  ASSERT_NE(Editor().OptionsDialog(), nullptr);
  EXPECT_EQ(Pane().GetCurrentTabIndex(), Dialog::kSpecTab);
  auto& tabs = dynamic_cast<CTabCtrl&>(*Pane().GetDlgItem(Dialog::kTabControl));
  EXPECT_EQ(tabs.itemText(0), L"Feature Type Specific");
  EXPECT_EQ(tabs.itemText(3), L"Properties");
  EXPECT_TRUE(Pane().GetSpecTab()->IsWindowVisible());
  // The other pages already have windows but stay hidden, so exactly one of the four pages is
  // visible at the start.
  for (CWnd* page : std::initializer_list<CWnd*>{Pane().GetKeyinsTab(), Pane().GetRangesTab(), Pane().GetPropertiesTab()}) {
    EXPECT_NE(page->GetSafeHwnd(), nullptr);
    EXPECT_FALSE(page->IsWindowVisible());
  }
  SelectRow(4);
  std::wstring caption;
  Pane().GetWindowText(caption);
  EXPECT_EQ(caption, L"Options for: 'Kerb'");
}

TEST_F(OptionsPane, OptionsTravelThroughTheStoredTable) {
  SelectRow(4);
  Feature* kerb = Editor().GetCurrentFeature();
  ASSERT_NE(kerb, nullptr);
  ASSERT_EQ(kerb->Symbology.iElementClass, FEATURETYPE_LINEAR);
  Click(Spec(), Spec::kLinetypeScaleCheck);
  Enter(Spec(), Spec::kLinetypeScale, L"2.5");
  EXPECT_TRUE(Editor().IsModified());
  // 2.5 has an exact binary form, so the text, the feature and the stored value can be compared
  // without a tolerance.
  EXPECT_EQ(kerb->Symbology.rec.elm.props.dUDLScale, 2.5);
  // The scale is also written into the key-ins, which is the text that Stored() parses after
  // loading.
  EXPECT_NE(kerb->Keyins.Find(L"linestyle scale"), -1) << kerb->Keyins.str();
  ChooseTab(Dialog::kRangesTab);
  Click(Ranges(), Ranges::kLayerCheck);
  Enter(Ranges(), Ranges::kLayerEdit, L"A-WALL");
  EXPECT_EQ(TextOf(kerb->Symbology.cLevelRangeA), L"A-WALL");
  Save();
  // Stops here if the save did not go through; the checks below would otherwise judge the old
  // table.
  ASSERT_FALSE(Editor().IsModified());

  // `saved` points into this table, so `stored` must stay alive until the last check.
  const auto stored = Stored();
  const Feature* saved = stored->FindById(4);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->Symbology.Check(bCheckLineStyleScale), 1);
  EXPECT_EQ(saved->Symbology.rec.elm.props.dUDLScale, 2.5);
  EXPECT_EQ(saved->Symbology.Check(bRangeLevel), 1);
  EXPECT_EQ(TextOf(saved->Symbology.cLevelRangeA), L"A-WALL");
}

TEST_F(OptionsPane, LeavingUserCommandsStoresTheKeyins) {
  SelectRow(4);
  ChooseTab(Dialog::kKeyinsTab);
  // Sets the text and then moves off the page. The feature is checked after the switch, when the
  // key-ins must be stored, whether that happened during typing or on leaving.
  Control(Keyins(), FTEOptionsTabKeyins::kKeyinsEdit).userSetText(L"_CIRCLE");
  ChooseTab(Dialog::kRangesTab);
  EXPECT_NE(Editor().GetCurrentFeature()->Keyins.Find(L"_CIRCLE"), -1);
  EXPECT_TRUE(Ranges().IsWindowVisible());
}

TEST_F(OptionsPane, PickerCancelChangesNothingAndOkMarksModified) {
  SelectRow(4);
  Feature* kerb = Editor().GetCurrentFeature();
  // Written straight into the feature, so the editor does not count as modified. The pages know
  // nothing of it until ShowCurrentFeature draws them again.
  kerb->Symbology.Check(bRangeLevel) = 1;
  SetText(kerb->Symbology.cLevelRangeA, L"0");
  Pane().ShowCurrentFeature(true);
  ASSERT_FALSE(Editor().IsModified());
  {
    nw::ui::ScriptedDriver driver({"window 4036", "click IDCANCEL"});
    nw::ui::ScopedUiDriver installed(driver);
    Click(Ranges(), Ranges::kLayerButton);
    driver.finish();
  }
  EXPECT_FALSE(Editor().IsModified());
  EXPECT_EQ(TextOf(kerb->Symbology.cLevelRangeA), L"0");
  {
    // The same picker with the same selection as before, closed with OK this time, so the modified
    // mark can come from nothing but the OK.
    nw::ui::ScriptedDriver driver({"window 4036", "click IDOK"});
    nw::ui::ScopedUiDriver installed(driver);
    Click(Ranges(), Ranges::kLayerButton);
    driver.finish();
  }
  EXPECT_TRUE(Editor().IsModified()) << "OK counts even with the same names";
  EXPECT_EQ(TextOf(kerb->Symbology.cLevelRangeA), L"0");
}

TEST_F(OptionsPane, DiscardingTheEditsKeepsTheStoredFeature) {
  SelectRow(4);
  Click(Spec(), Spec::kLinetypeScaleCheck);
  Enter(Spec(), Spec::kLinetypeScale, L"4");
  ASSERT_TRUE(Editor().IsModified());
  {
    nw::ui::ScriptedDriver driver({"msgbox no \"Save changes to Feature Table:\""});
    nw::ui::ScopedUiDriver installed(driver);
    // CanClose asks its question here. "No" lets the editor close without saving, so the table
    // read back below still has the scale switched off.
    EXPECT_TRUE(Editor().CanClose());
    driver.finish();
  }
  const auto stored = Stored();
  EXPECT_EQ(stored->FindById(4)->Symbology.Check(bCheckLineStyleScale), 0);
}

TEST_F(OptionsPane, TheBlockLibraryIsStoredByFileNameWhenFullPathsAreOff) {
  const auto library = blocktest::WriteLibrary(dir_.path() / "Trees.dwg", {L"Oak", L"Ash"});
  SelectRow(4);
  Feature* kerb = Editor().GetCurrentFeature();
  // Turns the line feature Kerb into a block feature in memory, so that the page offers the
  // library and block rows. Nothing here is saved.
  kerb->Symbology.iElementClass = FEATURETYPE_CELL;
  kerb->Symbology.Check(bAttachLibrary) = 1;
  kerb->Symbology.Check(bCheckCellName) = 1;
  Pane().ShowCurrentFeature(true);
  nw::plugin::Plugin().settings.blockFullPath = false;
  {
    nw::ui::ScriptedDriver driver({"file \"" + library.string() + "\""});
    nw::ui::ScopedUiDriver installed(driver);
    Click(Spec(), Spec::kLibraryButton);
    driver.finish();
  }
  // The file chosen lies in the test's folder, but with full paths off the feature keeps just the
  // last part, Trees.dwg.
  EXPECT_EQ(TextOf(kerb->Symbology.rec.elm.cell.cCellLibNameA), L"Trees.dwg");
  EXPECT_EQ(Spec().BlockList().GetCount(), 3) << "the library's own entry and its two blocks";
  EXPECT_EQ(TextOf(kerb->Symbology.rec.elm.cell.cCellNameA), L"Ash") << "the first of the sorted list";
  EXPECT_TRUE(Editor().IsModified());

  // Cancelled: the feature keeps its library, as stored, and its block name; nothing is edited.
  Editor().SetModified(false);
  // Deliberately a full path while full paths are off, and Oak instead of the first block, Ash. If
  // a cancelled question stored the library again, these would turn into Trees.dwg and Ash, and
  // the checks below would notice.
  SetText(kerb->Symbology.rec.elm.cell.cCellLibNameA, CString(library.wstring().c_str()).GetString());
  SetText(kerb->Symbology.rec.elm.cell.cCellNameA, L"Oak");
  {
    nw::ui::ScriptedDriver driver({"file cancel"});
    nw::ui::ScopedUiDriver installed(driver);
    Click(Spec(), Spec::kLibraryButton);
    driver.finish();
  }
  EXPECT_EQ(TextOf(kerb->Symbology.rec.elm.cell.cCellLibNameA), CString(library.wstring().c_str()));
  EXPECT_EQ(TextOf(kerb->Symbology.rec.elm.cell.cCellNameA), L"Oak");
  EXPECT_FALSE(Editor().IsModified());
}

TEST_F(OptionsPane, AHiddenPaneIsNotReloaded) {
  SelectRow(4);
  Editor().SendMessage(WM_COMMAND, AcadFTEDialog::kToggleOptionsPaneCommand, 0);
  ASSERT_FALSE(Pane().IsWindowVisible());
  Feature* kerb = Editor().GetCurrentFeature();
  kerb->Symbology.Check(bCheckLineStyleScale) = 1;
  // A posted message waits in the queue until Pump runs it. The hidden pane then leaves its pages
  // alone but still marks the editor as modified.
  Pane().PostMessage(Dialog::kFeatureChanged, 0, 0);
  Pump();
  EXPECT_FALSE(Checked(Spec(), Spec::kLinetypeScaleCheck)) << "the pages keep what they showed";
  EXPECT_TRUE(Editor().IsModified());
}

}  // namespace
