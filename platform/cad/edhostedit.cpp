/*
 * Lists, moves and explodes entities picked at the command line, and stretches one entity by a
 * grip found from its position. The commands take object ids from one picking helper, then open,
 * change and close the entities one after another; MOVE asks for both its points before it opens
 * anything. LIST and MOVE pass over an entity that cannot be opened, while EXPLODE counts it as
 * refused. No state is kept between calls.
 */
#include "platform/cad/edhostedit.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/edcmdinput.h"
#include "platform/cad/edinput.h"
#include "platform/cad/edprint.h"
#include "platform/cad/edselect.h"

namespace nw::ed {
namespace {

constexpr double kGripAperture = 1e-6;

std::vector<AcDbObjectId> pickedObjects() {
  const auto picked = pickEntities(L"Select objects:", false);
  // Throwing here spares the callers a check: they get a list only when the pick gave one.
  if (!picked) throw CommandCancelled{};
  return *picked;
}

Acad::ErrorStatus explodeOf(const AcDbEntity& entity, AcDbVoidPtrArray& entitySet) {
  const auto* reference = AcDbBlockReference::cast(&entity);
  if (reference && reference->treatAsAcDbBlockRefForExplode()) return reference->nwExplodeAsBlockReference(entitySet);
  return entity.explode(entitySet);
}

// Replaces the entity by its exploded parts in its own space; false when it stays.
bool explodeOne(AcDbObjectId id) {
  // Owns the exploded parts from here on, so each early return below also deletes them.
  std::vector<std::unique_ptr<AcDbEntity>> parts;
  AcDbObjectId space;
  {
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) return false;
    AcDbVoidPtrArray entitySet;
    const Acad::ErrorStatus status = explodeOf(*entity, entitySet);
    // Parts are taken over before the status is looked at, so those made by an explode that then
    // failed are freed too.
    for (void* each : entitySet) parts.emplace_back(static_cast<AcDbEntity*>(each));
    space = entity->ownerId();
    entity->close();
    if (status != Acad::eOk) return false;
  }
  // The space is opened before the original is erased: if it cannot be written, nothing has
  // changed yet.
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, space, AcDb::kForWrite) != Acad::eOk) return false;
  AcDbEntity* original = nullptr;
  Acad::ErrorStatus erased = acdbOpenAcDbEntity(original, id, AcDb::kForWrite);
  if (erased == Acad::eOk) {
    erased = original->erase();
    original->close();
  }
  if (erased != Acad::eOk) {
    record->close();
    return false;
  }
  for (auto& part : parts) {
    // Once appended, a part belongs to the database and is only closed here; a refused part stays
    // in the vector and is deleted with it.
    if (record->appendAcDbEntity(part.get()) == Acad::eOk) part.release()->close();
    else acutPrintf(L"\nA part of an exploded entity could not be added.");
  }
  record->close();
  return true;
}

std::optional<int> gripIndexAt(const AcDbEntity& entity, const AcGePoint3d& point) {
  std::vector<AcGePoint3d> points;
  AcDbGripDataPtrArray grips;
  const Acad::ErrorStatus dataForm = entity.getGripPoints(grips, 0, 0, AcGeVector3d(0, 0, 1), 0);
  if (dataForm == Acad::eOk) {
    for (const auto& grip : grips) points.push_back(grip->gripPoint());
  } else {
    AcGePoint3dArray gripPoints;
    AcDbIntArray osnapModes, geomIds;
    if (entity.getGripPoints(gripPoints, osnapModes, geomIds) != Acad::eOk) return std::nullopt;
    points.assign(gripPoints.begin(), gripPoints.end());
  }
  // The first grip within the aperture wins when several coincide.
  for (std::size_t i = 0; i < points.size(); ++i)
    if (points[i].distanceTo(point) <= kGripAperture) return static_cast<int>(i);
  return std::nullopt;
}

}  // namespace

void listCommand() {
  for (AcDbObjectId id : pickedObjects()) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) continue;
    entity->list();
    entity->close();
  }
}

void moveCommand() {
  const std::vector<AcDbObjectId> ids = pickedObjects();
  const AcGePoint3d base = requiredPoint(L"Specify base point:");
  const AcGePoint3d second = requiredPoint(L"Specify second point:", &base);
  // Base (1,2,0) and second point (4,6,0) give a shift of (3,4,0) for each entity.
  const AcGeMatrix3d shift = AcGeMatrix3d::translation(second - base);
  for (AcDbObjectId id : ids) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForWrite) != Acad::eOk) continue;
    entity->transformBy(shift);
    entity->close();
  }
}

// A selection of which nothing could be exploded fails the command: it did nothing it was asked.
void explodeCommand() {
  const std::vector<AcDbObjectId> picked = pickedObjects();
  int refused = 0;
  for (AcDbObjectId id : picked)
    if (!explodeOne(id)) ++refused;
  if (refused == 0) return;
  const std::wstring message = std::to_wstring(refused) + L" could not be exploded.";
  // With 3 picked and 1 refused the count is only printed; with 3 of 3 refused the command fails.
  if (static_cast<std::size_t>(refused) == picked.size()) fail(message);
  acutPrintf(L"\n%s", message.c_str());
}

Acad::ErrorStatus stretchByGrip(AcDbObjectId id, const AcGePoint3d& grip, const AcGePoint3d& to) {
  AcDbEntity* entity = nullptr;
  if (Acad::ErrorStatus s = acdbOpenAcDbEntity(entity, id, AcDb::kForWrite); s != Acad::eOk) return s;
  const std::optional<int> index = gripIndexAt(*entity, grip);
  Acad::ErrorStatus status = Acad::eInvalidInput;
  if (index) {
    AcDbIntArray indices;
    indices.append(*index);
    // The offset runs from the point asked for, not from the grip found, so the two may differ by
    // up to the aperture.
    status = entity->moveGripPointsAt(indices, to - grip);
  }
  entity->close();
  return status;
}

}  // namespace nw::ed
