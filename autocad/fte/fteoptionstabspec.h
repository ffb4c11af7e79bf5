// FTEOptionsTabSpec (template 4048, tab "Feature Type Specific" of the options dialog): the
// current feature's drafting command and the options of its element class: block name, library,
// scale and angle (Block); style, height, width and font (Text); linetype scale and multiline
// settings (Linear); the dimension, leader, multileader and hatch settings; Solid has only the
// drafting command. Every option is a check box (the property's use flag) and a value control
// shown only while the box is checked.
//
// Promises:
// - LoadFeature shows only the group of the feature's class (nothing for commands, separators
//   and folders) and disables every input control while feature tables are read-only. Showing
//   a feature never changes it, except that a used block scale of 0 is shown and stored as 1 (a
//   mirrored scale and a negative angle stay); a used empty multiline style shows "STANDARD".
// - Each change is stored in the current feature at once, the key-ins regenerated where the
//   option asks, and WM_USER+10 posted to the parent (wParam 0: show the feature in every tab
//   again; 1: this tab shows the change already). A number that does not read is refused with
//   "Invalid input in number field !!!" and the feature keeps its value; an empty number is 0.
// - CommitDraftingCommand stores the drafting command the tab shows; it changes nothing for a
//   class whose group has no drafting command (blocks and the classes without a group).
// - Enter and Escape never close the tab. Main thread only.
#pragma once

#include <memory>

#include "autocad/fte/acadftedialog.h"
#include "autocad/fte/fteoptionentry.h"
#include "autocad/fte/lineweightcombocustom.h"
#include "platform/mfc/afxcoll.h"
#include "platform/ui/combobox.h"
#include "platform/ui/dialog.h"
#include "platform/ui/edit.h"

class Feature;
class ScrollHelper;

class FTEOptionsTabSpec : public CDialog {
 public:
  static constexpr UINT kTemplateId = 4048;
  // Drafting command and Match Types.
  static constexpr int kCommandLabel = 4157, kCommandList = 4156, kUserCommandLabel = 4160;
  static constexpr int kUserCommandEdit = 4158, kTypesButton = 5355;
  // Block group.
  static constexpr int kBlockNameCheck = 4137, kBlockList = 4138, kLibraryCheck = 4131, kLibraryEdit = 4134;
  static constexpr int kLibraryButton = 4107, kCheckDefinitionCheck = 4211, kAttributeDialogCheck = 4503;
  static constexpr int kBlockScaleModeLabel = 4170, kBlockScaleModeList = 4162, kBlockScaleCheck = 4148;
  static constexpr int kScaleX = 4169, kScaleY = 4217, kScaleZ = 4218, kScaleXLabel = 4219, kScaleYLabel = 4220;
  static constexpr int kScaleZLabel = 4221, kUniformScaleCheck = 4222, kBlockAngleCheck = 4215, kBlockAngle = 4216;
  // Text group.
  static constexpr int kTextStyleCheck = 4132, kTextStyleCombo = 4135, kTextHeightCheck = 4139, kTextHeight = 4140;
  static constexpr int kTextWidthCheck = 4141, kTextWidth = 4142, kFontCheck = 4497, kFontCombo = 4498;
  static constexpr int kTextScaleModeLabel = 4253, kTextScaleModeList = 4251;
  // Linear group.
  static constexpr int kLinetypeScaleCheck = 4163, kLinetypeScale = 4164, kMlineStyleCheck = 4801;
  static constexpr int kMlineStyleCombo = 4802, kMlineJustificationCheck = 4803, kMlineJustificationList = 4804;
  static constexpr int kMlineScaleCheck = 4805, kMlineScale = 4806;
  // Dimension group.
  static constexpr int kDimStyleCheck = 4145, kDimStyleCombo = 4136, kDimTextPlacementList = 4489;
  static constexpr int kDimFontCheck = 4499, kDimFontCombo = 4504, kDimScaleModeLabel = 4252;
  static constexpr int kDimScaleModeList = 4250;
  // Leader group.
  static constexpr int kLeaderDimStyleCheck = 4830, kLeaderDimStyleCombo = 4840, kLeaderTypeList = 4841;
  static constexpr int kLeaderArrowList = 4842, kLeaderTextPositionList = 4847;
  // Multileader group: check boxes on the even ids, values on the odd ids after them.
  static constexpr int kMLeaderFirst = 5000, kMLeaderLast = 5047;
  static constexpr int kMLeaderStyleCombo = 5001, kMLeaderLinetypeList = 5007, kMLeaderArrowList = 5011;
  static constexpr int kMLeaderTextStyleCombo = 5019, kMLeaderAttachTypeCheck = 5038, kMLeaderAttachTypeList = 5039;
  static constexpr int kMLeaderLeftAttachCheck = 5040, kMLeaderLeftAttachList = 5041;
  static constexpr int kMLeaderRightAttachCheck = 5042, kMLeaderRightAttachList = 5043;
  // Hatch group.
  static constexpr int kHatchTypeCheck = 4810, kHatchTypeList = 4811, kHatchPatternCheck = 4812;
  static constexpr int kHatchPatternList = 4813, kHatchAngleCheck = 4814, kHatchAngle = 4815;
  static constexpr int kHatchScaleCheck = 4816, kHatchScale = 4817, kHatchSpacingCheck = 4818;
  static constexpr int kHatchSpacing = 4819, kHatchDoubleCheck = 4820, kHatchDraftByList = 4821;
  static constexpr int kHatchDraftByLabel = 4822;

