/*
 * Edits a check list in a dialog whose list control is the only working copy of the checks.
 * OnInitDialog and OnBrowse reset the controls and load the file into rows, and selecting a row
 * copies it into the edit group through the item-changed notification. Add and Edit turn edit mode
 * on; Confirm validates the boxes and writes them to the selected row, while Discard drops the
 * placeholder row, and both go back to browsing. Save then collects the rows, writes them to the
 * chosen file and closes the dialog.
 */
#include "autocad/scan/sysvarcheckdialog.h"

#include "autocad/common/commandfailure.h"
#include "autocad/scan/sysvarchecklist.h"
#include "platform/ui/combobox.h"
#include "platform/ui/commctrl.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/templateregistry.h"
#include "platform/win/pathresolve.h"

namespace {

using Dialog = AcadSystemVariableCheckDialog;

constexpr DWORD kFrame = WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_SYSMENU;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// There is no CBS_SORT here: the entries must stay in the order they are added, because OnConfirm
// uses the selected index as an index into kTypes, kOperations and kImportances.
constexpr DWORD kDropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;

// The list is as wide as its five 100-pixel columns and a vertical scroll bar, so that a long
// list shows every column.
constexpr nw::ui::ControlTemplate kControls[] = {
    {-1, L"Static", L"&XML File", SS_LEFT, 7, 9, 40, 8},
    {Dialog::kPathEdit, L"Edit", L"", kEdit | ES_READONLY, 50, 7, 250, 12},
    {Dialog::kBrowseButton, L"Button", L"&Browse", kButton, 305, 6, 50, 14},
    {5386, L"Static", L"Variables &List", SS_LEFT, 7, 26, 80, 8},
    {Dialog::kList, L"SysListView32", L"", LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 7, 36, 348, 110},
    {Dialog::kAddButton, L"Button", L"&Add", kButton, 7, 150, 50, 14},
    {Dialog::kEditButton, L"Button", L"&Edit", kButton, 61, 150, 50, 14},
    {Dialog::kDeleteButton, L"Button", L"&Delete", kButton, 115, 150, 50, 14},
    {5388, L"Button", L"Edit Variable", BS_GROUPBOX, 7, 168, 348, 62},
    {5390, L"Static", L"Name", SS_LEFT, 14, 180, 60, 8},
    {Dialog::kNameEdit, L"Edit", L"", kEdit, 14, 190, 80, 12},
    {Dialog::kTypeList, L"ComboBox", L"", kDropList, 98, 190, 50, 60},
    {Dialog::kOperationList, L"ComboBox", L"", kDropList, 152, 190, 40, 60},
    {Dialog::kValueEdit, L"Edit", L"", kEdit, 196, 190, 90, 12},
    {Dialog::kImportanceList, L"ComboBox", L"", kDropList, 290, 190, 58, 60},
    {Dialog::kConfirmButton, L"Button", L"Con&firm", kButton, 244, 210, 50, 14},
    {Dialog::kDiscardButton, L"Button", L"Disca&rd", kButton, 298, 210, 50, 14},
    {IDOK, L"Button", L"Save", BS_DEFPUSHBUTTON | WS_TABSTOP, 251, 236, 50, 14},
    {IDCANCEL, L"Button", L"&Cancel", kButton, 305, 236, 50, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{Dialog::kTemplateId, L"System Variable Check", kFrame, 0, 0, 362, 257,
                                           kControls};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, nw::ui::windowAsOpened<Dialog>);

constexpr const wchar_t* kFilter = L"System Variable Check File (*.xml)|*.xml|All Files (*.*)|*.*||";
// The name of a row that Add made and Confirm has not filled yet. Discard finds such rows by this
// text, so OnConfirm refuses it as a variable name.
constexpr const wchar_t* kNewRow = L"[NEW]";
// Entry 0 of this and the next two arrays is blank and means nothing is chosen; OnConfirm refuses
// it. The other texts are what the rows show and, for type and operation, what goes to the file
// before encoding.
constexpr const wchar_t* kTypes[] = {L"", L"INT", L"REAL", L"STRING"};
constexpr const wchar_t* kOperations[] = {L"", L"<", L">", L"=", L"<=", L">="};
constexpr const wchar_t* kImportances[] = {L"", L"Low", L"Medium", L"High"};
// The values are the column positions in the list, so their order must match the headings in
// OnInitDialog. kName has to stay 0, since InsertItem sets the text of the first column.
enum Column { kName, kType, kOperation, kValue, kImportance, kColumnCount };

// "1" Low, "2" Medium, "3" High; any other number gives no importance.
CString ImportanceName(const CString& number) {
  // Compares text, not numbers: "2" gives "Medium", while "0" and "02" both give an empty cell.
  for (int i = 1; i <= 3; ++i)
    if (number == CString(std::to_wstring(i))) return kImportances[i];
  return CString();
}

// The reverse of ImportanceName for saving: "High" gives "3", and a blank or unknown name gives
// "0". A row loaded with the number 7 therefore shows a blank cell and is saved as "0".
CString ImportanceNumber(const CString& name) {
  for (int i = 1; i <= 3; ++i)
    if (name == kImportances[i]) return CString(std::to_wstring(i));
  return L"0";
}

}  // namespace

// Save has no entry here: its button carries IDOK, which CDialog routes to OnOK, and the override
// of OnOK runs OnSave instead of closing the dialog.
BEGIN_MESSAGE_MAP(AcadSystemVariableCheckDialog, CDialog)
  ON_BN_CLICKED(AcadSystemVariableCheckDialog::kBrowseButton, &AcadSystemVariableCheckDialog::OnBrowse)
  ON_BN_CLICKED(AcadSystemVariableCheckDialog::kAddButton, &AcadSystemVariableCheckDialog::OnAdd)
  ON_BN_CLICKED(AcadSystemVariableCheckDialog::kEditButton, &AcadSystemVariableCheckDialog::OnEdit)
  ON_BN_CLICKED(AcadSystemVariableCheckDialog::kDeleteButton, &AcadSystemVariableCheckDialog::OnDelete)
  ON_BN_CLICKED(AcadSystemVariableCheckDialog::kConfirmButton, &AcadSystemVariableCheckDialog::OnConfirm)
  ON_BN_CLICKED(AcadSystemVariableCheckDialog::kDiscardButton, &AcadSystemVariableCheckDialog::OnDiscard)
  ON_NOTIFY(LVN_ITEMCHANGED, AcadSystemVariableCheckDialog::kList, &AcadSystemVariableCheckDialog::OnListItemChanged)
  ON_NOTIFY(NM_DBLCLK, AcadSystemVariableCheckDialog::kList, &AcadSystemVariableCheckDialog::OnListDoubleClick)
END_MESSAGE_MAP()

AcadSystemVariableCheckDialog::AcadSystemVariableCheckDialog(CWnd* parent) : CDialog(kTemplate, parent) {}

// Callers use the pointer unchecked, so the methods that reach the list or the drop-down lists may
// run only while the dialog window exists.
CListCtrl* AcadSystemVariableCheckDialog::List() const { return dynamic_cast<CListCtrl*>(GetDlgItem(kList)); }
CComboBox* AcadSystemVariableCheckDialog::Combo(int id) const { return dynamic_cast<CComboBox*>(GetDlgItem(id)); }

BOOL AcadSystemVariableCheckDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  CListCtrl* list = List();
  const wchar_t* headings[kColumnCount] = {L"Name", L"Type", L"Operation", L"Value", L"Importance"};
  // The columns must exist before LoadCheckList fills the rows, as SetItemText writes to them by
  // position.
  for (int column = 0; column < kColumnCount; ++column)
    list->InsertColumn(column, headings[column], column == kName ? LVCFMT_LEFT : LVCFMT_CENTER, 100);
  list->SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  SetDlgItemText(kPathEdit, path_.GetString());
  ResetEditFields();
  // With no path the dialog starts with an empty list, ready for Add.
  if (!path_.IsEmpty()) LoadCheckList();
  return TRUE;
}

