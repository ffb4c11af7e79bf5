#include "platform/cad/edwinmsg.h"

#include <algorithm>
#include <vector>

#include "platform/cad/acedads.h"
#include "platform/ui/winuser.h"
#include "platform/ui/wnd.h"

namespace {

std::vector<AcedFilterWinMsgFn>& filters() {
  static std::vector<AcedFilterWinMsgFn> registered;
  return registered;
}

bool runFilters(MSG* msg) {
  // A filter may register or remove filters while it runs: walk a copy.
  const std::vector<AcedFilterWinMsgFn> current = filters();
  return std::any_of(current.begin(), current.end(), [msg](AcedFilterWinMsgFn filter) { return filter(msg); });
}

}  // namespace

bool acedRegisterFilterWinMsg(const AcedFilterWinMsgFn filter) {
  if (filter == nullptr || std::find(filters().begin(), filters().end(), filter) != filters().end()) return false;
  filters().push_back(filter);
  nw::ui::setMessageFilter(runFilters);
  return true;
}

bool acedRemoveFilterWinMsg(const AcedFilterWinMsgFn filter) {
  const auto found = std::find(filters().begin(), filters().end(), filter);
  if (found == filters().end()) return false;
  filters().erase(found);
  if (filters().empty()) nw::ui::setMessageFilter(nullptr);
  return true;
}

CWnd* acedGetAcadDwgView() {
  // Never destroyed, as the main window it belongs to.
  static CWnd* const view = [] {
    auto* window = new CWnd();
    window->Create(L"AfxFrameOrView", L"Drawing", WS_CHILD | WS_VISIBLE, RECT{0, 0, 1024, 700},
                   CWnd::FromHandle(adsw_acadMainWnd()), 0);
    return window;
  }();
  return view;
}
