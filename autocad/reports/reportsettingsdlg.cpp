// What both report settings dialogs do: reports (new, open, switch, save), the standard and its
// feature tables, the output or mapping file, the options and the viewer of a result file.
#include "autocad/reports/reportsettingsdlg.h"

#include <algorithm>
#include <memory>

#include "autocad/branding/selectfeaturetables.h"
#include "autocad/common/commandfailure.h"
#include "autocad/common/commands.h"
#include "autocad/common/taggedtext.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/privileges.h"
#include "autocad/main/session.h"
#include "autocad/reports/reportfilepicker.h"
#include "autocad/reports/reportscantypesdlg.h"
#include "autocad/reports/reportviewer.h"
#include "autocad/reports/reportviewerframe.h"
#include "autocad/scan/sysvarcheckdialog.h"
#include "kelnorlib/qzdbwin.h"
#include "platform/cad/edinput.h"
#include "platform/ui/combobox.h"
#include "platform/ui/dialogdata.h"
#include "platform/ui/msgbox.h"
#include "platform/win/shellfolders.h"
#include "qvslib/src/base/filepaths.h"

namespace {

constexpr const wchar_t* kTitle = L"Normwright";
constexpr const wchar_t* kNewItem = L"New...";
constexpr const wchar_t* kOpenItem = L"Open...";
constexpr const wchar_t* kTablePrefix = L"Table_";

CString ConnectedDataSource() { return CString(nw::plugin::Plugin().connection.dataSourceName.c_str()); }

// The tables of the connected database with the prefix, without it.
bool ReadConnectedFeatureTables(std::vector<CString>& tables) {
  wchar_t** names = nullptr;
  int count = 0;
  if (qzDBWin_describeDatabaseW(&names, &count) != 1) return false;
  const int prefixLength = CString(kTablePrefix).GetLength();
  for (int i = 0; i < count; ++i) {
    const CString name(names[i]);
    if (name.Left(prefixLength) == kTablePrefix) tables.push_back(name.Mid(prefixLength));
  }
  qzDBWin_freeStringsArrayW(names, count);
  return true;
}

}  // namespace

bool ListDataSourceFeatureTables(const CString& dataSource, std::vector<CString>& tables) {
  tables.clear();
  const CString previous = ConnectedDataSource();
  const bool switchNeeded = dataSource.CompareNoCase(previous) != 0;
  if (switchNeeded && nw::plugin::SwitchDataSource(dataSource.GetString()) != nw::plugin::kSwitchDone) return false;
  const bool read = ReadConnectedFeatureTables(tables);
  if (switchNeeded) nw::plugin::SwitchDataSource(previous.GetString());
  return read;
}

CString NewReportOutputPath(const CString& reportPath) {
  // Only the report file's own extension is replaced (folders may hold ".rpt" in their names); a
  // report without one gets ".ccr" added, so its results never overwrite the report itself.
  CString output = reportPath;
  const int slash = std::max(output.ReverseFind(L'/'), output.ReverseFind(L'\\'));
  if (output.GetLength() - 4 > slash && output.Right(4).CompareNoCase(L".rpt") == 0) output = output.Left(output.GetLength() - 4);
  return output + L".ccr";
}

