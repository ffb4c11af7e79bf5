/*
 * Lets a user place, replace, edit or remove the brand of the working drawing in a modeless
 * window. Showing the window reads the brand, derives one of three statuses and fills the
 * controls; status and read-only flag then decide what is enabled. Edits stay in the controls
 * until Apply or OK collects them into a BrandInfo, writes it and refills the window. The Brand
 * button writes at once after a yes. Two ShownScales members hold the exact values behind rounded
 * texts and must be cleared and refilled together with the controls they serve.
 */
#include "autocad/branding/brandfiledlg.h"

#include <memory>
#include <string>

#include "autocad/branding/selectfeaturetables.h"
#include "autocad/scan/kndrawingscale.h"
#include "platform/ui/acui.h"
#include "platform/ui/templateregistry.h"
#include "qvslib/src/base/numbers.h"

namespace {

constexpr const wchar_t* kTitle = L"Normwright";
constexpr const wchar_t* kReplaceQuestion = L"Replace the brand on the current drawing file.\nAre you sure?";

using Dlg = CAcadBrandFileDlg;

constexpr DWORD kLabel = SS_LEFT;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
// LBS_SORT keeps the rows alphabetical, an order CollectBrandInfo relies on. LBS_EXTENDEDSEL
// allows several selected rows, which GetSelCount and GetSelItems need, and without LBS_NOTIFY no
// selection change would reach the message map.
constexpr DWORD kList = LBS_SORT | LBS_EXTENDEDSEL | LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kField = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr nw::ui::ControlTemplate kControls[] = {
    {-1, L"Static", L"Status:", kLabel, 7, 7, 30, 8},
    {Dlg::kStatusLine, L"Static", L"NONE", kLabel, 40, 7, 180, 8},
    {Dlg::kBrandButton, L"Button", L"Brand", kPush, 225, 5, 50, 14},
    {-1, L"Static", L"Feature Tables", kLabel, 7, 24, 100, 8},
    {Dlg::kTableList, L"ListBox", L"", kList, 7, 34, 130, 100},
    {Dlg::kAddTables, L"Button", L"Add…", kPush, 7, 138, 50, 14},
    {Dlg::kRemoveTables, L"Button", L"Remove", kPush, 62, 138, 50, 14},
    {-1, L"Static", L"Drawing Scale", kLabel, 145, 24, 100, 8},
    {-1, L"Static", L"Primary:", kLabel, 145, 36, 30, 8},
    {Dlg::kPrimaryScale, L"Edit", L"", kField, 180, 34, 60, 12},
    {-1, L"Static", L"Others:", kLabel, 145, 52, 30, 8},
    {Dlg::kAllowedList, L"ListBox", L"", kList, 180, 52, 60, 64},
    {Dlg::kScaleEntry, L"Edit", L"", kField, 180, 120, 60, 12},
    {Dlg::kAddScale, L"Button", L"Add", kPush, 245, 120, 30, 14},
    {Dlg::kRemoveScales, L"Button", L"Remove", kPush, 245, 52, 30, 14},
    {Dlg::kMultipleDrawings, L"Button", L"Multiple Drawings...", kPush, 7, 160, 80, 14, true},
    {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 115, 160, 50, 14},
    {Dlg::kApply, L"Button", L"Apply", kPush, 170, 160, 50, 14},
    {IDCANCEL, L"Button", L"Cancel", kPush, 225, 160, 50, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{Dlg::kTemplateId, L"Brand Drawing File",
                                           WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                           0,
                                           0,
                                           282,
                                           181,
                                           kControls};
// The window as the brand command shows it to a user allowed to brand, over the working
// drawing (its status read when it shows), for the template gallery.
std::unique_ptr<CDialog> TypicalWindow() {
  auto dialog = std::make_unique<Dlg>();
  if (!dialog->CreateModeless()) return nullptr;
  // The flag starts as true and the show handler hides the Brand button while it is set, so it is
  // cleared before the window is shown.
  dialog->readOnly = false;
  dialog->ShowWindow(SW_SHOW);
  return dialog;
}
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, TypicalWindow);

// The scale a field or list row holds; 0 when it holds none.
double NumberOf(const CString& text) {
  double value = 0;
  // Text that is no number and a number that IsDrawingScale rejects both give 0, which callers
  // treat as no scale.
  return ParseDouble(text, &value) && IsDrawingScale(value) ? value : 0.0;
}

CString RowText(const CListBox& list, int row) {
  std::wstring text;
  list.GetText(row, text);
  return CString(text.c_str());
}

CString FieldText(const CWnd& field) { return CString(field.windowText().c_str()); }

// The list box reports an error as a negative count, which reads here as no selection.
bool HasSelection(const CListBox& list) { return list.GetSelCount() > 0; }

// Deletes the selected rows one by one; true when any went.
bool DeleteSelectedRows(CListBox& list) {
  bool deleted = false;
  int selected = 0;
  // The selection is asked for again after each deletion, because indices shift: once row 2 is
  // gone, the former row 3 is row 2, and an index fetched earlier would hit the wrong row.
  while (list.GetSelItems(1, &selected) == 1) {
    list.SetSel(selected, FALSE);
    list.DeleteString(static_cast<UINT>(selected));
    deleted = true;
  }
  return deleted;
}

int Ask(CWnd& owner, const wchar_t* text, UINT type) { return ::MessageBox(owner.GetSafeHwnd(), text, kTitle, type); }

}  // namespace

// OK has no entry here because the dialog base class sends IDOK to the virtual OnOK. Both lists
// share one selection handler.
BEGIN_MESSAGE_MAP(CAcadBrandFileDlg, CDialog)
ON_WM_SHOWWINDOW()
ON_BN_CLICKED(CAcadBrandFileDlg::kBrandButton, &CAcadBrandFileDlg::OnBrandButton)
ON_BN_CLICKED(CAcadBrandFileDlg::kApply, &CAcadBrandFileDlg::OnApply)
ON_BN_CLICKED(CAcadBrandFileDlg::kAddTables, &CAcadBrandFileDlg::OnAddTables)
ON_BN_CLICKED(CAcadBrandFileDlg::kRemoveTables, &CAcadBrandFileDlg::OnRemoveTables)
ON_BN_CLICKED(CAcadBrandFileDlg::kRemoveScales, &CAcadBrandFileDlg::OnRemoveScales)
ON_BN_CLICKED(CAcadBrandFileDlg::kAddScale, &CAcadBrandFileDlg::OnAddScale)
ON_MESSAGE(CScaleEdit::kScaleEntered, &CAcadBrandFileDlg::OnScaleEntered)
ON_EN_KILLFOCUS(CAcadBrandFileDlg::kPrimaryScale, &CAcadBrandFileDlg::OnPrimaryScaleLeft)
ON_LBN_SELCHANGE(CAcadBrandFileDlg::kTableList, &CAcadBrandFileDlg::OnListSelectionChanged)
ON_LBN_SELCHANGE(CAcadBrandFileDlg::kAllowedList, &CAcadBrandFileDlg::OnListSelectionChanged)
ON_MESSAGE(WM_ACAD_KEEPFOCUS, &CAcadBrandFileDlg::OnKeepFocus)
END_MESSAGE_MAP()

CAcadBrandFileDlg::CAcadBrandFileDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

// The base class calls this from its OnInitDialog; until then the four members are bound to no
// control and must not be used.
void CAcadBrandFileDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, kPrimaryScale, primaryScale_);
  DDX_Control(dx, kTableList, tableList_);
  DDX_Control(dx, kAllowedList, allowedList_);
  DDX_Control(dx, kScaleEntry, scaleEntry_);
}

