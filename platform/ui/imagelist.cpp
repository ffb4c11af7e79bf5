#include "platform/ui/imagelist.h"

#include <cstddef>

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
  if (created_ || cx <= 0 || cy <= 0 || initial < 0 || grow < 0) return FALSE;
  created_ = true;
  cx_ = cx;
  cy_ = cy;
  flags_ = flags;
  images_.reserve(static_cast<std::size_t>(initial));
  return TRUE;
}

int CImageList::Add(CBitmap* bitmap, COLORREF mask) {
  if (!created_ || bitmap == nullptr || bitmap->GetSafeHandle() == nullptr) return -1;
  BITMAP info;
  std::vector<COLORREF> pixels;
  if (bitmap->GetBitmap(&info) == 0 || info.bmWidth < cx_ || !nw::ui::bitmapPixels(*bitmap, pixels)) return -1;
  const int first = GetImageCount();
  const int rows = info.bmHeight < cy_ ? static_cast<int>(info.bmHeight) : cy_;
  for (int left = 0; left + cx_ <= info.bmWidth; left += cx_) {
    Picture picture(static_cast<std::size_t>(cx_) * static_cast<std::size_t>(cy_));
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < cx_; ++x) {
        const COLORREF colour = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(info.bmWidth) +
                                       static_cast<std::size_t>(left + x)];
        if ((flags_ & ILC_MASK) == 0 || colour != mask)
          picture[static_cast<std::size_t>(y) * static_cast<std::size_t>(cx_) + static_cast<std::size_t>(x)] = colour;
      }
    images_.push_back(std::move(picture));
  }
  return first;
}

BOOL CImageList::SetImageCount(UINT count) {
  if (!created_) return FALSE;
  images_.resize(count, Picture(static_cast<std::size_t>(cx_) * static_cast<std::size_t>(cy_)));
  return TRUE;
}

BOOL CImageList::Remove(int image) {
  if (!created_) return FALSE;
  if (image == -1) {
    images_.clear();
    return TRUE;
  }
  if (image < 0 || image >= GetImageCount()) return FALSE;
  images_.erase(images_.begin() + image);
  return TRUE;
}

BOOL CImageList::DeleteImageList() {
  if (!created_) return FALSE;
  created_ = false;
  cx_ = cy_ = 0;
  flags_ = 0;
  images_.clear();
  return TRUE;
}

BOOL CImageList::GetImageInfo(int image, IMAGEINFO* info) const {
  if (info == nullptr || image < 0 || image >= GetImageCount()) return FALSE;
  *info = {};
  info->rcImage = RECT{image * cx_, 0, (image + 1) * cx_, cy_};
  return TRUE;
}

HIMAGELIST CImageList::GetSafeHandle() const {
  return created_ ? reinterpret_cast<HIMAGELIST>(const_cast<CImageList*>(this)) : nullptr;
}

nw::ui::ItemPicture CImageList::picture(int image) const {
  if (image < 0 || image >= GetImageCount()) return {};
  return nw::ui::ItemPicture{cx_, cy_, images_[static_cast<std::size_t>(image)]};
}

std::optional<COLORREF> CImageList::pixelAt(int image, int x, int y) const {
  if (image < 0 || image >= GetImageCount() || x < 0 || x >= cx_ || y < 0 || y >= cy_) return std::nullopt;
  return images_[static_cast<std::size_t>(image)][static_cast<std::size_t>(y) * static_cast<std::size_t>(cx_) +
                                                  static_cast<std::size_t>(x)];
}
