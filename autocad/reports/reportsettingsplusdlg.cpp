// ReportSettingsPlusDlg: the stand-alone report settings dialog, with its mode title, the
// scan types and file count shown as texts, its Options menu and its anchored layout.
#include <exception>

#include "autocad/common/commands.h"
#include "autocad/common/scancriteria.h"
#include "autocad/reports/reportfilesdlg.h"
#include "autocad/reports/reportscantypesdlg.h"
#include "autocad/reports/reportsettingsdlg.h"
#include "platform/ui/acui.h"
#include "platform/ui/ddx.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/popupmenu.h"
#include "platform/ui/templateregistry.h"
#include "qvslib/src/ftm/elementclass.h"

namespace {

using Plus = ReportSettingsPlusDlg;

constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kDropList = CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

// kUseBranding and kUseMappingFile share one rectangle, and kConformAutomatically lies on
// kBrandingStatus, so at most one of each pair can usefully be visible at a time.
constexpr nw::ui::ControlTemplate kControls[] = {
    {Plus::kModeTitle, L"Static", L"", SS_CENTER, 5, 5, 200, 10},
    {Plus::kReportCombo, L"ComboBox", L"", kDropList, 5, 18, 120, 100},
    {Plus::kSave, L"Button", L"5487| ", kButton, 130, 17, 18, 14},
    {Plus::kOptions, L"Button", L"Options", kButton, 150, 17, 55, 14},
    {Plus::kStandardGroup, L"Button", L"Standard", BS_GROUPBOX, 5, 36, 200, 100},
    {Plus::kUseBranding, L"Button", L"Use Drawing's Branding Mark", kCheck, 10, 46, 150, 10},
    {Plus::kUseMappingFile, L"Button", L"Use Mappings Settings File", kCheck, 10, 46, 150, 10},
    {Plus::kStandardCombo, L"ComboBox", L"", kDropList, 10, 58, 165, 100},
    {Plus::kTableList, L"ListBox", L"", LBS_SORT | LBS_EXTENDEDSEL | LBS_NOTIFY | WS_BORDER | WS_VSCROLL, 10, 74, 165,
     56},
    {Plus::kAddTables, L"Button", L"ADDFTBMP|Add Feature Table(s)", kButton, 180, 74, 20, 16},
    {Plus::kRemoveTables, L"Button", L"REMFTBMP|Remove Feature Table(s)", kButton, 180, 94, 20, 16},
    {Plus::kScanTypesGroup, L"Button", L"Scan Types", BS_GROUPBOX, 5, 140, 200, 28},
    {Plus::kScanTypesEdit, L"Edit", L"", kEdit | ES_READONLY, 10, 151, 165, 12},
    {Plus::kScanTypesButton, L"Button", L"...", kButton, 180, 151, 20, 12},
    {Plus::kSysVarGroup, L"Button", L"AutoCAD System Variables", BS_GROUPBOX, 5, 172, 200, 40},
    {Plus::kCheckSysVars, L"Button", L"Check System Variables", kCheck, 10, 182, 150, 10},
    {Plus::kSysVarFile, L"Edit", L"", kEdit, 10, 194, 165, 12},
    {Plus::kEditSysVars, L"Button", L"...", kButton, 180, 194, 20, 12},
    {Plus::kFilesGroup, L"Button", L"Files to process", BS_GROUPBOX, 5, 216, 200, 28},
    {Plus::kFileCount, L"Edit", L"", kEdit | ES_READONLY, 10, 227, 165, 12},
    {Plus::kFilesButton, L"Button", L"...", kButton, 180, 227, 20, 12},
    {Plus::kOutputGroup, L"Button", L"Output", BS_GROUPBOX, 5, 248, 200, 60},
    {Plus::kOutputEdit, L"Edit", L"", kEdit, 10, 259, 165, 12},
    {Plus::kChooseOutput, L"Button", L"...", kButton, 180, 259, 20, 12},
    {Plus::kBrandingStatus, L"Button", L"Branding and Standard Information", kCheck, 10, 274, 150, 10},
    {Plus::kConformStatistics, L"Button", L"Standard Conformance Statistics", kCheck, 10, 285, 150, 10},
    {Plus::kWatermarkStatus, L"Button", L"Watermark Status", kCheck, 10, 296, 150, 10},
    {Plus::kConformAutomatically, L"Button", L"Conform automatically", kCheck, 10, 274, 150, 10},
    {Plus::kRun, L"Button", L"Run", kButton, 5, 314, 200, 16},
};
constexpr nw::ui::DialogTemplate kTemplate{Plus::kTemplateId, L"Settings",
                                           WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 0, 0, 210, 336,
                                           kControls};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, nw::ui::windowAsOpened<Plus>);

constexpr int kStretch = 7, kMoveRight = 6, kKeepLeft = 3;

}  // namespace

