/*
 * Reads layouts and spaces of a drawing database and switches what is shown in them. Layout facts
 * come by two routes: a walk over the layout dictionary, which feeds the lists and maps, and a hop
 * from a block record to the layout it belongs to, which names the space an entity sits in. The
 * space functions take the entity ids of one block record and open the entities one by one, to
 * sort them, hide them or list the hidden ones. Platform exceptions are mostly caught at the
 * public functions and turned into an empty, null or false result, so a caller often cannot tell a
 * failure from nothing found.
 */
#include "autocad/common/acadgfxlayouts.h"

#include <algorithm>
#include <cwchar>

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxhost.h"
#include "autocad/common/acadgfxsupport.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbdict.h"
#include "platform/cad/dbents.h"
#include "platform/ui/msgbox.h"

using acadgfx::DatabaseOrWorking;
using acadgfx::Opened;

namespace {

// Calls visit(layout) for every layout of the dictionary, each opened for read; false when the
// dictionary cannot be opened.
template <typename Visit>
bool ForEachLayout(AcDbDatabase* database, Visit visit) {
  if (!database) return false;
  Opened<AcDbDictionary> dictionary;
  if (dictionary.open(database->layoutDictionaryId(), AcDb::kForRead) != Acad::eOk) return false;
  // A layout that cannot be opened is skipped without changing the result, so true means the
  // dictionary was read, not that each layout was visited.
  for (const AcDbDictionaryIterator::Entry& entry : dictionary->nwEntries()) {
    Opened<AcDbLayout> layout;
    if (layout.open(entry.id, AcDb::kForRead) == Acad::eOk) visit(layout.get());
  }
  return true;
}

// Goes from the block record to its layout id and from there to the layout. An ordinary block has
// a null layout id, so the second open fails and the name comes back empty.
CString LayoutNameOfBlock(AcDbObjectId blockId) {
  Opened<AcDbBlockTableRecord> block;
  if (block.open(blockId, AcDb::kForRead) != Acad::eOk) return CString();
  const AcDbObjectId layoutId = block->getLayoutId();
  block.reset();
  Opened<AcDbLayout> layout;
  if (layout.open(layoutId, AcDb::kForRead) != Acad::eOk) return CString();
  return layout->getLayoutName();
}

// `hasPath` is written only when the result is true; a caller must not read it after false.
bool IsExternalReferenceBlock(AcDbObjectId blockId, bool& hasPath) {
  Opened<AcDbBlockTableRecord> block;
  if (block.open(blockId, AcDb::kForRead) != Acad::eOk) {
    hasPath = false;
    return true;  // a record that cannot be opened is counted among the other blocks
  }
  if (!block->isFromExternalReference()) return false;
  hasPath = !block->pathName().empty();
  return true;
}

// The current space's entity ids; false when the space cannot be read.
bool CurrentSpaceEntities(AcDbDatabase* database, std::vector<AcDbObjectId>& ids) {
  // Neither the database nor its null case is checked here; both callers test for null first.
  // `ids` is replaced, not appended to, and holds a copy, so the entities are opened after the
  // space record has been let go.
  Opened<AcDbBlockTableRecord> space;
  if (space.open(database->currentSpaceId(), AcDb::kForRead) != Acad::eOk) return false;
  ids = space->nwEntityIds();
  return true;
}

}  // namespace

bool IsKindOfClassNamed(const AcDbObject* object, const wchar_t* className) {
  return object && IsKindOfClassNamed(object->isA(), className);
}

// Climbs from the class to its parents, so a derived class matches too, and a null class ends the
// loop at once with false. For a line and "KnDbMarker" the climb meets only names beginning with
// "A", such as AcDbLine, AcDbCurve and AcDbEntity, and no full comparison is made.
bool IsKindOfClassNamed(const AcRxClass* cls, const wchar_t* className) {
  // Asked for every block reference of a walk: a first-letter test spares most comparisons.
  for (; cls; cls = cls->myParent()) {
    const wchar_t* name = cls->name();
    if (name[0] == className[0] && std::wcscmp(name, className) == 0) return true;
  }
  return false;
}

CString AcadGfxGetCurrentLayoutName(AcDbDatabase* database) {
  try {
    return database ? LayoutNameOfBlock(database->currentSpaceId()) : CString();
  } catch (...) {
    return CString();
  }
}

CString AcadGfxGetBlockRecordLayoutName(AcDbObjectId blockId) {
  try {
    return LayoutNameOfBlock(blockId);
  } catch (...) {
    return CString();
  }
}

