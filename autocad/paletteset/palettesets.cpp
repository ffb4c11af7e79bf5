#include "autocad/paletteset/palettesets.h"

#include <algorithm>

#include "autocad/blockpreview/acadselectblockdlg.h"
#include "autocad/common/blocklibrarypath.h"
#include "autocad/common/commands.h"
#include "autocad/common/multicombo.h"
#include "autocad/conform/rangesdialog.h"
#include "autocad/paletteset/draftingtracker.h"
#include "autocad/paletteset/findpalette.h"
#include "autocad/paletteset/palettenavigation.h"
#include "autocad/paletteset/palettestatefiles.h"
#include "autocad/paletteset/palettetoolbar.h"
#include "platform/cad/acedads.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/edit.h"
#include "platform/ui/popupmenu.h"
#include "qvslib/src/ftm/featuretable.h"
#include "qvslib/src/ftm/featuretablename.h"

BEGIN_MESSAGE_MAP(CMyPalette, CAdUiPalette)
  ON_WM_SIZE()
  ON_EN_CHANGE(kFindNameEditId, &CMyPalette::OnNameChange)
  ON_CBN_SELCHANGE(kFindTypeFilterId, &CMyPalette::OnTypeFilterChange)
  ON_BN_CLICKED(kFindClearButtonId, &CMyPalette::OnClearFilter)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CMyPaletteSet, CAdUiPaletteSet)
  ON_MESSAGE(WM_RBUTTONDOWN, &CMyPaletteSet::OnRButtonDown)
END_MESSAGE_MAP()

namespace {

// Every palette of the set that has a tool bar (the folder palette included).
template <class Apply>
void ForEachToolBar(CMyPaletteSet& set, Apply apply) {
  for (int i = 0; i < set.GetPaletteCount(); ++i)
    if (auto* palette = dynamic_cast<CMyPalette*>(set.GetPalette(i)); palette != nullptr && palette->toolBar)
      apply(*palette->toolBar);
}

bool IsSharedButton(UINT commandId) {
  return commandId == kCmdHistory || commandId == kCmdFavorites || commandId == kCmdFindFeature ||
         commandId == kCmdLayerFilter;
}

CWnd* MainFrame() { return CWnd::FromHandle(adsw_acadMainWnd()); }

template <class Set>
std::unique_ptr<Set> CreateSet(const wchar_t* title) {
  auto set = std::make_unique<Set>();
  set->Create(title, kPaletteSetWindowStyle, kPaletteSetRect, MainFrame(), kPaletteSetStyle);
  return set;
}

template <class Set>
void CloseAndDelete(std::unique_ptr<Set>& set, UINT button) {
  if (!set) return;
  CloseDraftingPaletteSet(set.get());
  set.reset();
  SetPaletteToolBarButtonState(DraftSet(), button, 1);
}

void BuildEntryPaletteSet(CMyPaletteSet& set, const wchar_t* name, bool favorites) {
  CMyPalette& palette = AddListPalette(set, name, 0, 0, false, false);
  if (CMyPaletteSet* draft = DraftSet()) FillEntryList(set, *palette.list, favorites ? draft->favorites : draft->history);
  ShowBuiltPaletteSet(set);
}

}  // namespace

// ---- CMyPalette ----

CMyPalette::CMyPalette() = default;

CMyPalette::~CMyPalette() {
  list.reset();
  toolBar.reset();
  clearButton.reset();
  nameEdit.reset();
  typeFilter.reset();
}

CMyPaletteSet* CMyPalette::set() const { return dynamic_cast<CMyPaletteSet*>(GetPaletteSet()); }

bool CMyPalette::CanFrameworkTakeFocus() {
  const CMyPaletteSet* owner = set();
  return owner != nullptr && owner->IsFloating();
}

void CMyPalette::OnSetActive() {
  CMyPaletteSet* owner = set();
  if (owner == nullptr || owner->tearingDown) return;
  if (owner->kind() != PaletteSetKind::Draft && owner->kind() != PaletteSetKind::TearOff) return;
  if (owner->folderPalette.get() == this) {
    owner->navigating = false;
    SetPaletteToolBarButtonState(owner, kCmdBack, 1);
  } else {
    if (owner->kind() == PaletteSetKind::Draft) owner->currentTableIndex = paletteIndex;
    RemoveFolderPalette(*owner);
    owner->backList = {paletteIndex};
    SetPaletteToolBarButtonState(owner, kCmdBack, 0);
    if (owner->navigating) {
      owner->navigating = false;
    } else {
      owner->forwardList.clear();
    }
  }
  UpdateForwardButton(*owner);
}

