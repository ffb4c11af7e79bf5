// The tree of a feature table: placing rows by Id, finding them and walking by ParentId.
#include "qvslib/src/ftm/featuretable.h"

#include <algorithm>
#include <set>

#include "qvslib/src/ftm/dictionarycache.h"
#include "qvslib/src/ftm/featurecommands.h"

FeatureTable::FeatureTable(int tableIndex) { Reset(tableIndex); }

FeatureTable::FeatureTable(const CString& name) : FeatureTable(0) { name_ = name; }

// Only the identity and the cache pointer change. The cache is chosen anew on each call from the
// folder's state at that moment, so a null cache_ means the folder was not ready then.
void FeatureTable::Reset(int tableIndex) {
  tableIndex_ = tableIndex;
  name_.Empty();
  dataSourceName_.Empty();
  cache_ = DictionaryCache().IsFolderReady() ? &DictionaryCache() : nullptr;
}

void FeatureTable::Bind(Feature& feature) const {
  feature.Commands = &DefaultFeatureCommands();
  feature.TableIndex = tableIndex_;
  feature.IsBound = 1;
}

bool FeatureTable::AddFeature(std::unique_ptr<Feature> feature) {
  if (!feature) return false;
  Bind(*feature);
  feature->ParseKeyins(true);
  feature->UpdateElementClass(true);
  feature->RebuildSettingsList();
  // The Id is read into a local first because the next call moves the pointer away, and arguments
  // may be evaluated in any order. A row displaced by the same Id is returned by InsertSorted and,
  // being ignored here, destroyed at once.
  const int id = feature->Id;
  InsertSorted(id, std::move(feature));
  return true;
}

bool FeatureTable::AddCopy(std::unique_ptr<Feature> feature) {
  if (!feature) return false;
  Bind(*feature);
  ClassKeepingMatchTypes(*feature);
  const int id = feature->Id;
  InsertSorted(id, std::move(feature));
  return true;
}

// PlaceById either swaps or moves, so afterwards `feature` is the displaced row or null. With rows
// 1, 3, 5, placing Id 3 returns the old row 3, while placing Id 4 puts it before 5 and returns
// null.
std::unique_ptr<Feature> FeatureTable::InsertSorted(int id, std::unique_ptr<Feature> feature) {
  feature->Id = id;
  PlaceById(features_, feature, [](const std::unique_ptr<Feature>& row) { return row->Id; });
  return feature;
}

bool FeatureTable::ReplaceFeature(std::unique_ptr<Feature>& feature) {
  // Without the FindById test, InsertSorted would add a feature whose Id is new and leave the
  // caller with null.
  if (!feature || !FindById(feature->Id)) return false;
  const int id = feature->Id;
  feature = InsertSorted(id, std::move(feature));
  return true;
}

std::vector<std::unique_ptr<Feature>> FeatureTable::SortById() {
  // The sort must be stable, as it decides which of two rows sharing an Id stays. Ids 4, 2, 4
  // become 2, 4, 4; the 4 that stood first is kept and the other is displaced.
  std::stable_sort(features_.begin(), features_.end(), [](const auto& a, const auto& b) { return a->Id < b->Id; });
  std::vector<std::unique_ptr<Feature>> kept, displaced;
  for (auto& row : features_) {
    // The comparison is with the last kept row, since the preceding entry of features_ has already
    // been moved from.
    if (!kept.empty() && kept.back()->Id == row->Id)
      displaced.push_back(std::move(row));
    else
      kept.push_back(std::move(row));
  }
  features_ = std::move(kept);
  return displaced;
}

Feature* FeatureTable::FindById(int id) const {
  for (const auto& row : features_)
    if (row->Id == id) return row.get();
  return nullptr;
}

// Having children decides what counts as a folder, not the class or a flag, so a folder with
// nothing in it is found here.
Feature* FeatureTable::FindFeatureByName(const CString& name) const {
  for (const auto& row : features_)
    if (row->Name.CompareNoCase(name) == 0 && !HasChildren(row->Id)) return row.get();
  return nullptr;
}