BEGIN_MESSAGE_MAP(ReportSettingsBase, CDialog)
  ON_CBN_SELCHANGE(ReportSettingsBase::kReportCombo, &ReportSettingsBase::OnReportChosen)
  ON_BN_CLICKED(ReportSettingsBase::kSave, &ReportSettingsBase::OnSave)
  ON_BN_CLICKED(ReportSettingsBase::kRun, &ReportSettingsBase::OnRun)
  ON_CBN_SELCHANGE(ReportSettingsBase::kStandardCombo, &ReportSettingsBase::OnStandardChanged)
  ON_BN_CLICKED(ReportSettingsBase::kAddTables, &ReportSettingsBase::OnAddTables)
  ON_BN_CLICKED(ReportSettingsBase::kRemoveTables, &ReportSettingsBase::OnRemoveTables)
  ON_BN_CLICKED(ReportSettingsBase::kChooseOutput, &ReportSettingsBase::OnChooseOutput)
  ON_BN_CLICKED(ReportSettingsBase::kUseMappingFile, &ReportSettingsBase::OnUseMappingFile)
  ON_BN_CLICKED(ReportSettingsBase::kBrandingStatus, &ReportSettingsBase::OnOptionChanged)
  ON_BN_CLICKED(ReportSettingsBase::kConformStatistics, &ReportSettingsBase::OnOptionChanged)
  ON_BN_CLICKED(ReportSettingsBase::kWatermarkStatus, &ReportSettingsBase::OnOptionChanged)
  ON_BN_CLICKED(ReportSettingsBase::kUseBranding, &ReportSettingsBase::OnOptionChanged)
  ON_BN_CLICKED(ReportSettingsBase::kCheckSysVars, &ReportSettingsBase::OnOptionChanged)
  ON_EN_KILLFOCUS(ReportSettingsBase::kSysVarFile, &ReportSettingsBase::OnOptionChanged)
  ON_EN_KILLFOCUS(ReportSettingsBase::kOutputEdit, &ReportSettingsBase::OnOutputEdited)
  ON_BN_CLICKED(ReportSettingsBase::kEditSysVars, &ReportSettingsBase::OnEditSysVars)
END_MESSAGE_MAP()

ReportSettingsBase::ReportSettingsBase(const nw::ui::DialogTemplate& dialogTemplate, CWnd* parent)
    : CDialog(dialogTemplate, parent) {}

void ReportSettingsBase::Enable(int id, bool enable) {
  // The stand-alone dialog's Save, Run and output buttons stay usable and answer themselves
  // when no report is current.
  if (IsPlus() && (id == kSave || id == kRun || id == kChooseOutput)) return;
  if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable ? TRUE : FALSE);
}

