#include "autocad/paletteset/palettelist.h"

#include <algorithm>
#include <cstdint>

#include "autocad/paletteset/palettenavigation.h"
#include "autocad/paletteset/palettesets.h"
#include "platform/ui/popupmenu.h"
#include "platform/win/codepage.h"

BEGIN_MESSAGE_MAP(CMyListCtrl, CListCtrl)
  ON_NOTIFY_REFLECT(NM_CLICK, &CMyListCtrl::OnClick)
  ON_NOTIFY_REFLECT(NM_RCLICK, &CMyListCtrl::OnRightClick)
  ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, &CMyListCtrl::OnItemChanged)
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0x7FFFFFFF, &CMyListCtrl::OnToolTipText)
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0x7FFFFFFF, &CMyListCtrl::OnToolTipText)
END_MESSAGE_MAP()

namespace {

CString CellKey(int row, int column) {
  CString key;
  key.Format(L"%d", row * 100 + column);
  return key;
}

bool IsEntryList(const CMyPaletteSet* set) {
  return set != nullptr && (set->kind() == PaletteSetKind::History || set->kind() == PaletteSetKind::Favorites);
}

// The items of a table with that id.
std::vector<PaletteFeatureItem> ItemsWithId(int tableIndex, int id) {
  std::vector<PaletteFeatureItem> found;
  if (const PaletteCatalogue* catalogue = DraftCatalogue())
    if (const PaletteTableRecord* record = catalogue->table(tableIndex))
      for (const PaletteFeatureItem& item : record->items)
        if (item.id == id) found.push_back(item);
  return found;
}

// The last table whose name equals `name` without case; -1 when none.
int LastTableNamedNoCase(const CString& name) {
  const PaletteCatalogue* catalogue = DraftCatalogue();
  if (catalogue == nullptr) return -1;
  int found = -1;
  const auto& tables = catalogue->tables();
  for (size_t i = 0; i < tables.size(); ++i)
    if (tables[i].tableName.CompareNoCase(name) == 0 || tables[i].requestedName.CompareNoCase(name) == 0)
      found = static_cast<int>(i);
  return found;
}

UINT TrackOneItemMenu(UINT id, const wchar_t* text, bool checked, CWnd* owner) {
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING | (checked ? MF_CHECKED : MF_UNCHECKED), id, text);
  const CPoint point(::GetMessagePos());
  return static_cast<UINT>(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, owner));
}

}  // namespace

BOOL CMyListCtrl::DeleteAllItems() {
  if (!CListCtrl::DeleteAllItems()) return FALSE;
  ClearToolTips();
  return TRUE;
}

BOOL CMyListCtrl::DeleteItem(int row) {
  if (!CListCtrl::DeleteItem(row)) return FALSE;
  for (int column = 0; column < std::max(columnCount(), 1); ++column) toolTips_.erase(CellKey(row, column));
  return TRUE;
}

BOOL CMyListCtrl::SetItemToolTip(int row, int column, const CString& text) {
  toolTips_[CellKey(row, column)] = text;
  return TRUE;
}

CString CMyListCtrl::GetItemToolTip(int row, int column) const {
  const auto found = toolTips_.find(CellKey(row, column));
  return found != toolTips_.end() ? found->second : CString();
}

void CMyListCtrl::SetRowPictures(const PaletteRowPictures* pictures) {
  if (pictures == nullptr) return;
  rowPictures_.clear();
  for (const PaletteRowPicture& picture : *pictures) rowPictures_.push_back(picture.deepCopy());
}

void CMyListCtrl::SetRowPicture(int row, PaletteRowPicture picture) {
  if (row < 0) return;
  if (rowPictures_.size() <= static_cast<size_t>(row)) rowPictures_.resize(static_cast<size_t>(row) + 1);
  rowPictures_[static_cast<size_t>(row)] = std::move(picture);
}

int CMyListCtrl::FindRowByData(DWORD_PTR data) const {
  for (int row = 0; row < GetItemCount(); ++row)
    if (GetItemData(row) == data) return row;
  return -1;
}

nw::ui::ItemPicture CMyListCtrl::rowPicture(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= rowPictures_.size()) return {};
  const PalettePicture& shown = rowPictures_[static_cast<std::size_t>(row)].shown();
  if (!shown || shown->empty()) return {};
  nw::ui::ItemPicture picture{shown->width(), shown->height(), {}};
  for (int y = 0; y < shown->height(); ++y)
    for (int x = 0; x < shown->width(); ++x) {
      const std::uint32_t pixel = shown->pixel(x, y);
      picture.pixels.push_back(RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF));
    }
  return picture;
}

void CMyListCtrl::ShareRowPictures(const PaletteRowPictures& pictures) { rowPictures_ = pictures; }

INT_PTR CMyListCtrl::OnToolHitTest(CPoint point, TOOLINFO* info) const {
  LVHITTESTINFO hit;
  hit.pt = point;
  const_cast<CMyListCtrl*>(this)->SubItemHitTest(&hit);
  if ((hit.flags & LVHT_ONITEMLABEL) == 0 || hit.iItem < 0) return -1;
  info->hwnd = m_hWnd;
  info->uId = static_cast<UINT_PTR>(hit.iItem * 100 + std::max(hit.iSubItem, 0));
  info->lpszText = LPSTR_TEXTCALLBACK;
  GetClientRect(&info->rect);
  return static_cast<INT_PTR>(info->uId);
}

