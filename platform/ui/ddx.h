// Dialog data exchange: moving member values into a dialog's controls and back.
//
// Each DDX_ call moves one value: into the control when m_bSaveAndValidate is FALSE, out of it
// when TRUE. A text that does not read as the member's number type shows the class library's
// message box ("Please enter an integer." / "Please enter a number.") and fails the exchange;
// a failed exchange (Fail) focuses the control and makes UpdateData return FALSE.
// REQUIRES: the control id exists in the dialog (a missing one throws std::logic_error).
#pragma once

#include <exception>
#include <string>

#include "platform/ui/winuser.h"

class CWnd;
class CComboBox;

// Thrown by CDataExchange::Fail; UpdateData catches it.
class CUserException : public std::exception {
 public:
  const char* what() const noexcept override { return "dialog data exchange failed"; }
};

class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;

  // The control `id`, remembered as the one a failure focuses.
  CWnd* PrepareCtrl(int id);
  CWnd* PrepareEditCtrl(int id) { return PrepareCtrl(id); }
  [[noreturn]] void Fail();

 private:
  CWnd* lastControl_ = nullptr;
};

void DDX_Text(CDataExchange* dx, int id, std::wstring& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, long& value);
void DDX_Text(CDataExchange* dx, int id, double& value);
void DDX_Text(CDataExchange* dx, int id, float& value);
// Check box state: BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE.
void DDX_Check(CDataExchange* dx, int id, int& value);
// Index of the checked radio button in the group that starts at `id` (-1: none checked).
void DDX_Radio(CDataExchange* dx, int id, int& index);
// Selected index of a combo box or list box (-1: none).
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
void DDX_LBIndex(CDataExchange* dx, int id, int& index);
// Text of a combo box: on save its text; on load the first item starting with the value is
// selected (an editable combo takes the text when none does).
void DDX_CBString(CDataExchange* dx, int id, std::wstring& value);
// Binds a member control to the dialog's control `id` (on the first exchange only).
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

// Validation after DDX_Text on save: a message box and Fail when out of bounds.
void DDV_MaxChars(CDataExchange* dx, const std::wstring& value, int maxChars);
void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue);
void DDV_MinMaxDouble(CDataExchange* dx, double value, double minValue, double maxValue);
