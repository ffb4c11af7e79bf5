#include "autocad/conform/ftmselecttables.h"

#include <algorithm>
#include <string>

#include "autocad/conform/conformservices.h"
#include "autocad/conform/ftmcreatedialog.h"
#include "autocad/conform/tablenames.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/privileges.h"
#include "autocad/main/userstatefiles.h"
#include "autocad/scan/brandinfo.h"
#include "autocad/standards/memorise.h"
#include "autocad/symbology/elementclassicon.h"
#include "kelnorlib/qzdbwin.h"
#include "platform/cad/dbapserv.h"
#include "platform/ui/templateregistry.h"
#include "platform/win/registry.h"

namespace nw::conform {

using nw::plugin::Plugin;

namespace {

constexpr const wchar_t* kTitle = L"Normwright";
constexpr const wchar_t* kDialogDataKey = L"Software\\Kelnor Software\\Normwright\\Dialogs\\QVS:AcadFTMSelectTables";
constexpr const wchar_t* kBrandCheckValue = L"BRANDCHECK";
constexpr int kBrandedIcon = 4701, kLockedIcon = 4702;

using Outer = AcadFTMSelectTables;
using Inner = SelectTables;

constexpr DWORD kLabel = SS_LEFT;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr nw::ui::ControlTemplate kControls[] = {
    {Inner::kTableList, L"SysListView32", L"", LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 7, 7, 210, 170},
    {-1, L"Static", L"Table Source:", kLabel, 225, 7, 60, 8},
    {Inner::kTableSource, L"Static", L"Database", kLabel, 290, 7, 168, 8},
    {-1, L"Static", L"Branded Tables:", kLabel, 225, 19, 60, 8},
    {Inner::kBrandedTables, L"Static", L"", kLabel, 290, 19, 168, 16},
    {-1, L"Static", L"Name:", kLabel, 225, 40, 60, 8},
    {Inner::kNameLabel, L"Static", L"", kLabel, 290, 40, 168, 8},
    {-1, L"Static", L"Description:", kLabel, 225, 51, 60, 8},
    {Inner::kDescriptionLabel, L"Static", L"", kLabel, 290, 51, 168, 8},
    {-1, L"Static", L"Version:", kLabel, 225, 62, 60, 8},
    {Inner::kVersionLabel, L"Static", L"0.0", kLabel, 290, 62, 168, 8},
    {-1, L"Static", L"Created:", kLabel, 225, 73, 60, 8},
    {Inner::kCreatedLabel, L"Static", L"", kLabel, 290, 73, 168, 8},
    {-1, L"Static", L"Last Modified:", kLabel, 225, 84, 60, 8},
    {Inner::kModifiedLabel, L"Static", L"", kLabel, 290, 84, 168, 8},
    {-1, L"Static", L"Local Cache:", kLabel, 225, 95, 60, 8},
    {Inner::kCacheLabel, L"Static", L"", kLabel, 290, 95, 168, 8},
    {-1, L"Static", L"Entries:", kLabel, 225, 106, 60, 8},
    {Inner::kEntriesLabel, L"Static", L"0", kLabel, 290, 106, 168, 8},
    {Inner::kReadOnly, L"Button", L"Read Only", kCheck, 225, 120, 80, 10},
    {Inner::kAutoBrand, L"Button", L"Automatically Brand", kCheck | WS_DISABLED, 310, 120, 100, 10},
    {Inner::kBrand, L"Button", L"Brand", kPush, 225, 135, 50, 14},
    {Inner::kUnbrand, L"Button", L"Unbrand", kPush, 280, 135, 50, 14},
    {Inner::kSettings, L"Button", L"&Settings", kPush, 335, 135, 50, 14},
    {Inner::kCreate, L"Button", L"&Create", kPush, 225, 155, 50, 14, true},
    {Inner::kModify, L"Button", L"&Modify", kPush, 280, 155, 50, 14, true},
    {Inner::kDelete, L"Button", L"&Delete", kPush, 335, 155, 50, 14, true},
    {Inner::kDeleteCache, L"Button", L"Delete Cac&he", kPush, 390, 155, 68, 14},
    {Inner::kSyncData, L"Button", L"Sync Data", kPush, 390, 135, 68, 14},
    {IDOK, L"Button", L"Open", BS_DEFPUSHBUTTON | WS_TABSTOP, 300, 186, 50, 14},
    {IDCANCEL, L"Button", L"Cancel", kPush, 355, 186, 50, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{Outer::kTemplateId,
                                           L"Feature Table Manager: Select Tables",
                                           WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_SYSMENU,
                                           0,
                                           0,
                                           465,
                                           207,
                                           kControls,
                                           L"MS Shell Dlg",
                                           8,
                                           Outer::kMenuId};
NW_REGISTER_DIALOG_TEMPLATE(kTemplate);

void BuildSelectTablesMenu(CMenu& bar) {
  CMenu styles;
  styles.CreatePopupMenu();
  styles.AppendMenu(MF_STRING, Inner::kMemorizeCommand, L"Memorize Layers, Linetypes && Styles");
  CMenu file;
  file.CreatePopupMenu();
  file.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(styles.Detach()), L"Layers, Linetypes && Styles");
  bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file.Detach()), L"&File");
}

std::vector<CString> ToVector(const CStringList& list) {
  std::vector<CString> names;
  for (POSITION at = list.GetHeadPosition(); at != nullptr;) names.push_back(list.GetNext(at));
  return names;
}

void ReplaceBoth(CStringList& selection, const std::vector<CString>& names) {
  selection.RemoveAll();
  SessionTableNames().RemoveAll();
  for (const CString& name : names) {
    selection.AddTail(name);
    SessionTableNames().AddTail(name);
  }
}

void SetImage(CListCtrl& list, int row, int image) {
  LVITEM item{};
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  item.iImage = image;
  list.SetItem(&item);
}

bool IsShown(CWnd& control) { return (control.GetStyle() & WS_VISIBLE) != 0 && control.IsWindowEnabled(); }

std::optional<DWORD> ReadBrandCheck() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kDialogDataKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  DWORD value = 0, size = sizeof value, type = 0;
  const LSTATUS status =
      RegQueryValueExW(key, kBrandCheckValue, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || type != REG_DWORD) return std::nullopt;
  return value;
}

