// The plug-in's load, drawing load and unload in process: the reactors come and go with the
// plug-in, the first drawing gets the menu and hidden toolbars, and a drawing load leaves the
// drawing unmodified.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "autocad/main/menusandtoolbars.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/reactors.h"
#include "autocad/main/usersfile.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/rxdefs.h"
#include "platform/com/acpartialmenu.h"
#include "platform/com/acprofile.h"
#include "tests/support/testenv.h"

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId);

namespace {

namespace fs = std::filesystem;

int EditorReactorCount() {
  int count = 0;
  acedEditor->nwNotify([&](AcEditorReactor&) { ++count; });
  return count;
}

// The names of the partial menu groups loaded.
std::vector<std::wstring> PartialMenuGroups() {
  IAcadMenuGroups* groups = nullptr;
  acedGetAcadApplication()->get_MenuGroups(&groups);
  long count = 0;
  groups->get_Count(&count);
  std::vector<std::wstring> names;
  for (long i = 0; i < count; ++i) {
    IAcadMenuGroup* group = nullptr;
    groups->Item(i, &group);
    long type = acBaseMenuGroup;
    group->get_Type(&type);
    std::wstring name;
    group->get_Name(&name);
    if (type == acPartialMenuGroup) names.push_back(name);
  }
  return names;
}

long MenuBarCount() {
  IAcadMenuBar* bar = nullptr;
  acedGetAcadApplication()->get_MenuBar(&bar);
  long count = 0;
  bar->get_Count(&count);
  return count;
}

TEST(Lifecycle, ReactorsAndMenusComeAndGoWithThePlugin) {
  nwtest::TempDir work;
  for (const char* folder : {"server/config", "server/users", "client/config", "dsn"}) fs::create_directories(work / folder);
  nwtest::writeText(work / "server/config/AutoCAD.cfg", "[Normwright]\r\nFileDSN_Dir=" + (work / "dsn").string() + "\r\n");
  nwtest::writeText(work / "server/config/commands.mapping", "[Version]\r\nVersion=1.0\r\n");
  const fs::path key = fs::path(std::getenv("NORMWRIGHT_MACHINE_DIR")) / "Software/Kelnor Software/Normwright/AutoCAD";
  fs::create_directories(key);
  nwtest::writeText(key / ".values", "REG_SZ\tServer_Dir\t" + (work / "server").string() + "\nREG_SZ\tClient_Dir\t" +
                                         (work / "client").string() + "\n");
  acedGetAcadApplication()->nwReset();
  // The installation's partial menu, still loaded from an earlier start: the start-up load
  // fails, unloads it and loads it again.
  const fs::path menu = work / "client/Menus/Normwright2017.cuix";
  fs::create_directories(menu.parent_path());
  nwtest::writeText(menu, "MENUGROUP=NORMWRIGHT\r\nTOOLBAR=Normwright Site\r\n");
  ASSERT_TRUE(acedLoadPartialMenu(menu.wstring().c_str()));

  ASSERT_EQ(acrxEntryPoint(AcRx::kInitAppMsg, nullptr), AcRx::kRetOK);
  ASSERT_TRUE(nw::plugin::Plugin().started);
  EXPECT_EQ(PartialMenuGroups(), std::vector<std::wstring>{L"NORMWRIGHT"});
  EXPECT_EQ(EditorReactorCount(), 1);
  EXPECT_EQ(acProfileManagerPtr()->nwReactorCount(), 1u);

  {
    AcDbDatabase drawing(true);
    ASSERT_EQ(drawing.saveAs((work / "a.dxf").wstring().c_str()), Acad::eOk);
  }
  ASSERT_EQ(acDocManager->appContextOpenDocument((work / "a.dxf").wstring().c_str()), Acad::eOk);
  AcDbDatabase* database = acDocManager->curDocument()->database();
  acdbHostApplicationServices()->setWorkingDatabase(database);
  ASSERT_EQ(acrxEntryPoint(AcRx::kLoadDwgMsg, nullptr), AcRx::kRetOK);
  AcDbRegAppTable* regApps = nullptr;
  ASSERT_EQ(database->getRegAppTable(regApps, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(regApps->has(L"Normwright"));
  regApps->close();
  EXPECT_EQ(database->nwModificationCount(), 0) << "adding the registered application is no user change";
  EXPECT_EQ(MenuBarCount(), 1);
  EXPECT_NE(nw::plugin::DatabaseReactor(), nullptr);

  ASSERT_EQ(acrxEntryPoint(AcRx::kUnloadAppMsg, nullptr), AcRx::kRetOK);
  EXPECT_EQ(EditorReactorCount(), 0);
  EXPECT_EQ(acProfileManagerPtr()->nwReactorCount(), 0u);
  EXPECT_EQ(nw::plugin::DatabaseReactor(), nullptr);
  EXPECT_EQ(MenuBarCount(), 0) << "the menu leaves the menu bar";
  acDocManager->closeAll();
  fs::remove_all(key);
  nw::plugin::Plugin() = nw::plugin::PluginState{};
  acedGetAcadApplication()->nwReset();
}

}  // namespace
