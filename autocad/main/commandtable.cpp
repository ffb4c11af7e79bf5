#include "autocad/main/commandtable.h"

#include <array>
#include <utility>

#include "autocad/batch/batchconformcommand.h"
#include "autocad/branding/brandcommands.h"
#include "autocad/branding/drawingscaledlg.h"
#include "autocad/branding/watermarkcommand.h"
#include "autocad/compare/dccomparecommand.h"
#include "autocad/main/aboutdialog.h"
#include "autocad/main/autodraftall.h"
#include "autocad/main/blockcommands.h"
#include "autocad/main/commandchecks.h"
#include "autocad/main/conformcommand.h"
#include "autocad/main/disciplinecommand.h"
#include "autocad/main/draftcommand.h"
#include "autocad/main/externlaunch.h"
#include "autocad/main/helpcommand.h"
#include "autocad/main/menucommands.h"
#include "autocad/main/menufiles.h"
#include "autocad/main/opendocrequest.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/pluginwindows.h"
#include "autocad/main/privileges.h"
#include "autocad/main/programsettingsdlg.h"
#include "autocad/main/session.h"
#include "autocad/main/toolcommands.h"
#include "autocad/reports/blockattsettingsdlg.h"
#include "autocad/reports/customreportcommand.h"
#include "autocad/reports/reportsettingscommands.h"
#include "autocad/standards/dimstyletest.h"
#include "autocad/standards/synccommand.h"
#include "autocad/scan/reportcommands.h"
#include "autocad/scan/quickcheckcommand.h"

