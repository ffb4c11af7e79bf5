#include "autocad/tools/featuretree.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "autocad/tools/featuretools.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/featuretable.h"

namespace {

constexpr int kGroupClass = 99;

bool IsFolder(const Feature& feature) { return (feature.Flags & FEATUREFLAG_TYPE_FOLDER) != 0; }

bool IsGroupForCopy(const Feature& feature) {
  return IsFolder(feature) || feature.Symbology.iElementClass == kGroupClass;
}

using NodeList = std::vector<std::unique_ptr<CFeatureTreeNode>>;

// A null list means no restriction, so every Id counts as selected; an empty list selects nothing.
bool Selected(const std::vector<int>* selectedIds, int id) {
  return selectedIds == nullptr || std::find(selectedIds->begin(), selectedIds->end(), id) != selectedIds->end();
}

// Compares each position with every later one and swaps in place. A pair with an unselected node
// is skipped, so such a node never moves: with positions 0 and 2 selected, only those two can
// trade places and position 1 stays.
void SortLevel(NodeList& level, int sortKey, bool descending, const std::vector<int>* selectedIds) {
  const std::size_t n = level.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      // Null entries do occur: the root list holds one for each table without rows.
      if (!level[i] || !level[j] || level[i]->GetFeature() == nullptr || level[j]->GetFeature() == nullptr) continue;
      if (!Selected(selectedIds, level[i]->GetFeatureId()) || !Selected(selectedIds, level[j]->GetFeatureId()))
        continue;
      const bool compared = level[i]->GetFeature()->CompareForSort(*level[j]->GetFeature(), sortKey);
      if (compared != descending) std::swap(level[i], level[j]);
    }
  }
}

}  // namespace

// Node ------------------------------------------------------------------------------------------

CFeatureTreeNode::CFeatureTreeNode(CFeatureTreeNode* parent, Feature* feature) : feature_(feature), parent_(parent) {}

// Children and node flags are left as they are, which is why the node should be an empty one.
void CFeatureTreeNode::Attach(CFeatureTreeNode* parent, Feature* feature) {
  parent_ = parent;
  feature_ = feature;
  key_ = 0;
}

int CFeatureTreeNode::GetFeatureId() const { return feature_ != nullptr ? feature_->Id : -1; }

CString CFeatureTreeNode::GetFeatureName() const { return feature_ != nullptr ? feature_->Name : CString(); }

CFeatureTreeNode* CFeatureTreeNode::FindById(int id, bool descend) {
  if (GetFeatureId() == id) return this;
  for (const auto& child : children_) {
    if (!descend) {
      if (child->GetFeatureId() == id) return child.get();
    } else if (CFeatureTreeNode* found = child->FindById(id, true)) {
      return found;
    }
  }
  return nullptr;
}

CFeatureTreeNode* CFeatureTreeNode::FindByFeature(const Feature& feature, bool descend) {
  return FindById(feature.Id, descend);
}

int CFeatureTreeNode::PrependChild(std::unique_ptr<CFeatureTreeNode> child) {
  child->parent_ = this;
  children_.insert(children_.begin(), std::move(child));
  return static_cast<int>(children_.size());
}

void CFeatureTreeNode::InsertChildByKey(std::unique_ptr<CFeatureTreeNode> child) {
  child->parent_ = this;
  const int key = child->key_;
  // The strict comparison puts a child behind those of equal key, so children of equal key keep
  // the order in which they were added. Rebuild and CloneInto build their sibling lists through
  // this.
  auto place = std::find_if(children_.begin(), children_.end(), [key](const auto& c) { return c->key_ > key; });
  children_.insert(place, std::move(child));
}

void CFeatureTreeNode::InsertChildAfter(std::unique_ptr<CFeatureTreeNode> child, int featureId) {
  child->parent_ = this;
  auto place = std::find_if(children_.begin(), children_.end(),
                            [featureId](const auto& c) { return c->GetFeatureId() == featureId; });
  // Without a match, place is already the end, which must not be incremented; inserting there
  // appends.
  if (place != children_.end()) ++place;
  children_.insert(place, std::move(child));
}