CString AcadGfxGetOwnerNameOfHandle(CString handleText) {
  try {
    AcDbEntity* entity = AcadGfxOpenEntityByHandle(acdbHostApplicationServices()->workingDatabase(), handleText, AcDb::kForRead);
    if (!entity) return CString();
    // The owner id is copied while the entity is open; the pointer must not be used after close().
    const AcDbObjectId owner = entity->ownerId();
    entity->close();
    return LayoutNameOfBlock(owner);
  } catch (...) {
    return CString();
  }
}

CString AcadGfxGetEntityOwnerName(AcDbObjectId entityId) {
  try {
    Opened<AcDbEntity> entity;
    if (entity.open(entityId, AcDb::kForRead) != Acad::eOk) return CString();
    const AcDbObjectId owner = entity->ownerId();
    entity.reset();
    // The owner is the block that directly holds the entity. For an entity inside a block
    // definition that is the definition, not the space where it is inserted, so the name is empty.
    return LayoutNameOfBlock(owner);
  } catch (...) {
    return CString();
  }
}

std::map<AcDbObjectId, CString> AcadGfxGetLayoutNamesByBlock(AcDbDatabase* databaseOrNull) {
  std::map<AcDbObjectId, CString> names;
  try {
    // The walk's result is dropped: an unreadable dictionary gives the same empty map as one
    // without layouts.
    ForEachLayout(DatabaseOrWorking(databaseOrNull),
                  [&](AcDbLayout* layout) { names[layout->getBlockTableRecordId()] = layout->getLayoutName(); });
  } catch (...) {
    return {};
  }
  return names;
}

// Builds the whole map for a single lookup. Code that asks for many blocks does better to fetch
// AcadGfxGetLayoutNamesByBlock once and search that.
CString AcadGfxGetLayoutNameOfBlock(AcDbDatabase* databaseOrNull, AcDbObjectId blockId) {
  const std::map<AcDbObjectId, CString> names = AcadGfxGetLayoutNamesByBlock(databaseOrNull);
  const auto found = names.find(blockId);
  return found == names.end() ? CString() : found->second;
}

bool AcadGfxGetLayoutLists(AcDbDatabase* database, std::vector<AcDbObjectId>& layoutIds, std::vector<CString>& names,
                           std::vector<AcDbObjectId>& blockIds) {
  try {
    return ForEachLayout(database, [&](AcDbLayout* layout) {
      layoutIds.push_back(layout->objectId());
      names.push_back(layout->getLayoutName());
      blockIds.push_back(layout->getBlockTableRecordId());
    });
  } catch (...) {
    return false;
  }
}

bool AcadGfxGetPaperLayoutLists(AcDbDatabase* database, std::vector<AcDbObjectId>& layoutIds,
                                std::vector<CString>& names, std::vector<AcDbObjectId>& blockIds) {
  try {
    return ForEachLayout(database, [&](AcDbLayout* layout) {
      const CString name = layout->getLayoutName();
      // Leaves only the lambda, so the walk goes on with the next layout. The test stands before
      // the three appends, which keeps the lists the same length.
      if (name.CompareNoCase(L"Model") == 0) return;
      layoutIds.push_back(layout->objectId());
      names.push_back(name);
      blockIds.push_back(layout->getBlockTableRecordId());
    });
  } catch (...) {
    return false;
  }
}

bool AcadGfxFindLayout(AcDbDatabase* database, CString name, AcDbObjectId& layoutId, AcDbObjectId& blockId) {
  std::vector<AcDbObjectId> layoutIds, blockIds;
  std::vector<CString> names;
  if (!AcadGfxGetLayoutLists(database, layoutIds, names, blockIds)) return false;
  // There is no early exit, so a later match replaces an earlier one. When nothing matches, both
  // output ids keep the values the caller gave them.
  bool found = false;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i].CompareNoCase(name) != 0) continue;
    layoutId = layoutIds[i];
    blockId = blockIds[i];
    found = true;
  }
  return found;
}

// This map and the two after it are filled by assignment from the same list, so a repeated name
// would keep its last entry.
std::map<CString, AcDbObjectId> AcadGfxGetLayoutBlockIds(AcDbDatabase* database) {
  std::map<CString, AcDbObjectId> ids;
  for (const LayoutInfo& info : AcadGfxGetLayoutInfos(database)) ids[info.name] = info.blockId;
  return ids;
}

std::map<CString, AcDbObjectId> AcadGfxGetLayoutIds(AcDbDatabase* database) {
  std::map<CString, AcDbObjectId> ids;
  for (const LayoutInfo& info : AcadGfxGetLayoutInfos(database)) ids[info.name] = info.layoutId;
  return ids;
}

