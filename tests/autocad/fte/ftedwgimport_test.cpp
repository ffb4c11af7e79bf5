// The feature table editor's drawing import: a drawing made in code and saved gives one feature
// per distinct symbology into the selected group and one "All Type" feature per layer at the
// root; a second import adds no entity features; the options dialog needs a file.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "autocad/fte/acadftedialog.h"
#include "autocad/fte/importdwgfileoptionsdlg.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/privileges.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbmain.h"
#include "platform/cad/dbsymtb.h"
#include "platform/ui/scripteddriver.h"
#include "qvslib/src/ftm/featuretable.h"
#include "tests/autocad/common/drawingfixture.h"
#include "tests/autocad/fte/editorsession.h"

namespace {

namespace fs = std::filesystem;
using Dialog = AcadFTEDialog;

class DrawingImport : public EditorSession {
 protected:
  void SetUp() override {
    EditorSession::SetUp();
    GrantRights(kEditingRights);
    OpenFeatureTableEditor({L"Streets"}, false);
    // The stored features check nothing, so they would accept every element: give each a layer.
    for (const auto& [id, layer] : {std::pair{2, L"BUS"}, {3, L"CYCLE"}, {4, L"KERB"}}) {
      Feature* feature = Table().FindById(id);
      feature->Symbology.Check(bCheckLevel) = 1;
      SetText(feature->Symbology.rec.cLevelNameA, layer);
    }
  }
  static AcadFTEDialog& Editor() { return *CurrentFeatureTableEditor(); }
  static DraftingTree& Tree() { return Editor().Tree(); }
  static FeatureTable& Table() { return *Editor().Model().GetTableAt(0); }
  static void Select(int id) {
    const HTREEITEM item = Tree().FindItemByData(Tree().GetRootItem(), static_cast<LPARAM>(id));
    ASSERT_NE(item, nullptr) << id;
    Tree().SelectItem(item);
  }

