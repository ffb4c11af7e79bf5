// What the source files of CDcResultDlg (one per part of the dialog) share: the title of its
// message boxes, a message box over AutoCAD's main window, making a drawing's document current
// together with its database, and the file a drawing of the pair saves to. Main thread only.
#pragma once

#include "autocad/common/acadgfxdocs.h"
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

// The file the drawing the compare knows by `fileName` now saves to: its document's drawing file
// (another one after Save As; the document keeps the name it was opened by), else `fileName`.
inline CString SavedFileName(const CString& fileName) {
  const AcApDocument* document = AcadGfxGetDocument(fileName);
  const ACHAR* saved = nullptr;
  if (document == nullptr || document->database()->getFilename(saved) != Acad::eOk || saved == nullptr || !*saved)
    return fileName;
  return CString(saved);
}

}  // namespace dcresult
