/*
 * Changes entity visibility in the constructor and undoes it in the destructor. The link between
 * them is changed_, which holds an entity's old setting once its change has succeeded.
 */
#include "autocad/common/spacevisibilityscope.h"

#include <algorithm>

#include "autocad/common/acadgfxsupport.h"
#include "platform/cad/dbsymtb.h"

ScopedSpaceVisibility::ScopedSpaceVisibility(AcDbDatabase* database, bool show, const std::vector<AcDbObjectId>& listed)
    : database_(database) {
  // A constructor that throws never gets its destructor run, so exceptions must end here for the
  // changes to be undone.
  try {
    if (!database) return;
    acadgfx::DocumentLock lock(database);
    if (!lock.granted()) return;
    acadgfx::Opened<AcDbBlockTableRecord> space;
    if (space.open(database->currentSpaceId(), AcDb::kForRead) != Acad::eOk) return;
    std::vector<AcDbObjectId> ids = space->nwEntityIds();
    // The ids are a copy, so the space can be closed before its entities are opened for write.
    space.reset();
    applied_ = true;
    for (AcDbObjectId id : ids) {
      acadgfx::Opened<AcDbEntity> entity;
      if (entity.open(id, AcDb::kForWrite) != Acad::eOk) continue;
      bool isListed = std::find(listed.begin(), listed.end(), id) != listed.end();
      // With show true, an unlisted entity gives true != false, visible; a listed one gives true
      // != true, invisible.
      AcDb::Visibility wanted = (show != isListed) ? AcDb::kVisible : AcDb::kInvisible;
      AcDb::Visibility previous = entity->visibility();
      if (previous == wanted || entity->setVisibility(wanted) != Acad::eOk) continue;
      changed_.emplace_back(id, previous);
    }
  } catch (...) {
    // What was changed is still recorded and goes back in the destructor.
  }
}

ScopedSpaceVisibility::~ScopedSpaceVisibility() {
  try {
    if (changed_.empty()) return;
    acadgfx::DocumentLock lock(database_);
    for (const auto& [id, previous] : changed_) {
      acadgfx::Opened<AcDbEntity> entity;
      if (entity.open(id, AcDb::kForWrite) == Acad::eOk) entity->setVisibility(previous);
    }
  } catch (...) {
  }
}
