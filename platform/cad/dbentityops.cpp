// The default entity operations an application entity may override (dbmain.h, dbents.h):
// drawing, listing, exploding, grips and highlighting.
#include <memory>
#include <string>
#include <vector>

#include "platform/cad/acgi.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/edprint.h"

namespace {

// Copies filed state for a new entity that is no one's yet: what the source owns (its
// extension dictionary) stays the source's.
class EntityCopyFiler : public nw::cad::NwBufferFiler {
 public:
  explicit EntityCopyFiler(AcDbDatabase* database) : NwBufferFiler(database, AcDb::kCopyFiler) {}
  Acad::ErrorStatus readHardOwnershipId(AcDbHardOwnershipId* id) override {
    // The id is still read from the buffer, so the fields after it stay in step, but the caller
    // gets null. A copied id would give two entities the same extension dictionary.
    AcDbHardOwnershipId owned;
    Acad::ErrorStatus status = NwBufferFiler::readHardOwnershipId(&owned);
    *id = AcDbObjectId();
    return status;
  }
};

// A new entity of the source's class holding the source's filed state, or null.
std::unique_ptr<AcDbEntity> copyOf(const AcDbEntity& source) {
  // The result is held as an AcRxObject until the cast shows that it is an entity; if not, it is
  // freed on return.
  std::unique_ptr<AcRxObject> made(source.isA()->create());
  AcDbEntity* entity = AcDbEntity::cast(made.get());
  if (entity == nullptr) return nullptr;
  // Ownership moves from one pointer to the other, so the release must follow directly: a return
  // between the two would delete the object twice.
  std::unique_ptr<AcDbEntity> copy(entity);
  (void)made.release();
  EntityCopyFiler filer(source.database());
  if (source.dwgOutFields(&filer) != Acad::eOk) return nullptr;
  // The same buffer is written and then read, so it has to go back to its start in between.
  filer.rewind();
  if (copy->dwgInFields(&filer) != Acad::eOk) return nullptr;
  return copy;
}

// Takes the entities explode handed back.
std::vector<std::unique_ptr<AcDbEntity>> owned(AcDbVoidPtrArray& entitySet) {
  // The array holds bare pointers that the caller must free. They are static_cast straight from
  // void*, so they must have been stored as AcDbEntity pointers, as subExplode does. Clearing the
  // array leaves a single owner.
  std::vector<std::unique_ptr<AcDbEntity>> entities;
  for (void* each : entitySet) entities.emplace_back(static_cast<AcDbEntity*>(each));
  entitySet.clear();
  return entities;
}

std::wstring handleText(const AcDbObject& object) {
  // Sixteen hexadecimal digits of a 64-bit handle and the terminating null.
  ACHAR buffer[17] = {};
  object.getHandle().getIntoAsciiBuffer(buffer);
  return buffer;
}

}  // namespace

Adesk::Boolean AcDbEntity::subWorldDraw(AcGiWorldDraw* mode) const { return mode ? mode->nwDrawEntity(*this) : false; }

void AcDbEntity::subList() const {
  std::wstring kind = isA()->dxfName();
  // A class without a DXF name is listed under its class name.
  if (kind.empty()) kind = isA()->name();
  acutPrintf(L"\n%18s  Layer: \"%s\"", kind.c_str(), layer().c_str());
  acutPrintf(L"\n%28s Space: %s", L"", isInPaperSpace() ? L"Paper space" : L"Model space");
  acutPrintf(L"\n%19s Handle = %s\n", L"", handleText(*this).c_str());
}

Acad::ErrorStatus AcDbEntity::subExplode(AcDbVoidPtrArray&) const { return Acad::eNotApplicable; }

// This overload refuses, while the one below succeeds with no points.
Acad::ErrorStatus AcDbEntity::subGetGripPoints(AcDbGripDataPtrArray&, double, int, const AcGeVector3d&, int) const {
  return Acad::eNotImplementedYet;
}

Acad::ErrorStatus AcDbEntity::subGetGripPoints(AcGePoint3dArray&, AcDbIntArray&, AcDbIntArray&) const { return Acad::eOk; }

Acad::ErrorStatus AcDbEntity::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d&) {
  // The default entity offers no grips, so any index is out of range, and an empty list is a move
  // of nothing.
  return indices.isEmpty() ? Acad::eOk : Acad::eInvalidIndex;
}

