#include "autocad/reports/blockattsettingsdlg.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "autocad/common/acadgfxblocks.h"
#include "autocad/common/commandfailure.h"
#include "autocad/common/commands.h"
#include "autocad/reports/blockattopenreports.h"
#include "autocad/reports/blockattrun.h"
#include "autocad/reports/blockattviewer.h"
#include "autocad/reports/reportfilepicker.h"
#include "autocad/reports/reportfilesdlg.h"
#include "autocad/scan/reportspec.h"
#include "platform/cad/edinput.h"
#include "platform/ui/acui.h"
#include "platform/ui/ddx.h"
#include "platform/ui/dialogdata.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/popupmenu.h"
#include "platform/ui/templateregistry.h"
#include "platform/win/shellfolders.h"
#include "qvslib/src/base/filepaths.h"

namespace {

using Dlg = BlockAttReportSettingsDlg;

constexpr int kCreateFlags = 257;
constexpr int kOpenFlags = 264;
constexpr const wchar_t* kTitle = L"Normwright";
constexpr const wchar_t* kNewEntry = L"New...";
constexpr const wchar_t* kOpenEntry = L"Open...";
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kShown = WS_BORDER | WS_DISABLED | ES_AUTOHSCROLL;

constexpr nw::ui::ControlTemplate kControls[] = {
    {Dlg::kModeLabel, L"Static", L"", SS_CENTER, 7, 7, 204, 10},
    {Dlg::kReportCombo, L"ComboBox", L"", CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 7, 22, 150, 100},
    {Dlg::kSave, L"Button", L"5487|", kPush, 161, 21, 16, 16},
    {Dlg::kOptions, L"Button", L"Options", kPush, 180, 21, 31, 16},
    {Dlg::kRun, L"Button", L"Run", kPush, 7, 41, 204, 16},
    {Dlg::kFilesGroup, L"Button", L"Files to process", BS_GROUPBOX, 7, 61, 204, 30},
    {Dlg::kFileCount, L"Edit", L"", kShown, 13, 73, 170, 12},
    {Dlg::kFiles, L"Button", L"...", kPush, 187, 72, 18, 14},
    {Dlg::kPairList, L"SysListView32", L"", LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 7, 95, 204, 190},
    {Dlg::kSelectAll, L"Button", L"Select All", kPush, 7, 289, 60, 14},
    {Dlg::kUnselectAll, L"Button", L"Unselect All", kPush, 71, 289, 60, 14},
    {Dlg::kOutputGroup, L"Button", L"Output", BS_GROUPBOX, 7, 307, 204, 30},
    {Dlg::kOutputEdit, L"Edit", L"", kShown, 13, 319, 170, 12},
    {Dlg::kOutput, L"Button", L"...", kPush, 187, 318, 18, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{Dlg::kTemplateId, L"Settings",
                                           WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT,
                                           0, 0, 218, 344, kControls, L"MS Shell Dlg", 8};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, nw::ui::windowAsOpened<BlockAttReportSettingsDlg>);

void TellError(const CString& text) { MessageBoxW(nullptr, text.GetString(), kTitle, MB_OK | MB_ICONERROR); }

CString WithPath(const wchar_t* format, const CString& path) {
  CString text;
  text.Format(format, path.GetString());
  return text;
}

CString LoadWorkPath(const wchar_t* key) {
  std::wstring value;
  return nw::ui::LoadDialogData(Dlg::kDialogName, key, value) ? CString(value) : CString();
}

void StoreWorkPath(const wchar_t* key, const CString& chosenFile) {
  nw::ui::StoreDialogData(Dlg::kDialogName, key, FolderOfFile(chosenFile).str());
}

// The one file chosen, or an empty text when the dialog was cancelled.
CString AskOneFile(const wchar_t* title, const CString& start, const wchar_t* extension, const wchar_t* name,
                   int flags) {
  const std::vector<CString> chosen = AskReportFiles(title, start, extension, name, flags);
  return chosen.empty() ? CString() : chosen.front();
}

// ".attrpt" (any case) at the end becomes ".attout"; any other name gets ".attout" appended.
CString OutputNameFor(const CString& settingsPath) {
  const CString extension = L".attrpt";
  if (settingsPath.GetLength() >= extension.GetLength() &&
      settingsPath.Right(extension.GetLength()).CompareNoCase(extension) == 0)
    return settingsPath.Left(settingsPath.GetLength() - extension.GetLength()) + L".attout";
  return settingsPath + L".attout";
}

std::vector<std::unique_ptr<BlockAttReportSettingsDlg>>& SettingsDialogs() {
  static std::vector<std::unique_ptr<BlockAttReportSettingsDlg>> dialogs;
  return dialogs;
}

}  // namespace

BEGIN_MESSAGE_MAP(BlockAttReportSettingsDlg, CDialog)
ON_WM_SIZE()
ON_BN_CLICKED(BlockAttReportSettingsDlg::kOptions, &BlockAttReportSettingsDlg::OnOptions)
ON_CBN_SELCHANGE(BlockAttReportSettingsDlg::kReportCombo, &BlockAttReportSettingsDlg::OnReportChanged)
ON_BN_CLICKED(BlockAttReportSettingsDlg::kOutput, &BlockAttReportSettingsDlg::OnChooseOutput)
ON_BN_CLICKED(BlockAttReportSettingsDlg::kFiles, &BlockAttReportSettingsDlg::OnChooseFiles)
ON_BN_CLICKED(BlockAttReportSettingsDlg::kSave, &BlockAttReportSettingsDlg::OnSave)
ON_BN_CLICKED(BlockAttReportSettingsDlg::kSelectAll, &BlockAttReportSettingsDlg::OnSelectAll)
ON_BN_CLICKED(BlockAttReportSettingsDlg::kUnselectAll, &BlockAttReportSettingsDlg::OnUnselectAll)
ON_BN_CLICKED(BlockAttReportSettingsDlg::kRun, &BlockAttReportSettingsDlg::OnRun)
ON_COMMAND(BlockAttReportSettingsDlg::kBatchConformCommand, &BlockAttReportSettingsDlg::OnBatchConformMode)
ON_COMMAND(BlockAttReportSettingsDlg::kBatchConformMode, &BlockAttReportSettingsDlg::OnBatchConformMode)
ON_COMMAND(BlockAttReportSettingsDlg::kOpenOutputFileCommand, &BlockAttReportSettingsDlg::OnOpenOutputFile)
ON_COMMAND(BlockAttReportSettingsDlg::kOpenOutputFile, &BlockAttReportSettingsDlg::OnOpenOutputFile)
ON_COMMAND(BlockAttReportSettingsDlg::kReportMode, &BlockAttReportSettingsDlg::OnReportMode)
ON_MESSAGE(WM_ACAD_KEEPFOCUS, &BlockAttReportSettingsDlg::OnKeepFocus)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

BlockAttReportSettingsDlg::BlockAttReportSettingsDlg() : CDialog(kTemplate, nullptr) {}

HBRUSH BlockAttReportSettingsDlg::OnCtlColor(CDC* dc, CWnd* control, UINT kind) {
  const HBRUSH brush = CDialog::OnCtlColor(dc, control, kind);
  look_.Colour(dc, control, kModeLabel);
  return brush;
}

void BlockAttReportSettingsDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kReportCombo, reportCombo_);
  DDX_Control(dx, kPairList, pairList_);
}