BOOL CMyListCtrl::OnToolTipText(UINT, NMHDR* header, LRESULT* result) {
  *result = 0;
  if (header->hwndFrom == m_hWnd) return FALSE;
  CPoint point(::GetMessagePos());
  ScreenToClient(&point);
  LVHITTESTINFO hit;
  hit.pt = point;
  SubItemHitTest(&hit);
  if (hit.iItem < 0) return FALSE;
  const CString text = GetItemToolTip(hit.iItem, std::max(hit.iSubItem, 0));
  if (text.IsEmpty()) return FALSE;
  const std::wstring cut = text.str().substr(0, kToolTipMaxChars);
  if (header->code == TTN_NEEDTEXTA) {
    const std::string bytes = nw::toUtf8(cut);
    const std::string_view fitted = nw::utf8Prefix(bytes, sizeof(toolTipTextA_) - 1);
    std::copy(fitted.begin(), fitted.end(), toolTipTextA_);
    toolTipTextA_[fitted.size()] = '\0';
    reinterpret_cast<NMTTDISPINFOA*>(header)->lpszText = toolTipTextA_;
  } else {
    std::copy(cut.begin(), cut.end(), toolTipText_);
    toolTipText_[cut.size()] = L'\0';
    reinterpret_cast<NMTTDISPINFOW*>(header)->lpszText = toolTipText_;
  }
  return TRUE;
}

int CMyListCtrl::RowOf(NMHDR* header) { return reinterpret_cast<NMITEMACTIVATE*>(header)->iItem; }

void CMyListCtrl::OnClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  const int row = RowOf(header);
  if (row < 0 || row >= GetItemCount() || set == nullptr) return;
  if (IsEntryList(set) || set->kind() == PaletteSetKind::Find) {
    ClickListRow(row);
  } else {
    ClickFeatureRow(row);
  }
}

// History, Favorites and Find rows: drafting only, the history stays as it is.
void CMyListCtrl::ClickListRow(int row) {
  CMyPaletteSet* draft = DraftSet();
  if (draft == nullptr) return;
  const int data = static_cast<int>(GetItemData(row));
  PaletteFeatureRef ref = set->kind() == PaletteSetKind::Find ? PaletteFeatureRef{-1, data} : DecodePaletteKey(data);
  if (const auto table = rowTables.find(row); table != rowTables.end()) ref.tableIndex = LastTableNamedNoCase(table->second);
  for (const PaletteFeatureItem& item : ItemsWithId(ref.tableIndex, ref.featureId))
    if (item.type != L"Unknown") draft->DraftFeature(item);
}

void CMyListCtrl::ClickFeatureRow(int row) {
  const int id = static_cast<int>(GetItemData(row));
  const int table = set->currentTableIndex;
  CMyPaletteSet* listSet = set;
  for (const PaletteFeatureItem& item : ItemsWithId(table, id)) {
    if (item.type != L"Unknown") {
      if (CMyPaletteSet* draft = DraftSet()) {
        draft->DraftFeature(item);
        AddToHistory(*draft, table, id);
      }
    } else if ((item.tornOff & 0xFF) != 0) {
      if (CMyPaletteSet* draft = DraftSet()) TearOffFolder(*draft, table, id, item.name);
    } else {
      NavigateToFolder(*listSet, id, item.name, true);
    }
  }
}

void CMyListCtrl::OnRightClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  const int row = RowOf(header);
  if (row < 0 || row >= GetItemCount() || set == nullptr) return;
  CMyPaletteSet& listSet = *set;
  const int data = static_cast<int>(GetItemData(row));
  if (listSet.kind() == PaletteSetKind::History) return;
  if (listSet.kind() == PaletteSetKind::Favorites) {
    const PaletteFeatureRef ref = DecodePaletteKey(data);
    if (TrackOneItemMenu(kCmdDeleteFavorite, L"Delete", false, this) == kCmdDeleteFavorite)
      RemoveFromFavorites(listSet, ref.tableIndex, ref.featureId);
    return;
  }
  int table = listSet.currentTableIndex;
  if (const auto found = rowTables.find(row); found != rowTables.end()) table = LastTableNamedNoCase(found->second);
  const std::vector<PaletteFeatureItem> items = ItemsWithId(table, data);
  if (items.empty()) return;
  const PaletteFeatureItem& item = items.front();
  if (item.type != L"Unknown") {
    if (TrackOneItemMenu(kCmdAddToFavorites, L"Add To Favorites", false, this) == kCmdAddToFavorites)
      AddToFavorites(listSet, table, data);
  } else if (TrackOneItemMenu(kCmdTearOff, L"Tear-Off", IsFolderTornOff(table, data), this) == kCmdTearOff) {
    SetFolderTearOff(listSet, table, data, item.name, false);
  }
}
