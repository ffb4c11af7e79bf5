#include "autocad/main/usermanagerpages.h"

#include <filesystem>
#include <memory>
#include <optional>

#include "autocad/common/acadgfxblocks.h"
#include "autocad/main/certificationblocks.h"
#include "autocad/main/privileges.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbmain.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/templateregistry.h"
#include "platform/win/process.h"
#include "platform/win/pathresolve.h"

namespace nw::plugin {

namespace {

constexpr const wchar_t* kTitle = L"Normwright";
constexpr DWORD kPage = WS_CHILD | DS_CONTROL;
constexpr DWORD kBox = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kEditStyle = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;

using Tools = UserManagerToolsTab;
using Admin = UserManagerAdminTab;
using Lock = UserManagerLockTab;
using Cert = UserManagerCertTab;

// A page as the User Manager shows it to an administrator, over the first user of an empty
// users file, for the template gallery: the controls that user's privileges leave out are hidden.
template <class Page>
std::unique_ptr<CDialog> PageOfFirstUser() {
  static UserRecord first;  // the page keeps the record's address while it is shown
  first.privileges = kFirstUserPrivileges;
  auto page = std::make_unique<Page>(nullptr);
  if (!page->Create(*page->dialogTemplate(), nullptr)) return nullptr;
  UserManagerContext context;
  context.administrator = true;
  page->Show(&first, context);
  return page;
}

constexpr nw::ui::ControlTemplate kToolsControls[] = {
    {Tools::kEditFeatureTable, L"Button", L"Edit Feature Table", kBox, 7, 7, 110, 10},
    {Tools::kConform, L"Button", L"Conform", kBox, 7, 20, 110, 10},
    {Tools::kGenerateReports, L"Button", L"Generate Reports", kBox, 7, 33, 110, 10},
    {Tools::kBrandDrawing, L"Button", L"Brand Drawing", kBox, 7, 46, 110, 10},
    {Tools::kViewUserManager, L"Button", L"View User Manager", kBox, 7, 59, 110, 10},
    {Tools::kViewFeatureTables, L"Button", L"View Feature Tables", kBox, 125, 7, 110, 10},
    {Tools::kDraftingMenu, L"Button", L"Drafting Menu", kBox, 125, 20, 110, 10},
    {Tools::kUnbrandExistingFile, L"Button", L"Unbrand Existing File", kBox, 125, 33, 110, 10},
    {Tools::kAppendToTable, L"Button", L"Append to Table", kBox | WS_DISABLED, 125, 46, 110, 10, true},
};
constexpr nw::ui::DialogTemplate kToolsTemplate{Tools::kTemplateId, L"", kPage, 0, 0, 250, 80, kToolsControls};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kToolsTemplate, PageOfFirstUser<Tools>);

constexpr nw::ui::ControlTemplate kAdminControls[] = {
    {Admin::kAdministrator, L"Button", L"Administrator", kBox, 7, 7, 110, 10},
    {Admin::kAllowConfigure, L"Button", L"Allow Configure", kBox, 7, 20, 110, 10},
    {Admin::kAllowRememberedPasswords, L"Button", L"Allow Remembered Passwords", kBox, 7, 33, 120, 10},
    {Admin::kAutoStartDraft, L"Button", L"Auto-Start Draft", kBox, 7, 46, 110, 10},
    {Admin::kEditMenuFile, L"Button", L"Edit Menu File", kPush, 140, 7, 90, 14},
    {Admin::kEditConfigFile, L"Button", L"Edit Config File", kPush, 140, 25, 90, 14},
    {Admin::kEditDataSources, L"Button", L"Edit Data Sources", kPush, 140, 43, 90, 14},
};
constexpr nw::ui::DialogTemplate kAdminTemplate{Admin::kTemplateId, L"", kPage, 0, 0, 250, 80, kAdminControls};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kAdminTemplate, PageOfFirstUser<Admin>);