void AcadSystemVariableCheckDialog::ResetEditFields() {
  const struct {
    int id;
    std::span<const wchar_t* const> items;
  } lists[] = {{kTypeList, kTypes}, {kOperationList, kOperations}, {kImportanceList, kImportances}};
  for (const auto& entry : lists) {
    CComboBox* combo = Combo(entry.id);
    // Emptied first, because this runs again on each Browse and would otherwise add the entries
    // twice.
    combo->ResetContent();
    for (std::size_t i = 0; i < entry.items.size(); ++i) {
      combo->AddString(entry.items[i]);
      combo->SetItemData(static_cast<int>(i), i);
    }
  }
  List()->DeleteAllItems();
  EmptyEditGroup();
  // Browse stays enabled in edit mode, so a new file can be picked in the middle of an edit; this
  // ends that edit.
  EnableEditMode(false);
}

void AcadSystemVariableCheckDialog::EmptyEditGroup() {
  SetDlgItemText(kNameEdit, L"");
  SetDlgItemText(kValueEdit, L"");
  for (int id : {kTypeList, kOperationList, kImportanceList}) Combo(id)->SetCurSel(0);
}

// The file is read into a local vector first, so a failed read returns with the rows untouched.
// OnInitDialog and OnBrowse empty the list beforehand, so there a failure leaves it empty.
bool AcadSystemVariableCheckDialog::LoadCheckList() {
  std::vector<AcadCheckRecord> checks;
  if (!ReadCheckListFile(path_, checks)) {
    // A file that is there but no list is told, so it is not taken for an empty list and
    // replaced by one; a path without a file names the list about to be made.
    if (nw::resolveExisting(std::wstring_view(path_)))
      MessageBox((L"Cannot read the system variable check list " + path_ + L".").GetString(), L"Normwright",
                 MB_OK | MB_ICONERROR);
    return false;
  }
  CListCtrl* list = List();
  list->DeleteAllItems();
  for (const AcadCheckRecord& check : checks) {
    const int row = list->InsertItem(list->GetItemCount(), check.variableName.GetString());
    list->SetItemText(row, kType, check.variableType.GetString());
    list->SetItemText(row, kOperation, check.compareOperation.GetString());
    list->SetItemText(row, kValue, check.compareTo.GetString());
    list->SetItemText(row, kImportance, ImportanceName(check.importance).GetString());
  }
  if (list->GetItemCount() > 0) {
    list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Fills the edit group for the first row directly, so it is right whether or not the selection
    // above sent a notification.
    LoadRowIntoEditGroup(0);
  } else {
    EmptyEditGroup();
  }
  return true;
}

