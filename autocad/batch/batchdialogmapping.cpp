// The Batch Conform dialog's mapping operations: Map, UnMap, Del and Unmap All over the selected
// source items, and the layer-to-feature associations.
#include <exception>

#include "autocad/batch/batchconformdialog.h"
#include "autocad/conform/conformdialog.h"
#include "autocad/conform/rangesdialog.h"
#include "autocad/scan/libraryblockindex.h"
#include "autocad/symbology/symbologyenvironment.h"
#include "platform/cad/acedads.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/feature.h"
#include "qvslib/src/ftm/featuretable.h"
#include "qvslib/src/ftm/symbologyxml.h"

namespace {

void Tell(const wchar_t* text) { ::MessageBoxW(adsw_acadMainWnd(), text, L"", MB_OK); }

constexpr wchar_t kFolderText[] = L"Can not map layer to folder. Please, select feature in folder.";

}  // namespace

bool CBatchConformDialog::IsSelectionUniform() {
  const HTREEITEM first = sourceTree.GetFirstSelectedItem();
  if (first == nullptr) return false;
  const int kind = KindOf(first);
  const SymbologyGroup* firstGroup = GroupOfItem(first);
  for (HTREEITEM item = sourceTree.GetNextSelectedItem(first); item != nullptr;
       item = sourceTree.GetNextSelectedItem(item)) {
    if (KindOf(item) != kind) return false;
    if (kind == SourceItemData::kGroup || kind == SourceItemData::kElement) {
      const SymbologyGroup* group = GroupOfItem(item);
      if (firstGroup == nullptr || group == nullptr ||
          GetElementClass(firstGroup->RawElementType()) != GetElementClass(group->RawElementType()))
        return false;
    }
  }
  return true;
}

void CBatchConformDialog::OnMap() {
  try {
    if (!IsSelectionUniform()) {
      ::MessageBoxW(adsw_acadMainWnd(), L"Invalid multiple selection. Please, select nodes of same type !!!",
                    L"Normwright", MB_OK | MB_ICONWARNING);
      return;
    }
    rememberedMarker = false;
    rememberedSymbology = FeatureSymbology();
    rememberedBlockText.Empty();
    for (HTREEITEM item = sourceTree.GetFirstSelectedItem(); item != nullptr;
         item = sourceTree.GetNextSelectedItem(item))
      if (!MapItem(item)) break;
  } catch (const std::exception&) {
  }
}

bool CBatchConformDialog::MakeFeatureTarget(Feature& feature, RemapTarget& target) {
  target.dataSource = reportSpec.database;
  target.featureId = feature.Id;
  target.featureName = feature.Name;
  target.featureTable = TableNameByNumber(feature.TableIndex);
  if (target.featureTable.IsEmpty()) {
    Tell(L"Can not find feature table.");
    return false;
  }
  return AddRangesAndBlock(feature, target);
}

bool CBatchConformDialog::AddRangesAndBlock(Feature& feature, RemapTarget& target) {
  // Batch conform asks for values only for a feature marked "Draft and Conform by Ranges".
  if (feature.Symbology.Check(iDraftByRanges) != 0) {
    if (rememberedMarker) {
      target.featureSymbology = std::make_unique<FeatureSymbology>(rememberedSymbology);
    } else {
      std::unique_ptr<FeatureSymbology> chosen = ChooseRangeSymbology(feature, target.featureTable, nullptr);
      if (!chosen) return false;
      rememberedSymbology = *chosen;
      target.featureSymbology = std::move(chosen);
      rememberedMarker = true;
    }
  }
  if (PicksLibraryBlock(feature.Symbology)) {
    if (rememberedMarker && !rememberedBlockText.IsEmpty()) {
      target.auxText += rememberedBlockText;
    } else {
      // The block is asked for once per click, also after a ranges prompt.
      CString resolved;
      const CString library = TextOf(feature.Symbology.rec.elm.cell.cCellLibNameA);
      if (!SymbologyBlocks::ResolveLibraryPath(library, resolved)) {
        Tell(L"Can not find symbol library dwg file.");
        return false;
      }
      const CString blockName = PickLibraryBlockOf(library);
      if (blockName.IsEmpty()) return false;
      rememberedBlockText = L"<BlockName>" + blockName + L"</BlockName>";
      target.auxText += rememberedBlockText;
      rememberedMarker = true;
    }
  }
  return true;
}

