#include "autocad/reports/headerctrlex.h"

#include <algorithm>
#include <utility>

#include "autocad/reports/solidbrushcache.h"
#include "platform/ui/wingdi.h"

namespace {

constexpr int kTextLength = 1000;
constexpr int kVerticalEscapement = 900;  // tenths of a degree
constexpr int kMeasureHeight = 192;

COLORREF ColourAt(const std::vector<COLORREF>& colours, int position, COLORREF fallback) {
  return position >= 0 && position < static_cast<int>(colours.size()) ? colours[static_cast<std::size_t>(position)]
                                                                       : fallback;
}

}  // namespace

void CHeaderCtrlEx::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  if (drawItem == nullptr) return;
  wchar_t text[kTextLength + 1] = {};
  HDITEM item;
  item.mask = HDI_TEXT | HDI_ORDER;
  item.pszText = text;
  item.cchTextMax = kTextLength;
  if (!GetItem(static_cast<int>(drawItem->itemID), &item)) return;
  const int position = item.iOrder;
  const bool vertical = firstVerticalColumn > 0 && position >= firstVerticalColumn;

  LOGFONT logFont;
  logFont.lfWeight = fontWeight;
  const std::size_t faceLength = std::min(faceName.size(), static_cast<std::size_t>(LF_FACESIZE - 1));
  std::copy_n(faceName.begin(), faceLength, logFont.lfFaceName);
  logFont.lfHeight = vertical ? verticalFontSize : horizontalFontSize;
  logFont.lfEscapement = logFont.lfOrientation = vertical ? kVerticalEscapement : 0;
  CFont font;
  font.CreatePointFontIndirect(&logFont);
  CDC* dc = CDC::FromHandle(drawItem->hDC);
  if (dc == nullptr) return;
  CFont* previous = dc->SelectObject(&font);

  const std::wstring label(text);
  SIZE extent{};
  if (!GetTextExtentPoint32(drawItem->hDC, label.c_str(), static_cast<int>(label.size()), &extent)) {
    dc->SelectObject(previous);
    font.DeleteObject();
    return;
  }
  RECT rect = drawItem->rcItem;
  rect.right -= 1;
  dc->FillRect(&rect, GetCachedSolidBrush(ColourAt(backColours, position, kDefaultBackColour)));
  dc->FrameRect(&rect, GetCachedSolidBrush(0));
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(ColourAt(textColours, position, kDefaultTextColour));
  try {
    if (!vertical) {
      RECT measured{0, 0, (rect.right - rect.left) - 5, kMeasureHeight};
      dc->DrawText(label, &measured, DT_CALCRECT | DT_WORDBREAK);
      rect.top += ((rect.bottom - rect.top) - (measured.bottom - measured.top)) / 2;
      dc->DrawText(label, &rect, DT_CENTER | DT_BOTTOM | DT_WORDBREAK);
    } else {
      // Upwards from the item's bottom edge.
      const int oldTop = rect.top;
      rect.top = rect.bottom;
      rect.bottom = oldTop - 10;
      rect.left += 30;
      dc->DrawText(label, &rect, DT_WORDBREAK);
    }
  } catch (const std::exception&) {
    // A text that cannot be drawn leaves its cell painted.
  }
  dc->SelectObject(previous);
  dc->SelectStockObject(SYSTEM_FONT);
  if (notifyWindow != nullptr) ::PostMessage(notifyWindow, kItemDrawnMessage, 0, 0);
  font.DeleteObject();
}