// Builds the records from the texts shown in the rows, so an edit not yet confirmed is not
// included. The values are given by position and must follow the field order of AcadCheckRecord:
// name, type, operation, value, importance.
bool AcadSystemVariableCheckDialog::SaveCheckList() {
  CListCtrl* list = List();
  std::vector<AcadCheckRecord> checks;
  for (int row = 0; row < list->GetItemCount(); ++row) {
    checks.push_back({CString(list->GetItemText(row, kName)), CString(list->GetItemText(row, kType)),
                      CString(list->GetItemText(row, kOperation)), CString(list->GetItemText(row, kValue)),
                      ImportanceNumber(CString(list->GetItemText(row, kImportance)))});
  }
  return WriteCheckListFile(path_, checks);
}

// The two groups are always set opposite to each other. Disabling the list while editing keeps the
// user from moving the selection, which names the row Confirm will write to.
void AcadSystemVariableCheckDialog::EnableEditMode(bool editing) {
  // Relies on the edit group's ids being consecutive, 5391 to 5397. A new control of the group
  // needs an id in that range, and one outside the group must not get one.
  for (int id = kNameEdit; id <= kDiscardButton; ++id)
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(editing);
  for (int id : {static_cast<int>(IDOK), kAddButton, kEditButton, kDeleteButton, kList})
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(!editing);
}

