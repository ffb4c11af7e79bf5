// AcadDrawingScale (template 4008, "Drawing Scale"): where users set the drawing scale of the
// working drawing, whether it applies, whether it follows the host's annotation scale, and which
// further scales are allowed, and save these to or delete them from the drawing's scale object.
//
// The dialog works on the process-wide DrawingScaleState, read from the drawing when the dialog
// is initialised; later shows set the controls from the state as it stands. The combo lists the
// configured predefined scales ("User Defined" with _NORMWRIGHT_DRAWINGSCALE_USE_DEFAULT 0),
// the drawing's annotation scales (the setting 1 or 2), or the standard border sheets attached
// as xrefs ("From Border Ref"). Unless the setting is 2 a saved scale must exist as an
// annotation scale and typed scales are refused. Save and Delete write the drawing at once; the
// apply, follow and multiple-scales flags live in the state only. After a scale is saved the
// configured command line is sent with the saved number in place of
// "$(NORMWRIGHT_DRAWING_SCALE)". Boxes are titled "Normwright" unless said. Main thread only.
#pragma once

#include <utility>
#include <vector>

#include "autocad/common/multicombo.h"
#include "platform/mfc/afxstr.h"
#include "platform/ui/afxwin.h"

class AcadDrawingScale : public CDialog {
 public:
  static constexpr UINT kTemplateId = 4008;
  static constexpr int kApplyScale = 4033, kScaleCombo = 4660, kHiddenScale = 4034, kScaleName = 4670;
  static constexpr int kUserDefined = 4035, kFromBorderRef = 4036, kAnnotationScale = 4037;
  static constexpr int kSaveScale = 4043, kDeleteScale = 4032;
  static constexpr int kMultipleScales = 4038, kAllowedScales = 4039, kSaveAllowed = 4040, kDeleteAllowed = 4041;
  static constexpr int kDescription = 4042;

  explicit AcadDrawingScale(CWnd* parent = nullptr);

  // True only in the conform dialog's modal use.
  bool modal = false;
  // Attached border sheets: xref path and X scale factor.
  std::vector<std::pair<CString, double>> borderReferences;

  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;

  void UpdateControls();
  void FillScaleCombo();
  void CollectBorderReferences();

 protected:
  afx_msg void OnShowWindow(BOOL show, UINT status);
  afx_msg void OnClose();
  afx_msg void OnCancel() override;
  afx_msg void OnOK() override;
  afx_msg void OnSourceChosen();
  afx_msg void OnFollowChosen();
  afx_msg void OnApplyScale();
  afx_msg void OnMultipleScales();
  afx_msg void OnComboRowChosen();
  afx_msg void OnComboTyped();
  afx_msg void OnAllowedScalesLeft();
  afx_msg void OnSaveScale();
  afx_msg void OnDeleteScale();
  afx_msg void OnSaveAllowed();
  afx_msg void OnDeleteAllowed();
  afx_msg void OnControlFocused(UINT id);
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  // The enabled states of the allowed-scale controls, kept across a save or delete of the scale.
  struct AllowedControls {
    int multipleScales;
    CString text;
    bool enabled[4];
  };
  AllowedControls RememberAllowedControls();
  void RestoreAllowedControls(const AllowedControls& remembered);
  // Creates the annotation scale for g in the host's application context and makes it current.
  void CreateAnnotationScaleFor(double g);
  void SendScaleCommand(double g);
  // Stores the text as the drawing's allowed scales; false, after "Invalid input for allowed
  // scales", when an item is not a positive number (the stored list stays as it was).
  bool StoreAllowedScales(const CString& text);
  void Finish();

  CButton saveAllowed_, deleteAllowed_, multipleScales_;
  CEdit allowedScales_;
  CEdit hiddenScale_;
  CButton applyScale_, deleteScale_, saveScale_;
  CMultiComboBox scaleCombo_;
  CEdit description_;
};

// The name the system gives a new annotation scale for the ratio r (paper units per drawing
// unit): "Normwright " and "2:1", "2.500:1", "1:50" or "1:3.330".
CString AnnotationScaleNameFor(double r);

// QVSDRAWINGSCALE: shows the one modeless drawing-scale window, made on first use.
void CmdDrawingScale();
// The modeless window, while one is open.
AcadDrawingScale* DrawingScaleWindow();
// Destroys the modeless window (the conform dialog's modal use, unload).
void CloseDrawingScaleWindow();
