#include "autocad/compare/dcgroupedlistctrl.h"

#include <utility>
#include <vector>

#include "platform/ui/paintdc.h"
#include "platform/ui/popupmenu.h"

namespace {

enum MenuCommand : UINT {
  kGroupByColumn = 1,
  kDisableGroupingOnHeader = 2,
  kCheckGroup = 3,
  kUncheckGroup = 4,
  kDeleteGroup = 5,
  kExpandAll = 7,
  kCollapseAll = 8,
  kDisableGrouping = 9,
};

constexpr int kCaptionChars = 512;

bool Contains(const RECT& rect, CPoint point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

CPoint PointFromLParam(LPARAM packed) {
  return CPoint(static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed)));
}

}  // namespace

BEGIN_MESSAGE_MAP(CListCtrl_Category_Groups, CListCtrl)
  ON_MESSAGE(WM_CONTEXTMENU, &CListCtrl_Category_Groups::OnContextMenu)
  ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CListCtrl_Category_Groups::OnCustomDraw)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CListCtrl_Category_Groups::PreSubclassWindow() {
  CListCtrl::PreSubclassWindow();
  for (DWORD style : {LVS_EX_DOUBLEBUFFER, LVS_EX_FULLROWSELECT, LVS_EX_HEADERDRAGDROP, LVS_EX_GRIDLINES, LVS_EX_CHECKBOXES})
    SetExtendedStyle(GetExtendedStyle() | style);
  ApplyExplorerTheme(*this);
}

// There is no theme engine here: the list keeps the default look, as on Windows without
// UxTheme.
void CListCtrl_Category_Groups::ApplyExplorerTheme(CWnd&) {}

// The platform's list view is the version 6 control.
bool CListCtrl_Category_Groups::VisualStylesCapable() const { return true; }

bool CListCtrl_Category_Groups::ThemesActive() const { return false; }

// Collapsible groups need Windows 6.0, which the platform's list view always matches.
bool CListCtrl_Category_Groups::GroupStatesAvailable() const { return IsGroupViewEnabled() != FALSE; }

bool CListCtrl_Category_Groups::GroupRowsByColumn(int column) {
  if (!VisualStylesCapable()) return false;
  // The platform's header carries no sort marks, so there are none to take off here.
  SetRedraw(FALSE);
  RemoveAllGroups();
  EnableGroupView(GetItemCount() > 0 ? TRUE : FALSE);
  if (!IsGroupViewEnabled()) {
    SetRedraw(TRUE);
    Invalidate(FALSE);
    return false;
  }
  std::vector<std::pair<CString, std::vector<int>>> groups;
  for (int row = 0; row < GetItemCount(); ++row) {
    const CString text(GetItemText(row, column).c_str());
    auto group = groups.begin();
    while (group != groups.end() && group->first != text) ++group;
    if (group == groups.end()) group = groups.insert(groups.end(), {text, {}});
    group->second.push_back(row);
  }
  const UINT state = GroupStatesAvailable() ? LVGS_COLLAPSIBLE : LVGS_NORMAL;
  for (std::size_t position = 0; position < groups.size(); ++position) {
    const int id = static_cast<int>(position);
    AddGroupHeader(id, id, groups[position].first, state, LVGA_HEADER_LEFT);
    for (int row : groups[position].second) AssignRowGroup(row, id);
  }
  SetRedraw(TRUE);
  Invalidate(FALSE);
  return true;
}

LRESULT CListCtrl_Category_Groups::AddGroupHeader(int index, int groupId, const CString& header, UINT state, UINT align) {
  std::wstring text(header.GetString());
  LVGROUP group;
  group.mask = LVGF_HEADER | LVGF_STATE | LVGF_ALIGN | LVGF_GROUPID;
  group.pszHeader = text.data();
  group.cchHeader = static_cast<int>(text.size());
  group.iGroupId = groupId;
  group.stateMask = state;
  group.state = state;
  group.uAlign = align;
  return InsertGroup(index, &group);
}

CString CListCtrl_Category_Groups::GetGroupHeaderText(int groupId) const {
  wchar_t buffer[kCaptionChars] = {};
  LVGROUP group;
  group.mask = LVGF_HEADER;
  group.pszHeader = buffer;
  group.cchHeader = kCaptionChars;
  if (GetGroupInfo(groupId, &group) == -1) return CString();
  return CString(buffer);
}

