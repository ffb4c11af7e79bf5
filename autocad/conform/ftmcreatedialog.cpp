#include "autocad/conform/ftmcreatedialog.h"

#include <memory>
#include <string>

#include "platform/ui/templateregistry.h"

namespace nw::conform {

namespace {

constexpr DWORD kField = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr nw::ui::ControlTemplate kControls[] = {
    {4018, L"Static", L"Name:", SS_LEFT, 7, 9, 40, 8},
    {AcadFTMTableDialog::kNameEdit, L"Edit", L"", kField, 50, 7, 110, 12},
    {4019, L"Static", L"Description:", SS_LEFT, 7, 27, 40, 8},
    {AcadFTMTableDialog::kDescriptionEdit, L"Edit", L"", kField, 50, 25, 110, 12},
    {IDOK, L"Button", L"Ok", BS_DEFPUSHBUTTON | WS_TABSTOP, 53, 65, 50, 14},
    {IDCANCEL, L"Button", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, 110, 65, 50, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{AcadFTMTableDialog::kTemplateId,
                                           L"Table",
                                           WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_SYSMENU,
                                           0,
                                           0,
                                           167,
                                           86,
                                           kControls,
                                           L"MS Sans Serif",
                                           8};
// The window as the Feature Table Manager's Create opens it, for the template gallery.
std::unique_ptr<CDialog> CreateModeWindow() {
  auto dialog = std::make_unique<AcadFTMTableDialog>();
  dialog->mode = AcadFTMTableDialog::kCreateMode;
  if (!dialog->CreateModeless()) return nullptr;
  return dialog;
}
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, CreateModeWindow);

void ExchangeText(CDataExchange* dx, int id, CString& text) {
  std::wstring value = text.str();
  DDX_Text(dx, id, value);
  text = value.c_str();
}

}  // namespace

AcadFTMTableDialog::AcadFTMTableDialog(CWnd* parent) : CDialog(kTemplate, parent) {}

void AcadFTMTableDialog::DoDataExchange(CDataExchange* dx) {
  ExchangeText(dx, kNameEdit, name);
  ExchangeText(dx, kDescriptionEdit, description);
}

BOOL AcadFTMTableDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  if (mode == kCreateMode) SetWindowText(L"Create a new Feature Table");
  return TRUE;
}

}  // namespace nw::conform
