#include "autocad/main/draftcommand.h"

#include <exception>
#include <vector>

#include "autocad/common/blocklibrarypath.h"
#include "autocad/common/commands.h"
#include "autocad/conform/tablegate.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/pluginwindows.h"
#include "autocad/scan/brandinfo.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"

namespace nw::plugin {

namespace {

constexpr int kManagerCancelled = 2;
constexpr int kManagerClosed = 4;

// The drawing's brand now names the chosen tables and the connected source; its scales stay.
void BrandWorkingDrawing(const std::vector<CString>& tables) {
  AcDbDatabase* drawing = acdbHostApplicationServices()->workingDatabase();
  if (drawing == nullptr) return;
  BrandWithTables(drawing, CString(Plugin().connection.dataSourceName.c_str()), tables);
}

}  // namespace

void CmdDraft() {
  try {
    const auto& settings = Plugin().settings;
    GlobalCommands.CreateMapping(CString(settings.commandsMappingMedia.c_str()),
                                 CString(settings.commandsMappingLocation.c_str()));
    GlobalCommands.state.tableMaintenance = 0;
    ResetBlockLibraryPathCache();
    nw::conform::AcadFTMSelectTables manager(&GlobalCommands.state, 0);
    manager.selectTables.dataSourceName = CString(Plugin().connection.dataSourceName.c_str());
    manager.brandOption = true;
    const bool checkBrand = !SkipDraftBrandCheckFlag();
    SkipDraftBrandCheckFlag() = false;
    const int outcome = RunTableSelectionGate(manager, checkBrand);
    if (outcome == kGateGo) {
      std::vector<CString> tables;
      const CStringList& selection = manager.selectTables.selection;
      for (POSITION at = selection.GetHeadPosition(); at != nullptr;) tables.push_back(selection.GetNext(at));
      if (manager.autoBrandResult) BrandWorkingDrawing(tables);
      OpenDraftingPalettes(tables);
    } else if (outcome != kGateStop && outcome != kManagerCancelled && outcome != kManagerClosed) {
      acutPrintf(L"\nThe answer is: %d\n", outcome);
    }
  } catch (const std::exception&) {
    // The command ends quietly.
  }
}

void CmdDraftFeature() {
  acutPrintf(L"\n%s: %s\n", L"Normwright",
             L"ERROR: This function is only available when 'Drafting Menu' is active. Please use 'Normwright Draft' "
             L"to open the 'Drafting Menu'.");
}

}  // namespace nw::plugin
