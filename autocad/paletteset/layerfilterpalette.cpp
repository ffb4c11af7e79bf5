#include "autocad/paletteset/layerfilterpalette.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

#include "autocad/blockpreview/acadselectblockdlg.h"
#include "autocad/common/acadgfxhost.h"
#include "autocad/common/acadgfxpalettes.h"
#include "autocad/main/menusandtoolbars.h"
#include "autocad/paletteset/disciplinepicker.h"
#include "autocad/paletteset/palettestatefiles.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/cad/acly.h"
#include "platform/cad/dbapserv.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/templateregistry.h"
#include "platform/win/codepage.h"
#include "platform/win/pathresolve.h"

CMyTreePaletteSet* GlobalLayerFilterPaletteSet = nullptr;

namespace {

constexpr UINT kTreeButtonBitmap = 4249;
constexpr UINT kRefreshBitmap = 4230;
constexpr auto kWorkspaceListDelay = std::chrono::milliseconds(1500);
constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL;
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
// Filters of the drawing show the picture of their kind.
constexpr int kAllImage = 1;
constexpr int kPropertyFilterImage = 2;
constexpr int kGroupFilterImage = 3;

constexpr nw::ui::ControlTemplate kTreeControls[] = {
    {kLayerFilterTreeId, L"SysTreeView32", L"",
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS |
         TVS_FULLROWSELECT,
     0, 0, 314, 184},
};
constexpr nw::ui::DialogTemplate kTreeTemplate{220, L"", WS_POPUP, 0, 0, 316, 216, kTreeControls};

// The owning pointer behind GlobalLayerFilterPaletteSet.
std::unique_ptr<CMyTreePaletteSet>& LayerFilterSet() {
  static std::unique_ptr<CMyTreePaletteSet> set;
  return set;
}

// The one worker of a palette: waits, then asks the palette's window for the workspace list.
// Stopped and joined when the palette goes, so no message reaches a window that is gone.
struct WorkspaceListRequest {
  std::jthread worker;
};
std::map<const CMyTreePalette*, WorkspaceListRequest>& WorkspaceRequests() {
  static std::map<const CMyTreePalette*, WorkspaceListRequest> requests;
  return requests;
}

void PostAfterDelay(std::stop_token stop, HWND window) {
  std::mutex mutex;
  std::condition_variable_any wake;
  std::unique_lock lock(mutex);
  if (wake.wait_for(lock, stop, kWorkspaceListDelay, [] { return false; })) return;
  if (!stop.stop_requested()) PostMessageW(window, kMsgWorkspaceList, 0, 0);
}

CMyTreePalette* TreePalette(CMyTreePaletteSet& set, int index) { return dynamic_cast<CMyTreePalette*>(set.GetPalette(index)); }

void SelectText(CComboBox& list, const CString& text) {
  const int row = list.FindStringExact(-1, text);
  list.SetCurSel(row);
}

CString ChosenText(CComboBox& list) {
  const int row = list.GetCurSel();
  std::wstring text;
  if (row >= 0) list.GetLBText(row, text);
  return CString(text.c_str());
}

void InsertFilterItems(CTreeCtrl& tree, const LayerFilterItemList& items, HTREEITEM parent) {
  for (const LayerFilterItem& item : items) {
    const int image = item.propertyFilter != 0 ? kPropertyFilterImage : kGroupFilterImage;
    HTREEITEM inserted = tree.InsertItem(item.name, image, image, parent, TVI_LAST);
    tree.SetItemData(inserted, static_cast<DWORD_PTR>(item.sequenceNumber));
    InsertFilterItems(tree, item.children, inserted);
  }
}

// The tree of the drawing's filters under "All", beside "All Used Layers", opened one level.
void FillFilterTree(CTreeCtrl& tree, const LayerFilterItemList& items) {
  tree.DeleteAllItems();
  HTREEITEM root = tree.InsertItem(L"All", kAllImage, kAllImage, TVI_ROOT, TVI_LAST);
  tree.SetItemData(root, static_cast<DWORD_PTR>(kAllLayersItem));
  HTREEITEM used = tree.InsertItem(L"All Used Layers", kAllImage, kAllImage, root, TVI_LAST);
  tree.SetItemData(used, static_cast<DWORD_PTR>(kAllUsedLayersItem));
  InsertFilterItems(tree, items, root);
  tree.Expand(root, TVE_EXPAND);
}

// The filter tree of a drawing without filters of its own, for the template gallery.
std::unique_ptr<CDialog> TypicalTree() {
  auto dialog = std::make_unique<CTreeDialog>(nullptr);
  if (!dialog->Create(kTreeTemplate, nullptr)) return nullptr;
  FillFilterTree(dialog->tree, {});
  return dialog;
}
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTreeTemplate, TypicalTree);