void WriteBrandCheck(DWORD value) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kDialogDataKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return;
  RegSetValueExW(key, kBrandCheckValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

}  // namespace

CStringList& SessionTableNames() {
  static CStringList names(10);
  return names;
}

// --- SelectTables ---------------------------------------------------------------------------

SelectTables::SelectTables(ProgramState* programState, int mode) : state(programState), editorMode(mode) {}

bool SelectTables::HasPrivilege(std::uint32_t bits) const {
  return state != nullptr && (state->userProfile.privileges & bits) == bits;
}

bool SelectTables::LockedOnly() const {
  return HasPrivilege(nw::plugin::kPrivLockFeatureTables) && !HasPrivilege(nw::plugin::kPrivAllowOtherFeatureTables);
}

std::vector<CString> SelectTables::LockedTables() const {
  if (!HasPrivilege(nw::plugin::kPrivLockFeatureTables)) return {};
  return SplitTableNames(CString(Plugin().profile.lockedFeatureTables.c_str()));
}

void SelectTables::AppendItem(const CString& name, const std::vector<CString>& remembered,
                              const std::vector<CString>& locked) {
  const int row = tableList.InsertItem(tableList.GetItemCount(), name.GetString(), kNoImage);
  const bool isLocked = ContainsExactly(locked, name);
  if (ContainsExactly(remembered, name) || isLocked) tableList.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  if (isLocked) SetImage(tableList, row, kLockedImage);
}

void SelectTables::FillList() {
  if (!qzDBWin_isConnected()) {
    tableSourceLabel.SetWindowText(L"Not connected to the database");
    return;
  }
  while (tableList.DeleteColumn(0)) {
  }
  tableList.InsertColumn(0, L"Feature Tables", LVCFMT_LEFT, 200);
  PromptReviewSuggestions();
  tableSourceLabel.SetWindowText(dataSourceName.GetString());

  std::vector<std::wstring> remembered;
  nw::plugin::ReadSettingsListFile(kRememberedListName, dataSourceName.GetString(), remembered);
  rememberedSelection.RemoveAll();
  for (const std::wstring& name : remembered) rememberedSelection.AddTail(CString(name.c_str()));
  const std::vector<CString> rememberedNames = ToVector(rememberedSelection);

  wchar_t** names = nullptr;
  int count = 0;
  if (qzDBWin_describeDatabaseW(&names, &count) == 1) {
    const std::vector<CString> locked = LockedTables();
    const bool lockedOnly = LockedOnly();
    const CString disallowed(Plugin().settings.disallowedTableNames.c_str());
    for (int i = 0; i < count; ++i) {
      const std::optional<CString> table = FeatureTableOfDatabaseTable(CString(names[i]));
      if (!table) continue;
      if (lockedOnly && !ContainsExactly(locked, *table)) continue;
      if (IsTableDisallowed(*table, disallowed)) continue;
      AppendItem(*table, rememberedNames, locked);
    }
    qzDBWin_freeStringsArrayW(names, count);
  }

  if (tableList.GetItemCount() > 0 && tableList.GetSelectedCount() == 0)
    tableList.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  ShowTableInfo();
  UpdateMaintenanceButtons();
  if (tableList.GetSelectedCount() > 0 && editorMode == 0) StoreSelection();
}

