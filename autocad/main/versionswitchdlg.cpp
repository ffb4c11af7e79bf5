#include "autocad/main/versionswitchdlg.h"

#include <algorithm>
#include <filesystem>

#include "autocad/main/buildupdate.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/templateregistry.h"
#include "platform/win/casefold.h"
#include "qvslib/src/base/filepaths.h"
#include "platform/win/pathresolve.h"

namespace nw::plugin {

namespace {

using Dialog = CVersionSwitchDlg;
constexpr DWORD kReadOnly = ES_AUTOHSCROLL | ES_READONLY | WS_BORDER;
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;

constexpr nw::ui::ControlTemplate kControls[] = {
    {-1, L"Static", L"Normwright Server Path :", SS_LEFT, 7, 9, 110, 8},
    {Dialog::kServerPath, L"Edit", L"", kReadOnly, 120, 7, 180, 12},
    {-1, L"Static", L"Normwright Client Path :", SS_LEFT, 7, 25, 110, 8},
    {Dialog::kClientPath, L"Edit", L"", kReadOnly, 120, 23, 180, 12},
    {-1, L"Static", L"Current Local Normwright Build :", SS_LEFT, 7, 41, 110, 8},
    {Dialog::kLocalBuild, L"Edit", L"", kReadOnly, 120, 39, 180, 12},
    {-1, L"Static", L"Commands Mapping File :", SS_LEFT, 7, 57, 110, 8},
    {Dialog::kMappingFile, L"Edit", L"", kReadOnly, 120, 55, 180, 12},
    {-1, L"Button", L"Available Servers Builds", BS_GROUPBOX, 7, 73, 145, 50},
    {Dialog::kServerBuilds, L"ComboBox", L"", kList, 14, 86, 130, 80},
    {Dialog::kCopyToClientAndLocal, L"Button", L"Copy to Client and Local", kPush, 14, 104, 130, 14},
    {-1, L"Button", L"Available Client Builds", BS_GROUPBOX, 156, 73, 145, 68},
    {Dialog::kClientBuilds, L"ComboBox", L"", kList, 163, 86, 130, 80},
    {Dialog::kCopyToLocal, L"Button", L"Copy to Local", kPush, 163, 104, 130, 14},
    {Dialog::kCopyToServer, L"Button", L"Copy to Server", kPush, 163, 122, 130, 14},
    {Dialog::kAutoUpdate, L"Button", L"Auto Update", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 130, 80, 10},
    {Dialog::kCheckForNewVersion, L"Button", L"Check For New Version", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 144, 100, 10},
    {IDOK, L"Button", L"Save&&Exit", BS_DEFPUSHBUTTON | WS_TABSTOP, 190, 148, 52, 14},
    {IDCANCEL, L"Button", L"Cancel", kPush, 248, 148, 52, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{Dialog::kTemplateId, L"Normwright Client Setup",
                                           WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_SYSMENU, 0, 0, 308, 169, kControls};
NW_REGISTER_DIALOG_TEMPLATE(kTemplate);

bool ListBuilds(const std::wstring& folder, std::vector<std::wstring>& names) {
  std::vector<CString> found;
  if (ListSubfolderNames(found, CString(folder.c_str())) == 0) return false;
  names.clear();
  for (const CString& name : found) names.emplace_back(name.GetString());
  return true;
}

std::wstring Join(const std::wstring& folder, const std::wstring& name) {
  return nw::wideFromPath(nw::pathFromWide(folder) / nw::pathFromWide(name));
}

}  // namespace

void FillBuildCombo(CComboBox& list, std::vector<std::wstring> names) {
  std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return nw::foldCase(a) < nw::foldCase(b); });
  list.ResetContent();
  for (const auto& name : names) list.AddString(name.c_str());
  list.SetCurSel(list.GetCount() - 1);
}

BEGIN_MESSAGE_MAP(CVersionSwitchDlg, CDialog)
  ON_BN_CLICKED(CVersionSwitchDlg::kAutoUpdate, &CVersionSwitchDlg::OnAutoUpdate)
  ON_BN_CLICKED(CVersionSwitchDlg::kCheckForNewVersion, &CVersionSwitchDlg::OnCheckForNewVersion)
  ON_BN_CLICKED(CVersionSwitchDlg::kCopyToLocal, &CVersionSwitchDlg::OnCopyToLocal)
  ON_BN_CLICKED(CVersionSwitchDlg::kCopyToServer, &CVersionSwitchDlg::OnCopyToServer)
  ON_BN_CLICKED(CVersionSwitchDlg::kCopyToClientAndLocal, &CVersionSwitchDlg::OnCopyToClientAndLocal)
END_MESSAGE_MAP()

CVersionSwitchDlg::CVersionSwitchDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

void CVersionSwitchDlg::Enable(int id, bool enable) {
  if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable ? TRUE : FALSE);
}