std::map<CString, std::pair<AcDbObjectId, AcDbObjectId>> AcadGfxGetLayoutIdPairs(AcDbDatabase* database) {
  std::map<CString, std::pair<AcDbObjectId, AcDbObjectId>> ids;
  for (const LayoutInfo& info : AcadGfxGetLayoutInfos(database)) ids[info.name] = {info.layoutId, info.blockId};
  return ids;
}

std::vector<LayoutInfo> AcadGfxGetLayoutInfos(AcDbDatabase* database) {
  std::vector<LayoutInfo> infos;
  try {
    ForEachLayout(database, [&](AcDbLayout* layout) {
      infos.push_back({layout->getLayoutName(), layout->objectId(), layout->getBlockTableRecordId()});
    });
  } catch (...) {
    // Layouts gathered before an exception are discarded, so the list is never a partial one
    // because of a throw.
    return {};
  }
  return infos;
}

AcDbObjectId AcadGfxGetModelSpaceId(AcDbDatabase* database) {
  try {
    if (!database) return AcDbObjectId::kNull;
    Opened<AcDbBlockTable> table;
    if (database->getBlockTable(table.out(), AcDb::kForRead) != Acad::eOk) return AcDbObjectId::kNull;
    AcDbObjectId id;
    return table->getAt(ACDB_MODEL_SPACE, id) == Acad::eOk ? id : AcDbObjectId::kNull;
  } catch (...) {
    return AcDbObjectId::kNull;
  }
}

AcDbBlockTableRecord* AcadGfxOpenModelSpace(AcDbDatabase* database) {
  try {
    if (!database) return nullptr;
    Opened<AcDbBlockTable> table;
    // Table and record are both requested for write; if either is refused, the result is null.
    if (database->getBlockTable(table.out(), AcDb::kForWrite) != Acad::eOk) return nullptr;
    AcDbBlockTableRecord* space = nullptr;
    return table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite) == Acad::eOk ? space : nullptr;
  } catch (...) {
    return nullptr;
  }
}

bool AcadGfxIsModelSpaceCurrent(AcDbDatabase* database) {
  try {
    // False stands for a null database as well as for a current paper space.
    return database && database->currentSpaceId() == database->modelSpaceId();
  } catch (...) {
    return false;
  }
}

std::vector<AcDbObjectId> AcadGfxGetPaperSpaceBlockIds(AcDbDatabase* database) {
  std::vector<AcDbObjectId> ids;
  try {
    if (!database) return ids;
    Opened<AcDbBlockTable> table;
    if (database->getBlockTable(table.out(), AcDb::kForRead) != Acad::eOk) return ids;
    for (const AcDbObjectId& id : table->nwRecordIds()) {
      Opened<AcDbBlockTableRecord> block;
      // A prefix test, because further paper spaces carry a number after the common name, as in
      // "*Paper_Space0".
      if (block.open(id, AcDb::kForRead) == Acad::eOk && block->name().starts_with(ACDB_PAPER_SPACE)) ids.push_back(id);
    }
  } catch (...) {
    return {};
  }
  return ids;
}

AcDbViewportTableRecord* AcadGfxOpenActiveViewport() {
  try {
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    if (!database) return nullptr;
    // Writes the editor's present viewports into the table. It has to come before the table is
    // read, or the record could show an older view.
    acedVports2VportTableRecords();
    Opened<AcDbViewportTable> table;
    if (database->getViewportTable(table.out(), AcDb::kForRead) != Acad::eOk) return nullptr;
    AcDbViewportTableRecord* active = nullptr;
    return table->getAt(L"*Active", active, AcDb::kForRead) == Acad::eOk ? active : nullptr;
  } catch (...) {
    return nullptr;
  }
}

bool AcadGfxCollectSpaceContents(AcDbDatabase* database, AcDbObjectId blockId, int flags, SpaceContents& contents) {
  try {
    Opened<AcDbBlockTableRecord> block;
    if (block.open(blockId, AcDb::kForRead) != Acad::eOk) return false;
    // Either flag switches on the same branch, with the same lists filled: 8, 16 and 24 act alike,
    // and 9 adds markers to it.
    const bool examineReferences = (flags & (kCollectSymbologies | kCollectExternalReferences)) != 0;
    for (const AcDbObjectId& id : block->nwEntityIds()) {
      Opened<AcDbEntity> entity;
      if (entity.open(id, AcDb::kForRead) != Acad::eOk) continue;
      // Markers and watermarks derive from the block reference, so they must be tested before the
      // cast below, which would accept them too. With the marker flag off, a marker does fall
      // through to that branch, where an ordinary block definition is then passed over.
      if ((flags & kCollectMarkers) && IsKindOfClassNamed(entity.get(), kMarkerClassName)) {
        contents.markers.push_back(id);
      } else if (IsKindOfClassNamed(entity.get(), kWatermarkClassName)) {
        contents.watermarks.push_back(id);
      } else if ((flags & kCollectViewports) && AcDbViewport::cast(entity.get())) {
        contents.viewports.push_back(id);
      } else if (examineReferences) {
        const AcDbBlockReference* reference = AcDbBlockReference::cast(entity.get());
        if (!reference) continue;
        const AcDbObjectId referenced = reference->blockTableRecord();
        bool hasPath = false;
        if (!IsExternalReferenceBlock(referenced, hasPath)) continue;
        (hasPath ? contents.referencedDrawings : contents.otherReferencedBlocks).push_back(referenced);
      }
    }
    return true;
  } catch (...) {
    return false;
  }
}

