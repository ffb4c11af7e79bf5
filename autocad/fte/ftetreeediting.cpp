// The tree editing members of AcadFTEDialog: new features and groups, cut, copy and paste,
// delete, drop, the move buttons and Select All.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "autocad/fte/acadftedialog.h"
#include "autocad/fte/fteoptionsdialog.h"
#include "autocad/fte/ftefindfeature.h"
#include "autocad/tools/featuretools.h"
#include "platform/cad/acedads.h"
#include "platform/ui/msgbox.h"
#include "qvslib/src/ftm/featuretable.h"

namespace {

constexpr const wchar_t* kTitle = L"Normwright";
constexpr const wchar_t* kUntitledGroup = L"Untitled Group";
constexpr int kLinearElementType = 3;
constexpr int kCheckedState = 2;

bool IsGroup(const Feature& feature) { return (feature.Flags & FEATUREFLAG_TYPE_FOLDER) != 0; }

int ItemId(const CTreeCtrl& tree, HTREEITEM item) {
  return static_cast<int>(static_cast<std::uint32_t>(tree.GetItemData(item)));
}

LPARAM IdData(int id) { return static_cast<LPARAM>(static_cast<std::uint32_t>(id)); }

int Tell(const wchar_t* text, UINT buttons) { return MessageBoxW(adsw_acadMainWnd(), text, kTitle, buttons); }

// The direct child row of `parent` (the top level for null) with the Id; null when none.
HTREEITEM ChildItemWithId(const CTreeCtrl& tree, HTREEITEM parent, int id) {
  HTREEITEM child = parent != nullptr ? tree.GetChildItem(parent) : tree.GetRootItem();
  for (; child != nullptr; child = tree.GetNextSiblingItem(child))
    if (ItemId(tree, child) == id) return child;
  return nullptr;
}

}  // namespace

bool AcadFTEDialog::RunTreeCommand(UINT id) {
  switch (id) {
    case kNewFeatureCommand: OnNewFeature(); return true;
    case kNewGroupCommand: OnNewGroup(); return true;
    case kCutCommand: OnCut(); return true;
    case kCopyCommand: OnCopy(); return true;
    case kPasteCommand: OnPaste(); return true;
    case kDeleteCommand: OnDelete(); return true;
    case kSelectAllCommand: SelectAll(); return true;
    case kMoveTopCommand: MoveSelectedItems(2); return true;
    case kMoveUpCommand: MoveSelectedItems(1); return true;
    case kMoveDownCommand: MoveSelectedItems(3); return true;
    case kMoveBottomCommand: MoveSelectedItems(4); return true;
    case kToggleOptionsPaneCommand: OnToggleOptionsPane(); return true;
    case kSortCommand: OnSort(); return true;
    case kFindFeatureCommand: OnFindFeature(); return true;
    default: return false;
  }
}

Feature* AcadFTEDialog::GetSelectedTreeFeature() const {
  const HTREEITEM item = tree_.GetSelectedItem();
  if (item == nullptr || tree_.GetItemText(item).empty() || ItemId(tree_, item) <= 0) return nullptr;
  return GetTreeItemFeature(item);
}

HTREEITEM AcadFTEDialog::FindTreeItem(const Feature& feature) const {
  const FeatureTable* table = model_.GetTableAt(feature.TableIndex);
  if (table == nullptr || table->FindById(feature.ParentId) == nullptr) return nullptr;
  return tree_.FindItemByData(tree_.GetRootItem(), IdData(feature.Id));
}

void AcadFTEDialog::SelectFeatureById(int id, bool notify) {
  tree_.SelectItemByData(IdData(id));
  if (notify) CurrentFeatureChanged();
  tree_.UpdateItemImages(tree_.GetRootItem());
  RefreshFindList();
}

