#include "platform/ui/paintdc.h"

#include <cstdlib>

void CDC::FillSolidRect(const RECT& rect, COLORREF color) {
  PaintOp op;
  op.kind = PaintOp::Kind::FillRect;
  op.rect = rect;
  op.color = color;
  record(op);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) { FillSolidRect(RECT{x, y, x + cx, y + cy}, color); }

COLORREF CDC::SetTextColor(COLORREF color) {
  const COLORREF old = textColor_;
  textColor_ = color;
  return old;
}

COLORREF CDC::SetBkColor(COLORREF color) {
  const COLORREF old = backColor_;
  backColor_ = color;
  return old;
}

int CDC::SetBkMode(int mode) {
  const int old = backMode_;
  backMode_ = mode;
  return old;
}

CPen* CDC::SelectObject(CPen* pen) {
  CPen* old = pen_;
  pen_ = pen != nullptr ? pen : &defaultPen_;
  return old;
}

CFont* CDC::SelectObject(CFont* font) {
  CFont* old = font_;
  font_ = font;
  return old;
}

POINT CDC::MoveTo(int x, int y) {
  const POINT old = position_;
  position_ = POINT{x, y};
  return old;
}

BOOL CDC::LineTo(int x, int y) {
  PaintOp op;
  op.kind = PaintOp::Kind::Line;
  op.from = position_;
  op.to = POINT{x, y};
  op.color = pen_->color;
  record(op);
  position_ = op.to;
  return TRUE;
}

int CDC::DrawText(const std::wstring& text, RECT* rect, UINT format) {
  PaintOp op;
  op.kind = PaintOp::Kind::Text;
  op.rect = rect != nullptr ? *rect : RECT{};
  op.color = textColor_;
  op.text = text;
  op.format = format;
  record(op);
  return GetTextExtent(text).cy;
}

void CDC::DrawFocusRect(const RECT* rect) {
  PaintOp op;
  op.kind = PaintOp::Kind::FocusRect;
  op.rect = *rect;
  record(op);
}

SIZE CDC::GetTextExtent(const std::wstring& text) const {
  const int height = font_ != nullptr ? std::abs(font_->height) : 13;
  return SIZE{static_cast<LONG>(text.size() * static_cast<std::size_t>(height) * 6 / 10), height};
}

COLORREF GetSysColor(int index) {
  switch (index) {
    case COLOR_WINDOW: return 0xFFFFFF;
    case COLOR_WINDOWTEXT: return 0x000000;
    case COLOR_HIGHLIGHT: return 0xD77800;
    case COLOR_HIGHLIGHTTEXT: return 0xFFFFFF;
    case COLOR_BTNFACE: return 0xF0F0F0;
    case COLOR_BTNSHADOW: return 0xA0A0A0;
    case COLOR_BTNTEXT: return 0x000000;
    case COLOR_BTNHIGHLIGHT: return 0xFFFFFF;
    case COLOR_3DDKSHADOW: return 0x696969;
    case COLOR_3DLIGHT: return 0xE3E3E3;
    default: return 0;
  }
}
