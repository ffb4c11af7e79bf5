// CStatic: a label. Its text is its caption; SS_NOTIFY statics tell the parent of clicks
// (STN_CLICKED, STN_DBLCLK). A picture static keeps the image handed to it with STM_SETIMAGE
// (which answers the one it replaces, as Windows does) and answers it to STM_GETIMAGE; the
// static never frees it.
#pragma once

#include "platform/ui/wnd.h"

class CStatic : public CWnd {
 public:
  BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
  using CWnd::Create;

  void userClick(const nw::ui::ItemPath& items, nw::ui::Modifiers modifiers, bool doubleClick) override;
  bool takesFocus() const override { return false; }
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void takeStateFrom(CWnd& from) override;

 private:
  LPARAM image_ = 0;
};
