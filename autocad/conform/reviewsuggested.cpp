/*
 * Runs the modal review of suggested features: it loads the suggestions table into memory, lists
 * its non-folder rows, and turns the checked ones into features of their target tables on OK. List
 * rows hold raw pointers into suggestions_, and the location, drawing and user of a suggestion are
 * found by climbing ParentId. Accepting or postponing only changes a check box, edits go into the
 * in-memory rows, and OnOK exports the result. The filling_ flag mutes the change handlers while
 * code, not the user, alters the list or the fields.
 */
#include "autocad/conform/reviewsuggested.h"

#include <algorithm>

#include "autocad/common/commands.h"
#include "autocad/conform/featureslist.h"
#include "autocad/conform/suggestedfeatures.h"
#include "platform/ui/acui.h"
#include "platform/ui/ddx.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/templateregistry.h"
#include "qvslib/src/ftm/elementclass.h"

namespace nw::conform {

namespace {

using D = CAcadReviewSuggestedDialog;

// Has no WS_TABSTOP, so Tab passes over the fields the user can't type in.
constexpr DWORD kReadOnly = ES_AUTOHSCROLL | ES_READONLY | WS_BORDER;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
// Position and size follow the style as x, y, width, height. The right-hand buttons end at 352 +
// 75 = 427 and the bottom row at 262 + 14 = 276; the template's 434 by 283 leaves a margin of 7
// beyond both. Labels share the id -1 because no code addresses them.
constexpr nw::ui::ControlTemplate kControls[] = {
    {D::kSuggestionList, L"SysListView32", L"",
     LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 7, 7, 340, 110},
    {D::kAccept, L"Button", L"Accept Suggestion", kButton, 352, 7, 75, 14},
    {D::kPostpone, L"Button", L"Postpone Review", kButton, 352, 25, 75, 14},
    {D::kReject, L"Button", L"Reject Suggestion", kButton, 352, 43, 75, 14},
    {-1, L"Static", L"Symbology:", SS_LEFT, 7, 124, 60, 8},
    {D::kSymbology, L"Edit", L"", ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_BORDER, 70, 122, 277, 50},
    {-1, L"Static", L"Name:", SS_LEFT, 7, 180, 60, 8},
    {D::kName, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 70, 178, 277, 12},
    {-1, L"Static", L"Description:", SS_LEFT, 7, 196, 60, 8},
    {D::kDescription, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 70, 194, 277, 12},
    {-1, L"Static", L"Location:", SS_LEFT, 7, 212, 60, 8},
    {D::kLocation, L"Edit", L"", kReadOnly, 70, 210, 257, 12},
    {D::kBrowseLocation, L"Button", L"...", kButton, 331, 210, 16, 12},
    {-1, L"Static", L"Drawing:", SS_LEFT, 7, 228, 60, 8},
    {D::kDrawing, L"Edit", L"", kReadOnly, 70, 226, 277, 12},
    {-1, L"Static", L"User Name:", SS_LEFT, 7, 244, 60, 8},
    {D::kUserName, L"Edit", L"", kReadOnly, 70, 242, 277, 12},
    {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 322, 262, 50, 14},
    {IDCANCEL, L"Button", L"Cancel", kButton, 377, 262, 50, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{D::kTemplateId,
                                           L"Review Suggested Features",
                                           WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_SYSMENU,
                                           0,
                                           0,
                                           434,
                                           283,
                                           kControls};
NW_REGISTER_DIALOG_TEMPLATE(kTemplate);

// These indexes must match the order of the InsertColumn calls in OnInitDialog. Column 0 is
// Status, whose cell carries the check box and no text.
constexpr int kTableColumn = 1;
constexpr int kNameColumn = 2;
constexpr int kUserColumn = 3;

}  // namespace

// The list and the edit boxes also send these notices when code changes them, which is why the
// change handlers test filling_ first.
BEGIN_MESSAGE_MAP(CAcadReviewSuggestedDialog, CDialog)
ON_BN_CLICKED(CAcadReviewSuggestedDialog::kAccept, &CAcadReviewSuggestedDialog::OnAcceptSuggestion)
ON_BN_CLICKED(CAcadReviewSuggestedDialog::kPostpone, &CAcadReviewSuggestedDialog::OnPostponeReview)
ON_BN_CLICKED(CAcadReviewSuggestedDialog::kReject, &CAcadReviewSuggestedDialog::OnRejectSuggestion)
ON_BN_CLICKED(CAcadReviewSuggestedDialog::kBrowseLocation, &CAcadReviewSuggestedDialog::OnBrowseLocation)
ON_NOTIFY(NM_DBLCLK, CAcadReviewSuggestedDialog::kSuggestionList, &CAcadReviewSuggestedDialog::OnToggleCheck)
ON_NOTIFY(LVN_ITEMCHANGED, CAcadReviewSuggestedDialog::kSuggestionList,
          &CAcadReviewSuggestedDialog::OnSelectionChanged)
ON_EN_CHANGE(CAcadReviewSuggestedDialog::kName, &CAcadReviewSuggestedDialog::OnNameChanged)
ON_EN_CHANGE(CAcadReviewSuggestedDialog::kDescription, &CAcadReviewSuggestedDialog::OnDescriptionChanged)
ON_MESSAGE(WM_ACAD_KEEPFOCUS, &CAcadReviewSuggestedDialog::OnKeepFocus)
END_MESSAGE_MAP()

CAcadReviewSuggestedDialog::CAcadReviewSuggestedDialog(CWnd* parent) : CDialog(kTemplate, parent) {}

CAcadReviewSuggestedDialog::~CAcadReviewSuggestedDialog() = default;

// Replaces the whole list, so it belongs before the dialog opens: FillList appends the tables that
// suggestions name, and a later call would drop them.
void CAcadReviewSuggestedDialog::SetTableNames(const CStringList& names) {
  tableNames_.RemoveAll();
  for (POSITION at = names.GetHeadPosition(); at != nullptr;) tableNames_.AddTail(names.GetNext(at));
}

void CAcadReviewSuggestedDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kSuggestionList, list_);
  DDX_Text(dx, kSymbology, symbology_);
  DDX_Text(dx, kName, name_);
  DDX_Text(dx, kDescription, description_);
  DDX_Text(dx, kLocation, location_);
  DDX_Text(dx, kDrawing, drawing_);
  DDX_Text(dx, kUserName, userName_);
}

BOOL CAcadReviewSuggestedDialog::OnInitDialog() {
  SetDialogName(L"CAcadReviewSuggestedDialog");
  SetPersistency(TRUE);
  // Set before the base call, which runs the data exchange and fills the edit boxes; their change
  // notices must not be taken for typing.
  filling_ = true;
  CDialog::OnInitDialog();
  suggestions_ = std::make_unique<FeatureTable>(0);
  // When the load fails, the list gets no columns and no rows, and the dialog still opens with
  // blank fields.
  if (suggestions_->Load(kSuggestionsTable)) {
    loaded_ = true;
    list_.InsertColumn(0, L"Status", LVCFMT_LEFT, 50);
    list_.InsertColumn(kTableColumn, L"Feature Table", LVCFMT_LEFT, 100);
    list_.InsertColumn(kNameColumn, L"Feature Name", LVCFMT_LEFT, 250);
    list_.InsertColumn(kUserColumn, L"User", LVCFMT_LEFT, 100);
    list_.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES);
    FillList();
  }
  filling_ = false;
  // Selection notices raised during FillList were ignored, so the fields are filled once here.
  ShowSelected();
  return TRUE;
}