  // Three lines on WALLS and two circles on TREES, all ByLayer, and a reference to an anonymous
  // block; the layers have a plain lineweight, so no DEFAULT question is asked.
  fs::path WriteDrawing() const {
    AcDbDatabase drawing(true, true);
    std::vector<AcDbObjectId> layerIds;
    for (const auto& [name, colour] : {std::pair{L"WALLS", 1}, {L"TREES", 3}}) {
      const AcDbObjectId id = drawingfixture::AddLayer(drawing, name, colour);
      layerIds.push_back(id);
      AcDbLayerTableRecord* layer = nullptr;
      EXPECT_EQ(acdbOpenObject(layer, id, AcDb::kForWrite), Acad::eOk);
      layer->setLineWeight(AcDb::kLnWt025);
      layer->close();
    }
    for (int i = 0; i < 3; ++i) {
      auto* line = new AcDbLine(AcGePoint3d(0, i, 0), AcGePoint3d(10, i, 0));
      line->setLayer(layerIds[0]);
      drawingfixture::Append(drawing, line);
    }
    for (int i = 0; i < 2; ++i) {
      auto* circle = new AcDbCircle(AcGePoint3d(i * 5.0, 20, 0), AcGeVector3d(0, 0, 1), 1.5);
      circle->setLayer(layerIds[1]);
      drawingfixture::Append(drawing, circle);
    }
    drawingfixture::MLeaderStyleDictionary(drawing);
    const AcDbObjectId anonymous = drawingfixture::AddBlock(drawing, L"*U7");
    drawingfixture::AddReference(drawing, anonymous, AcGePoint3d(3, 3, 0));
    const fs::path path = dir_.path() / "plan.dwg";
    EXPECT_EQ(drawing.saveAs(path.wstring().c_str()), Acad::eOk);
    return path;
  }
  static int LayerCount(const fs::path& path) {
    AcDbDatabase drawing(false, true);
    EXPECT_EQ(drawing.readDwgFile(path.wstring().c_str()), Acad::eOk);
    AcDbLayerTable* layers = nullptr;
    EXPECT_EQ(drawing.getLayerTable(layers, AcDb::kForRead), Acad::eOk);
    const int count = static_cast<int>(layers->nwRecordIds().size());
    layers->close();
    return count;
  }
  static bool Import(const DrawingImportOptions& options, int features) {
    nw::ui::ScriptedDriver driver({"msgbox ok \"Number of imported features \\t\\t" + std::to_string(features) + "\""});
    nw::ui::ScopedUiDriver installed(driver);
    const bool imported = Editor().ImportDrawingFile(options);
    driver.finish();
    return imported;
  }
  static std::vector<const Feature*> ChildrenOf(int parentId) {
    std::vector<const Feature*> children;
    for (const auto& feature : Table().Features())
      if (feature->Id != 0 && feature->ParentId == parentId) children.push_back(feature.get());
    return children;
  }
};

TEST_F(DrawingImport, OneFeaturePerSymbologyIntoTheGroupAndOnePerLayerAtTheRoot) {
  const fs::path path = WriteDrawing();
  const int layers = LayerCount(path);
  ASSERT_GE(layers, 3);
  const std::size_t rootBefore = ChildrenOf(0).size();
  Select(2);  // a feature: its group, Lanes, takes the entity features
  DrawingImportOptions options{CString(path.wstring().c_str()), true, false, false};
  ASSERT_TRUE(Import(options, 2 + layers));

  EXPECT_EQ(ChildrenOf(1).size(), 2u + 2u) << "one feature for the lines, one for the circles";
  std::vector<const Feature*> perLayer;
  for (const Feature* feature : ChildrenOf(0))
    if (feature->Symbology.rec.elm.iType == -10) perLayer.push_back(feature);
  ASSERT_EQ(perLayer.size(), static_cast<std::size_t>(layers));
  EXPECT_EQ(ChildrenOf(0).size(), rootBefore + layers);
  for (const Feature* feature : perLayer) {
    SCOPED_TRACE(TextOf(feature->Symbology.rec.cLevelNameA).str());
    EXPECT_EQ(feature->Symbology.Check(bCheckLevel), 1);
    EXPECT_EQ(feature->Symbology.Check(bCheckColour), 1) << "ByLayer chosen for Color";
    EXPECT_EQ(feature->Symbology.Check(bCheckStyle), 0);
    EXPECT_EQ(feature->Symbology.Check(bCheckWeight), 0);
    EXPECT_EQ(feature->Symbology.rec.iColour, 256);
    EXPECT_FALSE(feature->Name.IsEmpty());
  }
  EXPECT_TRUE(Editor().IsModified());

  // Every symbology is accepted now: only the per-layer features come again.
  Select(2);
  ASSERT_TRUE(Import(options, layers));
  EXPECT_EQ(ChildrenOf(1).size(), 4u);
  EXPECT_EQ(ChildrenOf(0).size(), rootBefore + 2 * layers);
}

TEST_F(DrawingImport, NothingIsImportedWithoutASelectionAFileOrTheRightToWrite) {
  const fs::path path = WriteDrawing();
  const std::size_t before = Table().Features().size();
  DrawingImportOptions options{CString((dir_.path() / "missing.dwg").wstring().c_str()), false, false, false};
  {
    nw::ui::ScriptedDriver driver({"msgbox ok \"Can not read the drawing file \""});
    nw::ui::ScopedUiDriver installed(driver);
    EXPECT_FALSE(Editor().ImportDrawingFile(options)) << "an unreadable drawing";
    driver.finish();
  }
  options.path = path.wstring().c_str();
  GlobalCommands.state.loggedIn = 0;
  EXPECT_FALSE(Editor().ImportDrawingFile(options)) << "the standards would be written without a login";
  EXPECT_EQ(Table().Features().size(), before);
  EXPECT_FALSE(Editor().IsModified());

  // The options dialog: OK without a file is refused, "..." fills the path, Cancel imports nothing.
  nw::ui::ScriptedDriver driver({"window 5550", "click IDOK", "msgbox ok \"You must specify file name.\"",
                                 "click 5562", "file \"" + path.string() + "\"", "click IDCANCEL"});
  nw::ui::ScopedUiDriver installed(driver);
  Editor().SendMessage(WM_COMMAND, Dialog::kImportDrawingCommand, 0);
  driver.finish();
  EXPECT_EQ(Table().Features().size(), before);
}

TEST_F(DrawingImport, TheDefaultLineweightNoteShowsUntilItsBoxIsTicked) {
  ShowDefaultLineweightNote() = true;
  const auto dropDown = [](std::initializer_list<std::string> steps) {
    nw::ui::ScriptedDriver driver(steps);
    nw::ui::ScopedUiDriver installed(driver);
    CWnd* weights = Editor().GetDlgItem(Dialog::kWeightList);
    Editor().SendMessage(WM_COMMAND, MAKEWPARAM(Dialog::kWeightList, CBN_DROPDOWN),
                         reinterpret_cast<LPARAM>(weights->GetSafeHwnd()));
    driver.finish();
  };
  dropDown({"window 4775", "click IDOK"});
  dropDown({"window 4775", "check 4776", "click IDOK"});
  dropDown({});
  EXPECT_FALSE(ShowDefaultLineweightNote());
  ShowDefaultLineweightNote() = true;
}

}  // namespace
