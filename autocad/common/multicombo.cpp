#include "autocad/common/multicombo.h"

#include <algorithm>

namespace {

constexpr const wchar_t* kSummarySeparator = L"; ";
constexpr int kFontHeight = 13;
constexpr int kExternalLeading = 0;

}  // namespace

BEGIN_MESSAGE_MAP(CMultiComboBox, CComboBox)
  ON_CONTROL_REFLECT(CBN_DROPDOWN, &CMultiComboBox::OnDropDown)
END_MESSAGE_MAP()

BOOL CMultiComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CComboBox::Create((style & ~0x0Cu) | 0x223u, rect, parent, id);
}

int CMultiComboBox::AddItem(const CString& text) {
  MultiComboRow row;
  row.columns.assign(static_cast<std::size_t>(std::max(columnCount, 1)), CString());
  row.columns[0] = text;
  rows.push_back(std::move(row));
  summaryValid = 0;
  return AddString(text);
}

CString CMultiComboBox::GetItemText(int row, int column) const {
  if (row < 0 || row >= static_cast<int>(rows.size())) return CString();
  const auto& columns = rows[static_cast<std::size_t>(row)].columns;
  if (column < 0 || column >= static_cast<int>(columns.size())) return CString();
  return columns[static_cast<std::size_t>(column)];
}

int CMultiComboBox::SetItemText(int row, int column, CString text) {
  if (row >= 0 && row < static_cast<int>(rows.size())) {
    auto& columns = rows[static_cast<std::size_t>(row)].columns;
    if (column >= 0 && column < static_cast<int>(columns.size())) columns[static_cast<std::size_t>(column)] = std::move(text);
  }
  summaryValid = 0;
  return -1;
}

int CMultiComboBox::GetCheck(int row) const {
  if (row < 0 || row >= static_cast<int>(rows.size())) return 0;
  return rows[static_cast<std::size_t>(row)].checked;
}

int CMultiComboBox::SetCheck(int row, int state) {
  if (row < 0 || row >= static_cast<int>(rows.size())) return -1;
  rows[static_cast<std::size_t>(row)].checked = state != 0 ? 1 : 0;
  summaryValid = 0;
  Invalidate(FALSE);
  return row;
}

void CMultiComboBox::SetCheckAll(int state) {
  for (int i = 0; i < GetCount(); ++i) SetCheck(i, state);
}

void CMultiComboBox::Reset() {
  columnCount = 1;
  displayColumn = 0;
  summaryValid = 0;
  itemHeightSet = 0;
  checkBoxes = 0;
  rows.clear();
}

void CMultiComboBox::UpdateSummary() {
  if (checkBoxes == 0 || summaryValid != 0) return;
  CString summary;
  int checkedCount = 0;
  const int items = std::min(GetCount(), static_cast<int>(rows.size()));
  for (int i = 0; i < items; ++i) {
    if (rows[static_cast<std::size_t>(i)].checked == 0) continue;
    if (checkedCount++ > 0) summary += kSummarySeparator;
    summary += GetItemText(i, displayColumn);
  }
  // An empty list has nothing ticked: it shows nothing rather than "All".
  if (items > 0 && checkedCount == GetCount()) summary = L"All";
  summaryText = summary;
  summaryValid = 1;
}

void CMultiComboBox::DrawItem(LPDRAWITEMSTRUCT item) {
  CDC& dc = *CDC::FromHandle(item->hDC);
  displayColumn = std::clamp(displayColumn, 0, std::max(columnCount - 1, 0));
  RECT area = item->rcItem;
  const bool field = item->itemID == static_cast<UINT>(-1) || (item->itemState & ODS_COMBOBOXEDIT) != 0;
  const int row = static_cast<int>(item->itemID);
  CString text;
  if (item->itemID == static_cast<UINT>(-1)) {
    UpdateSummary();
    text = summaryText;
  } else {
    std::wstring itemText;
    GetLBText(row, itemText);
    text = CString(itemText);
    if (checkBoxes != 0 && !field) {
      const int side = kFontHeight + kExternalLeading + 6;
      RECT box{0, area.top + 1, side, area.bottom - 1};
      dc.FillSolidRect(box, GetSysColor(COLOR_WINDOW));
      dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
      dc.DrawText(GetCheck(row) != 0 ? L"[x]" : L"[ ]", &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      area.left = side;
    }
  }
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  const COLORREF back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  dc.SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  constexpr UINT kCell = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
  if (field) {
    if (checkBoxes == 0 && item->itemID != static_cast<UINT>(-1)) text = GetItemText(row, displayColumn);
    dc.FillSolidRect(area, back);
    dc.DrawText(std::wstring(L" ") + text.GetString(), &area, kCell);
    return;
  }
  RECT bounds;
  GetWindowRect(&bounds);
  const int width = (droppedWidth > 0 ? droppedWidth : static_cast<int>(bounds.right - bounds.left)) / std::max(columnCount, 1);
  for (int k = 0; k < columnCount; ++k) {
    RECT cell{area.left + k * width, area.top, area.left + (k + 1) * width, area.bottom};
    dc.FillSolidRect(cell, back);
    dc.DrawText(std::wstring(L" ") + GetItemText(row, k).GetString(), &cell, kCell);
  }
}

void CMultiComboBox::MeasureItem(LPMEASUREITEMSTRUCT item) {
  item->itemHeight = static_cast<UINT>(kFontHeight + kExternalLeading + 2);
  itemHeightSet = 1;
}

void CMultiComboBox::OnDropDown() {
  const CString shown(windowText());
  const int column = std::min(displayColumn, columnCount - 1);
  for (int i = 0; i < GetCount(); ++i) {
    if (GetItemText(i, column).CompareNoCase(shown) == 0) {
      SetCurSel(i);
      return;
    }
  }
}

void CMultiComboBox::tellParent() {
  if (CWnd* parent = GetParent())
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

void CMultiComboBox::toggle(int row) { SetCheck(row, GetCheck(row) == 0 ? 1 : 0); }

void CMultiComboBox::ListClick(int row) {
  if (checkBoxes != 0) {
    if (row < 0 || row >= GetCount()) return;
    toggle(row);
  }
  tellParent();
}

void CMultiComboBox::ListRightClick() {
  if (checkBoxes == 0) return;
  const bool anyUnchecked = std::any_of(rows.begin(), rows.end(), [](const MultiComboRow& r) { return r.checked == 0; });
  SetCheckAll(anyUnchecked ? 1 : 0);
  tellParent();
}

void CMultiComboBox::ListSpace(int row) {
  if (checkBoxes != 0) toggle(row);
  tellParent();
}

bool CMultiComboBox::ListButtonUp() { return checkBoxes == 0; }

void CMultiComboBox::userCheck(bool checked, const nw::ui::ItemPath& items) {
  if (checkBoxes == 0) refuse("has no check boxes");
  if (items.empty()) refuse("needs the rows to check");
  for (const auto& item : items) {
    int row = item.index ? *item.index : -1;
    for (int i = 0; !item.index && i < GetCount(); ++i)
      if (GetItemText(i, displayColumn).CompareNoCase(CString(item.text)) == 0) row = i;
    if (row < 0 || row >= GetCount()) refuse("has no such row");
    if ((GetCheck(row) != 0) != checked) ListClick(row);
  }
}
