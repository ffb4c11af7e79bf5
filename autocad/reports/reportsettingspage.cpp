// ReportSettingsDlg: the "Report Details" page of the report settings palette, with its
// check-box list of scan types and its files page.
#include <algorithm>

#include "autocad/common/commands.h"
#include "autocad/common/scancriteria.h"
#include "autocad/common/scantypes.h"
#include "autocad/reports/reportfilesdlg.h"
#include "autocad/reports/reportsettingsdlg.h"
#include "platform/ui/commctrl.h"
#include "platform/ui/ddx.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/templateregistry.h"
#include "qvslib/src/ftm/elementclass.h"

namespace {

using Page = ReportSettingsDlg;

// Button styles here set a tab stop, so the keyboard reaches each button and check box in the
// order of the entries below.
constexpr DWORD kBitmapButton = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kDropList = CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr int kMinimumWidth = 200, kMinimumHeight = 300;

// The four numbers are x, y, width and height. kUseBranding and kUseMappingFile have the same
// rectangle, as have kSwitchToBatch and kSwitchToReport, so at most one of each pair can usefully
// be visible at a time.
constexpr nw::ui::ControlTemplate kControls[] = {
    {Page::kReportCombo, L"ComboBox", L"", kDropList, 5, 5, 150, 100},
    {Page::kSave, L"Button", L"SAVEBMP|Save changes", kBitmapButton, 5, 22, 18, 16},
    {Page::kRun, L"Button", L"RUNBMP|Run Report", kBitmapButton, 25, 22, 18, 16},
    {Page::kBatchCertify, L"Button", L"BATCHCERTIFYBMP|Run Batch Certify", kBitmapButton, 45, 22, 18, 16},
    {Page::kOpenOutput, L"Button", L"OPENBMP|Open output file", kBitmapButton, 65, 22, 18, 16},
    {Page::kSwitchToBatch, L"Button", L"BCONFORMBMP|Switch to Batch Conform", kBitmapButton, 85, 22, 18, 16},
    {Page::kOpenOutputHidden, L"Button", L"OPENBMP|Open output file", kBitmapButton, 105, 22, 18, 16},
    {Page::kSwitchToReport, L"Button", L"REPORTBMP|Switch to Report Mode", kBitmapButton, 85, 22, 18, 16},
    {Page::kAdvanced, L"Button", L"ADVSETTINGSBMP|Advanced Settings", kBitmapButton, 125, 22, 18, 16},
    {Page::kStandardGroup, L"Button", L"Standard", BS_GROUPBOX, 5, 42, 150, 110},
    {Page::kUseBranding, L"Button", L"Use Drawing's Branding Mark", kCheck, 10, 52, 140, 10},
    {Page::kUseMappingFile, L"Button", L"Use Mappings Settings File", kCheck, 10, 52, 140, 10},
    {Page::kStandardCombo, L"ComboBox", L"", kDropList, 10, 64, 140, 100},
    {Page::kTableList, L"ListBox", L"", LBS_SORT | LBS_EXTENDEDSEL | LBS_NOTIFY | WS_BORDER | WS_VSCROLL, 10, 80, 115,
     66},
    {Page::kAddTables, L"Button", L"ADDFTBMP|Add Feature Table(s)", kBitmapButton, 130, 80, 18, 16},
    {Page::kRemoveTables, L"Button", L"REMFTBMP|Remove Feature Table(s)", kBitmapButton, 130, 100, 18, 16},
    {Page::kScanGroup, L"Button", L"Scanning settings", BS_GROUPBOX, 5, 156, 150, 70},
    {Page::kScanList, L"SysListView32", L"", LVS_REPORT | LVS_NOCOLUMNHEADER | WS_BORDER | WS_TABSTOP, 10, 166, 140,
     55},
    {Page::kSysVarGroup, L"Button", L"AutoCAD System Variables", BS_GROUPBOX, 5, 230, 150, 40},
    {Page::kCheckSysVars, L"Button", L"Check System Variables", kCheck, 10, 240, 140, 10},
    {Page::kSysVarFile, L"Edit", L"", kEdit, 10, 252, 115, 12},
    {Page::kEditSysVars, L"Button", L"...", kBitmapButton, 130, 252, 18, 12},
    {Page::kOutputGroup, L"Button", L"Output", BS_GROUPBOX, 5, 274, 150, 70},
    {Page::kOutputEdit, L"Edit", L"", kEdit, 10, 284, 115, 12},
    {Page::kChooseOutput, L"Button", L"PICKFILEBMP|Choose Output File", kBitmapButton, 130, 284, 18, 12},
    {Page::kBrandingStatus, L"Button", L"Branding and Standard Information", kCheck, 10, 300, 140, 10},
    {Page::kConformStatistics, L"Button", L"Standard Conformance Statistics", kCheck, 10, 312, 140, 10},
    {Page::kWatermarkStatus, L"Button", L"Watermark Status", kCheck, 10, 324, 140, 10},
};
constexpr nw::ui::DialogTemplate kTemplate{Page::kTemplateId, L"", WS_CHILD, 0, 0, 160, 350, kControls};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, nw::ui::windowAsOpened<Page>);

