// FTEOptionsTabProperties (template 5367, tab "Properties" of the options dialog): the largest
// size a block feature's block may have, in kilobytes of memory or in elements.
//
// Promises: every control is disabled but for a block feature; the limit is stored only as a
// whole number above 0 (rounded, halves upwards); other input is refused with a message and the
// old limit kept. Changes post WM_USER+10 to the parent (wParam 0 after the check box, so every
// page shows the feature again; 1 otherwise). Escape never closes the tab. Main thread only.
#pragma once

#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/dialog.h"
#include "platform/ui/edit.h"
#include "autocad/fte/fteoptionentry.h"

class Feature;

class FTEOptionsTabProperties : public CDialog {
 public:
  static constexpr UINT kTemplateId = 5367;
  static constexpr int kPaperModelCheck = 5368, kPaperModelEdit = 5369, kMaxSizeCheck = 5370;
  static constexpr int kMaxSizeEdit = 5373, kUnitList = 5372;

  FTEOptionsTabProperties();

  BOOL Create(CWnd* parent);
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}

  // Makes the feature current and shows it; false for null.
  bool LoadFeature(Feature* feature);
  Feature* CurrentFeature() const { return feature_; }

 protected:
  afx_msg void OnMaxSizeCheck();
  afx_msg void OnUnitChanged();
  afx_msg void OnMaxSizeEdited();
  afx_msg void OnKillFocusMaxSize();
  DECLARE_MESSAGE_MAP()

 private:
  Feature* feature_ = nullptr;
  UserEditMarks marks_;
  CButton paperModelCheck_, maxSizeCheck_;
  CEdit paperModelEdit_, maxSizeEdit_;
  CComboBox unitList_;
};
