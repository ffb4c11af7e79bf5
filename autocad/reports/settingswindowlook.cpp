#include "autocad/reports/settingswindowlook.h"

#include <string>

#include "autocad/common/controlfont.h"
#include "platform/ui/bitmapresource.h"
#include "platform/ui/button.h"

void SettingsWindowLook::Apply(CDialog& dialog, int title, int run) {
  if (CWnd* label = dialog.GetDlgItem(title)) SetBoldFont(*label, titleFont_, L"Sans Serif");
  if (auto* button = dynamic_cast<CButton*>(dialog.GetDlgItem(run)))
    button->SetBitmap(nw::ui::namedBitmap(std::to_wstring(kRunPicture)));
}

void SettingsWindowLook::Colour(CDC* dc, const CWnd* control, int title) const {
  if (dc != nullptr && control != nullptr && control->GetDlgCtrlID() == title) dc->SetTextColor(kTitleColour);
}
