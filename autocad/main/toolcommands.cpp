#include "autocad/main/toolcommands.h"

#include <memory>

#include "autocad/common/commands.h"
#include "autocad/conform/ftmselecttables.h"
#include "autocad/paletteset/draftingmenu.h"
#include "autocad/scan/analysisengine.h"
#include "autocad/tools/acadtoolsdialog.h"
#include "autocad/tools/selectdisplayfilterdlg.h"
#include "autocad/tools/toolsreferences.h"
#include "platform/cad/acdbads.h"
#include "platform/cad/acedads.h"

namespace nw::plugin {

namespace {

constexpr const wchar_t* kEscape = L"\x1b";
constexpr const wchar_t* kSelectPrompt = L"\nSelect object:";

std::vector<CString> SessionTables() {
  std::vector<CString> names;
  const CStringList& session = nw::conform::SessionTableNames();
  for (POSITION at = session.GetHeadPosition(); at != nullptr;) names.push_back(session.GetNext(at));
  return names;
}

CWnd* HostFrame() { return CWnd::FromHandle(adsw_acadMainWnd()); }

void PickFor(AcadToolsDialog& dialog) {
  if (dialog.GetMode() == AcadToolsDialog::kIdentify) {
    ads_name entity{0, 0};
    ads_point point{0, 0, 0};
    AcDbObjectId id;
    if (acedEntSel(kSelectPrompt, entity, point) != RTNORM || acdbGetObjectId(id, entity) != Acad::eOk)
      id = AcDbObjectId::kNull;
    dialog.SetPickedObject(id);
  } else if (dialog.GetMode() == AcadToolsDialog::kAdd) {
    acutPrintf(kSelectPrompt);
    ads_name selection{0, 0};
    const bool picked = acedSSGet(nullptr, nullptr, nullptr, nullptr, selection) == RTNORM;
    dialog.SetPickedSelection(picked ? selection : nullptr);
  }
}

}  // namespace

int RunToolsDialog(int mode, const std::vector<CString>& tableNames) {
  auto dialog = std::make_unique<AcadToolsDialog>(HostFrame());
  RunningToolsDialog() = dialog.get();
  std::unique_ptr<ToolsMenu>& kept = ToolsDraftingMenu();
  if (kept) dialog->SetDraftingMenu(kept.get());
  dialog->SetEventSource(CurrentToolsEventSource());
  dialog->SetMode(mode);
  dialog->commands = &GlobalCommands;
  GetAnalysisEngine().AttachSettings(&GlobalCommands);

  ToolsMenu* menu = dialog->GetDraftingMenu();
  menu->SetTableNames(tableNames);
  menu->LoadTables();
  menu->FillTreeFromTables();
  if (!kept) kept = dialog->TakeOwnDraftingMenu();
  SetToolsEventSource(kept.get());

  // A dialog that could not run (or was destroyed from outside) ends the loop too.
  while (dialog->DoModal() != -1 && dialog->PickRequested()) PickFor(*dialog);
  RunningToolsDialog() = nullptr;
  return 1;
}

void CmdToolsFeatureIdentify() { RunToolsDialog(AcadToolsDialog::kIdentify, SessionTables()); }
void CmdToolsFeatureAdd() { RunToolsDialog(AcadToolsDialog::kAdd, SessionTables()); }
void CmdToolsFeatureFind() { RunToolsDialog(AcadToolsDialog::kFind, SessionTables()); }

void CmdToolsDisplayOn() {
  GlobalCommands.SendCommandString(kEscape);
  std::unique_ptr<AcadSelectDisplayFilterDialog>& filter = DisplayFilterDialog();
  const bool exists = filter && filter->GetSafeHwnd() != nullptr;
  if (!exists) {
    filter = std::make_unique<AcadSelectDisplayFilterDialog>(HostFrame());
    filter->commands = &GlobalCommands;
  }
  filter->SetDraftingMenu(ToolsDraftingMenu().get());
  filter->SetEventSource(CurrentToolsEventSource());
  if (!exists && !filter->CreateModeless(HostFrame())) {
    filter.reset();
    return;
  }
  filter->ShowWindow(SW_SHOWNORMAL);
}

void CmdToolsDisplayOff() {
  GlobalCommands.SendCommandString(kEscape);
  if (AcadSelectDisplayFilterDialog* filter = DisplayFilterDialog().get(); filter != nullptr && filter->GetSafeHwnd() != nullptr)
    filter->PostMessage(WM_CLOSE);
}

}  // namespace nw::plugin
