// The bench of the report settings tests: the analysis engine's bench (a SQLite standard that
// is the connected data source "Demo", with the feature tables "Site" and "Roads"), a logged-in
// administrator, the commands mapping the scans read, drawings saved in code, and a driver that
// runs scripted steps on the open modeless windows.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "autocad/main/pluginstate.h"
#include "autocad/main/privileges.h"
#include "autocad/reports/openreportregistry.h"
#include "autocad/reports/reportsettingscommands.h"
#include "autocad/scan/customcommands.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbxref.h"
#include "platform/ui/messageloop.h"
#include "platform/ui/scripteddriver.h"
#include "qvslib/src/base/progressdlg.h"
#include "tests/autocad/scan/enginefixture.h"

namespace reportsettingstest {

inline std::string Narrow(const CString& text) { return std::string(CStringA(text).GetString()); }
inline std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

class ReportSettingsTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    StoreTable(L"Site", {{3, L"Walls", L"active level Walls;active color 1;place line"}});
    StoreTable(L"Roads", {{3, L"Kerb", L"active level Kerb;active color 2;place line"}});
    auto& state = nw::plugin::Plugin();
    savedSettings_ = state.settings;
    savedConnection_ = state.connection;
    savedPrivileges_ = state.privileges;
    state.connection.dataSourceName = L"Demo";
    state.connection.dataSources = {L"Demo"};
    state.connection.loggedIn = 1;
    state.privileges = nw::plugin::kPrivAdministrator | nw::plugin::kPrivGenerateReports | nw::plugin::kPrivConform;
    state.settings.commandsMappingMedia = L"File";
    state.settings.commandsMappingLocation = (dir_ / "commands.mapping").wstring();
    GetOpenReportRegistry().Clear();
  }
  void TearDown() override {
    CloseReportSettingsWindows();
    GetOpenReportRegistry().Clear();
    SetSelectedCustomCommands({});
    CProgressDlg::Close();
    acDocManager->closeAll();
    auto& state = nw::plugin::Plugin();
    state.settings = savedSettings_;
    state.connection = savedConnection_;
    state.privileges = savedPrivileges_;
    EngineTest::TearDown();
  }

  // Runs the steps on the open modeless windows; every step must be taken.
  static void Drive(std::initializer_list<std::string> steps) {
    nw::ui::ScriptedDriver driver(steps);
    nw::ui::ScopedUiDriver installed(driver);
    nw::ui::runIdleUntilQuiet();
    driver.finish();
  }

  // A drawing on disk with one line on "Walls", attaching `xrefs` when given.
  CString SaveDrawing(const std::string& name, const std::vector<std::wstring>& xrefs = {}) {
    AcDbDatabase database(true, true);
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    line->setColorIndex(1);
    drawingfixture::Append(database, line);
    int n = 0;
    for (const std::wstring& xref : xrefs) {
      AcDbObjectId block;
      EXPECT_EQ(acdbAttachXref(&database, xref.c_str(), (L"X" + std::to_wstring(n++)).c_str(), block), Acad::eOk);
      drawingfixture::Append(database, new AcDbBlockReference(AcGePoint3d(0, 0, 0), block));
    }
    const std::filesystem::path path = dir_ / name;
    EXPECT_EQ(database.saveAs(path.wstring().c_str(), false), Acad::eOk);
    return CString(path.wstring().c_str());
  }

  // A .rpt file on disk for the standard "Demo".
  CString SaveReport(const std::string& name, const std::vector<CString>& tables, const std::vector<CString>& files) {
    CReportSpec spec;
    spec.database = L"Demo";
    spec.featureTables = tables;
    for (const CString& file : files) spec.files[file] = {};
    spec.summaryFile = CString((dir_ / (name + ".ccr")).wstring().c_str());
    const CString path((dir_ / name).wstring().c_str());
    EXPECT_TRUE(spec.SaveToXml(path));
    return path;
  }

  CReportSpec* CurrentSpec() {
    OpenReportEntry* entry = GetOpenReportRegistry().Current();
    return entry != nullptr ? entry->spec.get() : nullptr;
  }

 private:
  nw::plugin::PluginSettings savedSettings_;
  nw::plugin::DbConnectionInfo savedConnection_;
  std::uint32_t savedPrivileges_ = 0;
};

}  // namespace reportsettingstest