BOOL CAcadBrandFileDlg::OnInitDialog() {
  SetDialogName(L"Normwright::AcadBrandFileDlg");
  SetPersistency(TRUE);
  return CDialog::OnInitDialog();
}

void CAcadBrandFileDlg::OnShowWindow(BOOL show, UINT) {
  // The message also arrives when the window is hidden, which needs no work. A showing reads the
  // drawing again and clears the modified flag, so edits left behind in a hidden window are not
  // offered for saving.
  if (!show) return;
  RefreshBrandStatus();
  if (status_ == kNotBranded)
    ClearLists();
  else
    FillControls(BrandInfo(nullptr));
  SetModified(false);
  // This runs last, since it enables controls by the status and the list selections, both of which
  // the steps above have just changed.
  ShowStatus();
}

void CAcadBrandFileDlg::RefreshBrandStatus() {
  if (!IsDrawingBranded(nullptr)) {
    status_ = kNotBranded;
    return;
  }
  const BrandInfo brand(nullptr);
  // Case does not count: a drawing branded with "NORMS" matches an offered "Norms".
  status_ = brand.dataSourceName.CompareNoCase(offeredBrand.dataSourceName.GetString()) == 0 ? kBrandedWithOffered
                                                                                             : kBrandedWithOther;
}

void CAcadBrandFileDlg::FillControls(const BrandInfo& brand) {
  // The old values are dropped before new texts are made, so that a text resolves to a scale of
  // this brand and not to one shown earlier. Show returns the rounded text and keeps the value
  // behind it.
  shownPrimary_.Clear();
  primaryScale_.SetWindowText(shownPrimary_.Show(brand.drawingScale).GetString());
  ClearLists();
  for (const CString& table : brand.featureTables) tableList_.AddString(table.GetString());
  for (double scale : brand.allowedScales) allowedList_.AddString(shownAllowed_.Show(scale).GetString());
}