HTREEITEM FindItemByText(const CTreeCtrl& tree, HTREEITEM item, const CString& text) {
  for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
    if (CString(tree.GetItemText(item).c_str()).CompareNoCase(text) == 0) return item;
    if (HTREEITEM found = FindItemByText(tree, tree.GetChildItem(item), text)) return found;
  }
  return nullptr;
}

// What the log received after `from`, as 8-bit text; empty when it cannot be read.
std::string ReadLogFrom(const CString& logName, std::uintmax_t from) {
  std::ifstream log(nw::fromWindowsPath(logName.GetString()), std::ios::binary);
  if (!log) return std::string();
  log.seekg(static_cast<std::streamoff>(from));
  if (!log) return std::string();
  return std::string((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
}

std::uintmax_t LogLength(const CString& logName) {
  std::error_code error;
  const std::uintmax_t length = std::filesystem::file_size(nw::fromWindowsPath(logName.GetString()), error);
  return error ? 0 : length;
}

}  // namespace

// ---- CTreeDialog ----

BEGIN_MESSAGE_MAP(CTreeDialog, CDialog)
  ON_WM_SIZE()
  ON_NOTIFY(TVN_SELCHANGED, kLayerFilterTreeId, &CTreeDialog::OnSelChanged)
  ON_MESSAGE(WM_ACTIVATE, &CTreeDialog::OnActivate)
END_MESSAGE_MAP()

CTreeDialog::CTreeDialog(CMyTreePalette* palette) : CDialog(kTreeTemplate, palette), palette_(palette) {}

BOOL CTreeDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  tree.SubclassDlgItem(kLayerFilterTreeId, this);
  return TRUE;
}

void CTreeDialog::OnSize(UINT, int cx, int cy) {
  if (tree.GetSafeHwnd() != nullptr) tree.MoveWindow(0, 0, cx, cy);
}

void CTreeDialog::OnSelChanged(NMHDR*, LRESULT* result) {
  *result = 0;
  if (HTREEITEM item = tree.GetSelectedItem(); item != nullptr && palette_ != nullptr)
    palette_->OnFilterChosen(CString(tree.GetItemText(item).c_str()));
}

LRESULT CTreeDialog::OnActivate(WPARAM wParam, LPARAM) {
  if (LOWORD(wParam) == WA_INACTIVE && palette_ != nullptr) palette_->CloseFilterTree();
  return 0;
}

// ---- CMyTreePalette ----

BEGIN_MESSAGE_MAP(CMyTreePalette, CMyPalette)
  ON_BN_CLICKED(kLayerFilterTreeButtonId, &CMyTreePalette::OnTreeButton)
  ON_BN_CLICKED(kLayerFilterRefreshId, &CMyTreePalette::OnRefreshButton)
  ON_CBN_SELCHANGE(kWorkspaceListId, &CMyTreePalette::OnWorkspaceChosen)
  ON_CBN_SELCHANGE(kProfileListId, &CMyTreePalette::OnProfileChosen)
  ON_CBN_SELCHANGE(kToolPaletteListId, &CMyTreePalette::OnToolPaletteChosen)
