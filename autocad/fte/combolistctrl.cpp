#include "autocad/fte/combolistctrl.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/win/codepage.h"

namespace {

// Window styles of the in-place controls (Windows values the platform header does not name).
constexpr DWORD kOemConvert = 0x0080;
constexpr DWORD kDisableNoScroll = 0x0800;
constexpr DWORD kComboStyle =
    WS_CHILD | WS_VISIBLE | WS_BORDER | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL | kOemConvert | kDisableNoScroll;
constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL;
// The drop-down part of the combo below the cell.
constexpr int kDropDownHeight = 200;

std::unique_ptr<CInPlaceCombo>& SharedCombo() {
  static std::unique_ptr<CInPlaceCombo> combo;
  return combo;
}

std::unique_ptr<CInPlaceEdit>& SharedEdit() {
  static std::unique_ptr<CInPlaceEdit> edit;
  return edit;
}

// Tells the list that the edit of its cell ended with `text` (LVN_ENDLABELEDIT, reflected to
// the list), then closes the control once the notification has run.
void EndInPlaceEdit(CWnd& control, int row, int column, const CString& text) {
  CWnd* list = control.GetParent();
  if (list == nullptr) return;
  NMLVDISPINFO info;
  info.item.mask = LVIF_TEXT;
  info.item.iItem = row;
  info.item.iSubItem = column;
  std::wstring buffer(text.GetString());
  info.item.pszText = buffer.data();
  info.item.cchTextMax = static_cast<int>(buffer.size()) + 1;
  const HWND self = control.GetSafeHwnd();
  list->notifyParent(info.hdr, LVN_ENDLABELEDIT);
  if (::IsWindow(self)) ::PostMessage(self, WM_CLOSE, 0, 0);
}

bool HandsBackFocus(UINT key) { return key == VK_RETURN || key == VK_ESCAPE; }

// What the two in-place controls do alike. Enter and Escape hand the focus back to the list
// (Escape cancelling); false for other keys.
template <class Control>
bool HandBackFocusOnKey(Control& control, UINT key) {
  if (!HandsBackFocus(key)) return false;
  if (key == VK_ESCAPE) control.cancelled = true;
  if (CWnd* list = control.GetParent()) list->SetFocus();
  return true;
}

// Losing the focus ends the edit, once, with the control's text or, when cancelled, the text
// it started with.
template <class Control>
void EndEditOnFocusLoss(Control& control, bool gained) {
  // A dialog the owner opens for the ended edit moves the focus again before it has left here.
  if (gained || control.ended) return;
  control.ended = true;
  CString text = control.initialText;
  if (!control.cancelled) {
    std::wstring current;
    control.GetWindowText(current);
    text = current.c_str();
  }
  EndInPlaceEdit(control, control.row, control.column, text);
}

}  // namespace

// In-place combo -------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CInPlaceCombo, CComboBox)
  ON_WM_KEYDOWN()
  ON_CONTROL_REFLECT(CBN_CLOSEUP, &CInPlaceCombo::OnCloseUp)
END_MESSAGE_MAP()

void CInPlaceCombo::userKey(UINT virtualKey, nw::ui::Modifiers modifiers) {
  if (HandsBackFocus(virtualKey)) {
    SendMessage(WM_KEYDOWN, virtualKey, 1);
    return;
  }
  CComboBox::userKey(virtualKey, modifiers);
}

void CInPlaceCombo::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
  if (!HandBackFocusOnKey(*this, ch)) CComboBox::OnKeyDown(ch, repeat, flags);
}

void CInPlaceCombo::OnCloseUp() {
  if (CWnd* list = GetParent()) list->SetFocus();
}

void CInPlaceCombo::onFocusChange(bool gained) {
  CComboBox::onFocusChange(gained);
  EndEditOnFocusLoss(*this, gained);
}

// In-place edit --------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CInPlaceEdit, CEdit)
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

void CInPlaceEdit::userKey(UINT virtualKey, nw::ui::Modifiers modifiers) {
  if (HandsBackFocus(virtualKey)) {
    SendMessage(WM_KEYDOWN, virtualKey, 1);
    return;
  }
  CEdit::userKey(virtualKey, modifiers);
}

void CInPlaceEdit::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
  if (!HandBackFocusOnKey(*this, ch)) CEdit::OnKeyDown(ch, repeat, flags);
}

void CInPlaceEdit::onFocusChange(bool gained) {
  CEdit::onFocusChange(gained);
  EndEditOnFocusLoss(*this, gained);
}

// The list --------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CComboListCtrl, CColoredListCtrl)
  ON_MESSAGE(WM_LBUTTONDOWN, &CComboListCtrl::OnLButtonDown)
  ON_MESSAGE(WM_HSCROLL, &CComboListCtrl::OnScroll)
  ON_MESSAGE(WM_VSCROLL, &CComboListCtrl::OnScroll)
  ON_NOTIFY_REFLECT(LVN_BEGINLABELEDIT, &CComboListCtrl::OnBeginLabelEdit)
  ON_NOTIFY_REFLECT(LVN_ENDLABELEDIT, &CComboListCtrl::OnEndLabelEdit)
