// The report settings dialogs: ReportSettingsDlg (template 4095), the "Report Details" page of
// the report settings palette, and ReportSettingsPlusDlg (template 5464, "Settings"), a
// stand-alone modeless dialog. Both create, open, edit and save report specifications (.rpt)
// and start runs (reportrun.cpp), in report mode (0) or batch conform mode (1), fixed before the
// window is created.
//
// Promises:
// - The dialogs keep no report of their own: they always show and edit the current entry of the
//   open-report registry (openreportregistry.h). Every edit of the specification marks the
//   entry modified; only Save writes the .rpt file, and a Save that wrote it clears the flag.
// - Without a current report every edit handler does nothing.
// - The feature tables offered are the "Table_" tables (case-sensitive prefix) of the data
//   source's database. Listing another data source's tables switches the connection for the
//   listing and back; a switch that fails lists nothing and leaves the connection alone.
// - The last folder of each file picker is kept in the host's dialog data under
//   "<class>.WorkPath" (section "Normwright::<class>").
// - The Plus dialog's Save, Run and output buttons are never disabled: without a current report
//   they answer with their messages.
// - Enter does nothing; the Plus dialog keeps the focus (WM_ACAD_KEEPFOCUS answered TRUE).
// Main thread only.
#pragma once

#include <utility>
#include <vector>

#include "autocad/common/dialoglayout.h"
#include "autocad/reports/deletekeycontrol.h"
#include "autocad/reports/openreportregistry.h"
#include "autocad/reports/settingswindowlook.h"
#include "platform/mfc/afxstr.h"
#include "platform/ui/dialog.h"
#include "platform/ui/listbox.h"

class ReportFilesDlg;

// The feature-table list of the settings dialogs: the Delete key removes the selected tables.
class CFeatureTableCtrl : public DeleteKeyCommandControl<CListBox> {};

// The feature tables of a data source: the "Table_" names of its database without the prefix,
// in database order. When the name differs (without case) from the connected data source the
// connection is switched for the listing and switched back after it. False, with an empty list,
// when the switch or the read fails.
bool ListDataSourceFeatureTables(const CString& dataSource, std::vector<CString>& tables);

// A new report's output file: the report's path with its extension ".rpt" (any case) replaced by
// ".ccr", or ".ccr" added when it has another; folder names stay as they are.
CString NewReportOutputPath(const CString& reportPath);

class ReportSettingsBase : public CDialog {
 public:
  static constexpr int kReportModeValue = 0, kBatchConformModeValue = 1;
  // Controls both templates share.
  static constexpr int kReportCombo = 4162, kSave = 4179, kRun = 4181, kStandardGroup = 4209;
  static constexpr int kUseBranding = 4148, kUseMappingFile = 4310, kStandardCombo = 4199;
  static constexpr int kTableList = 4173, kAddTables = 4154, kRemoveTables = 4155;
  static constexpr int kSysVarGroup = 5375, kCheckSysVars = 5376, kSysVarFile = 5377, kEditSysVars = 5378;
  static constexpr int kOutputGroup = 4210, kOutputEdit = 4203, kChooseOutput = 4147;
  static constexpr int kBrandingStatus = 4200, kConformStatistics = 4201, kWatermarkStatus = 4202;
  // Controls of one template only.
  static constexpr int kBatchCertify = 5334, kOpenOutput = 4306, kSwitchToBatch = 4307, kOpenOutputHidden = 4308;
  static constexpr int kSwitchToReport = 4309, kAdvanced = 4311, kScanGroup = 4741, kScanList = 4738;
  static constexpr int kModeTitle = 5322, kOptions = 5465, kScanTypesGroup = 5477, kScanTypesEdit = 5475;
  static constexpr int kScanTypesButton = 5476, kFilesGroup = 5478, kFileCount = 5479, kFilesButton = 5480;
  static constexpr int kConformAutomatically = 5525;
  // Commands of the Plus dialog's Options menu (menu 5466).
  static constexpr UINT kOptionsMenu = 5466, kMenuBatchCertify = 5470, kMenuOpenOutput = 5471;
  static constexpr UINT kMenuAdvanced = 5472, kMenuReportMode = 5473, kMenuBatchMode = 5474;
  static constexpr UINT kMenuAttributeMode = 5510;

  ReportSettingsBase(const nw::ui::DialogTemplate& dialogTemplate, CWnd* parent);

  // Set by the commands before the window is created.
  int mode = kReportModeValue;
  CString startPath;  // a report to open and run at start; may be empty
  // Set by each run from its argument.
  bool batchCertify = false;

  // The class name ("ReportSettingsDlg"): the dialog-data section and the work-path key.
  virtual const wchar_t* ClassName() const = 0;

  // Save the current report (see the header comment); false when nothing was written.
  bool SaveCurrentReport();
  // Writes the entry's specification, with the scan types the window shows, to its file and
  // clears its modified flag; a file that cannot be written keeps the flag, says so in a box and
  // fails the running command. False then.
  bool WriteReportFile(OpenReportEntry& entry);
  // Fills every control from the current report; nothing when there is none.
  void ShowCurrentReport();
  // Sets the current entry's modified flag (and enables Save); nothing without a current report.
  void MarkModified();
  // Opens a .rpt file (asks for one when `path` is empty), registers it and makes it current.
  bool OpenReport(const CString& path);
  // Asks for a new .rpt path, registers a new specification for it and makes it current.
  bool NewReport();
  // The action of Run (false) and Run Batch Certify (true); reportrun.cpp.
  void RunReport(bool certify);
  // True while a run is in progress (a pumped message cannot start a second one).
  bool running() const { return running_; }

