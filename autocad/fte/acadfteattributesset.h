// CAcadFTEAttributesSet (template 4336, "Set Value"): the modal value picker of the multi edit.
// The caller fills `choices` and sets `mode`; after IDOK `values` and `displayTexts` hold one
// entry each (list modes) or `typedText` the text typed (modes 4 and 5).
//
// Modes: 0 colour indexes and 1 lineweight codes in the owner-drawn picker, returning the
// number ("%d") and a display text; 4 and 5 typed text in the edit box; 100 a fixed list that
// returns the chosen entry's position from 0; any other mode a list that returns the entry's
// text. Choices are shown in their order, never sorted. OK without a chosen entry keeps the
// dialog open; Cancel leaves the outputs empty. Main thread only.
#pragma once

#include "autocad/conform/drawingnamelists.h"
#include "autocad/fte/symbologypickerlb.h"
#include "platform/mfc/afxcoll.h"
#include "platform/ui/dialog.h"
#include "platform/ui/edit.h"

class CAcadFTEAttributesSet : public CDialog {
 public:
  static constexpr UINT kTemplateId = 4336;
  static constexpr int kNameList = 4126;
  static constexpr int kPicker = 4495;
  static constexpr int kTextEdit = 4496;
  static constexpr int kColorMode = 0;
  static constexpr int kLineweightMode = 1;
  static constexpr int kNumberMode = 4;
  static constexpr int kTextMode = 5;
  static constexpr int kPositionMode = 100;
  // How far the buttons move up, and the dialog shrinks, when the edit box stands alone.
  static constexpr int kTypedModeShrink = 150;

  explicit CAcadFTEAttributesSet(CWnd* parent = nullptr);

  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  CStringListNoCase choices;
  int mode = -1;
  CStringList values;
  CStringList displayTexts;
  CString typedText;

  AcadListSelectSymbology nameList;
  CSymbologyPickerLB picker;
  CEdit textEdit;

 protected:
  afx_msg void OnListDoubleClick() { OnOK(); }
  DECLARE_MESSAGE_MAP()

 private:
  bool TypedMode() const { return mode == kNumberMode || mode == kTextMode; }
  bool PickerMode() const { return mode == kColorMode || mode == kLineweightMode; }
};

// The text a colour index is shown as: "ByBlock" 0, "Red" … "White" 1 to 7, "ByLayer" 256,
// else "Color %d".
CString ColorIndexDisplayText(int colourIndex);
// The text a lineweight choice is shown as in the picker: "ByLayer" "-1", "ByBlock" "-2",
// "Default" "-3", else "%.2f mm" of hundredths of a millimetre, or "%.3f ''" for inch choices
// (the drawing's lineweight units in inches); `code` becomes the hundredths of a millimetre.
CString LineweightChoiceText(const CString& choice, int& code);