BOOL BlockAttReportSettingsDlg::OnInitDialog() {
  SetDialogName(kDialogName);
  CDialog::OnInitDialog();
  static constexpr std::pair<int, int> kAnchors[] = {
      {kModeLabel, 7}, {kReportCombo, 7}, {kSave, 6},   {kOptions, 6},     {kRun, 7},        {kPairList, 7},
      {kFilesGroup, 7}, {kFileCount, 7},  {kFiles, 6},  {kOutputGroup, 7}, {kOutputEdit, 7}, {kOutput, 6}};
  for (const auto& [id, flags] : kAnchors) layout_.AddControl(*this, id, flags);
  reportCombo_.AddString(kNewEntry);
  reportCombo_.AddString(kOpenEntry);
  for (const BlockAttReportSetting& report : OpenBlockAttReports().reports)
    reportCombo_.InsertString(-1, report.settingsFileName);
  UpdateFileCount();
  look_.Apply(*this, kModeLabel, kRun);
  SetDlgItemText(kModeLabel, L"BLOCK ATTRIBUTE MODE");
  pairList_.SetExtendedStyle(pairList_.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES |
                             LVS_EX_GRIDLINES);
  pairList_.InsertColumn(0, L"Block Name", LVCFMT_LEFT, 200);
  pairList_.InsertColumn(1, L"Attribute Name", LVCFMT_LEFT, 200);
  return TRUE;
}

