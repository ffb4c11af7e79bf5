// ToolsMenu: the drafting menu as the feature tools work on it, the feature tables and their
// tree that a tools dialog and the display filter share, and the event source the tools tell
// of identified features. The drafting tools' DraftingMenu is one; a tools dialog makes its own
// through the service the plug-in core installs (GetToolsServices().makeDraftingMenu), so the
// tools include no window of the drafting tools. Main thread only.
#pragma once

#include <vector>

#include "autocad/tools/draftingtree.h"
#include "autocad/tools/featuretools.h"
#include "platform/mfc/afxcoll.h"

class Feature;
class FeatureTable;

class ToolsMenu : public ToolsEventSource {
 public:
  virtual ~ToolsMenu() = default;

  // Replaces the table names; loads the named tables (false when one failed); fills the tree
  // from the loaded tables without a window.
  virtual void SetTableNames(const std::vector<CString>& names) = 0;
  virtual bool LoadTables() = 0;
  // The table was saved since it was loaded: the next LoadTables reads it anew.
  virtual void TableSaved(const CString& name) = 0;
  virtual void FillTreeFromTables() = 0;
  virtual DraftingTree& Tree() = 0;
  virtual FeatureTableMap Tables() const = 0;
  // The loaded table of that name; null when it is not loaded.
  virtual FeatureTable* FindTable(const CString& name) const = 0;
  // The feature of a tree row (null: the caret row); the table named by the row's root text.
  virtual Feature* GetFeatureByItem(HTREEITEM item) = 0;
  virtual FeatureTable* GetTableOfItem(HTREEITEM item) = 0;
  // The group of the caret row (a group row itself, a feature row's parent); null when none.
  virtual Feature* GetCaretGroupFeature() = 0;
  // Inserts a row for the feature at `at` (see DraftingMenu); false without a row.
  virtual bool InsertFeatureItem(Feature& feature, HTREEITEM at) = 0;
  // Selects the feature's row; with `post`, drafts it through a posted command.
  virtual int SelectFeatureItem(Feature& feature, bool post) = 0;
  virtual void SetFilterIndicatorAll(UINT checkId) = 0;
  // Whether the menu has a window (a holder has none and cannot take a posted command).
  virtual bool HasWindow() const = 0;
  // Drafts the feature of the command id at once, as choosing it in the menu does.
  virtual void RunFeatureCommand(UINT id) = 0;
  // Redraws the menu's window, if it has one.
  virtual void Redraw() = 0;

 protected:
  ToolsMenu() = default;
};

// Appends the feature of every selected row without children below `item`, in tree order (null
// for rows whose feature is not found).
void CollectSelectedLeafFeatures(DraftingTree& tree, CObList& out, HTREEITEM item, ToolsMenu& menu);
