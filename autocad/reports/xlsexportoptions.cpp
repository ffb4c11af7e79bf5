/*
 * Runs the Excel export dialog and keeps its choices for the rest of the process. One index from 0
 * to 10 ties a flag to its file tag, its label and its check box, so loading, saving and the
 * dialog are plain loops over it. Opening the dialog fills it from the shared options and the last
 * output file. Accepting it checks the output file, then stores both in memory and writes the
 * flags to disk. Cancelling changes neither.
 */
#include "autocad/reports/xlsexportoptions.h"

#include <cerrno>
#include <string>
#include <string_view>

#include "autocad/common/taggedtext.h"
#include "autocad/reports/reportexports.h"
#include "autocad/standards/standardsdocs.h"
#include "platform/cad/acedads.h"
#include "platform/ui/acui.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/templateregistry.h"
#include "platform/win/codepage.h"
#include "platform/win/filewrite.h"
#include "platform/win/pathresolve.h"
#include "qvslib/src/base/filepaths.h"

namespace {

using Dialog = CXlsExpConfDlg;

// Same order as kOptionTexts and the pointers in Flag(): moving an entry in one of them alone
// would save a flag under another's tag or show it beside another's label.
constexpr const wchar_t* kTags[XlsExportOptions::kFlagCount] = {
    L"bExportSheetHeader", L"bExportGlobSettError", L"bExportFileOverview", L"bExportModelErrors",
    L"bExportPaperErrors", L"bExportNameCnvErrors", L"bExportNormwStat",   L"bExportAcadStat",
    L"bExportFeatSummary", L"bExportCustomCommands", L"bExportAuxCommands"};
constexpr const wchar_t* kOptionTexts[XlsExportOptions::kFlagCount] = {
    L"Header information",   L"Global Settings Errors", L"File Error Overview", L"Model Space Errors",
    L"Paper Space Errors",   L"Naming Conventions",     L"Nomwright Statistics", L"Acad Statistics",
    L"Feature Summary",      L"Custom LISP Commands",   L"XVT Commands"};
constexpr const wchar_t* kComment =
    L"Warning: Some sections (such as naming conventions, etc.) may be ommited if empty even if it is selected for "
    L"export.";

constexpr nw::ui::ControlTemplate OptionControl(int index) {
  // Rows are 15 units apart: index 0 sits at y 50, index 10 at 50 + 150 = 200 and ends at 210,
  // inside the group box that ends at 220. The control ids run on in the same way, so index 10
  // gets 5285, which is kLastOption.
  return {Dialog::kFirstOption + index, L"Button", kOptionTexts[index], BS_AUTOCHECKBOX | WS_TABSTOP, 61,
          static_cast<short>(50 + 15 * index), 90, 10};
}

constexpr nw::ui::ControlTemplate kControls[] = {
    // The label as wide as its text, the edit starting after it and ending where it did.
    {-1, L"Static", L"Output File", SS_LEFT, 6, 7, 36, 8},
    {Dialog::kOutputEdit, L"Edit", L"", ES_READONLY | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 44, 4, 152, 14},
    {Dialog::kBrowseButton, L"Button", L"...", BS_PUSHBUTTON | WS_TABSTOP, 211, 4, 14, 14},
    {-1, L"Button", L"Configure Output", BS_GROUPBOX, 6, 35, 219, 185},
    OptionControl(0), OptionControl(1), OptionControl(2), OptionControl(3), OptionControl(4), OptionControl(5),
    OptionControl(6), OptionControl(7), OptionControl(8), OptionControl(9), OptionControl(10),
    {-1, L"Button", L"Comment", BS_GROUPBOX, 6, 225, 219, 50},
    {Dialog::kCommentEdit, L"Edit", L"", ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 12, 235, 207, 32},
    {IDOK, L"Button", L"&Accept", BS_DEFPUSHBUTTON | WS_TABSTOP, 61, 285, 50, 14},
    {IDCANCEL, L"Button", L"&Cancel", BS_PUSHBUTTON | WS_TABSTOP, 119, 285, 50, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{Dialog::kTemplateId, L"Export to xls ...",
                                           WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_SYSMENU, 0, 0, 234, 310,
                                           kControls};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, nw::ui::windowAsOpened<Dialog>);

constexpr const wchar_t* kDialogData = L"CXlsExpConfDlg";

}  // namespace

// The index must lie in 0 to kFlagCount - 1; it is not checked here. The reference lets callers
// both read and set the flag.
int& XlsExportOptions::Flag(int index) {
  int* flags[kFlagCount] = {&bExportSheetHeader, &bExportGlobSettError, &bExportFileOverview, &bExportModelErrors,
                            &bExportPaperErrors, &bExportNameCnvErrors, &bExportNormwStat,    &bExportAcadStat,
                            &bExportFeatSummary, &bExportCustomCommands, &bExportAuxCommands};
  return *flags[index];
}

const wchar_t* XlsExportOptions::Tag(int index) { return kTags[index]; }

CString XlsExportOptions::FilePath() { return GetClientDataFolder(L"DialogData", true) + L"/XlsConfigDlg.xml"; }

void XlsExportOptions::Load() {
  if (loaded) return;
  // Set before the read, so a failed read is not tried again and a later dialog does not overwrite
  // choices made in memory.
  loaded = true;
  CString text;
  if (!ReadTextFile(FilePath(), text)) return;
  const std::wstring content = text.GetString();
  for (int i = 0; i < kFlagCount; ++i)
    Flag(i) = CString(GetTaggedValue(content, kTags[i]).c_str()).CompareNoCase(L"TRUE") == 0 ? 1 : 0;
}

bool XlsExportOptions::Save() const {
  const CString path = FilePath();
  std::wstring flags = L"\r\n";
  // Flag() is not const because it hands out a writable reference; here it is only read through.
  auto* self = const_cast<XlsExportOptions*>(this);
  for (int i = 0; i < kFlagCount; ++i) flags += MakeTaggedValue(kTags[i], self->Flag(i) != 0 ? L"TRUE" : L"FALSE");
  const std::wstring content = MakeTaggedValue(L"Data", flags);
  // Written whole, and only when changed: a disk that cannot take it keeps the options saved before.
  const nw::ResolvedPath target = nw::resolveForCreate(std::wstring_view(path.str()));
  // A path that cannot be resolved is turned into a failed status, so it is reported by the same
  // code as a failed write.
  const nw::FileStatus status = target ? nw::writeFileIfChanged(target.path, nw::toUtf8(content))
                                       : nw::FileStatus::failure(ENOENT, nw::fromWindowsPath(path.str()), "cannot write");
  if (status) return true;
  acutPrintf(L"\n%s\n", nw::fromAnsi(status.message).c_str());
  CString message;
  message.Format(L"Can not open/create file %s !!!", path.GetString());
  MessageBoxW(adsw_acadMainWnd(), message.GetString(), L"Normwright", MB_OK);
  return false;
}

XlsExportOptions& CurrentXlsExportOptions() {
  static XlsExportOptions options;
  return options;
}

CString& LastXlsExportFile() {
  static CString path;
  return path;
}

BEGIN_MESSAGE_MAP(CXlsExpConfDlg, CDialog)
  ON_BN_CLICKED(CXlsExpConfDlg::kBrowseButton, &CXlsExpConfDlg::OnBrowseOutputFile)
  ON_MESSAGE(WM_ACAD_KEEPFOCUS, &CXlsExpConfDlg::OnKeepFocus)
END_MESSAGE_MAP()

CXlsExpConfDlg::CXlsExpConfDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

// Only the control is bound. outputFile is not exchanged with the edit, so whoever changes it must
// also call SetWindowText.
void CXlsExpConfDlg::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, kOutputEdit, outputEdit_); }