constexpr nw::ui::ControlTemplate kLockControls[] = {
    {Lock::kLockFeatureDatabase, L"Button", L"Lock Feature Database", kBox, 7, 7, 110, 10},
    {Lock::kFeatureLabel, L"Static", L"Data Source:", SS_LEFT, 125, 8, 45, 8},
    {Lock::kFeatureDataSource, L"ComboBox", L"", kList, 172, 6, 70, 80},
    {Lock::kLockFeatureTables, L"Button", L"Lock Feature Tables", kBox, 7, 22, 110, 10},
    {Lock::kTables, L"Edit", L"", kEditStyle | ES_READONLY, 125, 21, 100, 12},
    {Lock::kPickTables, L"Button", L"...", kPush, 228, 21, 14, 12},
    {Lock::kAllowOtherFeatureTables, L"Button", L"Allow Other Feature Tables", kBox, 7, 37, 115, 10},
    {Lock::kLockReportDatabase, L"Button", L"Lock Report Database", kBox, 7, 52, 110, 10, true},
    {Lock::kReportLabel, L"Static", L"Data Source:", SS_LEFT, 125, 53, 45, 8},
    {Lock::kReportDataSource, L"ComboBox", L"", kList, 172, 51, 70, 80},
};
constexpr nw::ui::DialogTemplate kLockTemplate{Lock::kTemplateId, L"", kPage, 0, 0, 250, 80, kLockControls};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kLockTemplate, PageOfFirstUser<Lock>);

constexpr nw::ui::ControlTemplate kCertControls[] = {
    {Cert::kPlaceMarkers, L"Button", L"Place Certify Markers", kBox, 7, 7, 110, 10},
    {Cert::kCertifyDrawings, L"Button", L"Certify Drawings", kBox, 7, 20, 110, 10},
    {Cert::kLibraryLabel, L"Static", L"Library File Name:", SS_LEFT, 7, 36, 70, 8},
    {Cert::kLibrary, L"Edit", L"", kEditStyle, 80, 34, 145, 12},
    {Cert::kPickLibrary, L"Button", L"...", kPush, 228, 34, 14, 12},
    {Cert::kWatermarkLabel, L"Static", L"Watermark Block :", SS_LEFT, 7, 52, 70, 8},
    {Cert::kWatermarkBlock, L"ComboBox", L"", kList, 80, 50, 100, 80},
    {Cert::kMarkerLabel, L"Static", L"Marker Block :", SS_LEFT, 7, 67, 70, 8},
    {Cert::kMarkerBlock, L"ComboBox", L"", kList, 80, 65, 100, 80},
};
constexpr nw::ui::DialogTemplate kCertTemplate{Cert::kTemplateId, L"", kPage, 0, 0, 250, 82, kCertControls};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kCertTemplate, PageOfFirstUser<Cert>);

