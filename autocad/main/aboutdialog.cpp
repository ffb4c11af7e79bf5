#include "autocad/main/aboutdialog.h"

#include <cstdint>

#include "autocad/main/pluginstate.h"
#include "autocad/main/versiontexts.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/templateregistry.h"
#include "platform/ui/winuser.h"
#include "platform/win/process.h"

namespace nw::plugin {

namespace {

constexpr nw::ui::ControlTemplate kControls[] = {
    {AcadAboutStylewatchDialog::kPictureId, L"Static", L"IDB_BITMAP_NORMWRIGHT", SS_BITMAP, 7, 7, 60, 60},
    {AcadAboutStylewatchDialog::kVersionId, L"Static", L"Version:", SS_LEFT, 75, 10, 160, 10},
    {AcadAboutStylewatchDialog::kReleaseNotesButton, L"Button", L"&Release Notes", BS_PUSHBUTTON | WS_TABSTOP, 75, 30,
     70, 14},
    {AcadAboutStylewatchDialog::kTechSupportButton, L"Button", L"&Tech Support", BS_PUSHBUTTON | WS_TABSTOP, 75, 48, 70,
     14},
    {AcadAboutStylewatchDialog::kWebsiteButton, L"Button", L"&Website", BS_PUSHBUTTON | WS_TABSTOP, 150, 30, 70, 14},
    {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 150, 48, 70, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{AcadAboutStylewatchDialog::kTemplateId, L"About",
                                           WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_SYSMENU, 0, 0, 240, 72,
                                           kControls};
NW_REGISTER_DIALOG_TEMPLATE(kTemplate);

}  // namespace

BEGIN_MESSAGE_MAP(AcadAboutStylewatchDialog, CDialog)
  ON_BN_CLICKED(AcadAboutStylewatchDialog::kReleaseNotesButton, &AcadAboutStylewatchDialog::OnReleaseNotes)
  ON_BN_CLICKED(AcadAboutStylewatchDialog::kTechSupportButton, &AcadAboutStylewatchDialog::OnTechSupport)
  ON_BN_CLICKED(AcadAboutStylewatchDialog::kWebsiteButton, &AcadAboutStylewatchDialog::OnWebsite)
END_MESSAGE_MAP()

AcadAboutStylewatchDialog::AcadAboutStylewatchDialog(std::wstring versionText, std::wstring releaseNotes,
                                                     std::wstring techSupport, std::wstring website, CWnd* parent)
    : CDialog(kTemplate, parent),
      versionText_(std::move(versionText)),
      releaseNotes_(std::move(releaseNotes)),
      techSupport_(std::move(techSupport)),
      website_(std::move(website)) {}

BOOL AcadAboutStylewatchDialog::OnInitDialog() {
  SetDialogName(L"QVS:AcadAboutStylewatchDialog");
  SetPersistency(TRUE);
  CDialog::OnInitDialog();
  SetWindowText(L"About Normwright");
  if (!versionText_.empty())
    SetDlgItemText(kVersionId, (L"Normwright: Version: " + versionText_ + L"   (English)").c_str());
  return TRUE;
}

void AcadAboutStylewatchDialog::OnReleaseNotes() { OpenLocation(releaseNotes_); }
void AcadAboutStylewatchDialog::OnTechSupport() { OpenLocation(techSupport_); }
void AcadAboutStylewatchDialog::OnWebsite() { OpenLocation(website_); }

bool OpenLocation(const std::wstring& location) {
  const auto result = reinterpret_cast<std::intptr_t>(
      location.empty() ? nullptr : ShellExecuteW(nullptr, L"open", location.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (result > 32) return true;
  const std::wstring text = location.empty() ? std::wstring(L"No location is configured for this document.")
                                             : L"Could not open '" + location + L"'.";
  MessageBoxW(nullptr, text.c_str(), L"Normwright", MB_OK | MB_ICONWARNING);
  return false;
}

void CmdAbout() {
  const auto& settings = Plugin().settings;
  AcadAboutStylewatchDialog dialog(GetFileVersionText(), settings.releaseNotesLocation, settings.techSupportLocation,
                                   settings.websiteLocation);
  dialog.DoModal();
}

}  // namespace nw::plugin
