#include "platform/cad/edattributedlg.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/ui/templateregistry.h"
#include "platform/ui/winuser.h"

namespace nw::ed {
namespace {

constexpr int kPromptX = 7, kValueX = 150, kRowY = 24, kRowStep = 18;

#define NW_ATTRIBUTE_ROW(i)                                                                                          \
  {CEditAttributesDlg::kFirstPromptId + (i), L"Static", L"", SS_LEFT, kPromptX, kRowY + (i) * kRowStep + 2, 138, 10}, \
      {CEditAttributesDlg::kFirstValueId + (i), L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, kValueX,      \
       kRowY + (i) * kRowStep, 170, 13}
constexpr nw::ui::ControlTemplate kControls[] = {
    {CEditAttributesDlg::kBlockNameId, L"Static", L"Block name:", SS_LEFT, kPromptX, 7, 313, 10},
    NW_ATTRIBUTE_ROW(0), NW_ATTRIBUTE_ROW(1), NW_ATTRIBUTE_ROW(2), NW_ATTRIBUTE_ROW(3),
    NW_ATTRIBUTE_ROW(4), NW_ATTRIBUTE_ROW(5), NW_ATTRIBUTE_ROW(6), NW_ATTRIBUTE_ROW(7),
    {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 7, 172, 50, 14},
    {IDCANCEL, L"Button", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, 62, 172, 50, 14},
    {CEditAttributesDlg::kPreviousId, L"Button", L"&Previous", BS_PUSHBUTTON | WS_TABSTOP, 160, 172, 50, 14},
    {CEditAttributesDlg::kNextId, L"Button", L"&Next", BS_PUSHBUTTON | WS_TABSTOP, 215, 172, 50, 14},
};
#undef NW_ATTRIBUTE_ROW
constexpr nw::ui::DialogTemplate kTemplate{CEditAttributesDlg::kTemplateId, L"Edit Attributes",
                                           WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_SYSMENU, 0, 0, 327, 193, kControls};
// A title block's three attributes, one page, for the template gallery.
std::unique_ptr<CDialog> TypicalWindow() {
  auto dialog = std::make_unique<CEditAttributesDlg>(
      L"TITLEBLOCK", std::vector<AttributeField>{{L"Drawing title", L"Ground floor plan"},
                                                 {L"Drawing number", L"A-101"},
                                                 {L"Drawn by", L"demo"}});
  if (!dialog->CreateModeless()) return nullptr;
  return dialog;
}
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, TypicalWindow);

}  // namespace

BEGIN_MESSAGE_MAP(CEditAttributesDlg, CDialog)
  ON_BN_CLICKED(CEditAttributesDlg::kPreviousId, &CEditAttributesDlg::OnPrevious)
  ON_BN_CLICKED(CEditAttributesDlg::kNextId, &CEditAttributesDlg::OnNext)
END_MESSAGE_MAP()

CEditAttributesDlg::CEditAttributesDlg(std::wstring blockName, std::vector<AttributeField> fields, CWnd* parent)
    : CDialog(kTemplate, parent), blockName_(std::move(blockName)), fields_(std::move(fields)), edited_(fields_) {}

int CEditAttributesDlg::pageCount() const {
  return std::max(1, static_cast<int>((edited_.size() + kRowsPerPage - 1) / kRowsPerPage));
}

BOOL CEditAttributesDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(kBlockNameId, (L"Block name: " + blockName_).c_str());
  showPage();
  return TRUE;
}

void CEditAttributesDlg::showPage() {
  for (int row = 0; row < kRowsPerPage; ++row) {
    const std::size_t index = static_cast<std::size_t>(page_ * kRowsPerPage + row);
    const bool used = index < edited_.size();
    SetDlgItemText(kFirstPromptId + row, used ? edited_[index].prompt.c_str() : L"");
    SetDlgItemText(kFirstValueId + row, used ? edited_[index].value.c_str() : L"");
    GetDlgItem(kFirstPromptId + row)->ShowWindow(used ? SW_SHOW : SW_HIDE);
    GetDlgItem(kFirstValueId + row)->ShowWindow(used ? SW_SHOW : SW_HIDE);
  }
  GetDlgItem(kPreviousId)->EnableWindow(page_ > 0);
  GetDlgItem(kNextId)->EnableWindow(page_ + 1 < pageCount());
}

void CEditAttributesDlg::keepPage() {
  for (int row = 0; row < kRowsPerPage; ++row) {
    const std::size_t index = static_cast<std::size_t>(page_ * kRowsPerPage + row);
    if (index < edited_.size()) GetDlgItemText(kFirstValueId + row, edited_[index].value);
  }
}

void CEditAttributesDlg::OnPrevious() {
  if (page_ == 0) return;
  keepPage();
  --page_;
  showPage();
}

void CEditAttributesDlg::OnNext() {
  if (page_ + 1 >= pageCount()) return;
  keepPage();
  ++page_;
  showPage();
}

void CEditAttributesDlg::OnOK() {
  keepPage();
  fields_ = edited_;
  CDialog::OnOK();
}

}  // namespace nw::ed