constexpr DWORD kChooserFrame = WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_SYSMENU;
constexpr nw::ui::ControlTemplate kCuiChooserControls[] = {
    {-1, L"Static",
     L"This option will allow you to modify the Normwright menu either \r\ndirectly, or through the AutoCAD Customize "
     L"User Interface dialog.\r\nPlease, select your preferred method:",
     SS_LEFT, 7, 7, 250, 26},
    {4791, L"Button", L"Open the Customize User Interface (CUI)", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 14, 38, 200, 10},
    {4792, L"Button", L"Modify the Normwright menu file manually", BS_AUTORADIOBUTTON, 14, 51, 200, 10},
    {IDOK, L"Button", L"Ok", BS_DEFPUSHBUTTON | WS_TABSTOP, 150, 68, 50, 14},
    {IDCANCEL, L"Button", L"Cancel", kPush, 206, 68, 50, 14},
};
constexpr nw::ui::DialogTemplate kCuiChooserTemplate{4790, L"Normwright", kChooserFrame, 0, 0, 264, 89, kCuiChooserControls};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kCuiChooserTemplate, nw::ui::windowAsOpened<AcadEditCUIFileSelDialog>);
constexpr nw::ui::ControlTemplate kDataSourceChooserControls[] = {
    {-1, L"Static",
     L"This option will allow you to modify the Data Source either\r\n directly, or through ODBC Data Source "
     L"Administrator. Please,\r\nselect your preferred method :",
     SS_LEFT, 7, 7, 250, 26},
    {4771, L"Button", L"Open the ODBC Data Source Administrator", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 14, 38, 200, 10},
    {4772, L"Button", L"Modify the File DSNs manually", BS_AUTORADIOBUTTON, 14, 51, 200, 10},
    {IDOK, L"Button", L"Ok", BS_DEFPUSHBUTTON | WS_TABSTOP, 150, 68, 50, 14},
    {IDCANCEL, L"Button", L"Cancel", kPush, 206, 68, 50, 14},
};
constexpr nw::ui::DialogTemplate kDataSourceChooserTemplate{4770, L"Normwright", kChooserFrame, 0, 0, 264, 89,
                                                            kDataSourceChooserControls};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kDataSourceChooserTemplate, nw::ui::windowAsOpened<AcadEditDataSrcSelDialog>);

constexpr UserManagerPage::BitBox kToolsBits[] = {
    {Tools::kEditFeatureTable, kPrivEditFeatureTable}, {Tools::kConform, kPrivConform},
    {Tools::kGenerateReports, kPrivGenerateReports},   {Tools::kBrandDrawing, 0x4000000},
    {Tools::kViewUserManager, kPrivViewUserManager},   {Tools::kViewFeatureTables, kPrivViewFeatureTables},
    {Tools::kDraftingMenu, kPrivDraftingMenu},         {Tools::kUnbrandExistingFile, 0x8000000},
    {Tools::kAppendToTable, 0x4},
};
constexpr UserManagerPage::BitBox kAdminBits[] = {
    {Admin::kAdministrator, kPrivAdministrator},
    {Admin::kAllowConfigure, kPrivAllowConfigure},
    {Admin::kAllowRememberedPasswords, kPrivAllowRememberedPasswords},
    {Admin::kAutoStartDraft, kPrivAutoStartDraft},
};
constexpr UserManagerPage::BitBox kLockBits[] = {
    {Lock::kLockFeatureDatabase, kPrivLockFeatureDatabase},
    {Lock::kLockFeatureTables, 0x2000},
    {Lock::kAllowOtherFeatureTables, 0x8000},
    {Lock::kLockReportDatabase, 0x40},
};
constexpr UserManagerPage::BitBox kCertBits[] = {
    {Cert::kPlaceMarkers, 0x80},
    {Cert::kCertifyDrawings, 0x800},
};

CComboBox* Combo(const CWnd& page, int id) { return dynamic_cast<CComboBox*>(page.GetDlgItem(id)); }

std::wstring SelectedText(const CWnd& page, int id) {
  std::wstring text;
  if (CComboBox* list = Combo(page, id); list != nullptr && list->GetCurSel() >= 0)
    list->GetLBText(list->GetCurSel(), text);
  return text;
}

void OpenInEditor(const std::wstring& path) {
  if (reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", L"notepad.exe", path.c_str(), nullptr, SW_SHOWNORMAL)) <=
      32)
    MessageBoxW(nullptr, (L"The file could not be opened for editing:\n" + path).c_str(), kTitle, MB_OK | MB_ICONWARNING);
}