HTREEITEM AcadFTEDialog::InsertNodeItems(const CFeatureTreeNode& node, bool asNew) {
  const CFeatureTreeNode* parent = node.GetParent();
  HTREEITEM parentItem = nullptr;
  if (parent != nullptr) {
    parentItem = tree_.FindItemByData(tree_.GetRootItem(), IdData(parent->GetFeatureId()));
    if (parentItem == nullptr) return nullptr;
  }
  // After the row of the nearest earlier sibling that has one (rows named with the exclusion
  // text have none).
  HTREEITEM after = TVI_FIRST;
  if (parent != nullptr) {
    const auto& siblings = parent->Children();
    const auto self = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == &node; });
    for (auto at = self; at != siblings.begin();) {
      --at;
      if (HTREEITEM item = ChildItemWithId(tree_, parentItem, (*at)->GetFeatureId())) {
        after = item;
        break;
      }
    }
  }
  const HTREEITEM item = tree_.InsertFeatureNode(node, parentItem, kTreeExclusion, after);
  if (item == nullptr) return nullptr;
  if (asNew) tree_.SetItemState(item, INDEXTOSTATEIMAGEMASK(kCheckedState) | TVIS_BOLD, TVIS_STATEIMAGEMASK | TVIS_BOLD);
  tree_.EnsureVisible(item);
  // Only the new rows take pictures: each row's picture is its own feature's, and the tree can
  // hold thousands of rows, each looked up by Id.
  tree_.UpdateItemImage(item);
  tree_.UpdateItemImages(tree_.GetChildItem(item));
  tree_.Invalidate();
  return item;
}

std::unique_ptr<Feature> AcadFTEDialog::CopyOfFeature(const Feature& source, int id, int parentId) const {
  std::unique_ptr<Feature> copy = NewFeatureFromSymbology(id, parentId, source.Symbology.rec);
  *copy = source;
  copy->Id = id;
  copy->ParentId = parentId;
  // A pasted root row is an ordinary group: the table keeps one root.
  copy->Flags &= ~FEATUREFLAG_ROOT;
  return copy;
}

int AcadFTEDialog::PlaceCopy(std::unique_ptr<Feature> copy, int referenceId, bool asFirstChild) {
  const int id = copy->Id;
  // The copy keeps the match types it carries (the table's AddCopy), so a duplicate matches what
  // its original matches.
  FeatureTable* table = model_.GetTableAt(0);
  Feature& placed = *copy;
  if (table == nullptr ||
      !model_.InsertFeature(placed, referenceId, asFirstChild ? CFeatureTree::kFirstChild : CFeatureTree::kNextSibling, 0))
    return -1;
  table->AddCopy(std::move(copy));
  if (const CFeatureTreeNode* node = model_.FindNode(id, 0)) InsertNodeItems(*node, true);
  tree_.SelectItemByData(IdData(id));
  return id;
}

bool AcadFTEDialog::RefusedInListView() const {
  if (!toolBar_.listView) return false;
  Tell(L"Please, switch to tree view to perform this operation.", MB_OK);
  return true;
}

// New features and groups ---------------------------------------------------------------------

bool AcadFTEDialog::NewFeature(const CString& name, int flags) {
  FeatureTable* table = GetCurrentTable();
  const HTREEITEM selected = tree_.GetSelectedItem();
  if (table == nullptr || selected == nullptr || ItemId(tree_, selected) < 0) return false;
  CFeatureTreeNode* node = model_.FindNode(ItemId(tree_, selected), 0);
  if (node == nullptr || node->GetFeature() == nullptr) return false;
  Feature& chosen = *node->GetFeature();
  Feature* parent = &chosen;
  if (!IsGroup(chosen) && node->GetParent() != nullptr && node->GetParent()->GetFeature() != nullptr)
    parent = node->GetParent()->GetFeature();

  std::unique_ptr<Feature> feature = NewFeatureFromSymbology(table->GetNextId(), parent->Id, parent->Symbology.rec);
  feature->Name = name;
  feature->Flags |= flags;
  if (name.IsEmpty() && flags == 0) {
    if (IsGroup(*parent)) {
      feature->Symbology.rec.elm.iType = kLinearElementType;
      feature->UpdateElementClass(true);
    }
    PrepareForDrawing(*feature, true);
  }
  if ((flags & (FEATUREFLAG_TYPE_FOLDER | FEATUREFLAG_ROOT)) != 0) {
    feature->Symbology.rec.elm.iType = 0;
    feature->UpdateElementClass(true);
  }
  // The new row itself is selected, not the first row of its name: a duplicate shares the name.
  return PlaceCopy(std::move(feature), chosen.Id, IsGroup(chosen)) >= 0;
}

