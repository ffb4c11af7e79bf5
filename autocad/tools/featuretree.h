// The feature tree: one or more loaded feature tables as ordered trees. A FeatureTable keeps its
// rows flat, by Id, each naming its parent; the tree gives every table a hierarchy with an order
// among siblings (one root per table: the table's root row, or a root of the tree's own for a
// table that lacks it), and is what the feature table editor edits (insert, move, copy, sort,
// status flags) and renumbers before saving.
//
// Nodes never own features (the tables do, but for the roots of the tree's own); a tree owns its
// nodes and the tables LoadTables made.
// After RenumberAll every table tree has Id 0 at its root and Ids in depth-first pre-order, each
// ParentId naming the parent node's feature, so a saved table lists parents before children.
// NumberForSave keeps the Ids when they already give the tree's order, so a save leaves the
// rows the user did not move as they were.
// Lookups return null and structural operations false when their input is not found; the model
// reports nothing itself. Main thread only; lookups are linear searches.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "platform/mfc/afx.h"

class Feature;
class FeatureTable;

class CFeatureTreeNode {
 public:
  // The node flag that marks a node whose feature was renumbered or flagged.
  static constexpr int kChangedFlag = 2;

  CFeatureTreeNode() = default;
  CFeatureTreeNode(CFeatureTreeNode* parent, Feature* feature);
  virtual ~CFeatureTreeNode() = default;
  CFeatureTreeNode(const CFeatureTreeNode&) = delete;
  CFeatureTreeNode& operator=(const CFeatureTreeNode&) = delete;

  // Gives an empty node its parent and feature; the key goes back to 0.
  void Attach(CFeatureTreeNode* parent, Feature* feature);

  Feature* GetFeature() const { return feature_; }
  CFeatureTreeNode* GetParent() const { return parent_; }
  int GetKey() const { return key_; }
  int GetFlags() const { return flags_; }
  bool IsChanged() const { return (flags_ & kChangedFlag) != 0; }
  const std::vector<std::unique_ptr<CFeatureTreeNode>>& Children() const { return children_; }

  // The feature's Id, -1 without a feature.
  int GetFeatureId() const;
  // A copy of the feature's name, empty without a feature.
  CString GetFeatureName() const;

  // This node when its Id matches; else with `descend` the first match depth first, children in
  // order, without it the first direct child with the Id. Null when absent.
  CFeatureTreeNode* FindById(int id, bool descend);
  CFeatureTreeNode* FindByFeature(const Feature& feature, bool descend);

  // Inserts before the first child; returns the new number of children.
  int PrependChild(std::unique_ptr<CFeatureTreeNode> child);
  // Inserts before the first child of greater key, else at the end (all keys are 0: appends).
  void InsertChildByKey(std::unique_ptr<CFeatureTreeNode> child);
  // Inserts right after the child of that feature Id; appends when there is none.
  void InsertChildAfter(std::unique_ptr<CFeatureTreeNode> child, int featureId);
  // Moves the child of the same feature Id: 1 one place up, 2 to the top, 3 one place down,
  // 4 to the bottom (other modes leave the order); false when no child has that Id.
  bool MoveChild(const CFeatureTreeNode& child, int mode);
  // Unlinks the child that refers to the same Feature and hands it over with its subtree (for a
  // move under another parent); null when no child does.
  std::unique_ptr<CFeatureTreeNode> RemoveChild(const CFeatureTreeNode& child);
  // Unlinks the child that refers to the same Feature and destroys it with its subtree's nodes
  // (never their features), before the caller deletes those features; false when none does.
  bool DetachChild(const CFeatureTreeNode& child);

  // A deep copy of this subtree as new features of `table` (each added to it, Ids from
  // GetNextId, so in pre-order); the copy's parent is `newParent`, but it is not in its list yet.
  // Groups copy their name only; plain features copy description, key-ins, icon name and the
  // symbology block, without status bits.
  std::unique_ptr<CFeatureTreeNode> CloneInto(CFeatureTreeNode* newParent, FeatureTable& table) const;

  // Pre-order: the feature takes the counter as Id and its parent's Id as ParentId (marked
  // changed when either moved), the counter goes up, then the children follow.
  void Renumber(int& counter);
  // True when, in this subtree, the children of every node come in ascending Id order, each Id
  // above 0 and not yet in `seen` (which takes them).
  bool KeepsIdOrder(std::set<int>& seen) const;
  // Every node below takes its parent node's Id as ParentId (marked changed when it moved).
  void AdoptParentIds();

  // Sets / clears the mask in the feature's Flags and marks the node changed; with `descend`
  // the same for every descendant.
  void SetFeatureFlags(int mask, bool descend);
  void ClearFeatureFlags(int mask, bool descend);

