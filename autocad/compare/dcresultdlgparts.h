// What the source files of CDcResultDlg (one per part of the dialog) share: the title of its
// message boxes, a message box over AutoCAD's main window, and making a drawing's document current
// together with its database. Main thread only.
#pragma once

#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"
#include "platform/ui/msgbox.h"

namespace dcresult {

inline constexpr wchar_t kTitle[] = L"Normwright";

inline int MainFrameMessage(const wchar_t* text, UINT type) {
  return ::MessageBox(adsw_acadMainWnd(), text, kTitle, type);
}

inline void ActivateWithDatabase(AcApDocument* document) {
  acDocManager->activateDocument(document);
  acdbHostApplicationServices()->setWorkingDatabase(document->database());
}

}  // namespace dcresult
