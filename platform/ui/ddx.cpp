#include "platform/ui/ddx.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/listbox.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/wnd.h"
#include "platform/win/codepage.h"
#include "platform/win/numtext.h"

CWnd* CDataExchange::PrepareCtrl(int id) {
  CWnd* control = m_pDlgWnd->GetDlgItem(id);
  if (control == nullptr)
    throw std::logic_error("dialog data exchange: the dialog has no control " + std::to_string(id));
  lastControl_ = control;
  return control;
}

void CDataExchange::Fail() {
  if (lastControl_ != nullptr && lastControl_->GetSafeHwnd() != nullptr) lastControl_->SetFocus();
  throw CUserException();
}

namespace {

template <class Integer>
void exchangeInteger(CDataExchange* dx, int id, Integer& value) {
  CWnd* control = dx->PrepareEditCtrl(id);
  if (!dx->m_bSaveAndValidate) {
    control->SetWindowText(std::to_wstring(value));
    return;
  }
  std::optional<long long> parsed = nw::parseInteger(control->windowText());
  if (!parsed || *parsed < static_cast<long long>(std::numeric_limits<Integer>::min()) ||
      *parsed > static_cast<long long>(std::numeric_limits<Integer>::max())) {
    AfxMessageBox(L"Please enter an integer.", MB_ICONEXCLAMATION);
    dx->Fail();
  }
  value = static_cast<Integer>(*parsed);
}

template <class Real>
void exchangeReal(CDataExchange* dx, int id, Real& value, int digits) {
  CWnd* control = dx->PrepareEditCtrl(id);
  if (!dx->m_bSaveAndValidate) {
    control->SetWindowText(nw::formatDoubleW(static_cast<double>(value), 'g', digits));
    return;
  }
  std::optional<double> parsed = nw::parseDouble(control->windowText());
  if (!parsed) {
    AfxMessageBox(L"Please enter a number.", MB_ICONEXCLAMATION);
    dx->Fail();
  }
  value = static_cast<Real>(*parsed);
}

}  // namespace

void DDX_Text(CDataExchange* dx, int id, std::wstring& value) {
  CWnd* control = dx->PrepareEditCtrl(id);
  if (dx->m_bSaveAndValidate) control->GetWindowText(value);
  else control->SetWindowText(value);
}

void DDX_Text(CDataExchange* dx, int id, int& value) { exchangeInteger(dx, id, value); }
void DDX_Text(CDataExchange* dx, int id, UINT& value) { exchangeInteger(dx, id, value); }
void DDX_Text(CDataExchange* dx, int id, long& value) { exchangeInteger(dx, id, value); }
void DDX_Text(CDataExchange* dx, int id, double& value) { exchangeReal(dx, id, value, 15); }
void DDX_Text(CDataExchange* dx, int id, float& value) { exchangeReal(dx, id, value, 6); }

void DDX_Check(CDataExchange* dx, int id, int& value) {
  CWnd* control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) value = static_cast<int>(control->SendMessage(BM_GETCHECK));
  else control->SendMessage(BM_SETCHECK, static_cast<WPARAM>(value));
}

void DDX_Radio(CDataExchange* dx, int id, int& index) {
  CWnd* first = dx->PrepareCtrl(id);
  const std::vector<CWnd*>& siblings = dx->m_pDlgWnd->children();
  auto it = std::find(siblings.begin(), siblings.end(), first);
  if (dx->m_bSaveAndValidate) index = -1;
  int radio = 0;
  for (auto start = it; it != siblings.end(); ++it) {
    if (it != start && ((*it)->GetStyle() & WS_GROUP) != 0) break;
    auto* button = dynamic_cast<CButton*>(*it);
    if (button == nullptr || !button->isRadio()) continue;
    if (dx->m_bSaveAndValidate) {
      if (button->GetCheck() == BST_CHECKED) index = radio;
    } else {
      button->SetCheck(radio == index ? BST_CHECKED : BST_UNCHECKED);
    }
    ++radio;
  }
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
  CWnd* control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) index = static_cast<int>(control->SendMessage(CB_GETCURSEL));
  else control->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index));
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index) {
  auto* list = dynamic_cast<CListBox*>(dx->PrepareCtrl(id));
  if (list == nullptr) throw std::logic_error("DDX_LBIndex: control " + std::to_string(id) + " is not a list box");
  if (dx->m_bSaveAndValidate) index = list->GetCurSel();
  else list->SetCurSel(index);
}

void DDX_CBString(CDataExchange* dx, int id, std::wstring& value) {
  auto* combo = dynamic_cast<CComboBox*>(dx->PrepareCtrl(id));
  if (combo == nullptr) throw std::logic_error("DDX_CBString: control " + std::to_string(id) + " is not a combo box");
  if (dx->m_bSaveAndValidate) {
    combo->GetWindowText(value);
  } else if (combo->SelectString(-1, value.c_str()) == CB_ERR && combo->isEditable()) {
    combo->SetWindowText(value);
  }
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  if (control.GetSafeHwnd() != nullptr) return;
  dx->PrepareCtrl(id);
  if (!control.SubclassDlgItem(static_cast<UINT>(id), dx->m_pDlgWnd))
    throw std::logic_error("DDX_Control: control " + std::to_string(id) + " cannot be bound");
}

void DDV_MaxChars(CDataExchange* dx, const std::wstring& value, int maxChars) {
  if (!dx->m_bSaveAndValidate || static_cast<int>(value.size()) <= maxChars) return;
  AfxMessageBox(L"Enter no more than " + std::to_wstring(maxChars) + L" characters.", MB_ICONEXCLAMATION);
  dx->Fail();
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue) {
  if (!dx->m_bSaveAndValidate || (value >= minValue && value <= maxValue)) return;
  AfxMessageBox(L"Enter an integer between " + std::to_wstring(minValue) + L" and " + std::to_wstring(maxValue) + L".",
                MB_ICONEXCLAMATION);
  dx->Fail();
}

void DDV_MinMaxDouble(CDataExchange* dx, double value, double minValue, double maxValue) {
  if (!dx->m_bSaveAndValidate || (value >= minValue && value <= maxValue)) return;
  AfxMessageBox(L"Enter a number between " + nw::formatDoubleW(minValue, 'g', 15) + L" and " +
                    nw::formatDoubleW(maxValue, 'g', 15) + L".",
                MB_ICONEXCLAMATION);
  dx->Fail();
}