void CMyPalette::LayOut() {
  RECT client{};
  GetClientRect(&client);
  const int width = client.right - client.left;
  int top = 0;
  if (toolBar && toolBar->IsWindow()) {
    const CSize size = toolBar->CalcFixedLayout(FALSE, TRUE);
    toolBar->MoveWindow(0, 0, size.cx, size.cy);
    top = size.cy + 2;
  } else if (nameEdit) {
    top = kFindListTop;
    nameEdit->MoveWindow(5, 4, width - 24 - 5, 21);
    if (clearButton) clearButton->MoveWindow(width - 22, 2, 20, 22);
    if (typeFilter) typeFilter->MoveWindow(5, 25, width - 24 - 5, 220);
  }
  if (list && list->IsWindow()) {
    list->MoveWindow(0, top, width, std::max(0, static_cast<int>(client.bottom) - top));
    list->SetColumnWidth(0, width - 16);
  }
}

void CMyPalette::OnSize(UINT, int, int) { LayOut(); }

void CMyPalette::OnNameChange() {
  if (filterReady && set() != nullptr && set() == PaletteSets().find.get()) FindPaletteSearch(*set());
}

void CMyPalette::OnTypeFilterChange() {
  if (filterReady && set() != nullptr && set() == PaletteSets().find.get()) FindPaletteSearch(*set());
}

void CMyPalette::OnClearFilter() {
  if (!filterReady || set() == nullptr || set() != PaletteSets().find.get()) return;
  if (typeFilter) typeFilter->SetCheckAll(1);
  if (nameEdit) {
    nameEdit->SetWindowText(L"");
    nameEdit->SetFocus();
  }
}

// ---- CMyPaletteSet ----

CMyPaletteSet::CMyPaletteSet() = default;

CMyPaletteSet::~CMyPaletteSet() {
  tearingDown = true;
  ReleaseContents();
  folderPalette.reset();
  palettes.clear();
}

void CMyPaletteSet::BuildDraftSet(const std::vector<CString>& tableNames) {
  catalogue.Load(tableNames);
  BuildTypePictures();
  const auto& tables = catalogue.tables();
  for (size_t d = 0; d < tables.size(); ++d) {
    CMyPalette& palette = AddListPalette(*this, tables[d].tableName, static_cast<int>(d), tables[d].folderId, true, false);
    FillTablePalette(*this, palette, tables[d]);
  }
  ShowBuiltPaletteSet(*this);
  LoadTearOffFeatures(*this);
  LoadPaletteLists(*this);
  allFeatures.clear();
  for (const PaletteTableRecord& record : catalogue.tables())
    for (const PaletteFeatureItem& item : record.items)
      if (!item.isRoot() && !item.name.IsEmpty() && item.hidden == 0) allFeatures.push_back(item);
}

void CMyPaletteSet::DraftFeature(const PaletteFeatureItem& item) {
  Feature* feature = nullptr;
  FeatureTable* table = nullptr;
  for (const PaletteTableRecord& record : catalogue.tables()) {
    FeatureTable* loaded = catalogue.loadedTable(record.requestedName);
    if (loaded == nullptr || record.requestedName != item.tableName) continue;
    for (const std::unique_ptr<Feature>& candidate : loaded->Features()) {
      if (candidate->Name == item.name && candidate->Id == item.id && candidate->ParentId == item.parentId) {
        feature = candidate.get();
        table = loaded;
        break;
      }
    }
    if (feature != nullptr) break;
  }
  if (feature == nullptr) return;
  if (feature->Symbology.Check(iDraftByRanges) != 0) {
    if (!rangesDialog) {
      rangesDialog = std::make_unique<CAcadRangesDialog>(this);
      rangesDialog->SetMode(CAcadRangesDialog::kDraftMode);
      rangesDialog->CreateModeless(this);
      rangesDialog->ShowWindow(SW_SHOWNORMAL);
    } else {
      rangesDialog->ShowWindow(SW_SHOWNORMAL);
    }
    rangesDialog->SetFeature(feature, item.tableName);
    return;
  }
  if (rangesDialog) rangesDialog->ShowWindow(SW_HIDE);
  GlobalDraftingTracker.Arm(feature->Symbology, feature, table);
  GlobalCommands.currentTableName = item.tableName;
  feature->Commands = &GlobalCommands;
  feature->IsBound = 1;
  if (!feature->DraftOrApplyToSelection(true)) GlobalDraftingTracker.Disarm();
}