void CBatchConformDialog::TargetGroup(SymbologyGroup& group, const RemapTarget& target, HTREEITEM groupItem) {
  group.target = target;
  if (onlySymbologies) {
    group.TargetAllElements();
  } else if (groupItem != nullptr) {
    for (HTREEITEM child = sourceTree.GetChildItem(groupItem); child != nullptr;
         child = sourceTree.GetNextSiblingItem(child))
      SetElementTarget(child, group.target, false);
  }
  if (groupItem != nullptr) sourceTree.SetItemColour(groupItem, TargetColour(target), false);
}

bool CBatchConformDialog::MapItem(HTREEITEM item) {
  SourceItemData* data = DataOf(item);
  if (data == nullptr) return false;
  if (data->kind == SourceItemData::kLayer) return MapLayerItem(item, *data);

  Feature* feature = nullptr;
  if (rightPanelMode == 2) {
    feature = GetSelectedTreeFeature();
    if (feature == nullptr) {
      Tell(L"No feature selected.");
      return false;
    }
    if ((feature->Flags & FEATUREFLAG_TYPE_FOLDER) != 0) {
      Tell(kFolderText);
      return false;
    }
    const SymbologyGroup* group = GroupOfItem(item);
    if (group == nullptr) return false;
    if (GetElementClass(group->RawElementType()) != feature->Symbology.iElementClass) {
      Tell(L"Wrong feature type. Selected element(s) and feature has to be of same type !!!");
      return false;
    }
  } else if (rightPanelMode == 0) {
    POSITION position = list.GetFirstSelectedItemPosition();
    const int row = position != nullptr ? list.GetNextSelectedItem(position) : -1;
    feature = row >= 0 ? reinterpret_cast<Feature*>(list.GetItemData(row)) : nullptr;
    if (feature == nullptr) {
      Tell(L"No feature selected.");
      return false;
    }
  } else {
    // The list holds standard layers, not features: nothing to map these items to.
    Tell(L"No feature selected.");
    return false;
  }

  RemapTarget target;
  if (!MakeFeatureTarget(*feature, target)) return false;
  if (data->kind == SourceItemData::kGroup) {
    auto* group = static_cast<SymbologyGroup*>(data->object);
    if (group == nullptr) return true;
    TargetGroup(*group, target, item);
  } else if (data->kind == SourceItemData::kElement) {
    SetElementTarget(item, target, true);
  }
  sourceTree.Invalidate();
  UpdateCounters();
  return true;
}