std::wstring Replaced(std::wstring text, const std::wstring& from, const std::wstring& to) {
  for (auto at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

std::uint32_t AlignPrivileges(std::uint32_t word) {
  // Tools.
  if (word & kPrivEditFeatureTable) word |= kPrivViewFeatureTables;
  if (word & kPrivAdministrator) word |= 0x0E000000u;
  if (!(word & kPrivConform)) word &= ~0x4u;
  // Administration.
  if (!(word & kPrivDraftingMenu)) word &= ~kPrivAutoStartDraft;
  // Locking.
  if (!(word & kPrivLockFeatureDatabase)) word &= ~0x2000u;
  if (!(word & 0x2000u)) word |= 0x8000u;
  // Certifying.
  if ((word & 0x90u) != 0x90u) word &= ~0x800u;
  if (!(word & 0x10000u)) word &= ~0x20000u;
  return word;
}

std::wstring ConfigFileToEdit(const std::wstring& configFolder, const std::wstring& dataSourceName) {
  std::error_code ec;
  const std::filesystem::path own = nw::pathFromWide(configFolder) / nw::pathFromWide(dataSourceName + L".cfg");
  if (!dataSourceName.empty() && std::filesystem::exists(own, ec)) return nw::wideFromPath(own);
  return nw::wideFromPath(nw::pathFromWide(configFolder) / "AutoCAD.cfg");
}

bool ReadLibraryBlockNames(const std::wstring& library, std::vector<std::wstring>& names) {
  const std::optional<CString> path = ResolveCertificationLibrary(library);
  if (!path) return false;
  AcDbDatabase database(false, true);
  if (database.readDwgFile(*path, AcDbDatabase::kForReadAndReadShare) != Acad::eOk) return false;
  names.clear();
  for (const CString& block : AcadGfxGetBlockNames(&database)) {
    const std::wstring text(block.GetString());
    if (text.find(L'*') != std::wstring::npos) continue;
    names.push_back(text);
  }
  return true;
}

UserManagerPage::UserManagerPage(const nw::ui::DialogTemplate& dialogTemplate, CWnd* owner)
    : CDialog(dialogTemplate, owner), owner_(owner) {}

void UserManagerPage::SetBits(std::span<const BitBox> boxes) {
  for (const BitBox& box : boxes)
    if (auto* button = dynamic_cast<CButton*>(GetDlgItem(box.id)))
      button->SetCheck(Holds(box.bit) ? BST_CHECKED : BST_UNCHECKED);
}

void UserManagerPage::ToggleBit(std::span<const BitBox> boxes, UINT id) {
  if (user_ == nullptr) return;
  for (const BitBox& box : boxes) {
    if (box.id != static_cast<int>(id)) continue;
    const auto* button = dynamic_cast<CButton*>(GetDlgItem(box.id));
    if (button == nullptr) return;
    if (button->GetCheck() == BST_CHECKED)
      user_->privileges |= box.bit;
    else
      user_->privileges &= ~box.bit;
    PostToOwner(kUserChangedMessage);
    return;
  }
}

void UserManagerPage::Enable(int id, bool enable) {
  if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable ? TRUE : FALSE);
}

void UserManagerPage::Visible(int id, bool visible) {
  if (CWnd* control = GetDlgItem(id)) control->ShowWindow(visible ? SW_SHOW : SW_HIDE);
}

void UserManagerPage::PostToOwner(UINT message, WPARAM wParam) {
  if (owner_ != nullptr) owner_->PostMessage(message, wParam);
}

// The two-way choosers of the Administration page.

TwoOptionDialog::TwoOptionDialog(const nw::ui::DialogTemplate& dialogTemplate, int firstOption, CWnd* parent)
    : CDialog(dialogTemplate, parent), firstOption_(firstOption) {}

BOOL TwoOptionDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  if (auto* first = dynamic_cast<CButton*>(GetDlgItem(firstOption_))) first->SetCheck(BST_CHECKED);
  return TRUE;
}

void TwoOptionDialog::OnOK() {
  const auto* first = dynamic_cast<CButton*>(GetDlgItem(firstOption_));
  firstChosen_ = first != nullptr && first->GetCheck() == BST_CHECKED;
  CDialog::OnOK();
}