void CMyPaletteSet::ReleaseContents() {
  const bool hadTables = !catalogue.tables().empty();
  if (hadTables) SaveTearOffFeatures(*this);
  catalogue.Release();
  history.clear();
  favorites.clear();
  allFeatures.clear();
  backList.clear();
  forwardList.clear();
  if (rangesDialog) {
    if (rangesDialog->IsWindow()) rangesDialog->DestroyWindow();
    rangesDialog.reset();
  }
}

void CMyPaletteSet::LoadLayout() { LoadPaletteLayout(*this, layoutFileName()); }
void CMyPaletteSet::SaveLayout() { SavePaletteLayout(*this, layoutFileName()); }
void CMyPaletteSet::SaveOpenState() { WriteOpenStateFile(openStateFileName(), PaletteSets().draft ? 1 : 0); }
BYTE CMyPaletteSet::LoadOpenState() { return ReadOpenStateFile(openStateFileName()); }
void CMyPaletteSet::WriteDefaultLayout(const CString& path) { WritePaletteDefaultLayout(*this, path); }
void CMyPaletteSet::SaveOpenStateValue(BYTE value) { WriteOpenStateFile(openStateFileName(), value); }

BOOL CMyPaletteSet::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (ownCommand) {
    ownCommand = false;
    switch (LOWORD(wParam)) {
      case kCmdHome: GoHome(*this); break;
      case kCmdBack: GoBack(*this); break;
      case kCmdForward: GoForward(*this); break;
      case kCmdHistory: OpenHistoryPaletteSet(); break;
      case kCmdFavorites: OpenFavoritesPaletteSet(); break;
      case kCmdFindFeature: OpenFindPaletteSet(); break;
      case kCmdLayerFilter: OpenLayerFilterPaletteSet(); break;
      default: break;
    }
  }
  return CAdUiPaletteSet::OnCommand(wParam, lParam);
}

BOOL CMyPaletteSet::PreTranslateMessage(MSG* msg) {
  if (msg != nullptr && (msg->message == WM_CHAR || msg->message == WM_SYSCHAR)) return CWnd::PreTranslateMessage(msg);
  return CAdUiPaletteSet::PreTranslateMessage(msg);
}

bool CMyPaletteSet::OnClosing() {
  CAdUiPaletteSet::OnClosing();
  if (rangesDialog && rangesDialog->IsWindow()) rangesDialog->DestroyWindow();
  ClearRowPictures();
  ResetBlockLibraryPathCache();
  ReleaseContents();
  return false;
}

LRESULT CMyPaletteSet::OnRButtonDown(WPARAM, LPARAM lParam) {
  int tab = -1;
  const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  if (HitTest(point, &tab) == PSHT_TAB && tab == GetActivePaletteTabIndex()) {
    const auto* palette = dynamic_cast<const CMyPalette*>(GetActivePalette());
    const bool tornOff = palette != nullptr && IsFolderTornOff(currentTableIndex, palette->folderId);
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING | (tornOff ? MF_CHECKED : MF_UNCHECKED), kCmdTearOff, L"Tear-Off");
    CPoint screen = point;
    ClientToScreen(&screen);
    if (static_cast<UINT>(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x, screen.y, this)) ==
        kCmdTearOff)
      TearOffActiveFolder(*this);
  }
  return Default();
}

bool CMyHistoryPaletteSet::OnClosing() {
  CAdUiPaletteSet::OnClosing();
  SetPaletteToolBarButtonState(DraftSet(), kCmdHistory, 1);
  SaveLayout();
  SaveOpenStateValue(0);
  return false;
}

bool CMyFavouritesPaletteSet::OnClosing() {
  CAdUiPaletteSet::OnClosing();
  SetPaletteToolBarButtonState(DraftSet(), kCmdFavorites, 1);
  SaveLayout();
  SaveOpenStateValue(0);
  return false;
}

bool CMyFindPaletteSet::OnClosing() {
  ClearRowPictures();
  CAdUiPaletteSet::OnClosing();
  SetPaletteToolBarButtonState(DraftSet(), kCmdFindFeature, 1);
  SaveLayout();
  SaveOpenStateValue(0);
  return false;
}

bool CMyTearOffPaletteSet::OnClosing() {
  CAdUiPaletteSet::OnClosing();
  if (CMyPaletteSet* draft = DraftSet()) {
    if (IsFolderTornOff(currentTableIndex, folderId)) ToggleFolderTearOffFlag(*draft, currentTableIndex, folderId);
    SaveTearOffFeatures(*draft);
  }
  SaveLayout(key);
  closed = true;
  for (TearOffEntry& entry : TearOffSets())
    if (entry.set.get() == this) entry.closed = true;
  RemoveAllPalettes(*this);
  return false;
}

