#include "autocad/common/acadgfxblocks.h"

#include <algorithm>
#include <memory>

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxlayouts.h"
#include "autocad/common/acadgfxsupport.h"
#include "platform/cad/dbarrowheads.h"
#include "platform/cad/dbclone.h"
#include "platform/cad/dbdynblk.h"
#include "platform/ui/msgbox.h"

using acadgfx::Opened;

namespace {

// Calls visit(record) for each block record of the table, opened for read.
template <typename Visit>
void ForEachBlock(AcDbDatabase* database, Visit visit) {
  if (!database) return;
  Opened<AcDbBlockTable> table;
  if (database->getBlockTable(table.out(), AcDb::kForRead) != Acad::eOk) return;
  for (const AcDbObjectId& id : table->nwRecordIds()) {
    Opened<AcDbBlockTableRecord> block;
    if (block.open(id, AcDb::kForRead) == Acad::eOk) visit(block.get());
  }
}

AcDbObjectId BlockIdOf(AcDbDatabase* database, const CString& name) {
  if (!database) return AcDbObjectId::kNull;
  Opened<AcDbBlockTable> table;
  if (database->getBlockTable(table.out(), AcDb::kForRead) != Acad::eOk) return AcDbObjectId::kNull;
  AcDbObjectId id;
  return table->getAt(name, id) == Acad::eOk ? id : AcDbObjectId::kNull;
}

// Calls visit(attribute) for each attribute of the reference, opened in `mode`.
template <typename Visit>
void ForEachAttribute(const AcDbBlockReference* reference, AcDb::OpenMode mode, Visit visit) {
  for (const AcDbObjectId& id : reference->nwAttributeIds()) {
    Opened<AcDbAttribute> attribute;
    if (attribute.open(id, mode) == Acad::eOk) visit(attribute.get());
  }
}

}  // namespace

CString AcadGfxGetBlockName(const AcDbBlockReference* reference) {
  try {
    if (!reference) return CString();
    // The dynamic view only reads the reference; the host's constructor is not const-correct.
    const AcDbDynBlockReference dynamic(const_cast<AcDbBlockReference*>(reference));
    if (dynamic.isDynamicBlock()) return dynamic.effectiveName();
    Opened<AcDbBlockTableRecord> block;
    if (block.open(reference->blockTableRecord(), AcDb::kForRead) != Acad::eOk) return CString();
    return block->name();
  } catch (...) {
    return CString();
  }
}

std::vector<CString> AcadGfxGetBlockNames(AcDbDatabase* database) {
  std::vector<CString> names;
  try {
    ForEachBlock(database, [&](AcDbBlockTableRecord* block) { names.push_back(block->name()); });
  } catch (...) {
    return {};
  }
  return names;
}

std::vector<CString> AcadGfxListBlockNames(AcDbDatabase* database) { return AcadGfxGetBlockNames(database); }

std::map<CString, AcDbObjectId> AcadGfxGetBlockIdsByName(AcDbDatabase* database) {
  std::map<CString, AcDbObjectId> ids;
  try {
    ForEachBlock(database, [&](AcDbBlockTableRecord* block) { ids[block->name()] = block->objectId(); });
  } catch (...) {
    return {};
  }
  return ids;
}

bool AcadGfxBlockExists(AcDbDatabase* database, CString blockName) {
  try {
    return !BlockIdOf(database, blockName).isNull();
  } catch (...) {
    return false;
  }
}

bool AcadGfxIsBlockUniformlyScaled(AcDbDatabase* database, CString blockName) {
  try {
    Opened<AcDbBlockTableRecord> block;
    if (block.open(BlockIdOf(database, blockName), AcDb::kForRead) != Acad::eOk) return false;
    return block->blockScaling();
  } catch (...) {
    return false;
  }
}