AcadEditCUIFileSelDialog::AcadEditCUIFileSelDialog(CWnd* parent) : TwoOptionDialog(kCuiChooserTemplate, 4791, parent) {}
AcadEditDataSrcSelDialog::AcadEditDataSrcSelDialog(CWnd* parent)
    : TwoOptionDialog(kDataSourceChooserTemplate, 4771, parent) {}

// Tools.

BEGIN_MESSAGE_MAP(UserManagerToolsTab, CDialog)
  ON_CONTROL_RANGE(BN_CLICKED, 4092, 4097, &UserManagerToolsTab::OnBox)
  ON_CONTROL_RANGE(BN_CLICKED, 4172, 4172, &UserManagerToolsTab::OnBox)
  ON_CONTROL_RANGE(BN_CLICKED, 4750, 4751, &UserManagerToolsTab::OnBox)
END_MESSAGE_MAP()

UserManagerToolsTab::UserManagerToolsTab(CWnd* owner) : UserManagerPage(kToolsTemplate, owner) {}

void UserManagerToolsTab::Show(UserRecord* user, const UserManagerContext& context) {
  user_ = user;
  context_ = context;
  const bool admin = context.administrator && user != nullptr;
  for (int id : {kEditFeatureTable, kConform, kGenerateReports, kDraftingMenu}) Enable(id, admin);
  Enable(kViewFeatureTables, admin && !Holds(kPrivEditFeatureTable));
  if (Holds(kPrivAdministrator)) {
    for (int id : {kBrandDrawing, kViewUserManager, kUnbrandExistingFile}) Enable(id, false);
  } else {
    Enable(kBrandDrawing, admin);
    Enable(kViewUserManager, admin);
    Enable(kUnbrandExistingFile, admin && Holds(0x4000000));
  }
  Enable(kAppendToTable, false);
  SetBits(kToolsBits);
}

void UserManagerToolsTab::OnBox(UINT id) {
  if (user_ != nullptr && id == static_cast<UINT>(kBrandDrawing) &&
      dynamic_cast<CButton*>(GetDlgItem(kBrandDrawing))->GetCheck() != BST_CHECKED)
    user_->privileges &= ~0x8000000u;
  ToggleBit(kToolsBits, id);
}

// Administration.

BEGIN_MESSAGE_MAP(UserManagerAdminTab, CDialog)
  ON_CONTROL_RANGE(BN_CLICKED, 4093, 4096, &UserManagerAdminTab::OnBox)
  ON_BN_CLICKED(UserManagerAdminTab::kEditMenuFile, &UserManagerAdminTab::OnEditMenuFile)
  ON_BN_CLICKED(UserManagerAdminTab::kEditConfigFile, &UserManagerAdminTab::OnEditConfigFile)
  ON_BN_CLICKED(UserManagerAdminTab::kEditDataSources, &UserManagerAdminTab::OnEditDataSources)
END_MESSAGE_MAP()

UserManagerAdminTab::UserManagerAdminTab(CWnd* owner) : UserManagerPage(kAdminTemplate, owner) {}

void UserManagerAdminTab::Show(UserRecord* user, const UserManagerContext& context) {
  user_ = user;
  context_ = context;
  const bool admin = context.administrator && user != nullptr;
  for (int id : {kAdministrator, kAllowConfigure, kAllowRememberedPasswords, kEditMenuFile, kEditConfigFile})
    Enable(id, admin);
  Enable(kAutoStartDraft, admin && Holds(kPrivDraftingMenu));
  // The data sources are everyone's connection to the standard: administrators only.
  Enable(kEditDataSources, context.administrator);
  SetBits(kAdminBits);
}

void UserManagerAdminTab::OnBox(UINT id) { ToggleBit(kAdminBits, id); }

