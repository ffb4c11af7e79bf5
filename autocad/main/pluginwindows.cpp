#include "autocad/main/pluginwindows.h"

#include <exception>
#include <map>
#include <memory>
#include <vector>

#include "autocad/branding/drawingscaledlg.h"
#include "autocad/common/commands.h"
#include "autocad/conform/conformdialog.h"
#include "autocad/conform/tablegate.h"
#include "autocad/fte/acadftedialog.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/privileges.h"
#include "autocad/main/usermanagerdialog.h"
#include "autocad/paletteset/layerfilterpalette.h"
#include "autocad/paletteset/palettenavigation.h"
#include "autocad/paletteset/palettesets.h"
#include "autocad/paletteset/palettestatefiles.h"
#include "autocad/scan/analysisengine.h"
#include "autocad/scan/drawingscalestate.h"
#include "autocad/tools/acadtoolsdialog.h"
#include "autocad/tools/dispacadobjdialog.h"
#include "autocad/tools/dwgentviewer.h"
#include "autocad/tools/selectdisplayfilterdlg.h"
#include "autocad/tools/toolsmenu.h"
#include "autocad/tools/toolsreferences.h"
#include "autocad/tools/zoomacadobjdialog.h"
#include "platform/cad/acedads.h"

namespace nw::plugin {

namespace {

std::unique_ptr<AcadUserManagerDialog>& UserManagerReference() {
  static std::unique_ptr<AcadUserManagerDialog> window;
  return window;
}

std::vector<std::unique_ptr<CWnd>>& ClosedWindows() {
  static std::vector<std::unique_ptr<CWnd>> windows;
  return windows;
}

AcadUserManagerDialog& UserManager() {
  auto& window = UserManagerReference();
  if (!window) {
    ReleaseClosedWindows();
    window = std::make_unique<AcadUserManagerDialog>(Plugin());
  }
  return *window;
}

}  // namespace

AcadUserManagerDialog* UserManagerWindow() { return UserManagerReference().get(); }

void CmdDbUsers() { UserManager().Open(); }

void OpenUserManagerForFirstUser() {
  AcadUserManagerDialog& window = UserManager();
  window.GrantFirstUserSetup();
  window.Open();
}

int OpenConformDialog(const std::vector<CString>& tableNames) {
  if (ConformDialogReference() != nullptr) return 1;
  CWnd* frame = CWnd::FromHandle(adsw_acadMainWnd());
  auto& dialog = ConformDialogObject();
  dialog = std::make_unique<AcadConformDialog>(frame);
  ConformDialogReference() = dialog.get();
  dialog->m_tableNames.RemoveAll();
  for (const CString& name : tableNames) dialog->m_tableNames.AddTail(name);
  dialog->SetEngine(&GetAnalysisEngine(), &GlobalCommands);
  if (dialog->CreateModeless(frame)) {
    dialog->ShowWindow(SW_SHOWNORMAL);
  } else {
    ConformDialogReference() = nullptr;
    dialog.reset();
  }
  return 1;
}

int OpenFeatureTableEditor(const std::vector<CString>& tableNames) {
  const AcadConformDialog* conform = ConformDialogReference();
  const bool conformVisible = conform != nullptr && conform->GetSafeHwnd() != nullptr && conform->IsWindowVisible();
  ::OpenFeatureTableEditor(tableNames, conformVisible);
  SetToolsEventSource(CurrentFeatureTableEditor());
  return 1;
}

void CmdFteTableEdit() {
  GlobalCommands.state.tableMaintenance = (Plugin().privileges & kPrivEditFeatureTable) != 0 ? 1 : 0;
  nw::conform::AcadFTMSelectTables manager(&GlobalCommands.state, 1);
  manager.selectTables.dataSourceName = CString(Plugin().connection.dataSourceName.c_str());
  if (RunTableSelectionGate(manager, false) != kGateGo) return;
  std::vector<CString> tables;
  const CStringList& selection = manager.selectTables.selection;
  for (POSITION at = selection.GetHeadPosition(); at != nullptr;) tables.push_back(selection.GetNext(at));
  if (!tables.empty()) OpenFeatureTableEditor(tables);
}

namespace {

// One of History, Favorites and Find Feature as its recorded state says.
template <class Set, class Build>
void ReopenPaletteSet(std::unique_ptr<Set>& set, BYTE wasOpen, const wchar_t* title, Build build, UINT button) {
  if (set) {
    CloseDraftingPaletteSet(set.get());
    set.reset();
    SetPaletteToolBarButtonState(DraftSet(), button, 1);
  }
  if (wasOpen == 0) return;
  set = std::make_unique<Set>();
  set->Create(title, kPaletteSetWindowStyle, kPaletteSetRect, CWnd::FromHandle(adsw_acadMainWnd()), kPaletteSetStyle);
  build(*set);
  SetPaletteToolBarButtonState(DraftSet(), button, 0);
}

// The Draft set built anew for the tables, and History, Favorites and Find as recorded.
void BuildDraftingPalettes(const std::vector<CString>& tableNames) {
  CMyPaletteSet scratchDraft;
  DraftingPaletteSets& sets = PaletteSets();
  if (sets.draft) {
    CloseDraftingPaletteSet(sets.draft.get());
    sets.draft.reset();
  }
  sets.draft = std::make_unique<CMyPaletteSet>();
  sets.draft->Create(L"Normwright Draft", kPaletteSetWindowStyle, kPaletteSetRect, CWnd::FromHandle(adsw_acadMainWnd()),
                     kPaletteSetStyle);
  sets.draft->BuildDraftSet(tableNames);
  sets.draft->navigating = true;
  sets.draft->SetActivePalette(0);

  CMyHistoryPaletteSet scratchHistory;
  CMyFavouritesPaletteSet scratchFavorites;
  CMyFindPaletteSet scratchFind;
  CMyTreePaletteSet scratchTree;
  const BYTE historyOpen = scratchHistory.LoadOpenState();
  const BYTE favoritesOpen = scratchFavorites.LoadOpenState();
  const BYTE findOpen = scratchFind.LoadOpenState();
  const BYTE treeOpen = scratchTree.LoadOpenState();
  ReopenPaletteSet(sets.history, historyOpen, L"Normwright History", BuildHistoryPaletteSet, kCmdHistory);
  ReopenPaletteSet(sets.favorites, favoritesOpen, L"Normwright Favorites", BuildFavoritesPaletteSet, kCmdFavorites);
  ReopenPaletteSet(sets.find, findOpen, L"Find Feature", BuildFindPaletteSet, kCmdFindFeature);
  if (treeOpen != 0) {
    ReopenLayerFilterPaletteSet();
  } else if (GlobalLayerFilterPaletteSet != nullptr) {
    SetPaletteToolBarButtonState(DraftSet(), kCmdLayerFilter, 1);
  }
  scratchHistory.SaveOpenStateValue(historyOpen);
  scratchFavorites.SaveOpenStateValue(favoritesOpen);
  scratchFind.SaveOpenStateValue(findOpen);
  scratchDraft.SaveOpenState();
}

}  // namespace

int OpenDraftingPalettes(const std::vector<CString>& tableNames) {
  BuildDraftingPalettes(tableNames);
  if (Plugin().settings.promptDrawingScales && !GetDrawingScaleState().HasSavedScale())
    GlobalCommands.RunCommand(L"QVSDRAWINGSCALE");
  return 1;
}

void FollowSavedFeatureTable(const CString& tableName, const std::map<int, int>& savedIds) {
  // The feature tools read the saved table at their next start.
  if (const std::unique_ptr<ToolsMenu>& tools = ToolsDraftingMenu()) tools->TableSaved(tableName);
  DraftingPaletteSets& sets = PaletteSets();
  std::vector<CString> shown;
  bool showsTable = false;
  if (sets.draft) {
    for (const PaletteTableRecord& record : sets.draft->catalogue.tables()) {
      shown.push_back(record.requestedName);
      showsTable = showsTable || record.requestedName == tableName || record.tableName == tableName;
    }
  }
  if (!showsTable) {
    RenumberPaletteFeatures(tableName, savedIds);
    return;
  }
  // The open palettes hold the table as it was read and write their lists at every draft: they
  // write what they hold first, the files then follow the saved Ids, and the palettes are built
  // again from the saved table and the renumbered files.
  CloseTearOffPaletteSets();
  CloseDraftingPaletteSet(sets.draft.get());
  sets.draft.reset();
  RenumberPaletteFeatures(tableName, savedIds);
  BuildDraftingPalettes(shown);
}

bool& SkipDraftBrandCheckFlag() {
  static bool skip = false;
  return skip;
}

bool& DatabaseGoingAwayFlag() {
  static bool goingAway = false;
  return goingAway;
}

void SkipNextDraftBrandCheck() { SkipDraftBrandCheckFlag() = true; }

bool& CloseSuppressed() {
  static bool suppressed = false;
  return suppressed;
}

int& CloseSuppressionCountdown() {
  static int countdown = 0;
  return countdown;
}

void CloseModelessWindows(bool closePalettes, bool closeConformDialog) {
  if (CloseSuppressed()) return;
  if (CloseSuppressionCountdown() > 0) {
    --CloseSuppressionCountdown();
    return;
  }
  if (auto& window = UserManagerReference()) {
    if (window->GetSafeHwnd() != nullptr) window->DestroyWindow();
    ClosedWindows().push_back(std::move(window));
  }
  if (closeConformDialog) {
    try {
      if (AcadConformDialog* conform = ConformDialogReference(); conform != nullptr && conform->GetSafeHwnd() != nullptr)
        conform->DestroyWindow();
    } catch (const std::exception&) {
    }
  }
  if (auto& filter = DisplayFilterDialog()) {
    if (filter->GetSafeHwnd() != nullptr) filter->DestroyWindow();
    ClosedWindows().push_back(std::move(filter));
  }
  if (AcadToolsDialog* tools = RunningToolsDialog(); tools != nullptr && tools->GetSafeHwnd() != nullptr) {
    tools->DestroyWindow();
    RunningToolsDialog() = nullptr;
  }
  AcadDispAcadObjDialog::CloseInstance();
  AcadZoomAcadObjDialog::CloseInstance();
  CloseDrawingScaleWindow();
  if (CDwgEntViewer* viewer = FeatureTableEditorViewer()) viewer->DestroyWindow();
  CloseFeatureTableEditor();
  if (!closePalettes) return;
  CloseAndDeleteHistorySet();
  CloseAndDeleteFavoritesSet();
  CloseAndDeleteFindSet();
  if (GlobalLayerFilterPaletteSet != nullptr) {
    if (DatabaseGoingAwayFlag()) {
      CloseAndDeleteLayerFilterSet();
    } else {
      RefreshLayerFilterPalettes();
    }
  }
  DraftingPaletteSets& sets = PaletteSets();
  if (sets.draft) {
    CloseTearOffPaletteSets();
    CloseDraftingPaletteSet(sets.draft.get());
    sets.draft.reset();
  }
}

void ReleaseClosedWindows() {
  ClosedWindows().clear();
  ReleaseConformDialog();
}

}  // namespace nw::plugin
