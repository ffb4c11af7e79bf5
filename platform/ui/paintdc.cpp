#include "platform/ui/paintdc.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <cstdint>

#include "platform/ui/wingdi.h"

namespace {

struct BrushTable {
  std::mutex mutex;
  std::map<std::uintptr_t, COLORREF> colors;
  std::uintptr_t next = 1;
  int created = 0;
};

BrushTable& Brushes() {
  static BrushTable table;
  return table;
}

// Lines of the text broken at blanks so that each fits `width` pixels (a word longer than the
// width stands alone); CR LF and LF also break.
std::vector<std::wstring> WrapLines(const std::wstring& text, int width, int charWidth) {
  std::vector<std::wstring> lines;
  std::wstring line;
  std::wstring word;
  const auto fits = [&](const std::wstring& candidate) {
    return static_cast<int>(candidate.size()) * charWidth <= width;
  };
  const auto endWord = [&] {
    if (word.empty()) return;
    const std::wstring joined = line.empty() ? word : line + L" " + word;
    if (line.empty() || fits(joined)) {
      line = joined;
    } else {
      lines.push_back(line);
      line = word;
    }
    word.clear();
  };
  for (const wchar_t c : text) {
    if (c == L'\r') continue;
    if (c == L'\n') {
      endWord();
      lines.push_back(line);
      line.clear();
    } else if (c == L' ') {
      endWord();
    } else {
      word.push_back(c);
    }
  }
  endWord();
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

HBRUSH CreateSolidBrush(COLORREF color) {
  BrushTable& table = Brushes();
  std::lock_guard lock(table.mutex);
  const std::uintptr_t handle = table.next++;
  table.colors[handle] = color;
  ++table.created;
  return reinterpret_cast<HBRUSH>(handle);
}

BOOL DeleteObject(HBRUSH brush) {
  BrushTable& table = Brushes();
  std::lock_guard lock(table.mutex);
  return table.colors.erase(reinterpret_cast<std::uintptr_t>(brush)) > 0 ? TRUE : FALSE;
}

namespace nw::ui {

bool brushColor(HBRUSH brush, COLORREF& color) {
  BrushTable& table = Brushes();
  std::lock_guard lock(table.mutex);
  const auto found = table.colors.find(reinterpret_cast<std::uintptr_t>(brush));
  if (found == table.colors.end()) return false;
  color = found->second;
  return true;
}

int createdBrushCount() {
  BrushTable& table = Brushes();
  std::lock_guard lock(table.mutex);
  return table.created;
}

}  // namespace nw::ui

BOOL CFont::CreatePointFontIndirect(const LOGFONTW* font, CDC*) {
  if (font == nullptr) return FALSE;
  pointSize = font->lfHeight;
  height = -static_cast<int>(font->lfHeight * 96 / 720);
  weight = font->lfWeight;
  faceName = font->lfFaceName;
  escapement = font->lfEscapement;
  orientation = font->lfOrientation;
  created = true;
  return TRUE;
}

BOOL CFont::CreateFontIndirect(const LOGFONTW* font) {
  if (font == nullptr) return FALSE;
  height = font->lfHeight;
  weight = font->lfWeight == 0 ? FW_NORMAL : font->lfWeight;
  underline = font->lfUnderline != 0;
  faceName = font->lfFaceName;
  escapement = font->lfEscapement;
  orientation = font->lfOrientation;
  created = true;
  return TRUE;
}

int CFont::GetLogFont(LOGFONTW* font) const {
  if (font == nullptr) return 0;
  *font = LOGFONTW{};
  font->lfHeight = height;
  font->lfWeight = weight;
  font->lfUnderline = underline ? 1 : 0;
  font->lfEscapement = escapement;
  font->lfOrientation = orientation;
  faceName.copy(font->lfFaceName, LF_FACESIZE - 1);
  return static_cast<int>(sizeof(LOGFONTW));
}

void CDC::SelectStockObject(int index) {
  if (index == SYSTEM_FONT) font_ = nullptr;
}

BOOL CDC::FillRect(const RECT* rect, HBRUSH brush) {
  COLORREF color = 0;
  if (rect == nullptr || !nw::ui::brushColor(brush, color)) return FALSE;
  PaintOp op;
  op.kind = PaintOp::Kind::FillRect;
  op.rect = *rect;
  op.color = color;
  record(op);
  return TRUE;
}

BOOL CDC::FrameRect(const RECT* rect, HBRUSH brush) {
  COLORREF color = 0;
  if (rect == nullptr || !nw::ui::brushColor(brush, color)) return FALSE;
  const POINT corners[] = {{rect->left, rect->top},
                           {rect->right - 1, rect->top},
                           {rect->right - 1, rect->bottom - 1},
                           {rect->left, rect->bottom - 1}};
  for (int side = 0; side < 4; ++side) {
    PaintOp op;
    op.kind = PaintOp::Kind::Line;
    op.from = corners[side];
    op.to = corners[(side + 1) % 4];
    op.color = color;
    record(op);
  }
  return TRUE;
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int length, SIZE* size) {
  CDC* dc = CDC::FromHandle(hdc);
  if (dc == nullptr || size == nullptr || length < 0 || (text == nullptr && length > 0)) return FALSE;
  *size = dc->GetTextExtent(std::wstring(text, static_cast<std::size_t>(length)));
  return TRUE;
}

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
  if ((format & (DT_WORDBREAK | DT_CALCRECT)) != 0 && rect != nullptr) {
    const int lineHeight = GetTextExtent(L"x").cy;
    const int charWidth = std::max<int>(1, GetTextExtent(L"x").cx);
    const std::vector<std::wstring> lines = (format & DT_WORDBREAK) != 0
                                                ? WrapLines(text, rect->right - rect->left, charWidth)
                                                : std::vector<std::wstring>{text};
    const int textHeight = lineHeight * static_cast<int>(lines.size());
    if ((format & DT_CALCRECT) != 0) {
      std::size_t widest = 0;
      for (const std::wstring& line : lines) widest = std::max(widest, line.size());
      rect->right = rect->left + static_cast<int>(widest) * charWidth;
      rect->bottom = rect->top + textHeight;
      return textHeight;
    }
    PaintOp op;
    op.kind = PaintOp::Kind::Text;
    op.rect = *rect;
    op.color = textColor_;
    op.text = text;
    op.format = format;
    if (font_ != nullptr) op.font = *font_;
    record(op);
    return textHeight;
  }
  PaintOp op;
  op.kind = PaintOp::Kind::Text;
  op.rect = rect != nullptr ? *rect : RECT{};
  op.color = textColor_;
  op.text = text;
  op.format = format;
  if (font_ != nullptr) op.font = *font_;
  record(op);
  return GetTextExtent(text).cy;
}

void CDC::DrawFocusRect(const RECT* rect) {
  PaintOp op;
  op.kind = PaintOp::Kind::FocusRect;
  op.rect = *rect;
  record(op);
}

void CDC::DrawBitmap(HBITMAP bitmap, const RECT& rect, bool whiteClear) {
  PaintOp op;
  op.kind = PaintOp::Kind::Bitmap;
  op.rect = rect;
  op.bitmap = bitmap;
  op.whiteClear = whiteClear;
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