END_MESSAGE_MAP()

// Not at WM_DESTROY: the shared controls may be children of this list, whose windows its
// destruction walks.
CComboListCtrl::~CComboListCtrl() {
  SharedCombo().reset();
  SharedEdit().reset();
}

namespace {

void SetMember(std::vector<int>& set, int column, bool on) {
  const auto found = std::find(set.begin(), set.end(), column);
  if (on && found == set.end()) set.push_back(column);
  if (!on && found != set.end()) set.erase(found);
}

}  // namespace

void CComboListCtrl::SetComboColumn(int column, bool on) { SetMember(comboColumns_, column, on); }

void CComboListCtrl::SetReadOnlyColumn(int column, bool on) { SetMember(readOnlyColumns_, column, on); }

bool CComboListCtrl::IsComboColumn(int column) const {
  return std::find(comboColumns_.begin(), comboColumns_.end(), column) != comboColumns_.end();
}

bool CComboListCtrl::IsReadOnlyColumn(int column) const {
  return std::find(readOnlyColumns_.begin(), readOnlyColumns_.end(), column) != readOnlyColumns_.end();
}

int CComboListCtrl::RowAtPoint(CPoint point) const {
  for (int row = GetTopIndex(); row < GetItemCount(); ++row) {
    RECT bounds;
    if (!GetItemRect(row, &bounds, LVIR_BOUNDS)) continue;
    if (point.y < bounds.top) return -1;
    if (point.y < bounds.bottom) return point.x >= bounds.left && point.x < bounds.right ? row : -1;
  }
  return -1;
}

bool CComboListCtrl::HitTestCell(CPoint point, int& row, int& column) const {
  if ((GetStyle() & LVS_TYPEMASK) != LVS_REPORT) return false;
  const int found = RowAtPoint(point);
  if (found < 0) return false;
  RECT bounds;
  GetItemRect(found, &bounds, LVIR_BOUNDS);
  int left = bounds.left;
  for (int c = 0; c < columnCount(); ++c) {
    const int width = GetColumnWidth(c);
    if (point.x >= left && point.x < left + width) {
      row = found;
      column = c;
      return true;
    }
    left += width;
  }
  return false;
}

bool CComboListCtrl::GetCellRect(int row, int column, RECT& rect) {
  if (!EnsureVisible(row, TRUE)) return false;
  if (column < 0 || column >= columnCount() || GetColumnWidth(column) < kMinimumColumnWidth) return false;
  RECT bounds;
  if (!GetItemRect(row, &bounds, LVIR_BOUNDS)) return false;
  RECT client;
  GetClientRect(&client);
  bounds.right = std::min(bounds.right, client.right);
  int offset = 0;
  for (int c = 0; c < column; ++c) offset += GetColumnWidth(c);
  const int width = GetColumnWidth(column);
  const int left = bounds.left + offset;
  int shift = 0;
  if (left < client.left || left > client.right)
    shift = left - client.left;
  else if (left + width > client.right)
    shift = left + width - client.right;
  if (shift != 0) {
    const int before = GetScrollPos(SB_HORZ);
    Scroll(SIZE{shift, 0});
    shift = GetScrollPos(SB_HORZ) - before;
  }
  rect = RECT{left - shift, bounds.top, left - shift + width, bounds.bottom};
  return true;
}

CInPlaceCombo* CComboListCtrl::ShowInPlaceCombo(int row, int column, const CStringList& choices,
                                                const CString& cellText) {
  RECT cell;
  if (!GetCellRect(row, column, cell)) return nullptr;
  std::unique_ptr<CInPlaceCombo>& combo = SharedCombo();
  if (!combo) combo = std::make_unique<CInPlaceCombo>();
  if (combo->GetSafeHwnd() != nullptr) combo->DestroyWindow();
  combo->row = row;
  combo->column = column;
  combo->initialText = cellText;
  combo->cancelled = false;
  combo->ended = false;
  combo->choices.RemoveAll();
  for (POSITION at = choices.GetHeadPosition(); at != nullptr;) combo->choices.AddTail(choices.GetNext(at));
  const RECT placed{cell.left, cell.top, cell.right, cell.bottom + kDropDownHeight};
  if (!combo->Create(kComboStyle, placed, this, CInPlaceCombo::kControlId)) return nullptr;
  for (POSITION at = combo->choices.GetHeadPosition(); at != nullptr;)
    combo->AddString(combo->choices.GetNext(at).GetString());
  combo->SetCurSel(combo->FindStringExact(-1, cellText.GetString()));
  combo->SetFocus();
  return combo.get();
}

CInPlaceEdit* CComboListCtrl::ShowInPlaceEdit(int row, int column, const CString& cellText) {
  RECT cell;
  if (!GetCellRect(row, column, cell)) return nullptr;
  std::unique_ptr<CInPlaceEdit>& edit = SharedEdit();
  if (!edit) edit = std::make_unique<CInPlaceEdit>();
  if (edit->GetSafeHwnd() != nullptr) edit->DestroyWindow();
  edit->row = row;
  edit->column = column;
  edit->initialText = cellText;
  edit->cancelled = false;
  edit->ended = false;
  if (!edit->Create(kEditStyle, cell, this, CInPlaceEdit::kControlId)) return nullptr;
  edit->SetWindowText(cellText.GetString());
  edit->SetFocus();
  edit->SetSel(0, -1);
  return edit.get();
}