Feature* FeatureTable::FindFolderByName(const CString& name) const {
  for (const auto& row : features_)
    if (row->Name.CompareNoCase(name) == 0 && HasChildren(row->Id)) return row.get();
  return nullptr;
}

// Names are put in front while climbing: in table "Std", row "Kerb" under "Roads" gives
// "Std.Roads.Kerb". A missing ancestor or an Id already in `seen` ends the climb with the names
// gathered so far.
CString FeatureTable::GetFeaturePath(int id) const {
  CString path;
  std::set<int> seen;
  for (const Feature* row = id != 0 ? FindById(id) : nullptr; row && seen.insert(row->Id).second;
       row = row->ParentId != 0 ? FindById(row->ParentId) : nullptr)
    path = path.IsEmpty() ? row->Name : row->Name + L"." + path;
  return path.IsEmpty() ? path : name_ + L"." + path;
}

int FeatureTable::GetNextId() const {
  int highest = 0;
  for (const auto& row : features_) highest = std::max(highest, row->Id);
  return features_.empty() ? 1 : highest + 1;
}

std::vector<Feature*> FeatureTable::GetChildren(int parentId) const {
  std::vector<Feature*> children;
  for (const auto& row : features_)
    if (row->ParentId == parentId) children.push_back(row.get());
  return children;
}

std::vector<Feature*> FeatureTable::GetChildFeatures(const Feature& feature) const {
  std::vector<Feature*> children = GetChildren(feature.Id);
  // The root row has ParentId 0, its own Id, and would otherwise be listed as its own child.
  std::erase_if(children, [](const Feature* row) { return row->Id == 0; });
  return children;
}

bool FeatureTable::HasChildren(int id) const {
  return std::any_of(features_.begin(), features_.end(), [&](const auto& row) { return row->ParentId == id; });
}

namespace {

// Rows below `id` in walk order, each visited once even when ParentIds form a loop.
template <class Visit>
void WalkBelow(const FeatureTable& table, int id, std::set<int>& seen, const Visit& visit) {
  if (!seen.insert(id).second) return;
  const std::vector<Feature*> children = table.GetChildren(id);
  visit(id, children);
  for (const Feature* child : children)
    if (child->Id != 0) WalkBelow(table, child->Id, seen, visit);
}

}  // namespace

// The walk visits parents first and each row is put at the front, which reverses it. For 1 with
// children 2 and 3, and 4 below 2, the visits 1, 2, 4, 3 give 3, 4, 2, 1.
std::vector<Feature*> FeatureTable::CollectSubtree(int id) const {
  std::vector<Feature*> result;
  std::set<int> seen;
  WalkBelow(*this, id, seen, [&](int at, const std::vector<Feature*>&) {
    if (Feature* row = FindById(at)) result.insert(result.begin(), row);
  });
  return result;
}

std::vector<Feature*> FeatureTable::CollectLeaves(int id) const {
  std::vector<Feature*> result;
  std::set<int> seen;
  WalkBelow(*this, id, seen, [&](int at, const std::vector<Feature*>& children) {
    if (!children.empty()) return;
    if (Feature* row = FindById(at)) result.insert(result.begin(), row);
  });
  return result;
}

bool FeatureTable::DeleteFeature(int id) {
  auto found = std::find_if(features_.begin(), features_.end(), [&](const auto& row) { return row->Id == id; });
  if (found == features_.end()) return false;
  // Erasing destroys the feature, so pointers to it from the find and collect methods end here.
  // Its children stay, still naming the deleted Id as ParentId.
  features_.erase(found);
  return true;
}

bool FeatureTable::DeleteSubtree(int id) {
  std::vector<int> ids;
  for (const Feature* row : CollectSubtree(id)) ids.push_back(row->Id);
  bool all = true;
  // DeleteFeature stands before && so that the remaining rows are still deleted after one was not
  // found.
  for (int each : ids) all = DeleteFeature(each) && all;
  return all;
}