void Shift(CWnd& dialog, int id, int dx, int dy, int dw, int dh) {
  CWnd* control = dialog.GetDlgItem(id);
  if (control == nullptr) return;
  RECT rect{};
  control->GetWindowRect(&rect);
  control->MoveWindow(rect.left + dx, rect.top + dy, rect.right - rect.left + dw, rect.bottom - rect.top + dh);
}

}  // namespace

// Clicks without an entry here, such as those on kSave and kRun, pass on to the map of
// ReportSettingsBase, named as the second argument.
BEGIN_MESSAGE_MAP(ReportSettingsDlg, ReportSettingsBase)
  ON_BN_CLICKED(ReportSettingsDlg::kBatchCertify, &ReportSettingsDlg::OnRunBatchCertify)
  ON_BN_CLICKED(ReportSettingsDlg::kOpenOutput, &ReportSettingsDlg::OnOpenOutput)
  ON_BN_CLICKED(ReportSettingsDlg::kAdvanced, &ReportSettingsDlg::OnAdvanced)
  ON_BN_CLICKED(ReportSettingsDlg::kSwitchToBatch, &ReportSettingsDlg::OnSwitchToBatch)
  ON_BN_CLICKED(ReportSettingsDlg::kSwitchToReport, &ReportSettingsDlg::OnSwitchToReport)
  ON_NOTIFY(LVN_ITEMCHANGED, ReportSettingsDlg::kScanList, &ReportSettingsDlg::OnScanTypeChanged)
  ON_WM_SIZE()
END_MESSAGE_MAP()

ReportSettingsDlg::ReportSettingsDlg(CWnd* parent) : ReportSettingsBase(kTemplate, parent) {}

void ReportSettingsDlg::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, kTableList, tableList_); }

// The client size is taken before the base set-up runs, so that OnSize has a size to measure from.
// With zeroes in lastWidth_ and lastHeight_ it would count the first resize as no change and
// merely record it.
BOOL ReportSettingsDlg::OnInitDialog() {
  RECT client{};
  GetClientRect(&client);
  lastWidth_ = client.right - client.left;
  lastHeight_ = client.bottom - client.top;
  return ReportSettingsBase::OnInitDialog();
}

// Gives each enabled scan type a ticked row, in the order of kScanTypeCodes. Rows are appended
// without clearing the list, so it must be empty at the call; a second call would list the types
// twice.
void ReportSettingsDlg::InitScanTypes() {
  auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(kScanList));
  if (list == nullptr) return;
  // SetCheck makes the list send LVN_ITEMCHANGED at once, and OnScanTypeChanged would take these
  // ticks for edits. The flag must be up before the first row and down after the last.
  showingScanTypes_ = true;
  list->InsertColumn(0, L"Feature Type", LVCFMT_LEFT, 145);
  // The check boxes must be switched on before SetCheck is called, since a tick is kept as a state
  // image that this style supplies.
  list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
  for (int code : kScanTypeCodes) {
    if (!IsScanTypeEnabled(&GlobalCommands, code)) continue;
    const int row = list->InsertItem(list->GetItemCount(), ElementClassName(code).GetString());
    // The row carries its code, so reading ticks back does not depend on the displayed name.
    list->SetItemData(row, static_cast<DWORD_PTR>(code));
    list->SetCheck(row, TRUE);
  }
  showingScanTypes_ = false;
}

// Reads the ticks from the control itself, in row order. The result is empty when nothing is
// ticked and also when the list cannot be found.
std::vector<int> ReportSettingsDlg::CheckedScanTypeCodes() const {
  std::vector<int> codes;
  if (const auto* list = dynamic_cast<const CListCtrl*>(GetDlgItem(kScanList)))
    for (int row = 0; row < list->GetItemCount(); ++row)
      if (list->GetCheck(row)) codes.push_back(static_cast<int>(list->GetItemData(row)));
  return codes;
}

