// CCustomReportSettingsDlg (template 5735, "Custom Report Settings"): the modal dialog in which
// a custom report is set up: the drawings to check (the files dialog in its plain-list mode),
// the check-definition file, the settings file that keeps both (customreportfiles.h), and the
// choice to open stored results instead of running.
//
// It closes with OK in two ways: Run, once the settings file holds what the dialog shows (Run asks
// to save edits made since the last save, and runs nothing without), and "Open Existing Report
// Results", which leaves the whole results file's text in resultsText. The caller tells the two
// apart by resultsText. Work folders are kept as the dialog's data ("CustomReportSettingsDlg.
// WorkPath", "CustomReportResultsDlg.WorkPath", "CustomReport.IniFilePath"); without one the
// pickers start in the client folder's "Samples" folder ("Samples/custommodules" for check
// definitions). Failures inside a handler are caught and the dialog stays open. Main thread only.
#pragma once

#include <vector>

#include "autocad/common/ownerdrawn.h"
#include "platform/ui/dialog.h"

class CCustomReportSettingsDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 5735;
  static constexpr int kRun = 5736;
  static constexpr int kFileCount = 5738;
  static constexpr int kFiles = 5739;
  static constexpr int kCheckFile = 5741;
  static constexpr int kChooseCheckFile = 5742;
  static constexpr int kCheckCount = 5746;
  static constexpr int kOpenInEditor = 5747;
  static constexpr int kOptions = 5748;
  static constexpr UINT kNew = 5750;
  static constexpr UINT kOpen = 5751;
  static constexpr UINT kSave = 5752;
  static constexpr UINT kSaveAs = 5753;
  static constexpr int kTitle = 5754;
  static constexpr UINT kOpenResults = 5758;
  static constexpr const wchar_t* kDialogName = L"Normwright::CCustomReportSettingsDlg";

  explicit CCustomReportSettingsDlg(CWnd* parent = nullptr);

  CString settingsPath;  // empty for a report not saved yet
  std::vector<CString> drawings;
  CString checkDefinitionPath;
  CString resultsText;  // set by "Open Existing Report Results"

  // The settings text of the drawings and the check-definition path.
  std::wstring BuildSettingsText() const;
  // Takes the drawings and the check-definition path from a settings text and shows them with
  // the number of checks the file defines ("Invalid file. No checks definition." when none).
  void ApplySettingsText(const std::wstring& text);
  void UpdateReportTitle();
  // The work folder kept under `key` in the dialog's data (shared with the results dialog);
  // without one the client folder's "Samples/" followed by `defaultSubFolder`.
  static CString WorkFolder(const wchar_t* key, const wchar_t* defaultSubFolder);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

 protected:
  afx_msg void OnOptions();
  afx_msg void OnNew();
  afx_msg void OnOpenSettings();
  afx_msg void OnSave();
  afx_msg void OnSaveAs();
  afx_msg void OnOpenResults();
  afx_msg void OnChooseFiles();
  afx_msg void OnChooseCheckFile();
  afx_msg void OnRun();
  afx_msg LRESULT OnLinkClicked(WPARAM id, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  // The two refusals of Save, Save As and Run, each shown in a box and failing the command;
  // false when one was shown.
  bool CheckComplete() const;
  // Writes the settings to the path; false after the messages when it cannot, and the running
  // command fails with the cause.
  bool WriteSettings(const CString& path);
  // Whether the settings file holds the drawings and the check-definition path shown (false
  // when it cannot be read).
  bool SavedSettingsHoldEdits() const;
  void ShowFileCount();
  void ShowCheckCount(int count);

  CHyperLink link_;
};
