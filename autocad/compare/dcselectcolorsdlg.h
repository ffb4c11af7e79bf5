// CDcSelectColorsDlg (template 5240, "Select Colors"): which kinds of element the group view
// drawing shows (one only, two only, different, identical) and in which colours, kept in the
// process-wide DcColorSettings while the plug-in is loaded (never on disk). The colours picked
// with the swatches and the show flags are stored by Accept; Cancel keeps the settings as they
// were. Colours are COLORREF values. Main thread only.
#pragma once

#include <cstdint>

#include "platform/ui/afxwin.h"
#include "platform/ui/paintdc.h"

struct DcColorSettings {
  COLORREF oneOnlyColour = 0x000000FF;
  COLORREF twoOnlyColour = 0x00FF0000;
  COLORREF differentColour = 0x00008000;
  COLORREF identicalColour = 0x0000FF00;
  std::int32_t showOneOnly = 1;
  std::int32_t showTwoOnly = 1;
  std::int32_t showDifferent = 1;
  std::int32_t showIdentical = 1;
};

DcColorSettings& GetDcColorSettings();

class CDcSelectColorsDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 5240;
  enum Control : int {
    kShowOneOnly = 5241, kShowTwoOnly = 5242, kShowDifferent = 5243, kShowIdentical = 5244,
    kOneOnlySwatch = 5245, kTwoOnlySwatch = 5246, kDifferentSwatch = 5247, kIdenticalSwatch = 5248,
  };

  explicit CDcSelectColorsDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  afx_msg void OnPickColorOneOnly();
  afx_msg void OnPickColorTwoOnly();
  afx_msg void OnPickColorDifferent();
  afx_msg void OnPickColorIdentical();
  // Each swatch's text and the colour behind it in its colour, so it shows as a bar of it.
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
  DECLARE_MESSAGE_MAP()

 private:
  void PickColor(COLORREF& colour);

  DcColorSettings picked_;  // the colours as picked so far, stored by Accept
};