// Gives -1 when no row is selected. The list allows several selected rows; the edit group, Edit,
// Delete and Confirm all work on the topmost one.
int AcadSystemVariableCheckDialog::FirstSelectedRow() const { return List()->GetNextItem(-1, LVNI_SELECTED); }

void AcadSystemVariableCheckDialog::LoadRowIntoEditGroup(int row) {
  CListCtrl* list = List();
  SetDlgItemText(kNameEdit, list->GetItemText(row, kName).c_str());
  SetDlgItemText(kValueEdit, list->GetItemText(row, kValue).c_str());
  for (const auto& [id, column] : {std::pair{kTypeList, kType}, std::pair{kOperationList, kOperation},
                                   std::pair{kImportanceList, kImportance}}) {
    const std::wstring text = list->GetItemText(row, column);
    // A text that is not among the entries, such as a type "DOUBLE" from a file, falls back to the
    // blank entry 0. The row keeps its text, but Confirm will ask for a choice.
    const int at = text.empty() ? 0 : Combo(id)->FindStringExact(-1, text.c_str());
    Combo(id)->SetCurSel(at < 0 ? 0 : at);
  }
}

void AcadSystemVariableCheckDialog::OnBrowse() {
  CFileDialog dialog(TRUE, L"xml", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kFilter, this);
  if (dialog.DoModal() != IDOK) return;
  path_ = CString(dialog.GetPathName());
  SetDlgItemText(kPathEdit, path_.GetString());
  // Clears the old rows before loading, so that if the new file cannot be read, the old file's
  // checks do not stay listed under the new path.
  ResetEditFields();
  LoadCheckList();
}

void AcadSystemVariableCheckDialog::OnAdd() {
  CListCtrl* list = List();
  // Old selections go first: Confirm writes to the topmost selected row, which would otherwise be
  // an older row above the new one.
  for (int row = 0; row < list->GetItemCount(); ++row) list->SetItemState(row, 0, LVIS_SELECTED);
  const int row = list->InsertItem(list->GetItemCount(), kNewRow);
  list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  // Must come last: clearing the selection above can run OnListItemChanged with no row selected,
  // which turns edit mode off.
  EnableEditMode(true);
}

// With no row selected this leaves the dialog browsing, which also covers a double-click on the
// empty part of the list.
void AcadSystemVariableCheckDialog::OnEdit() { EnableEditMode(FirstSelectedRow() >= 0); }

void AcadSystemVariableCheckDialog::OnListDoubleClick(NMHDR*, LRESULT* result) {
  OnEdit();
  *result = 0;
}

void AcadSystemVariableCheckDialog::OnDelete() {
  const int row = FirstSelectedRow();
  // Removes the row from the list only; the file keeps the check until Save.
  if (row >= 0) List()->DeleteItem(row);
}

void AcadSystemVariableCheckDialog::OnListItemChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  // Only state changes such as selection matter. Text changes, like the cells Confirm writes one
  // by one, must not reload the edit group.
  if ((change->uChanged & LVIF_STATE) == 0) return;
  const int row = FirstSelectedRow();
  if (row >= 0) {
    LoadRowIntoEditGroup(row);
  } else {
    EmptyEditGroup();
    // With no row selected there is nothing for Confirm to write to, so editing ends as well.
    EnableEditMode(false);
  }
}

bool AcadSystemVariableCheckDialog::Refuse(const wchar_t* text, int control) {
  MessageBox(text, L"Normwright", MB_OK | MB_ICONERROR);
  GotoDlgCtrl(GetDlgItem(control));
  return false;
}