void AcadFTEDialog::AfterNewItem() {
  SetModified(true);
  nameEdit_.SetFocus();
  nameEdit_.SetSel(0, -1);
}

void AcadFTEDialog::OnNewFeature() {
  if (RefusedInListView()) return;
  tree_.MarkItems({}, false);
  FeatureTable* table = GetCurrentTable();
  if (table == nullptr) return;
  bool added = false;
  const Feature* selected = GetSelectedTreeFeature();
  if (selected != nullptr && selected->Symbology.rec.elm.iType != 0) {
    const int parentId = IsGroup(*selected) ? selected->Id : selected->ParentId;
    std::unique_ptr<Feature> copy = NewFeatureFromSymbologyBlock(table->GetNextId(), parentId, *selected);
    copy->Name = selected->Name;
    added = PlaceCopy(std::move(copy), selected->Id, IsGroup(*selected)) >= 0;
  } else {
    added = NewFeature(CString(), 0);
  }
  if (added) AfterNewItem();
}

void AcadFTEDialog::OnNewGroup() {
  if (RefusedInListView()) return;
  tree_.MarkItems({}, false);
  CString name;
  for (int n = 1;; ++n) {
    name.Format(L"%s %d", kUntitledGroup, n);
    if (tree_.FindItemByText(tree_.GetRootItem(), name) == nullptr) break;
  }
  if (NewFeature(name, FEATUREFLAG_TYPE_FOLDER)) AfterNewItem();
}

// Cut, copy and paste -------------------------------------------------------------------------

void AcadFTEDialog::OnCut() {
  if (toolBar_.listView) {
    try {
      tree_.MarkItems(findList_->GetSelectedFeatureIds(), false);
    } catch (...) {
      // The list's forms end quietly.
    }
    return;
  }
  try {
    tree_.CutSelection();
    tree_.Invalidate();
  } catch (...) {
    Tell(L"Error during Cut operation !!!", MB_OK | MB_ICONERROR);
  }
}

void AcadFTEDialog::OnCopy() {
  try {
    if (toolBar_.listView)
      tree_.MarkItems(findList_->GetSelectedFeatureIds(), true);
    else
      tree_.CopySelection();
    tree_.Invalidate();
  } catch (...) {
    // A failed Copy ends quietly: nothing was marked or changed.
  }
}

void AcadFTEDialog::OnPaste() {
  if (RefusedInListView()) return;
  try {
    if (PasteMarkedItems()) SetModified(true);
  } catch (...) {
    Tell(L"Error during Paste operation !!!", MB_OK | MB_ICONERROR);
  }
}

