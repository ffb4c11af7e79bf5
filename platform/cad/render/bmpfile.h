// Windows bitmap files (.bmp) of RgbImage pictures.
//
// writeBmp writes a 24-bit uncompressed bottom-up bitmap (BITMAPFILEHEADER +
// BITMAPINFOHEADER, rows padded to 4 bytes); the alpha channel is dropped. The file is written
// atomically through the system's file writer: on failure the previous file is unchanged.
// readBmp reads the uncompressed kinds a Windows loader reads: 1, 4, 8 (with palette), 24 and
// 32 bits a pixel, bottom-up or top-down; anything else (compressed, damaged, truncated) gives
// nothing.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/cad/render/rgbimage.h"
#include "platform/win/filewrite.h"

namespace nw::render {

// The file's bytes of an image. REQUIRES: a non-empty image.
std::string encodeBmp(const RgbImage& image);
nw::FileStatus writeBmp(const RgbImage& image, const std::filesystem::path& path);

std::optional<RgbImage> decodeBmp(std::string_view bytes);
std::optional<RgbImage> readBmp(const std::filesystem::path& path);

}  // namespace nw::render
