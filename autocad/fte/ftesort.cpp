// The sorting, finding and renumbering members of AcadFTEDialog.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "autocad/conform/featurepreviewfolders.h"
#include "autocad/conform/featurepreviews.h"
#include "autocad/fte/acadftedialog.h"
#include "autocad/fte/ftefindfeature.h"
#include "autocad/fte/sortsettingsdlg.h"
#include "platform/cad/acedads.h"
#include "qvslib/src/ftm/featuretable.h"
#include "platform/win/pathresolve.h"

namespace {

std::filesystem::path PathOf(const CString& text) { return nw::pathFromWide(text.GetString()); }

// Moves a file over whatever is at the destination; a failure is told on the command line.
bool MoveReplacing(const CString& from, const CString& to) {
  std::error_code error;
  std::filesystem::rename(PathOf(from), PathOf(to), error);
  if (error) acutPrintf(L"\nCannot move feature picture %s (error %d)", from.GetString(), error.value());
  return !error;
}

bool FileExists(const CString& path) {
  std::error_code error;
  return !path.IsEmpty() && std::filesystem::is_regular_file(PathOf(path), error);
}

// Moves the pictures of renumbered features to their new Ids through the staging folder, so
// that no move overwrites a picture that has not moved yet.
void MoveFeaturePictures(const FeatureTable& table, const std::vector<std::pair<int, int>>& pairs) {
  const CString& source = table.GetDataSourceName();
  const CString name = table.GetName();
  std::vector<int> staged;
  for (const auto& [oldId, newId] : pairs) {
    const CString picture = GetFeaturePreviewPath(oldId, source, name);
    if (!FileExists(picture)) continue;
    const CString temporary = GetFeaturePreviewTempPath(newId, source, name);
    if (!temporary.IsEmpty() && MoveReplacing(picture, temporary)) staged.push_back(newId);
  }
  for (int newId : staged)
    MoveReplacing(GetFeaturePreviewTempPath(newId, source, name), GetFeaturePreviewPath(newId, source, name));
}

}  // namespace

AcadFTEDialog::Numbering AcadFTEDialog::RenumberFeatures(FeatureTable& table) {
  // The model holds every row the tree shows, and the rows it hides by name, in tree order.
  Numbering before{{}, ChangedFeatureIds()};
  for (const auto& feature : table.Features()) before.rows.emplace_back(feature.get(), feature->Id, feature->ParentId);
  model_.NumberForSave();
  std::vector<std::pair<int, int>>& pairs = RenumberedIds();
  pairs.clear();
  for (const auto& [feature, oldId, oldParentId] : before.rows)
    if (feature->Id != oldId) pairs.emplace_back(oldId, feature->Id);
  MoveFeaturePictures(table, pairs);
  std::vector<int>& changed = ChangedFeatureIds();
  int deleted = 0;
  for (int& id : changed) {
    const auto pair = std::find_if(pairs.begin(), pairs.end(), [id](const auto& p) { return p.first == id; });
    if (pair != pairs.end()) id = pair->second;
    const CString picture = GetFeaturePreviewPath(id, table.GetDataSourceName(), table.GetName());
    std::error_code error;
    if (FileExists(picture) && std::filesystem::remove(PathOf(picture), error)) ++deleted;
  }
  if ((deleted != 0 || FeaturePreviewsExist(table.GetDataSourceName(), table.GetName()) != 0) && !changed.empty())
    GenerateFeaturePreviews(table, &changed);
  return before;
}

void AcadFTEDialog::RestoreNumbering(FeatureTable& table, const Numbering& before) {
  std::vector<std::pair<int, int>> back;
  for (const auto& [oldId, newId] : RenumberedIds()) back.emplace_back(newId, oldId);
  MoveFeaturePictures(table, back);
  RenumberedIds().clear();
  for (const auto& [feature, id, parentId] : before.rows) {
    feature->Id = id;
    feature->ParentId = parentId;
  }
  ChangedFeatureIds() = before.changed;
}

void AcadFTEDialog::OnSort() {
  if (RefusedInListView()) return;
  try {
    FeatureTable* table = GetCurrentTable();
    if (table == nullptr) return;
    CSortSettingsDlg settingsDialog(this);
    if (settingsDialog.DoModal() != IDOK) return;
    const SortSettings& settings = CurrentSortSettings();
    std::vector<int> selected;
    for (HTREEITEM item : tree_.GetSelectedItems())
      selected.push_back(static_cast<int>(static_cast<std::uint32_t>(tree_.GetItemData(item))));
    tree_.MarkItems({}, false);
    tree_.DeleteAllTreeItems();
    // Only the order changes here: the save numbers the rows by it and moves their pictures, so a
    // sort closed unsaved leaves every stored feature with its own picture.
    model_.SortFeatures(settings.key, !settings.ascending, settings.onlySelected ? &selected : nullptr);
    tree_.LoadFeatureTree(model_, kTreeExclusion);
    SetModified(true);

    tree_.UpdateItemImages(tree_.GetRootItem());
    for (HTREEITEM item = tree_.GetRootItem(); item != nullptr; item = tree_.GetNextVisibleItem(item))
      tree_.Expand(item, TVE_EXPAND);
    // The first of them becomes the caret, so that the commands find the table again.
    bool caret = true;
    for (int id : selected) {
      const HTREEITEM item = tree_.FindItemByData(tree_.GetRootItem(), static_cast<LPARAM>(static_cast<std::uint32_t>(id)));
      if (item == nullptr) continue;
      if (caret)
        tree_.SelectItem(item);
      else
        tree_.SetItemStateEx(item, TVIS_SELECTED, TVIS_SELECTED);
      caret = false;
      tree_.EnsureVisible(item);
    }
    if (caret) tree_.SelectItem(tree_.GetRootItem());
  } catch (...) {
    // Sort ends quietly on a failure, as its dialog does.
  }
}

void AcadFTEDialog::RefreshFindList() {
  if (findList_ && findList_->GetTable() != nullptr) findList_->Refresh();
}

void AcadFTEDialog::ShowFoundFeature(Feature* feature) {
  if (feature == nullptr) {
    ShowPanelControls(false);
    return;
  }
  if (currentFeature_ != nullptr) currentFeature_->RegenerateKeyins();
  currentFeature_ = feature;
  ShowFeature(feature);
  RefreshPreview();
}

void AcadFTEDialog::OnFindFeature() {
  if (!findList_) {
    auto created = std::make_unique<AcadFTEFindFeature>(*this);
    if (!created->CreateModeless(this)) return;
    findList_ = std::move(created);
  }
  toolBar_.listView = !toolBar_.listView;
  const HTREEITEM first = tree_.GetFirstSelectedItem();
  if (toolBar_.listView) {
    RECT place;
    tree_.GetWindowRect(&place);
    findList_->MoveWindow(place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
    if (findList_->GetTable() == nullptr) {
      findList_->SetTable(GetCurrentTable());
      findList_->Refresh();
    } else if (first != nullptr) {
      findList_->SelectFeatureRow(static_cast<int>(static_cast<std::uint32_t>(tree_.GetItemData(first))));
    }
  } else {
    tree_.SelectAllVisible(false);
    const int id = findList_->GetSelectedFeatureId();
    if (id >= 0) tree_.SelectItemByData(static_cast<LPARAM>(static_cast<std::uint32_t>(id)));
  }
  findList_->ShowWindow(toolBar_.listView ? SW_SHOW : SW_HIDE);
  tree_.ShowWindow(toolBar_.listView ? SW_HIDE : SW_SHOW);
}