bool AcadFTEDialog::PasteMarkedItems() {
  FeatureTable* table = GetCurrentTable();
  if (table == nullptr || tree_.MarkedItems().empty()) return false;
  const Feature* targetFeature = GetTreeItemFeature(tree_.GetSelectedItem());
  CFeatureTreeNode* target = targetFeature != nullptr ? model_.FindNode(targetFeature->Id, 0) : nullptr;
  if (target == nullptr) {
    tree_.MarkItems({}, false);
    return false;
  }
  const int targetId = targetFeature->Id;
  const bool targetIsGroup = IsGroup(*targetFeature);
  const int targetParentId = target->GetParent() != nullptr ? target->GetParent()->GetFeatureId() : 0;
  const bool cut = !tree_.MarksAreCopy();

  // The marked features by Id, read now; a source whose direct parent is marked too comes with it.
  std::vector<int> sources;
  for (HTREEITEM item : tree_.MarkedItems())
    if (const Feature* feature = GetTreeItemFeature(item)) sources.push_back(feature->Id);
  const auto markedParent = [&](const CFeatureTreeNode& node) {
    const CFeatureTreeNode* parent = node.GetParent();
    return parent != nullptr && std::find(sources.begin(), sources.end(), parent->GetFeatureId()) != sources.end();
  };

  int anchorId = targetId;
  bool pasted = false;
  std::vector<int> pastedCutSources;
  for (int sourceId : sources) {
    CFeatureTreeNode* node = model_.FindNode(sourceId, 0);
    if (node == nullptr || node->GetFeature() == nullptr || markedParent(*node)) continue;
    const Feature& source = *node->GetFeature();
    const bool isRoot = node->GetParent() == nullptr;
    if (cut && isRoot) {
      Tell(L"You can not cut root node !!!", MB_OK | MB_ICONWARNING);
      continue;
    }
    if (cut && IsGroup(source) && node->FindById(targetId, true) != nullptr) {
      Tell(L"You can not cut feature group to itself !!!", MB_OK | MB_ICONWARNING);
      continue;
    }
    const bool intoGroup = targetIsGroup && !pasted;
    bool done = false;
    if (!IsGroup(source) && !isRoot) {
      const int parentId = targetIsGroup ? targetId : targetParentId;
      const int id = PlaceCopy(CopyOfFeature(source, table->GetNextId(), parentId), intoGroup ? targetId : anchorId,
                               intoGroup);
      if (id >= 0) anchorId = id;
      done = id >= 0;
    } else {
      done = PasteSubtree(table->CollectSubtree(source.Id), source, anchorId, intoGroup);
    }
    if (!done) continue;
    pasted = true;
    if (cut) pastedCutSources.push_back(sourceId);
  }
  // The cut sources go once everything is pasted, so that no new row can take a source's Id
  // while later marks still name it.
  for (int sourceId : pastedCutSources)
    if (HTREEITEM item = tree_.FindItemByData(tree_.GetRootItem(), IdData(sourceId)); item != nullptr)
      if (OnDeleteItem(item, false) != 0) tree_.DeleteItem(item);
  tree_.MarkItems({}, false);
  tree_.UpdateItemImages(tree_.GetRootItem());
  RefreshFindList();
  return pasted;
}

bool AcadFTEDialog::PasteSubtree(const std::vector<Feature*>& subtree, const Feature& source, int& anchorId,
                                 bool intoGroup) {
  FeatureTable* table = GetCurrentTable();
  const Feature* anchor = table != nullptr ? table->FindById(anchorId) : nullptr;
  if (anchor == nullptr) return false;
  const bool asFirstChild = intoGroup && IsGroup(*anchor);
  const int parentId = asFirstChild ? anchor->Id : anchor->ParentId;
  // The children in the tree's order (a drag reorders them without new Ids), read before the copy
  // exists: a group pasted into itself is not its own child.
  std::vector<Feature*> children;
  if (const CFeatureTreeNode* node = model_.FindNode(source.Id, 0))
    for (const auto& child : node->Children())
      if (child->GetFeature() != nullptr) children.push_back(child->GetFeature());
  const int copyId = PlaceCopy(CopyOfFeature(source, table->GetNextId(), parentId), anchorId, asFirstChild);
  if (copyId < 0) return false;
  anchorId = copyId;

  int childAnchor = copyId;
  bool first = true;
  for (const Feature* child : children) {
    if (!IsGroup(*child)) {
      const int id = PlaceCopy(CopyOfFeature(*child, table->GetNextId(), copyId), childAnchor, first);
      if (id < 0) continue;
      childAnchor = id;
    } else {
      // Only groups that existed before the paste began: copies made now are never copied again.
      if (std::find(subtree.begin(), subtree.end(), child) == subtree.end()) continue;
      int nested = first ? copyId : childAnchor;
      if (!PasteSubtree(subtree, *child, nested, first)) continue;
      childAnchor = nested;
    }
    first = false;
  }
  return true;
}

