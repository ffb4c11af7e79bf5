// Window geometry types: points, sizes and rectangles in pixels or dialog units.
//
// Plain aggregates as the Windows calls pass them; windows here are models, so geometry is
// kept and reported but never drawn.
#pragma once

#include "platform/win/wintypes.h"

struct POINT {
  LONG x = 0;
  LONG y = 0;
};
using LPPOINT = POINT*;

// The class library's point: a POINT that also takes a packed position (GetMessagePos: x in
// the low word, y in the high word, both signed).
struct CPoint : POINT {
  CPoint() = default;
  CPoint(LONG x, LONG y) : POINT{x, y} {}
  CPoint(POINT point) : POINT(point) {}
  explicit CPoint(DWORD packed)
      : POINT{static_cast<SHORT>(packed & 0xFFFF), static_cast<SHORT>((packed >> 16) & 0xFFFF)} {}
};

struct SIZE {
  LONG cx = 0;
  LONG cy = 0;
};

// The class library's size: a SIZE made from its two sides.
struct CSize : SIZE {
  CSize() = default;
  CSize(LONG width, LONG height) : SIZE{width, height} {}
};

struct RECT {
  LONG left = 0;
  LONG top = 0;
  LONG right = 0;
  LONG bottom = 0;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;