int CListCtrl_Category_Groups::GetRowGroup(int row) const {
  LVITEM item;
  item.mask = LVIF_GROUPID;
  item.iItem = row;
  return GetItem(&item) ? item.iGroupId : -1;
}

void CListCtrl_Category_Groups::AssignRowGroup(int row, int groupId) {
  LVITEM item;
  item.mask = LVIF_GROUPID;
  item.iItem = row;
  item.iGroupId = groupId;
  SetItem(&item);
}

int CListCtrl_Category_Groups::FindGroupAtPoint(CPoint point) const {
  if (!IsGroupViewEnabled() || HitTest(point) >= 0) return -1;
  // With group view on, group states are always available here, so headers have rectangles.
  for (int index = 0; index < GetGroupCount(); ++index) {
    LVGROUP group;
    group.mask = LVGF_GROUPID;
    RECT header;
    if (GetGroupInfoByIndex(index, &group) && GetGroupRect(group.iGroupId, &header, LVGGR_HEADER) && Contains(header, point))
      return group.iGroupId;
  }
  return -1;
}

bool CListCtrl_Category_Groups::GroupHasState(int groupId, UINT state) const {
  LVGROUP group;
  group.mask = LVGF_STATE;
  group.stateMask = state;
  return GetGroupInfo(groupId, &group) != -1 && group.state == state;
}

bool CListCtrl_Category_Groups::ChangeGroupState(int groupId, UINT state) {
  if (!GroupStatesAvailable()) return false;
  LVGROUP group;
  group.mask = LVGF_STATE;
  group.stateMask = LVGS_COLLAPSED | state;
  group.state = state;
  if (GroupHasState(groupId, LVGS_COLLAPSIBLE)) {
    group.stateMask |= LVGS_COLLAPSIBLE;
    group.state |= LVGS_COLLAPSIBLE;
  }
  return SetGroupInfo(groupId, &group) != -1;
}

void CListCtrl_Category_Groups::SetGroupChecks(int groupId, bool on) {
  if ((GetExtendedStyle() & LVS_EX_CHECKBOXES) == 0) return;
  for (int row = 0; row < GetItemCount(); ++row)
    if (GetRowGroup(row) == groupId) SetCheck(row, on ? TRUE : FALSE);
}

BOOL CListCtrl_Category_Groups::DeleteItem(int row) {
  if (!CListCtrl::DeleteItem(row)) return FALSE;
  std::map<int, COLORREF> moved;
  for (const auto& [index, colour] : rowColors_)
    if (index != row) moved[index > row ? index - 1 : index] = colour;
  rowColors_.swap(moved);
  return TRUE;
}

void CListCtrl_Category_Groups::RemoveGroupRows(int groupId) {
  for (int row = 0; row < GetItemCount();) {
    if (GetRowGroup(row) == groupId) DeleteItem(row);
    else ++row;
  }
  RemoveGroup(groupId);
}

void CListCtrl_Category_Groups::ExpandEveryGroup() {
  if (!GroupStatesAvailable()) return;
  for (int row = 0; row < GetItemCount(); ++row) {
    const int groupId = GetRowGroup(row);
    if (groupId != -1 && GroupHasState(groupId, LVGS_COLLAPSED)) ChangeGroupState(groupId, LVGS_NORMAL);
  }
}

void CListCtrl_Category_Groups::CollapseEveryGroup() {
  if (!GroupStatesAvailable()) return;
  for (int row = 0; row < GetItemCount(); ++row) {
    const int groupId = GetRowGroup(row);
    if (groupId != -1 && !GroupHasState(groupId, LVGS_COLLAPSED)) ChangeGroupState(groupId, LVGS_COLLAPSED);
  }
}

void CListCtrl_Category_Groups::EndGrouping() {
  RemoveAllGroups();
  EnableGroupView(FALSE);
}

void CListCtrl_Category_Groups::userRightClick(const nw::ui::ItemPath& items, nw::ui::Modifiers modifiers) {
  CListCtrl::userRightClick(items, modifiers);
  RECT client;
  GetClientRect(&client);
  CPoint point(client.left + 1, client.bottom - 1);
  RECT row;
  if (!items.empty() && GetItemRect(GetNextItem(-1, LVNI_FOCUSED), &row, LVIR_BOUNDS))
    point = CPoint((row.left + row.right) / 2, (row.top + row.bottom) / 2);
  ClientToScreen(&point);
  SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(GetSafeHwnd()), MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
}

