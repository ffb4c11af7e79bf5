// The Batch Conform dialog over the bench drawing: start-up (per-layer tree, counters, standard
// layers with the first table winning), mapping groups to features, deletion, layer remaps,
// the selection rules of the source tree, processing to the results window and to "Done", and a
// mapping file saved and loaded again.
#include "autocad/batch/batchconformdialog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "autocad/batch/batchconformcommand.h"
#include "autocad/batch/batchresultsdialog.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/privileges.h"
#include "autocad/symbology/elementclassicon.h"
#include "platform/cad/dbapserv.h"
#include "platform/ui/combobox.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/messageloop.h"
#include "platform/ui/scripteddriver.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/feature.h"
#include "qvslib/src/ftm/layertabledb.h"
#include "tests/autocad/batch/batchfixture.h"
#include "tests/support/testenv.h"

namespace {

void StoreLayers(const wchar_t* table, std::initializer_list<const wchar_t*> layers) {
  LayerTableDb store;
  ASSERT_EQ(store.Open(table), 0);
  for (const wchar_t* name : layers) {
    LayerRecord record;
    record.Layer = name;
    record.Color = 1;
    ASSERT_EQ(store.InsertRecord(record), 0);
  }
}

class BatchDialogTest : public batchtest::BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    auto& state = nw::plugin::Plugin();
    state.connection.loggedIn = 1;
    state.connection.dataSourceName = L"Standards";
    StoreLayers(L"Site", {L"Walls", L"Notes"});
    StoreLayers(L"Other", {L"Kerb", L"Walls"});
    names.AddTail(L"Site");
    files.AddTail(path);
  }
  void TearDown() override {
    if (dialog && dialog->GetSafeHwnd() != nullptr) dialog->DestroyWindow();
    dialog.reset();
    ReleaseBatchResults();
    auto& state = nw::plugin::Plugin();
    state.connection.loggedIn = 0;
    state.connection.dataSourceName.clear();
    BatchTest::TearDown();
  }

  void Open() {
    dialog = std::make_unique<CBatchConformDialog>(set.get(), &names, &files);
    dialog->reportSpec.database = L"Standards";
    dialog->reportSpec.featureTables = {L"Site", L"Other"};
    dialog->reportSpec.files[path] = {};
    ASSERT_TRUE(dialog->Create());
    dialog->dataSource = L"Standards";
  }

  CConformTreeCtrl& Tree() { return dialog->sourceTree; }
  HTREEITEM Root(const wchar_t* text) {
    for (HTREEITEM item = Tree().GetRootItem(); item != nullptr; item = Tree().GetNextSiblingItem(item))
      if (Tree().GetItemText(item) == text) return item;
    ADD_FAILURE() << "no root item";
    return nullptr;
  }
  HTREEITEM ItemOfGroup(const SymbologyGroup& group) { return dialog->FindGroupItem(&group); }
  // Makes the item the caret (running the selection handler) and the only selected item.
  void Choose(HTREEITEM item) {
    Tree().ClearMultiSelection();
    Tree().SelectItem(item);
    Tree().SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
  }
  int ListRowOf(const wchar_t* text) {
    for (int row = 0; row < dialog->list.GetItemCount(); ++row)
      if (dialog->list.GetItemText(row, 0) == text) return row;
    return -1;
  }
  void SelectRow(int row) { dialog->list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED); }
  std::wstring Text(int id) {
    std::wstring text;
    dialog->GetDlgItemText(id, text);
    return text;
  }

  CStringList names{10};
  CStringList files{10};
  std::unique_ptr<CBatchConformDialog> dialog;
};

