// The class library's tooltip: tool hit tests, text requests and the tip's lines.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/afxwin.h"
#include "platform/ui/tooltip.h"

namespace {

// Two tools side by side (x < 50: id 7, x < 100: id 8), nothing further right.
class CToolWindow : public CWnd {
 public:
  int requests = 0;
  bool multiLine = false;
  std::wstring text = L"first\r\nsecond";

  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* info) const override {
    if (point.x >= 100) return -1;
    info->hwnd = m_hWnd;
    info->uId = point.x < 50 ? 7 : 8;
    info->lpszText = LPSTR_TEXTCALLBACK;
    return static_cast<INT_PTR>(info->uId);
  }
  afx_msg void OnNeedText(UINT, NMHDR* header, LRESULT*) {
    ++requests;
    if (multiLine) ::SendMessage(header->hwndFrom, TTM_SETMAXTIPWIDTH, 0, 300);
    reinterpret_cast<NMTTDISPINFOW*>(header)->lpszText = text.data();
  }

 protected:
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CToolWindow, CWnd)
  ON_NOTIFY_RANGE(TTN_NEEDTEXTW, 7, 8, &CToolWindow::OnNeedText)
END_MESSAGE_MAP()

TEST(ToolTip, ANewToolAsksForItsTextAndTheSameToolKeepsIt) {
  CToolWindow window;
  window.Create(L"Window", L"", WS_POPUP, RECT{10, 10, 210, 110}, nullptr, 0);
  EXPECT_FALSE(nw::ui::hoverAt(window, POINT{5, 5}).visible) << "tooltips not enabled";
  window.EnableToolTips(TRUE);
  nw::ui::threadToolTip().SetMaxTipWidth(-1);

  nw::ui::ShownToolTip tip = nw::ui::hoverAt(window, POINT{5, 5});
  EXPECT_TRUE(tip.visible);
  EXPECT_EQ(tip.id, 7u);
  EXPECT_EQ(tip.lines, std::vector<std::wstring>{L"first\r\nsecond"}) << "one line without a maximum width";
  nw::ui::hoverAt(window, POINT{40, 60});
  EXPECT_EQ(window.requests, 1) << "the same tool keeps its tip";

  window.multiLine = true;
  tip = nw::ui::hoverAt(window, POINT{60, 5});
  EXPECT_EQ(window.requests, 2);
  EXPECT_EQ(tip.id, 8u);
  EXPECT_EQ(tip.lines, (std::vector<std::wstring>{L"first", L"second"}));
  EXPECT_EQ(nw::ui::threadToolTip().GetMaxTipWidth(), 300);

  EXPECT_FALSE(nw::ui::hoverAt(window, POINT{150, 5}).visible) << "no tool";
  window.text.clear();
  EXPECT_FALSE(nw::ui::hoverAt(window, POINT{5, 5}).visible) << "an empty text shows nothing";
  window.text = L"back";
  nw::ui::threadToolTip().Activate(FALSE);
  EXPECT_FALSE(nw::ui::hoverAt(window, POINT{5, 5}).visible) << "inactive";
  nw::ui::threadToolTip().Activate(TRUE);
  EXPECT_EQ(nw::ui::hoverAt(window, POINT{5, 5}).text, L"back");
  EXPECT_EQ(nw::ui::shownToolTip().window, window.GetSafeHwnd());
  POINT cursor;
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, 15);
  EXPECT_EQ(cursor.y, 15);
  nw::ui::threadToolTip().SetMaxTipWidth(-1);
  window.DestroyWindow();
}

}  // namespace
