#include "autocad/fte/fteoptionstabproperties.h"

#include <cmath>

#include "autocad/fte/fteoptionsdialog.h"
#include "autocad/fte/fteoptionspagepreview.h"
#include "platform/cad/acedads.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/templateregistry.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/feature.h"

namespace {

using Tab = FTEOptionsTabProperties;

constexpr int kKeyinPrecision = 10;
constexpr const wchar_t* kUnits[] = {L"Size in memory(KB)", L"Size in element count"};

constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr nw::ui::ControlTemplate kControls[] = {
    {Tab::kPaperModelCheck, L"Button", L"Paper/Model Name", kCheck | WS_DISABLED, 5, 10, 90, 10},
    {Tab::kPaperModelEdit, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_DISABLED, 100, 8, 120, 12},
    {Tab::kMaxSizeCheck, L"Button", L"Maximum Element Size", kCheck, 5, 30, 90, 10},
    {Tab::kMaxSizeEdit, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 100, 28, 50, 12},
    {Tab::kUnitList, L"ComboBox", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 155, 28, 100, 60},
};
constexpr nw::ui::DialogTemplate kTemplate{Tab::kTemplateId, L"", WS_CHILD, 0, 0, 270, 270, kControls};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, LinearFeaturePage<Tab>);

void WarnInvalidSize() {
  MessageBoxW(adsw_acadMainWnd(), L"Invalid input for max element size.", L"Normwright", MB_YESNO | MB_ICONQUESTION);
}

}  // namespace

BEGIN_MESSAGE_MAP(FTEOptionsTabProperties, CDialog)
  ON_BN_CLICKED(FTEOptionsTabProperties::kMaxSizeCheck, &FTEOptionsTabProperties::OnMaxSizeCheck)
  ON_CBN_SELCHANGE(FTEOptionsTabProperties::kUnitList, &FTEOptionsTabProperties::OnUnitChanged)
  ON_EN_CHANGE(FTEOptionsTabProperties::kMaxSizeEdit, &FTEOptionsTabProperties::OnMaxSizeEdited)
  ON_EN_KILLFOCUS(FTEOptionsTabProperties::kMaxSizeEdit, &FTEOptionsTabProperties::OnKillFocusMaxSize)
END_MESSAGE_MAP()

FTEOptionsTabProperties::FTEOptionsTabProperties() = default;

BOOL FTEOptionsTabProperties::Create(CWnd* parent) { return CDialog::Create(kTemplate, parent); }

BOOL FTEOptionsTabProperties::OnInitDialog() {
  CDialog::OnInitDialog();
  paperModelCheck_.SubclassDlgItem(kPaperModelCheck, this);
  paperModelEdit_.SubclassDlgItem(kPaperModelEdit, this);
  maxSizeCheck_.SubclassDlgItem(kMaxSizeCheck, this);
  maxSizeEdit_.SubclassDlgItem(kMaxSizeEdit, this);
  unitList_.SubclassDlgItem(kUnitList, this);
  return TRUE;
}

bool FTEOptionsTabProperties::LoadFeature(Feature* feature) {
  feature_ = feature;
  for (CWnd* control : std::initializer_list<CWnd*>{&paperModelCheck_, &paperModelEdit_, &maxSizeCheck_,
                                                     &maxSizeEdit_, &unitList_})
    control->EnableWindow(FALSE);
  if (feature == nullptr) return false;
  if (feature->Symbology.iElementClass != FEATURETYPE_CELL) return true;
  const UserEditMarks::Quiet quiet(marks_);
  marks_.Clear();
  maxSizeCheck_.EnableWindow(TRUE);
  maxSizeEdit_.EnableWindow(TRUE);
  maxSizeEdit_.SetWindowText(L"");
  unitList_.EnableWindow(TRUE);
  unitList_.ResetContent();
  for (const wchar_t* unit : kUnits) unitList_.AddString(unit);
  unitList_.SetCurSel(0);
  const FeatureSymbology& symbology = feature->Symbology;
  if (symbology.Check(bCheckCellMaxSize) != 0) {
    maxSizeCheck_.SetCheck(BST_CHECKED);
    unitList_.SetCurSel(symbology.rec.elm.cell.iMaxSizeInElements != 0 ? 1 : 0);
    CString size;
    size.Format(L"%d", symbology.rec.elm.cell.iMaxSize);
    maxSizeEdit_.SetWindowText(size.GetString());
  } else {
    maxSizeCheck_.SetCheck(BST_UNCHECKED);
    maxSizeEdit_.SetWindowText(L"");
    maxSizeEdit_.EnableWindow(FALSE);
    unitList_.EnableWindow(FALSE);
  }
  return true;
}

void FTEOptionsTabProperties::OnMaxSizeCheck() {
  if (feature_ == nullptr) return;
  feature_->Symbology.Check(bCheckCellMaxSize) = maxSizeCheck_.GetCheck() == BST_CHECKED ? 1 : 0;
  feature_->UpdateKeyins(kKeyinPrecision, false);
  if (CWnd* parent = GetParent()) parent->PostMessage(AcadFTEOptionsDialog::kFeatureChanged, 0, 0);
}

void FTEOptionsTabProperties::OnUnitChanged() {
  const int index = unitList_.GetCurSel();
  if (feature_ == nullptr || index < 0) return;
  feature_->Symbology.rec.elm.cell.iMaxSizeInElements = index;
  feature_->UpdateKeyins(kKeyinPrecision, false);
  if (CWnd* parent = GetParent()) parent->PostMessage(AcadFTEOptionsDialog::kFeatureChanged, 1, 0);
}

void FTEOptionsTabProperties::OnMaxSizeEdited() { marks_.Mark(kMaxSizeEdit); }

void FTEOptionsTabProperties::OnKillFocusMaxSize() {
  if (feature_ == nullptr) return;
  const CString text = TrimmedWindowText(maxSizeEdit_);
  if (!marks_.Take(kMaxSizeEdit) && maxSizeEdit_.GetWindowTextLength() != 0) return;
  if (text.IsEmpty()) {
    WarnInvalidSize();
    return;
  }
  double value = 0;
  if (!ReadDistanceText(text, value)) {
    WarnInvalidNumber(*this, maxSizeEdit_);
    return;
  }
  const double rounded = std::floor(value + 0.5);
  if (!(rounded > 0) || rounded > 2147483647.0) {
    WarnInvalidSize();
    return;
  }
  feature_->Symbology.rec.elm.cell.iMaxSize = static_cast<int>(rounded);
  feature_->UpdateKeyins(kKeyinPrecision, false);
  if (CWnd* parent = GetParent()) parent->PostMessage(AcadFTEOptionsDialog::kFeatureChanged, 1, 0);
}
