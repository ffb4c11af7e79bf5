// CReportSettingsPaletteSet: the dockable palette set of the report settings, holding the pages
// "Report Details" (ReportSettingsDlg) and "Files" (ReportFilesDlg), each in a CDialogPalette.
//
// At most one exists (CurrentReportSettingsPaletteSet). Its layout is kept in
// "NormwrightReportPaletteSet.xml" in the roamable root folder (document element "PS"); loading
// keeps the set's own title, and a missing or unreadable file leaves the placement as created.
// The file is written whole and only when changed; one the disk cannot take keeps the layout
// saved before, and the command line names the file and the cause.
// Closing it saves the layout; destroying it saves the layout again, clears the open-report
// registry and deletes both pages, last first. Typed characters skip the set's own
// pre-translation so that they reach the pages' controls. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/mfc/afxstr.h"
#include "platform/ui/aduipaletteset.h"
#include "platform/ui/dialogpalette.h"

class ReportSettingsDlg;
class ReportFilesDlg;

class CReportSettingsPaletteSet : public CAdUiPaletteSet {
 public:
  static constexpr const wchar_t* kLayoutFile = L"NormwrightReportPaletteSet.xml";
  static constexpr const wchar_t* kReportTitle = L"Normwright Reports";
  static constexpr const wchar_t* kBatchTitle = L"Batch Conform";
  static constexpr UINT kIconId = 4097;
  static constexpr int kMinimumRestoredSize = 90;

  CReportSettingsPaletteSet() = default;
  ~CReportSettingsPaletteSet() override;

  BOOL PreTranslateMessage(MSG* msg) override;
  bool OnClosing() override;
  void LoadLayout();
  void SaveLayout();
  afx_msg void OnDestroy();

  // Adds a created page palette and takes it; its index, -1 when it cannot be added.
  int AddOwnedPage(std::unique_ptr<CDialogPalette> page);
  ReportSettingsDlg* settingsPage() const { return settingsPage_; }
  ReportFilesDlg* filesPage() const { return filesPage_; }

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  friend CReportSettingsPaletteSet* OpenReportSettingsPalette(int mode, const CString& reportPath);
  void RemoveAllPages();
  std::vector<std::unique_ptr<CDialogPalette>> pages_;
  ReportSettingsDlg* settingsPage_ = nullptr;
  ReportFilesDlg* filesPage_ = nullptr;
};

// The open report settings palette set; null when none.
CReportSettingsPaletteSet* CurrentReportSettingsPaletteSet();
// Destroys and deletes the open report settings palette set, if any.
void CloseReportSettingsPalette();
// Opens the palette set anew (the open one is destroyed first) in report mode (0) or batch
// conform mode (1). In batch conform mode a report path is opened and run at start and the set
// is destroyed again once shown (null is returned then).
CReportSettingsPaletteSet* OpenReportSettingsPalette(int mode, const CString& reportPath);
// A restored size below 90 in a dimension becomes 90; true when either changed.
bool ClampRestoredPaletteSize(int& width, int& height);
