// BlockAttReportSettingsDlg (template 5488, "Settings"): where block attribute reports are set
// up and run. The report combo box offers "New..." and "Open..." and then every report of the
// session's open-report list (blockattopenreports.h), report i as entry i + 2; the dialog owns
// no report and edits the current entry of that list in place. It chooses the drawings to scan
// (the files dialog in its plain-list mode), ticks the block and attribute pairs those drawings
// define, chooses the output file, saves the settings file, runs the report and shows the
// results in a viewer page; its options menu opens an output file in a viewer and switches to
// the other report modes.
//
// Promises beyond the plain steps:
// - A report opened from a file keeps the path it was read from as its settings file name, so
//   Save writes back to that file whatever name the file itself carries.
// - A new report's output file is its settings file name with ".attrpt" (any case) replaced by
//   ".attout", or with ".attout" appended, so a run never writes over the settings file.
// - Run and the output chooser first store the ticks as shown, so what runs is what the list
//   shows, and choosing an output file keeps the ticks the user changed. An output file
//   that is an open report's settings file (a report file may name itself) is refused as the
//   output chooser refuses it, and the run fails.
// - Run over a report without drawings is refused as the report settings' Run refuses it
//   (kEmptyFileListText): nothing is written, no viewer opens, and the run fails.
// - A dialog opened later, with no entry chosen, stores nothing into the current report: Save,
//   Run, the files and output choosers and the select buttons first load the current report.
// - Folders chosen are remembered under the dialog's name ("BlockAttReportSettingsDlg.WorkPath"
//   and "BlockAttReportViewerDlg.WorkPath"), each ending in a separator.
// - A settings or output file that cannot be written keeps what the file held, says so in a box
//   and fails the running command (or, from the open window, the host's next idle) with the cause.
// Exceptions inside the handlers end the handler without a message. Enter does not close the
// window. Main thread only.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "autocad/common/dialoglayout.h"
#include "autocad/reports/blockattrecords.h"
#include "autocad/reports/settingswindowlook.h"
#include "platform/ui/combobox.h"
#include "platform/ui/dialog.h"
#include "platform/ui/listctrl.h"

class BlockAttReportSettingsDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 5488;
  static constexpr int kModeLabel = 5322;
  static constexpr int kReportCombo = 4162;
  static constexpr int kSave = 4179;
  static constexpr int kOptions = 5465;
  static constexpr int kRun = 4181;
  static constexpr int kFilesGroup = 5478;
  static constexpr int kFileCount = 5479;
  static constexpr int kFiles = 5480;
  static constexpr int kPairList = 5489;
  static constexpr int kSelectAll = 5490;
  static constexpr int kUnselectAll = 5491;
  static constexpr int kOutputGroup = 4210;
  static constexpr int kOutputEdit = 4203;
  static constexpr int kOutput = 4147;
  static constexpr UINT kOpenOutputFile = 5471;
  static constexpr UINT kReportMode = 5473;
  static constexpr UINT kBatchConformMode = 5474;
  static constexpr UINT kAttributeReportMode = 5510;
  static constexpr UINT kOpenOutputFileCommand = 4306;
  static constexpr UINT kBatchConformCommand = 4307;
  static constexpr const wchar_t* kDialogName = L"Normwright::BlockAttReportSettingsDlg";
  static constexpr const wchar_t* kWorkPathKey = L"BlockAttReportSettingsDlg.WorkPath";

  BlockAttReportSettingsDlg();

  void LoadCurrentReport();
  void StoreToCurrentReport();
  void ReadCheckStates();
  void FillPairList();
  void UpdateFileCount();
  void NewReport();
  // An empty path asks the user for one.
  void OpenReport(const CString& path);
  // Brings the definitions in line with the new list of drawings: drawings no longer listed
  // leave every definition, newly listed ones are read for their block attribute tags, and
  // definitions left without drawings are dropped.
  void UpdateDefinitionsForFiles(const std::vector<CString>& files);

  const std::map<CString, bool>& selectedFiles() const { return selectedFiles_; }
  const std::vector<BlockAttDef>& definitions() const { return definitions_; }

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override {}
  // Closing destroys the window; the object goes at the next command or at unload.
  void OnCancel() override;

 protected:
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnReportChanged();
  afx_msg void OnSave();
  afx_msg void OnRun();
  afx_msg void OnChooseFiles();
  afx_msg void OnSelectAll();
  afx_msg void OnUnselectAll();
  afx_msg void OnChooseOutput();
  afx_msg void OnOptions();
  afx_msg void OnOpenOutputFile();
  afx_msg void OnReportMode();
  afx_msg void OnBatchConformMode();
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
  DECLARE_MESSAGE_MAP()

 private:
  void SetAllChecks(bool on);
  // The entry of the current report selected again, when there is one.
  void SelectCurrentEntry();
  // Loads the current report when the dialog shows another one or none (a dialog opened later
  // starts with no entry chosen), so that no handler stores an empty page into it.
  void ShowCurrentReport();
  // Whether an open report's settings file name equals the path ignoring case; tells the user.
  bool RefuseOpenReportPath(const CString& path);
  std::vector<CString> SelectedFileList() const;
  CString StartFolder() const;

  int shownReport_ = -1;  // the open report the page shows; -1 before one is loaded
  std::map<CString, bool> selectedFiles_;
  std::vector<BlockAttDef> definitions_;
  DialogLayout layout_;
  CComboBox reportCombo_;
  CListCtrl pairList_;
  SettingsWindowLook look_;
};

// QVSATTRIBUTEREPORT: a new settings dialog, modeless without parent, shown and centred. The
// command table checks the login and the "Create Reports" right first.
void CmdAttributeReport();
// Destroys and frees every settings dialog (plug-in unload).
void ReleaseBlockAttReportSettingsDialogs();