void CMyTearOffPaletteSet::LoadLayout(int layoutKey) {
  const PaletteFeatureRef ref = DecodePaletteKey(layoutKey);
  const CString table = GetPaletteTableName(ref.tableIndex);
  if (!IsValidFeatureTableName(table)) return;
  CString name;
  name.Format(L"%s %d.xml", static_cast<LPCTSTR>(table), ref.featureId);
  LoadPaletteLayout(*this, name);
}

void CMyTearOffPaletteSet::SaveLayout(int layoutKey) {
  const PaletteFeatureRef ref = DecodePaletteKey(layoutKey);
  const CString table = GetPaletteTableName(ref.tableIndex);
  if (!IsValidFeatureTableName(table)) return;
  CString name;
  name.Format(L"%s %d.xml", static_cast<LPCTSTR>(table), ref.featureId);
  SavePaletteLayout(*this, name);
}

// ---- the family ----

DraftingPaletteSets& PaletteSets() {
  static DraftingPaletteSets sets;
  return sets;
}

CMyPaletteSet* DraftSet() { return PaletteSets().draft.get(); }

PaletteCatalogue* DraftCatalogue() {
  CMyPaletteSet* draft = DraftSet();
  return draft != nullptr ? &draft->catalogue : nullptr;
}

CMyPalette& AddListPalette(CMyPaletteSet& set, const CString& name, int paletteIndex, int folderId, bool withToolBar,
                           bool isFolderPalette) {
  auto palette = std::make_unique<CMyPalette>();
  palette->Create(WS_CHILD | WS_VISIBLE, name, &set);
  palette->paletteIndex = paletteIndex;
  palette->folderId = folderId;
  palette->name = name;
  palette->isFolderPalette = isFolderPalette;
  if (withToolBar) {
    palette->toolBar = std::make_unique<CMyToolBar>();
    palette->toolBar->CreateAndLoad(*palette, set);
  }
  const int listId = isFolderPalette ? set.GetPaletteCount() + 1 : (withToolBar ? paletteIndex + 1 : 1);
  palette->list = std::make_unique<CMyListCtrl>();
  RECT client{};
  palette->GetClientRect(&client);
  palette->list->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_NOCOLUMNHEADER, client, palette.get(),
                        static_cast<UINT>(listId));
  palette->list->InsertColumn(0, L"ha ha", LVCFMT_LEFT, client.right - client.left - 16);
  palette->list->SetExtendedStyle(LVS_EX_FLATSB | LVS_EX_TRACKSELECT | (withToolBar && !isFolderPalette ? LVS_EX_MULTIWORKAREAS : 0));
  if (set.rowImages.GetSafeHandle() == nullptr) set.rowImages.Create(32, 32, ILC_COLOR32 | ILC_MASK, 8, 1);
  palette->list->SetImageList(&set.rowImages, LVSIL_NORMAL);
  palette->list->SetImageList(&set.rowImages, LVSIL_SMALL);
  palette->list->SetBkColor(kPaletteBackground);
  palette->list->set = &set;
  palette->list->EnableToolTips(TRUE);
  palette->LayOut();
  CMyPalette& added = *palette;
  if (isFolderPalette) {
    set.folderPalette = std::move(palette);
  } else {
    set.palettes.push_back(std::move(palette));
  }
  set.AddPalette(&added);
  return added;
}

void ShowBuiltPaletteSet(CMyPaletteSet& set) {
  set.EnableDocking(CBRS_ALIGN_ANY);
  set.RestoreControlBar(AFX_IDW_DOCKBAR_LEFT);
  set.LoadLayout();
  set.ShowWindow(SW_SHOW);
  if (set.GetOpacity() != 100) set.SetOpacity(100);
}

void AddPaletteRow(CMyPaletteSet& set, CMyListCtrl& list, const PaletteFeatureItem& item, const CString& toolTip) {
  const int row = list.InsertItem(list.GetItemCount(), MakePaletteDisplayText(item.name));
  list.SetItemData(row, static_cast<DWORD_PTR>(static_cast<unsigned>(item.id)));
  list.SetItemToolTip(row, 0, toolTip);
  set.rowPictures.push_back(GetPaletteRowPicture(item));
}

void FillTablePalette(CMyPaletteSet& set, CMyPalette& palette, const PaletteTableRecord& record) {
  set.ClearRowPictures();
  for (const PaletteFeatureItem& item : record.items) {
    if (item.isRoot() || item.parentId != 0 || item.hidden != 0 || item.type == L"All") continue;
    if (item.name.IsEmpty() && item.type.CompareNoCase(L"Separator") != 0) continue;
    AddPaletteRow(set, *palette.list, item, item.description);
  }
  palette.list->SetRowPictures(&set.rowPictures);
}

