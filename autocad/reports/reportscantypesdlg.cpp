#include "autocad/reports/reportscantypesdlg.h"

#include <exception>
#include <memory>

#include "autocad/common/scantypes.h"
#include "autocad/scan/customcommands.h"
#include "platform/ui/commctrl.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/tabctrl.h"
#include "platform/ui/templateregistry.h"
#include "qvslib/src/ftm/elementclass.h"

namespace {

constexpr DWORD kListStyle = LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;

constexpr nw::ui::ControlTemplate kScanTypeControls[] = {
    {ReportScanTypesDlg::kList, L"SysListView32", L"", kListStyle, 7, 7, 199, 208},
    {IDOK, L"Button", L"&Ok", BS_DEFPUSHBUTTON | WS_TABSTOP, 101, 225, 50, 14},
    {IDCANCEL, L"Button", L"&Cancel", BS_PUSHBUTTON | WS_TABSTOP, 156, 225, 50, 14},
};
constexpr nw::ui::DialogTemplate kScanTypeTemplate{ReportScanTypesDlg::kTemplateId, L"Select Scan Types",
                                                   WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 0, 0, 213,
                                                   246, kScanTypeControls};
// Every scan type, each checked, as a new report's settings offer them, for the template gallery.
std::unique_ptr<CDialog> TypicalScanTypes() {
  auto dialog = std::make_unique<ReportScanTypesDlg>();
  for (int code : kScanTypeCodes) dialog->scanTypes.emplace_back(code, 1);
  if (!dialog->CreateModeless()) return nullptr;
  return dialog;
}
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kScanTypeTemplate, TypicalScanTypes);

constexpr nw::ui::ControlTemplate kAdvancedControls[] = {
    {CReportAdvancedOptDlg::kTabs, L"SysTabControl32", L"", WS_TABSTOP, 7, 7, 320, 165},
    {CReportAdvancedOptDlg::kList, L"SysListView32", L"", kListStyle, 12, 24, 310, 143},
    {IDOK, L"Button", L"&Ok", BS_DEFPUSHBUTTON | WS_TABSTOP, 222, 179, 50, 14},
    {IDCANCEL, L"Button", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, 277, 179, 50, 14},
};
constexpr nw::ui::DialogTemplate kAdvancedTemplate{CReportAdvancedOptDlg::kTemplateId, L"",
                                                   WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_SYSMENU, 0, 0, 334, 200,
                                                   kAdvancedControls, L"MS Sans Serif"};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kAdvancedTemplate, nw::ui::windowAsOpened<CReportAdvancedOptDlg>);

constexpr DWORD kCheckedRows = LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES;

}  // namespace

const wchar_t* CustomCommandTypeText(int type) {
  switch (type) {
    case 0: return L"Yes/No";
    case 1: return L"Integer";
    case 2: return L"Real";
    case 3: return L"String";
    default: return L"";
  }
}

ReportScanTypesDlg::ReportScanTypesDlg(CWnd* parent) : CDialog(kScanTypeTemplate, parent) {}

BOOL ReportScanTypesDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  try {
    auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(kList));
    if (list == nullptr) return TRUE;
    list->InsertColumn(0, L"Feature Type", LVCFMT_LEFT, 200);
    list->SetExtendedStyle(list->GetExtendedStyle() | kCheckedRows);
    for (const auto& [code, checked] : scanTypes) {
      const int row = list->InsertItem(list->GetItemCount(), ElementClassName(code).GetString());
      list->SetCheck(row, checked == 1);
    }
  } catch (const std::exception&) {
    // The dialog opens with what was listed.
  }
  return TRUE;
}

void ReportScanTypesDlg::OnOK() {
  if (auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(kList)))
    for (std::size_t i = 0; i < scanTypes.size(); ++i)
      scanTypes[i].second = list->GetCheck(static_cast<int>(i)) ? 1 : 0;
  CDialog::OnOK();
}

CReportAdvancedOptDlg::CReportAdvancedOptDlg(CWnd* parent) : CDialog(kAdvancedTemplate, parent) {}

BOOL CReportAdvancedOptDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(L"Advanced Report Options");
  if (auto* tabs = dynamic_cast<CTabCtrl*>(GetDlgItem(kTabs))) tabs->InsertItem(0, L"Custom Commands");
  auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(kList));
  if (list == nullptr) return TRUE;
  list->InsertColumn(0, L"Check", LVCFMT_LEFT, 55);
  list->InsertColumn(1, L"Name", LVCFMT_LEFT, 145);
  list->InsertColumn(2, L"Command", LVCFMT_LEFT, 145);
  list->InsertColumn(3, L"Type", LVCFMT_LEFT, 45);
  list->SetExtendedStyle(list->GetExtendedStyle() | kCheckedRows);
  std::vector<CustomCommandDefinition> definitions;
  ReadCustomCommandDefinitions(definitions, false);
  for (const CustomCommandDefinition& definition : definitions) {
    const int row = list->InsertItem(list->GetItemCount(), L"");
    list->SetItemText(row, 1, definition.name.GetString());
    list->SetItemText(row, 2, definition.command.GetString());
    list->SetItemText(row, 3, CustomCommandTypeText(definition.resultType));
    list->SetCheck(row, IsSelectedCustomCommand(definition.name));
  }
  return TRUE;
}

void CReportAdvancedOptDlg::OnOK() {
  std::vector<CString> selected;
  if (auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(kList)))
    for (int row = 0; row < list->GetItemCount(); ++row)
      if (list->GetCheck(row)) selected.emplace_back(list->GetItemText(row, 1).c_str());
  SetSelectedCustomCommands(selected);
  CDialog::OnOK();
}
