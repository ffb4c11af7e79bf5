// The coordinates of the check's element errors as texts, exactly as printf's "%.3f" writes
// them: from a value, or from the stored text a drawing reads the value from.
//
// Promises: StoredCoordinateText(text) equals CoordinateText of the value nw::parseDouble reads
// from the text (0 when it reads none), for every text; plain decimals are written from their
// digits without reading them as numbers.
#pragma once

#include <string_view>

#include "platform/mfc/afxstr.h"

CString CoordinateText(double value);
CString StoredCoordinateText(std::string_view text);
