#include "platform/ui/colordialog.h"

#include <cwchar>
#include <string>

#include "platform/ui/commctrl.h"
#include "platform/ui/edit.h"
#include "platform/ui/templateregistry.h"
#include "platform/ui/winuser.h"

namespace {

constexpr DWORD kNumber = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr nw::ui::ControlTemplate kControls[] = {
    {-1, WC_STATICW, L"&Red:", SS_LEFT, 6, 8, 30, 8},
    {CColorDialog::kRed, WC_EDITW, L"", kNumber, 40, 6, 30, 12},
    {-1, WC_STATICW, L"&Green:", SS_LEFT, 6, 24, 30, 8},
    {CColorDialog::kGreen, WC_EDITW, L"", kNumber, 40, 22, 30, 12},
    {-1, WC_STATICW, L"Bl&ue:", SS_LEFT, 6, 40, 30, 8},
    {CColorDialog::kBlue, WC_EDITW, L"", kNumber, 40, 38, 30, 12},
    {IDOK, WC_BUTTONW, L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 6, 58, 44, 14},
    {IDCANCEL, WC_BUTTONW, L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, 56, 58, 44, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{CColorDialog::kTemplateId, L"Color",
                                           WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_SYSMENU,
                                           0, 0, 106, 78, kControls};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, nw::ui::windowAsOpened<CColorDialog>);

// The edit's whole number 0 to 255, or `kept` for any other text.
BYTE Component(const CWnd& dialog, int id, BYTE kept) {
  std::wstring text;
  dialog.GetDlgItemText(id, text);
  if (text.empty() || text.size() > 3 || text.find_first_not_of(L"0123456789") != std::wstring::npos) return kept;
  const long value = std::wcstol(text.c_str(), nullptr, 10);
  return value <= 255 ? static_cast<BYTE>(value) : kept;
}

}  // namespace

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent) : CDialog(kTemplate, parent) {
  m_cc.Flags = flags;
  m_cc.rgbResult = initial;
}

BOOL CColorDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(kRed, std::to_wstring(GetRValue(m_cc.rgbResult)).c_str());
  SetDlgItemText(kGreen, std::to_wstring(GetGValue(m_cc.rgbResult)).c_str());
  SetDlgItemText(kBlue, std::to_wstring(GetBValue(m_cc.rgbResult)).c_str());
  return TRUE;
}

void CColorDialog::OnOK() {
  m_cc.rgbResult = RGB(Component(*this, kRed, GetRValue(m_cc.rgbResult)), Component(*this, kGreen, GetGValue(m_cc.rgbResult)),
                       Component(*this, kBlue, GetBValue(m_cc.rgbResult)));
  EndDialog(IDOK);
}
