// The editor's drawing tools over the pickfirst selection of its drawing: Add Feature(s),
// Identify Feature from dwg and Find Feature in dwg; and how the editor follows the tools: a
// feature the tools report becomes the current one, and closing the editor detaches the tool
// windows from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "autocad/batch/featurepreviewwindow.h"
#include "autocad/common/acadgfxselection.h"
#include "autocad/conform/featurepreviewfolders.h"
#include "autocad/fte/acadftedialog.h"
#include "autocad/main/privileges.h"
#include "autocad/tools/dwgentviewer.h"
#include "autocad/tools/selectdisplayfilterdlg.h"
#include "autocad/tools/toolsreferences.h"
#include "platform/cad/dbents.h"
#include "platform/ui/scripteddriver.h"
#include "qvslib/src/ftm/feature.h"
#include "tests/autocad/common/drawingfixture.h"
#include "tests/autocad/fte/editorsession.h"
#include "tests/qvslib/keyinmapping.h"

namespace {

using Dialog = AcadFTEDialog;

class EditorDrawingTools : public EditorSession {
 protected:
  void SetUp() override {
    EditorSession::SetUp();
    nwtest::writeText(dir_ / "commands.mapping", keyintest::MappingCommandsSection());
    ASSERT_TRUE(GlobalCommands.CreateMapping(L"File", CString((dir_ / "commands.mapping").wstring())));
    GrantRights(kEditingRights);
    database_ = acDocManager->curDocument()->database();
    for (const wchar_t* layer : {L"Walls", L"Roads", L"Rails"}) lines_.push_back(AddLine(layer));
    OpenFeatureTableEditor({L"Streets"}, false);
    // The table's features ask for layers of their own, so the drawing's lines match none.
    for (const wchar_t* name : {L"Bus lane", L"Cycle lane", L"Kerb"}) {
      Feature* feature = Table().FindFeatureByName(name);
      ASSERT_NE(feature, nullptr);
      feature->Symbology.Check(bCheckLevel) = 1;
      SetText(feature->Symbology.rec.cLevelNameA, name);
      feature->Commands = &GlobalCommands;
      feature->IsBound = 1;
      SetText(feature->Symbology.cDraftCommandA, L"_LINE");
      feature->UpdateKeyins(10, false);
    }
  }
  void TearDown() override {
    AcadGfxClearImpliedSelection();
    EditorSession::TearDown();
    ReleaseToolsWindows();
    GlobalCommands.mapping.reset();
    GlobalCommands.state.userProfile.privileges = 0;
  }
  AcDbObjectId AddLine(const wchar_t* layer) {
    AcDbLayerTable* table = nullptr;
    EXPECT_EQ(database_->getLayerTable(table, AcDb::kForRead), Acad::eOk);
    AcDbObjectId layerId;
    const bool exists = table->getAt(layer, layerId) == Acad::eOk;
    table->close();
    if (!exists) layerId = drawingfixture::AddLayer(*database_, layer);
    auto* line = new AcDbLine(AcGePoint3d(0, lines_.size() * 5.0, 0), AcGePoint3d(10, lines_.size() * 5.0, 0));
    line->setLayer(layerId);
    return drawingfixture::Append(*database_, line);
  }
  static void Pick(const std::vector<AcDbObjectId>& ids) {
    AcadGfxClearImpliedSelection();
    for (AcDbObjectId id : ids) {
      AcDbEntity* entity = nullptr;
      ASSERT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eOk);
      ASSERT_EQ(AcadGfxAddToImpliedSelection(entity), 0);
    }
  }
  static AcadFTEDialog& Editor() { return *CurrentFeatureTableEditor(); }
  static FeatureTable& Table() { return *Editor().Model().GetTableAt(0); }
  static void SelectRow(int id) {
    DraftingTree& tree = Editor().Tree();
    const HTREEITEM item = tree.FindItemByData(tree.GetRootItem(), id);
    ASSERT_NE(item, nullptr) << id;
    tree.EnsureVisible(item);
    tree.SelectItem(item);
  }
  static std::wstring SelectedText() { return Editor().Tree().GetItemText(Editor().Tree().GetSelectedItem()); }
  static void Command(UINT id, std::initializer_list<std::string> steps) {
    nw::ui::ScriptedDriver driver(steps);
    nw::ui::ScopedUiDriver installed(driver);
    Editor().SendMessage(WM_COMMAND, id, 0);
    driver.finish();
  }
  std::vector<const Feature*> ChildrenOf(int parentId) {
    std::vector<const Feature*> children;
    for (const auto& feature : Table().Features())
      if (feature->ParentId == parentId && feature->Id != parentId) children.push_back(feature.get());
    return children;
  }

