// DcLastError: the drawing compare's one process-wide failure record (a code and a text). The
// gathering of a drawing clears it first and records failures and warnings in it instead of
// throwing, so after a run it holds the last failure of the last gathering. Main thread only.
#pragma once

#include <cstdint>

#include "platform/mfc/afxstr.h"

void DcClearLastError();
void DcSetLastError(std::int32_t code, const CString& text);
std::int32_t DcGetLastErrorCode();
CString DcGetLastErrorText();
