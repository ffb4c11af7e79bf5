// The coordinates of the check's element errors as texts, exactly as printf's "%.3f" writes
// them, and the way back for the texts an archive holds.
//
// Promises: CoordinateWrittenAs(text) is a value whose CoordinateText is exactly `text`, or null
// when no value's text is (such as "1.5", "01.000" or ""). CoordinateOfStoredText(text) is a
// value whose CoordinateText is that of the value the drawing reads the stored text as, or null
// when it cannot tell that without reading the value in full (then the caller reads it).
#pragma once

#include <optional>
#include <string_view>

#include "platform/mfc/afxstr.h"

CString CoordinateText(double value);
std::optional<double> CoordinateWrittenAs(const CString& text);
std::optional<double> CoordinateOfStoredText(std::string_view text);
