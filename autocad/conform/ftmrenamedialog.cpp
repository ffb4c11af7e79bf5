#include "autocad/conform/ftmrenamedialog.h"

#include <string>

#include "autocad/conform/featuretablemodify.h"
#include "qvslib/src/ftm/featuretablename.h"
#include "platform/ui/acui.h"
#include "platform/ui/templateregistry.h"

namespace nw::conform {

namespace {

constexpr int kMaxNameLength = 64;
constexpr int kMaxDescriptionLength = 255;

constexpr DWORD kField = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr nw::ui::ControlTemplate kControls[] = {
    {-1, L"Static", L"Name", SS_LEFT, 7, 9, 40, 8},
    {CAcadRenameDialog::kNameEdit, L"Edit", L"", kField, 50, 7, 129, 12},
    {-1, L"Static", L"Description", SS_LEFT, 7, 27, 40, 8},
    {CAcadRenameDialog::kDescriptionEdit, L"Edit", L"", kField, 50, 25, 129, 12},
    {IDOK, L"Button", L"Ok", BS_DEFPUSHBUTTON | WS_TABSTOP, 72, 44, 50, 14},
    {IDCANCEL, L"Button", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, 129, 44, 50, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{CAcadRenameDialog::kTemplateId, L"Modify Feature Table",
                                           WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_SYSMENU,
                                           0,
                                           0,
                                           186,
                                           65,
                                           kControls};
NW_REGISTER_DIALOG_TEMPLATE(kTemplate);

void ExchangeText(CDataExchange* dx, int id, CString& text, int maxChars) {
  std::wstring value = text.str();
  DDX_Text(dx, id, value);
  DDV_MaxChars(dx, value, maxChars);
  text = value.c_str();
}

}  // namespace

BEGIN_MESSAGE_MAP(CAcadRenameDialog, CDialog)
ON_MESSAGE(WM_ACAD_KEEPFOCUS, &CAcadRenameDialog::OnKeepFocus)
END_MESSAGE_MAP()

CAcadRenameDialog::CAcadRenameDialog(const CString& name, const CString& description, const CString& user,
                                     CWnd* parent)
    : CDialog(kTemplate, parent), oldName(name), oldDescription(description), user_(user) {}

void CAcadRenameDialog::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, kNameEdit, nameEdit_);
  DDX_Control(dx, kDescriptionEdit, descriptionEdit_);
  ExchangeText(dx, kNameEdit, newName, kMaxNameLength);
  ExchangeText(dx, kDescriptionEdit, newDescription, kMaxDescriptionLength);
}

BOOL CAcadRenameDialog::OnInitDialog() {
  SetDialogName(L"QVS:CAcadRenameDialog");
  SetPersistency(TRUE);
  newName = oldName;
  newDescription = oldDescription;
  CDialog::OnInitDialog();
  nameEdit_.SetFocus();
  nameEdit_.SetSel(0, -1);
  return FALSE;
}

void CAcadRenameDialog::RefuseName(const wchar_t* message) {
  AfxMessageBox(message);
  nameEdit_.SetFocus();
}

void CAcadRenameDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (oldName.IsEmpty() || newName.IsEmpty()) return RefuseName(L"Old and new name can not be empty!");
  if (newName.Find(L' ') > 0) return RefuseName(L"Name cannot contain blank characters!");
  newName.Remove(L' ');
  if (HoldsTableListSeparator(newName)) return RefuseName(L"Name cannot contain commas or semicolons!");
  if (HoldsIconsSectionEnd(newName)) return RefuseName(L"Name cannot contain ']'!");
  if (!ModifyFeatureTable(oldName, newName, newDescription, user_)) return;
  AfxMessageBox(L"Modifying finished.");
  EndDialog(IDOK);
}

LRESULT CAcadRenameDialog::OnKeepFocus(WPARAM, LPARAM) { return TRUE; }

}  // namespace nw::conform
