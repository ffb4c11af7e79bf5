#include "autocad/common/layerfilters.h"

#include <memory>

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxsupport.h"
#include "qvslib/src/base/textlists.h"

using acadgfx::Opened;

namespace {

bool IsHostOwnFilter(const CString& name) {
  for (const wchar_t* own : {L"All Used Layers", L"Unreconciled New Layers", L"Viewport Overrides"})
    if (name.CompareNoCase(own) == 0) return true;
  return false;
}

// The names of the listed layers the property filter accepts.
std::vector<CString> AcceptedLayerNames(AcDbDatabase* database, const AcLyLayerFilter& filter,
                                        const LayerList& layers) {
  std::vector<CString> names;
  Opened<AcDbLayerTable> table;
  if (!database || database->getLayerTable(table.out(), AcDb::kForRead) != Acad::eOk) return names;
  for (const auto& [id, name] : layers) {
    Opened<AcDbLayerTableRecord> layer;
    if (table->getAt(name, layer.out(), AcDb::kForRead) == Acad::eOk && filter.filter(layer.get()))
      names.push_back(name);
  }
  return names;
}

std::vector<CString> GroupLayerNames(const AcLyLayerGroup& group) {
  std::vector<CString> names;
  for (const AcDbObjectId& id : group.layerIds()) {
    const CString name = AcadGfxGetLayerNameOfId(id);
    if (!name.IsEmpty()) names.push_back(name);
  }
  return names;
}

// The id of the last listed layer of that name (without case); null when none.
AcDbObjectId LastLayerNamed(const LayerList& layers, const CString& name) {
  AcDbObjectId found;
  for (const auto& [id, layerName] : layers)
    if (layerName.CompareNoCase(name) == 0) found = id;
  return found;
}

// The new filter or group of an item, or null (nothing added) when the host refuses it.
std::unique_ptr<AcLyLayerFilter> NewFilterOf(const LayerFilterItem& item, const LayerList& layers) {
  if (item.propertyFilter == 1) {
    auto filter = std::make_unique<AcLyLayerFilter>();
    if (filter->setName(item.name.GetString()) != Acad::eOk ||
        filter->setFilterExpression(item.expression) != Acad::eOk)
      return nullptr;
    return filter;
  }
  auto group = std::make_unique<AcLyLayerGroup>();
  if (group->setName(item.name.GetString()) != Acad::eOk) return nullptr;
  for (const CString& name : item.layerNames) {
    const AcDbObjectId id = LastLayerNamed(layers, name);
    if (!id.isNull() && group->addLayerId(id) != Acad::eOk) return nullptr;
  }
  return group;
}

}  // namespace

LayerFilterItemList AcadGfxGetLayerFilters(int* counter, AcDbDatabase* database) {
  LayerFilterItemList items;
  try {
    AcLyLayerFilterManager* manager = aclyGetLayerFilterManager(database);
    AcLyLayerFilter* root = nullptr;
    AcLyLayerFilter* current = nullptr;
    if (!manager || manager->getFilters(root, current) != Acad::eOk || !root) return items;
    *counter = 1;
    const LayerList layers = AcadGfxGetLayerList(database);
    for (const AcLyLayerFilter* filter : root->getNestedFilters())
      ReadLayerFilterItem(counter, database, filter, nullptr, items, layers);
  } catch (...) {
  }
  return items;
}

void ReadLayerFilterItem(int* counter, AcDbDatabase* database, const AcLyLayerFilter* filter, LayerFilterItem* parent,
                         LayerFilterItemList& top, const LayerList& layers) {
  try {
    if (!filter || filter->isProxy()) return;
    const CString name = filter->name().kwszPtr();
    if (IsHostOwnFilter(name)) return;
    LayerFilterItem item;
    item.parent = parent;
    item.name = name;
    item.sequenceNumber = (*counter)++;
    item.propertyFilter = filter->isIdFilter() ? 0 : 1;
    item.expression = filter->filterExpression().kwszPtr();
    item.layerNames = filter->isIdFilter() ? GroupLayerNames(static_cast<const AcLyLayerGroup&>(*filter))
                                           : AcceptedLayerNames(database, *filter, layers);
    LayerFilterItemList& siblings = parent ? parent->children : top;
    LayerFilterItem& appended = siblings.emplace_back(std::move(item));
    for (const AcLyLayerFilter* nested : filter->getNestedFilters())
      ReadLayerFilterItem(counter, database, nested, &appended, top, layers);
  } catch (...) {
  }
}

