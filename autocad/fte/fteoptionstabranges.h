// FTEOptionsTabRanges (template 4034, tab "Allowed Ranges" of the options dialog): for the
// current feature the lists of values it allows for twelve properties of an element, each a use
// flag and a comma-separated range text, and the flag "Draft and Conform by Ranges".
//
// Promises:
// - Only the rows of the feature's element class are shown; a row's edit and "..." button only
//   while its flag is set. Read-only users get every control disabled.
// - Colours are stored as indexes (256 ByLayer, 0 ByBlock) and lineweights as codes (-1 ByLayer,
//   -2 ByBlock), whatever the edit shows; colour texts are stored in the utility library's
//   compact ascending form, text heights and widths as decimal numbers with five decimals.
// - A range text keeps at most 255 characters; what typing loses is told on the command line.
// - Every stored change posts WM_USER+10 with wParam 0 to the parent; the "..." buttons post
//   their picker messages (the parent runs the picker with the Get and Set pairs below).
// - Enter and Escape never close the tab. Main thread only.
#pragma once

#include "platform/mfc/afxcoll.h"
#include "platform/ui/dialog.h"
#include "autocad/fte/fteoptionentry.h"

class Feature;
struct FeatureSymbology;

class FTEOptionsTabRanges : public CDialog {
 public:
  static constexpr UINT kTemplateId = 4034;
  static constexpr int kDraftByRangesCheck = 4223, kHelpText = 4122;
  static constexpr int kLayerCheck = 4061, kLayerEdit = 4118, kLayerButton = 4124;
  static constexpr int kColourCheck = 4115, kColourEdit = 4119, kColourButton = 4125;
  static constexpr int kWeightCheck = 4067, kWeightEdit = 4120, kWeightButton = 4126;
  static constexpr int kLinetypeCheck = 4065, kLinetypeEdit = 4121, kLinetypeButton = 4127;
  static constexpr int kTextHeightCheck = 4068, kTextHeightEdit = 4123, kTextHeightButton = 4129;
  static constexpr int kTextWidthCheck = 4066, kTextWidthEdit = 4128, kTextWidthButton = 4130;
  static constexpr int kTextStyleCheck = 4132, kTextStyleEdit = 4131, kTextStyleButton = 4133;
  static constexpr int kTextFontCheck = 4255, kTextFontEdit = 4256, kTextFontButton = 4257;
  static constexpr int kDimStyleCheck = 4145, kDimStyleEdit = 4136, kDimStyleButton = 4138;
  static constexpr int kDimFontCheck = 5340, kDimFontEdit = 5341, kDimFontButton = 5342;
  static constexpr int kLeaderDimStyleCheck = 5347, kLeaderDimStyleEdit = 5348, kLeaderDimStyleButton = 5349;
  static constexpr int kMLeaderStyleCheck = 5350, kMLeaderStyleEdit = 5351, kMLeaderStyleButton = 5352;

  FTEOptionsTabRanges();

  BOOL Create(CWnd* parent);
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}

  // Makes the feature current and shows its rows; false for null.
  bool LoadFeature(Feature* feature);
  // Stores the pending typing of every row into the current feature.
  void CommitAllEdits();
  Feature* CurrentFeature() const { return feature_; }

  // The picker pairs. Get fills `items` with what the picker shows as chosen: colours and
  // lineweights from the stored text (ranges expanded), names from the edit's text; false
  // without a current feature, and for a name row with an empty edit. Set stores the chosen
  // items (colour indexes, lineweight codes or names) in the row.
  bool GetLayerRangeItems(CStringList& items);
  void SetLayerRangeItems(const CStringList& items);
  bool GetColorRangeItems(CStringList& items);
  void SetColorRangeItems(const CStringList& items);
  bool GetWeightRangeItems(CStringList& items);
  void SetWeightRangeItems(const CStringList& items);
  bool GetLinetypeRangeItems(CStringList& items);
  void SetLinetypeRangeItems(const CStringList& items);
  bool GetTextStyleRangeItems(CStringList& items);
  void SetTextStyleRangeItems(const CStringList& items);
  bool GetTextFontRangeItems(CStringList& items);
  void SetTextFontRangeItems(const CStringList& items);
  bool GetDimStyleRangeItems(CStringList& items);
  void SetDimStyleRangeItems(const CStringList& items);
  bool GetDimFontRangeItems(CStringList& items);
  void SetDimFontRangeItems(const CStringList& items);
  bool GetLeaderDimStyleRangeItems(CStringList& items);
  void SetLeaderDimStyleRangeItems(const CStringList& items);
  bool GetMLeaderStyleRangeItems(CStringList& items);
  void SetMLeaderStyleRangeItems(const CStringList& items);

  // One row of the tab; the table lives in the source.
  struct Row;

 protected:
  // A check box or "..." button of a row, or "Draft and Conform by Ranges".
  afx_msg void OnClicked(UINT id);
  afx_msg void OnRowEdited(UINT id);
  afx_msg void OnRowKillFocus(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  void CommitRow(const Row& row);
  // "Invalid input!!!" for what the row's edit holds; the focus goes back to the row.
  void RefuseTyping(const Row& row);
  bool GetNameItems(const Row& row, CStringList& items) const;
  void SetNameItems(const Row& row, const CStringList& items);
  void StoreRangeText(const Row& row, CString text, bool tellCommandLine);
  void UpdateDraftByRangesEnabled();
  void BindFeature();
  void NotifyParent();

  Feature* feature_ = nullptr;
  UserEditMarks marks_;
};