// Delete --------------------------------------------------------------------------------------

int AcadFTEDialog::OnDeleteItem(HTREEITEM item, bool confirm) {
  const Feature* feature = GetTreeItemFeature(item);
  if (feature == nullptr) return 0;
  FeatureTable* table = model_.GetTableAt(feature->TableIndex);
  CFeatureTreeNode* node = model_.FindNode(feature->Id, feature->TableIndex);
  if (table == nullptr || node == nullptr) return 0;
  if (node->GetParent() == nullptr) {
    if (confirm) Tell(L"You can not delete root node !!!", MB_OK | MB_ICONWARNING);
    return 0;
  }
  const int id = feature->Id;
  const bool group = table->HasChildren(id);
  if (group && confirm) {
    CString question;
    question.Format(
        L"Group:\n'%s'\nis not empty. Do you wish to delete all features and sub-groups within this group?",
        feature->Name.GetString());
    if (Tell(question.GetString(), MB_YESNO | MB_ICONWARNING) != IDYES) return 0;
  }
  // The current feature must not outlive its row.
  const std::vector<Feature*> going = table->CollectSubtree(id);
  if (std::find(going.begin(), going.end(), currentFeature_) != going.end()) currentFeature_ = nullptr;
  node->GetParent()->DetachChild(*node);
  const bool deleted = group ? table->DeleteSubtree(id) : table->DeleteFeature(id);
  if (deleted) {
    SetModified(true);
    RefreshFindList();
  }
  return deleted ? 1 : 0;
}

void AcadFTEDialog::OnDelete() {
  if (GetCurrentTable() == nullptr) return;
  const bool yes = Tell(L"Are you sure that you want to delete selected item(s) ?", MB_YESNO | MB_ICONQUESTION) == IDYES;
  if (toolBar_.listView) {
    const std::vector<int> ids = yes ? findList_->GetSelectedFeatureIds() : std::vector<int>{};
    if (ids.empty()) return;
    if (currentFeature_ != nullptr) currentFeature_->RegenerateKeyins();
    currentFeature_ = nullptr;
    tree_.SelectAllVisible(false);
    tree_.DeleteFeatureItems(ids);
    tree_.SelectItem(tree_.GetRootItem());
    RefreshFindList();
    return;
  }
  if (!yes) {
    tree_.SetFocus();
    return;
  }
  tree_.MarkItems({}, false);
  if (tree_.GetSelectedCount() > 1) {
    tree_.DeleteSelectedItems();
    return;
  }
  HTREEITEM item = tree_.GetFirstSelectedItem();
  if (item == nullptr) item = tree_.GetSelectedItem();
  if (item == nullptr || OnDeleteItem(item, true) == 0) return;
  currentFeature_ = nullptr;
  const HTREEITEM previous = tree_.GetPrevSiblingItem(item);
  const bool last = tree_.GetNextSiblingItem(item) == nullptr;
  tree_.DeleteItem(item);
  if (last && previous != nullptr) tree_.SelectItem(previous);
  tree_.SetFocus();
}

// Drop and moves ------------------------------------------------------------------------------