namespace nw::plugin {

namespace {

constexpr Adesk::Int32 kModal = ACRX_CMD::kMODAL;
constexpr Adesk::Int32 kInterruptible = ACRX_CMD::kINTERRUPTIBLE;

// QVSTEST: does nothing; tells that the plug-in is loaded.
void CmdTest() {}

constexpr std::uint32_t kPrivFeatureTables = kPrivViewFeatureTables | kPrivEditFeatureTable;

constexpr std::array kRows = {
    CommandRow{L"QVSDBCONNECT", kModal, false, 0, nullptr, CmdDbConnect},
    CommandRow{L"QVSDBSILENTCONNECT", kModal, false, 0, nullptr, CmdDbSilentConnect},
    CommandRow{L"QVSQUIT", kModal, false, 0, nullptr, CmdQuit},
    CommandRow{L"QVSDBDISCONNECT", kModal, false, 0, nullptr, CmdDbDisconnect},
    CommandRow{L"QVSDBUSERS", kModal, true, kPrivViewUserManager, L"View User Manager", CmdDbUsers},
    CommandRow{L"QVSDRAFT", kModal, true, kPrivDraftingMenu, L"Draft", CmdDraft},
    CommandRow{L"QVSDRAWINGSCALE", kModal, false, 0, nullptr, CmdDrawingScale},
    CommandRow{L"QVSCONFORM", kModal, true, kPrivConform, L"Conform", CmdConform},
    CommandRow{L"QVSTOOLSDISPLAYON", kModal, false, 0, nullptr, CmdToolsDisplayOn},
    CommandRow{L"QVSTOOLSDISPLAYOFF", kModal, false, 0, nullptr, CmdToolsDisplayOff},
    CommandRow{L"QVSTOOLSLOCATE", kInterruptible, false, 0, nullptr, CmdToolsFeatureIdentify},
    CommandRow{L"QVSTOOLSFEATUREIDENTIFY", kInterruptible, false, 0, nullptr, CmdToolsFeatureIdentify},
    CommandRow{L"QVSTOOLSFEATUREADD", kInterruptible, false, 0, nullptr, CmdToolsFeatureAdd},
    CommandRow{L"QVSTOOLSFEATUREFIND", kInterruptible, false, 0, nullptr, CmdToolsFeatureFind},
    CommandRow{L"QVSFTETABLEEDIT", kModal, true, kPrivFeatureTables, L"View Feature Tables", CmdFteTableEdit},
    CommandRow{L"QVSQUICKCHECK", kInterruptible, true, kPrivConform, L"QuickCheck", CmdQuickCheck},
    CommandRow{L"QVSABOUT", kModal, false, 0, nullptr, CmdAbout},
    CommandRow{L"QVSHELP", kModal, false, 0, nullptr, CmdHelp},
    CommandRow{L"QVSEXTERNLAUNCH", kModal, true, 0, nullptr, CmdExternLaunch},
    CommandRow{L"QVSDRAFTFEATURE", kModal, true, 0, nullptr, CmdDraftFeature},
    CommandRow{L"QVSBRAND", kModal, true, 0, nullptr, nw::branding::CmdBrand},
    CommandRow{L"watermark", kModal, false, 0, nullptr, WatermarkCommand},
    CommandRow{L"QVSLOADBLOCKFROMLIBRARY", kModal, false, 0, nullptr, CmdLoadBlockFromLibrary},
    CommandRow{L"QVSSELECTBLOCK", kModal, false, 0, nullptr, CmdSelectBlock},
    CommandRow{L"QVSSETDEFAULTWEIGHT", kModal, false, 0, nullptr, CmdSetDefaultWeight},
    CommandRow{L"QVSINSNAME", kModal, false, 0, nullptr, CmdInsName},
    CommandRow{L"QVSINSERT", kModal, false, 0, nullptr, CmdInsert},
    CommandRow{L"QVSINSERT2", kModal, false, 0, nullptr, CmdInsert2},
    CommandRow{L"QVSSETSCALE", kModal, false, 0, nullptr, CmdSetScale},
    CommandRow{L"QVSSETANGLE", kModal, false, 0, nullptr, CmdSetAngle},
    CommandRow{L"QVSSIMPLEREPORT", kModal, true, kPrivGenerateReports, L"Create Reports", CmdSimpleReport},
    CommandRow{L"QVSSIMPLEREPORTEDIT", kModal, true, kPrivGenerateReports, L"Create Reports", CmdSimpleReportEdit},
    CommandRow{L"QVSREPORTEXECSILENT", kModal, true, kPrivGenerateReports, L"Create Reports", CmdReportExecSilent},
    CommandRow{L"DIMSTYLETEST", kModal, true, kPrivEditFeatureTable, L"Edit Feature Tables", CmdDimStyleTest},
    CommandRow{L"KLNRLOADNWCUI", kModal, true, kPrivAdministrator, L"Administrator", CmdLoadAdminCui},
    CommandRow{L"QVSBLOCKHASH", kModal, false, 0, nullptr, CmdBlockHash},
    CommandRow{L"QVSLIBBLOCKHASH", kModal, false, 0, nullptr, CmdLibBlockHash},
    CommandRow{L"QVSFTBLOCKHASH", kModal, false, 0, nullptr, CmdFtBlockHash},
    CommandRow{L"QVSRELOADMENU", kModal, false, 0, nullptr, CmdReloadMenu},
    CommandRow{L"QVSDISPCONF", kModal, false, 0, nullptr, CmdDisplayConfiguration},
    CommandRow{L"QVSBATCHCONFORM", kModal, true, kPrivGenerateReports, L"Create Reports", CmdBatchConform},
    CommandRow{L"QVSSHOWADMINTOOLBAR", kModal, false, 0, nullptr, CmdShowAdminToolbar},
    CommandRow{L"QVSSHOWWATERMARKTOOLBAR", kModal, false, 0, nullptr, CmdShowWatermarkToolbar},
    CommandRow{L"QVSTEST", kModal, false, 0, nullptr, CmdTest},
    CommandRow{L"QVSSWITCHDISCIPLINE", kModal, false, 0, nullptr, CmdSwitchDiscipline},
    CommandRow{L"QVSSYNCWITHFILE", kModal, false, 0, nullptr, CmdSyncWithFile},
    CommandRow{L"QVSAUTODRAFTALL", kModal, true, 0, nullptr, CmdAutoDraftAll},
    CommandRow{L"QVSBRANDINFO", kModal, false, 0, nullptr, nw::branding::CmdBrandInfo},
    CommandRow{L"QVSDWGCMP", kModal, false, 0, nullptr, nw::compare::CmdDwgCmp},
    CommandRow{L"QVSSETSCALEX", kModal, false, 0, nullptr, CmdSetScaleX},
    CommandRow{L"QVSSETSCALEY", kModal, false, 0, nullptr, CmdSetScaleY},
    CommandRow{L"QVSSETSCALEZ", kModal, false, 0, nullptr, CmdSetScaleZ},
    CommandRow{L"QVSSUBCONFORMWMINFO", kModal, false, 0, nullptr, CmdSubConformWmInfo},
    CommandRow{L"QVSATTRIBUTEREPORT", kModal, true, kPrivGenerateReports, L"Create Reports", ::CmdAttributeReport},
    CommandRow{L"QVSSYNCOPENDOC", kModal, false, 0, nullptr, CmdSyncOpenDoc},
    CommandRow{L"QVSCUSTOMREPORT", kModal, true, kPrivGenerateReports, L"Create Reports", ::CmdCustomReport},
};

// The host calls plain functions: one entry per row runs that row's checks and handler.
template <std::size_t Row>
void RunRow() {
  RunCommandRow(kRows[Row]);
}

template <std::size_t... Rows>
constexpr std::array<AcRxFunctionPtr, sizeof...(Rows)> MakeEntries(std::index_sequence<Rows...>) {
  return {&RunRow<Rows>...};
}

constexpr auto kEntries = MakeEntries(std::make_index_sequence<kRows.size()>());

}  // namespace

std::span<const CommandRow> CommandTable() { return kRows; }

void RunCommandRow(const CommandRow& row) {
  const bool loggedIn = IsLoggedIn();
  if (row.privilegeMask != 0) {
    if (!RequirePrivilege(loggedIn, Plugin().privileges, row.privilegeMask, row.privilegeWord)) return;
  } else if (row.needsLogin && !RequireLogin(loggedIn)) {
    return;
  }
  row.handler();
}

void RegisterLoadCheckCommand() {
  for (std::size_t i = 0; i < kRows.size(); ++i)
    if (kRows[i].handler == CmdTest)
      acedRegCmds->addCommand(kCommandGroup, kRows[i].name, kRows[i].name, kRows[i].flags, kEntries[i]);
}

int RegisterCommands() {
  for (std::size_t i = 0; i < kRows.size(); ++i)
    if (kRows[i].handler != nullptr)
      acedRegCmds->addCommand(kCommandGroup, kRows[i].name, kRows[i].name, kRows[i].flags, kEntries[i]);
  return 1;
}

}  // namespace nw::plugin
