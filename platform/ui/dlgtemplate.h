// Dialog templates: the layout of a dialog, declared as a constant beside the dialog's code.
//
//   inline constexpr nw::ui::ControlTemplate kWaitControls[] = {
//       {4214, L"Static", L"Operation in progress ...", SS_LEFT, 5, 5, 310, 20},
//       {5337, L"Button", L"&Cancel", BS_PUSHBUTTON | WS_TABSTOP, 270, 55, 50, 14},
//   };
//   inline constexpr nw::ui::DialogTemplate kWaitTemplate{
//       240, L"Please wait ...", WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 330, 145, kWaitControls};
//
// Positions and sizes are dialog units, converted to pixels with the base units of "MS Shell
// Dlg" 8 (6 x 13 pixels: a horizontal unit is 1.5 pixels, a vertical one 1.625) as MapDialogRect
// converts them: each edge on its own, rounded to the nearest pixel. Controls are created in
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

// Dialog units to pixels (see above).
RECT dialogUnitsToPixels(short x, short y, short cx, short cy);

}  // namespace nw::ui
