// CDC: a device context that records what is drawn instead of making pixels, so owner-drawn
// controls and custom painting are checked by what they drew (rectangles filled, lines, texts
// with their colours and places, focus rectangles, bitmaps).
//
// A pen (CPen) gives lines their colour; texts take the text colour set last. Text extents are
// those of a fixed-pitch font: each character is 60 % of the font's height wide (the height
// given by SelectObject(CFont*), 13 pixels without one). CDC::FromHandle turns the HDC of an
// owner-draw or custom-draw request made with recordingHandle() back into its CDC.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/bitmap.h"
#include "platform/ui/commctrl.h"

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_END_ELLIPSIS = 0x8000;
constexpr int PS_SOLID = 0;

class CPen {
 public:
  CPen() = default;
  CPen(int style, int width, COLORREF color) : color(color), width(width) {}
  BOOL CreatePen(int style, int penWidth, COLORREF penColor) {
    color = penColor;
    width = penWidth;
    return TRUE;
  }
  COLORREF color = 0;
  int width = 1;
};

struct LOGFONTW;
class CDC;

// Solid brushes: a handle names a colour in a process-wide table until DeleteObject.
struct HBRUSH__;
using HBRUSH = HBRUSH__*;
HBRUSH CreateSolidBrush(COLORREF color);
BOOL DeleteObject(HBRUSH brush);
namespace nw::ui {
// The colour of a live brush; false for null or a deleted one.
bool brushColor(HBRUSH brush, COLORREF& color);
// Brushes made by CreateSolidBrush since the process started.
int createdBrushCount();
}  // namespace nw::ui

// Stock objects (CDC::SelectStockObject).
constexpr int SYSTEM_FONT = 13;

class CFont {
 public:
  // A font of the LOGFONT's face and weight whose lfHeight is in tenths of a point (the pixel
  // height at 96 dots per inch); escapement and orientation in tenths of a degree.
  BOOL CreatePointFontIndirect(const LOGFONTW* font, CDC* dc = nullptr);
  BOOL DeleteObject() {
    created = false;
    return TRUE;
  }
  int pointSize = 0;      // tenths of a point, CreatePointFontIndirect
  int escapement = 0;     // tenths of a degree
  int orientation = 0;
  bool created = false;
  BOOL CreateFontW(int fontHeight, const wchar_t* face, int fontWeight = 400, bool fontUnderline = false) {
    height = fontHeight;
    faceName = face != nullptr ? face : L"";
    weight = fontWeight;
    underline = fontUnderline;
    return TRUE;
  }
  // A font of the LOGFONT's pixel height, weight, underline and face; GetLogFont gives them back,
  // so a copy of a control's font with one thing changed is made as on Windows.
  BOOL CreateFontIndirect(const LOGFONTW* font);
  int GetLogFont(LOGFONTW* font) const;
  int height = -13;
  int weight = 400;
  bool underline = false;
  std::wstring faceName;
};

struct PaintOp {
  enum class Kind { FillRect, Line, Text, FocusRect, Bitmap };
  Kind kind = Kind::FillRect;
  RECT rect;             // FillRect, Text (the text's box), FocusRect, Bitmap (where it is drawn)
  POINT from, to;        // Line
  COLORREF color = 0;    // fill, pen or text colour
  std::wstring text;     // Text
  UINT format = 0;       // Text: DT_ flags
  std::optional<CFont> font;  // Text: the font selected; none for the device's own
  HBITMAP bitmap = nullptr;   // Bitmap: the picture, not owned
  bool whiteClear = false;    // Bitmap: its white pixels left out
};

class CDC {
 public:
  virtual ~CDC() = default;
  static CDC* FromHandle(HDC hdc) { return reinterpret_cast<CDC*>(hdc); }
  HDC recordingHandle() { return reinterpret_cast<HDC>(this); }
  HDC GetSafeHdc() { return recordingHandle(); }

  void FillSolidRect(const RECT& rect, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  COLORREF SetTextColor(COLORREF color);
  COLORREF GetTextColor() const { return textColor_; }
  COLORREF SetBkColor(COLORREF color);
  COLORREF GetBkColor() const { return backColor_; }
  int SetBkMode(int mode);
  CPen* SelectObject(CPen* pen);
  CFont* SelectObject(CFont* font);
  // SYSTEM_FONT: the device's own font (no CFont) again.
  void SelectStockObject(int index);
  // Fill of a rectangle, and its one-pixel frame (four lines), in a brush's colour; FALSE for
  // a dead brush.
  BOOL FillRect(const RECT* rect, HBRUSH brush);
  BOOL FrameRect(const RECT* rect, HBRUSH brush);
  int GetBkMode() const { return backMode_; }
  const CFont* selectedFont() const { return font_; }
  POINT MoveTo(int x, int y);
  BOOL LineTo(int x, int y);
  // With DT_WORDBREAK the text breaks at blanks to fit the rectangle's width; DT_CALCRECT draws
  // nothing and sets the rectangle's bottom (and right) to what the text needs. The height of
  // the text is returned.
  int DrawText(const std::wstring& text, RECT* rect, UINT format);
  void DrawFocusRect(const RECT* rect);
  // The bitmap at its own size in the rectangle (a smaller rectangle shrinks it), its white
  // pixels left transparent when asked, as TransparentBlt with white from a memory DC draws it.
  void DrawBitmap(HBITMAP bitmap, const RECT& rect, bool whiteClear);
  SIZE GetTextExtent(const std::wstring& text) const;

  const std::vector<PaintOp>& ops() const { return ops_; }
  void clearOps() { ops_.clear(); }

 protected:
  void record(PaintOp op) { ops_.push_back(std::move(op)); }

 private:
  std::vector<PaintOp> ops_;
  COLORREF textColor_ = 0;
  COLORREF backColor_ = 0xFFFFFF;
  int backMode_ = OPAQUE;
  CPen defaultPen_;
  CPen* pen_ = &defaultPen_;
  CFont* font_ = nullptr;
  POINT position_;
};

// Owner-draw request of a button, list or combo item (WM_DRAWITEM).
constexpr UINT ODT_LISTBOX = 2;
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODT_COMBOBOX = 3;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_CHECKED = 0x0008;
constexpr UINT ODS_FOCUS = 0x0010;
constexpr UINT ODS_DEFAULT = 0x0020;
constexpr UINT ODS_COMBOBOXEDIT = 0x1000;

struct DRAWITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemAction = 0;
  UINT itemState = 0;
  HWND hwndItem = nullptr;
  HDC hDC = nullptr;
  RECT rcItem;
  ULONG_PTR itemData = 0;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

struct MEASUREITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemWidth = 0;
  UINT itemHeight = 0;
  ULONG_PTR itemData = 0;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;

// System colours (GetSysColor indexes) with the classic Windows values.
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
COLORREF GetSysColor(int index);

// The extent of the first `length` characters in the device's font (CDC::GetTextExtent).
BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int length, SIZE* size);
inline BOOL GetTextExtentPoint32(HDC hdc, LPCWSTR text, int length, SIZE* size) {
  return GetTextExtentPoint32W(hdc, text, length, size);
}
