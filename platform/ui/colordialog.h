// CColorDialog: the system's colour picker, as a model dialog (template 10, "Color") that the
// UI driver fills: the colour's red, green and blue in the edits 706, 707 and 708 (whole
// numbers 0 to 255; other text leaves that part of the colour as it was), OK and Cancel.
// DoModal answers IDOK or IDCANCEL; GetColor gives the colour accepted with OK, else the
// initial colour (m_cc.rgbResult, shown when the dialog opens). Main thread only.
#pragma once

#include "platform/ui/dialog.h"
#include "platform/ui/windef.h"

constexpr DWORD CC_RGBINIT = 0x00000001;
constexpr DWORD CC_FULLOPEN = 0x00000002;

struct CHOOSECOLOR {
  DWORD Flags = 0;
  COLORREF rgbResult = 0;
};

class CColorDialog : public CDialog {
 public:
  static constexpr UINT kTemplateId = 10;
  static constexpr int kRed = 706, kGreen = 707, kBlue = 708;

  explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);

  COLORREF GetColor() const { return m_cc.rgbResult; }
  CHOOSECOLOR m_cc;

  BOOL OnInitDialog() override;
  void OnOK() override;
};
