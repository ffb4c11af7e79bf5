#include "platform/ui/static.h"

#include "platform/ui/bitmap.h"

BOOL CStatic::Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_STATICW, text, style, rect, parent, id);
}

void CStatic::userClick(const nw::ui::ItemPath& items, nw::ui::Modifiers, bool doubleClick) {
  if (!items.empty()) refuse("has no items");
  if ((GetStyle() & SS_NOTIFY) == 0) refuse("does not notify clicks (no SS_NOTIFY)");
  notifyParent(doubleClick ? STN_DBLCLK : STN_CLICKED);
}

LRESULT CStatic::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == STM_SETIMAGE) {
    const LPARAM previous = image_;
    image_ = lParam;
    return previous;
  }
  if (message == STM_GETIMAGE) return image_;
  return CWnd::DefWindowProc(message, wParam, lParam);
}

void CStatic::takeStateFrom(CWnd& from) {
  if (const auto* other = dynamic_cast<CStatic*>(&from)) image_ = other->image_;
}
