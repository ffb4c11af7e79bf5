// CReportViewerFrame: the palette set "Normwright Reports" that hosts the report viewer pages
// (and the block-attribute report pages). At most one exists; ShowReportViewerFrame makes it on
// first use, docked at the left and large enough to show a page's template whole below its tab
// strip, and shows it. Its layout is kept in
// "NormwrightReportViewerFrameSet.xml" in the roamable root folder (element "PS"); a missing or
// unreadable file leaves the default placement. The first frame of a process starts from the
// default placement, every later one loads the saved layout.
//
// Pages: callers wrap a page in a CDialogPalette and hand it over with AddReportViewerPage,
// which adds and activates it; the frame owns and deletes its pages. Closing the frame (its
// close box or its window's destruction) saves the layout and deletes every page, last first;
// the next ShowReportViewerFrame makes a new frame.
//
// Derived palette sets (the feature table editor's frame) replace LoadLayout and SaveLayout
// to keep their layout in their own file (LoadLayoutFrom, SaveLayoutTo). Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/mfc/afx.h"
#include "platform/ui/aduipaletteset.h"

class CReportViewer;

class CReportViewerFrame : public CAdUiPaletteSet {
 public:
  static constexpr const wchar_t* kTitle = L"Normwright Reports";
  static constexpr const wchar_t* kLayoutFile = L"NormwrightReportViewerFrameSet.xml";
  static constexpr UINT kIconId = 4097;
  // The smallest width and height a restored layout keeps, and what a too-low height becomes.
  static constexpr int kMinimumRestoredSize = 90;
  static constexpr int kRestoredHeightFallback = 1290;

  CReportViewerFrame();
  ~CReportViewerFrame() override;

  virtual void LoadLayout();
  virtual void SaveLayout();

  bool OnClosing() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  afx_msg void OnDestroy();

  // Adds the palette (its window created here when needed) as the set's last page, makes it
  // active and takes ownership. FALSE when it cannot be created or added (it is deleted then).
  BOOL AddOwnedPalette(std::unique_ptr<CAdUiPalette> palette);
  // Removes every page, last first, and deletes it.
  void RemoveAllPages();

 protected:
  // The layout from / to the file of that name in the roamable root folder (element "PS");
  // a missing or unreadable file changes nothing.
  void LoadLayoutFrom(const wchar_t* fileName);
  void SaveLayoutTo(const wchar_t* fileName);
  DECLARE_MESSAGE_MAP()

 private:
  std::vector<std::unique_ptr<CAdUiPalette>> pages_;
};

// The frame, made and shown (see the header comment); null when it cannot be made.
CReportViewerFrame* ShowReportViewerFrame();
// The frame when one exists, else null; nothing is made.
CReportViewerFrame* CurrentReportViewerFrame();
// Destroys the frame with its pages, and a closed one still kept (plug-in unload).
void DestroyReportViewerFrame();
// Wraps the viewer in a CDialogPalette named `name` (the result file's name with extension),
// adds it to the frame (ShowReportViewerFrame) and activates it. The frame owns it afterwards.
// False when the frame or the palette cannot be made (the viewer is deleted then).
bool AddReportViewerPage(std::unique_ptr<CReportViewer> viewer, const CString& name);
// Corrects a layout's restored size: a width below 90 becomes 90, a height below 90 becomes
// 1290. True when either changed.
bool CorrectRestoredFrameSize(int& width, int& height);
