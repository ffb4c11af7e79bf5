#include "autocad/conform/conformscandialog.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "autocad/common/commands.h"
#include "autocad/common/scancriteria.h"
#include "platform/ui/acui.h"
#include "platform/ui/dialogdata.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/templateregistry.h"
#include "qvslib/src/ftm/elementclass.h"

namespace {

using Dialog = AcadConformScanDialog;

constexpr nw::ui::ControlTemplate kControls[] = {
    {4079, L"Button", L"Scan Feature Types", BS_GROUPBOX, 7, 7, 220, 110},
    {Dialog::kTypeList, L"SysListView32", L"", LVS_REPORT | WS_BORDER | WS_TABSTOP, 14, 19, 206, 92},
    {4087, L"Button", L"Feature Tables", BS_GROUPBOX, 7, 121, 220, 30},
    {Dialog::kAllowRanges, L"Button", L"Allow Ranges", BS_AUTOCHECKBOX | BS_NOTIFY | WS_TABSTOP, 14, 134, 100, 10},
    {4080, L"Static", L"Focus Item Description:", SS_LEFT, 7, 157, 120, 8},
    {Dialog::kDescription, L"Edit", L"", ES_MULTILINE | ES_READONLY | WS_BORDER | WS_VSCROLL, 7, 168, 220, 50},
};
constexpr nw::ui::DialogTemplate kTemplate{Dialog::kTemplateId, L"Dialog",
                                           WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT, 0, 0, 234, 225, kControls};
// The window over the scan types that a configuration without scan keys enables (every one),
// all checked, for the template gallery. The process's own lists are left as they were, so the
// windows drawn after it show them.
std::unique_ptr<CDialog> TypicalWindow() {
  const std::vector<int> enabled = EnabledScanTypes();
  const std::vector<int> checked = CheckedScanTypes();
  EnabledScanTypes().assign(kScanTypeCodes.begin(), kScanTypeCodes.end());
  ResetCheckedScanTypes();
  std::unique_ptr<CDialog> window = nw::ui::windowAsOpened<Dialog>();
  EnabledScanTypes() = enabled;
  CheckedScanTypes() = checked;
  return window;
}
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, TypicalWindow);

constexpr const wchar_t* kRowsDescription = L"If ON, Conform will check selected element type.";
constexpr const wchar_t* kRangesDescription =
    L"If ON, then Conform will allow features to have a range of layers, colours, weights and styles; as defined "
    L"in the Feature Tables.";

bool Holds(const std::vector<int>& codes, int code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); }

}  // namespace

BEGIN_MESSAGE_MAP(AcadConformScanDialog, CDialog)
  ON_NOTIFY(NM_CLICK, AcadConformScanDialog::kTypeList, &AcadConformScanDialog::OnListClicked)
  ON_NOTIFY(LVN_ITEMCHANGED, AcadConformScanDialog::kTypeList, &AcadConformScanDialog::OnListItemChanged)
  ON_CONTROL(BN_SETFOCUS, AcadConformScanDialog::kAllowRanges, &AcadConformScanDialog::OnAllowRangesFocus)
  ON_BN_CLICKED(AcadConformScanDialog::kAllowRanges, &AcadConformScanDialog::OnAllowRangesClicked)
  ON_WM_SHOWWINDOW()
  ON_MESSAGE(WM_ACAD_KEEPFOCUS, &AcadConformScanDialog::OnKeepFocus)
END_MESSAGE_MAP()

AcadConformScanDialog::AcadConformScanDialog(CWnd* parent) : CDialog(kTemplate, parent) {}

BOOL AcadConformScanDialog::OnInitDialog() {
  SetDialogName(kSection);
  SetPersistency(TRUE);
  CDialog::OnInitDialog();
  SetWindowText(L"Scan Criteria");
  FillScanTypeList();
  return TRUE;
}

void AcadConformScanDialog::FillScanTypeList() {
  auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(kTypeList));
  if (list == nullptr) return;
  settingChecks_ = true;
  list->DeleteAllItems();
  if (list->columnCount() == 0)
    list->InsertColumn(0, L"Feature Type", LVCFMT_LEFT, 145);
  list->SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
  const std::vector<int> checked = GetCheckedScanTypes(m_commands);
  m_rowCodes.clear();
  const auto& codes = GetElementClassCodes();
  const auto& names = GetElementClassNames();
  for (int index = 0; index < GetElementClassCount(); ++index) {
    const int code = codes[index];
    if (!IsScanTypeEnabled(m_commands, code)) continue;
    const int row = list->InsertItem(list->GetItemCount(), names[index].GetString());
    m_rowCodes.push_back(code);
    if (Holds(checked, code)) list->SetCheck(row, TRUE);
  }
  settingChecks_ = false;
}

void AcadConformScanDialog::OnListClicked(NMHDR*, LRESULT* result) {
  PostMessage(kReadRowsMessage);
  if (result != nullptr) *result = 0;
}

void AcadConformScanDialog::OnListItemChanged(NMHDR*, LRESULT* result) {
  if (!settingChecks_) PostMessage(kReadRowsMessage);
  if (result != nullptr) *result = 0;
}

void AcadConformScanDialog::ApplyCheckedRows() {
  auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(kTypeList));
  if (list == nullptr) return;
  std::vector<int> chosen;
  const int rows = std::min(list->GetItemCount(), static_cast<int>(m_rowCodes.size()));
  for (int row = 0; row < rows; ++row)
    if (list->GetCheck(row)) chosen.push_back(m_rowCodes[row]);
  SetCheckedScanTypes(m_commands, std::move(chosen));
  SetDlgItemText(kDescription, kRowsDescription);
}

BOOL AcadConformScanDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == kReadRowsMessage) {
    try {
      ApplyCheckedRows();
    } catch (const std::exception&) {
    }
    if (result != nullptr) *result = 0;
    return TRUE;
  }
  return CDialog::OnWndMsg(message, wParam, lParam, result);
}

void AcadConformScanDialog::OnAllowRangesFocus() { SetDlgItemText(kDescription, kRangesDescription); }

void AcadConformScanDialog::OnAllowRangesClicked() {
  const int allow = IsDlgButtonChecked(kAllowRanges) != 0 ? 1 : 0;
  if (m_commands != nullptr) m_commands->state.allowRanges = allow;
  nw::ui::StoreDialogNumber(kSection, L"AllowRanges", allow);
}

void AcadConformScanDialog::OnShowWindow(BOOL show, UINT) {
  if (m_commands == nullptr) return;
  try {
    RefreshChecks();
  } catch (const std::exception&) {
  }
}

void AcadConformScanDialog::RefreshChecks() {
  if (m_commands != nullptr)
    CheckDlgButton(kAllowRanges, m_commands->state.allowRanges != 0 ? BST_CHECKED : BST_UNCHECKED);
  auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(kTypeList));
  if (list == nullptr) return;
  settingChecks_ = true;
  const int rows = std::min(list->GetItemCount(), static_cast<int>(m_rowCodes.size()));
  for (int row = 0; row < rows; ++row) list->SetCheck(row, IsScanTypeChecked(m_commands, m_rowCodes[row]) ? TRUE : FALSE);
  settingChecks_ = false;
}

void AcadConformScanDialog::SetDescription(const CString& text) {
  if (!text.IsEmpty()) SetDlgItemText(kDescription, text.GetString());
}

LRESULT AcadConformScanDialog::OnKeepFocus(WPARAM, LPARAM) { return TRUE; }
