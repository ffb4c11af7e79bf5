// Bitmaps loaded from BMP files (LoadImageW with LR_LOADFROMFILE) and kept behind GDI handles.
//
// A handle names a bitmap in a process-wide table until DeleteObject; its header (width, height,
// bits per pixel) is kept, and the colours of uncompressed 24- and 32-bit files, which image
// lists take their pictures from (bitmapPixels); windows here are models and never paint.
// LoadImageW gives null for a file that does not exist or is not a BMP (no "BM" mark, no
// BITMAPINFOHEADER-style header, zero size). Thread-safe.
#pragma once

#include <vector>

#include "platform/ui/winuser.h"

struct HBITMAP__;
using HBITMAP = HBITMAP__*;

constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT LR_LOADFROMFILE = 0x0010;
constexpr UINT LR_CREATEDIBSECTION = 0x2000;
constexpr UINT STM_SETIMAGE = 0x0172;
constexpr UINT STM_GETIMAGE = 0x0173;
constexpr DWORD SS_CENTERIMAGE = 0x0200;

struct BITMAP {
  LONG bmType = 0;
  LONG bmWidth = 0;
  LONG bmHeight = 0;
  LONG bmWidthBytes = 0;
  WORD bmPlanes = 1;
  WORD bmBitsPixel = 0;
  void* bmBits = nullptr;
};

// REQUIRES: type IMAGE_BITMAP with LR_LOADFROMFILE; cx and cy 0 (natural size).
HBITMAP LoadImageW(HINSTANCE instance, LPCWSTR fileName, UINT type, int cx, int cy, UINT flags);
// Fills a BITMAP; the bytes written, 0 for an unknown handle.
int GetObjectW(HBITMAP bitmap, int size, void* out);
BOOL DeleteObject(HBITMAP bitmap);

namespace nw::ui {
// The bitmap's colours, `bmWidth` per row, top row first. False, leaving `pixels` as it was, for
// an unknown handle or a file whose pixels are not decoded (not 24- or 32-bit, compressed, short).
bool bitmapPixels(HBITMAP bitmap, std::vector<COLORREF>& pixels);
}  // namespace nw::ui
