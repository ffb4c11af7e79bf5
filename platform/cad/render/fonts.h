// Fonts for drawing text: a typeface name resolved through fontconfig (an empty or unknown name
// gives DejaVu Sans, or fontconfig's own sans fallback), measured at font size 1.
//
// The faces are matched and measured by the picture module (picturemodule.h), which caches them
// for the life of the process. Used from the host's main thread only.
#pragma once

#include <string_view>

namespace nw::render {

struct TextMeasure {
  double advance = 0;  // width of the text
  double ascent = 0;   // top of its ink above the baseline
  double descent = 0;  // bottom of its ink below the baseline, positive
};

// The height of a capital letter at font size 1: the drawing's text height is cap height.
double capHeight(std::wstring_view typeface);
TextMeasure measureText(std::wstring_view typeface, std::wstring_view text);

}  // namespace nw::render
