// The lists of the symbology pickers. CSymbologyPickerLB is an owner-drawn list box whose rows
// carry a value beside their text: in colour mode each row shows a swatch of its colour index
// (white for ByBlock 0 and ByLayer 256), in lineweight mode a line as thick as its lineweight
// code (hundredths of a millimetre) divided by 10, between 1 and 10 pixels. The picked values
// are read from the item data, never from the display texts. AcadListSelectSymbology is the
// plain list of names and adds nothing to the list box.
#pragma once

#include "platform/mfc/afx.h"
#include "platform/ui/listbox.h"
#include "platform/ui/paintdc.h"

class AcadListSelectSymbology : public CListBox {
 protected:
  DECLARE_MESSAGE_MAP()
};

class CSymbologyPickerLB : public CListBox {
 public:
  static constexpr int kColorMode = 0;
  static constexpr int kLineweightMode = 1;

  // The row's index, its value stored as item data; negative (nothing stored) when the list
  // refused the text.
  int AddColorItem(const CString& text, int colorIndex);
  int AddLineweightItem(const CString& text, int lineweightCode);

  // Paints one row into the request's recording device context.
  void DrawItem(LPDRAWITEMSTRUCT item) override;

  int drawingMode = kColorMode;

 private:
  int addValueItem(const CString& text, int value);
};
