// The element viewers: windows that step through a list of elements of the working drawing one
// by one.
//
// CDwgEntViewer (template 213) shows the element's symbology as key-in text, zooms to it with
// the viewers' zoom level, makes it the pickfirst selection and blinks it (timer 104, 500 ms).
// Its display filter shows all elements of the space, only the listed ones, or only the others.
// The feature table editor shows it modeless and keeps it in FeatureTableEditorViewer, which
// its DestroyWindow clears. CDwgEntViewerPlus is the same with its own title and filter texts,
// run modally by the quick check.
//
// The blink and the display filter show and hide elements for the viewer's time only: an element
// whose visibility they changed gets the visibility it had back when the filter shows all again
// and when the viewer is destroyed, so an element the user made invisible stays so; a save of the
// drawing while the viewer is open writes them as the user left them (through the editor's save
// notifications). Destroying a viewer also clears the pickfirst selection and queues a
// regeneration. The zoom level (0 to 9, factors
// 0.1 to 100; 4 at first) is shared by all viewers and kept until the host ends. Elements that
// cannot be opened are passed over without a message. Main thread only.
#pragma once

#include <array>
#include <map>
#include <memory>

#include "platform/cad/acdb.h"
#include "platform/cad/dbid.h"
#include "platform/mfc/afxcoll.h"
#include "platform/ui/dialog.h"
#include "platform/ui/paintdc.h"

class AcDbEntity;
class EditorSaveWatch;

class CDwgEntViewer : public CDialog {
 public:
  static constexpr UINT kTemplateId = 213;
  static constexpr int kTotalText = 4626;
  static constexpr int kFirst = 4620;
  static constexpr int kPrevious = 4621;
  static constexpr int kNext = 4622;
  static constexpr int kLast = 4623;
  static constexpr int kZoomIn = 4624;
  static constexpr int kZoomOut = 4625;
  static constexpr int kPosition = 4627;
  static constexpr int kAllEntities = 4628;
  static constexpr int kOnlyListed = 4629;
  static constexpr int kOnlyOthers = 4630;
  static constexpr int kSymbology = 4631;
  static constexpr int kTransparent = 4644;
  // The colour of the element's counts, its symbology and the display filter's choices.
  static constexpr COLORREF kTextColour = 0x643200;
  static constexpr UINT_PTR kBlinkTimer = 104;
  static constexpr UINT kBlinkPeriodMs = 500;
  static constexpr std::array<double, 10> kZoomFactors = {0.1, 0.3, 0.7, 1.0, 3.0, 5.0, 7.0, 10.0, 50.0, 100.0};

  explicit CDwgEntViewer(CWnd* parent = nullptr);
  ~CDwgEntViewer();

  BOOL OnInitDialog() override;
  BOOL DestroyWindow() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  // Shows the element at the 1-based position; nothing outside 1..total.
  void ShowElement(int position);
  // Applies the display filter to the space's elements.
  void ApplyDisplayFilter();
  // WM_CLOSE: the default close handling, then the window is destroyed.
  virtual void CloseViewer();

  // The shared zoom level and its factor.
  static int& ZoomLevel();
  static double ZoomFactor() { return kZoomFactors[ZoomLevel()]; }

  // Set by the creator before the window is made.
  AcDbObjectIdArray ids;
  AcDbObjectId space;
  // The drawing of the ids and the space (the current one at construction); nothing of them is
  // opened once no document holds it.
  AcDbDatabase* database = nullptr;

  int total() const { return total_; }
  int current() const { return current_; }
  int displayFilter() const { return displayFilter_; }

 protected:
  afx_msg void OnFirst();
  afx_msg void OnPrevious();
  afx_msg void OnNext();
  afx_msg void OnLast();
  afx_msg void OnZoomIn();
  afx_msg void OnZoomOut();
  afx_msg void OnFilterChosen(UINT id);
  afx_msg void OnTransparent();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
  DECLARE_MESSAGE_MAP()

  // What the viewer's own DestroyWindow undoes, shared with the derived viewer.
  void RestoreDisplay();

 private:
  void Blink();
  // Sets the visibility of an element open for write, first noting the one the user gave it.
  void SetVisibility(AcDbEntity& entity, bool visible);
  // Every element the viewer showed or hid gets its own visibility back.
  void RestoreVisibility();
  // Around a save of the viewer's drawing: the elements it showed or hid take the user's
  // visibility while the save writes (`saving`), and the viewer's again after.
  void ShowOwnVisibilityForSave(AcDbDatabase* saved, bool saving);

  int total_ = 0;
  int current_ = 0;
  bool highlightPhase_ = false;
  int displayFilter_ = 0;
  // The elements the viewer showed or hid, with the visibility they had before.
  std::map<AcDbObjectId, AcDb::Visibility> ownVisibility_;
  // The viewer's visibility of those elements while a save writes the user's.
  std::map<AcDbObjectId, AcDb::Visibility> viewerVisibility_;
  std::unique_ptr<EditorSaveWatch> saveWatch_;
};

// The quick check's modal viewer.
class CDwgEntViewerPlus : public CDwgEntViewer {
 public:
  explicit CDwgEntViewerPlus(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  BOOL DestroyWindow() override;
  // Only the default close handling: the modal loop destroys the window.
  void CloseViewer() override;
  // The texts of the three filter buttons, in their order; earlier texts are dropped.
  void SetElements(const CString& all, const CString& listed, const CString& others);

  CString title;
  CStringArray radioTexts;
};

// The feature table editor's modeless viewer; null when there is none.
CDwgEntViewer*& FeatureTableEditorViewer();

// Runs a CDwgEntViewerPlus modally over the ids of the space, with the title and the three
// filter texts (all, only the listed kind, only the others).
void ShowElementViewerModal(const AcDbObjectIdArray& ids, AcDbObjectId space, const CString& title,
                            const std::array<CString, 3>& filters);
