#include "autocad/common/acadgfxplacements.h"

#include <algorithm>

#include "autocad/common/acadgfxblocks.h"
#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxlayers.h"
#include "autocad/common/acadgfxlayouts.h"
#include "autocad/common/acadgfxselection.h"
#include "autocad/common/acadgfxsupport.h"
#include "platform/cad/acedads.h"

using acadgfx::Opened;

namespace {

MarkerCell PlacementOf(const AcDbBlockReference* entity, const wchar_t* className) {
  MarkerCell cell;
  cell.entityId = entity->objectId();
  cell.className = className;
  cell.scale = entity->scaleFactors();
  cell.position = entity->position();
  cell.rotation = entity->rotation();
  return cell;
}

// Appends the placement of each listed entity of that class.
void AppendPlacements(const std::vector<AcDbObjectId>& ids, const wchar_t* className, std::vector<MarkerCell>& placements) {
  for (const AcDbObjectId& id : ids) {
    Opened<AcDbBlockReference> entity;
    if (entity.open(id, AcDb::kForRead) == Acad::eOk) placements.push_back(PlacementOf(entity.get(), className));
  }
}

bool SamePosition(const AcGePoint3d& a, const AcGePoint3d& b) {
  return (a - b).length() <= AcGeTol::equalPoint;
}

}  // namespace

bool AcadGfxGetMarkerPlacements(AcDbDatabase* database, AcDbObjectId spaceId, std::vector<MarkerCell>& placements) {
  try {
    SpaceContents contents;
    if (!AcadGfxCollectSpaceContents(database, spaceId, kCollectMarkers | kCollectExternalReferences, contents))
      return false;
    AppendPlacements(contents.markers, kMarkerClassName, placements);
    std::vector<AcDbObjectId> visited;
    for (const AcDbObjectId& xref : contents.referencedDrawings) {
      if (std::find(visited.begin(), visited.end(), xref) != visited.end()) continue;
      visited.push_back(xref);
      AcadGfxGetXrefMarkerPlacements(xref, placements);
    }
    return true;
  } catch (...) {
    return false;
  }
}

bool AcadGfxGetXrefMarkerPlacements(AcDbObjectId xrefBlockId, std::vector<MarkerCell>& placements) {
  try {
    std::vector<MarkerCell> local;
    std::vector<AcDbObjectId> references;
    {
      Opened<AcDbBlockTableRecord> block;
      if (block.open(xrefBlockId, AcDb::kForRead) != Acad::eOk) return false;
      for (const AcDbObjectId& id : block->nwEntityIds()) {
        Opened<AcDbEntity> entity;
        if (entity.open(id, AcDb::kForRead) != Acad::eOk || !IsKindOfClassNamed(entity.get(), kMarkerClassName)) continue;
        if (const AcDbBlockReference* marker = AcDbBlockReference::cast(entity.get()))
          local.push_back(PlacementOf(marker, kMarkerClassName));
      }
      if (block->getBlockReferenceIds(references, true, false) != Acad::eOk) return false;
    }
    for (const AcDbObjectId& referenceId : references) {
      Opened<AcDbBlockReference> reference;
      if (reference.open(referenceId, AcDb::kForRead) != Acad::eOk) continue;
      const AcGeMatrix3d transform = reference->blockTransform();
      const AcGeScale3d scale = reference->scaleFactors();
      for (const MarkerCell& cell : local) {
        MarkerCell seen = cell;
        seen.referenceId = referenceId;
        seen.xrefFlag = 1;
        seen.scale = AcGeScale3d(scale.sx * cell.scale.sx, scale.sy * cell.scale.sy, scale.sz * cell.scale.sz);
        seen.position = AcGePoint3d(cell.position).transformBy(transform);
        seen.rotation = reference->rotation() + cell.rotation;
        placements.push_back(seen);
      }
    }
    return true;
  } catch (...) {
    return false;
  }
}

bool AcadGfxGetWatermarkPlacements(AcDbDatabase* database, AcDbObjectId spaceId, std::vector<MarkerCell>& placements) {
  try {
    SpaceContents contents;
    if (!AcadGfxCollectSpaceContents(database, spaceId, kCollectWatermarks, contents)) return false;
    AppendPlacements(contents.watermarks, kWatermarkClassName, placements);
    return true;
  } catch (...) {
    return false;
  }
}

