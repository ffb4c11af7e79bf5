/*
 * Switches layouts and carries the view of one drawing over to another. Synchronising makes the
 * layout current in both drawings, reads the view of the first into a plain struct and writes it
 * to the second. The host's current document and working database are shared state here: the
 * layout switch acts on the current document, and the active viewport is looked up through it, so
 * the target drawing is made current first and the previous one put back afterwards. Reading and
 * writing choose between the model-space record and the paper-space viewport by the same test.
 */
#include "autocad/reports/dcdocumentview.h"

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxlayouts.h"
#include "autocad/common/acadgfxsupport.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dblayoutmanager.h"
#include "platform/cad/dbsymtb.h"

namespace {

using acadgfx::Opened;

// The drawing current and working for the scope, locked, with undo recording off: a view is
// display, like a highlight, so showing one neither fills the drawing's undo history nor counts
// as a change made after a merge. The previous current document and working database come back
// afterwards.
class DrawingFocus {
 public:
  // The previous document and database are read in the initialisers, before the body replaces
  // them. The document must not be null, since its database is taken here at once; the callers
  // check that first.
  explicit DrawingFocus(AcApDocument* document)
      : previousDocument_(acDocManager->curDocument()),
        previousWorking_(acdbHostApplicationServices()->workingDatabase()),
        undoOff_(document->database()) {
    acDocManager->setCurDocument(document);
    acdbHostApplicationServices()->setWorkingDatabase(document->database());
    // The outcome is kept so that the destructor unlocks only what was really locked.
    locked_ = acDocManager->lockDocument(document) == Acad::eOk;
    document_ = document;
  }
  // The lock goes while the drawing is still current, then the previous database and document
  // return. The undo scope is a member and so ends last, after this body.
  ~DrawingFocus() {
    if (locked_) acDocManager->unlockDocument(document_);
    acdbHostApplicationServices()->setWorkingDatabase(previousWorking_);
    if (previousDocument_) acDocManager->setCurDocument(previousDocument_);
  }
  DrawingFocus(const DrawingFocus&) = delete;
  DrawingFocus& operator=(const DrawingFocus&) = delete;

 private:
  AcApDocument* previousDocument_;
  AcDbDatabase* previousWorking_;
  acadgfx::UndoRecordingOff undoOff_;
  AcApDocument* document_ = nullptr;
  bool locked_ = false;
};

// Gives an open record, or null when the table or the record cannot be opened. The caller has to
// close it, which the callers leave to an Opened wrapper.
AcDbViewportTableRecord* OpenActiveRecord(AcDbDatabase* database, AcDb::OpenMode mode) {
  Opened<AcDbViewportTable> table;
  if (database->getViewportTable(table.out(), AcDb::kForRead) != Acad::eOk) return nullptr;
  AcDbViewportTableRecord* record = nullptr;
  return table->getAt(L"*Active", record, mode) == Acad::eOk ? record : nullptr;
}

// The active viewport id belongs to the current document, so a DrawingFocus on the wanted drawing
// must be alive during the call.
AcDbViewport* OpenActiveViewport(AcDb::OpenMode mode) {
  AcDbViewport* viewport = nullptr;
  return acdbOpenObject(viewport, acedActiveViewportId(), mode) == Acad::eOk ? viewport : nullptr;
}

}  // namespace

bool DcSwitchLayout(const CString& layoutName) {
  try {
    AcApDocument* document = acDocManager->curDocument();
    if (!document || acDocManager->lockDocument(document) != Acad::eOk) return false;
    // Display, as for a view (see DrawingFocus).
    const acadgfx::UndoRecordingOff undoOff(document->database());
    // The result is kept rather than returned at once, because the unlock below has to run after a
    // refused switch too.
    const bool switched =
        acdbGetLayoutManager()->setCurrentLayout(layoutName.GetString(), document->database()) == Acad::eOk;
    const bool unlocked = acDocManager->unlockDocument(document) == Acad::eOk;
    return switched && unlocked;
  } catch (...) {
    return false;
  }
}

