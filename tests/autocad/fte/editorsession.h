// The session the feature table editor's tests run in: a new drawing, a SQLite standard in a
// temporary folder holding the table "Streets" (root, the group "Lanes" with "Bus lane" and
// "Cycle lane", and "Kerb"), the object and dictionary caches there, and the user "tester"
// logged in to the data source "Standards". Tear-down closes the editor without asking and
// leaves the process as it found it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "autocad/common/commands.h"
#include "autocad/fte/acadftedialog.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/privileges.h"
#include "kelnorlib/qzdbwin.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/dbapserv.h"
#include "platform/ui/messageloop.h"
#include "qvslib/src/ftm/dictionarycache.h"
#include "qvslib/src/ftm/featuretable.h"
#include "qvslib/src/ftm/xmlobjectcache.h"
#include "tests/qvslib/featuretablefixture.h"
#include "tests/support/testenv.h"

class EditorSession : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(acDocManager->appContextNewDocument(nullptr), Acad::eOk);
    acdbHostApplicationServices()->setWorkingDatabase(acDocManager->curDocument()->database());
    const std::wstring connect = L"DRIVER=SQLite3;Database=" + (dir_.path() / "standards.db").wstring();
    ASSERT_EQ(qzDBWin_attachDatabaseW(connect.c_str()), 0);
    SetObjectCacheFolder(CString(dir_.path().wstring()));
    DictionaryCache().SetFolder(L"", L"");
    StoreTable(L"Streets");
    nw::plugin::Plugin().connection.dataSourceName = L"Standards";
    nw::plugin::Plugin().connection.loggedIn = 1;
    GlobalCommands.state.loggedIn = 1;
    GlobalCommands.state.userProfile.userName = L"tester";
  }
  void TearDown() override {
    if (CurrentFeatureTableEditor() != nullptr) CurrentFeatureTableEditor()->SetModified(false);
    CloseFeatureTableEditor();
    nw::ui::runIdleUntilQuiet();
    if (qzDBWin_isConnected()) qzDBWin_disconnectDatabase();
    SetObjectCacheFolder(CString());
    acDocManager->closeAll();
    nw::plugin::Plugin() = nw::plugin::PluginState{};
    GlobalCommands.state.userProfile = UserProfile{};
    GlobalCommands.state.loggedIn = 0;
    GlobalCommands.state.tableMaintenance = 0;
    GlobalCommands.state.currentFeatureTableName[0] = L'\0';
  }

  static constexpr std::uint32_t kEditingRights =
      nw::plugin::kPrivViewFeatureTables | nw::plugin::kPrivEditFeatureTable;
  // The logged-in user's rights, as the plug-in and the commands see them.
  static void GrantRights(std::uint32_t rights) {
    nw::plugin::Plugin().privileges = rights;
    GlobalCommands.state.userProfile.privileges = rights;
  }

  // Root, the group "Lanes" with "Bus lane" and "Cycle lane", and "Kerb", stored as version 1.0.
  static void StoreTable(const CString& name) {
    using tabletest::MakeRow;
    FeatureTable table(name);
    table.AddFeature(MakeRow(0, 0, 0x18, 0, name, L""));
    table.AddFeature(MakeRow(1, 0, 8, 0, L"Lanes", L""));
    table.AddFeature(MakeRow(2, 1, 2, 3, L"Bus lane", L""));
    table.AddFeature(MakeRow(3, 1, 2, 3, L"Cycle lane", L""));
    table.AddFeature(MakeRow(4, 0, 2, 3, L"Kerb", L""));
    ASSERT_TRUE(table.ExportToDatabase(L"tester", L"1.0", false));
  }

  nwtest::TempDir dir_;
};