void CAcadBrandFileDlg::ClearLists() {
  tableList_.ResetContent();
  allowedList_.ResetContent();
  // The kept values go with the rows; otherwise a scale of the old brand could answer for an equal
  // text in the new list.
  shownAllowed_.Clear();
}

double CAcadBrandFileDlg::ShownScale(const CString& text, bool primary) const {
  double value = 0;
  // The field and the list have separate records because the same rounded text may stand for
  // different values in each: "0.333" may be 0.3333 in one and 0.3331 in the other.
  return (primary ? shownPrimary_ : shownAllowed_).ValueOf(text, &value) && IsDrawingScale(value) ? value : 0.0;
}

BrandInfo CAcadBrandFileDlg::CollectBrandInfo() const {
  BrandInfo brand;
  // The edit controls are enabled only while the drawing carries the offered data source, so this
  // is the name to write back.
  brand.dataSourceName = offeredBrand.dataSourceName;
  const double primary = ShownScale(FieldText(primaryScale_), true);
  // A field without a valid scale is stored as 1.0, so the collected brand has a positive primary
  // scale in any case.
  brand.drawingScale = primary > 0 ? primary : 1.0;
  // Inserting at the front turns the sorted rows around: A, B, C are stored as C, B, A. The scales
  // below are treated the same way.
  for (int row = 0; row < tableList_.GetCount(); ++row)
    brand.featureTables.insert(brand.featureTables.begin(), RowText(tableList_, row));
  for (int row = 0; row < allowedList_.GetCount(); ++row) {
    const double scale = ShownScale(RowText(allowedList_, row), false);
    if (scale > 0) brand.allowedScales.insert(brand.allowedScales.begin(), scale);
  }
  return brand;
}

void CAcadBrandFileDlg::ShowStatus() {
  CWnd* brandButton = GetDlgItem(kBrandButton);
  // Hiding the button keeps a read-only user from placing, changing or removing a brand with it.
  brandButton->ShowWindow(readOnly ? SW_HIDE : SW_SHOW);
  brandButton->EnableWindow(TRUE);
  GetDlgItem(kMultipleDrawings)->ShowWindow(SW_HIDE);
  CString line;
  switch (status_) {
    case kBrandedWithOffered:
      brandButton->SetWindowText(L"Remove");
      line.Format(L"Branded with the current database (%s)", offeredBrand.dataSourceName.GetString());
      break;
    case kBrandedWithOther:
      brandButton->SetWindowText(L"Change");
      // The other name is read from the drawing, as status_ records no more than that it differs
      // from the offered one.
      line.Format(L"Branded with %s", BrandInfo(nullptr).dataSourceName.GetString());
      break;
    default:
      brandButton->SetWindowText(L"Brand");
      line = L"Not Branded";
      break;
  }
  GetDlgItem(kStatusLine)->SetWindowText(line.GetString());
  // Editable needs both the offered data source and a user who may write, so a brand from another
  // source is shown but locked.
  for (int id : {kAddTables, kPrimaryScale, kAddScale, kScaleEntry}) GetDlgItem(id)->EnableWindow(Editable());
  UpdateRemoveButtons();
}