std::vector<CString> SelectTables::SelectedNames() const {
  std::vector<CString> names;
  for (int row = 0; row < tableList.GetItemCount(); ++row)
    if (tableList.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)
      names.push_back(CString(tableList.GetItemText(row, 0).c_str()));
  return names;
}

void SelectTables::StoreSelection() {
  const std::vector<CString> names = SelectedNames();
  selection.RemoveAll();
  for (const CString& name : names) selection.AddTail(name);
  if (state != nullptr && readOnlyCheck.GetSafeHwnd() != nullptr && IsShown(readOnlyCheck))
    state->sessionReadOnly = readOnlyCheck.GetCheck() == BST_CHECKED ? 1 : 0;
  if (state != nullptr && !names.empty()) {
    const std::wstring last = names.back().GetString();
    const std::size_t room = std::size(state->currentFeatureTableName) - 1;
    const std::size_t length = std::min(last.size(), room);
    std::copy_n(last.begin(), length, state->currentFeatureTableName);
    state->currentFeatureTableName[length] = L'\0';
  }
  std::vector<std::wstring> entries;
  for (const CString& name : names) entries.emplace_back(name.GetString());
  nw::plugin::SaveSettingsListFile(kRememberedListName, dataSourceName.GetString(), entries);
}

bool SelectTables::CheckAllowedTables() const {
  const CString allowedSetting(Plugin().settings.allowedTableNames.c_str());
  if (HasPrivilege(nw::plugin::kPrivEditFeatureTable) || allowedSetting.IsEmpty()) return true;
  const std::vector<CString> allowed = SplitTableNames(allowedSetting);
  CString refused;
  for (const CString& name : SelectedNames()) {
    if (ContainsNoCase(allowed, name)) continue;
    if (!refused.IsEmpty()) refused += L",";
    refused += name;
  }
  if (refused.IsEmpty()) return true;
  CString message;
  message.Format(
      L"Following table can not be opened due to user privilages and setting of "
      L"_NORMWRIGHT_ALLOWED_TABLE_NAMES config variable : %s",
      refused.GetString());
  ::MessageBox(nullptr, message.GetString(), kTitle, MB_OK | MB_ICONERROR);
  return false;
}

void SelectTables::RefreshBrandState(CWnd& dialog) {
  try {
    const std::vector<CString> locked = LockedTables();
    for (int row = 0; row < tableList.GetItemCount(); ++row)
      SetImage(tableList, row,
               ContainsExactly(locked, CString(tableList.GetItemText(row, 0).c_str())) ? kLockedImage : kNoImage);
    AcDbDatabase* drawing = acdbHostApplicationServices()->workingDatabase();
    const bool branded = drawing != nullptr && IsDrawingBranded(drawing);
    CString brandedText;
    if (branded) {
      const BrandInfo brand(drawing);
      for (const CString& table : brand.featureTables) {
        if (!brandedText.IsEmpty()) brandedText += L", ";
        brandedText += table;
        for (int row = 0; row < tableList.GetItemCount(); ++row)
          if (CString(tableList.GetItemText(row, 0).c_str()).CompareNoCase(table.GetString()) == 0)
            SetImage(tableList, row, kBrandedImage);
      }
    }
    brandedTablesLabel.SetWindowText(brandedText.GetString());
    if (CWnd* brand = dialog.GetDlgItem(kBrand))
      brand->EnableWindow(!branded && HasPrivilege(nw::plugin::kPrivBrandDrawing));
    if (CWnd* unbrand = dialog.GetDlgItem(kUnbrand))
      unbrand->EnableWindow(branded && HasPrivilege(nw::plugin::kPrivUnbrandExistingFile));
    dialog.Invalidate();
  } catch (...) {
    // A drawing whose brand cannot be read leaves the marks as they were.
  }
}

// --- AcadFTMSelectTables --------------------------------------------------------------------

