// ToolsDisplay: the element the user is looking at, and the display filter by features.
//
// The object remembers one element (the current element of the Conform dialog, of an element
// viewer, of a batch or report entry) by its document's file name and its handle text, and
// blinks it: the windows' 500 ms timers call ToggleHighlight(false), which highlights and
// unhighlights it in turn as the display options say. A remembered element whose document is no
// longer open is forgotten at the next toggle; one that cannot be opened is passed over.
// Toggles switch undo recording off while they work and always restore it.
//
// SelectByFeatures shows, hides, selects or deselects the elements of the current space that
// conform to one of a list of features; it shows again only the elements it hid itself, so the
// elements the user made invisible stay so, and a drawing saved while it hides elements is
// written with them shown (they are hidden again once the file is written). The pickfirst
// helpers select everything or nothing.
//
// One instance, made on first use and deleted by ReleaseInstance at unload. Main thread only.
#pragma once

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "platform/cad/dbid.h"
#include "platform/mfc/afx.h"

class EditorSaveWatch;
class Feature;

class ToolsDisplay {
 public:
  // An element the filter made invisible: its drawing and handle (ids of a drawing closed since
  // are never looked at).
  using HiddenElement = std::pair<AcDbDatabase*, AcDbHandle>;
  using HiddenElements = std::set<HiddenElement>;

  // Display operations of SelectByFeatures.
  enum Mode {
    kDisplayChosen = 0,
    kShowAll = 1,
    kHideChosen = 2,
    kHideAll = 3,
    kSelectChosen = 4,
    kDeselectChosen = 5,
  };

  static ToolsDisplay* Instance();
  // Resets the object and deletes it; the next Instance makes a new one.
  static void ReleaseInstance();

  // Takes the highlight off the element remembered before, remembers this one, zooms to it and
  // highlights it; the next toggle takes the highlight away.
  void SetHighlighted(const CString& documentPath, const CString& handleText);
  // One blink step on the remembered element; with `zoom` the view zooms to it first.
  void ToggleHighlight(bool zoom);
  // Ends a blink that left the element highlighted (when flashing), then forgets the element.
  void Reset();

  // Walks the current space and applies the mode to every element (matching: it conforms to one
  // of the features, without ranges, at the current drawing scale). 0 when the current document
  // cannot be locked, else 1.
  int SelectByFeatures(int mode, const std::vector<Feature*>* features);
  // Every element of the drawing becomes the pickfirst selection. 1.
  int SelectAllToPickfirst();
  // 1 when there was a pickfirst selection (it is emptied), else 0.
  int ClearPickfirst();

  const CString& documentPath() const { return documentPath_; }
  const CString& handleText() const { return handleText_; }
  // True when the next toggle highlights.
  bool highlightsNext() const { return highlightPhase_ != 0; }

 private:

  ToolsDisplay();
  ~ToolsDisplay();
  friend std::default_delete<ToolsDisplay>;
  // Shows or hides again the elements of the database the filter hid, around its save.
  void SetHiddenShownForSave(AcDbDatabase* database, bool shown);

  CString documentPath_;
  CString handleText_;
  int highlightPhase_ = 0;
  // The elements the filter made invisible, shown again by its show modes.
  HiddenElements hiddenByFilter_;
  std::unique_ptr<EditorSaveWatch> saveWatch_;
};
