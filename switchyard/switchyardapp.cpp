#include "switchyard/switchyardapp.h"

#include <cwchar>

#include "platform/ui/wingdi.h"

#include "platform/win/fileops.h"

namespace nw::switchyard {

CSwitchyardApp::CSwitchyardApp() {
  wchar_t buffer[260] = {};
  if (GetCurrentDirectoryW(260, buffer) > 0) m_strCurrentDir = buffer;
}

bool CSwitchyardApp::CreateToolTipWindow() {
  if (toolTipCreated_) return false;
  toolTipCreated_ = true;
  return true;
}

CFont* CSwitchyardApp::GetHelpFont(const CWnd* mainWindow) {
  if (helpFontCreated_) return &m_helpFont;
  if (mainWindow == nullptr || mainWindow->GetSafeHwnd() == nullptr) return nullptr;
  LOGFONTW description{};
  if (const CFont* reported = mainWindow->GetFont(); reported != nullptr) {
    reported->GetLogFont(&description);
  } else {
    description = LOGFONTW{};
    description.lfHeight = 14;
    description.lfCharSet = 0;
    description.lfPitchAndFamily = 0x20;
    wcsncpy(description.lfFaceName, L"Tahoma", LF_FACESIZE - 1);
  }
  if (!m_helpFont.CreateFontIndirect(&description)) return nullptr;
  helpFontCreated_ = true;
  return &m_helpFont;
}

namespace {
// Made when the library is loaded, so the current folder is the one of that moment.
CSwitchyardApp theApp;
}  // namespace

CSwitchyardApp& TheApp() { return theApp; }

}  // namespace nw::switchyard
