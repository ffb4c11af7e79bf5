#include "autocad/branding/watermarkcertleveldlg.h"

#include <cmath>
#include <memory>

#include "autocad/branding/certconformance.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/templateregistry.h"
#include "qvslib/src/base/numbers.h"

namespace {

using Dialog = CAcadWatermarkCertLevelDlg;

constexpr nw::ui::ControlTemplate kControls[] = {
    {Dialog::kHeader, L"Static", L"", SS_LEFT, 7, 7, 223, 48},
    {Dialog::kLabel, L"Static", L"New certification treshold:", SS_RIGHT, 7, 62, 110, 8},
    {Dialog::kLevelEdit, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 121, 60, 50, 12},
    {-1, L"Static", L"%", SS_LEFT, 174, 62, 10, 8},
    {IDOK, L"Button", L"Ok", BS_DEFPUSHBUTTON | WS_TABSTOP, 126, 80, 50, 14},
    {IDCANCEL, L"Button", L"&Cancel", BS_PUSHBUTTON | WS_TABSTOP, 180, 80, 50, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{Dialog::kTemplateId, L"",
                                           WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_SYSMENU,
                                           0,
                                           0,
                                           237,
                                           101,
                                           kControls};
// The window over the level a certification sets now, for the template gallery.
std::unique_ptr<CDialog> TypicalWindow() {
  auto dialog = std::make_unique<Dialog>(GetRequiredCertificationPercent() / 100.0);
  if (!dialog->CreateModeless()) return nullptr;
  return dialog;
}
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, TypicalWindow);

CString Percent(double fraction) {
  CString text;
  text.Format(L"%5.2f", fraction * 100);
  return text;
}

void Refuse(const wchar_t* message) { MessageBoxW(nullptr, message, L"Normwright", MB_OK | MB_ICONERROR); }

}  // namespace

BEGIN_MESSAGE_MAP(CAcadWatermarkCertLevelDlg, CDialog)
END_MESSAGE_MAP()

CAcadWatermarkCertLevelDlg::CAcadWatermarkCertLevelDlg(double currentLevel, CWnd* parent)
    : CDialog(kTemplate, parent), level(currentLevel) {}

BOOL CAcadWatermarkCertLevelDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(L"Normwright");
  CString header;
  header.Format(L"Current certification level(treshold) is set to %s%%.\r\n", Percent(level).GetString());
  header += L"Changing certification level may cause how\r\nconformance level is displayed";
  header += L"\r\n\r\nDo you want to change certification level?\r\n";
  SetDlgItemText(kHeader, header);
  SetDlgItemText(kLevelEdit, Percent(level));
  return TRUE;
}

void CAcadWatermarkCertLevelDlg::OnOK() {
  std::wstring entered;
  GetDlgItemText(kLevelEdit, entered);
  CString text(entered);
  text.Trim();
  if (text.IsEmpty()) return;
  double percent = 0;
  if (!ParseDouble(text, &percent) || !std::isfinite(percent)) return Refuse(L"Invalid input!");
  if (percent < 0 || percent > 100) return Refuse(L"Input value must be in range 0-100%!");
  level = percent / 100;
  EndDialog(IDOK);
}