bool AcadGfxRenameBlock(AcDbDatabase* database, CString oldName, CString newName) {
  try {
    Opened<AcDbBlockTableRecord> block;
    if (block.open(BlockIdOf(database, oldName), AcDb::kForWrite) != Acad::eOk) return false;
    return block->setName(newName) == Acad::eOk;
  } catch (...) {
    return false;
  }
}

void AcadGfxEraseBlockContents(AcDbDatabase* database, CString blockName) {
  try {
    if (!database) return;
    Opened<AcDbBlockTable> table;
    if (database->getBlockTable(table.out(), AcDb::kForWrite) != Acad::eOk) return;
    Opened<AcDbBlockTableRecord> block;
    if (table->getAt(blockName, block.out(), AcDb::kForWrite) != Acad::eOk) return;
    for (const AcDbObjectId& id : block->nwEntityIds()) {
      Opened<AcDbEntity> entity;
      if (entity.open(id, AcDb::kForWrite) == Acad::eOk) entity->erase();
    }
  } catch (...) {
  }
}

bool AcadGfxCloneBlock(AcDbDatabase* source, CString blockName, AcDbDatabase* target) {
  try {
    if (!source || !target) return false;
    const AcDbObjectId blockId = BlockIdOf(source, blockName);
    if (blockId.isNull()) return false;
    AcDbObjectIdArray ids;
    ids.append(blockId);
    AcDbIdMapping map;
    return source->wblockCloneObjects(ids, target->blockTableId(), map, AcDb::kDrcIgnore, false) == Acad::eOk;
  } catch (...) {
    return false;
  }
}

bool AcadGfxImportBlockFromFile(CString drawingPath, CString blockName, AcDbDatabase* target) {
  try {
    Acad::ErrorStatus status = Acad::eOk;
    const std::unique_ptr<AcDbDatabase> side =
        acadgfx::ReadSideDatabase(drawingPath, AcDbDatabase::kForReadAndReadShare, status);
    return side && AcadGfxCloneBlock(side.get(), blockName, target);
  } catch (...) {
    return false;
  }
}

std::vector<AcDbObjectId> AcadGfxGetBlockReferenceIds(AcDbObjectId blockId) {
  std::vector<AcDbObjectId> ids;
  try {
    Opened<AcDbBlockTableRecord> block;
    if (block.open(blockId, AcDb::kForRead) != Acad::eOk) return ids;
    if (block->getBlockReferenceIds(ids, false, false) != Acad::eOk) return {};
  } catch (...) {
    return {};
  }
  return ids;
}

AcGeScale3d AcadGfxGetBlockReferenceScale(AcDbObjectId referenceId) {
  try {
    Opened<AcDbBlockReference> reference;
    if (reference.open(referenceId, AcDb::kForRead) == Acad::eOk) return reference->scaleFactors();
  } catch (...) {
  }
  return AcGeScale3d(0, 0, 0);
}

std::vector<AcDbObjectId> AcadGfxGetDynamicBlockReferenceIds(AcDbDatabase* database, CString blockName) {
  std::vector<AcDbObjectId> ids;
  try {
    const AcDbObjectId dynamicBlockId = BlockIdOf(database, blockName);
    if (dynamicBlockId.isNull()) return ids;
    std::vector<AcDbObjectId> layoutIds, blockIds;
    std::vector<CString> names;
    AcadGfxGetLayoutLists(database, layoutIds, names, blockIds);
    for (const AcDbObjectId& layoutBlockId : blockIds) {
      Opened<AcDbBlockTableRecord> layoutBlock;
      if (layoutBlock.open(layoutBlockId, AcDb::kForRead) != Acad::eOk) continue;
      for (const AcDbObjectId& id : layoutBlock->nwEntityIds()) {
        Opened<AcDbBlockReference> reference;
        Acad::ErrorStatus status = reference.open(id, AcDb::kForRead);
        if (status == Acad::eWasOpenForWrite) status = reference.open(id, AcDb::kForWrite);
        if (status != Acad::eOk) continue;
        const AcDbDynBlockReference dynamic(reference.get());
        if (dynamic.isDynamicBlock() && dynamic.dynamicBlockTableRecord() == dynamicBlockId) ids.push_back(id);
      }
    }
  } catch (...) {
    return {};
  }
  return ids;
}