void BuildHistoryPaletteSet(CMyPaletteSet& set) { BuildEntryPaletteSet(set, L"History", false); }
void BuildFavoritesPaletteSet(CMyPaletteSet& set) { BuildEntryPaletteSet(set, L"Favorites", true); }

bool IsHistorySetOpen() { return PaletteSets().history && PaletteSets().history->LoadOpenState() != 0; }
bool IsFavoritesSetOpen() { return PaletteSets().favorites && PaletteSets().favorites->LoadOpenState() != 0; }
bool IsFindSetOpen() { return PaletteSets().find && PaletteSets().find->LoadOpenState() != 0; }

void OpenHistoryPaletteSet() {
  auto& sets = PaletteSets();
  if (sets.history && IsHistorySetOpen()) {
    sets.history->SetFocus();
    return;
  }
  CloseAndDelete(sets.history, kCmdHistory);
  sets.history = CreateSet<CMyHistoryPaletteSet>(L"Normwright History");
  BuildHistoryPaletteSet(*sets.history);
  sets.history->SaveOpenStateValue(1);
  SetPaletteToolBarButtonState(DraftSet(), kCmdHistory, 0);
}

void OpenFavoritesPaletteSet() {
  auto& sets = PaletteSets();
  if (sets.favorites && IsFavoritesSetOpen()) {
    sets.favorites->SetFocus();
    return;
  }
  CloseAndDelete(sets.favorites, kCmdFavorites);
  sets.favorites = CreateSet<CMyFavouritesPaletteSet>(L"Normwright Favorites");
  BuildFavoritesPaletteSet(*sets.favorites);
  sets.favorites->SaveOpenStateValue(1);
  SetPaletteToolBarButtonState(DraftSet(), kCmdFavorites, 0);
}

void OpenFindPaletteSet() {
  auto& sets = PaletteSets();
  if (sets.find && IsFindSetOpen()) {
    sets.find->SetFocus();
    return;
  }
  CloseAndDelete(sets.find, kCmdFindFeature);
  sets.find = CreateSet<CMyFindPaletteSet>(L"Find Feature");
  BuildFindPaletteSet(*sets.find);
  SetPaletteToolBarButtonState(DraftSet(), kCmdFindFeature, 0);
}

void CloseDraftingPaletteSet(CMyPaletteSet* set) {
  if (set == nullptr || set->kind() == PaletteSetKind::TearOff) return;
  set->SaveLayout();
  RemoveFolderPalette(*set);
  const bool wasTearingDown = set->tearingDown;
  set->tearingDown = true;
  while (set->GetPaletteCount() > 0) {
    const int last = set->GetPaletteCount() - 1;
    CAdUiPalette* palette = set->GetPalette(last);
    set->RemovePalette(last);
    auto& owned = set->palettes;
    owned.erase(std::remove_if(owned.begin(), owned.end(), [palette](const auto& p) { return p.get() == palette; }),
                owned.end());
  }
  set->palettes.clear();
  set->tearingDown = wasTearingDown;
}

void CloseAndDeleteHistorySet() { CloseAndDelete(PaletteSets().history, kCmdHistory); }
void CloseAndDeleteFavoritesSet() { CloseAndDelete(PaletteSets().favorites, kCmdFavorites); }
void CloseAndDeleteFindSet() { CloseAndDelete(PaletteSets().find, kCmdFindFeature); }

void SetPaletteToolBarButtonState(CMyPaletteSet* set, UINT commandId, BYTE state) {
  const auto apply = [commandId, state](CMyToolBar& bar) { bar.SetButtonState(commandId, state); };
  if (IsSharedButton(commandId)) {
    if (CMyPaletteSet* draft = DraftSet()) ForEachToolBar(*draft, apply);
    for (TearOffEntry& entry : TearOffSets())
      if (!entry.closed && entry.set) ForEachToolBar(*entry.set, apply);
    return;
  }
  if (set != nullptr) ForEachToolBar(*set, apply);
}

void UpdateSharedPaletteButtons() {
  SetPaletteToolBarButtonState(nullptr, kCmdHistory, IsHistorySetOpen() ? 0 : 1);
  SetPaletteToolBarButtonState(nullptr, kCmdFavorites, IsFavoritesSetOpen() ? 0 : 1);
  SetPaletteToolBarButtonState(nullptr, kCmdFindFeature, IsFindSetOpen() ? 0 : 1);
  SetPaletteToolBarButtonState(nullptr, kCmdLayerFilter, IsLayerFilterSetOpen() ? 0 : 1);
}
