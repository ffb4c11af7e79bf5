// AcadConformOptsDialog ("Display Options", template 4027): the Conform dialog's zoom settings,
// a zoom percentage in steps of ten (slider 0 to 10) and the "Zoom" switch.
//
// The Conform dialog and the tools dialog create it hidden. Each new window copies the stored
// "ZoomFactor" (5 when none) and "ForceZoom" (1 when none) of section
// "QVS:AcadConformOptsDialog" into the state record's ConformZoomPercent (slider x 10) and
// ConformForceZoom, the user's changes go there too, and both are stored back when the window
// is destroyed. The state record is written only when m_commands is set. Main thread only.
#pragma once

#include "platform/ui/dialog.h"

class ICommands;

class AcadConformOptsDialog : public CDialog {
 public:
  static constexpr UINT kTemplateId = 4027;
  static constexpr int kForceZoom = 4073;
  static constexpr int kZoomPercent = 4074;
  static constexpr int kZoomSlider = 4078;
  static constexpr const wchar_t* kSection = L"QVS:AcadConformOptsDialog";

  explicit AcadConformOptsDialog(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  BOOL DestroyWindow() override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  ICommands* m_commands = nullptr;  // not owned

 protected:
  afx_msg void OnForceZoom();
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowPercent(int percent);
  int SliderPosition() const;
};
