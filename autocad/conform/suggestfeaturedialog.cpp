#include "autocad/conform/suggestfeaturedialog.h"

#include "autocad/common/commands.h"
#include "autocad/conform/featureslist.h"
#include "autocad/conform/suggestedfeatures.h"
#include "platform/ui/acui.h"
#include "platform/ui/ddx.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/templateregistry.h"
#include "qvslib/src/ftm/featuretabledbsql.h"
#include "qvslib/src/ftm/featuretexts.h"

namespace {

using D = CAcadSuggestFeatureDialog;
using namespace nw::conform;

constexpr DWORD kReadOnly = ES_AUTOHSCROLL | ES_READONLY | WS_BORDER;
constexpr nw::ui::ControlTemplate kControls[] = {
    {-1, L"Static", L"Symbology:", SS_LEFT, 7, 7, 60, 8},
    {D::kSymbology, L"Edit", L"", ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_BORDER, 70, 7, 200, 60},
    {-1, L"Static", L"Name:", SS_LEFT, 7, 75, 60, 8},
    {D::kName, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 70, 73, 200, 12},
    {-1, L"Static", L"Description:", SS_LEFT, 7, 91, 60, 8},
    {D::kDescription, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 70, 89, 200, 12},
    {-1, L"Static", L"Location:", SS_LEFT, 7, 107, 60, 8},
    {D::kLocation, L"Edit", L"", kReadOnly, 70, 105, 180, 12},
    {D::kBrowseLocation, L"Button", L"...", BS_PUSHBUTTON | WS_TABSTOP, 254, 105, 16, 12},
    {-1, L"Static", L"Drawing:", SS_LEFT, 7, 123, 60, 8},
    {D::kDrawing, L"Edit", L"", kReadOnly, 70, 121, 200, 12},
    {-1, L"Static", L"User Name:", SS_LEFT, 7, 139, 60, 8},
    {D::kUserName, L"Edit", L"", kReadOnly, 70, 137, 200, 12},
    {IDOK, L"Button", L"Add &Feature", BS_DEFPUSHBUTTON | WS_TABSTOP, 160, 157, 55, 14},
    {IDCANCEL, L"Button", L"&Cancel", BS_PUSHBUTTON | WS_TABSTOP, 220, 157, 50, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{D::kTemplateId,
                                           L"Suggest Feature",
                                           WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_SYSMENU,
                                           0,
                                           0,
                                           277,
                                           178,
                                           kControls};
NW_REGISTER_DIALOG_TEMPLATE(kTemplate);

}  // namespace

BEGIN_MESSAGE_MAP(CAcadSuggestFeatureDialog, CDialog)
ON_BN_CLICKED(CAcadSuggestFeatureDialog::kBrowseLocation, &CAcadSuggestFeatureDialog::OnBrowseLocation)
ON_MESSAGE(WM_ACAD_KEEPFOCUS, &CAcadSuggestFeatureDialog::OnKeepFocus)
END_MESSAGE_MAP()

CAcadSuggestFeatureDialog::CAcadSuggestFeatureDialog(CWnd* parent) : CDialog(kTemplate, parent) {}

void CAcadSuggestFeatureDialog::SetTableNames(const CStringList& names) {
  tableNames_.RemoveAll();
  for (POSITION at = names.GetHeadPosition(); at != nullptr;) tableNames_.AddTail(names.GetNext(at));
}

void CAcadSuggestFeatureDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, kSymbology, symbology_);
  DDX_Text(dx, kName, name_);
  DDX_Text(dx, kDescription, description_);
  DDX_Text(dx, kLocation, location_);
  DDX_Text(dx, kDrawing, drawing_);
  DDX_Text(dx, kUserName, userName_);
}

BOOL CAcadSuggestFeatureDialog::OnInitDialog() {
  SetDialogName(L"CAcadSuggestFeatureDialog");
  SetPersistency(TRUE);
  if (record_ != nullptr) {
    Feature feature;
    DescribeUnmatchedSymbology(feature, *record_, commands_, drawing_.c_str());
    if (!feature.Keyins.IsEmpty()) {
      symbology_ = feature.GetDescription(true).str();
      name_ = GetSymbologySummaryText(&feature.Symbology, false).str();
      if (!tableNames_.IsEmpty()) location_ = tableNames_.GetHead().str();
      userName_ = GlobalCommands.state.userProfile.userName.str();
    }
  }
  CDialog::OnInitDialog();
  return TRUE;
}

void CAcadSuggestFeatureDialog::OnBrowseLocation() {
  UpdateData(TRUE);
  CAcadFeaturesList picker(this);
  picker.SetTableNames(tableNames_);
  if (picker.DoModal() != IDOK) return;
  const std::optional<CString> location = LocationOfPick(tableNames_, picker.SelectedTable(), picker.SelectedFeature());
  if (!location) {
    MessageBoxW(m_hWnd, L"Please, select group.", L"Normwright", MB_OK);
    return;
  }
  location_ = location->str();
  UpdateData(FALSE);
}

void CAcadSuggestFeatureDialog::OnOK() {
  if (!UpdateData(TRUE) || table_ == nullptr || record_ == nullptr) return;
  userName_ = GlobalCommands.state.userProfile.userName.str();
  // Nothing reaches the database before the conform dialog's export (which makes the table when
  // the database has none), so a declined export leaves the database as it was.
  if (!*table_ || (*table_)->GetName().IsEmpty()) *table_ = std::make_unique<FeatureTable>(CString(kSuggestionsTable));
  added_ = 0;
  if (ftdb::TableExists(ftdb::kTablePrefix + std::wstring(kSuggestionsTable)) && !(*table_)->Load(kSuggestionsTable))
    return;
  added_ = AddSuggestion(**table_, {name_.c_str(), description_.c_str(), location_.c_str(), drawing_.c_str()},
                         *record_, commands_);
  EndDialog(IDOK);
}