// By Id, any node whose feature has the same number matches, which is enough for reordering. By
// pointer, only a node of the very same Feature matches, so removal cannot hit a different feature
// that happens to share the Id.
NodeList::iterator CFeatureTreeNode::FindChildSlot(const CFeatureTreeNode& child, bool byId) {
  return std::find_if(children_.begin(), children_.end(), [&](const auto& c) {
    return byId ? c->GetFeatureId() == child.GetFeatureId() : c->feature_ == child.feature_;
  });
}

bool CFeatureTreeNode::MoveChild(const CFeatureTreeNode& child, int mode) {
  auto slot = FindChildSlot(child, true);
  if (slot == children_.end()) return false;
  const std::size_t i = static_cast<std::size_t>(slot - children_.begin());
  // Cannot underflow: the child was found, so the list has at least one entry.
  const std::size_t last = children_.size() - 1;
  std::unique_ptr<CFeatureTreeNode> moving;
  std::size_t target = i;
  switch (mode) {
    case 1: target = i == 0 ? 0 : i - 1; break;
    case 2: target = 0; break;
    case 3: target = i == last ? last : i + 1; break;
    case 4: target = last; break;
    default: return true;
  }
  if (target == i) return true;
  moving = std::move(children_[i]);
  // The target is the index in the finished list, so it needs no correction after the erase.
  // Moving B one place down in A B C D: i is 1 and target 2, the erase leaves A C D, and inserting
  // at 2 gives A C B D.
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(target), std::move(moving));
  return true;
}

std::unique_ptr<CFeatureTreeNode> CFeatureTreeNode::RemoveChild(const CFeatureTreeNode& child) {
  auto slot = FindChildSlot(child, false);
  if (slot == children_.end()) return nullptr;
  // The pointer is moved out first, because erasing a slot that still owned the node would destroy
  // it. The node keeps its old parent pointer until one of the insert methods sets a new one.
  std::unique_ptr<CFeatureTreeNode> removed = std::move(*slot);
  children_.erase(slot);
  return removed;
}

bool CFeatureTreeNode::DetachChild(const CFeatureTreeNode& child) {
  auto slot = FindChildSlot(child, false);
  if (slot == children_.end()) return false;
  // If the argument is the listed node itself, the reference is dead from here on.
  children_.erase(slot);
  return true;
}

// Recursive: each level adds its feature to the table, then clones its children under the new
// node. Nothing is linked into newParent here, so copying a group into itself does not lengthen
// the lists being walked; the caller links the returned node. A node without a feature yields
// null, and its subtree is left out of the copy.
std::unique_ptr<CFeatureTreeNode> CFeatureTreeNode::CloneInto(CFeatureTreeNode* newParent, FeatureTable& table) const {
  if (feature_ == nullptr) return nullptr;
  const int newId = table.GetNextId();
  const int newParentId = newParent != nullptr ? newParent->GetFeatureId() : 0;
  std::unique_ptr<Feature> copy;
  if (IsGroupForCopy(*feature_)) {
    copy = NewFeatureFromSymbology(newId, newParentId, feature_->Symbology.rec);
    copy->Name = feature_->Name;
    // Set even when the source counted as a group by its element class alone, so the copy is a
    // folder to SortFeatures as well.
    copy->Flags |= FEATUREFLAG_TYPE_FOLDER;
    copy->Symbology.rec.elm.iType = 0;
    copy->UpdateElementClass(true);
  } else {
    copy = NewFeatureFromSymbologyBlock(newId, newParentId, *feature_);
    copy->Name = feature_->Name;
  }
  // Taken before the move below empties copy; the table owns the feature from then on and the node
  // only points at it.
  Feature* added = copy.get();
  table.AddCopy(std::move(copy));
  auto node = std::make_unique<CFeatureTreeNode>(newParent, added);
  for (const auto& child : children_)
    if (auto clone = child->CloneInto(node.get(), table)) node->InsertChildByKey(std::move(clone));
  return node;
}

// A parent gets its Id before its children are visited, so GetFeatureId() on the parent already
// gives the new number. A root with children A and C, and B under A, becomes root 0, A 1 (parent
// 0), B 2 (parent 1), C 3 (parent 0). A root has no parent node and keeps its ParentId.
void CFeatureTreeNode::Renumber(int& counter) {
  if (feature_ != nullptr) {
    const int parentId = parent_ != nullptr ? parent_->GetFeatureId() : feature_->ParentId;
    if (feature_->Id != counter || feature_->ParentId != parentId) flags_ |= kChangedFlag;
    feature_->Id = counter;
    feature_->ParentId = parentId;
  }
  ++counter;
  for (const auto& child : children_) child->Renumber(counter);
}