CInPlaceCombo* CComboListCtrl::OpenCombo() {
  CInPlaceCombo* combo = SharedCombo().get();
  return combo != nullptr && combo->GetSafeHwnd() != nullptr ? combo : nullptr;
}

CInPlaceEdit* CComboListCtrl::OpenEdit() {
  CInPlaceEdit* edit = SharedEdit().get();
  return edit != nullptr && edit->GetSafeHwnd() != nullptr ? edit : nullptr;
}

void CComboListCtrl::userClick(const nw::ui::ItemPath& items, nw::ui::Modifiers modifiers, bool doubleClick) {
  if (items.empty() || items.size() > 2 || (items.size() == 2 && !items[1].index)) {
    CColoredListCtrl::userClick(items, modifiers, doubleClick);
    return;
  }
  const int column = items.size() == 2 ? *items[1].index : 0;
  if (column < 0 || column >= columnCount()) refuse("has no column " + std::to_string(column));
  const nw::ui::ItemPath row{items.front()};
  int index = -1;
  if (items.front().index) {
    index = *items.front().index;
  } else {
    for (int r = 0; r < GetItemCount() && index < 0; ++r)
      if (GetItemText(r, 0) == items.front().text) index = r;
  }
  if (index < 0 || index >= GetItemCount()) refuse("has no row " + nw::toUtf8(nw::ui::describeItem(items.front())));
  EnsureVisible(index, FALSE);
  RECT cell;
  if (!GetSubItemRect(index, column, LVIR_BOUNDS, cell)) refuse("cannot show the cell");
  if (column == 0) cell.right = cell.left + GetColumnWidth(0);
  const int x = std::max<int>(cell.left, (cell.left + cell.right) / 2);
  const int y = (cell.top + cell.bottom) / 2;
  const WPARAM keys = (modifiers.shift ? MK_SHIFT : 0) | (modifiers.control ? MK_CONTROL : 0);
  SendMessage(WM_LBUTTONDOWN, keys, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
  if (doubleClick && ::IsWindow(m_hWnd)) CColoredListCtrl::userClick(items, modifiers, true);
}

LRESULT CComboListCtrl::OnLButtonDown(WPARAM keys, LPARAM point) {
  const CPoint at(static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point)));
  int row = -1;
  int column = -1;
  if (!HitTestCell(at, row, column)) return 0;
  const nw::ui::Modifiers modifiers{(keys & MK_SHIFT) != 0, (keys & MK_CONTROL) != 0, false};
  const HWND self = m_hWnd;
  SetFocus();
  CColoredListCtrl::userClick({nw::ui::ItemRef::byIndex(row), nw::ui::ItemRef::byIndex(column)}, modifiers, false);
  if (!::IsWindow(self) || modifiers.shift || modifiers.control) return 0;
  if ((GetItemState(row, LVIS_FOCUSED) & LVIS_FOCUSED) == 0 || (GetStyle() & LVS_EDITLABELS) == 0) return 0;
  const CString text(GetItemText(row, column).c_str());
  if (IsComboColumn(column)) {
    CStringList choices;
    if (CWnd* owner = GetParent()) owner->SendMessage(CLM_GETCOMBOITEMS, column, reinterpret_cast<LPARAM>(&choices));
    if (::IsWindow(self)) ShowInPlaceCombo(row, column, choices, text);
  } else if (IsReadOnlyColumn(column)) {
    NMLVDISPINFO info;
    info.hdr.hwndFrom = m_hWnd;
    info.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    info.hdr.code = LVN_ENDLABELEDIT;
    info.item.mask = LVIF_TEXT;
    info.item.iItem = row;
    info.item.iSubItem = column;
    std::wstring buffer(text.GetString());
    info.item.pszText = buffer.data();
    info.item.cchTextMax = static_cast<int>(buffer.size()) + 1;
    if (CWnd* owner = GetParent())
      owner->SendMessage(CLM_CELLEDITED, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&info));
  } else {
    ShowInPlaceEdit(row, column, text);
  }
  return 0;
}

LRESULT CComboListCtrl::OnScroll(WPARAM, LPARAM) {
  SetFocus();
  return Default();
}

void CComboListCtrl::OnBeginLabelEdit(NMHDR* header, LRESULT* result) {
  const auto* info = reinterpret_cast<const NMLVDISPINFO*>(header);
  *result = IsReadOnlyColumn(info->item.iSubItem) ? TRUE : FALSE;
}

void CComboListCtrl::OnEndLabelEdit(NMHDR* header, LRESULT* result) {
  auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
  *result = FALSE;
  if (info->item.pszText == nullptr) return;
  SetItemText(info->item.iItem, info->item.iSubItem, info->item.pszText);
  if (CWnd* owner = GetParent())
    owner->SendMessage(CLM_CELLEDITED, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(info));
}
