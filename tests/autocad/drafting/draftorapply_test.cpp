// Drafting with a feature or applying it to the pickfirst selection of an open drawing.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxselection.h"
#include "autocad/common/commandline.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/dbapserv.h"
#include "platform/ui/scripteddriver.h"
#include "qvslib/src/ftm/elementclass.h"
#include "tests/autocad/common/drawingfixture.h"
#include "tests/qvslib/keyinmapping.h"

namespace {

// Three lines and two texts in an open drawing that has the layer "TXT".
class DraftOrApply : public keyintest::KeyinTest {
 protected:
  void SetUp() override {
    KeyinTest::SetUp();
    const std::filesystem::path path = dir_ / "apply.dxf";
    {
      AcDbDatabase database(true);
      drawingfixture::AddLayer(database, L"TXT");
      for (int i = 0; i < 3; ++i)
        handles_.push_back(AcadGfxGetHandleTextOfId(
            drawingfixture::Append(database, new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 10, 0)))));
      for (int i = 0; i < 2; ++i)
        handles_.push_back(AcadGfxGetHandleTextOfId(
            drawingfixture::Append(database, new AcDbText(AcGePoint3d(0, 20 + i, 0), L"note", AcDbObjectId::kNull, 1.0))));
      ASSERT_EQ(database.saveAs(path.wstring().c_str()), Acad::eOk);
    }
    ASSERT_EQ(acDocManager->appContextOpenDocument(path.wstring().c_str()), Acad::eOk);
    database_ = acDocManager->curDocument()->database();
    acdbHostApplicationServices()->setWorkingDatabase(database_);
    DrawingStandardsServices services;
    services.ensureLayer = [](const CString&, bool, const CString&, ICommands&) { return 1; };
    SetDrawingStandardsServices(services);
    Prepare(text_, FEATURETYPE_TEXT);
    text_.Symbology.rec.elm.iType = 17;
    text_.Symbology.Check(bCheckLevel) = 1;
    SetText(text_.Symbology.rec.cLevelNameA, L"TXT");
  }
  void TearDown() override {
    SetDrawingStandardsServices({});
    acDocManager->closeAll();
    KeyinTest::TearDown();
  }

  void Select(std::initializer_list<int> indexes) {
    for (int index : indexes)
      ASSERT_EQ(AcadGfxAddToImpliedSelection(AcadGfxOpenEntityByHandle(database_, handles_[index], AcDb::kForRead)), 0);
  }
  CString LayerOf(int index) {
    AcDbEntity* entity = AcadGfxOpenEntityByHandle(database_, handles_[index], AcDb::kForRead);
    const CString layer(entity->layer().c_str());
    entity->close();
    return layer;
  }

  AcDbDatabase* database_ = nullptr;
  std::vector<CString> handles_;
  Feature text_;
};

TEST_F(DraftOrApply, NoCompatibleSelectionIsReported) {
  Select({0, 1, 2});
  nw::ui::ScriptedDriver driver{"msgbox ok \"None of selected elements(3) is compatible with choosen feature!!!\""};
  nw::ui::ScopedUiDriver installed(driver);
  text_.DraftOrApplyToSelection(true);
  driver.finish();
  EXPECT_EQ(acDocManager->inputPending(), 0) << "nothing is sent";
}

TEST_F(DraftOrApply, AnsweringNoLeavesTheDrawing) {
  Select({0, 1, 2, 3, 4});
  nw::ui::ScriptedDriver driver{"msgbox no \"Do you want to apply feature attributes to selected elements(2) ?\""};
  nw::ui::ScopedUiDriver installed(driver);
  text_.DraftOrApplyToSelection(true);
  driver.finish();
  EXPECT_EQ(LayerOf(3), CString(L"0"));
  EXPECT_EQ(acDocManager->inputPending(), 0) << "no regeneration";
}

TEST_F(DraftOrApply, TheCompatibleEntitiesTakeTheSymbology) {
  Select({0, 3, 4});
  text_.DraftOrApplyToSelection(false);
  EXPECT_EQ(LayerOf(3), CString(L"TXT"));
  EXPECT_EQ(LayerOf(4), CString(L"TXT"));
  EXPECT_EQ(LayerOf(0), CString(L"0"));
  EXPECT_LT(acDocManager->inputPending(), 0) << "the regeneration is queued";
}

TEST_F(DraftOrApply, WithoutSelectionTheFeatureDrafts) {
  Feature leader;
  Prepare(leader, FEATURETYPE_LEADER, L"active level TXT;_ZOOM E;");
  leader.Symbology.Check(bCheckLeaderDimStyle) = 1;
  SetText(leader.Symbology.rec.elm.leader.cDimStyleNameA, L"My \"Q\"");
  SetText(leader.Symbology.cDraftCommandA, L"_leader");
  std::vector<CString> sent;
  ScopedCommandLineHost host({[&sent](AcApDocument*, const CString& text) {
                                sent.push_back(text);
                                return Acad::eOk;
                              },
                              [](const CString&) {}});
  leader.DraftOrApplyToSelection(true);
  EXPECT_EQ(leader.Keyins, CString(L"leader_dimstyle My \"Q\";dimension scale 1.000000;place note;")) << "regenerated first, ending as the old text";
  EXPECT_EQ(sent, (std::vector<CString>{L"(command \"dimstyle\" \"restore\" \"My \\\"Q\\\"\")\n", L"\x1b", L"_leader\n"}));
}

}  // namespace