std::vector<std::pair<CString, CString>> AcadGfxGetAttributeTexts(const AcDbBlockReference* reference) {
  std::vector<std::pair<CString, CString>> attributes;
  try {
    if (!reference) return attributes;
    ForEachAttribute(reference, AcDb::kForRead, [&](AcDbAttribute* attribute) {
      attributes.emplace_back(attribute->tag(), attribute->textString());
    });
    const std::size_t own = attributes.size();
    Opened<AcDbBlockTableRecord> block;
    if (block.open(reference->blockTableRecord(), AcDb::kForRead) != Acad::eOk) return attributes;
    for (const AcDbObjectId& id : block->nwEntityIds()) {
      Opened<AcDbAttributeDefinition> definition;
      if (definition.open(id, AcDb::kForRead) != Acad::eOk || !definition->isConstant()) continue;
      const CString tag = definition->tag();
      const auto end = attributes.begin() + static_cast<std::ptrdiff_t>(own);
      if (std::none_of(attributes.begin(), end, [&](const auto& entry) { return entry.first.CompareNoCase(tag) == 0; }))
        attributes.emplace_back(tag, definition->textString());
    }
  } catch (...) {
  }
  return attributes;
}

std::map<AcDbObjectId, std::pair<CString, CString>> AcadGfxGetAttributesById(const AcDbBlockReference* reference) {
  std::map<AcDbObjectId, std::pair<CString, CString>> attributes;
  try {
    if (!reference) return attributes;
    ForEachAttribute(reference, AcDb::kForRead, [&](AcDbAttribute* attribute) {
      attributes[attribute->objectId()] = {attribute->tag(), attribute->textString()};
    });
  } catch (...) {
  }
  return attributes;
}

std::map<CString, AttributeDefinitionInfo> AcadGfxGetAttributeDefinitions(AcDbObjectId blockId) {
  std::map<CString, AttributeDefinitionInfo> definitions;
  try {
    Opened<AcDbBlockTableRecord> block;
    if (block.open(blockId, AcDb::kForRead) != Acad::eOk) return definitions;
    for (const AcDbObjectId& id : block->nwEntityIds()) {
      Opened<AcDbAttributeDefinition> definition;
      if (definition.open(id, AcDb::kForRead) != Acad::eOk) continue;
      const CString tag = definition->tag();
      definitions[tag] = {tag, definition->position(), definition->alignmentPoint(), definition->height()};
    }
  } catch (...) {
  }
  return definitions;
}

std::map<CString, AttributeDefinitionInfo> AcadGfxGetAttributeDefinitionsOfReference(const AcDbBlockReference* reference) {
  try {
    return reference ? AcadGfxGetAttributeDefinitions(reference->blockTableRecord())
                     : std::map<CString, AttributeDefinitionInfo>();
  } catch (...) {
    return {};
  }
}

std::vector<std::pair<CString, CString>> AcadGfxGetDrawingAttributeTags(CString drawingPath) {
  std::vector<std::pair<CString, CString>> tags;
  try {
    std::unique_ptr<AcDbDatabase> side;
    AcDbDatabase* database = nullptr;
    if (AcApDocument* document = AcadGfxGetDocument(drawingPath)) {
      database = document->database();
    } else {
      Acad::ErrorStatus status = Acad::eOk;
      side = acadgfx::ReadSideDatabase(drawingPath, AcDbDatabase::kForReadAndWriteNoShare, status);
      if (!side) {
        MessageBoxW(nullptr, CString(L"Can not read file :") + drawingPath, L"Normwright", MB_OK);
        return tags;
      }
      database = side.get();
    }
    const acadgfx::WorkingDatabaseSwitch working(database);
    for (const auto& [name, id] : AcadGfxGetBlockIdsByName(database)) {
      if (name.Left(1) == L"*") continue;
      for (const auto& [tag, definition] : AcadGfxGetAttributeDefinitions(id)) tags.emplace_back(name, tag);
    }
  } catch (...) {
    return {};
  }
  return tags;
}

