// The emphasis of the stand-alone report settings windows (report, batch conform and block
// attribute modes): the mode title in a bold "Sans Serif" copy of the dialog font, drawn dark
// blue, and the Run button showing its picture (bitmap 5486, kept by the platform) beside its text.
#pragma once

#include "platform/ui/dialog.h"
#include "platform/ui/paintdc.h"

class SettingsWindowLook {
 public:
  static constexpr COLORREF kTitleColour = 0xC00000;
  static constexpr int kRunPicture = 5486;

  // At the window's start: the title control's font and the Run button's picture (none when the
  // bitmap cannot be loaded; the button keeps its text).
  void Apply(CDialog& dialog, int title, int run);
  // From the window's WM_CTLCOLOR handler: the title is drawn in kTitleColour.
  void Colour(CDC* dc, const CWnd* control, int title) const;

 private:
  CFont titleFont_;
};