std::wstring CVersionSwitchDlg::Selected(int listId) const {
  std::wstring text;
  if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(listId)); list != nullptr && list->GetCurSel() >= 0)
    list->GetLBText(list->GetCurSel(), text);
  return text;
}

void CVersionSwitchDlg::Fill(int listId, std::vector<std::wstring> names, const std::wstring& select) {
  auto* list = dynamic_cast<CComboBox*>(GetDlgItem(listId));
  FillBuildCombo(*list, std::move(names));
  if (!select.empty()) list->SetCurSel(list->FindStringExact(-1, select.c_str()));
}

BOOL CVersionSwitchDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(kServerPath, serverBuildPath.c_str());
  SetDlgItemText(kClientPath, clientBuildPath.c_str());
  SetDlgItemText(kLocalBuild, localBuild.c_str());
  SetDlgItemText(kMappingFile, mappingFile.c_str());
  dynamic_cast<CButton*>(GetDlgItem(kAutoUpdate))->SetCheck(autoUpdate ? BST_CHECKED : BST_UNCHECKED);
  dynamic_cast<CButton*>(GetDlgItem(kCheckForNewVersion))->SetCheck(checkForNewVersion ? BST_CHECKED : BST_UNCHECKED);
  if (!ListBuilds(serverBuildPath, serverBuilds_)) {
    MessageBoxW(nullptr, L"Can not read server directory!!!", L"", MB_OK | MB_ICONERROR);
    Enable(IDOK, false);
  }
  if (!ListBuilds(clientBuildPath, clientBuilds_)) {
    MessageBoxW(nullptr, L"Can not read client directory!!!", L"", MB_OK | MB_ICONERROR);
    Enable(IDOK, false);
    return TRUE;
  }
  Fill(kServerBuilds, serverBuilds_);
  Enable(kCopyToClientAndLocal, !serverBuilds_.empty());
  Fill(kClientBuilds, clientBuilds_);
  Enable(kCopyToLocal, !clientBuilds_.empty());
  Enable(kCopyToServer, !clientBuilds_.empty());
  if (nw::equalsNoCase(clientBuildPath, serverBuildPath))
    for (int id : {kServerBuilds, kCopyToClientAndLocal, kCopyToServer}) Enable(id, false);
  return TRUE;
}

void CVersionSwitchDlg::OnAutoUpdate() {
  autoUpdate = dynamic_cast<CButton*>(GetDlgItem(kAutoUpdate))->GetCheck() == BST_CHECKED;
}

void CVersionSwitchDlg::OnCheckForNewVersion() {
  checkForNewVersion = dynamic_cast<CButton*>(GetDlgItem(kCheckForNewVersion))->GetCheck() == BST_CHECKED;
}

bool CVersionSwitchDlg::Acceptable(const std::wstring& folder) {
  if (!IsBuildFolder(folder)) return false;
  std::wstring message;
  if (VerifyBuild(folder, publicKey, message)) return true;
  MessageBoxW(nullptr, message.c_str(), L"Error", MB_OK | MB_ICONERROR);
  return false;
}

void CVersionSwitchDlg::OnCopyToLocal() {
  const std::wstring name = Selected(kClientBuilds);
  if (name.empty() || !Acceptable(clientBuildPath + name)) return;
  chosenBuild = name;
  EndDialog(IDOK);
}

void CVersionSwitchDlg::OnCopyToServer() {
  const std::wstring name = Selected(kClientBuilds);
  if (name.empty() || !Acceptable(clientBuildPath + name)) return;
  if (!CopyFolder(CString(Join(clientBuildPath + name, L"*.*").c_str()), CString((serverBuildPath + name).c_str()),
                  GetSafeHwnd())) {
    MessageBoxW(nullptr, L"Can not copy from client to server!!!", L"Error", MB_OK | MB_ICONERROR);
    return;
  }
  ListBuilds(serverBuildPath, serverBuilds_);
  Fill(kServerBuilds, serverBuilds_, name);
  Enable(kCopyToClientAndLocal, true);
}

void CVersionSwitchDlg::OnCopyToClientAndLocal() {
  const std::wstring name = Selected(kServerBuilds);
  if (name.empty() || !Acceptable(serverBuildPath + name)) return;
  if (!CopyFolder(CString(Join(serverBuildPath + name, L"*.*").c_str()), CString((clientBuildPath + name).c_str()),
                  GetSafeHwnd())) {
    MessageBoxW(nullptr, L"Can not copy from server!!!", L"Error", MB_OK | MB_ICONERROR);
    return;
  }
  ListBuilds(clientBuildPath, clientBuilds_);
  Fill(kClientBuilds, clientBuilds_, name);
  Enable(kCopyToLocal, true);
  Enable(kCopyToServer, true);
  chosenBuild = name;
  EndDialog(IDOK);
}

}  // namespace nw::plugin
