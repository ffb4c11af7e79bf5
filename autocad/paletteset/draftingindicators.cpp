// The drafting window family's indicators — the tools display filter and the presentation
// (window or palettes) — and the switch between the two presentations.
#include "autocad/paletteset/draftingmenu.h"

#include "autocad/conform/ftmselecttables.h"
#include "autocad/main/pluginwindows.h"
#include "autocad/paletteset/palettenavigation.h"
#include "autocad/paletteset/palettesets.h"

namespace {

bool IsChecked(CMenu& menu, UINT id) {
  const UINT state = menu.GetMenuState(id, MF_BYCOMMAND);
  return state != static_cast<UINT>(-1) && (state & MF_CHECKED) != 0;
}

void PressButton(CWnd* toolBar, UINT id, bool pressed) {
  if (auto* bar = dynamic_cast<CToolBar*>(toolBar)) bar->CheckButton(id, pressed ? TRUE : FALSE);
}

}  // namespace

namespace ToolsEventHandler {

int SetFilterIndicator(UINT checkId, ToolsEventSource* handler) {
  using namespace DraftingWindowCommand;
  if (handler == nullptr) return 0;
  if (CMenu* menu = handler->GetMenu()) menu->CheckMenuRadioItem(kFilterOn, kFilterOff, checkId, MF_BYCOMMAND);
  PressButton(handler->GetToolBar(), DraftingToolBar::kFilterButton, checkId == kFilterOn);
  return 1;
}

int ToggleMenuCheck(UINT id, ToolsEventSource* handler) {
  if (handler == nullptr) return 0;
  CMenu* menu = handler->GetMenu();
  if (menu != nullptr && menu->GetMenuState(id, MF_BYCOMMAND) != static_cast<UINT>(-1))
    menu->CheckMenuItem(id, MF_BYCOMMAND | (IsChecked(*menu, id) ? MF_UNCHECKED : MF_CHECKED));
  return 1;
}

}  // namespace ToolsEventHandler

void DraftingMenu::SetFilterIndicatorAll(UINT checkId) {
  for (DraftingMenu* window : Root()->Family()) ToolsEventHandler::SetFilterIndicator(checkId, window);
}

void DraftingMenu::SetPresentationAll(UINT checkId) {
  for (DraftingMenu* window : Root()->Family()) SwitchDraftingPresentation(checkId, *window);
}

void DraftingMenu::SyncIndicators() {
  using namespace DraftingWindowCommand;
  CMenu* rootMenu = Root()->GetMenu();
  SetFilterIndicatorAll(rootMenu != nullptr && IsChecked(*rootMenu, kFilterOn) ? kFilterOn : kFilterOff);
  SetPresentationAll(DraftSet() != nullptr ? kPalettesOn : kPalettesOff);
}

void SwitchDraftingPresentation(UINT checkId, DraftingMenu& window) {
  using namespace DraftingWindowCommand;
  if (CMenu* menu = window.GetMenu()) menu->CheckMenuRadioItem(kPalettesOn, kPalettesOff, checkId, MF_BYCOMMAND);
  PressButton(window.GetToolBar(), DraftingToolBar::kPresentationButton, checkId == kPalettesOn);
  if (window.Root() != &window) return;
  if (checkId == kPalettesOff) {
    CloseAndDeleteHistorySet();
    CloseAndDeleteFavoritesSet();
    DraftingPaletteSets& sets = PaletteSets();
    if (sets.draft) {
      CloseTearOffPaletteSets();
      CloseDraftingPaletteSet(sets.draft.get());
      sets.draft.reset();
    }
    CMyPaletteSet unshown;
    unshown.SaveOpenState();
    return;
  }
  if (checkId != kPalettesOn || DraftSet() != nullptr) return;
  std::vector<CString> names;
  const CStringList& session = nw::conform::SessionTableNames();
  for (POSITION at = session.GetHeadPosition(); at != nullptr;) names.push_back(session.GetNext(at));
  nw::plugin::OpenDraftingPalettes(names);
}