  // The subtree's features in pre-order, this node's first.
  std::vector<Feature*> CollectFeatures() const;

 private:
  friend class CFeatureTree;
  std::vector<std::unique_ptr<CFeatureTreeNode>>::iterator FindChildSlot(const CFeatureTreeNode& child, bool byId);
  void CollectInto(std::vector<Feature*>& features) const;

  Feature* feature_ = nullptr;
  CFeatureTreeNode* parent_ = nullptr;
  int key_ = 0;
  int flags_ = 0;
  std::vector<std::unique_ptr<CFeatureTreeNode>> children_;
};

class CFeatureTree {
 public:
  // Where InsertFeature places the new node relative to the reference node.
  static constexpr unsigned kFirstChild = 0;
  static constexpr unsigned kLastChild = 1;
  static constexpr unsigned kNextSibling = 2;

  CFeatureTree() = default;
  virtual ~CFeatureTree();
  CFeatureTree(const CFeatureTree&) = delete;
  CFeatureTree& operator=(const CFeatureTree&) = delete;

  // For a fresh tree: takes the names, loads one table per name (its position as table index;
  // a table that fails to load stays, empty) and builds the roots.
  void LoadTables(const std::vector<CString>& names);
  // Borrows the tables (null entries skipped), in the map's order, and builds the roots.
  void AttachTables(const std::map<CString, FeatureTable*>& tables);
  // The roots again from the tables: each table's first row is the root and every later row goes
  // under its parent's node. Rows whose parent comes later in Id order are placed once their
  // parent is; rows whose parent is not in the table at all stay out of the tree.
  void Rebuild();
  // Deletes every node, then ClearTables.
  void Clear();
  // Deletes the tables this tree owns and forgets every table and name.
  virtual void ClearTables();

  const std::vector<CString>& TableNames() const { return tableNames_; }
  // The roots in table-name order; an entry is null for a table without rows.
  const std::vector<std::unique_ptr<CFeatureTreeNode>>& Roots() const { return roots_; }
  CFeatureTreeNode* GetRootNode(int tableIndex) const;
  // The table of the name at that position of the name list; null past the end.
  FeatureTable* GetTableAt(int tableIndex) const;
  // The loaded table whose own name is exactly `name`; null when none.
  FeatureTable* FindTableByName(const CString& name) const;
  CFeatureTreeNode* FindNode(int featureId, int tableIndex) const;
  CFeatureTreeNode* FindNodeForFeature(const Feature& feature, int tableIndex) const;

  // Places a node for the feature relative to the node of `referenceId` (kFirstChild,
  // kLastChild, or for any mode from kNextSibling up right after it; the root has no sibling).
  // This overload takes a feature already in the table.
  bool InsertFeature(Feature& feature, int referenceId, unsigned mode, int tableIndex);
  // The same for a new feature, which the table takes over on success (`feature` is then null);
  // on failure it stays with the caller.
  bool InsertFeature(std::unique_ptr<Feature>& feature, int referenceId, unsigned mode, int tableIndex);

  // Renumbers every table tree from 0. Rows that are not in the tree get Ids after the tree's,
  // so that no two rows of a table share an Id; each table is put back in Id order.
  void RenumberAll();
  // Before a save: where every node's children come in ascending Id order (the order Rebuild
  // gives them) and no Id is taken twice, the Ids stay and only ParentIds follow the tree;
  // otherwise RenumberAll. True when Ids changed.
  bool NumberForSave();
  // Exchange sort of the roots and of the children of every folder (Flags bit 8), level by
  // level: key 0 name, 1 element-class label, 2 level name. With `selectedIds` only selected
  // nodes change places, among the positions selected nodes held.
  void SortFeatures(int sortKey, bool descending, const std::vector<int>* selectedIds);

 protected:
  std::vector<CString> tableNames_;
  std::map<CString, FeatureTable*> tables_;

 private:
  void DeleteRoots();
  bool PlaceNode(Feature& feature, int referenceId, unsigned mode, int tableIndex);

  std::vector<std::unique_ptr<FeatureTable>> ownedTables_;
  std::vector<std::unique_ptr<CFeatureTreeNode>> roots_;
  // The roots of tables that lack their root row; no table holds or writes them.
  std::vector<std::unique_ptr<Feature>> standInRoots_;
};

// The variant over borrowed tables (batch conform): ClearTables only forgets the names and no
// table is ever deleted.
class CFeatureTreeBC : public CFeatureTree {
 public:
  ~CFeatureTreeBC() override;
  void ClearTables() override;
};

// The one borrowed-table tree of batch conform, made on first use.
CFeatureTreeBC& GlobalFeatureTreeBC();
