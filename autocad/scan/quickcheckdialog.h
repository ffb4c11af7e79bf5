// CAcadQuickCheckDialog (template 4337, "QuickCheck"): the result of a quick check of the
// current layout.
//
// The caller sets the five texts (SetReport) and runs DoModal. The report labels and values, the
// conformance link and "Ok" always show; the unsupported-entities link and the viewport note
// show only when their texts are set, stacked 4 pixels apart below the conformance link (the
// unsupported link first), the dialog growing to hold them. End codes: kConformanceClicked
// (1001) for the conformance link, kUnsupportedClicked (1002) for the unsupported-entities
// link, IDOK for "Ok", IDCANCEL when closed otherwise. The links open no address.
#pragma once

#include "autocad/common/ownerdrawn.h"
#include "autocad/scan/layoutcheck.h"
#include "platform/ui/afxwin.h"

class CAcadQuickCheckDialog : public CDialog {
 public:
  static constexpr UINT kTemplateId = 4337;
  static constexpr int kReportLabels = 4674;
  static constexpr int kConformanceLink = 4675;
  static constexpr int kUnsupportedLink = 4676;
  static constexpr int kViewportNote = 4677;
  static constexpr int kReportValues = 4678;
  static constexpr int kConformanceClicked = 1001;
  static constexpr int kUnsupportedClicked = 1002;
  static constexpr int kNoteGap = 4;  // pixels

  explicit CAcadQuickCheckDialog(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  // The five texts from a layout's report.
  void SetReport(const QuickCheckReport& report);

  CString reportText;
  CString valuesText;
  CString conformanceText;
  CString unsupportedText;
  CString viewportText;

 private:
  void LayOutNotes();

  CHyperLink conformanceLink_;
  CHyperLink unsupportedLink_;
};