// The ON_COMMAND entries receive the choices of the Options menu. AutoCAD sends WM_ACAD_KEEPFOCUS
// to ask whether a modeless dialog wants to keep the keyboard focus. Clicks without an entry, such
// as those on kSave and kRun, pass on to the map of ReportSettingsBase.
BEGIN_MESSAGE_MAP(ReportSettingsPlusDlg, ReportSettingsBase)
  ON_BN_CLICKED(ReportSettingsPlusDlg::kScanTypesButton, &ReportSettingsPlusDlg::OnChooseScanTypes)
  ON_BN_CLICKED(ReportSettingsPlusDlg::kFilesButton, &ReportSettingsPlusDlg::OnChooseFiles)
  ON_BN_CLICKED(ReportSettingsPlusDlg::kOptions, &ReportSettingsPlusDlg::OnOptionsMenu)
  ON_COMMAND(ReportSettingsPlusDlg::kMenuBatchCertify, &ReportSettingsPlusDlg::OnRunBatchCertify)
  ON_COMMAND(ReportSettingsPlusDlg::kMenuOpenOutput, &ReportSettingsPlusDlg::OnOpenOutput)
  ON_COMMAND(ReportSettingsPlusDlg::kMenuAdvanced, &ReportSettingsPlusDlg::OnAdvanced)
  ON_COMMAND(ReportSettingsPlusDlg::kMenuReportMode, &ReportSettingsPlusDlg::OnMenuReportMode)
  ON_COMMAND(ReportSettingsPlusDlg::kMenuBatchMode, &ReportSettingsPlusDlg::OnMenuBatchMode)
  ON_COMMAND(ReportSettingsPlusDlg::kMenuAttributeMode, &ReportSettingsPlusDlg::OnMenuAttributeMode)
  ON_MESSAGE(WM_ACAD_KEEPFOCUS, &ReportSettingsPlusDlg::OnKeepFocus)
  ON_WM_SIZE()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

ReportSettingsPlusDlg::ReportSettingsPlusDlg(CWnd* parent) : ReportSettingsBase(kTemplate, parent) {}

// Only the table list is bound to a member; the other controls are reached by id.
void ReportSettingsPlusDlg::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, kTableList, tableList_); }

BOOL ReportSettingsPlusDlg::OnInitDialog() {
  // The fields and frames are registered to stretch and the buttons at their right to move along,
  // so that a wider dialog does not make them overlap. A new control needs an entry in one of
  // these lists to take part in the layout.
  for (int id : {kModeTitle, kReportCombo, kRun, kStandardGroup, kStandardCombo, kTableList, kScanTypesGroup,
                 kScanTypesEdit, kSysVarGroup, kSysVarFile, kFilesGroup, kFileCount, kOutputGroup, kUseMappingFile,
                 kOutputEdit, kConformAutomatically})
    layout_.AddControl(*this, id, kStretch);
  for (int id : {kSave, kOptions, kAddTables, kRemoveTables, kScanTypesButton, kEditSysVars, kFilesButton,
                 kChooseOutput})
    layout_.AddControl(*this, id, kMoveRight);
  layout_.AddControl(*this, kUseBranding, kKeepLeft);
  ReportSettingsBase::OnInitDialog();
  look_.Apply(*this, kModeTitle, kRun);
  // The title is written once, so mode must be set before the dialog is initialised. A later
  // change of mode closes this dialog and starts a command instead.
  SetDlgItemText(kModeTitle, mode == kBatchConformModeValue ? L"BATCH CONFORM MODE" : L"REPORT MODE");
  // Called after the base set-up, so it counts the files of the report that is current by then.
  ShowFileCount();
  return TRUE;
}

// The base runs first and supplies the brush; look_ works on the device context afterwards, so the
// base cannot overwrite what it sets there.
HBRUSH ReportSettingsPlusDlg::OnCtlColor(CDC* dc, CWnd* control, UINT kind) {
  const HBRUSH brush = ReportSettingsBase::OnCtlColor(dc, control, kind);
  look_.Colour(dc, control, kModeTitle);
  return brush;
}

// scanTypes holds pairs of a code and a mark, 1 for ticked and 0 for not. Clearing it first lets
// the method run again without doubling the entries. The text field is only a display of this
// list; the choice itself is made in OnChooseScanTypes.
void ReportSettingsPlusDlg::InitScanTypes() {
  scanTypes.clear();
  Enable(kScanTypesEdit, false);
  for (int code : kScanTypeCodes)
    if (IsScanTypeEnabled(&GlobalCommands, code)) scanTypes.emplace_back(code, 1);
  SetDlgItemText(kScanTypesEdit, ScanTypesText().GetString());
}

// Each ticked name is added with a comma after it, and the last comma is trimmed: ticked types A
// and C give \"A,C,\" and then \"A,C\". With nothing ticked the text is empty.
CString ReportSettingsPlusDlg::ScanTypesText() const {
  CString text;
  for (const auto& [code, checked] : scanTypes)
    if (checked > 0) text += ElementClassName(code) + L",";
  text.TrimRight(L",");
  return text;
}

// Takes the entries whose mark is exactly 1, the value InitScanTypes and ShowScanTypes set for a
// ticked type, in the order of scanTypes.
std::vector<int> ReportSettingsPlusDlg::CheckedScanTypeCodes() const {
  std::vector<int> codes;
  for (const auto& [code, checked] : scanTypes)
    if (checked == 1) codes.push_back(code);
  return codes;
}

