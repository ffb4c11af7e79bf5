// The Feature Table Manager's selection (template 4003, "Feature Table Manager: Select
// Tables"): the modal dialog in which a user chooses the feature tables a session works with.
//
// AcadFTMSelectTables owns the window, the image list and the brand options; its SelectTables
// owns the control members, the list logic and the selection, and is never a window of its
// own. Open (result 1) leaves the chosen names, in list order, in the selection list and in
// SessionTableNames, stores them as the data source's remembered selection and makes the last
// one the program state's current feature table; Cancel (2) changes no selection. The two
// setters fill both lists without showing the dialog. While the program state offers table
// maintenance, users who may edit feature tables create, modify (rename) and delete tables and
// delete their local caches; the labels show the facts of the first selected table, and
// "Sync Data" reports each selected table's synchronisations. Maintenance done while the dialog
// is open stays done whatever button closes it. The list shows the data source's
// "Table_" tables without the prefix, only the locked ones for a user held to them, never the
// disallowed ones. The locked list and the settings come from the logged-in session.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "autocad/common/programstate.h"
#include "platform/mfc/afxcoll.h"
#include "platform/ui/afxcmn.h"
#include "platform/ui/afxwin.h"

struct RichTextRun;

namespace nw::conform {

// The synchronisation report of the tables, in order: per table a bold, underlined heading,
// one line per synchronised file with its last-write time or "(not accessible)", or
// "\tno synchronization.", then an empty line. The headings' runs are appended to `runs`.
CString BuildSyncReport(const std::vector<CString>& tables, std::vector<std::unique_ptr<RichTextRun>>& runs);

// The session's feature-table names, read by the tool commands.
CStringList& SessionTableNames();

class SelectTables : public CDialog {
 public:
  static constexpr int kTableList = 4015;
  static constexpr int kBrand = 4510, kUnbrand = 4511;
  static constexpr int kTableSource = 4024, kBrandedTables = 4513;
  static constexpr int kReadOnly = 4069, kAutoBrand = 4148;
  static constexpr int kSettings = 4662;
  static constexpr int kCreate = 3, kModify = 4, kDelete = 5, kDeleteCache = 6, kSyncData = 4993;
  static constexpr int kNameLabel = 4025, kDescriptionLabel = 4026, kVersionLabel = 4036;
  static constexpr int kCreatedLabel = 4027, kModifiedLabel = 4028, kCacheLabel = 4029, kEntriesLabel = 4030;
  static constexpr UINT kMemorizeCommand = 4946;
  // The settings-list file of the remembered selection.
  static constexpr const wchar_t* kRememberedListName = L"AcadFTMtablesSelected";
  static constexpr int kBrandedImage = 0, kLockedImage = 1, kNoImage = -1;

  SelectTables(ProgramState* state, int editorMode);

  CButton deleteButton, createButton, modifyButton;
  CButton readOnlyCheck, autoBrandCheck;
  CStatic tableSourceLabel, brandedTablesLabel;
  CStatic nameLabel, cacheLabel, modifiedLabel, entriesLabel, descriptionLabel, versionLabel, createdLabel;
  CListCtrl tableList;
  CButton deleteCacheButton, settingsButton;

  CStringList selection{10};
  CString dataSourceName;
  ProgramState* state;
  CStringList rememberedSelection{10};
  int editorMode;

  void FillList();
  void RefreshBrandState(CWnd& dialog);
  // The selected names in list order.
  std::vector<CString> SelectedNames() const;
  void StoreSelection();
  // False with the error shown when a selected table is outside the allowed names.
  bool CheckAllowedTables() const;
  // True when the user holds every one of `bits`.
  bool HasPrivilege(std::uint32_t bits) const;
  // The user's locked tables; none without Lock Feature Tables.
  std::vector<CString> LockedTables() const;

  // Table maintenance (ftmmaintenance.cpp). Boxes are titled "Normwright" unless said.
  // The facts of the first selected table in the labels; 0 (labels emptied) without a selection.
  int ShowTableInfo();
  // "Read Only" enabled only with maintenance; Create, Modify, Delete and Delete Cache shown only
  // with maintenance to a user who may edit tables and is not held to locked tables.
  void UpdateMaintenanceButtons();
  // Creates the table with its history and root row and selects it; refusals and failures are
  // shown and change nothing (a failed history row is shown and the table still listed).
  void CreateTable(const CString& name, const CString& description);
  // With exactly one selected table: the rename dialog, then the list filled again.
  void ModifyTable();
  // With exactly one selected table, after Yes and under the standards write lock: drops it,
  // deletes its dictionary cache and takes it off the list.
  void DeleteTable();
  // After the question: deletes the first selected table's dictionary and style caches.
  void DeleteCache();
  // The synchronisation report of the selected tables.
  void SyncData();
  // Deletes the table's dictionary cache file (empty name: the first selected table); true when
  // a file was deleted. Nothing happens without a selection.
  bool DeleteCachedDictionary(const CString& name);
  // For administrators: offers the review of suggested features when there are any.
  void PromptReviewSuggestions();

 private:
  bool LockedOnly() const;
  void AppendItem(const CString& name, const std::vector<CString>& remembered, const std::vector<CString>& locked);
};

class AcadFTMSelectTables : public CDialog {
 public:
  static constexpr UINT kTemplateId = 4003;
  // Its menu bar: "&File" > "Layers, Linetypes && Styles" > the memorize command.
  static constexpr UINT kMenuId = 4945;

  AcadFTMSelectTables(ProgramState* state, int editorMode, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;

  // Both replace the selection list and SessionTableNames: the names in order, or the parts of
  // a comma-separated text (see SplitTableNames).
  void SetSelectedTableList(const CStringList& names);
  void SetSelectedTables(const CString& commaSeparated);

  CImageList imageList;
  SelectTables selectTables;
  bool brandOption = false;
  bool autoBrandResult = false;

 protected:
  afx_msg void OnBrand();
  afx_msg void OnUnbrand();
  afx_msg void OnReadOnly();
  afx_msg void OnAutoBrand();
  afx_msg void OnSettings();
  afx_msg void OnTableDoubleClick(NMHDR* header, LRESULT* result);
  afx_msg void OnTableItemChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnCreate();
  afx_msg void OnModify();
  afx_msg void OnDelete();
  afx_msg void OnDeleteCache();
  afx_msg void OnSyncData();
  afx_msg void OnMemorize();
  DECLARE_MESSAGE_MAP()

 private:
  void InitAutoBrand();
};

}  // namespace nw::conform