void BlockAttReportSettingsDlg::OnCancel() { DestroyWindow(); }

void BlockAttReportSettingsDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  layout_.Apply(*this, false);
}

LRESULT BlockAttReportSettingsDlg::OnKeepFocus(WPARAM, LPARAM) { return TRUE; }

void BlockAttReportSettingsDlg::LoadCurrentReport() {
  const BlockAttReportSetting* report = GetCurrentBlockAttReport();
  if (report == nullptr) return;
  shownReport_ = OpenBlockAttReports().current;
  selectedFiles_.clear();
  for (const CString& path : report->filesToProcess) selectedFiles_[path] = true;
  definitions_ = report->definitions;
  SetDlgItemText(kOutputEdit, report->outputFileName);
  FillPairList();
  UpdateFileCount();
}

void BlockAttReportSettingsDlg::StoreToCurrentReport() {
  BlockAttReportSetting* report = GetCurrentBlockAttReport();
  if (report == nullptr || shownReport_ != OpenBlockAttReports().current) return;
  ReadCheckStates();
  report->filesToProcess = SelectedFileList();
  report->definitions = definitions_;
  std::wstring output;
  GetDlgItemText(kOutputEdit, output);
  report->outputFileName = CString(output);
}

void BlockAttReportSettingsDlg::ReadCheckStates() {
  if (pairList_.GetItemCount() != static_cast<int>(definitions_.size())) return;
  for (std::size_t i = 0; i < definitions_.size(); ++i)
    definitions_[i].doProcess = pairList_.GetCheck(static_cast<int>(i)) != FALSE;
}

void BlockAttReportSettingsDlg::FillPairList() {
  pairList_.DeleteAllItems();
  for (const BlockAttDef& definition : definitions_) {
    const int row = pairList_.InsertItem(pairList_.GetItemCount(), definition.blockName);
    pairList_.SetItemText(row, 1, definition.attributeName);
    pairList_.SetCheck(row, definition.doProcess ? TRUE : FALSE);
  }
}

void BlockAttReportSettingsDlg::UpdateFileCount() {
  CString text;
  text.Format(L"%d file(s) selected", static_cast<int>(selectedFiles_.size()));
  SetDlgItemText(kFileCount, text);
}

std::vector<CString> BlockAttReportSettingsDlg::SelectedFileList() const {
  std::vector<CString> files;
  for (const auto& [path, selected] : selectedFiles_) files.push_back(path);
  return files;
}

CString BlockAttReportSettingsDlg::StartFolder() const {
  const CString stored = LoadWorkPath(kWorkPathKey);
  if (!stored.IsEmpty()) return stored;
  return FolderWithSeparator(nw::specialFolder(nw::SpecialFolder::Profile));
}

