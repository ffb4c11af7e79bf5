// The table-selection gate: the drawing's brand, the switch question, the locked tables and the
// Feature Table Manager, and its installation as the quick check's gate.
#include "autocad/conform/tablegate.h"

#include <gtest/gtest.h>

#include "autocad/main/privileges.h"
#include "autocad/main/subsystemwiring.h"
#include "autocad/scan/quickcheckcommand.h"
#include "platform/ui/scripteddriver.h"
#include "tests/autocad/conform/conformfixture.h"

namespace {

using nw::conform::AcadFTMSelectTables;
using nw::conform::SessionTableNames;
using namespace nw::plugin;

class TableGate : public conformfixture::ConformSession {
 protected:
  // The gate run over a fresh manager with the steps answering what it shows.
  int Run(std::initializer_list<std::string> steps, bool checkBrand = true) {
    AcadFTMSelectTables manager(&GlobalCommands.state, 0);
    manager.selectTables.dataSourceName = L"Standards";
    nw::ui::ScriptedDriver driver(steps);
    nw::ui::ScopedUiDriver installed(driver);
    const int result = RunTableSelectionGate(manager, checkBrand);
    driver.finish();
    if (result == kGateGo) {
      EXPECT_EQ(Names(manager.selectTables.selection), Names(SessionTableNames()));
    }
    return result;
  }
};

TEST_F(TableGate, BrandOfTheConnectedSourceInOtherCaseSelectsItsTablesWithoutQuestion) {
  Brand(L"STANDARDS", {L"Roads", L"Rails"});
  EXPECT_EQ(Run({}), kGateGo);
  EXPECT_EQ(Names(SessionTableNames()), (std::vector<CString>{L"Roads", L"Rails"}));
}

TEST_F(TableGate, BrandOfAnotherSourceAsksAndStopsOnNoOrRefusedSwitch) {
  Brand(L"Elsewhere", {L"Roads"});
  SessionTableNames().AddTail(L"Earlier");
  EXPECT_EQ(Run({"msgbox no \"branded with: 'Elsewhere'.\\nYou are connected to: 'Standards'.\""}), kGateStop);
  EXPECT_EQ(Names(SessionTableNames()), std::vector<CString>{L"Earlier"});

  // A user held to his own data source may not switch.
  GrantPrivileges(kPrivLockFeatureDatabase);
  Plugin().profile.featureDataSource = L"Standards";
  EXPECT_EQ(Run({"msgbox yes \"Do you want to switch databases?\"",
                 "msgbox ok \"You do not have permission to connect to database 'Elsewhere'.\""}),
            kGateStop);
  // An unknown data source fails to connect.
  GrantPrivileges(0);
  EXPECT_EQ(Run({"msgbox yes", "msgbox ok \"Failed to connect to database 'Elsewhere'.\""}), kGateStop);
}

// A brand never opens more than the user may open in the Feature Table Manager.
TEST_F(TableGate, BrandTablesOutsideTheUsersRightsAreRefused) {
  SessionTableNames().AddTail(L"Earlier");
  Brand(L"Standards", {L"Roads", L"Secret"});
  GrantPrivileges(kPrivLockFeatureTables);
  Plugin().profile.lockedFeatureTables = L"roads,Rivers";
  EXPECT_EQ(Run({"msgbox ok \"not allowed to open: Secret\""}), kGateStop);
  EXPECT_EQ(Names(SessionTableNames()), std::vector<CString>{L"Earlier"});

  GrantPrivileges(0);
  Plugin().settings.allowedTableNames = L"Roads";
  EXPECT_EQ(Run({"msgbox ok \"not allowed to open: Secret\""}), kGateStop);
  // Edit Feature Table lifts the allowed-names rule, as in the manager.
  GrantPrivileges(kPrivEditFeatureTable);
  EXPECT_EQ(Run({}), kGateGo);
  EXPECT_EQ(Names(SessionTableNames()), (std::vector<CString>{L"Roads", L"Secret"}));
  Plugin().settings.allowedTableNames.clear();
}

TEST_F(TableGate, LockedUserNeverSeesTheManager) {
  GrantPrivileges(kPrivLockFeatureTables);
  Plugin().profile.lockedFeatureTables = L"Roads,Rivers";
  EXPECT_EQ(Run({}), kGateGo);
  EXPECT_EQ(Names(SessionTableNames()), (std::vector<CString>{L"Roads", L"Rivers"}));
}

TEST_F(TableGate, ManagerDecidesOtherwise) {
  // A branded drawing is not looked at without the brand check.
  Brand(L"Elsewhere", {L"Roads"});
  SessionTableNames().AddTail(L"Earlier");
  EXPECT_EQ(Run({"window 4003", "click IDCANCEL"}, false), IDCANCEL);
  EXPECT_EQ(Names(SessionTableNames()), std::vector<CString>{L"Earlier"});
  EXPECT_EQ(Run({"window 4003", "select 4015 \"Rivers\"", "click IDOK"}, false), kGateGo);
  EXPECT_EQ(Names(SessionTableNames()), std::vector<CString>{L"Rivers"});
}

TEST_F(TableGate, QuickCheckUsesTheGateOnceSubsystemsAreConnected) {
  ConnectSubsystems(Plugin().settings);
  const auto& gate = GetQuickCheckServices().selectTables;
  ASSERT_TRUE(gate);
  Brand(L"Standards", {L"Rails"});
  std::vector<CString> tables;
  EXPECT_TRUE(gate(tables));
  EXPECT_EQ(tables, std::vector<CString>{L"Rails"});
  DisconnectSubsystems();
  EXPECT_FALSE(GetQuickCheckServices().selectTables);
}

}  // namespace
