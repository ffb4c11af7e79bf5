// CAcUiLineWeightComboBoxCustom: the lineweight drop-down of the feature table editor and its
// feature-type tab. It offers Default beside the lineweights and draws each lineweight sample
// in 30 % of the control's width, leaving room for the sample's text.
#pragma once

#include "platform/ui/aclineweightcombo.h"

class CAcUiLineWeightComboBoxCustom : public CAcUiLineWeightComboBox {
 public:
  CAcUiLineWeightComboBoxCustom();
  // 0.3 times the client width, truncated.
  int ImageWidth() override;
};