LRESULT CListCtrl_Category_Groups::OnContextMenu(WPARAM, LPARAM packed) {
  const CPoint screen = PointFromLParam(packed);
  if (screen.x == -1 || screen.y == -1) return 0;
  CPoint client = screen;
  ScreenToClient(&client);
  // The header is part of the list's own window here: points above the rows are on it.
  if (client.y >= 0 && client.y < headerHeight()) HeaderContextMenu(screen, client);
  else ListContextMenu(screen, client);
  return 0;
}

void CListCtrl_Category_Groups::HeaderContextMenu(CPoint screen, CPoint client) {
  const CPoint onHeader(client.x + GetScrollPos(SB_HORZ), client.y);
  const CHeaderCtrl* header = GetHeaderCtrl();
  int column = -1;
  for (int index = 0; index < header->GetItemCount() && column < 0; ++index) {
    RECT item;
    if (header->GetItemRect(index, &item) && Contains(item, onHeader)) column = index;
  }
  if (column < 0) return;
  wchar_t caption[kCaptionChars] = {};
  HDITEM item;
  item.mask = HDI_TEXT;
  item.pszText = caption;
  item.cchTextMax = kCaptionChars;
  header->GetItem(column, &item);
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, kGroupByColumn, (CString(L"Group by: ") + caption).GetString());
  if (IsGroupViewEnabled()) menu.AppendMenu(MF_STRING, kDisableGroupingOnHeader, L"Disable grouping");
  const UINT command = static_cast<UINT>(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, screen.x, screen.y, this));
  if (command == kGroupByColumn) GroupRowsByColumn(column);
  else if (command == kDisableGroupingOnHeader) EndGrouping();
}

void CListCtrl_Category_Groups::ListContextMenu(CPoint screen, CPoint client) {
  if (!IsGroupViewEnabled()) return;
  CMenu menu;
  menu.CreatePopupMenu();
  const int groupId = FindGroupAtPoint(client);
  if (groupId != -1) {
    const CString header = GetGroupHeaderText(groupId);
    menu.AppendMenu(MF_STRING, kCheckGroup, (CString(L"Check group: ") + header).GetString());
    menu.AppendMenu(MF_STRING, kUncheckGroup, (CString(L"Uncheck group: ") + header).GetString());
    menu.AppendMenu(MF_STRING, kDeleteGroup, (CString(L"Delete group: ") + header).GetString());
    menu.AppendMenu(MF_SEPARATOR);
  }
  if (HitTest(client) < 0) {
    if (GroupStatesAvailable()) {
      menu.AppendMenu(MF_STRING, kExpandAll, L"Expand all groups");
      menu.AppendMenu(MF_STRING, kCollapseAll, L"Collapse all groups");
    }
    menu.AppendMenu(MF_STRING, kDisableGrouping, L"Disable grouping");
  }
  if (menu.GetMenuItemCount() == 0) return;
  switch (static_cast<UINT>(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, screen.x, screen.y, this))) {
    case kCheckGroup: SetGroupChecks(groupId, true); break;
    case kUncheckGroup: SetGroupChecks(groupId, false); break;
    case kDeleteGroup: RemoveGroupRows(groupId); break;
    case kExpandAll: ExpandEveryGroup(); break;
    case kCollapseAll: CollapseEveryGroup(); break;
    case kDisableGrouping: EndGrouping(); break;
    default: break;
  }
}

void CListCtrl_Category_Groups::OnCustomDraw(NMHDR* header, LRESULT* result) {
  auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
  *result = CDRF_DODEFAULT;
  switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT: *result = CDRF_NOTIFYITEMDRAW; break;
    case CDDS_ITEMPREPAINT:
      draw->clrText = defaultTextColor;
      *result = CDRF_NOTIFYSUBITEMDRAW;
      break;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
      const auto colour = rowColors_.find(static_cast<int>(draw->nmcd.dwItemSpec));
      draw->clrText = colour != rowColors_.end() ? colour->second : 0;
      break;
    }
    default: break;
  }
}

BOOL CListCtrl_Category_Groups::OnEraseBkgnd(CDC* dc) {
  RECT client;
  GetClientRect(&client);
  dc->FillSolidRect(client, oddRowColor);
  for (int row = 0; row <= GetCountPerPage(); ++row) {
    RECT band;
    if (!GetItemRect(row, &band, LVIR_BOUNDS)) continue;
    dc->FillSolidRect(RECT{client.left, band.top, client.right, band.bottom}, row % 2 == 0 ? evenRowColor : oddRowColor);
  }
  return FALSE;
}
