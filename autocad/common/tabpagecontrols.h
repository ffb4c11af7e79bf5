// TabPageControls: which windows belong to which page of a tab control. Showing a page shows
// the windows of every page of that name (ignoring case) and hides those of all other pages;
// windows on no page are left alone. It holds handles only and owns no window. Used by the
// compare result dialog, the watermark history dialog and the custom report dialogs. Main
// thread only.
#pragma once

#include <map>
#include <vector>

#include "platform/mfc/afxstr.h"
#include "platform/ui/wnd.h"

class TabPageControls {
 public:
  // Appends the window's handle to the page (a null window adds a null handle, which showing
  // passes over; a window added twice is listed twice).
  void AddControl(const CString& pageName, CWnd* window);
  void ShowPage(const CString& pageName) const;

 private:
  std::map<CString, std::vector<HWND>> pages_;
};
