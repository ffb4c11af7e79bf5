/*
 * Passes both font queries straight to the picture module, so this code keeps no cache of its own.
 */
#include "platform/cad/render/fonts.h"

#include "platform/cad/render/picturemodule.h"

namespace nw::render {

double capHeight(std::wstring_view typeface) { return pictureModule().capHeight(typeface); }

TextMeasure measureText(std::wstring_view typeface, std::wstring_view text) {
  return pictureModule().measureText(typeface, text);
}

}  // namespace nw::render
