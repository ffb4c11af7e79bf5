// CAcadBrandFileDlg (template 4091, "Brand Drawing File"): the modeless window in which the
// brand of the working drawing is placed, replaced, edited or removed, with its primary drawing
// scale and its other allowed scales.
//
// The opening command sets the offered brand (the connected data source with all of its
// feature tables) and the read-only flag, then shows the window; every show re-reads the
// drawing. Status 0: branded with the offered data source (editable unless read-only); 1:
// branded with another data source (view only; "Change" rebrands); 2: not branded ("Brand").
// "Brand" and "Change" place the offered brand and keep the drawing's saved scale and allowed
// scales (1.000 and none for a drawing without them).
// Writes go through BrandDrawing and RemoveDrawingBrand on the working drawing, which lock its
// document themselves. "Apply" is enabled exactly while the controls differ from the drawing.
// OK applies pending edits after a confirmation; OK and Cancel hide the window. Message boxes
// are titled "Normwright". Main thread only.
#pragma once

#include "autocad/branding/scaleedit.h"
#include "autocad/scan/brandinfo.h"
#include "autocad/scan/shownscales.h"
#include "platform/ui/afxwin.h"

class CAcadBrandFileDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 4091;
  static constexpr int kStatusLine = 4188, kBrandButton = 4191;
  static constexpr int kTableList = 4173, kAddTables = 4147, kRemoveTables = 4149;
  static constexpr int kPrimaryScale = 4175, kAllowedList = 4174, kScaleEntry = 4197;
  static constexpr int kAddScale = 4154, kRemoveScales = 4193, kMultipleDrawings = 4192;
  static constexpr int kApply = 4179;
  static constexpr int kBrandedWithOffered = 0, kBrandedWithOther = 1, kNotBranded = 2;

  explicit CAcadBrandFileDlg(CWnd* parent = nullptr);

  // Set by the opening command before the window is shown.
  BrandInfo offeredBrand;
  bool readOnly = true;

  int status() const { return status_; }
  bool modified() const { return modified_; }

  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  // The status from the working drawing's brand (see above).
  void RefreshBrandStatus();
  void FillControls(const BrandInfo& brand);
  // The brand the controls describe, under the offered data source; lists are stored in the
  // reverse of their alphabetical order and scales that are not above 0 are left out.
  BrandInfo CollectBrandInfo() const;
  void ShowStatus();
  // Brands the drawing with CollectBrandInfo; false (after the warning) when that fails.
  bool ApplyBrand();

 protected:
  afx_msg void OnShowWindow(BOOL show, UINT status);
  afx_msg void OnBrandButton();
  afx_msg void OnApply();
  afx_msg void OnAddTables();
  afx_msg void OnRemoveTables();
  afx_msg void OnRemoveScales();
  afx_msg void OnAddScale();
  afx_msg LRESULT OnScaleEntered(WPARAM, LPARAM);
  afx_msg void OnPrimaryScaleLeft();
  afx_msg void OnListSelectionChanged();
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  bool Editable() const { return status_ == kBrandedWithOffered && !readOnly; }
  void SetModified(bool modified);
  void UpdateRemoveButtons();
  // Brand the drawing anew with the offered brand at scale 1.0 and no allowed scales.
  void PlaceOfferedBrand();
  void ClearLists();
  // The scale a row or the primary field holds: the exact value behind a text the window
  // showed, else the number the text reads as (0 when none).
  double ShownScale(const CString& text, bool primary) const;

  CEdit primaryScale_;
  CListBox tableList_;
  CListBox allowedList_;
  CScaleEdit scaleEntry_;
  bool modified_ = false;
  int status_ = kNotBranded;
  // The texts are rounded to three decimals; the values they were made from, so that a brand
  // written back keeps scales such as 0.0004 (shown "0.000").
  ShownScales shownPrimary_;
  ShownScales shownAllowed_;
};