// Sets each row either way, so no tick stays over from the report shown before. With rows for
// codes 1, 2 and 3 and a spec holding 2 and 5, only the row of 2 ends up ticked; 5 has no row and
// is passed over.
void ReportSettingsDlg::ShowScanTypes(const CReportSpec& spec) {
  auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(kScanList));
  if (list == nullptr) return;
  showingScanTypes_ = true;
  for (int row = 0; row < list->GetItemCount(); ++row) {
    const int code = static_cast<int>(list->GetItemData(row));
    list->SetCheck(row, std::find(spec.scanTypes.begin(), spec.scanTypes.end(), code) != spec.scanTypes.end());
  }
  showingScanTypes_ = false;
}

// filesPage is linked by OpenReportSettingsPalette before either page has a window. The registry
// must already point at the report to show, as its current entry is what the files page receives.
void ReportSettingsDlg::ShowFiles() {
  if (filesPage == nullptr) return;
  filesPage->EnableControls(true);
  filesPage->ShowReportFiles(GetOpenReportRegistry().current);
}

void ReportSettingsDlg::OnScanTypeChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  // A tick set or taken by mouse or space bar is an edit; a change of the selection is none.
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  // The tick lives in the state image bits: 0x1000 is unticked, 0x2000 ticked. Ticking a row gives
  // an exclusive or of 0x3000, which the mask lets through; selecting it changes only bits outside
  // the mask and gives 0.
  if (!showingScanTypes_ && ((change->uNewState ^ change->uOldState) & LVIS_STATEIMAGEMASK) != 0) MarkModified();
}

// The page does not change its own mode; it queues a LISP expression that starts the other
// command.
void ReportSettingsDlg::OnSwitchToBatch() { QueueCommand(L"(command \"_qvsbatchconform\" \"\" )\n"); }

void ReportSettingsDlg::OnSwitchToReport() { QueueCommand(L"(command \"_qvssimplereportedit\" )\n"); }

void ReportSettingsDlg::OnSize(UINT, int cx, int cy) {
  // A size under 200 by 300, or one that arrives before the controls exist, is dropped without
  // being recorded. The next accepted size is then measured from the last accepted one: after a
  // width of 320, a step to 180 is ignored and a step to 350 gives a dx of 30, not 170.
  if (cx < kMinimumWidth || cy < kMinimumHeight || GetDlgItem(kReportCombo) == nullptr) return;
  const int dx = lastWidth_ > 0 ? cx - lastWidth_ : 0;
  const int dy = lastHeight_ > 0 ? cy - lastHeight_ : 0;
  for (int id : {kReportCombo, kStandardCombo}) Shift(*this, id, 0, 0, dx, 0);
  for (int id : {kSave, kRun, kBatchCertify, kOpenOutput, kSwitchToBatch, kOpenOutputHidden, kSwitchToReport,
                 kAdvanced, kAddTables, kRemoveTables})
    Shift(*this, id, dx, 0, 0, 0);
  Shift(*this, kOutputEdit, 0, dy, dx, 0);
  Shift(*this, kChooseOutput, dx, dy, 0, 0);
  for (int id : {kBrandingStatus, kConformStatistics, kWatermarkStatus}) Shift(*this, id, 0, dy, 0, 0);
  for (int id : {kOutputGroup, kScanGroup, kScanList, kSysVarGroup, kCheckSysVars, kSysVarFile})
    Shift(*this, id, 0, dy, dx, 0);
  Shift(*this, kEditSysVars, dx, dy, 0, 0);
  if (mode == kBatchConformModeValue) {
    // The scan group was shifted above, so the top read here is its new one. The table list and
    // its frame are fitted to that top instead of growing by dy: with the top at 400, the list
    // ends at 380 and the frame at 390.
    RECT scanGroup{};
    if (CWnd* group = GetDlgItem(kScanGroup)) group->GetWindowRect(&scanGroup);
    for (auto [id, gap] : {std::pair{kTableList, 20}, std::pair{kStandardGroup, 10}})
      if (CWnd* control = GetDlgItem(id)) {
        RECT rect{};
        control->GetWindowRect(&rect);
        control->MoveWindow(rect.left, rect.top, rect.right - rect.left + dx, scanGroup.top - gap - rect.top);
      }
  } else {
    for (int id : {kTableList, kStandardGroup}) Shift(*this, id, 0, 0, dx, dy);
  }
  lastWidth_ = cx;
  lastHeight_ = cy;
}
