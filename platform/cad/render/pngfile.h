// PNG files of RgbImage pictures, encoded and decoded by cairo.
//
// writePng writes an opaque RGB picture atomically through the system's file writer.
// readPng reads any PNG cairo reads; a transparent pixel is composed over white. A file that
// is missing or not a PNG gives nothing.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/cad/render/rgbimage.h"
#include "platform/win/filewrite.h"

namespace nw::render {

nw::FileStatus writePng(const RgbImage& image, const std::filesystem::path& path);
std::optional<RgbImage> decodePng(std::string_view bytes);
std::optional<RgbImage> readPng(const std::filesystem::path& path);

}  // namespace nw::render
