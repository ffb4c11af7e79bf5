// The command ids of the drafting window's menu and tool bar, and the tools indicators a window
// with a menu and a tool bar shows (the display filter's On/Off mark and button, check marks),
// for the drafting windows and the feature tools that switch them. Main thread only.
#pragma once

#include "autocad/tools/draftingtree.h"
#include "platform/win/wintypes.h"

class CMenu;
class CWnd;

// Commands of the drafting window's menu (resource 4005) and tool bar.
namespace DraftingWindowCommand {
inline constexpr UINT kMenuResource = 4005;
inline constexpr UINT kDrawingScale = 40004;
inline constexpr UINT kFilterOn = 40005;
inline constexpr UINT kFilterOff = 40006;
inline constexpr UINT kIdentifyFeature = 40014;
inline constexpr UINT kAddFeature = 40015;
inline constexpr UINT kFindFeature = 40016;
inline constexpr UINT kMenusAcross = 40027;
inline constexpr UINT kPalettesOn = 40036;
inline constexpr UINT kPalettesOff = 40037;
// Control id of the window's tree.
inline constexpr UINT kTreeControl = 41;
}  // namespace DraftingWindowCommand

// The tools indicators of a window with a menu and a tool bar.
namespace ToolsEventHandler {
// Whether the menu item of that id is there and checked.
bool IsChecked(CMenu& menu, UINT id);
// Shows the button of that id pressed or not; nothing when the window is no tool bar.
void PressButton(CWnd* toolBar, UINT id, bool pressed);
// The radio mark of Filter On/Off goes to checkId and the filter button is pressed exactly for
// On. 0 for a null handler, else 1.
int SetFilterIndicator(UINT checkId, ToolsEventSource* handler);
// Flips the check mark of the menu item. 0 for a null handler, else 1.
int ToggleMenuCheck(UINT id, ToolsEventSource* handler);
}  // namespace ToolsEventHandler