TEST_F(BatchDialogTest, StartsPerLayerWithCountersAndStandardLayers) {
  Open();
  std::vector<std::wstring> roots;
  for (HTREEITEM item = Tree().GetRootItem(); item != nullptr; item = Tree().GetNextSiblingItem(item))
    roots.push_back(Tree().GetItemText(item));
  EXPECT_EQ(roots, (std::vector<std::wstring>{L"Junk (3)", L"Lost (1)", L"Scribble (1)"}));
  EXPECT_EQ(dialog->sourceView, 0);
  EXPECT_FALSE(dialog->onlySymbologies);
  EXPECT_EQ(Text(CBatchConformDialog::kTotalErrors), L"5");
  EXPECT_EQ(Text(CBatchConformDialog::kMappedErrors), L"0");
  EXPECT_EQ(Text(CBatchConformDialog::kViewName), L"Per Layer");
  EXPECT_EQ(Text(CBatchConformDialog::kOptionsButton), L"\u25BC Options");
  EXPECT_EQ(Text(CBatchConformDialog::kPanelButton), L"Features tree");
  EXPECT_FALSE(dialog->GetDlgItem(CBatchConformDialog::kViewCombo)->IsWindowVisible());
  EXPECT_FALSE(dialog->GetDlgItem(CBatchConformDialog::kSaveFormatCombo)->IsWindowEnabled());
  EXPECT_EQ(ActiveBatchConformDialog(), dialog.get());
  // A layer defined by two tables keeps the first table of the specification.
  ASSERT_EQ(dialog->standardLayers.size(), 3u);
  EXPECT_EQ(dialog->standardLayers[0], std::make_pair(CString(L"Walls"), CString(L"Site")));
  EXPECT_EQ(dialog->standardLayers[2], std::make_pair(CString(L"Kerb"), CString(L"Other")));
  EXPECT_EQ(CBatchConformDialog::ToolTipText(CBatchConformDialog::kLoadMappingsButton),
            L"Load mappings from external file.");
  EXPECT_TRUE(CBatchConformDialog::ToolTipText(CBatchConformDialog::kMapButton).IsEmpty());
}

TEST_F(BatchDialogTest, ElementTextsAndDescriptions) {
  Open();
  const HTREEITEM group = ItemOfGroup(GroupOf(lost));
  ASSERT_NE(group, nullptr);
  const HTREEITEM element = Tree().GetChildItem(group);
  EXPECT_EQ(Tree().GetItemText(element), L"1.  Layout : Model, File : plan.dxf");
  Choose(element);
  EXPECT_EQ(Text(CBatchConformDialog::kSourceDescription), L"Mapped to : not mapped");
  Choose(group);
  EXPECT_EQ(Text(CBatchConformDialog::kSourceDescription), L"Mapped to: not mapped.");
  Choose(Root(L"Junk (3)"));
  EXPECT_EQ(Text(CBatchConformDialog::kSourceDescription), L"Layer\t\tJunk\r\nErrors on layer\t3\r\nMapped\t\t0");
}

TEST_F(BatchDialogTest, MapsGroupToListedFeatureAndUnmapsIt) {
  Open();
  SymbologyGroup& junk = GroupOf(junk1);
  const HTREEITEM item = ItemOfGroup(junk);
  Choose(item);
  const int row = ListRowOf(L"Walls");
  ASSERT_GE(row, 0) << "the line group lists the line feature";
  EXPECT_LT(ListRowOf(L"Notes"), 0) << "a text feature is no candidate for lines";
  SelectRow(row);
  dialog->OnMap();
  EXPECT_EQ(junk.target.featureTable, L"Site");
  EXPECT_EQ(junk.target.featureId, 1);
  EXPECT_EQ(junk.target.dataSource, L"Standards");
  for (const GroupElement& element : junk.elements) EXPECT_EQ(element.targetInForce, TargetInForce::Group);
  EXPECT_EQ(Tree().ItemColour(item), CBatchConformDialog::kMappedColour);
  EXPECT_EQ(Text(CBatchConformDialog::kMappedErrors), L"2");
  EXPECT_EQ(Text(CBatchConformDialog::kSourceDescription).rfind(L"Mapped to: feature \"Walls\"(id = 1) in table \"Site\"", 0),
            0u)
      << Text(CBatchConformDialog::kSourceDescription);

  dialog->OnUnmap();
  EXPECT_FALSE(junk.target.HasTarget());
  for (const GroupElement& element : junk.elements) EXPECT_EQ(element.targetInForce, TargetInForce::None);
  EXPECT_EQ(Tree().ItemColour(item), 0u);
  EXPECT_EQ(Text(CBatchConformDialog::kMappedErrors), L"0");
}

