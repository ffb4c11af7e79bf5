// CDbExpImpPlusPreviewDlg (template 4334): the preview of a feature table's sectioned CSV
// interchange before an export (mode 1: choose the file, "Export Data") or an import (mode 0:
// choose a file, which is parsed and checked by a dry run; "Import Data" is enabled only after
// a clean one). One tab per interchange section; the list shows the section's rows.
// CDbLayersStylesPreviewDlg: the same dialog as a view of the table's layers, linetypes and
// styles (five tabs, no action).
// The command owns the interchange and sets `interchange` before running the dialog.
#pragma once

#include <vector>

#include "autocad/common/coloredlist.h"
#include "autocad/fte/resizabledlg.h"
#include "platform/ui/tabctrl.h"
#include "platform/mfc/afx.h"

class FeatureTableInterchange;
class InterchangeTable;

class CDbExpImpPlusPreviewDlg : public CResizableDlg {
 public:
  static constexpr UINT kTemplateId = 4334;
  static constexpr int kTableNameEdit = 4458, kFormatList = 4450, kVersionEdit = 4459, kValidationLabel = 4500;
  static constexpr int kValidationStatus = 4501, kDetailsButton = 4502, kExportByLabel = 4454, kExportByEdit = 4460;
  static constexpr int kExportOnLabel = 4455, kExportOnEdit = 4461, kLastActionLabel = 4456, kLastActionEdit = 4462;
  static constexpr int kLastDateLabel = 4457, kLastDateEdit = 4463, kTabs = 4235, kPreviewList = 4440;
  static constexpr int kActionButton = 4441, kPathLabel = 4408, kPathEdit = 4424, kBrowseButton = 4442;
  enum Mode { kImport = 0, kExport = 1 };
  static constexpr int kMicroStationFormat = 0, kAutoCADFormat = 1;

  CDbExpImpPlusPreviewDlg(int mode, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void SetupAnchors() override;
  virtual void FillPreviewList(bool keepColumns);
  void FillHeaderFields();
  void OnBrowse();
  void OnImportExport();
  void OnDetails();
  void OnDataFormatChanged();

  FeatureTableInterchange* interchange = nullptr;  // not owned
  int mode;
  CString path;
  CString report;  // the dry run's report; empty when it found no error

 protected:
  // The sections of the tabs, in tab order.
  virtual std::vector<std::pair<const wchar_t*, InterchangeTable*>> Sections() const;
  // Steps of the initialisation both dialogs share: tabs, the action button, the formats.
  void InitialiseCommon();
  afx_msg void OnTabChanged(NMHDR*, LRESULT* result);
  // The validation status green while the dry run found no error, red after one; the file path
  // and its label dark blue.
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
  DECLARE_MESSAGE_MAP()

 private:
  // Replaces what the interchange holds by the chosen file's text; false, the interchange left
  // empty and the import refused with the reason, when the file does not read.
  bool ReadImportFile();
  void DryRun();
  void ShowValidation(bool clean, const CString& why);

 protected:
  void Show(int id, bool shown);
  CTabCtrl tabs_;
  CFont tabsFont_;  // the tab strip's bold font, living as long as the window
  CColoredListCtrl list_;
};

class CDbLayersStylesPreviewDlg : public CDbExpImpPlusPreviewDlg {
 public:
  explicit CDbLayersStylesPreviewDlg(CWnd* parent = nullptr) : CDbExpImpPlusPreviewDlg(kExport, parent) {}
  BOOL OnInitDialog() override;

 protected:
  std::vector<std::pair<const wchar_t*, InterchangeTable*>> Sections() const override;
};