// Adds one row per suggestion with its table, name and user. Needs suggestions_ loaded and the
// columns inserted.
void CAcadReviewSuggestedDialog::FillList() {
  list_.DeleteAllItems();
  for (const std::unique_ptr<Feature>& row : suggestions_->Features()) {
    if ((row->Flags & FEATUREFLAG_TYPE_FOLDER) != 0) continue;
    row->Commands = &GlobalCommands;
    row->IsBound = 1;
    const int item = list_.InsertItem(list_.GetItemCount(), L"");
    list_.SetItemText(item, kNameColumn, row->Name);
    // The row borrows the feature; suggestions_ keeps ownership. The pointer is good only until
    // DeleteFeature removes that feature.
    list_.SetItemData(item, reinterpret_cast<DWORD_PTR>(row.get()));
    const Feature* location = ParentOf(row.get());
    const CString table = LocationTableName(location != nullptr ? location->Name : CString());
    list_.SetItemText(item, kTableColumn, table);
    // Makes the suggestion's own table available to the picker in OnBrowseLocation, even if the
    // caller didn't list it. Find prevents a second entry when several suggestions share a table.
    if (!table.IsEmpty() && tableNames_.Find(table) == nullptr) tableNames_.AddTail(table);
    // Who suggested each row, without selecting it, as its User Name field shows.
    if (const Feature* user = UserOf(row.get())) list_.SetItemText(item, kUserColumn, user->Name);
  }
  if (list_.GetItemCount() > 0) list_.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Gives -1 when nothing is selected, which SuggestionOfRow turns into null, so the two calls can
// be nested without a check.
int CAcadReviewSuggestedDialog::SelectedRow() const { return list_.GetNextItem(-1, LVNI_SELECTED); }

Feature* CAcadReviewSuggestedDialog::SuggestionOfRow(int row) const {
  return row < 0 ? nullptr : reinterpret_cast<Feature*>(list_.GetItemData(row));
}

// Accepts null and returns null for it, so calls can be chained up the tree; a missing link
// anywhere ends the chain in null.
Feature* CAcadReviewSuggestedDialog::ParentOf(const Feature* feature) const {
  return feature != nullptr && suggestions_ ? suggestions_->FindById(feature->ParentId) : nullptr;
}

// Three steps up: suggestion to location, location to drawing, drawing to user.
Feature* CAcadReviewSuggestedDialog::UserOf(const Feature* suggestion) const {
  return ParentOf(ParentOf(ParentOf(suggestion)));
}

// Fills the fields from the selected row and its ancestors. With no selection, or where an
// ancestor is missing, the fields concerned become blank.
void CAcadReviewSuggestedDialog::ShowSelected() {
  const Feature* suggestion = SuggestionOfRow(SelectedRow());
  const Feature* location = ParentOf(suggestion);
  const Feature* drawing = ParentOf(location);
  const Feature* user = UserOf(suggestion);
  auto nameOf = [](const Feature* row) { return row != nullptr ? row->Name.str() : std::wstring(); };
  symbology_ = suggestion != nullptr ? suggestion->GetDescription(true).str() : std::wstring();
  name_ = nameOf(suggestion);
  description_ = suggestion != nullptr ? suggestion->Description.str() : std::wstring();
  location_ = nameOf(location);
  drawing_ = nameOf(drawing);
  userName_ = nameOf(user);
  // Writing the edit boxes raises EN_CHANGE; without the flag OnNameChanged and
  // OnDescriptionChanged would run in the middle of the transfer.
  filling_ = true;
  UpdateData(FALSE);
  filling_ = false;
}

void CAcadReviewSuggestedDialog::OnSelectionChanged(NMHDR*, LRESULT* result) {
  if (result != nullptr) *result = 0;
  if (!filling_) ShowSelected();
}

// Only sets the check mark. The feature is created in OnOK, so the choice can be undone until
// then.
void CAcadReviewSuggestedDialog::OnAcceptSuggestion() {
  const int row = SelectedRow();
  if (row >= 0) list_.SetCheck(row, TRUE);
}

// Clears the check mark; an unchecked suggestion is passed over by AddAcceptedSuggestions and
// remains in the suggestions table.
void CAcadReviewSuggestedDialog::OnPostponeReview() {
  const int row = SelectedRow();
  if (row >= 0) list_.SetCheck(row, FALSE);
}

void CAcadReviewSuggestedDialog::OnToggleCheck(NMHDR*, LRESULT* result) {
  if (result != nullptr) *result = 0;
  const int row = SelectedRow();
  if (row >= 0) list_.SetCheck(row, !list_.GetCheck(row));
}

void CAcadReviewSuggestedDialog::OnRejectSuggestion() {
  if (MessageBoxW(m_hWnd, L"Are you sure that you want to delete selected item(s) ?", L"Normwright",
                  MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  std::vector<int> rows;
  for (int row = list_.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list_.GetNextItem(row, LVNI_SELECTED))
    rows.push_back(row);
  // Highest index first, because deleting a row shifts those below it up: with rows 2 and 5,
  // removing 2 first would make 5 point at the wrong row.
  std::sort(rows.rbegin(), rows.rend());
  for (int row : rows) {
    const Feature* suggestion = SuggestionOfRow(row);
    if (!loaded_ || suggestion == nullptr) continue;
    // Taken while the feature is alive, since suggestion dangles once DeleteFeature has run.
    const int id = suggestion->Id;
    if (suggestions_->FindById(id) == nullptr) continue;
    // The row goes before its feature, so no notice of the list reads a deleted feature.
    filling_ = true;
    list_.DeleteItem(row);
    filling_ = false;
    suggestions_->DeleteFeature(id);
  }
  // The deletion's own notices were muted, so the fields would otherwise go on showing the
  // rejected suggestion.
  ShowSelected();
}

// Runs on each change of the text, so the name is in the suggestion at once and no separate save
// step is needed.
void CAcadReviewSuggestedDialog::OnNameChanged() {
  if (filling_) return;
  UpdateData(TRUE);
  const int row = SelectedRow();
  Feature* suggestion = SuggestionOfRow(row);
  if (!loaded_ || suggestion == nullptr || suggestion->Name.CompareNoCase(name_.c_str()) == 0) return;
  // Stored before the list text is set: if that call raises an item-changed notice, ShowSelected
  // reads the new name and not the old one.
  suggestion->Name = name_.c_str();
  list_.SetItemText(row, kNameColumn, suggestion->Name);
}

// Works like OnNameChanged, but the description has no list column to update.
void CAcadReviewSuggestedDialog::OnDescriptionChanged() {
  if (filling_) return;
  UpdateData(TRUE);
  Feature* suggestion = SuggestionOfRow(SelectedRow());
  if (!loaded_ || suggestion == nullptr || suggestion->Description.CompareNoCase(description_.c_str()) == 0) return;
  suggestion->Description = description_.c_str();
}

void CAcadReviewSuggestedDialog::OnBrowseLocation() {
  filling_ = true;
  // Pulls the present texts into the members first, because the UpdateData(FALSE) at the end
  // rewrites every field from them.
  UpdateData(TRUE);
  filling_ = false;
  {
    CAcadFeaturesList picker(this);
    picker.SetTableNames(tableNames_);
    if (picker.DoModal() == IDOK) {
      const std::optional<CString> location =
          LocationOfPick(tableNames_, picker.SelectedTable(), picker.SelectedFeature());
      // No location can be formed from the pick, so the old one is kept and nothing is changed.
      if (!location) {
        MessageBoxW(m_hWnd, L"Please, select group.", L"Normwright", MB_OK);
        return;
      }
      location_ = location->str();
    }
  }
  // Also reached when the picker is cancelled; location_ then still holds the row's present name,
  // and the assignment below changes nothing.
  Feature* locationRow = ParentOf(SuggestionOfRow(SelectedRow()));
  if (!loaded_ || locationRow == nullptr) return;
  // Every suggestion under the location row moves with it.
  locationRow->Name = location_.c_str();
  const CString table = LocationTableName(locationRow->Name);
  // The table column is derived from the location's name, so siblings need refreshing too: if the
  // location row has Id 12, each listed suggestion with ParentId 12 gets the new table name.
  for (int row = 0; row < list_.GetItemCount(); ++row) {
    const Feature* suggestion = SuggestionOfRow(row);
    if (suggestion != nullptr && suggestion->ParentId == locationRow->Id) list_.SetItemText(row, kTableColumn, table);
  }
  filling_ = true;
  UpdateData(FALSE);
  filling_ = false;
}

// Copies each checked suggestion into its target table, in memory only. The tables loaded go into
// used, owned by the caller, which must export them. The result pairs a suggestion's Id with the
// table that took it, so that OnOK can delete exactly those whose table was exported.
std::vector<std::pair<int, CString>> CAcadReviewSuggestedDialog::AddAcceptedSuggestions(
    std::vector<std::unique_ptr<FeatureTable>>& used) {
  std::vector<std::pair<int, CString>> added;
  for (int row = 0; row < list_.GetItemCount(); ++row) {
    const Feature* suggestion = SuggestionOfRow(row);
    if (!list_.GetCheck(row) || suggestion == nullptr) continue;
    const Feature* locationRow = ParentOf(suggestion);
    const CString location = locationRow != nullptr ? locationRow->Name : CString();
    const CString tableName = LocationTableName(location);
    const CString groupName = LocationGroupName(location);
    // Each table is loaded once, its name compared without regard to case. Three suggestions for
    // one table thus land in the same object and are exported together; separate copies would
    // overwrite one another.
    auto found = std::find_if(used.begin(), used.end(),
                              [&](const auto& table) { return table->GetName().CompareNoCase(tableName) == 0; });
    FeatureTable* target = found != used.end() ? found->get() : nullptr;
    if (target == nullptr) {
      auto loaded = std::make_unique<FeatureTable>(0);
      // The suggestion is left out of the result and so stays in the suggestions table.
      if (!loaded->Load(tableName)) continue;
      // Points at the table itself, not at the vector's element, so it stays valid when used grows
      // or the pointer is moved into it.
      target = loaded.get();
      used.push_back(std::move(loaded));
    }
    // A folder of that name wins over a feature of that name. If neither exists, the new feature
    // gets ParentId 0.
    const Feature* group = target->FindFolderByName(groupName);
    if (group == nullptr) group = target->FindFeatureByName(groupName);
    auto feature = std::make_unique<Feature>();
    feature->Name = suggestion->Name;
    feature->Description = suggestion->Description;
    feature->Keyins = suggestion->Keyins;
    // The suggestion's Id belongs to the suggestions table, so the new feature needs one from the
    // target.
    feature->Id = target->GetNextId();
    feature->ParentId = group != nullptr ? group->Id : 0;
    feature->Symbology.iElementClass = suggestion->Symbology.iElementClass;
    feature->Symbology.rec.elm.iType = ElementClassToDraftType(suggestion->Symbology.iElementClass);
    // Called after the class and the draft type derived from it are both set.
    feature->UpdateElementClass(true);
    if (target->AddFeature(std::move(feature))) added.emplace_back(suggestion->Id, target->GetName());
  }
  return added;
}

// Order matters: target tables are exported first, and a suggestion is deleted only once its
// feature has been written. The dialog closes with IDOK whether or not the exports succeed.
void CAcadReviewSuggestedDialog::OnOK() {
  // From here on rows of the list may name suggestions already deleted: the list is not read.
  filling_ = true;
  std::vector<std::unique_ptr<FeatureTable>> used;
  const std::vector<std::pair<int, CString>> added = AddAcceptedSuggestions(used);
  if (loaded_) {
    for (const std::unique_ptr<FeatureTable>& table : used) {
      // Suggestions of a table that failed to export are kept. With two accepted for table A and
      // one for B, if only B fails, the two for A are deleted and the one for B remains for a
      // later review.
      if (!ExportTableWithVersion(table.get(), false)) continue;
      for (const auto& [suggestionId, tableName] : added)
        if (tableName.CompareNoCase(table->GetName()) == 0) suggestions_->DeleteFeature(suggestionId);
    }
    // Done even when nothing was accepted, since names, descriptions, locations and rejections may
    // have changed.
    ExportTableWithVersion(suggestions_.get(), true);
    const std::optional<int> left = CountSuggestionRows();
    // The table is dropped only on a known count of zero; an empty result means the count could
    // not be had, and the table stays.
    if (left && *left == 0) suggestions_->DropFromDatabase();
  }
  EndDialog(IDOK);
}

}  // namespace nw::conform