END_MESSAGE_MAP()

CMyTreePalette::CMyTreePalette() = default;

CMyTreePalette::~CMyTreePalette() {
  WorkspaceRequests().erase(this);
  if (treeDialog && treeDialog->GetSafeHwnd() != nullptr) treeDialog->DestroyWindow();
}

LRESULT CMyTreePalette::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    if (message == kMsgWorkspaceList) {
      FillWorkspaceList();
      return 0;
    }
    if (message == kMsgSwitchDiscipline) {
      GlobalDisciplinePickerConfig.SwitchDiscipline(static_cast<int>(wParam));
      return 0;
    }
  } catch (...) {
    return 0;
  }
  return CMyPalette::WindowProc(message, wParam, lParam);
}

void CMyTreePalette::RefreshLists(bool first) {
  try {
    GlobalDisciplinePickerConfig.Load();
    if (first) {
      RequestWorkspaceList();
      WorkspaceRequests()[this].worker = std::jthread(PostAfterDelay, GetSafeHwnd());
    } else {
      SelectText(*workspaces, AcadGfxGetCurrentWorkspace());
    }
    profiles->ResetContent();
    for (const CString& name : AcadGfxGetProfileNames()) profiles->AddString(name);
    SelectText(*profiles, AcadGfxGetSysVarText(nullptr, L"CPROFILE"));
    toolPalettes->ResetContent();
    for (const CString& name : AcadGfxGetToolPaletteCatalogNames()) toolPalettes->AddString(name);
    if (const CString active = AcadGfxGetActiveToolPaletteName(); !active.IsEmpty()) SelectText(*toolPalettes, active);
  } catch (...) {
  }
}

void CMyTreePalette::RequestWorkspaceList() {
  const CString logName = AcadGfxGetSysVarText(nullptr, L"LOGFILENAME");
  logLengthAtRequest = logName.IsEmpty() ? 0 : LogLength(logName);
  AcApDocument* document = acDocManager->curDocument();
  const CString hostFolder = AcadGfxGetProductLocation();
  // Without the host's folder there is no LISP file to load; the list falls back to the current workspace.
  if (document == nullptr || hostFolder.IsEmpty()) return;
  const CString cancel = CString(L"(") + CString(L"\x1B") + L")\n";
  const CString load = VersionSwitchLoadExpression(hostFolder);
  for (const CString& text : {cancel, load, CString(L"(c:nwxworkspaces  )\n")})
    acDocManager->sendStringToExecute(document, text.GetString(), false, false, true);
}

void CMyTreePalette::FillWorkspaceList() {
  std::vector<CString> names;
  try {
    const CString logName = AcadGfxGetSysVarText(nullptr, L"LOGFILENAME");
    if (!logName.IsEmpty()) {
      names = ParseWorkspaceLog(ReadLogFrom(logName, logLengthAtRequest));
    }
  } catch (...) {
    names.clear();
  }
  workspaces->ResetContent();
  const CString current = AcadGfxGetCurrentWorkspace();
  if (names.empty()) {
    workspaces->AddString(current);
    workspaces->SetCurSel(0);
    workspaces->EnableWindow(FALSE);
    return;
  }
  workspaces->EnableWindow(TRUE);
  for (const CString& name : names) workspaces->AddString(name);
  SelectText(*workspaces, current);
}

void CMyTreePalette::Refresh() {
  int counter = 0;
  filterEdit->SetWindowText(AcadGfxGetCurrentLayerFilterName(&counter, acdbHostApplicationServices()->workingDatabase()));
  RefreshLists(false);
}

void CMyTreePalette::CloseFilterTree() {
  if (treeDialog && treeDialog->GetSafeHwnd() != nullptr) treeDialog->DestroyWindow();
  treeDialog.reset();
}

