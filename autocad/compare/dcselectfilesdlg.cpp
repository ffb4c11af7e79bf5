#include "autocad/compare/dcselectfilesdlg.h"

#include "platform/cad/acedads.h"
#include "platform/cad/adscodes.h"
#include "platform/ui/acui.h"
#include "platform/ui/templateregistry.h"
#include "qvslib/src/base/filepaths.h"

namespace {

constexpr int kFileDialogFlags = 264;

constexpr DWORD kPathField = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr nw::ui::ControlTemplate kControls[] = {
    {-1, L"Static", L"Drawing", SS_LEFT, 6, 7, 25, 8},
    {CDcSelectFilesDlg::kEditOne, L"Edit", L"", kPathField, 40, 4, 156, 14},
    {CDcSelectFilesDlg::kBrowseOne, L"Button", L"...", BS_PUSHBUTTON | WS_TABSTOP, 211, 4, 14, 14},
    {-1, L"Static", L"Drawing", SS_LEFT, 6, 29, 25, 8},
    {CDcSelectFilesDlg::kEditTwo, L"Edit", L"", kPathField, 40, 26, 156, 14},
    {CDcSelectFilesDlg::kBrowseTwo, L"Button", L"...", BS_PUSHBUTTON | WS_TABSTOP, 211, 26, 14, 14},
    {IDOK, L"Button", L"&Accept", BS_DEFPUSHBUTTON | WS_TABSTOP, 61, 47, 50, 14},
    {IDCANCEL, L"Button", L"&Cancel", BS_PUSHBUTTON | WS_TABSTOP, 119, 47, 50, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{CDcSelectFilesDlg::kTemplateId,
                                           L"Select Filet to Compare/Merge ...",
                                           WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_SYSMENU,
                                           0,
                                           0,
                                           234,
                                           65,
                                           kControls};
NW_REGISTER_DIALOG_TEMPLATE(kTemplate);

// The pair last accepted, kept until the plug-in unloads.
CString& DcLastFileOne() {
  static CString path;
  return path;
}

CString& DcLastFileTwo() {
  static CString path;
  return path;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDcSelectFilesDlg, CDialog)
ON_BN_CLICKED(CDcSelectFilesDlg::kBrowseOne, &CDcSelectFilesDlg::OnBrowseFileOne)
ON_BN_CLICKED(CDcSelectFilesDlg::kBrowseTwo, &CDcSelectFilesDlg::OnBrowseFileTwo)
END_MESSAGE_MAP()

CDcSelectFilesDlg::CDcSelectFilesDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

void CDcSelectFilesDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, kEditOne, editOne_);
  DDX_Control(dx, kEditTwo, editTwo_);
}

BOOL CDcSelectFilesDlg::OnInitDialog() {
  SetPersistency(TRUE);
  CDialog::OnInitDialog();
  pathOne = DcLastFileOne();
  pathTwo = DcLastFileTwo();
  editOne_.SetWindowText(pathOne);
  editTwo_.SetWindowText(pathTwo);
  UpdateData(FALSE);
  return TRUE;
}

void CDcSelectFilesDlg::Browse(CString& path, CEdit& edit) {
  const CString folder = GetPathFolderOrEmpty(path);
  const CString defaultName = path.IsEmpty() ? CString() : folder + L"\\";
  resbuf* chosen = nullptr;
  if (acedGetFileNavDialog(L"Select dwg file", defaultName.GetString(), L"dwg", L"DialogSelectFile", kFileDialogFlags,
                           &chosen) == RTNORM &&
      chosen != nullptr && chosen->restype == RTSTR && chosen->resval.rstring != nullptr) {
    path = chosen->resval.rstring;
    edit.SetWindowText(path);
  }
  acutRelRb(chosen);
}

void CDcSelectFilesDlg::OnBrowseFileOne() { Browse(pathOne, editOne_); }

void CDcSelectFilesDlg::OnBrowseFileTwo() { Browse(pathTwo, editTwo_); }

void CDcSelectFilesDlg::OnOK() {
  UpdateData(TRUE);
  // The fields can be typed into: the paths they show are the ones compared.
  pathOne = CString(editOne_.windowText().c_str()).Trim();
  pathTwo = CString(editTwo_.windowText().c_str()).Trim();
  const wchar_t* missing = pathOne.IsEmpty()   ? L"Missing file one specification."
                           : pathTwo.IsEmpty() ? L"Missing file two specification."
                                               : nullptr;
  if (missing) {
    MessageBoxW(nullptr, missing, L"Normwright", MB_OK | MB_ICONERROR);
    return;
  }
  DcLastFileOne() = pathOne;
  DcLastFileTwo() = pathTwo;
  EndDialog(IDOK);
}
