// Pictures from image files for icons and cursors: a bitmap at a wanted size, and a cursor
// with a cross-hair.
//
// Files are Windows bitmaps (uncompressed, 1 to 32 bits) or PNG; paths are resolved as the
// platform resolves them (either separator, names matched without case when the exact one is
// missing). Each result is owned by the caller; null means the file was missing or unreadable.
#pragma once

#include <memory>

#include "platform/cad/render/rgbimage.h"
#include "platform/mfc/afx.h"
#include "platform/ui/cursor.h"

// A cursor picture: 32 x 32 with alpha (0 transparent, 255 opaque) and its hot spot.
struct CursorBitmap {
  nw::render::RgbImage image;
  int hotSpotX = 3;
  int hotSpotY = 3;
};

// The image at width x height (stretched with smooth filtering), or at its own size when the
// size matches or both are 0. Null for an empty path, a missing or unreadable file, or a size
// with one side 0.
std::unique_ptr<nw::render::RgbImage> LoadScaledBitmap(CString path, int width, int height);

// The image at 32 x 32 as a cursor: the colour of its bottom-left pixel is transparent, a white
// 7 x 7 cross centred at (3, 3) from the top-left is drawn over it, hot spot (3, 3). Null when
// the image cannot be loaded.
std::unique_ptr<CursorBitmap> CreateCursorFromBitmapFile(CString path);
// The same picture as a cursor handle the caller destroys (DestroyCursor); null for an empty
// path or a file that cannot be loaded.
HCURSOR CreateCursorFromBitmap(CString path);