bool CBatchConformDialog::MapLayerItem(HTREEITEM item, SourceItemData& data) {
  if (rightPanelMode == 1) {
    POSITION position = list.GetFirstSelectedItemPosition();
    const int row = position != nullptr ? list.GetNextSelectedItem(position) : -1;
    if (row < 0) {
      Tell(L"Please, select database layer for remapping !!!");
      return true;
    }
    CString layer, table;
    if (!GetStandardLayerEntry(static_cast<int>(list.GetItemData(row)), layer, table)) {
      Tell(L"Internal error in remapping !!!");
      return true;
    }
    CBatchConformLayerMap entry;
    entry.DwgLayer = data.name;
    entry.DbLayer = layer;
    entry.DbFeatureTable = table;
    entry.DbDataSrc = dataSource;
    SetLayerMapping(layerMap, entry);
    sourceTree.SetItemColour(item, kRemappedLayerColour, true);
    UpdateCounters();
    return true;
  }

  Feature* feature = nullptr;
  if (rightPanelMode == 0) {
    POSITION position = list.GetFirstSelectedItemPosition();
    const int row = position != nullptr ? list.GetNextSelectedItem(position) : -1;
    feature = row >= 0 ? reinterpret_cast<Feature*>(list.GetItemData(row)) : nullptr;
  } else {
    feature = featureTree.GetSelectedItem() != nullptr ? GetSelectedTreeFeature() : nullptr;
  }
  if (feature == nullptr) {
    Tell(L"Error : Can not get feature : code 0x0002 !!!");
    return false;
  }
  FeatureTable* table = FindTableByNumber(feature->TableIndex);
  if (table == nullptr) {
    Tell(L"Error : Can not get feature table : code 0x0001 !!!");
    return false;
  }
  if ((feature->Flags & FEATUREFLAG_TYPE_FOLDER) != 0) {
    Tell(kFolderText);
    return false;
  }
  const int elementClass = feature->Symbology.iElementClass;
  if (elementClass == FEATURETYPE_COMMAND) {
    Tell(L"Can not map layer to command type feature. Please, select other feature type.");
    return false;
  }
  const std::vector<SymbologyGroup*> groups = dataSet->GroupsOnLayerOfClass(data.name, elementClass);
  if (groups.empty()) {
    const CString text = L"There are no elements on selected layer '" + data.name + L"' with object of selected type!!!";
    Tell(text.GetString());
    return true;
  }
  RemapTarget target;
  if (!MakeFeatureTarget(*feature, target)) return false;
  for (SymbologyGroup* group : groups) TargetGroup(*group, target, FindGroupItem(group));

  LayerToFeatureMappingItem association;
  association.DwgLayerName = data.name;
  association.DbDataSrc = table->GetDataSourceName();
  association.DbFeatureTable = table->GetName();
  association.DbFeatureName = feature->Name;
  association.DbFeatureId = feature->Id;
  association.DbFeatureType = elementClass;
  if (target.featureSymbology) WriteSymbologyXml(target.featureSymbology->rec, association.DbFeatureSym);
  association.DbFeatureSymAux = target.auxText;
  AddLayerToFeatureMapping(association);
  sourceTree.Invalidate();
  UpdateCounters();
  return true;
}

void CBatchConformDialog::SetElementTarget(HTREEITEM item, const RemapTarget& target, bool own) {
  SourceItemData* data = DataOf(item);
  if (data == nullptr || data->kind != SourceItemData::kElement || data->object == nullptr) return;
  auto* element = static_cast<GroupElement*>(data->object);
  if (own) {
    element->ownTarget = target;
    element->targetInForce = TargetInForce::Own;
  } else {
    element->ownTarget.Clear();
    element->targetInForce = TargetInForce::Group;
  }
  const int marker = treeImages.GetImageCount() - 1;
  sourceTree.SetItemImage(item, marker, marker);
  sourceTree.SetItemColour(item, TargetColour(target), false);
}

void CBatchConformDialog::UnmapElementItem(HTREEITEM item) {
  SourceItemData* data = DataOf(item);
  if (data == nullptr || data->kind != SourceItemData::kElement || data->object == nullptr) return;
  auto* element = static_cast<GroupElement*>(data->object);
  element->ownTarget.Clear();
  element->targetInForce = TargetInForce::None;
  sourceTree.SetItemImage(item, kNoImage, kNoImage);
  sourceTree.ClearItemColour(item);
}

void CBatchConformDialog::ClearElementTargets(SymbologyGroup& group) {
  for (GroupElement& element : group.elements) {
    element.ownTarget.Clear();
    element.targetInForce = TargetInForce::None;
  }
}

void CBatchConformDialog::OnDelete() {
  try {
    for (HTREEITEM item = sourceTree.GetFirstSelectedItem(); item != nullptr;
         item = sourceTree.GetNextSelectedItem(item))
      if (!MarkItemForDeletion(item)) break;
  } catch (const std::exception&) {
  }
  UpdateCounters();
}

bool CBatchConformDialog::MarkItemForDeletion(HTREEITEM item) {
  SourceItemData* data = DataOf(item);
  if (data == nullptr) return true;
  if (data->kind == SourceItemData::kLayer) {
    Tell(L"Layer mapping/deleting is not supported in Batch Conform.");
    return true;
  }
  const RemapTarget marker = RemapTarget::DeletionMarker();
  if (data->kind == SourceItemData::kGroup) {
    auto* group = static_cast<SymbologyGroup*>(data->object);
    if (group != nullptr) TargetGroup(*group, marker, item);
  } else if (data->kind == SourceItemData::kElement) {
    SetElementTarget(item, marker, true);
  }
  return true;
}

