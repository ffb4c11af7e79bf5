// CAcadRangesDialog (template 235, "Draft/Conform by Ranges"): a feature whose properties may
// vary within ranges gets one concrete value per varying property before it is drafted or
// applied. The dialog works on its own copy of the feature and writes every choice into that
// copy's expected symbology; a property with a fixed value is shown, disabled.
//
// Conform by Ranges (mode 2): modal. Construct, SetMode(2), SetFeature, optionally the element's
// own layer, colour, linetype and lineweight, DoModal; after IDOK WorkingFeature().Symbology is
// the chosen symbology. ChooseRangeSymbology does all of that for the conform and batch callers.
//
// Draft by Ranges (mode 1): a modeless companion of the drafting palettes, created from its
// template before SetFeature and kept between features. Every SetFeature and every change of a
// choice arms the drafting tracker with the current values and starts drafting at once.
//
// Choices of names come from the working drawing and from the standards of the feature table
// SetFeature names (in draft mode also made GlobalCommands' current table); fonts from the
// host's font list. Failures of a list are shown in a box and leave the dialog usable. Main
// thread only.
#pragma once

#include <memory>

#include "autocad/conform/symbologypickercb.h"
#include "platform/ui/afxwin.h"
#include "qvslib/src/ftm/feature.h"

class CAcadRangesDialog : public CDialog {
 public:
  static constexpr UINT kTemplateId = 235;
  static constexpr int kDraftMode = 1;
  static constexpr int kConformMode = 2;

  static constexpr int kLayer = 4062;
  static constexpr int kColor = 4064;
  static constexpr int kLinetype = 4066;
  static constexpr int kLineweight = 4068;
  static constexpr int kTextHeight = 4123;
  static constexpr int kTextHeightLabel = 4228;
  static constexpr int kTextHeightRange = 4230;
  static constexpr int kTextWidth = 4128;
  static constexpr int kTextWidthLabel = 4229;
  static constexpr int kTextWidthRange = 4231;
  static constexpr int kTextStyleLabel = 4232;
  static constexpr int kTextStyle = 4135;
  static constexpr int kTextFontLabel = 4341;
  static constexpr int kTextFont = 4342;
  static constexpr int kDimStyleLabel = 4233;
  static constexpr int kDimStyle = 4136;
  static constexpr int kDimFontLabel = 5343;
  static constexpr int kDimFont = 5344;
  static constexpr int kLeaderDimStyleLabel = 5345;
  static constexpr int kLeaderDimStyle = 5346;
  static constexpr int kMLeaderStyleLabel = 5354;
  static constexpr int kMLeaderStyle = 5353;

  explicit CAcadRangesDialog(CWnd* parent = nullptr);

  // 1 draft, 2 conform; before the window exists. SetFeature treats any value but 1 as conform.
  void SetMode(int mode) { mode_ = mode; }
  // Null does nothing. Draft mode: copies the feature (unless the working copy's Id is 0), takes
  // the drawing's current layer, colour, lineweight and linetype for the properties it does not
  // check, refreshes the controls and starts drafting. Conform mode: copies the feature unless
  // the working copy already is that feature (same Id) or has Id 0, so choices already made stay.
  void SetFeature(const Feature* feature, const CString& tableName);
  // Write straight into the working feature's record.
  void SetLayerName(const CString& layer);
  void SetColorIndex(int colorIndex);
  void SetLinetypeName(const CString& linetype);
  void SetLineweight(int lineweight);

  const Feature& WorkingFeature() const { return working_; }

  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  // Reads the choices into the working feature; in draft mode also drafts again with them.
  afx_msg void ApplySelection();
  afx_msg void OnTextHeightChange();
  afx_msg void OnTextWidthChange();
  afx_msg void OnTextHeightKillFocus();
  afx_msg void OnTextWidthKillFocus();
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  enum class NameSource { Layers, Linetypes, TextStyles, DimStyles, MLeaderStyles, Fonts };
  struct SizeEdit;

  void LoadControls();
  void LoadNameProperty(CComboBox& combo, bool ranged, const wchar_t* rangeText, const CString& value,
                        NameSource source, const wchar_t* errorText, int checkSlot);
  void LoadNameRange(CComboBox& combo, const CString& patterns, const CString& value, NameSource source);
  void LoadColorRange(const CString& rangeText);
  void LoadLineweightRange(const CString& rangeText);
  void LoadSizeRange(CEdit& edit, int rangeLabel, double value, const CString& rangeText);
  void ShowPair(int labelId, CWnd& control, bool shown);
  void ReadControls();
  void ValidateSize(const SizeEdit& size);
  void UpdateDraftCursor();
  bool IsClass(const wchar_t* className) const;
  bool DraftsWith(const wchar_t* command) const;
  bool On(int slot) const { return working_.Symbology.Check(slot) != 0; }

  int keepFocus_ = 1;
  int mode_ = kConformMode;
  Feature working_;
  CString tableName_;  // whose standards the name lists offer
  bool loading_ = false;
  bool heightModified_ = false;
  bool widthModified_ = false;

  CComboBox layer_, linetype_, textStyle_, textFont_, dimStyle_, dimFont_, leaderDimStyle_, mleaderStyle_;
  CSymbologyPickerCB color_, lineweight_;
  CEdit textHeight_, textWidth_;
};

// Conform by ranges for one feature: the modal dialog with the feature and the table; when
// `element` is given, each of layer, colour, linetype and lineweight that the feature does not
// check, or whose range (while ranges are allowed) holds the element's value, each checked
// style or font name whose range holds the element's, and a text height the comparison finds
// within its range, starts with the element's value. The chosen symbology on OK, null on
// Cancel.
std::unique_ptr<FeatureSymbology> ChooseRangeSymbology(const Feature& feature, const CString& tableName,
                                                       const SymbologyRecord* element, CWnd* parent = nullptr);
