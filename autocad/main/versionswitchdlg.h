// The client setup dialog (template 212, "Normwright Client Setup"): copies builds between the
// server's and the client's build folders, picks the build to load and sets the two update
// options. Every build is checked for the publisher's signature (buildsignature.h) before it is
// copied or chosen; one that fails is refused with a message naming the file. The caller reads
// the options and the chosen build after IDOK.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/afxwin.h"

namespace nw::plugin {

class CVersionSwitchDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 212;
  static constexpr int kServerPath = 4600, kClientPath = 4601, kLocalBuild = 4602, kMappingFile = 4610,
                       kServerBuilds = 4603, kCopyToClientAndLocal = 4607, kClientBuilds = 4606, kCopyToLocal = 4608,
                       kCopyToServer = 4609, kAutoUpdate = 4604, kCheckForNewVersion = 4605;

  explicit CVersionSwitchDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;

  std::wstring serverBuildPath;
  std::wstring clientBuildPath;
  std::wstring localBuild;
  std::wstring mappingFile;
  std::wstring publicKey;  // the publisher's key the builds must verify with
  bool autoUpdate = false;
  bool checkForNewVersion = false;
  std::wstring chosenBuild;  // empty until a build is chosen

 protected:
  afx_msg void OnAutoUpdate();
  afx_msg void OnCheckForNewVersion();
  afx_msg void OnCopyToLocal();
  afx_msg void OnCopyToServer();
  afx_msg void OnCopyToClientAndLocal();
  DECLARE_MESSAGE_MAP()

 private:
  std::wstring Selected(int listId) const;
  // A valid build folder that verifies; otherwise false, with the refusal shown for a build
  // that fails its signature.
  bool Acceptable(const std::wstring& folder);
  void Fill(int listId, std::vector<std::wstring> names, const std::wstring& select = {});
  void Enable(int id, bool enable);

  std::vector<std::wstring> serverBuilds_;
  std::vector<std::wstring> clientBuilds_;
};

// FillBuildCombo: the names sorted ascending without case, the last one selected.
void FillBuildCombo(CComboBox& list, std::vector<std::wstring> names);

}  // namespace nw::plugin
