// The library's application object: the folder that was current when the library was loaded
// (the default folder of the mapping file) and the one help tooltip control of the library,
// whose window the first Show creates and which lives until the library is unloaded, and the
// font of the sheet's help text area.
#pragma once

#include "platform/ui/paintdc.h"
#include "switchyard/helptips.h"

namespace nw::switchyard {

class CSwitchyardApp {
 public:
  CSwitchyardApp();
  const CString& GetCurrentDir() const { return m_strCurrentDir; }
  CCMToolTipCtrl& toolTip() { return m_toolTip; }
  // Creates the tooltip window once per library use; true when this call created it.
  bool CreateToolTipWindow();
  bool toolTipCreated() const { return toolTipCreated_; }
  // The help text area's font, made once from the font the main window reports (Tahoma 14
  // pixels when it reports none); null without a main window.
  CFont* GetHelpFont(const CWnd* mainWindow);

 private:
  CCMToolTipCtrl m_toolTip;
  bool toolTipCreated_ = false;
  CFont m_helpFont;
  bool helpFontCreated_ = false;
  CString m_strCurrentDir;
};

CSwitchyardApp& TheApp();

}  // namespace nw::switchyard
