/*
 * Reads and changes the layers of a drawing database: lists names and properties, gets and sets
 * the current layer and its colour, switches layer states, copies layers between databases and
 * moves entities from one layer to another. Listing runs through ForEachLayer with a small
 * visitor, and single-record changes run through ChangeLayer. Copying selects with
 * AcadGfxGetLayersContaining and brings linetypes across before the layers that refer to them.
 * Moving walks the block table and can then erase the emptied source layer. No state is kept
 * between calls, and exceptions are turned into the function's failure value or, for some lists,
 * into what was gathered so far.
 */
#include "autocad/common/acadgfxlayers.h"

#include <memory>

#include "autocad/common/acadgfxsupport.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbents.h"
#include "qvslib/src/ftm/linetyperecord.h"

using acadgfx::DatabaseOrWorking;
using acadgfx::DocumentLock;
using acadgfx::Opened;

namespace {

// Calls visit(record) for every layer of the table, each opened for read.
template <typename Visit>
void ForEachLayer(AcDbDatabase* database, Visit visit) {
  // A null database visits nothing, so callers may pass on the result of DatabaseOrWorking
  // unchecked.
  if (!database) return;
  Opened<AcDbLayerTable> table;
  if (database->getLayerTable(table.out(), AcDb::kForRead) != Acad::eOk) return;
  // The record belongs to the Opened of this iteration, so a visitor must copy what it needs and
  // not keep the pointer. A layer that does not open is passed over and the walk goes on.
  for (const AcDbObjectId& id : table->nwRecordIds()) {
    Opened<AcDbLayerTableRecord> layer;
    if (layer.open(id, AcDb::kForRead) == Acad::eOk) visit(layer.get());
  }
}

// Opens the layer for write and hands it to change, which returns the host's status. The result is
// true only when both the opening and the change give eOk, so a setter refused by the host shows
// up as false. Exceptions end here, which is why the thin setters below have no try block of their
// own.
template <typename Change>
bool ChangeLayer(AcDbObjectId layerId, Change change) {
  try {
    Opened<AcDbLayerTableRecord> layer;
    if (layer.open(layerId, AcDb::kForWrite) != Acad::eOk) return false;
    return change(layer.get()) == Acad::eOk;
  } catch (...) {
    return false;
  }
}

CString Upper(CString text) {
  text.MakeUpper();
  return text;
}

// The linetype of the target with that name, or a new one carrying the source's comments and
// whole definition (dashes with their embedded shapes and texts, whose styles are found or made
// in the target).
AcDbObjectId TargetLinetype(AcDbLinetypeTable* targetLinetypes, const AcDbLinetypeTableRecord* source, bool& failed) {
  // Callers must test failed rather than the id: an existing linetype that does not open gives a
  // valid id together with failed set.
  failed = false;
  const std::wstring name = source->name();
  AcDbObjectId id;
  if (targetLinetypes->getAt(name.c_str(), id) == Acad::eOk) {
    // An existing linetype of that name keeps its own pattern; nothing is copied from the source.
    // It is opened only to find out whether it can be.
    Opened<AcDbLinetypeTableRecord> existing;
    failed = existing.open(id, AcDb::kForWrite) != Acad::eOk;
    return id;
  }
  auto linetype = std::make_unique<AcDbLinetypeTableRecord>();
  linetype->setName(name.c_str());
  linetype->setComments(source->comments().c_str());
  LinetypeRecord::CopyPattern(*linetype, *source, targetLinetypes->database());
  // Until add succeeds the unique_ptr owns the record and deletes it on failure. Afterwards the
  // database owns it, so the pointer is released and the record closed, not deleted.
  if (targetLinetypes->add(id, linetype.get()) != Acad::eOk) {
    failed = true;
    return AcDbObjectId::kNull;
  }
  linetype.release()->close();
  return id;
}

// Whether an entity of any block, or the current layer setting, refers to the layer.
// Puts an entity on the source layer onto the destination layer; false when that is refused.
bool MoveToLayer(AcDbEntity& entity, AcDbObjectId sourceId, AcDbObjectId destinationId) {
  // An entity on some other layer counts as success, so false means only that the host refused the
  // change for an entity that was on the source layer.
  if (entity.layerId() != sourceId || entity.setLayer(destinationId, true) == Acad::eOk) return true;
  acutPrintf(L"Can not change entity layer !!!");
  return false;
}

// The attributes of a block reference or the vertices of a polyline with VERTEX entities.
std::vector<AcDbObjectId> SubEntityIds(const AcDbEntity& entity) {
  // Ids are returned rather than open objects; the caller opens and closes each part itself.
  if (const auto* reference = AcDbBlockReference::cast(&entity)) return reference->nwAttributeIds();
  if (const auto* polyline = nw::cad::VertexPolyline::cast(&entity)) return polyline->nwVertexIds();
  return {};
}

// The SEQEND of a complex entity open for write; null for other entities.
AcDbSequenceEnd* OpenSequenceEnd(AcDbEntity& entity) {
  // The object comes back open, so the caller has to close it; AcadGfxMoveLayerContents hands it
  // to an Opened for that.
  AcDbSequenceEnd* end = nullptr;
  if (auto* reference = AcDbBlockReference::cast(&entity)) reference->openSequenceEnd(end, AcDb::kForWrite);
  if (auto* polyline = nw::cad::VertexPolyline::cast(&entity)) polyline->openSequenceEnd(end, AcDb::kForWrite);
  return end;
}

// Decides whether the source layer may be erased after a move. It checks the current layer first,
// then the entities of each block record. Whatever cannot be opened counts as a use, so in doubt
// the answer is true and the layer stays.
bool IsLayerInUse(AcDbDatabase* database, AcDbObjectId layerId) {
  if (database->clayer() == layerId) return true;
  Opened<AcDbBlockTable> blocks;
  if (database->getBlockTable(blocks.out(), AcDb::kForRead) != Acad::eOk) return true;
  for (const AcDbObjectId& blockId : blocks->nwRecordIds()) {
    Opened<AcDbBlockTableRecord> block;
    if (block.open(blockId, AcDb::kForRead) != Acad::eOk) return true;
    for (const AcDbObjectId& entityId : block->nwEntityIds()) {
      Opened<AcDbEntity> entity;
      if (entity.open(entityId, AcDb::kForRead) != Acad::eOk || entity->layerId() == layerId) return true;
    }
  }
  return false;
}

}  // namespace

