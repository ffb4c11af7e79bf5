// AcadDispAcadObjDialog ("Display ACAD object(s)", template 4338): steps through object handles
// of one drawing, grouped by layout on tabs ("MODEL" first), switching the host to that drawing
// and layout, describing each object (handle, class, location, size), zooming to it and making
// it blink through the display tools.
//
// At most one exists: CreateInstance replaces the open one. Callers activate the drawing, then
// CreateInstance, SetObjects and Open. "Display" opens the display options, which notify this
// window (message 1035) when they change; it then shows the object again, at most once every
// 500 ms across all windows. Closing it ends the blink. A drawing that cannot be opened (gone or
// renamed since its objects were listed) is told in a box ("File not available !!!") that fails
// the running command. Main thread only.
#pragma once

#include <map>
#include <vector>

#include "autocad/common/acadgfxlayouts.h"
#include "platform/mfc/afx.h"
#include "platform/ui/dialog.h"
#include "platform/ui/tabctrl.h"

// One tab: a layout and the hexadecimal handle texts of its objects.
struct LayoutObjectList {
  CString layoutName;
  std::vector<CString> handles;
};

class AcadDispAcadObjDialog : public CDialog {
 public:
  static constexpr UINT kTemplateId = 4338;
  static constexpr int kFileName = 4516;
  static constexpr int kElement = 4518;
  static constexpr int kDescription = 4519;
  static constexpr int kTabs = 4515;
  static constexpr int kFirst = 3;
  static constexpr int kNext = 4;
  static constexpr int kDisplay = 4517;
  static constexpr UINT_PTR kBlinkTimer = 104;
  static constexpr UINT kBlinkPeriodMs = 500;
  static constexpr DWORD kRefreshThrottleMs = 500;

  AcadDispAcadObjDialog();

  // Ends and destroys the open window and makes a new one (its window not yet created).
  static AcadDispAcadObjDialog* CreateInstance();
  static AcadDispAcadObjDialog* Instance();
  // Destroys the open window; the object is freed at the next CreateInstance or release.
  static void CloseInstance();
  // The window over a drawing's objects, made and opened as above (CreateInstance, SetObjects,
  // Open): the object at currentObject of the first tab current when it is above 0, titled
  // `title` unless that is empty.
  static void OpenOver(const CString& drawingPath, LayoutHandleMap handles, const CString& title, int currentObject);
  static void ReleaseInstance();

  // Keeps the drawing's path and rebuilds the tabs from the map: an entry named "MODEL" (any
  // case) first, the others in the map's order; the first object of the first tab is current.
  void SetObjects(CString drawingPath, LayoutHandleMap handles);
  // Creates the window (parent: the host's main window) and shows it.
  BOOL Open();

  BOOL OnInitDialog() override;
  BOOL DestroyWindow() override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  void ShowCurrentObject();

  const std::vector<LayoutObjectList>& tabs() const { return tabs_; }
  int currentTab() const { return currentTab_; }
  int currentObject() const { return currentObject_; }
  // The object of the first tab shown first (after SetObjects, before Open).
  void SetCurrentObject(int index) { currentObject_ = index; }

 protected:
  afx_msg void OnFirst();
  afx_msg void OnNext();
  afx_msg void OnDisplay();
  afx_msg void OnTabChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void OnOptionsChanged();
  // No element is shown: the blink stops, the description is emptied and `why` (when given) told.
  void ShowNoObject(const wchar_t* why);

  CTabCtrl tabControl_;
  LayoutHandleMap handles_;
  CString drawingPath_;
  std::vector<LayoutObjectList> tabs_;
  int currentTab_ = 0;
  int currentObject_ = 0;
};
