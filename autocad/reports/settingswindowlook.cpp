#include "autocad/reports/settingswindowlook.h"

#include "autocad/common/controlfont.h"
#include "autocad/symbology/elementclassicon.h"
#include "platform/ui/button.h"

void SettingsWindowLook::Apply(CDialog& dialog, int title, int run) {
  if (CWnd* label = dialog.GetDlgItem(title)) SetBoldFont(*label, titleFont_, L"Sans Serif");
  auto* button = dynamic_cast<CButton*>(dialog.GetDlgItem(run));
  if (button == nullptr) return;
  runPicture_.DeleteObject();
  if (runPicture_.Attach(LoadInstalledIcon(kRunPicture))) button->SetBitmap(runPicture_);
}

void SettingsWindowLook::Colour(CDC* dc, const CWnd* control, int title) const {
  if (dc != nullptr && control != nullptr && control->GetDlgCtrlID() == title) dc->SetTextColor(kTitleColour);
}