  BOOL OnInitDialog() override;
  void OnOK() override {}

  afx_msg void OnReportChosen();
  afx_msg void OnSave() { SaveCurrentReport(); }
  afx_msg void OnRun() { RunReport(false); }
  afx_msg void OnRunBatchCertify() { RunReport(true); }
  afx_msg void OnStandardChanged();
  afx_msg void OnAddTables();
  afx_msg void OnRemoveTables();
  afx_msg void OnChooseOutput();
  afx_msg void OnUseMappingFile();
  afx_msg void OnOptionChanged();
  afx_msg void OnOutputEdited();
  afx_msg void OnEditSysVars();
  afx_msg void OnOpenOutput();
  afx_msg void OnAdvanced();

 protected:
  // The scan types the dialog shows as checked, in its order.
  virtual std::vector<int> CheckedScanTypeCodes() const = 0;
  // Fills the dialog's scan-type state at start / from the specification.
  virtual void InitScanTypes() = 0;
  virtual void ShowScanTypes(const CReportSpec& spec) = 0;
  // Shows the current report's files (the files page, or the file count).
  virtual void ShowFiles() = 0;
  // The Plus dialog clears the registry at start and shows "Conform automatically".
  virtual bool IsPlus() const = 0;

  CString WorkPathKey() const { return CString(ClassName()) + L".WorkPath"; }
  CString SectionName() const { return CString(L"Normwright::") + ClassName(); }
  CString LoadWorkPath() const;
  void StoreWorkPath(const CString& filePath) const;
  void Enable(int id, bool enable);
  void Show(int id, bool show);
  bool Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }
  CString ItemText(int id) const;
  // Queues the command of a mode switch ("_qvsbatchconform", "_qvssimplereportedit", ...).
  static void QueueCommand(const wchar_t* lisp);
  CFeatureTableCtrl tableList_;

 private:
  void FillTableList(const std::vector<CString>& tables);
  // The standard and feature tables of a batch conform mappings file into the specification;
  // false, after a box saying why (the run fails), when the file does not read or names no
  // standard, the specification then as it was.
  bool ReadMappingFile(const CString& path, CReportSpec& spec);
  void SelectCurrentInCombo();
  // The parts of a run (reportrun.cpp).
  void RunReportMode(OpenReportEntry& entry);
  void RunBatchConformMode(OpenReportEntry& entry);
  bool running_ = false;

 protected:
  DECLARE_MESSAGE_MAP()
};

class ReportSettingsDlg : public ReportSettingsBase {
 public:
  static constexpr UINT kTemplateId = 4095;
  explicit ReportSettingsDlg(CWnd* parent = nullptr);

  // The files page beside this page (set by the palette before the window is created).
  ReportFilesDlg* filesPage = nullptr;

  const wchar_t* ClassName() const override { return L"ReportSettingsDlg"; }
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

  afx_msg void OnScanTypeChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnSwitchToBatch();
  afx_msg void OnSwitchToReport();
  afx_msg void OnSize(UINT type, int cx, int cy);

 protected:
  std::vector<int> CheckedScanTypeCodes() const override;
  void InitScanTypes() override;
  void ShowScanTypes(const CReportSpec& spec) override;
  void ShowFiles() override;
  bool IsPlus() const override { return false; }
  DECLARE_MESSAGE_MAP()

 private:
  int lastWidth_ = 0, lastHeight_ = 0;
  // While the list is filled or shows a report, its ticks are no edit.
  bool showingScanTypes_ = false;
};

class ReportSettingsPlusDlg : public ReportSettingsBase {
 public:
  static constexpr UINT kTemplateId = 5464;
  explicit ReportSettingsPlusDlg(CWnd* parent = nullptr);

  // {element-class code, checked 0 or 1} in the order the dialog shows them.
  std::vector<std::pair<int, int>> scanTypes;

  const wchar_t* ClassName() const override { return L"ReportSettingsPlusDlg"; }
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  // "Block,Linear": the names of the checked scan types, joined with ",".
  CString ScanTypesText() const;
  // "%d file(s) selected" for the current report (0 without one).
  void ShowFileCount();

  afx_msg void OnChooseScanTypes();
  afx_msg void OnChooseFiles();
  afx_msg void OnOptionsMenu();
  afx_msg void OnMenuReportMode();
  afx_msg void OnMenuBatchMode();
  afx_msg void OnMenuAttributeMode();
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM) { return TRUE; }
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);

 protected:
  std::vector<int> CheckedScanTypeCodes() const override;
  void InitScanTypes() override;
  void ShowScanTypes(const CReportSpec& spec) override;
  void ShowFiles() override { ShowFileCount(); }
  bool IsPlus() const override { return true; }
  DECLARE_MESSAGE_MAP()

 private:
  void CloseAndQueue(const wchar_t* lisp);
  DialogLayout layout_;
  SettingsWindowLook look_;
};
