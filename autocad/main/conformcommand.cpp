#include "autocad/main/conformcommand.h"

#include <exception>
#include <vector>

#include "autocad/common/commands.h"
#include "autocad/conform/tablegate.h"
#include "autocad/fte/acadftedialog.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/pluginwindows.h"
#include "autocad/scan/analysisengine.h"
#include "platform/cad/acedads.h"
#include "platform/ui/msgbox.h"

namespace nw::plugin {

namespace {

constexpr int kManagerCancelled = 2;
constexpr int kManagerClosed = 4;

}  // namespace

void CmdConform() {
  try {
    const auto& settings = Plugin().settings;
    GlobalCommands.CreateMapping(CString(settings.commandsMappingMedia.c_str()),
                                 CString(settings.commandsMappingLocation.c_str()));
    GetAnalysisEngine().AttachSettings(&GlobalCommands);
    PromptFeatureTableEditorSaveChanges();
    GlobalCommands.state.tableMaintenance = 0;
    nw::conform::AcadFTMSelectTables manager(&GlobalCommands.state, 0);
    manager.selectTables.dataSourceName = CString(Plugin().connection.dataSourceName.c_str());
    const int outcome = RunTableSelectionGate(manager, true);
    if (outcome == kGateGo) {
      std::vector<CString> tables;
      const CStringList& selection = manager.selectTables.selection;
      for (POSITION at = selection.GetHeadPosition(); at != nullptr;) tables.push_back(selection.GetNext(at));
      OpenConformDialog(tables);
    } else if (outcome != kGateStop && outcome != kManagerCancelled && outcome != kManagerClosed) {
      acutPrintf(L"\nThe answer is: %d\n", outcome);
    }
  } catch (const std::exception&) {
    MessageBoxW(nullptr,
                L"We had to stop current operation.\r\nYour file is probably corrupt.\r\nPlease, run RECOVER on the "
                L"file and try again!!!",
                L"Error", MB_OK | MB_ICONERROR);
  }
}

}  // namespace nw::plugin
