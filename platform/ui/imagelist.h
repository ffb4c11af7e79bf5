// CImageList: a list of same-sized pictures that list and tree controls show beside their items,
// addressed by index from 0.
//
// Add cuts a bitmap into as many images of the list's width as fit side by side (a strip of
// buttons gives one image per button); with ILC_MASK each pixel of the mask colour becomes
// transparent. A blank image (SetImageCount, or the part of an image the bitmap does not
// reach) is transparent throughout. Windows here are models that never paint, so the pictures
// are read back through pixelAt. Main thread only.
#pragma once

#include <optional>
#include <vector>

#include "platform/ui/gdibitmap.h"

struct IMAGELIST__;
using HIMAGELIST = IMAGELIST__*;

// The kinds of image list a list or tree control shows.
constexpr int LVSIL_NORMAL = 0;
constexpr int LVSIL_SMALL = 1;
constexpr int LVSIL_STATE = 2;
constexpr int TVSIL_NORMAL = 0;
constexpr int TVSIL_STATE = 2;

constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR = 0x0000;
constexpr UINT ILC_COLOR4 = 0x0004;
constexpr UINT ILC_COLOR8 = 0x0008;
constexpr UINT ILC_COLOR16 = 0x0010;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;

namespace nw::ui {
// A picture of a list row or tree item as a snapshot draws it: width by height pixels, top row
// first, nullopt where it is transparent. Empty when there is none.
struct ItemPicture {
  int width = 0;
  int height = 0;
  std::vector<std::optional<COLORREF>> pixels;
  bool empty() const { return width <= 0 || height <= 0; }
};
}  // namespace nw::ui

struct IMAGEINFO {
  HBITMAP hbmImage = nullptr;
  HBITMAP hbmMask = nullptr;
  int Unused1 = 0;
  int Unused2 = 0;
  RECT rcImage;  // the image's place in the list's picture: images stand side by side
};

class CImageList {
 public:
  CImageList() = default;
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  // FALSE when the list exists already, a size is not positive or a count is negative.
  BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
  // The index of the first image added; -1 when the list does not exist, the bitmap is null,
  // narrower than one image or its pixels cannot be read.
  int Add(CBitmap* bitmap, COLORREF mask);
  // Grows the list with blank images or drops images from its end.
  BOOL SetImageCount(UINT count);
  // Removes one image (the later ones move up), or all with -1.
  BOOL Remove(int image);
  BOOL DeleteImageList();
  int GetImageCount() const { return static_cast<int>(images_.size()); }
  BOOL GetImageInfo(int image, IMAGEINFO* info) const;
  HIMAGELIST GetSafeHandle() const;

  int imageWidth() const { return cx_; }
  int imageHeight() const { return cy_; }
  // One image's picture; empty for an image that is not there.
  nw::ui::ItemPicture picture(int image) const;

  // The colour at (x, y) of an image, x and y from its top left; nullopt where it is
  // transparent or outside the image or list.
  std::optional<COLORREF> pixelAt(int image, int x, int y) const;

 private:
  using Picture = std::vector<std::optional<COLORREF>>;  // cx by cy, top row first

  bool created_ = false;
  int cx_ = 0;
  int cy_ = 0;
  UINT flags_ = 0;
  std::vector<Picture> images_;
};