// Order is checked among siblings only, uniqueness over the whole tree through seen. Children 2
// and 5 pass, and so does a 3 below the 5, while 5 before 2 or a second 3 fails. A node without a
// feature reports -1 and fails too. After a false result seen is only partly filled.
bool CFeatureTreeNode::KeepsIdOrder(std::set<int>& seen) const {
  int previous = 0;
  for (const auto& child : children_) {
    const int id = child->GetFeatureId();
    if (id <= previous || !seen.insert(id).second || !child->KeepsIdOrder(seen)) return false;
    previous = id;
  }
  return true;
}

// Works from each parent on its children, so the ParentId of the node it is called on is not
// touched.
void CFeatureTreeNode::AdoptParentIds() {
  for (const auto& child : children_) {
    Feature* feature = child->feature_;
    if (feature != nullptr && feature->ParentId != GetFeatureId()) {
      feature->ParentId = GetFeatureId();
      child->flags_ |= kChangedFlag;
    }
    child->AdoptParentIds();
  }
}

// Two flag words are involved: the mask goes into the feature's Flags, the changed mark into the
// node's own flags_. The mark is set even if the feature already had the bits.
void CFeatureTreeNode::SetFeatureFlags(int mask, bool descend) {
  if (feature_ != nullptr) feature_->Flags |= mask;
  flags_ |= kChangedFlag;
  if (descend)
    for (const auto& child : children_) child->SetFeatureFlags(mask, true);
}

void CFeatureTreeNode::ClearFeatureFlags(int mask, bool descend) {
  if (feature_ != nullptr) feature_->Flags &= ~mask;
  flags_ |= kChangedFlag;
  if (descend)
    for (const auto& child : children_) child->ClearFeatureFlags(mask, true);
}

void CFeatureTreeNode::CollectInto(std::vector<Feature*>& features) const {
  if (feature_ != nullptr) features.push_back(feature_);
  for (const auto& child : children_) child->CollectInto(features);
}

std::vector<Feature*> CFeatureTreeNode::CollectFeatures() const {
  std::vector<Feature*> features;
  CollectInto(features);
  return features;
}

// Tree ------------------------------------------------------------------------------------------

CFeatureTree::~CFeatureTree() { Clear(); }

void CFeatureTree::LoadTables(const std::vector<CString>& names) {
  tableNames_ = names;
  for (std::size_t i = 0; i < names.size(); ++i) {
    auto table = std::make_unique<FeatureTable>(static_cast<int>(i));
    // The table stays registered whatever comes of the load, so the positions of the later names
    // do not shift.
    table->Load(names[i]);
    tables_[names[i]] = table.get();
    ownedTables_.push_back(std::move(table));
  }
  Rebuild();
}

// Names are added to those already present, so Clear comes before a second attach; otherwise a
// table would be listed and shown twice. Skipped null entries take no position, so table indexes
// count only the tables attached.
void CFeatureTree::AttachTables(const std::map<CString, FeatureTable*>& tables) {
  for (const auto& [name, table] : tables) {
    if (table == nullptr) continue;
    tableNames_.push_back(name);
    tables_[name] = table;
  }
  Rebuild();
}

void CFeatureTree::DeleteRoots() {
  roots_.clear();
  standInRoots_.clear();
}