bool AcadGfxGetWatermarkAndMarkerPlacements(AcDbDatabase* database, AcDbObjectId spaceId,
                                            std::vector<MarkerCell>& watermarks, std::vector<MarkerCell>& markers) {
  try {
    SpaceContents contents;
    if (!AcadGfxCollectSpaceContents(database, spaceId, kCollectWatermarks | kCollectMarkers, contents)) return false;
    AppendPlacements(contents.watermarks, kWatermarkClassName, watermarks);
    AppendPlacements(contents.markers, kMarkerClassName, markers);
    return true;
  } catch (...) {
    return false;
  }
}

std::vector<MarkerCell> FilterPlacementsByPosition(std::vector<MarkerCell> placements, const std::vector<MarkerCell>& exclude) {
  std::vector<MarkerCell> kept;
  for (const MarkerCell& cell : placements) {
    const bool covered = std::any_of(exclude.begin(), exclude.end(),
                                     [&](const MarkerCell& other) { return SamePosition(cell.position, other.position); });
    if (!covered) kept.push_back(cell);
  }
  return kept;
}

std::vector<MarkerCell> AcadGfxPickPlacement(std::vector<MarkerCell> candidates) {
  std::vector<MarkerCell> kept;
  try {
    for (const MarkerCell& cell : candidates) {
      if (cell.xrefFlag == 0) {
        kept.push_back(cell);
        continue;
      }
      ads_name picked;
      ads_point point = {cell.position.x, cell.position.y, cell.position.z};
      ads_matrix transform;
      resbuf* chain = nullptr;
      if (acedNEntSelP(nullptr, picked, point, 1, transform, &chain) != RTNORM) continue;
      const nw::ResbufList held(chain);
      for (const AcDbObjectId& id : AcadGfxGetIdsOfNameList(chain))
        if (id == cell.entityId) kept.push_back(cell);
    }
  } catch (...) {
  }
  return kept;
}

AcDbObjectId AcadGfxFindMarkerInSelection(const resbuf* names) {
  try {
    for (const AcDbObjectId& id : AcadGfxGetIdsOfNameList(names)) {
      Opened<AcDbEntity> entity;
      if (entity.open(id, AcDb::kForRead) == Acad::eOk && IsKindOfClassNamed(entity.get(), kMarkerClassName)) return id;
    }
  } catch (...) {
  }
  return AcDbObjectId::kNull;
}

bool AcadGfxEraseMarker(AcDbObjectId markerId) {
  try {
    AcDbObjectId layerId;
    {
      Opened<AcDbEntity> marker;
      if (marker.open(markerId, AcDb::kForRead) != Acad::eOk || !IsKindOfClassNamed(marker.get(), kMarkerClassName))
        return false;
      layerId = marker->layerId();
    }
    bool off = false, frozen = false, locked = false;
    AcadGfxGetLayerState(layerId, &off, &frozen, &locked);
    if (off) AcadGfxSetLayerOff(layerId, false);
    if (frozen) AcadGfxSetLayerFrozen(layerId, false);
    if (locked) AcadGfxSetLayerLocked(layerId, false);
    AcadGfxEraseObject(markerId);
    if (off) AcadGfxSetLayerOff(layerId, true);
    if (frozen) AcadGfxSetLayerFrozen(layerId, true);
    if (locked) AcadGfxSetLayerLocked(layerId, true);
    return true;
  } catch (...) {
    return false;
  }
}

MarkerTable AcadGfxGetAllWatermarksPlus(AcDbDatabase* database) {
  MarkerTable table;
  try {
    for (const auto& [blockId, layoutName] : AcadGfxGetLayoutNamesByBlock(database)) {
      Opened<AcDbBlockTableRecord> block;
      if (block.open(blockId, AcDb::kForRead) != Acad::eOk) {
        acutPrintf(L"AcadGfxGetAllWatermarksPlus : Can not open layout for reading \n");
        continue;
      }
      for (const AcDbObjectId& id : block->nwEntityIds()) {
        Opened<AcDbEntity> entity;
        if (entity.open(id, AcDb::kForRead) != Acad::eOk || !IsKindOfClassNamed(entity.get(), kMarkerClassName)) continue;
        table[id] = {AcadGfxGetHandleText(entity.get()), layoutName, AcadGfxGetBlockName(AcDbBlockReference::cast(entity.get()))};
      }
    }
  } catch (...) {
    return {};
  }
  return table;
}

MarkerTable AcadGfxSelectPlacementsOfLayout(MarkerTable table, CString layoutName) {
  MarkerTable kept;
  for (auto& [id, texts] : table)
    if (texts.size() >= 2 && texts[1].CompareNoCase(layoutName) == 0) kept[id] = texts;
  return kept;
}