  AcDbDatabase* database_ = nullptr;
  std::vector<AcDbObjectId> lines_;
};

TEST_F(EditorDrawingTools, AddMakesOneFeaturePerNewSymbologyAsTheLastChildrenOfTheSelectedGroup) {
  Command(Dialog::kAddFeaturesCommand, {"msgbox ok \"You need to select object(s) first.\""});
  Editor().SetModified(false);
  SelectRow(1);
  Pick(lines_);
  Command(Dialog::kAddFeaturesCommand,
          {"msgbox ok \"You have selected 3 elements in dwg.\\r\\n3 new features is added in feature table.\""});
  const std::vector<const Feature*> lanes = ChildrenOf(1);
  ASSERT_EQ(lanes.size(), 5u);
  for (std::size_t i = 2; i < lanes.size(); ++i) {
    EXPECT_FALSE(lanes[i]->Name.IsEmpty());
    EXPECT_EQ(lanes[i]->Name, lanes[i]->Keyins.Left(lanes[i]->Name.GetLength())) << "named by its key-ins";
  }
  EXPECT_NE(lanes[2]->Name, lanes[3]->Name);
  EXPECT_TRUE(Editor().IsModified());
  ASSERT_NE(Editor().GetCurrentFeature(), nullptr);
  EXPECT_EQ(Editor().GetCurrentFeature(), lanes.back()) << "the last new feature is current";
  EXPECT_EQ(SelectedText(), std::wstring(lanes.back()->Name.GetString()));

  // Every element now has its feature: several add nothing and say nothing, one says why.
  Command(Dialog::kAddFeaturesCommand, {});
  Pick({lines_.front()});
  Command(Dialog::kAddFeaturesCommand, {"msgbox ok \"entity has it's match in feature table.\""});
  EXPECT_EQ(ChildrenOf(1).size(), 5u);
}