bool AcadGfxSetSpaceVisibility(AcDbDatabase* database, bool show, const std::vector<AcDbObjectId>& exceptions) {
  try {
    if (!database) return false;
    // Held until the function returns, so it covers the writes in the loop.
    const acadgfx::DocumentLock lock(database);
    if (!lock.granted()) return false;
    std::vector<AcDbObjectId> ids;
    if (!CurrentSpaceEntities(database, ids)) return false;
    for (const AcDbObjectId& id : ids) {
      Opened<AcDbEntity> entity;
      // An entity that refuses write access, for instance on a locked layer, keeps its visibility,
      // and the function still returns true.
      if (entity.open(id, AcDb::kForWrite) != Acad::eOk) continue;
      const bool listed = std::find(exceptions.begin(), exceptions.end(), id) != exceptions.end();
      // The inequality flips listed entities: with show true, an unlisted one gives true != false
      // and becomes visible, a listed one true != true and becomes invisible. With show false both
      // turn round.
      entity->setVisibility(show != listed ? AcDb::kVisible : AcDb::kInvisible, true);
    }
    return true;
  } catch (...) {
    MessageBoxW(nullptr, L"Exception in AcadGfxSetSpaceVisibility", L"Normwright", MB_OK);
    return false;
  }
}

bool AcadGfxSetSpaceVisibilityAll(AcDbDatabase* database, bool show) {
  return AcadGfxSetSpaceVisibility(database, show, {});
}

// The list fits the exceptions of AcadGfxSetSpaceVisibility: passed with show true while the same
// space is current, it hides these entities and shows the rest. Entities that cannot be opened are
// left out.
std::vector<AcDbObjectId> AcadGfxInvisibleSpaceEntities(AcDbDatabase* database) {
  std::vector<AcDbObjectId> ids, invisible;
  if (database == nullptr || !CurrentSpaceEntities(database, ids)) return invisible;
  for (const AcDbObjectId& id : ids) {
    Opened<AcDbEntity> entity;
    if (entity.open(id, AcDb::kForRead) == Acad::eOk && entity->visibility() == AcDb::kInvisible)
      invisible.push_back(id);
  }
  return invisible;
}

bool AcadGfxSetEntityVisibility(AcDbDatabase* database, CString handleText, bool visible) {
  try {
    Opened<AcDbEntity> entity(AcadGfxOpenEntityByHandle(database, handleText, AcDb::kForWrite));
    if (!entity) return false;
    return entity->setVisibility(visible ? AcDb::kVisible : AcDb::kInvisible, true) == Acad::eOk;
  } catch (...) {
    return false;
  }
}

// Texts stand at the positions of their ids. An exception ends the loop and the texts made so far
// are returned, so the result can be shorter than `ids`.
std::vector<CString> AcadGfxGetHandleTexts(const std::vector<AcDbObjectId>& ids) {
  std::vector<CString> texts;
  try {
    for (const AcDbObjectId& id : ids) texts.push_back(AcadGfxGetHandleTextOfId(id));
  } catch (...) {
  }
  return texts;
}

bool MakeLayoutCurrent(AcDbDatabase* database, const CString& layoutName) {
  if (database == nullptr || layoutName.IsEmpty()) return false;
  // Model space needs no lookup: TILEMODE 1 selects it whatever paper layouts exist.
  if (layoutName.CompareNoCase(L"Model") == 0) return AcadGfxSetSysVarInt(L"TILEMODE", 1);
  AcDbObjectId layoutId;
  AcDbObjectId blockId;
  // The host keeps one paper layout active; only that one can be entered.
  if (!AcadGfxFindLayout(database, layoutName, layoutId, blockId) || blockId != database->paperSpaceId()) return false;
  // TILEMODE 0 carries no layout name; it enters whichever paper layout is active. Hence the block
  // comparison first: with Layout1 active, a request for "layout2" finds another block id and
  // returns false with the variable untouched.
  return AcadGfxSetSysVarInt(L"TILEMODE", 0);
}
