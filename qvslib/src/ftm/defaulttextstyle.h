// The text style a dimension or multileader style that names none uses: the drawing's
// "Standard", as the CAD program reads such a style. A standard may hold such a style with an
// empty text style; compared, it is "Standard".
#pragma once

#include "platform/mfc/afxstr.h"

inline constexpr const wchar_t* kDefaultTextStyle = L"Standard";

inline CString TextStyleOrStandard(const CString& name) { return name.IsEmpty() ? CString(kDefaultTextStyle) : name; }