bool DcSwitchLayoutInDocument(const CString& fileName, const CString& layoutName) {
  try {
    AcApDocument* document = AcadGfxGetDocument(fileName);
    if (!document) return false;
    AcApDocument* previous = acDocManager->curDocument();
    // DcSwitchLayout works on whatever document is current, so the named drawing has to become
    // current before it.
    acDocManager->setCurDocument(document);
    const bool switched = DcSwitchLayout(layoutName);
    if (previous) acDocManager->setCurDocument(previous);
    return switched;
  } catch (...) {
    return false;
  }
}

bool DcGetDocumentView(const CString& fileName, DcDocumentView* view) {
  try {
    AcApDocument* document = AcadGfxGetDocument(fileName);
    if (!view || !document) return false;
    const DrawingFocus focus(document);
    AcDbDatabase* database = document->database();
    if (AcadGfxIsModelSpaceCurrent(database)) {
      // Copies the viewports as displayed into the table records. Without it the record could
      // still hold the view from before the latest pan or zoom.
      acedVports2VportTableRecords();
      Opened<AcDbViewportTableRecord> record(OpenActiveRecord(database, AcDb::kForRead));
      if (record) {
        // A model-space centre has two coordinates, so z is given as 0: centre (5, 3), height 10
        // and width 20 become {5, 3, 0, 10, 20}.
        const AcGePoint2d centre = record->centerPoint();
        *view = {centre.x, centre.y, 0, record->height(), record->width()};
      }
    } else {
      Opened<AcDbViewport> viewport(OpenActiveViewport(AcDb::kForRead));
      if (viewport) {
        const AcGePoint3d centre = viewport->centerPoint();
        *view = {centre.x, centre.y, centre.z, viewport->height(), viewport->width()};
      }
    }
    return true;
  } catch (...) {
    return false;
  }
}

bool DcSetDocumentView(const CString& fileName, const DcDocumentView* view) {
  try {
    AcApDocument* document = AcadGfxGetDocument(fileName);
    if (!view || !document) return false;
    const DrawingFocus focus(document);
    AcDbDatabase* database = document->database();
    bool changed = false;
    if (AcadGfxIsModelSpaceCurrent(database)) {
      Opened<AcDbViewportTableRecord> record(OpenActiveRecord(database, AcDb::kForWrite));
      if (record) {
        record->setCenterPoint(AcGePoint2d(view->centerX, view->centerY));
        record->setHeight(view->height);
        record->setWidth(view->width);
        changed = true;
      }
    } else {
      Opened<AcDbViewport> viewport(OpenActiveViewport(AcDb::kForWrite));
      if (viewport) {
        viewport->setCenterPoint(AcGePoint3d(view->centerX, view->centerY, view->centerZ));
        viewport->setHeight(view->height);
        viewport->setWidth(view->width);
        changed = true;
      }
    }
    // The record wrappers went out of scope with their blocks, so the record is no longer held
    // when the host reads it. The records are then copied back to the displayed viewports, without
    // which the new view would stand in the table only, and the redraw with no entity refreshes
    // the viewport.
    if (changed) {
      acedVportTableRecords2Vports();
      acedRedraw(nullptr, 0);
    }
    return true;
  } catch (...) {
    return false;
  }
}

void DcSynchroniseViews(const CString& fileOne, const CString& fileTwo, const CString& layoutName) {
  DcSwitchLayoutInDocument(fileOne, layoutName);
  const bool twoSwitched = DcSwitchLayoutInDocument(fileTwo, layoutName);
  DcDocumentView view;
  // The view starts with zeros, so a width of 0 means that no record could be read, although the
  // read itself returned true; such a view is not applied. Requiring the second switch keeps a
  // view of this layout from being set on another one.
  if (DcGetDocumentView(fileOne, &view) && twoSwitched && view.width > 0) DcSetDocumentView(fileTwo, &view);
}
