// The "Match Types" dialog (template 5356): the element types a linear or text feature accepts.
//
// The caller points `symbology` at the feature's FeatureSymbology and runs the dialog modally.
// It shows one check box per element type of the feature's class, checked when the type's match
// flag is nonzero; Ok stores 1 or 0 for exactly those types (the flags of other types keep their
// values) and ends with IDOK; Cancel changes nothing. A feature of another class is told "Not
// supported type." and the dialog is cancelled; without a symbology the dialog opens empty.
// Main thread only.
#pragma once

#include "platform/ui/dialog.h"
#include "qvslib/src/ftm/featuresymbology.h"

class CMatchElmTypeDialog : public CDialog {
 public:
  static constexpr UINT kTemplateId = 5356;
  static constexpr int kLine = 5357, kCurve = 5358, kPolyline = 5359, kArc = 5360, kEllipse = 5361;
  static constexpr int kBspline = 5362, kMultiline = 5363, kText = 5364, kMtext = 5365;

  explicit CMatchElmTypeDialog(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  // Not owned; may be null.
  FeatureSymbology* symbology = nullptr;

 protected:
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
};
