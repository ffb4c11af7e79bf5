#include "platform/ui/static.h"

BOOL CStatic::Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_STATICW, text, style, rect, parent, id);
}

void CStatic::userClick(const nw::ui::ItemPath& items, nw::ui::Modifiers, bool doubleClick) {
  if (!items.empty()) refuse("has no items");
  if ((GetStyle() & SS_NOTIFY) == 0) refuse("does not notify clicks (no SS_NOTIFY)");
  notifyParent(doubleClick ? STN_DBLCLK : STN_CLICKED);
}
