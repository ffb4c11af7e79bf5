// CCustomReportInspectResDlg (template 5717): the details one custom check returned for one
// drawing: its comment, further information, the entities it found (stepped through, highlighted
// with a 500 ms blink and zoomed to in the drawing), a data table and an image. Only the pages
// with content get a tab, in the order Comment, More information, Entities, DataTable, Image;
// without any the tab control is hidden.
//
// There is at most one for the whole process: OpenCustomReportInspectDialog destroys the open
// one first, and a new one opens where the last closed one stood. The image is opened for the
// user only when it is a ".bmp" file that exists, never anything the shell might run. Stepping
// to an entity of a drawing gone or renamed since the results were made shows nothing and says
// so in a box ("Can not activate document :<path>."), failing the command. Failures inside
// handlers are caught; the window stays as it was. Main thread only.
#pragma once

#include <vector>

#include "autocad/common/coloredlist.h"
#include "autocad/common/dialoglayout.h"
#include "autocad/common/tabpagecontrols.h"
#include "autocad/reports/dchighlighter.h"
#include "autocad/scan/customchecks.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/dialog.h"
#include "platform/ui/tabctrl.h"

class CCustomReportInspectResDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 5717;
  static constexpr int kCheckName = 5721;
  static constexpr int kResult = 5726;
  static constexpr int kFileName = 5723;
  static constexpr int kTabs = 5718;
  static constexpr int kComment = 5719;
  static constexpr int kMoreInformation = 5724;
  static constexpr int kFirst = 5728;
  static constexpr int kNext = 5729;
  static constexpr int kPrevious = 5730;
  static constexpr int kLast = 5731;
  static constexpr int kImage = 5732;
  static constexpr int kDataTable = 5734;
  static constexpr int kTotalEntities = 5743;
  static constexpr int kEntityPosition = 5744;
  static constexpr int kZoomToEntity = 5745;
  static constexpr UINT kPlaceMessage = WM_USER + 9;
  static constexpr UINT_PTR kBlinkTimer = 104;
  static constexpr UINT kBlinkMs = 500;

  explicit CCustomReportInspectResDlg(CWnd* parent = nullptr);
  ~CCustomReportInspectResDlg() override;

  // Before the window is made.
  void SetResult(const CString& drawingPath, const CheckResult& result);
  // Shows handle `index` (0 .. count - 1): the drawing activated (opened when needed), the
  // entity highlighted and, with "Zoom to entity", zoomed to; nothing more when the drawing
  // can be neither found nor opened.
  void ShowEntity(int index);

  const std::vector<CString>& pageNames() const { return pageNames_; }
  int entityIndex() const { return entityIndex_; }
  const ElementHighlighter& highlighter() const { return highlighter_; }
  // Unhighlights the shown entity (before the window goes without WM_CLOSE).
  void ClearHighlight() { highlighter_.Clear(); }

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 protected:
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnClose();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnFirst();
  afx_msg void OnNext();
  afx_msg void OnPrevious();
  afx_msg void OnLast();
  afx_msg void OnZoomClicked();
  afx_msg void OnTabChanged(NMHDR*, LRESULT* result);
  afx_msg void OnImageDoubleClick();
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void AddPage(const wchar_t* name);
  void FillDataTable();
  void FitTableColumns();
  void ShowSelectedPage();

  CString drawingPath_;
  CheckResult result_;
  bool hasResult_ = false;
  int entityIndex_ = -1;
  ElementHighlighter highlighter_;
  DialogLayout layout_;
  TabPageControls pages_;
  CColoredListCtrl table_;
  CTabCtrl tabs_;
  HBITMAP bitmap_ = nullptr;
  std::vector<CString> pageNames_;
};

// Destroys the open inspect dialog, then opens a new one on the result, shown and centred; the
// new one, or null when its window could not be made.
CCustomReportInspectResDlg* OpenCustomReportInspectDialog(const CString& drawingPath, const CheckResult& result);
// The open inspect dialog; null when none is open.
CCustomReportInspectResDlg* CurrentCustomReportInspectDialog();
// Destroys the inspect dialog (the plug-in's unload).
void ReleaseCustomReportInspectDialog();
