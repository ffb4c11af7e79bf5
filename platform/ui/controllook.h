// The look a control paints its text with, asked as a Windows control asks when it paints: its
// font (GetFont: the dialog's for template controls, or the one code gave it) and its text
// colour, from its parent's WM_CTLCOLOR* handler (or the control's own reflected one), and the
// colour behind its text when the handler sets another than the face colour the dialog gives
// it (an opaque background, SetBkColor), as a colour swatch made of a text shows its colour.
//
// The request goes out as the control's kind sends it: statics, check boxes, radio buttons,
// group boxes and read-only or disabled edits WM_CTLCOLORSTATIC, other edits WM_CTLCOLOREDIT,
// list boxes WM_CTLCOLORLISTBOX. Push buttons draw their text in the button text colour
// whatever a handler sets, so they ask nothing; nor do other controls.
#pragma once

#include <optional>

#include "platform/ui/wnd.h"

namespace nw::ui {

struct ControlLook {
  const CFont* font = nullptr;  // null: the system font
  COLORREF textColor = 0;       // black unless a handler sets another
  std::optional<COLORREF> textBackground;  // none: the text lies on the control's own background
};

ControlLook controlLook(CWnd& control);

}  // namespace nw::ui
