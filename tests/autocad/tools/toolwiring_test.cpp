// How the plug-in reaches the display tools: the quick check's element viewer once the
// subsystems are connected, and the tool windows (the display filter among them) closed with
// the plug-in's other windows.
#include <gtest/gtest.h>

#include "autocad/main/pluginstate.h"
#include "autocad/main/pluginwindows.h"
#include "autocad/main/subsystemwiring.h"
#include "autocad/main/toolcommands.h"
#include "autocad/paletteset/draftingmenu.h"
#include "autocad/scan/quickcheckcommand.h"
#include "autocad/tools/dispacadobjdialog.h"
#include "autocad/tools/selectdisplayfilterdlg.h"
#include "autocad/tools/toolsreferences.h"
#include "autocad/tools/zoomacadobjdialog.h"
#include "platform/ui/scripteddriver.h"
#include "tests/autocad/tools/toolsfixture.h"

namespace {

using ToolWiring = toolstest::DrawingTest;

// Takes the viewer from the quick check's services instead of calling it directly, so the test
// fails if connecting leaves that slot empty or disconnecting leaves it filled.
TEST_F(ToolWiring, QuickCheckLinksOpenTheElementViewer) {
  nw::plugin::ConnectSubsystems(nw::plugin::Plugin().settings);
  const auto& viewer = nw::plugin::GetQuickCheckServices().showElementViewer;
  ASSERT_TRUE(viewer);
  nw::ui::ScriptedDriver driver{"window \"Inquire Not Supported\"", "click 4622", "close"};
  // Installed before the viewer is called, because the window it opens is answered from the
  // script's steps.
  nw::ui::ScopedUiDriver installed(driver);
  viewer({AddLine(L"Walls"), AddLine(L"Walls", 5)}, database_->modelSpaceId(), L"Inquire Not Supported",
         {L"Display all entites", L"Display only unsupported", L"Display only supported"});
  driver.finish();
  nw::plugin::DisconnectSubsystems();
  EXPECT_FALSE(nw::plugin::GetQuickCheckServices().showElementViewer);
}

// Opens four tool windows, each reached through its own global accessor, and expects one close
// call to leave every accessor null.
TEST_F(ToolWiring, PluginWindowsCloseTheToolWindows) {
  AcadDispAcadObjDialog* objects = AcadDispAcadObjDialog::CreateInstance();
  objects->SetObjects(Path(), {{L"Model", {HandleOf(AddLine(L"Walls"))}}});
  ASSERT_TRUE(objects->Open());
  ASSERT_TRUE(AcadZoomAcadObjDialog::CreateInstance()->Open(objects->GetSafeHwnd()));
  // Lives on the stack, so closing may destroy its window but must not delete the object, whose
  // handle is read again afterwards.
  CDwgEntViewer editorViewer;
  editorViewer.ids = {AddLine(L"Walls", 5)};
  ASSERT_TRUE(editorViewer.CreateModeless());
  // Set by hand in place of the editor; left uncleared, it would point at a dead local once the
  // test returns.
  FeatureTableEditorViewer() = &editorViewer;
  ToolsDraftingMenu() = std::make_unique<DraftingMenu>(CString(), nullptr);
  nw::plugin::CmdToolsDisplayOn();
  ASSERT_NE(DisplayFilterDialog(), nullptr);

  nw::plugin::CloseModelessWindows(true, true);
  EXPECT_EQ(DisplayFilterDialog(), nullptr);
  EXPECT_EQ(AcadDispAcadObjDialog::Instance(), nullptr);
  EXPECT_EQ(AcadZoomAcadObjDialog::Instance(), nullptr);
  EXPECT_EQ(editorViewer.GetSafeHwnd(), nullptr);
  EXPECT_EQ(FeatureTableEditorViewer(), nullptr) << "the viewer clears the editor's pointer";
  // Comes after the checks, so they see what closing alone has done.
  nw::plugin::ReleaseClosedWindows();
}

}  // namespace