TEST_F(BatchDialogTest, MixedSelectionIsRefused) {
  Open();
  nw::ui::ScriptedDriver driver{"msgbox ok \"Invalid multiple selection. Please, select nodes of same type !!!\"",
                                "msgbox ok \"Invalid multiple selection.\""};
  nw::ui::ScopedUiDriver installed(driver);
  Choose(Root(L"Junk (3)"));
  Tree().SetItemState(ItemOfGroup(GroupOf(lost)), TVIS_SELECTED, TVIS_SELECTED);
  dialog->OnMap();
  // Two groups of different element classes.
  Choose(ItemOfGroup(GroupOf(lost)));
  Tree().SetItemState(ItemOfGroup(GroupOf(scribble)), TVIS_SELECTED, TVIS_SELECTED);
  dialog->OnMap();
  driver.finish();
  EXPECT_FALSE(GroupOf(lost).target.HasTarget());
}

TEST_F(BatchDialogTest, DeletionMarksAndLayerItemsRefuseIt) {
  Open();
  nw::ui::ScriptedDriver driver{"msgbox ok \"Layer mapping/deleting is not supported in Batch Conform.\""};
  nw::ui::ScopedUiDriver installed(driver);
  const HTREEITEM doomedGroup = ItemOfGroup(GroupOf(doomed));
  Choose(Root(L"Lost (1)"));
  Tree().SetItemState(doomedGroup, TVIS_SELECTED, TVIS_SELECTED);
  dialog->OnDelete();
  driver.finish();
  EXPECT_TRUE(GroupOf(doomed).target.IsDeletionMarker());
  EXPECT_EQ(Tree().ItemColour(doomedGroup), CBatchConformDialog::kDeletedColour);
  EXPECT_EQ(Text(CBatchConformDialog::kMappedErrors), L"1");
}

TEST_F(BatchDialogTest, LayerRemapReplacesEntryAndUnmapKeepsGroups) {
  Open();
  const HTREEITEM junk = Root(L"Junk (3)");
  Choose(junk);
  dialog->OnPanelSwitch();  // feature list -> feature tree
  EXPECT_EQ(dialog->rightPanelMode, 2);
  dialog->OnPanelSwitch();  // feature tree -> standard layers
  ASSERT_EQ(dialog->rightPanelMode, 1);
  ASSERT_EQ(dialog->list.GetItemCount(), 3);
  SelectRow(0);
  dialog->OnMap();
  CBatchConformLayerMap entry;
  ASSERT_TRUE(dialog->layerMap.Lookup(L"Junk", entry));
  EXPECT_EQ(entry.DbLayer, L"Walls");
  EXPECT_EQ(entry.DbFeatureTable, L"Site");
  EXPECT_EQ(Tree().ItemColour(junk), CBatchConformDialog::kRemappedLayerColour);
  dialog->list.SetItemState(0, 0, LVIS_SELECTED | LVIS_FOCUSED);
  SelectRow(2);
  dialog->OnMap();
  EXPECT_EQ(dialog->layerMap.GetCount(), 1);
  ASSERT_TRUE(dialog->layerMap.Lookup(L"Junk", entry));
  EXPECT_EQ(entry.DbLayer, L"Kerb");
  EXPECT_EQ(entry.DbFeatureTable, L"Other");

  dialog->OnUnmap();
  EXPECT_TRUE(dialog->layerMap.IsEmpty());
  EXPECT_EQ(Tree().ItemColour(junk), 0u);
}