void CBatchConformDialog::OnUnmap() {
  try {
    for (HTREEITEM item = sourceTree.GetFirstSelectedItem(); item != nullptr;
         item = sourceTree.GetNextSelectedItem(item))
      if (!UnmapItem(item)) break;
  } catch (const std::exception&) {
  }
  sourceTree.Invalidate();
  UpdateCounters();
}

bool CBatchConformDialog::UnmapItem(HTREEITEM item) {
  SourceItemData* data = DataOf(item);
  if (data == nullptr) return false;
  switch (data->kind) {
    case SourceItemData::kLayer:
      layerMap.RemoveKey(data->name);
      sourceTree.ClearItemColour(item);
      break;
    case SourceItemData::kGroup:
      if (auto* group = static_cast<SymbologyGroup*>(data->object)) {
        group->target.Clear();
        if (onlySymbologies)
          ClearElementTargets(*group);
        else
          for (HTREEITEM child = sourceTree.GetChildItem(item); child != nullptr;
               child = sourceTree.GetNextSiblingItem(child))
            UnmapElementItem(child);
      }
      sourceTree.ClearItemColour(item);
      break;
    case SourceItemData::kElement: UnmapElementItem(item); break;
    default: break;
  }
  return true;
}

void CBatchConformDialog::UnmapSubtree(HTREEITEM item) {
  UnmapItem(item);
  for (HTREEITEM child = sourceTree.GetChildItem(item); child != nullptr; child = sourceTree.GetNextSiblingItem(child))
    UnmapSubtree(child);
}

void CBatchConformDialog::OnUnmapAll() {
  try {
    for (HTREEITEM item = sourceTree.GetRootItem(); item != nullptr; item = sourceTree.GetNextSiblingItem(item))
      UnmapSubtree(item);
  } catch (const std::exception&) {
  }
  sourceTree.Invalidate();
  UpdateCounters();
}

HTREEITEM CBatchConformDialog::FindGroupItem(const SymbologyGroup* group) const {
  for (HTREEITEM item = sourceTree.GetRootItem(); item != nullptr; item = sourceTree.NextInPreOrder(item)) {
    const SourceItemData* data = DataOf(item);
    if (data != nullptr && data->kind == SourceItemData::kGroup && data->object == group) return item;
  }
  return nullptr;
}

void CBatchConformDialog::AddLayerToFeatureMapping(const LayerToFeatureMappingItem& item) {
  std::erase_if(layerToFeatureMappings, [&](const LayerToFeatureMappingItem& existing) {
    return existing.DwgLayerName.CompareNoCase(item.DwgLayerName) == 0 && existing.DbFeatureType == item.DbFeatureType;
  });
  layerToFeatureMappings.push_back(item);
}

void CBatchConformDialog::RemoveLayerToFeatureMapping(const CString& layer, int elementClass) {
  for (SymbologyGroup* group : dataSet->GroupsOnLayerOfClass(layer, elementClass)) {
    // The association made the group's target: it goes with it, so a mapping file saved later
    // no longer names the group.
    group->target.Clear();
    const HTREEITEM item = FindGroupItem(group);
    if (onlySymbologies || item == nullptr) {
      ClearElementTargets(*group);
    } else {
      for (HTREEITEM child = sourceTree.GetChildItem(item); child != nullptr;
           child = sourceTree.GetNextSiblingItem(child))
        UnmapElementItem(child);
    }
    if (item != nullptr) sourceTree.ClearItemColour(item);
  }
  const auto found = std::find_if(layerToFeatureMappings.begin(), layerToFeatureMappings.end(),
                                  [&](const LayerToFeatureMappingItem& existing) {
                                    return existing.DwgLayerName.CompareNoCase(layer) == 0 &&
                                           existing.DbFeatureType == elementClass;
                                  });
  if (found != layerToFeatureMappings.end()) layerToFeatureMappings.erase(found);
  UpdateCounters();
  Invalidate();
}