AcLyLayerFilter* AcadGfxFindLayerFilter(int* counter, AcLyLayerFilter* filter, CString name,
                                        const std::vector<CString>& path) {
  try {
    if (!filter) return nullptr;
    if (name.CompareNoCase(filter->name().kwszPtr()) == 0) {
      std::vector<CString> ancestors;
      for (const AcLyLayerFilter* up = filter->parent(); up; up = up->parent())
        ancestors.emplace_back(up->name().kwszPtr());
      bool matches = ancestors.size() >= path.size();
      for (std::size_t i = 0; matches && i < path.size(); ++i) matches = path[i].CompareNoCase(ancestors[i]) == 0;
      if (matches) return filter;
    }
    for (AcLyLayerFilter* nested : filter->getNestedFilters())
      if (AcLyLayerFilter* found = AcadGfxFindLayerFilter(counter, nested, name, path)) return found;
  } catch (...) {
  }
  return nullptr;
}

void AcadGfxWriteLayerFilterItems(int* counter, AcDbDatabase* database, const LayerFilterItemList& items,
                                  bool overwrite, LayerFilterCopyCounts& counts) {
  try {
    AcLyLayerFilterManager* manager = aclyGetLayerFilterManager(database);
    AcLyLayerFilter* root = nullptr;
    AcLyLayerFilter* current = nullptr;
    if (!manager || manager->getFilters(root, current) != Acad::eOk || !root) return;
    const CString currentName = current ? current->name().kwszPtr() : L"";
    counts = LayerFilterCopyCounts{};
    const LayerList layers = AcadGfxGetLayerList(database);
    for (const LayerFilterItem& item : items)
      WriteLayerFilterItem(counter, item, root, root, layers, overwrite, counts);
    AcLyLayerFilter* stillCurrent =
        currentName.IsEmpty() ? nullptr : AcadGfxFindLayerFilter(counter, root, currentName, {});
    manager->setFilters(root, stillCurrent ? stillCurrent : root);
  } catch (...) {
  }
}

void WriteLayerFilterItem(int* counter, const LayerFilterItem& item, AcLyLayerFilter* root, AcLyLayerFilter* parent,
                          const LayerList& layers, bool overwrite, LayerFilterCopyCounts& counts) {
  try {
    AcLyLayerFilter* existing = AcadGfxFindLayerFilter(counter, root, item.name, {});
    if (existing && !overwrite) {
      ++counts.skipped;
      return;
    }
    if (existing) {
      if (parent->removeNested(existing) != Acad::eOk) {
        ++counts.failed;
        return;
      }
      ++counts.overwritten;
    }
    std::unique_ptr<AcLyLayerFilter> made = NewFilterOf(item, layers);
    if (!made || parent->addNested(made.get()) != Acad::eOk) {
      ++counts.failed;
      return;
    }
    AcLyLayerFilter* added = made.release();
    if (!existing) ++counts.created;
    for (const LayerFilterItem& child : item.children)
      WriteLayerFilterItem(counter, child, root, added, layers, overwrite, counts);
  } catch (...) {
    ++counts.failed;
  }
}

CString AcadGfxGetCurrentLayerFilterName(int* counter, AcDbDatabase* database) {
  try {
    AcLyLayerFilterManager* manager = aclyGetLayerFilterManager(database);
    AcLyLayerFilter* root = nullptr;
    AcLyLayerFilter* current = nullptr;
    if (!manager || manager->getFilters(root, current) != Acad::eOk) return CString();
    if (current) return current->name().kwszPtr();
    return root ? CString(root->name().kwszPtr()) : CString();
  } catch (...) {
    return CString();
  }
}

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
