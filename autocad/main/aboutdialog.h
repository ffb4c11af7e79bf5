// The About dialog (template 4042, "About Normwright"): the version line and three buttons
// that open the release notes, the technical-support page and the web site named in the
// settings with their default program (no shell and no batch file: a location is passed as
// one argument, so quotes or "&" in it run nothing). A location that cannot be opened, or an
// empty one, is reported in a message box.
#pragma once

#include <string>

#include "platform/ui/afxwin.h"

namespace nw::plugin {

class AcadAboutStylewatchDialog : public CDialog {
 public:
  static constexpr UINT kTemplateId = 4042;
  static constexpr int kPictureId = 4149;
  static constexpr int kVersionId = 4128;
  static constexpr int kReleaseNotesButton = 3;
  static constexpr int kTechSupportButton = 4;
  static constexpr int kWebsiteButton = 5;

  AcadAboutStylewatchDialog(std::wstring versionText, std::wstring releaseNotes, std::wstring techSupport,
                            std::wstring website, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;

 protected:
  afx_msg void OnReleaseNotes();
  afx_msg void OnTechSupport();
  afx_msg void OnWebsite();
  DECLARE_MESSAGE_MAP()

 private:
  std::wstring versionText_;
  std::wstring releaseNotes_;
  std::wstring techSupport_;
  std::wstring website_;
};

// Opens a document or address with its default program; false (after the message) when it
// cannot.
bool OpenLocation(const std::wstring& location);

// QVSABOUT.
void CmdAbout();

}  // namespace nw::plugin
