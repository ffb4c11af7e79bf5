// Font codes of multiline text contents ("\fArial|b0|i0;", "\Ftxt.shx;"): giving every code
// another font, or wrapping contents that have none in one; and the text style a single-line text
// is given for a font.
#pragma once

#include "platform/mfc/afxstr.h"

// The contents with the font name of every "\f" and "\F" code replaced by `font` (the code's
// other fields kept); when the contents hold no font code, "{\f" + font + ";" + contents + "}".
CString WithFontCodes(const CString& contents, const CString& font);
// True when the contents hold a complete font code.
bool HasFontCodes(const CString& contents);
// A single-line text takes its font from its style, which other texts share, so a text given a
// font gets a style of its own: "<style> - <font without its extension>".
CString FontStyleName(const CString& styleName, const CString& font);
