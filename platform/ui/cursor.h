// Cursors: pictures with a hot spot behind HCURSOR handles, and the one cursor shown.
//
// A handle names a cursor in a process-wide table until DestroyCursor; handles are never
// reused. The cursor shown is what the last SetCursor chose (null: the host's own cross-hair);
// windows here are models, so it is a value tests read back with GetCursor and cursorPicture,
// never drawn. Destroying the cursor shown puts the host's own back. Main thread only for
// SetCursor and GetCursor; the table is thread-safe.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win/wintypes.h"

struct HICON__;
using HICON = HICON__*;
using HCURSOR = HICON;

namespace nw::ui {

// A cursor picture: width x height colours 0xAARRGGBB (alpha 0 transparent), top row first.
struct CursorPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  int hotSpotX = 0;
  int hotSpotY = 0;
};

// A new cursor of the picture; null when the sizes do not match the pixels or a side is not
// positive.
HCURSOR createCursor(CursorPicture picture);
// The picture of a live cursor; false for null or a destroyed handle.
bool cursorPicture(HCURSOR cursor, CursorPicture& picture);

}  // namespace nw::ui

// Shows the cursor (null: the host's own); the one shown before.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// FALSE for null or a handle that is not live.
BOOL DestroyCursor(HCURSOR cursor);