TEST_F(EditorDrawingTools, AnAnonymousBlockReferenceIsNeverAdded) {
  const AcDbObjectId block = drawingfixture::AddBlock(*database_, L"*U7");
  drawingfixture::Append(block, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  auto* reference = new AcDbBlockReference(AcGePoint3d(0, 0, 0), block);
  const AcDbObjectId inserted = drawingfixture::Append(*database_, reference);
  const std::size_t before = Table().Features().size();
  Pick({inserted});
  Command(Dialog::kAddFeaturesCommand, {});
  EXPECT_EQ(Table().Features().size(), before);
}

TEST_F(EditorDrawingTools, IdentifyWarnsOfSeveralElementsAndSelectsTheFeatureOfTheFirst) {
  SelectRow(0);
  Pick(lines_);
  Command(Dialog::kAddFeaturesCommand, {"msgbox ok \"3 new features\""});
  const std::vector<const Feature*> added = ChildrenOf(0);
  ASSERT_GE(added.size(), 3u);
  SelectRow(1);
  Pick({lines_[1], lines_[2]});
  Command(Dialog::kIdentifyFeatureCommand,
          {"msgbox ok \"You have multiple entities in selection.\\r\\nOnly first entity in selection set will be "
           "identified.\""});
  const Feature* roads = added[added.size() - 2];
  EXPECT_EQ(SelectedText(), std::wstring(roads->Name.GetString()));

  const AcDbObjectId other = AddLine(L"Fences");
  Pick({other});
  Command(Dialog::kIdentifyFeatureCommand, {"msgbox ok \"There is no matching feature in feature table.\""});
  AcadGfxClearImpliedSelection();
  Command(Dialog::kIdentifyFeatureCommand, {"msgbox ok \"You need to select object(s) first.\""});
}

TEST_F(EditorDrawingTools, FindInDrawingListsTheConformingElementsOrSaysThereAreNone) {
  SelectRow(1);
  Command(Dialog::kFindInDrawingCommand, {"msgbox ok \"Please, select non-group featue.\""});
  SelectRow(2);
  Command(Dialog::kFindInDrawingCommand, {"msgbox ok \"There is no matching entities.\""});
  EXPECT_EQ(FeatureTableEditorViewer(), nullptr);

  SelectRow(0);
  Pick({lines_[0]});
  Command(Dialog::kAddFeaturesCommand, {});
  AcadGfxClearImpliedSelection();
  AddLine(L"Walls");
  Command(Dialog::kFindInDrawingCommand, {});
  ASSERT_NE(FeatureTableEditorViewer(), nullptr);
  EXPECT_EQ(FeatureTableEditorViewer()->ids.length(), 2) << "both lines on Walls";
}

TEST_F(EditorDrawingTools, IconsAreDrawnForTheTablesFeaturesAndDeletedWithAMessage) {
  const CString source = Table().GetDataSourceName();
  Command(Dialog::kGenerateIconsCommand, {});
  EXPECT_FALSE(GetFeaturePreviewPath(2, source, L"Streets").IsEmpty());
  EXPECT_EQ(FeaturePreviewsExist(source, L"Streets"), 1);
  EXPECT_TRUE(std::filesystem::exists(GetFeaturePreviewPath(2, source, L"Streets").GetString())) << "Bus lane";
  Command(Dialog::kDeleteIconsCommand, {"msgbox ok \"Feature icons for table \\\"Streets\\\" deleted.\""});
  EXPECT_EQ(FeaturePreviewsExist(source, L"Streets"), 0);
}

TEST_F(EditorDrawingTools, FeaturePreviewOpensOneWindowOverItsDrawingAndReusesIt) {
  Command(Dialog::kFeaturePreviewCommand, {});
  CFeaturePreviewDlg* preview = GlobalFeaturePreviewDlg();
  ASSERT_NE(preview, nullptr);
  EXPECT_NE(preview->PreviewDocument(), nullptr);
  EXPECT_TRUE(std::filesystem::exists(FeaturePreviewDrawingPath().GetString()));
  Command(Dialog::kFeaturePreviewCommand, {});
  EXPECT_EQ(GlobalFeaturePreviewDlg(), preview) << "the window and its document are reused";
  ReleaseFeaturePreviewWindow();
}

TEST_F(EditorDrawingTools, AFeatureTheToolsReportBecomesCurrentAmongSeveralSelectedRows) {
  DraftingTree& tree = Editor().Tree();
  SelectRow(2);
  tree.SetItemState(tree.FindItemByData(tree.GetRootItem(), 4), TVIS_SELECTED, TVIS_SELECTED);
  Editor().OnFeatureIdentified(L"Lanes", L"Cycle lane", true);
  ASSERT_NE(Editor().GetCurrentFeature(), nullptr);
  EXPECT_EQ(Editor().GetCurrentFeature()->Name, L"Cycle lane");
  EXPECT_EQ(SelectedText(), L"Cycle lane");
  EXPECT_TRUE(Editor().IsModified());
}

TEST_F(EditorDrawingTools, ClosingTheEditorDetachesTheDisplayFilterFromIt) {
  DisplayFilterDialog() = std::make_unique<AcadSelectDisplayFilterDialog>();
  DisplayFilterDialog()->SetEventSource(&Editor());
  Editor().SetModified(false);
  CloseFeatureTableEditor();
  EXPECT_EQ(DisplayFilterDialog()->GetEventSource(), nullptr) << "no pointer to the gone editor is kept";
}

}  // namespace
