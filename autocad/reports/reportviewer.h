// CReportViewer: one page of the report viewer (template 205). It shows one report result file
// (".ccr", resultfile.h): the drawings of the run in a file list, the layouts of the selected
// drawing in an overview list, that drawing's detail tabs with their list, a report summary and
// a file summary (RTF), and a status bar. Pages live in the viewer's palette set
// (reportviewerframe.h), each inside a CDialogPalette named after the file.
//
// Promises:
// - The loaded results are the file's records in file order; the statistics, the exports and
//   the detail tabs read them through results(). Showing the "Feature Summary" tab and the
//   system-variable checks sorts those two lists in place (resultorders.h).
// - LoadResults replaces the page's data only when the whole file was read: a file that cannot
//   be read is reported in a message box ("Normwright") and leaves the page as it was.
// - The current file path follows the file list's selection; the current layout name is the
//   layout of the layout tab filled last; the current element handle the detail row selected
//   or double-clicked last (emptied by a load).
// - A double click that must open the drawing (an element, a class, a block, the feature
//   summary) over one that cannot be opened, gone or renamed since the run, says so in a box
//   ("Can not activate document :<path>.") and fails the running command.
// - The export commands run the handlers installed in ReportViewerCommandHooks(); a command
//   without a handler does nothing.
// - The report summary's text is dark blue (RGB(0, 50, 100)) through its default format.
// Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "autocad/reports/tooltiplistctrl.h"
#include "autocad/scan/reportspec.h"
#include "autocad/scan/resultrecords.h"
#include "platform/ui/afxcmn.h"
#include "platform/ui/dialog.h"
#include "platform/ui/imagelist.h"
#include "platform/ui/richedit.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/tabctrl.h"
#include "platform/ui/toolbar.h"

class CReportViewer;

// The viewer's tool bar; its commands are the page's.
class CRepToolBar : public CToolBar {
 public:
  CRepToolBar();
  bool enabled = false;  // switched on by the constructor
};

// Handlers of the page's export commands, installed by the export module; empty ones do nothing.
struct ReportViewerCommandHandlers {
  std::function<void(CReportViewer&)> exportToExcel;          // 4239 and button 5383
  std::function<void(CReportViewer&)> exportToCsv;            // 4246
  std::function<void(CReportViewer&)> exportClientStandard;   // 4962 "Export(JWD)"
  std::function<void(CReportViewer&)> exportToHtml;           // 5366 and button 5382
  // The totals text of "Display batch certify info" (the certification totals of the results).
  std::function<CString(const CReportViewer&)> certificationTotals;
};
ReportViewerCommandHandlers& ReportViewerCommandHooks();

class CReportViewer : public CDialog {
 public:
  static constexpr UINT kTemplateId = 205;
  // Controls of template 205.
  static constexpr int kOptionsButton = 5380, kExcelButton = 5383, kHtmlButton = 5382;
  static constexpr int kReportSummary = 4236, kFileList = 4176, kFileSummary = 4237;
  static constexpr int kOverviewList = 4234, kDetailTabs = 4235, kDetailList = 4188;
  // Commands of the "Options" menu (menu 5381).
  static constexpr UINT kOptionsMenu = 5381;
  static constexpr UINT kOpenReport = 4304, kOpenReportInNewTab = 4305, kOverallStatistics = 4964;
  static constexpr UINT kBatchCertifyInfo = 5335, kExportToExcel = 4239, kExportToCsv = 4246;
  static constexpr UINT kExportClientStandard = 4962, kExportToHtml = 5366;
  // Status bar panes.
  static constexpr UINT kStatusPanes[3] = {4240, 4241, 4242};
  // Images of the status image list (file list, overview, tabs).
  static constexpr int kImageConforming = 0, kImageErrors = 1, kImageMissing = 2;

  // An empty page.
  explicit CReportViewer(CWnd* parent);
  // A page for the result file, its parent the host's main window; the file is loaded at once
  // (without refreshing, as no window exists yet). loadSucceeded() tells whether it loaded.
  explicit CReportViewer(const CString& resultFilePath);
  ~CReportViewer() override;

  // The page's size in pixels: its template's, dialog units converted as a dialog converts them.
  static CSize TemplateSize();