TEST_F(BatchDialogTest, LayerToFeatureAssociationReplacesEarlierOne) {
  Open();
  nw::ui::ScriptedDriver driver{"msgbox ok \"There are no elements on selected layer 'Lost' with object of selected type!!!\""};
  nw::ui::ScopedUiDriver installed(driver);
  Choose(Root(L"Junk (3)"));
  ASSERT_EQ(dialog->rightPanelMode, 0);
  SelectRow(ListRowOf(L"Walls"));
  dialog->OnMap();
  dialog->OnMap();
  ASSERT_EQ(dialog->layerToFeatureMappings.size(), 1u);
  EXPECT_EQ(dialog->layerToFeatureMappings[0].DbFeatureName, L"Walls");
  EXPECT_EQ(GroupOf(junk1).target.featureId, 1);
  EXPECT_EQ(GroupOf(doomed).target.featureId, 1);
  EXPECT_EQ(Text(CBatchConformDialog::kAssociations), L"1");

  Choose(Root(L"Lost (1)"));
  SelectRow(ListRowOf(L"Notes"));
  dialog->OnMap();
  driver.finish();
  EXPECT_FALSE(GroupOf(lost).target.HasTarget());

  // Removing the association takes the groups' targets with it.
  dialog->RemoveLayerToFeatureMapping(L"JUNK", GetElementClass(GroupOf(junk1).RawElementType()));
  EXPECT_TRUE(dialog->layerToFeatureMappings.empty());
  EXPECT_FALSE(GroupOf(junk1).target.HasTarget());
  EXPECT_EQ(GroupOf(junk1).CountTargetedElements(), 0);
}

TEST_F(BatchDialogTest, SourceTreeSelectsRangesAndToggles) {
  Open();
  dialog->OnViewCommand(CBatchConformDialog::kViewLayerAll + 5);  // per symbology, groups only
  ASSERT_TRUE(dialog->onlySymbologies);
  std::vector<HTREEITEM> items;
  for (HTREEITEM item = Tree().GetRootItem(); item != nullptr; item = Tree().GetNextSiblingItem(item)) items.push_back(item);
  ASSERT_EQ(items.size(), 4u);
  auto selected = [&] {
    std::vector<bool> flags;
    for (HTREEITEM item : items) flags.push_back((Tree().GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED) != 0);
    return flags;
  };
  using nw::ui::ItemRef;
  Tree().userClick({ItemRef::byIndex(2)}, {}, false);
  Tree().userClick({ItemRef::byIndex(0)}, {.shift = true}, false);
  EXPECT_EQ(selected(), (std::vector<bool>{true, true, true, false}));
  Tree().userClick({ItemRef::byIndex(1)}, {.control = true}, false);
  EXPECT_EQ(selected(), (std::vector<bool>{true, false, true, false}));
  Tree().userClick({ItemRef::byIndex(3)}, {.control = true}, false);
  EXPECT_EQ(selected(), (std::vector<bool>{true, false, true, true}));
  Tree().userKey(VK_UP, {.shift = true});
  EXPECT_EQ(Tree().GetSelectedItem(), items[2]);
  Tree().userClick({ItemRef::byIndex(1)}, {}, false);
  EXPECT_EQ(selected(), (std::vector<bool>{false, true, false, false}));
  // With only symbologies a mapped group turns green though it has no element items.
  auto* group = static_cast<SymbologyGroup*>(dialog->DataOf(items[1])->object);
  ASSERT_GT(dialog->list.GetItemCount(), 0);
  SelectRow(0);
  dialog->OnMap();
  EXPECT_EQ(Tree().ItemColour(items[1]), CBatchConformDialog::kMappedColour);
  EXPECT_EQ(group->CountTargetedElements(), group->ElementCount());
}

