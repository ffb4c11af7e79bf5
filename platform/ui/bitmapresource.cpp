#include "platform/ui/bitmapresource.h"
#include "platform/win/pathresolve.h"

#include <filesystem>
#include <map>
#include <mutex>

namespace nw::ui {
namespace {

bool isResourceName(std::wstring_view text) {
  if (text.empty()) return false;
  for (wchar_t c : text)
    if (!((c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_')) return false;
  return true;
}

std::filesystem::path iconsFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : program.parent_path() / "Icons";
}

}  // namespace

CaptionPicture captionPicture(std::wstring_view caption, bool namesAlone) {
  const std::size_t bar = caption.find(L'|');
  if (bar != std::wstring_view::npos && isResourceName(caption.substr(0, bar)))
    return {std::wstring(caption.substr(0, bar)), std::wstring(caption.substr(bar + 1))};
  if (namesAlone && isResourceName(caption)) return {std::wstring(caption), {}};
  return {{}, std::wstring(caption)};
}

HBITMAP namedBitmap(const std::wstring& name) {
  static std::mutex mutex;
  static std::map<std::wstring, HBITMAP> loaded;
  const std::lock_guard lock(mutex);
  const auto found = loaded.find(name);
  if (found != loaded.end()) return found->second;
  const std::filesystem::path file = iconsFolder() / nw::pathFromWide(name + L".bmp");
  HBITMAP bitmap = iconsFolder().empty() ? nullptr
                                         : LoadImageW(nullptr, nw::wideFromPath(file).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
  loaded.emplace(name, bitmap);
  return bitmap;
}

}  // namespace nw::ui