// Pairs each layer's id with its name in the spelling of the table. The list is empty for a null
// database, a refused lock or an exception, which a caller cannot tell apart.
LayerList AcadGfxGetLayerList(AcDbDatabase* database) {
  LayerList layers;
  try {
    if (!database) return layers;
    const DocumentLock lock(database);
    if (!lock.granted()) return layers;
    ForEachLayer(database, [&](AcDbLayerTableRecord* layer) { layers.emplace_back(layer->objectId(), layer->name()); });
  } catch (...) {
    return {};
  }
  return layers;
}

// A layer whose linetype does not open is still listed, with linetypeName left as LayerProperties
// initialises it. An exception discards the records gathered so far.
std::vector<LayerProperties> AcadGfxGetLayerProperties(AcDbDatabase* databaseOrNull) {
  std::vector<LayerProperties> properties;
  try {
    AcDbDatabase* database = DatabaseOrWorking(databaseOrNull);
    if (!database) return properties;
    const DocumentLock lock(database);
    if (!lock.granted()) return properties;
    ForEachLayer(database, [&](AcDbLayerTableRecord* layer) {
      LayerProperties record;
      record.name = layer->name();
      record.colorIndex = layer->color().colorIndex();
      record.lineWeight = layer->lineWeight();
      Opened<AcDbLinetypeTableRecord> linetype;
      if (linetype.open(layer->linetypeObjectId(), AcDb::kForRead) == Acad::eOk) record.linetypeName = linetype->name();
      properties.push_back(record);
    });
  } catch (...) {
    return {};
  }
  return properties;
}

// Unlike AcadGfxGetLayerList this takes no document lock, and an exception leaves the entries
// gathered up to that point in the result.
std::map<AcDbObjectId, CString> AcadGfxGetLayerNameMap(AcDbDatabase* databaseOrNull) {
  std::map<AcDbObjectId, CString> names;
  try {
    ForEachLayer(DatabaseOrWorking(databaseOrNull),
                 [&](AcDbLayerTableRecord* layer) { names[layer->objectId()] = layer->name(); });
  } catch (...) {
  }
  return names;
}

std::vector<AcDbObjectId> AcadGfxGetOffLayerIds(AcDbDatabase* databaseOrNull) {
  std::vector<AcDbObjectId> ids;
  try {
    ForEachLayer(DatabaseOrWorking(databaseOrNull), [&](AcDbLayerTableRecord* layer) {
      if (layer->isOff()) ids.push_back(layer->objectId());
    });
  } catch (...) {
  }
  return ids;
}

