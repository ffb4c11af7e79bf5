// AcadSelectSymbologyDialog (template 4036, "Select"): the modal picker behind the "..." buttons
// of the allowed-ranges tab. The caller fills `items`, sets `mode` (0 colour indexes, 1
// lineweight codes, any other value names) and optionally `patternText`, puts the values to
// show as chosen into `selection`, and reads `selection` after IDOK. Colour and lineweight
// pickers always return the items' numbers ("256" ByLayer, "0" ByBlock; "-1", "-2", "-3"
// ByLayer, ByBlock, Default), whatever their display texts; a name picker returns the names,
// and lists each `selection` entry that names none of its items as a row of its own, chosen.
// Cancel leaves `selection` as the caller filled it. Main thread only.
#pragma once

#include "autocad/conform/drawingnamelists.h"
#include "autocad/fte/symbologypickerlb.h"
#include "platform/mfc/afxcoll.h"
#include "platform/ui/dialog.h"

class AcadSelectSymbologyDialog : public CDialog {
 public:
  static constexpr UINT kTemplateId = 4036;
  static constexpr int kNameList = 4123;
  static constexpr int kValueList = 4126;
  static constexpr int kColorMode = 0;
  static constexpr int kLineweightMode = 1;

  explicit AcadSelectSymbologyDialog(CWnd* parent = nullptr);

  void DoDataExchange(CDataExchange* dx) override;
  // Fills the list the mode shows and preselects `selection`; a failure is shown in a box
  // and the dialog still opens.
  BOOL OnInitDialog() override;
  // `selection` becomes the chosen items in list order.
  void OnOK() override;

  AcadListSelectSymbology nameList;
  CSymbologyPickerLB valueList;
  CStringListNoCase items;
  CStringList selection;
  // A comma list of name patterns whose names a name picker also preselects.
  CString patternText;
  int mode = -1;

 private:
  void fillColors();
  void fillLineweights();
  void fillNames();
  void preselectValues();
  void preselectNames();
  bool usesValueList() const;
};