// Checks the boxes one after another and stops at the first refusal, still in edit mode and with
// the row unchanged. The cells are written only after every check has passed.
void AcadSystemVariableCheckDialog::OnConfirm() {
  std::wstring nameText, valueText;
  GetDlgItemText(kNameEdit, nameText);
  GetDlgItemText(kValueEdit, valueText);
  CString name = CString(nameText).Trim(), value = CString(valueText).Trim();
  const int type = Combo(kTypeList)->GetCurSel();
  const int operation = Combo(kOperationList)->GetCurSel();
  const int importance = Combo(kImportanceList)->GetCurSel();
  // GetCurSel gives -1 when nothing is selected, so the array is read only for an index above 0.
  const CString typeText = type > 0 ? kTypes[type] : L"";
  if (name.IsEmpty()) return void(Refuse(L"Enter Variable Name!", kNameEdit));
  // Case is ignored here because Discard ignores it too: a variable named "[new]" would be deleted
  // by the next Discard.
  if (name.CompareNoCase(kNewRow) == 0)
    return void(Refuse(L"[NEW] is reserved word and cannot be used as variable name!", kNameEdit));
  if (value.IsEmpty()) return void(Refuse(L"Enter Compare Value!", kValueEdit));
  if (type <= 0) return void(Refuse(L"Select Variable Type!", kTypeList));
  // The value must fit the chosen type: "12.5" is refused for INT but accepted for REAL. STRING
  // takes any text that is not empty.
  if (typeText == L"INT" && !IsIntegerText(value)) return void(Refuse(L"Enter valid integer Compare Value!", kValueEdit));
  if (typeText == L"REAL" && !IsRealText(value)) return void(Refuse(L"Enter valid decimal Compare Value!", kValueEdit));
  if (operation <= 0) return void(Refuse(L"Select Operation!", kOperationList));
  if (importance <= 0) return void(Refuse(L"Select Importance!", kImportanceList));
  // The limit counts bytes after encoding, not characters typed. Each "<" is stored as the five
  // bytes "&#60;", so 50 of them (250 bytes) pass and 51 (255 bytes) are refused.
  if (StoredValueBytes(EncodeCheckText(name)) > kMaxStoredValueBytes)
    return void(Refuse(L"Variable Name is too long!", kNameEdit));
  if (StoredValueBytes(EncodeCheckText(value)) > kMaxStoredValueBytes)
    return void(Refuse(L"Compare Value is too long!", kValueEdit));
  const int row = FirstSelectedRow();
  if (row >= 0) {
    CListCtrl* list = List();
    list->SetItemText(row, kName, name.GetString());
    list->SetItemText(row, kType, typeText.GetString());
    list->SetItemText(row, kOperation, kOperations[operation]);
    list->SetItemText(row, kValue, value.GetString());
    list->SetItemText(row, kImportance, kImportances[importance]);
  }
  EnableEditMode(false);
}

// Drops the edit without restoring anything: the cells of an existing row change only in Confirm,
// so they still hold the old values.
void AcadSystemVariableCheckDialog::OnDiscard() {
  CListCtrl* list = List();
  for (int row = 0; row < list->GetItemCount(); ++row) list->SetItemState(row, 0, LVIS_SELECTED);
  // Goes from the bottom up, because deleting a row moves the later ones up and a downward walk
  // would skip one.
  for (int row = list->GetItemCount() - 1; row >= 0; --row)
    if (CString(list->GetItemText(row, kName)).CompareNoCase(kNewRow) == 0) list->DeleteItem(row);
  EnableEditMode(false);
}

void AcadSystemVariableCheckDialog::OnSave() {
  // An empty list is never written, so deleting every row and saving leaves the file as it was.
  if (List()->GetItemCount() == 0) {
    MessageBox(L"Select existing XML file or enter new variables.", L"Normwright", MB_OK | MB_ICONWARNING);
    return;
  }
  CFileDialog dialog(FALSE, L"xml", path_.GetString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilter, this);
  if (dialog.DoModal() != IDOK) return;
  path_ = CString(dialog.GetPathName());
  SetDlgItemText(kPathEdit, path_.GetString());
  if (!SaveCheckList()) {
    const CString refusal = L"Can not write the file \"" + path_ + L"\".";
    NoteCommandRefusalInBox(GetSafeHwnd(), refusal, MB_OK | MB_ICONERROR);
    // Stays open with the rows intact, so the user can save again under another name.
    return;
  }
  EndDialog(IDOK);
}
