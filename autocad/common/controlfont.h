// Dressed texts in dialogs: a control given a copy of its own font with one thing changed (made
// bold, optionally in another face and taller; of another weight, taller or underlined; or of
// another height), as the report and batch windows show their titles, names and lists.
#pragma once

#include "platform/ui/paintdc.h"
#include "platform/ui/wnd.h"

// Makes `font` a copy of the control's font (the system font when it has none) with weight bold,
// the face `face` when one is given, and the height value `grow` units larger, and sets it on
// the control. `font` must live as long as the control; making it again replaces it.
void SetBoldFont(CWnd& control, CFont& font, const wchar_t* face = nullptr, int grow = 0);
// The same with the weight `weight` (FW_*), the height value `grow` units larger and underlined
// when `underline`.
void SetFontLook(CWnd& control, CFont& font, LONG weight, int grow = 0, bool underline = false);
// The same with the copy's height value set to `height` (negative: the characters' pixel height),
// in the face `face` when one is given.
void SetFontHeight(CWnd& control, CFont& font, LONG height, const wchar_t* face = nullptr);
