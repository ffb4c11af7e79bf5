// The number a text begins with, as the C library's text-to-real conversion reads it: leading
// blanks skipped, then the longest prefix that is a real number; 0.0 when there is none.
#pragma once

#include "platform/mfc/afxstr.h"

double LeadingNumber(const CString& text);