BOOL CXlsExpConfDlg::OnInitDialog() {
  SetPersistency(TRUE);
  // The base call runs the data exchange that attaches outputEdit_, so the edit can be filled only
  // after it.
  CDialog::OnInitDialog();
  outputFile = LastXlsExportFile();
  outputEdit_.SetWindowText(outputFile);
  XlsExportOptions& options = CurrentXlsExportOptions();
  options.Load();
  for (int i = 0; i < XlsExportOptions::kFlagCount; ++i)
    CheckDlgButton(kFirstOption + i, options.Flag(i) != 0 ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(kCommentEdit, kComment);
  // The XVT checks are always exported.
  CheckDlgButton(kLastOption, BST_CHECKED);
  // Hidden but still checked, the box is read back by OnOK like the others: a file holding FALSE
  // for this flag ends up with TRUE after an accepted dialog.
  if (CWnd* always = GetDlgItem(kLastOption)) always->ShowWindow(SW_HIDE);
  UpdateData(FALSE);
  return TRUE;
}

void CXlsExpConfDlg::OnBrowseOutputFile() {
  const CString path =
      ChooseExportFile(kDialogData, L"ReportViewerDlg.WorkPath", L"Export", L"xls", L"CReportViewer::OnIdRepViewerExport");
  // An empty path keeps the output file chosen before.
  if (path.IsEmpty()) return;
  outputFile = path;
  outputEdit_.SetWindowText(outputFile);
  UpdateData(FALSE);
}

void CXlsExpConfDlg::OnOK() {
  UpdateData(TRUE);
  // Returns before anything is stored and without EndDialog, so the dialog stays open for another
  // try.
  if (outputFile.IsEmpty()) {
    MessageBoxW(nullptr, L"Missing output file specification.", L"Normwright", MB_OK | MB_ICONERROR);
    return;
  }
  LastXlsExportFile() = outputFile;
  XlsExportOptions& options = CurrentXlsExportOptions();
  for (int i = 0; i < XlsExportOptions::kFlagCount; ++i)
    options.Flag(i) = IsDlgButtonChecked(kFirstOption + i) == BST_CHECKED ? 1 : 0;
  // A failed save shows its own message; the dialog still closes with IDOK and the new flags apply
  // in memory.
  options.Save();
  EndDialog(IDOK);
}

// TRUE tells AutoCAD to leave the keyboard focus with the dialog.
LRESULT CXlsExpConfDlg::OnKeepFocus(WPARAM, LPARAM) { return TRUE; }
