// AcadZoomAcadObjDialog ("Display Options", template 4339): edits the process-wide display
// options (select, flash, zoom factor, zoom threshold) and tells one window, by posting it
// message 1035, whenever they change.
//
// At most one exists: CreateInstance replaces the open one. The window opens where the
// Conform dialog's windows were last left ("TopLeftX", "TopLeftY" of "QVS:AcadConformDialog")
// and stores its corner there when destroyed. A text in the edits that is no whole number
// counts as 0. Main thread only.
#pragma once

#include "platform/ui/dialog.h"

class AcadZoomAcadObjDialog : public CDialog {
 public:
  static constexpr UINT kTemplateId = 4339;
  static constexpr int kSelect = 5053;
  static constexpr int kFlash = 5054;
  static constexpr int kZoomFactorEdit = 4074;
  static constexpr int kZoomFactorBar = 4078;
  static constexpr int kThresholdEdit = 5055;
  static constexpr int kThresholdBar = 5056;
  static constexpr UINT kOptionsChangedMessage = WM_USER + 11;  // 1035

  AcadZoomAcadObjDialog();

  // Ends and destroys the open window and makes a new one (its window not yet created).
  static AcadZoomAcadObjDialog* CreateInstance();
  static AcadZoomAcadObjDialog* Instance();
  // Destroys and frees the window (unload).
  // Destroys the open window; the object is freed at the next CreateInstance or release.
  static void CloseInstance();
  static void ReleaseInstance();
  // Creates the window (parent: the host's main window) notifying `notify`, and shows it.
  BOOL Open(HWND notify);

  BOOL OnInitDialog() override;
  BOOL DestroyWindow() override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  // Shows the values in the controls, stores them in the display options and notifies.
  void ApplyOptions();

  bool select = true;
  bool flash = true;
  int zoomFactor = 0;
  int zoomThreshold = 0;
  HWND notifyWindow = nullptr;

 protected:
  afx_msg void OnSelect();
  afx_msg void OnFlash();
  afx_msg void OnZoomFactorEdited();
  afx_msg void OnThresholdEdited();
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
};