void CFeatureTree::Rebuild() {
  DeleteRoots();
  for (const CString& name : tableNames_) {
    const auto found = tables_.find(name);
    FeatureTable* table = found != tables_.end() ? found->second : nullptr;
    if (table == nullptr || table->Features().empty()) {
      // The null entry keeps later roots at the same index as their table names.
      roots_.push_back(nullptr);
      continue;
    }
    const auto& features = table->Features();
    // A table without its root row (made outside the system, or whose creation stopped
    // part-way) hangs under a root of the tree's own, so that its rows, which name the root as
    // their parent, are shown and none of them is taken for the root.
    Feature* rootFeature = features.front().get();
    if (rootFeature->Id != 0) {
      auto standIn = std::make_unique<Feature>();
      standIn->Name = table->GetName();
      standIn->Flags = FEATUREFLAG_TYPE_FOLDER | FEATUREFLAG_ROOT;
      rootFeature = standIn.get();
      standInRoots_.push_back(std::move(standIn));
    }
    auto root = std::make_unique<CFeatureTreeNode>(nullptr, rootFeature);
    // The nodes placed, by their feature's Id (a table holds each Id once), so that a table of
    // thousands of rows does not search the tree for every row's parent.
    std::unordered_map<int, CFeatureTreeNode*> placedById = {{root->GetFeatureId(), root.get()}};
    // Rows wait until their parent is in the tree; a pass that places nothing ends the wait.
    std::vector<Feature*> waiting;
    for (const auto& feature : features)
      if (feature.get() != rootFeature) waiting.push_back(feature.get());
    for (bool placed = true; placed && !waiting.empty();) {
      placed = false;
      std::vector<Feature*> still;
      // For rows 3 (parent 7) and 7 (parent 0) under root 0, the first pass places 7 and keeps 3
      // waiting, and the second places 3. A row whose parent never turns up is still waiting when
      // a pass places nothing, and stays out of the tree.
      for (Feature* feature : waiting) {
        if (const auto parent = placedById.find(feature->ParentId); parent != placedById.end()) {
          auto node = std::make_unique<CFeatureTreeNode>(parent->second, feature);
          // Recorded before the move below empties node. The pointer stays good because child
          // lists hold their nodes by unique_ptr, so a growing list moves the pointers and not the
          // nodes.
          placedById.try_emplace(feature->Id, node.get());
          parent->second->InsertChildByKey(std::move(node));
          placed = true;
        } else {
          still.push_back(feature);
        }
      }
      waiting.swap(still);
    }
    roots_.push_back(std::move(root));
  }
}

void CFeatureTree::Clear() {
  DeleteRoots();
  ClearTables();
}

// Called without DeleteRoots first, this would leave nodes pointing at features deleted along with
// the owned tables; Clear keeps the right order.
void CFeatureTree::ClearTables() {
  tables_.clear();
  tableNames_.clear();
  ownedTables_.clear();
}

CFeatureTreeNode* CFeatureTree::GetRootNode(int tableIndex) const {
  if (tableIndex < 0 || static_cast<std::size_t>(tableIndex) >= roots_.size()) return nullptr;
  return roots_[static_cast<std::size_t>(tableIndex)].get();
}

FeatureTable* CFeatureTree::GetTableAt(int tableIndex) const {
  if (tableIndex < 0 || static_cast<std::size_t>(tableIndex) >= tableNames_.size()) return nullptr;
  const auto found = tables_.find(tableNames_[static_cast<std::size_t>(tableIndex)]);
  return found != tables_.end() ? found->second : nullptr;
}

// Compares the name the table itself reports, not the key it is stored under, and case matters.
FeatureTable* CFeatureTree::FindTableByName(const CString& name) const {
  for (const auto& [key, table] : tables_)
    if (table != nullptr && table->GetName().Compare(name) == 0) return table;
  return nullptr;
}

CFeatureTreeNode* CFeatureTree::FindNode(int featureId, int tableIndex) const {
  CFeatureTreeNode* root = GetRootNode(tableIndex);
  return root != nullptr ? root->FindById(featureId, true) : nullptr;
}

CFeatureTreeNode* CFeatureTree::FindNodeForFeature(const Feature& feature, int tableIndex) const {
  return FindNode(feature.Id, tableIndex);
}

// Both lookups and the test for a parent come before anything is linked, so a false result leaves
// the tree unchanged. The feature's ParentId is not set here; it follows the tree when the Ids are
// next numbered.
bool CFeatureTree::PlaceNode(Feature& feature, int referenceId, unsigned mode, int tableIndex) {
  CFeatureTreeNode* reference = FindNode(referenceId, tableIndex);
  if (reference == nullptr || GetTableAt(tableIndex) == nullptr) return false;
  if (mode == kFirstChild) {
    reference->PrependChild(std::make_unique<CFeatureTreeNode>(reference, &feature));
  } else if (mode == kLastChild) {
    reference->InsertChildByKey(std::make_unique<CFeatureTreeNode>(reference, &feature));
  } else {
    CFeatureTreeNode* parent = reference->GetParent();
    if (parent == nullptr) return false;
    parent->InsertChildAfter(std::make_unique<CFeatureTreeNode>(parent, &feature), referenceId);
  }
  return true;
}

