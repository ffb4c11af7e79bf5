// Dialog templates: the layout of a dialog, declared as a constant beside the dialog's code.
//
//   inline constexpr nw::ui::ControlTemplate kWaitControls[] = {
//       {4214, L"Static", L"Operation in progress ...", SS_LEFT, 5, 5, 310, 20},
//       {5337, L"Button", L"&Cancel", BS_PUSHBUTTON | WS_TABSTOP, 270, 55, 50, 14},
//   };
//   inline constexpr nw::ui::DialogTemplate kWaitTemplate{
//       240, L"Please wait ...", WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 330, 145, kWaitControls};
//
// Positions and sizes are dialog units, converted to pixels with the base units of the
// template's font (a horizontal unit is a quarter of its average character width, a vertical one
// an eighth of its character height) as MapDialogRect converts them: each edge on its own,
// rounded to the nearest pixel. "MS Shell Dlg" 8's are 6 x 13 pixels (1.5 and 1.625 pixels a
// unit). The platform draws every face in one face whose size follows the font's pixel height,
// so another font's base units are those scaled by its pixel height against the 11 pixels of
// "MS Shell Dlg" 8 (Verdana 10, 13 pixels high: 7 x 15). Controls are created in
// template order (which is the tab and group order) as children with WS_CHILD and, unless
// `hidden`, WS_VISIBLE. The class name picks the control model: Button, Edit, Static, ListBox,
// ComboBox, SysListView32, SysTreeView32, SysTabControl32, msctls_progress32, msctls_trackbar32,
// msctls_updown32;
// any other class is a plain window that keeps its text. A template may name a menu resource
// (popupmenu.h): the dialog's menu bar, whose commands reach it as WM_COMMAND.
#pragma once

#include <span>
#include <string_view>

#include "platform/ui/windef.h"
#include "platform/ui/winuser.h"

namespace nw::ui {

struct ControlTemplate {
  int id = 0;
  std::wstring_view className;
  std::wstring_view caption;
  DWORD style = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  bool hidden = false;
  DWORD exStyle = 0;
};

struct DialogTemplate {
  UINT id = 0;
  std::wstring_view caption;
  DWORD style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
  short x = 0, y = 0, cx = 0, cy = 0;
  std::span<const ControlTemplate> controls;
  std::wstring_view font = L"MS Shell Dlg";
  WORD pointSize = 8;
  UINT menu = 0;  // menu resource id; 0: none
};

// A font's average character width and character height, in pixels.
struct DialogBaseUnits {
  int x = 6, y = 13;
};

// The height of a window's menu bar of one row, in pixels (SM_CYMENU).
inline constexpr int kMenuBarHeight = 19;

// The pixel height of a font of `pointSize` points at 96 dots per inch.
int fontPixelHeight(WORD pointSize);

// The base units of a template's font at `pointSize`, whatever its face (see above).
DialogBaseUnits dialogBaseUnits(WORD pointSize);
// The same for a font `pixelHeight` pixels high (a CFont's height).
DialogBaseUnits dialogBaseUnitsOfHeight(int pixelHeight);

// Dialog units to pixels with `units` (see above), "MS Shell Dlg" 8's unless given.
RECT dialogUnitsToPixels(short x, short y, short cx, short cy, DialogBaseUnits units = {});

}  // namespace nw::ui