// The result depends on the selections, so this has to run after a selection change, a deletion or
// a refill of a list.
void CAcadBrandFileDlg::UpdateRemoveButtons() {
  GetDlgItem(kRemoveTables)->EnableWindow(Editable() && HasSelection(tableList_));
  GetDlgItem(kRemoveScales)->EnableWindow(Editable() && HasSelection(allowedList_));
}

// Changes of modified_ must go through here, or the Apply button would no longer match the flag.
void CAcadBrandFileDlg::SetModified(bool modified) {
  modified_ = modified;
  GetDlgItem(kApply)->EnableWindow(modified ? TRUE : FALSE);
}

void CAcadBrandFileDlg::PlaceOfferedBrand() {
  // The brand names the offered standard; the drawing's own scales stay as they were.
  BrandWithTables(nullptr, offeredBrand.dataSourceName, offeredBrand.featureTables);
  // The controls are filled from the drawing and not from offeredBrand, so the scales that the
  // drawing kept appear beside the offered tables. The status is then read again before ShowStatus
  // uses it.
  FillControls(BrandInfo(nullptr));
  RefreshBrandStatus();
  ShowStatus();
  SetModified(false);
}

void CAcadBrandFileDlg::OnBrandButton() {
  switch (status_) {
    case kNotBranded:
      if (Ask(*this, L"Place a brand on the current drawing?", MB_YESNO) == IDYES) PlaceOfferedBrand();
      break;
    case kBrandedWithOther:
      if (Ask(*this, kReplaceQuestion, MB_YESNO | MB_ICONQUESTION) == IDYES) PlaceOfferedBrand();
      break;
    // The remaining status is a brand with the offered data source, for which ShowStatus labels
    // the button "Remove".
    default:
      if (Ask(*this, L"Do you want to remove the brand from the current drawing?", MB_YESNO) != IDYES) break;
      RemoveDrawingBrand(nullptr);
      ClearLists();
      // Without this new reading ShowStatus would still describe the brand that was just removed.
      RefreshBrandStatus();
      ShowStatus();
      SetModified(false);
      break;
  }
}

bool CAcadBrandFileDlg::ApplyBrand() {
  const BrandInfo brand = CollectBrandInfo();
  // BrandDrawing reports failure as 0. Leaving here keeps the user's edits and the modified flag,
  // so the write can be tried again.
  if (BrandDrawing(nullptr, brand) == 0) {
    ::MessageBox(GetSafeHwnd(), L"Error branding the current drawing.", kTitle, MB_OK | MB_ICONWARNING);
    return false;
  }
  // Refilling from the collected brand brings typed texts into the shown form, so a primary scale
  // typed as "2" becomes "2.000", and rebuilds the values kept behind the texts.
  FillControls(brand);
  RefreshBrandStatus();
  ShowStatus();
  SetModified(false);
  return true;
}

void CAcadBrandFileDlg::OnApply() {
  if (Ask(*this, kReplaceQuestion, MB_YESNO | MB_ICONQUESTION) == IDYES) ApplyBrand();
}

void CAcadBrandFileDlg::OnOK() {
  // An unmodified window closes without a question. Refusing the question, or a write that fails,
  // leaves the window open with the edits in place.
  if (modified_ && (Ask(*this, kReplaceQuestion, MB_OKCANCEL | MB_ICONQUESTION) != IDOK || !ApplyBrand())) return;
  EndDialog(IDOK);
}

