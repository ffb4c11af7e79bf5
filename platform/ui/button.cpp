#include "platform/ui/button.h"

#include <algorithm>
#include <utility>

#include "platform/ui/steps.h"

BOOL CButton::Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_BUTTONW, caption, style, rect, parent, id);
}

void CButton::SetButtonStyle(UINT style, BOOL) { ModifyStyle(0xFFFF, style & 0xFFFF); }

bool CButton::isCheckBox() const {
  const DWORD k = kind();
  return k == BS_CHECKBOX || k == BS_AUTOCHECKBOX || k == BS_3STATE || k == BS_AUTO3STATE;
}

bool CButton::isRadio() const { return kind() == BS_RADIOBUTTON || kind() == BS_AUTORADIOBUTTON; }

LRESULT CButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case BM_GETCHECK: return state_.check;
    case BM_SETCHECK: state_.check = static_cast<int>(wParam); return 0;
    case BM_CLICK: click(); return 0;
    case BM_GETIMAGE: return wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(state_.picture) : 0;
    case BM_SETIMAGE:
      if (wParam != IMAGE_BITMAP) return 0;
      return reinterpret_cast<LRESULT>(std::exchange(state_.picture, reinterpret_cast<HBITMAP>(lParam)));
    default: return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

void CButton::click() {
  switch (kind()) {
    case BS_AUTOCHECKBOX:
      state_.check = state_.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
      break;
    case BS_AUTO3STATE:
      state_.check = (state_.check + 1) % 3;
      break;
    case BS_AUTORADIOBUTTON: {
      CWnd* parent = GetParent();
      if (parent != nullptr) {
        const std::vector<CWnd*>& siblings = parent->children();
        auto self = std::find(siblings.begin(), siblings.end(), this);
        auto first = self;
        while (first != siblings.begin() && ((*first)->GetStyle() & WS_GROUP) == 0) --first;
        for (auto it = first; it != siblings.end(); ++it) {
          if (it != first && ((*it)->GetStyle() & WS_GROUP) != 0) break;
          auto* radio = dynamic_cast<CButton*>(*it);
          if (radio != nullptr && radio != this && radio->kind() == BS_AUTORADIOBUTTON) radio->state_.check = BST_UNCHECKED;
        }
      }
      state_.check = BST_CHECKED;
      break;
    }
    default:
      break;
  }
  notifyParent(BN_CLICKED);
}

std::wstring CButton::renderValue() {
  std::wstring mark;
  if (isCheckBox()) mark = state_.check == BST_CHECKED ? L"[x] " : state_.check == BST_INDETERMINATE ? L"[-] " : L"[ ] ";
  if (isRadio()) mark = state_.check == BST_CHECKED ? L"(o) " : L"( ) ";
  if (kind() == BS_GROUPBOX) mark = L"group ";
  return mark + nw::ui::quoteText(windowText());
}

void CButton::userCheck(bool checked, const nw::ui::ItemPath& items) {
  if (!items.empty()) refuse("has no items");
  if (!isCheckBox() && !isRadio()) refuse("is not a check box or radio button");
  if (isRadio() && !checked) refuse("is a radio button: check another one of its group");
  if ((state_.check == BST_CHECKED) == checked) return;
  click();
}

void CButton::userClick(const nw::ui::ItemPath& items, nw::ui::Modifiers, bool doubleClick) {
  if (!items.empty()) refuse("has no items");
  if (kind() == BS_GROUPBOX) refuse("is a group box");
  click();
  if (doubleClick && ::IsWindow(m_hWnd)) notifyParent(BN_DOUBLECLICKED);
}

void CButton::onFocusChange(bool gained) {
  if ((GetStyle() & BS_NOTIFY) != 0) notifyParent(gained ? BN_SETFOCUS : BN_KILLFOCUS);
}