std::vector<CString> AcadGfxGetOffLayerNames(AcDbDatabase* databaseOrNull) {
  std::vector<CString> names;
  try {
    ForEachLayer(DatabaseOrWorking(databaseOrNull), [&](AcDbLayerTableRecord* layer) {
      if (layer->isOff()) names.push_back(layer->name());
    });
  } catch (...) {
  }
  return names;
}

// Looks the layer up by name and returns it open in the given mode; the caller has to close it.
// The mode applies to the table as well, so a write request also fails when the table cannot be
// opened for write. The lock object lives only for this call, not for as long as the caller holds
// the record.
AcDbLayerTableRecord* AcadGfxOpenLayer(AcDbDatabase* database, CString layerName, AcDb::OpenMode mode) {
  try {
    if (!database) return nullptr;
    const DocumentLock lock(database);
    if (!lock.granted()) return nullptr;
    Opened<AcDbLayerTable> table;
    if (database->getLayerTable(table.out(), mode) != Acad::eOk) return nullptr;
    AcDbLayerTableRecord* layer = nullptr;
    return table->getAt(layerName, layer, mode) == Acad::eOk ? layer : nullptr;
  } catch (...) {
    return nullptr;
  }
}

CString AcadGfxGetCurrentLayerName() {
  try {
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    if (!database) return CString();
    Opened<AcDbLayerTableRecord> layer;
    if (layer.open(database->clayer(), AcDb::kForRead) != Acad::eOk) return CString();
    return layer->name();
  } catch (...) {
    return CString();
  }
}

bool AcadGfxSetCurrentLayerName(CString layerName) {
  try {
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    if (!database) return false;
    // The id is fetched in an inner scope so that the layer table's Opened has ended before
    // setClayer runs. An unknown name gives false; no layer is created.
    AcDbObjectId layerId;
    {
      Opened<AcDbLayerTable> table;
      if (database->getLayerTable(table.out(), AcDb::kForRead) != Acad::eOk) return false;
      if (table->getAt(layerName, layerId) != Acad::eOk) return false;
    }
    return database->setClayer(layerId) == Acad::eOk;
  } catch (...) {
    return false;
  }
}

// Failure gives -1, which lies outside the range 0 to 256 that the setter below accepts.
int AcadGfxGetCurrentLayerColorIndex() {
  try {
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    if (!database) return -1;
    Opened<AcDbLayerTableRecord> layer;
    if (layer.open(database->clayer(), AcDb::kForRead) != Acad::eOk) return -1;
    return layer->color().colorIndex();
  } catch (...) {
    return -1;
  }
}

bool AcadGfxSetCurrentLayerColorIndex(int colorIndex) {
  try {
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    // The range is checked before the cast to an unsigned 16-bit value, because -1 would otherwise
    // become 65535.
    if (!database || colorIndex < 0 || colorIndex > 256) return false;
    const DocumentLock lock(database);
    if (!lock.granted()) return false;
    AcCmColor color;
    if (color.setColorIndex(static_cast<Adesk::UInt16>(colorIndex)) != Acad::eOk) return false;
    return ChangeLayer(database->clayer(), [&](AcDbLayerTableRecord* layer) { return layer->setColor(color); });
  } catch (...) {
    return false;
  }
}

CString AcadGfxGetCurrentLinetypeName() {
  try {
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    if (!database) return CString();
    const AcDbObjectId id = database->celtype();
    // A null id yields this literal text, whereas a failure yields an empty string, so callers
    // must not take every non-empty result for a linetype name.
    if (id.isNull()) return L"AcDbObjectId::kNull";
    Opened<AcDbLinetypeTableRecord> linetype;
    if (linetype.open(id, AcDb::kForRead) != Acad::eOk) return CString();
    return linetype->name();
  } catch (...) {
    return CString();
  }
}

AcDb::LineWeight AcadGfxGetCurrentLineweight() {
  try {
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    // kLnWt000 is also a real lineweight, so the result alone does not show that there was no
    // working database.
    return database ? database->celweight() : AcDb::kLnWt000;
  } catch (...) {
    return AcDb::kLnWt000;
  }
}

bool AcadGfxGetLayerState(AcDbObjectId layerId, bool* off, bool* frozen, bool* locked) {
  try {
    Opened<AcDbLayerTableRecord> layer;
    if (layer.open(layerId, AcDb::kForRead) != Acad::eOk) return false;
    // Each output pointer may be null when the caller does not need that state. If the layer does
    // not open, none of them is written.
    if (off) *off = layer->isOff();
    if (frozen) *frozen = layer->isFrozen();
    if (locked) *locked = layer->isLocked();
    return true;
  } catch (...) {
    return false;
  }
}

