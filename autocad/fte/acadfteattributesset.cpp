#include "autocad/fte/acadfteattributesset.h"

#include <climits>
#include <cwchar>
#include <memory>

#include "autocad/common/acadgfxhost.h"
#include "autocad/common/rangetexts.h"
#include "platform/ui/ddx.h"
#include "platform/ui/templateregistry.h"

namespace {

using Dialog = CAcadFTEAttributesSet;

constexpr DWORD kListStyle = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
constexpr nw::ui::ControlTemplate kControls[] = {
    {Dialog::kNameList, L"ListBox", L"", kListStyle, 5, 5, 180, 160},
    {Dialog::kPicker, L"ListBox", L"", kListStyle | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 5, 5, 180, 160, true},
    {Dialog::kTextEdit, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 5, 5, 180, 12, true},
    {IDOK, L"Button", L"&Accept", BS_DEFPUSHBUTTON | WS_TABSTOP, 35, 170, 50, 14},
    {IDCANCEL, L"Button", L"&Cancel", BS_PUSHBUTTON | WS_TABSTOP, 105, 170, 50, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{
    Dialog::kTemplateId, L"Set Value", WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_SYSMENU, 0, 0, 192, 190,
    kControls};
// The lineweight choice of a feature's symbology: ByLayer, ByBlock, Default and three weights,
// for the template gallery.
std::unique_ptr<CDialog> TypicalWindow() {
  auto dialog = std::make_unique<Dialog>();
  dialog->mode = Dialog::kLineweightMode;
  for (const wchar_t* choice : {L"-1", L"-2", L"-3", L"13", L"25", L"50"}) dialog->choices.AddTail(choice);
  if (!dialog->CreateModeless()) return nullptr;
  return dialog;
}
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, TypicalWindow);

constexpr const wchar_t* kStandardColours[] = {L"Red", L"Yellow", L"Green", L"Cyan", L"Blue", L"Magenta", L"White"};

// The leading decimal integer of the text, 0 when there is none.
int ReadDecimal(const CString& text) {
  const long value = std::wcstol(text.GetString(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

void MoveUp(CWnd* control, int dy) {
  if (control == nullptr) return;
  RECT rect;
  control->GetWindowRect(&rect);
  control->MoveWindow(rect.left, rect.top - dy, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

}  // namespace

CString ColorIndexDisplayText(int colourIndex) {
  if (colourIndex == 0) return L"ByBlock";
  if (colourIndex == 256) return L"ByLayer";
  if (colourIndex >= 1 && colourIndex <= 7) return kStandardColours[colourIndex - 1];
  CString text;
  text.Format(L"Color %d", colourIndex);
  return text;
}

CString LineweightChoiceText(const CString& choice, int& code) {
  code = ReadDecimal(choice);
  if (choice == L"-1") return L"ByLayer";
  if (choice == L"-2") return L"ByBlock";
  if (choice == L"-3") return L"Default";
  CString text;
  if (AcadGfxGetLineweightUnits() != 0) {
    text.Format(L"%.2f mm", code / 100.0);
  } else {
    const double inches = std::wcstod(choice.GetString(), nullptr);
    text.Format(L"%.3f ''", inches);
    code = LineweightInchesToCode(inches);
  }
  return text;
}

BEGIN_MESSAGE_MAP(CAcadFTEAttributesSet, CDialog)
  ON_LBN_DBLCLK(CAcadFTEAttributesSet::kNameList, &CAcadFTEAttributesSet::OnListDoubleClick)
  ON_LBN_DBLCLK(CAcadFTEAttributesSet::kPicker, &CAcadFTEAttributesSet::OnListDoubleClick)
END_MESSAGE_MAP()

CAcadFTEAttributesSet::CAcadFTEAttributesSet(CWnd* parent) : CDialog(kTemplate, parent) {}

void CAcadFTEAttributesSet::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kNameList, nameList);
  DDX_Control(dx, kPicker, picker);
  DDX_Control(dx, kTextEdit, textEdit);
}

BOOL CAcadFTEAttributesSet::OnInitDialog() {
  CDialog::OnInitDialog();
  if (TypedMode()) {
    nameList.ShowWindow(SW_HIDE);
    picker.ShowWindow(SW_HIDE);
    textEdit.ShowWindow(SW_SHOW);
    MoveUp(GetDlgItem(IDOK), kTypedModeShrink);
    MoveUp(GetDlgItem(IDCANCEL), kTypedModeShrink);
    RECT window;
    GetWindowRect(&window);
    MoveWindow(window.left, window.top, window.right - window.left, window.bottom - window.top - kTypedModeShrink,
               TRUE);
    textEdit.SetFocus();
    return FALSE;
  }
  textEdit.ShowWindow(SW_HIDE);
  if (choices.IsEmpty()) return TRUE;
  if (mode == kColorMode) {
    picker.drawingMode = CSymbologyPickerLB::kColorMode;
    picker.ShowWindow(SW_SHOW);
    nameList.ShowWindow(SW_HIDE);
    for (POSITION at = choices.GetHeadPosition(); at != nullptr;) {
      const CString& choice = choices.GetNext(at);
      const CString text = choice == L"256" ? CString(L"ByLayer") : choice == L"0" ? CString(L"ByBlock") : choice;
      picker.AddColorItem(text, ReadDecimal(choice));
    }
  } else if (mode == kLineweightMode) {
    picker.drawingMode = CSymbologyPickerLB::kLineweightMode;
    picker.ShowWindow(SW_SHOW);
    nameList.ShowWindow(SW_HIDE);
    for (POSITION at = choices.GetHeadPosition(); at != nullptr;) {
      int code = 0;
      const CString text = LineweightChoiceText(choices.GetNext(at), code);
      picker.AddLineweightItem(text, code);
    }
  } else {
    picker.ShowWindow(SW_HIDE);
    nameList.ShowWindow(SW_SHOW);
    for (POSITION at = choices.GetHeadPosition(); at != nullptr;) nameList.AddString(choices.GetNext(at).GetString());
  }
  return TRUE;
}

void CAcadFTEAttributesSet::OnOK() {
  values.RemoveAll();
  displayTexts.RemoveAll();
  if (TypedMode()) {
    std::wstring text;
    textEdit.GetWindowText(text);
    typedText = text.c_str();
    CDialog::OnOK();
    return;
  }
  CListBox& list = PickerMode() ? static_cast<CListBox&>(picker) : static_cast<CListBox&>(nameList);
  const int row = list.GetCurSel();
  if (row < 0) return;
  std::wstring text;
  list.GetText(row, text);
  CString value;
  CString display(text.c_str());
  if (PickerMode()) {
    const int number = static_cast<int>(static_cast<unsigned>(list.GetItemData(row)));
    value.Format(L"%d", number);
    if (mode == kColorMode && display != L"ByBlock" && display != L"ByLayer") display = ColorIndexDisplayText(number);
  } else if (mode == kPositionMode) {
    value.Format(L"%d", row);
  } else {
    value = display;
  }
  values.AddTail(value);
  displayTexts.AddTail(display);
  CDialog::OnOK();
}