void BlockAttReportSettingsDlg::ShowCurrentReport() {
  if (GetCurrentBlockAttReport() == nullptr || shownReport_ == OpenBlockAttReports().current) return;
  SelectCurrentEntry();
  LoadCurrentReport();
}

void BlockAttReportSettingsDlg::SelectCurrentEntry() {
  if (GetCurrentBlockAttReport() != nullptr) reportCombo_.SetCurSel(OpenBlockAttReports().current + 2);
}

bool BlockAttReportSettingsDlg::RefuseOpenReportPath(const CString& path) {
  const std::vector<BlockAttReportSetting>& reports = OpenBlockAttReports().reports;
  const bool taken = std::any_of(reports.begin(), reports.end(), [&](const BlockAttReportSetting& report) {
    return report.settingsFileName.CompareNoCase(path) == 0;
  });
  if (taken)
    MessageBoxW(GetSafeHwnd(), WithPath(L"Cannot create the report file '%s' is already exists.", path).GetString(),
                kTitle, MB_OK);
  return taken;
}

void BlockAttReportSettingsDlg::OnReportChanged() {
  try {
    const int selected = reportCombo_.GetCurSel();
    if (selected < 0) return;
    std::wstring text;
    reportCombo_.GetLBText(selected, text);
    if (CString(text).CompareNoCase(kOpenEntry) == 0) {
      OpenReport(L"");
      UpdateFileCount();
    } else if (CString(text).CompareNoCase(kNewEntry) == 0) {
      NewReport();
      UpdateFileCount();
    } else {
      OpenBlockAttReports().current = selected - 2;
      LoadCurrentReport();
    }
  } catch (const std::exception&) {
    // The selection stays as the user left it.
  }
}

void BlockAttReportSettingsDlg::NewReport() {
  const CString path =
      AskOneFile(L"Create New Report File", StartFolder(), L"attrpt", L"ReportSettings::ReportCreate", kCreateFlags);
  if (path.IsEmpty() || RefuseOpenReportPath(path)) return;
  StoreWorkPath(kWorkPathKey, path);
  BlockAttReportSetting report;
  report.settingsFileName = path;
  report.outputFileName = OutputNameFor(path);
  BlockAttOpenReports& open = OpenBlockAttReports();
  open.reports.push_back(std::move(report));
  open.current = static_cast<int>(open.reports.size()) - 1;
  reportCombo_.InsertString(-1, path);
  reportCombo_.SetCurSel(reportCombo_.GetCount() - 1);
  LoadCurrentReport();
}

void BlockAttReportSettingsDlg::OpenReport(const CString& requested) {
  CString path = requested;
  if (path.IsEmpty()) {
    path = AskOneFile(L"Select Report File", StartFolder(), L"attrpt", L"ReportSettings::ReportBrowse", kOpenFlags);
    if (path.IsEmpty()) {
      SelectCurrentEntry();
      return;
    }
  }
  StoreWorkPath(kWorkPathKey, path);
  BlockAttOpenReports& open = OpenBlockAttReports();
  for (std::size_t i = 0; i < open.reports.size(); ++i) {
    if (open.reports[i].settingsFileName.CompareNoCase(path) != 0) continue;
    open.current = static_cast<int>(i);
    SelectCurrentEntry();
    LoadCurrentReport();
    return;
  }
  CString text;
  BlockAttReportSetting report;
  if (!ReadTextFile(path, text) || !report.ReadTaggedText(text.str())) {
    // No report was opened: the command fails with the box's text.
    NoteCommandRefusalInBox(nullptr, WithPath(L"Cannot read file %s.", path), MB_OK | MB_ICONERROR);
    return;
  }
  // Save writes back to the file read, never to a path named inside it.
  report.settingsFileName = path;
  open.reports.push_back(std::move(report));
  open.current = static_cast<int>(open.reports.size()) - 1;
  reportCombo_.InsertString(-1, path);
  SelectCurrentEntry();
  LoadCurrentReport();
}

