// A standards database in a fresh SQLite file holding the given tables, a new drawing as the
// working database and a logged-in session whose privileges, locked tables and settings each
// test sets; everything is put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "autocad/common/commands.h"
#include "autocad/conform/ftmselecttables.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/subsystemwiring.h"
#include "autocad/main/userstatefiles.h"
#include "autocad/scan/brandinfo.h"
#include "autocad/scan/knbrand.h"
#include "autocad/scan/kndrawingscale.h"
#include "kelnorlib/qzdbwin.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/dbapserv.h"
#include "tests/support/testenv.h"

namespace conformfixture {

class ConformSession : public ::testing::Test {
 protected:
  void SetUp() override {
    nw::plugin::ConnectWindowServices();
    KnBrand::rxInit();
    KnDrawingScale::rxInit();
    ASSERT_EQ(acDocManager->appContextNewDocument(nullptr), Acad::eOk);
    drawing_ = acDocManager->curDocument()->database();
    acdbHostApplicationServices()->setWorkingDatabase(drawing_);
    const std::wstring connect = L"DRIVER=SQLite3;Database=" + (dir_.path() / "standards.db").wstring();
    ASSERT_EQ(qzDBWin_attachDatabaseW(connect.c_str()), 0);
    for (const wchar_t* table : {L"Table_Rivers", L"Table_Roads", L"Table_Rails", L"QVS_Version"})
      ASSERT_EQ(qzDBWin_processSQLW((L"CREATE TABLE \"" + std::wstring(table) + L"\" (ID INTEGER)").c_str()), 0);
    nw::plugin::Plugin().connection.dataSourceName = L"Standards";
    nw::plugin::Plugin().connection.loggedIn = 1;
    nw::conform::SessionTableNames().RemoveAll();
    // The remembered selection of an earlier test of this process.
    std::wstring folder;
    ASSERT_TRUE(nw::plugin::GetUserSettingsFolder(folder, L"Standards"));
    std::filesystem::remove(folder + L"AcadFTMtablesSelected.set");
  }
  void TearDown() override {
    nw::plugin::DisconnectWindowServices();
    if (qzDBWin_isConnected()) qzDBWin_disconnectDatabase();
    acDocManager->closeAll();
    KnDrawingScale::rxUninit();
    KnBrand::rxUninit();
    nw::plugin::Plugin() = nw::plugin::PluginState{};
    GlobalCommands.state.userProfile = UserProfile{};
    GlobalCommands.state.sessionReadOnly = 0;
    GlobalCommands.state.tableMaintenance = 0;
    GlobalCommands.state.loggedIn = 0;
    GlobalCommands.state.currentFeatureTableName[0] = L'\0';
    nw::conform::SessionTableNames().RemoveAll();
  }

  void GrantPrivileges(std::uint32_t privileges) {
    nw::plugin::Plugin().privileges = privileges;
    GlobalCommands.state.userProfile.privileges = privileges;
  }
  void CreateTable(const std::wstring& table) {
    ASSERT_EQ(qzDBWin_processSQLW((L"CREATE TABLE \"" + table + L"\" (ID INTEGER)").c_str()), 0);
  }
  void Brand(const wchar_t* dataSource, std::vector<CString> tables) {
    BrandInfo brand;
    brand.dataSourceName = dataSource;
    brand.featureTables = std::move(tables);
    ASSERT_EQ(BrandDrawing(drawing_, brand), 1);
  }
  static std::vector<CString> Names(const CStringList& list) {
    std::vector<CString> names;
    for (POSITION at = list.GetHeadPosition(); at != nullptr;) names.push_back(list.GetNext(at));
    return names;
  }

  nwtest::TempDir dir_;
  AcDbDatabase* drawing_ = nullptr;
};

}  // namespace conformfixture