TEST_F(BatchDialogTest, NothingToProcessWithoutMappingsOrOptions) {
  Open();
  nw::ui::ScriptedDriver driver{"msgbox ok \"Nothing (no mappings) to process !\""};
  nw::ui::ScopedUiDriver installed(driver);
  dialog->Process();
  driver.finish();
  EXPECT_TRUE(BatchResultsWindows().empty());
}

TEST_F(BatchDialogTest, ProcessAppliesTargetsDropsThemAndEndsWhenAllIsDone) {
  Open();
  Choose(ItemOfGroup(GroupOf(junk1)));
  SelectRow(ListRowOf(L"Walls"));
  dialog->OnMap();
  Choose(ItemOfGroup(GroupOf(lost)));
  dialog->OnDelete();
  const CString junkHandle = batchtest::HandleOf(junk1);

  dialog->Process();
  ASSERT_EQ(BatchResultsWindows().size(), 1u);
  const CBatchConformResultsDialog& results = *BatchResultsWindows().front();
  ASSERT_EQ(results.results.size(), 1u);
  EXPECT_EQ(results.results[0].elementsFixed, 3);
  EXPECT_EQ(Text(CBatchConformDialog::kTotalErrors), L"2");
  EXPECT_EQ(Text(CBatchConformDialog::kMappedErrors), L"0");
  std::vector<std::wstring> roots;
  for (HTREEITEM item = Tree().GetRootItem(); item != nullptr; item = Tree().GetNextSiblingItem(item))
    roots.push_back(Tree().GetItemText(item));
  EXPECT_EQ(roots, (std::vector<std::wstring>{L"Junk (1)", L"Scribble (1)"}));
  const batchtest::SavedDrawing saved = batchtest::ReadBack(file);
  EXPECT_EQ(saved.entities.count(batchtest::Narrow(batchtest::HandleOf(lost))), 0u);
  EXPECT_EQ(saved.entities.at(batchtest::Narrow(junkHandle)).rfind("LINE Walls", 0), 0u)
      << saved.entities.at(batchtest::Narrow(junkHandle));

  // Whatever is left is deleted: the run ends the dialog.
  nw::ui::ScriptedDriver driver{"msgbox ok \"Batch Conform : Done !!!\""};
  nw::ui::ScopedUiDriver installed(driver);
  dialog->OnViewCommand(CBatchConformDialog::kViewLayerAll + 5);
  for (HTREEITEM item = Tree().GetRootItem(); item != nullptr; item = Tree().GetNextSiblingItem(item))
    Tree().SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
  dialog->OnDelete();
  dialog->Process();
  driver.finish();
  EXPECT_TRUE(set->groups.empty());
  EXPECT_EQ(BatchResultsWindows().size(), 2u);
}