void CAcadBrandFileDlg::OnAddTables() {
  // A table counts as listed only under its own name: a listed "Roads" leaves "Road" to offer.
  CStringList missing(10);
  for (const CString& table : offeredBrand.featureTables)
    if (tableList_.FindStringExact(-1, table.GetString()) == LB_ERR) missing.AddTail(table);
  if (missing.IsEmpty()) {
    ::MessageBox(GetSafeHwnd(), L"All feature tables have been added.", kTitle, MB_OK);
    return;
  }
  CSelectFeatureTables picker(this);
  // Because the picker gets just the tables not yet listed, its choices add no second row for a
  // listed table.
  picker.SetTables(missing);
  if (picker.DoModal() != IDOK) return;
  const CStringList& chosen = picker.GetSelectedTables();
  // GetNext returns the element and moves the position on, to null after the last one, which ends
  // the loop.
  for (POSITION at = chosen.GetHeadPosition(); at != nullptr;) tableList_.AddString(chosen.GetNext(at).GetString());
  SetModified(true);
}

void CAcadBrandFileDlg::OnRemoveTables() {
  // A click that deletes nothing leaves the flag alone. The buttons are updated afterwards because
  // no selected row remains.
  if (DeleteSelectedRows(tableList_)) SetModified(true);
  UpdateRemoveButtons();
}

void CAcadBrandFileDlg::OnRemoveScales() {
  if (DeleteSelectedRows(allowedList_)) SetModified(true);
  UpdateRemoveButtons();
  // The button just pressed is now disabled, so focus moves to a control that still takes keys.
  scaleEntry_.SetFocus();
}

void CAcadBrandFileDlg::OnAddScale() {
  // The entry holds what the user typed and not a text made by Show, so it is parsed directly.
  const double scale = NumberOf(FieldText(scaleEntry_));
  if (scale <= 0) {
    ::MessageBox(GetSafeHwnd(), L"You must enter a number greater than 0.", kTitle, MB_OK);
    scaleEntry_.SetFocus();
    return;
  }
  // Duplicates are judged by the rounded text: with 0.5 listed as "0.500", an entry of 0.5001
  // gives the same text and is refused. Two rows with one text could not be told apart when their
  // values are read back.
  const CString text = ShownScales::Text(scale);
  if (allowedList_.FindStringExact(-1, text.GetString()) != LB_ERR) {
    CString message;
    message.Format(L"Duplicate value.\nThe list already contains %.3f.", scale);
    ::MessageBox(GetSafeHwnd(), message.GetString(), kTitle, MB_OK);
    scaleEntry_.SetFocus();
    return;
  }
  // Show also records the exact value, which CollectBrandInfo later gets back through ShownScale;
  // adding the plain text would store the rounded number.
  allowedList_.AddString(shownAllowed_.Show(scale).GetString());
  scaleEntry_.SetWindowText(L"");
  scaleEntry_.SetFocus();
  UpdateRemoveButtons();
  SetModified(true);
}

// A scale entered from within the entry field takes the same path as the Add button, with the same
// checks and messages.
LRESULT CAcadBrandFileDlg::OnScaleEntered(WPARAM, LPARAM) {
  OnAddScale();
  return 0;
}

void CAcadBrandFileDlg::OnPrimaryScaleLeft() {
  // The check waits until focus leaves the field, so a half-typed number such as "0." raises no
  // message.
  if (ShownScale(FieldText(primaryScale_), true) <= 0) {
    ::MessageBox(GetSafeHwnd(), L"Scale must be a number greater than 0.", kTitle, MB_OK);
    primaryScale_.SetFocus();
    primaryScale_.SetWindowText(L"1.000");
  }
  SetModified(true);
}

void CAcadBrandFileDlg::OnListSelectionChanged() { UpdateRemoveButtons(); }

// TRUE tells AutoCAD to leave the keyboard focus with this modeless window; otherwise keys meant
// for its fields could go to the drawing.
LRESULT CAcadBrandFileDlg::OnKeepFocus(WPARAM, LPARAM) { return TRUE; }