bool AcadGfxSetLayerFrozen(AcDbObjectId layerId, bool frozen) {
  return ChangeLayer(layerId, [&](AcDbLayerTableRecord* layer) { return layer->setIsFrozen(frozen); });
}

bool AcadGfxSetLayerLocked(AcDbObjectId layerId, bool locked) {
  return ChangeLayer(layerId, [&](AcDbLayerTableRecord* layer) { return layer->setIsLocked(locked); });
}

bool AcadGfxSetLayerOff(AcDbObjectId layerId, bool off) {
  return ChangeLayer(layerId, [&](AcDbLayerTableRecord* layer) { return layer->setIsOff(off); });
}

// Selects the layers whose name contains at least one of the parts, ignoring case. The returned
// names are in upper case: the part "wall" selects "A-Walls" and returns it as "A-WALLS". An empty
// list of parts selects nothing.
LayerList AcadGfxGetLayersContaining(AcDbDatabase* database, const std::vector<CString>& nameParts) {
  LayerList selected;
  try {
    for (auto& [id, name] : AcadGfxGetLayerList(database)) {
      const CString upper = Upper(name);
      for (const CString& part : nameParts) {
        if (upper.Find(Upper(part)) >= 0) {
          selected.emplace_back(id, upper);
          // Stopping at the first match keeps a layer from being listed twice when several parts
          // fit its name.
          break;
        }
      }
    }
  } catch (...) {
    return {};
  }
  return selected;
}

// Copies colour, lineweight, description and linetype of the selected layers, overwriting layers
// of the same name in the target. A layer that cannot be processed is skipped and not counted, and
// the result is still true. With three selected, one already in the target, one new and one whose
// linetype does not open, the counts are one overwritten and one created.
bool AcadGfxCopyLayers(AcDbDatabase* source, AcDbDatabase* target, const std::vector<CString>& nameParts,
                       LayerCopyCounts* counts) {
  try {
    if (!source || !target) return false;
    const DocumentLock sourceLock(source);
    const DocumentLock targetLock(target);
    const LayerList selected = AcadGfxGetLayersContaining(source, nameParts);
    // Nothing selected is a success, and counts is then left as the caller passed it.
    if (selected.empty()) return true;
    Opened<AcDbLayerTable> targetLayers;
    Opened<AcDbLayerTable> sourceLayers;
    Opened<AcDbLinetypeTable> targetLinetypes;
    Opened<AcDbLinetypeTable> sourceLinetypes;
    if (target->getLayerTable(targetLayers.out(), AcDb::kForWrite) != Acad::eOk ||
        source->getLayerTable(sourceLayers.out(), AcDb::kForRead) != Acad::eOk ||
        target->getLinetypeTable(targetLinetypes.out(), AcDb::kForWrite) != Acad::eOk ||
        source->getLinetypeTable(sourceLinetypes.out(), AcDb::kForRead) != Acad::eOk)
      return false;
    LayerCopyCounts written;
    for (const auto& [sourceId, upperName] : selected) {
      Opened<AcDbLayerTableRecord> sourceLayer;
      if (sourceLayer.open(sourceId, AcDb::kForRead) != Acad::eOk) continue;
      // The name is read again from the record because the selection holds it in upper case, and a
      // new layer should keep the source's spelling.
      const std::wstring name = sourceLayer->name();
      Opened<AcDbLinetypeTableRecord> sourceLinetype;
      if (sourceLinetype.open(sourceLayer->linetypeObjectId(), AcDb::kForRead) != Acad::eOk) continue;

      AcDbObjectId targetId;
      const bool exists = targetLayers->getAt(name.c_str(), targetId) == Acad::eOk;
      Opened<AcDbLayerTableRecord> existing;
      if (exists && existing.open(targetId, AcDb::kForWrite) != Acad::eOk) continue;
      bool linetypeFailed = false;
      // The linetype must be in the target first, since the layer needs an id from the target
      // database; the source's id would point into another drawing.
      const AcDbObjectId linetypeId = TargetLinetype(targetLinetypes.get(), sourceLinetype.get(), linetypeFailed);
      if (linetypeFailed) continue;

      // Two kinds of ownership meet in this pointer. An existing record belongs to the Opened
      // above, which must remain its only closer. A new one belongs to this function until add
      // succeeds, after which it is closed, or deleted if add fails.
      AcDbLayerTableRecord* layer = exists ? existing.get() : new AcDbLayerTableRecord();
      if (!exists) layer->setName(name.c_str());
      layer->setColor(sourceLayer->color());
      layer->setLineWeight(sourceLayer->lineWeight());
      layer->setDescription(sourceLayer->description().c_str());
      layer->setLinetypeObjectId(linetypeId);
      if (exists) {
        ++written.overwritten;
      } else if (targetLayers->add(layer) == Acad::eOk) {
        layer->close();
        ++written.created;
      } else {
        delete layer;
      }
    }
    if (counts) *counts = written;
    return true;
  } catch (...) {
    return false;
  }
}

