// ElementHighlighter: shows compared elements in their drawings. It keeps a zoom factor (how
// much a zoom window is widened around an element), the layout last shown and a list of
// elements to blink; ShowElementPair switches both drawings to a layout and zooms each to its
// element, or, for an element found in one drawing only, zooms the other drawing to the same
// window. Highlight changes are made with undo recording off, so blinking never fills a
// drawing's undo history. The result dialog and the report viewer each own one.
//
// Drawings are addressed by file name (open documents), elements by handle text. Every
// operation leaves the host's current document and working database as it found them, except
// ZoomToWindow, which leaves the zoomed drawing current. None shows a message; failures are
// results. Main thread only.
#pragma once

#include <vector>

#include "platform/cad/gegeom.h"
#include "platform/mfc/afxstr.h"

struct HighlightEntry {
  CString fileName;
  CString handle;
  bool highlighted = false;
  bool spare = false;
};

// The entries of the drawing `from` name the drawing by `to` (a drawing saved under another name).
void RenameHighlightFile(std::vector<HighlightEntry>& entries, const CString& from, const CString& to);

// An element's extents as the zoom to it gave them.
struct DcZoomWindow {
  AcGePoint3d first;
  AcGePoint3d second;
};

// What the result dialog showed when a merge action started (the highlighter's state and the
// action's first item), so that undoing the action can show it again.
struct DcGroupView {
  double zoomFactor = 1.0;
  std::vector<HighlightEntry> entries;
  CString layout;
  CString handleOne;
  CString handleTwo;
};

// The two drawings of a compare, by file name (the compare engine).
class ComparedDrawingFiles {
 public:
  virtual CString FileOne() const = 0;
  virtual CString FileTwo() const = 0;

 protected:
  ~ComparedDrawingFiles() = default;
};

class ElementHighlighter {
 public:
  double zoomFactor = 1.0;
  const ComparedDrawingFiles* engine = nullptr;  // not owned; null outside the compare
  CString layout;
  std::vector<HighlightEntry> entries;

  // Copies zoom factor, entries and layout into the view; Restore clears (unhighlighting) and
  // copies them back.
  void SaveToGroupView(DcGroupView& view) const;
  void RestoreFromGroupView(const DcGroupView& view);
  // Appends an entry that is not highlighted (duplicates allowed).
  void Add(const CString& fileName, const CString& handle);
  // Switches the entry's highlight: 1 when done or when the element is gone (flag unchanged),
  // 0 when its drawing is not open or on an exception.
  int Toggle(HighlightEntry& entry);
  void ToggleAll();
  // Unhighlights the highlighted entries and empties the list.
  void Clear();
  // Both drawings switched to the layout and zoomed to the element of each handle (an empty
  // handle: that drawing zooms to the other's window); with flash the elements are listed.
  void ShowElementPair(const CString& layoutName, const CString& handleOne, const CString& handleTwo, bool flash);
  // 1 with the element's window when it was found and zoomed to; 0 otherwise.
  int ZoomToElement(const CString& fileName, const CString& layoutName, const CString& handle, DcZoomWindow& window);
  // Makes the drawing current (left so), switches its layout and zooms to the widened window.
  int ZoomToWindow(const CString& fileName, const CString& layoutName, const DcZoomWindow& window);
};

// As ElementHighlighter::ZoomToElement with the highlighter's zoom factor, zooming only when
// `zoom`; 1 when the element was found.
int ZoomToElementInDocument(ElementHighlighter& highlighter, const CString& fileName, const CString& layoutName,
                            const CString& handle, bool zoom);
