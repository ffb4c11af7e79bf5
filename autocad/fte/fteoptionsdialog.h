// AcadFTEOptionsDialog (template 4033): the right-hand pane of the feature table editor. A child
// dialog with a tab control (4113) over the four option pages of the current feature:
// 0 "Feature Type Specific", 1 "User Commands", 2 "Allowed Ranges", 3 "Properties".
//
// Promises:
// - After creation all four pages exist, each as large as the largest and inside the tab control
//   (grown to hold it, as a property sheet is), and "Feature Type Specific" is shown.
// - Leaving "Feature Type Specific" stores its drafting command, leaving "User Commands" its
//   key-in text; the change of tab is always allowed.
// - The pages post WM_USER+10 (a change; wParam 0 also reloads every page while the pane is
//   shown) and the picker messages WM_USER+11 to +25; a picker's OK marks the editor modified,
//   its Cancel, a failing source, a missing editor or current feature change nothing.
// - Without the editor's interface (SetEditor) no handler touches a feature. Main thread only.
#pragma once

#include <array>
#include <memory>

#include "platform/ui/dialog.h"
#include "platform/ui/tabctrl.h"

class Feature;
class FTEOptionsTabKeyins;
class FTEOptionsTabProperties;
class FTEOptionsTabRanges;
class FTEOptionsTabSpec;
class IFTE;

class AcadFTEOptionsDialog : public CDialog {
 public:
  static constexpr UINT kTemplateId = 4033;
  static constexpr int kTabControl = 4113;
  // The messages the pages post.
  static constexpr UINT kFeatureChanged = WM_USER + 10;
  static constexpr UINT kPickLayers = WM_USER + 11, kPickLinetypes = WM_USER + 12, kPickWeights = WM_USER + 13;
  static constexpr UINT kPickColours = WM_USER + 14, kPickTextHeights = WM_USER + 15, kPickTextWidths = WM_USER + 16;
  static constexpr UINT kPickTextStyles = WM_USER + 17, kPickDimStyles = WM_USER + 18, kUnused = WM_USER + 19;
  static constexpr UINT kPickBlockLibrary = WM_USER + 20, kPickIcon = WM_USER + 21, kPickTextFonts = WM_USER + 22;
  static constexpr UINT kPickDimFonts = WM_USER + 23, kPickLeaderDimStyles = WM_USER + 24;
  static constexpr UINT kPickMLeaderStyles = WM_USER + 25;
  static constexpr int kSpecTab = 0, kKeyinsTab = 1, kRangesTab = 2, kPropertiesTab = 3;

  explicit AcadFTEOptionsDialog(CWnd* parent = nullptr);
  ~AcadFTEOptionsDialog() override;

  // The room the pane's tab control and pages are laid out for, in pixels. As a property sheet
  // does, the tab control is made large enough for the largest page (a page that scrolls gives
  // no height), with the template's margins around it; before the pages exist, the template's
  // size.
  CSize PaneSize() const;

  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}

  // The editor the pages report to; null detaches.
  void SetEditor(IFTE* editor);
  IFTE* Editor() const { return editor_; }

  // Each page, made on first use as a child of this dialog and moved to the page origin.
  FTEOptionsTabSpec* GetSpecTab();
  FTEOptionsTabKeyins* GetKeyinsTab();
  FTEOptionsTabRanges* GetRangesTab();
  FTEOptionsTabProperties* GetPropertiesTab();
  // The selected tab; -1 when none.
  int GetCurrentTabIndex() const;
  // Makes any missing page, shows the current one and hides the others.
  void ShowCurrentPage();
  // Loads the current feature into every page; true when every load succeeded. Without
  // `force` nothing happens (false) while this pane is hidden.
  bool ShowCurrentFeature(bool force);
  // The caption names the current feature as it is now named ("Options for: 'Walls'").
  void ShowCaption();
  // Commits pending typing of "Allowed Ranges" into the current feature, when the page exists.
  void CommitRangeEdits();

 protected:
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnShowWindow(BOOL show, UINT status);
  afx_msg void OnTabChanging(NMHDR* header, LRESULT* result);
  afx_msg void OnTabChanged(NMHDR* header, LRESULT* result);
  afx_msg LRESULT OnFeatureChanged(WPARAM wParam, LPARAM lParam);
  template <UINT Message>
  LRESULT OnPicker(WPARAM, LPARAM) {
    return RunPicker(Message) ? 1 : 0;
  }
  afx_msg LRESULT OnUnusedMessage(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPickBlockLibrary(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPickIcon(WPARAM wParam, LPARAM lParam);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void AddTabs();
  // Grows the tab control to hold the largest page and gives every page its room.
  void FitTabsToPages();
  void PositionPage(CDialog& page) const;
  // The four pages, null where one is not made yet.
  std::array<CDialog*, 4> Pages() const;
  // The picker of one of the WM_USER+11 to +25 messages; true when the user chose with OK.
  bool RunPicker(UINT message);
  void LeavePage(int index);
  Feature* CurrentFeature() const;

  CTabCtrl tabs_;
  int clientHeight_ = 0;
  int clientWidth_ = 0;
  IFTE* editor_ = nullptr;
  POINT pageOrigin_{0, 0};
  CSize paneSize_{0, 0};
  std::unique_ptr<FTEOptionsTabRanges> rangesTab_;
  std::unique_ptr<FTEOptionsTabSpec> specTab_;
  std::unique_ptr<FTEOptionsTabKeyins> keyinsTab_;
  std::unique_ptr<FTEOptionsTabProperties> propertiesTab_;
};