BEGIN_MESSAGE_MAP(AcadFTMSelectTables, CDialog)
ON_BN_CLICKED(SelectTables::kBrand, &AcadFTMSelectTables::OnBrand)
ON_BN_CLICKED(SelectTables::kUnbrand, &AcadFTMSelectTables::OnUnbrand)
ON_BN_CLICKED(SelectTables::kReadOnly, &AcadFTMSelectTables::OnReadOnly)
ON_BN_CLICKED(SelectTables::kAutoBrand, &AcadFTMSelectTables::OnAutoBrand)
ON_BN_CLICKED(SelectTables::kSettings, &AcadFTMSelectTables::OnSettings)
ON_NOTIFY(NM_DBLCLK, SelectTables::kTableList, &AcadFTMSelectTables::OnTableDoubleClick)
ON_NOTIFY(LVN_ITEMCHANGED, SelectTables::kTableList, &AcadFTMSelectTables::OnTableItemChanged)
ON_BN_CLICKED(SelectTables::kCreate, &AcadFTMSelectTables::OnCreate)
ON_BN_CLICKED(SelectTables::kModify, &AcadFTMSelectTables::OnModify)
ON_BN_CLICKED(SelectTables::kDelete, &AcadFTMSelectTables::OnDelete)
ON_BN_CLICKED(SelectTables::kDeleteCache, &AcadFTMSelectTables::OnDeleteCache)
ON_BN_CLICKED(SelectTables::kSyncData, &AcadFTMSelectTables::OnSyncData)
ON_COMMAND(SelectTables::kMemorizeCommand, &AcadFTMSelectTables::OnMemorize)
END_MESSAGE_MAP()

AcadFTMSelectTables::AcadFTMSelectTables(ProgramState* state, int editorMode, CWnd* parent)
    : CDialog(kTemplate, parent), selectTables(state, editorMode) {
  nw::ui::registerMenuResource(kMenuId, &BuildSelectTablesMenu);
}

void AcadFTMSelectTables::DoDataExchange(CDataExchange* dx) {
  SelectTables& inner = selectTables;
  DDX_Control(dx, Inner::kDelete, inner.deleteButton);
  DDX_Control(dx, Inner::kCreate, inner.createButton);
  DDX_Control(dx, Inner::kModify, inner.modifyButton);
  DDX_Control(dx, Inner::kReadOnly, inner.readOnlyCheck);
  DDX_Control(dx, Inner::kAutoBrand, inner.autoBrandCheck);
  DDX_Control(dx, Inner::kTableSource, inner.tableSourceLabel);
  DDX_Control(dx, Inner::kBrandedTables, inner.brandedTablesLabel);
  DDX_Control(dx, Inner::kNameLabel, inner.nameLabel);
  DDX_Control(dx, Inner::kCacheLabel, inner.cacheLabel);
  DDX_Control(dx, Inner::kModifiedLabel, inner.modifiedLabel);
  DDX_Control(dx, Inner::kEntriesLabel, inner.entriesLabel);
  DDX_Control(dx, Inner::kDescriptionLabel, inner.descriptionLabel);
  DDX_Control(dx, Inner::kVersionLabel, inner.versionLabel);
  DDX_Control(dx, Inner::kCreatedLabel, inner.createdLabel);
  DDX_Control(dx, Inner::kTableList, inner.tableList);
  DDX_Control(dx, Inner::kDeleteCache, inner.deleteCacheButton);
  DDX_Control(dx, Inner::kSettings, inner.settingsButton);
}

BOOL AcadFTMSelectTables::OnInitDialog() {
  CDialog::OnInitDialog();
  selectTables.FillList();
  InitAutoBrand();
  imageList.Create(16, 16, ILC_MASK | ILC_COLOR24, 8, 8);
  AddInstalledIcon(&imageList, kBrandedIcon);
  AddInstalledIcon(&imageList, kLockedIcon);
  selectTables.tableList.SetImageList(&imageList, LVSIL_SMALL);
  selectTables.tableList.SetImageList(&imageList, LVSIL_NORMAL);
  selectTables.RefreshBrandState(*this);
  return TRUE;
}

