// The Feature Table Manager's table maintenance: the facts of the selected table, the
// maintenance buttons, create, modify, delete, the local caches, the synchronisation report and
// the review prompt for suggested features.
#include <memory>
#include <string>

#include "autocad/common/messagedialogs.h"
#include "autocad/conform/ftmrenamedialog.h"
#include "autocad/conform/ftmselecttables.h"
#include "autocad/conform/reviewsuggested.h"
#include "autocad/conform/suggestedfeatures.h"
#include "autocad/main/privileges.h"
#include "autocad/main/userstatefiles.h"
#include "autocad/standards/standardswritelock.h"
#include "kelnorlib/knmath.h"
#include "kelnorlib/qzdbwin.h"
#include "platform/cad/acedads.h"
#include "platform/win/fileops.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/base/timedate.h"
#include "qvslib/src/ftm/dictionarycache.h"
#include "qvslib/src/ftm/featuretable.h"
#include "qvslib/src/ftm/featuretabledb.h"
#include "qvslib/src/ftm/featuretabledbsql.h"
#include "qvslib/src/ftm/featuretabledbversion.h"
#include "qvslib/src/ftm/featuretablename.h"

namespace nw::conform {

namespace {

constexpr const wchar_t* kTitle = L"Normwright";
constexpr const wchar_t* kInstalledVersion = L"8.30.07";
constexpr const wchar_t* kPlatformVersion = L"AutoCAD";
constexpr const wchar_t* kNewTableVersion = L"0.0";
constexpr int kRootFlags = 24;
constexpr const wchar_t* kStyleCachePrefixes[] = {L"Txtstyles_", L"Dimstyles_", L"Layers_", L"Linetypes_",
                                                  L"Mleaderstyles_"};

int ShowBox(const CString& text, UINT type = MB_OK) {
  return ::MessageBox(adsw_acadMainWnd(), text.GetString(), kTitle, type);
}

CString FirstSelected(const CListCtrl& list) {
  POSITION at = list.GetFirstSelectedItemPosition();
  if (at == nullptr) return CString();
  return CString(list.GetItemText(list.GetNextSelectedItem(at), 0).c_str());
}

bool FileExists(const CString& path) { return GetFileAttributesW(path.GetString()) != INVALID_FILE_ATTRIBUTES; }

void SetLabel(CStatic& label, const CString& text) {
  if (label.GetSafeHwnd() != nullptr) label.SetWindowText(text.GetString());
}

}  // namespace

int SelectTables::ShowTableInfo() {
  CString name, description, version, created, lastModified, entries;
  const CString table = FirstSelected(tableList);
  const bool selected = !table.IsEmpty();
  // Names that no statement can quote are shown without facts.
  if (selected && IsValidFeatureTableName(table)) {
    bool first = true;
    // In the history's own order: some products return an updated row after the others.
    ftdb::Query(L"SELECT " + ftdb::Quoted(L"Action_Date") + L", " + ftdb::Quoted(L"Action") + L", " +
                    ftdb::Quoted(L"Table_Version") + L" FROM " + ftdb::HistoryTable(table) + L" ORDER BY " +
                    ftdb::Quoted(L"Report_Number"),
                [&](const FeatureTableRow& row) {
                  if (row.values.size() < 3) return true;
                  if (first) created = row.values[0];
                  first = false;
                  lastModified = row.values[0];
                  version = row.values[2];
                  return true;
                });
    bool rootFound = false;
    const bool ran = ftdb::Query(L"SELECT " + ftdb::Quoted(L"Feature") + L", " + ftdb::Quoted(L"Description") +
                                     L" FROM " + ftdb::FeatureTable(table) + L" WHERE " + ftdb::Quoted(L"Id") + L" = 0",
                                 [&](const FeatureTableRow& row) {
                                   rootFound = row.values.size() >= 2;
                                   if (rootFound) {
                                     name = row.values[0];
                                     description = row.values[1];
                                   }
                                   return false;
                                 });
    if (ran && !rootFound) name = description = table;
    ftdb::QueryFirstValue(L"SELECT COUNT(*) FROM " + ftdb::FeatureTable(table), entries);
  }
  SetLabel(nameLabel, name);
  SetLabel(descriptionLabel, description);
  SetLabel(versionLabel, version);
  SetLabel(createdLabel, created);
  SetLabel(modifiedLabel, lastModified);
  SetLabel(entriesLabel, entries);
  if (!selected) SetLabel(cacheLabel, CString());
  return selected ? 1 : 0;
}

void SelectTables::UpdateMaintenanceButtons() {
  const bool maintenance = state != nullptr && state->tableMaintenance != 0;
  const bool editable = HasPrivilege(nw::plugin::kPrivEditFeatureTable) && state->sessionReadOnly == 0;
  if (readOnlyCheck.GetSafeHwnd() != nullptr) {
    readOnlyCheck.EnableWindow(maintenance ? TRUE : FALSE);
    readOnlyCheck.SetCheck(!maintenance || state->sessionReadOnly != 0 ? BST_CHECKED : BST_UNCHECKED);
  }
  const int show = maintenance && editable && !LockedOnly() ? SW_SHOW : SW_HIDE;
  for (CButton* button : {&createButton, &modifyButton, &deleteButton, &deleteCacheButton})
    if (button->GetSafeHwnd() != nullptr) button->ShowWindow(show);
}

void SelectTables::CreateTable(const CString& name, const CString& description) {
  if (!qzDBWin_isConnected()) {
    ShowBox(L"Not connected to the database");
    return;
  }
  if (name.Find(L' ') >= 0) {
    ShowBox(L"ERROR: Invalid table name, contains space");
    return;
  }
  if (name.Find(L'\'') >= 0) {
    ShowBox(L"ERROR: Invalid table name, contains apostrophe");
    return;
  }
  if (HoldsTableListSeparator(name)) {
    ShowBox(L"ERROR: Invalid table name, contains comma or semicolon");
    return;
  }
  if (HoldsIconsSectionEnd(name)) {
    ShowBox(L"ERROR: Invalid table name, contains ']'");
    return;
  }
  // The length, then whether the database keeps the names made from it whole.
  if (const CString fault = FeatureTableNameFault(name); !fault.IsEmpty()) {
    ShowBox(L"ERROR: " + fault);
    return;
  }
  // Products differ in whether table names keep their case, so a name the standard holds in
  // other letters is refused on all of them rather than made beside it on some.
  if (ftdb::TableExists(ftdb::kTablePrefix + name.str())) {
    CString message;
    message.Format(L"ERROR: Couldn't export table '%s'\nThe database holds a feature table of that name, letter "
                   L"case aside.",
                   name.GetString());
    ShowBox(message);
    return;
  }
  const CString user = state != nullptr ? state->userProfile.userName : CString();
  if (GetInstalledVersionText().IsEmpty()) WriteQvsVersion(user, kInstalledVersion, kPlatformVersion);
  const int created = CreateFeatureTable(name);
  if (created != 0) {
    CString message;
    message.Format(L"ERROR: Couldn't export table '%s'", name.GetString());
    wchar_t reason[512] = L"";
    if (qzDBWin_getErrorTextW(reason, created) == 1) message += reason;
    ShowBox(message);
    return;
  }
  InsertHistoryRow(name, description.GetString(), user.GetString(), knMisc_getAsciiTimeW(), kNewTableVersion, 0);

  const int row = tableList.InsertItem(tableList.GetItemCount(), name.GetString(), kNoImage);
  tableList.EnsureVisible(row, FALSE);
  for (int item = 0; item < tableList.GetItemCount(); ++item) tableList.SetItemState(item, 0, LVIS_SELECTED);
  tableList.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);

