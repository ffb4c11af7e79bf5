#include "autocad/fte/matchelmtypedialog.h"

#include <memory>
#include <span>

#include "platform/ui/acui.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/templateregistry.h"
#include "qvslib/src/ftm/elementclass.h"

namespace {

using Dialog = CMatchElmTypeDialog;

// One check box and the element type whose match flag it edits.
struct TypeBox {
  int control;
  int elementType;
};

constexpr TypeBox kLinearBoxes[] = {{Dialog::kLine, 3},     {Dialog::kPolyline, 4}, {Dialog::kEllipse, 15},
                                    {Dialog::kCurve, 11},   {Dialog::kArc, 16},     {Dialog::kBspline, 27},
                                    {Dialog::kMultiline, 36}};
constexpr TypeBox kTextBoxes[] = {{Dialog::kText, 17}, {Dialog::kMtext, 7}};

// The boxes of the element class; empty for a class without match types.
std::span<const TypeBox> BoxesOfClass(int elementClass) {
  switch (elementClass) {
    case FEATURETYPE_LINEAR:
      return kLinearBoxes;
    case FEATURETYPE_TEXT:
      return kTextBoxes;
    default:
      return {};
  }
}

constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
// The text boxes lie on the spots of the first two linear boxes: only one class shows at a time.
constexpr nw::ui::ControlTemplate kControls[] = {
    {Dialog::kLine, L"Button", L"Line", kCheck, 20, 20, 100, 10},
    {Dialog::kPolyline, L"Button", L"Polyline", kCheck, 20, 40, 100, 10},
    {Dialog::kEllipse, L"Button", L"Ellipse", kCheck, 20, 60, 100, 10},
    {Dialog::kCurve, L"Button", L"Curve", kCheck, 20, 80, 100, 10},
    {Dialog::kArc, L"Button", L"Arc", kCheck, 20, 100, 100, 10},
    {Dialog::kBspline, L"Button", L"Bspline", kCheck, 20, 120, 100, 10},
    {Dialog::kMultiline, L"Button", L"Multiline", kCheck, 20, 140, 100, 10},
    {Dialog::kText, L"Button", L"Text", kCheck, 20, 20, 100, 10},
    {Dialog::kMtext, L"Button", L"Mtext", kCheck, 20, 40, 100, 10},
    {IDOK, L"Button", L"Ok", BS_DEFPUSHBUTTON | WS_TABSTOP, 150, 196, 50, 14},
    {IDCANCEL, L"Button", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, 210, 196, 50, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{Dialog::kTemplateId, L"Match Types",
                                           WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 270, 220,
                                           kControls};

// The types of a linear feature, as the template gallery shows the window.
std::unique_ptr<CDialog> TypicalWindow() {
  static FeatureSymbology linear;
  linear.iElementClass = FEATURETYPE_LINEAR;
  auto dialog = std::make_unique<Dialog>();
  dialog->symbology = &linear;
  if (!dialog->CreateModeless()) return nullptr;
  return dialog;
}
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, TypicalWindow);

}  // namespace

BEGIN_MESSAGE_MAP(CMatchElmTypeDialog, CDialog)
  ON_MESSAGE(WM_ACAD_KEEPFOCUS, &CMatchElmTypeDialog::OnKeepFocus)
END_MESSAGE_MAP()

CMatchElmTypeDialog::CMatchElmTypeDialog(CWnd* parent) : CDialog(kTemplate, parent) {}

BOOL CMatchElmTypeDialog::OnInitDialog() {
  SetDialogName(L"Normwright::CMatchElmTypeDialog");
  SetPersistency(TRUE);
  CDialog::OnInitDialog();
  for (const auto& boxes : {std::span<const TypeBox>(kLinearBoxes), std::span<const TypeBox>(kTextBoxes)})
    for (const TypeBox& box : boxes)
      if (CWnd* control = GetDlgItem(box.control)) control->ShowWindow(SW_HIDE);
  if (symbology == nullptr) return TRUE;
  const std::span<const TypeBox> boxes = BoxesOfClass(symbology->iElementClass);
  if (boxes.empty()) {
    MessageBoxW(nullptr, L"Not supported type.", L"Normwright", MB_OK);
    EndDialog(IDCANCEL);
    return TRUE;
  }
  for (const TypeBox& box : boxes) {
    if (CWnd* control = GetDlgItem(box.control)) control->ShowWindow(SW_SHOW);
    CheckDlgButton(box.control, symbology->Check(bMatchType + box.elementType) != 0 ? BST_CHECKED : BST_UNCHECKED);
  }
  return TRUE;
}

void CMatchElmTypeDialog::OnOK() {
  if (symbology != nullptr)
    for (const TypeBox& box : BoxesOfClass(symbology->iElementClass))
      symbology->Check(bMatchType + box.elementType) = IsDlgButtonChecked(box.control) == BST_CHECKED ? 1 : 0;
  CDialog::OnOK();
}

LRESULT CMatchElmTypeDialog::OnKeepFocus(WPARAM, LPARAM) { return TRUE; }
