// The coordinates of the check's element errors as texts, exactly as printf's "%.3f" writes
// them, and the way back for the texts an archive holds.
//
// Promises: CoordinateWrittenAs(text) is a value whose CoordinateText is exactly `text`, or null
// when no value's text is (such as "1.5", "01.000" or "").
#pragma once

#include <optional>

#include "platform/mfc/afxstr.h"

CString CoordinateText(double value);
std::optional<double> CoordinateWrittenAs(const CString& text);