  static constexpr const wchar_t* kUserDefined = L"[User Defined]";

  FTEOptionsTabSpec();
  ~FTEOptionsTabSpec() override;

  BOOL Create(CWnd* parent);
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}

  // The lists filled once from the working drawing: text styles (4135), dimension styles (4136
  // and 4840) and multiline styles (4802).
  void FillStyleLists(const CStringList& textStyles, const CStringList& dimStyles, const CStringList& leaderDimStyles,
                      const CStringList& mlineStyles);
  // Makes the feature current and shows it; 0 for null, else 1.
  int LoadFeature(Feature* feature);
  // Stores the drafting command the tab shows (the user command for "[User Defined]").
  void CommitDraftingCommand();
  // Fills the block list from the library (its own entry first, then its blocks) or, for an
  // empty name, from the working drawing; false when the library is not found or a table
  // cannot be read. A library that cannot be opened is told in a message (true, list kept).
  bool FillBlockList(const CString& library);
  // Shows the multileader group of the feature; 1.
  int LoadMLeaderGroup(Feature* feature);

  CComboBox& BlockList() { return *Combo(kBlockList); }
  CEdit& LibraryEdit() { return *Edit(kLibraryEdit); }
  Feature* CurrentFeature() const { return feature_; }

  // One option pair of a group; the tables live in the sources.
  struct Option;

 protected:
  afx_msg void OnClicked(UINT id);
  afx_msg void OnSelectionChanged(UINT id);
  afx_msg void OnEditChanged(UINT id);
  afx_msg void OnEditKillFocus(UINT id);
  afx_msg void OnComboKillFocus(UINT id);
  afx_msg LRESULT OnHScrollMessage(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnVScrollMessage(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnMouseWheelMessage(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  CComboBox* Combo(int id) const;
  CEdit* Edit(int id) const;
  void Show(int id, bool visible);
  bool Checked(int id) const;
  void SetChecked(int id, bool checked);
  void Notify(int wParam);
  void Regenerate();
  bool Writable() const;

  // Shared show and commit steps (fteoptionstabspec.cpp).
  void ShowDraftingCommand(const wchar_t* const* commands, std::size_t count);
  void ShowOption(const Option& option);
  void ShowOptionValue(const Option& option);
  bool CommitNumber(int editId, double& field, bool angle, NumberTakes takes);
  // The hatch angle: a plain decimal number as a whole, shown again with "%f".
  bool CommitHatchAngle(int editId, double& field);
  void KeepBlockNameInStep();
  // The groups (fteoptionstabspec.cpp: block, text, linear; fteoptionstabgroups.cpp: the rest).
  void LoadBlockGroup();
  void LoadTextGroup();
  void LoadLinearGroup();
  void LoadDimensionGroup();
  void LoadLeaderClass();
  void LoadLeaderGroup();
  void LoadHatchGroup();
  void FillAttachmentLists(int attachType);
  // The selections with rules of their own; true when the control was handled.
  bool OnGroupSelection(int id);

  Feature* feature_ = nullptr;
  std::unique_ptr<ScrollHelper> scroll_;
  UserEditMarks marks_;
  CAcUiColorComboBoxPlus extensionColour_, dimTextColour_, leaderColour_, mleaderColour_;
  CAcUiLineWeightComboBoxCustom extensionWeight_, leaderWeight_, mleaderWeight_;
};