  // Reads the result file into the page (see the header comment); with `refresh` also rebuilds
  // the controls (ResetView, FillFileList). False when the file could not be read.
  bool LoadResults(const CString& path, bool refresh);
  bool loadSucceeded() const { return loadSucceeded_; }
  // Empties the file list (with its tooltips), the overview, the detail list and the tabs.
  void ResetView();
  // The report summary, one file-list row per result (icons, tooltips), the first row selected
  // and shown, and the missing-branding message when a drawing calls for it.
  void FillFileList();
  void ShowReportSummary();
  void ShowFileSummary(FileReportResult& result);

  // The last selected row (the highest selected index) of the file list / the detail list;
  // -1 when none.
  int GetSelectedFileIndex() const;
  int GetSelectedDetailRow() const;
  // The result of the selected file; null when none is selected or the row has no result.
  FileReportResult* GetSelectedResult();

  // The detail views of a double-click in the detail list.
  void ShowGlobalSettingsErrorDetails();
  void ShowAcadClassElements();
  void ShowElementClassElements();

  // Read by the statistics, the exports and the detail tabs.
  const CString& resultFilePath() const { return resultFilePath_; }
  const CReportSpec& reportSpec() const { return reportSpec_; }
  std::vector<FileReportResult>& results() { return results_; }
  const std::vector<FileReportResult>& results() const { return results_; }
  const CString& currentFilePath() const { return currentFilePath_; }
  const CString& currentLayoutName() const { return currentLayoutName_; }
  const CString& currentElementHandle() const { return currentElementHandle_; }

  CToolTipListCtrl& fileList() { return fileList_; }
  CListCtrl& overviewList() { return overviewList_; }
  CTabCtrl& detailTabs() { return detailTabs_; }
  CListCtrl& detailList() { return detailList_; }
  CStatusBar& statusBar() { return statusBar_; }

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

  // Handlers (message map of the page).
  afx_msg void OnOptions();
  afx_msg void OnOpenReport();
  afx_msg void OnOpenReportInNewTab();
  afx_msg void OnOverallStatistics();
  afx_msg void OnBatchCertifyInfo();
  afx_msg void OnExportToExcel();
  afx_msg void OnExportToCsv();
  afx_msg void OnExportClientStandard();
  afx_msg void OnExportToHtml();
  afx_msg void OnFileSelectionChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnDetailTabChanging(NMHDR* header, LRESULT* result);
  afx_msg void OnDetailTabChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnDetailSelectionChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnDetailDoubleClick(NMHDR* header, LRESULT* result);
  afx_msg void OnSize(UINT type, int cx, int cy);
  // WM_SETCURSOR: the first status pane names what the cursor is over.
  afx_msg LRESULT OnSetCursor(WPARAM window, LPARAM);

  // The status-bar text for the cursor over `window` (this page or one of its children).
  CString StatusTextForWindow(const CWnd* window) const;
  // The report summary's text colour (RGB(0, 50, 100)).
  static constexpr COLORREF kReportSummaryTextColour = 0x00643200;

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  void BuildImageLists();
  void FillDetailList();
  void FillGlobalSettingsTab(const FileReportResult& result);
  void FillLayoutTab(const FileReportResult& result, int layoutIndex);
  void FillNamingConventionsTab(const FileReportResult& result);
  void FillElementClassTab(const FileReportResult& result);
  void FillAcadClassTab(const FileReportResult& result);
  void FillFeatureSummaryTab(FileReportResult& result);
  void FillCustomCommandsTab(const FileReportResult& result);
  void FillOpenPolylineTab(const FileReportResult& result);
  void FillBlocksTab(const FileReportResult& result);
  void FillSysVarTab(FileReportResult& result);
  void NavigateToBlockReferences();
  void NavigateToFeatureSummaryElements();
  void NavigateToOpenPolyline();
  void NavigateToLayoutElement();
  void ShowClassElements(bool acadClasses);
  void StreamSummary(CRichEditCtrl& control, const CString& rtf);
  CString SelectReportFile();

  CString resultFilePath_;
  CToolTipListCtrl fileList_;
  CListCtrl overviewList_;
  CTabCtrl detailTabs_;
  CListCtrl detailList_;
  CImageList statusImages_;
  CImageList elementClassImages_;
  CImageList tabImages_;
  CReportSpec reportSpec_;
  std::vector<FileReportResult> results_;
  CString currentFilePath_;
  CString currentLayoutName_;
  CString currentElementHandle_;
  CRepToolBar toolBar_;
  CStatusBar statusBar_;
  CRichEditCtrl reportSummary_;
  CRichEditCtrl fileSummary_;
  bool loadSucceeded_ = false;
};
