#include "autocad/reports/customreportsettingsdlg.h"

#include <algorithm>
#include <exception>

#include "autocad/common/commandfailure.h"
#include "autocad/common/controlfont.h"
#include "autocad/reports/reportfilepicker.h"
#include "autocad/reports/reportfilesdlg.h"
#include "autocad/scan/customchecks.h"
#include "autocad/scan/customreportfiles.h"
#include "autocad/scan/reportchecksettings.h"
#include "platform/cad/acedads.h"
#include "platform/cad/edinput.h"
#include "platform/ui/ddx.h"
#include "platform/ui/dialogdata.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/popupmenu.h"
#include "platform/ui/templateregistry.h"
#include "platform/win/process.h"

namespace {

using Dlg = CCustomReportSettingsDlg;

constexpr int kOpenFlags = 264;
constexpr int kCreateFlags = 257;
constexpr int kIniFlags = 256;
constexpr const wchar_t* kSettingsWorkPath = L"CustomReportSettingsDlg.WorkPath";
constexpr const wchar_t* kResultsWorkPath = L"CustomReportResultsDlg.WorkPath";
constexpr const wchar_t* kIniWorkPath = L"CustomReport.IniFilePath";
constexpr const wchar_t* kNewReportTitle = L"New report file";
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kShown = WS_BORDER | WS_DISABLED | ES_AUTOHSCROLL;

constexpr nw::ui::ControlTemplate kControls[] = {
    {Dlg::kOptions, L"Button", L"Options", kPush, 7, 7, 50, 14},
    {Dlg::kTitle, L"Static", L"", SS_CENTER, 62, 5, 249, 18},
    {5737, L"Button", L"Files to process", BS_GROUPBOX, 7, 28, 304, 32},
    {Dlg::kFileCount, L"Edit", L"", kShown, 13, 41, 270, 12},
    {Dlg::kFiles, L"Button", L"...", kPush, 287, 40, 18, 14},
    {5740, L"Button", L"Check Definitions File", BS_GROUPBOX, 7, 64, 304, 58},
    {Dlg::kCheckFile, L"Edit", L"", kShown, 13, 77, 270, 12},
    {Dlg::kChooseCheckFile, L"Button", L"...", kPush, 287, 76, 18, 14},
    {Dlg::kCheckCount, L"Static", L"", SS_LEFT, 13, 95, 180, 8},
    {Dlg::kOpenInEditor, L"Static", L"Open in editor", SS_RIGHT | SS_NOTIFY, 200, 95, 105, 8},
    {Dlg::kRun, L"Button", L"Run", BS_DEFPUSHBUTTON | WS_TABSTOP, 131, 165, 56, 16},
};
constexpr nw::ui::DialogTemplate kTemplate{Dlg::kTemplateId, L"Custom Report Settings",
                                           WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT, 0, 0, 318, 190,
                                           kControls, L"MS Shell Dlg", 8};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, nw::ui::windowAsOpened<Dlg>);

void Tell(const wchar_t* text) { MessageBoxW(adsw_acadMainWnd(), text, L"Normwright", MB_OK | MB_ICONERROR); }
void TellInvalidChecks() {
  MessageBoxW(nullptr, L"Invalid file. No checks definition.", L"Custom report", MB_OK | MB_ICONERROR);
}

// The text of a settings or results file chosen to open; one that cannot be read is named in a
// box and fails the command.
bool ReadChosenFile(const CString& path, std::wstring& text) {
  CString error;
  if (ReadCustomReportFile(path, text, &error)) return true;
  CString said;
  said.Format(L"Cannot read file %s.", path.GetString());
  Tell(said.GetString());
  nw::ed::commandProcessor().noteFailed(error.GetString());
  return false;
}

// The check definitions a file yields; none when it cannot be read.
CustomReportResults LoadChecks(const CString& path) {
  CustomReportResults loaded;
  LoadCustomCheckDefinitions(path, loaded);
  return loaded;
}

