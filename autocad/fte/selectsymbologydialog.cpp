#include "autocad/fte/selectsymbologydialog.h"

#include <climits>
#include <cwchar>
#include <exception>
#include <memory>

#include "autocad/common/acadgfxhost.h"
#include "autocad/common/namepatterns.h"
#include "autocad/common/rangetexts.h"
#include "platform/ui/ddx.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/templateregistry.h"

namespace {

constexpr DWORD kListStyle = LBS_NOTIFY | LBS_EXTENDEDSEL | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
constexpr nw::ui::ControlTemplate kControls[] = {
    {IDOK, L"Button", L"Ok", BS_DEFPUSHBUTTON | WS_TABSTOP, 25, 95, 50, 14},
    {IDCANCEL, L"Button", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, 110, 95, 50, 14},
    {AcadSelectSymbologyDialog::kNameList, L"ListBox", L"", kListStyle, 5, 5, 180, 85},
    {AcadSelectSymbologyDialog::kValueList, L"ListBox", L"", kListStyle | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 5, 5,
     180, 85, true},
};
constexpr nw::ui::DialogTemplate kTemplate{AcadSelectSymbologyDialog::kTemplateId,
                                           L"Select",
                                           WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_SYSMENU,
                                           0,
                                           0,
                                           192,
                                           111,
                                           kControls};
// The colour picker of the allowed ranges, ByLayer, ByBlock and the standard colours listed and
// red chosen, for the template gallery.
std::unique_ptr<CDialog> TypicalWindow() {
  auto dialog = std::make_unique<AcadSelectSymbologyDialog>();
  dialog->mode = AcadSelectSymbologyDialog::kColorMode;
  for (const wchar_t* item : {L"256", L"0", L"1", L"2", L"3", L"4", L"5", L"6", L"7"}) dialog->items.AddTail(item);
  dialog->selection.AddTail(L"1");
  if (!dialog->CreateModeless()) return nullptr;
  return dialog;
}
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, TypicalWindow);

// The leading decimal integer of the text, 0 when there is none.
int ReadDecimal(const CString& text) {
  const long value = std::wcstol(text.GetString(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

template <typename Visit>
void ForEach(const CStringList& list, Visit visit) {
  for (POSITION at = list.GetHeadPosition(); at != nullptr;) visit(list.GetNext(at));
}

}  // namespace

AcadSelectSymbologyDialog::AcadSelectSymbologyDialog(CWnd* parent) : CDialog(kTemplate, parent) {}

void AcadSelectSymbologyDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kNameList, nameList);
  DDX_Control(dx, kValueList, valueList);
}

bool AcadSelectSymbologyDialog::usesValueList() const { return static_cast<unsigned>(mode) <= kLineweightMode; }

BOOL AcadSelectSymbologyDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  try {
    if (!items.IsEmpty()) {
      if (mode == kColorMode)
        fillColors();
      else if (mode == kLineweightMode)
        fillLineweights();
      else
        fillNames();
    }
    if (!selection.IsEmpty()) {
      if (usesValueList())
        preselectValues();
      else if (nameList.GetCount() > 0)
        preselectNames();
    }
  } catch (const std::exception&) {
    MessageBoxW(nullptr, L"Error processing range information !!!", L"Normwright", MB_OK | MB_ICONERROR);
  }
  return TRUE;
}

void AcadSelectSymbologyDialog::fillColors() {
  valueList.drawingMode = CSymbologyPickerLB::kColorMode;
  valueList.ShowWindow(SW_SHOW);
  nameList.ShowWindow(SW_HIDE);
  ForEach(items, [&](const CString& item) {
    CString text = item;
    if (item.CompareNoCase(L"256") == 0)
      text = L"ByLayer";
    else if (item.CompareNoCase(L"0") == 0)
      text = L"ByBlock";
    valueList.AddColorItem(text, ReadDecimal(item));
  });
}

void AcadSelectSymbologyDialog::fillLineweights() {
  valueList.drawingMode = CSymbologyPickerLB::kLineweightMode;
  valueList.ShowWindow(SW_SHOW);
  nameList.ShowWindow(SW_HIDE);
  const bool millimetres = AcadGfxGetLineweightUnits() != 0;
  ForEach(items, [&](const CString& item) {
    CString text;
    int code = ReadDecimal(item);
    if (item == L"-1") {
      text = L"ByLayer";
    } else if (item == L"-2") {
      text = L"ByBlock";
    } else if (item == L"-3") {
      text = L"Default";
    } else if (millimetres) {
      text.Format(L"%.2f mm", code / 100.0);
    } else {
      const double inches = std::wcstod(item.GetString(), nullptr);
      text.Format(L"%.3f ''", inches);
      code = LineweightInchesToCode(inches);
    }
    valueList.AddLineweightItem(text, code);
  });
}

void AcadSelectSymbologyDialog::fillNames() {
  valueList.ShowWindow(SW_HIDE);
  nameList.ShowWindow(SW_SHOW);
  ForEach(items, [&](const CString& item) { nameList.AddString(item.GetString()); });
}

void AcadSelectSymbologyDialog::preselectValues() {
  ForEach(selection, [&](const CString& entry) {
    const int wanted = ReadDecimal(entry);
    for (int row = 0; row < valueList.GetCount(); ++row)
      if (static_cast<int>(static_cast<unsigned>(valueList.GetItemData(row))) == wanted) valueList.SetSel(row, TRUE);
  });
}

void AcadSelectSymbologyDialog::preselectNames() {
  // An entry that names nothing of the list (a layer the drawing lacks) gets a row of its own, so
  // that OK keeps it unless the user takes it off.
  ForEach(selection, [&](const CString& entry) {
    for (int row = 0; row < nameList.GetCount(); ++row) {
      std::wstring name;
      nameList.GetText(row, name);
      if (AcadGfxMatchNamePatterns(entry, CString(name.c_str()), false)) return;
    }
    nameList.AddString(entry.GetString());
  });
  for (int row = 0; row < nameList.GetCount(); ++row) {
    std::wstring name;
    nameList.GetText(row, name);
    if (AcadGfxMatchNamePatterns(patternText, CString(name.c_str()), false)) nameList.SetSel(row, TRUE);
  }
  // The entry names one item, as the host compares names (ignoring case); a name that merely
  // begins with it is another item.
  ForEach(selection, [&](const CString& entry) {
    const int row = nameList.FindStringExact(-1, entry.GetString());
    if (row != LB_ERR) nameList.SetSel(row, TRUE);
  });
}

void AcadSelectSymbologyDialog::OnOK() {
  selection.RemoveAll();
  CListBox& list = usesValueList() ? static_cast<CListBox&>(valueList) : static_cast<CListBox&>(nameList);
  for (int row = 0; row < list.GetCount(); ++row) {
    if (list.GetSel(row) <= 0) continue;
    if (usesValueList()) {
      CString value;
      value.Format(L"%d", static_cast<int>(static_cast<unsigned>(list.GetItemData(row))));
      selection.AddTail(value);
    } else {
      std::wstring text;
      list.GetText(row, text);
      selection.AddTail(CString(text.c_str()));
    }
  }
  CDialog::OnOK();
}
