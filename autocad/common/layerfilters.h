// Layer filter trees as plain records: the filters and layer groups of a drawing (its layer
// filter manager's tree) read into LayerFilterItem trees, pruned to the filters that concern a
// set of layers, written into another drawing's tree, and searched by name or sequence number.
// Items own their children (a std::list, so parent pointers stay valid); the parent pointer is
// not owning and is set by LinkLayerFilterItemParents. The sequence counter is the caller's;
// it numbers items as a reader meets them (depth first, from 1). The host's own filters ("All
// Used Layers", "Unreconciled New Layers", "Viewport Overrides") and proxy filters are never
// read. Conventions as in acadgfxdocs.h. Main thread only.
#pragma once

#include <list>
#include <utility>
#include <vector>

#include "autocad/common/acadgfxlayers.h"
#include "platform/cad/acly.h"
#include "platform/cad/dbid.h"
#include "platform/mfc/afx.h"

struct LayerFilterItem {
  LayerFilterItem* parent = nullptr;
  CString name;
  int propertyFilter = 0;  // 1 for a property filter, 0 for a layer group
  int sequenceNumber = 0;
  CString expression;
  CString furtherText;
  std::list<LayerFilterItem> children;
  std::vector<CString> layerNames;  // the layers the filter covers in its drawing

  // Clears the children (recursively) and the layer names.
  void Clear();
};

using LayerFilterItemList = std::list<LayerFilterItem>;

struct LayerFilterCopyCounts {
  int created = 0;
  int skipped = 0;
  int overwritten = 0;
  int failed = 0;
};

// The drawing's filter tree below its root; the counter is set to 1 first. Empty (counter
// untouched) when the tree cannot be read.
LayerFilterItemList AcadGfxGetLayerFilters(int* counter, AcDbDatabase* database);
// Appends the item of `filter` (to parent's children, or to `top` without a parent) with the
// next sequence number and the names of the listed layers it covers, then its nested filters.
void ReadLayerFilterItem(int* counter, AcDbDatabase* database, const AcLyLayerFilter* filter, LayerFilterItem* parent,
                         LayerFilterItemList& top, const LayerList& layers);
// The first filter, depth first from `filter` itself, named `name` (without case) whose
// ancestors, nearest first, begin with `path` (without case); an empty path takes any.
AcLyLayerFilter* AcadGfxFindLayerFilter(int* counter, AcLyLayerFilter* filter, CString name,
                                        const std::vector<CString>& path);
// Writes the items under the drawing's root filter: an item whose name the tree has already is
// skipped (children too), or with `overwrite` replaces that filter when it sits under the same
// parent (else a failure). Groups list the target's layers of their layer names. The filter
// current before stays current when its name is still in the tree, else the root is. `counts`
// untouched when the tree cannot be read.
void AcadGfxWriteLayerFilterItems(int* counter, AcDbDatabase* database, const LayerFilterItemList& items,
                                  bool overwrite, LayerFilterCopyCounts& counts);
void WriteLayerFilterItem(int* counter, const LayerFilterItem& item, AcLyLayerFilter* root, AcLyLayerFilter* parent,
                          const LayerList& layers, bool overwrite, LayerFilterCopyCounts& counts);
// The current filter's name, or the root's when none is current; empty on failure.
CString AcadGfxGetCurrentLayerFilterName(int* counter, AcDbDatabase* database);

// Keeps the items that cover one of the layers (names compared without case), and the items
// with a kept descendant, so a child covering a layer keeps its parents. Items are visited
// from the last to the first; dropped ones are cleared and removed.
void AcadGfxPruneLayerFilterItems(int* counter, LayerFilterItemList& items,
                                  const std::vector<std::pair<AcDbObjectId, CString>>& layers);
void PruneLayerFilterItemList(int* counter, LayerFilterItemList& items, const std::vector<CString>& layerNames);
// True when the item is kept (its children are pruned first).
bool PruneLayerFilterItem(int* counter, LayerFilterItem& item, const std::vector<CString>& layerNames);
// Top-level items get no parent, every child its item, recursively.
void LinkLayerFilterItemParents(int* counter, LayerFilterItemList& items);
void LinkLayerFilterItemChildren(int* counter, LayerFilterItem& item);
// The item, or the first of its descendants depth first, with that sequence number; null
// when none has it.
LayerFilterItem* FindLayerFilterItemByIndex(int* counter, LayerFilterItem& item, int sequenceNumber);
LayerFilterItem* FindLayerFilterItemInList(int* counter, LayerFilterItemList& items, int sequenceNumber);
