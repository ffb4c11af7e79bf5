// The drafting window family's indicators — the tools display filter and the presentation
// (window or palettes) — and the switch between the two presentations.
#include "autocad/conform/ftmselecttables.h"
#include "autocad/main/pluginwindows.h"
#include "autocad/paletteset/draftingmenu.h"
#include "autocad/paletteset/palettenavigation.h"
#include "autocad/paletteset/palettesets.h"

using ToolsEventHandler::IsChecked;
using ToolsEventHandler::PressButton;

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
