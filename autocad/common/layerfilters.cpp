#include "autocad/common/layerfilters.h"

#include "autocad/common/textlists.h"

void LayerFilterItem::Clear() {
  for (LayerFilterItem& child : children) child.Clear();
  children.clear();
  layerNames.clear();
}

void AcadGfxPruneLayerFilterItems(int* counter, LayerFilterItemList& items,
                                  const std::vector<std::pair<AcDbObjectId, CString>>& layers) {
  std::vector<CString> names;
  for (const auto& [id, name] : layers) names.push_back(name);
  PruneLayerFilterItemList(counter, items, names);
}

void PruneLayerFilterItemList(int* counter, LayerFilterItemList& items, const std::vector<CString>& layerNames) {
  try {
    for (auto it = items.end(); it != items.begin();) {
      --it;
      if (PruneLayerFilterItem(counter, *it, layerNames)) continue;
      it->Clear();
      it = items.erase(it);
    }
  } catch (...) {
  }
}

bool PruneLayerFilterItem(int* counter, LayerFilterItem& item, const std::vector<CString>& layerNames) {
  try {
    PruneLayerFilterItemList(counter, item.children, layerNames);
    if (!item.children.empty()) return true;
    for (const CString& name : item.layerNames)
      if (ContainsNoCase(layerNames, name)) return true;
    return false;
  } catch (...) {
    return false;
  }
}

void LinkLayerFilterItemParents(int* counter, LayerFilterItemList& items) {
  for (LayerFilterItem& item : items) {
    item.parent = nullptr;
    LinkLayerFilterItemChildren(counter, item);
  }
}

void LinkLayerFilterItemChildren(int* counter, LayerFilterItem& item) {
  for (LayerFilterItem& child : item.children) {
    child.parent = &item;
    LinkLayerFilterItemChildren(counter, child);
  }
}

LayerFilterItem* FindLayerFilterItemByIndex(int* counter, LayerFilterItem& item, int sequenceNumber) {
  if (item.sequenceNumber == sequenceNumber) return &item;
  return FindLayerFilterItemInList(counter, item.children, sequenceNumber);
}

LayerFilterItem* FindLayerFilterItemInList(int* counter, LayerFilterItemList& items, int sequenceNumber) {
  for (LayerFilterItem& item : items)
    if (LayerFilterItem* found = FindLayerFilterItemByIndex(counter, item, sequenceNumber)) return found;
  return nullptr;
}
