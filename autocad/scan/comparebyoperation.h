// The comparison of a system-variable or custom check: actual <operation> compare-to for the
// operation texts "<", "<=", ">", ">=", "=" (equal) and "!=" (not equal), exact text only.
#pragma once

#include "platform/mfc/afxstr.h"

// False for any other operation text.
bool CompareByOperation(double actual, double compareTo, const CString& operation);
