// From a viewer detail row to the elements in the drawing: a layout row opens the object
// display at that element with the layout made current and the viewer rolled up; class rows
// list their stored handles by layout; the messages for a class without handles and a drawing
// that cannot be activated; the grouping of handles by layout.
#include <gtest/gtest.h>

#include "autocad/main/pluginstate.h"
#include "autocad/main/subsystemwiring.h"
#include "autocad/reports/reportviewer.h"
#include "autocad/reports/reportviewerframe.h"
#include "autocad/reports/viewernavigation.h"
#include "autocad/scan/resultfile.h"
#include "autocad/tools/dispacadobjdialog.h"
#include "platform/cad/dbents.h"
#include "platform/ui/scripteddriver.h"
#include "tests/autocad/tools/toolsfixture.h"

namespace {

// Drives the report viewer without a user: a result with known handles is written to a file,
// opened as a viewer page, and its detail rows are double-clicked through the page's own handlers.
// Result() builds the data around two lines that SetUp() adds to the test drawing, Open() turns it
// into a page, and ShowTab() and DoubleClickRow() stand in for the mouse. The tests then look at
// the single object display dialog, the viewer frame and the drawing. Dialog, frame and plugin
// settings are shared state, so SetUp() and TearDown() put them back around each test.
class ViewerNavigationTest : public toolstest::DrawingTest {
 protected:
  // The drawing from the base class must exist before lines can be added to it. The plugin
  // settings are replaced as a whole, so nothing set by an earlier test carries over.
  void SetUp() override {
    toolstest::DrawingTest::SetUp();
    nw::plugin::ConnectWindowServices();
    nw::plugin::Plugin().settings = nw::plugin::PluginSettings{};
    nw::plugin::Plugin().settings.brandingMissingErrorMessage = 0;
    first_ = HandleOf(AddLine(L"Walls"));
    second_ = HandleOf(AddLine(L"Walls", 5));
  }
  // Takes things down in the reverse order: the windows go while the window services are still
  // connected, and the drawing they refer to goes last.
  void TearDown() override {
    AcadDispAcadObjDialog::CloseInstance();
    DestroyReportViewerFrame();
    nw::plugin::DisconnectWindowServices();
    toolstest::DrawingTest::TearDown();
  }

  // The path decides whether the drawing can be found again: Path() names the open test drawing,
  // while another path makes activation fail.
  FileReportResult Result(const CString& path) const {
    FileReportResult result;
    result.filePath = path;
    LayoutResult model;
    model.name = L"Model";
    model.entityCount = 2;
    for (const CString& handle : {first_, second_}) {
      ElementError error;
      error.SetHandle(handle);
      error.elementClass = L"1";
      model.elementErrors.push_back(error);
    }
    result.layouts = {model};
    // AcDbCircle has a count but no entry in the handles below, which gives the class row without
    // anything to list.
    result.acadClassCounts = {{L"AcDbLine", 2}, {L"AcDbCircle", 1}};
    result.acadClassHandles = {{L"AcDbLine", {AcDbHandle(first_.GetString()), AcDbHandle(second_.GetString())}}};
    return result;
  }

  // The viewer gets only the path, so what it shows has passed through the result file, handles
  // included. EXPECT is used because an ASSERT can't leave a function that returns a value.
  CReportViewer& Open(const FileReportResult& result) {
    const CString path = (dir_ / "nav.ccr").wstring().c_str();
    CString error;
    EXPECT_TRUE(WriteReportResultFile(path, CReportSpec{}, {result}, error));
    auto viewer = std::make_unique<CReportViewer>(path);
    // The plain pointer is taken before the move, which hands the page over and leaves `viewer`
    // empty. The returned reference must not be used once the frame has been destroyed.
    CReportViewer* page = viewer.get();
    EXPECT_TRUE(AddReportViewerPage(std::move(viewer), L"nav.ccr"));
    return *page;
  }
  // Setting the selection in code sends no change notification, so the handler is called by hand;
  // otherwise the list would still show the previous tab.
  static void ShowTab(CReportViewer& page, int index) {
    page.detailTabs().SetCurSel(index);
    page.OnDetailTabChanged(nullptr, nullptr);
  }
  static void DoubleClickRow(CReportViewer& page, int row) {
    // The handler gets no row from its null arguments and depends on the selection. Every other
    // row is therefore cleared, or an earlier double-click would leave two rows selected.
    for (int i = 0; i < page.detailList().GetItemCount(); ++i)
      page.detailList().SetItemState(i, i == row ? LVIS_SELECTED : 0, LVIS_SELECTED);
    page.OnDetailDoubleClick(nullptr, nullptr);
  }

