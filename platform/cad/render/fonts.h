// Fonts for drawing text: a typeface name resolved through fontconfig to a cairo font face,
// falling back to DejaVu Sans, and measurements at font size 1.
//
// Faces are cached for the life of the process. Used from the host's main thread only.
#pragma once

#include <string>
#include <string_view>

typedef struct _cairo_font_face cairo_font_face_t;

namespace nw::render {

struct TextMeasure {
  double advance = 0;  // width of the text
  double ascent = 0;   // top of its ink above the baseline
  double descent = 0;  // bottom of its ink below the baseline, positive
};

// The face fontconfig picks for the typeface (an empty name or an unknown one gives DejaVu
// Sans, or fontconfig's own sans fallback). Owned by the cache.
cairo_font_face_t* fontFace(std::wstring_view typeface);
// The height of a capital letter at font size 1: the drawing's text height is cap height.
double capHeight(std::wstring_view typeface);
TextMeasure measureText(std::wstring_view typeface, std::wstring_view text);

}  // namespace nw::render
