// The picture module (libnwpicture.so): what the renderer needs cairo for, the fonts' metrics,
// painting an image, stretching one and the PNG format. It is loaded on first use (see
// platform/win/ondemandmodule.h), so reading, checking and saving drawings never loads cairo.
//
// pictureModule throws nw::ModuleLoadError, naming the module and the cause, when it cannot be
// loaded. Used from the host's main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/cad/render/canvas.h"
#include "platform/cad/render/fonts.h"
#include "platform/cad/render/rgbimage.h"
#include "platform/cad/render/viewcamera.h"

namespace nw::render {

class PictureModule {
 public:
  virtual double capHeight(std::wstring_view typeface) = 0;
  virtual TextMeasure measureText(std::wstring_view typeface, std::wstring_view text) = 0;
  // Paints over the image's pixels (taken as opaque RGB) through a canvas that places world
  // coordinates with the mapping; `draw` does the painting and says whether it was complete.
  // False when it was not or cairo failed.
  virtual bool paint(RgbImage& image, const PixelMapping& mapping, const std::function<bool(Canvas&)>& draw) = 0;
  // See RgbImage::scaled.
  virtual RgbImage scaled(const RgbImage& image, int width, int height) = 0;
  // The PNG file of a non-empty opaque picture; false with the cause in `error`.
  virtual bool encodePng(const RgbImage& image, std::string& bytes, std::string& error) = 0;
  // See pngfile.h.
  virtual std::optional<RgbImage> decodePng(std::string_view bytes) = 0;

 protected:
  ~PictureModule() = default;
};

PictureModule& pictureModule();

}  // namespace nw::render