// Rewrites the mark of every entry, so none is left from an earlier report. A code in the spec
// that has no entry in scanTypes is passed over, not added. The text has to be set again
// afterwards, as it does not follow the list by itself.
void ReportSettingsPlusDlg::ShowScanTypes(const CReportSpec& spec) {
  for (auto& [code, checked] : scanTypes)
    checked = std::find(spec.scanTypes.begin(), spec.scanTypes.end(), code) != spec.scanTypes.end() ? 1 : 0;
  SetDlgItemText(kScanTypesEdit, ScanTypesText().GetString());
}

void ReportSettingsPlusDlg::ShowFileCount() {
  try {
    const OpenReportEntry* entry = GetOpenReportRegistry().Current();
    // No current report, or one without a spec, counts as 0 files and still gives a text, \"0
    // file(s) selected\".
    const int count = entry != nullptr && entry->spec != nullptr ? static_cast<int>(entry->spec->files.size()) : 0;
    CString text;
    text.Format(L"%d file(s) selected", count);
    SetDlgItemText(kFileCount, text.GetString());
  } catch (const std::exception&) {
    // The count stays as it was.
  }
}

void ReportSettingsPlusDlg::OnChooseScanTypes() {
  try {
    ReportScanTypesDlg chooser(this);
    // The chooser works on a copy, so leaving it by anything but OK keeps the present marks.
    chooser.scanTypes = scanTypes;
    if (chooser.DoModal() != IDOK) return;
    scanTypes = chooser.scanTypes;
    SetDlgItemText(kScanTypesEdit, ScanTypesText().GetString());
    OpenReportRegistry& registry = GetOpenReportRegistry();
    OpenReportEntry* entry = registry.Current();
    // By now the new marks and their text are in place, and they stay even when there is no report
    // to write.
    if (entry == nullptr || entry->spec == nullptr) {
      MessageBoxW(GetSafeHwnd(), L"Run failed. No report file specification is present.", L"Normwright", MB_OK);
      return;
    }
    WriteReportFile(*entry);
  } catch (const std::exception&) {
    // The dialog stays as it was.
  }
}

// The files dialog gets its link to this one before DoModal, as it runs entirely inside that call.
// How it was closed is not looked at: the count is read again from the registry either way.
void ReportSettingsPlusDlg::OnChooseFiles() {
  try {
    ReportFilesPlusDlg files(this);
    files.settings = this;
    files.DoModal();
    ShowFileCount();
  } catch (const std::exception&) {
    // The count stays as it was.
  }
}

// The menu is built anew at each click, so its greyed entry follows the current mode: in report
// mode \"Report Mode\" is grey and \"Batch Conform Mode\" can be chosen. The attribute entry is
// never grey.
void ReportSettingsPlusDlg::OnOptionsMenu() {
  try {
    CMenu menu;
    menu.CreatePopupMenu();
    const bool batchMode = mode == kBatchConformModeValue;
    menu.AppendMenu(MF_STRING, kMenuBatchCertify, L"Run Batch Ceritfy...");
    menu.AppendMenu(MF_STRING, kMenuOpenOutput, L"Open Output File...");
    menu.AppendMenu(MF_STRING, kMenuAdvanced, L"Advanced Settings...");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING | (batchMode ? 0 : MF_GRAYED), kMenuReportMode, L"Report Mode");
    menu.AppendMenu(MF_STRING | (batchMode ? MF_GRAYED : 0), kMenuBatchMode, L"Batch Conform Mode");
    menu.AppendMenu(MF_STRING, kMenuAttributeMode, L"Attribute Report Mode");
    RECT button{};
    if (CWnd* options = GetDlgItem(kOptions)) options->GetWindowRect(&button);
    // GetWindowRect and TrackPopupMenu both use screen coordinates, so nothing needs converting: a
    // button whose bottom is at 120 gets its menu at 121. The choice comes back to this window as
    // a WM_COMMAND message.
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, button.left, button.bottom + 1, this);
  } catch (const std::exception&) {
    // No menu.
  }
}

// SendMessage returns only when WM_CLOSE has been handled, so the command is queued after the
// dialog has dealt with closing. The callers pass string literals, which stay valid whatever
// happens to the dialog.
void ReportSettingsPlusDlg::CloseAndQueue(const wchar_t* lisp) {
  SendMessage(WM_CLOSE);
  QueueCommand(lisp);
}

void ReportSettingsPlusDlg::OnMenuReportMode() { CloseAndQueue(L"(command \"_qvssimplereportedit\" )\n"); }
void ReportSettingsPlusDlg::OnMenuBatchMode() { CloseAndQueue(L"(command \"_qvsbatchconform\" \"\" )\n"); }
void ReportSettingsPlusDlg::OnMenuAttributeMode() { CloseAndQueue(L"(command \"_qvsattributereport\" )\n"); }

// The new size is not passed on; layout_ gets the dialog itself and handles the controls
// registered in OnInitDialog.
void ReportSettingsPlusDlg::OnSize(UINT, int, int) { layout_.Apply(*this, false); }