void BlockAttReportSettingsDlg::OnSave() {
  try {
    const BlockAttReportSetting* report = GetCurrentBlockAttReport();
    if (report == nullptr) return;
    ShowCurrentReport();
    StoreToCurrentReport();
    CString error;
    if (!WriteBlockAttTextFile(report->settingsFileName, report->ToTaggedText(), error)) {
      TellError(WithPath(L"File %s cannot be opened for writing.", report->settingsFileName));
      nw::ed::commandProcessor().noteFailed(error.GetString());
    }
  } catch (const std::exception&) {
    // Nothing was written.
  }
}

void BlockAttReportSettingsDlg::OnRun() {
  try {
    if (GetCurrentBlockAttReport() == nullptr) {
      NoteCommandRefusalInBox(nullptr, L"Active report settings not defined.", MB_OK | MB_ICONERROR);
      return;
    }
    ShowCurrentReport();
    StoreToCurrentReport();
    const BlockAttReportSetting& report = *GetCurrentBlockAttReport();
    // The output is never written over the report's own settings (the earlier extension swap
    // left some so), a drawing it reads, nor another open report's settings.
    if (const CString refusal = OutputOverInputRefusal(report.outputFileName, {report.outputFileName},
                                                       report.settingsFileName, report.filesToProcess);
        !refusal.IsEmpty()) {
      NoteCommandRefusalInBox(GetSafeHwnd(), refusal);
      return;
    }
    if (RefuseOpenReportPath(report.outputFileName)) {
      nw::ed::commandProcessor().noteFailed(
          WithPath(L"Cannot create the report file '%s' is already exists.", report.outputFileName).GetString());
      return;
    }
    if (report.filesToProcess.empty()) {
      NoteCommandRefusalInBox(nullptr, kEmptyFileListText);
      return;
    }
    BlockAttReportRun run;
    RunBlockAttributeReport(run, report);
    CString error;
    if (!WriteBlockAttTextFile(report.outputFileName, run.data.ToTaggedText(), error)) {
      AfxMessageBox(error.GetString(), MB_OK | MB_ICONEXCLAMATION);
      nw::ed::commandProcessor().noteFailed(error.GetString());
    }
    OpenBlockAttReportViewer(run.data);
  } catch (const std::exception&) {
    // The run ended without results to show.
  }
}

void BlockAttReportSettingsDlg::OnChooseFiles() {
  try {
    if (GetCurrentBlockAttReport() == nullptr) {
      TellError(L"You have to open or create report first.");
      return;
    }
    ShowCurrentReport();
    ReportFilesPlusDlg files(nullptr);
    files.modeText = ReportFilesPlusDlg::kPlainListMode;
    files.paths = SelectedFileList();
    files.DoModal();
    UpdateDefinitionsForFiles(files.paths);
    selectedFiles_.clear();
    for (const CString& path : files.paths) selectedFiles_[path] = true;
    StoreToCurrentReport();
    FillPairList();
    UpdateFileCount();
  } catch (const std::exception&) {
    // The report keeps its drawings.
  }
}

void BlockAttReportSettingsDlg::UpdateDefinitionsForFiles(const std::vector<CString>& files) {
  const auto listed = [&](const CString& path) { return std::find(files.begin(), files.end(), path) != files.end(); };
  for (BlockAttDef& definition : definitions_)
    std::erase_if(definition.attributeFiles, [&](const CString& path) { return !listed(path); });
  for (const CString& path : files) {
    if (selectedFiles_.count(path) != 0) continue;
    for (const auto& [blockName, tag] : AcadGfxGetDrawingAttributeTags(path)) {
      bool matched = false;
      for (BlockAttDef& definition : definitions_) {
        if (definition.blockName.CompareNoCase(blockName) != 0 || definition.attributeName.CompareNoCase(tag) != 0)
          continue;
        definition.AddAttFile(path);
        matched = true;
      }
      if (matched) continue;
      BlockAttDef added;
      added.blockName = blockName;
      added.attributeName = tag;
      added.attributeFiles = {path};
      definitions_.push_back(std::move(added));
    }
  }
  std::erase_if(definitions_, [](const BlockAttDef& definition) { return definition.attributeFiles.empty(); });
}

