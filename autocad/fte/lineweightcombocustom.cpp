#include "autocad/fte/lineweightcombocustom.h"

CAcUiLineWeightComboBoxCustom::CAcUiLineWeightComboBoxCustom() { SetUseDefault(TRUE); }

int CAcUiLineWeightComboBoxCustom::ImageWidth() {
  RECT client;
  GetClientRect(&client);
  return static_cast<int>((client.right - client.left) * 0.3);
}
