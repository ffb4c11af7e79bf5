// CCustomReportResultsDlg (template 5700, "Custom report results"): the modeless window over one
// custom report. The page "All files" is a grid of the checked drawings against all checks
// ("Error" for a check that could not run, a grey column for each section header) under a band
// of section titles; the page "Details" lists the drawings and the checks of the one selected.
// A double click on a result with details opens the inspect dialog; "Save" writes a results
// file (offered only while the report is not saved; one that cannot be written fails the run with
// the cause, after its boxes), "Export To Excel" a workbook; the links
// "Not loaded files" and "Not loaded modules" list what did not load and why.
//
// The window keeps its own copy of the results, assigned before it is made. Drawings that could
// not be opened appear in neither list; every row keeps its drawing's position in `dwgfiles` as
// item data, so selections and double clicks always find the right drawing. Failures inside
// handlers are caught; the window stays usable. The report's and results file's names and the
// tabs are bold and taller, the hint over the buttons bold. Main thread only.
#pragma once

#include <memory>

#include "autocad/common/coloredlist.h"
#include "autocad/common/dialoglayout.h"
#include "autocad/common/ownerdrawn.h"
#include "autocad/common/splittercontrol.h"
#include "autocad/common/tabpagecontrols.h"
#include "autocad/reports/headerctrlex.h"
#include "autocad/scan/customchecks.h"
#include "platform/ui/dialog.h"
#include "platform/ui/paintdc.h"
#include "platform/ui/tabctrl.h"

class CCustomReportResultsDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 5700;
  static constexpr int kGrid = 5701;
  static constexpr int kTabs = 5702;
  static constexpr int kFileList = 5703;
  static constexpr int kCheckList = 5704;
  static constexpr int kNotLoadedFiles = 5705;
  static constexpr int kNotLoadedModules = 5706;
  static constexpr int kReportName = 5708;
  static constexpr int kReportDate = 5710;
  static constexpr int kSelectedFile = 5716;
  static constexpr int kSave = 5757;
  static constexpr int kResultsFile = 5760;
  static constexpr int kInputSettings = 5762;
  static constexpr int kExportToExcel = 5763;
  static constexpr int kSplitter = 4953;
  static constexpr UINT kBandMessage = WM_USER + 101;
  static constexpr const wchar_t* kAllFilesPage = L"All files";
  static constexpr const wchar_t* kDetailsPage = L"Details";

  explicit CCustomReportResultsDlg(CWnd* parent = nullptr);

  CustomReportResults results;

  // Grid rows for the drawings that were opened, one cell per result.
  void FillAllFilesGrid();
  // The checks of the drawing selected in the drawing list.
  void ShowFileChecks();
  // The section titles above the grid, drawn into sectionBand() while "All files" shows.
  void DrawSectionBand();
  // "Export To Excel" (customreportexcel.cpp).
  void OnExportToXls();

  // What the last DrawSectionBand painted, in the dialog's client coordinates.
  const CDC& sectionBand() const { return band_; }
  // The band lies over the tab page and the grid's neighbours, as the dialog paints it again
  // after each of the grid header's items.
  const CDC* ownPainting() const override { return &band_; }

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 protected:
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnClose();
  afx_msg void OnPaint();
  afx_msg void OnTabChanged(NMHDR*, LRESULT* result);
  afx_msg void OnGridItemChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnFileItemChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnGridDoubleClick(NMHDR* header, LRESULT* result);
  afx_msg void OnCheckDoubleClick(NMHDR* header, LRESULT* result);
  afx_msg void OnSplitterMoved(NMHDR* header, LRESULT* result);
  afx_msg void OnSave();
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM);
  // The report's and the results file's names and the selected drawing in dark blue, the
  // selected drawing's frame grey.
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
  DECLARE_MESSAGE_MAP()

 private:
  void SetUpLists();
  void FillFileList();
  void RecordLayout();
  void ApplySplitterPosition();
  void UpdateSplitterRange();
  void ShowResultsFile();
  void ShowSelectedPath(const CListCtrl& list);
  // The drawings (link 5705) or modules (5706) that did not load, with their reasons.
  void ShowNotLoaded(int link);
  // The result at `position` of the drawing `drawing`; null when there is none.
  const CheckResult* ResultOf(int drawing, int position) const;
  void Inspect(int drawing, const CheckResult& result);
  CString SelectedPage() const;

  DialogLayout layout_;
  TabPageControls pages_;
  CSplitterControl splitter_;
  CColoredListCtrl grid_;
  CColoredListCtrl files_;
  CColoredListCtrl checks_;
  std::unique_ptr<CHeaderCtrlEx> gridHeader_, filesHeader_, checksHeader_;
  CHyperLink notLoadedFiles_;
  CHyperLink notLoadedModules_;
  CTabCtrl tabs_;
  std::vector<CheckSection> sections_;
  CDC band_;
  // The bold (and taller) copies of the dialog font of the names, the hint and the tabs.
  CFont reportNameFont_, resultsFileFont_, hintFont_, tabsFont_;
};
