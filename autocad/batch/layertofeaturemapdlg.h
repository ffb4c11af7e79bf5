// CLayerToFeatureMapDlg (template 234): lists the Batch Conform dialog's layer-to-feature
// associations, sorted by drawing layer without case, and removes them from its owner.
//
// Promises: Remove takes out the association of the selected row, Remove All every association
// the dialog was opened with (also those already removed); both act on the owner at once through
// RemoveLayerToFeatureMapping, so the change stays whichever button closes the dialog.
//
// Main thread only.
#pragma once

#include "autocad/common/dialoglayout.h"
#include "autocad/conform/conformdataset.h"
#include "platform/ui/dialog.h"

class CBatchConformDialog;

// The title the Batch Conform dialog gives the window.
inline constexpr const wchar_t* kBatchLayerToFeatureTitle = L"Batch Conform : Layer to Feature mappings";

class CLayerToFeatureMapDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 234;
  static constexpr int kList = 4959;
  static constexpr int kRemove = 4960;
  static constexpr int kRemoveAll = 4961;

  // The owner is the dialog whose associations Remove deletes; the window has no parent.
  explicit CLayerToFeatureMapDlg(CBatchConformDialog* owner);
  BOOL OnInitDialog() override;

  CString title;
  LayerToFeatureMapping associations;  // own copy; sorted at start-up

 protected:
  afx_msg void OnRemove();
  afx_msg void OnRemoveAll();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM) { return TRUE; }
  DECLARE_MESSAGE_MAP()

 private:
  CBatchConformDialog* owner_;
  DialogLayout layout_;
};