// Moves entities in all blocks that open, with their attributes, vertices and SEQEND, from one
// layer to the other. The result tells whether the moves succeeded; with purge, it does not tell
// whether the source layer was erased.
bool AcadGfxMoveLayerContents(AcDbDatabase* database, CString sourceLayer, CString destinationLayer, bool purge) {
  try {
    if (!database) return false;
    AcDbObjectId sourceId;
    AcDbObjectId destinationId;
    {
      Opened<AcDbLayerTable> table;
      if (database->getLayerTable(table.out(), AcDb::kForRead) != Acad::eOk) {
        acutPrintf(L"Can not open layer table !!!");
        return false;
      }
      // Both records are needed only for their ids. Their scope ends before the move, because the
      // purge opens the source layer for write again.
      Opened<AcDbLayerTableRecord> layer;
      if (table->getAt(sourceLayer, layer.out(), AcDb::kForWrite) != Acad::eOk) {
        acutPrintf(L"Can not open source layer record for write !!!");
        return false;
      }
      sourceId = layer->objectId();
      if (table->getAt(destinationLayer, layer.out(), AcDb::kForWrite) != Acad::eOk) {
        acutPrintf(L"Can not open destination layer record for read !!!");
        return false;
      }
      destinationId = layer->objectId();
    }
    bool allMoved = true;
    {
      // This scope has to end before the purge: IsLayerInUse opens the block table for read, which
      // fails while it is still open for write.
      Opened<AcDbBlockTable> blocks;
      if (database->getBlockTable(blocks.out(), AcDb::kForWrite) != Acad::eOk) return false;
      for (const AcDbObjectId& blockId : blocks->nwRecordIds()) {
        Opened<AcDbBlockTableRecord> block;
        if (block.open(blockId, AcDb::kForRead) != Acad::eOk) continue;
        for (const AcDbObjectId& entityId : block->nwEntityIds()) {
          Opened<AcDbEntity> entity;
          // The host refuses to open an entity on a locked layer for write, for example. The walk
          // continues with the remaining entities, but the final result becomes false.
          if (entity.open(entityId, AcDb::kForWrite) != Acad::eOk) {
            acutPrintf(L"Can not open entity for writing !!!");
            allMoved = false;
            continue;
          }
          if (!MoveToLayer(*entity.get(), sourceId, destinationId)) allMoved = false;
          // A reference's attributes and a polyline's vertices, and the SEQEND ending them,
          // carry layers of their own; left behind they would keep the source layer in use.
          for (const AcDbObjectId& partId : SubEntityIds(*entity.get())) {
            Opened<AcDbEntity> part;
            if (part.open(partId, AcDb::kForWrite) != Acad::eOk || !MoveToLayer(*part.get(), sourceId, destinationId))
              allMoved = false;
          }
          if (AcDbSequenceEnd* end = OpenSequenceEnd(*entity.get())) {
            const Opened<AcDbSequenceEnd> opened(end);
            if (!MoveToLayer(*end, sourceId, destinationId)) allMoved = false;
          }
        }
      }
    }
    if (purge) {
      // A current layer cannot be erased, so layer "0" takes its place first.
      // AcadGfxSetCurrentLayerName acts on the working database, hence the temporary switch to
      // this one. Should the change fail, IsLayerInUse still finds the source layer current and it
      // is kept.
      if (database->clayer() == sourceId) {
        const acadgfx::WorkingDatabaseSwitch working(database);
        AcadGfxSetCurrentLayerName(L"0");
      }
      const CString name = sourceLayer;
      // "0" and "Defpoints" are layers the host treats specially and are never erased here,
      // whatever their case. The purge also runs after a partly failed move; an entity left behind
      // on the source layer then makes IsLayerInUse return true.
      if (name.CompareNoCase(L"0") != 0 && name.CompareNoCase(L"Defpoints") != 0 && !IsLayerInUse(database, sourceId)) {
        Opened<AcDbLayerTableRecord> layer;
        if (layer.open(sourceId, AcDb::kForWrite) == Acad::eOk) layer->erase();
      }
    }
    return allMoved;
  } catch (...) {
    return false;
  }
}
