// Parsing of typed points, shared by the prompts and the selection prompt.
#pragma once

#include <optional>
#include <string>

#include "platform/cad/gegeom.h"

namespace nw::ed {

// "x,y[,z]", "@dx,dy[,dz]" or "@d<angle" (degrees), relative to base (or LASTPOINT). UCS.
std::optional<AcGePoint3d> parsePointText(const std::wstring& text, const double* base = nullptr);

}  // namespace nw::ed