Acad::ErrorStatus AcDbEntity::subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
  // Stretch points are treated as grip points, so a class that overrides only the grip move gets
  // both.
  return subMoveGripPointsAt(indices, offset);
}

Acad::ErrorStatus AcDbEntity::subHighlight() const {
  // Only the flag changes, in a const method, so an entity open for read can be highlighted.
  highlighted_ = true;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::subUnhighlight() const {
  highlighted_ = false;
  return Acad::eOk;
}

void AcDbBlockReference::subList() const {
  AcDbEntity::subList();
  // The name stays empty in the listing when the block's record cannot be opened.
  std::wstring block;
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, blockTableRecord(), AcDb::kForRead) == Acad::eOk) {
    block = record->name();
    record->close();
  }
  const AcGePoint3d at = position();
  acutPrintf(L"%20s Block Name: \"%s\"", L"", block.c_str());
  acutPrintf(L"\n%17s at point, X=%.4f  Y=%.4f  Z=%.4f\n", L"", at.x, at.y, at.z);
}

// Gives copies of the block's entities, moved to where the reference shows them. It is all or
// nothing: the copies stay in a local list until each one is placed, so a failure midway frees
// them and leaves entitySet as it was.
Acad::ErrorStatus AcDbBlockReference::subExplode(AcDbVoidPtrArray& entitySet) const {
  AcDbBlockTableRecord* record = nullptr;
  if (Acad::ErrorStatus s = acdbOpenObject(record, blockTableRecord(), AcDb::kForRead); s != Acad::eOk) return s;
  // The ids are copied so that the record can be closed before its entities are opened.
  const std::vector<AcDbObjectId> ids = record->nwEntityIds();
  record->close();
  const AcGeMatrix3d placement = blockTransform();
  std::vector<std::unique_ptr<AcDbEntity>> made;
  for (AcDbObjectId id : ids) {
    AcDbEntity* entity = nullptr;
    if (Acad::ErrorStatus s = acdbOpenAcDbEntity(entity, id, AcDb::kForRead); s != Acad::eOk) return s;
    // Attribute definitions are templates and leave no copy: a block of a line, a circle and one
    // definition gives two entities. The test comes before close, while the pointer may still be
    // used.
    const bool definition = AcDbAttributeDefinition::cast(entity) != nullptr;
    std::unique_ptr<AcDbEntity> copy = definition ? nullptr : copyOf(*entity);
    entity->close();
    if (definition) continue;
    const Acad::ErrorStatus placed = copy ? copy->transformBy(placement) : Acad::eNotApplicable;
    if (placed != Acad::eOk) return placed;
    made.push_back(std::move(copy));
  }
  // An empty block, or one with attribute definitions only, has nothing to hand back.
  if (made.empty()) return Acad::eNotApplicable;
  // From here the caller owns the entities, as bare pointers.
  for (auto& entity : made) entitySet.append(entity.release());
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::explodeToOwnerSpace() const {
  AcDbVoidPtrArray entitySet;
  if (Acad::ErrorStatus s = explode(entitySet); s != Acad::eOk) return s;
  // Owners are set up before the space is opened, so a failure there frees the parts.
  std::vector<std::unique_ptr<AcDbEntity>> parts = owned(entitySet);
  AcDbBlockTableRecord* space = nullptr;
  if (Acad::ErrorStatus s = acdbOpenObject(space, ownerId(), AcDb::kForWrite); s != Acad::eOk) return s;
  Acad::ErrorStatus result = Acad::eOk;
  for (auto& part : parts) {
    if ((result = space->appendAcDbEntity(part.get())) != Acad::eOk) break;
    // Once appended, the part belongs to the database and must be closed, not deleted. When an
    // append fails, that part and those after it are freed with the vector, while the ones already
    // appended stay in the space.
    part.release()->close();
  }
  space->close();
  return result;
}

Acad::ErrorStatus AcDbBlockReference::subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray&, AcDbIntArray&) const {
  // The insertion point is the only grip, so index 0 is the only one subMoveGripPointsAt accepts.
  gripPoints.append(position());
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
  // The whole list is checked before anything moves: {0, 1} is refused without a change, and {0,
  // 0} moves the reference once.
  for (int index : indices)
    if (index != 0) return Acad::eInvalidIndex;
  return indices.isEmpty() ? Acad::eOk : transformBy(AcGeMatrix3d::translation(offset));
}