void CMyTreePalette::ToggleFilterTree() {
  try {
    if (treeDialog) {
      CloseFilterTree();
      return;
    }
    treeDialog = std::make_unique<CTreeDialog>(this);
    treeDialog->Create(kTreeTemplate, this);
    treeDialog->ModifyStyle(WS_POPUP, WS_CHILD);
    RECT edit{};
    filterEdit->GetClientRect(&edit);
    CPoint topLeft(edit.left, edit.top);
    CPoint bottomRight(edit.right, edit.bottom);
    ClientToScreen(&topLeft);
    ClientToScreen(&bottomRight);
    treeDialog->MoveWindow(topLeft.x + 5, topLeft.y + 25, bottomRight.x + 10 - (topLeft.x + 5),
                           bottomRight.y + 220 - (topLeft.y + 25));
    CTreeCtrl& tree = treeDialog->tree;
    if (auto* owner = dynamic_cast<CMyTreePaletteSet*>(set())) {
      tree.SetImageList(&owner->images, TVSIL_NORMAL);
      tree.SetImageList(&owner->images, TVSIL_STATE);
    }
    int counter = 0;
    filterItems = AcadGfxGetLayerFilters(&counter, acdbHostApplicationServices()->workingDatabase());
    FillFilterTree(tree, filterItems);
    std::wstring shown;
    filterEdit->GetWindowText(shown);
    if (HTREEITEM match = FindItemByText(tree, tree.GetRootItem(), CString(shown.c_str()))) {
      tree.SelectItem(match);
      tree.EnsureVisible(match);
    }
    treeDialog->ShowWindow(SW_SHOW);
  } catch (...) {
  }
}

void CMyTreePalette::OnFilterChosen(const CString& name) {
  try {
    filterEdit->SetWindowText(name);
    AcLyLayerFilterManager* manager = aclyGetLayerFilterManager(acdbHostApplicationServices()->workingDatabase());
    AcLyLayerFilter* root = nullptr;
    AcLyLayerFilter* current = nullptr;
    if (manager == nullptr || manager->getFilters(root, current) != Acad::eOk || root == nullptr) return;
    int counter = 0;
    if (AcLyLayerFilter* chosen = AcadGfxFindLayerFilter(&counter, root, name, {})) manager->setFilters(root, chosen);
  } catch (...) {
  }
}

void CMyTreePalette::OnWorkspaceChosen() {
  try {
    AcadGfxSetCurrentWorkspace(ChosenText(*workspaces));
  } catch (...) {
  }
}

void CMyTreePalette::OnProfileChosen() {
  try {
    AcadGfxSetCurrentProfile(ChosenText(*profiles));
  } catch (...) {
  }
}

void CMyTreePalette::OnToolPaletteChosen() {
  try {
    AcadGfxSetActiveToolPalette(ChosenText(*toolPalettes));
  } catch (...) {
  }
}

// ---- CMyTreePaletteSet ----

bool CMyTreePaletteSet::OnClosing() {
  ClearRowPictures();
  CAdUiPaletteSet::OnClosing();
  SetPaletteToolBarButtonState(DraftSet(), kCmdLayerFilter, 1);
  SaveLayout();
  SaveOpenStateValue(0);
  AcadGfxRemovePopupMenuFromMenuBar(kDisciplinePopup);
  return false;
}

// ---- building and opening ----

std::vector<CString> ParseWorkspaceLog(const std::string& logText) {
  std::vector<CString> names;
  int emptyLines = 0;
  size_t start = 0;
  while (start <= logText.size() && emptyLines < 2) {
    size_t end = logText.find('\n', start);
    if (end == std::string::npos) end = logText.size();
    CString line(nw::fromAnsi(std::string_view(logText).substr(start, end - start)).c_str());
    line.Trim();
    if (line.IsEmpty()) {
      ++emptyLines;
    } else if (emptyLines == 1) {
      names.push_back(line);
    }
    start = end + 1;
  }
  return names;
}

