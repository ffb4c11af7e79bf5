// Layer filter trees as plain records: the filters and layer groups of a drawing read into
// LayerFilterItem trees, pruned to the filters that concern a set of layers, and searched by
// sequence number. Items own their children (a std::list, so parent pointers stay valid);
// the parent pointer is not owning and is set by LinkLayerFilterItemParents. The sequence
// counter is the caller's; it numbers items as a reader meets them (depth first, from 1).
#pragma once

#include <list>
#include <utility>
#include <vector>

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
