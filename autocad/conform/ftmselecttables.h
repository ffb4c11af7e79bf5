// The Feature Table Manager's selection (template 4003, "Feature Table Manager: Select
// Tables"): the modal dialog in which a user chooses the feature tables a session works with.
//
// AcadFTMSelectTables owns the window, the image list and the brand options; its SelectTables
// owns the control members, the list logic and the selection, and is never a window of its
// own. Open (result 1) leaves the chosen names, in list order, in the selection list and in
// SessionTableNames, stores them as the data source's remembered selection and makes the last
// one the program state's current feature table; Cancel (2) changes no selection. The two
// setters fill both lists without showing the dialog. The list shows the data source's
// "Table_" tables without the prefix, only the locked ones for a user held to them, never the
// disallowed ones. The locked list and the settings come from the logged-in session.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "autocad/common/programstate.h"
#include "platform/mfc/afxcoll.h"
#include "platform/ui/afxcmn.h"
#include "platform/ui/afxwin.h"

namespace nw::conform {

// The session's feature-table names, read by the tool commands.
CStringList& SessionTableNames();

class SelectTables : public CDialog {
 public:
  static constexpr int kTableList = 4015;
  static constexpr int kBrand = 4510, kUnbrand = 4511;
  static constexpr int kTableSource = 4024, kBrandedTables = 4513;
  static constexpr int kReadOnly = 4069, kAutoBrand = 4148;
  static constexpr int kSettings = 4662;
  static constexpr int kBrandedImage = 0, kLockedImage = 1, kNoImage = -1;

  SelectTables(ProgramState* state, int editorMode);

  CButton readOnlyCheck, autoBrandCheck;
  CStatic tableSourceLabel, brandedTablesLabel;
  CListCtrl tableList;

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

 private:
  bool LockedOnly() const;
  void AppendItem(const CString& name, const std::vector<CString>& remembered, const std::vector<CString>& locked);
};

class AcadFTMSelectTables : public CDialog {
 public:
  static constexpr UINT kTemplateId = 4003;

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
  DECLARE_MESSAGE_MAP()

 private:
  void InitAutoBrand();
};

}  // namespace nw::conform