void BlockAttReportSettingsDlg::SetAllChecks(bool on) {
  ShowCurrentReport();
  for (BlockAttDef& definition : definitions_) definition.doProcess = on;
  for (int row = 0; row < pairList_.GetItemCount(); ++row) pairList_.SetCheck(row, on ? TRUE : FALSE);
  StoreToCurrentReport();
}

void BlockAttReportSettingsDlg::OnSelectAll() { SetAllChecks(true); }
void BlockAttReportSettingsDlg::OnUnselectAll() { SetAllChecks(false); }

void BlockAttReportSettingsDlg::OnChooseOutput() {
  try {
    BlockAttReportSetting* report = GetCurrentBlockAttReport();
    if (report == nullptr) {
      TellError(L"You have to open or create report first.");
      return;
    }
    // The ticks as shown go into the report first: the reload below shows what it holds.
    ShowCurrentReport();
    StoreToCurrentReport();
    const CString path =
        AskOneFile(L"Create New Report File", StartFolder(), L"attout", L"ReportSettings::ReportCreate", kCreateFlags);
    if (path.IsEmpty() || RefuseOpenReportPath(path)) return;
    StoreWorkPath(kWorkPathKey, path);
    report->outputFileName = path;
    SelectCurrentEntry();
    LoadCurrentReport();
  } catch (const std::exception&) {
    // The output file stays as it was.
  }
}

void BlockAttReportSettingsDlg::OnOptions() {
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, kOpenOutputFile, L"Open Output File...");
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING | MF_ENABLED, kReportMode, L"Report Mode");
  menu.AppendMenu(MF_STRING | MF_ENABLED, kBatchConformMode, L"Batch Conform Mode");
  menu.AppendMenu(MF_STRING | MF_GRAYED | MF_DISABLED, kAttributeReportMode, L"Attribute Report Mode");
  RECT button{};
  if (CWnd* options = GetDlgItem(kOptions)) options->GetWindowRect(&button);
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, button.left, button.bottom + 1, this);
}

void BlockAttReportSettingsDlg::OnOpenOutputFile() {
  try {
    BlockAttReportData data;
    if (AskAndReadBlockAttOutput(kDialogName, data)) OpenBlockAttReportViewer(data);
  } catch (const std::exception&) {
    // No viewer opens.
  }
}

void BlockAttReportSettingsDlg::OnReportMode() {
  SendMessage(WM_CLOSE);
  GlobalCommands.SendCommandString(L"(command \"_qvssimplereportedit\" )\n");
}

void BlockAttReportSettingsDlg::OnBatchConformMode() {
  SendMessage(WM_CLOSE);
  GlobalCommands.SendCommandString(L"(command \"_qvsbatchconform\" \"\" )\n");
}

void CmdAttributeReport() {
  std::vector<std::unique_ptr<BlockAttReportSettingsDlg>>& dialogs = SettingsDialogs();
  std::erase_if(dialogs, [](const auto& dialog) { return dialog->GetSafeHwnd() == nullptr; });
  auto dialog = std::make_unique<BlockAttReportSettingsDlg>();
  if (!dialog->CreateModeless(nullptr)) return;
  dialog->ShowWindow(SW_SHOW);
  dialogs.push_back(std::move(dialog));
}

void ReleaseBlockAttReportSettingsDialogs() {
  for (const auto& dialog : SettingsDialogs())
    if (dialog->GetSafeHwnd() != nullptr) dialog->DestroyWindow();
  SettingsDialogs().clear();
}
