/*
 * Sets the check marks and button states a window shows, through the menu and tool bar its handler
 * supplies; where either is null, that part is skipped.
 */
#include "autocad/tools/draftingindicators.h"

#include "autocad/tools/draftingtoolbar.h"
#include "platform/ui/popupmenu.h"

namespace ToolsEventHandler {

bool IsChecked(CMenu& menu, UINT id) {
  const UINT state = menu.GetMenuState(id, MF_BYCOMMAND);
  // GetMenuState answers -1 for an id the menu lacks. That value has every bit set, so without the
  // first test a missing item would count as checked.
  return state != static_cast<UINT>(-1) && (state & MF_CHECKED) != 0;
}

void PressButton(CWnd* toolBar, UINT id, bool pressed) {
  if (auto* bar = dynamic_cast<CToolBar*>(toolBar)) bar->CheckButton(id, pressed ? TRUE : FALSE);
}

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