void ReportSettingsBase::Show(int id, bool show) {
  if (CWnd* control = GetDlgItem(id)) control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

CString ReportSettingsBase::ItemText(int id) const {
  std::wstring text;
  GetDlgItemText(id, text);
  return CString(text.c_str());
}

CString ReportSettingsBase::LoadWorkPath() const {
  std::wstring folder;
  if (nw::ui::LoadDialogData(SectionName().GetString(), WorkPathKey().GetString(), folder) && !folder.empty())
    return CString(folder.c_str());
  return FolderWithSeparator(nw::specialFolder(nw::SpecialFolder::Profile));
}

void ReportSettingsBase::StoreWorkPath(const CString& filePath) const {
  nw::ui::StoreDialogData(SectionName().GetString(), WorkPathKey().GetString(), FolderOfFile(filePath).GetString());
}

void ReportSettingsBase::QueueCommand(const wchar_t* lisp) { GlobalCommands.SendCommandString(lisp); }

BOOL ReportSettingsBase::OnInitDialog() {
  SetDialogName(SectionName().GetString());
  CDialog::OnInitDialog();
  for (int id : {kSave, kAddTables, kRemoveTables, kRun, kBatchCertify, kChooseOutput, kStandardCombo, kScanList})
    Enable(id, false);
  if (IsPlus()) {
    Enable(kFileCount, false);
    GetOpenReportRegistry().Clear();
  }
  tableList_.SetDeleteCommand(true, kRemoveTables);
  if (auto* standards = dynamic_cast<CComboBox*>(GetDlgItem(kStandardCombo)))
    for (const std::wstring& name : nw::plugin::Plugin().connection.dataSources) standards->AddString(name.c_str());
  if (auto* reports = dynamic_cast<CComboBox*>(GetDlgItem(kReportCombo))) {
    reports->AddString(kNewItem);
    reports->AddString(kOpenItem);
  }
  InitScanTypes();
  for (int id : {kBrandingStatus, kConformStatistics, kWatermarkStatus}) {
    CheckDlgButton(id, BST_CHECKED);
    Enable(id, false);
  }
  Show(kSwitchToBatch, false);
  if (mode == kBatchConformModeValue) {
    for (int id : {kBrandingStatus, kConformStatistics, kWatermarkStatus, kOutputEdit, kChooseOutput, kUseBranding,
                   kOpenOutput, kAdvanced, kOpenOutputHidden})
      Show(id, false);
    Enable(kOpenOutputHidden, false);
    Show(kSwitchToReport, true);
    Show(kUseMappingFile, true);
    Enable(kUseMappingFile, false);
    SetDlgItemText(kOutputGroup, L"Mapping Settings File");
    for (int id : {kSysVarGroup, kCheckSysVars, kSysVarFile, kEditSysVars}) {
      Show(id, true);
      Enable(id, false);
    }
    if (IsPlus()) Show(kConformAutomatically, false);
  } else {
    for (int id : {kUseMappingFile, kOpenOutputHidden, kSwitchToReport}) Show(id, false);
    Show(kSwitchToBatch, (nw::plugin::Plugin().privileges & nw::plugin::kPrivAdministrator) != 0);
    for (int id : {kSysVarGroup, kCheckSysVars, kSysVarFile, kEditSysVars}) {
      Show(id, true);
      Enable(id, true);
    }
    if (IsPlus())
      for (int id : {kConformAutomatically, kChooseOutput, kOutputEdit}) Show(id, false);
  }
  if (!startPath.IsEmpty() && OpenReport(startPath)) RunReport(false);
  return TRUE;
}

void ReportSettingsBase::MarkModified() {
  OpenReportEntry* entry = GetOpenReportRegistry().Current();
  if (entry == nullptr) return;
  entry->modified = true;
  Enable(kSave, true);
}

void ReportSettingsBase::FillTableList(const std::vector<CString>& tables) {
  tableList_.ResetContent();
  for (const CString& table : tables) tableList_.AddString(table.GetString());
}

void ReportSettingsBase::ShowCurrentReport() {
  OpenReportEntry* entry = GetOpenReportRegistry().Current();
  if (entry == nullptr || entry->spec == nullptr) return;
  CReportSpec& spec = *entry->spec;
  Enable(kSave, entry->modified);
  for (int id : {kAddTables, kRemoveTables, kRun, kBatchCertify, kChooseOutput, kStandardCombo, kUseMappingFile,
                 kScanList})
    Enable(id, true);
  if (auto* standards = dynamic_cast<CComboBox*>(GetDlgItem(kStandardCombo))) {
    const int match = standards->FindString(-1, spec.database.GetString());
    if (match >= 0) standards->SetCurSel(match);
  }
  CheckDlgButton(kWatermarkStatus, spec.watermarkStatus ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kConformStatistics, spec.conformStatistics ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kBrandingStatus, spec.brandingStatus ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kUseBranding, spec.useForStandard ? BST_CHECKED : BST_UNCHECKED);
  std::vector<CString> available;
  ListDataSourceFeatureTables(spec.database, available);
  std::vector<CString> shown;
  for (const CString& table : spec.featureTables)
    for (const CString& name : available)
      if (name == table) {
        shown.push_back(table);
        break;
      }
  FillTableList(shown);
  SetDlgItemText(kSysVarFile, spec.sysVarList.GetString());
  CheckDlgButton(kCheckSysVars, spec.checkSysVars ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(kOutputEdit, spec.summaryFile.GetString());
  ShowScanTypes(spec);
  ShowFiles();
}

void ReportSettingsBase::SelectCurrentInCombo() {
  auto* reports = dynamic_cast<CComboBox*>(GetDlgItem(kReportCombo));
  if (reports == nullptr) return;
  const CString& current = GetOpenReportRegistry().current;
  reports->SetCurSel(current.IsEmpty() ? -1 : reports->FindStringExact(-1, current.GetString()));
}

bool ReportSettingsBase::NewReport() {
  const std::vector<CString> chosen =
      AskReportFiles(L"Create New Report File", LoadWorkPath(), L"rpt", L"ReportSettings::ReportCreate", 257);
  if (chosen.empty()) return false;
  const CString path = chosen.front();
  auto spec = std::make_unique<CReportSpec>();
  spec->scanTypes = CheckedScanTypeCodes();
  spec->reportName = path;
  CReportSpec* created = spec.get();
  OpenReportRegistry& registry = GetOpenReportRegistry();
  if (!registry.Register(path, path, std::move(spec))) {
    CString message;
    message.Format(L"Cannot create the report file '%s' is already exists.", path.GetString());
    MessageBoxW(GetSafeHwnd(), message, kTitle, MB_OK);
    return false;
  }
  created->summaryFile = NewReportOutputPath(path);
  SetDlgItemText(kOutputEdit, created->summaryFile.GetString());
  StoreWorkPath(path);
  registry.current = path;
  created->database = ConnectedDataSource();
  if (auto* reports = dynamic_cast<CComboBox*>(GetDlgItem(kReportCombo))) reports->SetCurSel(reports->InsertString(0, path));
  tableList_.ResetContent();
  ListDataSourceFeatureTables(created->database, created->featureTables);
  ShowCurrentReport();
  return true;
}

bool ReportSettingsBase::OpenReport(const CString& given) {
  CString path = given;
  if (path.IsEmpty()) {
    const std::vector<CString> chosen =
        AskReportFiles(L"Select Report File", LoadWorkPath(), L"rpt", L"ReportSettings::ReportBrowse", 264);
    if (chosen.empty()) return false;
    path = chosen.front();
  }
  StoreWorkPath(path);
  auto spec = std::make_unique<CReportSpec>();
  if (!spec->LoadFromXml(path)) {
    MessageBoxW(GetSafeHwnd(), L"Invalid report file.", L"Normwright Load", MB_OK);
    // The window stays as it was, yet the report asked for, given or chosen, was not opened: a
    // script must not take that for success.
    nw::ed::commandProcessor().noteFailed((L"Invalid report file. " + path).GetString());
    return false;
  }
  spec->reportName = path;
  OpenReportRegistry& registry = GetOpenReportRegistry();
  if (!registry.Register(path, path, std::move(spec))) {
    CString message;
    message.Format(L"The report '%s' is already open.", path.GetString());
    MessageBoxW(GetSafeHwnd(), message, kTitle, MB_OK);
    return false;
  }
  registry.current = path;
  if (auto* reports = dynamic_cast<CComboBox*>(GetDlgItem(kReportCombo))) reports->SetCurSel(reports->InsertString(0, path));
  ShowCurrentReport();
  return true;
}

void ReportSettingsBase::OnReportChosen() {
  auto* reports = dynamic_cast<CComboBox*>(GetDlgItem(kReportCombo));
  if (reports == nullptr || reports->GetCurSel() < 0) return;
  std::wstring chosen;
  reports->GetLBText(reports->GetCurSel(), chosen);
  if (chosen == kNewItem || chosen == kOpenItem) {
    const bool changed = chosen == kNewItem ? NewReport() : OpenReport(CString());
    if (!changed) SelectCurrentInCombo();
    return;
  }
  OpenReportRegistry& registry = GetOpenReportRegistry();
  if (OpenReportEntry* current = registry.Current(); current != nullptr && current->modified &&
      MessageBoxW(GetSafeHwnd(), L"Do you want to save changes to the current report?", L"Save", MB_YESNO) == IDYES)
    SaveCurrentReport();
  if (registry.Find(CString(chosen.c_str())) != nullptr) registry.current = chosen.c_str();
  ShowCurrentReport();
}

bool ReportSettingsBase::SaveCurrentReport() {
  OpenReportRegistry& registry = GetOpenReportRegistry();
  OpenReportEntry* entry = registry.Current();
  if (entry == nullptr || entry->spec == nullptr) {
    MessageBoxW(GetSafeHwnd(), L"Save failed. No report specification is present.", kTitle, MB_OK);
    return false;
  }
  if (!WriteReportFile(*entry)) return false;
  Enable(kSave, false);
  return true;
}

bool ReportSettingsBase::WriteReportFile(OpenReportEntry& entry) {
  entry.spec->scanTypes = CheckedScanTypeCodes();
  const CString path = GetOpenReportRegistry().GetName(entry.path);
  if (!entry.spec->SaveToXml(path)) {
    MessageBoxW(GetSafeHwnd(), L"Failed to save report. Please make sure the file is not write protected.", kTitle,
                MB_OK);
    // The edits are not in the file: the report stays modified, so leaving it still asks.
    nw::ed::commandProcessor().noteFailed(
        (L"The report specification " + path + L" could not be written.").GetString());
    return false;
  }
  entry.modified = false;
  return true;
}

void ReportSettingsBase::OnStandardChanged() {
  OpenReportEntry* entry = GetOpenReportRegistry().Current();
  auto* standards = dynamic_cast<CComboBox*>(GetDlgItem(kStandardCombo));
  if (entry == nullptr || entry->spec == nullptr || standards == nullptr || standards->GetCurSel() < 0) return;
  std::wstring name;
  standards->GetLBText(standards->GetCurSel(), name);
  entry->spec->database = name.c_str();
  std::vector<CString> tables;
  ListDataSourceFeatureTables(entry->spec->database, tables);
  FillTableList(tables);
  entry->spec->featureTables = tables;
  MarkModified();
}

void ReportSettingsBase::OnAddTables() {
  OpenReportEntry* entry = GetOpenReportRegistry().Current();
  if (entry == nullptr || entry->spec == nullptr) return;
  std::vector<CString> tables;
  ListDataSourceFeatureTables(ItemText(kStandardCombo), tables);
  CStringList candidates(10);
  for (const CString& table : tables) {
    bool listed = false;
    for (int row = 0; row < tableList_.GetCount() && !listed; ++row) {
      std::wstring text;
      tableList_.GetText(row, text);
      listed = table.CompareNoCase(text.c_str()) == 0;
    }
    if (!listed) candidates.AddHead(table);
  }
  if (candidates.IsEmpty()) {
    MessageBoxW(GetSafeHwnd(), L"All feature tables have been added.", kTitle, MB_OK);
    return;
  }
  CSelectFeatureTables select(this);
  select.SetTables(candidates);
  if (select.DoModal() != IDOK) return;
  const CStringList& chosen = select.GetSelectedTables();
  for (POSITION at = chosen.GetHeadPosition(); at != nullptr;) {
    const CString table = chosen.GetNext(at);
    tableList_.AddString(table.GetString());
    entry->spec->featureTables.push_back(table);
    MarkModified();
  }
}

void ReportSettingsBase::OnRemoveTables() {
  OpenReportEntry* entry = GetOpenReportRegistry().Current();
  if (entry == nullptr || entry->spec == nullptr) return;
  for (int row = 0; row < tableList_.GetCount();) {
    if (tableList_.GetSel(row) > 0) {
      tableList_.DeleteString(row);
      MarkModified();
    } else {
      ++row;
    }
  }
  entry->spec->featureTables.clear();
  for (int row = 0; row < tableList_.GetCount(); ++row) {
    std::wstring text;
    tableList_.GetText(row, text);
    entry->spec->featureTables.emplace_back(text.c_str());
  }
  MarkModified();
}

void ReportSettingsBase::OnChooseOutput() {
  OpenReportEntry* entry = GetOpenReportRegistry().Current();
  if (entry == nullptr || entry->spec == nullptr) return;
  const CString shown = ItemText(kOutputEdit);
  if (mode == kBatchConformModeValue) {
    const std::vector<CString> chosen =
        AskReportFiles(L"Select Mappings File", shown, L"nwxmap", L"ReportSettings::OutputFileBrowse", 0);
    if (chosen.empty() || !ReadMappingFile(chosen.front(), *entry->spec)) return;
    SetDlgItemText(kOutputEdit, chosen.front().GetString());
    MarkModified();
    SaveCurrentReport();
    return;
  }
  const bool empty = shown.IsEmpty();
  const std::vector<CString> chosen = AskReportFiles(L"Select Output File", empty ? DocumentsFolderForPicker() : shown, L"ccr",
                                               L"ReportSettings::OutputFileBrowse", empty ? 17 : 1);
  if (chosen.empty()) return;
  SetDlgItemText(kOutputEdit, chosen.front().GetString());
  entry->spec->summaryFile = chosen.front();
  MarkModified();
}

bool ReportSettingsBase::ReadMappingFile(const CString& path, CReportSpec& spec) {
  CString text;
  const bool read = ReadTextFile(path, text);
  const std::wstring whole = text.GetString();
  const std::wstring dataSource = GetTaggedValue(whole, L"DataSource");
  // A file that does not read or names no standard would leave the report without one.
  if (!read || dataSource.empty()) {
    const CString refusal = read ? L"The mappings file " + path + L" names no standard." : L"Can not open file :" + path;
    NoteCommandRefusalInBox(GetSafeHwnd(), refusal);
    return false;
  }
  if (auto* standards = dynamic_cast<CComboBox*>(GetDlgItem(kStandardCombo))) {
    standards->ResetContent();
    standards->SetCurSel(standards->AddString(dataSource.c_str()));
  }
  spec.database = dataSource.c_str();
  tableList_.ResetContent();
  spec.featureTables.clear();
  for (const std::wstring& table : GetTaggedValues(whole, L"FeatureTable")) {
    const CString name(GetTaggedValue(table, L"FeatureTableName").c_str());
    spec.featureTables.push_back(name);
    tableList_.AddString(name.GetString());
  }
  return true;
}

void ReportSettingsBase::OnUseMappingFile() {
  const bool useFile = Checked(kUseMappingFile);
  for (int id : {kStandardCombo, kTableList, kAddTables, kRemoveTables}) Enable(id, !useFile);
  Show(kOutputEdit, useFile);
  Enable(kOutputEdit, false);
  Show(kChooseOutput, useFile);
  if (IsPlus()) Show(kConformAutomatically, useFile);
}

void ReportSettingsBase::OnOptionChanged() {
  OpenReportEntry* entry = GetOpenReportRegistry().Current();
  if (entry == nullptr || entry->spec == nullptr) return;
  CReportSpec& spec = *entry->spec;
  spec.watermarkStatus = Checked(kWatermarkStatus);
  spec.brandingStatus = Checked(kBrandingStatus);
  spec.conformStatistics = Checked(kConformStatistics);
  spec.useForStandard = Checked(kUseBranding);
  spec.checkSysVars = Checked(kCheckSysVars);
  spec.sysVarList = ItemText(kSysVarFile);
  MarkModified();
}

void ReportSettingsBase::OnOutputEdited() {
  OpenReportEntry* entry = GetOpenReportRegistry().Current();
  if (entry == nullptr || entry->spec == nullptr || mode == kBatchConformModeValue) return;
  entry->spec->summaryFile = ItemText(kOutputEdit);
  MarkModified();
}

void ReportSettingsBase::OnEditSysVars() {
  AcadSystemVariableCheckDialog editor(this);
  editor.SetPath(ItemText(kSysVarFile));
  if (editor.DoModal() != IDOK) return;
  SetDlgItemText(kSysVarFile, editor.GetPath().GetString());
  OnOptionChanged();
}

void ReportSettingsBase::OnOpenOutput() {
  const std::vector<CString> chosen =
      AskReportFiles(L"Select Report File", LoadWorkPath(), L"ccr", L"ReportSettings::ReportBrowse", 264);
  if (chosen.empty()) return;
  StoreWorkPath(chosen.front());
  auto viewer = std::make_unique<CReportViewer>(chosen.front());
  if (!AddReportViewerPage(std::move(viewer), GetPathFileName(chosen.front()))) return;
  if (CReportViewerFrame* frame = CurrentReportViewerFrame()) {
    RECT placement{};
    frame->GetWindowRect(&placement);
    if (placement.right - placement.left == 0 || placement.bottom - placement.top == 0)
      frame->MoveWindow(100, 100, 600, 300);
  }
}

void ReportSettingsBase::OnAdvanced() {
  CReportAdvancedOptDlg options(this);
  options.DoModal();
}