void AcadFTMSelectTables::InitAutoBrand() {
  CButton& box = selectTables.autoBrandCheck;
  const auto& settings = Plugin().settings;
  if (brandOption && selectTables.HasPrivilege(nw::plugin::kPrivBrandDrawing) && settings.brandingAuto) {
    box.ShowWindow(SW_SHOW);
    box.EnableWindow(TRUE);
    const std::optional<DWORD> stored = ReadBrandCheck();
    bool checked = false;
    switch (settings.brandingAutoDefault) {
      case 0:
        checked = false;
        break;
      case 1:
        checked = true;
        break;
      case 2:
        checked = stored.value_or(1) != 0;
        break;
      default:
        checked = stored.value_or(0) != 0;
        break;
    }
    box.SetCheck(checked ? BST_CHECKED : BST_UNCHECKED);
  } else {
    box.ShowWindow(SW_HIDE);
  }
  if (brandOption) selectTables.readOnlyCheck.ShowWindow(SW_HIDE);
}

void AcadFTMSelectTables::OnOK() {
  if (selectTables.tableList.GetSelectedCount() == 0) return;
  if (!selectTables.CheckAllowedTables()) return;
  selectTables.StoreSelection();
  if (selectTables.HasPrivilege(nw::plugin::kPrivLockFeatureTables | nw::plugin::kPrivAllowOtherFeatureTables)) {
    for (const CString& locked : selectTables.LockedTables())
      if (selectTables.selection.Find(locked) == nullptr) selectTables.selection.AddTail(locked);
  }
  ReplaceBoth(selectTables.selection, ToVector(selectTables.selection));
  if (brandOption) {
    autoBrandResult = selectTables.autoBrandCheck.GetCheck() == BST_CHECKED;
    WriteBrandCheck(autoBrandResult ? 1 : 0);
  }
  EndDialog(IDOK);
}

void AcadFTMSelectTables::SetSelectedTableList(const CStringList& names) {
  ReplaceBoth(selectTables.selection, ToVector(names));
}

void AcadFTMSelectTables::SetSelectedTables(const CString& commaSeparated) {
  ReplaceBoth(selectTables.selection, SplitTableNames(commaSeparated));
}

void AcadFTMSelectTables::OnBrand() {
  const std::vector<CString> names = selectTables.SelectedNames();
  if (names.empty()) {
    ::MessageBox(nullptr, L"You have to select at least one feature table for branding.", kTitle,
                 MB_OK | MB_ICONWARNING);
    return;
  }
  if (BrandWithTables(acdbHostApplicationServices()->workingDatabase(), selectTables.dataSourceName, names) == 0)
    ::MessageBox(nullptr, L"Can not set branding information !!!", kTitle, MB_OK | MB_ICONERROR);
  selectTables.RefreshBrandState(*this);
}

void AcadFTMSelectTables::OnUnbrand() {
  RemoveDrawingBrand(acdbHostApplicationServices()->workingDatabase());
  selectTables.RefreshBrandState(*this);
}

void AcadFTMSelectTables::OnReadOnly() {
  if (selectTables.state != nullptr)
    selectTables.state->sessionReadOnly = selectTables.readOnlyCheck.GetCheck() == BST_CHECKED ? 1 : 0;
  selectTables.UpdateMaintenanceButtons();
}

void AcadFTMSelectTables::OnAutoBrand() { autoBrandResult = selectTables.autoBrandCheck.GetCheck() == BST_CHECKED; }

void AcadFTMSelectTables::OnSettings() {
  const auto& settings = Plugin().settings;
  if (const auto& show = GetConformServices().showProgramSettings) show(settings.serverDir, settings.clientDir, this);
}

void AcadFTMSelectTables::OnTableDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  OnOK();
}

void AcadFTMSelectTables::OnTableItemChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  if ((change->uChanged & LVIF_STATE) != 0 && (change->uNewState & (LVIS_SELECTED | LVIS_FOCUSED)) != 0)
    selectTables.ShowTableInfo();
}

void AcadFTMSelectTables::OnCreate() {
  AcadFTMTableDialog dialog(this);
  dialog.mode = AcadFTMTableDialog::kCreateMode;
  if (dialog.DoModal() != IDOK || dialog.name.IsEmpty()) return;
  selectTables.CreateTable(dialog.name, dialog.description);
  selectTables.RefreshBrandState(*this);
}

void AcadFTMSelectTables::OnModify() { selectTables.ModifyTable(); }

void AcadFTMSelectTables::OnDelete() { selectTables.DeleteTable(); }

void AcadFTMSelectTables::OnDeleteCache() { selectTables.DeleteCache(); }

void AcadFTMSelectTables::OnSyncData() { selectTables.SyncData(); }

void AcadFTMSelectTables::OnMemorize() {
  const std::vector<CString> names = selectTables.SelectedNames();
  if (!names.empty()) FTE::MemorizeLayersStyles(names, nullptr);
}

}  // namespace nw::conform