CString AskOneFile(const wchar_t* title, const CString& start, const wchar_t* extension, const wchar_t* name,
                   int flags) {
  const std::vector<CString> chosen = AskReportFiles(title, start, extension, name, flags);
  return chosen.empty() ? CString() : chosen.front();
}

CString ClientSamples(const wchar_t* subFolder) {
  return GetReportCheckSettings().clientFolder + L"/Samples/" + subFolder;
}

}  // namespace

BEGIN_MESSAGE_MAP(CCustomReportSettingsDlg, CDialog)
ON_BN_CLICKED(CCustomReportSettingsDlg::kFiles, &CCustomReportSettingsDlg::OnChooseFiles)
ON_BN_CLICKED(CCustomReportSettingsDlg::kChooseCheckFile, &CCustomReportSettingsDlg::OnChooseCheckFile)
ON_BN_CLICKED(CCustomReportSettingsDlg::kRun, &CCustomReportSettingsDlg::OnRun)
ON_BN_CLICKED(CCustomReportSettingsDlg::kOptions, &CCustomReportSettingsDlg::OnOptions)
ON_COMMAND(CCustomReportSettingsDlg::kNew, &CCustomReportSettingsDlg::OnNew)
ON_COMMAND(CCustomReportSettingsDlg::kOpen, &CCustomReportSettingsDlg::OnOpenSettings)
ON_COMMAND(CCustomReportSettingsDlg::kSave, &CCustomReportSettingsDlg::OnSave)
ON_COMMAND(CCustomReportSettingsDlg::kSaveAs, &CCustomReportSettingsDlg::OnSaveAs)
ON_COMMAND(CCustomReportSettingsDlg::kOpenResults, &CCustomReportSettingsDlg::OnOpenResults)
ON_MESSAGE(kLinkClickedMessage, &CCustomReportSettingsDlg::OnLinkClicked)
END_MESSAGE_MAP()

CCustomReportSettingsDlg::CCustomReportSettingsDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

void CCustomReportSettingsDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kOpenInEditor, link_);
}

BOOL CCustomReportSettingsDlg::OnInitDialog() {
  SetDialogName(kDialogName);
  CDialog::OnInitDialog();
  // The report title is bold, in a font kept while the plug-in is loaded.
  static CFont titleFont;
  if (CWnd* title = GetDlgItem(kTitle)) SetBoldFont(*title, titleFont);
  link_.SetNotifyParent(true);
  ShowFileCount();
  UpdateReportTitle();
  return TRUE;
}

std::wstring CCustomReportSettingsDlg::BuildSettingsText() const {
  return BuildCustomReportSettingsText(drawings, checkDefinitionPath);
}

void CCustomReportSettingsDlg::ApplySettingsText(const std::wstring& text) {
  ReadCustomReportSettingsText(text, drawings, checkDefinitionPath);
  ShowFileCount();
  SetDlgItemText(kCheckFile, checkDefinitionPath);
  const CustomReportResults loaded = LoadChecks(checkDefinitionPath);
  ShowCheckCount(CountCheckDefinitions(loaded.checks));
  if (loaded.checks.empty()) TellInvalidChecks();
}

void CCustomReportSettingsDlg::UpdateReportTitle() {
  const int cut = std::max(settingsPath.ReverseFind(L'/'), settingsPath.ReverseFind(L'\\'));
  SetDlgItemText(kTitle, settingsPath.IsEmpty()
                             ? CString(kNewReportTitle)
                             : L"Current Report : " + settingsPath.Mid(cut + 1) + L"\r\nin " +
                                   (cut < 0 ? CString() : settingsPath.Left(cut)));
}

void CCustomReportSettingsDlg::ShowFileCount() {
  CString text;
  text.Format(L"%d file(s) selected.", static_cast<int>(drawings.size()));
  SetDlgItemText(kFileCount, text);
}

void CCustomReportSettingsDlg::ShowCheckCount(int count) {
  CString text;
  text.Format(L"%d check definitions in ini file", count);
  SetDlgItemText(kCheckCount, text);
}