bool AcadFTEDialog::DropTreeItem(HTREEITEM source, HTREEITEM target, int mode) {
  try {
    FeatureTable* table = GetCurrentTable();
    const Feature* sourceFeature = GetTreeItemFeature(source);
    const Feature* targetFeature = GetTreeItemFeature(target);
    CFeatureTreeNode* sourceNode = sourceFeature != nullptr ? model_.FindNode(sourceFeature->Id, 0) : nullptr;
    CFeatureTreeNode* targetNode = targetFeature != nullptr ? model_.FindNode(targetFeature->Id, 0) : nullptr;
    if (table == nullptr || sourceNode == nullptr || targetNode == nullptr || sourceNode->GetParent() == nullptr)
      return false;
    const bool intoTarget = IsGroup(*targetFeature);
    CFeatureTreeNode* newParent = intoTarget ? targetNode : targetNode->GetParent();
    if (newParent == nullptr) return false;
    const auto link = [&](std::unique_ptr<CFeatureTreeNode> node) {
      CFeatureTreeNode* placed = node.get();
      if (intoTarget)
        newParent->PrependChild(std::move(node));
      else
        newParent->InsertChildAfter(std::move(node), targetFeature->Id);
      return placed;
    };
    CFeatureTreeNode* placed = nullptr;
    if (mode == 1) {
      if (targetNode == sourceNode) {
        Tell(L"Can not move node to itself !!!", MB_OK | MB_ICONWARNING);
        return false;
      }
      if (sourceNode->FindById(targetFeature->Id, true) != nullptr) {
        Tell(L"Can not move node to destination which is in subtree of source node!!!", MB_OK | MB_ICONWARNING);
        return false;
      }
      placed = link(sourceNode->GetParent()->RemoveChild(*sourceNode));
      placed->GetFeature()->ParentId = newParent->GetFeatureId();
      tree_.DeleteItem(source);
    } else {
      std::unique_ptr<CFeatureTreeNode> copy = sourceNode->CloneInto(newParent, *table);
      if (!copy) return false;
      placed = link(std::move(copy));
    }
    SetModified(true);
    if (HTREEITEM item = InsertNodeItems(*placed, false)) {
      tree_.SelectItem(item);
      tree_.UpdateItemImages(item);
    }
    return true;
  } catch (...) {
    Tell(L"Can not complete drag drop operation!!!", MB_OK | MB_ICONWARNING);
    return false;
  }
}

void AcadFTEDialog::MoveSelectedItems(int mode) {
  const std::list<HTREEITEM> selected = tree_.GetSelectedItems();
  std::vector<int> ids;
  for (HTREEITEM item : selected) ids.push_back(ItemId(tree_, item));
  if (mode == 2 || mode == 3) std::reverse(ids.begin(), ids.end());
  std::vector<HTREEITEM> moved;
  for (int id : ids) {
    CFeatureTreeNode* node = model_.FindNode(id, 0);
    CFeatureTreeNode* parent = node != nullptr ? node->GetParent() : nullptr;
    if (parent == nullptr) break;
    const auto& siblings = parent->Children();
    const auto at = std::find_if(siblings.begin(), siblings.end(), [node](const auto& c) { return c.get() == node; });
    const bool first = at == siblings.begin();
    const bool last = std::next(at) == siblings.end();
    if (((mode == 1 || mode == 2) && first) || ((mode == 3 || mode == 4) && last)) break;
    if (!parent->MoveChild(*node, mode)) break;
    SetModified(true);
    if (HTREEITEM old = tree_.FindItemByData(tree_.GetRootItem(), IdData(id))) tree_.DeleteItem(old);
    if (HTREEITEM item = InsertNodeItems(*node, false)) moved.push_back(item);
  }
  if (moved.empty()) return;
  tree_.SelectItem(moved.front());
  for (HTREEITEM item : moved) {
    tree_.SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
    tree_.UpdateItemImages(item);
  }
}

void AcadFTEDialog::SelectAll() {
  if (toolBar_.listView)
    findList_->SelectAllRows();
  else
    tree_.SelectAllVisible(true);
}

void AcadFTEDialog::OnToggleOptionsPane() {
  optionsPaneShown_ = !optionsPaneShown_;
  paneFrame_.ShowWindow(optionsPaneShown_ ? SW_SHOW : SW_HIDE);
  if (optionsDialog_) optionsDialog_->ShowWindow(optionsPaneShown_ ? SW_SHOW : SW_HIDE);
  RECT client;
  GetClientRect(&client);
  OnSize(SIZE_RESTORED, client.right - client.left, client.bottom - client.top);
}
