// The four privilege pages below the User Manager's user list: Tools, Administration, Locking
// and Certifying. Each is a child dialog on its own template that shows one user record (or
// none) and edits that user's privilege word and the texts tied to it.
//
// AlignPrivileges brings a privilege word into line with the bit rules of all four pages (the
// word a shown user ends up with); the pages only set their controls from it. Controls that
// change a record are enabled only for an administrator (the privileges in force hold 0x1, or
// the first user is being set up). Every change posts kUserChangedMessage to the owner, which
// shows the user again; edits of the library box post kTextChangedMessage; the Locking "..."
// posts kPickLockedTablesMessage. Main thread only.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "autocad/main/usersfile.h"
#include "platform/ui/afxwin.h"

namespace nw::plugin {

inline constexpr UINT kUserChangedMessage = WM_USER + 10;
inline constexpr UINT kPickLockedTablesMessage = WM_USER + 11;
inline constexpr UINT kTextChangedMessage = WM_USER + 12;

std::uint32_t AlignPrivileges(std::uint32_t word);

// What a page needs to know of the window around it.
struct UserManagerContext {
  bool administrator = false;
  std::vector<std::wstring> dataSources;  // the connection record's data sources
  std::wstring serverConfigFolder;        // the server's "config" folder
  std::wstring dataSourceName;            // the connected data source
  std::wstring menuFilePath;              // the partial menu's source file (".cui")
  std::wstring fileDsnFolder;
};

class UserManagerPage : public CDialog {
 public:
  UserManagerPage(const nw::ui::DialogTemplate& dialogTemplate, CWnd* owner);
  // Shows `user` (nullptr: none); the record must outlive the next Show.
  virtual void Show(UserRecord* user, const UserManagerContext& context) = 0;

  // A check box and the privilege bit it stands for.
  struct BitBox {
    int id;
    std::uint32_t bit;
  };

 protected:
  void SetBits(std::span<const BitBox> boxes);
  void ToggleBit(std::span<const BitBox> boxes, UINT id);
  void Enable(int id, bool enable);
  void Visible(int id, bool visible);
  void PostToOwner(UINT message, WPARAM wParam = 0);
  bool Holds(std::uint32_t bits) const { return user_ != nullptr && (user_->privileges & bits) == bits; }

  CWnd* owner_;
  UserRecord* user_ = nullptr;
  UserManagerContext context_;
};

class UserManagerToolsTab : public UserManagerPage {
 public:
  static constexpr UINT kTemplateId = 4029;
  static constexpr int kEditFeatureTable = 4092, kConform = 4094, kGenerateReports = 4096, kBrandDrawing = 4172,
                       kViewUserManager = 4750, kViewFeatureTables = 4093, kDraftingMenu = 4097,
                       kUnbrandExistingFile = 4751, kAppendToTable = 4095;
  explicit UserManagerToolsTab(CWnd* owner);
  void Show(UserRecord* user, const UserManagerContext& context) override;

 protected:
  afx_msg void OnBox(UINT id);
  DECLARE_MESSAGE_MAP()
};

class UserManagerAdminTab : public UserManagerPage {
 public:
  static constexpr UINT kTemplateId = 4030;
  static constexpr int kAdministrator = 4093, kAllowConfigure = 4094, kAllowRememberedPasswords = 4095,
                       kAutoStartDraft = 4096, kEditMenuFile = 4097, kEditConfigFile = 4098,
                       kEditDataSources = 4752;
  explicit UserManagerAdminTab(CWnd* owner);
  void Show(UserRecord* user, const UserManagerContext& context) override;

 protected:
  afx_msg void OnBox(UINT id);
  afx_msg void OnEditConfigFile();
  afx_msg void OnEditMenuFile();
  afx_msg void OnEditDataSources();
  DECLARE_MESSAGE_MAP()
};

class UserManagerLockTab : public UserManagerPage {
 public:
  static constexpr UINT kTemplateId = 4031;
  static constexpr int kLockFeatureDatabase = 4098, kLockFeatureTables = 4099, kAllowOtherFeatureTables = 4100,
                       kLockReportDatabase = 4101, kFeatureDataSource = 4006, kFeatureLabel = 4007,
                       kReportDataSource = 4008, kReportLabel = 4009, kTables = 4102, kPickTables = 4107;
  explicit UserManagerLockTab(CWnd* owner);
  void Show(UserRecord* user, const UserManagerContext& context) override;
  // The feature data source chosen in its list.
  std::wstring ChosenFeatureDataSource() const;
  void SetTablesText(const std::wstring& text);

 protected:
  afx_msg void OnBox(UINT id);
  afx_msg void OnFeatureDataSource();
  afx_msg void OnPickTables();
  DECLARE_MESSAGE_MAP()

 private:
  void SelectOrInsert(int listId, const std::wstring& name, bool insertEmpty);
};

class UserManagerCertTab : public UserManagerPage {
 public:
  static constexpr UINT kTemplateId = 4032;
  static constexpr int kPlaceMarkers = 4099, kCertifyDrawings = 4100, kLibraryLabel = 4103, kLibrary = 4106,
                       kPickLibrary = 4147, kWatermarkLabel = 4104, kWatermarkBlock = 4153, kMarkerLabel = 4633,
                       kMarkerBlock = 4632;
  explicit UserManagerCertTab(CWnd* owner);
  void Show(UserRecord* user, const UserManagerContext& context) override;

 protected:
  afx_msg void OnBox(UINT id);
  afx_msg void OnWatermarkBlock();
  afx_msg void OnMarkerBlock();
  afx_msg void OnLibraryLeft();
  afx_msg void OnLibraryChanged();
  afx_msg void OnPickLibrary();
  DECLARE_MESSAGE_MAP()

 private:
  // Both lists get the library's block names; an unreadable library leaves them as they are.
  void FillBlockLists();
  void CopyChoice(int listId, std::wstring& field);

  bool updating_ = false;  // clear while the page fills its controls
};

// A modal choice between two ways (two radio buttons, the first selected at the start).
class TwoOptionDialog : public CDialog {
 public:
  TwoOptionDialog(const nw::ui::DialogTemplate& dialogTemplate, int firstOption, CWnd* parent);
  BOOL OnInitDialog() override;
  void OnOK() override;
  // After IDOK: whether the first option was chosen.
  bool firstOptionChosen() const { return firstChosen_; }

 private:
  int firstOption_;
  bool firstChosen_ = true;
};

// Template 4790: the CUI editor (first) or the menu file itself.
class AcadEditCUIFileSelDialog : public TwoOptionDialog {
 public:
  explicit AcadEditCUIFileSelDialog(CWnd* parent = nullptr);
};

// Template 4770: the ODBC administrator (first) or the file-DSN folder.
class AcadEditDataSrcSelDialog : public TwoOptionDialog {
 public:
  explicit AcadEditDataSrcSelDialog(CWnd* parent = nullptr);
};

// The block names of a library drawing in table order, without the spaces and names holding
// "*"; false when the library cannot be found or read.
bool ReadLibraryBlockNames(const std::wstring& library, std::vector<std::wstring>& names);

// The configuration file Edit Config File opens: <config>/<data source>.cfg, else
// <config>/AutoCAD.cfg.
std::wstring ConfigFileToEdit(const std::wstring& configFolder, const std::wstring& dataSourceName);

}  // namespace nw::plugin