  FeatureTable table(name);
  auto root = std::make_unique<Feature>();
  root->Name = name;
  root->Description = description;
  root->Id = 0;
  root->ParentId = 0;
  root->Flags = kRootFlags;
  table.AddFeature(std::move(root));
  table.ExportToDatabase(user, kNewTableVersion, false);
}

void SelectTables::ModifyTable() {
  if (tableList.GetSelectedCount() != 1) return;
  const CString oldName = FirstSelected(tableList);
  const CString oldDescription(descriptionLabel.windowText().c_str());
  const CString user = state != nullptr ? state->userProfile.userName : CString();
  CAcadRenameDialog rename(oldName, oldDescription, user);
  if (rename.DoModal() == IDOK && rename.newName != oldName) DeleteCachedDictionary(oldName);
  tableList.DeleteAllItems();
  FillList();
  ShowTableInfo();
  UpdateMaintenanceButtons();
}

void SelectTables::DeleteTable() {
  if (tableList.GetSelectedCount() != 1) return;
  try {
    POSITION at = tableList.GetFirstSelectedItemPosition();
    const int row = tableList.GetNextSelectedItem(at);
    const CString table(tableList.GetItemText(row, 0).c_str());
    CString question;
    question.Format(L"Delete Feature Table '%s' ?", table.GetString());
    if (ShowBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // A memorise in another session writes the table's style tables under this lock: dropped
    // while it runs, the table would leave them for a later table of its name.
    const StandardsWriteLock lock(state != nullptr ? state->userProfile.userName : CString());
    if (!lock.held()) {
      ShowBox(lock.RefusalText() + L" The feature table was not deleted.");
      return;
    }
    FeatureTable dropped(table);
    // A table the database kept stays listed; the drop has shown why it failed.
    if (!dropped.DropFromDatabase()) return;
    if (DictionaryCache().IsFolderReady()) DictionaryCache().DeleteFile(table);
    tableList.DeleteItem(row);
    if (tableList.GetItemCount() > 0)
      tableList.SetItemState(tableList.GetItemCount() - 1, LVIS_SELECTED, LVIS_SELECTED);
    ShowTableInfo();
    UpdateMaintenanceButtons();
  } catch (const std::exception&) {
    // The list stays as it is; the table layer has reported its own failures.
  }
}

void SelectTables::DeleteCache() {
  const CString table = FirstSelected(tableList);
  if (table.IsEmpty()) return;
  CString question;
  question.Format(L"Delete Cache for '%s' ?", table.GetString());
  if (AfxMessageBox(question.GetString(), MB_YESNO) == IDNO) return;
  FileDictionary& cache = DictionaryCache();
  if (!cache.IsFolderReady()) {
    AfxMessageBox(L"Error deleting Cache");
    return;
  }
  cache.DeleteFile(table);
  // Names that would lead out of the cache folder name no file of it.
  if (IsSinglePathComponent(table))
    for (const wchar_t* prefix : kStyleCachePrefixes)
      DeleteFileW((cache.GetFolder() + L"/" + prefix + table + L".xml").GetString());
  AfxMessageBox(L"Finished");
}

bool SelectTables::DeleteCachedDictionary(const CString& name) {
  if (tableList.GetSelectedCount() == 0) return false;
  const CString table = name.IsEmpty() ? FirstSelected(tableList) : name;
  FileDictionary& cache = DictionaryCache();
  if (!cache.IsFolderReady() || !IsSinglePathComponent(table) || !FileExists(cache.PathOf(table))) return false;
  return cache.DeleteFile(table);
}

CString BuildSyncReport(const std::vector<CString>& tables, std::vector<std::unique_ptr<RichTextRun>>& runs) {
  RichTextBuilder report;
  for (const CString& table : tables) {
    CString heading;
    heading.Format(L"Feature table %s is synchronized with following files :\r\n", table.GetString());
    const auto [start, end] = report.Append(heading);
    runs.push_back(MakeBoldTextRun(start, end, false));
    FeatureTableDB history;
    const std::vector<SyncHistoryEntry> files = history.GetSyncHistory(table);
    for (const SyncHistoryEntry& file : files) {
      const CString when = FileExists(file.name) ? L"(" + GetFileTimeText(file.name) + L")\r\n"
                                                 : CString(L"(not accessible)\r\n");
      report.Append(L"\t" + file.name + L" " + when);
    }
    if (files.empty()) report.Append(L"\tno synchronization.\r\n");
    report.Append(L"\r\n");
  }
  return report.text();
}

void SelectTables::SyncData() {
  const std::vector<CString> tables = SelectedNames();
  if (tables.empty()) return;
  try {
    AcadMultiLineRichEditDlg dialog(CWnd::FromHandle(adsw_acadMainWnd()));
    dialog.title = L"Feature table synchronization data";
    dialog.text = BuildSyncReport(tables, dialog.runs);
    dialog.DoModal();
  } catch (const std::exception&) {
    // The report is informative only; a failure while building it shows nothing.
  }
}

void SelectTables::PromptReviewSuggestions() {
  if (!HasPrivilege(nw::plugin::kPrivAdministrator)) return;
  try {
    if (CountSuggestedFeatures() <= 0) return;
    if (AfxMessageBox(L"One or more users have suggested new features to be added to the features tables.\n"
                      L"Would you like to review these suggested features now?",
                      MB_YESNO) != IDYES)
      return;
    std::vector<std::wstring> remembered;
    nw::plugin::ReadSettingsListFile(kRememberedListName, dataSourceName.GetString(), remembered);
    CStringList names(10);
    for (const std::wstring& name : remembered) names.AddTail(CString(name.c_str()));
    CAcadReviewSuggestedDialog review;
    review.SetTableNames(names);
    review.DoModal();
  } catch (const std::exception&) {
    // The prompt is an offer; the list is filled whatever happens here.
  }
}

}  // namespace nw::conform