bool CFeatureTree::InsertFeature(Feature& feature, int referenceId, unsigned mode, int tableIndex) {
  return PlaceNode(feature, referenceId, mode, tableIndex);
}

// The node is made first and keeps the feature's address, which does not change when ownership
// passes to the table. PlaceNode has already checked that the table exists.
bool CFeatureTree::InsertFeature(std::unique_ptr<Feature>& feature, int referenceId, unsigned mode, int tableIndex) {
  if (!feature || !PlaceNode(*feature, referenceId, mode, tableIndex)) return false;
  GetTableAt(tableIndex)->AddFeature(std::move(feature));
  return true;
}

void CFeatureTree::RenumberAll() {
  for (std::size_t i = 0; i < roots_.size(); ++i) {
    if (!roots_[i]) continue;
    int counter = 0;
    roots_[i]->Renumber(counter);
    FeatureTable* table = GetTableAt(static_cast<int>(i));
    if (table == nullptr) continue;
    const std::vector<Feature*> inTree = roots_[i]->CollectFeatures();
    // Matched by address, because a row outside the tree may carry the same Id as one inside it.
    // After Renumber the counter is the number of nodes: with 4 nodes the tree holds 0 to 3 and
    // the first row outside it gets 4.
    const std::set<const Feature*> placed(inTree.begin(), inTree.end());
    for (const auto& feature : table->Features())
      if (!placed.contains(feature.get())) feature->Id = counter++;
    table->SortById();
  }
}

// Every table is checked before any ParentId is written. The first one that fails has all tables
// renumbered, including those in order, and Renumber sets the ParentIds as well, so the function
// can return at once.
bool CFeatureTree::NumberForSave() {
  for (std::size_t i = 0; i < roots_.size(); ++i) {
    if (!roots_[i]) continue;
    std::set<int> seen = {roots_[i]->GetFeatureId()};
    if (roots_[i]->GetFeatureId() != 0 || !roots_[i]->KeepsIdOrder(seen)) {
      RenumberAll();
      return true;
    }
    // Rows the tree hides keep their Ids too; one that shares an Id with a tree row needs new Ids.
    if (FeatureTable* table = GetTableAt(static_cast<int>(i))) {
      const std::vector<Feature*> inTree = roots_[i]->CollectFeatures();
      const std::set<const Feature*> placed(inTree.begin(), inTree.end());
      for (const auto& feature : table->Features()) {
        if (!placed.contains(feature.get()) && !seen.insert(feature->Id).second) {
          RenumberAll();
          return true;
        }
      }
    }
  }
  for (const auto& root : roots_)
    if (root) root->AdoptParentIds();
  return false;
}

void CFeatureTree::SortFeatures(int sortKey, bool descending, const std::vector<int>* selectedIds) {
  // As a local class of a CFeatureTree member it shares that class's friend access to the nodes'
  // children_. It goes down into folders only; the children of other nodes keep their order.
  struct Sorter {
    int key;
    bool descending;
    const std::vector<int>* selected;
    void Level(NodeList& level) const {
      SortLevel(level, key, descending, selected);
      for (const auto& node : level)
        if (node && node->GetFeature() != nullptr && IsFolder(*node->GetFeature())) Level(node->children_);
    }
  };
  Sorter{sortKey, descending, selectedIds}.Level(roots_);
}

CFeatureTreeBC::~CFeatureTreeBC() {
  // Has to be called here: by the time the base destructor calls Clear, the override below is no
  // longer in effect and the base ClearTables runs. The map is emptied separately because the
  // override leaves it alone; no table is dereferenced on the way.
  Clear();
  tables_.clear();
}

// Positions are resolved through the name list, so GetTableAt gives null for every index
// afterwards, though the map still has its entries.
void CFeatureTreeBC::ClearTables() { tableNames_.clear(); }

CFeatureTreeBC& GlobalFeatureTreeBC() {
  static CFeatureTreeBC tree;
  return tree;
}
