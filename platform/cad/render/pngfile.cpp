/*
 * Moves pictures between memory and PNG files, leaving the format to the picture module and the
 * disk to the file helpers.
 */
#include "platform/cad/render/pngfile.h"

#include <cerrno>

#include "platform/cad/render/picturemodule.h"

namespace nw::render {

nw::FileStatus writePng(const RgbImage& image, const std::filesystem::path& path) {
  if (image.empty()) return nw::FileStatus::failure(EINVAL, path, "an empty picture cannot be written");
  std::string bytes, error;
  // Encoding finishes in memory first, so a failure returns before the file is written.
  if (!pictureModule().encodePng(image, bytes, error)) return nw::FileStatus::failure(EIO, path, error);
  return nw::writeFileAtomic(path, bytes);
}

std::optional<RgbImage> decodePng(std::string_view bytes) { return pictureModule().decodePng(bytes); }

std::optional<RgbImage> readPng(const std::filesystem::path& path) {
  std::string bytes;
  if (!nw::readFile(path, bytes)) return std::nullopt;
  return decodePng(bytes);
}

}  // namespace nw::render