CString CCustomReportSettingsDlg::WorkFolder(const wchar_t* key, const wchar_t* defaultSubFolder) {
  std::wstring stored;
  if (nw::ui::LoadDialogData(kDialogName, key, stored) && !stored.empty()) return CString(stored);
  return ClientSamples(defaultSubFolder);
}

bool CCustomReportSettingsDlg::CheckComplete() const {
  // A refusal fails the command: nothing was run or saved.
  const wchar_t* missing = drawings.empty()                  ? L"You must select dwg files."
                           : checkDefinitionPath.IsEmpty() ? L"You must select check definition file."
                                                             : nullptr;
  if (missing != nullptr) NoteCommandRefusalInBox(adsw_acadMainWnd(), missing, MB_OK | MB_ICONERROR);
  return missing == nullptr;
}

bool CCustomReportSettingsDlg::WriteSettings(const CString& path) {
  CString error;
  if (WriteCustomReportFile(path, BuildSettingsText(), error)) return true;
  AfxMessageBox(error.GetString(), MB_OK | MB_ICONEXCLAMATION);
  Tell(L"Cannot save file.");
  nw::ed::commandProcessor().noteFailed(error.GetString());
  return false;
}

bool CCustomReportSettingsDlg::SavedSettingsHoldEdits() const {
  std::wstring text;
  if (!ReadCustomReportFile(settingsPath, text)) return false;
  std::vector<CString> savedDrawings;
  CString savedCheckDefinitionPath;
  ReadCustomReportSettingsText(text, savedDrawings, savedCheckDefinitionPath);
  return savedDrawings == drawings && savedCheckDefinitionPath == checkDefinitionPath;
}

void CCustomReportSettingsDlg::OnOptions() {
  std::wstring title;
  GetDlgItemText(kTitle, title);
  CMenu menu;
  menu.CreatePopupMenu();
  const bool fresh = settingsPath.IsEmpty() && drawings.empty() && CString(title).CompareNoCase(kNewReportTitle) == 0;
  menu.AppendMenu(MF_STRING | (fresh ? MF_GRAYED : MF_ENABLED), kNew, L"New Custom Report Settings");
  menu.AppendMenu(MF_STRING, kOpen, L"Open Custom Report Settings File");
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, kSave, L"Save ...");
  menu.AppendMenu(MF_STRING, kSaveAs, L"Save As ...");
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, kOpenResults, L"Open Existing Report Results");
  RECT button{};
  if (CWnd* options = GetDlgItem(kOptions)) options->GetWindowRect(&button);
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, button.left, button.bottom + 1, this);
}

void CCustomReportSettingsDlg::OnNew() {
  drawings.clear();
  checkDefinitionPath.Empty();
  settingsPath.Empty();
  ShowFileCount();
  SetDlgItemText(kCheckFile, L"");
  SetDlgItemText(kCheckCount, L"");
  UpdateReportTitle();
}

void CCustomReportSettingsDlg::OnOpenSettings() {
  try {
    const CString path = AskOneFile(L"Open Custom Report Settings", WorkFolder(kSettingsWorkPath, L""), L"crs",
                                    L"CustomReportSettings::ReportBrowse", kOpenFlags);
    std::wstring text;
    if (path.IsEmpty() || !ReadChosenFile(path, text)) return;
    ApplySettingsText(text);
    settingsPath = path;
    UpdateReportTitle();
  } catch (const std::exception&) {
    // The settings stay as they were.
  }
}

void CCustomReportSettingsDlg::OnSave() {
  try {
    if (!CheckComplete()) return;
    if (settingsPath.IsEmpty()) {
      OnSaveAs();
      return;
    }
    if (WriteSettings(settingsPath)) UpdateReportTitle();
  } catch (const std::exception&) {
    // Nothing was saved.
  }
}

