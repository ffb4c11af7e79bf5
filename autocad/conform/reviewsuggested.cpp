#include "autocad/conform/reviewsuggested.h"

#include <string>

#include "autocad/common/numbers.h"
#include "qvslib/src/ftm/featuretabledbsql.h"

namespace nw::conform {

namespace {

constexpr const wchar_t* kSuggestionsTable = L"Suggested_Features";

constexpr nw::ui::ControlTemplate kControls[] = {
    {-1, L"Static", L"Suggested features:", SS_LEFT, 7, 7, 200, 8},
    {CAcadReviewSuggestedDialog::kSuggestionList, L"SysListView32", L"",
     LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 7, 18, 250, 150},
    {-1, L"Static", L"Feature tables:", SS_LEFT, 265, 7, 100, 8},
    {CAcadReviewSuggestedDialog::kTargetTables, L"ListBox", L"", LBS_SORT | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 265,
     18, 100, 150},
    {IDCANCEL, L"Button", L"Close", BS_DEFPUSHBUTTON | WS_TABSTOP, 315, 175, 50, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{CAcadReviewSuggestedDialog::kTemplateId, L"Review Suggested Features",
                                           WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_SYSMENU,
                                           0,
                                           0,
                                           372,
                                           196,
                                           kControls};

}  // namespace

int CountSuggestedFeatures() {
  CString count;
  if (!ftdb::QueryFirstValue(L"SELECT COUNT (*) FROM " + ftdb::FeatureTable(kSuggestionsTable) + L" WHERE " +
                                 ftdb::Quoted(L"Type") + L" IS NOT NULL;",
                             count))
    return 0;
  int value = 0;
  return ParseInt(count, &value) ? value : 0;
}

CAcadReviewSuggestedDialog::CAcadReviewSuggestedDialog(CWnd* parent) : CDialog(kTemplate, parent) {}

void CAcadReviewSuggestedDialog::SetTableNames(const CStringList& names) {
  tableNames_.RemoveAll();
  for (POSITION at = names.GetHeadPosition(); at != nullptr;) tableNames_.AddTail(names.GetNext(at));
}

void CAcadReviewSuggestedDialog::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, kSuggestionList, suggestions_);
  DDX_Control(dx, kTargetTables, targets_);
}

BOOL CAcadReviewSuggestedDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  suggestions_.InsertColumn(0, L"Feature", LVCFMT_LEFT, 150);
  suggestions_.InsertColumn(1, L"Description", LVCFMT_LEFT, 200);
  ftdb::Query(L"SELECT " + ftdb::Quoted(L"Feature") + L", " + ftdb::Quoted(L"Description") + L" FROM " +
                  ftdb::FeatureTable(kSuggestionsTable) + L" WHERE " + ftdb::Quoted(L"Type") +
                  L" IS NOT NULL ORDER BY " + ftdb::Quoted(L"Id"),
              [&](const FeatureTableRow& row) {
                const int item = suggestions_.InsertItem(suggestions_.GetItemCount(),
                                                         row.values.empty() ? L"" : row.values[0].GetString());
                if (row.values.size() > 1) suggestions_.SetItemText(item, 1, row.values[1].GetString());
                return true;
              });
  for (POSITION at = tableNames_.GetHeadPosition(); at != nullptr;) targets_.AddString(tableNames_.GetNext(at));
  return TRUE;
}

}  // namespace nw::conform
