// CDcResultDlg (template 5170, "Dwg Compare/Merge Tool"): the modeless window that presents a
// finished compare beside the two drawings. Six pages: "Basic" (drawing settings and system
// variables side by side), "Global Settings" (issue counts and difference reports of the five
// style tables), "Layouts" (stepping through the differing elements of a common layout, with
// their description and DXF data), "Blocks" (block issues, block checksums and a block
// rescan), "Xref" (external-reference issues) and "Merge" (the merge list with copy, delete and
// undo). Above the pages: the two paths, the Save menu, Dispose, Rescan and the totals.
//
// The dialog owns its engine (ReplaceEngine). Message 1033 fills it on its first showing;
// Enter only checks the paths and Escape does nothing; the close box ends it. DcPresentResult
// (dccomparecommand.h) keeps the dialog it shows until the next compare. DcCurrentResultDlg
// names the open one. Every
// handler keeps its failures inside and leaves the dialog as it was. Main thread only, except
// the worker that posts the "First" command 300 ms after the first showing.
#pragma once

#include <memory>
#include <thread>
#include <vector>

#include "autocad/compare/dcelementnavigator.h"
#include "autocad/compare/dcengine.h"
#include "autocad/compare/dcgroupedlistctrl.h"
#include "autocad/reports/dchighlighter.h"
#include "autocad/compare/dcmergehistory.h"
#include "autocad/compare/dcselectcolorsdlg.h"
#include "autocad/common/tabpagecontrols.h"
#include "autocad/common/dialoglayout.h"
#include "autocad/common/ownerdrawn.h"
#include "platform/ui/paintdc.h"
#include "platform/ui/afxcmn.h"
#include "platform/ui/afxwin.h"

class AcApDocument;
class AcDbDatabase;
class DcSaveReactor;

class CDcResultDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 5170;
  static constexpr UINT kFillMessage = WM_USER + 9;      // 1033: first showing
  static constexpr UINT kArrangeMessage = WM_USER + 10;  // 1034: lay the windows out again
  static constexpr UINT_PTR kFlashTimer = 104;
  static constexpr COLORREF kTotalFixedColour = RGB(0, 128, 0);
  enum Control : int {
    kEditOne = 5171, kEditTwo = 5172, kSaveMenu = 5230, kDispose = 5239, kRescan = 5200,
    kTotalIssues = 5210, kTotalFixed = 5223, kTabs = 5201,
    kMergeList = 5217, kMergeSlider = 5221, kMergeFlash = 5220, kMergeZoomIn = 5224, kMergeZoomOut = 5225,
    kCopyOneToTwo = 5214, kCopyTwoToOne = 5215, kDeleteElement = 5216, kUndo = 4443,
    kSettingsList = 5207, kSysVarList = 5208,
    kLayerCount = 5179, kLinetypeCount = 5180, kTextStyleCount = 5181, kDimStyleCount = 5183, kMLeaderStyleCount = 5184,
    kLayerDetails = 5190, kLinetypeDetails = 5191, kTextStyleDetails = 5192, kDimStyleDetails = 5193,
    kMLeaderStyleDetails = 5194,
    kBlockCount = 5203, kBlockDetails = 5204, kBlockCrcState = 5205, kBlockScan = 5206,
    kXrefCount = 5212, kXrefDetails = 5213,
    kLayoutCategory = 5176, kLayoutList = 5175, kElementIndex = 5198,
    kFirst = 4620, kPrevious = 4621, kNext = 4622, kLast = 4623,
    kLayoutsSlider = 4078, kLayoutsFlash = 4746, kLayoutsZoomIn = 5237, kLayoutsZoomOut = 5238,
    kElementDetails = 5199, kDetailsText = 5197,
    kMergeExtents = 5227, kLayoutsExtents = 5235, kGroupView = 5231,
  };
  enum SaveCommand : UINT { kSaveFileOne = 5229, kSaveFileOneAs = 5232, kSaveFileTwo = 5233, kSaveFileTwoAs = 5234 };

  explicit CDcResultDlg(CWnd* parent = nullptr);
  ~CDcResultDlg() override;

  // The dialog owns the engine from now on; the one it held is deleted.
  void ReplaceEngine(std::unique_ptr<DcEngine> engine);
  DcEngine* Engine() const { return engine_.get(); }

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  // Enter: "Select File" for an empty path (the focus goes to its edit), "Select different
  // files." for two paths equal without case; the dialog always stays open.
  void OnOK() override;
  void OnCancel() override {}

  // Fills every page from the engine (nothing without one).
  void FillResults();
  void FillBasicLists();
  void FillTableCounts();
  void FillBlockSummary();
  void FillXrefSummary();
  void InitMergeList();
  void FillMergeList();
  void UpdateFixedCount();

  // Opens or activates both drawings (path one and path two from the engine).
  void OpenDrawings();
  // A save of the database is done: when it is a drawing of the compare saved under another
  // name, the compare goes on with that drawing under its new name.
  void OnDrawingSaved(AcDbDatabase* database);

  // Layouts page.
  int GetLayoutCategory() const;
  void FillCommonLayouts();
  void FillLayoutsOnlyInOne();
  void FillLayoutsOnlyInTwo();
  void LoadCommonLayout();
  void ShowCurrentElement();
  void ShowElementInDrawings();
  void SetDetailsText(const CString& text);
  CString BuildElementInfoText(const CString& path, const CString& handle) const;
  CString GetElementDxfText(const CString& path, const CString& handle,
                            std::vector<std::pair<std::int32_t, CString>>& pairs) const;
  // The text of the "Details ..." box of the Layouts page for the current element; empty
  // without one.
  CString BuildElementDetailsText() const;

  // Merge page.
  DcMergeItem* GetSelectedMergeItem();
  int FindMergeItemRow(const DcMergeItem* item) const;
  void ShowSelectedMergeItem();
  // The zoom factor one step in (smaller) or out, within 0.3 to 10; both sliders follow.
  void StepZoomFactor(bool zoomIn);
  // "Extents" links zoom both open drawings to their extents; the group view link runs
  // ShowGroupViewDrawing.
  LRESULT OnLinkClicked(WPARAM controlId, LPARAM);
  // A new drawing that shows the chosen common layout's elements of the kinds and in the
  // colours of the colour dialog.
  void ShowGroupViewDrawing();

  const DcElementNavigator& Navigator() const { return navigator_; }
  const std::vector<DcMergeItem>& MergeItems() const { return mergeItems_; }
  DcMergeHistory& MergeHistory() { return mergeHistory_; }
  ElementHighlighter& Highlighter() { return highlighter_; }
  bool Flash() const { return flash_ != 0; }

 protected:
  afx_msg LRESULT OnFill(WPARAM, LPARAM);
  afx_msg LRESULT OnArrange(WPARAM, LPARAM);
  afx_msg LRESULT OnHScroll(WPARAM request, LPARAM slider);
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM) { return keepFocus_; }
  afx_msg void OnClose();
  afx_msg void OnSize(UINT type, int cx, int cy);
  // The fixed count in green.
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnTabSelChange(NMHDR* header, LRESULT* result);
  afx_msg void OnMergeItemChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnLayoutCategoryChange();
  afx_msg void OnLayoutChange();
  afx_msg void OnFirstElement();
  afx_msg void OnPreviousElement();
  afx_msg void OnNextElement();
  afx_msg void OnLastElement();
  afx_msg void OnElementDetails();
  afx_msg void OnLayerDetails();
  afx_msg void OnLinetypeDetails();
  afx_msg void OnTextStyleDetails();
  afx_msg void OnDimStyleDetails();
  afx_msg void OnMLeaderStyleDetails();
  afx_msg void OnBlockDetails();
  afx_msg void OnXrefDetails();
  afx_msg void OnBlockScan();
  afx_msg void OnRescan();
  afx_msg void OnDispose();
  afx_msg void OnSaveMenu();
  afx_msg void OnSaveFileOne();
  afx_msg void OnSaveFileOneAs();
  afx_msg void OnSaveFileTwo();
  afx_msg void OnSaveFileTwoAs();
  afx_msg void OnFlashLayouts();
  afx_msg void OnFlashMerge();
  afx_msg void OnCopyOneToTwo();
  afx_msg void OnCopyTwoToOne();
  afx_msg void OnDeleteElement();
  afx_msg void OnUndo();
  afx_msg void OnLayoutsZoomIn();
  afx_msg void OnLayoutsZoomOut();
  afx_msg void OnMergeZoomIn();
  afx_msg void OnMergeZoomOut();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowDetails(const DcTableComparison& comparison);
  void FillLayoutList(const std::vector<CString>& names);
  void SaveDrawing(bool one, bool cancelCommand);
  void SaveDrawingAs(bool one);
  // Drawing one or two is the file of that name from now on: the compare finds, saves and
  // rescans it under that name.
  void FollowRenamedDrawing(bool one, const CString& name);
  void ReportFailedSave(const CString& why);
  // The drawing's document when it is open, after the history-clearing question; null when
  // it is closed or the user said No. The caller clears the merge history once the drawing is
  // saved: a save cancelled or failed leaves the merges undoable.
  AcApDocument* DocumentToSave(const CString& fileName);
  void MergeAction(std::uint32_t operation);
  static CString MergeItemText(const DcMergeItem& item);
  void ReportFailedMerge(const DcMergeItem& item, std::uint32_t operation);
  void SetSlidersFromZoomFactor();

  int keepFocus_ = 0;
  int flash_ = 0;
  CEdit editOne_;
  CEdit editTwo_;
  CListCtrl settingsList_;
  CListCtrl sysVarList_;
  CListCtrl_Category_Groups mergeList_;
  CHyperLink mergeExtentsLink_;
  CHyperLink layoutsExtentsLink_;
  CHyperLink groupViewLink_;
  DialogLayout layout_;
  // Bold copies of the counts' fonts.
  CFont totalIssuesFont_, totalFixedFont_;
  std::vector<DcMergeItem> mergeItems_;
  CString pathOne_;
  CString pathTwo_;
  TabPageControls pages_;
  ElementHighlighter highlighter_;
  DcElementNavigator navigator_;
  std::unique_ptr<DcEngine> engine_;
  std::unique_ptr<DcSaveReactor> saveReactor_;
  DcMergeHistory mergeHistory_;
  bool showMergeButtons_ = true;
  // Posts the "First" command 300 ms after the first showing; stopped and joined first when
  // the dialog goes.
  std::jthread firstElementPoster_;
};

// The result dialog while it exists (set when it initialises, cleared when it closes).
CDcResultDlg*& DcCurrentResultDlg();

// What the last group view drawing showed, in which colours: the colour dialog's choice when
// it was accepted for it.
DcColorSettings& DcGroupViewSettings();

// Timer 104 of the open result dialog: the highlighted elements blink.
void DcFlashTimerProc();
