#include "platform/ui/controllook.h"

#include "platform/ui/button.h"
#include "platform/ui/edit.h"
#include "platform/ui/listbox.h"
#include "platform/ui/paintdc.h"
#include "platform/ui/static.h"

namespace nw::ui {
namespace {

// The WM_CTLCOLOR* message the control paints with; 0 for one that asks nothing.
UINT colourRequest(CWnd& control) {
  const DWORD style = control.GetStyle();
  if (dynamic_cast<CStatic*>(&control) != nullptr || control.windowClass() == L"Static") return WM_CTLCOLORSTATIC;
  if (dynamic_cast<CButton*>(&control) != nullptr || control.windowClass() == L"Button") {
    const DWORD kind = style & BS_TYPEMASK;
    const bool pushed = kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_OWNERDRAW || (style & BS_PUSHLIKE) != 0;
    return pushed ? 0 : WM_CTLCOLORSTATIC;
  }
  if (dynamic_cast<CEdit*>(&control) != nullptr)
    return (style & ES_READONLY) != 0 || control.IsWindowEnabled() == FALSE ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
  if (dynamic_cast<CListBox*>(&control) != nullptr) return WM_CTLCOLORLISTBOX;
  return 0;
}

}  // namespace

ControlLook controlLook(CWnd& control) {
  ControlLook look;
  look.font = control.GetFont();
  const UINT request = colourRequest(control);
  CWnd* parent = control.GetParent();
  if (request == 0 || parent == nullptr) return look;
  CDC dc;
  dc.SelectObject(control.GetFont());
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  dc.SetBkColor(face);
  dc.SetBkMode(OPAQUE);
  parent->SendMessage(request, reinterpret_cast<WPARAM>(dc.recordingHandle()), reinterpret_cast<LPARAM>(control.GetSafeHwnd()));
  look.textColor = dc.GetTextColor();
  if (dc.GetBkMode() == OPAQUE && dc.GetBkColor() != face) look.textBackground = dc.GetBkColor();
  if (dc.selectedFont() != nullptr) look.font = dc.selectedFont();
  return look;
}

}  // namespace nw::ui
