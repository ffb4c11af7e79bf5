// The picture module's fonts (see fonts.h): a typeface name resolved through fontconfig to a
// cairo font face, falling back to DejaVu Sans, and its measurements at font size 1.
//
// Faces are cached for the life of the process. Used from the host's main thread only.
#pragma once

#include <cairo.h>

#include <string_view>

#include "platform/cad/render/fonts.h"

namespace nw::render::cairofonts {

// The face fontconfig picks for the typeface. Owned by the cache.
cairo_font_face_t* fontFace(std::wstring_view typeface);
double capHeight(std::wstring_view typeface);
TextMeasure measureText(std::wstring_view typeface, std::wstring_view text);

}  // namespace nw::render::cairofonts
