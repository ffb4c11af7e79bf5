// CSymbologyPickerCB: the owner-drawn drop-down list of the ranges dialog's colour and
// lineweight choices. Each entry carries its value as item data (colour index: 256 ByLayer,
// 0 ByBlock, 1 to 255; lineweight code in hundredths of a millimetre: -1 ByLayer, -2 ByBlock,
// -3 Default) and is drawn with a sample of it (see autocad/common/symbologysamples.h). The
// owner sets the mode after the control exists: 0 colour, 1 lineweight; any other mode draws
// background and focus only. The values are always read from the item data.
#pragma once

#include "platform/ui/combobox.h"
#include "platform/ui/paintdc.h"

class CSymbologyPickerCB : public CComboBox {
 public:
  static constexpr int kColorMode = 0;
  static constexpr int kLineweightMode = 1;

  // Paints one entry into the request's device context.
  void DrawItem(LPDRAWITEMSTRUCT item) override;

  int mode = kColorMode;
};
