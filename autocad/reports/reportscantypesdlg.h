// Two small modal dialogs of the report settings: ReportScanTypesDlg (template 5482, "Select
// Scan Types") checks which element classes a report scans; CReportAdvancedOptDlg (template
// 233, "Advanced Report Options") chooses which custom report commands run.
//
// ReportScanTypesDlg shows one row per {code, checked} pair the caller sets, named by the
// element class, and on OK writes each row's check back into its pair; Cancel leaves the pairs.
// CReportAdvancedOptDlg lists every custom command definition of the settings (name, command,
// type "Yes/No", "Integer", "Real", "String", or empty for another type), checks the selected
// ones, and on OK makes the checked names, in row order, the selected custom commands.
// Main thread only.
#pragma once

#include <utility>
#include <vector>

#include "platform/ui/dialog.h"

class ReportScanTypesDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 5482;
  static constexpr int kList = 5483;
  explicit ReportScanTypesDlg(CWnd* parent = nullptr);

  std::vector<std::pair<int, int>> scanTypes;  // {element-class code, checked 0 or 1}

  BOOL OnInitDialog() override;
  void OnOK() override;
};

class CReportAdvancedOptDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 233;
  static constexpr int kList = 4918, kTabs = 4919;
  explicit CReportAdvancedOptDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
};

// The type column's text of a custom command definition.
const wchar_t* CustomCommandTypeText(int type);