TEST_F(BatchDialogTest, MappingFileRoundTripWithOptions) {
  Open();
  Choose(ItemOfGroup(GroupOf(junk1)));
  SelectRow(ListRowOf(L"Walls"));
  dialog->OnMap();
  dialog->CheckDlgButton(CBatchConformDialog::kBrandCheck, BST_CHECKED);
  dialog->CheckDlgButton(CBatchConformDialog::kSaveFormatCheck, BST_CHECKED);
  dialog->OnSaveFormat();
  EXPECT_EQ(dialog->SaveFormatVersion(), 27);
  EXPECT_EQ(dialog->WriteAuxDialogSettings(),
            L"<AuxDialogSettings><BrandDrawings>ON</BrandDrawings>\r\n<FixLayersAndStyles>OFF</FixLayersAndStyles>\r\n"
            L"<CertifyDrawings>OFF</CertifyDrawings>\r\n<SaveFormat>2007</SaveFormat>\r\n</AuxDialogSettings>\r\n");

  const auto mapFile = dir_.path() / "site.nwxmap";
  {
    nw::ui::ScriptedDriver driver{"file \"" + mapFile.string() + "\""};
    nw::ui::ScopedUiDriver installed(driver);
    dialog->SaveMappingsInFile();
    driver.finish();
  }
  std::ifstream in(mapFile, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes.find("\r\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("<SaveFormat>2007</SaveFormat>\r\n"), std::string::npos);

  {
    nw::ui::ScriptedDriver driver{"file \"" + mapFile.string() + "\"", "msgbox no \"Overwrite existing file ?\""};
    nw::ui::ScopedUiDriver installed(driver);
    dialog->SaveMappingsInFile();
    driver.finish();
  }

  // A fresh dialog over the same set without targets takes them back from the file.
  dialog->OnUnmapAll();
  dialog->CheckDlgButton(CBatchConformDialog::kBrandCheck, BST_UNCHECKED);
  dialog->CheckDlgButton(CBatchConformDialog::kSaveFormatCheck, BST_UNCHECKED);
  ASSERT_FALSE(GroupOf(junk1).target.HasTarget());
  dialog->LoadMappingFile(CString(mapFile.wstring().c_str()), false);
  EXPECT_EQ(GroupOf(junk1).target.featureId, 1);
  EXPECT_EQ(GroupOf(junk1).target.featureTable, L"Site");
  EXPECT_EQ(dialog->IsDlgButtonChecked(CBatchConformDialog::kBrandCheck), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(dialog->IsDlgButtonChecked(CBatchConformDialog::kSaveFormatCheck), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(dialog->SaveFormatVersion(), 27);

  // A year other than the four unchecks the save format.
  dialog->ReadAuxDialogSettings(L"<AuxDialogSettings><SaveFormat>2018</SaveFormat></AuxDialogSettings>");
  EXPECT_EQ(dialog->IsDlgButtonChecked(CBatchConformDialog::kSaveFormatCheck), static_cast<UINT>(BST_UNCHECKED));
}

TEST_F(BatchDialogTest, ClosingReleasesSetAndTables) {
  Open();
  dialog->SendMessage(WM_CLOSE);
  EXPECT_TRUE(set->groups.empty());
  EXPECT_TRUE(dialog->tables.empty());
  EXPECT_EQ(names.GetCount(), 0);
}

TEST(BatchResultsDialog, TotalsAndCells) {
  CBatchConformResultsDialog results;
  BatchFileResult first;
  first.file = L"/a/one.dxf";
  first.elementsFixed = 4;
  first.branded = 1;
  first.layersFixed = 2;
  BatchFileResult second;
  second.file = L"/a/two.dxf";
  second.elementsFailed = 1;
  second.exception = 1;
  results.results = {first, second};
  results.saveInChosenFormat = 1;
  results.dwgVersion = 29;
  EXPECT_EQ(results.TotalsText(),
            L"2   files processed                          2   fixed layers                            \r\n"
            L"1   files branded                            0   fixed linetypes                         \r\n"
            L"0   remapped layers                          0   fixed text styles                       \r\n"
            L"4   fixed objects                            0   fixed dimension styles                  \r\n"
            L"1   invalid(faulty) objects                  0   fixed mleader styles                    \r\n"
            L"0   watermarks placed                       \r\n"
            L"1   exceptions during processing            \r\n");
}

// A drawing without faulty settings shows the conforming mark (icon 206), one with some the
// not-conforming mark (209), both as nwhost installs them, never a blank picture.
TEST(BatchGlobSettErrors, EachRowShowsItsDrawingsMark) {
  ASSERT_EQ(nw::cad::registerHostProduct(nwtest::binDir().wstring()), ERROR_SUCCESS);
  GlobalSettingsErrorSummary clean, faulty;
  clean.filePath = L"/d/clean.dxf";
  faulty.filePath = L"/d/faulty.dxf";
  faulty.faultyLinetypeCount = 1;
  CBatchConformGlobSettErrorDialog dialog;
  dialog.entries = {clean, faulty};
  ASSERT_TRUE(dialog.CreateModeless());
  auto* list = dynamic_cast<CListCtrl*>(dialog.GetDlgItem(CBatchConformGlobSettErrorDialog::kList));
  ASSERT_NE(list, nullptr);
  for (const auto& [row, icon] : {std::pair{0, 206}, std::pair{1, 209}}) {
    SCOPED_TRACE(icon);
    CImageList expected;
    expected.Create(16, 16, ILC_COLOR8 | ILC_MASK, 1, 1);
    ASSERT_EQ(AddInstalledIcon(&expected, icon), 0);
    const nw::ui::ItemPicture shown = list->rowPicture(row);
    ASSERT_EQ(shown.width, 16);
    std::vector<std::optional<COLORREF>> pixels;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) pixels.push_back(expected.pixelAt(0, x, y));
    EXPECT_EQ(shown.pixels, pixels);
    EXPECT_TRUE(std::ranges::any_of(shown.pixels, [](const auto& pixel) { return pixel.has_value(); }));
  }
  dialog.DestroyWindow();
}

TEST(BatchGlobSettErrors, BoldHeadingsCountLineBreaksAsOne) {
  GlobalSettingsErrorSummary entry;
  entry.filePath = L"/d/p.dxf";
  entry.faultyLayerCount = 2;
  entry.faultyLayers = {L"A", L"B"};
  entry.faultyDimStyleCount = 1;
  entry.faultyDimStyles = {L"D"};
  std::vector<std::pair<int, int>> headings;
  const CString text = CBatchConformGlobSettErrorDialog::DetailsText(entry, headings);
  EXPECT_EQ(text, L"/d/p.dxf\r\n\r\nFaulty Layers : \r\n\tA\r\n\tB\r\n\r\nFaulty Dimension Styles : \r\n\tD\r\n\r\n");
  // "/d/p.dxf" 8 + 2 line breaks = 10; the heading is 16 + 1; then "\tA" "\tB" and a break.
  ASSERT_EQ(headings.size(), 2u);
  EXPECT_EQ(headings[0], std::make_pair(10, 27));
  EXPECT_EQ(headings[1], std::make_pair(34, 61));
}

TEST(BatchListSorting, FeatureRowsCompareBySignedColumn) {
  Feature low, high;
  low.Name = L"alpha";
  low.Score = 1;
  high.Name = L"Beta";
  high.Score = 5;
  const auto a = reinterpret_cast<LPARAM>(&low);
  const auto b = reinterpret_cast<LPARAM>(&high);
  struct Case {
    LPARAM code;
    int expected;
  };
  for (const Case& c : {Case{1, -1}, Case{-1, 1}, Case{2, -1}, Case{-2, 1}, Case{4, 0}}) {
    const int result = CompareFeatureRows(a, b, c.code);
    EXPECT_EQ(result < 0 ? -1 : (result > 0 ? 1 : 0), c.expected) << "code " << c.code;
  }
  EXPECT_EQ(CompareFeatureRows(a, a, 2), 0);
  EXPECT_EQ(CompareFeatureRows(a, 0, 1), 0);
}

}  // namespace

namespace {

TEST(BatchConformCommand, NeedsTheConformPrivilege) {
  auto& state = nw::plugin::Plugin();
  const auto saved = state.privileges;
  state.privileges = nw::plugin::kPrivGenerateReports;
  nw::ui::ScriptedDriver driver{"msgbox ok \"Batch Conform is available only for users with conform privileges.\""};
  nw::ui::ScopedUiDriver installed(driver);
  CmdBatchConform();
  driver.finish();
  EXPECT_EQ(BatchConformCommandDialog(), nullptr);
  state.privileges = saved;
}

}  // namespace

namespace {

TEST_F(BatchDialogTest, AssociationsDialogRemovesFromTheOwner) {
  Open();
  Choose(Root(L"Junk (3)"));
  SelectRow(ListRowOf(L"Walls"));
  dialog->OnMap();
  LayerToFeatureMappingItem other;
  other.DwgLayerName = L"alpha";
  other.DbFeatureName = L"Notes";
  other.DbFeatureType = FEATURETYPE_TEXT;
  dialog->AddLayerToFeatureMapping(other);
  ASSERT_EQ(dialog->layerToFeatureMappings.size(), 2u);
  // Sorted without case, "alpha" comes first: removing row 1 takes out the Junk association.
  nw::ui::ScriptedDriver driver{"window 234", "click 4960", "select 4959 1", "click 4960", "click IDCANCEL"};
  nw::ui::ScopedUiDriver installed(driver);
  dialog->OnLinkClicked(CBatchConformDialog::kAssociationsLink);
  driver.finish();
  ASSERT_EQ(dialog->layerToFeatureMappings.size(), 1u);
  EXPECT_EQ(dialog->layerToFeatureMappings[0].DwgLayerName, L"alpha");
  EXPECT_FALSE(GroupOf(junk1).target.HasTarget());
  EXPECT_EQ(Text(CBatchConformDialog::kAssociations), L"1");
}

TEST_F(BatchDialogTest, ResultsWindowLeavesZeroCountsEmpty) {
  Open();
  Choose(ItemOfGroup(GroupOf(lost)));
  dialog->OnDelete();
  dialog->CheckDlgButton(CBatchConformDialog::kSaveFormatCheck, BST_CHECKED);
  dialog->OnSaveFormat();
  dialog->Process();
  ASSERT_EQ(BatchResultsWindows().size(), 1u);
  auto* list = dynamic_cast<CListCtrl*>(BatchResultsWindows().front()->GetDlgItem(CBatchConformResultsDialog::kList));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetItemCount(), 1);
  EXPECT_EQ(list->GetItemText(0, 0), path.GetString());
  EXPECT_EQ(list->GetItemText(0, 4), L"1");
  EXPECT_EQ(list->GetItemText(0, 5), L"");
  EXPECT_EQ(list->GetItemText(0, 6), L"");
  EXPECT_EQ(list->GetItemText(0, 12), L"2007 dwg file");
  std::wstring totals;
  BatchResultsWindows().front()->GetDlgItemText(CBatchConformResultsDialog::kTotals, totals);
  EXPECT_EQ(totals.rfind(L"1   files processed", 0), 0u);
}

}  // namespace

namespace {

TEST_F(BatchDialogTest, VeryLargeSetsStartWithSymbologiesOnly) {
  for (const int count : {100000, 100001}) {
    set->groups.resize(1);
    set->groups.front()->elements.assign(static_cast<std::size_t>(count), GroupElement{});
    Open();
    const bool large = count > 100000;
    EXPECT_EQ(dialog->onlySymbologies, large) << count;
    auto* combo = dynamic_cast<CComboBox*>(dialog->GetDlgItem(CBatchConformDialog::kNodeCombo));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetCurSel(), large ? 1 : 0) << count;
    EXPECT_EQ(combo->IsWindowEnabled() != FALSE, !large) << count;
    dialog->DestroyWindow();
    dialog.reset();
  }
}

}  // namespace

namespace {

TEST_F(BatchDialogTest, DescribesDeletionAndInaccessibleFeatures) {
  Open();
  EXPECT_EQ(dialog->DescribeTarget(RemapTarget::DeletionMarker()), L"Mapped to: delete");
  // A loaded table that no longer holds the feature, and a table that is not loaded.
  EXPECT_EQ(dialog->DescribeTarget(FeatureTarget(L"Site", 99)),
            L"Mapped to: feature with id = 99 in table Site that is not accessible.");
  EXPECT_EQ(dialog->DescribeTarget(FeatureTarget(L"Gone", 3)),
            L"Mapped to: feature with id = 3 in table Gone that is not accessible.");
}

}  // namespace