  CString first_, second_;
  nwtest::TempDir dir_;
};

TEST_F(ViewerNavigationTest, LayoutRowOpensTheObjectDisplayAtThatElement) {
  CReportViewer& page = Open(Result(Path()));
  ShowTab(page, 1);
  ASSERT_EQ(page.detailList().GetItemCount(), 2);
  // The second row is used because index 0 would also be the result if the row were ignored.
  DoubleClickRow(page, 1);
  EXPECT_EQ(page.currentElementHandle(), second_);
  AcadDispAcadObjDialog* objects = AcadDispAcadObjDialog::Instance();
  ASSERT_NE(objects, nullptr);
  ASSERT_EQ(objects->tabs().size(), 1u);
  EXPECT_EQ(objects->tabs()[0].layoutName, L"Model");
  EXPECT_EQ(objects->tabs()[0].handles, (std::vector<CString>{first_, second_}));
  EXPECT_EQ(objects->currentObject(), 1) << "starts at the double-clicked element";
  EXPECT_TRUE(database_->tilemode()) << "the layout was made current";
  ASSERT_NE(CurrentReportViewerFrame(), nullptr);
  EXPECT_TRUE(CurrentReportViewerFrame()->IsRolledUp());
}

TEST_F(ViewerNavigationTest, ClassRowsListTheirHandlesOrSayThereAreNone) {
  CReportViewer& page = Open(Result(Path()));
  ShowTab(page, 4);  // "AutoCAD Statistics"
  ASSERT_EQ(page.detailList().GetItemText(1, 0), L"AcDbCircle");
  {
    nw::ui::ScriptedDriver driver{"msgbox ok \"There are no info for this object.\""};
    // The scripted answer is in place only within this block, so the later double-click, which
    // should show no message, runs without it.
    nw::ui::ScopedUiDriver installed(driver);
    DoubleClickRow(page, 1);
    driver.finish();
  }
  EXPECT_EQ(AcadDispAcadObjDialog::Instance(), nullptr);
  DoubleClickRow(page, 0);
  AcadDispAcadObjDialog* objects = AcadDispAcadObjDialog::Instance();
  ASSERT_NE(objects, nullptr);
  std::wstring title;
  objects->GetWindowText(title);
  EXPECT_EQ(title, L"AcDbLine elements");
  ASSERT_EQ(objects->tabs().size(), 1u);
  EXPECT_EQ(objects->tabs()[0].handles.size(), 2u);

  ShowTab(page, 2);  // "Naming Conventions": a middle page opens nothing
  // The dialog from the class row is closed first; left open, it would make the check for no
  // instance fail whatever the double-click did.
  AcadDispAcadObjDialog::CloseInstance();
  DoubleClickRow(page, 0);
  EXPECT_EQ(AcadDispAcadObjDialog::Instance(), nullptr);
}

TEST_F(ViewerNavigationTest, DrawingThatCannotBeActivatedIsNamed) {
  CReportViewer& page = Open(Result(L"/nowhere/Gone.dxf"));
  ShowTab(page, 4);
  nw::ui::ScriptedDriver driver{"msgbox ok \"Can not activate document :/nowhere/Gone.dxf.\""};
  nw::ui::ScopedUiDriver installed(driver);
  // Row 0 is AcDbLine, which does have handles, so the message can come only from the drawing and
  // not from an empty list.
  DoubleClickRow(page, 0);
  driver.finish();
  EXPECT_EQ(AcadDispAcadObjDialog::Instance(), nullptr);
}

// A line inside a block definition has a valid handle but belongs to no layout, and FFFFF matches
// no object. Both are passed over without ending the grouping, and the two that remain keep the
// order they were given in.
TEST_F(ViewerNavigationTest, GroupingLeavesOutBlockContentsAndUnknownHandles) {
  const AcDbObjectId block = drawingfixture::AddBlock(*database_, L"DOOR");
  auto* inside = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
  const CString insideHandle = HandleOf(drawingfixture::Append(block, inside));
  const auto grouped = GroupHandlesByLayout({first_, insideHandle, L"FFFFF", second_});
  ASSERT_EQ(grouped.size(), 1u);
  EXPECT_EQ(grouped.begin()->first.CompareNoCase(L"Model"), 0);
  EXPECT_EQ(grouped.begin()->second, (std::vector<CString>{first_, second_}));
}

}  // namespace