void CreateLayerFilterPalette(CMyTreePaletteSet& set) {
  auto owned = std::make_unique<CMyTreePalette>();
  CMyTreePalette& palette = *owned;
  palette.Create(WS_CHILD | WS_VISIBLE, L"Layer Filter", &set);
  set.AddPalette(&palette);
  palette.paletteIndex = 0;
  palette.folderId = 0;
  palette.name = L"Layer Filter";
  palette.isFolderPalette = false;
  set.palettes.push_back(std::move(owned));
  set.SetName(L"Layer Filter");

  set.images.Create(16, 16, ILC_COLOR8 | ILC_MASK, 8, 1);

  palette.filterEdit = std::make_unique<CEdit>();
  palette.filterEdit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, RECT{5, 4, 250, 25},
                             &palette, kLayerFilterEditId);
  palette.treeButton = std::make_unique<CMyBitmapButton>();
  palette.treeButton->Create(L"", kButtonStyle, RECT{251, 3, 271, 25}, &palette, kLayerFilterTreeButtonId);
  palette.treeButton->LoadBitmap(kTreeButtonBitmap);
  const auto makeList = [&palette](std::unique_ptr<CComboBox>& list, RECT rect, UINT id) {
    list = std::make_unique<CComboBox>();
    list->Create(kListStyle, rect, &palette, id);
  };
  makeList(palette.workspaces, RECT{276, 4, 476, 204}, kWorkspaceListId);
  makeList(palette.profiles, RECT{481, 4, 681, 204}, kProfileListId);
  makeList(palette.toolPalettes, RECT{686, 4, 926, 204}, kToolPaletteListId);
  palette.refreshButton = std::make_unique<CMyBitmapButton>();
  palette.refreshButton->Create(L"", kButtonStyle, RECT{931, 3, 951, 25}, &palette, kLayerFilterRefreshId);
  palette.refreshButton->LoadBitmap(kRefreshBitmap);

  ShowBuiltPaletteSet(set);
  palette.RefreshLists(true);
  palette.Refresh();
  BuildDisciplineMenu(GlobalDisciplinePickerConfig);
}

void ReopenLayerFilterPaletteSet() {
  CloseAndDeleteLayerFilterSet();
  auto& set = LayerFilterSet();
  set = std::make_unique<CMyTreePaletteSet>();
  set->Create(L"Layer Filter", kPaletteSetWindowStyle, kLayerFilterSetRect, CWnd::FromHandle(adsw_acadMainWnd()),
              kLayerFilterSetStyle);
  GlobalLayerFilterPaletteSet = set.get();
  CreateLayerFilterPalette(*set);
  set->SaveOpenStateValue(1);
  SetPaletteToolBarButtonState(DraftSet(), kCmdLayerFilter, 0);
}

void CloseAndDeleteLayerFilterSet() {
  auto& set = LayerFilterSet();
  if (!set) return;
  GlobalLayerFilterPaletteSet = nullptr;
  CloseDraftingPaletteSet(set.get());
  set.reset();
  AcadGfxRemovePopupMenuFromMenuBar(kDisciplinePopup);
  SetPaletteToolBarButtonState(DraftSet(), kCmdLayerFilter, 1);
}

void RefreshLayerFilterPalettes() {
  if (GlobalLayerFilterPaletteSet == nullptr) return;
  for (int i = 0; i < GlobalLayerFilterPaletteSet->GetPaletteCount(); ++i)
    if (CMyTreePalette* palette = TreePalette(*GlobalLayerFilterPaletteSet, i)) palette->Refresh();
}

bool IsLayerFilterSetOpen() { return GlobalLayerFilterPaletteSet != nullptr && GlobalLayerFilterPaletteSet->LoadOpenState() != 0; }

void OpenLayerFilterPaletteSet() {
  if (IsLayerFilterSetOpen()) {
    GlobalLayerFilterPaletteSet->SetFocus();
    return;
  }
  ReopenLayerFilterPaletteSet();
}
