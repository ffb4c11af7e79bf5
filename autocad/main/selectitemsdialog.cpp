#include "autocad/main/selectitemsdialog.h"

#include <algorithm>
#include <memory>

#include "platform/ui/templateregistry.h"

namespace nw::plugin {

namespace {

constexpr nw::ui::ControlTemplate kControls[] = {
    {AcadSelectItemsDialog::kItems, L"ListBox", L"", LBS_MULTIPLESEL | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7, 7, 160,
     120},
    {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 60, 132, 50, 14},
    {IDCANCEL, L"Button", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, 117, 132, 50, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{AcadSelectItemsDialog::kTemplateId, L"",
                                           WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_SYSMENU, 0, 0, 174, 153, kControls};

constexpr const wchar_t* kLockedTablesTitle = L"Lock Feature Tables";

// The window as the User Manager opens it to pick the locked feature tables, before any table is
// listed, for the template gallery.
std::unique_ptr<CDialog> LockedTablesWindow() {
  auto dialog = std::make_unique<AcadSelectItemsDialog>(kLockedTablesTitle, std::vector<std::wstring>{},
                                                        std::vector<std::wstring>{});
  if (!dialog->CreateModeless()) return nullptr;
  return dialog;
}
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, LockedTablesWindow);

}  // namespace

AcadSelectItemsDialog::AcadSelectItemsDialog(std::wstring title, std::vector<std::wstring> items,
                                             std::vector<std::wstring> preselected, CWnd* parent)
    : CDialog(kTemplate, parent),
      title_(std::move(title)),
      items_(std::move(items)),
      preselected_(std::move(preselected)) {}

BOOL AcadSelectItemsDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(title_.c_str());
  auto* list = dynamic_cast<CListBox*>(GetDlgItem(kItems));
  for (const auto& item : items_) {
    const int at = list->AddString(item.c_str());
    if (std::find(preselected_.begin(), preselected_.end(), item) != preselected_.end()) list->SetSel(at, TRUE);
  }
  return TRUE;
}

void AcadSelectItemsDialog::OnOK() {
  const auto* list = dynamic_cast<CListBox*>(GetDlgItem(kItems));
  chosen_.clear();
  for (int i = 0; i < static_cast<int>(items_.size()); ++i)
    if (list->GetSel(i) > 0) chosen_.push_back(items_[static_cast<size_t>(i)]);
  CDialog::OnOK();
}

bool ChooseLockedTables(const std::vector<std::wstring>& tables, const std::vector<std::wstring>& preselected,
                        std::vector<std::wstring>& chosen, CWnd* parent) {
  AcadSelectItemsDialog dialog(kLockedTablesTitle, tables, preselected, parent);
  if (dialog.DoModal() != IDOK) return false;
  chosen = dialog.chosen();
  return true;
}

}  // namespace nw::plugin
