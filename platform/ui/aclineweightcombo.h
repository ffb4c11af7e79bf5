// CAcUiLineWeightComboBox: the host's lineweight drop-down, as far as the plug-in uses it: the
// "use Default" option, which makes the list offer Default beside ByLayer, ByBlock and the
// lineweights, and the width in which each lineweight sample is drawn, which subclasses may
// change (the base draws in the whole client width).
#pragma once

#include "platform/ui/combobox.h"

class CAcUiLineWeightComboBox : public CComboBox {
 public:
  void SetUseDefault(BOOL use) { useDefault_ = use != FALSE; }
  BOOL GetUseDefault() const { return useDefault_ ? TRUE : FALSE; }
  virtual int ImageWidth() {
    RECT client;
    GetClientRect(&client);
    return client.right - client.left;
  }

 private:
  bool useDefault_ = false;
};
