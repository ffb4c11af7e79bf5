// Layouts and views of the compared drawings: making a layout current in the current document
// or in a drawing by file name, and reading or setting the view of a drawing's current space
// (the "*Active" viewport record in model space, the active paper-space viewport otherwise),
// so that two drawings can show the same region. Each operation restores the current document
// and working database it found. Layouts and views are switched with undo recording off: they
// are display, not changes of the drawing. Failures are results. Main thread only.
#pragma once

#include "platform/mfc/afxstr.h"

struct DcDocumentView {
  double centerX = 0;
  double centerY = 0;
  double centerZ = 0;  // 0 for a model-space view
  double height = 0;
  double width = 0;
};

// Under a write lock of the current document; false when the lock is refused or the layout
// cannot be made current (the document is unlocked in every case).
bool DcSwitchLayout(const CString& layoutName);
bool DcSwitchLayoutInDocument(const CString& fileName, const CString& layoutName);
// True also when the view record cannot be opened (the output then stays as it was); false
// without output, for a drawing that is not open, or on an exception.
bool DcGetDocumentView(const CString& fileName, DcDocumentView* view);
bool DcSetDocumentView(const CString& fileName, const DcDocumentView* view);
// Switches both drawings to the layout and gives drawing two drawing one's view when drawing
// two could be switched and the view is not empty.
void DcSynchroniseViews(const CString& fileOne, const CString& fileTwo, const CString& layoutName);