void CCustomReportSettingsDlg::OnSaveAs() {
  try {
    if (!CheckComplete()) return;
    const CString start = WorkFolder(kSettingsWorkPath, L"");
    const CString path = AskOneFile(L"Save Custom Report Settings", start, L"crs",
                                    L"CustomReportSettings::ReportCreate", kCreateFlags);
    if (path.IsEmpty()) return;
    nw::ui::StoreDialogData(kDialogName, kSettingsWorkPath, start.str());
    if (!WriteSettings(path)) return;
    settingsPath = path;
    UpdateReportTitle();
  } catch (const std::exception&) {
    // Nothing was saved.
  }
}

void CCustomReportSettingsDlg::OnOpenResults() {
  try {
    const CString path = AskOneFile(L"Open Custom Report Results", WorkFolder(kResultsWorkPath, L""), L"crr",
                                    L"CustomReportResults::ReportBrowse", kOpenFlags);
    std::wstring text;
    if (path.IsEmpty() || !ReadChosenFile(path, text)) return;
    resultsText = CString(text);
    EndDialog(IDOK);
  } catch (const std::exception&) {
    // The dialog stays open.
  }
}

void CCustomReportSettingsDlg::OnChooseFiles() {
  try {
    ReportFilesPlusDlg files(this);
    files.modeText = ReportFilesPlusDlg::kPlainListMode;
    files.paths = drawings;
    if (ReportFilesPlusDlg::LastPlainListFolder().IsEmpty()) {
      ReportFilesPlusDlg::LastPlainListFolder() = ClientSamples(L"batchcheckerdemo/");
      files.presetFolder = ReportFilesPlusDlg::LastPlainListFolder();
    }
    files.DoModal();
    drawings = files.paths;
    ShowFileCount();
  } catch (const std::exception&) {
    // The drawings stay as they were.
  }
}

void CCustomReportSettingsDlg::OnChooseCheckFile() {
  try {
    const CString path = AskOneFile(L"Select Check Definition File", WorkFolder(kIniWorkPath, L"custommodules/"),
                                    L"ini", L"CustomReportSettings::IniFile", kIniFlags);
    if (path.IsEmpty()) return;
    const CustomReportResults loaded = LoadChecks(path);
    if (loaded.checks.empty()) {
      TellInvalidChecks();
      return;
    }
    nw::ui::StoreDialogData(kDialogName, kIniWorkPath, FolderOfFile(path).str());
    checkDefinitionPath = path;
    SetDlgItemText(kCheckFile, path);
    ShowCheckCount(CountCheckDefinitions(loaded.checks));
  } catch (const std::exception&) {
    // The check-definition file stays as it was.
  }
}

void CCustomReportSettingsDlg::OnRun() {
  try {
    if (settingsPath.IsEmpty()) {
      Tell(L"You must save report settings file before you run check.");
      OnSaveAs();
    }
    if (settingsPath.IsEmpty() || !CheckComplete()) return;
    // The results name the settings file, so the run takes what that file holds: edits made
    // since it was saved are saved first, or nothing runs.
    if (!SavedSettingsHoldEdits()) {
      CString question;
      question.Format(L"The report settings have changed since they were saved.\n\nSave them to %s and run check?",
                      settingsPath.GetString());
      if (MessageBoxW(adsw_acadMainWnd(), question, L"Normwright", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
      if (!WriteSettings(settingsPath)) return;
    }
    EndDialog(IDOK);
  } catch (const std::exception&) {
    // The dialog stays open.
  }
}

LRESULT CCustomReportSettingsDlg::OnLinkClicked(WPARAM id, LPARAM) {
  if (id != static_cast<WPARAM>(kOpenInEditor)) return 0;
  std::wstring path;
  GetDlgItemText(kCheckFile, path);
  // The path may come from a settings file: only a check-definition file is handed to the shell,
  // never a program it might start.
  const CString text(path);
  if (text.GetLength() > 4 && text.Right(4).CompareNoCase(L".ini") == 0)
    ShellExecuteW(nullptr, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return 0;
}
