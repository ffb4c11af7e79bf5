/*
 * Finds compared elements by drawing name and handle, zooms to them and switches their highlight
 * on and off. Showing a pair first clears the old entries, then zooms the drawing that holds an
 * element and passes that element's window on to a drawing without one. With flashing on, the
 * elements are only listed; toggling the entries is what lights them. Each entry's flag records
 * whether its element is lit, and clearing relies on it.
 */
#include "autocad/reports/dchighlighter.h"

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/reports/dcdocumentview.h"
#include "autocad/reports/dczoomwindow.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "qvslib/src/base/filepaths.h"

namespace {

using acadgfx::Opened;

// The previous current document and working database come back when the scope ends.
class KeepCurrent {
 public:
  // Has to be constructed before MakeCurrent is called, or it would record the new document as the
  // previous one.
  KeepCurrent()
      : document_(acDocManager->curDocument()), working_(acdbHostApplicationServices()->workingDatabase()) {}
  ~KeepCurrent() {
    acdbHostApplicationServices()->setWorkingDatabase(working_);
    if (document_) acDocManager->setCurDocument(document_);
  }
  KeepCurrent(const KeepCurrent&) = delete;
  KeepCurrent& operator=(const KeepCurrent&) = delete;

 private:
  AcApDocument* document_;
  AcDbDatabase* working_;
};

void MakeCurrent(AcApDocument* document) {
  acDocManager->setCurDocument(document);
  acdbHostApplicationServices()->setWorkingDatabase(document->database());
}

// The element found, zoomed to (when `zoom`) and its window given; 0 when it is not found.
int ZoomTo(double factor, const CString& fileName, const CString& layoutName, const CString& handle, bool zoom,
           DcZoomWindow* window) {
  try {
    AcApDocument* document = AcadGfxGetDocument(fileName);
    if (!document) return 0;
    // Declared ahead of the entity, so the entity wrapper is destroyed first, while its drawing is
    // still current.
    const KeepCurrent keep;
    MakeCurrent(document);
    DcSwitchLayout(layoutName);
    Opened<AcDbEntity> entity(AcadGfxOpenEntityByHandle(document->database(), handle, AcDb::kForRead));
    if (!entity) return 0;
    AcGePoint3d corners[2];
    // The zoom happens inside GetZoomWindowForObject, so with zoom false nothing moves and the
    // call only switches the layout and tests whether the element exists. The window is written
    // only after a successful zoom.
    if (zoom && GetZoomWindowForObject(entity.get(), factor, corners) && window) *window = {corners[0], corners[1]};
    return 1;
  } catch (...) {
    return 0;
  }
}

}  // namespace

void ElementHighlighter::Add(const CString& fileName, const CString& handle) { entries.push_back({fileName, handle}); }

// The two handles of the view are not touched here; they belong to whoever fills in the action's
// first item.
void ElementHighlighter::SaveToGroupView(DcGroupView& view) const {
  view.zoomFactor = zoomFactor;
  view.entries = entries;
  view.layout = layout;
}

void ElementHighlighter::RestoreFromGroupView(const DcGroupView& view) {
  // Must come before the entries are replaced: elements lit through the old list would otherwise
  // stay lit with no entry left to switch them off.
  Clear();
  zoomFactor = view.zoomFactor;
  entries = view.entries;
  layout = view.layout;
}

int ElementHighlighter::Toggle(HighlightEntry& entry) {
  try {
    AcApDocument* document = AcadGfxGetDocument(entry.fileName);
    if (!document) return 0;
    AcApDocument* previous = acDocManager->curDocument();
    acDocManager->setCurDocument(document);
    {
      // The inner block ends the lock and the undo scope before the previous document becomes
      // current again.
      const acadgfx::DocumentLock lock(document->database());
      // Highlighting changes no data: the element is only read.
      Opened<AcDbEntity> entity(AcadGfxOpenEntityByHandle(document->database(), entry.handle, AcDb::kForRead));
      if (entity) {
        const acadgfx::UndoRecordingOff undoOff(document->database());
        if (entry.highlighted) {
          entity->unhighlight();
          entry.highlighted = false;
        } else {
          entity->highlight();
          entry.highlighted = true;
        }
        // Lets go of the element before the display is updated, so the update does not run while
        // it is still held open.
        entity.reset();
        acedUpdateDisplay();
      }
    }
    if (previous) acDocManager->setCurDocument(previous);
    return 1;
  } catch (...) {
    return 0;
  }
}

void ElementHighlighter::ToggleAll() {
  // Each entry flips by its own flag: the first call lights newly added entries and the next one
  // unlights them, so repeated calls make them blink.
  for (HighlightEntry& entry : entries) Toggle(entry);
}

void RenameHighlightFile(std::vector<HighlightEntry>& entries, const CString& from, const CString& to) {
  // Entries find their drawing by name, so under the old name Toggle and Clear would no longer
  // reach it. The highlight flag is kept.
  for (HighlightEntry& entry : entries)
    if (NameSameFile(entry.fileName, from)) entry.fileName = to;
}

void ElementHighlighter::Clear() {
  for (HighlightEntry& entry : entries)
    if (entry.highlighted) Toggle(entry);
  entries.clear();
}

int ElementHighlighter::ZoomToElement(const CString& fileName, const CString& layoutName, const CString& handle,
                                      DcZoomWindow& window) {
  return ZoomTo(zoomFactor, fileName, layoutName, handle, true, &window);
}

int ElementHighlighter::ZoomToWindow(const CString& fileName, const CString& layoutName, const DcZoomWindow& window) {
  try {
    AcApDocument* document = AcadGfxGetDocument(fileName);
    if (!document) return 0;
    MakeCurrent(document);
    DcSwitchLayout(layoutName);
    // The window holds the extents before widening, so the factor is applied once, as in the
    // element's own drawing: extents 0 to 10 with factor 2 show -5 to 15 in both.
    return ZoomWindowByFactor(window.first, window.second, zoomFactor);
  } catch (...) {
    return 0;
  }
}

void ElementHighlighter::ShowElementPair(const CString& layoutName, const CString& handleOne, const CString& handleTwo,
                                         bool flash) {
  Clear();
  if (!engine) return;
  const CString fileOne = engine->FileOne();
  const CString fileTwo = engine->FileTwo();
  DcZoomWindow window;
  bool ok = true;
  if (!handleOne.IsEmpty()) {
    ok = ZoomToElement(fileOne, layoutName, handleOne, window) != 0;
    if (flash) Add(fileOne, handleOne);
  }
  if (handleTwo.IsEmpty()) {
    // When the first zoom failed the window was not filled, so the second drawing is left alone.
    ok = ok && ZoomToWindow(fileTwo, layoutName, window) != 0;
  } else {
    // The zoom stands before the test of ok, so the second drawing is zoomed even when the first
    // element was not found.
    ok = ZoomToElement(fileTwo, layoutName, handleTwo, window) != 0 && ok;
    if (flash) Add(fileTwo, handleTwo);
  }
  // Drawing one has to wait until here when it lacks the element, because the window comes from
  // drawing two.
  if (handleOne.IsEmpty() && ok) ZoomToWindow(fileOne, layoutName, window);
  layout = layoutName;
}

int ZoomToElementInDocument(ElementHighlighter& highlighter, const CString& fileName, const CString& layoutName,
                            const CString& handle, bool zoom) {
  return ZoomTo(highlighter.zoomFactor, fileName, layoutName, handle, zoom, nullptr);
}