namespace {

// Aligns each attribute of the reference (open for write) that has a definition in its block;
// the ids of those without one. Nothing changes when the block cannot be opened.
std::vector<AcDbObjectId> AlignAttributesWithDefinitions(AcDbBlockReference* reference) {
  const std::map<CString, AttributeDefinitionInfo> definitions =
      AcadGfxGetAttributeDefinitions(reference->blockTableRecord());
  {
    Opened<AcDbBlockTableRecord> block;
    if (block.open(reference->blockTableRecord(), AcDb::kForRead) != Acad::eOk) return {};
  }
  const AcGeMatrix3d transform = reference->blockTransform();
  const double rotation = reference->rotation();
  const double xScale = reference->scaleFactors().sx;
  std::vector<AcDbObjectId> orphans;
  ForEachAttribute(reference, AcDb::kForWrite, [&](AcDbAttribute* attribute) {
    const auto definition = definitions.find(attribute->tag());
    if (definition == definitions.end()) {
      orphans.push_back(attribute->objectId());
      return;
    }
    AcGePoint3d position = definition->second.position;
    AcGePoint3d alignment = definition->second.alignmentPoint;
    attribute->setPosition(position.transformBy(transform));
    attribute->setAlignmentPoint(alignment.transformBy(transform));
    attribute->setRotation(rotation);
    attribute->setHeight(definition->second.height * xScale);
  });
  return orphans;
}

}  // namespace

void AcadGfxSyncAttributes(AcDbBlockReference* reference) {
  try {
    if (!reference) return;
    AcadGfxEraseObjects(AlignAttributesWithDefinitions(reference));
  } catch (...) {
  }
}

void AcadGfxRealignAttributes(AcDbBlockReference* reference) {
  try {
    if (reference) AlignAttributesWithDefinitions(reference);
  } catch (...) {
  }
}

std::vector<CString> GetArrowheadBlockNames() {
  return {L"_ClosedFilled", L"_ClosedBlank", L"_Closed",    L"_Dot",       L"_ArchTick",
          L"_Oblique",      L"_Open",        L"_Origin",    L"_Origin2",   L"_Open90",
          L"_Open30",       L"_DotSmall",    L"_DotBlank",  L"_Small",     L"_BoxBlank",
          L"_BoxFilled",    L"_DatumBlank",  L"_DatumFilled", L"_Integral", L"_None"};
}

std::vector<AcDbObjectId> AcadGfxGetArrowIds(std::vector<CString> names, AcDbDatabase* database) {
  std::vector<AcDbObjectId> ids;
  try {
    AcDbDatabase* target = acadgfx::DatabaseOrWorking(database);
    for (const CString& name : names) {
      if (name.CompareNoCase(L"_ClosedFilled") == 0) {
        ids.push_back(AcDbObjectId::kNull);
        continue;
      }
      const AcDbObjectId id = target ? nw::cad::arrowheadBlock(*target, name.str()) : AcDbObjectId();
      if (!id.isNull()) ids.push_back(id);
    }
  } catch (...) {
  }
  return ids;
}

std::vector<CString> AcadGfxGetArrowNames(std::vector<AcDbObjectId> ids, AcDbDatabase* database) {
  std::vector<CString> names;
  try {
    for (const AcDbObjectId& id : ids) {
      if (id.isNull()) {
        names.push_back(L"_ClosedFilled");
        continue;
      }
      Opened<AcDbBlockTableRecord> block;
      names.push_back(block.open(id, AcDb::kForRead) == Acad::eOk ? CString(block->name()) : CString());
    }
  } catch (...) {
  }
  return names;
}