void UserManagerAdminTab::OnEditConfigFile() {
  if (!context_.administrator) return;
  if (MessageBoxW(nullptr,
                  L"This will open configuration file in default text editor.\t\r\n\r\nYou will need to close and "
                  L"reopen Normwright after editing\t\r\nthis file before changes will take effect.",
                  L"", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  const std::wstring path = ConfigFileToEdit(context_.serverConfigFolder, context_.dataSourceName);
  std::error_code ec;
  if (std::filesystem::exists(nw::pathFromWide(path), ec))
    OpenInEditor(path);
  else
    MessageBoxW(nullptr, (L"No config file :" + path).c_str(), kTitle, MB_OK);
}

void UserManagerAdminTab::OnEditMenuFile() {
  if (!context_.administrator) return;
  AcadEditCUIFileSelDialog chooser(this);
  if (chooser.DoModal() != IDOK) return;
  const bool cui = chooser.firstOptionChosen();
  if (cui) {
    MessageBoxW(nullptr,
                L"Open the Customize User Interface (CUI)' chosen: To create, modify or delete \r\nNormwright menu "
                L"items, choose 'normwrightadmin.cuix' from the Customization Files \r\ndrop down list and expand "
                L"\u2018Menus\u2019 and then 'Normwright'",
                L"", MB_OK | MB_ICONINFORMATION);
    if (AcApDocument* document = acDocManager->curDocument()) {
      acDocManager->sendStringToExecute(document, L"(\x1b)\n", false, false, true);
      acDocManager->sendStringToExecute(document, L"(command \"_cui\")\n", false, false, true);
    }
    PostToOwner(WM_COMMAND, MAKEWPARAM(4, BN_CLICKED));  // the User Manager's Cancel
    return;
  }
  if (MessageBoxW(nullptr,
                  L"Modify the Normwright menu file manually' chosen: This will open the \r\n'normwrightadmin.cuix' file "
                  L"in the default text editor",
                  L"", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  std::wstring path = context_.menuFilePath;
  if (Holds(kPrivAdministrator)) path = Replaced(path, L".cui", L"admin.cui");
  std::error_code ec;
  if (!std::filesystem::exists(nw::pathFromWide(path), ec)) {
    MessageBoxW(nullptr, (L"Normwright Menu file not found." + path).c_str(), kTitle, MB_OK);
    return;
  }
  std::filesystem::remove(nw::pathFromWide(Replaced(path, L".cui", L".mnr")), ec);
  OpenInEditor(path);
}

void UserManagerAdminTab::OnEditDataSources() {
  if (!context_.administrator) return;
  AcadEditDataSrcSelDialog chooser(this);
  if (chooser.DoModal() != IDOK) return;
  if (chooser.firstOptionChosen()) {
    MessageBoxW(nullptr,
                L"To create, modify or delete Data Sources that all users can\r\nsee, Define Data Sources using only "
                L"'FileDSN' tab page.\r\n",
                L"", MB_OK | MB_ICONINFORMATION);
      if (reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", L"odbcad32.exe", nullptr, nullptr, SW_SHOWNORMAL)) <=
        32)
      MessageBoxW(nullptr, L"The ODBC Data Source Administrator could not be started.", kTitle, MB_OK | MB_ICONWARNING);
    return;
  }
  if (MessageBoxW(nullptr, L"This will open Windows Explorer in File DSN directory.", L"",
                  MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  if (reinterpret_cast<INT_PTR>(
          ShellExecuteW(nullptr, L"explore", context_.fileDsnFolder.c_str(), nullptr, nullptr, SW_SHOWNORMAL)) <= 32)
    MessageBoxW(nullptr, (L"The folder could not be opened:\n" + context_.fileDsnFolder).c_str(), kTitle,
                MB_OK | MB_ICONWARNING);
}

// Locking.

BEGIN_MESSAGE_MAP(UserManagerLockTab, CDialog)
  ON_CONTROL_RANGE(BN_CLICKED, 4098, 4101, &UserManagerLockTab::OnBox)
  ON_CBN_SELCHANGE(UserManagerLockTab::kFeatureDataSource, &UserManagerLockTab::OnFeatureDataSource)
  ON_BN_CLICKED(UserManagerLockTab::kPickTables, &UserManagerLockTab::OnPickTables)
END_MESSAGE_MAP()

UserManagerLockTab::UserManagerLockTab(CWnd* owner) : UserManagerPage(kLockTemplate, owner) {}

void UserManagerLockTab::SelectOrInsert(int listId, const std::wstring& name, bool insertEmpty) {
  CComboBox* list = Combo(*this, listId);
  if (list == nullptr) return;
  int at = list->FindStringExact(-1, name.c_str());
  if (at < 0 && (insertEmpty || !name.empty())) at = list->InsertString(0, name.c_str());
  list->SetCurSel(at);
}

void UserManagerLockTab::Show(UserRecord* user, const UserManagerContext& context) {
  user_ = user;
  context_ = context;
  const bool admin = context.administrator && user != nullptr;
  if (user == nullptr) {
    for (int id : {kLockFeatureDatabase, kLockFeatureTables, kAllowOtherFeatureTables, kLockReportDatabase,
                   kFeatureDataSource, kReportDataSource})
      Enable(id, false);
  } else {
    for (int id : {kLockFeatureDatabase, kLockReportDatabase, kFeatureDataSource, kReportDataSource, kTables, kPickTables})
      Enable(id, admin);
    Enable(kLockFeatureTables, admin && Holds(kPrivLockFeatureDatabase));
    Enable(kAllowOtherFeatureTables, admin && Holds(0x2000));
  }
  if (admin) {
    CComboBox* features = Combo(*this, kFeatureDataSource);
    CComboBox* reports = Combo(*this, kReportDataSource);
    if (features != nullptr && reports != nullptr && (features->GetCount() == 0 || reports->GetCount() == 0))
      for (const auto& name : context.dataSources) {
        features->AddString(name.c_str());
        reports->AddString(name.c_str());
      }
    SelectOrInsert(kFeatureDataSource, user->featureDataSource, false);
    SelectOrInsert(kReportDataSource, user->reportDataSource, true);
  }
  Visible(kFeatureLabel, Holds(kPrivLockFeatureDatabase));
  Visible(kFeatureDataSource, Holds(kPrivLockFeatureDatabase));
  Visible(kReportLabel, Holds(0x40));
  Visible(kReportDataSource, Holds(0x40));
  Visible(kTables, Holds(0x2000));
  Visible(kPickTables, Holds(0x2000));
  if (Holds(0x2000)) SetDlgItemText(kTables, user->lockedFeatureTables.c_str());
  SetBits(kLockBits);
}

std::wstring UserManagerLockTab::ChosenFeatureDataSource() const { return SelectedText(*this, kFeatureDataSource); }

void UserManagerLockTab::SetTablesText(const std::wstring& text) { SetDlgItemText(kTables, text.c_str()); }

void UserManagerLockTab::OnBox(UINT id) { ToggleBit(kLockBits, id); }

void UserManagerLockTab::OnFeatureDataSource() {
  if (user_ == nullptr) return;
  user_->featureDataSource = SelectedText(*this, kFeatureDataSource);
  PostToOwner(kUserChangedMessage);
}

void UserManagerLockTab::OnPickTables() { PostToOwner(kPickLockedTablesMessage); }

// Certifying.

BEGIN_MESSAGE_MAP(UserManagerCertTab, CDialog)
  ON_CONTROL_RANGE(BN_CLICKED, 4099, 4100, &UserManagerCertTab::OnBox)
  ON_CBN_SELCHANGE(UserManagerCertTab::kWatermarkBlock, &UserManagerCertTab::OnWatermarkBlock)
  ON_CBN_SELCHANGE(UserManagerCertTab::kMarkerBlock, &UserManagerCertTab::OnMarkerBlock)
  ON_EN_KILLFOCUS(UserManagerCertTab::kLibrary, &UserManagerCertTab::OnLibraryLeft)
  ON_EN_CHANGE(UserManagerCertTab::kLibrary, &UserManagerCertTab::OnLibraryChanged)
  ON_BN_CLICKED(UserManagerCertTab::kPickLibrary, &UserManagerCertTab::OnPickLibrary)
END_MESSAGE_MAP()

UserManagerCertTab::UserManagerCertTab(CWnd* owner) : UserManagerPage(kCertTemplate, owner) {}

void UserManagerCertTab::FillBlockLists() {
  if (user_ == nullptr) return;
  std::vector<std::wstring> names;
  if (!ReadLibraryBlockNames(user_->blockLibrary, names)) return;
  for (int id : {kWatermarkBlock, kMarkerBlock}) {
    CComboBox* list = Combo(*this, id);
    if (list == nullptr) continue;
    list->ResetContent();
    for (const auto& name : names) list->AddString(name.c_str());
  }
}

void UserManagerCertTab::Show(UserRecord* user, const UserManagerContext& context) {
  user_ = user;
  context_ = context;
  updating_ = false;
  const bool admin = context.administrator && user != nullptr;
  for (int id : {kPlaceMarkers, kLibrary, kPickLibrary, kWatermarkBlock, kMarkerBlock}) Enable(id, admin);
  Enable(kCertifyDrawings, admin && Holds(0x90));
  if (admin) {
    SetDlgItemText(kLibrary, user->blockLibrary.c_str());
    FillBlockLists();
    for (auto [id, name] : {std::pair{kWatermarkBlock, &user->watermarkBlock}, std::pair{kMarkerBlock, &user->markerBlock}})
      if (CComboBox* list = Combo(*this, id)) list->SetCurSel(list->FindStringExact(-1, name->c_str()));
  }
  for (int id : {kLibraryLabel, kWatermarkLabel, kMarkerLabel, kLibrary, kPickLibrary, kWatermarkBlock, kMarkerBlock})
    Visible(id, Holds(0x80));
  SetBits(kCertBits);
  updating_ = true;
}

void UserManagerCertTab::OnBox(UINT id) { ToggleBit(kCertBits, id); }

void UserManagerCertTab::CopyChoice(int listId, std::wstring& field) {
  const std::wstring chosen = SelectedText(*this, listId);
  if (chosen == field) return;
  field = chosen;
  PostToOwner(kUserChangedMessage);
}

void UserManagerCertTab::OnWatermarkBlock() {
  if (user_ != nullptr) CopyChoice(kWatermarkBlock, user_->watermarkBlock);
}

void UserManagerCertTab::OnMarkerBlock() {
  if (user_ != nullptr) CopyChoice(kMarkerBlock, user_->markerBlock);
}

void UserManagerCertTab::OnLibraryLeft() {
  if (user_ == nullptr) return;
  std::wstring text;
  GetDlgItemText(kLibrary, text);
  if (text == user_->blockLibrary) return;
  user_->blockLibrary = text;
  PostToOwner(kUserChangedMessage);
}

void UserManagerCertTab::OnLibraryChanged() {
  if (updating_) PostToOwner(kTextChangedMessage);
}

void UserManagerCertTab::OnPickLibrary() {
  if (user_ == nullptr) return;
  resbuf* chosen = nullptr;
  if (acedGetFileNavDialog(L"Select watermark library file", user_->blockLibrary.c_str(), L"dwg", L"", 0, &chosen) !=
          RTNORM ||
      chosen == nullptr)
    return;
  user_->blockLibrary = chosen->resval.rstring;
  acutRelRb(chosen);
  updating_ = false;
  SetDlgItemText(kLibrary, user_->blockLibrary.c_str());
  updating_ = true;
  FillBlockLists();
  PostToOwner(kUserChangedMessage);
}

}  // namespace nw::plugin
